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
#include "modeling/ui/popup.h"

#include <cmath>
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
    // The wizard on the selected solid (read when the step runs), confirmed as it opens.
    void Wizard(SolidClass* const& solid) {
        Step([&solid] {
            SelectOnly({solid});
            DLG_DrawWizResponderSlot() = [](kvoDrawWizDlgC& d) {
                kvoEventDlg shown(257);
                kvoDialog::SysDispatchEvent(&d, kvoDrawWizDlgC::kDialog, shown);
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
    SolidClass* block = nullptr;
    SolidClass* blend = nullptr;
    Step([&] {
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
        // The hole's rim on the block's bottom face, blended.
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
    // The block 3 high on its page.
    WindowItem18();
    Step([&] {
        ASSERT_TRUE(HasTab(27));
        Palette()->getTabPageMgr()->SetCurTab(27u);
        PostTyping(1050, "3");
    });
    Apply();
    Step([&] {
        ASSERT_TRUE(boxes.empty()) << boxes.front().text;
        ASSERT_NEAR(block->data.D3, 3, 1e-12);
    });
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

} // namespace
