#pragma once
// The free-memory box of the status window.

// Redraws the free-memory box and makes the current drawing window current again. There is no
// status window yet, so there is nothing to redraw.
void WINDOW_ShowFreeMemory();
