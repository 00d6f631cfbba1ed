// File > Print Window... asks where the picture goes, as Print does: the PDF file a Print chose
// before is not written over unasked, and a cancelled question prints nothing.
#include "app/tests/running_app.h"

#include "interaction/ui/menuhelp.h"
#include "platform/system/sys_printing.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The File menu's Print Window... row.
constexpr short kPrintWindowRow = 19;

// Each test starts with a marker file standing at the current print destination, so a print that
// skips the dialog would show up as changed text in that file.
class PrintWindowApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        SYS_ResetPrinting();
        earlier = root + "docs/earlier.pdf";
        chosen = root + "docs/window.pdf";
        // What an earlier Print wrote.
        std::ofstream(earlier) << "the earlier print";
        SysPrintDestination file;
        file.pdfPath = earlier;
        SYS_SetPrintDestination(file);
    }
    // The responder and print destination live outside the fixture, so both are put back before
    // the base teardown.
    void TearDown() override {
        SYS_PrintDialogResponder() = {};
        SYS_ResetPrinting();
        RunningApp::TearDown();
    }
    // A missing file reads as an empty string, so comparing with expected text then fails.
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string earlier, chosen;
};

TEST_F(PrintWindowApp, ThePrintDialogAsksWhereAndACancelPrintsNothing) {
    struct Case {
        const char* what;
        // The cancel has to come first: once answer 1 has written the chosen file, the check that
        // it is absent would fail.
        short answer;
    } cases[] = {{"cancelled", 0}, {"a file chosen", 1}};
    for (const Case& c : cases) {
        Step([this, c] {
            SCOPED_TRACE(c.what);
            int asked = 0;
            // The path is changed even when the answer is 0, so a cancel must drop it: the second
            // case still expects the earlier path.
            SYS_PrintDialogResponder().print = [&](SysPrintSettings& s) {
                ++asked;
                EXPECT_EQ(s.dest.pdfPath, earlier) << "the dialog offers the last choice";
                s.dest.pdfPath = chosen;
                return c.answer;
            };
            menuBar->Action(129, kPrintWindowRow);
            EXPECT_EQ(asked, 1) << "Print Window asks where";
            EXPECT_TRUE(Text(earlier) == "the earlier print") << "the earlier file is kept";
            EXPECT_EQ(fs::exists(chosen), c.answer == 1);
            if (c.answer) {
                // With start position 0, rfind matches only at the beginning of the text.
                EXPECT_EQ(Text(chosen).rfind("%PDF", 0), 0u) << "a PDF at the place chosen";
            }
            // The handler refers to the local counter, so it must go before this step returns.
            SYS_PrintDialogResponder() = {};
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace
