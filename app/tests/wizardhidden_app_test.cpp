// The drawing wizard's views of a solid with a history, in the running application: a block less
// a cylinder, the hole's rims blended (the bottom, the top or both), the block made taller on its
// Edit Object page. Each view's lines hold the edges Open CASCADE's exact hidden-line removal
// sees, top and bottom edges among them (the views show what is seen, not what is hidden).
#include "app/tests/solidpages_app.h"

#include "foundation/kernel/testing/hlr_oracle.h"
#include "interaction/dialogs/drawwizdlg.h"
#include "interaction/drawingviews/auxviewtools.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/popup.h"
#include "model/drafting/auxview.h"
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
    // Each view's lines lie in its frame and hold the body's top and bottom edges (at z = 0 and
    // z = height), the bottom ones in the views from the side.
    void ExpectViewsInTheirFrames(double height) {
        Step([height] {
            const std::vector<AuxViewClass*> views = Views();
            ASSERT_EQ(views.size(), 3u);
            for (AuxViewClass* v : views) {
                SCOPED_TRACE(v->OwnView()->name);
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
                EXPECT_GT(top, 0) << "the top edges";
                if (std::fabs(v->OwnView()->viewNorm.z) < 0.5) {
                    EXPECT_GT(bottom, 0) << "the bottom edges";
                }
            }
            WINDOW_SetFileChanged(0);
        });
    }
    SolidClass* block = nullptr;
    SolidClass* blend = nullptr;
    size_t blendFaces = 0;
    // The segments of a view's lines (model points, in pairs for a segment-pairs line).
    struct Segment {
        Pt3D a, b;
    };
    static std::vector<Segment> Segments(AuxViewClass* view) {
        std::vector<Segment> out;
        kvoList lines;
        view->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        for (long i = 0; i < lines.Qty(); ++i) {
            auto* e = static_cast<EntData*>(lines.Data(i));
            if (!e || e->m_flags.type != ENT_LINE || !e->m_pts) continue;
            for (long k = 0; k + 1 < e->NumDefPts; k += 2)
                out.push_back({e->m_pts[k], e->m_pts[k + 1]});
        }
        return out;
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
        const std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 3u);
        auto* body = static_cast<BODY*>(GEI_GetEntity(blend));
        ASSERT_NE(body, nullptr);
        for (AuxViewClass* v : views) {
            SCOPED_TRACE(v->OwnView()->name);
            const Pt3D d = v->OwnView()->viewNorm;
            double seen = 0, top = 0, bottom = 0;
            for (const Segment& s : Segments(v)) {
                const Pt3D e = s.b - s.a;
                const double along = e.x * d.x + e.y * d.y + e.z * d.z;
                seen += std::sqrt(std::max(0.0, e.x * e.x + e.y * e.y + e.z * e.z - along * along));
                if (std::fabs(s.a.z - 3) < 1e-6 && std::fabs(s.b.z - 3) < 1e-6) ++top;
                if (std::fabs(s.a.z) < 1e-6 && std::fabs(s.b.z) < 1e-6) ++bottom;
            }
            const OracleHiddenLengths want = oracle_hidden_lengths(body, -d.x, -d.y, -d.z);
            ASSERT_TRUE(want.done);
            // The sharp edges: the exact removal takes the blend's outline inside the block for
            // seen from the side. The facets stand a little inside the round faces. A round seen
            // from above adds its edge on the top face (the one on the hole's wall falls on the
            // hole's outline).
            EXPECT_GE(seen, want.sharp * (1 - 2e-3));
            EXPECT_LE(seen, (want.sharp + want.smooth) * (1 + 2e-3));
            if (want.smooth == 0) {
                EXPECT_NEAR(seen, want.sharp, 2e-3 * want.sharp);
            }
            EXPECT_GT(want.hidden, 0) << "the hole, which these views leave out";
            EXPECT_GT(top, 0) << "the top edges";
            if (std::fabs(d.z) < 0.5) {
                EXPECT_GT(bottom, 0) << "the bottom edges";
            }
        }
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
