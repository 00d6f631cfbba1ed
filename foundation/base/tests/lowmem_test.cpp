// The low-memory state is process-wide and only ever moves forward, so the whole run is
// followed in one test of its own program.
#include "foundation/base/safemalloc.h"

#include "foundation/logging/log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class CountingAppender : public Log::IAppender {
public:
    explicit CountingAppender(int* alerts) : alerts_(alerts) {}
    void SetThreshold(Log::Level::Value) override {}
    void Append(Log::ILayout&, const Log::Message& message) override {
        if (message.GetLevel() == Log::Level::Warning &&
            message.GetText().find("Memory is running low") != std::string::npos)
            ++*alerts_;
    }

private:
    int* alerts_;
};

} // namespace

TEST(LowMemory, AlertOncePerRunAfterAFailedCheck) {
    int alerts = 0;
    Log::LogManager::GetInstance().AddTarget(
        new Log::Target(new CountingAppender(&alerts), new Log::LogLayout));

    SafeInitMalloc();
    EXPECT_TRUE(SYS_HasReserve());
    EXPECT_GT(compactMem, 0u);
    EXPECT_EQ(SafeMemError(), 0);

    // Plenty of memory and no failure: no alert, the reserve stays.
    SafeLowMemoryCheck(1);
    EXPECT_GT(freeMemory, 150000u);
    EXPECT_EQ(alerts, 0);
    EXPECT_EQ(LowMemWarning, 0);
    EXPECT_TRUE(SYS_HasReserve());

    // A failed allocation gives up the reserve at once; the alert waits for the next check.
    EXPECT_EQ(SafeCheckPtr(nullptr, "ENT_ASSIGN MISCDATA"), 0);
    EXPECT_EQ(NoMemWarning, 2);
    EXPECT_FALSE(SYS_HasReserve());
    EXPECT_EQ(alerts, 0);
    EXPECT_EQ(SafeMemError(), 2);

    SafeLowMemoryCheck(1);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(LowMemWarning, 1);

    for (int i = 0; i < 3; ++i)
        SafeLowMemoryCheck(i % 2);
    EXPECT_EQ(SafeCheckPtr(nullptr, nullptr), 0);
    SafeLowMemoryCheck(1);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(NoMemWarning, 2);
    EXPECT_EQ(LowMemWarning, 1);
    EXPECT_EQ(SafeMemError(), 2);
}
