#pragma once
// The message box, the system's one alert, and the alert call. Every library reaches it here;
// the calls and their slots live in the platform layer (sys_alert.h), the toolkit's box
// (msgboxdlg.h) is installed when the toolkit starts, and a test's scripted responder answers
// before it.

#include "platform/system/sys_alert.h"
