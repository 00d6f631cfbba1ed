#pragma once
// Programming errors (a broken precondition of a core function) end the program with the
// source file, the line and the failed condition, in every build type.

[[noreturn]] void QM_AssertFailed(const char* condition, const char* file, int line);

#define QM_ASSERT(cond)                                                                           \
    do {                                                                                          \
        if (!(cond)) QM_AssertFailed(#cond, __FILE__, __LINE__);                                  \
    } while (0)
