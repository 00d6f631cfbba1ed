// Editing a circle's properties as a person does: a double click on the circle with the select
// tool opens the Edit Object palette beside the drawing, with its tabs, fields and buttons.
#include "app/journeys/journey.h"

#include <algorithm>
#include <cmath>

namespace {

class EntEditJourney : public Journey {};

TEST_F(EntEditJourney, DoubleClickingACircleOpensTheEditObjectPalette) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Circle c = DrawCircle(canvas.x + 150, canvas.y + 150, 90);
    PickTool(kSelectTool);
    Rest();
    const Shot before = AtRest();
    // Two quick clicks on the circle's right edge.
    MoveTo(c.cx + c.r, c.cy);
    ClickAt(c.cx + c.r, c.cy);
    ClickAt(c.cx + c.r, c.cy);
    const Shot after = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(before).y - 22};
    const Rect where = before.Changed(after, area.Inset(0));
    // Beyond the circle's own highlight, a window of the palette's size came up: its caption,
    // count line, fields and buttons are dark text on its face.
    if (where.w < 200 || where.h < 280) {
        Fail("no palette of the Edit Object size appeared, changes in " + where.Text(), after);
        return;
    }
    EXPECT_GT(after.Count(where.Inset(10), Dark), 200) << "the palette shows its texts";
}

} // namespace

namespace {

TEST_F(EntEditJourney, CtrlIOpensThePaletteOnASelectedLineAndATypedAngleTurnsIt) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment s = DrawLine(canvas.x + 80, canvas.y + 200, 200, 0);
    PickTool(kSelectTool);
    ClickAt((s.x0 + s.x1) / 2, s.y0);
    Rest();
    const Shot selected = AtRest();
    const Rect client = OpenEditObject(selected);
    if (client.Empty()) return;
    // The palette may show itself before it has taken the selection; its Line page, labels and
    // fields, comes once it has. Keys typed before that would reach the drawing.
    const Rect page{client.x + 4, client.y + 40, client.w - 8, 220};
    if (!Await("the Line page in the palette",
               [&](const Shot& s) { return s.Count(page, Dark) > 150; }))
        return;
    // The Line tab comes first: its angle field under the length field.
    const int fx = client.x + 190, fy = client.y + 79;
    ClickAt(fx, fy);
    for (int i = 0; i < 16; ++i)
        Key("BackSpace");
    Type("90");
    ClickAt(client.x + 66, client.y + 283);
    Rest();
    const Shot applied = AtRest();
    // The line turned about its start: where its far half was there is no ink.
    const int far = s.x0 + (s.x1 - s.x0) * 3 / 4;
    if (InkAlong(applied, far - 10, s.y0, far + 10, s.y1) > 0.3) {
        Fail("the typed angle did not turn the line", applied);
        return;
    }
    const Shot palette = applied.Crop(client);
    const auto same = LooksLikeGolden(palette, "entedit_line_angle.png");
    if (!same) {
        Keep("the palette", palette);
        ADD_FAILURE() << same.message();
    }
}

} // namespace

namespace {

// A hatch turned from the palette as a person does it: a circle hatched through Pen > Hatch
// Selection, a click on one of its lines selects the hatch, Ctrl+I opens the palette on its
// page, and 45 typed as the rotation turns the lines inside the circle.
TEST_F(EntEditJourney, ARotationTypedOnTheHatchPageTurnsTheHatchLines) {
    constexpr int kHatchSelectionRow = 11;
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Circle c = DrawCircle(canvas.x + 150, canvas.y + 150, 90);
    ASSERT_GT(c.r, 60);
    PickTool(kSelectTool);
    ClickAt(c.cx + c.r, c.cy);
    Rest();
    Choose(kPen, kHatchSelectionRow);
    Rest();
    const int inner = static_cast<int>(c.r / std::sqrt(2.0)) - 10;
    const Rect inside{c.cx - inner, c.cy - inner, 2 * inner, 2 * inner};
    ASSERT_TRUE(Await("hatch lines inside the circle", [&](const Shot& s) {
        return s.Count(inside, Dark) > inside.w * inside.h / 60;
    }));
    const Shot hatched = Settled();
    // A click on a hatch line, away from the circle's centre mark.
    int hx = 0, hy = 0;
    ASSERT_TRUE(DarkNear(hatched, c.cx + inner / 2, c.cy - inner / 2, inner / 3, &hx, &hy));
    // Nothing selected first, so that the click takes the hatch alone.
    ClickAt(canvas.x + canvas.w - 20, canvas.y + canvas.h - 20);
    ClickAt(hx, hy);
    Rest();
    const Shot selected = AtRest();
    const Rect area{0, 22, X().Bounds().w, LowerStrips(selected).y - 22};
    Key("ctrl+i");
    const Shot opened = AtRest();
    const Rect where = selected.Changed(opened, area);
    if (where.w < 231 || where.h < 300) {
        Fail("no palette of the Edit Object size appeared, changes in " + where.Text(), opened);
        return;
    }
    const Rect client = PaletteClient(where);
    ASSERT_TRUE(where.Intersect(inside).Empty()) << "the palette stands beside the circle";
    // The rotation field under the scale field, then Apply.
    ClickAt(client.x + 190, client.y + 77);
    for (int i = 0; i < 16; ++i)
        Key("BackSpace");
    Type("45");
    ClickAt(client.x + 66, client.y + 283);
    Rest();
    const Shot turned = AtRest();
    int changed = 0;
    // Against the hatch as the palette came up, selected as it still is.
    opened.Changed(turned, inside, &changed);
    if (changed < inside.w * inside.h / 100) {
        Fail("the typed rotation did not turn the hatch lines", turned);
        return;
    }
    EXPECT_GT(turned.Count(inside, Dark), inside.w * inside.h / 60) << "the circle stays hatched";
}

} // namespace

namespace {

// The tab the user chose stays as the selection changes, as a person sees it: the Entity Data
// tab chosen for a line stays in front when the circle is picked instead; once a click on
// nothing has left the palette without tabs, the next line shows its Geometry tab again.
TEST_F(EntEditJourney, TheChosenTabStaysUntilAClickOnNothingEmptiesThePalette) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Circle c = DrawCircle(canvas.x + 150, canvas.y + 150, 90);
    const Segment s = DrawLine(canvas.x + 400, canvas.y + 100, 200, 0);
    PickTool(kSelectTool);
    ClickAt((s.x0 + s.x1) / 2, s.y0);
    Rest();
    const Rect client = OpenEditObject(AtRest());
    if (client.Empty()) return;
    const Rect page{client.x + 4, client.y + 44, client.w - 8, 200};
    if (!Await("the Line page in the palette",
               [&](const Shot& shot) { return shot.Count(page, Dark) > 150; }))
        return;
    // The entity data page's Locked box stands below every geometry page's last row.
    const Rect locked{client.x + 24, client.y + 241, 40, 8};
    auto entityData = [&](const Shot& shot) { return shot.Count(locked, Dark) > 10; };
    const Shot line = Settled();
    if (entityData(line)) {
        Fail("the line opened on another tab than Geometry", line);
        return;
    }
    // The second tab's label: the second run of ink along the tab strip.
    int start = -1, last = -1, runs = 0, second = -1;
    for (int x = client.x + 6; x < client.x + 226 && second < 0; ++x) {
        if (!line.Count({x, client.y + 27, 1, 13}, Dark)) continue;
        if (start < 0 || x - last > 8) {
            if (++runs == 2) second = x;
            start = x;
        }
        last = x;
    }
    ASSERT_GT(second, 0) << "two tabs";
    ClickAt(second + 20, client.y + 34);
    if (!Await("the Entity Data tab in front", entityData)) return;
    // The circle picked instead: Entity Data stays in front.
    ClickAt(c.cx, c.cy - c.r);
    Rest();
    const Shot circle = Settled();
    if (!entityData(circle)) {
        Fail("picking the circle brought the Geometry tab back", circle);
        return;
    }
    // A click on nothing: no tab at all; then the line again opens on Geometry.
    ClickAt(canvas.x + canvas.w - 20, canvas.y + canvas.h - 20);
    Rest();
    if (!Await("the palette without tabs",
               [&](const Shot& shot) { return shot.Count(page, Dark) < 40; }))
        return;
    ClickAt((s.x0 + s.x1) / 2, s.y0);
    Rest();
    if (!Await("the Line page again",
               [&](const Shot& shot) { return shot.Count(page, Dark) > 150; }))
        return;
    const Shot again = Settled();
    if (entityData(again)) Fail("the line came back on the Entity Data tab", again);
}

} // namespace
