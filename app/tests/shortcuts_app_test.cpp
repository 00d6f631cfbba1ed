// Menu shortcuts wherever the pointer rests: over the drawing, the palettes, the design
// explorer, the toolkit palettes and the status and prompt strips, Ctrl+Z and Ctrl+Y reach the
// Edit menu.
#include "app/tests/running_app.h"

#include "interaction/dialogs/delayermgr.h"
#include "interaction/dialogs/desexplorer.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/dialogs/xhatchpalette.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/popup.h"
#include "model/globals/inputslots.h"
#include "model/undo/undo.h"

#include <array>
#include <functional>
#include <iterator>
#include <string>

namespace {

class ShortcutsApp : public RunningApp {
protected:
    // The middle of a toolkit dialog's window on the screen.
    static Point Middle(kvoDialog* d) {
        kvoRect r;
        Point p{};
        if (d && d->GetBounds(r, 0)) {
            p.h = static_cast<short>((r.left + r.right) / 2);
            p.v = static_cast<short>((r.top + r.bottom) / 2);
        }
        return p;
    }
    // The middle of the label of the explorer's first layer row, its Layers tab shown.
    static Point FirstLayerLabel() {
        Point p{};
        if (!_pTheDesExplDlg || !_pTheDesExplDlg->SetCurPage(2) || !_pDELayerMgrPg) return p;
        kvoDELayerTreeControl* tree = _pDELayerMgrPg->GetTreeLayers();
        kvoTreeItem* row = tree ? tree->GetNthItem(0) : nullptr;
        kvoRect bounds;
        if (!row || !tree->GetItemBounds(row, bounds)) return p;
        kvoTreeControl::Zones z;
        tree->_CalcItemZoneRects(*row, bounds, z);
        kvoPoint at(static_cast<short>(z.label.left + 6),
                    static_cast<short>((bounds.top + bounds.bottom) / 2));
        _pTheDesExplDlg->ClientToScreen(at);
        p.h = at.x;
        p.v = at.y;
        return p;
    }
    static Point Middle(short windowId) {
        Point p{};
        if (WindowRef w = SYS_WindowOfId(windowId)) {
            p.h = static_cast<short>((w->content.left + w->content.right) / 2);
            p.v = static_cast<short>((w->content.top + w->content.bottom) / 2);
        }
        return p;
    }
};

TEST_F(ShortcutsApp, UndoAndRedoKeysReachTheMenusWhereverThePointerRests) {
    struct Place {
        const char* what;
        std::function<Point()> where;
    };
    const Place places[] = {
        {"the drawing", [] { return Middle(CurrentId()); }},
        {"the tools palette", [] { return Middle(tools_popup->GetWindowID()); }},
        {"the design explorer", [] { return Middle(_pTheDesExplDlg); }},
        {"the explorer's layer tree, a layer chosen", [] { return FirstLayerLabel(); }},
        {"the Edit Object palette", [] { return Middle(pTheEntEditDlg); }},
        {"the Cross Hatch palette", [] { return Middle(xhd_pDlg); }},
        {"the status strip", [] { return Middle(StatusWindowId); }},
        {"the prompt strip", [] { return Middle(PromptWindowId); }},
    };
    Step([] {
        if (!globals->InputWinIsVisible(kExplorerSlot)) instream_options(138, kExplorerSlot);
        instream_options(138, kEditObjectSlot);
        menuBar->Action(134u * 256 + 12);
    });
    // The steps run after the loop: each case's line lives as long as they do.
    std::array<LineClass*, std::size(places)> lines{};
    for (size_t i = 0; i < std::size(places); ++i) {
        const Place& place = places[i];
        LineClass** const line = &lines[i];
        Step([line, place] {
            SCOPED_TRACE(place.what);
            *line = Line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
            undo->InitList("Line", 1);
            (*line)->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
        });
        Step([this, place] {
            const Point p = place.where();
            ASSERT_TRUE(p.h != 0 || p.v != 0) << place.what << " is not on the screen";
            // A click there first, as a person's hand is there before the keys: what it picks
            // (a palette's button, a tree's row) takes the keys it wants, not the shortcuts.
            script.PostMove(p.h, p.v);
            script.PostMouseDown(p.h, p.v);
            script.PostMouseUp(p.h, p.v);
            script.PostKeyDown('z', 6, kModCmd);
            script.PostKeyUp('z', 6, kModCmd);
        });
        Step([this, line, place] {
            SCOPED_TRACE(place.what);
            EXPECT_TRUE((*line)->m_flags.deleted) << "Ctrl+Z took the line back";
            script.PostKeyDown('y', 16, kModCmd);
            script.PostKeyUp('y', 16, kModCmd);
        });
        Step([line, place] {
            SCOPED_TRACE(place.what);
            EXPECT_FALSE((*line)->m_flags.deleted) << "Ctrl+Y gave it again";
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
