#pragma once
// What the solid tool tests in the running application share: a palette tool chosen with the
// mouse, clicks on model points, typed quick-bar fields, Ctrl+Z, and the live solids of a
// subtype.

#include "app/tests/running_app.h"

#include "modeling/acis/gei_measure.h"
#include "modeling/base/store/tooloptions.h"
#include "modeling/cad_entities/core/entlistextents.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidmenus.h"
#include "modeling/cad_entities/solids/solidu_data.h"
#include "modeling/dialogs/pickobjdlg.h"
#include "modeling/display/view.h"
#include "modeling/display/viewlist.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/promptbar.h"
#include "modeling/ui/quickbar/quickbar.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <string>
#include <utility>
#include <vector>

class HoleShellTools : public RunningApp {
protected:
    // A click through a solid meets several faces: the user takes the nearest one in the pick
    // dialog.
    void SetUp() override {
        RunningApp::SetUp();
        kvoPickObjDlgResponderSlot() = [](kvoPickObjDlgC& dlg) -> short {
            dlg.Choose(0);
            return 1;
        };
    }
    void TearDown() override {
        kvoPickObjDlgResponderSlot() = nullptr;
        RunningApp::TearDown();
    }
    // Item of a sub-palette, then the Solids palette's button of that family.
    void ChooseSolidTool(PopUpClass* const* palette, short family, short item) {
        Step([this, palette, family, item] {
            ASSERT_NE(*palette, nullptr);
            ASSERT_NE(solids_popup, nullptr);
            POPUP_SetCurOption((*palette)->GetMenuID(), item);
            POPUP_Display(solids_popup->GetMenuID(), 600, 200, 1);
            short x = 0, y = 0;
            solids_popup->GetItemPos(family, &x, &y);
            script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
            script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
        });
    }
    // A click on a model point of the current view, with modifiers; posted at once.
    void PostClickAt(Pt3D p, unsigned short mods = 0) {
        short x = 0, y = 0;
        curDrawView->ModToWin(p, &x, &y);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMove(x, y, mods);
        script.PostMouseDown(x, y, mods);
        script.PostMouseUp(x, y, mods);
    }
    void PostClickLocal(short x, short y) {
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // The prompt bar's field i, clicked.
    void ClickPromptField(short i) {
        Step([this, i] {
            ASSERT_NE(Prompt, nullptr);
            short l = 0, t = 0, r = 0, b = 0;
            SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
            const short x = short(l + (Prompt->bounds[i][0] + Prompt->bounds[i][1]) / 2);
            const short y = short(t + (Prompt->bounds[i][2] + Prompt->bounds[i][3]) / 2);
            script.PostMove(x, y);
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        });
    }
    // Item n (from 1) of the prompt bar's option field i: the menu opens with its first item
    // under the pointer, the items 18 pixels apart.
    void ChoosePromptItem(short i, short n) {
        Step([this, i, n] {
            ASSERT_NE(Prompt, nullptr);
            short l = 0, t = 0, r = 0, b = 0;
            SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
            const short x = short(l + Prompt->bounds[i][0] + 20), y = short(t + 20);
            script.PostMove(x, y);
            script.PostMouseDown(x, y);
            script.PostMove(x, short(y + 18 * (n - 1)));
            script.PostMouseUp(x, short(y + 18 * (n - 1)));
        });
    }
    // Typed values into quick-bar fields from `first` on, then Return.
    void TypeFields(short first, std::vector<std::string> texts) {
        Step([this, first, texts] {
            ASSERT_TRUE(gQBar && gQBar->active);
            WindowRef status = SYS_WindowOfId(StatusWindowId);
            ASSERT_TRUE(status);
            for (size_t k = 0; k < texts.size(); ++k)
                SYS_SetEditBox(gQBar->edits[first + k], texts[k].c_str(), 10500);
            SysTextBox* box = SYS_TextBox(gQBar->edits[first]);
            ASSERT_TRUE(box);
            const short h = static_cast<short>(status->content.left + box->dest.left + 3);
            const short v = static_cast<short>(status->content.top + box->dest.top + 3);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
            script.PostKeyDown('\r', 36);
            script.PostKeyUp('\r', 36);
        });
    }
    // Typed values into the given quick-bar fields (the others keep theirs), the first of them
    // clicked, then Return.
    void TypeFieldsAt(std::vector<std::pair<short, std::string>> fields) {
        Step([this, fields] {
            ASSERT_TRUE(gQBar && gQBar->active && !fields.empty());
            WindowRef status = SYS_WindowOfId(StatusWindowId);
            ASSERT_TRUE(status);
            for (auto const& [i, text] : fields)
                SYS_SetEditBox(gQBar->edits[i], text.c_str(), 10500);
            SysTextBox* box = SYS_TextBox(gQBar->edits[fields[0].first]);
            ASSERT_TRUE(box);
            const short h = static_cast<short>(status->content.left + box->dest.left + 3);
            const short v = static_cast<short>(status->content.top + box->dest.top + 3);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
            script.PostKeyDown('\r', 36);
            script.PostKeyUp('\r', 36);
        });
    }
    void Undo() {
        Step([this] {
            script.PostKeyDown('z', 6, kModCmd);
            script.PostKeyUp('z', 6, kModCmd);
        });
    }
    void Escape() {
        Step([this] {
            script.PostKeyDown(27, 53);
            script.PostKeyUp(27, 53);
        });
    }
    // A block of 2 x 3 x 4 made with the block tool (a click, then its sizes typed), seen from
    // above; *corner gets its low corner.
    void BlockFromTheTool(Pt3D* corner) {
        Step([] {
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            LastBlockSelect = 0;
        });
        ChooseSolidTool(&primitives_popup, 0, 2);
        Step([this] { PostClickLocal(300, 300); });
        TypeFields(3, {"2", "3", "4"});
        Escape();
        Step([corner] {
            std::vector<SolidClass*> blocks = Live(120);
            ASSERT_EQ(blocks.size(), 1u);
            ASSERT_EQ(blocks[0]->data.D3, 4.0);
            double sizes[3] = {};
            Pt3D centre;
            SOLIDU_GetBlockData(blocks[0], sizes, &centre);
            *corner = centre - Pt3D(sizes[0] / 2, sizes[1] / 2, sizes[2] / 2);
        });
    }
    static std::vector<SolidClass*> Live(unsigned char subtype) {
        std::vector<SolidClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* s = dynamic_cast<SolidClass*>(e->Data());
                s && !s->m_flags.deleted && s->m_flags.subtype == subtype)
                out.push_back(s);
        return out;
    }
    static double Volume(EntData* e) {
        double v = 0;
        if (!e || !GEI_ClosedVolume(e, &v)) return -1;
        return v;
    }
    static std::string TopUndo() {
        return undo && undo->TopUndoCmd() ? undo->TopUndoCmd()->Name() : "";
    }
};
