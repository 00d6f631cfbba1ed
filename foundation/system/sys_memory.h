#pragma once
// The platform's memory services: the free-memory figure, the emergency reserve that checked
// allocation gives up when memory runs short, and the low-memory alert.

#include <string_view>

// Free memory in bytes found by the last SYS_CheckMem.
extern unsigned long freeMemory;

// The free memory in bytes (the kernel's estimate of what can be allocated without swapping);
// writes the physical memory size through physical when it is not null. Also sets freeMemory.
// The kernel is asked again only once its last figures are a tenth of a second old, or once the
// reserve has been made or given up.
unsigned long SYS_CheckMem(unsigned long* physical);
// Reads MemAvailable and MemTotal (in bytes) from the text of /proc/meminfo; 1 when both were
// found, else 0 and the outputs are left alone.
short SYS_ParseMemInfo(std::string_view text, unsigned long* available, unsigned long* total);

// Allocates the emergency reserve: two blocks of bytes each, touched so that they are really
// held. A block that cannot be had is simply missing. Replaces a reserve made before.
void SYS_ReserveMemory(long bytes);
// Frees the reserve when it exists (and measures the free memory again); later calls do nothing.
void SYS_FreeReserve();
// Whether any reserve block is held.
bool SYS_HasReserve();
// A block of size bytes for a large buffer or a stream (the layer's memory handles are plain
// blocks; locking has no counterpart). The tag 23456 marks a large work buffer. When the block
// cannot be had even on a second try, the emergency reserve is given up, the alert sounds and
// the result is null; the caller reports the failure. Null for a negative size.
char* SYS_CreateLockedHandle(long size, long tag);
// Frees a block of SYS_CreateLockedHandle; null is ignored. Returns 1.
short SYS_FreeLockedHandle(void* block);
// Returns unused heap memory to the system; returns 1.
short SYS_CompactMem();
// The usable size of a block from the allocator; 0 for null.
long SYS_HandleSize(char* block);

// Tells the user that memory is running low (until there is a dialog toolkit: on standard error
// and in the application log).
void SYS_LowMemoryDialog();
// The low-memory dialog on the screen, installed once the window system runs; without one the
// warning goes to the standard error and the log.
void SYS_SetLowMemoryDialog(void (*dialog)());
