// Fitting a drawing view to a line it shows: centring keeps the edited view and every active
// mark as they were, shrinking leaves a 15 % margin, zooming fills the frame's fraction (and a
// rendered view makes its image again), and a view seen at an angle or without contents is left
// alone.
#include "model/drafting/auxview.h"

#include "model/curves/line.h"
#include "model/entities/enttypes.h"
#include "model/entities/tests/document_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class AuxViewFitTest : public DocumentTest {
protected:
    // A top view (view coordinates = model x, y) of a line from (a) to (b), frame 100 x 50.
    AuxViewClass* ViewOfLine(Pt3D a, Pt3D b) {
        Pt3D corners[2] = {Pt3D(100, 300, 0), Pt3D(200, 250, 0)};
        auto* v = new AuxViewClass(&view_, corners, 1.0);
        v->m_flags.SetSubType(kAuxViewModelToSheet);
        v->OwnView()->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        v->Data().winXMin = -50, v->Data().winXMax = 50, v->Data().winYMin = -25,
        v->Data().winYMax = 25;
        thelist->Insert(v);
        AUXVIEW_UpdateWindowFrame(v);
        if (a != b) {
            auto* line = new LineClass(a, b);
            thelist->Insert(line);
            line->m_flags.ownerViewId = v->m_flags.entityId;
            LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 1);
        }
        return v;
    }
};

TEST_F(AuxViewFitTest, CentringLeavesTheEditedViewAndActiveMarksAsTheyWere) {
    struct Case {
        bool editedBefore;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.editedBefore);
        AuxViewClass* other = ViewOfLine(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
        AuxViewClass* v = ViewOfLine(Pt3D(10, 4, 0), Pt3D(30, 8, 0));
        globals->m_activeAuxView = c.editedBefore ? other : nullptr;
        other->Data().active = c.editedBefore ? 1 : 0;
        v->CenterObjects(0);
        EXPECT_NEAR((v->Data().winXMin + v->Data().winXMax) / 2, 20, 1e-6);
        EXPECT_NEAR((v->Data().winYMin + v->Data().winYMax) / 2, 6, 1e-6);
        EXPECT_NEAR(v->Data().winXMax - v->Data().winXMin, 100, 1e-9) << "size kept";
        EXPECT_EQ(globals->m_activeAuxView, c.editedBefore ? other : nullptr);
        EXPECT_EQ(v->Data().active, 0);
        EXPECT_EQ(other->Data().active, c.editedBefore ? 1 : 0);
        // A line drawn on the sheet afterwards is the sheet's.
        globals->m_activeAuxView = nullptr;
        auto* drawn = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        EXPECT_EQ(drawn->m_flags.ownerViewId, 0);
        delete drawn;
    }
}

// A detail view fits to the square round its circle, whatever it holds.
TEST_F(AuxViewFitTest, ADetailFitsToTheSquareRoundItsCircle) {
    AuxViewClass* v = ViewOfLine(Pt3D(-40, -40, 0), Pt3D(40, 40, 0));
    double box[4] = {};
    EXPECT_FALSE(DetailCalcBoundingBox(v, &box[0], &box[1], &box[2], &box[3])) << "no circle yet";
    v->m_flags.SetSubType(kAuxViewDetail);
    const Pt3D pts[4] = {v->m_pts[0], v->m_pts[1], Pt3D(10, 5, 0), Pt3D(13, 9, 0)};
    v->AssignPts(pts, 4);
    ASSERT_TRUE(DetailCalcBoundingBox(v, &box[0], &box[1], &box[2], &box[3]));
    const double want[4] = {5, 0, 15, 10};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(box[i], want[i], 1e-9) << i;
    v->CenterObjects(0);
    EXPECT_NEAR((v->Data().winXMin + v->Data().winXMax) / 2, 10, 1e-6);
    EXPECT_NEAR((v->Data().winYMin + v->Data().winYMax) / 2, 5, 1e-6);
}

TEST_F(AuxViewFitTest, ShrinkingLeavesAFifteenPercentMargin) {
    AuxViewClass* v = ViewOfLine(Pt3D(-20, -10, 0), Pt3D(20, 10, 0));
    v->ShrinkView();
    const double w = std::fabs(v->m_pts[1].x - v->m_pts[0].x);
    const double h = std::fabs(v->m_pts[1].y - v->m_pts[0].y);
    EXPECT_NEAR(w, 40 * 1.3, 1e-6);
    EXPECT_NEAR(h, 20 * 1.3, 1e-6);
}

TEST_F(AuxViewFitTest, ZoomingFillsTheFrameAndASecondZoomChangesNothing) {
    AuxViewClass* v = ViewOfLine(Pt3D(-20, -20, 0), Pt3D(20, 20, 0));
    v->ZoomExtents(0.85);
    // The frame is 100 x 50, the contents 40 x 40: the height decides.
    EXPECT_NEAR(v->Scale(), 50.0 / 40 * 0.85, 1e-9);
    const double first = v->Scale();
    v->ZoomExtents(0.85);
    EXPECT_NEAR(v->Scale(), 50.0 / 40 * 0.85, 1e-9);
    EXPECT_NEAR(first, v->Scale(), 1e-9);
}

// Counts its regenerations instead of making them.
class CountingView : public AuxViewClass {
public:
    using AuxViewClass::AuxViewClass;
    short Regen() override {
        ++regens;
        return 1;
    }
    int regens = 0;
};

TEST_F(AuxViewFitTest, ZoomingARenderedViewMakesItsImageAgain) {
    struct Case {
        unsigned mode;
        int regens;
    };
    for (Case c : {Case{7, 0}, Case{17, 1}, Case{18, 1}, Case{19, 1}, Case{20, 0}}) {
        SCOPED_TRACE(c.mode);
        Pt3D corners[2] = {Pt3D(100, 300, 0), Pt3D(200, 250, 0)};
        auto* v = new CountingView(&view_, corners, 1.0);
        v->m_flags.SetSubType(kAuxViewModelToSheet);
        v->OwnView()->MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        v->Data().winXMin = -50, v->Data().winXMax = 50, v->Data().winYMin = -25,
        v->Data().winYMax = 25;
        v->Data().displayMode = c.mode;
        thelist->Insert(v);
        AUXVIEW_UpdateWindowFrame(v);
        auto* line = new LineClass(Pt3D(-20, -20, 0), Pt3D(20, 20, 0));
        thelist->Insert(line);
        line->m_flags.ownerViewId = v->m_flags.entityId;
        LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 1);
        v->ZoomExtents(0.85);
        EXPECT_NEAR(v->Scale(), 50.0 / 40 * 0.85, 1e-9);
        EXPECT_EQ(v->regens, c.regens);
    }
}

TEST_F(AuxViewFitTest, ViewsSeenAtAnAngleOrEmptyAreLeftAlone) {
    AuxViewClass* angled = ViewOfLine(Pt3D(-20, -10, 0), Pt3D(20, 10, 0));
    angled->Data().sheetNormal = Pt3D(1, 0, 0);
    const Pt3D p0 = angled->m_pts[0];
    angled->ShrinkView();
    angled->ZoomExtents(0.85);
    EXPECT_EQ(angled->m_pts[0], p0);
    EXPECT_DOUBLE_EQ(angled->Scale(), 1);
    AuxViewClass* empty = ViewOfLine(Pt3D(0, 0, 0), Pt3D(0, 0, 0));
    empty->ShrinkView();
    empty->ZoomExtents(0.85);
    empty->CenterObjects(0);
    EXPECT_DOUBLE_EQ(empty->Scale(), 1);
    EXPECT_DOUBLE_EQ(empty->Data().winXMin, -50);
}

} // namespace
