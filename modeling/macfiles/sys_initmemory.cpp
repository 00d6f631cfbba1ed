/*
 * Sets up the safe allocator first, then makes a first memory check.
 */
#include "modeling/macfiles/sys_initmemory.h"

#include "modeling/base/safemalloc.h"
#include "modeling/macfiles/sys_memory.h"

void SYS_InitMemory() {
    SafeInitMalloc();
    SYS_CheckMem(nullptr);
}
