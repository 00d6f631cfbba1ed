// The drawing wizard's views of a solid with a history, in the running application: a block less
// a cylinder, the hole's rims blended (the bottom, the top or both), the block made taller on its
// Edit Object page; a block with one upright edge blended. Each view's lines are what Open
// CASCADE's exact hidden-line removal sees, top and bottom edges among them, and its hidden
// edges dashed; the sheet has an isometric view besides the front, top and right ones.
#include "app/tests/solidpages_app.h"

#include "foundation/kernel/testing/hlr_oracle.h"
#include "interaction/dialogs/drawwizdlg.h"
#include "interaction/drawingviews/auxviewtools.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/popup.h"
#include "model/annotations/linefonts.h"
#include "model/curves/circle.h"
#include "model/drafting/auxview.h"
#include "model/filemgr/native_save.h"
#include "model/solids/primitives.h"
#include "tools/solids/solidbooluio.h"

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}

namespace {

using namespace solidpages_app;

class WizardHiddenApp : public SolidPagesApp {
protected:
    void TearDown() override {
        DLG_DrawWizResponderSlot() = nullptr;
        SolidPagesApp::TearDown();
    }
    static std::vector<AuxViewClass*> Views() {
        std::vector<AuxViewClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (AuxViewClass* v = AUXVIEW_Cast(e->Data()); v && !v->m_flags.deleted)
                out.push_back(v);
        return out;
    }
    // The wizard on the selected solid (read when the step runs), confirmed as it opens, with
    // its Zoom Extents ticked when asked.
    void Wizard(SolidClass* const& solid, bool zoom = false) {
        Step([&solid, zoom] {
            SelectOnly({solid});
            DLG_DrawWizResponderSlot() = [zoom](kvoDrawWizDlgC& d) {
                kvoEventDlg shown(257);
                kvoDialog::SysDispatchEvent(&d, kvoDrawWizDlgC::kDialog, shown);
                if (zoom) {
                    d.ZoomBox()->SetChecked(1);
                    kvoEventCheckBtn ticked(0x600, d.ZoomBox());
                    kvoDialog::SysDispatchEvent(&d, kvoDrawWizDlgC::kZoomExtents, ticked);
                }
                kvoEventPushBtn ok(0x500);
                kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
                return short(d.IsDone() ? 1 : 0);
            };
            globals->m_menuId = kDrawingViewToolsMenu;
            globals->m_menuItem = 0;
            POPUP_SetCurOption(kDrawingViewToolsMenu, 0);
            NewOption = 1;
        });
    }
    // The history: a 4 x 3 x 2 block less an upright cylinder of radius 0.75 from z = -1 up
    // `length`, the hole's rims at the heights `rims` (0 the bottom, 2 the top) blended by 0.2,
    // then the block made `height` high on its Edit Object page.
    void BlendedHoleMadeTaller(const char* height, std::vector<double> rims = {0},
                               double length = 4) {
        Step([this, rims, length] {
            undo->InitList("Draw", 1);
            block = new BlockClass(Pt3D(0, 0, 0), 4, 3, 2);
            thelist->Insert(block);
            ASSERT_EQ(block->Regen(), 1);
            block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            auto* cylinder = new CylinderClass(Pt3D(0, 0, -1), 0.75, 0.75, length);
            thelist->Insert(cylinder);
            ASSERT_EQ(cylinder->Regen(), 1);
            ASSERT_TRUE(SOLIDU_Subtract(block, {cylinder}, false));
            const std::vector<SolidClass*> holed = Live(201);
            ASSERT_EQ(holed.size(), 1u);
            auto* body = static_cast<BODY*>(GEI_GetEntity(holed[0]));
            undo->InitList("Fillet", 1);
            blend = new SolidClass;
            blend->m_flags.SetSubType(235);
            thelist->Insert(blend);
            LINK_AddPCLink(holed[0], blend, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
            for (double z : rims) {
                EDGE* rim = nullptr;
                for (ENTITY* e : gei_test::Edges(body)) {
                    auto* edge = static_cast<EDGE*>(e);
                    SPAposition s = edge->start_pos();
                    if (body->transform()) s = s * *body->transform();
                    if (std::fabs(s.z() - z) < 1e-6 && std::hypot(s.x(), s.y()) < 0.8) rim = edge;
                }
                ASSERT_NE(rim, nullptr) << "the rim at z = " << z;
                SolidMiscClass m;
                m.Id = GEI_GetId(rim);
                ASSERT_EQ(FacesFromEdge(rim, &m.N3, &m.N4), 1);
                m.V1 = 0.2;
                blend->AddMisc(m);
            }
            ASSERT_EQ(blend->Regen(), 1);
            blendFaces = gei_test::Faces(GEI_GetEntity(blend)).size();
            blend->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            holed[0]->m_flags.membership = 1;
            ENTLIST_UpdateWindowExtents(1);
            SelectOnly({block});
        });
        WindowItem18();
        Step([this, height] {
            ASSERT_TRUE(HasTab(27));
            Palette()->getTabPageMgr()->SetCurTab(27u);
            PostTyping(1050, height);
        });
        Apply();
        Step([this, height] {
            ASSERT_TRUE(boxes.empty()) << boxes.front().text;
            ASSERT_NEAR(block->data.D3, std::atof(height), 1e-12);
            // The round faces still there, where the rims now are (a hole the block outgrew
            // has a floor besides).
            EXPECT_EQ(blend->data.Status, 0);
            EXPECT_GE(gei_test::Faces(GEI_GetEntity(blend)).size(), blendFaces);
        });
    }
    // Each view's lines (of the views along an axis only, when asked) lie in its frame and, seen
    // from the side, hold the body's top and bottom edges (at z = 0 and z = height; the drawing
    // plane keeps the heights there).
    void ExpectViewsInTheirFrames(double height, bool axesOnly = false) {
        Step([height, axesOnly] {
            const std::vector<AuxViewClass*> views = Views();
            ASSERT_EQ(views.size(), 4u);
            for (AuxViewClass* v : views) {
                SCOPED_TRACE(v->OwnView()->name);
                const Pt3D n = v->OwnView()->viewNorm;
                if (axesOnly && std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)}) < 0.999)
                    continue;
                Matrix4 m;
                ASSERT_TRUE(AUXVIEW_ModelToSheet(v, &m));
                const double x0 = std::min(v->m_pts[0].x, v->m_pts[1].x),
                             x1 = std::max(v->m_pts[0].x, v->m_pts[1].x),
                             y0 = std::min(v->m_pts[0].y, v->m_pts[1].y),
                             y1 = std::max(v->m_pts[0].y, v->m_pts[1].y);
                double top = 0, bottom = 0;
                for (const Segment& s : Segments(v)) {
                    for (Pt3D q : {s.a * m, s.b * m}) {
                        EXPECT_GE(q.x, x0 - 1e-9);
                        EXPECT_LE(q.x, x1 + 1e-9);
                        EXPECT_GE(q.y, y0 - 1e-9);
                        EXPECT_LE(q.y, y1 + 1e-9);
                    }
                    if (std::fabs(s.a.z - height) < 1e-6 && std::fabs(s.b.z - height) < 1e-6) ++top;
                    if (std::fabs(s.a.z) < 1e-6 && std::fabs(s.b.z) < 1e-6) ++bottom;
                }
                const Pt3D d = v->OwnView()->viewNorm;
                if (std::fabs(d.z) < 1e-6) {
                    EXPECT_GT(top, 0) << "the top edges";
                    EXPECT_GT(bottom, 0) << "the bottom edges";
                }
            }
            WINDOW_SetFileChanged(0);
        });
    }
    // A 4 x 3 x 2 block, its upright edge furthest out along x and y blended by 0.5.
    void BlockWithOneUprightEdgeBlended() {
        Step([this] {
            undo->InitList("Draw", 1);
            block = new BlockClass(Pt3D(0, 0, 0), 4, 3, 2);
            thelist->Insert(block);
            ASSERT_EQ(block->Regen(), 1);
            block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            auto* body = static_cast<BODY*>(GEI_GetEntity(block));
            ASSERT_NE(body, nullptr);
            // The upright edge furthest out along x + y.
            EDGE* upright = nullptr;
            double best = -1e300;
            for (ENTITY* e : gei_test::Edges(body)) {
                auto* edge = static_cast<EDGE*>(e);
                SPAposition a = edge->start_pos(), b = edge->end_pos();
                if (body->transform()) a = a * *body->transform(), b = b * *body->transform();
                if (std::fabs(a.x() - b.x()) > 1e-6 || std::fabs(a.y() - b.y()) > 1e-6) continue;
                if (a.x() + a.y() > best) best = a.x() + a.y(), upright = edge;
            }
            ASSERT_NE(upright, nullptr);
            undo->InitList("Fillet", 1);
            blend = new SolidClass;
            blend->m_flags.SetSubType(235);
            thelist->Insert(blend);
            LINK_AddPCLink(block, blend, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
            SolidMiscClass m;
            m.Id = GEI_GetId(upright);
            ASSERT_EQ(FacesFromEdge(upright, &m.N3, &m.N4), 1);
            m.V1 = 0.5;
            blend->AddMisc(m);
            ASSERT_EQ(blend->Regen(), 1);
            blend->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            block->m_flags.membership = 1;
            ENTLIST_UpdateWindowExtents(1);
        });
    }
    SolidClass* block = nullptr;
    SolidClass* blend = nullptr;
    size_t blendFaces = 0;
    // The straight pieces of a view's lines in model points: a line's ends, the pairs of a
    // segment-pairs line, an arc or circle in short chords; hidden ones in the hidden font.
    struct Segment {
        Pt3D a, b;
        bool hidden = false;
    };
    static std::vector<Segment> Segments(AuxViewClass* view) {
        std::vector<Segment> out;
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        for (long i = 0; i < lines.Qty(); ++i) {
            auto* e = static_cast<EntData*>(lines.Data(i));
            if (!e || !e->m_pts) continue;
            const bool hidden =
                LFM_Hidden_ID >= 0 && e->m_flags.pen.GetLineStyle() == LFM_Hidden_ID;
            if (e->m_flags.type == ENT_LINE) {
                for (long k = 0; k + 1 < e->NumDefPts; k += 2)
                    out.push_back({e->m_pts[k], e->m_pts[k + 1], hidden});
            } else if (auto* c = dynamic_cast<CircleClass*>(e)) {
                constexpr int kChords = 512;
                for (int k = 0; k < kChords; ++k)
                    out.push_back({c->CalcOnePoint(double(k) / kChords),
                                   c->CalcOnePoint(double(k + 1) / kChords), hidden});
            }
        }
        return out;
    }
    // The drawn length of the pieces seen (or hidden) along d.
    static double Drawn(const std::vector<Segment>& pieces, const Pt3D& d, bool hidden) {
        double sum = 0;
        for (const Segment& s : pieces) {
            if (s.hidden != hidden) continue;
            const Pt3D e = s.b - s.a;
            const double along = e.x * d.x + e.y * d.y + e.z * d.z;
            sum += std::sqrt(std::max(0.0, e.x * e.x + e.y * e.y + e.z * e.z - along * along));
        }
        return sum;
    }
    // Each view against the exact removal: what is seen, and hidden edges dashed (some of them
    // lie under seen ones and are left out).
    static void ExpectTheExactRemoval(SolidClass* solid) {
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 4u) << "front, top, right and isometric";
        auto* body = static_cast<BODY*>(GEI_GetEntity(solid));
        ASSERT_NE(body, nullptr);
        for (AuxViewClass* v : views) {
            SCOPED_TRACE(v->OwnView()->name);
            const Pt3D d = v->OwnView()->viewNorm;
            const std::vector<Segment> pieces = Segments(v);
            const OracleHiddenLengths want = oracle_hidden_lengths(body, -d.x, -d.y, -d.z);
            ASSERT_TRUE(want.done);
            EXPECT_NEAR(Drawn(pieces, d, false), want.visible, 2e-4 * want.visible);
            const double hidden = Drawn(pieces, d, true);
            EXPECT_LE(hidden, want.hidden * (1 + 2e-4));
            if (want.hidden > 0) {
                EXPECT_GT(hidden, 0) << "hidden edges dashed";
            }
        }
    }
};

// The rims blended: the bottom one, the top one (which, made 3 high, the block's top meets where
// the cylinder ends) and both.
struct Rims {
    const char* name;
    std::vector<double> heights;
};
void PrintTo(const Rims& rims, std::ostream* os) {
    *os << rims.name;
}
const Rims kRims[] = {{"bottom", {0}}, {"top", {2}}, {"both", {0, 2}}};

class WizardHiddenRims : public WizardHiddenApp, public ::testing::WithParamInterface<Rims> {};

TEST_P(WizardHiddenRims, TheViewsOfABlendedHoleMadeTallerShowWhatTheExactRemovalSees) {
    BlendedHoleMadeTaller("3", GetParam().heights);
    Wizard(blend);
    Step([&] {
        ExpectTheExactRemoval(blend);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// A plain block with one upright edge blended: every view, the isometric one too, shows what the
// exact removal sees inside its frame, the blend's arc within the block's outline and the far
// edges dashed.
TEST_F(WizardHiddenApp, ABlockWithOneUprightEdgeBlendedShowsItsRoundAndItsHiddenEdges) {
    BlockWithOneUprightEdgeBlended();
    Wizard(blend);
    Step([&] {
        ExpectTheExactRemoval(blend);
        // Seen from above, everything lies over the block.
        block->CalcExtents(17);
        ASSERT_NE(block->m_extents, nullptr);
        const Pt3D lo = block->m_extents->modelMin, hi = block->m_extents->modelMax;
        for (AuxViewClass* v : Views()) {
            if (v->OwnView()->viewNorm.z > -0.999) continue;
            for (const Segment& p : Segments(v))
                for (Pt3D q : {p.a, p.b}) {
                    EXPECT_GE(q.x, lo.x - 1e-6);
                    EXPECT_LE(q.x, hi.x + 1e-6);
                    EXPECT_GE(q.y, lo.y - 1e-6);
                    EXPECT_LE(q.y, hi.y + 1e-6);
                }
        }
    });
    // The isometric view is larger than its frame at the layout's scale.
    ExpectViewsInTheirFrames(2, true);
    ASSERT_EQ(Run(), 0);
}

// The journeys' drawing of the block with one upright edge blended, in the binary form
// (QM_UPDATE_GOLDEN writes it anew): the kept file opens with the blend, seen from above.
TEST_F(WizardHiddenApp, TheJourneysFilletedBlockDrawingOpensWithItsBlend) {
    const std::string kept = std::string(QM_JOURNEY_DATA) + "/filletedblock.vq3";
    if (std::getenv("QM_UPDATE_GOLDEN")) {
        BlockWithOneUprightEdgeBlended();
        Step([kept] {
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
            WINDOW_SetFileChanged(0);
        });
        ASSERT_EQ(Run(), 0);
        script.steps.clear();
    }
    Step([kept] {
        FILE_LoadCmdLineFile(QM_JOURNEY_DATA, "filletedblock.vq3", 0);
        long blends = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && !e->m_flags.deleted && e->m_flags.type == ENT_SOLID &&
                                         e->m_flags.subtype == 235 && e->m_flags.shown &&
                                         !e->m_flags.membership)
                ++blends;
        EXPECT_EQ(blends, 1) << kept;
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Blends, WizardHiddenRims, ::testing::ValuesIn(kRims),
                         [](const ::testing::TestParamInfo<Rims>& info) {
                             return std::string(info.param.name);
                         });

// Made 5 high, the block is taller than the layout's frames at the wizard's scale of 1: each
// view shows what lies in its frame, so the top and bottom edges fall outside it. Zoom Extents
// scales each view to its frame, and the whole body shows with its top and bottom edges.
TEST_F(WizardHiddenApp, ABodyTallerThanItsFramesFitsThemWithZoomExtents) {
    BlendedHoleMadeTaller("5");
    Wizard(blend, true);
    ExpectViewsInTheirFrames(5);
    ASSERT_EQ(Run(), 0);
}

// The same with the hole through the taller block (a cylinder long enough), its rims blended.
TEST_P(WizardHiddenRims, ABodyTallerThanItsFramesFitsThemWithZoomExtents) {
    BlendedHoleMadeTaller("5", GetParam().heights, 7);
    Wizard(blend, true);
    ExpectViewsInTheirFrames(5);
    ASSERT_EQ(Run(), 0);
}

} // namespace
