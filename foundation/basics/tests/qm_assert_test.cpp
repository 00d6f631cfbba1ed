/*
 * Checks that QM_ASSERT ends the process on a false condition and evaluates a true one exactly
 * once.
 */
#include "foundation/basics/qm_assert.h"

#include <gtest/gtest.h>

TEST(QmAssertDeathTest, ReportsFileLineAndCondition) {
    EXPECT_DEATH(QM_ASSERT(1 + 1 == 3), "qm_assert_test.cpp:[0-9]+: failed assertion \"1 \\+ 1 == 3\"");
}

TEST(QmAssert, HoldingConditionDoesNothing) {
    int calls = 0;
    QM_ASSERT(++calls == 1);
    EXPECT_EQ(calls, 1);
}
