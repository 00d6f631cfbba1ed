// The interference results: the saved table, the page budget (every line inside the usable
// area), OK's answer from the keep box, and the printed report read back from the PDF.

#include "foundation/strings/istring.h"
#include "interaction/dialogs/interferencedlg.h"
#include "interaction/dialogs/massprop3ddlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_printing.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns what the command writes to standard output, joined from pieces of at most 511
// characters, so long lines survive whole. A pipe that can't be opened gives an empty string, and
// the deleter closes the pipe on every return.
std::string Shell(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    if (!p) return out;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), int(buf.size()), p.get()))
        out += buf.data();
    return out;
}

// The page count pdfinfo reads; -1 when it reads none.
int PdfPages(const std::string& pdf) {
    // Error output is merged in, so a failed run yields text without "Pages:" and thus -1. The 6
    // skips that label, and atoi passes over the blanks after it: "Pages:   3" gives 3.
    const std::string info = Shell("pdfinfo '" + pdf + "' 2>&1");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class Interference : public DialogTest {
protected:
    // The file dialog responder and the print destination are global. A test's responder captures
    // its local path by reference, so it has to be gone before another test opens a file dialog.
    void TearDown() override {
        SYS_FileDialogResponder() = SysFileDialogResponder{};
        SYS_ResetPrinting();
        DialogTest::TearDown();
    }
    // The adjacent literals join into a single string, so this is one result row and not two.
    const std::vector<std::string> lines = {
        "Block 1             Block 2            Solid 3              4.0000 in3  (  0.5000,   "
        "0.0000,   1.0000)"};
};

TEST_F(Interference, TheReportAndThePageBudget) {
    // The report is an optional title, a line holding one blank, the column headings, a rule of
    // 110 dashes and then the rows. Removing the title first lets the indexes below hold with or
    // without it.
    std::vector<std::string> report = DLG_InterferenceReport(lines);
    // A title without text writes no line.
    if (!SS_Text(2992).empty()) {
        EXPECT_EQ(report[0], SS_Text(2992));
        report.erase(report.begin());
    }
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0], " ");
    // The first heading is padded to 20 columns, the width of the first field in the sample row.
    // The heading must not be longer than 20 characters here, since the unsigned subtraction would
    // wrap.
    EXPECT_EQ(report[1].substr(0, 20), SS_Text(2987) + std::string(20 - SS_Text(2987).size(), ' '));
    EXPECT_EQ(report[2], std::string(110, '-'));
    EXPECT_EQ(report[3], lines[0]);
    struct Case {
        int height, line, perPage;
    } cases[] = {{700, 10, 65}, {60, 10, 1}, {40, 10, 1}, {100, 0, 1}};
    // Five line heights are held back on each page: 700 / 10 is 70 lines, less 5 leaves 65, and 60
    // / 10 leaves 1. A height of 40 would leave less than nothing and a line height of 0 can't be
    // divided by, so both answer 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const int l = DLG_InterferenceLinesPerPage(c.height, c.line);
        EXPECT_EQ(l, c.perPage);
        // The fit is promised only from six line heights upward. Below that the minimum of one
        // line applies even though it does not fit: at height 40, (5 + 1) * 10 is 60.
        if (c.line > 0 && c.height >= 6 * c.line) {
            EXPECT_LE((5 + l) * c.line, c.height);
        }
    }
}

TEST_F(Interference, SaveWritesTheTableAndOkAnswersTheKeepBox) {
    const std::string path = DLGTEST_Folders().File("interference.log");
    // Stands in for the user in the save dialog: it checks the requested file type, fills in the
    // path and answers 1 for accepted.
    SYS_FileDialogResponder().saveFile = [&](short type, FileNameSpec* file) {
        EXPECT_EQ(type, 30);
        file->SetFullName(path.c_str());
        return short(1);
    };
    // OK ends a dialog, so each state of the box gets a new one. The result is the state itself, 0
    // or 1, and not a plain success code.
    for (short keep : {0, 1}) {
        SCOPED_TRACE(keep);
        kvoInterferenceDlgDlgC d(0, 0);
        DLG_InterferenceResponderSlot() = nullptr;
        static_cast<kvoCheckBtnControl*>(d.FindCtl(kvoInterferenceDlgDlgC::kKeep))
            ->SetChecked(keep);
        kvoEventPushBtn ok(0x500);
        kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
        EXPECT_EQ(d.Result(), keep);
    }
    // The saved table replaces what the file held.
    std::ofstream(path) << "old";
    // The temporary stream above closes at the end of its statement, so the old text is on disk
    // before the report is written to the same path.
    ASSERT_EQ(DLG_WriteTextReport(DLG_InterferenceReport(lines)), 1);
    std::ifstream in(path);
    std::vector<std::string> got;
    for (std::string l; std::getline(in, l);)
        got.push_back(l);
    ASSERT_EQ(got.size(), DLG_InterferenceReport(lines).size());
    EXPECT_EQ(got[got.size() - 2], std::string(110, '-'));
    EXPECT_EQ(got.back(), lines[0]);
}

// Printed text is drawn into the page's pixels: the test reads the placement the print made
// and asks poppler for the pages and their size.
TEST_F(Interference, PrintedToPdfOnePageReadsOneOfOne) {
    const std::string pdf = DLGTEST_Folders().File("interference.pdf");
    // Removing an earlier file makes sure that the page count read below comes from this print. A
    // file that isn't there is no error.
    std::filesystem::remove(pdf);
    SysPrintDestination d;
    d.name = kSysPdfFileDestination;
    d.pdfPath = pdf;
    SYS_SetPrintDestination(d);
    InterferencePrintLog log;
    ASSERT_EQ(DLG_PrintInterference(lines, &log), 1);
    ASSERT_EQ(log.headers.size(), 1u);
    EXPECT_NE(log.headers[0].find(": 1 / 1"), std::string::npos) << log.headers[0];
    EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_F(Interference, EveryPrintedLineStaysInsideTheUsableArea) {
    const std::string pdf = DLGTEST_Folders().File("interference-long.pdf");
    std::filesystem::remove(pdf);
    SysPrintDestination d;
    d.name = kSysPdfFileDestination;
    d.pdfPath = pdf;
    SYS_SetPrintDestination(d);
    // 150 rows are meant to spill over several pages, which the one-row test above can't show.
    std::vector<std::string> many(150, "pair");
    InterferencePrintLog log;
    ASSERT_EQ(DLG_PrintInterference(many, &log), 1);
    // The log holds one baseline for each result row, so the page headers are not among them.
    ASSERT_EQ(log.baselines.size(), many.size());
    // A zero line height would make the page budget answer 1 and the page count below meaningless,
    // so the test stops here.
    ASSERT_GT(log.lineHeight, 0);
    for (int y : log.baselines)
        EXPECT_LE(y, log.usableHeight) << "a line below the usable area is cut off";
    const int perPage = DLG_InterferenceLinesPerPage(log.usableHeight, log.lineHeight);
    // Division rounded up, so a partly filled last page counts: with 65 rows to a page, (150 + 64)
    // / 65 gives 3.
    const int pages = (150 + perPage - 1) / perPage;
    ASSERT_EQ(int(log.headers.size()), pages);
    // The last header must carry the total on both sides, such as ": 3 / 3", so the total has to
    // be known while the pages are printed.
    EXPECT_NE(log.headers.back().find(": " + std::to_string(pages) + " / " + std::to_string(pages)),
              std::string::npos)
        << log.headers.back();
    EXPECT_EQ(PdfPages(pdf), pages);
}

} // namespace
