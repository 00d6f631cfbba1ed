/*
 * Checks the preference defaults through the global, the file group's command count and the choice
 * of edge colour. The first test brings the global up with PREFS_Init and takes it down again,
 * while the other two build a single group on the stack and need no global.
 */
#include "modeling/preferences/displayprefs.h"
#include "modeling/preferences/prefs.h"

#include <gtest/gtest.h>

TEST(Prefs, DefaultsThroughTheGlobal) {
    // Holds only while nothing earlier in the process has left the global set, which is why the
    // test ends with PREFS_CleanUp.
    EXPECT_EQ(prefs, nullptr);
    EXPECT_EQ(PREFS_Init(), 1);
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->m_units->m_unitType, 1);
    EXPECT_EQ(prefs->m_units->m_decimalDigits, 3);
    EXPECT_EQ(prefs->m_units->QryDisplayDecimalAngles(), 0);
    EXPECT_EQ(prefs->m_local->m_commaAsDecimal, 0);
    EXPECT_EQ(prefs->m_general->m_autoRegen, 1);
    EXPECT_EQ(prefs->m_general->m_saveLastToolOptions, 1);
    EXPECT_EQ(prefs->m_general->m_nudgeDistance, 0.0);
    EXPECT_EQ(prefs->m_filing->m_compactFile, 1);
    EXPECT_EQ(prefs->m_copying->m_solidDragCopyMode, 0);
    EXPECT_EQ(prefs->m_copying->m_confirmMove, 0);
    EXPECT_EQ(prefs->m_select->m_pickBoxSize, 8);
    EXPECT_EQ(prefs->m_select->m_selectSize, 1);
    EXPECT_EQ(prefs->m_prefs.SelectMode, 1);
    EXPECT_EQ(prefs->m_prefs.ModelStartScale, 1.0);
    PREFS_CleanUp();
    EXPECT_EQ(prefs, nullptr);
}

TEST(Prefs, CommandCount) {
    kvoFilePrefsGroup filing;
    // With 0 the count drops by one but stops at zero, so 0 stays 0 and 2 becomes 1.
    filing.DecrCommandCount(0);
    EXPECT_EQ(filing.m_commandCount, 0);
    filing.m_commandCount = 2;
    filing.DecrCommandCount(0);
    EXPECT_EQ(filing.m_commandCount, 1);
    filing.m_commandCount = 5;
    // With 1 the whole count is dropped at once, 5 to 0.
    filing.DecrCommandCount(1);
    EXPECT_EQ(filing.m_commandCount, 0);
}

// Shaded modes draw edges in the edge colour (white unless set otherwise); the line-like modes
// keep the pen's colour, so a wireframe never turns white.
TEST(Prefs, EdgeColourByRenderMode) {
    kvoDisplayPrefsGroup group;
    const RGB8 pen(0, 128, 0);
    struct Case {
        unsigned renderMode;
        bool useEdgeColour;
        RGB8 expected;
    };
    // Modes 3 and 4 take the edge colour, and only with the flag on.
    const Case cases[] = {{4, true, RGB8(255, 255, 255)},
                          {3, true, RGB8(255, 255, 255)},
                          {4, false, pen},
                          {1, true, pen},
                          {7, true, pen},
                          {8, true, pen},
                          {12, true, pen}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.renderMode);
        group.m_useEdgeColor = c.useEdgeColour;
        const RGB8 got = group.GetEdgeColor(pen, c.renderMode);
        EXPECT_TRUE(got.red == c.expected.red && got.green == c.expected.green &&
                    got.blue == c.expected.blue);
    }
}
