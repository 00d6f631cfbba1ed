// The blend and chamfer tools in the running application: a block made with the block tool,
// Blend picked on the Features palette, typed radii and a click on an edge make one blend step
// that hides the block in one undo command; Return changes it, Ctrl+Z takes that back, the
// block's fields reached through the blend's face make both follow, and the blend survives
// saving. A chamfer flips with Option taps, a chamfer whose legs vary runs along the rim of a
// rounded corner, a setback typed in a blend's quick bar covers the corner where its rounds meet,
// and an Option tap opens the blend options.
#include "app/tests/solidtools_app.h"
#include "foundation/toolstore/families.h"

#include "foundation/kernel/api_check.h"
#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "interaction/dialogs/advblendoptsdlg.h"
#include "model/modeler/gei_curve_services.h"
#include "model/modeler/gei_edge_queries.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_pid.h"
#include "model/solids/blendsolid.h"
#include "platform/views/renderoptions.h"
#include "tools/solids/solidchamferuio.h"
#include "tools/solids/solidfilletuio.h"
#include "tools/solids/soliduio_quickbar.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends. Some spline geometry of the bodies the tools make and take back is
// not freed yet; it is left out of the leak report here, as in the primitive tools' test.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\n"
           "leak:Geom2d_BSplineCurve\nleak:Geom_Geometry::Transformed\n"
           "leak:NCollection_Array2\nleak:Standard_MMgrRaw::Allocate\n";
}

namespace {

class BlendToolsApp : public SolidToolsApp {
protected:
    // The face of the solid whose outward normal is +z and lies highest.
    static long TopFace(SolidClass* s) {
        ENTITY_LIST faces;
        api_get_faces(s->data.Body, faces);
        long best = -1;
        double z = -1e30;
        for (int i = 0; i < faces.count(); ++i) {
            const long id = GEI_GetId(faces[i]);
            Pt3D p, n;
            if (GEI_GetFaceType(s, id, &p, &n, nullptr, nullptr, nullptr) == 1 && n.z > 0.999 &&
                p.z > z) {
                z = p.z;
                best = id;
            }
        }
        return best;
    }

    // A 2 x 3 x 4 block made with the block tool, seen from the front right above.
    void MakeBlock() {
        Step([] { solids.gVarFilletType = 0; });
        BlockFromTheTool();
        Step([this] {
            const std::vector<SolidClass*> blocks = Live(120);
            ASSERT_EQ(blocks.size(), 1u);
            block = blocks[0];
            ASSERT_EQ(block->data.D3, 4.0);
            // The body's box, from its edges' ends.
            lo = Pt3D(1e30, 1e30, 1e30);
            hi = Pt3D(-1e30, -1e30, -1e30);
            ASSERT_EQ(block->CheckDisplayStatus(), 1);
            for (SolidEdgeCurve const& c : block->data.EdgeCurves)
                for (double t : {0.0, 1.0}) {
                    Pt3D p, tangent;
                    ASSERT_EQ(GEI_CurveEvalPoint(c.curve, t, &p, &tangent), 1);
                    lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                    hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                }
            EXPECT_NEAR(hi.z - lo.z, 4, 1e-9);
            VIEW_SetCurview(1, 7, nullptr);
            curDrawView->UpdateExtents(lo - Pt3D(2, 2, 2), hi + Pt3D(2, 2, 2));
            ENTLIST_UpdateWindowExtents(1);
        });
    }
    // A point of the vertical edge nearest the eye, a quarter up, where no other edge is seen.
    Pt3D NearEdge() const { return Pt3D(hi.x, lo.y, lo.z + (hi.z - lo.z) / 4); }

    SolidClass* block = nullptr;
    Pt3D lo, hi;
};

constexpr double kRounded05 = 23.7853982, kRounded025 = 23.9463495, kTall = 35.6780972;

TEST_F(BlendToolsApp, ABlendOfABlockEdgeIsOneUndoStepThatTheQuickBarAndTheBlockChange) {
    const std::string bin = root + "docs/blend.vq3", text = root + "docs/blend.asc";
    MakeBlock();
    Choose(features_popup, 2, 0);
    Step([] {
        // The two radii are named as the first and the second a person types.
        ASSERT_TRUE(gQBar && gQBar->active);
        char first[256] = {}, second[256] = {};
        SYS_GetEditBox(gQBar->labels[0], first, sizeof first);
        SYS_GetEditBox(gQBar->labels[1], second, sizeof second);
        EXPECT_STREQ(first, "First radius");
        EXPECT_STREQ(second, "Second radius");
    });
    TypeFields(0, {"0.5", "0.5"});
    long commands = 0;
    Step([&] { commands = undo->UndoCount(); });
    ClickAt({{[this] { return NearEdge(); }}});
    SolidClass* blend = nullptr;
    Step([&] {
        const std::vector<SolidClass*> made = Live(235);
        ASSERT_EQ(made.size(), 1u) << "the click made a blend";
        long blends = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            blends += e->Data()->m_flags.subtype == 235 ? 1 : 0;
        EXPECT_EQ(blends, 1) << "and no other, not even a failed one";
        blend = made[0];
        EXPECT_NEAR(Volume(blend), kRounded05, 1e-6);
        EXPECT_EQ(blend->data.S1, 4);
        EXPECT_EQ(blend->data.D1, 0.5);
        EXPECT_NE(block->m_flags.membership, 0) << "the block is hidden";
        EXPECT_EQ(blend->m_flags.membership, 0);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1159));
        EXPECT_EQ(QBAR_ModifyEnt(1), blend);
        ASSERT_EQ(blend->MiscCount(), 1);
        const long edge = blend->MiscAt(0)->Id;
        Pt3D start, end, d0, d1;
        double length = 0;
        long type = 0, count = 0;
        ASSERT_EQ(GEI_EdgeProperties(block, edge, &type, &start, &end, &d0, &d1, &length, &count),
                  1);
        EXPECT_NEAR(std::fabs(end.z - start.z), 4, 1e-9) << "the vertical edge";
        // Picked a quarter up the edge: the radii run from its start as typed.
        EXPECT_EQ(blend->MiscAt(0)->F1, start.z < end.z ? 0 : 1);
        long f1 = 0, f2 = 0;
        ASSERT_EQ(GEI_GetFaceFromEdge(block, edge, &f1, &f2), 1);
        EXPECT_EQ(blend->MiscAt(0)->N3, f1);
        EXPECT_EQ(blend->MiscAt(0)->N4, f2);
        commands = undo->UndoCount();
    });
    TypeFields(0, {"0.25", "0.25"});
    Step([&] {
        ASSERT_EQ(Live(235).size(), 1u) << "Return changed the blend";
        EXPECT_NEAR(Volume(blend), kRounded025, 1e-6);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(3055));
    });
    Undo();
    Step([&] {
        ASSERT_EQ(Live(235).size(), 1u);
        EXPECT_NEAR(Volume(blend), kRounded05, 1e-6) << "Ctrl+Z took the radii back";
        EXPECT_NE(block->m_flags.membership, 0);
        // The blend's top face is the block's: its fields are the block's.
        const long top = TopFace(blend);
        ASSERT_GT(top, 0);
        gSelect->DeSelect(0);
        gSelect->SelectOne(blend, 1, 1, 0);
        ASSERT_GT(gSelect->count, 0);
        ENTSEL_AddPId(&gSelect->records[0], blend, top, Pt3D(), nullptr, 6);
        SOLIDUIO_Quickbar(blend);
        ASSERT_TRUE(gQBar->active);
        EXPECT_EQ(gQBar->values[0], 2.0);
        EXPECT_EQ(gQBar->values[1], 3.0);
        EXPECT_EQ(gQBar->values[2], 4.0);
        commands = undo->UndoCount();
    });
    TypeFields(2, {"6"});
    Step([&] {
        EXPECT_EQ(block->data.D3, 6.0);
        EXPECT_NEAR(Volume(blend), kTall, 1e-6) << "the blend followed its block";
        EXPECT_EQ(undo->UndoCount(), commands + 1) << "in one undo step";
        const long edge = blend->MiscAt(0)->Id;
        const SolidMiscClass record = *blend->MiscAt(0);
        for (auto [path, mode] : {std::pair<std::string, char>{bin, 2}, {text, 1}}) {
            SCOPED_TRACE(path);
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            const std::vector<SolidClass*> read = Live(235);
            ASSERT_EQ(read.size(), 1u);
            SolidClass* back = read[0];
            if (!back->data.Body) {
                EXPECT_EQ(back->Regen(), 1);
            }
            EXPECT_NEAR(Volume(back), kTall, 1e-6);
            ASSERT_EQ(back->MiscCount(), 1);
            EXPECT_EQ(back->MiscAt(0)->Id, edge);
            EXPECT_EQ(back->MiscAt(0)->N3, record.N3);
            EXPECT_EQ(back->MiscAt(0)->N4, record.N4);
            EXPECT_EQ(back->MiscAt(0)->V1, record.V1);
            EXPECT_EQ(back->MiscAt(0)->V2, record.V2);
            EXPECT_EQ(back->MiscAt(0)->F1, record.F1);
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
}

// Ctrl+Z takes a new blend away and shows the block; Ctrl+Y gives the blend back.
TEST_F(BlendToolsApp, ABlendUndoneComesBackWithRedo) {
    MakeBlock();
    Choose(features_popup, 2, 0);
    TypeFields(0, {"0.5", "0.5"});
    ClickAt({{[this] { return NearEdge(); }}});
    Step([&] { ASSERT_EQ(Live(235).size(), 1u) << "the click made a blend"; });
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(235).empty());
        EXPECT_EQ(block->m_flags.membership, 0) << "the block is shown again";
        EXPECT_NE(RedoItem().find(SS_Text(1159)), std::string::npos) << "Redo offers the blend";
    });
    Redo();
    Step([&] {
        const std::vector<SolidClass*> made = Live(235);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Volume(made[0]), kRounded05, 1e-6);
        EXPECT_NE(block->m_flags.membership, 0) << "the block is hidden again";
        EXPECT_EQ(TopUndo(), SS_Text(1159));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BlendToolsApp, AChamferOfABlockEdgeFlipsWithTwoOptionTapsEachOneUndoStep) {
    MakeBlock();
    Step([] {
        solids.gVarChamferType = 0;
        // Equal legs: lengths that differ vary along the edge, which the modeler does not do.
        solids.gChamfer1 = 0.5;
        solids.gChamfer2 = 0.5;
    });
    Choose(features_popup, 2, 1);
    ClickAt({{[this] { return NearEdge(); }}});
    SolidClass* chamfer = nullptr;
    long commands = 0;
    Step([&] {
        EXPECT_EQ(solids.gChamferType, 256) << "the first run's kind";
        const std::vector<SolidClass*> made = Live(176);
        ASSERT_EQ(made.size(), 1u) << "the click made a chamfer";
        chamfer = made[0];
        EXPECT_EQ(chamfer->data.S1, 4);
        EXPECT_EQ(chamfer->data.D7, 0.0);
        EXPECT_NE(block->m_flags.membership, 0);
        // A bevel of legs 0.5 along the edge of length 4.
        EXPECT_NEAR(Volume(chamfer), 23.5, 1e-6);
        commands = undo->UndoCount();
    });
    for (double expected : {1.0, 0.0}) {
        OptionTap();
        Step([&, expected] {
            ASSERT_NE(chamfer, nullptr);
            EXPECT_EQ(chamfer->data.D7, expected);
            EXPECT_EQ(undo->UndoCount(), ++commands) << "each tap one undo step";
            EXPECT_NEAR(Volume(chamfer), 23.5, 1e-6);
        });
    }
    Undo();
    Step([&] { EXPECT_EQ(chamfer->data.D7, 1.0) << "Ctrl+Z took the second flip back"; });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// A chamfer whose legs run from 0.2 to 0.4, picked on the top rim of a block whose corner edge
// is rounded, runs along the rim's tangent chain (straight, round, straight) and takes off the
// wedge between: half the leg squared along the chain, on the round a third of the leg nearer
// the axis.
TEST_F(BlendToolsApp, AChamferWhoseLegsVaryRunsAlongTheRimOfARoundedCorner) {
    MakeBlock();
    Choose(features_popup, 2, 0);
    TypeFields(0, {"0.5", "0.5"});
    ClickAt({{[this] { return NearEdge(); }}});
    SolidClass* blend = nullptr;
    Step([&] {
        const std::vector<SolidClass*> made = Live(235);
        ASSERT_EQ(made.size(), 1u) << "the click rounded the corner edge";
        blend = made[0];
        solids.gVarChamferType = 0;
        solids.gChamfer1 = 0.2;
        solids.gChamfer2 = 0.4;
        // Room above the block's top for the click on its rim.
        curDrawView->UpdateExtents(lo - Pt3D(4, 4, 4), hi + Pt3D(4, 4, 4));
        ENTLIST_UpdateWindowExtents(1);
    });
    Choose(features_popup, 2, 1);
    // The middle of the top front edge, which ends at the round.
    ClickAt({{[this] { return Pt3D(lo.x + 0.75, lo.y, hi.z); }}});
    Step([&] {
        EXPECT_EQ(solids.gChamferType, 256);
        const std::vector<SolidClass*> made = Live(176);
        ASSERT_EQ(made.size(), 1u) << "the click made a chamfer";
        SolidClass* chamfer = made[0];
        ASSERT_EQ(chamfer->MiscCount(), 1);
        const SolidMiscClass& record = *chamfer->MiscAt(0);
        Pt3D start, end, d0, d1;
        double length = 0;
        long type = 0, count = 0;
        ASSERT_EQ(
            GEI_EdgeProperties(blend, record.Id, &type, &start, &end, &d0, &d1, &length, &count),
            1);
        ASSERT_NEAR(length, 1.5, 1e-6) << "the top front edge";
        // The chain runs the way the picked edge does, from the front's far end to the right's
        // or back; a flipped edge's legs run from 0.4 to 0.2.
        const bool flipped = (record.F2 != 0) != (chamfer->data.D7 != 0.0);
        const bool towards_round = start.x < end.x;
        const double r = 0.5, arc = std::numbers::pi / 2 * r;
        const double runs[3] = {towards_round ? 1.5 : 2.5, arc, towards_round ? 2.5 : 1.5};
        const double total = runs[0] + runs[1] + runs[2];
        const double first = flipped ? 0.4 : 0.2, last = flipped ? 0.2 : 0.4;
        double wedge = 0;
        const int steps = 3000;
        for (int i = 0; i < steps; ++i) {
            const double s = (i + 0.5) * total / steps;
            const double d = first + (last - first) * s / total;
            const bool on_round = s > runs[0] && s < runs[0] + arc;
            wedge += 0.5 * d * d * (on_round ? 1 - d / (3 * r) : 1) * total / steps;
        }
        EXPECT_NEAR(Volume(chamfer), kRounded05 - wedge, 2e-3 * wedge);
        EXPECT_NE(blend->m_flags.membership, 0) << "the rounded block is hidden";
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// A constant-radius blend whose rounds of the corner edge and the top front edge meet at the
// block's corner (as drawings hold them: the blend tool's own blends run between two radii, so
// the second edge and the constant kind are recorded here) takes a setback typed in its quick bar:
// the corner is cut back by as much and covered by a patch, in one undo step, and the body stays
// sound, losing less than the setback's ball there.
TEST_F(BlendToolsApp, ASetbackTypedInTheBlendsQuickBarCoversTheCornerWhereItsRoundsMeet) {
    MakeBlock();
    Choose(features_popup, 2, 0);
    TypeFields(0, {"0.5", "0.5"});
    ClickAt({{[this] { return NearEdge(); }}});
    SolidClass* blend = nullptr;
    double without = 0;
    long commands = 0;
    Step([&] {
        const std::vector<SolidClass*> made = Live(235);
        ASSERT_EQ(made.size(), 1u) << "the click rounded the corner edge";
        blend = made[0];
        // The top front edge ends where the corner edge does.
        ENTITY_LIST edges;
        api_get_edges(block->data.Body, edges);
        long top_front = -1;
        for (int i = 0; i < edges.count(); ++i) {
            const long id = GEI_GetId(edges[i]);
            Pt3D start, end, d0, d1;
            double length = 0;
            long type = 0, count = 0;
            if (GEI_EdgeProperties(block, id, &type, &start, &end, &d0, &d1, &length, &count) &&
                std::fabs(start.z - hi.z) < 1e-9 && std::fabs(end.z - hi.z) < 1e-9 &&
                std::fabs(start.y - lo.y) < 1e-9 && std::fabs(end.y - lo.y) < 1e-9)
                top_front = id;
        }
        ASSERT_NE(top_front, -1);
        long f1 = 0, f2 = 0;
        ASSERT_EQ(GEI_GetFaceFromEdge(block, top_front, &f1, &f2), 1);
        BlendSolidClass::SetEdgeProperties(*blend, top_front, f1, f2, 0.5, 1);
        blend->data.S1 = 0;
        ASSERT_EQ(blend->Regen(), 1);
        without = Volume(blend);
        gSelect->DeSelect(0);
        gSelect->SelectOne(blend, 1, 1, 0);
        SOLIDUIO_Quickbar(blend);
        ASSERT_TRUE(gQBar && gQBar->active);
        char second[256] = {};
        SYS_GetEditBox(gQBar->labels[1], second, sizeof second);
        EXPECT_EQ(std::string(second), SS_Text(2455));
        commands = undo->UndoCount();
    });
    TypeFields(0, {"0.5", "1"});
    Step([&] {
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(blend->data.D2, 1.0);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_TRUE(boxes.empty()) << boxes.front().text;
        ENTITY_LIST problems;
        ASSERT_TRUE(api_check_entity(blend->data.Body, problems).ok());
        EXPECT_EQ(problems.count(), 0);
        EXPECT_LT(Volume(blend), without);
        EXPECT_GT(Volume(blend), without - std::numbers::pi / 6);
    });
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BlendToolsApp, AnOptionTapInTheFixedWidthBlendOpensTheAdvancedOptions) {
    std::vector<short> shown;
    DLG_AdvBlendOptsResponderSlot() = [&](short kind, AdvBlendOptions& v) {
        shown.push_back(kind);
        v.tangents = 0;
        v.orientation = 1;
        v.featuresInside = 1;
        return short(1);
    };
    Step([] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        solids.gVarFilletType = 3;
        gOrientation = 0;
    });
    Choose(features_popup, 2, 0);
    Step([] {
        EXPECT_EQ(gGetTangents, 1) << "the tool starts with the tangent chain";
        EXPECT_EQ(gFeaturesInside, 0);
    });
    OptionTap();
    Step([&] {
        EXPECT_EQ(shown, std::vector<short>{0}) << "the blend options, once";
        EXPECT_EQ(gGetTangents, 0);
        EXPECT_EQ(gOrientation, 1);
        EXPECT_EQ(gFeaturesInside, 1);
        gOrientation = 0;
        solids.gVarFilletType = 0;
    });
    EXPECT_EQ(Run(), 0);
    DLG_AdvBlendOptsResponderSlot() = nullptr;
}

} // namespace
