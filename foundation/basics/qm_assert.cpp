/*
 * Writes the failed condition and its place to stderr, then aborts the process.
 */
#include "foundation/basics/qm_assert.h"

#include <cstdio>
#include <cstdlib>

void QM_AssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: failed assertion \"%s\"\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}
