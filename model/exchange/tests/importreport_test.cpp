// The one alert of an import: what the file held, what came in and what was left out by kind
// and unit, its notes, and nothing at all when nothing was lost.

#include "model/exchange/importreport.h"

#include "platform/dialogs/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case fills a fresh report and fixes the exact text of the alert. An empty expected text
// also means that Tell returns false and no message box opens.
TEST(ImportReport, TellsWhatWasLeftOutByKindUnitAndWhere) {
    struct Case {
        const char* name;
        void (*fill)(FILE_ImportReport&);
        const char* text; // empty: no alert
    };
    const Case cases[] = {
        {"all came in", [](FILE_ImportReport& r) { r.Found(5), r.Made(5); }, ""},
        {"nothing counted", [](FILE_ImportReport&) {}, ""},
        {"one kind",
         [](FILE_ImportReport& r) {
             r.Found(13), r.Made(12);
             r.LeftOut("curves");
         },
         "1 object of the file could not be read and was left out.\rLeft out: curves 1.\r"
         "12 of the file's 13 objects were imported."},
        {"kinds add up, faces apart",
         [](FILE_ImportReport& r) {
             r.Found(7), r.Made(6);
             r.LeftOut("lights"), r.LeftOut("lights");
             // Found less Made is only 1 here, yet the expected text says 2 objects, as many as
             // the lights named. The faces get a line of their own and do not add to the object
             // count.
             r.LeftOut("faces of breps", 3, FILE_LeftOutUnit::faces);
         },
         "2 objects of the file could not be read and were left out.\r"
         "3 faces of the file could not be read and were left out.\r"
         "Left out: lights 2, faces of breps 3.\r6 of the file's 7 objects were imported."},
        {"more held than came in, no kind named",
         [](FILE_ImportReport& r) { r.Found(85), r.Made(42); },
         "43 objects of the file could not be read and were left out.\r"
         "42 of the file's 85 objects were imported."},
        {"a note alone", [](FILE_ImportReport& r) { r.Note("\"a.ln6\": 231 bytes were not read"); },
         "\"a.ln6\": 231 bytes were not read"},
        {"cut short, notes past the third in the log",
         [](FILE_ImportReport& r) {
             r.CutShort();
             // Five notes against a limit of three: one to three are shown and the last line
             // counts the other 5 - 3 = 2.
             for (const char* n : {"one", "two", "three", "four", "five"})
                 r.Note(n);
         },
         "The file ends early; it was read as far as it goes.\rone\rtwo\rthree\r"
         "2 more are named in the log."},
    };
    std::vector<std::string> shown;
    // The responder takes the place of the dialog, so the test runs unattended and keeps the text
    // of each alert.
    DLG_MessageBoxResponderSlot() = [&](const char* text, const char*, short) {
        shown.push_back(text ? text : "");
        return short(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FILE_ImportReport report("Test Import");
        c.fill(report);
        // Cleared for each case, so that the size checked below counts this case's alerts alone.
        shown.clear();
        EXPECT_EQ(report.Text(), c.text);
        EXPECT_EQ(report.Tell(), *c.text != 0);
        EXPECT_EQ(shown.size(), *c.text ? 1u : 0u);
        // EXPECT_EQ does not stop the test on a failure, so shown can still be empty here.
        if (!shown.empty()) {
            EXPECT_EQ(shown[0], c.text);
        }
    }
    // The lambda refers to the local vector shown, so it must be out of the slot before the test
    // returns.
    DLG_MessageBoxResponderSlot() = nullptr;
}

} // namespace
