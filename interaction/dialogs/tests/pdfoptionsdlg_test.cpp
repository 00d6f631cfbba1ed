// The PDF options dialog: page names, the layer-set buttons, the size limits and the margin
// check at OK, unit changes, standard sizes from "PageSizes.ini", and attachments whose
// converter lives while any list still holds its entry.

#include "foundation/strings/istring.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/pdfoptionsdlg.h"
#include "interaction/exchange/filefilter_pdf.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "interaction/ui/treec.h"
#include "model/entities/layers.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_alert.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using D = kvoPDFOptionsDlgC;

// Fixture that swaps the global layer list for a private one holding two user layers, A and B, and
// records message boxes instead of showing them. The helpers set a control's state first and then
// dispatch the matching event, because the dialog learns of a change through its event handlers.
class PdfOptions : public DialogTest {
protected:
    // The base fixture is set up first. The old layerlist pointer is saved before it is
    // overwritten, since TearDown has to put it back.
    void SetUp() override {
        DialogTest::SetUp();
        saved = layerlist;
        layers = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers.get();
        a = layers->AddLayerUser("A", 0, 0);
        b = layers->AddLayerUser("B", 0, 0);
        // Each box is stored as "title|text", with a null pointer read as an empty string, and is
        // answered with 1. Tests compare against that joined form, so the separator matters to
        // them.
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short) {
            boxes.push_back(std::string(title ? title : "") + "|" + (text ? text : ""));
            return short(1);
        };
    }
    // The responder captures this fixture, so it is cleared before the fixture dies. layerlist
    // goes back to its old value while layers still exists, so the global does not point at a
    // freed list.
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        layerlist = saved;
        DialogTest::TearDown();
    }
    // Taking the event by rvalue reference lets callers pass a temporary. Inside, e is a named
    // object and can be handed on as an lvalue.
    static void Send(D& d, unsigned id, kvoEvent&& e) { kvoDialog::SysDispatchEvent(&d, id, e); }
    static void Press(D& d, unsigned id) { Send(d, id, kvoEventPushBtn(0x500, d.FindCtl(id))); }
    static void Radio(D& d, unsigned id) { Send(d, id, kvoEventRadioBtn(0x700, d.FindCtl(id))); }
    // Typing is imitated in three steps: set the text, call ClrAPISetText, then send the edit
    // event. The handler must find the new text already in the control.
    static void Type(D& d, unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    }
    // The item is made current before the event goes out, so a handler that asks the list sees the
    // new choice. The id must name a list control, as the cast is unchecked.
    static void Pick(D& d, unsigned id, unsigned index) {
        auto* c = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        c->SetCurItem(index);
        Send(d, id, kvoEventDropDown(0xE00, c));
    }
    static std::string Text(kvoDialog& d, unsigned id) {
        char buf[128] = {};
        d.GetControlText(id, buf, sizeof buf);
        return buf;
    }
    // Starts from -1, a value no caller expects, so a control that yields no number cannot pass
    // for 0.
    static double Value(kvoDialog& d, unsigned id) {
        double v = -1;
        d.GetControlText(id, &v);
        return v;
    }
    // A custom page of w x h in the unit, margins m.
    static PageSize Custom(double w, double h, double m = 0) {
        // Both flags are false here, which makes a page the size limits apply to. The limits test
        // sets the second flag for its fitted pages.
        return PageSize{w, h, m, m, m, m, false, false, 0};
    }
    // Owns the list that layerlist points to during a test.
    std::unique_ptr<LayerClass> layers;
    LayerClass* saved = nullptr;
    unsigned short a = 0, b = 0;
    std::vector<std::string> boxes;
};

// Numbers are not reused. With pages 0 to 3 present, deleting Page 1 and adding one gives Page 4,
// not a second Page 1.
TEST_F(PdfOptions, PagesAreNamedFromTheNextNumberAndHoldTheirLayers) {
    D d(nullptr, "PDF options", 0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_EQ(d.PageNames(), (std::vector<std::string>{"Page 0"}));
    ASSERT_EQ(d.GetLayersList().size(), 1u);
    // Each count is 0 or 1, so a sum of 2 means both layers are in the set.
    EXPECT_EQ(d.GetLayersList()[0].count(a) + d.GetLayersList()[0].count(b), 2u) << "every layer";
    EXPECT_EQ(Value(d, D::kWidth), 800);
    EXPECT_EQ(Value(d, D::kHeight), 600);
    EXPECT_EQ(Value(d, D::kTop), 0);
    EXPECT_TRUE(d.IsSaveSettingsChecked());

    d.SetPages({SetID{a}, SetID{b}, SetID{a, b}});
    // One size record for each of the three pages: sets and sizes are matched by position, so both
    // lists need the same length.
    d.SetPageSizes(std::vector<PageSize>(3, PageSize{}));
    EXPECT_EQ(d.PageNames(), (std::vector<std::string>{"Page 0", "Page 1", "Page 2"}));
    Press(d, D::kAddPage);
    EXPECT_EQ(d.PageNames().back(), "Page 3");
    // Index 1 is Page 1, whose set is {b}. After the deletion the old Page 2 with {a, b} moves
    // into that position.
    Pick(d, D::kPages, 1);
    Press(d, D::kDelPage);
    Press(d, D::kAddPage);
    EXPECT_EQ(d.PageNames(), (std::vector<std::string>{"Page 0", "Page 2", "Page 3", "Page 4"}));
    EXPECT_EQ(d.GetLayersList().size(), 4u);
    EXPECT_EQ(d.GetPageSizes().size(), 4u) << "lists in step";
    EXPECT_EQ(d.GetLayersList()[1], (SetID{a, b})) << "page 1's set went with it";

    // The layer buttons on the current page (Page 0).
    Pick(d, D::kPages, 0);
    // Page 0 holds {a}, so inverting over the two layers leaves {b}.
    Press(d, D::kInvert);
    EXPECT_EQ(d.GetLayersList()[0].count(a), 0u);
    EXPECT_EQ(d.GetLayersList()[0].count(b), 1u);
    Press(d, D::kCleanAll);
    EXPECT_TRUE(d.GetLayersList()[0].empty());
    Press(d, D::kSelectAll);
    EXPECT_EQ(d.GetLayersList()[0].count(a) + d.GetLayersList()[0].count(b), 2u);
}

// Follows a tick in both directions: from the tree to the page's set, and from the set back to the
// tree when another page becomes current.
TEST_F(PdfOptions, TheTreesChecksAreThePagesSet) {
    D d(nullptr, "PDF options", 0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    auto* tree = static_cast<kvoTreeControl*>(d.FindCtl(D::kLayers));
    kvoTreeItemChecked* itemA = nullptr;
    kvoTree& top = tree->TreeCtrlData();
    // Finds the item by its label. An item of another type makes the cast give null, so the
    // assertion after the loop covers both a missing label and a wrong type.
    for (long n = 0; n < top.Qty(0); ++n)
        if (std::string(top.Data(n)->GetLabel()) == "A")
            itemA = dynamic_cast<kvoTreeItemChecked*>(top.Data(n));
    ASSERT_NE(itemA, nullptr);
    EXPECT_TRUE(itemA->IsChecked());
    // A click on A's box: the tree toggles it and tells the dialog.
    itemA->SetChecked(false);
    // SetChecked changes the item; this event is what makes the dialog drop A from the page's set
    // straight away.
    Send(d, D::kLayers, kvoEventTreeSelChange(itemA, tree));
    EXPECT_EQ(d.GetLayersList()[0].count(a), 0u);
    EXPECT_EQ(d.GetLayersList()[0].count(b), 1u);
    Press(d, D::kAddPage);
    EXPECT_TRUE(itemA->IsChecked()) << "the new page holds every layer";
    Pick(d, D::kPages, 0);
    EXPECT_FALSE(itemA->IsChecked()) << "page 0 shown again without A";
    // No event follows this change, so the set can gain A only if OK reads the ticks from the tree
    // again.
    itemA->SetChecked(true); // a click the tree kept to itself
    Press(d, kvoIdOK);
    EXPECT_EQ(d.GetLayersList()[0].count(a), 1u) << "read back at OK";
}

// A new dialog starts with one page. Deleting it is refused with a message box, and the page list
// stays as it was.
TEST_F(PdfOptions, TheOnlyPageIsNotDeleted) {
    D d(nullptr, "PDF options", 0, 1);
    Press(d, D::kDelPage);
    EXPECT_EQ(d.PageNames().size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], SS_Text(5708) + "|" + SS_Text(5707));
}

// The limits themselves are refused: 3 points fails and 3.01 passes. The upper limit is the same
// length in each unit, 14400 / 72 = 200 inches and 200 * 25.4 = 5080 mm. Margins fail once they
// use up the page, as 50 + 50 does on a page of 100.
TEST_F(PdfOptions, OKRefusesPagesOutsideThePdfLimitsAndExhaustedMargins) {
    // A row with a null line must be accepted. A row with a nonzero margin ignores line and builds
    // the expected text from string ids, so its line is merely non-null.
    struct Case {
        int32_t unit;
        PageSize size;
        const char* line; // null: accepted; else the line, or the margin line's string id
        unsigned margin;
    } const cases[] = {
        {kPdfPoints, Custom(3, 100), "Page 0 - increase custom page size\r", 0},
        {kPdfPoints, Custom(3.01, 100), nullptr, 0},
        {kPdfPoints, Custom(14400, 10), "Page 0 - reduce custom page size\r", 0},
        {kPdfPoints, Custom(100, 2), "Page 0 - increase custom page size\r", 0},
        {kPdfInches, Custom(200, 100), "Page 0 - reduce custom page size\r", 0},
        {kPdfInches, Custom(199.99, 100), nullptr, 0},
        {kPdfMillimetres, Custom(5080, 100), "Page 0 - reduce custom page size\r", 0},
        {kPdfMillimetres, Custom(100, 100), nullptr, 0},
        // A fitted page is not size-checked, but its margins are.
        {kPdfPoints, PageSize{1, 1, 0, 0, 0, 0, false, true, 0}, nullptr, 0},
        {kPdfPoints, PageSize{1, 1, 0, 0, 1, 1, false, true, 0}, "", 5847},
        {kPdfPoints, PageSize{100, 100, 0, 0, 50, 50, false, false, 0}, "", 5847},
        {kPdfPoints, PageSize{100, 100, 60, 40, 0, 0, false, false, 0}, "", 5848},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "unit " << c.unit << " " << c.size.width << " x " << c.size.height);
        boxes.clear();
        // A fresh dialog for each row, because a finished one would keep its done state and
        // result.
        D d(nullptr, "PDF options", 0, 1);
        // The unit is set before the sizes, so the row's numbers are taken as being in that unit.
        d.SetUnits(c.unit);
        d.SetPageSizes({c.size});
        Press(d, kvoIdOK);
        if (!c.line) {
            // The streamed boxes[0] is evaluated only when the check fails, and then the vector
            // has an element.
            EXPECT_TRUE(boxes.empty()) << boxes[0];
            EXPECT_TRUE(d.IsDone() && d.Result() == 1);
            continue;
        }
        EXPECT_FALSE(d.IsDone()) << "the dialog stays open";
        ASSERT_EQ(boxes.size(), 1u);
        const std::string line =
            c.margin ? SS_Text(5846) + " 0 " + SS_Text(c.margin) + "\r" : std::string(c.line);
        EXPECT_NE(boxes[0].find(line), std::string::npos) << boxes[0];
        // For a margin fault the whole box is compared, which shows that the size-limit text is
        // absent. For a size fault that text must start right after "title|", hence the title's
        // length plus 1.
        if (c.margin)
            EXPECT_EQ(boxes[0], SS_Text(5850) + "|" + SS_Text(5849) + line);
        else
            EXPECT_EQ(boxes[0].find("Some pages exceed allowed PDF page size (from 0.04167x0.04167 "
                                    "inches, 1.05833x1.05833 millimeters or 3x3 points to "
                                    "200x200 inches, 5080x5080 millimeters or 14400x14400 "
                                    "points):\r"),
                      SS_Text(5850).size() + 1);
    }
}

// Typed text goes into the current page's record, is copied to the other page, and is then
// converted from millimetres to inches and back.
TEST_F(PdfOptions, TypedValuesGoToTheCurrentRecordAndAUnitChangeConvertsEveryRecord) {
    D d(nullptr, "PDF options", 0, 1);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    d.SetPages({SetID{a}, SetID{b}});
    d.SetPageSizes({PageSize{}, PageSize{}});
    d.SetUnits(kPdfMillimetres);
    Radio(d, D::kCustom);
    Type(d, D::kWidth, "210");
    Type(d, D::kHeight, "297");
    for (unsigned id : {D::kTop, D::kBottom, D::kLeft, D::kRight})
        Type(d, id, "10");
    // The top margin must still be 10 afterwards, which the check on the copied record confirms.
    Type(d, D::kTop, "-3");          // ignored
    Type(d, D::kBottom, "nonsense"); // the value shown before
    Press(d, D::kToAllPages);
    ASSERT_EQ(d.GetPageSizes().size(), 2u);
    const PageSize& second = d.GetPageSizes()[1];
    EXPECT_EQ(second.width, 210);
    EXPECT_EQ(second.marginTop, 10);
    EXPECT_FALSE(second.useDefault);
    EXPECT_FALSE(second.isStandard);

    // The list index doubles as the unit number. Every record is divided by 25.4: 210 becomes
    // 8.2677, 297 becomes 11.6929 and 10 becomes 0.3937.
    Pick(d, D::kUnits, kPdfInches);
    EXPECT_EQ(d.GetUnits(), kPdfInches);
    for (const PageSize& r : d.GetPageSizes()) {
        EXPECT_NEAR(r.width, 8.2677, 1e-4);
        EXPECT_NEAR(r.height, 11.6929, 1e-4);
        EXPECT_NEAR(r.marginLeft, 0.3937, 1e-4);
    }
    const std::string width = Text(d, D::kWidthLabel);
    // Takes the last four characters. A label shorter than that would make substr throw.
    EXPECT_EQ(width.substr(width.size() - 4), "(in)");
    Pick(d, D::kUnits, kPdfMillimetres);
    // The tight tolerance shows that records keep full precision. Going back from a rounded 8.2677
    // would give about 209.9996 and fail.
    EXPECT_NEAR(d.GetPageSizes()[0].width, 210, 1e-9);
    EXPECT_NEAR(d.GetPageSizes()[0].marginRight, 10, 1e-9);
    const std::string again = Text(d, D::kWidthLabel);
    EXPECT_EQ(again.substr(again.size() - 4), "(mm)") << "no suffixes piling up: " << again;
    EXPECT_EQ(again.find("(in)"), std::string::npos);

    // A width that does not read greys OK.
    Type(d, D::kWidth, "");
    // The record pointer is kept, so the second check sees the same button after a readable width
    // is typed.
    const ControlClass* ok = SYS_ControlRecord(d.FindCtl(kvoIdOK)->GetSysObj());
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->nativeActive);
    Type(d, D::kWidth, "100");
    EXPECT_TRUE(ok->nativeActive);
}

// The file gives sizes in millimetres and the dialog converts them to its unit: 210 * 72 / 25.4 =
// 595.2756 points and 297 * 72 / 25.4 = 841.8898.
TEST_F(PdfOptions, StandardSizesComeFromThePageSizesFileInTheDialogUnit) {
    const std::string path = D::_QueryIniFolderFile(nullptr, 0);
    ASSERT_FALSE(path.empty());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // dialog looks for it.
    std::ofstream(path) << "[A4]\nwidth=210\nheight=297\n\n[No width]\nheight=297\n\n"
                           "[Broken]\nwidth=-5\nheight=297\n";
    D d(nullptr, "PDF options", 0, 1);
    d.SetPageSizes({PageSize{}});
    d.SetUnits(kPdfPoints);
    Radio(d, D::kStandard);
    const PageSize& r = d.GetPageSizes()[0];
    EXPECT_TRUE(r.isStandard);
    EXPECT_FALSE(r.useDefault);
    EXPECT_NEAR(r.width, 595.2756, 1e-3);
    EXPECT_NEAR(r.height, 841.8898, 1e-3);
    Pick(d, D::kSizes, 1);
    EXPECT_NEAR(d.GetPageSizes()[0].width, 595.2756, 1e-3) << "the default width of 210 mm";
    EXPECT_EQ(d.GetPageSizes()[0].standardIndex, 1);
    // Index 2 is the section with width -5. The record keeps index 1 from the pick before it.
    Pick(d, D::kSizes, 2);
    EXPECT_EQ(d.GetPageSizes()[0].standardIndex, 1) << "a width below 0 changes nothing";
    Radio(d, D::kUseDefault);
    EXPECT_TRUE(d.GetPageSizes()[0].useDefault);
    // Removed so that later tests do not find these sections.
    std::filesystem::remove(path);
}

// Two entries share one path and only the first has a converter, so the converter left after the
// deletion tells which entry was removed.
TEST_F(PdfOptions, DeletingAnAttachmentLeavesItsConverterToTheListsThatStillHoldIt) {
    auto converter = std::make_shared<kvoImportExportDlgC>(nullptr, 0, 1, 1);
    ASSERT_TRUE(converter->Choose("*.DXF"));
    // A weak pointer observes the converter without keeping it alive.
    std::weak_ptr<kvoImportExportDlgC> watch = converter;
    std::vector<FPathDialog> callers = {FPathDialog{"same.dxf", converter},
                                        FPathDialog{"same.dxf", nullptr}};
    // Drops the test's own reference, leaving the entry in callers as the owner to be watched.
    converter.reset();
    {
        // The inner block ends the dialog's life before the next checks, so they can tell its
        // ownership from the caller's.
        D d(nullptr, "PDF options", 0, 1);
        d.SetFilesList(callers);
        // The last line is selected: its text names both; the first of them goes.
        Press(d, D::kDelete);
        ASSERT_EQ(d.GetFilesList().size(), 1u);
        EXPECT_EQ(d.GetFilesList()[0].converter, nullptr) << "the first equal path was removed";
        EXPECT_FALSE(watch.expired()) << "the caller's list still holds the converter";
    }
    EXPECT_FALSE(watch.expired()) << "nor does the dialog's end free it";
    ASSERT_NE(callers[0].converter, nullptr);
    // Calling the converter shows that it is still usable after the dialog is gone, beyond the
    // pointer being non-null.
    EXPECT_EQ(
        callers[0].converter->GetFileName().substr(callers[0].converter->GetFileName().find('.')),
        ".dxf");
    callers.clear();
    EXPECT_TRUE(watch.expired()) << "gone with the last entry";
}

// A length is multiplied by UnitFactor(from, to), where 0 is points, 1 inches and 2 millimetres.
// Equal units give 1, and so does the unknown unit 7, which leaves a value unchanged.
TEST(PdfOptionsUnits, FactorsBetweenTheUnits) {
    EXPECT_DOUBLE_EQ(D::UnitFactor(0, 1), 1.0 / 72);
    EXPECT_DOUBLE_EQ(D::UnitFactor(0, 2), 25.4 / 72);
    EXPECT_DOUBLE_EQ(D::UnitFactor(1, 0), 72);
    EXPECT_DOUBLE_EQ(D::UnitFactor(1, 2), 25.4);
    EXPECT_DOUBLE_EQ(D::UnitFactor(2, 0), 72 / 25.4);
    EXPECT_DOUBLE_EQ(D::UnitFactor(2, 1), 1 / 25.4);
    EXPECT_DOUBLE_EQ(D::UnitFactor(1, 1), 1);
    EXPECT_DOUBLE_EQ(D::UnitFactor(7, 1), 1);
}

} // namespace
