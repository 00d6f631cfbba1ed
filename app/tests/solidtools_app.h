#pragma once
// The running application set up for the solid tools: palette items chosen with the mouse,
// prompt-bar fields and lists, quick-bar fields typed, clicks on model points (posted together,
// since a pick that finds no event waiting ends as if the user had stopped), and the drawing's
// live solids, volumes and undo commands read back.
#include "app/tests/running_app.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/entlistextents.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "tools/solids/solidmenus.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class SolidToolsApp : public RunningApp {
protected:
    // A palette item, then the Solids palette's button of its family. The palette is read when
    // the step runs, since the palettes are made as the application starts. The events `then`
    // posts follow in the same step, for a tool that would end finding no input waiting.
    void Choose(PopUpClass* const& palette, short family, short item,
                std::function<void()> then = {}) {
        Step([this, &palette, family, item, then] {
            ASSERT_NE(palette, nullptr);
            ASSERT_NE(solids_popup, nullptr);
            POPUP_SetCurOption(palette->GetMenuID(), item);
            POPUP_Display(solids_popup->GetMenuID(), 600, 200, 1);
            short x = 0, y = 0;
            solids_popup->GetItemPos(family, &x, &y);
            script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
            script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
            if (then) then();
        });
    }
    // The prompt bar's field i (a mode button or a choice), clicked.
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
    // Typed values into quick-bar fields from `first` on, then Return.
    void TypeFields(short first, std::vector<std::string> const& texts) {
        std::vector<std::pair<short, std::string>> fields;
        for (size_t k = 0; k < texts.size(); ++k)
            fields.emplace_back(short(first + k), texts[k]);
        TypeFieldsAt(std::move(fields));
    }
    // A click meant for the drawing goes to whatever window is in front there, as a person's
    // does: one that lands on a palette over the drawing (or on the drawing's frame) is a
    // mistake of the script's layout, and its pick would be lost without a word.
    static void ExpectOnDrawing(short h, short v) {
        Point p;
        p.h = h;
        p.v = v;
        SysWindow* under = nullptr;
        const short part = WM_FindWindow(p, &under);
        if (!under) return; // off every window: the script means a click on nothing
        EXPECT_TRUE(part == kPartContent && under == SYS_WindowOfId(globals->m_curWindow))
            << "the click at (" << h << ", " << v << ") lands on the window \"" << under->title
            << "\", not in the drawing";
    }
    // The global pixel a click at a model point of the current view lands on: the pixel the
    // view takes back to that point (its window position unrounded, then to the nearest pixel),
    // which can lie a row below the pixel that shows the point.
    void ClickPixelOf(Pt3D p, short* x, short* y) const {
        double wx = 0, wy = 0;
        curDrawView->ModToWin(p.x, p.y, p.z, &wx, &wy);
        *x = static_cast<short>(std::lround(wx));
        *y = static_cast<short>(std::lround(wy));
        SYS_LocalToGlobal(globals->m_curWindow, x, y);
    }
    // A click on a model point of the current view, with modifiers; posted at once.
    void PostClickAt(Pt3D p, unsigned short mods = 0) {
        short x = 0, y = 0;
        ClickPixelOf(p, &x, &y);
        ExpectOnDrawing(x, y);
        script.PostMove(x, y, mods);
        script.PostMouseDown(x, y, mods);
        script.PostMouseUp(x, y, mods);
    }
    // Clicks on model points, with modifiers, posted together.
    struct Click {
        std::function<Pt3D()> where;
        unsigned short mods = 0;
        unsigned short held = 0; // the modifiers still down after the click
    };
    // The clicks posted at once, each followed by a move with the modifiers still held.
    void PostClicks(std::vector<Click> const& clicks) {
        for (Click const& c : clicks) {
            const Pt3D p = c.where();
            PostClickAt(p, c.mods);
            short x = 0, y = 0;
            ClickPixelOf(p, &x, &y);
            script.PostMove(x, y, c.held);
        }
    }
    // The Option key pressed and let go over the drawing, as a tap.
    void OptionTap() {
        Step([this] {
            short x = 5, y = 5;
            SYS_LocalToGlobal(CurrentId(), &x, &y);
            script.PostMove(x, y, kModOption);
            script.PostMove(x, y, 0);
        });
    }
    void ClickAt(std::vector<Click> clicks) {
        Step([this, clicks] { PostClicks(clicks); });
    }
    // A click at a pixel of the drawing window; PostClickLocal posts it at once.
    void PostClickLocal(short x, short y) {
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    void ClickLocal(short x, short y) {
        Step([this, x, y] { PostClickLocal(x, y); });
    }
    void Undo() {
        Step([this] {
            script.PostKeyDown('z', 6, kModCmd);
            script.PostKeyUp('z', 6, kModCmd);
        });
    }
    void Redo() {
        Step([this] {
            script.PostKeyDown('y', 16, kModCmd);
            script.PostKeyUp('y', 16, kModCmd);
        });
    }
    // What Edit > Redo offers: its label, empty when it is disabled.
    static std::string RedoItem() {
        kvoMenuItem* it = menuBar ? menuBar->Menu()->FindItem(130 * 256 + 2) : nullptr;
        if (!it || !it->IsEnabled()) return "";
        return it->Label() ? it->Label() : "";
    }
    // Escape ends the tool.
    void Escape() {
        Step([this] {
            script.PostKeyDown(27, 53);
            script.PostKeyUp(27, 53);
        });
    }
    // A 2 x 3 x 4 block made with the block tool: a click in the drawing, then its sizes typed.
    void BlockFromTheTool() {
        Step([] {
            FreeSnapping();
            STORE_Families().solids.LastBlockSelect = 0;
        });
        Choose(primitives_popup, 0, 2);
        ClickLocal(300, 300);
        TypeFields(3, {"2", "3", "4"});
    }
    static std::vector<SolidClass*> Live(unsigned char subtype) {
        std::vector<SolidClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* s = dynamic_cast<SolidClass*>(e->Data());
                s && !s->m_flags.deleted && s->m_flags.subtype == subtype)
                out.push_back(s);
        return out;
    }
    // The closed volume of a solid's body; a failure to measure it fails the test.
    static double Volume(EntData* e) {
        double v = -1;
        EXPECT_TRUE(e && GEI_ClosedVolume(e, &v) == 1) << "no closed volume";
        return v;
    }
    static std::string TopUndo() {
        return undo && undo->TopUndoCmd() ? undo->TopUndoCmd()->Name() : "";
    }
    static bool Shown(EntData* e) { return e->m_flags.membership == 0 && !e->m_flags.deleted; }
    static void FreeSnapping() {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
    }
    // A block standing on base (the middle of its bottom face), put into the drawing directly
    // and ready for picks.
    static SolidClass* AddBlock(Pt3D base, double length, double width, double height) {
        auto* block = new BlockClass(base, length, width, height);
        thelist->Insert(block);
        block->DrawAllWindows(kDrawNormal);
        ENTLIST_UpdateWindowExtents(1);
        return block;
    }
};
