#pragma once
// Collapsing the dialogs that roll up when the pointer goes into a drawing: the slot lives in
// the platform layer (sys_dlgcollapse.h), which calls it; the toolkit fills it (DLGC_Init).

#include "platform/system/sys_dlgcollapse.h"
