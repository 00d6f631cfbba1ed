#pragma once
// Least form of the screen query until the platform layer opens its screen window: a fixed
// 1024 x 768 main screen; in mode 2 the top edge is lowered by 37 pixels for the menu bar band.

inline void SYS_GetScreenSize(short& left, short& top, short& right, short& bottom, short& ok,
                              unsigned char mode, short inset) {
    left = 0;
    top = (mode == 2 || inset) ? 37 : 0;
    right = 1024;
    bottom = 768;
    ok = 1;
}
