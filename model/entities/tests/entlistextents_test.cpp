/*
 * Checks how the bounding box of the drawing, of a selection or of a given list is put together,
 * and how the same boxes serve hit tests and repainting. Boxes are held per entity and have to be
 * calculated before they count; a stale flag in globals marks window rectangles that no longer fit
 * the view. The mode number passed to the extents functions decides which entities take part. An
 * inverted box, 1e12 to -1e12, is the result when none do.
 */
#include "model/curves/line.h"
#include "model/entities/entlistextents.h"
#include "model/solids/solid.h"

#include "entity_fixture.h"

#include <gtest/gtest.h>

namespace {

using ListExtentsTest = EntityTest;

// Minimum x, y, z come first, then maximum x, y, z. The values are not initialized, so an Extents
// is usable only after a call has filled it.
struct Extents {
    double v[6];
    Pt3D Min() const { return Pt3D(v[0], v[1], v[2]); }
    Pt3D Max() const { return Pt3D(v[3], v[4], v[5]); }
};

// Hands over the six addresses in the order of v, so v[0] is the smallest x and v[3] the largest.
Extents Of(short mode) {
    Extents e;
    ENTLIST_Extents(mode, &e.v[0], &e.v[1], &e.v[2], &e.v[3], &e.v[4], &e.v[5], 0);
    return e;
}

// Records the order in which entities are drawn.
class Recorded : public EntData {
public:
    // The log belongs to the test and is shared by all entities of it, which is how the order
    // between them shows.
    explicit Recorded(std::vector<Recorded*>* log) : log_(log) { m_flags.SetType(ENT_BASE); }
    void Draw(short) override { log_->push_back(this); }

private:
    std::vector<Recorded*>* log_;
};

// The caller gets the inverted box, which any real point would replace when joined: min(1e12, 4)
// is 4. The globals get a usable cube from -10 to 10 instead, whose centre is the origin.
TEST_F(ListExtentsTest, EmptyDrawing) {
    Extents e = Of(1);
    EXPECT_DOUBLE_EQ(e.v[0], 1e12);
    EXPECT_DOUBLE_EQ(e.v[3], -1e12);
    EXPECT_TRUE(globals->m_extMin == Pt3D(-10, -10, -10));
    EXPECT_TRUE(globals->m_extMax == Pt3D(10, 10, 10));
    // Starts away from the origin, so the result shows that the function wrote it.
    Pt3D c(5, 5, 5), min, max;
    ENTLIST_GetCenterExtents(10, &c, &min, &max);
    EXPECT_TRUE(c == Pt3D(0, 0, 0));
}

TEST_F(ListExtentsTest, OneEntityMakesTheGlobalExtents) {
    EntData* e = Add(ENT_BASE, {Pt3D(1, 2, 3), Pt3D(4, 5, 6)});
    // A box has to exist before the entity can take part in the extents.
    e->CalcExtents(17);
    Extents x = Of(1);
    EXPECT_TRUE(x.Min() == Pt3D(1, 2, 3));
    EXPECT_TRUE(x.Max() == Pt3D(4, 5, 6));
    EXPECT_TRUE(globals->m_extMin == Pt3D(1, 2, 3)) << "not joined with the -10..10 cube";
    EXPECT_TRUE(globals->m_extMax == Pt3D(4, 5, 6));
    EXPECT_EQ(globals->m_extValid, 1);
    Pt3D c, min, max;
    ENTLIST_GetCenterExtents(2, &c, &min, &max);
    // Half way between the corners: (1 + 4) / 2 = 2.5, and likewise 3.5 and 4.5.
    EXPECT_TRUE(c == Pt3D(2.5, 3.5, 4.5));
    std::string null;
    ENTLIST_Extents(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0); // no effect
}

// Each entity has its own distinctive box, so one coordinate tells who was counted: a largest x of
// 1 means the construction line, 60 the entity in a view, a smallest x of -5 the hidden one.
TEST_F(ListExtentsTest, WhoCounts) {
    EntData* line = Add(ENT_LINE, {Pt3D(0, 0, 0), Pt3D(1, 1, 1)});
    line->m_flags.SetSubType(ENT_SUB_CONSTRUCTION);
    // Selected, like the entity in the view, so that modes which look at the selection have a
    // reason to take it if the rule failed.
    line->m_flags.selected = 1;
    EntData* inView = Add(ENT_BASE, {Pt3D(50, 50, 50), Pt3D(60, 60, 60)});
    inView->m_flags.ownerViewId = 99;
    inView->m_flags.selected = 1;
    EntData* hidden = Add(ENT_BASE, {Pt3D(-5, -5, -5), Pt3D(-4, -4, -4)});
    hidden->m_flags.shown = 0;
    for (EntData* e : {line, inView, hidden})
        e->CalcExtents(17);
    for (short mode : {short(-1), short(1), short(2), short(3), short(4)}) {
        Extents x = Of(mode);
        EXPECT_NE(x.v[3], 1.0) << "a construction line counts only in mode 5: " << mode;
        EXPECT_NE(x.v[3], 60.0) << "an entity in a drawing view never counts: " << mode;
    }
    EXPECT_DOUBLE_EQ(Of(-1).v[0], -5) << "mode -1 counts hidden entities";
    // None of the three qualifies for mode 1, so the inverted box comes back; mode 0 gives the
    // same.
    EXPECT_DOUBLE_EQ(Of(1).v[0], 1e12);
    EXPECT_DOUBLE_EQ(Of(5).v[3], 1.0);
    EXPECT_DOUBLE_EQ(Of(0).v[0], 1e12);
}

TEST_F(ListExtentsTest, AnEmptyBoxAddsNothing) {
    // An entity that shows nothing (an empty hatch) keeps the empty box, 1e12 to -1e12: taken
    // as two corners it would stretch the drawing to +-1e12.
    EntData* shown = Add(ENT_BASE, {Pt3D(1, 2, 3), Pt3D(4, 5, 6)});
    shown->CalcExtents(17);
    shown->m_flags.selected = 1;
    const short modes[] = {-1, 1, 2, 3, 5, 6};
    // The reference results come from the one real entity, before an empty one exists.
    std::vector<Extents> before;
    for (short mode : modes)
        before.push_back(Of(mode));
    // Read after the loop above, since asking for extents can itself rewrite the global box.
    const Pt3D globalMin = globals->m_extMin, globalMax = globals->m_extMax;
    // Both positions matter: an empty box could spoil the start value when it comes first and the
    // finished box when it comes last.
    for (bool first : {false, true}) {
        SCOPED_TRACE(first ? "the empty entity first" : "the empty entity last");
        EntData* empty = Add(ENT_BASE, {Pt3D(7, 8, 9)});
        // Makes sure that m_extents exists before the next line overwrites what it points to.
        empty->CalcExtents(17);
        *empty->m_extents = EntExtents{};
        empty->m_flags.selected = 1;
        if (first) thelist->MoveToStart(thelist->Find(empty));
        for (size_t i = 0; i < std::size(modes); ++i) {
            SCOPED_TRACE(modes[i]);
            const Extents x = Of(modes[i]);
            for (int k = 0; k < 6; ++k)
                EXPECT_DOUBLE_EQ(x.v[k], before[i].v[k]);
        }
        EXPECT_TRUE(globals->m_extMin == globalMin);
        EXPECT_TRUE(globals->m_extMax == globalMax);
        // Taken out of the list before it is deleted, so the list does not keep a pointer to a
        // destroyed entity and the next round starts with the real one alone.
        thelist->Remove(empty);
        delete empty;
    }
}

TEST_F(ListExtentsTest, SelectedPointsGiveTheBoxOfAllOfThem) {
    EntData* e = Add(ENT_BASE, {Pt3D(0, 0, 0), Pt3D(5, 1, 0), Pt3D(2, 7, 3), Pt3D(9, 9, 9)});
    e->CalcExtents(17);
    // Ids count from 0, so these are (5, 1, 0) and (2, 7, 3). The smaller and larger of each
    // coordinate give (2, 1, 0) and (5, 7, 3); the corner (9, 9, 9) must not show up.
    long ids[2] = {1, 2};
    e->SetSelectPIds(2, ids, ENT_PID_POINT);
    Pt3D min(100, 100, 100), max(-100, -100, -100);
    GetPIDMinMax(e, &min, &max);
    EXPECT_TRUE(min == Pt3D(2, 1, 0));
    EXPECT_TRUE(max == Pt3D(5, 7, 3));
    // Mode 4 works from the selected points, though the entity itself is not flagged as selected.
    Extents x = Of(4);
    EXPECT_TRUE(x.Min() == Pt3D(2, 1, 0));
}

// Selected edges count with their whole length, a selected face with the middle of its edge's box.
TEST_F(ListExtentsTest, SelectedSolidEdgesAndFaces) {
    auto* solid = Add<SolidClass>(ENT_SOLID, {Pt3D(0, 0, 0), Pt3D(10, 10, 10)});
    for (int k = 0; k < 2; ++k) {
        auto* edge = new LineClass;
        // Two parallel edges of length 2, at x 0 and x 1. Their ids are 10 and 11, and they carry
        // the face ids 20 and 21, with 30 common to both.
        Pt3D ends[2] = {Pt3D(k, 0, 0), Pt3D(k, 2, 0)};
        edge->AssignPts(ends, 2);
        edge->EdgeId(10 + k);
        solid->data.EdgeCurves.push_back(SolidEdgeCurve{edge, 20 + k, 30});
    }
    solid->data.EdgeCurves[1].curve->CalcExtents(17);
    long edges[2] = {10, 11};
    solid->SetSelectPIds(2, edges, ENT_PID_EDGE);
    Pt3D min, max;
    GetPIDMinMax(solid, &min, &max);
    EXPECT_TRUE(min == Pt3D(0, 0, 0));
    EXPECT_TRUE(max == Pt3D(1, 2, 0));
    // Face 21 belongs to the second edge alone, whose box runs from (1, 0, 0) to (1, 2, 0). Its
    // middle, (1, 1, 0), is both corners of the result.
    long faces[1] = {21};
    solid->SetSelectPIds(1, faces, ENT_PID_FACE);
    // The corners still hold the edge result, so this also shows that they are set afresh and not
    // joined with what was passed in.
    GetPIDMinMax(solid, &min, &max);
    EXPECT_TRUE(min == Pt3D(1, 1, 0));
    EXPECT_TRUE(max == Pt3D(1, 1, 0));
}

// Rows count downwards, row 399 - y in this window, so the entity covers columns 10 to 20 and rows
// 379 to 389. A hit has to lie strictly inside: (15, 385) does, column 10 and row 379 do not.
TEST_F(ListExtentsTest, WindowRectangleBorders) {
    EntData* e = Add(ENT_BASE, {Pt3D(10, 10, 0), Pt3D(20, 20, 0)});
    EXPECT_EQ(ObjInExtents(e, 15, 385), 1);
    EXPECT_EQ(ObjInExtents(e, 10, 385), 0) << "on the border";
    EXPECT_EQ(ObjInExtents(e, 15, 379), 0) << "on the top border, y 20's row";
}

TEST_F(ListExtentsTest, StaleWindowExtentsAreRefreshed) {
    EntData* e = Add(ENT_BASE, {Pt3D(10, 10, 0), Pt3D(20, 20, 0)});
    e->CalcExtents(17);
    view_.viewMin.x = -10; // the view scrolls by 10 units
    view_.viewMax.x = 390;
    // Marks the window data as out of date; the request for extents below then does the pass and
    // clears the flag.
    ENTLIST_AssignObjectUpdate(1);
    Extents x = Of(2);
    EXPECT_EQ(globals->m_extentsStale, 0);
    EXPECT_DOUBLE_EQ(x.v[0], 10);
    // The view now starts at x -10, so x 10 shows in column 20, while the extents themselves stay
    // at 10.
    EXPECT_EQ(e->m_extents->winRect[0], 20);
}

// A pan of a parallel view keeps the view boxes: their extents need no pass, and the window
// rectangles, stale until then, are brought up to date by the first reader that looks at them.
TEST_F(ListExtentsTest, APanLeavesTheWindowRectanglesToTheirFirstReader) {
    EntData* e = Add(ENT_BASE, {Pt3D(10, 10, 0), Pt3D(20, 20, 0)});
    // Brings all boxes up to date first, the state in which a pan can keep them.
    ENTLIST_UpdateWindowExtents(1);
    ASSERT_TRUE(ENTLIST_ViewBoxesKept());
    const Extents before = Of(2);
    // Both ways of hit testing are run, since either may be the first to meet the stale rectangle.
    // The lambdas capture nothing and so convert to plain function pointers.
    struct Reader {
        const char* name;
        short (*hit)(EntData*, short x, short y);
    } readers[] = {
        {"ObjInExtents", [](EntData* d, short x, short y) { return ObjInExtents(d, x, y); }},
        {"CursorSelect", [](EntData* d, short x, short y) { return d->CursorSelect(x, y, 0); }}};
    // Grows by 10 per reader, because each round pans on from where the last one stopped.
    short shift = 0;
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        // The view scrolls by 10 units more: x 10 to 20 shows 10 pixels further right.
        shift = short(shift + 10);
        view_.viewMin.x -= 10;
        view_.viewMax.x -= 10;
        ENTLIST_AssignObjectUpdate(1);
        ASSERT_TRUE(ENTLIST_ViewBoxesKept());
        const Extents after = Of(2);
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(after.v[i], before.v[i]);
        EXPECT_EQ(globals->m_extentsStale, 1) << "no pass for the extents of kept boxes";
        // Still the rectangle of the previous round: column 10 in the first, 20 in the second.
        EXPECT_EQ(e->m_extents->winRect[0], 10 + shift - 10);
        // The middle of the entity in its new place, column 25 and then 35. The call has to
        // refresh the rectangle before it can compare.
        EXPECT_EQ(r.hit(e, short(15 + shift), 385), 1);
        EXPECT_EQ(globals->m_extentsStale, 0);
        EXPECT_EQ(e->m_extents->winRect[0], 10 + shift);
        EXPECT_EQ(r.hit(e, 15, 385), 0) << "where it showed before the pan";
    }
    // A new entity may bring a box of another frame: the next extents make the boxes anew.
    Add(ENT_BASE, {Pt3D(30, 30, 0), Pt3D(40, 40, 0)});
    EXPECT_FALSE(ENTLIST_ViewBoxesKept());
    ENTLIST_AssignObjectUpdate(1);
    Of(2);
    EXPECT_EQ(globals->m_extentsStale, 0);
    EXPECT_TRUE(ENTLIST_ViewBoxesKept());
}

// Unselected entities are drawn first, so the selection ends up on top. The fourth entity belongs
// to a drawing view and is left out altogether.
TEST_F(ListExtentsTest, RepaintDrawsTheSelectionLast) {
    std::vector<Recorded*> drawn;
    std::vector<Recorded*> all;
    for (int i = 0; i < 4; ++i) {
        auto* e = new Recorded(&drawn);
        thelist->Insert(e);
        all.push_back(e);
    }
    all[0]->m_flags.selected = 1;
    all[2]->m_flags.selected = 1;
    all[3]->m_flags.ownerViewId = 5;
    ENTLIST_Repaint(1);
    EXPECT_TRUE(drawn.empty()) << "no page properties: no drawing is current";
    int props = 0;
    globals->m_pageProps = reinterpret_cast<DrawSizeProps*>(&props);
    // Static because the callback is a lambda without captures, which can still reach a static
    // local.
    static int repaintCalls = 0;
    globals->SetExecuteRepaintCmd(
        [](short) -> short { return static_cast<short>(++repaintCalls); });
    ENTLIST_Repaint(1);
    EXPECT_EQ(drawn, (std::vector<Recorded*>{all[1], all[0], all[2]}));
    EXPECT_EQ(repaintCalls, 1);
    for (Recorded* e : {all[0], all[1], all[2]})
        EXPECT_EQ(e->m_flags.redrawMark, 1);
    drawn.clear();
    // DrawTheList(3) draws the entities that still carry the mark and clears it, so removing it
    // here drops this one from the second pass.
    all[1]->m_flags.redrawMark = 0;
    DrawTheList(3);
    EXPECT_EQ(drawn, (std::vector<Recorded*>{all[0], all[2]}));
    EXPECT_EQ(all[0]->m_flags.redrawMark, 0);
    // props is a local variable, so the global must not keep its address after the test.
    globals->m_pageProps = nullptr;
}

// Coordinates are judged one by one: the 2e12 and -3e12 become 0 while the 5 between them stays.
TEST_F(ListExtentsTest, CheckClearsRunawayCoordinates) {
    EntData* e = Add(ENT_BASE, {Pt3D(2e12, 5, -3e12)});
    ENTLIST_Check(0);
    EXPECT_TRUE(e->GetPts(0) == Pt3D(0, 5, 0));
}

TEST_F(ListExtentsTest, ListOfEntities) {
    EntData* a = Add(ENT_BASE, {Pt3D(0, 0, 0), Pt3D(1, 1, 1)});
    EntData* b = Add(ENT_BASE, {Pt3D(-3, 0, 0), Pt3D(0, 2, 0)});
    // Its box is deliberately not calculated. If it were counted from its points, the maximum
    // would be 100.
    EntData* none = Add(ENT_BASE, {Pt3D(100, 100, 100)});
    a->CalcExtents(17);
    b->CalcExtents(17);
    kvoList list;
    for (EntData* e : {a, b, none})
        list.Add(e);
    Extents x;
    ENTLIST_ListExtents(&list, 1, &x.v[0], &x.v[1], &x.v[2], &x.v[3], &x.v[4], &x.v[5]);
    EXPECT_TRUE(x.Min() == Pt3D(-3, 0, 0));
    EXPECT_TRUE(x.Max() == Pt3D(1, 2, 1)) << "an entity without extents is skipped";
    // Mode 7 takes nobody. x still holds the result of the last call, so 1e12 shows that the
    // function resets its output.
    ENTLIST_ListExtents(&list, 7, &x.v[0], &x.v[1], &x.v[2], &x.v[3], &x.v[4], &x.v[5]);
    EXPECT_DOUBLE_EQ(x.v[0], 1e12);
}

} // namespace
