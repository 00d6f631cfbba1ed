#pragma once
// The window object of the window table. It is declared with the platform, which calls it
// (sys_windowobject.h); its members are defined here, in kvowindowclass.cpp.

#include "platform/system/sys_windowobject.h"
