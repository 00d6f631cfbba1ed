#pragma once
// LEAST FORM of the platform services behind the Edit menu, until the platform layer's scrap is
// built: the system clipboard is a state record (what was put on it, whether it holds something
// pasteable, and a test's picture source), and the menu bar colour has no visible effect.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/macfiles/sys_pending.h"

#include <functional>

struct SysEditMenuState {
    long scrapPuts = 0;  // SYS_PutScrap calls
    long pictPuts = 0;   // SYS_PutPictScrap calls
    short barColor = 0;  // the state of the last SYS_MenuBarColor
    // Makes a picture entity from a picture on the system clipboard; none: no picture there.
    std::function<EntData*()> picture;
};
inline SysEditMenuState sysEditMenu;

// Colours the menu bar for a menu (2 a regeneration is due, 0 none).
inline void SYS_MenuBarColor(short menuId, short state) {
    (void)menuId;
    sysEditMenu.barColor = state;
}

// Puts a rendering of the clipboard list's entities on the system clipboard.
inline void SYS_PutScrap() {
    ++sysEditMenu.scrapPuts;
    sysScrapHoldsData = 1;
}

// Puts a picture of a window area on the system clipboard.
inline void SYS_PutPictScrap(short left, short top, short right, short bottom) {
    (void)left;
    (void)top;
    (void)right;
    (void)bottom;
    ++sysEditMenu.pictPuts;
    sysScrapHoldsData = 1;
}

// With (2, &picture, 1): makes a picture entity from the system clipboard and puts it into the
// current drawing; non-zero and the entity in *picture on success.
inline short SYS_GetPictureFromClipboard(short kind, EntData** picture, bool test) {
    (void)kind;
    (void)test;
    if (picture) *picture = nullptr;
    EntData* made = sysEditMenu.picture ? sysEditMenu.picture() : nullptr;
    if (!made || !thelist || !thelist->Insert(made)) {
        delete made;
        return 0;
    }
    if (picture) *picture = made;
    return 1;
}
