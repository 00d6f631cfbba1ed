// The interrupt checks the modeler calls during long operations.

#include "foundation/kernel/bracket.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_strings.h"
#include "platform/dialogs/msgbox.h"

namespace {

// Lets the user stop a long modeler operation with Escape. ACISCheckInterrupt does its work on one
// call in 75: it tests the key, asks the user unless the menu item stops without asking, and on a
// stop stores 333 in globals and raises a kernel error. The key test and the option flag come from
// the hooks set by GEI_SetSessionHooks; without a key test nothing is ever stopped.
constexpr long kCheckEvery = 75;
constexpr char kEscape = 27;
constexpr short kCancelled = 333;
constexpr short kItemStopsWithoutAsking = 8;
constexpr unsigned kStrStopQuestion = kStr14_StopOperationInProgress;
constexpr unsigned kStrStopTitle = kStr15_Stop;

GEI_SessionHooks g_hooks;

short* new_option() {
    static short unset = 0; // without the shell's flag the writes go nowhere
    return g_hooks.newOption ? g_hooks.newOption : &unset;
}

} // namespace

void GEI_SetSessionHooks(const GEI_SessionHooks& hooks) {
    g_hooks = hooks;
}

void ACISCheckInterrupt(const char*) {
    static long showIt = kCheckEvery;
    // Cleared on every call, even those that return early, so a 333 lasts only until the next
    // check. m_modelerInterrupt is not cleared here.
    if (globals) globals->m_errorCode = 0;
    if (--showIt > 0) return;
    showIt = kCheckEvery;

    if (globals && globals->m_interruptOn && g_hooks.keyHit && g_hooks.keyHit() == kEscape) {
        short& option = *new_option();
        const short savedOption = option;
        const unsigned char savedDisplay = globals->m_modelerDisplay;
        option = 0;
        globals->m_modelerDisplay = 0;
        const bool stop = globals->m_menuItem == kItemStopsWithoutAsking ||
                          SYS_AlertDialog(2, GEI_String(kStrStopQuestion).c_str(),
                                          GEI_String(kStrStopTitle).c_str()) != 0;
        if (stop) {
            globals->m_errorCode = kCancelled;
            globals->m_modelerInterrupt = kCancelled;
            // sys_error does not return, so the display is restored before it and the option is
            // left at 1.
            option = 1;
            globals->m_modelerDisplay = savedDisplay;
            sys_error(USER_INTERRUPT);
        }
        option = savedOption;
        globals->m_modelerDisplay = savedDisplay;
    }
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
}

short ToolkitCheckInterrupt() {
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    return 0;
}
