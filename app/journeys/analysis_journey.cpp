// View > Surface Analysis > Draft Angle as a person reaches it: two shaded blocks, all selected,
// the submenu's Draft Angle row; the dialog opens beside the drawing with its colour bar, and
// the blocks turn red, green and blue by how their faces lean against the work plane. The same
// submenu's Environment Map row opens its settings dialog, where a plain colour typed in shows
// in the swatch.
#include "app/journeys/journey.h"

namespace {

constexpr int kIsometricRow = 7, kRenderRow = 28;
// Rows of the surface analysis submenu.
constexpr int kDraftAngleRow = 2, kEnvironmentMapRow = 0;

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

class AnalysisJourney : public Journey {
protected:
    // Opens the surface analysis submenu and clicks its row.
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

    ChooseAnalysis(kDraftAngleRow);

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
