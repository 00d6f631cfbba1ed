// The Help menu from "Help.ini" and its commands: numbering, pages, documents, programs and the
// support e-mail, recorded at the launcher seam; and the Verify menu's layout.

#include "foundation/inicache/iniutils.h"
#include "foundation/ticket/ticket.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/menuhelp.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/appfile.h"
#include "model/filemgr/initable.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_launch.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Starts no process: it keeps each argument list for the test to inspect, returns a fixed process
// number and reports that nothing is running.
class Recorder : public SysLauncher {
public:
    long Spawn(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return 4242;
    }
    bool Running(long) override { return false; }
    std::vector<std::vector<std::string>> started;
};

class Help : public DialogTest {
protected:
    // The base fixture comes first, then the launcher, so that no menu command can reach the real
    // one. The ampersand in the company is there on purpose: the mail test checks that it gets
    // encoded.
    void SetUp() override {
        DialogTest::SetUp();
        SYS_SetLauncher(&launcher);
        PREFS_Init();
        prefs->m_user = kvoUserRecord{"Ann", "A&B"};
    }
    void TearDown() override {
        // Taken back while the member is still alive, so the global launcher pointer never
        // outlasts the recorder.
        SYS_SetLauncher(nullptr);
        // Without this the next test would begin with the Help.ini of this one.
        std::filesystem::remove(Path());
        DialogTest::TearDown();
    }
    static std::string Path() { return FILE_BuildIniFile(4, 24); }
    static std::string Folder() { return std::filesystem::path(Path()).parent_path().string(); }
    static void Write(const std::string& text) {
        std::filesystem::create_directories(Folder());
        std::ofstream(Path(), std::ios::binary) << text;
    }
    // The menu's entries: "cmd:label" for items, "-" for separators.
    static std::vector<std::string> Entries(kvoMenu* menu) {
        std::vector<std::string> out;
        // Items are counted from 1, and a command of 0 marks a separator. Other commands pack menu
        // and item as menu * 256 + item: 36353 is shown as "142/1".
        for (int i = 1; i <= menu->CountItems(); ++i) {
            kvoMenuItem* it = menu->ItemAt(i);
            if (!it->Cmd())
                out.push_back("-");
            else
                out.push_back(std::to_string(it->Cmd() >> 8) + "/" +
                              std::to_string(it->Cmd() & 0xFF) + ":" +
                              (it->Label() ? it->Label() : ""));
        }
        return out;
    }
    Recorder launcher;
};

// Each special case has its line: an upper-case SEPARATOR key, the Tutorials entry, a lower-case
// "separator" that is an ordinary item, a section using macType, and an address with %CURRENT%
// twice.
const char* kFixture = "[MenuText]\r\nA=Web page\r\nSEPARATOR1=\r\nTutorials=Tutorials\r\n"
                       "B=Versioned\r\nseparator=lower case is an item\r\n\r\n"
                       "[A]\r\nmacType=www\r\nwww=https://example.com/help\r\n\r\n"
                       "[B]\r\nType=URL\r\nurl=https://example.com/%CURRENT%/x/%CURRENT%\r\n";

TEST_F(Help, TheMenuShowsTheFilesEntriesNumberedWithoutSeparatorsOrTutorials) {
    Write(kFixture);
    kvoMenu* menu = HELP_HelpMenu();
    // The separator and Tutorials use up no number, so B is 2 although it stands fourth in the
    // file. A separator and item 128 close the menu in all three variants of this test.
    const std::vector<std::string> expected = {
        "142/1:Web page", "-", "142/2:Versioned", "142/3:lower case is an item", "-", "142/128:"};
    EXPECT_EQ(Entries(menu), expected);
    delete menu;

    Write("[MenuText]\r\nUseThese=FALSE\r\nA=Web page\r\n");
    menu = HELP_HelpMenu();
    // UseThese=FALSE drops the listed entries and leaves a single item 1 without a label.
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{"142/1:", "-", "142/128:"}));
    delete menu;

    std::filesystem::remove(Path());
    menu = HELP_HelpMenu();
    EXPECT_EQ(Entries(menu), (std::vector<std::string>{"-", "142/128:"})) << "no file";
    delete menu;
}

TEST_F(Help, EachItemRunsItsOwnSectionEvenAfterTutorials) {
    Write(kFixture);
    // The command has to count entries just as the menu did. If it counted Tutorials, 2 would no
    // longer lead to section B.
    menu_Help(2);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0],
              (std::vector<std::string>{"xdg-open", "https://example.com/VQ_Sorvel_v4_0_907/x/"
                                                    "VQ_Sorvel_v4_0_907"}));
    menu_Help(1);
    ASSERT_EQ(launcher.started.size(), 2u);
    EXPECT_EQ(launcher.started[1][1], "https://example.com/help");
    // Item 3 is on the menu but has no section, and 9 is past the last entry; neither may start
    // anything.
    menu_Help(3);
    menu_Help(9);
    EXPECT_EQ(launcher.started.size(), 2u) << "no section, no command";
}

TEST_F(Help, DocumentsProgramsAndCompiledHelp) {
    // The document sits beside the folder of Help.ini and the program inside it, so both relative
    // forms are covered.
    std::filesystem::create_directories(Folder() + "/../Docs");
    std::ofstream(Folder() + "/../Docs/guide.pdf") << "pdf";
    std::ofstream(Folder() + "/tool.sh") << "#!/bin/sh\n";
    Write("[MenuText]\r\nDoc=Guide\r\nTool=Tool\r\nBook=Book\r\n\r\n"
          "[Doc]\r\nType=file\r\nfile=..\\Docs\\guide.pdf\r\n\r\n"
          "[Tool]\r\nType=exe\r\nexe=tool.sh\r\ncmdline=-v \"two words\" $(x) ;rm\r\n\r\n"
          "[Book]\r\nType=chm\r\nchm=book.chm\r\n");
    menu_Help(1);
    ASSERT_EQ(launcher.started.size(), 1u);
    // Both sides are normalised, because the path may still contain "..".
    EXPECT_EQ(std::filesystem::weakly_canonical(launcher.started[0][1]),
              std::filesystem::weakly_canonical(Folder() + "/../Docs/guide.pdf"))
        << "relative to the folder of Help.ini, with forward slashes";
    menu_Help(2);
    ASSERT_EQ(launcher.started.size(), 2u);
    const std::vector<std::string>& argv = launcher.started[1];
    // The program plus four words. The quotes hold "two words" together and are removed, while
    // $(x) and ;rm arrive as plain text because no shell takes part.
    ASSERT_EQ(argv.size(), 5u) << "one argument per word, nothing expanded";
    EXPECT_EQ(std::filesystem::path(argv[0]).filename(), "tool.sh");
    EXPECT_EQ(argv[1], "-v");
    EXPECT_EQ(argv[2], "two words");
    EXPECT_EQ(argv[3], "$(x)");
    EXPECT_EQ(argv[4], ";rm");
    menu_Help(3);
    EXPECT_EQ(launcher.started.size(), 2u) << "no compiled-help viewer here";
}

TEST_F(Help, TheSupportMailIsPercentEncodedAndCutBetweenEncodedCharacters) {
    Write("[MenuText]\r\nSupport=Support\r\n\r\n[Support]\r\nType=item\r\n"
          "EMailAddress=help@example.com\r\nTicketSubject=Bug & crash?\r\nstr1=Line one\r\n");
    menu_Help(1);
    ASSERT_EQ(launcher.started.size(), 1u);
    const std::string mail = launcher.started[0][1];
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // the prefix.
    EXPECT_EQ(
        mail.rfind("mailto:help@example.com?subject=Bug%20%26%20crash%3F&body=Line%20one%0A", 0),
        0u)
        << mail;
    // The & of the company has to become %26; left plain, it would end the body field of the
    // address.
    EXPECT_NE(mail.find("Company%3A%20A%26B%0A"), std::string::npos);
    EXPECT_NE(mail.find("Product%3A%20Quillmark%20Mac%20Sorvel%202D%2F3D"), std::string::npos);

    // Each & takes three characters once encoded, so the room left before the limit of 9999 may
    // not divide evenly. Six successive lengths cover every remainder: with two characters left
    // over the address stops at 9997.
    for (size_t fill = 9000; fill < 9006; ++fill) {
        SCOPED_TRACE(fill);
        IniFile ini(Path(), false);
        Ticket t(ini, "Support");
        // The tail alone grows to 6000 characters when encoded, so with 9000 or more in front the
        // limit is passed in every round.
        t.m_body = std::string(fill, 'x') + std::string(2000, '&');
        const std::string cut = HELP_EmailTicketAddress(t);
        EXPECT_LE(cut.size(), 9999u);
        EXPECT_GE(cut.size(), 9997u);
        EXPECT_EQ(cut.substr(cut.size() - 3), "%26") << "whole escapes only";
    }
}

TEST_F(Help, AnEmptyCompanyStillOpensTheMailAfterTheMessage) {
    // Cleared after SetUp has filled it in. The message must appear once and must not stop the
    // mail.
    prefs->m_user.m_company.clear();
    int messages = 0;
    DLG_MessageBoxResponderSlot() = [&](const char*, const char*, short) {
        ++messages;
        return short(1);
    };
    Write("[MenuText]\r\nSupport=Support\r\n\r\n[Support]\r\nType=item\r\n"
          "EMailAddress=help@example.com\r\n");
    menu_Help(1);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(Help, StringReplaceContinuesAfterEachReplacement) {
    EXPECT_EQ(StringReplace("a.b.c", ".", "_"), "a_b_c");
    // The replacement contains the text searched for. Going on behind each inserted piece gives
    // four characters; looking at it again would never end.
    EXPECT_EQ(StringReplace("xx", "x", "xx"), "xxxx");
    // An empty search text leaves the string as it is.
    EXPECT_EQ(StringReplace("abc", "", "z"), "abc");
}

TEST_F(Help, TheVerifyMenuHasItsFixedItemsAndTheAnalysisSubMenu) {
    kvoMenu* verify = HELP_VerifyMenu();
    ASSERT_EQ(verify->CountItems(), 19);
    const int separators[] = {5, 11, 15, 18};
    for (int p : separators)
        EXPECT_EQ(verify->ItemAt(p)->Cmd(), 0u) << p;
    // Here the item number equals the position, 137 * 256 + 14 = 35086, although two separators
    // stand ahead of it. The Help menu, by contrast, does not number its separators.
    EXPECT_EQ(verify->ItemAt(14)->Cmd(), 137u * 256 + 14);
    kvoMenu* analysis = verify->FindMenu(204);
    ASSERT_NE(analysis, nullptr);
    std::vector<unsigned> items;
    for (int i = 1; i <= analysis->CountItems(); ++i)
        items.push_back(analysis->ItemAt(i)->Cmd() & 0xFF);
    // Compared in menu order, which is not the order of the numbers.
    EXPECT_EQ(items, (std::vector<unsigned>{8, 6, 7, 5, 1}));
    delete verify;
}

} // namespace

namespace {

TEST(WindowPrinting, ThePictureIsScaledByAWholeFactorAndCentred) {
    // The picture is 783 by 560. The page would hold it 3 times across and 5 times down, and the
    // smaller factor counts: 783 * 3 = 2349 and 560 * 3 = 1680. The rest is halved for the
    // margins: 51 / 2 = 25 and 1520 / 2 = 760.
    const PrnWindowLayout l = SYS_PrnWindowLayout(800, 600, 2400, 3200);
    EXPECT_EQ(l.W, 783);
    EXPECT_EQ(l.H, 560);
    EXPECT_EQ(l.k, 3);
    EXPECT_EQ(l.dstW, 2349);
    EXPECT_EQ(l.dstH, 1680);
    EXPECT_EQ(l.x0, 25);
    EXPECT_EQ(l.y0, 760);
}

TEST(WindowPrinting, APageSmallerThanThePictureScalesItDown) {
    const PrnWindowLayout l = SYS_PrnWindowLayout(800, 600, 600, 800);
    // A factor of 0 marks a picture that has to shrink. The width then fills the page, and the
    // height is 560 * 600 / 783 = 429. Multiplying first matters, since 600 / 783 is 0 in whole
    // numbers.
    EXPECT_EQ(l.k, 0);
    EXPECT_EQ(l.dstW, 600);
    EXPECT_EQ(l.dstH, 560 * 600 / 783);
    EXPECT_GT(l.dstH, 0) << "never an empty page";
    EXPECT_EQ(l.x0, 0);
    EXPECT_EQ(l.y0, (800 - l.dstH) / 2);
}

TEST(WindowPrinting, BandsStayUnder16MiBAndCoverEveryRow) {
    // At 4000 * 32 per row, 131 rows fit under 16777216, so 6000 rows need 46 bands, and 6000 / 46
    // gives the 130 rows of the first.
    const std::vector<PrnBand> bands = SYS_PrnWindowBands(4000, 6000, 2011);
    ASSERT_EQ(bands.size(), 46u);
    EXPECT_EQ(bands[0].dstHeight, 130);
    // Running totals show that each band starts where the one before it ended, with no gap or
    // overlap in either picture.
    int src = 0, dst = 0;
    for (const PrnBand& b : bands) {
        EXPECT_EQ(b.srcTop, src);
        EXPECT_EQ(b.dstTop, dst);
        // Twice the limit is allowed because of the last band: after 45 bands of 130 rows, 150
        // would remain.
        EXPECT_LE(4000LL * b.dstHeight * 32, 16777216LL * 2) << "the last band holds the rest";
        src += b.srcHeight;
        dst += b.dstHeight;
    }
    EXPECT_EQ(src, 2011) << "every source row";
    EXPECT_EQ(dst, 6000);
    // By size alone one band would do, 100 * 90 * 32 being 288000, yet there are 30, as many as
    // source rows.
    EXPECT_EQ(SYS_PrnWindowBands(100, 90, 30).size(), 30u);
}

} // namespace
