// Libraries opened at their first use: the functions bound from them, and a missing library or
// function told by name with nothing half bound.

#include "platform/system/sys_lazylib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two functions of zlib, which the program links anyway, and one that zlib does not have.
using VersionFn = const char* (*)();
using AdlerFn = unsigned long (*)(unsigned long, const unsigned char*, unsigned);

class LazyLibrary : public ::testing::Test {
protected:
    void TearDown() override { SYS_LazyLibraryRefusal() = nullptr; }
    VersionFn version = nullptr;
    AdlerFn adler = nullptr;
    void* other = nullptr;
    std::string problem;
};

TEST_F(LazyLibrary, TheFunctionsAreBoundOnceAndCalledThroughTheirSlots) {
    SysLazyLibrary lib({"libz.so.1"});
    ASSERT_TRUE(lib.Bind({{"zlibVersion", reinterpret_cast<void**>(&version)},
                          {"adler32", reinterpret_cast<void**>(&adler)}},
                         &problem))
        << problem;
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version()[0], '1');
    const unsigned char text[] = "Wikipedia";
    EXPECT_EQ(adler(1, text, 9), 0x11E60398ul);
    // Bound once: a second call leaves the slots as they are.
    VersionFn again = nullptr;
    EXPECT_TRUE(lib.Bind({{"zlibVersion", reinterpret_cast<void**>(&again)}}, &problem));
    EXPECT_EQ(again, nullptr);
}

TEST_F(LazyLibrary, AMissingLibraryOrFunctionIsNamedAndNoSlotIsFilled) {
    struct Case {
        const char* soname;
        const char* function;
        const char* named;
    } cases[] = {{"libqm-nowhere.so.7", "zlibVersion", "libqm-nowhere.so.7"},
                 {"libz.so.1", "qm_no_such_function", "qm_no_such_function"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        SysLazyLibrary lib({c.soname});
        version = nullptr;
        problem.clear();
        // The function that is there comes first: it must not stay bound either.
        EXPECT_FALSE(lib.Bind({{"adler32", reinterpret_cast<void**>(&adler)},
                               {c.function, reinterpret_cast<void**>(&version)}},
                              &problem));
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        EXPECT_EQ(adler, nullptr);
        EXPECT_EQ(version, nullptr);
        // Tried again at the next use, with the same answer.
        problem.clear();
        EXPECT_FALSE(lib.Bind({{c.function, &other}}, &problem));
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
    }
}

TEST_F(LazyLibrary, ARefusedLibraryIsMissingEvenWhenBoundAndBackWhenAllowed) {
    SysLazyLibrary lib({"libz.so.1"});
    ASSERT_TRUE(lib.Bind({{"zlibVersion", reinterpret_cast<void**>(&version)}}, &problem));
    SYS_LazyLibraryRefusal() = [](const char* soname) {
        return std::string(soname) == "libz.so.1";
    };
    EXPECT_FALSE(lib.Bind({{"zlibVersion", reinterpret_cast<void**>(&version)}}, &problem));
    EXPECT_NE(problem.find("libz.so.1"), std::string::npos) << problem;
    SYS_LazyLibraryRefusal() = nullptr;
    EXPECT_TRUE(lib.Bind({{"zlibVersion", reinterpret_cast<void**>(&version)}}, &problem));
}

} // namespace
