#pragma once
// Checked allocation and the low-memory watch. Large blocks come from SafeMalloc and
// SafeRealloc, which report a failure only by a null result and the application-wide error code
// -100; code that must warn the user passes the result to SafeCheckPtr. A memory reserve is set
// aside at start-up and given up when memory runs short, and the low-memory alert is shown at
// most once per run, by the next SafeLowMemoryCheck.

#include "foundation/system/sys_memory.h" // freeMemory

// Tags callers pass (the allocator does not use them).
inline constexpr long SAFE_TAG_LIST = 54321;
inline constexpr long SAFE_TAG_BLOCK = 12345;
inline constexpr long SAFE_TAG_WORK_BUFFER = 23456;

// 2 once SafeCheckPtr has met a failed allocation, for the rest of the run; else 0.
extern unsigned char NoMemWarning;
// 1 once the low-memory alert has been shown, for the rest of the run; else 0.
extern unsigned char LowMemWarning;
// Free-memory level below which the heap is compacted. Like freeMemory it is as wide as the
// platform's figure, so machines with more than 4 GiB do not wrap it.
extern unsigned long compactMem;

// max(size, 16) bytes, not cleared; null for a failure or a negative size.
long* SafeMalloc(long size, long tag);
// Resizes block to max(size, 16) bytes (allocates when block is null); on failure returns null
// and leaves block allocated.
long* SafeRealloc(long* block, long size, long tag);
// Frees block when not null; returns null.
long* SafeFree(long* block);
// 1 when p is not null. For null: gives up the memory reserve, sets NoMemWarning to 2 and
// returns 0, so that the next SafeLowMemoryCheck shows the alert. what is the caller's label.
short SafeCheckPtr(const void* p, const char* what);

// Start-up (from the platform's memory start-up): reserves 250000 bytes and sets compactMem to
// 15% of the free memory.
void SafeInitMalloc();
// The main loop's watch: measures the free memory, compacts the heap below compactMem, shows
// the low-memory alert once when memory is short or an allocation failed, and with showFree 1
// redraws the free-memory box.
void SafeLowMemoryCheck(short showFree);
// NoMemWarning when it is set, else LowMemWarning.
char SafeMemError();

// The application-wide state registers its error-code field here (null to unregister); a failed
// SafeMalloc or SafeRealloc sets it to -100.
void SafeSetErrorCodeTarget(short* errorCode);
