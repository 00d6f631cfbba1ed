// The object counts dialog: rows by kind under the five modes (each counted once per opening),
// group members counted through their group, deleted entities left out, the memory texts, and
// the mode remembered by OK.

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/objcountdlg.h"
#include "interaction/dialogs/tests/inquiry_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "platform/system/sys_controls.h"

#include <string>

namespace {

class ObjectCounts : public InquiryTest {
protected:
    LineClass* Line(double y) {
        auto* l = new LineClass(Pt3D(0, y, 0), Pt3D(1, y, 0));
        thelist->Insert(l);
        return l;
    }
    static void Mode(kvoObjectCountDlgC& d, unsigned mode) {
        auto* list = static_cast<kvoBaseListControl*>(d.FindCtl(kvoObjectCountDlgC::kMode));
        list->SetCurItem(mode);
        Send(d, kvoObjectCountDlgC::kMode, kvoEventDropDown(0xE00, list));
    }
    static std::string Text(kvoDialog& d, unsigned id) {
        char buf[64] = {};
        d.GetControlText(id, buf, sizeof buf);
        return buf;
    }
};

TEST_F(ObjectCounts, TheMemoryTexts) {
    struct Case {
        long bytes, count;
        const char* text;
    } cases[] = {{512, 16, "512.0 Bytes(16)"}, {2097151, -1, "2048.0 K"}, {2097152, 0, "  2.0 M"},
                 {1200, 100, "  1.2 K(100)"},  {-5, 0, " -5.0 Bytes"},    {0, 0, "  0.0 Bytes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetMemoryText(c.bytes, c.count), c.text);
    }
}

TEST_F(ObjectCounts, ModesCountTheirEntitiesOnceAndOkRemembersTheMode) {
    LineClass* a = Line(0);
    LineClass* hidden = Line(1);
    hidden->m_flags.shown = 0;
    LineClass* gone = Line(2);
    gone->m_flags.SetDeleted(2);
    LineClass* member = Line(3);
    member->m_flags.membership = 1;
    auto* circle = new CircleClass(Pt3D(5, 5, 0), 1.0);
    thelist->Insert(circle);
    gSelect->SelectOne(a, 0, 1, 0);
    a->m_numDPts = 100;

    kvoObjectCountDlgC d(0, 0);
    EXPECT_EQ(d.CurrentMode(), 0);
    struct Case {
        unsigned mode;
        long lines, circles;
    } cases[] = {{0, 2, 1}, {3, 1, 0}, {4, 1, 0}, {2, 1, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Mode(d, c.mode);
        EXPECT_EQ(d.CurrentMode(), long(c.mode));
        EXPECT_EQ(d.Slot(int(c.mode), 9), c.lines) << "lines";
        EXPECT_EQ(d.Slot(int(c.mode), 0), c.circles) << "circles";
        EXPECT_EQ(Text(d, 122), std::to_string(c.lines));
        if (c.mode == 3) {
            EXPECT_EQ(Text(d, 148), "  1.2 K(100)") << "the selected line's points";
        }
    }
    const ControlClass* none = SYS_ControlRecord(d.FindCtl(134)->GetSysObj());
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->nativeActive) << "a row that counts nothing is greyed";

    // A mode counted before shows its figures again without a new walk.
    Line(4);
    Mode(d, 0);
    EXPECT_EQ(d.Slot(0, 9), 2);
    Mode(d, 3);
    Send(d, kvoIdOK, kvoEventPushBtn(0x500));
    EXPECT_EQ(d.Result(), 1);
    // The mode's text is what is stored (the test program has no string texts, so the
    // running application's test reads it back).
    IniFile ini(d.QueryIniFolderFile(nullptr, 0), false);
    bool missing = true;
    char stored[64] = {};
    ini.GetStr("Object Counts", "CntMode", "", stored, sizeof stored, &missing);
    EXPECT_FALSE(missing);
}

} // namespace
