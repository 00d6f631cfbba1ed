#pragma once
// LEAST FORM of the snap filter dialog, until it is built: its refresh only counts the calls, so
// that the snap engine's user-level changes can be seen to reach it.

inline long DLG_snapFiltersRefreshes = 0;
inline void DLG_SnapFiltersUpdate() {
    ++DLG_snapFiltersRefreshes;
}
