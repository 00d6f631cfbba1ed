#pragma once
// The current drawing view's side of a drawing window's scroll bars: scrolls the view as its
// Scroll(vertical, code) does (a code of 202 or -202 a line, 200 or -200 a page, 0 to 100 the
// thumb's place). The views install it (VIEW_InstallServices); without it, or without a current
// view, the bars move but the drawing does not.

inline void (*SYS_viewScrollHook)(short vertical, double code) = nullptr;
