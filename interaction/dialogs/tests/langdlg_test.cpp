// The language choice dialog: the stored choice preselected without regard to case, "Auto"
// without one, and OK storing the choice.

#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/langdlg.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/initable.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Language : public DialogTest {
protected:
    void TearDown() override {
        // The choice is stored in a file, so it would outlast the test and preselect a language in
        // the next one.
        std::filesystem::remove(Path());
        DialogTest::TearDown();
    }
    static std::string Path() { return FILE_BuildIniFile(9, 19); }
    // The folder is created first because the stream doesn't make missing folders. Binary mode
    // keeps the \r\n line ends as written.
    static void Store(const char* text) {
        std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
        std::ofstream(Path(), std::ios::binary) << text;
    }
    static std::string Current(kvoLanguageSelectDlgC& d) {
        char buf[64] = {};
        d.LanguageList()->GetCurItem(buf, sizeof buf);
        return buf;
    }
};

TEST_F(Language, TheStoredChoiceIsPreselected) {
    struct Case {
        const char* file;
        const char* selected;
    } cases[] = {{"[IString]\r\nLanguage=ENGLISH\r\n", "English"},
                 {"[IString]\r\nLanguage=auto\r\n", "Auto"},
                 {"", "Auto"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears the previous case's file, so the case with empty text runs with no file at all,
        // not with an empty one.
        std::filesystem::remove(Path());
        if (*c.file) Store(c.file);
        // The constructor alone makes the selection, so the file has to be in place before this
        // line.
        kvoLanguageSelectDlgC d(kvoFlagModal, 0);
        EXPECT_EQ(Current(d), c.selected);
    }
}

TEST_F(Language, OkStoresTheChoiceAndEndsTheDialog) {
    std::filesystem::remove(Path());
    kvoLanguageSelectDlgC d(kvoFlagModal, 0);
    d.LanguageList()->SetCurItem(1u);
    ASSERT_EQ(Current(d), "English");
    kvoEventPushBtn ok(0x500);
    kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
    EXPECT_TRUE(ok.IsHandled());
    EXPECT_EQ(d.IsDone(), 1);
    EXPECT_EQ(d.Result(), 1);
    // The file is opened anew, so the value comes from what OK stored. The empty default makes a
    // missing key fail the comparison.
    IniFile ini(Path(), false);
    char value[64] = {};
    ini.GetStr("IString", "Language", "", value, sizeof value);
    EXPECT_STREQ(value, "English");
}

} // namespace
