// The drawing wizard's views of a solid with a history, in the running application: a block less
// a cylinder, the hole's rim blended, the block made taller on its Edit Object page. Each view's
// lines hold the edges Open CASCADE's exact hidden-line removal sees, top and bottom edges among
// them (the views show what is seen, not what is hidden).
#include "app/tests/solidpages_app.h"

#include "modeling/acis/kernel/testing/hlr_oracle.h"
#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/cad_entities/solids/solidbooluio.h"
#include "modeling/dialogs/drawwizdlg.h"
#include "modeling/drafting/auxview.h"
#include "modeling/drafting/auxview/auxviewtools.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/kvoevent.h"
#include "modeling/ui/popup.h"

#include <cmath>
#include <cstdlib>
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
    // The history: a 4 x 3 x 2 block less an upright cylinder of radius 0.75, the hole's rim on
    // the bottom face blended by 0.2, then the block made `height` high on its Edit Object page.
    void BlendedHoleMadeTaller(const char* height) {
        Step([this] {
            undo->InitList("Draw", 1);
            block = new BlockClass(Pt3D(0, 0, 0), 4, 3, 2);
            thelist->Insert(block);
            ASSERT_EQ(block->Regen(), 1);
            block->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            auto* cylinder = new CylinderClass(Pt3D(0, 0, -1), 0.75, 0.75, 4);
            thelist->Insert(cylinder);
            ASSERT_EQ(cylinder->Regen(), 1);
            ASSERT_TRUE(SOLIDU_Subtract(block, {cylinder}, false));
            const std::vector<SolidClass*> holed = Live(201);
            ASSERT_EQ(holed.size(), 1u);
            auto* body = static_cast<BODY*>(GEI_GetEntity(holed[0]));
            EDGE* rim = nullptr;
            for (ENTITY* e : gei_test::Edges(body)) {
                auto* edge = static_cast<EDGE*>(e);
                SPAposition s = edge->start_pos();
                if (body->transform()) s = s * *body->transform();
                if (std::fabs(s.z()) < 1e-6 && std::hypot(s.x(), s.y()) < 0.8) rim = edge;
            }
            ASSERT_NE(rim, nullptr);
            undo->InitList("Fillet", 1);
            blend = new SolidClass;
            blend->m_flags.SetSubType(235);
            thelist->Insert(blend);
            LINK_AddPCLink(holed[0], blend, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
            SolidMiscClass m;
            m.Id = GEI_GetId(rim);
            ASSERT_EQ(FacesFromEdge(rim, &m.N3, &m.N4), 1);
            m.V1 = 0.2;
            blend->AddMisc(m);
            ASSERT_EQ(blend->Regen(), 1);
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
        });
    }
    SolidClass* block = nullptr;
    SolidClass* blend = nullptr;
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

TEST_F(WizardHiddenApp, TheViewsOfABlendedHoleMadeTallerShowWhatTheExactRemovalSees) {
    BlendedHoleMadeTaller("3");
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
            // seen from the side. The facets stand a little inside the round faces.
            EXPECT_NEAR(seen, want.sharp, 2e-3 * want.sharp);
            EXPECT_GT(want.hidden, 0) << "the hole, which these views leave out";
            EXPECT_GT(top, 0) << "the top edges";
            if (std::fabs(d.z) < 0.5) EXPECT_GT(bottom, 0) << "the bottom edges";
        }
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

// Made 5 high, the block is taller than the layout's frames at the wizard's scale of 1: each
// view shows what lies in its frame, so the top and bottom edges fall outside it. Zoom Extents
// scales each view to its frame, and the whole body shows with its top and bottom edges.
TEST_F(WizardHiddenApp, ABodyTallerThanItsFramesFitsThemWithZoomExtents) {
    BlendedHoleMadeTaller("5");
    Wizard(blend, true);
    Step([&] {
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
                if (std::fabs(s.a.z - 5) < 1e-6 && std::fabs(s.b.z - 5) < 1e-6) ++top;
                if (std::fabs(s.a.z) < 1e-6 && std::fabs(s.b.z) < 1e-6) ++bottom;
            }
            EXPECT_GT(top, 0) << "the top edges";
            if (std::fabs(v->OwnView()->viewNorm.z) < 0.5)
                EXPECT_GT(bottom, 0) << "the bottom edges";
        }
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
}

} // namespace
