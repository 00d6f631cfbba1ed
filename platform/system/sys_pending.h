#pragma once
// The platform services that the event core, the start-up and the file commands call, in one
// include.

#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_clipboard.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_journal.h"
#include "platform/system/sys_requests.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/sys_tips.h"
#include "platform/system/sys_types.h"

#include <cstring>
#include <functional>

class kvoWindowClass;
