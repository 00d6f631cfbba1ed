/*
 * Wraps malloc and realloc with a 16-byte floor, writes a failure through one registered pointer,
 * and keeps a separate low-memory state in process-wide variables. Compaction starts only after
 * SafeInitMalloc, since compactMem is 0 until then and no measurement lies below it. SafeCheckPtr
 * records a null pointer in NoMemWarning, and the next SafeLowMemoryCheck acts on that flag just
 * as it does on a low measurement.
 */
#include "foundation/base/safemalloc.h"

#include "foundation/windows/freemem.h"

#include <cstdlib>

unsigned char NoMemWarning = 0;
unsigned char LowMemWarning = 0;
unsigned long compactMem = 0;

namespace {

constexpr long kMinimumBlock = 16;
constexpr long kReserveBytes = 250000;
constexpr unsigned long kLowMemoryLevel = 150000;
constexpr double kCompactShare = 0.15;
constexpr short kNoMemoryError = -100;

// Points at the caller's variable, which must outlive its registration.
short* g_errorCode = nullptr;

void Failed() {
    if (g_errorCode) *g_errorCode = kNoMemoryError;
}

} // namespace

long* SafeMalloc(long size, long) {
    if (size < 0) {
        Failed();
        return nullptr;
    }
    void* block =
        std::malloc(static_cast<std::size_t>(size < kMinimumBlock ? kMinimumBlock : size));
    if (!block) Failed();
    return static_cast<long*>(block);
}

long* SafeRealloc(long* block, long size, long tag) {
    if (!block) return SafeMalloc(size, tag);
    // Tested before the cast, because a negative size would become a huge size_t.
    if (size < 0) {
        Failed();
        return nullptr;
    }
    void* grown =
        std::realloc(block, static_cast<std::size_t>(size < kMinimumBlock ? kMinimumBlock : size));
    if (!grown) Failed();
    return static_cast<long*>(grown);
}

long* SafeFree(long* block) {
    std::free(block);
    return nullptr;
}

short SafeCheckPtr(const void* p, const char*) {
    if (p) return 1;
    SYS_FreeReserve();
    NoMemWarning = 2;
    return 0;
}

void SafeInitMalloc() {
    SYS_ReserveMemory(kReserveBytes);
    compactMem = static_cast<unsigned long>(SYS_CheckMem(nullptr) * kCompactShare);
}

void SafeLowMemoryCheck(short showFree) {
    const unsigned long available = SYS_CheckMem(nullptr);
    freeMemory = available;
    if (available < compactMem) {
        SYS_CompactMem();
        // The new threshold is 15% of the figure measured before compacting: 100 MB free gives 15
        // MB, so later checks do not compact again until memory falls below that.
        compactMem = static_cast<unsigned long>(available * kCompactShare);
    }
    if (available < kLowMemoryLevel || NoMemWarning == 2) {
        if (LowMemWarning == 0) {
            SYS_FreeReserve();
            SYS_LowMemoryDialog();
        }
        LowMemWarning = 1;
    }
    if (showFree == 1) WINDOW_ShowFreeMemory();
}

char SafeMemError() {
    return static_cast<char>(NoMemWarning ? NoMemWarning : LowMemWarning);
}

void SafeSetErrorCodeTarget(short* errorCode) {
    g_errorCode = errorCode;
}
