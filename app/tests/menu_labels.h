#pragma once
// Test helper: an entity menu observer that records the menu's item labels and answers the item
// whose label is `pick` (none when empty).

#include "platform/ui/menubar.h"

#include <string>
#include <vector>

namespace menutest {

inline std::vector<std::string> gLabels;
inline std::string gPick;

inline bool PickByLabel(kvoPopupMenu& menu, unsigned* menuId, int* item) {
    gLabels.clear();
    *menuId = 0;
    *item = 0;
    kvoMenu* m = menu.Menu();
    for (long p = 1; p <= m->Records(); ++p) {
        if (m->SubmenuAt(static_cast<int>(p))) continue;
        kvoMenuItem* it = m->ItemAt(static_cast<int>(p));
        gLabels.push_back(it && it->Label() ? it->Label() : "");
        if (it && it->Label() && gPick == it->Label()) {
            *menuId = m->Cmd() / 256;
            *item = static_cast<int>(it->Cmd() & 0xFF);
        }
    }
    return true;
}

} // namespace menutest
