// The drawing view tools in the running application: Window item 8 shows their palette; the
// Drawing option makes a view from two clicks; a click enters it and a click outside leaves
// it; Edit > Paste of a copied block inside it links the block; the corner tab's pop-up
// centres it as one undo step; dragging the right edge moves the frame horizontally only;
// explode and its undo; "Regen Views" with nothing due; views saved in both forms come back;
// "Model To Sheet" on a missing layout alerts and leaves the drawing as it was; a section of
// mode 1 placed below its parent with its label there, a detail whose scale the quick bar
// sets, Align from the pop-up and the pop-up through a Control click; Properties from the
// pop-up refusing a zero scale and applying as one undo step; the smart and radius dimension
// tools on a view's line of a round model edge; leaving a view wiping its handles; a pasted
// line following its source; Change View's Apply, OK and Cancel.
#include "app/tests/running_app.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/auxpropsdlg.h"
#include "interaction/dialogs/changeviewdlg.h"
#include "interaction/dialogs/drawwizdlg.h"
#include "interaction/drawingviews/auxviewtools.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/menuhelp.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/tball.h"
#include "model/annotations/pict.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/pdf/testing/pdftools.h"
#include "model/filemgr/initable.h"
#include "model/globals/inputslots.h"
#include "model/modeler/gei_binding.h"
#include "model/preferences/prefs.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/renderutils.h"
#include "model/solids/solid.h"
#include "model/surfaces/surf.h"
#include "model/surfaces/tests/station_fixture.h"
#include "model/undo/undo.h"
#include "model/views/testing/view_pixels.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_types.h"
#include "platform/system/sys_windows.h"
#include "platform/system/testing/pdf_pixels.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"
#include "tools/ui/toolsmenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}

namespace {

constexpr short kDrawingOption = 1, kRegenOption = 5, kModelToSheet = 0;
// The File menu's Print Window row (separators count).
constexpr short kPrintWindowRow = 19;
constexpr short kCopyItem = 5, kPasteItem = 7, kWizardItem = 13;

// Text typed into a dialog's field, as the user types it.
void TypeInto(kvoDialog& d, unsigned id, const char* text) {
    kvoControl* c = d.FindCtl(id);
    c->SetText(text);
    c->ClrAPISetText();
    kvoEventEdit typed(0x800, c);
    kvoDialog::SysDispatchEvent(&d, id, typed);
}

class DrawViewToolsApp : public RunningApp {
protected:
    void TearDown() override {
        AUXVIEW_popItemChooser = nullptr;
        DLG_DrawWizResponderSlot() = nullptr;
        RunningApp::TearDown();
    }
    void Click(short x, short y, unsigned short mods = 0) {
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(x, y, mods);
    }
    // Presses at (x, y), moves to (x2, y2) in steps and lets go there.
    void Drag(short x, short y, short x2, short y2, unsigned short mods = 0) {
        SYS_SetCurrentWindow(CurrentId(), 0);
        short gx = x, gy = y, hx = x2, hy = y2;
        SYS_LocalToGlobal(CurrentId(), &gx, &gy);
        SYS_LocalToGlobal(CurrentId(), &hx, &hy);
        script.PostMove(gx, gy, mods);
        script.PostMouseDown(gx, gy, mods);
        for (int i = 1; i <= 4; ++i)
            script.PostMove(short(gx + (hx - gx) * i / 4), short(gy + (hy - gy) * i / 4), mods);
        script.PostMouseUp(hx, hy, mods);
    }
    static void Option(short item) {
        globals->m_menuId = kDrawingViewToolsMenu;
        globals->m_menuItem = item;
        POPUP_SetCurOption(kDrawingViewToolsMenu, item);
        NewOption = 1;
    }
    static std::vector<AuxViewClass*> Views() {
        std::vector<AuxViewClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (AuxViewClass* v = AUXVIEW_Cast(e->Data()); v && !v->m_flags.deleted)
                out.push_back(v);
        return out;
    }
    static SolidClass* Block() {
        BODY* body = nullptr;
        EXPECT_TRUE(api_make_cuboid(4, 2, 1, body).ok());
        auto* block = new SolidClass;
        GEI_AssignBody(block, body, 0);
        thelist->Insert(block);
        block->Regen();
        return block;
    }
    // The window pixel of the edited view that shows the model point p: the one the click's
    // own mapping takes nearest to it.
    static void Pixel(Pt3D const& p, short* x, short* y) {
        ViewClass const* own = globals->m_activeAuxView->OwnView();
        double best = 1e300;
        for (short wx = own->SMinX; wx <= own->SMaxX; ++wx)
            for (short wy = own->SMinY; wy <= own->SMaxY; ++wy) {
                Pt3D m;
                curview->WinToMod(wx, wy, &m.x, &m.y, &m.z);
                Pt3D d = m - p;
                d = d - own->viewNorm *
                            (d.x * own->viewNorm.x + d.y * own->viewNorm.y + d.z * own->viewNorm.z);
                if (d.length() < best) best = d.length(), *x = wx, *y = wy;
            }
    }
    // A cylinder standing on the sheet's work plane (hidden), in a front view three times its
    // size; its rim, a view line of a round edge seen edge-on, and a point of that line clear of
    // the line's own points: the middle of the segment that looks longest from the front.
    void CylinderSeenFromTheFront(LineClass** rim, Pt3D* at) {
        BODY* body = nullptr;
        ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, -1), SPAposition(0, 0, 1), 1, 1, 1,
                                            nullptr, body)
                        .ok());
        auto* cylinder = new SolidClass;
        GEI_AssignBody(cylinder, body, 0);
        thelist->Insert(cylinder);
        cylinder->Regen();
        cylinder->m_flags.shown = 0;
        AuxViewClass* v = AUXVIEW_MakeDrawingView(Model(100, 150), Model(700, 600));
        ASSERT_NE(v, nullptr);
        LINK_AddPCLink(cylinder, v, LINK_AUXVIEW_PARENT, 0, 2);
        v->Data().wireframeMode = v->Data().displayMode = 20;
        v->Data().scale = 3;
        ASSERT_EQ(v->Regen(), 1);
        EntData* e = nullptr;
        for (long n = 1; !*rim && LINK_GetCLink(v->m_links, LINK_AUXVIEW_CHILD, n, &e); ++n)
            if (e && e->m_flags.type == ENT_LINE && e->m_flags.subtype == ENT_SUB_LINE_SEGMENTS &&
                e->NumDefPts >= 2 && AUXVIEW_EdgeType(e, nullptr, nullptr, nullptr, nullptr) == 10)
                *rim = static_cast<LineClass*>(e);
        ASSERT_NE(*rim, nullptr) << "the rim's line";
        double longest = -1;
        for (int32_t k = 0; k + 1 < (*rim)->NumDefPts; k += 2) {
            const Pt3D a = (*rim)->GetPts(k), b = (*rim)->GetPts(k + 1);
            if (std::fabs(b.x - a.x) <= longest) continue;
            longest = std::fabs(b.x - a.x);
            *at = Pt3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        }
        MENU_SetArrowTool();
    }
    static std::string TopUndo() {
        return undo && undo->TopUndoCmd() ? undo->TopUndoCmd()->Name() : "";
    }
};

TEST_F(DrawViewToolsApp, DrawingEnterLeavePasteLinkAndThePopUp) {
    script.waitForSteps = true;
    SolidClass* block = nullptr;
    Step([&] {
        instream_options(kWindowMenu, kDrawingViewsSlot);
        EXPECT_EQ(globals->m_inputWinShown[kDrawingViewsSlot - 1], 1) << "Window item 8";
        PopUpClass* palette = nullptr;
        ASSERT_TRUE(POPUP_GetPopup(kDrawingViewToolsMenu, &palette));
        EXPECT_EQ(palette->GetNumItems(), 6);
        block = Block();
        gSelect->SelectOne(block, 1, 1, 0);
        instream_options(kEditMenu, kCopyItem);
        ASSERT_NE(globals->m_clipboard->GetFirst(), nullptr) << "the block was copied";
        gSelect->DeSelect(1);
        Option(kDrawingOption);
    });
    Step([&] {
        Click(200, 150);
        Click(420, 330);
    });
    Step([&] {
        std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 1u) << "one view from the two corners";
        EXPECT_EQ(views[0]->m_flags.IsSubType(255), kAuxViewModelToSheet);
        EXPECT_EQ(TopUndo(), SS_Text(4564));
        MENU_SetArrowTool();
    });
    // A click inside enters the view, a click outside leaves it.
    Step([&] { Click(300, 240); });
    Step([&] {
        ASSERT_EQ(Views().size(), 1u);
        EXPECT_EQ(globals->m_activeAuxView, Views()[0]) << "the click entered the view";
        EXPECT_EQ(curview, Views()[0]->OwnView());
    });
    Step([&] { Click(600, 420); });
    Step([&] {
        EXPECT_EQ(globals->m_activeAuxView, nullptr) << "a click outside leaves it";
        EXPECT_EQ(curview, curDrawView);
    });
    // Entered again, Edit > Paste links the copied block.
    Step([&] { Click(300, 240); });
    Step([&] {
        AuxViewClass* v = Views()[0];
        ASSERT_EQ(globals->m_activeAuxView, v);
        instream_options(kEditMenu, kPasteItem);
        kvoList parents;
        v->GetParents(LINK_AUXVIEW_PARENT, &parents);
        ASSERT_EQ(parents.Qty(), 1) << "the block is linked, not copied";
        EXPECT_EQ(static_cast<EntData*>(parents.Data(0))->m_flags.type, ENT_SOLID);
        v->Data().wireframeMode = 20;
        v->Data().displayMode = 20;
        EXPECT_EQ(v->Regen(), 1);
        kvoList lines;
        v->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        EXPECT_GT(lines.Qty(), 0) << "mode 20 shows the block's edges";
    });
    // The corner tab's pop-up: Center, one undo step.
    Step([&] {
        AuxViewClass* v = Views()[0];
        AUXVIEW_popItemChooser = [] { return 4; };
        Click(short(v->OwnView()->SMinX + 5), short(v->OwnView()->SMinY + 4));
    });
    Step([&] {
        EXPECT_EQ(TopUndo(), SS_Text(3397));
        AUXVIEW_popItemChooser = nullptr;
    });
    // The right edge drags the frame horizontally only.
    Pt3D before[2];
    Step([&] {
        AuxViewClass* v = Views()[0];
        ASSERT_EQ(globals->m_activeAuxView, v);
        before[0] = v->m_pts[0], before[1] = v->m_pts[1];
        ViewClass* own = v->OwnView();
        const short x = own->SMaxX, y = short((own->SMinY * 3 + own->SMaxY) / 4);
        Drag(x, y, short(x + 40), short(y + 25));
    });
    Step([&] {
        AuxViewClass* v = Views()[0];
        EXPECT_GT(v->m_pts[0].x, before[0].x + 1e-6) << "moved right";
        EXPECT_DOUBLE_EQ(v->m_pts[0].y, before[0].y) << "not up or down";
        EXPECT_DOUBLE_EQ(v->m_pts[1].y, before[1].y);
        EXPECT_EQ(TopUndo(), SS_Text(3416));
        ASSERT_EQ(UNDO_UndoCmd(1), 1);
        EXPECT_DOUBLE_EQ(v->m_pts[0].x, before[0].x) << "the drag is one undo step";
    });
    // Saved in both forms and read back: the view and its link.
    for (char mode : {char(1), char(2)}) {
        Step([&, mode] {
            const std::string path = root + (mode == 1 ? "docs/views.txt.qm" : "docs/views.qm");
            SaveAndReopen(path, mode);
            std::vector<AuxViewClass*> views = Views();
            ASSERT_EQ(views.size(), 1u);
            kvoList parents;
            views[0]->GetParents(LINK_AUXVIEW_PARENT, &parents);
            EXPECT_EQ(parents.Qty(), 1) << int(mode);
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp, ExplodeAndUndoAndRegenViewsWithNothingDue) {
    script.waitForSteps = true;
    long children = 0;
    int alerts = 0;
    SolidClass* shownSolid = nullptr;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        AuxViewClass* v = AUXVIEW_MakeDrawingView(Model(200, 150), Model(420, 330));
        ASSERT_NE(v, nullptr);
        LINK_AddPCLink(block, v, LINK_AUXVIEW_PARENT, 0, 2);
        v->Data().wireframeMode = v->Data().displayMode = 20;
        ASSERT_EQ(v->Regen(), 1);
        v->CenterObjects(0);
        kvoList lines;
        v->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        children = lines.Qty();
        ASSERT_GT(children, 0);
        // A solid the view shows as itself explodes into a copy on the sheet.
        shownSolid = Block();
        LINK_AddPCLink(v, shownSolid, LINK_AUXVIEW_CHILD, 0, 2);
        ++children;
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 240); });
    Step([&] {
        AuxViewClass* v = Views()[0];
        ASSERT_EQ(globals->m_activeAuxView, v);
        AUXVIEW_popItemChooser = [] { return 7; };
        Click(short(v->OwnView()->SMinX + 5), short(v->OwnView()->SMinY + 4));
    });
    Step([&] {
        EXPECT_TRUE(Views().empty()) << "exploded";
        long copies = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            copies += e && !e->m_flags.deleted && e->m_flags.type == ENT_SOLID && e != shownSolid &&
                      e->m_flags.ownerViewId == 0 && e->m_flags.shown;
        }
        EXPECT_EQ(copies, 1) << "the shown solid's copy";
        EXPECT_EQ(TopUndo(), SS_Text(3401));
        ASSERT_EQ(UNDO_UndoCmd(1), 1);
        ASSERT_EQ(Views().size(), 1u) << "undo brings the view back";
        kvoList lines;
        Views()[0]->GetChildren(LINK_AUXVIEW_CHILD, &lines);
        long live = 0;
        for (long i = 0; i < lines.Qty(); ++i)
            if (!static_cast<EntData*>(lines.Data(i))->m_flags.deleted) ++live;
        EXPECT_EQ(live, children) << "and its generated children";
        AUXVIEW_popItemChooser = nullptr;
        // Regen Views with nothing pending: the alert, then the select tool.
        DLG_MessageBoxResponderSlot() = [&alerts](const char*, const char*, short) {
            ++alerts;
            return short(1);
        };
        AuxViewManuallyRegenUIO();
        EXPECT_EQ(alerts, 1);
        Option(kRegenOption);
    });
    Step([&] {
        EXPECT_EQ(globals->m_menuId, kToolsMenu) << "Regen Views runs once, then the select tool";
        DLG_MessageBoxResponderSlot() = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The saved choices decide the scale field as the dialog shows: Zoom extents greys it, and only
// Zoom extents does, whatever the saved use of the layout's settings.
TEST_F(DrawViewToolsApp, TheWizardsScaleFieldFollowsTheSavedZoomChoice) {
    struct Case {
        bool useLayout, zoom, enabled;
    };
    const Case cases[] = {
        {false, false, true}, {true, false, true}, {false, true, false}, {true, true, false}};
    Step([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "use layout " << c.useLayout << ", zoom " << c.zoom);
            {
                IniFile ini(FILE_BuildIniFile(2, 1), true);
                ini.PutBool("Model To Sheet", "UseLayoutSettings", c.useLayout);
                ini.PutBool("Model To Sheet", "ZoomExtents", c.zoom);
            }
            WizClass wiz;
            kvoDrawWizDlgC d(wiz, 0, 1);
            kvoEventDlg shown(257);
            kvoDialog::SysDispatchEvent(&d, kvoDrawWizDlgC::kDialog, shown);
            ControlClass* r = SYS_ControlRecord(d.ScaleField()->GetSysObj());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->nativeActive != 0, c.enabled);
        }
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp, TheWizardOnAMissingLayoutAlertsAndLosesNothing) {
    script.waitForSteps = true;
    long entities = 0;
    unsigned short layers = 0;
    std::string alert;
    Step([&] {
        SolidClass* block = Block();
        gSelect->SelectOne(block, 1, 1, 0);
        entities = Entities();
        layers = layerlist->GetWork();
        DLG_DrawWizResponderSlot() = [](kvoDrawWizDlgC&) { return short(1); };
        DLG_MessageBoxResponderSlot() = [&alert](const char* m, const char*, short) {
            alert = m;
            return short(1);
        };
        instream_options(kLayoutMenu, kWizardItem);
        EXPECT_EQ(alert, SS_Text(3747));
        EXPECT_EQ(Entities(), entities);
        EXPECT_EQ(layerlist->GetWork(), layers) << "the wizard's layers are undone";
        EXPECT_TRUE(Views().empty());
        DLG_MessageBoxResponderSlot() = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp,
       ModelToSheetLaysOutTheShippedLayoutUnderOneParentLayerAndUndoKeepsItsDimensionsLayer) {
    script.waitForSteps = true;
    // The user layers by name.
    const auto userLayers = [] {
        std::vector<std::string> names;
        char text[256];
        for (unsigned short id = layerlist->FindFirst(2, 1, LAYER_NONE); id != LAYER_NONE;
             id = layerlist->FindNext(id, 2, 1, LAYER_NONE))
            names.push_back(layerlist->GetName(id, text, sizeof text));
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> before;
    Step([&] {
        before = userLayers();
        prefs->m_user.m_company = "Acme Tools";
        SolidClass* block = Block();
        gSelect->SelectOne(block, 1, 1, 0);
        // The dialog as shown and confirmed, on the layout the build ships.
        DLG_DrawWizResponderSlot() = [](kvoDrawWizDlgC& d) {
            EXPECT_GE(d.LayoutCount(), 1) << "the shipped layout is listed";
            kvoEventDlg shown(257);
            kvoDialog::SysDispatchEvent(&d, kvoDrawWizDlgC::kDialog, shown);
            kvoEventPushBtn ok(0x500);
            kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
            return short(d.IsDone() ? 1 : 0);
        };
        DLG_MessageBoxResponderSlot() = [](const char* m, const char*, short) {
            ADD_FAILURE() << "unexpected alert: " << m;
            return short(1);
        };
        Option(kModelToSheet);
    });
    Step([&] {
        std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 4u) << "front, top, right and isometric";
        for (AuxViewClass* v : views) {
            EXPECT_EQ(v->m_flags.IsSubType(255), kAuxViewModelToSheet);
            kvoList parents, lines;
            v->GetParents(LINK_AUXVIEW_PARENT, &parents);
            EXPECT_EQ(parents.Qty(), 1) << "linked to the block";
            v->GetChildren(LINK_AUXVIEW_CHILD, &lines);
            EXPECT_GE(lines.Qty(), 4) << "the block's edges";
        }
        bool company = false;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && e->Data()->m_flags.type == ENT_TEXT &&
                std::string(static_cast<TextClass*>(e->Data())->m_text) == "Acme Tools")
                company = true;
        EXPECT_TRUE(company) << "\"Company Name\" filled";
        char name[300];
        std::snprintf(name, sizeof name, "%s 1", SS_Text(3740).c_str());
        EXPECT_NE(layerlist->FindByNameUser(name, 1, LAYER_NONE), LAYER_NONE);
        EXPECT_NE(layerlist->FindByNameUser("Dimensions 1", 1, LAYER_NONE), LAYER_NONE);
        EXPECT_NE(layerlist->FindByNameUser("Drawing 1", 1, LAYER_NONE), LAYER_NONE);
        EXPECT_NE(layerlist->FindByNameUser("Title Block 1", 1, LAYER_NONE), LAYER_NONE);
        // Below the parent, in the order title block, dimensions, drawing.
        const unsigned short parent = layerlist->FindByNameUser(name, 1, LAYER_NONE);
        std::vector<std::string> below;
        char child[256];
        for (unsigned short id = layerlist->FindFirst(2, 0, parent); id != LAYER_NONE;
             id = layerlist->FindNext(id, 2, 0, parent))
            below.push_back(layerlist->GetName(id, child, sizeof child));
        EXPECT_EQ(below, (std::vector<std::string>{"Title Block 1", "Dimensions 1", "Drawing 1"}));
        EXPECT_EQ(globals->m_menuId, kToolsMenu) << "then the select tool";
        ASSERT_EQ(UNDO_UndoCmd(1), 1);
        EXPECT_TRUE(Views().empty());
        for (const char* layer : {static_cast<const char*>(name), "Title Block 1", "Drawing 1"})
            EXPECT_EQ(layerlist->FindByNameUser(layer, 1, LAYER_NONE), LAYER_NONE)
                << layer << ": the undo takes it";
        // The dimensions layer outlives the undo, at the top level now that its parent is gone,
        // and is the only layer the wizard leaves.
        const unsigned short dims = layerlist->FindByNameUser("Dimensions 1", 1, LAYER_NONE);
        ASSERT_NE(dims, LAYER_NONE) << "the dimensions layer survives the undo";
        EXPECT_EQ(layerlist->GetParent(dims), 0);
        std::vector<std::string> kept = before;
        kept.push_back("Dimensions 1");
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(userLayers(), kept);
        DLG_MessageBoxResponderSlot() = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// "Model To Sheet" with nothing selected asks for the model on the prompt line and waits for it;
// a click on the model (a line here: curves are laid out too) picks it and the wizard's dialog
// opens on it.
TEST_F(DrawViewToolsApp, ModelToSheetWithNothingSelectedAsksForTheModelThenRunsTheWizard) {
    LineClass* line = nullptr;
    int dialogs = 0;
    Step([&] {
        // The pick waits for the user's click as for the next step.
        script.waitForSteps = true;
        line = new LineClass(Pt3D(-2, 0, 0), Pt3D(2, 0, 0));
        thelist->Insert(line);
        gSelect->DeSelect(1);
        DLG_DrawWizResponderSlot() = [&](kvoDrawWizDlgC&) {
            ++dialogs;
            EXPECT_EQ(line->m_flags.selected, 1) << "the model the user picked";
            return short(0);
        };
        Option(kModelToSheet);
    });
    Step([&] {
        EXPECT_EQ(promptState.text.rfind(SS_Text(4575), 0), 0u) << promptState.text;
        EXPECT_EQ(dialogs, 0) << "no wizard before a model is picked";
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(1, 0, 0), &x, &y);
        Click(x, y);
    });
    Step([&] {
        EXPECT_EQ(dialogs, 1) << "the wizard's dialog opened on the picked line";
        EXPECT_TRUE(Views().empty()) << "cancelled: no sheet";
        EXPECT_EQ(globals->m_menuId, kToolsMenu) << "then the select tool";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A click enters a drawing view only while the selection filter takes drawing views; the
// work-plane menu then offers the planes of the view's projection.
TEST_F(DrawViewToolsApp,
       AViewIsEnteredByAClickOnlyWhileTheFilterTakesViewsAndThePlanesMenuFollowsIt) {
    script.waitForSteps = true;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        AuxViewClass* v = AUXVIEW_MakeDrawingView(Model(200, 250), Model(420, 400));
        ASSERT_NE(v, nullptr);
        LINK_AddPCLink(block, v, LINK_AUXVIEW_PARENT, 0, 2);
        v->Data().wireframeMode = v->Data().displayMode = 20;
        ASSERT_EQ(v->Regen(), 1);
        MENU_SetArrowTool();
    });
    Step([&] {
        gSelect->filter.typeMask[ENT_AUXVIEW] = 0;
        Click(300, 320);
    });
    Step([&] {
        EXPECT_EQ(globals->m_activeAuxView, nullptr) << "views left out of the filter";
        gSelect->filter.typeMask[ENT_AUXVIEW] = 1;
        Click(300, 320);
    });
    Step([&] {
        EXPECT_EQ(globals->m_activeAuxView, Views()[0]) << "entered";
        // The work-plane menu follows the view's front projection.
        auto enabled = [](short item) {
            kvoMenuItem* it =
                menuBar->Menu()->FindItem(unsigned(kPlanesMenu) * 256u + unsigned(item));
            return it ? it->IsEnabled() : -1;
        };
        EXPECT_EQ(enabled(2), 1);
        EXPECT_EQ(enabled(3), 0);
        EXPECT_EQ(enabled(4), 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Alt-dragging the top edge of a front view 100 pixels up shows the frame's outline following
// the drag vertically, then makes a projected view above it that looks from the top, one undo
// step.
TEST_F(DrawViewToolsApp, AltDraggingAnEdgeUpMakesATopView) {
    script.waitForSteps = true;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        AuxViewClass* v = AUXVIEW_MakeDrawingView(Model(200, 250), Model(420, 400));
        ASSERT_NE(v, nullptr);
        LINK_AddPCLink(block, v, LINK_AUXVIEW_PARENT, 0, 2);
        v->Data().wireframeMode = v->Data().displayMode = 20;
        ASSERT_EQ(v->Regen(), 1);
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 320); });
    // Pressed and moved, not yet let go: an outline of the frame follows the drag upwards only.
    std::vector<uint32_t> before;
    int w = 0, h = 0;
    short left = 0, right = 0, top = 0, gx = 0, gy = 0;
    Step([&] {
        AuxViewClass* v = Views()[0];
        ASSERT_EQ(globals->m_activeAuxView, v);
        ViewClass* own = v->OwnView();
        left = own->SMinX, right = own->SMaxX, top = own->SMinY;
        before = TEST_ViewPixels(CurrentId(), &w, &h);
        const short x = short((own->SMinX * 3 + own->SMaxX) / 4), y = own->SMinY;
        SYS_SetCurrentWindow(CurrentId(), 0);
        short sx = x, sy = y;
        gx = short(x + 10), gy = short(y - 100);
        SYS_LocalToGlobal(CurrentId(), &sx, &sy);
        SYS_LocalToGlobal(CurrentId(), &gx, &gy);
        script.PostMove(sx, sy, kModOption);
        script.PostMouseDown(sx, sy, kModOption);
        for (int i = 1; i <= 4; ++i)
            script.PostMove(short(sx + (gx - sx) * i / 4), short(sy + (gy - sy) * i / 4),
                            kModOption);
    });
    Step([&] {
        const std::vector<uint32_t> during = TEST_ViewPixels(CurrentId(), &w, &h);
        ASSERT_EQ(during.size(), before.size());
        auto changed = [&](int row) {
            long n = 0;
            for (int x = left + 5; x < right - 5 && row >= 0 && row < h; ++x)
                if (during[size_t(row * w + x)] != before[size_t(row * w + x)]) ++n;
            return n;
        };
        EXPECT_GT(changed(top - 100), (right - left) / 8) << "the outline's top side, 100 up";
        EXPECT_EQ(changed(top - 90), 0) << "not shifted by the sideways part of the drag";
        script.PostMouseUp(gx, gy, kModOption);
    });
    Step([&] {
        std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 2u) << "a projected copy";
        AuxViewClass* top = views[1];
        EXPECT_NEAR(top->OwnView()->viewNorm.z, -1, 1e-9) << "it looks from the top";
        EXPECT_LT(top->OwnView()->SMinY, views[0]->OwnView()->SMinY) << "above the front view";
        EXPECT_EQ(top->OwnView()->SMinX, views[0]->OwnView()->SMinX) << "on the vertical axis";
        EXPECT_EQ(TopUndo(), SS_Text(3415));
        ASSERT_EQ(UNDO_UndoCmd(1), 1);
        EXPECT_EQ(Views().size(), 1u);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The smart dimension tool on a view's line of a round model edge (a cylinder's top circle,
// seen edge-on from the front) makes the circle's diameter dimension at the click at once,
// linked to the line, with one undo step; the radius tool takes that line as a circle too. The
// click lands on the circle's centre, which the line runs through.
TEST_F(DrawViewToolsApp, TheSmartToolDimensionsARoundEdgeSeenEdgeOnByItsDiameter) {
    script.waitForSteps = true;
    LineClass* rim = nullptr;
    Pt3D at;
    Step([&] {
        CylinderSeenFromTheFront(&rim, &at);
        ASSERT_NE(rim, nullptr);
        // Regenerated as a line of the view, the rim offers its circle's centre to the snaps.
        long centres = 0;
        Pt3D* centre = SCData::GetSCPoints(rim->SnapCache(), SNAP_CENTER, nullptr, &centres);
        ASSERT_EQ(centres, 1);
        ASSERT_NE(centre, nullptr);
        EXPECT_NEAR((*centre - Pt3D(0, 0, 1)).length(), 0, 1e-6);
    });
    // Entered by a click, its lines are picked through its own view.
    Step([&] { Click(300, 320); });
    Step([&] {
        ASSERT_NE(globals->m_activeAuxView, nullptr);
        // The smart tool of the dimension palette.
        PopUpClass* palette = nullptr;
        ASSERT_TRUE(POPUP_GetPopup(8, &palette));
        POPUP_SetCurOption(palette->GetMenuID(), 0);
        script.PostMouseDown(2 + 17, short(76 + 8 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 8 * 24 + 12));
    });
    long before = 0;
    Step([&] {
        before = undo->UndoCount();
        short x = 0, y = 0;
        Pixel(at, &x, &y);
        Click(x, y);
    });
    Step([&] {
        std::vector<DimenClass*> dims;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted && el->Data()->m_flags.type == ENT_DIMEN)
                dims.push_back(static_cast<DimenClass*>(el->Data()));
        ASSERT_EQ(dims.size(), 1u);
        EXPECT_EQ(dims[0]->m_flags.IsSubType(255), kDimSubDiameter) << "a diameter, not a length";
        EXPECT_NEAR(dims[0]->GetDimValue(), 2, 1e-3);
        EntData* parent = nullptr;
        EXPECT_TRUE(LINK_GetPLink(dims[0]->m_links, kDimLinkRadial, 1, &parent));
        EXPECT_EQ(parent, rim);
        EXPECT_EQ(undo->UndoCount(), before + 1) << "made without a placement drag";
        // The radius tool (the palette's "Radial in" item) takes the same line as a circle.
        gSelect->DeSelect(1);
        PopUpClass* palette = nullptr;
        ASSERT_TRUE(POPUP_GetPopup(8, &palette));
        POPUP_SetCurOption(palette->GetMenuID(), 5);
        script.PostMouseDown(2 + 17, short(76 + 8 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 8 * 24 + 12));
    });
    Step([&] {
        short x = 0, y = 0;
        globals->m_activeAuxView->OwnView()->ModToWin(at, &x, &y);
        Click(x, y);
    });
    Step([&] {
        DimenClass* radius = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && !el->Data()->m_flags.deleted &&
                el->Data()->m_flags.type == ENT_DIMEN &&
                el->Data()->m_flags.IsSubType(255) == kDimSubRadius)
                radius = static_cast<DimenClass*>(el->Data());
        ASSERT_NE(radius, nullptr) << "the radius of the rim";
        EXPECT_NEAR(radius->GetDimValue(), 1, 1e-3);
        EXPECT_EQ(undo->UndoCount(), before + 2);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The pointer on a view's line of a round model edge wakes up the edge's centre as a circle
// centre, so that alignment guides run through it, though no circle of that centre is on the
// sheet: the cylinder's rim is seen edge-on and the cylinder itself is hidden. The search runs
// as the line tool's wait runs it for a pointer move in the edited view (the steps of a test
// run between passes of the wait, each of which starts the feedback afresh).
TEST_F(DrawViewToolsApp, ThePointerOnARoundEdgeSeenEdgeOnWakesUpItsCentre) {
    script.waitForSteps = true;
    LineClass* rim = nullptr;
    Pt3D at;
    Step([&] { CylinderSeenFromTheFront(&rim, &at); });
    Step([&] { Click(300, 320); });
    PickTool(1); // the line tool, waiting for its first point
    Step([&] {
        ASSERT_NE(globals->m_activeAuxView, nullptr);
        SmartCursor->InitCursor(1);
        ASSERT_EQ(SmartCursor->circleWakeCount, 0);
        short x = 0, y = 0;
        Pixel(at, &x, &y);
        SCData::ClearOldLocations();
        SmartCursor->CheckCursorSnaps(&x, &y, 0, '~');
        EXPECT_EQ(SmartCursor->GetSnapEntity(), rim) << "the pointer is on the rim";
        Pt3D centre;
        ASSERT_EQ(AUXVIEW_EdgeType(rim, &centre, nullptr, nullptr, nullptr), 10);
        bool woken = false;
        for (short i = 0; i < SmartCursor->circleWakeCount; ++i)
            woken = woken || (SmartCursor->circleWakePts[i] - centre).length() < 1e-9;
        EXPECT_TRUE(woken) << SmartCursor->circleWakeCount << " circle centres woken";
        NewOption = 1;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// File > Print Window of the wizard's sheet: a PDF that qpdf accepts and poppler renders with
// ink along the title block's line and the front view's edges of the block.
TEST_F(DrawViewToolsApp, PrintWindowOfTheWizardsSheet) {
    const std::string pdf = root + "docs/sheet.pdf";
    SYS_ResetPrinting();
    SysPrintDestination file;
    file.pdfPath = pdf;
    SYS_SetPrintDestination(file);
    SYS_PrintDialogResponder().print = [](SysPrintSettings&) { return short(1); };
    PrnWindowLayout layout;
    std::vector<std::pair<double, double>> inked;
    Step([&] {
        SolidClass* block = Block();
        gSelect->SelectOne(block, 1, 1, 0);
        DLG_DrawWizResponderSlot() = [](kvoDrawWizDlgC& d) {
            kvoEventDlg shown(257);
            kvoDialog::SysDispatchEvent(&d, kvoDrawWizDlgC::kDialog, shown);
            kvoEventPushBtn ok(0x500);
            kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
            return short(1);
        };
        instream_options(kLayoutMenu, kWizardItem);
        block->m_flags.shown = 0; // the sheet shows the views only
        curDrawView->SetViewLimits(-0.5, -0.5, -1000, 17.5, 11.5, 1000, 0);
        WINDOW_DrawAllWindows(kDrawInvalidate);
    });
    Step([&] {
        auto at = [&](Pt3D p) {
            double x = 0, y = 0;
            curDrawView->ModToWin(p.x, p.y, 0, &x, &y);
            inked.push_back({x, y});
        };
        for (double t : {0.3, 0.5, 0.7})
            at(Pt3D(11 + 6 * t, 2, 0)); // the title block's top
        for (AuxViewClass* v : Views()) {
            if (std::string(v->OwnView()->name) != "Front") continue;
            Matrix4 m;
            ASSERT_TRUE(AUXVIEW_ModelToSheet(v, &m));
            at(Pt3D(-2, -1, 0.5) * m + (Pt3D(2, -1, 0.5) * m - Pt3D(-2, -1, 0.5) * m) * 0.5);
        }
        ASSERT_EQ(inked.size(), 4u);
        short w = 0, h = 0;
        SYS_GetWinWidthHeight(globals->m_curWindow, &w, &h);
        const int dots = 600;
        layout = SYS_PrnWindowLayout(w, h, (612 - 36) * dots / 72, (792 - 36) * dots / 72);
        menuBar->Action(129, kPrintWindowRow);
        WINDOW_SetFileChanged(0);
    });
    ASSERT_EQ(Run(), 0);
    SYS_PrintDialogResponder() = {};
    SYS_ResetPrinting();
    if (pdftest::Have("qpdf")) {
        auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
        EXPECT_EQ(rc, 0) << out;
    }
    SysTestPdfPage page;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 2, &page, 0));
    EXPECT_EQ(page.pages, 1);
    ASSERT_GE(layout.k, 1);
    const double dot = 72.0 / 600, margin = 18;
    for (auto [wx, wy] : inked)
        EXPECT_TRUE(page.InkNear(margin + (layout.x0 + (wx + 0.5) * layout.k) * dot,
                                 margin + (layout.y0 + (wy + 0.5) * layout.k) * dot, 3))
            << wx << "," << wy;
}

// A drawing view of a hidden 4x2x1 block between two window corners, showing its edges.
AuxViewClass* BlockView(SolidClass* block, short x0, short y0, short x1, short y1) {
    Pt3D a, b;
    curview->WinToMod(x0, y0, &a.x, &a.y, &a.z);
    curview->WinToMod(x1, y1, &b.x, &b.y, &b.z);
    AuxViewClass* v = AUXVIEW_MakeDrawingView(a, b);
    if (!v) return nullptr;
    LINK_AddPCLink(block, v, LINK_AUXVIEW_PARENT, 0, 2);
    v->Data().wireframeMode = v->Data().displayMode = 20;
    v->Regen();
    v->CenterObjects(0);
    return v;
}

std::string Kept() {
    return std::string(QM_JOURNEY_DATA) + "/drawingviews.vq3";
}

DimenClass* LabelOf(AuxViewClass* view) {
    kvoList parents;
    view->GetParents(LINK_AUXVIEW_DIMENSION, &parents);
    return parents.Qty() == 1 ? static_cast<DimenClass*>(parents.Data(0)) : nullptr;
}

Pt3D FrameCentre(AuxViewClass* v) {
    ViewClass const* own = v->OwnView();
    return Pt3D((own->SMinX + own->SMaxX) / 2.0, (own->SMinY + own->SMaxY) / 2.0, 0);
}

TEST_F(DrawViewToolsApp, ASectionThroughTheMiddleMovesOnlyVerticallyAndIsLabelledInItsParent) {
    script.waitForSteps = true;
    AuxViewClass* parent = nullptr;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        parent = BlockView(block, 200, 100, 420, 260);
        ASSERT_NE(parent, nullptr);
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 180); });
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, parent);
        LastSectionSelect = 0;
        Option(3);
    });
    // A click on the horizontal mode button restarts the option in mode 1.
    Step([&] {
        ASSERT_NE(Prompt, nullptr);
        ASSERT_EQ(Prompt->count, 3) << "three mode buttons";
        Prompt->selected = 1;
        NewOption = 2;
    });
    // The section line's point in the middle of the block, then the drop below the parent.
    Step([&] {
        EXPECT_EQ(LastSectionSelect, 1) << "the mode is remembered";
        const Pt3D c = FrameCentre(parent);
        Click(short(c.x), short(c.y));
        MoveLocal(short(c.x + 30), short(c.y + 150));
        MoveLocal(short(c.x + 60), short(c.y + 200));
        Click(short(c.x + 60), short(c.y + 200));
    });
    Step([&] {
        std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 2u);
        AuxViewClass* section = views[1];
        EXPECT_EQ(section->m_flags.IsSubType(255), kAuxViewSection);
        EXPECT_EQ(section->Data().sectionOrientation, 1);
        EXPECT_EQ(section->Data().sectionHatch, 1);
        EXPECT_EQ(parent->m_flags.IsSubType(255), kAuxViewModelToSheet) << "the parent's kind";
        kvoList parents;
        section->GetParents(LINK_AUXVIEW_PARENT, &parents);
        ASSERT_EQ(parents.Qty(), 1);
        EXPECT_EQ(parents.Data(0), parent);
        // Placed straight below: the mouse's sideways motion is ignored.
        EXPECT_NEAR(FrameCentre(section).x, FrameCentre(parent).x, 1.0);
        EXPECT_GT(FrameCentre(section).y, FrameCentre(parent).y + 100);
        DimenClass* label = LabelOf(section);
        ASSERT_NE(label, nullptr) << "the section line label in the parent";
        EXPECT_EQ(label->m_flags.IsSubType(255), 99);
        ASSERT_NE(label->GetTextPtr(0), nullptr);
        EXPECT_STREQ(label->GetTextPtr(0)->m_text, "A");
        EXPECT_EQ(label->m_flags.ownerViewId, parent->m_flags.entityId) << "lives in the parent";
        // The line runs horizontally across the parent, a tenth longer at each end.
        ASSERT_EQ(label->NumDefPts, 3);
        short x0, y0, x1, y1;
        parent->OwnView()->ModToWin(label->m_pts[0], &x0, &y0);
        parent->OwnView()->ModToWin(label->m_pts[2], &x1, &y1);
        EXPECT_NEAR(y0, y1, 1);
        EXPECT_NEAR(y0, FrameCentre(parent).y, 2);
        EXPECT_STREQ(gSectionStr, "B") << "the next section is B";
        EXPECT_EQ(TopUndo(), SS_Text(3426));
        // One undo step takes the view and its label away.
        ASSERT_EQ(UNDO_UndoCmd(1), 1);
        EXPECT_EQ(Views().size(), 1u);
        EXPECT_TRUE(label->m_flags.deleted);
        MENU_SetArrowTool();
    });
    Step([&] {
        EXPECT_EQ(Prompt->count, 0) << "the mode buttons go with the option";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp, ADetailOfScaleTwoTakesThreeFromTheQuickBarAndRefusesBadScales) {
    script.waitForSteps = true;
    AuxViewClass* parent = nullptr;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        parent = BlockView(block, 200, 100, 420, 260);
        ASSERT_NE(parent, nullptr);
        gDetailScale = 2.0;
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 180); });
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, parent);
        Option(4);
    });
    Step([&] {
        Click(250, 140);
        Click(262, 140);
        MoveLocal(560, 300);
        Click(560, 300);
    });
    Step([&] {
        std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 2u);
        AuxViewClass* detail = views[1];
        EXPECT_EQ(detail->m_flags.IsSubType(255), kAuxViewDetail);
        EXPECT_DOUBLE_EQ(detail->Scale(), 2.0);
        EXPECT_EQ(globals->m_activeAuxView, detail) << "the new view is the edited one";
        EXPECT_EQ(lastAuxView, detail);
        DimenClass* label = LabelOf(detail);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->m_flags.IsSubType(255), 102);
        EXPECT_STREQ(label->GetTextPtr(0)->m_text, "A");
        EXPECT_EQ(label->m_flags.ownerViewId, parent->m_flags.entityId);
        EXPECT_GT(label->m_numDPts, 40) << "the circle is there to draw";
        EXPECT_EQ(TopUndo(), SS_Text(3421));
        EXPECT_NEAR(FrameCentre(detail).x, 560, 2) << "placed where it was dropped";
        kvoList inside;
        detail->GetChildren(LINK_AUXVIEW_CHILD, &inside);
        EXPECT_EQ(inside.Qty(), 1) << "the block's top edge through the small circle, cut at it";
        // The drawing the journey opens (written anew with QM_UPDATE_GOLDEN set).
        ChangeActivation(nullptr);
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            ASSERT_EQ(NATIVE_SaveDrawing(Kept().c_str(), 2, 0), 1);
        }
        // The detail quick bar is up: 0, "abc" and -1 change nothing; 3 and Return do.
        ASSERT_NE(gQBar, nullptr);
        EXPECT_EQ(gQBar->callback, &QBDetailScale);
        for (const char* bad : {"0", "abc", "-1"}) {
            char fields[2][255] = {"B", ""};
            std::snprintf(fields[1], 255, "%s", bad);
            QBDetailScale(fields, nullptr, 1, 0);
            EXPECT_DOUBLE_EQ(detail->Scale(), 2.0) << bad;
        }
        char fields[2][255] = {"B", "3"};
        QBDetailScale(fields, nullptr, 1, 0);
        EXPECT_DOUBLE_EQ(detail->Scale(), 3.0);
        EXPECT_STREQ(label->GetTextPtr(0)->m_text, "B") << "the label follows";
        MENU_SetArrowTool();
        WINDOW_DrawAllWindows(kDrawInvalidate);
    });
    Step([&] {
        // The label's circle shows round in the parent on screen: ink above and below its
        // centre, where the block's edge through the centre does not reach.
        DimenClass* label = LabelOf(Views()[1]);
        ASSERT_NE(label, nullptr);
        ASSERT_GE(label->NumDefPts, 2);
        ViewClass* own = parent->OwnView();
        double cx = 0, cy = 0, px = 0, py = 0;
        own->ModToWin(label->m_pts[0].x, label->m_pts[0].y, label->m_pts[0].z, &cx, &cy);
        own->ModToWin(label->m_pts[1].x, label->m_pts[1].y, label->m_pts[1].z, &px, &py);
        const double r = std::hypot(px - cx, py - cy);
        ASSERT_GT(r, 3);
        short ox = 0, oy = 0;
        SYS_LocalToGlobal(CurrentId(), &ox, &oy);
        WindowRef win = SYS_WindowOfId(CurrentId());
        ASSERT_NE(win, nullptr);
        cx += ox - win->content.left, cy += oy - win->content.top;
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        auto inkNear = [&](double x, double y) {
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const int X = int(std::lround(x)) + i, Y = int(std::lround(y)) + j;
                    if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
                    const uint32_t p = pixels[size_t(Y) * w + X];
                    if (((p >> 0) & 255) < 200 || ((p >> 8) & 255) < 200 || ((p >> 16) & 255) < 200)
                        return true;
                }
            return false;
        };
        for (int deg : {60, 90, 120, 240, 270, 300}) {
            const double a = deg * M_PI / 180;
            EXPECT_TRUE(inkNear(cx + r * std::cos(a), cy - r * std::sin(a))) << deg;
        }
    });
    Step([&] {
        gDetailScale = 2.0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp, TheJourneysDrawingOpensWithTheBlockViewAndItsDetail) {
    script.waitForSteps = true;
    // As kept (binary), then saved as text and as binary again and read back.
    for (int pass = 0; pass < 3; ++pass)
        Step([&, pass] {
            if (pass == 0) Reopen(Kept(), 2);
            if (pass == 1) SaveAndReopen(root + "docs/detail.txt.qm", 1);
            if (pass == 2) SaveAndReopen(root + "docs/detail.qm", 2);
            SCOPED_TRACE(pass);
            std::vector<AuxViewClass*> views = Views();
            ASSERT_EQ(views.size(), 2u);
            AuxViewClass* detail = views[1];
            EXPECT_EQ(views[0]->m_flags.IsSubType(255), kAuxViewModelToSheet);
            EXPECT_EQ(detail->m_flags.IsSubType(255), kAuxViewDetail);
            EXPECT_DOUBLE_EQ(detail->Scale(), 2.0);
            kvoList parents;
            detail->GetParents(LINK_AUXVIEW_PARENT, &parents);
            ASSERT_EQ(parents.Qty(), 1);
            EXPECT_EQ(parents.Data(0), views[0]);
            DimenClass* label = LabelOf(detail);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->m_flags.IsSubType(255), 102);
            EXPECT_STREQ(label->GetTextPtr(0)->m_text, "A");
            // The circle lies in the parent's view plane.
            Pt3D z = label->dimData.zAxis;
            z.normalize();
            Pt3D const& n = views[0]->OwnView()->viewNorm;
            EXPECT_NEAR(std::fabs(z.x * n.x + z.y * n.y + z.z * n.z), 1.0, 1e-9);
            kvoList edges;
            views[0]->GetChildren(LINK_AUXVIEW_CHILD, &edges);
            EXPECT_GT(edges.Qty(), 0) << "the block's edges";
            WINDOW_SetFileChanged(0);
        });
    EXPECT_EQ(Run(), 0);
}

// A drawing view of a 4x2x1 block shaded (mode 5 unless told), seen from the top, front and
// right.
AuxViewClass* ShadedBlockView(SolidClass* block, short x0, short y0, short x1, short y1,
                              short mode = 5) {
    Pt3D a, b;
    curview->WinToMod(x0, y0, &a.x, &a.y, &a.z);
    curview->WinToMod(x1, y1, &b.x, &b.y, &b.z);
    AuxViewClass* v = AUXVIEW_MakeDrawingView(a, b);
    if (!v) return nullptr;
    LINK_AddPCLink(block, v, LINK_AUXVIEW_PARENT, 0, 2);
    v->OwnView()->MakeView(31, 0);
    v->OwnView()->SetSubType(31);
    v->Data().wireframeMode = 0;
    v->Data().displayMode = v->Data().shadedMode = mode;
    v->Regen();
    v->CenterObjects(0);
    return v;
}

TEST_F(DrawViewToolsApp, AShadedViewShowsItsBodyShadedInsideItsFrame) {
    script.waitForSteps = true;
    AuxViewClass* view = nullptr;
    SolidClass* copy = nullptr;
    Step([&] {
        ASSERT_EQ(globals->m_has3D, 1) << "GL is not available";
        // The model on a hidden layer of its own, as the drawing wizard leaves it.
        SolidClass* block = Block();
        block->m_flags.layerId = layerlist->AddLayerUser("Model", 0, 0);
        layerlist->SetVisible(block->m_flags.layerId, 0);
        view = ShadedBlockView(block, 150, 90, 470, 330);
        ASSERT_NE(view, nullptr);
        kvoList copies;
        view->GetChildren(LINK_AUXVIEW_CHILD, &copies);
        ASSERT_EQ(copies.Qty(), 1) << "the block's shaded copy";
        copy = dynamic_cast<SolidClass*>(static_cast<EntData*>(copies.Data(0)));
        ASSERT_NE(copy, nullptr);
        prefs->m_general->m_axisShown = 1;
        MENU_SetArrowTool();
        WINDOW_DrawAllWindows(kDrawInvalidate);
    });
    Step([&] {
        // The copy lives in the view again, and the axes are the sheet's as before.
        EXPECT_EQ(copy->m_flags.ownerViewId, view->m_flags.entityId);
        EXPECT_EQ(prefs->m_general->m_axisShown, 1);
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ViewClass const* own = view->OwnView();
        short ox = 0, oy = 0;
        SYS_LocalToGlobal(CurrentId(), &ox, &oy);
        WindowRef win = SYS_WindowOfId(CurrentId());
        ASSERT_NE(win, nullptr);
        const int dx = ox - win->content.left, dy = oy - win->content.top;
        const RGB8 back = prefs->m_color->GetBackground();
        auto ink = [&](uint32_t p) {
            return std::abs(int((p >> 16) & 255) - back.red) > 24 ||
                   std::abs(int((p >> 8) & 255) - back.green) > 24 ||
                   std::abs(int(p & 255) - back.blue) > 24;
        };
        // Inside the frame (its dotted sides left out): the body's pixels, their box and how
        // many of them fall in each of eight bands of brightness.
        int n = 0, x0 = w, y0 = h, x1 = -1, y1 = -1;
        int bands[8] = {}, black = 0;
        for (int y = own->SMinY + 3 + dy; y < own->SMaxY - 3 + dy; ++y)
            for (int x = own->SMinX + 3 + dx; x < own->SMaxX - 3 + dx; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint32_t p = pixels[size_t(y) * w + x];
                if (!ink(p)) continue;
                ++n;
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
                const int lum = (int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255)) / 3;
                ++bands[std::min(lum / 32, 7)];
                if (lum < 24) ++black;
            }
        ASSERT_GT(n, 500) << "the body in the frame";
        // Faces, not edges: the body fills most of its box.
        const double box = double(x1 - x0 + 1) * double(y1 - y0 + 1);
        EXPECT_GT(n / box, 0.45) << n << " of " << box;
        // Three faces turned to different lights: more than one brightness holds many pixels.
        int lit = 0;
        for (int b : bands)
            if (b > n / 10) ++lit;
        EXPECT_GE(lit, 2);
        // No edge drawn over the shading, least of all a hidden one.
        EXPECT_LT(black, 100);
        // Nothing of the body above the frame (the sheet's axes lie right of it).
        int outside = 0;
        for (int y = own->SMinY - 60 + dy; y < own->SMinY - 4 + dy; ++y)
            for (int x = own->SMinX + dx; x < own->SMaxX + dx; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h && ink(pixels[size_t(y) * w + x])) ++outside;
        EXPECT_LT(outside, 20);
        // The drawing the journey opens (written anew with QM_UPDATE_GOLDEN set).
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            ASSERT_EQ(NATIVE_SaveDrawing((std::string(QM_JOURNEY_DATA) + "/shadedview.vq3").c_str(),
                                         2, 0),
                      1);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A clipping station among a shaded view's contents is marked, at the view's first shaded
// display, to clip only in a drawing view: the sheet's own repaints never cut with it.
TEST_F(DrawViewToolsApp, AClippingStationInAShadedViewIsMarkedToClipOnlyInDrawingViews) {
    script.waitForSteps = true;
    AuxViewClass* view = nullptr;
    SurfClass* station = nullptr;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.layerId = layerlist->AddLayerUser("Model", 0, 0);
        layerlist->SetVisible(block->m_flags.layerId, 0);
        view = ShadedBlockView(block, 150, 90, 470, 330);
        ASSERT_NE(view, nullptr);
        station = TEST_PlaneStation(Pt3D(0, 0, 0.5), Pt3D(0, 0, 1));
        station->clipOn = 1;
        station->m_flags.ownerViewId = view->m_flags.entityId;
        thelist->Insert(station);
        LINK_AddPCLink(view, station, LINK_AUXVIEW_VIEWDEPEND, 0, 2);
        EXPECT_FALSE(station->m_flags.ChkBitFlag(ENT_BIT_CLIPPING, 1));
        MENU_SetArrowTool();
        WINDOW_DrawAllWindows(kDrawInvalidate);
    });
    Step([&] {
        EXPECT_TRUE(station->m_flags.ChkBitFlag(ENT_BIT_CLIPPING, 1));
        EXPECT_EQ(station->m_flags.ownerViewId, view->m_flags.entityId) << "back in the view";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A rendered view shows its picture over its frame, and its body only through the picture: no
// edge of it, hidden or not, drawn over it.
TEST_F(DrawViewToolsApp, ARenderedViewShowsItsPictureWithoutTheBodysEdgesOverIt) {
    script.waitForSteps = true;
    AuxViewClass* view = nullptr;
    const RGB8 blue(0, 120, 220);
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.layerId = layerlist->AddLayerUser("Model", 0, 0);
        layerlist->SetVisible(block->m_flags.layerId, 0);
        view = ShadedBlockView(block, 150, 90, 470, 330, 17);
        ASSERT_NE(view, nullptr);
        kvoList copies;
        view->GetChildren(LINK_AUXVIEW_CHILD, &copies);
        ASSERT_EQ(copies.Qty(), 1) << "the block's copy for the image";
        // The image as the renderer would have left it: one colour.
        delete view->picture;
        view->picture = new PictClass(blue.red, blue.green, blue.blue);
        view->Data().imageValid = 1;
        MENU_SetArrowTool();
        WINDOW_DrawAllWindows(kDrawInvalidate);
    });
    Step([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> pixels = WindowShot(&w, &h);
        ASSERT_FALSE(pixels.empty());
        ViewClass const* own = view->OwnView();
        short ox = 0, oy = 0;
        SYS_LocalToGlobal(CurrentId(), &ox, &oy);
        WindowRef win = SYS_WindowOfId(CurrentId());
        ASSERT_NE(win, nullptr);
        const int dx = ox - win->content.left, dy = oy - win->content.top;
        long picture = 0, dark = 0, all = 0;
        for (int y = own->SMinY + 3 + dy; y < own->SMaxY - 3 + dy; ++y)
            for (int x = own->SMinX + 3 + dx; x < own->SMaxX - 3 + dx; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint32_t p = pixels[size_t(y) * w + x];
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                ++all;
                if (std::abs(r - blue.red) < 16 && std::abs(g - blue.green) < 16 &&
                    std::abs(b - blue.blue) < 16)
                    ++picture;
                else if (r + g + b < 3 * 60)
                    ++dark;
            }
        ASSERT_GT(all, 1000);
        EXPECT_GT(picture, all * 9 / 10) << "the picture fills the frame";
        EXPECT_LT(dark, 50) << "edges over the picture";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp, AlignFromThePopUpAndTheRightClickRoute) {
    script.waitForSteps = true;
    AuxViewClass* a = nullptr;
    AuxViewClass* b = nullptr;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        a = BlockView(block, 100, 100, 260, 220);
        b = BlockView(block, 400, 160, 560, 280);
        ASSERT_NE(b, nullptr);
        MENU_SetArrowTool();
    });
    Step([&] { Click(180, 160); });
    // The corner tab's Align, then a click on the other view.
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, a);
        AUXVIEW_popItemChooser = [] { return 3; };
        Click(short(a->OwnView()->SMinX + 5), short(a->OwnView()->SMinY + 4));
    });
    Step([&] { Click(480, 220); });
    Step([&] {
        EXPECT_EQ(TopUndo(), SS_Text(3396));
        EXPECT_NEAR(GetModelCenter(a).y, GetModelCenter(b).y, 1e-6) << "side by side, level";
        EXPECT_EQ(globals->m_activeAuxView, b);
        // A Control click inside the edited view gets its pop-up through the right-click menu.
        AUXVIEW_popItemChooser = [] { return 4; };
        Click(480, 230, kModControl);
    });
    Step([&] {
        EXPECT_EQ(TopUndo(), SS_Text(3397)) << "Center from the right-click route";
        AUXVIEW_popItemChooser = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp, AnAuxiliaryViewOfAHorizontalFoldMovesOnlyVerticallyWithItsFoldLabel) {
    script.waitForSteps = true;
    AuxViewClass* parent = nullptr;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        parent = BlockView(block, 200, 100, 420, 260);
        ASSERT_NE(parent, nullptr);
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 180); });
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, parent);
        Option(2);
    });
    Step([&] {
        Click(240, 230);
        Click(380, 230);
        MoveLocal(330, 330);
        MoveLocal(360, 400);
        Click(360, 400);
    });
    Step([&] {
        std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 2u);
        AuxViewClass* aux = views[1];
        EXPECT_EQ(aux->m_flags.IsSubType(255), kAuxViewAuxiliary);
        EXPECT_EQ(aux->Data().flatten, 1);
        EXPECT_NEAR(FrameCentre(aux).x, FrameCentre(parent).x, 1.0) << "vertically only";
        EXPECT_GT(FrameCentre(aux).y, FrameCentre(parent).y + 100);
        EXPECT_EQ(lastAuxView, aux);
        EXPECT_EQ(globals->m_activeAuxView, nullptr) << "left while the next parent is asked for";
        DimenClass* label = LabelOf(aux);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->m_flags.IsSubType(255), 101);
        ASSERT_EQ(label->NumDefPts, 3);
        // m - d, m and m + d of the fold line.
        const Pt3D d = aux->m_pts[3] - aux->m_pts[2];
        const Pt3D m((aux->m_pts[2].x + aux->m_pts[3].x) / 2,
                     (aux->m_pts[2].y + aux->m_pts[3].y) / 2,
                     (aux->m_pts[2].z + aux->m_pts[3].z) / 2);
        EXPECT_NEAR((label->m_pts[1] - m).length(), 0, 1e-6);
        EXPECT_NEAR((label->m_pts[2] - label->m_pts[0]).length(), 2 * d.length(), 1e-6);
        EXPECT_STREQ(label->GetTextPtr(0)->m_text, "A");
        EXPECT_EQ(TopUndo(), SS_Text(4570));
        // Return in the quick bar renames the view and its label.
        EXPECT_EQ(gQBar->callback, &QBAuxView);
        char fields[1][255] = {"K"};
        QBAuxView(fields, nullptr, 0, 0);
        EXPECT_STREQ(label->GetTextPtr(0)->m_text, "K");
        EXPECT_STREQ(label->GetTextPtr(1)->m_text, "K");
        MENU_SetArrowTool();
    });
    Step([&] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp, ASectionAlongAVerticalTwoPointLineSlidesOnlySideways) {
    script.waitForSteps = true;
    AuxViewClass* parent = nullptr;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        // Wearing a material, which the section's pieces take on.
        kvoRenderMaterial material;
        material.EnsureEngineMaterial();
        ASSERT_EQ(RENU_SetEntMaterial(block, material, nullptr), 1);
        parent = BlockView(block, 200, 100, 420, 260);
        ASSERT_NE(parent, nullptr);
        LastSectionSelect = 2;
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 180); });
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, parent);
        Option(3);
    });
    Step([&] {
        Click(310, 120);
        Click(310, 240);
        MoveLocal(400, 200);
        MoveLocal(560, 260);
        Click(560, 260);
    });
    Step([&] {
        std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 2u);
        AuxViewClass* section = views[1];
        EXPECT_EQ(section->Data().sectionOrientation, 2);
        // The computed direction (-1, 0, 0), not the code that would lock the x.
        // Its regeneration fits the frame to the cut with a line below for the name (15 pixels);
        // following the pointer down would have moved it 80.
        EXPECT_NEAR(FrameCentre(section).y, FrameCentre(parent).y, 16.0) << "sideways only";
        EXPECT_GT(FrameCentre(section).x, FrameCentre(parent).x + 100);
        DimenClass* label = LabelOf(section);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->m_flags.IsSubType(255), 101);
        // One undo step takes the view away and leaves nothing of its pieces behind.
        ASSERT_EQ(UNDO_UndoCmd(1), 1);
        EXPECT_EQ(Views().size(), 1u);
        MENU_SetArrowTool();
    });
    Step([&] {
        LastSectionSelect = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(DrawViewToolsApp, PropertiesFromThePopUpRefuseAZeroScaleThenApplyAsOneUndoStep) {
    script.waitForSteps = true;
    AuxViewClass* v = nullptr;
    long beeps = 0;
    std::string shownName, shownScale;
    bool pensShown = true;
    auto tab = [&] {
        AUXVIEW_popItemChooser = [] { return 1; };
        Click(short(v->OwnView()->SMinX + 5), short(v->OwnView()->SMinY + 4));
    };
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        v = BlockView(block, 150, 100, 450, 300);
        ASSERT_NE(v, nullptr);
        v->SetName("Front");
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 200); });
    // A scale of 0 typed: OK beeps and the dialog does not close; nothing changes.
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, v);
        DLG_AuxPropsResponderSlot() = [&](kvoAuxPropsDlgC& d) {
            char text[64] = {};
            d.GetControlText(kvoAuxPropsDlgC::kName, text, sizeof text);
            shownName = text;
            d.GetControlText(kvoAuxPropsDlgC::kScale, text, sizeof text);
            shownScale = text;
            const ControlClass* c =
                SYS_ControlRecord(d.FindCtl(kvoAuxPropsDlgC::kPenStyle1)->GetSysObj());
            pensShown = c && c->nativeActive;
            TypeInto(d, kvoAuxPropsDlgC::kScale, "0");
            return short(1);
        };
        beeps = SYS_BeepCount();
        tab();
    });
    Step([&] {
        EXPECT_EQ(shownName, "Front");
        EXPECT_EQ(std::atof(shownScale.c_str()), 1.0) << shownScale;
        EXPECT_FALSE(pensShown) << "line mode 20 greys the pen styles";
        EXPECT_EQ(SYS_BeepCount(), beeps + 1);
        EXPECT_DOUBLE_EQ(v->Scale(), 1.0);
        EXPECT_NE(TopUndo(), SS_Text(3391)) << "a refused scale records nothing";
        // Scale 2, no frame, line mode 7 (the pen styles' mode): one undo step.
        DLG_AuxPropsResponderSlot() = [](kvoAuxPropsDlgC& d) {
            TypeInto(d, kvoAuxPropsDlgC::kScale, "2");
            static_cast<kvoCheckBtnControl*>(d.FindCtl(kvoAuxPropsDlgC::kShowFrame))->SetChecked(0);
            auto* modes = static_cast<kvoBaseListControl*>(d.FindCtl(kvoAuxPropsDlgC::kLineMode));
            modes->SetCurItem(1u);
            kvoEventDropDown picked(0xE00, modes);
            kvoDialog::SysDispatchEvent(&d, kvoAuxPropsDlgC::kLineMode, picked);
            return short(1);
        };
        tab();
    });
    Step([&] {
        EXPECT_DOUBLE_EQ(v->Scale(), 2.0);
        EXPECT_EQ(v->Data().drawFrame, 0);
        EXPECT_EQ(v->Data().wireframeMode, 7);
        EXPECT_EQ(TopUndo(), SS_Text(3391));
        ASSERT_EQ(UNDO_UndoCmd(1), 1);
        EXPECT_DOUBLE_EQ(v->Scale(), 1.0);
        EXPECT_EQ(v->Data().drawFrame, 1);
        EXPECT_EQ(v->Data().wireframeMode, 20);
        AUXVIEW_popItemChooser = nullptr;
        DLG_AuxPropsResponderSlot() = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Leaving a view wipes its handles: the corner squares it showed while entered are gone.
TEST_F(DrawViewToolsApp, LeavingAViewWipesItsHandles) {
    script.waitForSteps = true;
    AuxViewClass* v = nullptr;
    std::vector<uint32_t> outside, entered;
    int w = 0, h = 0;
    short hx = 0, hy = 0;
    auto at = [&](std::vector<uint32_t> const& px) { return px[size_t(hy * w + hx)] & 0xFFFFFFu; };
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        v = BlockView(block, 150, 100, 450, 300);
        ASSERT_NE(v, nullptr);
        v->Data().drawFrame = 0;
        MENU_SetArrowTool();
        curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    });
    Step([&] {
        // Inside handle 3, the bottom-right corner's square, clear of the frame's sides.
        ViewClass const* own = v->OwnView();
        hx = short(own->SMaxX - 3), hy = short(own->SMaxY - 3);
        outside = TEST_ViewPixels(CurrentId(), &w, &h);
        Click(300, 200);
    });
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, v);
        entered = TEST_ViewPixels(CurrentId(), &w, &h);
        EXPECT_NE(at(entered), at(outside)) << "the handle is shown while the view is entered";
        Click(600, 420);
    });
    Step([&] {
        EXPECT_EQ(globals->m_activeAuxView, nullptr);
        const std::vector<uint32_t> left = TEST_ViewPixels(CurrentId(), &w, &h);
        EXPECT_EQ(at(left), at(outside)) << "the handle is wiped";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A line pasted into an edited view is a linked copy: when the line is moved and the view
// regenerates, the copy follows.
TEST_F(DrawViewToolsApp, APastedLineFollowsItsSourceWhenTheViewRegenerates) {
    script.waitForSteps = true;
    AuxViewClass* v = nullptr;
    LineClass* line = nullptr;
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        v = BlockView(block, 150, 100, 450, 300);
        ASSERT_NE(v, nullptr);
        line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        thelist->Insert(line);
        gSelect->SelectOne(line, 1, 1, 0);
        instream_options(kEditMenu, kCopyItem);
        gSelect->DeSelect(1);
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 200); });
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, v);
        instream_options(kEditMenu, kPasteItem);
        kvoList copies;
        v->GetChildren(LINK_AUXVIEW_COPY, &copies);
        ASSERT_EQ(copies.Qty(), 1) << "the line is copied into the view";
        auto* copy = static_cast<EntData*>(copies.Data(0));
        EntData* source = nullptr;
        ASSERT_TRUE(LINK_GetPLink(copy->m_links, LINK_AUXVIEW_COPY, 2, &source));
        EXPECT_EQ(source, line) << "and remembers what it copies";
        line->m_pts[1] = Pt3D(2, 3, 0);
        ASSERT_EQ(v->Regen(), 1);
        EXPECT_NEAR(copy->m_pts[1].x, 2, 1e-12);
        EXPECT_NEAR(copy->m_pts[1].y, 3, 1e-12);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A click on the sheet starts from the whole window, whatever clip an earlier drawing left:
// inside the edited view (left to the running tool) and outside it (leaving the view).
TEST_F(DrawViewToolsApp, ClicksOnTheSheetStartFromTheWholeWindow) {
    script.waitForSteps = true;
    AuxViewClass* v = nullptr;
    Rect whole{};
    std::vector<Rect> seen;
    auto narrow = [] { SYS_2DWinClip(globals->m_curWindow, 10, 10, 20, 20); };
    auto clip = [] { return SYS_WindowOfId(globals->m_curWindow)->clip; };
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        v = BlockView(block, 150, 100, 450, 300);
        ASSERT_NE(v, nullptr);
        MENU_SetArrowTool();
        SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
        whole = clip();
    });
    Step([&] { Click(300, 200); });
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, v);
        narrow();
        Click(310, 210);
    });
    Step([&] {
        EXPECT_EQ(globals->m_activeAuxView, v) << "a click inside stays in the view";
        seen.push_back(clip());
        narrow();
        Click(600, 420);
    });
    Step([&] {
        EXPECT_EQ(globals->m_activeAuxView, nullptr);
        seen.push_back(clip());
        for (Rect const& r : seen) {
            EXPECT_EQ(r.left, whole.left);
            EXPECT_EQ(r.top, whole.top);
            EXPECT_EQ(r.right, whole.right);
            EXPECT_EQ(r.bottom, whole.bottom);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Change View from the corner tab's pop-up: Apply turns the edited view at once and leaves the
// dialog open, with the whole window to draw in and the arrow cursor; OK turns it again, also
// from the whole window; Cancel changes nothing.
TEST_F(DrawViewToolsApp, ChangeViewAppliesAndTurnsTheViewFromTheWholeWindow) {
    script.waitForSteps = true;
    AuxViewClass* v = nullptr;
    Rect whole{};
    struct Seen {
        unsigned char subtype = 0;
        std::string name;
        Rect clip{};
        short cursor = -10;
        bool open = false;
    } applied;
    auto tab = [&] {
        AUXVIEW_popItemChooser = [] { return 5; };
        Click(short(v->OwnView()->SMinX + 5), short(v->OwnView()->SMinY + 4));
    };
    // Drawing cut down to a corner, as a pick leaves it.
    auto narrow = [] { SYS_2DWinClip(globals->m_curWindow, 10, 10, 20, 20); };
    auto pick = [](kvoChangeViewDlgC& d, unsigned item) {
        d.ViewList()->SetCurItem(item);
        kvoEventDropDown picked(0xE00, d.ViewList());
        kvoDialog::SysDispatchEvent(&d, kvoChangeViewDlgC::kViewList, picked);
    };
    auto press = [](kvoChangeViewDlgC& d, unsigned id) {
        kvoEventPushBtn click(0x500);
        kvoDialog::SysDispatchEvent(&d, id, click);
    };
    auto expectWhole = [&](Rect const& clip) {
        EXPECT_EQ(clip.left, whole.left);
        EXPECT_EQ(clip.top, whole.top);
        EXPECT_EQ(clip.right, whole.right);
        EXPECT_EQ(clip.bottom, whole.bottom);
    };
    auto nameOfView = [&] {
        char name[256] = {};
        v->GetName(name, sizeof name);
        return std::string(name);
    };
    auto nameOf = [](unsigned char id) {
        char name[256] = {};
        VIEW_GetViewName(name, id);
        return std::string(name);
    };
    Step([&] {
        SolidClass* block = Block();
        block->m_flags.shown = 0;
        v = BlockView(block, 150, 100, 450, 300);
        ASSERT_NE(v, nullptr);
        MENU_SetArrowTool();
        SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
        whole = SYS_WindowOfId(globals->m_curWindow)->clip;
    });
    Step([&] { Click(300, 200); });
    // Item 7 applied, then item 0 taken with OK.
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, v);
        DLG_ChangeViewResponderSlot() = [&](kvoChangeViewDlgC& d) {
            kvoEventDlg shown(257);
            kvoDialog::SysDispatchEvent(&d, kvoChangeViewDlgC::kDialog, shown);
            pick(d, 7);
            narrow();
            SYS_SetCursor(4);
            press(d, kvoChangeViewDlgC::kApply);
            applied.subtype = v->OwnView()->IsSubType(255);
            applied.name = nameOfView();
            applied.clip = SYS_WindowOfId(globals->m_curWindow)->clip;
            applied.cursor = SYS_LastCursor();
            applied.open = !d.IsDone();
            pick(d, 0);
            narrow();
            press(d, kvoIdOK);
            return d.Result();
        };
        tab();
    });
    Step([&] {
        EXPECT_EQ(applied.subtype, 31) << "Apply turned the view";
        EXPECT_EQ(applied.name, nameOf(31));
        expectWhole(applied.clip);
        EXPECT_EQ(applied.cursor, 0) << "the arrow";
        EXPECT_TRUE(applied.open) << "Apply keeps the dialog";
        EXPECT_EQ(v->OwnView()->IsSubType(255), 1) << "OK turned it to item 0's view";
        EXPECT_EQ(nameOfView(), nameOf(1));
        expectWhole(SYS_WindowOfId(globals->m_curWindow)->clip);
        DLG_ChangeViewResponderSlot() = [&](kvoChangeViewDlgC& d) {
            kvoEventDlg shown(257);
            kvoDialog::SysDispatchEvent(&d, kvoChangeViewDlgC::kDialog, shown);
            pick(d, 9);
            press(d, kvoIdCancel);
            return d.Result();
        };
        tab();
    });
    Step([&] {
        EXPECT_EQ(v->OwnView()->IsSubType(255), 1) << "Cancel keeps the view";
        AUXVIEW_popItemChooser = nullptr;
        DLG_ChangeViewResponderSlot() = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

// The shipped layout's sheet: the title block's texts lie on the sheet inside their rows, at a
// size that fits them, and every view's frame stays on the sheet clear of the title block, the
// front and right views side by side at one height.
TEST_F(DrawViewToolsApp, TheWizardsSheetKeepsItsTitlesInTheTitleBlockAndItsViewsClearOfIt) {
    script.waitForSteps = true;
    Step([&] {
        prefs->m_user.m_company = "Acme Tools";
        BODY* body = nullptr;
        ASSERT_TRUE(api_make_cuboid(3, 3, 3, body).ok());
        auto* block = new SolidClass;
        GEI_AssignBody(block, body, 0);
        thelist->Insert(block);
        block->Regen();
        gSelect->SelectOne(block, 1, 1, 0);
        DLG_DrawWizResponderSlot() = [](kvoDrawWizDlgC& d) {
            kvoEventDlg shown(257);
            kvoDialog::SysDispatchEvent(&d, kvoDrawWizDlgC::kDialog, shown);
            kvoEventPushBtn ok(0x500);
            kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
            return short(d.IsDone() ? 1 : 0);
        };
        Option(kModelToSheet);
    });
    Step([&] {
        // The sheet is 17 x 11 inches, the title block its lower right 6 x 2, in two rows.
        struct Row {
            const char* text;
            double y0, y1;
        } rows[] = {{"Acme Tools", 1, 2}, {"No Name", 0, 1}};
        for (const Row& row : rows) {
            SCOPED_TRACE(row.text);
            TextClass* found = nullptr;
            for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
                if (e->Data() && !e->Data()->m_flags.deleted &&
                    e->Data()->m_flags.type == ENT_TEXT &&
                    std::string(static_cast<TextClass*>(e->Data())->m_text) == row.text)
                    found = static_cast<TextClass*>(e->Data());
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->m_flags.subtype, TEXT_SUB_PLANE) << "it scales with the sheet";
            found->CalcExtents(17);
            ASSERT_NE(found->m_extents, nullptr);
            const EntExtents& x = *found->m_extents;
            EXPECT_GT(x.modelMin.x, 11.0);
            EXPECT_LT(x.modelMax.x, 17.0);
            EXPECT_GT(x.modelMin.y, row.y0);
            EXPECT_LT(x.modelMax.y, row.y1);
        }
        std::vector<AuxViewClass*> views = Views();
        ASSERT_EQ(views.size(), 4u);
        for (AuxViewClass* v : views) {
            const double x0 = std::min(v->m_pts[0].x, v->m_pts[1].x),
                         x1 = std::max(v->m_pts[0].x, v->m_pts[1].x),
                         y0 = std::min(v->m_pts[0].y, v->m_pts[1].y),
                         y1 = std::max(v->m_pts[0].y, v->m_pts[1].y);
            SCOPED_TRACE(std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) +
                         " " + std::to_string(y1));
            EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= 17 && y1 <= 11) << "on the sheet";
            EXPECT_TRUE(x1 <= 11 || y0 >= 2) << "clear of the title block";
        }
        // Front (the first) and right (the third) side by side, top and isometric above them.
        EXPECT_DOUBLE_EQ(views[0]->m_pts[0].y, views[2]->m_pts[0].y);
        EXPECT_DOUBLE_EQ(views[0]->m_pts[1].y, views[2]->m_pts[1].y);
        EXPECT_DOUBLE_EQ(views[1]->m_pts[0].y, views[3]->m_pts[0].y);
        EXPECT_DOUBLE_EQ(views[1]->m_pts[1].y, views[3]->m_pts[1].y);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A drag of the trackball while a drawing view is entered turns the model's own view: the
// drawing view is left first and the drawing shows the dynamic view.
TEST_F(DrawViewToolsApp, ATrackballDragLeavesTheEnteredDrawingView) {
    script.waitForSteps = true;
    Step([&] {
        Block();
        Option(kDrawingOption);
    });
    Step([&] {
        Click(200, 150);
        Click(420, 330);
    });
    Step([&] {
        ASSERT_EQ(Views().size(), 1u);
        MENU_SetArrowTool();
    });
    Step([&] { Click(300, 240); });
    Step([&] {
        ASSERT_EQ(globals->m_activeAuxView, Views()[0]) << "the click entered the view";
        ASSERT_NE(TrackBall, nullptr);
        TrackBall->displayMode = 1;
        WindowRef w = SYS_WindowOfId(TrackBall->window);
        ASSERT_NE(w, nullptr);
        const short x = short(w->content.left + 50), y = short(w->content.top + 52);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMove(short(x + 15), short(y + 12));
        script.PostMouseUp(short(x + 15), short(y + 12));
    });
    Step([&] {
        EXPECT_EQ(globals->m_activeAuxView, nullptr) << "the drag left the drawing view";
        EXPECT_FALSE(Views()[0]->Data().active);
        ASSERT_NE(curDrawView, nullptr);
        EXPECT_EQ(curview, curDrawView) << "the model's view, not the drawing view's own";
        EXPECT_STREQ(curDrawView->name, SS_Text(586).c_str()) << "the dynamic view";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}
