/*
 * Checks the system layer's version numbers, tick clock and locked memory blocks, mostly through
 * return values. The clock test first drives a manual clock, where times are exact, and then the
 * real one, where only bounds can be checked. Clock mode and memory reserve are state of the whole
 * process, so the order of calls within a test matters.
 */
#include "foundation/system/sys_beep.h"
#include "foundation/system/sys_memory.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_system.h"

#include <gtest/gtest.h>

#include <climits>

// Allocation failures must come back as null results, also under AddressSanitizer.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

TEST(SystemInfo, VersionsInBinaryCodedDecimal) {
    // Two digits hold the major number and one each the minor and the patch, so 6.1.0 is 0x0610.
    // Parts that do not fit are capped: 5.15.167 becomes 5.9.9 and 123 becomes 99. Missing parts
    // count as 0.
    struct Case {
        const char* release;
        long version;
        const char* text;
    } cases[] = {
        {"6.1.0-18-amd64", 0x0610, "6.1.0"}, {"10.4.9", 0x1049, "10.4.9"},
        {"10.5.8", 0x1058, "10.5.8"},        {"10.3.9", 0x1039, "10.3.9"},
        {"5.15.167", 0x0599, "5.9.9"},       {"4", 0x0400, "4.0.0"},
        {"123.2.3", 0x9923, "99.2.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SYS_VersionFromRelease(c.release), c.version) << c.release;
        EXPECT_EQ(SYS_VersionText(c.version), c.text) << c.release;
    }
    EXPECT_EQ(SYS_VersionFromRelease("linux"), 0);
    EXPECT_EQ(SYS_VersionFromRelease(nullptr), 0);
    EXPECT_NE(SYS_GetOSSystemVersion(), 0);
    EXPECT_TRUE(SYS_RunningOSX());

    std::string platform = "unchanged";
    std::string processor = "unchanged";
    SYS_GetSystemInformation(platform, processor);
    EXPECT_EQ(platform.rfind("Linux ", 0), 0u) << platform;
    EXPECT_NE(processor, "unchanged");
    int monitors = 0;
    EXPECT_EQ(SYS_CountMonitors(monitors), 0);
    EXPECT_EQ(monitors, 1);
}

TEST(SystemClock, ManualAndMonotonic) {
    SYS_UseManualClock(600);
    unsigned t = 0;
    EXPECT_EQ(SYS_Timer(&t), 600u);
    EXPECT_EQ(t, 600u);
    // On the manual clock a delay moves the time on, here from 600 to 630.
    SYS_Delay(30);
    EXPECT_EQ(SYS_Timer(nullptr), 630u);
    // Sixty ticks make a second, so 630 ticks are 10,500,000 microseconds.
    EXPECT_DOUBLE_EQ(SYS_MicroClock(), 630 * 1000000.0 / 60.0);
    SYS_AdvanceManualClock(10);
    EXPECT_EQ(SYS_Timer(nullptr), 640u);
    SYS_UseSystemClock();
    EXPECT_FALSE(SYS_ManualClockOn());
    const unsigned before = SYS_Timer(nullptr);
    const double micro = SYS_MicroClock();
    // Two ticks are about 33,333 microseconds. The bounds below are a little lower because the
    // delay may begin in the middle of a tick.
    SYS_Delay(2);
    EXPECT_GE(SYS_Timer(nullptr) - before, 1u);
    EXPECT_GE(SYS_MicroClock() - micro, 30000.0);
    SYS_AdvanceManualClock(1000); // the monotonic clock is not moved
    EXPECT_LT(SYS_Timer(nullptr) - before, 100u);
}

TEST(SystemMemory, LockedHandlesGiveUpTheReserveWhenMemoryRunsOut) {
    char* block = SYS_CreateLockedHandle(1000, 23456);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(SYS_HandleSize(block), 1000);
    EXPECT_EQ(SYS_FreeLockedHandle(block), 1);
    EXPECT_EQ(SYS_FreeLockedHandle(nullptr), 1);
    EXPECT_EQ(SYS_CreateLockedHandle(-1, 0), nullptr);

    SYS_ReserveMemory(4096);
    ASSERT_TRUE(SYS_HasReserve());
    // A size no allocator can meet: the call still returns null, but the reserve has been given up
    // on the way.
    EXPECT_EQ(SYS_CreateLockedHandle(LONG_MAX / 2, 0), nullptr);
    EXPECT_FALSE(SYS_HasReserve());
}
