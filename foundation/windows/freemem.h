#pragma once
// The status window's free-memory box as checked allocation reaches it: the status widgets
// stand far above the allocator and install the redraw; before that there is nothing to draw.

inline void (*WINDOW_showFreeMemoryHook)() = nullptr;

// Redraws the free-memory box and makes the current drawing window current again.
inline void WINDOW_ShowFreeMemory() {
    if (WINDOW_showFreeMemoryHook) WINDOW_showFreeMemoryHook();
}
