// The blend tool's steps on a block: the pick's half of an edge orders the two radii, radius
// locations near the picked chain only, edges that may not be blended and face pairs of the
// fixed-width kind, the quick-bar callbacks and the change of a blend, and the options dialog.

#include "foundation/toolstore/families.h"
#include "tools/solids/solidfilletuio.h"

#include "foundation/kernel/api_query.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/dialogs/advblendoptsdlg.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_blends.h"
#include "model/modeler/gei_blends_advanced.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/blendsolid.h"
#include "model/solids/primitives.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// The point at the fraction t of the way from a to b (Pt3D's * sets a length).
Pt3D Along(Pt3D const& a, Pt3D const& b, double t) {
    // The fraction is not limited to 0 to 1. On an edge from z 0 to z 4, a t of 0.25 gives z 1;
    // towards a point one unit away, t is simply the distance.
    return Pt3D(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

class FilletTools : public SolidTools {
protected:
    // The tools read their radii and options from the shared store, so all of them are set here;
    // both radii start equal, and a test that cares about their order sets them apart.
    void SetUp() override {
        SolidTools::SetUp();
        AnswerBoxes(1);
        solids.gFilletRadius1 = 0.5;
        solids.gFilletRadius2 = 0.5;
        solids.gGetTangents = 1;
        solids.gFeaturesInside = 0;
        solids.gOrientation = 0;
        gQBarEnt = nullptr;
        block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        ASSERT_EQ(block->CheckDisplayStatus(), 1);
    }
    void TearDown() override {
        // A responder installed by a test refers to that test's local variables, so it is removed
        // here even when the test stopped early.
        DLG_AdvBlendOptsResponderSlot() = nullptr;
        if (gSelect) gSelect->DeSelect(0);
        SolidTools::TearDown();
    }

    struct Edge {
        long id = -1;
        Pt3D start, end;
    };
    // The block's edges, as its display curves run.
    std::vector<Edge> Edges(SolidClass* s) const {
        std::vector<Edge> out;
        // The edge curves belong to the solid's display data, which has to be brought up to date
        // before it is read.
        s->CheckDisplayStatus();
        for (SolidEdgeCurve const& c : s->data.EdgeCurves) {
            Edge e;
            e.id = c.curve->EdgeId();
            Pt3D t;
            // Evaluated at 0 and 1 for the two ends. The pick's half of an edge is judged along
            // this direction, so start and end must not be sorted or swapped.
            GEI_CurveEvalPoint(c.curve, 0, &e.start, &t);
            GEI_CurveEvalPoint(c.curve, 1, &e.end, &t);
            out.push_back(e);
        }
        return out;
    }
    // Only edges along z are 4 long on a 2 by 3 by 4 block. The first of the four is returned, or
    // an Edge with id -1 when none is found.
    Edge Vertical() const {
        for (Edge const& e : Edges(block))
            if (std::fabs(std::fabs(e.end.z - e.start.z) - 4) < 1e-9) return e;
        return Edge();
    }
    // The selection: one record per pick of the solid.
    void Pick(SolidClass* s, std::vector<std::pair<long, Pt3D>> const& picks, unsigned char kind) {
        gSelect->DeSelect(0);
        for (auto const& [id, at] : picks) {
            SelectInfoStruct r;
            ASSERT_TRUE(ENTSEL_NewRecord(&r));
            ENTSEL_AddPId(&r, s, id, at, nullptr, kind);
            // Turned off before the record is handed on, so the selection gets a copy of the
            // setting with no redraw asked for.
            r.redraw = 0;
            entsel_AddSelect(&r, 1, 1);
            ENTSEL_FreeRecord(&r);
        }
        // Makes sure that each pick became its own record; merged or refused picks would make the
        // later results meaningless.
        ASSERT_EQ(gSelect->count, static_cast<int32_t>(picks.size()));
    }
    // Unlike a count of live solids, this keeps deleted ones, so a test can look at the deleted
    // flag of a failed blend. Counts therefore include blends that were undone.
    std::vector<SolidClass*> Made(unsigned char subtype) {
        std::vector<SolidClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* s = dynamic_cast<SolidClass*>(el->Data());
                s && s != block && s->m_flags.subtype == subtype)
                out.push_back(s);
        return out;
    }

    BlockClass* block = nullptr;
    TestStrings strings_{{{1159, "Blend"},
                          {1158, "Change Blend"},
                          {3055, "Change Radii"},
                          {1189, "Blend"},
                          {1194, "Not on the edges"},
                          {406, "Cannot blend"}}};
};

// The radii are stored on the edge from its start. A pick at 0.75 means the user began at the far
// end, so the edge gets 0.25 then 0.5 and the flag 1. Exactly 0.5 still counts as the near half.
TEST_F(FilletTools, ThePickOnTheFarHalfOfAnEdgeStartsItWithTheSecondRadius) {
    const Edge edge = Vertical();
    ASSERT_NE(edge.id, -1);
    solids.gFilletRadius1 = 0.5;
    solids.gFilletRadius2 = 0.25;
    struct Case {
        const char* name;
        double along;
        double first, second;
        short reversed;
    } const cases[] = {
        {"near the start", 0.25, 0.5, 0.25, 0},
        {"exactly the middle", 0.5, 0.5, 0.25, 0},
        {"on the far half", 0.75, 0.25, 0.5, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Blends from earlier cases stay in the drawing, so each case looks for one more than
        // before and takes the last.
        const long before = static_cast<long>(Made(235).size());
        Pick(block, {{edge.id, Along(edge.start, edge.end, c.along)}}, 5);
        MakeTwoRadiusFillet();
        const std::vector<SolidClass*> made = Made(235);
        ASSERT_EQ(static_cast<long>(made.size()), before + 1);
        SolidClass* s = made.back();
        EXPECT_EQ(s->data.S1, 4);
        EXPECT_EQ(s->data.D1, 0.5) << "the solid keeps the radii as typed";
        EXPECT_EQ(s->data.D2, 0.25);
        long f1 = 0, f2 = 0, g1 = 0, g2 = 0;
        double a = 0, b = 0;
        // Neither 0 nor 1, so a flag that the getter does not write cannot pass for a result.
        short flag = -1;
        ASSERT_EQ(BlendSolidClass::GetLinearEdgeProperties(*s, edge.id, &f1, &f2, &a, &b, &flag),
                  1);
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
        EXPECT_EQ(flag, c.reversed);
        ASSERT_EQ(GEI_GetFaceFromEdge(block, edge.id, &g1, &g2), 1);
        // The faces keep the modeler's order even for a reversed pick; only the radii change
        // places.
        EXPECT_EQ(f1, g1);
        EXPECT_EQ(f2, g2);
    }
}

TEST_F(FilletTools, AMadeBlendHidesItsBlockInOneUndoCommandAndAFailedOneLeavesNothing) {
    const Edge edge = Vertical();
    const long before = undo->UndoCount();
    Pick(block, {{edge.id, edge.start}}, 5);
    ASSERT_EQ(MakeTwoRadiusFillet(), 1);
    ASSERT_EQ(Made(235).size(), 1u);
    SolidClass* s = Made(235)[0];
    EXPECT_EQ(s->m_flags.deleted, 0);
    EXPECT_EQ(s->m_flags.membership, 0);
    // The block is not deleted but kept as a step of the blend's history, which is what lets undo
    // bring it back.
    EXPECT_NE(block->m_flags.membership, 0);
    EXPECT_EQ(undo->UndoCount(), before + 1);
    EXPECT_EQ(TopUndo(), "Blend");
    EXPECT_EQ(QBAR_ModifyEnt(1), s);
    UNDO_UndoCmd(1);
    EXPECT_EQ(block->m_flags.membership, 0) << "undo shows the block again";

    // Radii larger than the block: no body, no undo command, the new solid delete-pending.
    solids.gFilletRadius1 = solids.gFilletRadius2 = 5;
    // Counted again after the undo, as that changed the number, so the failed attempt is compared
    // with the right value.
    const long commands = undo->UndoCount();
    Pick(block, {{edge.id, edge.start}}, 5);
    EXPECT_EQ(MakeTwoRadiusFillet(), 0);
    EXPECT_EQ(undo->UndoCount(), commands);
    // The first blend, though undone, is still in the list, so the failed one is the second entry.
    ASSERT_EQ(Made(235).size(), 2u);
    EXPECT_EQ(Made(235)[1]->m_flags.deleted, 2);
    // A failed attempt must not leave the block hidden, or the user would lose sight of the only
    // solid there is.
    EXPECT_EQ(block->m_flags.membership, 0);
}

TEST_F(FilletTools, ChangingTheRadiiKeepsEachEdgesOrderFacesAndPickedKind) {
    std::vector<Edge> all = Edges(block);
    ASSERT_GE(all.size(), 12u);
    // Two vertical edges, the second reversed.
    std::vector<Edge> vertical;
    for (Edge const& e : all)
        if (std::fabs(std::fabs(e.end.z - e.start.z) - 4) < 1e-9) vertical.push_back(e);
    ASSERT_GE(vertical.size(), 2u);
    // Built by hand and not with the tool, so that one blend holds both a plain edge and a
    // reversed one with known flags.
    auto* s = new BlendSolidClass;
    s->m_flags.SetSubType(235);
    s->data.S1 = 4;
    s->data.D1 = s->data.D2 = 0.3;
    long faces[2][2] = {};
    for (int i = 0; i < 2; ++i) {
        GEI_GetFaceFromEdge(block, vertical[i].id, &faces[i][0], &faces[i][1]);
        // The loop index serves as the flag: edge 0 is plain and edge 1 is reversed.
        s->SetLinearEdgeProperties(vertical[i].id, faces[i][0], faces[i][1], 0.3, 0.3, short(i));
    }
    // The blend has no geometry of its own, so it must be linked to the block before it can
    // regenerate.
    LINK_AddPCLink(block, s, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
    thelist->Insert(s);
    ASSERT_EQ(s->Regen(), 1);
    // Kind 5 is an edge; the change below has to keep it, not store the pick again as something
    // else.
    s->AddSelectPId(vertical[0].id, 5);

    solids.gFilletRadius1 = 0.4;
    solids.gFilletRadius2 = 0.2;
    EXPECT_EQ(QBModifyFillet(s, "Change Radii"), 1);
    EXPECT_EQ(TopUndo(), "Change Radii");
    EXPECT_EQ(s->data.D1, 0.4);
    EXPECT_EQ(s->data.D2, 0.2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        long f1 = 0, f2 = 0;
        double a = 0, b = 0;
        short flag = -1;
        ASSERT_EQ(s->GetLinearEdgeProperties(vertical[i].id, &f1, &f2, &a, &b, &flag), 1);
        // With 0.4 and 0.2 typed, the plain edge gets 0.4 then 0.2, and the reversed one 0.2 then
        // 0.4, while D1 and D2 keep the typed order.
        EXPECT_EQ(a, i ? 0.2 : 0.4);
        EXPECT_EQ(b, i ? 0.4 : 0.2);
        EXPECT_EQ(flag, i);
        EXPECT_EQ(f1, faces[i][0]);
        EXPECT_EQ(f2, faces[i][1]);
    }
    ASSERT_EQ(s->m_numSelectPIds, 1);
    EXPECT_EQ(s->SelectPIds()[0].kind, 5) << "the picked edge stays an edge";

    // A change the block cannot take is taken back at once.
    solids.gFilletRadius1 = solids.gFilletRadius2 = 5;
    // A radius of 5 cannot fit on the block, so the change returns 0, and the checks after it show
    // the radii of the last good change back on both the solid and its edge.
    EXPECT_EQ(QBModifyFillet(s, "Change Radii"), 0);
    EXPECT_EQ(s->data.D1, 0.4);
    double a = 0, b = 0;
    ASSERT_EQ(s->GetLinearEdgeProperties(vertical[0].id, nullptr, nullptr, &a, &b, nullptr), 1);
    EXPECT_EQ(a, 0.4);
    // Undoing must also restore the geometry, not just the numbers.
    EXPECT_NE(s->data.Body, nullptr);
}

// The callbacks differ in what they accept: the two-radius and location ones store even negative
// values as typed, while the width and the radius with setback store absolute values and drop the
// whole entry when the size is too small.
TEST_F(FilletTools, TheQuickBarCallbacksTakeTheirValuesOrIgnoreTheEntry) {
    struct Case {
        const char* name;
        QBAR_Callback callback;
        std::vector<double> typed;
        double radius1, radius2, setback;
    } const cases[] = {
        {"two radii as typed", &QBModifyLinearFillet, {-0.3, 0}, -0.3, 0, 0.125},
        {"a location's radius as typed", &QBModifyVariableFillet, {-0.2}, -0.2, 0.5, 0.125},
        {"a width's absolute value", &QBModifyFilletVarFixedWidth, {-0.2}, 0.2, 0.5, 0.125},
        {"a width below 1e-6 is ignored", &QBModifyFilletVarFixedWidth, {9e-7}, 0.5, 0.5, 0.125},
        {"a radius and setback", &QBModifyFilletConstRadial, {-0.7, -0.1}, 0.7, 0.5, 0.1},
        {"no radius: ignored", &QBModifyFilletConstRadial, {0, 0.3}, 0.5, 0.5, 0.125},
    };
    QBAR_Activate(nullptr, 1);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        solids.gFilletRadius1 = solids.gFilletRadius2 = 0.5;
        // Reset along with the radii, so a field that a callback should leave alone can be checked
        // against 0.5 or 0.125.
        solids.gSetBack = 0.125;
        Type(c.callback, c.typed, 0);
        EXPECT_EQ(solids.gFilletRadius1, c.radius1);
        EXPECT_EQ(solids.gFilletRadius2, c.radius2);
        // In the last case 0.3 is typed as setback but the radius is 0, so the setback stays at
        // 0.125 as well.
        EXPECT_EQ(solids.gSetBack, c.setback);
        EXPECT_TRUE(Made(235).empty()) << "without an entity nothing is changed";
    }
}

TEST_F(FilletTools, RadiusLocationsMustLieWithinAHundredthOfThePickedChain) {
    // The bottom edge along x: its points (x, y0, z0).
    Edge along;
    for (Edge const& e : Edges(block))
        if (std::fabs(std::fabs(e.end.x - e.start.x) - 2) < 1e-9 && e.start.z == 0) along = e;
    ASSERT_NE(along.id, -1);
    // The chain is what the locations are measured against, so the edge has to be selected before
    // any location is tried.
    Pick(block, {{along.id, along.start}}, 5);
    double table[kVarBlendLocations] = {};
    // The tool writes radii through this global pointer into the local table, so it is set back to
    // null before the table goes out of scope.
    gVarRadius = table;
    solids.gFilletRadius1 = 0.3;
    const Pt3D middle = Along(along.start, along.end, 0.5);
    // Away from the block, across the edge.
    const Pt3D out = along.start.y < 1e-9 ? Pt3D(0, -1, 0) : Pt3D(0, 1, 0);
    // The limit is exclusive: 0.0099 is taken and 0.01 itself is refused.
    struct Case {
        const char* name;
        double off;
        bool taken;
    } const cases[] = {{"on the edge", 0, true},
                       {"0.0099 off", 0.0099, true},
                       {"exactly 0.01 off", 0.01, false},
                       {"far off", 1, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EVT_DAClass input(1, 100);
        // The second point lies one unit from the middle, so the fraction given to Along equals
        // the distance from the edge.
        input.SetPts(0, Along(middle, middle + out, c.off));
        // The location is already counted when the tool is asked about it; a refusal takes it
        // back, leaving 0.
        input.count = 1;
        const long beeps = SYS_BeepCount();
        const size_t alerts = boxes_.size();
        EXPECT_EQ(UpdateVarBlend(&input, input.pts[0], 1), c.taken ? 1 : 0);
        EXPECT_EQ(input.count, c.taken ? 1 : 0);
        EXPECT_EQ(SYS_BeepCount(), beeps + (c.taken ? 0 : 1));
        // Stops the test when no alert came, because the checks below read the last box.
        ASSERT_EQ(boxes_.size(), alerts + (c.taken ? 0 : 1));
        if (!c.taken) {
            EXPECT_EQ(boxes_.back().text, "Not on the edges");
            EXPECT_EQ(boxes_.back().title, "Blend");
        } else {
            // A location that is taken gets the current first radius, stored at its own index.
            EXPECT_EQ(table[0], 0.3);
        }
    }
    // The table holds fifty radii: the fifty-first location is refused.
    EVT_DAClass input(1, 100);
    // All 51 points lie on the edge, so distance cannot be the reason for a refusal. The last call
    // finds the table full and lowers the count from 51 back to 50.
    for (long i = 0; i < kVarBlendLocations + 1; ++i) {
        input.SetPts(input.count, middle);
        ++input.count;
        UpdateVarBlend(&input, middle, 1);
    }
    EXPECT_EQ(input.count, kVarBlendLocations);
    gVarRadius = nullptr;
}

TEST_F(FilletTools, TheLocationsMakeAVariableBlendKeyedByLocation) {
    Edge along;
    for (Edge const& e : Edges(block))
        if (std::fabs(std::fabs(e.end.x - e.start.x) - 2) < 1e-9 && e.start.z == 0) along = e;
    Pick(block, {{along.id, along.start}}, 5);
    double table[kVarBlendLocations] = {0.2, 0.3};
    gVarRadius = table;
    // The locations pair up with the table by index: the one at a quarter gets 0.2 and the one at
    // three quarters 0.3.
    Pt3D locations[2] = {Along(along.start, along.end, 0.25), Along(along.start, along.end, 0.75)};
    MakeVariableEdgeFillet(locations, 2, 211);
    gVarRadius = nullptr;
    ASSERT_EQ(Made(211).size(), 1u);
    SolidClass* s = Made(211)[0];
    EXPECT_EQ(s->data.S1, 3);
    EXPECT_EQ(s->data.S2, 22);
    EXPECT_EQ(s->data.RefId1, along.id);
    for (long i = 0; i < 2; ++i) {
        long edge = 0;
        double radius = 0, t = 0;
        // Records are keyed by the location's number starting at 1, not by the edge id, since
        // several locations can lie on the same edge.
        ASSERT_EQ(BlendSolidClass::GetVariableEdgeProperties(*s, i + 1, &edge, &radius, &t), 1);
        EXPECT_EQ(edge, along.id);
        EXPECT_EQ(radius, table[i]);
    }
    // The pointer was cleared above, so there are no radii to use and nothing may be made, though
    // the locations are still good.
    EXPECT_EQ(MakeVariableEdgeFillet(locations, 2, 236), 0) << "without a radius table";
}

TEST_F(FilletTools, FixedWidthBlendsRefuseSmoothEdgesAndKeepEveryFacePair) {
    // A blend of the block whose round meets its neighbours smoothly.
    const Edge edge = Vertical();
    Pick(block, {{edge.id, edge.start}}, 5);
    ASSERT_EQ(MakeTwoRadiusFillet(), 1);
    SolidClass* round = Made(235)[0];
    long smooth = -1;
    kvoList ids(sizeof(int32_t), 10);
    // Asks for edges with 2, where 1 asks for faces.
    GEI_GetEntityIds(round, 2, &ids);
    for (long i = 0; i < ids.Qty() && smooth == -1; ++i) {
        const long id = *static_cast<int32_t*>(ids.Data(i));
        // Where the round runs smoothly into a flat side there is no corner to blend, and the
        // modeler reports such an edge as not valid for blending. The loop stops at the first one.
        if (!GEI_ValidBlendEdge(round, id)) smooth = id;
    }
    ASSERT_NE(smooth, -1);
    solids.gFilletType = 259;
    // Taken after the round was made, so it is the number that must stay the same through the
    // refused attempt.
    const size_t made = Made(235).size();
    Pick(round, {{smooth, Pt3D()}}, 5);
    EXPECT_EQ(MakeEdgeFillet(0), 0);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text, "Cannot blend");
    EXPECT_EQ(boxes_.back().title, "Blend");
    EXPECT_EQ(Made(235).size(), made) << "nothing was made";

    // Three faces picked in a row: two pairs, each its own record.
    kvoList faces(sizeof(int32_t), 10);
    GEI_GetEntityIds(block, 1, &faces);
    ASSERT_GE(faces.Qty(), 3);
    const long a = *static_cast<int32_t*>(faces.Data(0)), b = *static_cast<int32_t*>(faces.Data(1)),
               c = *static_cast<int32_t*>(faces.Data(2));
    // Neighbouring picks form the pairs, so a, b, c gives a-b and b-c, with b used twice. The
    // order of the picks therefore matters.
    Pick(block, {{a, Pt3D()}, {b, Pt3D()}, {c, Pt3D()}}, 6);
    MakeEdgeFillet(0);
    ASSERT_EQ(Made(235).size(), made + 1);
    SolidClass* pairs = Made(235).back();
    EXPECT_EQ(pairs->data.S2, 1);
    ASSERT_EQ(pairs->MiscCount(), 2);
    EXPECT_EQ(pairs->MiscAt(0)->N3, a);
    EXPECT_EQ(pairs->MiscAt(0)->N4, b);
    EXPECT_EQ(pairs->MiscAt(1)->N3, b);
    EXPECT_EQ(pairs->MiscAt(1)->N4, c);
    // Different ids keep the two pairs as separate records; with a shared id the second could not
    // be told from the first.
    EXPECT_NE(pairs->MiscAt(0)->Id, pairs->MiscAt(1)->Id);
}

TEST_F(FilletTools, AnOptionTapOpensTheAdvancedOptionsAndOKTakesThem) {
    short shownKind = -1;
    DLG_AdvBlendOptsResponderSlot() = [&](short kind, AdvBlendOptions& v) {
        shownKind = kind;
        // Shows that the dialog is opened with the current settings and not with defaults.
        EXPECT_EQ(v.tangents, 1);
        v.tangents = 0;
        v.orientation = 1;
        v.featuresInside = 1;
        return short(1);
    };
    struct Case {
        const char* name;
        short key;
        int32_t option;
        // The dialog may open only when there is no key and the Option value is -1. A typed letter
        // or a value such as 12345, with the key still down, must leave everything as it was.
        bool opens;
    } const cases[] = {{"a key with Option held", 'a', -1, false},
                       {"Option still held", 0, 12345, false},
                       {"the tap's release", 0, -1, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        solids.gGetTangents = 1;
        solids.gOrientation = solids.gFeaturesInside = 0;
        shownKind = -1;
        globals->m_optionKey = c.option;
        // The answer is 1 in all three cases, so it does not tell whether the dialog opened;
        // shownKind does.
        EXPECT_EQ(BlendOptionsCallback(c.key), 1);
        // Kind 0 is the blend form of the dialog, and -1 means that it was never shown.
        EXPECT_EQ(shownKind, c.opens ? 0 : -1);
        EXPECT_EQ(solids.gGetTangents, c.opens ? 0 : 1);
        EXPECT_EQ(solids.gOrientation, c.opens ? 1 : 0);
        EXPECT_EQ(solids.gFeaturesInside, c.opens ? 1 : 0);
    }
    globals->m_optionKey = 0;
}

TEST_F(FilletTools, TheSelectedBlendsQuickBarShowsItsRadiusAndSetback) {
    const Edge edge = Vertical();
    Pick(block, {{edge.id, edge.start}}, 5);
    ASSERT_EQ(MakeTwoRadiusFillet(), 1);
    SolidClass* s = Made(235)[0];
    // The edge pick is replaced by the blend itself, so the bar is loaded for the whole solid.
    gSelect->DeSelect(0);
    gSelect->SelectOne(s, 1, 1, 0);
    SOLIDUIO_Quickbar(s);
    // The cast goes through QBarEntRef's own lookup, so it also proves that the blend is found
    // alive in the current drawing; otherwise the answer would be null.
    EXPECT_EQ(static_cast<SolidClass*>(gQBarEnt), s);
    EXPECT_EQ(gQBar->callback, &QBModifyFilletConstRadial);
    // The fields are compared with the solid's own data and not with the stored sizes, which could
    // hold something typed for another blend.
    EXPECT_EQ(gQBar->values[0], s->data.D1);
    EXPECT_EQ(gQBar->values[1], s->data.D2);
}

} // namespace
