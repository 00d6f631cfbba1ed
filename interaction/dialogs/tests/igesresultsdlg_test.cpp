// The IGES results dialog: the rows' pairs of the eleven counts (the third never shown), the
// truncated shares without a cap, a zero first count greying its row, and the export wording.

#include "foundation/kernel/api_iges.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/igesresultsdlg.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/exchange/iges/igesrw.h"
#include "platform/system/sys_controls.h"

namespace {

class IgesResults : public DialogTest {
protected:
    // The counts and the flag outlive a test, since both are reached outside the fixture. Clearing
    // them here keeps one test's numbers and import/export choice from showing up in the next
    // dialog.
    void TearDown() override {
        for (int32_t& c : xiges_conv_statistics())
            c = 0;
        igesrw_flag = 0;
        DialogTest::TearDown();
    }
    static std::string Text(kvoDialog& d, unsigned id) {
        char buf[128] = {};
        d.GetControlText(id, buf, sizeof buf);
        return buf;
    }
    // A control without a system record reads as disabled, so a row expected to be on also proves
    // that its record exists. The id must belong to the dialog, because the result of FindCtl is
    // used unchecked.
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
};

// The share is b as a percentage of a with the fraction dropped: 2 of 3 gives 66, and 3 of 2 gives
// 150. A zero on either side gives "0%", so a zero a must not reach a division.
TEST(IgesResultsShare, TruncatedAndUncapped) {
    struct Case {
        int32_t a, b;
        const char* share;
    } const cases[] = {{3, 2, "66%"}, {2, 3, "150%"}, {0, 5, "0%"}, {7, 7, "100%"}, {3, 0, "0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(IGESRESULTS_Share(c.a, c.b), c.share);
}

TEST_F(IgesResults, RowsShowTheirPairsAndAZeroFirstCountGreysTheRow) {
    // The rows take the index pairs 0-1, 3-4, 5-6, 7-8 and 9-10. Index 2 holds 99, a value used
    // nowhere else, so that it stands out if a control shows it.
    const int32_t counts[11] = {3, 2, 99, 0, 5, 10, 10, 4, 6, 1, 0};
    for (int i = 0; i < 11; ++i)
        xiges_conv_statistics()[i] = counts[i];
    igesrw_flag = 1;
    std::string title;
    DLG_IGESResultsResponderSlot() = [&](kvoIGESResultsDlgC& d) {
        const char* expected[5][3] = {{"3", "2", "66%"},
                                      {"0", "5", "0%"},
                                      {"10", "10", "100%"},
                                      {"4", "6", "150%"},
                                      {"1", "0", "0%"}};
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(Text(d, kvoIGESResultsDlgC::FirstId(row)), expected[row][0]);
            EXPECT_EQ(Text(d, kvoIGESResultsDlgC::SecondId(row)), expected[row][1]);
            EXPECT_EQ(Text(d, kvoIGESResultsDlgC::ShareId(row)), expected[row][2]);
            // Only row 1 has a first count of zero. Row 4 also shows "0%", but from 1 and 0, and
            // must stay enabled: the first count decides the greying, not the share.
            const bool on = row != 1;
            EXPECT_EQ(Enabled(d, kvoIGESResultsDlgC::CaptionId(row)), on);
            EXPECT_EQ(Enabled(d, kvoIGESResultsDlgC::ShareId(row)), on);
        }
        for (unsigned id = 101; id <= 120; ++id)
            EXPECT_NE(Text(d, id), "99") << "the third count is not shown";
        EXPECT_EQ(Text(d, kvoIGESResultsDlgC::kNote), SS_Text(2722));
    };
    kvoIGESResultsDlgC d(0, 1);
    EXPECT_EQ(d.Manage(), 0);
    // The responder captures locals by reference, so it must not stay installed once this test
    // returns.
    DLG_IGESResultsResponderSlot() = nullptr;
}

TEST_F(IgesResults, AfterAnExportTheWordingIsTheExports) {
    // With the flag at 0 the note is text 2979, where the test above, with the flag at 1, expects
    // 2722. The flag has to be set before the dialog is built.
    igesrw_flag = 0;
    DLG_IGESResultsResponderSlot() = [&](kvoIGESResultsDlgC& d) {
        EXPECT_EQ(Text(d, kvoIGESResultsDlgC::kNote), SS_Text(2979));
        char title[128] = {};
        d.GetText(title, sizeof title);
        EXPECT_EQ(std::string(title), SS_Text(2980));
    };
    kvoIGESResultsDlgC d(0, 1);
    EXPECT_EQ(d.Manage(), 0);
    DLG_IGESResultsResponderSlot() = nullptr;
}

} // namespace
