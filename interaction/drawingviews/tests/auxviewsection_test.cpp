// Section and detail views of a 4x2x1 block seen from the front: the cut outline and its hatch,
// the hatch kept when the line moves, neighbouring bodies hatched 45 degrees apart, the cut
// bodies freed, and a detail holding only the source's lines inside its circle.
#include "model/drafting/auxview.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/kernapi.h"
#include "interaction/dialogs/xhatchdlg.h"
#include "interaction/ui/snap/testing/smartcursor_scope.h"
#include "model/annotations/bom.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/pict.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkdue.h"
#include "model/entities/tests/document_fixture.h"
#include "model/modeler/gei_binding.h"
#include "model/render/renderimage.h"
#include "model/solids/solid.h"
#include "tools/curves/curvetools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The helpers build on one another: Front returns a regenerated source view, and Section links a
// new view below it and leaves the regeneration to the test. Kids reads what a view is linked to
// and Live counts in the whole drawing, so together they tell a replaced entity from one left
// behind.
class AuxViewSectionTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The list is assigned whole and not appended to, so there is just this one cutter however
        // many tests have run before.
        AUXVIEW_Cutters() = {TrimListToCircle};
        // The section's hatches come from the hatch library, as the shell installs it.
        XHATCHDLG_Hooks().createCurvesHatch = XHATCHDLG_CreateCurvesHatch;
    }
    void TearDown() override {
        // The modeler bodies are released while the drawing's list can still be walked; the base
        // class comes last because it tears the document down.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.type == ENT_SOLID && GEI_GetEntity(el->Data()))
                GEI_Delete(el->Data());
        DocumentTest::TearDown();
    }

    // The block is made around the origin and then moved so that its centre is at the given point.
    // A block of 1 by 1 by 1 at x = -5 spans x -5.5 to -4.5.
    SolidClass* Block(double x, double y, double z, Pt3D at = Pt3D(0, 0, 0)) {
        BODY* b = nullptr;
        EXPECT_TRUE(api_make_cuboid(x, y, z, b).ok());
        auto* s = new SolidClass();
        GEI_AssignBody(s, b, 0);
        // The default position is compared exactly, since it means no move at all, and the body is
        // then left as the modeler made it.
        if (at.x != 0 || at.y != 0 || at.z != 0) {
            Matrix4 m;
            m.translate(at.x, at.y, at.z);
            s->Modify(2, m, nullptr);
        }
        thelist->Insert(s);
        return s;
    }

    // Each kind of view starts with the front direction and window set here. A section or an
    // auxiliary view turns its own view when it regenerates, as the viewNorm checks show.
    AuxViewClass* View(unsigned char subtype, unsigned short mode) {
        Pt3D corners[2] = {Pt3D(100, 300, 0), Pt3D(104, 298, 0)};
        auto* v = new AuxViewClass(&view_, corners, 1.0);
        v->m_flags.SetSubType(subtype);
        v->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        v->Data().winXMin = -2, v->Data().winXMax = 2, v->Data().winYMin = -1,
        v->Data().winYMax = 1;
        v->Data().wireframeMode = mode;
        v->Data().shadedMode = 0;
        thelist->Insert(v);
        return v;
    }

    // The Front model-to-sheet view of the bodies, regenerated.
    AuxViewClass* Front(std::vector<EntData*> const& shown) {
        AuxViewClass* v = View(kAuxViewModelToSheet, 20);
        for (EntData* e : shown)
            LINK_AddPCLink(e, v, LINK_AUXVIEW_PARENT, 0, 2);
        // The source is regenerated before it is returned, because details are cut from the lines
        // it holds by then.
        EXPECT_EQ(v->Regen(), 1);
        return v;
    }

    // A section of the source along the sheet's vertical line at x.
    AuxViewClass* Section(AuxViewClass* source, double x) {
        // The section is returned without regenerating, so a test can still change its layer,
        // modes or options before the first cut.
        AuxViewClass* v = View(kAuxViewSection, 20);
        SetLine(v, x);
        v->Data().sectionHatch = 1;
        LINK_AddPCLink(source, v, LINK_AUXVIEW_PARENT, 0, 2);
        return v;
    }

    // Points 0 and 1 are the frame's corners on the sheet and must be passed along; points 2 and 3
    // are the section line in model coordinates. The line gives the plane and does not bound the
    // cut: a block centred at z = 6 is cut too, past the line's end at z = 3.
    static void SetLine(AuxViewClass* v, double x) {
        Pt3D pts[4] = {v->m_pts[0], v->m_pts[1], Pt3D(x, 0, -3), Pt3D(x, 0, 3)};
        v->AssignPts(pts, 4);
    }

    // Lists the live entities linked below v by one kind of link, of one type or of any when type
    // is -1. Unlike the raw link list it leaves out those marked deleted, which may stay linked.
    static std::vector<EntData*> Kids(EntData* v, short kind, short type = -1) {
        std::vector<EntData*> out;
        EntData* e = nullptr;
        // Links are numbered from 1, and the loop ends at the first number that has none. The
        // pointer is reset on each pass, so a link that sets nothing cannot count the previous
        // entity twice.
        for (long n = 1; LINK_GetCLink(v->m_links, kind, n, &e); ++n) {
            if (e && !e->m_flags.deleted && (type < 0 || e->m_flags.type == type)) out.push_back(e);
            e = nullptr;
        }
        return out;
    }

    // Counts on the drawing's list whether or not an entity is linked, so leftovers without a link
    // are found. A negative subtype accepts any.
    static long Live(short type, short subtype = -1) {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.type == type && !el->Data()->m_flags.deleted &&
                (subtype < 0 || el->Data()->m_flags.subtype == subtype))
                ++n;
        return n;
    }

    // The curves lying in the plane x = x0, and the box of their points in y and z.
    static long InPlane(std::vector<EntData*> const& curves, double x0, double box[4]) {
        long n = 0;
        // The box holds the least and greatest y, then the least and greatest z. It starts inside
        // out and stays so when no curve is in the plane, so its limits mean something only if the
        // count is above 0.
        box[0] = box[2] = 1e9, box[1] = box[3] = -1e9;
        for (EntData* e : curves) {
            // A curve counts when all its points are in the plane; one that merely crosses it is
            // left out of both count and box. A curve without points does not count.
            bool in = e->NumDefPts > 0;
            for (int32_t k = 0; k < e->NumDefPts; ++k)
                in = in && std::fabs(e->m_pts[k].x - x0) < 1e-6;
            if (!in) continue;
            ++n;
            for (int32_t k = 0; k < e->NumDefPts; ++k) {
                box[0] = std::min(box[0], e->m_pts[k].y), box[1] = std::max(box[1], e->m_pts[k].y);
                box[2] = std::min(box[2], e->m_pts[k].z), box[3] = std::max(box[3], e->m_pts[k].z);
            }
        }
        return n;
    }
};

// The plane x = 0 cuts the block in a rectangle of 2 in y by 1 in z. The test regenerates twice,
// with the line moved in between, and follows the same hatch through both.
TEST_F(AuxViewSectionTest, ASectionThroughTheMiddleShowsTheOutlineAndOneHatchKeptWhenTheLineMoves) {
    AuxViewClass* front = Front({Block(4, 2, 1)});
    AuxViewClass* sec = Section(front, 0);
    ASSERT_EQ(sec->Regen(), 1);
    EXPECT_EQ(sec->sectionPending, 0);
    double box[4];
    const std::vector<EntData*> curves = Kids(sec, LINK_AUXVIEW_CHILD);
    // At least four, because the section may also show edges behind the plane and may split a
    // side; the box below pins the outline's size.
    EXPECT_GE(InPlane(curves, 0, box), 4) << "the cut outline";
    EXPECT_NEAR(box[1] - box[0], 2, 1e-6);
    EXPECT_NEAR(box[3] - box[2], 1, 1e-6);
    for (EntData* e : curves)
        EXPECT_EQ(e->m_flags.ownerViewId, sec->m_flags.entityId);
    // Hatches hang on the view by the dependent link and not the child link, so they are not among
    // the curves read above.
    const std::vector<EntData*> hatches = Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH);
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0]->m_flags.subtype, HATCH_VIEW);
    EXPECT_EQ(hatches[0]->m_flags.ownerViewId, sec->m_flags.entityId);
    std::vector<EntData*> boundary;
    static_cast<HatchClass*>(hatches[0])->LoadCrvList(boundary);
    EXPECT_EQ(InPlane(boundary, 0, box), long(boundary.size())) << "bounded by the cut outline";
    EXPECT_GE(boundary.size(), 4u);
    // The hatch is bounded by the very curves the section shows, not by copies. That is what lets
    // it follow when they are replaced.
    for (EntData* e : boundary)
        EXPECT_NE(std::find(curves.begin(), curves.end(), e), curves.end());
    // Without a pattern layer the hatch has nothing to draw, so its points are checked only if it
    // has one.
    if (static_cast<HatchClass*>(hatches[0])->HLayerQty() > 0) {
        EXPECT_GT(hatches[0]->m_numDPts, 0) << "the hatch fills the outline";
    }
    EXPECT_EQ(Live(ENT_SOLID, 204), 0) << "the line view's cut bodies are freed";
    EXPECT_EQ(sec->sectionCuts.Qty(), 0);

    // A pattern of its own, since the tests load no pattern file.
    HatchLayer layer;
    layer.LineSpacing = 0.1;
    static_cast<HatchClass*>(hatches[0])->AddHLayer(layer);
    hatches[0]->Regen();
    // The point count is kept for comparison: a hatch filled anew over an area of the same size
    // must give the same number.
    const long segments = hatches[0]->m_numDPts;
    EXPECT_GT(segments, 0);
    // The block reaches from x = -2 to 2, so at x = 1 the cut is again 2 by 1 and just its
    // position changes.
    SetLine(sec, 1);
    ASSERT_EQ(sec->Regen(), 1);
    EXPECT_EQ(hatches[0]->m_numDPts, segments) << "the same cut size, the same pattern";
    EXPECT_EQ(hatches[0]->m_flags.subtype, HATCH_VIEW);
    const std::vector<EntData*> again = Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH);
    ASSERT_EQ(again.size(), 1u) << "the same hatch, not a second one";
    // Comparing pointers shows the hatch was kept as an entity, with the layer added above, and
    // not made again to look the same.
    EXPECT_EQ(again[0], hatches[0]);
    EXPECT_EQ(Live(ENT_HATCH), 1);
    EXPECT_GE(InPlane(Kids(sec, LINK_AUXVIEW_CHILD), 1, box), 4) << "the outline moved with it";
    // No curve is left in the old plane, so the previous outline was replaced and did not stay
    // beside the new one.
    EXPECT_EQ(InPlane(Kids(sec, LINK_AUXVIEW_CHILD), 0, box), 0);
    // Emptied first, so that curves from the earlier boundary cannot be taken for the new one's.
    boundary.clear();
    static_cast<HatchClass*>(again[0])->LoadCrvList(boundary);
    EXPECT_GE(InPlane(boundary, 1, box), 4) << "its boundary follows the cut";
    EXPECT_EQ(InPlane(boundary, 0, box), 0);
}

// A section's curves live on the section view's layer, not on the layer the cut body is on, so
// hiding the model's layer leaves the section drawn.
TEST_F(AuxViewSectionTest, SectionCurvesLiveOnTheViewsLayer) {
    SolidClass* block = Block(4, 2, 1);
    // The body's layer and the view's differ, 3 against 5, so the check can tell which of them the
    // curves took.
    block->m_flags.layerId = 3;
    AuxViewClass* front = Front({block});
    AuxViewClass* sec = Section(front, 0);
    // Set before the regeneration, since the curves get their layer when they are made.
    sec->m_flags.layerId = 5;
    ASSERT_EQ(sec->Regen(), 1);
    const std::vector<EntData*> curves = Kids(sec, LINK_AUXVIEW_CHILD);
    ASSERT_FALSE(curves.empty());
    for (EntData* e : curves)
        EXPECT_EQ(e->m_flags.layerId, 5) << e->m_flags.type;
}

TEST_F(AuxViewSectionTest, NewHatchesTurnFortyFiveDegreesEach) {
    // The blocks are 1 high and stand 3 apart along z, so the plane x = 0 cuts three separate
    // outlines, each with a hatch of its own.
    AuxViewClass* front =
        Front({Block(4, 2, 1), Block(4, 2, 1, Pt3D(0, 0, 3)), Block(4, 2, 1, Pt3D(0, 0, 6))});
    AuxViewClass* sec = Section(front, 0);
    ASSERT_EQ(sec->Regen(), 1);
    const std::vector<EntData*> hatches = Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH);
    ASSERT_EQ(hatches.size(), 3u);
    // The angles are taken relative to the first hatch, so the test does not depend on where the
    // rotation starts: r0, r0 + 45, r0 + 90.
    const double r0 = static_cast<HatchClass*>(hatches[0])->GetRotation();
    EXPECT_NEAR(static_cast<HatchClass*>(hatches[1])->GetRotation() - r0, 45, 1e-9);
    EXPECT_NEAR(static_cast<HatchClass*>(hatches[2])->GetRotation() - r0, 90, 1e-9);
    // Reused in order, keeping their rotation.
    ASSERT_EQ(sec->Regen(), 1);
    const std::vector<EntData*> again = Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH);
    ASSERT_EQ(again.size(), 3u);
    // The same three entities in the same order. If they changed places, each outline would get a
    // neighbour's angle at every regeneration.
    EXPECT_EQ(again, hatches);
    EXPECT_NEAR(static_cast<HatchClass*>(again[1])->GetRotation() - r0, 45, 1e-9);
}

// Two blocks stand clear of the plane on either side, so the first half checks which side is
// shown. The second half cuts a block through and checks that sectionOnly leaves out what lies
// behind the cut.
TEST_F(AuxViewSectionTest, BodiesBeyondThePlaneAndSectionOnly) {
    // A vertical line in the front view: the eye stands at +x (X * 500) and looks at the cut
    // face, so the kept side is x < 0, behind the plane, opposite the normal +x.
    AuxViewClass* front = Front({Block(1, 1, 1, Pt3D(-5, 0, 0)), Block(1, 1, 1, Pt3D(5, 0, 0))});
    AuxViewClass* sec = Section(front, 0);
    ASSERT_EQ(sec->Regen(), 1);
    // The views start out looking along +y, so a direction of -x shows that the regeneration
    // turned the section's own view to face the cut.
    const Pt3D look = sec->OwnView()->viewNorm;
    EXPECT_NEAR(look.x, -1, 1e-9) << "the eye looks from +x towards the kept side";
    EXPECT_NEAR(look.y, 0, 1e-9);
    EXPECT_TRUE(Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH).empty()) << "nothing is cut";
    std::vector<EntData*> curves = Kids(sec, LINK_AUXVIEW_CHILD);
    ASSERT_FALSE(curves.empty()) << "the block behind the plane is shown whole";
    // The block kept spans x -5.5 to -4.5, so each point must lie below -4.4. A point near x = 5
    // would come from the block on the eye's side.
    for (EntData* e : curves)
        for (int32_t k = 0; k < e->NumDefPts; ++k)
            EXPECT_LT(e->m_pts[k].x, -4.4) << "the block in front of it is left out";

    AuxViewClass* cut = Section(Front({Block(4, 2, 1)}), 0);
    cut->Data().sectionOnly = 1;
    ASSERT_EQ(cut->Regen(), 1);
    double box[4];
    curves = Kids(cut, LINK_AUXVIEW_CHILD);
    // The count in the plane equals the count of all the curves, so no edge of the half behind the
    // cut was drawn.
    EXPECT_EQ(InPlane(curves, 0, box), long(curves.size())) << "only the cut curves";
}

TEST_F(AuxViewSectionTest, AShadedSectionKeepsItsCutBodiesAndReplacesThem) {
    AuxViewClass* front = Front({Block(4, 2, 1)});
    AuxViewClass* sec = Section(front, 0);
    // In this mode the cut bodies themselves are what the view displays, so they stay in
    // sectionCuts. The line mode 20 used elsewhere frees them after drawing.
    sec->Data().wireframeMode = 5;
    ASSERT_EQ(sec->Regen(), 1);
    ASSERT_EQ(sec->sectionCuts.Qty(), 1);
    // The piece is looked at before the next regeneration, which frees it; the pointer must not be
    // used after that.
    auto* piece = static_cast<EntData*>(sec->sectionCuts.Data(0));
    EXPECT_EQ(piece->m_flags.subtype, 204);
    ASSERT_EQ(sec->Regen(), 1);
    EXPECT_EQ(sec->sectionCuts.Qty(), 1) << "the old cuts freed when replaced";
}

// The circle sits on the upper right corner of the block's front face. With a radius of 0.8 it
// keeps the top edge from x = 1.2 to 2 and the right edge from z = -0.3 to 0.5. The bottom edge is
// 1 away and the left one 4, so both stay out.
TEST_F(AuxViewSectionTest, ADetailHoldsOnlyTheLinesInsideItsCircleCutAtIt) {
    AuxViewClass* front = Front({Block(4, 2, 1)});
    ASSERT_EQ(Kids(front, LINK_AUXVIEW_CHILD).size(), 4u);
    AuxViewClass* detail = View(kAuxViewDetail, 20);
    detail->Scale(2);
    // The y of -1 is the depth of the front face, where the source view's lines lie.
    const Pt3D centre(2, -1, 0.5);
    const double radius = 0.8;
    // After the two frame corners a detail has its circle's centre and a point on the circle.
    Pt3D pts[4] = {detail->m_pts[0], detail->m_pts[1], centre, centre + Pt3D(radius, 0, 0)};
    detail->AssignPts(pts, 4);
    LINK_AddPCLink(front, detail, LINK_AUXVIEW_PARENT, 0, 2);
    auto* note = new DetailDimen();
    // The note on the source carries the same circle. Its second point lies along z and the
    // detail's along x, which makes no difference since just the distance counts.
    Pt3D notePts[2] = {centre, centre + Pt3D(0, 0, radius)};
    note->AssignPts(notePts, 2);
    thelist->Insert(note);
    LINK_AddPCLink(note, detail, LINK_AUXVIEW_DIMENSION, 0, 2);
    ASSERT_EQ(detail->Regen(), 1);
    const std::vector<EntData*> kept = Kids(detail, LINK_AUXVIEW_CHILD);
    ASSERT_EQ(kept.size(), 2u) << "the top and right edges reach into the circle";
    long onCircle = 0;
    for (EntData* e : kept) {
        EXPECT_EQ(e->m_flags.ownerViewId, detail->m_flags.entityId);
        for (int32_t k = 0; k < e->NumDefPts; ++k) {
            const Pt3D d = e->m_pts[k] - centre;
            // The distance is taken in x and z, the plane the front view shows, and leaves the
            // depth out.
            const double r = std::sqrt(d.x * d.x + d.z * d.z);
            EXPECT_LE(r, radius + 1e-6);
            if (std::fabs(r - radius) < 1e-6) ++onCircle;
        }
    }
    // Each kept edge has one end at the corner, which is the circle's centre, and the other on the
    // circle, which gives two in all.
    EXPECT_EQ(onCircle, 2) << "each edge cut at the circle";
    EXPECT_EQ(Live(ENT_CIRCLE), 0) << "the trimming circle is a temporary";
    // Regenerated again, the same lines and no more.
    ASSERT_EQ(detail->Regen(), 1);
    EXPECT_EQ(Kids(detail, LINK_AUXVIEW_CHILD).size(), 2u);
}

// A detail shows what its source shows: an entity of the source deleted (still linked, for
// undo) stays out of it, one that is not deleted comes in.
TEST_F(AuxViewSectionTest, ADetailLeavesOutWhatItsSourceDeleted) {
    struct Case {
        unsigned char deleted;
        size_t kept;
    };
    // The two edges in the circle are there in each row, and the extra line makes three when it is
    // live. Both nonzero marks, 1 and 2, keep it out.
    for (Case c : {Case{0, 3}, Case{1, 2}, Case{2, 2}}) {
        SCOPED_TRACE(int(c.deleted));
        AuxViewClass* front = Front({Block(4, 2, 1)});
        const Pt3D centre(2, -1, 0.5);
        const double radius = 0.8;
        // The line runs from x = 1.8 to 2.2, well inside the radius of 0.8, so it is kept or
        // dropped whole.
        auto* extra = new LineClass(centre - Pt3D(0.2, 0, 0), centre + Pt3D(0.2, 0, 0));
        thelist->Insert(extra);
        // Linked as a dependent and not as a child, so the test also shows that a detail takes
        // over its source's dependents.
        LINK_AddPCLink(front, extra, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
        extra->m_flags.deleted = c.deleted;
        AuxViewClass* detail = View(kAuxViewDetail, 20);
        Pt3D pts[4] = {detail->m_pts[0], detail->m_pts[1], centre, centre + Pt3D(radius, 0, 0)};
        detail->AssignPts(pts, 4);
        LINK_AddPCLink(front, detail, LINK_AUXVIEW_PARENT, 0, 2);
        auto* note = new DetailDimen();
        Pt3D notePts[2] = {centre, centre + Pt3D(0, 0, radius)};
        note->AssignPts(notePts, 2);
        thelist->Insert(note);
        LINK_AddPCLink(note, detail, LINK_AUXVIEW_DIMENSION, 0, 2);
        ASSERT_EQ(detail->Regen(), 1);
        EXPECT_EQ(Kids(detail, LINK_AUXVIEW_CHILD).size(), c.kept)
            << "the two edges reaching into the circle, and the extra line when it is shown";
        // What is still live is marked deleted before the next row builds its own views; entities
        // that already have a mark keep the one they have.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.deleted == 0) el->Data()->m_flags.deleted = 1;
    }
}

// A rendered detail (mode 18) shades its source for the while: the source's lines survive it,
// the same entities with what is linked to them, and the detail shows lines and a shaded cut.
TEST_F(AuxViewSectionTest, ARenderedDetailLeavesItsSourcesLinesAsTheyWere) {
    AuxViewClass* front = Front({Block(4, 2, 1)});
    const std::vector<EntData*> lines = Kids(front, LINK_AUXVIEW_CHILD, ENT_LINE);
    ASSERT_EQ(lines.size(), 4u);
    // This line hangs on one of the source's lines by a link of its own. Had the source's lines
    // been deleted and drawn again, the new ones might look alike, but this link would not lead to
    // them.
    auto* mark = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    thelist->Insert(mark);
    LINK_AddPCLink(lines[0], mark, 3, 0, 1);
    AuxViewClass* detail = View(kAuxViewDetail, 18);
    detail->Data().shadedMode = 18;
    const Pt3D centre(2, -1, 0.5);
    Pt3D pts[4] = {detail->m_pts[0], detail->m_pts[1], centre, centre + Pt3D(0.8, 0, 0)};
    detail->AssignPts(pts, 4);
    LINK_AddPCLink(front, detail, LINK_AUXVIEW_PARENT, 0, 2);
    auto* note = new DetailDimen();
    Pt3D notePts[2] = {centre, centre + Pt3D(0, 0, 0.8)};
    note->AssignPts(notePts, 2);
    thelist->Insert(note);
    LINK_AddPCLink(note, detail, LINK_AUXVIEW_DIMENSION, 0, 2);
    ASSERT_EQ(detail->Regen(), 1);
    // The vectors hold pointers, so equality means the same entities in the same order and not
    // merely four lines again.
    EXPECT_EQ(Kids(front, LINK_AUXVIEW_CHILD, ENT_LINE), lines) << "the same lines";
    EntData* parent = nullptr;
    EXPECT_TRUE(LINK_GetPLink(mark->m_links, 3, 1, &parent));
    EXPECT_EQ(parent, lines[0]) << "still linked";
    EXPECT_EQ(Kids(detail, LINK_AUXVIEW_CHILD, ENT_LINE).size(), 2u) << "the edges in the circle";
    EXPECT_EQ(Kids(detail, LINK_AUXVIEW_CHILD, ENT_ASURF).size(), 1u) << "the shaded cut";
}

// The piece inside the circle runs from x = -0.91 to -0.77, which is 0.14 of an edge 4 long.
// Neither end of the edge is in the circle, so the piece has to be found from the two crossings.
TEST_F(AuxViewSectionTest, ASmallDetailCircleOnALongEdgeKeepsThePieceInside) {
    // The circle is far smaller than the edge through it: no sample of the edge falls inside.
    AuxViewClass* front = Front({Block(4, 2, 1)});
    AuxViewClass* detail = View(kAuxViewDetail, 20);
    detail->Scale(2);
    const Pt3D centre(-0.84, -1, 0.5);
    const double radius = 0.07;
    Pt3D pts[4] = {detail->m_pts[0], detail->m_pts[1], centre, centre + Pt3D(radius, 0, 0)};
    detail->AssignPts(pts, 4);
    LINK_AddPCLink(front, detail, LINK_AUXVIEW_PARENT, 0, 2);
    auto* note = new DetailDimen();
    Pt3D notePts[2] = {centre, centre + Pt3D(radius, 0, 0)};
    note->AssignPts(notePts, 2);
    thelist->Insert(note);
    LINK_AddPCLink(note, detail, LINK_AUXVIEW_DIMENSION, 0, 2);
    ASSERT_EQ(detail->Regen(), 1);
    const std::vector<EntData*> kept = Kids(detail, LINK_AUXVIEW_CHILD);
    // The bottom edge is 1 below the circle's centre and the sides are more than 1 away from it,
    // so just the top edge can contribute.
    ASSERT_EQ(kept.size(), 1u) << "the top edge's piece inside the circle";
    ASSERT_EQ(kept[0]->NumDefPts, 2);
    EXPECT_NEAR(kept[0]->m_pts[0].z, 0.5, 1e-9);
    EXPECT_NEAR(std::fabs(kept[0]->m_pts[1].x - kept[0]->m_pts[0].x), 2 * radius, 1e-6)
        << "cut at the circle on both sides";
}

TEST_F(AuxViewSectionTest, AShadedDetailOutsideTheBodyShowsNoUntrimmedSheet) {
    AuxViewClass* front = Front({Block(4, 2, 1)});
    // A line source: the detail shades the source's bodies itself.
    front->Data().displayMode = 20;
    AuxViewClass* detail = View(kAuxViewDetail, 5);
    // The detail's own circle points are left at the origin. The circle comes from the linked
    // note, which is why moving the note alone changes the result below.
    Pt3D pts[4] = {detail->m_pts[0], detail->m_pts[1], Pt3D(), Pt3D()};
    detail->AssignPts(pts, 4);
    LINK_AddPCLink(front, detail, LINK_AUXVIEW_PARENT, 0, 2);
    auto* note = new DetailDimen();
    // A circle of radius 0.5 around (40, -1, 40) is far from the block, so there is nothing to cut
    // out and no sheet may remain.
    Pt3D far[2] = {Pt3D(40, -1, 40), Pt3D(40.5, -1, 40)};
    note->AssignPts(far, 2);
    thelist->Insert(note);
    LINK_AddPCLink(note, detail, LINK_AUXVIEW_DIMENSION, 0, 2);
    ASSERT_EQ(detail->Regen(), 1);
    EXPECT_TRUE(Kids(detail, LINK_AUXVIEW_CHILD, ENT_ASURF).empty());

    // Inside the block the sheet is cut to the circle.
    Pt3D near[2] = {Pt3D(0, -1, 0), Pt3D(0.3, -1, 0)};
    // Moved to the middle of the front face with radius 0.3, the circle lies wholly on the block,
    // and the same detail now gets one sheet.
    note->AssignPts(near, 2);
    ASSERT_EQ(detail->Regen(), 1);
    const std::vector<EntData*> sheets = Kids(detail, LINK_AUXVIEW_CHILD, ENT_ASURF);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->m_flags.subtype, 225);
}

// Each segment of an aligned section shows its share of the cut, unfolded into the first
// segment's plane: from the line's first point (outside the block or inside it) down to the
// bend, then the second segment's from the bend on, over the block's whole depth. Started
// inside the block, the first share is open at the line's first point.
TEST_F(AuxViewSectionTest, AnAlignedSectionUnfoldsItsSecondSegmentAndCutsItAtTheBend) {
    // The second segment runs down at 45 degrees and leaves the block at (0.5, 0, -0.5), a length
    // of sqrt 0.5, about 0.707. Each share has two sides, which makes four curves, and its far end
    // adds one across the depth. Started outside, the top at z = 0.5 adds another for 6; started
    // at 0.25 inside the block there is no such edge, and it is 5.
    struct Case {
        const char* name;
        double start, top;
        size_t curves, across;
    } const cases[] = {{"from outside the block", 3, 0.5, 6, 2},
                       {"from inside it", 0.25, 0.25, 5, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        AuxViewClass* front = Front({Block(4, 2, 1)});
        AuxViewClass* sec = View(kAuxViewAlignedSection, 20);
        // Without the edges behind the cut, the curve counts below describe the two shares and
        // nothing else.
        sec->Data().sectionOnly = 1;
        // Down the middle, then bent to the lower right.
        Pt3D pts[5] = {sec->m_pts[0], sec->m_pts[1], Pt3D(0, 0, c.start), Pt3D(0, 0, 0),
                       Pt3D(2, 0, -2)};
        sec->AssignPts(pts, 5);
        LINK_AddPCLink(front, sec, LINK_AUXVIEW_PARENT, 0, 2);
        ASSERT_EQ(sec->Regen(), 1);
        const std::vector<EntData*> curves = Kids(sec, LINK_AUXVIEW_CHILD);
        double box[4];
        // The second segment's curves were cut in a slanted plane, so finding them at x = 0 shows
        // they were turned into the first one's.
        EXPECT_EQ(InPlane(curves, 0, box), long(curves.size())) << "all in the first plane";
        EXPECT_EQ(curves.size(), c.curves) << "the sides of each segment's share";
        EXPECT_NEAR(box[1] - box[0], 2, 1e-6) << "the block's whole depth";
        // The second segment crosses the lower half of the block over sqrt 0.5, unfolded.
        EXPECT_NEAR(box[3], c.top, 1e-6);
        EXPECT_NEAR(box[2], -std::sqrt(0.5), 1e-6);
        // Across the depth: the second share's far end and the first share's top, nothing of
        // the first segment past the bend or of the second before it.
        std::vector<double> across;
        long sides = 0;
        for (EntData* e : curves) {
            ASSERT_EQ(e->NumDefPts, 2);
            const Pt3D a = e->m_pts[0], b = e->m_pts[1];
            // A curve at one height runs across the depth; any other is a side of a share and must
            // have one end at the bend, z = 0.
            if (std::fabs(a.z - b.z) < 1e-6) {
                EXPECT_NEAR(std::fabs(a.y - b.y), 2, 1e-6);
                across.push_back(a.z);
            } else {
                EXPECT_NEAR(std::min(std::fabs(a.z), std::fabs(b.z)), 0, 1e-6) << "to the bend";
                ++sides;
            }
        }
        std::sort(across.begin(), across.end());
        ASSERT_EQ(across.size(), c.across);
        EXPECT_NEAR(across[0], -std::sqrt(0.5), 1e-6);
        // With a single curve across, the last entry is also the first, so it is compared with the
        // second share's far end.
        EXPECT_NEAR(across.back(), c.across > 1 ? c.top : -std::sqrt(0.5), 1e-6);
        EXPECT_EQ(sides, 4);
        EXPECT_EQ(Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH).size(), 0u) << "not hatched";
        ASSERT_EQ(sec->Regen(), 1);
        EXPECT_EQ(Kids(sec, LINK_AUXVIEW_CHILD).size(), curves.size()) << "replaced, not added";
    }
}

// A line of three segments, stepping down and on (the last segment down again, or back up),
// lays the shares end to end: half the block's height, the 4 across, the other half.
TEST_F(AuxViewSectionTest, AnAlignedSectionOfThreeSegmentsLaysItsSharesEndToEnd) {
    // The first segment goes down at x = -2 and enters the block at z = 0.5, which gives 0.5 down
    // to 0. The middle one runs 4 along x and is laid from 0 to -4. The last leaves the block
    // after another 0.5, which ends at -4.5 whether it goes down or up.
    struct Case {
        const char* name;
        double lastZ;
    } const cases[] = {{"a step", -3}, {"a U", 3}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The block is 8 long here, so both bends at x = -2 and 2 lie inside it and the middle
        // segment stays in the body over its full length.
        AuxViewClass* front = Front({Block(8, 2, 1)});
        AuxViewClass* sec = View(kAuxViewAlignedSection, 20);
        sec->Data().sectionOnly = 1;
        Pt3D pts[6] = {sec->m_pts[0],  sec->m_pts[1], Pt3D(-2, 0, 3),
                       Pt3D(-2, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, c.lastZ)};
        sec->AssignPts(pts, 6);
        LINK_AddPCLink(front, sec, LINK_AUXVIEW_PARENT, 0, 2);
        ASSERT_EQ(sec->Regen(), 1);
        const std::vector<EntData*> curves = Kids(sec, LINK_AUXVIEW_CHILD);
        double box[4];
        // The first segment stands at x = -2, so that is the plane the others are unfolded into.
        EXPECT_EQ(InPlane(curves, -2, box), long(curves.size())) << "all in the first plane";
        EXPECT_NEAR(box[3], 0.5, 1e-6);
        EXPECT_NEAR(box[2], -4.5, 1e-6);
        std::vector<double> across;
        for (EntData* e : curves)
            if (e->NumDefPts == 2 && std::fabs(e->m_pts[0].z - e->m_pts[1].z) < 1e-6)
                across.push_back(e->m_pts[0].z);
        std::sort(across.begin(), across.end());
        // Curves across the depth at 0 or -4 would mean the shares were closed off at the bends,
        // and there must be none.
        ASSERT_EQ(across.size(), 2u) << "the first share's top and the last one's far end";
        EXPECT_NEAR(across[0], -4.5, 1e-6);
        EXPECT_NEAR(across[1], 0.5, 1e-6);
    }
}

// A dimension that lives in a view (its owner id) but is not linked to it yet is linked as a
// dependent when the view regenerates, and turns red, whatever kind of view it is.
TEST_F(AuxViewSectionTest, AViewLinksTheDimensionsPlacedInIt) {
    struct Case {
        const char* name;
        unsigned char subtype;
    } const cases[] = {{"model to sheet", kAuxViewModelToSheet},
                       {"section", kAuxViewSection},
                       {"aligned section", kAuxViewAlignedSection}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        AuxViewClass* front = Front({Block(4, 2, 1)});
        // The plain row uses the source view itself. Front has regenerated it once already, so the
        // regeneration below is its second, with the dimension placed in between.
        AuxViewClass* view = front;
        if (c.subtype == kAuxViewSection) {
            view = Section(front, 0);
        } else if (c.subtype == kAuxViewAlignedSection) {
            view = View(kAuxViewAlignedSection, 20);
            Pt3D pts[5] = {view->m_pts[0], view->m_pts[1], Pt3D(0, 0, 3), Pt3D(0, 0, 0),
                           Pt3D(2, 0, -2)};
            view->AssignPts(pts, 5);
            LINK_AddPCLink(front, view, LINK_AUXVIEW_PARENT, 0, 2);
        }
        auto* dim = new DimenClass();
        const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
        dim->AssignPts(ends, 2);
        thelist->Insert(dim);
        // The owner id is all that ties the dimension to the view at this point; no link is made
        // by hand.
        dim->m_flags.ownerViewId = view->m_flags.entityId;
        ASSERT_EQ(view->Regen(), 1);
        const std::vector<EntData*> dependents = Kids(view, LINK_AUXVIEW_VIEWDEPEND, ENT_DIMEN);
        ASSERT_EQ(dependents.size(), 1u);
        EXPECT_EQ(dependents[0], dim);
        // The test sets no colour itself, so the red read here is what the view's regeneration
        // gave.
        const RGB8 colour = dim->Color();
        EXPECT_EQ(colour.red, 255);
        EXPECT_EQ(colour.green, 0);
        EXPECT_EQ(colour.blue, 0);
    }
}

// The hatch is given a pattern first, because without a layer there would be no hatch lines to
// come out of the explode.
TEST_F(AuxViewSectionTest, ExplodingASectionGivesItsHatchAsGroupedLines) {
    AuxViewClass* sec = Section(Front({Block(4, 2, 1)}), 0);
    ASSERT_EQ(sec->Regen(), 1);
    const std::vector<EntData*> hatches = Kids(sec, LINK_AUXVIEW_VIEWDEPEND, ENT_HATCH);
    ASSERT_EQ(hatches.size(), 1u);
    HatchLayer layer;
    layer.LineSpacing = 0.1;
    static_cast<HatchClass*>(hatches[0])->AddHLayer(layer);
    hatches[0]->Regen();
    ASSERT_GT(hatches[0]->m_numDPts, 0);
    kvoList parts;
    ExplodeView(sec, &parts);
    long groups = 0, hatchesOut = 0, lines = 0;
    for (long i = 0; i < parts.Qty(); ++i) {
        auto* e = static_cast<EntData*>(parts.Data(i));
        if (e->m_flags.type == ENT_GROUP) ++groups;
        if (e->m_flags.type == ENT_HATCH) ++hatchesOut;
        if (e->m_flags.type == ENT_LINE) ++lines;
        // The type is tested in the loop's condition, so the points of a group or another entity
        // are not checked.
        for (int32_t k = 0; k < e->NumDefPts && e->m_flags.type == ENT_LINE; ++k)
            EXPECT_NEAR(e->m_pts[k].z, 0, 1e-9) << "on the sheet";
    }
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(hatchesOut, 0) << "no hatch without its boundary";
    // Four lines for the outline, and one for each pair of the hatch's points, since a hatch line
    // is stored as its two ends.
    EXPECT_GE(lines, 4 + hatches[0]->m_numDPts / 2);
    for (long i = parts.Qty() - 1; i >= 0; --i)
        delete static_cast<EntData*>(parts.Data(i));
}

TEST_F(AuxViewSectionTest, ExplodingADetailGivesItsCircleAndTheNamedViewItsName) {
    AuxViewClass* front = Front({Block(4, 2, 1)});
    AuxViewClass* detail = View(kAuxViewDetail, 20);
    const Pt3D centre(2, -1, 0.5);
    Pt3D pts[4] = {detail->m_pts[0], detail->m_pts[1], centre, centre + Pt3D(0.8, 0, 0)};
    detail->AssignPts(pts, 4);
    detail->SetName("Detail A");
    detail->DrawName(1);
    LINK_AddPCLink(front, detail, LINK_AUXVIEW_PARENT, 0, 2);
    Matrix4 m;
    // The same mapping from model to sheet is fetched here, so the expected circle is worked out
    // with it and not with a fixed scale.
    ASSERT_TRUE(AUXVIEW_ModelToSheet(detail, &m));
    kvoList parts;
    ExplodeView(detail, &parts);
    long circles = 0, texts = 0;
    for (long i = 0; i < parts.Qty(); ++i) {
        auto* e = static_cast<EntData*>(parts.Data(i));
        if (auto* c = dynamic_cast<CircleClass*>(e)) {
            ++circles;
            // The centre and a point on the rim are both carried to the sheet, and their distance
            // along x is the radius the circle should have there.
            const Pt3D a = centre * m, b = (centre + Pt3D(0.8, 0, 0)) * m;
            EXPECT_NEAR(c->Radius(), std::fabs(b.x - a.x), 1e-6)
                << "the circle at the view's scale";
        }
        if (e->m_flags.type == ENT_TEXT) {
            ++texts;
            // The name must start within the frame's width, x 100 to 104. The small allowance on
            // the left lets it begin exactly on the edge.
            EXPECT_GT(e->m_pts[0].x, 100 - 1e-9);
            EXPECT_LT(e->m_pts[0].x, 104);
            // Four pixels above the frame's bottom edge as the sheet view shows it.
            Pt3D at;
            // The height is set in pixels, so the window position is converted through the sheet
            // view to get the length it stands for on the sheet.
            curDrawView->WinToMod(0.0, double(detail->OwnView()->SMaxY - 4), &at.x, &at.y, &at.z);
            EXPECT_NEAR(e->m_pts[0].y, at.y, 1e-6);
            EXPECT_EQ(e->m_flags.ownerViewId, 0);
        }
    }
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(texts, 1);
    for (long i = 0; i < parts.Qty(); ++i)
        delete static_cast<EntData*>(parts.Data(i));
}

// The cylinder lies along the line of sight from y = -1 to 1, so its end circles are seen round.
// The block spans x 8 to 12, so a point's x alone tells which solid its line should belong to.
TEST_F(AuxViewSectionTest, AGeneratedLineKnowsItsSolidAndWhetherItsEdgeIsRound) {
    BODY* b = nullptr;
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(0, -1, 0), SPAposition(0, 1, 0), 1, 1, 1, nullptr, b)
            .ok());
    auto* cylinder = new SolidClass();
    GEI_AssignBody(cylinder, b, 0);
    thelist->Insert(cylinder);
    SolidClass* block = Block(4, 2, 1, Pt3D(10, 0, 0));
    AuxViewClass* front = Front({cylinder, block});
    long round = 0, straight = 0;
    for (EntData* e : Kids(front, LINK_AUXVIEW_CHILD)) {
        // A generated line leads back to the solid it was drawn from, and not to the view or to
        // the line itself.
        EntData* feature = AUXVIEW_FindParentFeature(e);
        EXPECT_TRUE(feature == cylinder || feature == block) << "the solid it was seen on";
        for (int32_t k = 0; k < e->NumDefPts; ++k)
            EXPECT_EQ(e->m_pts[k].x > 5, feature == block) << "the right one";
        Pt3D centre, axis;
        // Started at -1, so the zeros expected for a straight edge must have been written by the
        // call.
        double radius = -1, second = -1;
        // The result 10 marks a round edge, and the centre, radius and axis then come from the
        // solid's edge and not from the points of the drawn line.
        if (AUXVIEW_EdgeType(e, &centre, &radius, &second, &axis) == 10) {
            ++round;
            EXPECT_EQ(feature, cylinder);
            EXPECT_NEAR(radius, 1, 1e-9);
            EXPECT_NEAR(std::fabs(centre.y), 1, 1e-9);
            EXPECT_NEAR(std::fabs(axis.y), 1, 1e-9);
        } else {
            ++straight;
            EXPECT_EQ(radius, 0);
            EXPECT_EQ(second, 0);
        }
    }
    EXPECT_GT(round, 0) << "the cylinder's end circles";
    EXPECT_GE(straight, 4) << "the block's edges";

    // The cursor snaps to the centre of a round edge's line, and to both ends of any line.
    SmartCursorScope snaps;
    long centred = 0;
    for (EntData* e : Kids(front, LINK_AUXVIEW_CHILD)) {
        if (e->m_flags.type != ENT_LINE || e->m_flags.subtype != ENT_SUB_LINE_SEGMENTS) continue;
        // Fills the entity's snap cache, which the lookups below read, so it has to come first.
        SmartCursor->UpdateEntity(e);
        Pt3D centre;
        const bool isRound = AUXVIEW_EdgeType(e, &centre, nullptr, nullptr, nullptr) == 10;
        long n = 0;
        Pt3D* at = SCData::GetSCPoints(e->SnapCache(), SNAP_CENTER, nullptr, &n);
        // Snap points of this kind exist exactly for the round edges; for a straight one the
        // lookup gives null.
        EXPECT_EQ(at != nullptr, isRound);
        if (at && isRound) {
            ++centred;
            ASSERT_EQ(n, 1);
            EXPECT_NEAR((at[0] - centre).length(), 0, 1e-9);
        }
        EXPECT_NE(SCData::GetSCPoints(e->SnapCache(), SNAP_ENDPOINT, nullptr, &n), nullptr);
        // The lookup overwrites n, so it now holds the number of end points, one for each defining
        // point of the line.
        EXPECT_EQ(n, e->NumDefPts);
    }
    EXPECT_GT(centred, 0) << "a round edge's line offers its centre";
    auto* loose = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    thelist->Insert(loose);
    EXPECT_EQ(AUXVIEW_FindParentFeature(loose), loose) << "a sheet line stands for itself";
    // The outputs may be null when only the kind of edge is wanted, and a line that comes from no
    // view has kind 0.
    EXPECT_EQ(AUXVIEW_EdgeType(loose, nullptr, nullptr, nullptr, nullptr), 0);
}

// The drawn line is a chain of segments, but the dimension and the mark take their values from the
// cylinder's edge behind it. That gives the exact radius of 1.5 within 1e-9.
TEST_F(AuxViewSectionTest, RadialDimensionsAndCentreMarksMeasureARoundEdgeInAView) {
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, -1, 0), SPAposition(0, 1, 0), 1.5, 1.5, 1.5,
                                        nullptr, b)
                    .ok());
    auto* cylinder = new SolidClass();
    GEI_AssignBody(cylinder, b, 0);
    thelist->Insert(cylinder);
    AuxViewClass* front = Front({cylinder, Block(4, 2, 1, Pt3D(10, 0, 0))});
    EntData* round = nullptr;
    EntData* straight = nullptr;
    // Keeps the last round and the last straight line found; any of either kind will do.
    for (EntData* e : Kids(front, LINK_AUXVIEW_CHILD)) {
        const bool isRound = AUXVIEW_EdgeType(e, nullptr, nullptr, nullptr, nullptr) == 10;
        (isRound ? round : straight) = e;
    }
    ASSERT_NE(round, nullptr);
    ASSERT_NE(straight, nullptr);
    // Both kinds measure the same circle: the radius gives 1.5 and the diameter twice that, 3.
    struct Case {
        unsigned char kind;
        double value;
    } const cases[] = {{kDimSubRadius, 1.5}, {kDimSubDiameter, 3.0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.kind));
        RadialDimen d;
        d.m_flags.SetSubType(c.kind);
        d.SetText(c.kind == kDimSubDiameter ? gDiaDimStr : gRadDimStr);
        // One point on the edge is enough to start with; the regeneration finds the centre from
        // the linked edge.
        const Pt3D pick = round->m_pts[0];
        d.AssignPts(&pick, 1);
        LINK_AddPCLink(round, &d, kDimLinkRadial, 0, 1);
        ASSERT_EQ(d.Regen(), 1);
        EXPECT_NEAR(d.GetDimValue(), c.value, 1e-9);
        EXPECT_NEAR(std::fabs(d.GetPts(0).y), 1, 1e-9) << "the centre of the end circle";
        // The dimension is a local object while the line stays in the drawing, so the link is
        // taken away before the dimension goes out of scope.
        LINK_RemovePCLink(round, &d);
    }
    // A view line that is no round edge gives no centre: the regeneration fails, points kept.
    RadialDimen flat;
    const Pt3D placed[3] = {straight->m_pts[0], straight->m_pts[0] + Pt3D(1, 0, 1),
                            straight->m_pts[0] + Pt3D(2, 0, 1)};
    flat.AssignPts(placed, 3);
    LINK_AddPCLink(straight, &flat, kDimLinkRadial, 0, 1);
    // The return value of 0 is the only sign of the failure; the three points must come through
    // unchanged, which is compared below.
    EXPECT_EQ(flat.Regen(), 0);
    ASSERT_EQ(flat.NumDefPts, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR((flat.GetPts(k) - placed[k]).length(), 0, 1e-12) << k;
    LINK_RemovePCLink(straight, &flat);

    CenterMark mark;
    LINK_AddPCLink(round, &mark, kDimLinkRadial, 0, 1);
    ASSERT_EQ(mark.Regen(), 1);
    EXPECT_NEAR(mark.GetPts(0).x, 0, 1e-9);
    EXPECT_NEAR(std::fabs(mark.GetPts(0).y), 1, 1e-9);
    // The mark's offset equals the radius of the edge, so it reaches to the circle.
    EXPECT_NEAR(mark.FirstOffset(1), 1.5, 1e-9);
    EXPECT_NEAR(std::fabs(mark.dimData.zAxis.y), 1, 1e-9) << "the edge's axis";
    LINK_RemovePCLink(round, &mark);
}

TEST_F(AuxViewSectionTest, ABillOfMaterialsRowOnAViewLineMeasuresTheModel) {
    SolidClass* block = Block(4, 2, 1);
    // The name is given to the solid and not to the view's lines, so finding it in the row shows
    // that the row went back from the line to the solid.
    block->SetName("Plate");
    AuxViewClass* front = Front({block});
    const std::vector<EntData*> lines = Kids(front, LINK_AUXVIEW_CHILD);
    ASSERT_FALSE(lines.empty());
    auto* sheetLine = new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    sheetLine->SetName("Rule");
    thelist->Insert(sheetLine);
    // After the title, each line of the template gives a column's heading and the value it shows.
    // Column 0 is therefore the perimeter and column 1 the name, the indexes used below.
    std::unique_ptr<AttributeClass> parts(
        BOM_ParseTemplate("Parts\nLength,perimeter\nPart,name\n"));
    ASSERT_NE(parts, nullptr);
    struct Case {
        EntData* entity;
        double length;
        const char* name;
    } const cases[] = {{lines[0], 0, "Plate"}, {sheetLine, 3, "Rule"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        AttributeClass* row = BOM_AttachRow(parts.get(), c.entity);
        ASSERT_NE(row, nullptr);
        // A row is attached first and filled by this update, so the values are read after it.
        BOM_UpdateEntityDrivenTypes(c.entity);
        EXPECT_NEAR(row->Value(0), c.length, 1e-9) << "a solid has no perimeter";
        EXPECT_STREQ(row->Text(1), c.name);
    }
}

TEST_F(AuxViewSectionTest, AnAuxiliaryViewLooksAcrossItsFoldLine) {
    AuxViewClass* front = Front({Block(4, 2, 1)});
    AuxViewClass* aux = View(kAuxViewAuxiliary, 20);
    // Along the block's top edge as the front view shows it: the view looks up at its bottom.
    Pt3D pts[4] = {aux->m_pts[0], aux->m_pts[1], Pt3D(-2, 0, 0.5), Pt3D(2, 0, 0.5)};
    // The fold line follows the two frame corners as points 2 and 3, in the model's coordinates.
    aux->AssignPts(pts, 4);
    LINK_AddPCLink(front, aux, LINK_AUXVIEW_PARENT, 0, 2);
    ASSERT_EQ(aux->Regen(), 1);
    const Pt3D dir = aux->OwnView()->viewNorm;
    // Either direction along z is accepted here, since the top and bottom faces have the same
    // outline.
    EXPECT_NEAR(std::fabs(dir.z), 1, 1e-9) << "perpendicular to the fold, across the view";
    const std::vector<EntData*> lines = Kids(aux, LINK_AUXVIEW_CHILD);
    ASSERT_EQ(lines.size(), 4u) << "the bottom (or top) face's edges";
    // The lines are measured in the model, where the face seen along z is 4 in x and 2 in y.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (EntData* e : lines) {
        EXPECT_EQ(e->m_flags.ownerViewId, aux->m_flags.entityId);
        for (int32_t k = 0; k < e->NumDefPts; ++k)
            x0 = std::min(x0, e->m_pts[k].x), x1 = std::max(x1, e->m_pts[k].x),
            y0 = std::min(y0, e->m_pts[k].y), y1 = std::max(y1, e->m_pts[k].y);
    }
    EXPECT_NEAR(x1 - x0, 4, 1e-6);
    EXPECT_NEAR(y1 - y0, 2, 1e-6);
}

// The fold line keeps on the auxiliary view the direction it has on the source's screen: the
// edge it runs along is seen from across it, not turned a quarter round.
TEST_F(AuxViewSectionTest, AnAuxiliaryViewShowsItsFoldLineAsTheSourceShowsIt) {
    // One fold runs level, one upright and one at a slant, so a view that was right just for level
    // folds would fail the other two.
    struct Case {
        const char* name;
        Pt3D a, b;
    } const cases[] = {{"along the top edge", Pt3D(-2, 0, 0.5), Pt3D(2, 0, 0.5)},
                       {"along the right edge", Pt3D(2, 0, -0.5), Pt3D(2, 0, 0.5)},
                       {"slanted", Pt3D(-1, 0, -0.5), Pt3D(1, 0, 0.5)}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        AuxViewClass* front = Front({Block(4, 2, 1)});
        AuxViewClass* aux = View(kAuxViewAuxiliary, 20);
        Pt3D pts[4] = {aux->m_pts[0], aux->m_pts[1], c.a, c.b};
        aux->AssignPts(pts, 4);
        LINK_AddPCLink(front, aux, LINK_AUXVIEW_PARENT, 0, 2);
        ASSERT_EQ(aux->Regen(), 1);
        // Projects the fold's two ends to a view's screen and gives the unit direction between
        // them, with the depth dropped so that the two views can be compared.
        auto onScreen = [&](AuxViewClass* v) {
            Pt3D ends[2] = {c.a, c.b};
            v->OwnView()->ModToView(2, ends, 0);
            Pt3D d = ends[1] - ends[0];
            d.z = 0;
            d.normalize();
            return d;
        };
        const Pt3D there = onScreen(front), here = onScreen(aux);
        // The cross product is 0 for parallel directions, but also for opposite ones. The dot
        // product on the next line would be -1 for those, so it rules them out.
        EXPECT_NEAR(there.x * here.y - there.y * here.x, 0, 1e-9) << "parallel";
        EXPECT_GT(there.x * here.x + there.y * here.y, 0.99) << "the same way round";
    }
}

// The view looks from the other side when the view asks for it or its auxiliary line on the
// source is flipped; both together cancel.
TEST_F(AuxViewSectionTest, AFlippedAuxiliaryLineTurnsTheViewAround) {
    // The sign is that of the two flips together: one of them gives -1 and both give 1 again.
    struct Case {
        unsigned char flipDirection;
        short lineFlipped;
        double sign;
    } const cases[] = {{0, 0, 1}, {1, 0, -1}, {0, 1, -1}, {1, 1, 1}};
    // Filled by the first row, which has no flip, and compared against in the later ones, so that
    // row has to stay first.
    Pt3D plain;
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.flipDirection) + " " + std::to_string(c.lineFlipped));
        AuxViewClass* front = Front({Block(4, 2, 1)});
        AuxViewClass* aux = View(kAuxViewAuxiliary, 20);
        aux->Data().flipDirection = c.flipDirection;
        LINK_AddPCLink(front, aux, LINK_AUXVIEW_PARENT, 0, 2);
        // The view gets no fold points of its own here; it takes them from this linked line, as
        // the check on point 2 shows.
        auto* line = new DimenClass();
        const Pt3D ends[2] = {Pt3D(-2, 0, 0.5), Pt3D(2, 0, 0.5)};
        line->AssignPts(ends, 2);
        // On an auxiliary line this field says whether the line is flipped.
        line->dimData.toleranceType = c.lineFlipped;
        thelist->Insert(line);
        LINK_AddPCLink(line, aux, LINK_AUXVIEW_DIMENSION, 0, 1);
        LINK_SetDueMark(line, 0);
        ASSERT_EQ(aux->Regen(), 1);
        EXPECT_NEAR(aux->GetPts(2).x, -2, 1e-12) << "the fold from the line";
        const Pt3D n = aux->OwnView()->viewNorm;
        // The last row also has a positive sign, but its flip keeps it from overwriting the
        // direction it is to be compared with.
        if (c.sign > 0 && !c.flipDirection) plain = n;
        EXPECT_NEAR(std::fabs(n.z), 1, 1e-9);
        EXPECT_NEAR(n.z, c.sign * plain.z, 1e-9);
        EXPECT_EQ(Kids(aux, LINK_AUXVIEW_CHILD).size(), 4u) << "a face of the block either way";
    }
}

// A line pass in a mode without lines clears the previous lines and shaded copies, so copies
// do not pile up from one regeneration to the next; what the source no longer shows (deleted,
// still linked for undo) is left out.
TEST_F(AuxViewSectionTest, AnAuxiliaryViewShowsWhatItsModesAndItsSourceShowNow) {
    // The first regeneration uses firstLines and the later ones lines. Lines turned off must take
    // the 4 old curves away, shading alone must leave one copy of the block and not three, and a
    // deleted body must leave just the block's 4 edges.
    struct Case {
        const char* name;
        unsigned short firstLines, lines, shaded;
        bool deleteOne;
        long solids, curves;
    } const cases[] = {{"shaded only", 0, 0, 5, false, 1, 0},
                       {"lines turned off", 20, 0, 0, false, 0, 0},
                       {"lines and shading", 20, 20, 5, false, 1, 4},
                       {"a deleted body", 20, 20, 0, true, 0, 4}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* gone = Block(1, 1, 1, Pt3D(5, 0, 0));
        AuxViewClass* front = Front({Block(4, 2, 1), gone});
        AuxViewClass* aux = View(kAuxViewAuxiliary, c.firstLines);
        aux->Data().shadedMode = c.shaded;
        Pt3D pts[4] = {aux->m_pts[0], aux->m_pts[1], Pt3D(-2, 0, 0.5), Pt3D(2, 0, 0.5)};
        aux->AssignPts(pts, 4);
        LINK_AddPCLink(front, aux, LINK_AUXVIEW_PARENT, 0, 2);
        // Apart from the row that deletes it, the second body is unlinked from the source, so one
        // solid and four edges are all there is to show.
        if (!c.deleteOne) LINK_RemovePCLink(gone, front);
        ASSERT_EQ(aux->Regen(), 1);
        aux->Data().wireframeMode = c.lines;
        // The source is not regenerated after this, so its link to the body remains and the mark
        // alone has to keep the body out.
        if (c.deleteOne) gone->m_flags.deleted = 1;
        ASSERT_EQ(aux->Regen(), 1);
        // Repeated with nothing changed, because copies that pile up would show as a higher count
        // after this one.
        ASSERT_EQ(aux->Regen(), 1);
        EXPECT_EQ(Kids(aux, LINK_AUXVIEW_CHILD, ENT_SOLID).size(), size_t(c.solids));
        EXPECT_EQ(Kids(aux, LINK_AUXVIEW_CHILD, ENT_LINE).size(), size_t(c.curves));
    }
}

} // namespace

// Rendering a view's image stands its contents in for the drawing's list for the while: the
// drawing's list, every owner id and the global extents come back, nothing is freed, and with
// no rendering engine the image stays invalid and the picture held stays.
TEST_F(AuxViewSectionTest, RenderingAViewsImageLeavesTheDrawingAsItWas) {
    struct Case {
        const char* name;
        bool section;
    } const cases[] = {{"model to sheet", false}, {"section not cut yet", true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A line far from the block makes the drawing's extents much larger than the view's, so
        // extents left over from the view would be noticed.
        thelist->Insert(new LineClass(Pt3D(500, 500, 0), Pt3D(520, 510, 0)));
        AuxViewClass* front = Front({Block(4, 2, 1)});
        AuxViewClass* view = front;
        if (c.section) {
            view = Section(front, 0);
            // As the repaint's shaded pass leaves it.
            view->Data().shadedMode = view->Data().displayMode = 17;
            // The section has not been cut yet, so the image request itself has to make the cut
            // before there is anything to render.
            ASSERT_EQ(view->sectionPending, 1);
        }
        auto* picture = new PictClass(10, 20, 30);
        view->picture = picture;
        // Set to valid beforehand, so the 0 found at the end was written by the attempt to render.
        view->Data().imageValid = 1;
        double x0, y0, z0, x1, y1, z1;
        // Brings the global extents up to date, so that the values saved next describe the drawing
        // as it is now.
        ENTLIST_Extents(1, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        const Pt3D min = globals->m_extMin, max = globals->m_extMax;
        EntListClass* const list = thelist;
        // Each entity is kept with its owner id, since standing the contents in for the drawing
        // could disturb the order of the list or the ids.
        std::vector<std::pair<EntData*, int32_t>> before;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            before.push_back({el->Data(), el->Data()->m_flags.ownerViewId});

        EXPECT_EQ(view->RenderImage(), 0) << "no rendering engine";

        EXPECT_EQ(thelist, list);
        std::vector<std::pair<EntData*, int32_t>> after;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            after.push_back({el->Data(), el->Data()->m_flags.ownerViewId});
        // What the section's cut made stays in the drawing, after everything that was there.
        ASSERT_GE(after.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
        if (c.section) {
            EXPECT_EQ(view->sectionPending, 0);
            // Rendering needs the cut bodies, so they are kept here, as in a shaded section.
            EXPECT_GT(view->sectionCuts.Qty(), 0) << "the cut bodies of the section";
            EXPECT_EQ(Live(ENT_HATCH), 1);
            EXPECT_GT(after.size(), before.size());
        } else {
            EXPECT_EQ(after.size(), before.size());
        }
        const std::vector<EntData*> kids = Kids(view, LINK_AUXVIEW_CHILD);
        EXPECT_FALSE(kids.empty());
        for (EntData* e : kids)
            EXPECT_EQ(e->m_flags.ownerViewId, view->m_flags.entityId);
        // The view holds the cut bodies itself, and none of them may be on the drawing's list.
        for (long i = 0; i < view->sectionCuts.Qty(); ++i)
            EXPECT_EQ(thelist->Find(static_cast<EntData*>(view->sectionCuts.Data(i))), nullptr);
        EXPECT_EQ(globals->m_extMin, min);
        EXPECT_EQ(globals->m_extMax, max);
        EXPECT_EQ(view->picture, picture);
        EXPECT_EQ(view->Data().imageValid, 0);
        // An invalid image does not serve for printing, even at a resolution as low as 72.
        EXPECT_FALSE(view->ImageForPrintingIsRelevant(72));
    }
}

// Printed, a rendered view asks for a new image at the printing resolution (150 dots per inch
// without a printer's page) unless the one it holds is fine and valid enough.
TEST_F(AuxViewSectionTest, PrintingARenderedViewRendersItOnlyWhenItsImageFallsShort) {
    // The test looks at what the view asks for, not at a picture: with no rendering engine a new
    // request shows as the resolution 150 with the image left invalid.
    AuxViewClass* view = Front({Block(4, 2, 1)});
    view->Data().shadedMode = 17;
    kvoRenderImage image(8, 8);
    // Both conditions must hold for an image to be kept. At 300 and valid it stays; at 300 but
    // stale, or valid at 100, which is below 150, the view asks again.
    struct Case {
        bool held;
        double dpi;
        short valid;
        double dpiAfter;
        short validAfter;
    } const cases[] = {
        {false, 0, 0, 150, 0},  // none held
        {true, 300, 1, 300, 1}, // finer and valid: kept
        {true, 300, 0, 150, 0}, // stale
        {true, 100, 1, 150, 0}, // coarser
    };
    const size_t lines = Kids(view, LINK_AUXVIEW_CHILD).size();
    EntListClass* const list = thelist;
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " " + std::to_string(c.valid));
        view->renderImage = c.held ? &image : nullptr;
        view->Data().imageDpi = c.dpi;
        view->Data().imageValid = c.valid;
        view->Data().displayMode = 17; // as the repaint's shaded pass sets it
        // The printing flag is global, so it is on just for the one call to Draw and cleared
        // before the checks.
        globals->m_printing = 1;
        view->Draw(30);
        globals->m_printing = 0;
        EXPECT_EQ(view->Data().imageDpi, c.dpiAfter);
        EXPECT_EQ(view->Data().imageValid, c.validAfter);
        EXPECT_EQ(thelist, list);
        // Drawing for print must leave the view's lines as they were, neither adding to them nor
        // dropping any.
        EXPECT_EQ(Kids(view, LINK_AUXVIEW_CHILD).size(), lines);
    }
    // The image is a local object, so the view lets go of it before the test returns and the
    // document is torn down.
    view->renderImage = nullptr;
}
