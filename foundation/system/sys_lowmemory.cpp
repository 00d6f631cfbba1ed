/*
 * Logs the low-memory warning first, then calls the installed dialog or, while the pointer is
 * null, prints the text on standard error. Installing null brings the printed text back.
 */
#include "foundation/applog/msglog.h"
#include "foundation/system/sys_memory.h"

#include <cstdio>

namespace {
void (*g_dialog)() = nullptr;
const char kLowMemoryText[] =
    "Memory is running low. Save your work and close the drawings you do not need.";
} // namespace

void SYS_SetLowMemoryDialog(void (*dialog)()) {
    g_dialog = dialog;
}

void SYS_LowMemoryDialog() {
    MSGLOG_AddWarningMsg(kLowMemoryText, __FILE__, __LINE__);
    if (g_dialog) {
        g_dialog();
        return;
    }
    std::fprintf(stderr, "Quillmark: %s\n", kLowMemoryText);
    std::fflush(stderr);
}
