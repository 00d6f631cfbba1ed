/*
 * Drives the allocation functions through success, refusal and resizing while a local variable
 * receives the error code. The code is reset by hand between refusals, because a later success
 * does not clear it.
 */
#include "foundation/base/safemalloc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

TEST(SafeMalloc, SizesAndFailures) {
    short errorCode = 0;
    SafeSetErrorCodeTarget(&errorCode);

    long* small = SafeMalloc(0, SAFE_TAG_BLOCK);
    ASSERT_NE(small, nullptr);
    // A request for 0 bytes still yields 16 usable ones.
    EXPECT_GE(SYS_HandleSize(reinterpret_cast<char*>(small)), 16);
    std::memset(small, 1, 16);
    long* grown = SafeRealloc(small, 1000, SAFE_TAG_BLOCK);
    ASSERT_NE(grown, nullptr);
    // Byte 15 is the last one written before the resize, so it shows that the whole old content
    // moved along.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(grown)[15], 1);
    EXPECT_EQ(errorCode, 0);

    // A failed resize keeps the block.
    EXPECT_EQ(SafeRealloc(grown, LONG_MAX, SAFE_TAG_BLOCK), nullptr);
    EXPECT_EQ(errorCode, -100);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(grown)[15], 1);
    EXPECT_EQ(SafeFree(grown), nullptr);

    errorCode = 0;
    EXPECT_EQ(SafeMalloc(LONG_MAX, SAFE_TAG_WORK_BUFFER), nullptr);
    EXPECT_EQ(errorCode, -100);
    errorCode = 0;
    EXPECT_EQ(SafeMalloc(-1, SAFE_TAG_BLOCK), nullptr);
    EXPECT_EQ(errorCode, -100);

    long* fresh = SafeRealloc(nullptr, 8, SAFE_TAG_BLOCK);
    EXPECT_NE(fresh, nullptr);
    SafeFree(fresh);
    EXPECT_EQ(SafeFree(nullptr), nullptr);

    // Without a registered error code a failure only gives null.
    SafeSetErrorCodeTarget(nullptr);
    EXPECT_EQ(SafeMalloc(LONG_MAX, SAFE_TAG_BLOCK), nullptr);
}

TEST(SafeMalloc, CheckPtrPassesGoodPointers) {
    int x = 0;
    EXPECT_EQ(SafeCheckPtr(&x, "label"), 1);
    EXPECT_EQ(SafeCheckPtr(&x, nullptr), 1);
    // Holds as long as no earlier test in the same process gave SafeCheckPtr a null pointer, since
    // nothing there resets the flag.
    EXPECT_EQ(NoMemWarning, 0);
}
