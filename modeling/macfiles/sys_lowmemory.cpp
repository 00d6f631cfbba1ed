/*
 * Reports low memory on stderr, flushed at once, and in the message log as a warning; it asks the
 * user nothing.
 */
#include "modeling/base/msglog/msglog.h"
#include "modeling/macfiles/sys_memory.h"

#include <cstdio>

namespace {
const char kLowMemoryText[] =
    "Memory is running low. Save your work and close the drawings you do not need.";
}

void SYS_LowMemoryDialog() {
    std::fprintf(stderr, "Quillmark: %s\n", kLowMemoryText);
    std::fflush(stderr);
    MSGLOG_AddWarningMsg(kLowMemoryText, __FILE__, __LINE__);
}
