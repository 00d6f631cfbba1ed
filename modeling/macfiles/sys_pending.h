#pragma once
// LEAST FORMS of the platform services that the event core, the start-up and the file commands
// call but that are built on top of them (the scrap). Each does what the system needs while its
// part is missing.

#include "modeling/base/filemgr/filenamespec.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_appstate.h"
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

// The scrap: whether the system clipboard holds something the program can paste (set by the
// Edit menu's put calls); the text-edit scrap has nothing to exchange.
inline short sysScrapHoldsData = 0;
// With (1, null, 1): non-zero when the system clipboard holds something pasteable.
inline short SYS_GetScrap(short kind, void* data, bool test) {
    (void)kind;
    (void)test;
    if (data) *static_cast<void**>(data) = nullptr;
    return sysScrapHoldsData;
}
inline void TEFromScrap() {}
inline void TEToScrap() {}
