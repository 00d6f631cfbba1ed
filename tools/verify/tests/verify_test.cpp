// The Verify menu's commands, read from the scripted result dialogs.
#include "model/curves/tests/curves_fixture.h"

#include "foundation/strings/istring.h"
#include "interaction/dialogs/curvatureoptsdlg.h"
#include "interaction/dialogs/interferencedlg.h"
#include "interaction/dialogs/massprop2ddlg.h"
#include "interaction/dialogs/verifydlgs.h"
#include "interaction/ui/ctrledit.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/modeler/gei_measure.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/undo/undo.h"
#include "tools/verify/verify.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the Verify commands through VERIFY_uio with scripted answers. The fixture hangs a
// responder on the measure dialogs that copies what each one holds into shown, types the
// coordinates of moveTo when that is set, and answers 1. A test puts entities into the drawing,
// selects them, runs an item number and compares shown, the entities and the undo count. The
// global undo points at the fixture's own list from SetUp to TearDown. The interference and
// curvature dialogs have slots of their own, which their tests fill and clear again.
class VerifyTest : public CurveEntityTest {
protected:
    void SetUp() override {
        CurveEntityTest::SetUp();
        PREFS_Init();
        undo = &undoList_;
        // The measure dialogs: what each shows, and the coordinates typed where a test asks.
        DLG_MeasureResponderSlot() = [this](kvoDialog& d) {
            Shown s;
            if (auto* dist = dynamic_cast<kvoDistanceDeltasDlgC*>(&d)) {
                // The same dialog class serves items 3 and 4. Item 4 constructs it with measured
                // values and item 3 with a null pointer, and the user value tells the two apart.
                s.kind = dist->GetUserValue() ? "distance" : "measure distance";
                s.values = {dist->distance, dist->dx, dist->dy, dist->dz};
            } else if (auto* area = dynamic_cast<kvoVerifyAreaDlgC*>(&d)) {
                s.kind = "area";
                s.values.assign(area->values, area->values + 3);
                s.unit = area->units[0] ? area->units[0] : "";
            } else if (dynamic_cast<kvoMassProp2DDlgC*>(&d)) {
                s.kind = "planar";
                // In the order of the caller's values: area, centroid, moments, axes, perimeter.
                for (unsigned id :
                     {104, 107, 108, 109, 111, 112, 115, 116, 117, 119, 120, 121, 102}) {
                    double v = 0;
                    d.GetControlText(id, &v);
                    s.values.push_back(v);
                }
            } else if (dynamic_cast<kvoVerify3PtAngleDlgC*>(&d)) {
                s.kind = "angle";
            } else if (dynamic_cast<kvoVerifyXYZDlgC*>(&d)) {
                s.kind = "xyz";
                for (unsigned id :
                     {kvoVerifyXYZDlgC::kX, kvoVerifyXYZDlgC::kY, kvoVerifyXYZDlgC::kZ}) {
                    double v = 0;
                    static_cast<kvoFloatControl*>(d.FindCtl(id))->ValChanged(v);
                    s.values.push_back(v);
                }
                if (moveTo) {
                    const double to[3] = {moveTo->x, moveTo->y, moveTo->z};
                    for (unsigned i = 0; i < 3; ++i) {
                        // Only a coordinate that differs is typed, so going from (2, 0, 0) to (2,
                        // 3, 0) edits Y alone. The comparison is exact, which suits the whole
                        // numbers the tests use.
                        if (to[i] == s.values[i]) continue;
                        // The step of 2 relies on the ids of the X, Y and Z controls lying two
                        // apart.
                        kvoControl* c = d.FindCtl(kvoVerifyXYZDlgC::kX + 2 * i);
                        c->SetText(to[i], 6, 0);
                        // Setting the text alone does not stand for typing: the edit event sent
                        // through the dialog's dispatcher is what lets it take the new value and
                        // report XYZChanged.
                        c->ClrAPISetText();
                        kvoEventEdit typed(0x800, c);
                        kvoDialog::SysDispatchEvent(&d, c->GetId(), typed);
                    }
                }
            }
            shown.push_back(s);
            // 1 stands for OK. verify_xyz takes 0 as Cancel and would leave without moving the
            // point.
            return short(1);
        };
    }
    void TearDown() override {
        // The responder captures this fixture, so it has to be unhooked before the fixture goes.
        // The rest is undone in the reverse order of SetUp, with the base class last.
        DLG_MeasureResponderSlot() = nullptr;
        undoList_.Clear();
        undo = nullptr;
        PREFS_CleanUp();
        CurveEntityTest::TearDown();
    }
    // Inserts into the drawing and hands the same pointer back with its own type, so that a test
    // can create, insert and select in one expression.
    template <class T> T* Put(T* e) {
        thelist->Insert(e);
        return e;
    }
    // Adds to the selection and does not replace it: two calls leave two records, in the order of
    // the calls. Tests that need a fresh selection call DeSelect first.
    void Select(EntData* e) { gSelect->SelectOne(e, 0, 1, 0); }

    UndoList undoList_;
    struct Shown {
        std::string kind;
        std::vector<double> values;
        std::string unit;
    };
    // One entry for each dialog answered, oldest first. Tests that run several commands clear it
    // in between, so that the size still says whether the last command opened a dialog.
    std::vector<Shown> shown;
    // Points at a local of the test, which must live until VERIFY_uio returns. While it is null
    // the coordinates are only read.
    Pt3D const* moveTo = nullptr;
};

TEST_F(VerifyTest, TheDistanceOfTwoPointsAndOfAPointAboveAPlane) {
    Select(Put(new PointClass(Pt3D(1, 1, 0))));
    Select(Put(new PointClass(Pt3D(4, 1, 0))));
    VERIFY_uio(4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "distance");
    ASSERT_EQ(shown[0].values.size(), 4u);
    // The order is length, dx, dy, dz. From (1, 1, 0) to (4, 1, 0) the difference is (3, 0, 0), so
    // the first two values are both 3.
    EXPECT_NEAR(shown[0].values[0], 3, 1e-12);
    EXPECT_NEAR(shown[0].values[1], 3, 1e-12);
    EXPECT_NEAR(shown[0].values[2], 0, 1e-12);
    EXPECT_NEAR(shown[0].values[3], 0, 1e-12);

    // The old selection has to go, or the new point would be a third record and the command would
    // measure the first two again.
    gSelect->DeSelect(0);
    shown.clear();
    Select(Put(new PointClass(Pt3D(0, 0, 5))));
    VERIFY_uio(4);
    EXPECT_TRUE(shown.empty()) << "one object is not enough";
}

TEST_F(VerifyTest, AClosedCircleHasItsAreaAndAnOpenArcOnlyTheProfileAlert) {
    auto* circle = Put(new CircleClass(Pt3D(0, 0, 0), 1.0));
    Select(circle);
    VERIFY_uio(7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "area");
    EXPECT_NEAR(shown[0].values[0], M_PI, 1e-3) << "square inches";
    EXPECT_NEAR(shown[0].values[1], M_PI / 144, 1e-5) << "square feet";
    EXPECT_EQ(shown[0].unit, "in2");

    gSelect->DeSelect(0);
    shown.clear();
    boxes.clear();
    // A quarter of the circle, from 0 to 90 degrees. Its ends (1, 0, 0) and (0, 1, 0) lie apart,
    // so neither the joined profile nor the object by itself gives an area. The failed profile has
    // raised its alert, and the command must not add the one for a selection without area.
    auto* arc = Put(new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 90));
    Select(arc);
    VERIFY_uio(7);
    EXPECT_EQ(boxes.size(), 1u) << "the profile alert";
    EXPECT_TRUE(shown.empty()) << "no area for an open arc";
}

TEST_F(VerifyTest, MovingALinesEndThroughTheCoordinatesIsOneUndoStep) {
    LineClass* line = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    SelectInfoStruct hit;
    ENTSEL_NewRecord(&hit);
    hit.entity = line;
    // Kind 1 with the id 1 names the line's second defining point, m_pts[1]. That is the form of
    // pick whose point verify_xyz may move.
    hit.kind = 1;
    hit.pickIds[hit.pickCount++] = 1;
    hit.redraw = 0;
    entsel_AddSelect(&hit, 1, 0);
    ENTSEL_FreeRecord(&hit);
    const Pt3D target(2, 3, 0);
    moveTo = &target;
    VERIFY_uio(1);
    ASSERT_EQ(shown.size(), 1u);
    // The responder reads the values before it types, so this is the old end. The new one shows in
    // the entity below, and one undo brings (2, 0, 0) back.
    EXPECT_EQ(shown[0].values, (std::vector<double>{2, 0, 0}));
    EXPECT_PT_NEAR(line->m_pts[1], 2, 3, 0, 0);
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_PT_NEAR(line->m_pts[1], 2, 0, 0, 0);
}

TEST_F(VerifyTest, MovingASolidsDefiningPointRebuildsItInOneUndoStep) {
    auto* block = Put(new BlockClass(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 2, 2));
    // The failure value of -1 cannot be mistaken for a volume, so a body that could not be
    // measured fails the comparison.
    auto volume = [&] {
        double v = 0;
        return GEI_ClosedVolume(block, &v) ? v : -1;
    };
    ASSERT_NEAR(volume(), 8, 1e-9);
    SelectInfoStruct hit;
    ENTSEL_NewRecord(&hit);
    hit.entity = block;
    hit.kind = 1;
    hit.pickIds[hit.pickCount++] = 1;
    hit.redraw = 0;
    entsel_AddSelect(&hit, 1, 0);
    ENTSEL_FreeRecord(&hit);
    // The second point is the far end of the block's axis. Raising it from z = 2 to z = 3 turns
    // the 2 x 2 x 2 block into 2 x 2 x 3, so the volume goes from 8 to 12.
    const Pt3D target(0, 0, 3);
    moveTo = &target;
    VERIFY_uio(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].values, (std::vector<double>{0, 0, 2}));
    EXPECT_PT_NEAR(block->m_pts[1], 0, 0, 3, 0);
    EXPECT_NEAR(volume(), 12, 1e-9) << "the body follows its point";
    EXPECT_EQ(undo->UndoCount(), 1);
    UNDO_UndoCmd(0);
    EXPECT_PT_NEAR(block->m_pts[1], 0, 0, 2, 0);
}

TEST_F(VerifyTest, APickOnASegmentIsShownButNotMoved) {
    LineClass* line = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
    SelectInfoStruct hit;
    ENTSEL_NewRecord(&hit);
    hit.entity = line;
    // Kind 2 carries a place on the curve and no point id. RecordPoint then falls back to
    // pickPoints[0], and verify_xyz leaves the line alone although the dialog reports changed
    // coordinates, because it moves kind 1 only.
    hit.kind = 2;
    hit.pickPoints[0] = Pt3D(1, 0, 0);
    hit.redraw = 0;
    entsel_AddSelect(&hit, 1, 0);
    ENTSEL_FreeRecord(&hit);
    const Pt3D target(5, 5, 0);
    moveTo = &target;
    VERIFY_uio(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].values, (std::vector<double>{1, 0, 0}));
    EXPECT_PT_NEAR(line->m_pts[0], 0, 0, 0, 0);
    EXPECT_PT_NEAR(line->m_pts[1], 2, 0, 0, 0);
    EXPECT_EQ(undo->UndoCount(), 0);
}

TEST_F(VerifyTest, NormalsFollowTheFirstObjectAndCurvatureEachObjectItself) {
    LineClass* a = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    LineClass* b = Put(new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    // The second line starts with normals (4) and curvature (2) shown, the first with neither, so
    // the two commands have to treat the pair differently.
    b->m_flags.displayBits = 4 | 2;
    Select(a);
    Select(b);
    // The first line has no normals, so both are switched on, and the second run switches both
    // off. Item 13 then flips each line by itself: the first gains curvature and the second loses
    // it. That makes three commands, of which the last is undone below.
    VERIFY_uio(12);
    EXPECT_EQ(a->m_flags.displayBits & 4, 4);
    EXPECT_EQ(b->m_flags.displayBits & 4, 4);
    VERIFY_uio(12);
    EXPECT_EQ(a->m_flags.displayBits & 4, 0);
    EXPECT_EQ(b->m_flags.displayBits & 4, 0);
    VERIFY_uio(13);
    EXPECT_EQ(a->m_flags.displayBits & 2, 2);
    EXPECT_EQ(b->m_flags.displayBits & 2, 0);
    EXPECT_EQ(undo->UndoCount(), 3);
    UNDO_UndoCmd(0);
    EXPECT_EQ(a->m_flags.displayBits & 2, 0);
    EXPECT_EQ(b->m_flags.displayBits & 2, 2);
}

TEST_F(VerifyTest, PropertiesGiveTheCurvesAsOnePlanarProfile) {
    // The corners of a 2 x 3 rectangle in order; the index (i + 1) % 4 joins the last corner to
    // the first and closes the outline.
    const Pt3D c[4] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
    for (int i = 0; i < 4; ++i)
        Select(Put(new LineClass(c[i], c[(i + 1) % 4])));
    // Selected solids go to the Mass Properties dialog (its own tests and the application's),
    // the curves to the planar properties.
    VERIFY_uio(9);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].kind, "planar");
    ASSERT_EQ(shown[0].values.size(), 13u);
    const std::vector<double>& v = shown[0].values;
    EXPECT_NEAR(v[0], 6, 1e-6) << "area";
    // The centroid lies at half of each side, (1, 1.5, 0).
    EXPECT_NEAR(v[1], 1, 1e-6);
    EXPECT_NEAR(v[2], 1.5, 1e-6);
    EXPECT_NEAR(v[3], 0, 1e-6);
    // The principal second moments of a 2 x 3 rectangle about its centroid: 3*8/12 and 2*27/12.
    EXPECT_NEAR(std::min(v[4], v[5]), 2, 1e-6);
    // The two moments are compared as smallest and largest, so the test does not depend on which
    // axis is reported first.
    EXPECT_NEAR(std::max(v[4], v[5]), 4.5, 1e-6);
    EXPECT_NEAR(v[12], 10, 1e-6) << "perimeter";
    // The profile made from the curves is a temporary surface. Four elements in the drawing are
    // the four lines, so it was never inserted.
    int listed = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        ++listed;
    EXPECT_EQ(listed, 4) << "the profile never joins the drawing";
}

TEST_F(VerifyTest, TheMeasuringItemsReachTheirDialogs) {
    Select(Put(new BlockClass(Pt3D(0, 0, 0), 1, 1, 1)));
    struct Case {
        short item;
        const char* kind;
    };
    const Case cases[] = {{2, "angle"}, {3, "measure distance"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.item);
        shown.clear();
        VERIFY_uio(c.item);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, c.kind);
    }
    // Item 14: the curvature settings, shown with the application's values.
    int asked = 0;
    // The slot holds a reference to the local counter, hence the reset after the call. Answering 0
    // closes the settings without accepting them.
    DLG_CurvatureOptsResponderSlot() = [&asked](kvoCurvatureOptsDlgC& d) {
        ++asked;
        char text[64] = {};
        d.GetControlText(kvoCurvatureOptsDlgC::kEvaluations, text, short(sizeof text));
        EXPECT_STREQ(text, "40");
        return short(0);
    };
    VERIFY_uio(14);
    DLG_CurvatureOptsResponderSlot() = nullptr;
    EXPECT_EQ(asked, 1);
}

} // namespace

TEST_F(VerifyTest, OverlappingSolidsGiveOneInterferenceLineThatCancelTakesBack) {
    struct Case {
        const char* name;
        double offset; // of the second 2 x 2 x 2 block along x
        short answer;  // how the report is closed
        size_t lines;
        size_t solidsAfter;
    };
    // Each block spans 2 along x, centred on its point. An offset of 1 leaves a common slab 1
    // wide, an offset of 2 only a shared face, and 5 a gap. A kept result makes three solids, and
    // Cancel brings the count back to two.
    const Case cases[] = {
        {"overlapping, kept", 1, 1, 1, 3},
        {"overlapping, cancelled", 1, 0, 1, 2},
        {"touching", 2, 1, 0, 2},
        {"apart", 5, 1, 0, 2},
    };
    // Entities flagged as deleted are left out, so the count follows what is live in the drawing
    // and not the length of the list.
    auto solids = [] {
        size_t n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.type == ENT_SOLID)
                ++n;
        return n;
    };
    // The responder captures this by reference, so each case can set its own answer without
    // hooking the slot again.
    short answer = 1;
    // Hides the fixture's member of the same name: the interference report consists of text lines,
    // not of a Shown record.
    std::vector<std::vector<std::string>> shown;
    DLG_InterferenceResponderSlot() = [&](const std::vector<std::string>& lines) {
        shown.push_back(lines);
        return answer;
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        list_->FreeList(1);
        undoList_.Clear();
        shown.clear();
        answer = c.answer;
        auto* a = Put(new BlockClass(Pt3D(0, 0, 0), 2, 2, 2));
        auto* b = Put(new BlockClass(Pt3D(c.offset, 0, 0), 2, 2, 2));
        Select(a);
        Select(b);
        VERIFY_uio(10);
        // When no pair gives a line, the responder is not called at all.
        ASSERT_EQ(shown.size(), c.lines > 0 ? 1u : 0u);
        ASSERT_EQ(c.lines > 0 ? shown[0].size() : 0u, c.lines);
        if (c.lines == 1) {
            const std::string& line = shown[0][0];
            // The first block covers x from -1 to 1 and the second from 0 to 2, so they share 1 x
            // 2 x 2 = 4 with its centre at (0.5, 0, 1). The spaces in the next pattern come from
            // the field width of eight.
            EXPECT_NE(line.find("4.0000"), std::string::npos) << line;
            EXPECT_NE(line.find("(  0.5000,   0.0000,   1.0000)"), std::string::npos) << line;
        }
        EXPECT_EQ(solids(), c.solidsAfter);
    }
    DLG_InterferenceResponderSlot() = nullptr;
}

// The menu's enabled items follow the kinds of the selection however it is made up, as a look
// at every record's entity gives them, whether or not a census of the selection lives; what the
// census says the selection may hold (the text menu asks it) agrees with the same look.
TEST_F(VerifyTest, TheMenusItemsFollowTheKindsOfTheSelection) {
    // The plain version of VERIFY_MenuState, without the early exits and without asking the
    // drawing or the census. The two must agree for every case, so a change to the rules has to be
    // made in both.
    auto everyRecord = [] {
        VerifyMenuState m;
        m.records = gSelect->count;
        for (long i = 0; i < m.records; ++i) {
            SelectInfoStruct const& r = gSelect->records[i];
            const int t = r.entity->m_flags.type;
            m.points = m.points || (r.pickCount > 0 && r.pickIds[0] != -1) || t == ENT_POINT ||
                       t == ENT_SURF;
            m.solid = m.solid || t == ENT_SOLID;
            m.surfaces =
                m.surfaces || t == ENT_SURF || t == ENT_ASURF || t == ENT_SOLID || t == ENT_MESH;
        }
        return m;
    };
    // Selects the second defining point of an entity and not the entity as a whole, which is what
    // enables the coordinates item for a line.
    auto pickEnd = [](EntData* e) {
        SelectInfoStruct hit;
        ENTSEL_NewRecord(&hit);
        hit.entity = e;
        hit.kind = 1;
        hit.pickIds[hit.pickCount++] = 1;
        hit.redraw = 0;
        entsel_AddSelect(&hit, 1, 0);
        ENTSEL_FreeRecord(&hit);
    };
    auto* a = Put(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* b = Put(new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0)));
    auto* point = Put(new PointClass(Pt3D(3, 3, 0)));
    auto* text = Put(new TextClass());
    auto* block = Put(new BlockClass(Pt3D(5, 0, 0), Pt3D(5, 0, 2), 2, 2));
    auto* circle = Put(new CircleClass(Pt3D(9, 0, 0), 1.0));
    kvoList curves;
    curves.Add(circle);
    EntData* surface = BuildAreaProfile(curves, false);
    ASSERT_NE(surface, nullptr);
    Put(surface);
    // The expected state depends on the type the builder gave the surface: an ENT_SURF counts as
    // having a point to show, an ENT_ASURF does not.
    const bool surf = surface->m_flags.type == ENT_SURF;
    struct Case {
        const char* selection;
        std::vector<EntData*> whole;
        EntData* endPicked;
        VerifyMenuState expected;
    };
    // The expected values stand in the order points, solid, surfaces, records.
    const Case cases[] = {
        {"nothing", {}, nullptr, {false, false, false, 0}},
        {"lines only", {a, b}, nullptr, {false, false, false, 2}},
        {"a line's end", {}, a, {true, false, false, 1}},
        {"a point", {point}, nullptr, {true, false, false, 1}},
        {"a surface", {surface}, nullptr, {surf, false, true, 1}},
        {"a solid", {block}, nullptr, {false, true, true, 1}},
        {"a text", {text}, nullptr, {false, false, false, 1}},
        {"lines, a text and a solid", {a, text, block}, nullptr, {false, true, true, 3}},
        {"a line's end and a solid", {block}, b, {true, true, true, 2}},
    };
    auto recordHolds = [](int32_t type) {
        for (long i = 0; i < gSelect->count; ++i)
            if (gSelect->records[i].entity->m_flags.type == type) return true;
        return false;
    };
    for (Case const& c : cases)
        for (bool counted : {false, true}) {
            SCOPED_TRACE(std::string(c.selection) + (counted ? ", counted" : ""));
            gSelect->DeSelect(0);
            // The census lives until the end of the pass, so the passes without one run under no
            // census at all.
            std::optional<SelectionCensus> census;
            if (counted) {
                // Counted first over another selection, then told of the change.
                Select(block);
                census.emplace();
                ASSERT_TRUE(ENTSEL_CensusMayHold(ENT_SOLID));
                gSelect->DeSelect(0);
                // Without this call the census could still answer for the block selected before.
                // The comparison by type further down would then show a solid in selections that
                // have none.
                ENTSEL_RecountCensus();
            }
            for (EntData* e : c.whole)
                Select(e);
            if (c.endPicked) pickEnd(c.endPicked);
            // Both are taken from the same selection, one after the other. Comparing them with
            // each other and then with the table tells a wrong shortcut from a wrong expectation.
            const VerifyMenuState m = VERIFY_MenuState(), walked = everyRecord();
            EXPECT_EQ(m.points, walked.points);
            EXPECT_EQ(m.solid, walked.solid);
            EXPECT_EQ(m.surfaces, walked.surfaces);
            EXPECT_EQ(m.records, walked.records);
            EXPECT_EQ(m.points, c.expected.points);
            EXPECT_EQ(m.solid, c.expected.solid);
            EXPECT_EQ(m.surfaces, c.expected.surfaces);
            EXPECT_EQ(m.records, c.expected.records);
            // The census question is compared record by record only while a census lives, since
            // only then is there a count to answer from.
            if (!counted) continue;
            for (int32_t t : {ENT_LINE, ENT_POINT, ENT_TEXT, ENT_SURF, ENT_ASURF, ENT_SOLID,
                              ENT_MESH, ENT_CIRCLE})
                EXPECT_EQ(ENTSEL_CensusMayHold(t), recordHolds(t)) << "type " << t;
        }
    gSelect->DeSelect(0);
}

// In a drawing of lines the menu's state reads none of the selected entities, however many are
// selected; once a solid has been drawn it looks at them.
TEST_F(VerifyTest, TheMenusStateReadsNoEntityInADrawingOfLines) {
    for (int i = 0; i < 50; ++i)
        Select(Put(new LineClass(Pt3D(0, i, 0), Pt3D(1, i, 0))));
    // The counter runs on for the life of the program, so the tests compare differences and not
    // its value.
    long before = VERIFY_MenuKindPasses();
    EXPECT_FALSE(VERIFY_MenuState().surfaces);
    EXPECT_EQ(VERIFY_MenuState().records, 50);
    EXPECT_EQ(VERIFY_MenuKindPasses() - before, 0);
    auto* block = Put(new BlockClass(Pt3D(5, 0, 0), Pt3D(5, 0, 2), 2, 2));
    before = VERIFY_MenuKindPasses();
    EXPECT_FALSE(VERIFY_MenuState().solid) << "not selected";
    // The drawing now holds a solid and no census is alive, so the state can be told only by
    // reading the selected entities: one pass, whatever the number of records.
    EXPECT_EQ(VERIFY_MenuKindPasses() - before, 1);
    Select(block);
    EXPECT_TRUE(VERIFY_MenuState().solid);
    gSelect->DeSelect(0);
    // With the solid drawn but only lines selected, a census of the selection answers for it.
    for (int i = 0; i < 50; ++i)
        Select(Put(new LineClass(Pt3D(2, i, 0), Pt3D(3, i, 0))));
    {
        const SelectionCensus census;
        before = VERIFY_MenuKindPasses();
        EXPECT_FALSE(VERIFY_MenuState().solid);
        EXPECT_EQ(VERIFY_MenuKindPasses() - before, 0);
        Select(block);
        ENTSEL_RecountCensus();
        EXPECT_TRUE(VERIFY_MenuState().solid);
        // The start value is still the one taken before the first query under the census. That
        // query added nothing and the one after the recount added one pass.
        EXPECT_EQ(VERIFY_MenuKindPasses() - before, 1);
    }
    gSelect->DeSelect(0);
}
