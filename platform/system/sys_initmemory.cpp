/*
 * Runs the two memory start-up steps in order, checked allocation first.
 */
#include "platform/system/sys_initmemory.h"

#include "foundation/base/safemalloc.h"
#include "foundation/system/sys_memory.h"

void SYS_InitMemory() {
    SafeInitMalloc();
    SYS_CheckMem(nullptr);
}
