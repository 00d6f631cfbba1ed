#pragma once
// The platform services that the event core, the start-up and the file commands call, in one
// include.

#include "modeling/base/filemgr/filenamerec.h"
#include "modeling/macfiles/sys_alert.h"
#include "modeling/macfiles/sys_appflags.h"
#include "modeling/macfiles/sys_appstate.h"
#include "modeling/macfiles/sys_clipboard.h"
#include "modeling/macfiles/sys_draw2d.h"
#include "modeling/macfiles/sys_filedialogs.h"
#include "modeling/macfiles/sys_fonts.h"
#include "modeling/macfiles/sys_journal.h"
#include "modeling/macfiles/sys_requests.h"
#include "modeling/macfiles/sys_resdialogs.h"
#include "modeling/macfiles/sys_textedit.h"
#include "modeling/macfiles/sys_tips.h"
#include "modeling/macfiles/sys_types.h"

#include <cstring>
#include <functional>

class kvoWindowClass;
