// The chamfer tool on a block: the first run's kind, picked faces standing for their edges with
// their sides settled, the Option key's flip as one undo step, the quick-bar bounds and the
// changes that keep each edge's faces and flags.

#include "foundation/toolstore/families.h"
#include "tools/solids/solidchamferuio.h"

#include "foundation/base/kvolist.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/dialogs/advblendoptsdlg.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/blendsolid.h"
#include "model/solids/primitives.h"
#include "model/solids/tests/solidtools_fixture.h"
#include "tools/solids/solidedgeflip.h"
#include "tools/solids/solidfilletuio.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/soliduio_quickbar.h"

#include <map>
#include <set>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

class ChamferTools : public SolidTools {
protected:
    // Each test starts from the same sizes and the same 2 by 3 by 4 block, because the chamfer
    // tool reads and writes the shared store and would otherwise carry one test's entries into the
    // next.
    void SetUp() override {
        SolidTools::SetUp();
        AnswerBoxes(1);
        solids.gChamfer1 = solids.gChamfer2 = solids.gChamfer3 = solids.gChamfer4 = 0.25;
        STORE_Families().corners.gChamferAngle = solids.gChamferAngle2 = 45;
        solids.gFilletRadius1 = 0.25;
        solids.gGetTangents = 1;
        solids.gFeaturesInside = 0;
        // Drops the solid an earlier test left for the quick-bar callbacks, so an entry typed here
        // cannot change it.
        gQBarEnt = nullptr;
        solids.gChamferType = 256;
        block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        // The modeler's id lists hold 32-bit ids, so the element size must match the int32_t read
        // back from Data; a long would read past each element where long is 64 bits.
        kvoList faces(sizeof(int32_t), 10);
        GEI_GetEntityIds(block, 1, &faces);
        ASSERT_EQ(faces.Qty(), 6);
        // The first face stands for any of the six. Its four edges, gathered below, are what a
        // pick of that face should chamfer.
        face = *static_cast<int32_t*>(faces.Data(0));
        kvoList edges(sizeof(int32_t), 10);
        GEI_EdgesFromFaceId(block, face, &edges);
        for (long i = 0; i < edges.Qty(); ++i)
            faceEdges.insert(*static_cast<int32_t*>(edges.Data(i)));
        ASSERT_EQ(faceEdges.size(), 4u);
    }
    // The Option key and the selection are process-wide, so they are cleared before the base
    // fixture takes down the drawing that the selection points into.
    void TearDown() override {
        if (globals) globals->m_optionKey = 0;
        if (gSelect) gSelect->DeSelect(0);
        SolidTools::TearDown();
    }
    // Replaces the selection with a single pick of s. The kind says what id names: 5 an edge, 6 a
    // face.
    void Pick(SolidClass* s, long id, unsigned char kind) {
        gSelect->DeSelect(0);
        SelectInfoStruct r;
        ASSERT_TRUE(ENTSEL_NewRecord(&r));
        ENTSEL_AddPId(&r, s, id, Pt3D(), nullptr, kind);
        r.redraw = 0;
        entsel_AddSelect(&r, 1, 1);
        // The local record is freed after the selection has been given it, so the tests read
        // gSelect and never this record.
        ENTSEL_FreeRecord(&r);
    }
    // Skips the fixture's block and deleted solids, so a chamfer that was undone no longer shows
    // up. Tests take back() as the newest one, which relies on new solids following older ones in
    // the drawing's list.
    std::vector<SolidClass*> Made(unsigned char subtype) {
        std::vector<SolidClass*> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* s = dynamic_cast<SolidClass*>(el->Data());
                s && s != block && s->m_flags.subtype == subtype && !s->m_flags.deleted)
                out.push_back(s);
        return out;
    }
    // The ids of the per-edge records. Being a set, it compares directly with faceEdges whatever
    // order the tool stored them in.
    std::set<long> Records(SolidClass* s) {
        std::set<long> ids;
        for (long i = 0; i < s->MiscCount(); ++i)
            ids.insert(s->MiscAt(i)->Id);
        return ids;
    }

    BlockClass* block = nullptr;
    long face = -1;
    std::set<long> faceEdges;
    TestStrings strings_{{{1159, "Chamfer"}, {1200, "Change Chamfer"}, {1164, "Chamfer 4"}}};
};

// Kind 256 is the two-length chamfer. A stored kind of 0 means none was chosen yet, and setting up
// the prompts must turn it into 256.
TEST_F(ChamferTools, TheFirstRunStartsWithTheTwoLengthChamfer) {
    solids.gVarChamferType = 0;
    solids.gChamferType = 0;
    SetSolidChamferPrompts();
    EXPECT_EQ(solids.gChamferType, 256);
    // A stored kind beyond the list comes back as the last one once the bar is read.
    solids.gVarChamferType = 9;
    NewOption = 0;
    SolidChamferUIO();
    // The list's positions end at 4, so the stored 9 is brought back into range.
    EXPECT_EQ(solids.gVarChamferType, 4);
    NewOption = 0;
}

TEST_F(ChamferTools, APickedFaceChamfersAllItsEdgesWithTheirSidesSettled) {
    struct Case {
        const char* name;
        short kind;
        unsigned char subtype;
        short undoText;
    } const cases[] = {{"two lengths", 256, 176, 1159},
                       {"four lengths", 257, 176, 1164},
                       {"length and angle", 258, 175, 1163}};
    std::map<long, bool> flips;
    // The expected flips come from the same resolution the tool should use, run on the untouched
    // block before the first chamfer hides it.
    CheckEdgesForNeedFlip(block, faceEdges, flips);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The pick is made anew for each kind, since making and undoing a chamfer may change the
        // selection.
        Pick(block, face, 6);
        const long before = undo->UndoCount();
        ASSERT_EQ(MakeChamfer(c.kind), 1);
        std::vector<SolidClass*> made = Made(c.subtype);
        ASSERT_FALSE(made.empty());
        SolidClass* s = made.back();
        // The records are keyed by the four edges; the picked face's own id must not be among
        // them.
        EXPECT_EQ(Records(s), faceEdges);
        for (long e : faceEdges)
            EXPECT_EQ(BlendSolidClass::IsFlipEdge(*s, e), flips[e] ? 1 : 0) << "edge " << e;
        // One command however many edges were chamfered, so the single undo below takes the whole
        // chamfer back.
        EXPECT_EQ(undo->UndoCount(), before + 1);
        // A membership other than 0 marks the block as a hidden step in the chamfer's history.
        EXPECT_NE(block->m_flags.membership, 0);
        // Shows the block again and removes this chamfer, so the next kind starts from a plain
        // block and Made does not count this one.
        UNDO_UndoCmd(1);
    }
}

// D7 holds the flip as 0 or 1. A new chamfer has 0, so the first tap gives 1 and the second gives
// 0 again.
TEST_F(ChamferTools, TwoOptionTapsFlipTheChamferAndBackEachOneUndoStep) {
    Pick(block, *faceEdges.begin(), 5);
    ASSERT_EQ(MakeChamfer(256), 1);
    SolidClass* s = Made(176).back();
    // The flip works on the selected chamfer, so the test first makes sure that the tool left its
    // new solid current and selected.
    ASSERT_EQ(QBAR_ModifyEnt(1), s);
    ASSERT_TRUE(s->m_flags.selected);
    for (double expected : {1.0, 0.0}) {
        SCOPED_TRACE(expected);
        const long before = undo->UndoCount();
        // The value -1 stands for a tap that has just been released; it is set before each call so
        // that the second tap counts as well.
        globals->m_optionKey = -1;
        EXPECT_EQ(BlendFlipOptionCallback(0), 1);
        EXPECT_EQ(s->data.D7, expected);
        EXPECT_EQ(undo->UndoCount(), before + 1);
        EXPECT_EQ(TopUndo(), "Change Chamfer");
    }
    globals->m_optionKey = 12;
    EXPECT_EQ(BlendFlipOptionCallback(0), 0) << "only the tap's release flips";

    // A flip the solid cannot take is taken back: lengths beyond the block.
    BlendSolidClass::SetLinearEdgeProperties(*s, *faceEdges.begin(), 0, 0, 9, 9, 1);
    // Both lengths are now 9 on a block whose longest side is 4, so regeneration must fail. The
    // call then returns 0, D7 goes back to 0, and the undo count shows that the flip's own command
    // was taken back too.
    const long before = undo->UndoCount();
    globals->m_optionKey = -1;
    EXPECT_EQ(BlendFlipOptionCallback(0), 0);
    EXPECT_EQ(s->data.D7, 0.0);
    EXPECT_EQ(undo->UndoCount(), before);
}

// The limit differs by kind: 1e-6 itself is refused by the two-length, four-length and
// constant-length callbacks but accepted by the length-and-angle one, which refuses 9e-7.
TEST_F(ChamferTools, TheQuickBarBoundsOfTheLengthsAndAngles) {
    struct Case {
        const char* name;
        QBAR_Callback callback;
        std::vector<double> typed;
        bool taken;
    } const cases[] = {
        {"two lengths refuse exactly 1e-6", &QBModifyChamferLinear, {1e-6, 0.3}, false},
        {"two lengths take their absolute values", &QBModifyChamferLinear, {-0.3, 0.2}, true},
        {"four lengths refuse exactly 1e-6",
         &QBModifyChamfer4Lengths,
         {0.3, 0.3, 0.3, 1e-6},
         false},
        {"length and angle accept exactly 1e-6",
         &QBModifyVarChamferAngle,
         {1e-6, 30, 0.3, 60},
         true},
        {"length and angle refuse less", &QBModifyVarChamferAngle, {9e-7, 30, 0.3, 60}, false},
        {"the constant length refuses 1e-6", &QBModifyChamfer, {1e-6, 0.1}, false},
    };
    // With no entity on the bar an entry only reaches the stored sizes, so the test can read the
    // outcome from gChamfer1 alone.
    QBAR_Activate(nullptr, 1);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case to a value that no case types first, so any change shows that the
        // entry was taken.
        solids.gChamfer1 = 0.25;
        Type(c.callback, c.typed, 0, 1);
        EXPECT_EQ(solids.gChamfer1 != 0.25, c.taken);
        if (c.taken) {
            // Typing -0.3 must store 0.3; a positive entry is stored as it is.
            EXPECT_EQ(solids.gChamfer1, std::fabs(c.typed[0]));
        }
    }
}

TEST_F(ChamferTools, ChangingTheLengthsKeepsEachEdgesFacesAndFlag) {
    Pick(block, face, 6);
    // The fixture sets 1, so 0 lets the test tell the flag stored on the edges from the usual
    // default.
    solids.gGetTangents = 0;
    ASSERT_EQ(MakeChamfer(256), 1);
    SolidClass* s = Made(176).back();
    // The two faces of each edge, in stored order, taken before the change. Their order decides
    // which length lies on which face, so a change must not swap them.
    std::map<long, std::pair<long, long>> faces;
    for (long e : faceEdges) {
        long f1 = 0, f2 = 0;
        ASSERT_EQ(s->GetMiscClass(e) != nullptr, true);
        BlendSolidClass::GetLinearEdgeProperties(*s, e, &f1, &f2, nullptr, nullptr, nullptr);
        faces[e] = {f1, f2};
    }
    solids.gChamferType = 256;
    Type(&QBModifyChamferLinear, {0.3, 0.3}, 0);
    EXPECT_EQ(TopUndo(), "Change Chamfer");
    EXPECT_EQ(s->data.D1, 0.3);
    EXPECT_EQ(s->data.D2, 0.3);
    for (long e : faceEdges) {
        SCOPED_TRACE(e);
        long f1 = 0, f2 = 0;
        double a = 0, b = 0;
        // Starts at -1, a value the check below does not accept, so a getter that leaves it
        // unwritten fails the test.
        short flag = -1;
        BlendSolidClass::GetLinearEdgeProperties(*s, e, &f1, &f2, &a, &b, &flag);
        EXPECT_EQ(a, 0.3);
        EXPECT_EQ(b, 0.3);
        EXPECT_EQ(flag, 0) << "the tangent flag it was made with";
        EXPECT_EQ(f1, faces[e].first);
        EXPECT_EQ(f2, faces[e].second);
    }
}

TEST_F(ChamferTools, AFixedWidthChamferOfAFaceChamfersItsEdgesAndItsBarSetsThem) {
    Pick(block, face, 6);
    ASSERT_EQ(MakeFixedWidthChamfer(), 1);
    ASSERT_EQ(Made(211).size(), 1u);
    SolidClass* s = Made(211)[0];
    EXPECT_EQ(s->data.S2, 51);
    EXPECT_EQ(Records(s), faceEdges) << "the face's edges, never the face's id";
    for (long e : faceEdges) {
        long f1 = 0, f2 = 0, g1 = 0, g2 = 0;
        BlendSolidClass::GetEdgeProperties(*s, e, &f1, &f2, nullptr, nullptr);
        // The block is asked for the faces directly, so the order kept in the chamfer is compared
        // with the modeler's own answer.
        GEI_GetFaceFromEdge(block, e, &g1, &g2);
        EXPECT_EQ(f1, g1);
        EXPECT_EQ(f2, g2);
    }
    // The selected chamfer's bar: its length and setback; an entry sets every edge.
    gSelect->DeSelect(0);
    // The bar looks at the first selection record, and a face pick there could send it to the
    // feature that made the face. Selecting the chamfer itself makes the bar show this solid.
    gSelect->SelectOne(s, 1, 1, 0);
    // Also points gQBarEnt at the chamfer, which is how the entry typed below finds the solid it
    // changes.
    SOLIDUIO_Quickbar(s);
    EXPECT_EQ(gQBar->callback, &QBModifyChamfer);
    EXPECT_EQ(gQBar->values[0], s->data.D1);
    EXPECT_EQ(gQBar->values[1], s->data.D6);
    Type(&QBModifyChamfer, {0.125, 0.0}, 0);
    // The second value typed, the setback, goes to D6, and 0 is a valid entry for it.
    EXPECT_EQ(s->data.D6, 0.0);
    for (long e : faceEdges) {
        double width = 0;
        BlendSolidClass::GetEdgeProperties(*s, e, nullptr, nullptr, &width, nullptr);
        EXPECT_EQ(width, 0.125);
    }
}

TEST_F(ChamferTools, AnOptionTapOpensTheChamferOptionsWithoutTheOrientation) {
    short shownKind = -1;
    // Takes the dialog's place: it sets all three options away from their starting values and
    // answers 1, as OK does, so what the tool ignores shows up as unchanged.
    DLG_AdvBlendOptsResponderSlot() = [&](short kind, AdvBlendOptions& v) {
        shownKind = kind;
        v.tangents = 0;
        v.orientation = 1;
        v.featuresInside = 1;
        return short(1);
    };
    solids.gOrientation = 0;
    globals->m_optionKey = -1;
    EXPECT_EQ(ChamferOptionsCallback(0), 1);
    DLG_AdvBlendOptsResponderSlot() = nullptr;
    EXPECT_EQ(shownKind, 1) << "the chamfer kind of the dialog";
    EXPECT_EQ(solids.gGetTangents, 0);
    EXPECT_EQ(solids.gFeaturesInside, 1);
    EXPECT_EQ(solids.gOrientation, 0) << "chamfers have no orientation curve";
}

} // namespace
