// The transform engine: moves and copies with their undo, the NURBS replacement of scaled
// circles, followers of selected parents, the long-move question and the interrupt.
#include "model/curves/tests/curves_fixture.h"

#include "foundation/toolstore/tooloptions.h"
#include "interaction/selection/entsel.h"
#include "model/curves/acurve.h"
#include "model/entities/linkmgr.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <cmath>
#include <memory>

namespace {

// Fixture for the transform engine. It points the global undo at a list of its own, and tests go
// through Select, then Run, which wraps the transform in one undo command as the tools do. They
// judge the outcome by the entities' points, the live entities and the undo count.
class XFormTest : public CurveEntityTest {
protected:
    void SetUp() override {
        CurveEntityTest::SetUp();
        PREFS_Init();
        // The undo list is a member of the fixture, so the global pointer is valid only until
        // TearDown clears it.
        undo = &undoList_;
        XFORM_ResetState();
    }
    void TearDown() override {
        // Cleared while the global still points at it and before the preferences and the base
        // fixture are taken down.
        undoList_.Clear();
        undo = nullptr;
        XFORM_ResetState();
        PREFS_CleanUp();
        CurveEntityTest::TearDown();
    }
    template <class T> T* Put(T* e) {
        thelist->Insert(e);
        return e;
    }
    void Select(EntData* e) { gSelect->SelectOne(e, 0, 1, 0); }
    // One command around the queue's transform, as the tools run it; the result.
    short Run(Matrix4 const& m, short copy, kvoList* made = nullptr) {
        // The queue is refilled from the current selection, so a test has to select its entities
        // before it calls Run.
        Update_gXFormQList();
        undo->InitList("Transform", 1);
        const short r = TransformList(gXFormQList, m, copy, 0, made);
        // The result of closing is kept because it tells whether the command survived: it is 0
        // when nothing was recorded and the command was dropped.
        closed_ = undo->CloseList();
        return r;
    }
    // Moves o to the origin, scales, and moves back. Points multiply from the left, so the steps
    // apply in the order written: with o at x = 1 and a factor of 2, x = 3 goes to 2, then 4, then
    // 5.
    static Matrix4 ScaleAbout(Pt3D o, double sx, double sy, double sz) {
        Matrix4 m;
        m.translate(-o.x, -o.y, -o.z);
        m.scale(sx, sy, sz);
        m.translate(o.x, o.y, o.z);
        m.Type(MAT_TYPE_SCALE);
        m.Origin(o);
        return m;
    }
    // Deleted is compared with 0 and not with 1, because a replaced circle carries the value 2.
    std::vector<EntData*> Live() const {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.deleted == 0) out.push_back(el->Data());
        return out;
    }

    UndoList undoList_;
    short closed_ = -1;
};

TEST_F(XFormTest, AMoveIsOneUndoStepAndACopyLeavesTheOriginalSelectingTheCopy) {
    LineClass* line = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    Select(line);
    EXPECT_EQ(Run(XFORM_Translation(Pt3D(2, 3, 0)), 0), 1);
    EXPECT_PT_NEAR(line->m_pts[0], 2, 3, 0, 1e-12);
    EXPECT_PT_NEAR(line->m_pts[1], 3, 3, 0, 1e-12);
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_PT_NEAR(line->m_pts[0], 0, 0, 0, 1e-12);
    EXPECT_PT_NEAR(line->m_pts[1], 1, 0, 0, 1e-12);

    // The line is selected afresh, so the copy does not depend on what the undo left selected.
    Select(line);
    kvoList made;
    EXPECT_EQ(Run(XFORM_Translation(Pt3D(0, 5, 0)), 1, &made), 1);
    ASSERT_EQ(made.Qty(), 1);
    auto* copy = static_cast<EntData*>(made.Data(0));
    EXPECT_PT_NEAR(copy->m_pts[0], 0, 5, 0, 1e-12);
    EXPECT_PT_NEAR(line->m_pts[0], 0, 0, 0, 1e-12); // the original stays
    // The selection moves from the original to the copy, so a further transform would act on the
    // copy.
    EXPECT_EQ(line->m_flags.selected, 0);
    EXPECT_NE(copy->m_flags.selected, 0);
    UNDO_UndoCmd(0);
    EXPECT_EQ(Live().size(), 1u) << "undo removes the copy";
}

TEST_F(XFormTest, ANonUniformScaleTurnsACircleIntoAModelerCurveOnlyWhereItMust) {
    struct Case {
        const char* name;
        double sx, sy, sz;
        short copy;
        bool originalStaysCircle, resultIsCurve;
    };
    // Equal factors keep a circle a circle, so it is changed in place. Unequal ones make an
    // ellipse, which the circle entity cannot hold, so a move replaces it and a copy leaves it
    // alone and creates a curve.
    const Case cases[] = {
        {"move by (2, 1, 1)", 2, 1, 1, 0, false, true},
        {"move by (2, 2, 2)", 2, 2, 2, 0, true, false},
        {"copy by (2, 1, 1)", 2, 1, 1, 1, true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty drawing and an empty history, so Live and the undo see
        // only its own entities.
        list_->FreeList(1);
        undoList_.Clear();
        auto* circle = Put(new CircleClass(Pt3D(0, 0, 0), 1.0));
        ASSERT_TRUE(circle->Regen());
        // A plain line serves as the dimension: only its child link to the circle matters here.
        LineClass* dim = Put(new LineClass(Pt3D(5, 5, 0), Pt3D(6, 5, 0)));
        ASSERT_EQ(LINK_AddPCLink(circle, dim, LINK_DIMENSION, 0, 1), 1);
        Select(circle);
        kvoList made;
        ASSERT_EQ(Run(ScaleAbout(Pt3D(0, 0, 0), c.sx, c.sy, c.sz), c.copy, &made), 1);
        EXPECT_EQ(circle->m_flags.deleted == 0, c.originalStaysCircle);
        EntData* result = nullptr;
        // The result is whatever lives besides the dimension. In a move the circle itself may be
        // the result, when it was scaled in place. In a copy it is the original and is passed
        // over.
        for (EntData* e : Live())
            if (e != dim && (e != circle || !c.copy)) result = e;
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->m_flags.type == ENT_ACURVE, c.resultIsCurve);
        EXPECT_NE(result->m_flags.selected, 0) << "the selection follows the result";
        Pt3D lo, hi;
        result->CalcExtents(1);
        // The circle has radius 1, so its extents are twice the factors: scaled by (2, 1, 1) it
        // measures 4 by 2.
        result->GetExtents(1, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, 2 * c.sx, 0.05); // display points of the modeler curve
        EXPECT_NEAR(hi.y - lo.y, 2 * c.sy, 0.05);
        // Links go with the replacement of a move; a copy leaves them on the original.
        EntData* owner = c.copy ? static_cast<EntData*>(circle) : result;
        EXPECT_NE(LINK_GetLinkFromParent(owner, dim, LINK_DIMENSION), nullptr);
        UNDO_UndoCmd(0);
        EXPECT_EQ(circle->m_flags.deleted, 0) << "undo brings the circle back";
        // The circle and its dimension remain, so the replacement or copy is gone as well.
        EXPECT_EQ(Live().size(), 2u);
    }
}

// The modeler curve that replaces a circle under a non-uniform scale is selected, also when
// the circle was not: the caller goes on to scale what is selected.
TEST_F(XFormTest, TheScaleChecksReplacementIsSelectedWhetherTheCircleWasOrNot) {
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        list_->FreeList(1);
        undoList_.Clear();
        auto* circle = Put(new CircleClass(Pt3D(0, 0, 0), 1.0));
        ASSERT_TRUE(circle->Regen());
        if (selected) Select(circle);
        Matrix4 m = ScaleAbout(Pt3D(0, 0, 0), 2, 1, 1);
        m.Scale(2);
        // The check is called directly here and not through Run, so the test opens and closes the
        // command that records the replacement.
        undo->InitList("Scale", 1);
        EntData* result = XFORM_ScaleCheck(circle, m);
        undo->CloseList();
        ASSERT_NE(result, circle);
        EXPECT_EQ(result->m_flags.type, ENT_ACURVE);
        EXPECT_NE(result->m_flags.selected, 0);
        // Only the replacement may stay selected, or the caller would also go on to scale the
        // circle it replaced.
        EXPECT_EQ(circle->m_flags.selected, 0);
        EXPECT_EQ(circle->m_flags.deleted, 2);
    }
}

TEST_F(XFormTest, ADeclinedLongMoveChangesNothingAndLeavesNoUndoEntry) {
    // The question is switched on with a limit relative to size: for this line of length 1 at 100
    // percent, a move of 50 is questioned and one of 0.5 is not.
    prefs->m_copying->m_confirmMove = 1;
    prefs->m_copying->m_movePercent = 100;
    prefs->m_copying->m_minLength = 0;
    LineClass* line = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    struct Case {
        const char* name;
        short option, answer;
        double dx;
        bool asked, moved;
    };
    // The option names the running tool. Translate (0) and duplicate (5) ask about a long move,
    // while rotate (1) makes the same move of 50 without asking, so its answer of 0 has no effect.
    const Case cases[] = {
        {"declined translate", 0, 0, 50, true, false},
        {"short translate", 0, 0, 0.5, false, true},
        {"accepted translate", 0, 1, 50, true, true},
        {"rotate tools never ask", 1, 0, 50, false, true},
        {"duplicates ask", 5, 0, 50, true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted moves leave the line displaced, so it is put back at x = 0. The check for
        // movement below depends on that start.
        line->m_pts[0] = Pt3D(0, 0, 0);
        line->m_pts[1] = Pt3D(1, 0, 0);
        line->Regen();
        undoList_.Clear();
        boxes.clear();
        answer = c.answer;
        xopt = c.option;
        Select(line);
        // Run returns 1 even when the user declines: that is not a failure, so the difference
        // shows only in the line, the closed command and the undo count.
        EXPECT_EQ(Run(XFORM_Translation(Pt3D(c.dx, 0, 0)), 0), 1);
        EXPECT_EQ(!boxes.empty(), c.asked);
        EXPECT_EQ(line->m_pts[0].x != 0, c.moved);
        EXPECT_EQ(closed_ != 0, c.moved) << "an empty command is dropped";
        EXPECT_EQ(undo->UndoCount(), c.moved ? 1 : 0);
    }
}

TEST_F(XFormTest, AnInterruptUndoesWhatTheTransformDidSoFar) {
    LineClass* a = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    LineClass* b = Put(new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    Select(a);
    Select(b);
    // The modeler's check answered the user's Escape during the first entity.
    globals->m_modelerInterrupt = kXFormInterrupted;
    kvoList made;
    // Here the result is 0, unlike the declined move above, which still returns 1.
    EXPECT_EQ(Run(XFORM_Translation(Pt3D(4, 0, 0)), 1, &made), 0);
    // The request is consumed, so that the next transform does not stop at once, while
    // m_interruptOn keeps the fact that an interrupt happened.
    EXPECT_EQ(globals->m_modelerInterrupt, 0);
    EXPECT_EQ(globals->m_interruptOn, 1);
    EXPECT_EQ(globals->m_regenState, 0);
    EXPECT_EQ(Live().size(), 2u) << "the copy made before the interrupt is gone";
    // The tolerance is 0: the originals must be exactly as they were, not moved and moved back
    // with rounding.
    EXPECT_PT_NEAR(a->m_pts[0], 0, 0, 0, 0);
    EXPECT_PT_NEAR(b->m_pts[0], 0, 1, 0, 0);
    EXPECT_EQ(NotifyNestLevel, 0) << "the selection batch was closed";
    EXPECT_EQ(undo->UndoCount(), 0);
}

TEST_F(XFormTest, SolidsAndSurfacesWithASelectedParentFollowItInAMoveButAreCopied) {
    LineClass* parent = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // A bare entity with its type set is enough, because the check goes by type, links and
    // selection and needs no geometry.
    auto* child = new EntData;
    child->m_flags.SetType(ENT_SOLID);
    Put(child);
    auto* grandchild = new EntData;
    grandchild->m_flags.SetType(ENT_ASURF);
    Put(grandchild);
    auto* plain = Put(new LineClass(Pt3D(0, 2, 0), Pt3D(1, 2, 0)));
    // The links form a chain from parent to child to grandchild, while the plain line hangs
    // directly on the parent.
    ASSERT_EQ(LINK_AddPCLink(parent, child, LINK_DATA, 0, 1), 1);
    ASSERT_EQ(LINK_AddPCLink(child, grandchild, LINK_DATA, 0, 1), 1);
    ASSERT_EQ(LINK_AddPCLink(parent, plain, LINK_DATA, 0, 1), 1);
    Select(parent);
    struct Case {
        const char* name;
        EntData const* ent;
        short copy, want;
    };
    const Case cases[] = {
        {"solid, move", child, 0, 1},
        {"solid, copy", child, 1, 0},
        {"through a parent of a parent", grandchild, 0, 1},
        {"a curve is never skipped", plain, 0, 0},
        {"the parent itself", parent, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // 1 means the entity is left out because it will follow its parent. In a copy the parent
        // stays where it is, so nothing would carry the solid along and it has to be copied
        // itself.
        EXPECT_EQ(XFormParentIsSelected(c.ent, c.copy), c.want);
    }
    // The links are unchanged, so this shows that the answer depends on the selection and not on
    // merely having a parent.
    gSelect->DeSelect(0);
    EXPECT_EQ(XFormParentIsSelected(child, 0), 0) << "nothing selected";
}

TEST_F(XFormTest, TheToolsMirrorAndScaleAboutTheirPoints) {
    auto* point = Put(new PointClass(Pt3D(7, 1, 1)));
    Select(point);
    // Mirror mode 3: the plane parallel to YZ through (5, 0, 0).
    EXPECT_EQ(XFORM_ApplyMirror(Pt3D(5, 0, 0), Pt3D(1, 0, 0), 0), 1);
    // Mirrored in x = 5, the point at x = 7 goes to 2 * 5 - 7 = 3, and y and z stay.
    EXPECT_PT_NEAR(point->m_pts[0], 3, 1, 1, 1e-12);

    struct Case {
        const char* name;
        double sx, sy, sz;
        short answer;
        bool asked;
        Pt3D want;
    };
    // Scaled by 2 about (1, 1, 1), x = 3 becomes 1 + 2 * 2 = 5, while y and z lie at the centre
    // and cannot move. Equal factors bring up a question and No cancels the scaling. Unequal ones
    // go ahead unasked, so that case's answer of 0 does not matter.
    const Case cases[] = {
        {"equal factors, Yes", 2, 2, 2, 1, true, Pt3D(5, 1, 1)},
        {"equal factors, No", 2, 2, 2, 0, true, Pt3D(3, 1, 1)},
        {"per axis", 2, 1, 1, 0, false, Pt3D(5, 1, 1)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        point->m_pts[0] = Pt3D(3, 1, 1);
        point->Regen();
        undoList_.Clear();
        boxes.clear();
        answer = c.answer;
        Select(point);
        // The factors are globals which the scaling reads, so they have to be set before the call.
        xscale = c.sx;
        yscale = c.sy;
        zscale = c.sz;
        XFORM_ScaleByFactors(Pt3D(1, 1, 1), 0);
        EXPECT_EQ(!boxes.empty(), c.asked);
        EXPECT_PT_NEAR(point->m_pts[0], c.want.x, c.want.y, c.want.z, 1e-12);
        // An x still at its start of 3 marks the declined case, the only one without a command.
        EXPECT_EQ(undo->UndoCount(), c.want.x == 3 ? 0 : 1) << "No leaves no command";
    }
}

TEST_F(XFormTest, ATranslationByDistanceFallsBackToTheWorkPlaneAxis) {
    Pt3D out;
    // Two equal points give no direction, so the distance is laid along the x axis: 2 gives (2, 0,
    // 0).
    MAT_TranslateMatrix(out, Pt3D(1, 1, 1), Pt3D(1, 1, 1), 2.0);
    EXPECT_PT_NEAR(out, 2, 0, 0, 1e-12);
    // The vector (0, 3, 4) has length 5, so a distance of 10 doubles it to (0, 6, 8).
    MAT_TranslateMatrix(out, Pt3D(0, 0, 0), Pt3D(0, 3, 4), 10.0);
    EXPECT_PT_NEAR(out, 0, 6, 8, 1e-12);
    Matrix4 m = XFORM_Translation(Pt3D(1, 0, 0));
    // The matrix form adds to what is already there: the earlier step of 1 in x stays and 3 along
    // z joins it.
    MAT_TranslateMatrix(m, Pt3D(0, 0, 0), Pt3D(0, 0, 2), 3.0);
    EXPECT_PT_NEAR(Pt3D(0, 0, 0) * m, 1, 0, 3, 1e-12);
    EXPECT_DOUBLE_EQ(maxLen(kvoList()), 0.0);
}

// What a transform tool asks for when nothing is selected: in feature mode one pick of faces of
// a solid, else the user's selection settings taking points too.
TEST_F(XFormTest, TheSelectionAskedForFollowsTheCopyType) {
    // Takes the place of the user's selection: it records the request and answers 1 at once, so
    // the test can read what the tool asked for.
    class Asked : public SelectClass {
    public:
        short GetSelect(SelectStruct& request, short, bool) override {
            seen = request;
            return 1;
        }
        SelectStruct seen;
    };
    // The replacement is a local object, so the global pointer has to be put back before the test
    // ends, or it would dangle in TearDown.
    SelectClass* const kept = gSelect;
    Asked asked;
    // These are the user's settings. Points are off here although both cases expect them on in the
    // request, which shows that the tool turns them on itself.
    asked.filter.pickFlags = 1;
    asked.filter.countWanted = 0;
    asked.filter.testPoints = 0;
    ENTSEL_SetMask(asked.filter.typeMask, ENT_LINE, 3);
    ENTSEL_SetMask(asked.filter.typeMask, ENT_CIRCLE, 1);
    gSelect = &asked;
    struct Case {
        const char* name;
        int32_t copyType;
        unsigned pickFlags;
        long countWanted;
        bool solids, lines;
    };
    // The entity case passes on the user's pick flags, count and types. The feature case replaces
    // them: flags 4, one pick, solids only, so that lines and circles drop out.
    const Case cases[] = {{"entities", 0, 1, 0, false, true},
                          {"feature faces", 1, 4, 1, true, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        gCopyType = c.copyType;
        EXPECT_EQ(_GetEntityToMove("Select [OpItemType] to move"), 1);
        EXPECT_EQ(asked.seen.pickFlags, c.pickFlags);
        EXPECT_EQ(asked.seen.countWanted, c.countWanted);
        EXPECT_EQ(asked.seen.testPoints, 1);
        EXPECT_EQ(asked.seen.typeMask[ENT_SOLID] != 0, c.solids);
        EXPECT_EQ(asked.seen.typeMask[ENT_LINE] != 0, c.lines);
        EXPECT_EQ(asked.seen.typeMask[ENT_CIRCLE] != 0, c.lines);
    }
    // The copy type is global and would otherwise leave later tests in feature mode.
    gCopyType = 0;
    gSelect = kept;
}

} // namespace
