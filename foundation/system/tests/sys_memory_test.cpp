/*
 * Tests the meminfo parser on fixed text, where exact figures can be expected, and then the memory
 * services on the running machine, where mostly relations between figures are checked. The reserve
 * is state of the whole process, so its test ends with none held.
 */
#include "foundation/system/sys_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

TEST(SysMemory, ParsesMemInfo) {
    const std::string sample = "MemTotal:       24576000 kB\n"
                               "MemFree:         1000000 kB\n"
                               "MemAvailable:   20000000 kB\n";
    unsigned long available = 1;
    unsigned long total = 1;
    ASSERT_EQ(SYS_ParseMemInfo(sample, &available, &total), 1);
    EXPECT_EQ(available, 20000000ul * 1024);
    EXPECT_EQ(total, 24576000ul * 1024);
    // The last line needs no line end; a field is read in its own line only.
    ASSERT_EQ(SYS_ParseMemInfo("MemAvailable: 3 kB\nMemTotal: 4", &available, &total), 1);
    EXPECT_EQ(available, 3ul * 1024);
    // Without "kB" the number is taken as bytes.
    EXPECT_EQ(total, 4ul);

    struct Case {
        const char* name;
        const char* text;
    } bad[] = {
        {"empty", ""},
        {"no MemAvailable", "MemTotal: 10 kB\nMemFree: 5 kB\n"},
        {"prefix is not the key", "MemTotal: 10 kB\nMemAvailableX: 5 kB\n"},
        {"no number", "MemTotal: 10 kB\nMemAvailable: lots\n"},
        {"number on the next line", "MemTotal: 10 kB\nMemAvailable:\n5 kB\n"},
        {"overflow", "MemTotal: 10 kB\nMemAvailable: 99999999999999999999999 kB\n"},
        {"negative", "MemTotal: 10 kB\nMemAvailable: -5\n"},
    };
    for (const Case& c : bad) {
        // The 7 serves as a marker. Several texts hold a valid MemTotal, yet total must stay 7
        // too, because the outputs are written only once both fields have been read.
        available = 7;
        total = 7;
        EXPECT_EQ(SYS_ParseMemInfo(c.text, &available, &total), 0) << c.name;
        EXPECT_EQ(available, 7u) << c.name;
        EXPECT_EQ(total, 7u) << c.name;
    }
}

TEST(SysMemory, ChecksTheRealMachine) {
    unsigned long physical = 0;
    const unsigned long available = SYS_CheckMem(&physical);
    EXPECT_GT(available, 0u);
    EXPECT_GE(physical, available);
    EXPECT_EQ(freeMemory, available);
    // A null argument only skips the physical size; the free figure is still returned.
    EXPECT_GT(SYS_CheckMem(nullptr), 0u);
    EXPECT_EQ(SYS_CompactMem(), 1);
    // The machine's size is the file's own figure, read whole here another way.
    std::ifstream file("/proc/meminfo");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    unsigned long fileAvailable = 0, fileTotal = 0;
    ASSERT_EQ(SYS_ParseMemInfo(text, &fileAvailable, &fileTotal), 1);
    // Only the total is compared: the available figure can change between the two reads.
    EXPECT_EQ(physical, fileTotal);
}

TEST(SysMemory, ReserveIsFreedOnce) {
    // The size is for one block, and the reserve asks for two.
    SYS_ReserveMemory(250000);
    EXPECT_TRUE(SYS_HasReserve());
    SYS_ReserveMemory(1000); // replaces the first reserve
    EXPECT_TRUE(SYS_HasReserve());
    SYS_FreeReserve();
    EXPECT_FALSE(SYS_HasReserve());
    // A second call finds no block and returns at once.
    SYS_FreeReserve();
    EXPECT_FALSE(SYS_HasReserve());
    // Zero still drops an earlier reserve but allocates nothing.
    SYS_ReserveMemory(0);
    EXPECT_FALSE(SYS_HasReserve());
}

TEST(SysMemory, HandleSize) {
    EXPECT_EQ(SYS_HandleSize(nullptr), 0);
    char* block = static_cast<char*>(std::malloc(100));
    // The allocator may round a request up, so the usable size can exceed 100.
    EXPECT_GE(SYS_HandleSize(block), 100);
    std::free(block);
}
