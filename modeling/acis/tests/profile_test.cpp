// The profile builder: closure with shared and snapped ends, gap markers, chains of a set, and
// planar surfaces with holes; snapping is recorded for undo and a lone open curve ends the sort.

#include "modeling/acis/prof_builder.h"

#include <cmath>

#include "modeling/acis/gei_measure.h"
#include "modeling/acis/tests/curves_test_util.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/surfaces/ssurf.h"
#include "modeling/undo/undo.h"

namespace {

using namespace curves_test;

class ProfileTest : public CurvesTest {
protected:
    // The rectangle (0, 0)-(4, 2) whose last corner is `gap` short of closing.
    kvoList Rectangle(double gap = 0) {
        // The lines run head to tail, so with gap 0 each end has a partner. Another gap moves just
        // the last end, to (0, gap), away from the first line's start at (0, 0).
        kvoList l;
        l.Add(Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
        l.Add(Line(Pt3D(4, 0, 0), Pt3D(4, 2, 0)));
        l.Add(Line(Pt3D(4, 2, 0), Pt3D(0, 2, 0)));
        l.Add(Line(Pt3D(0, 2, 0), Pt3D(0, gap, 0)));
        return l;
    }
    double Area(EntData* e) {
        // The start value of -1 is no possible area, so a measurement that sets nothing can't pass
        // for a real result.
        double a = -1;
        EXPECT_EQ(GEI_SurfaceArea(e, &a), 1);
        return a;
    }
    // The list holds untyped pointers, so each item is cast back before it is deleted. The reset
    // leaves the list empty and ready for the next call that fills it.
    void FreeAll(kvoList& l) {
        for (long i = 0; i < l.Qty(); ++i)
            delete static_cast<EntData*>(l.Data(i));
        l.Reset();
    }
};

TEST_F(ProfileTest, SetsCloseWhenEveryEndIsShared) {
    // Ends 4e-5 apart still count as shared while 0.005 apart do not, so the tolerance of the
    // closure check lies between the two.
    kvoList shared = Rectangle(4e-5);
    kvoList circle;
    circle.Add(Arc(Pt3D(0, 0, 0), 1, 0, 360));
    kvoList arc;
    arc.Add(Arc(Pt3D(0, 0, 0), 1, 0, 90));
    kvoList withCircle = Rectangle();
    withCircle.Add(Arc(Pt3D(2, 1, 0), 0.5, 0, 360));
    const struct {
        const char* name;
        kvoList* curves;
        short closed;
    } cases[] = {
        {"rectangle", nullptr, 1},
        {"ends 4e-5 apart", &shared, 1},
        {"gap of 0.005", nullptr, 0},
        {"full circle", &circle, 1},
        {"arc", &arc, 0},
        {"full circle among lines", &withCircle, 1},
    };
    kvoList rect = Rectangle(), gap = Rectangle(0.005);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry in the table stands for one of the two rectangles, picked by the expected
        // answer: rect for closed, gap for open.
        kvoList* l = c.curves ? c.curves : (c.closed ? &rect : &gap);
        EXPECT_EQ(PROF_CheckCurvesClosed(l, nullptr), c.closed);
    }
    // Gap markers: the arc's end, then its start; the open rectangle's two ends.
    kvoList markers;
    EXPECT_EQ(PROF_CheckCurvesClosed(&arc, &markers), 0);
    ASSERT_EQ(markers.Qty(), 2);
    // A quarter arc of radius 1 ends at (0, 1) and starts at (1, 0), and the markers come in that
    // order.
    EXPECT_PT_NEAR(static_cast<EntData*>(markers.Data(0))->m_pts[0], 0, 1, 0, 1e-9);
    EXPECT_PT_NEAR(static_cast<EntData*>(markers.Data(1))->m_pts[0], 1, 0, 0, 1e-9);
    FreeAll(markers);
    EXPECT_EQ(PROF_CheckCurvesClosed(&gap, &markers), 0);
    // FreeAll has emptied the list, so the two markers are those of this call.
    EXPECT_EQ(markers.Qty(), 2);
    FreeAll(markers);
}

TEST_F(ProfileTest, ARectangleWithACircleInsideBecomesOneFaceWithAHole) {
    struct Case {
        const char* name;
        double gap;
        bool circle;
        short snap;
        short result;
        double area;
    };
    // The rectangle measures 4 x 2 = 8, and the circle of radius 0.5 takes away 0.25 pi, which is
    // pi / 4.
    const Case cases[] = {
        {"rectangle", 0, false, 0, 1, 8},
        {"rectangle with a hole", 0, true, 0, 1, 8 - M_PI / 4},
        {"gap without snap", 0.005, false, 0, 0, 0},
        // One corner moves onto its neighbour's end: a sliver of 4 x 0.005 / 2 goes.
        {"gap with snap", 0.005, false, 1, 1, 8 - 0.01},
        {"gap with snap and a hole", 0.005, true, 1, 1, 8 - 0.01 - M_PI / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList curves = Rectangle(c.gap);
        if (c.circle) curves.Add(Arc(Pt3D(2, 1, 0), 0.5, 0, 360));
        ASurfClass* surface = Make<ASurfClass>();
        // The -1 shows whether the call wrote to out: a failure leaves it as it was, a success
        // sets it to 0.
        long out = -1;
        ASSERT_EQ(PROF_MakePlanarSurface(&curves, surface, &out, c.snap), c.result);
        if (!c.result) {
            EXPECT_EQ(GEI_GetEntity(surface), nullptr);
            EXPECT_EQ(out, -1);
            continue;
        }
        EXPECT_EQ(out, 0);
        EXPECT_EQ(surface->m_flags.subtype, 36);
        EXPECT_EQ(gei_test::Faces(GEI_GetEntity(surface)).size(), 1u);
        // The tolerance is far below the sliver of 0.01, so the area tells a snapped rectangle
        // from a full one.
        EXPECT_NEAR(Area(surface), c.area, 1e-6);
        // Snapping moves the ends of the curves passed in, not of copies, so the same list now
        // passes the closure check.
        if (c.snap && c.gap > 0) EXPECT_EQ(PROF_CheckCurvesClosed(&curves, nullptr), 1);
    }
}

TEST_F(ProfileTest, SnappedEndsAreRecordedInTheOpenCommand) {
    UndoList list;
    UndoList* saved = undo;
    // The builder records into the global undo list, so a local one takes its place. It is put
    // back at the end, before the local list goes out of scope.
    undo = &list;
    kvoList curves = Rectangle(0.005);
    // The command has to be open before the surface is made, since the moved points are recorded
    // in it; CloseList answering 1 is the sign that something was.
    ASSERT_EQ(list.InitList("Planar Surface", 1), 1);
    ASSERT_EQ(PROF_MakePlanarSurface(&curves, Make<ASurfClass>(), nullptr, 1), 1);
    EXPECT_EQ(PROF_CheckCurvesClosed(&curves, nullptr), 1);
    EXPECT_EQ(list.CloseList(), 1) << "the snap recorded the moved points";
    list.PerformUndo(0);
    EXPECT_EQ(PROF_CheckCurvesClosed(&curves, nullptr), 0) << "undo brings the gap back";
    undo = saved;
}

TEST_F(ProfileTest, ChainsOfASetAndAnOpenCurveEndTheSort) {
    kvoList curves = Rectangle();
    curves.Add(Line(Pt3D(10, 0, 0), Pt3D(11, 0, 0)));
    curves.Add(Line(Pt3D(11, 0, 0), Pt3D(10, 1, 0)));
    curves.Add(Line(Pt3D(10, 1, 0), Pt3D(10, 0, 0)));
    // This line has index 7, behind four lines of the rectangle and three of the triangle, and is
    // taken out by that index further down.
    curves.Add(Line(Pt3D(20, 0, 0), Pt3D(21, 5, 0))); // open, on its own
    kvoList chains;
    short count = 0;
    ASSERT_EQ(PROF_SortAllCurveChains(&curves, &chains, &count, 0), 1);
    EXPECT_EQ(count, 2);
    // Chains come in the order of their first curves: the rectangle with 4, then the triangle with
    // 3. The open line gives none.
    EXPECT_EQ(static_cast<kvoList*>(chains.Data(0))->Qty(), 4);
    EXPECT_EQ(static_cast<kvoList*>(chains.Data(1))->Qty(), 3);
    // The chain lists belong to the caller, but the curves in them are still those of curves,
    // which is used again below. So the lists go and the curves stay.
    for (long i = 0; i < chains.Qty(); ++i)
        delete static_cast<kvoList*>(chains.Data(i));
    chains.Reset();
    // Two disjoint loops make one surface of both faces.
    curves.Delete(7L);
    ASurfClass* surface = Make<ASurfClass>();
    ASSERT_EQ(PROF_MakePlanarSurface(&curves, surface, nullptr, 0), 1);
    EXPECT_EQ(gei_test::Faces(GEI_GetEntity(surface)).size(), 2u);
    // The rectangle gives 8 and the triangle with legs of length 1 gives 0.5.
    EXPECT_NEAR(Area(surface), 8.5, 1e-6);
    // Only open curves: no chain, no face.
    kvoList open;
    open.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // Snapping is on here and still closes nothing, as the two ends of the single line are 1
    // apart.
    EXPECT_EQ(PROF_SortAllCurveChains(&open, &chains, &count, 1), 0);
    EXPECT_EQ(count, 0);
    for (long i = 0; i < chains.Qty(); ++i)
        delete static_cast<kvoList*>(chains.Data(i));
    EXPECT_EQ(PROF_MakePlanarSurface(&open, Make<ASurfClass>(), nullptr, 0), 0);
}

} // namespace
