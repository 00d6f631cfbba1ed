// Each row of View > Surface Analysis as a person meets it, nothing selected: a ball, a block and
// a cylinder shaded, then the curvature plot paints the ball red and the flat and straight
// bodies blue, and a maximum typed in its palette turns the ball cyan until Recalculate finds
// the range again; the draft angle paints tops blue and sides green; the normals and the zebra
// stripes stripe the bodies in greys; the environment map row opens its settings.
#include "app/journeys/journey.h"

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kIsometricRow = 7, kRenderRow = 28;
// Rows of the surface analysis submenu, as its labels name them.
enum AnalysisRow { kEnvironmentMapRow, kCurvatureRow, kDraftAngleRow, kNormalsRow, kZebraRow };
constexpr uint32_t kDialogGround = 0xECECEC;

int Channel(uint32_t c, int shift) {
    return int((c >> shift) & 255);
}
bool Red(uint32_t c) {
    return Channel(c, 16) > 170 && Channel(c, 8) < 90 && Channel(c, 0) < 90;
}
bool Green(uint32_t c) {
    return Channel(c, 8) > 170 && Channel(c, 16) < 90 && Channel(c, 0) < 90;
}
bool Blue(uint32_t c) {
    return Channel(c, 0) > 170 && Channel(c, 16) < 90 && Channel(c, 8) < 90;
}
// Between blue and green: the colour of a value a fifth of the way up the bar.
bool Cyan(uint32_t c) {
    return Channel(c, 0) > 170 && Channel(c, 8) > 120 && Channel(c, 16) < 90;
}
bool Grey(uint32_t c) {
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return std::abs(r - g) <= 8 && std::abs(g - b) <= 8;
}
bool DarkGrey(uint32_t c) {
    return Grey(c) && Channel(c, 8) < 60;
}
bool LightGrey(uint32_t c) {
    return Grey(c) && Channel(c, 8) > 120 && Channel(c, 8) < 230;
}

class SurfaceAnalysisJourney : public Journey {
protected:
    // The drawing opened, seen from the isometric view and shaded, nothing selected; the part
    // of the drawing clear of the palettes at its right edge.
    Rect OpenShaded() {
        Launch({std::string(QM_JOURNEY_DATA) + "/analysis.vq3"});
        Choose(kView, kIsometricRow);
        const Shot wire = AtRest();
        const Rect drawing = DrawingArea(wire);
        Choose(kView, kRenderRow);
        plain_ = AtRest();
        drawing_ = drawing;
        return Rect{drawing.x, drawing.y, drawing.w - 320, drawing.h};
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
    // The palette at the drawing's right edge: the top left corner of its inside.
    bool PaletteCorner(const Shot& s, int* x, int* y) const {
        const Rect right{drawing_.Right() - 200, drawing_.y, 400, drawing_.h};
        const Rect ground =
            s.Bounds(right.Intersect(s.Area()), [](uint32_t c) { return c == kDialogGround; });
        if (ground.w < 80) return false;
        for (int row = drawing_.y; row < drawing_.Bottom(); ++row)
            if (s.Count(Rect{ground.x, row, 60, 1}, [](uint32_t c) { return c == kDialogGround; }) >
                50) {
                *x = ground.x;
                *y = row;
                return true;
            }
        return false;
    }
    Rect drawing_;
    Shot plain_;
};

TEST_F(SurfaceAnalysisJourney, TheCurvaturePlotPaintsTheBallAndRecalculateFindsItsRangeAgain) {
    const Rect area = OpenShaded();
    ASSERT_FALSE(area.Empty());
    EXPECT_LT(plain_.Count(area, Red) + plain_.Count(area, Blue), 500) << "shaded in grey";
    ChooseAnalysis(kCurvatureRow);
    if (HasFatalFailure()) return;
    // Gaussian curvature: the ball's 1 at the bar's red top, the block's and cylinder's 0 at its
    // blue foot.
    Shot painted;
    if (!Await(
            "the ball red, the others blue",
            [&](const Shot& s) { return s.Count(area, Red) > 2000 && s.Count(area, Blue) > 4000; },
            &painted))
        Fail("the curvature plot left the bodies unpainted", painted);
    painted = Settled();
    Keep("the curvature plot", painted);
    int px = 0, py = 0;
    ASSERT_TRUE(PaletteCorner(painted, &px, &py)) << "the palette beside the drawing";
    // The maximum's field, right of the colour bar, its text chosen by a triple click and 5
    // typed: the ball's 1 is a fifth up the bar.
    for (int k = 0; k < 3; ++k)
        ClickAt(px + 62, py + 190);
    Type("5");
    Rest();
    Shot cyan;
    if (!Await(
            "the ball cyan",
            [&](const Shot& s) { return s.Count(area, Red) < 100 && s.Count(area, Cyan) > 2000; },
            &cyan))
        Fail("a typed maximum left the ball as it was", cyan);
    Keep("a maximum of 5", Settled());
    // Recalculate, below Selected Only.
    ClickAt(px + 45, py + 125);
    Rest();
    Shot again;
    if (!Await(
            "the ball red again", [&](const Shot& s) { return s.Count(area, Red) > 2000; }, &again))
        Fail("Recalculate left the range typed", again);
    Keep("recalculated", Settled());
}

TEST_F(SurfaceAnalysisJourney, TheDraftAnglePaintsTopsBlueAndSidesGreen) {
    const Rect area = OpenShaded();
    ASSERT_FALSE(area.Empty());
    ChooseAnalysis(kDraftAngleRow);
    if (HasFatalFailure()) return;
    Shot painted;
    if (!Await(
            "tops blue, sides green",
            [&](const Shot& s) {
                return s.Count(area, Blue) > 3000 && s.Count(area, Green) > 3000;
            },
            &painted))
        Fail("the draft angle left the bodies unpainted", painted);
    Keep("the draft angle", Settled());
}

TEST_F(SurfaceAnalysisJourney, TheNormalsAndTheZebraStripeTheBodies) {
    const Rect area = OpenShaded();
    ASSERT_FALSE(area.Empty());
    const int dark0 = plain_.Count(area, DarkGrey);
    Shot before = plain_;
    for (int row : {kNormalsRow, kZebraRow}) {
        SCOPED_TRACE(row);
        ChooseAnalysis(row);
        if (HasFatalFailure()) return;
        // Striped anew: the normals' stripes differ from the reflections'.
        Shot striped;
        if (!Await(
                "the bodies striped",
                [&](const Shot& s) {
                    return s.Count(area, DarkGrey) > dark0 + 1500 &&
                           s.Count(area, LightGrey) > 1500 &&
                           !s.Crop(area).Looks(before.Crop(area));
                },
                &striped))
            Fail("the bodies were left unstriped", striped);
        before = Settled();
        Keep(row == kNormalsRow ? "the normals" : "the zebra stripes", before);
    }
}

TEST_F(SurfaceAnalysisJourney, TheEnvironmentMapRowOpensItsSettings) {
    OpenShaded();
    ChooseAnalysis(kEnvironmentMapRow);
    if (HasFatalFailure()) return;
    Shot shown;
    if (!Await(
            "the environment map settings", [&](const Shot& s) { return ModalBox(s).w > 500; },
            &shown))
        Fail("no environment map settings", shown);
    Keep("the environment map settings", shown);
    Key("Escape");
}

} // namespace
