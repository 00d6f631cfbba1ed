#pragma once
// The running application set up for the solid tools: palette items chosen with the mouse,
// quick-bar fields typed, clicks on model points (posted together, since a pick that finds no
// event waiting ends as if the user had stopped), and the drawing's live solids, volumes and
// undo commands read back.
#include "app/tests/running_app.h"

#include "modeling/acis/gei_measure.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/entlistextents.h"
#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solidmenus.h"
#include "modeling/display/view.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/misc/entsel.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/promptbar.h"
#include "modeling/ui/quickbar/quickbar.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <functional>
#include <string>
#include <vector>

class SolidToolsApp : public RunningApp {
protected:
    // A palette item, then the Solids palette's button of its family.
    void Choose(PopUpClass* const& palette, short family, short item) {
        Step([this, &palette, family, item] {
            ASSERT_NE(palette, nullptr);
            ASSERT_NE(solids_popup, nullptr);
            POPUP_SetCurOption(palette->GetMenuID(), item);
            POPUP_Display(solids_popup->GetMenuID(), 600, 200, 1);
            short x = 0, y = 0;
            solids_popup->GetItemPos(family, &x, &y);
            script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
            script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
        });
    }
    void ClickMode(short i) {
        Step([this, i] {
            ASSERT_NE(Prompt, nullptr);
            short l = 0, t = 0, r = 0, b = 0;
            SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
            const short x = short(l + (Prompt->bounds[i][0] + Prompt->bounds[i][1]) / 2);
            const short y = short(t + (Prompt->bounds[i][2] + Prompt->bounds[i][3]) / 2);
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        });
    }
    void TypeFields(std::vector<std::string> texts) {
        Step([this, texts] {
            ASSERT_TRUE(gQBar && gQBar->active);
            WindowRef status = SYS_WindowOfId(StatusWindowId);
            ASSERT_TRUE(status);
            for (size_t k = 0; k < texts.size(); ++k)
                SYS_SetEditBox(gQBar->edits[k], texts[k].c_str(), 10500);
            SysTextBox* box = SYS_TextBox(gQBar->edits[0]);
            ASSERT_TRUE(box);
            const short h = static_cast<short>(status->content.left + box->dest.left + 3);
            const short v = static_cast<short>(status->content.top + box->dest.top + 3);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
            script.PostKeyDown('\r', 36);
            script.PostKeyUp('\r', 36);
        });
    }
    // Clicks on model points, with modifiers, posted together.
    struct Click {
        std::function<Pt3D()> where;
        unsigned short mods = 0;
        unsigned short held = 0; // the modifiers still down after the click
    };
    void ClickAt(std::vector<Click> clicks) {
        Step([this, clicks] {
            for (Click const& c : clicks) {
                short x = 0, y = 0;
                curDrawView->ModToWin(c.where(), &x, &y);
                SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
                script.PostMove(x, y, c.mods);
                script.PostMouseDown(x, y, c.mods);
                script.PostMouseUp(x, y, c.mods);
                script.PostMove(x, y, c.held);
            }
        });
    }
    void Undo() {
        Step([this] {
            script.PostKeyDown('z', 6, kModCmd);
            script.PostKeyUp('z', 6, kModCmd);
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
        EXPECT_EQ(GEI_ClosedVolume(e, &v), 1);
        return v;
    }
    static std::string TopUndo() {
        return undo && undo->TopUndoCmd() ? undo->TopUndoCmd()->Name() : "";
    }
    static bool Shown(EntData* e) { return e->m_flags.membership == 0 && !e->m_flags.deleted; }
    // Escape ends the tool.
    void Escape() {
        Step([this] {
            script.PostKeyDown(27, 53);
            script.PostKeyUp(27, 53);
        });
    }
    static void FreeSnapping() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
    }
    // A block standing on base (the middle of its bottom face), put into the drawing directly
    // and ready for picks.
    static SolidClass* AddBlock(Pt3D base, double length, double width, double height) {
        auto* block = new BlockClass(base, length, width, height);
        thelist->Insert(block);
        block->DrawAllWindows(1);
        ENTLIST_UpdateWindowExtents(1);
        return block;
    }
};
