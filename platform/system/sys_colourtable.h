#pragma once
// The named colour table's colour of an index, which the table installs when it is made
// (RGBTableClass): false while there is no table, and the 2D layer then uses its built-ins (1
// white, every other index black).

#include "platform/system/sys_rgb.h"

inline bool (*SYS_tableColourHook)(short index, RGB8* colour) = nullptr;
