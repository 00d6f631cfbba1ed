// Layout override files applied when a dialog is shown, and the layout dump.

#include "foundation/inicache/iniutils.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/appfile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The order of AddControl matters: the sections of a definition file count from 1, so c3 is the
// place of "Far" and c4 that of OK. The name passed in selects the file "<name>.ini".
class Laid : public kvoDialog {
public:
    explicit Laid(const char* ini)
        : kvoDialog(kvoIdDialog, "", kvoRect(100, 100, 400, 300), 0, 0, ini) {
        AddControl(new kvoTextControl(this, 101, 0, "Label", kvoRect(10, 10, 100, 25)));
        AddControl(new kvoTextControl(this, 102, 0, "Other", kvoRect(10, 30, 100, 45)));
        AddControl(new kvoPushBtnControl(this, 40000, 0, "Far", kvoRect(10, 50, 100, 73)));
        AddControl(
            new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, "OK", kvoRect(200, 150, 275, 173)));
    }
};

class Overrides : public DialogTest {
protected:
    // Has to run before Manage, which applies the file. Binary mode keeps the \r\n line ends as
    // given, and truncation replaces whatever an earlier test left under the same name.
    void Write(const char* section, const std::string& body) {
        const std::string path = FILE_BuildAppFile(19, std::string(section) + ".ini");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << body;
    }
    kvoRect Bounds(kvoDialog& d, unsigned id) {
        kvoRect r;
        d.GetControlBounds(id, r);
        return r;
    }
};

} // namespace

TEST_F(Overrides, ASectionNamesItsControlByIdAndNumbersMayBeExpressions) {
    // By position c3 would be the "Far" button, but its Id line names OK, and the Id wins. The
    // right edge is an expression: with a client width of 300 it comes to 290.
    Write("OvA",
          "[Dialog]\r\nClientWdHt=300,200\r\n\r\n[c3]\r\nId=OK\r\nRect=10,10,$cliWd-10,30\r\n");
    Laid d("OvA");
    const kvoRect before = Bounds(d, kvoIdOK);
    d.Manage();
    const kvoRect after = Bounds(d, kvoIdOK);
    EXPECT_NE(after, before) << "OK moved though the third control is another one";
    d.Unmanage();
    kvoRect frame, client;
    // The OK button spans the client width less 10 pixels at each side.
    Laid again("OvA");
    // A fresh dialog reads the same file, so the edges can be compared with the client area it
    // really got.
    again.Manage();
    kvoRect ok = Bounds(again, kvoIdOK);
    again.GetBounds(frame, 0);
    // Only the width of the converted rectangle is used below. The tolerance of 1 leaves room for
    // rounding.
    SYS_FrameToClient(again.GetSysObj(), frame, &client);
    EXPECT_NEAR(ok.right, (client.right - client.left) - 10, 1);
    EXPECT_NEAR(ok.left, 10, 1);
    again.Unmanage();
}

TEST_F(Overrides, BadFilesChangeNothing) {
    // Each body would move a control if it were accepted: no [Dialog] section, a file that asks to
    // be ignored, a rectangle without numbers, an unknown name, a negated id, and an id above
    // 32767. In the last one c3 is also the true position of control 40000, so the position must
    // not serve as a fallback for a refused id.
    struct Case {
        const char* name;
        const char* body;
    } cases[] = {
        {"OvNoDialog", "[c4]\r\nId=OK\r\nRect=1,1,50,20\r\n"},
        {"OvIgnored", "[Dialog]\r\nIgnoreThisDlg=TRUE\r\n[c4]\r\nId=OK\r\nRect=1,1,50,20\r\n"},
        {"OvGarbage", "[Dialog]\r\n[c4]\r\nId=OK\r\nRect=a,b,c,d\r\n"},
        {"OvUnknownId", "[Dialog]\r\n[c4]\r\nId=SPARKLE\r\nRect=1,1,50,20\r\n"},
        {"OvNegative", "[Dialog]\r\n[c4]\r\nId=-98\r\nRect=1,1,50,20\r\n"},
        {"OvTooBig", "[Dialog]\r\n[c4]\r\nId=40000\r\nRect=1,1,50,20\r\n[c3]\r\nId=40000\r\nRect=1,"
                     "1,50,20\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.body);
        Laid d(c.name);
        // Taken before Manage, since that is when the file would be applied.
        const kvoRect ok = Bounds(d, kvoIdOK), far = Bounds(d, 40000);
        d.Manage();
        EXPECT_EQ(Bounds(d, kvoIdOK), ok);
        EXPECT_EQ(Bounds(d, 40000), far) << "an id above 32767 cannot be named by number";
        d.Unmanage();
    }
}

TEST_F(Overrides, ADumpWritesEveryControlAndReplacesOnlyWhenAllowed) {
    Laid d("Dumped");
    d.Manage();
    short asked = 0, answer = 1;
    // Both variables are captured by reference: asked counts the questions, and setting answer
    // later changes the reply without installing a new responder.
    DLG_MessageBoxResponderSlot() = [&](const char*, const char*, short code) {
        ++asked;
        // The low seven bits carry the kind of box; the mask drops whatever else is set in the
        // code.
        EXPECT_EQ(code & 0x7F, 4) << "a yes/no question";
        return answer;
    };
    ASSERT_EQ(d.DumpDialogDef(), 1);
    EXPECT_EQ(asked, 0) << "no old dump: nothing to ask";
    const std::string path = FILE_BuildAppFile(19, "Dumped_Dump.ini");
    {
        // The inner block ends the reader's life before the second dump touches the same file.
        IniFile ini(path, false);
        char text[64] = {};
        ini.GetStr("c4", "Id", "", text, sizeof text, nullptr);
        // The dump writes the standard name, not the number. OK is the fourth control added, hence
        // c4.
        EXPECT_STREQ(text, "OK");
        ini.GetStr("c1", "Type", "", text, sizeof text, nullptr);
        EXPECT_STREQ(text, "TEXT");
        // A dump marks itself to be ignored, so it would change nothing if it were used as a
        // definition file just as written.
        EXPECT_TRUE(ini.GetBool("Dialog", "IgnoreThisDlg", false));
    }
    // The file now exists, so the second dump has to ask; this reply is no.
    answer = 0;
    d.DumpDialogDef();
    EXPECT_EQ(asked, 1) << "replacing asks first";
    d.Unmanage();
}

namespace {

// A dialog that keeps its own size.
class Fixed : public Laid {
public:
    explicit Fixed(const char* ini) : Laid(ini) {}
    // This answer is the only difference from Laid, so with the same file any difference in size
    // comes from it.
    bool SizedByDefinition() const override { return false; }
};

} // namespace

// "WdHt" sizes a dialog that lets it, and leaves one whose size is its own as it was.
TEST_F(Overrides, WdHtSizesOnlyADialogThatLetsIt) {
    Write("OvW", "[Dialog]\r\nWdHt=350,260\r\n");
    struct Case {
        const char* name;
        bool sized;
    };
    for (const Case& c : {Case{"sized", true}, Case{"fixed", false}}) {
        SCOPED_TRACE(c.name);
        // Both kinds run through the base pointer and the same steps. The sized one has to change
        // its width; for the fixed one the whole frame has to stay equal, position included.
        std::unique_ptr<kvoDialog> d(c.sized ? static_cast<kvoDialog*>(new Laid("OvW"))
                                             : static_cast<kvoDialog*>(new Fixed("OvW")));
        kvoRect before, after;
        d->GetBounds(before, 0);
        d->Manage();
        d->GetBounds(after, 0);
        if (c.sized)
            EXPECT_NE(after.right - after.left, before.right - before.left);
        else
            EXPECT_EQ(after, before);
        d->Unmanage();
    }
}
