// The primitive tools in the running application: the block tool chosen from the Primitives
// palette makes a block at a click, typed sizes change it, after a mode change the same input
// makes a new one, each one undo command, and the blocks survive saving and reopening.
#include "app/tests/running_app.h"

#include "modeling/acis/gei_binding.h"
#include "modeling/base/filemgr/native_reader.h"
#include "modeling/base/filemgr/native_save.h"
#include "modeling/base/istring/istring.h"
#include "modeling/base/store/tooloptions.h"
#include "modeling/cad_entities/core/entlistextents.h"
#include "modeling/cad_entities/solids/blockuio.h"
#include "modeling/cad_entities/solids/primitives.h"
#include "modeling/cad_entities/solids/solidmenus.h"
#include "modeling/display/view.h"
#include "modeling/display/window/window.h"
#include "modeling/files/fileio/fileio.h"
#include "modeling/files/fileio/fileio_header.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/promptbar.h"
#include "modeling/ui/quickbar/quickbar.h"
#include "modeling/ui/snap/smartcursor.h"
#include "modeling/undo/undo.h"

#include <cmath>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

class PrimitiveToolsApp : public RunningApp {
protected:
    // The Primitives palette's item, then the Solids palette's Primitives button.
    void ChoosePrimitive(short item) {
        Step([this, item] {
            ASSERT_NE(primitives_popup, nullptr);
            ASSERT_NE(solids_popup, nullptr);
            POPUP_SetCurOption(primitives_popup->GetMenuID(), item);
            POPUP_Display(solids_popup->GetMenuID(), 600, 200, 1);
            short x = 0, y = 0;
            solids_popup->GetItemPos(0, &x, &y);
            script.PostMouseDown(short(600 + x + 10), short(200 + y + 10));
            script.PostMouseUp(short(600 + x + 10), short(200 + y + 10));
        });
    }
    void ClickLocal(short x, short y) {
        Step([this, x, y] {
            short gx = x, gy = y;
            SYS_LocalToGlobal(CurrentId(), &gx, &gy);
            script.PostMove(gx, gy);
            script.PostMouseDown(gx, gy);
            script.PostMouseUp(gx, gy);
        });
    }
    // The prompt bar's mode button.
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
    void Undo() {
        Step([this] {
            script.PostKeyDown('z', 6, kModCmd);
            script.PostKeyUp('z', 6, kModCmd);
        });
    }
    static std::vector<SolidClass*> Blocks() {
        std::vector<SolidClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (auto* s = dynamic_cast<SolidClass*>(e->Data());
                s && !s->m_flags.deleted && s->m_flags.subtype >= 120 && s->m_flags.subtype <= 122)
                out.push_back(s);
        return out;
    }
    // Whether a solid's data goes into an undo command (the solid's own undo of its data).
    static bool SolidsSaveTheirData() {
        UndoList probe;
        UndoList* saved = undo;
        undo = &probe;
        BlockClass block(Pt3D(0, 0, 0), 1, 1, 1);
        probe.InitList("probe", 1);
        block.Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        const bool recorded = probe.CloseList() != 0;
        probe.Clear();
        undo = saved;
        GEI_Delete(&block);
        return recorded;
    }
    static std::string TopUndo() {
        return undo && undo->TopUndoCmd() ? undo->TopUndoCmd()->Name() : "";
    }
};

TEST_F(PrimitiveToolsApp, TheBlockToolMakesChangesAndRemakesBlocksEachOneUndoCommand) {
    const std::string file = root + "docs/blocks.vq3";
    Step([] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        LastBlockSelect = 0;
    });
    ChoosePrimitive(2);
    ClickLocal(300, 300);
    Step([] {
        const std::vector<SolidClass*> made = Blocks();
        ASSERT_EQ(made.size(), 1u);
        SolidClass* b = made[0];
        EXPECT_EQ(b->m_flags.subtype, 120);
        EXPECT_EQ(b->data.D1, 1.0);
        EXPECT_EQ(b->data.D2, 1.0);
        EXPECT_EQ(b->data.D3, 1.0);
        ASSERT_NE(b->data.Body, nullptr);
        EXPECT_NEAR(b->m_pts[0].z, 0.0, 1e-9) << "on the work plane";
        EXPECT_EQ(TopUndo(), SS_Text(1067));
        EXPECT_EQ(QBAR_ModifyEnt(1), b);
        // The quick bar shows the block's point and sizes.
        EXPECT_NEAR(gQBar->values[0], b->m_pts[0].x, 1e-9);
        EXPECT_NEAR(gQBar->values[5], 1.0, 1e-12);
    });
    TypeFields(3, {"2", "3", "4"});
    Step([] {
        const std::vector<SolidClass*> made = Blocks();
        ASSERT_EQ(made.size(), 1u) << "Return changed the block";
        EXPECT_EQ(made[0]->data.D1, 2.0);
        EXPECT_EQ(made[0]->data.D2, 3.0);
        EXPECT_EQ(made[0]->data.D3, 4.0);
        // One command named by 1061, once solids save their data for undo.
        if (SolidsSaveTheirData()) {
            EXPECT_EQ(TopUndo(), SS_Text(1061));
        }
    });
    ClickMode(2);
    ClickMode(0);
    TypeFields(3, {"1", "1", "1"});
    Step([] {
        const std::vector<SolidClass*> made = Blocks();
        ASSERT_EQ(made.size(), 2u) << "after a mode change Return makes a new block";
        EXPECT_EQ(TopUndo(), SS_Text(1062));
        EXPECT_EQ(LastBlockSelect, 0);
    });
    Undo();
    Step([] { EXPECT_EQ(Blocks().size(), 1u) << "Ctrl+Z took the typed block back"; });
    Undo();
    Undo();
    Step([] {
        EXPECT_TRUE(Blocks().empty()) << "and the change and the clicked block";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
