#pragma once
// The point-symbol dialog is one of the platform's resource dialogs.

#include "platform/system/sys_resdialogs.h"
