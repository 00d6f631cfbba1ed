// The validation log: blocks per object (spacer, separators, name line, report or counts), the
// enable rules, Next object, Save As, and Repair of a faulty body in one undo command.

#include "foundation/kernel/testing/unsound_bodies.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/logs/validatelog.h"
#include "interaction/dialogs/tests/inquiry_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/curves/point.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

class ValidationLog : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        // Stands in for the message boxes: each text is recorded, a null one as an empty string,
        // and the preset answer is returned, so no modal box holds up the test.
        DLG_MessageBoxResponderSlot() = [this](const char* m, const char*, short) {
            boxes.push_back(m ? m : "");
            return answer;
        };
    }
    void TearDown() override {
        // The responder is shared between tests, and the one set below refers to a local string of
        // its test, so it must not outlive that test.
        SYS_FileDialogResponder() = SysFileDialogResponder{};
        InquiryTest::TearDown();
    }
    // With these arguments the object joins the selection instead of replacing it: two Put calls
    // in a row give the dialog two objects to validate.
    EntData* Put(EntData* e, const char* name) {
        thelist->Insert(e);
        e->SetName(name);
        gSelect->SelectOne(e, 0, 1, 0);
        return e;
    }
    // A solid that carries an open box, a body the modeler's check rejects, inserted and selected
    // like the good ones.
    SolidClass* Faulty(const char* name) {
        auto* s = new SolidClass();
        GEI_AssignBody(s, reinterpret_cast<ENTITY*>(make_unsound_open_box()), 0);
        Put(s, name);
        s->CalcDisplayPts(1, 0);
        return s;
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    static std::vector<std::string> Lines(const kvoValidateObjLogDlgC& d) {
        std::vector<std::string> out;
        for (long i = 0; i < d.MsgCount(); ++i)
            out.push_back(d.GetMsg(i).MsgTxt);
        return out;
    }
    std::vector<std::string> boxes;
    short answer = 1;
};

TEST_F(ValidationLog, TheLayoutSharesTheButtonRow) {
    kvoRect r[5];
    kvoValidateObjLogDlgC::Layout(236, 469, r);
    // q = 419 / 4 = 104 is the width of one button. With gaps of 9 the buttons start at 10, 123,
    // 236 and 349 and end at 113, 226, 339 and 452.
    const int q = (469 - 50) / 4;
    EXPECT_EQ(r[0], kvoRect(5, 5, 459, 199));
    EXPECT_EQ(r[1], kvoRect(10, 210, short(q + 9), 231));
    EXPECT_EQ(r[2].left, q + 19);
    EXPECT_EQ(r[3].right, 3 * q + 27);
    EXPECT_EQ(r[4], kvoRect(short(3 * q + 37), 210, short(4 * q + 36), 231));
}

TEST_F(ValidationLog, BlocksStepAndAFaultyBodyIsRepairedInOneUndo) {
    auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
    Put(block, "Good");
    block->Regen();
    SolidClass* bad = Faulty("Broken");
    // If the body passed the check, the repair steps below would prove nothing, so the test stops
    // here.
    ASSERT_EQ(GEI_CheckValidEntity(bad), 0);
    ENTITY* faultyBody = GEI_GetEntity(bad);

    kvoValidateObjLogDlgC d(0x8000009u & ~1u);
    // Event 257 makes the dialog fill itself from the selection, so both objects must be selected
    // before it.
    Send(d, kvoValidateObjLogDlgC::kDialog, kvoEventDlg(257));
    const std::vector<std::string> lines = Lines(d);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], std::string(33, '-')) << "the first block has no spacer";
    EXPECT_EQ(lines[1], "     Good");
    EXPECT_EQ(d.NumValidated(), 2);
    // The block positions are searched for, since the number of lines in the first block depends
    // on what the check reports.
    long spacer = -1, badName = -1;
    for (long i = 0; i < long(lines.size()); ++i) {
        if (lines[size_t(i)] == "   " && spacer < 0) spacer = i;
        if (lines[size_t(i)] == "     Broken" + SS_Text(3685)) badName = i;
    }
    ASSERT_GT(spacer, 0) << "the second block starts with the spacer";
    // The second block runs spacer, separator, name, which puts the name two lines after the
    // spacer.
    EXPECT_EQ(badName, spacer + 2);
    EXPECT_EQ(d.CurMsg(), 1);
    EXPECT_TRUE(Enabled(d, kvoValidateObjLogDlgC::kOK));
    EXPECT_FALSE(Enabled(d, kvoValidateObjLogDlgC::kRepair)) << "the good block is current";
    EXPECT_EQ(gSelect->count, 1) << "the first object alone is selected";

    // Next object: the faulty block; Save As writes every line.
    gSelect->SelectOne(bad, 0, 1, 0);
    // Showing the good block narrowed the selection to it, so the faulty solid was added again
    // above. Repair ends by validating the selection anew and would otherwise not list it.
    Send(d, kvoValidateObjLogDlgC::kNextObj, kvoEventPushBtn(0x500));
    EXPECT_EQ(d.CurMsg(), badName);
    EXPECT_TRUE(Enabled(d, kvoValidateObjLogDlgC::kRepair));
    const std::string saved = DLGTEST_Folders().File("verify.log");
    SYS_FileDialogResponder().saveFile = [&](short type, FileNameSpec* file) {
        EXPECT_EQ(type, 30);
        file->SetFullName(saved.c_str());
        return short(1);
    };
    Send(d, kvoValidateObjLogDlgC::kSaveAs, kvoEventPushBtn(0x500));
    std::ifstream in(saved);
    // The first line of the file is the separator and the second the name, in the order of the
    // list.
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(second, "     Good");

    // Repair: one object, told, the body replaced by a valid one, one undo brings it back.
    const long before = undoList_.UndoCount();
    Send(d, kvoValidateObjLogDlgC::kRepair, kvoEventPushBtn(0x500));
    EXPECT_EQ(GEI_CheckValidEntity(bad), 1);
    EXPECT_NE(GEI_GetEntity(bad), faultyBody);
    ASSERT_FALSE(boxes.empty());
    // Only one body fails, so Repair asks no question beforehand and the last box is its result.
    EXPECT_EQ(boxes.back(), "1 " + SS_Text(4681));
    EXPECT_EQ(d.CurMsg(), -1) << "the rebuilt list has no current line";
    EXPECT_FALSE(Enabled(d, kvoValidateObjLogDlgC::kOK));
    // The edge fix and the new body belong to one undo list, so the count rises by one only.
    EXPECT_EQ(undoList_.UndoCount(), before + 1);
    UNDO_UndoCmd(0);
    EXPECT_EQ(GEI_CheckValidEntity(bad), 0) << "undo brings the faulty body back";
}

TEST_F(ValidationLog, NothingToCheckLeavesTheButtonsOff) {
    // The point is inserted but not selected, so the fill has no object to go through and the list
    // stays empty.
    auto* text = new PointClass(Pt3D(0, 0, 0));
    thelist->Insert(text);
    kvoValidateObjLogDlgC d(0);
    Send(d, kvoValidateObjLogDlgC::kDialog, kvoEventDlg(257));
    EXPECT_EQ(d.MsgCount(), 0);
    EXPECT_FALSE(Enabled(d, kvoValidateObjLogDlgC::kOK));
    EXPECT_FALSE(Enabled(d, kvoValidateObjLogDlgC::kSaveAs));
    EXPECT_FALSE(Enabled(d, kvoValidateObjLogDlgC::kRepair));
    // AddMsg needs both a text and an object; with either one null it adds no line.
    d.AddMsg(nullptr, text, 1);
    d.AddMsg("x", nullptr, 1);
    EXPECT_EQ(d.MsgCount(), 0);
}

} // namespace
