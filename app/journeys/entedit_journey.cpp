// Editing a circle's properties as a person does: a double click on the circle with the select
// tool opens the Edit Object palette beside the drawing, with its tabs, fields and buttons.
#include "app/journeys/journey.h"

#include <algorithm>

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

// The palette's inside, from where the screen changed when it came up: its frame is as wide on
// the sides as below.
Rect PaletteClient(const Rect& where) {
    constexpr int kWidth = 231, kHeight = 300;
    const int border = std::max(0, (where.w - kWidth) / 2);
    return {where.x + border, where.Bottom() - border - kHeight, kWidth, kHeight};
}

TEST_F(EntEditJourney, CtrlIOpensThePaletteOnASelectedLineAndATypedAngleTurnsIt) {
    Launch();
    const Rect canvas = Canvas(X().Grab());
    const Segment s = DrawLine(canvas.x + 80, canvas.y + 200, 200, 0);
    PickTool(kSelectTool);
    ClickAt((s.x0 + s.x1) / 2, s.y0);
    Rest();
    const Shot selected = AtRest();
    // Window > Edit Object's key. A palette left shown by an earlier run came back at start-up:
    // the key hides it, and once more shows it.
    const Rect area{0, 22, X().Bounds().w, LowerStrips(selected).y - 22};
    Key("ctrl+i");
    Shot opened = AtRest();
    Rect where = selected.Changed(opened, area);
    if (!where.Empty() && selected.Count(where, Dark) > opened.Count(where, Dark)) {
        const Shot hidden = opened;
        Key("ctrl+i");
        opened = AtRest();
        where = hidden.Changed(opened, area);
    }
    if (where.w < 231 || where.h < 300) {
        Fail("no palette of the Edit Object size appeared, changes in " + where.Text(), opened);
        return;
    }
    const Rect client = PaletteClient(where);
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
