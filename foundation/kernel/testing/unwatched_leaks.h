#pragma once
// For tests and fuzz targets that call into Open CASCADE where it keeps memory for good: while
// one of these lives, the leak checker of a sanitizer build does not count what is allocated
// (nothing happens in other builds).

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_UNWATCHED_LEAKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QM_UNWATCHED_LEAKS 1
#endif
#ifdef QM_UNWATCHED_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

struct UnwatchedLeaks {
#ifdef QM_UNWATCHED_LEAKS
    UnwatchedLeaks() {
        __lsan_disable();
    }
    ~UnwatchedLeaks() {
        __lsan_enable();
    }
#else
    UnwatchedLeaks() = default;
#endif
    UnwatchedLeaks(UnwatchedLeaks const&) = delete;
    UnwatchedLeaks& operator=(UnwatchedLeaks const&) = delete;
};
