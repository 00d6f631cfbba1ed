/*
 * Checks the preferences in memory: the defaults that PREFS_Init gives, the gradient background,
 * the counting down of changes, and the display group's answers by entity type. The first two
 * tests go through the global prefs, which PREFS_Init makes and PREFS_CleanUp takes back to null;
 * each must clean up, as the first one starts by expecting null. The others build a group of their
 * own on the stack, so they make neither call and share no group.
 */
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

TEST(Prefs, DefaultsThroughTheGlobal) {
    EXPECT_EQ(prefs, nullptr);
    EXPECT_EQ(PREFS_Init(), 1);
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

TEST(Prefs, AGivenBackgroundFillsBothEndsOfTheGradient) {
    PREFS_SetBackGround(1, 2, 3); // no preferences: nothing to set
    ASSERT_EQ(PREFS_Init(), 1);
    // The two ends start different from each other and from the new colour, so setting just one of
    // them would show.
    prefs->m_color->SetBackground(RGB8{9, 9, 9}, RGB8{8, 8, 8});
    PREFS_SetBackGround(10, 20, 30);
    RGB8 first, second;
    prefs->m_color->GetBackground(first, second);
    EXPECT_EQ(first, (RGB8{10, 20, 30}));
    EXPECT_EQ(second, (RGB8{10, 20, 30}));
    PREFS_CleanUp();
}

TEST(Prefs, CommandCount) {
    kvoFilePrefsGroup filing;
    // 0 takes off one change and stops at 0; 1, used below, clears the count whatever it was, here
    // from 5.
    filing.DecrCommandCount(0);
    EXPECT_EQ(filing.m_commandCount, 0);
    filing.m_commandCount = 2;
    filing.DecrCommandCount(0);
    EXPECT_EQ(filing.m_commandCount, 1);
    filing.m_commandCount = 5;
    filing.DecrCommandCount(1);
    EXPECT_EQ(filing.m_commandCount, 0);
}

// Shaded modes draw edges by the record's edge mode; the line-like modes keep the entity's own
// colour, so a wireframe never turns white; curves are no business of the group.
TEST(Prefs, EdgeColourByTypeAndMode) {
    kvoDisplayPrefsGroup group(false);
    // marker stands for a colour GetEdgeColor left alone. An unknown edge mode answers true and
    // still leaves it; a shaded curve answers false.
    const RGB8 pen(0, 128, 0), white(255, 255, 255), black(0, 0, 0), marker(1, 2, 3);
    struct Case {
        const char* name;
        int type;
        unsigned renderMode;
        unsigned char edgeMode;
        bool answered;
        RGB8 expected;
    };
    // In "mode 12" a curve type is answered with pen, so the line-like modes are settled before
    // the type is looked at.
    const Case cases[] = {{"solid, custom", 4, 4, 3, true, white},
                          {"mesh, custom", 3, 3, 3, true, white},
                          {"surface, own", 15, 4, 2, true, pen},
                          {"solid, foreground", 4, 4, 0, true, black},
                          {"solid, background", 4, 4, 1, true, white},
                          {"solid, unknown mode", 4, 4, 9, true, marker},
                          {"wireframe", 4, 1, 3, true, pen},
                          {"hidden", 15, 7, 3, true, pen},
                          {"dimmed hidden", 3, 8, 3, true, pen},
                          {"mode 12", 9, 12, 3, true, pen},
                          {"a curve when shaded", 9, 4, 3, false, marker}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting every record frees the rows from knowing which one a type reads.
        for (PREFDISPLAY_DATAtag& r : group.m_records)
            r.edgeMode = c.edgeMode;
        RGB8 got = marker;
        EXPECT_EQ(group.GetEdgeColor(c.type, pen, c.renderMode, got), c.answered);
        EXPECT_TRUE(got == c.expected)
            << int(got.red) << "," << int(got.green) << "," << int(got.blue);
    }
}

TEST(Prefs, DisplayRecordsAnswerTheirTypes) {
    kvoDisplayPrefsGroup group(false);
    // Different numbers show which record an answer came from: 4 the curves', 5 the surfaces',
    // isoU 7 the solids'. Types 13, 3 and 40 give a resolution of 2, which is neither.
    group.m_records[kvoDisplayPrefsGroup::kCurves].resolution = 4;
    group.m_records[kvoDisplayPrefsGroup::kSurfaces].resolution = 5;
    group.m_records[kvoDisplayPrefsGroup::kSurfaces].transparent = 1;
    group.m_records[kvoDisplayPrefsGroup::kSolids].isoU = 7;
    struct Case {
        int type;
        int resolution, isoU, transparent;
    } const cases[] = {{9, 4, 0, 1}, {1, 4, 0, 1},  {17, 4, 0, 1}, {13, 2, 0, 1},
                       {3, 2, 0, 1}, {15, 5, 0, 1}, {4, 2, 7, 0},  {40, 2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(group.GetETypeResolution(static_cast<unsigned char>(c.type), 0), c.resolution);
        EXPECT_EQ(group.GetETypeIsoU(static_cast<unsigned char>(c.type), 0), c.isoU);
        EXPECT_EQ(group.GetTransparentByDefault(c.type), c.transparent);
    }
}
