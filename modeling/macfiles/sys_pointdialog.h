#pragma once
// The point-symbol dialog is one of the platform's resource dialogs.

#include "modeling/macfiles/sys_resdialogs.h"
