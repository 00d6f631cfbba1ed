// View > Surface Analysis > Draft Angle as a person reaches it: two shaded blocks, all selected,
// the submenu's Draft Angle row; the dialog opens beside the drawing with its colour bar, and
// the blocks turn red, green and blue by how their faces lean against the work plane. The same
// submenu's zebra stripes follow their settings, and its first row, Environment Map Settings,
// opens that dialog, where a plain colour typed in shows in the swatch.
#include "app/journeys/journey.h"

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kIsometricRow = 7, kRenderRow = 28;
// Rows of the surface analysis submenu: Environment Map Settings, Curvature Settings, Draft
// Angle, Normals, Zebra Stripes.
constexpr int kDraftAngleRow = 2, kZebraRow = 4, kEnvironmentMapRow = 0;
// The toolkit's dialog ground.
constexpr uint32_t kDialogGround = 0xECECEC;

bool Red(uint32_t c) {
    const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
    return r > 170 && g < 90 && b < 90;
}
bool Green(uint32_t c) {
    const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
    return g > 170 && r < 90 && b < 90;
}
bool Blue(uint32_t c) {
    const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
    return b > 170 && r < 90 && g < 90;
}

bool Grey(uint32_t c) {
    const int r = int((c >> 16) & 255), g = int((c >> 8) & 255), b = int(c & 255);
    return std::abs(r - g) <= 8 && std::abs(g - b) <= 8;
}
bool DarkGrey(uint32_t c) {
    return Grey(c) && ((c >> 8) & 255) < 60;
}
bool LightGrey(uint32_t c) {
    const int g = int((c >> 8) & 255);
    return Grey(c) && g > 120 && g < 230;
}

class AnalysisJourney : public Journey {
protected:
    // Every entity boxed with the select tool, then the drawing rendered; the drawing's area.
    Rect SelectAllAndRender() {
        Choose(kView, kIsometricRow);
        const Shot wire = AtRest();
        const Rect drawing = DrawingArea(wire);
        if (drawing.Empty()) return drawing;
        const Rect ink = wire.Bounds(drawing.Inset(20), Dark);
        PickTool(0);
        AtRest();
        X().Drag(ink.x - 15, ink.y - 15, ink.Right() + 15, ink.Bottom() + 15);
        Barrier();
        AtRest();
        Choose(kView, kRenderRow);
        AtRest();
        return drawing;
    }
    // A row of the surface analysis submenu, which opens beside its row, the third from the View
    // menu's end.
    void ChooseAnalysis(int row) {
        const Menu view = OpenMenu(kView);
        ASSERT_GE(view.rows.size(), 3u);
        const Rect last = view.rows[view.rows.size() - 3];
        MoveTo(last.x + 40, last.CentreY());
        ASSERT_TRUE(Await("the surface analysis submenu", [&](const Shot& s) {
            const Rect right{view.box.Right() + 2, last.y, 60, last.h};
            return s.Count(right, Dark) > 10;
        }));
        const int pitch = last.h;
        MoveTo(view.box.Right() + 40, last.CentreY());
        ClickAt(view.box.Right() + 40, last.y + row * pitch + pitch / 2);
        Rest();
    }
};

TEST_F(AnalysisJourney, TheDraftAnglePlotColoursTheBlocksBesideItsDialog) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    Choose(kView, kIsometricRow);
    // A box dragged with the select tool around every entity.
    const Shot wire = AtRest();
    const Rect drawing = DrawingArea(wire);
    ASSERT_FALSE(drawing.Empty());
    const Rect ink = wire.Bounds(drawing.Inset(20), Dark);
    ASSERT_GT(ink.w, 200) << ink.Text();
    PickTool(0);
    AtRest();
    X().Drag(ink.x - 15, ink.y - 15, ink.Right() + 15, ink.Bottom() + 15);
    Barrier();
    AtRest();
    Choose(kView, kRenderRow);
    const Shot plain = AtRest();
    // The blocks' side of the drawing, clear of the dialog at its right edge.
    const Rect area{drawing.x, drawing.y, drawing.w / 2, drawing.h};
    const int red0 = plain.Count(area, Red), green0 = plain.Count(area, Green),
              blue0 = plain.Count(area, Blue);

    // The submenu opens beside its row, the third from the View menu's end.
    const Menu view = OpenMenu(kView);
    ASSERT_GE(view.rows.size(), 3u);
    const Rect last = view.rows[view.rows.size() - 3];
    MoveTo(last.x + 40, last.CentreY());
    Shot sub;
    ASSERT_TRUE(Await(
        "the surface analysis submenu",
        [&](const Shot& s) {
            const Rect right{view.box.Right() + 2, last.y, 60, last.h};
            return s.Count(right, Dark) > 10;
        },
        &sub));
    const int pitch = last.h;
    MoveTo(view.box.Right() + 40, last.CentreY());
    ClickAt(view.box.Right() + 40, last.y + kDraftAngleRow * pitch + pitch / 2);
    Rest();

    Shot coloured;
    const bool shown = Await(
        "the blocks in false colours",
        [&](const Shot& s) {
            return s.Count(area, Green) > green0 + 200 &&
                   s.Count(area, Red) + s.Count(area, Blue) > red0 + blue0 + 200;
        },
        &coloured);
    if (!shown) Fail("the draft angle left the blocks uncoloured", coloured);
    coloured = Settled();
    // The dialog's colour bar, red through green to blue, beside the drawing.
    const Rect beside{drawing.Right() - 140, drawing.y, 140 + 60, drawing.h};
    const Rect besideOnScreen = beside.Intersect(coloured.Area());
    EXPECT_GT(coloured.Count(besideOnScreen, Red), 100) << "the bar's red end";
    EXPECT_GT(coloured.Count(besideOnScreen, Blue), 100) << "the bar's blue end";
    Keep("the draft angle plot", coloured);
}

// View > Surface Analysis > Zebra Stripes: the blocks striped in greys beside the settings; 8
// stripes typed there repaint them with wider stripes.
TEST_F(AnalysisJourney, ZebraStripesTypedInTheSettingsRepaintTheBlocks) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    const Rect drawing = SelectAllAndRender();
    ASSERT_FALSE(drawing.Empty());
    const Rect area{drawing.x, drawing.y, drawing.w / 2, drawing.h};
    ChooseAnalysis(kZebraRow);
    if (HasFatalFailure()) return;
    Shot striped;
    const bool shown = Await(
        "the blocks striped",
        [&](const Shot& s) {
            return s.Count(area, DarkGrey) > 300 && s.Count(area, LightGrey) > 300;
        },
        &striped);
    if (!shown) Fail("the zebra analysis left the blocks unstriped", striped);
    striped = Settled(std::chrono::milliseconds(1500));
    // The settings beside the drawing: the stripe count's field at its top (120, 4 to 150, 27).
    const Rect right{drawing.Right() - 260, drawing.y, 260 + 400, drawing.h};
    const Rect dialog = striped.Bounds(right.Intersect(striped.Area()),
                                       [](uint32_t c) { return c == kDialogGround; });
    ASSERT_GT(dialog.w, 150) << dialog.Text();
    ClickAt(dialog.x + 146, dialog.y + 15);
    for (int i = 0; i < 3; ++i)
        Key("BackSpace");
    Type("8");
    Shot wider;
    const bool repainted = Await(
        "the stripes repainted",
        [&](const Shot& s) { return !s.Crop(area).Looks(striped.Crop(area)); }, &wider);
    if (!repainted) Fail("8 stripes left the picture as it was", wider);
    Keep("eight zebra stripes", Settled());
}

TEST_F(AnalysisJourney, APlainColourTypedInTheEnvironmentMapDialogShowsInItsSwatch) {
    Launch({std::string(QM_JOURNEY_DATA) + "/inquiry.vq3"});
    AtRest();
    ChooseAnalysis(kEnvironmentMapRow);
    Shot shown;
    if (!Await(
            "the environment map dialog", [&](const Shot& s) { return ModalBox(s).w > 500; },
            &shown))
        Fail("no environment map dialog", shown);
    const Rect box = ModalBox(shown);
    // The property types' list: its rows of text, the second is the plain colour.
    const Rect list{box.x + 10, box.y + 52, 90, 160};
    std::vector<int> rows;
    bool inRow = false;
    int top = 0;
    for (int y = list.y; y < list.Bottom(); ++y) {
        const bool ink = shown.Count(Rect{list.x, y, list.w, 1}, Dark) > 0;
        if (ink && !inRow) top = y;
        if (!ink && inRow) rows.push_back((top + y) / 2);
        inRow = ink;
    }
    ASSERT_GE(rows.size(), 2u) << "the list shows its three kinds";
    ClickAt(list.x + 30, rows[1]);
    Rest();
    // The colour page's red field, emptied and typed.
    ClickAt(box.x + 355, box.y + 81);
    Key("End");
    for (int i = 0; i < 4; ++i)
        Key("BackSpace");
    Type("255");
    Rest();
    const Rect swatch{box.x + 330, box.y + 162, 100, 34};
    auto red = [](uint32_t c) { return Red(c) && ((c >> 16) & 255) > 240; };
    Shot typed;
    if (!Await(
            "the red swatch", [&](const Shot& s) { return s.Count(swatch, red) > 2500; }, &typed))
        Fail("the swatch did not turn red", typed);
    Keep("the environment map dialog", typed);
    // OK (the right-hand button) closes it.
    ClickAt(box.x + 577, box.y + 237);
    Rest();
    Shot closed;
    if (!Await(
            "the dialog to close", [&](const Shot& s) { return ModalBox(s).Empty(); }, &closed))
        Fail("OK left the dialog open", closed);
}

} // namespace
