#pragma once
// The screen's layout kept in section "PalletPositions" of the user's preferences file: where the
// first drawing window and the palettes stand. The windows and palettes lie above the groups, so
// the shell answers what the General group and its page ask for through this slot.

#include <functional>

enum class PrefsLayout : short {
    kSave = 0,    // write the layout now
    kRestore = 1, // put the windows where the layout says (once, after the first idle pass)
    kReset = 2,   // the saved palette places are forgotten and every palette uncollapsed
    kFactory = 3, // the factory window layout
};
std::function<void(PrefsLayout)>& PREFS_LayoutSlot();
