// The open, save and folder dialogs driven by clicks and keys at the event seam over a scratch
// folder, and the names the save dialog proposes.

#include "foundation/basics/testing/scratchdir.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_universe.h"
#include "platform/system/tests/dialog_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

short g_alertAnswer = 1;
int g_alerts = 0;
short AnswerAlert(const SysAlert&) {
    ++g_alerts;
    return g_alertAnswer;
}

class FileDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SYS_SetEventSource(&script);
        SYS_FileDialogResponder() = {};
        SYS_SetFileDialogFolder(scratch.Path());
        Touch("b.txt");
        Touch("A.vq3");
        Touch(".hidden");
        std::filesystem::create_directory(scratch.File("sub"));
        Touch("sub/inner.vq3");
        g_alertAnswer = 1;
        g_alerts = 0;
        SYS_SetAlertResponder(AnswerAlert);
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char*, short) {
            boxes.push_back(text);
            if (afterBox) {
                auto next = afterBox;
                afterBox = nullptr;
                next();
            }
            return short(1);
        };
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        SYS_SetAlertResponder(nullptr);
        SYS_SetFileDialogFolder("");
        SYS_SetOpenFilePatterns(nullptr);
        SYS_SetEventSource(nullptr);
        DialogTest::TearDown();
    }

    void Touch(const std::string& name, const std::string& text = "x") {
        std::ofstream(scratch.File(name)) << text;
    }

    static uint32_t Item(short id) { return SYS_DialogItemHandle(SYS_FrontFileDialog(), id); }

    // The rows of the running dialog's list as shown.
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        if (ControlClass* list = SYS_ControlRecord(Item(kFileDlgList)))
            for (const SysListRow& r : list->rows)
                rows.push_back(r.text);
        return rows;
    }

    // Clicks (twice for a double click) in the middle of the row showing text.
    void ClickRow(const std::string& text, bool twice) {
        const std::vector<std::string> rows = Rows();
        short row = -1;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == text) row = static_cast<short>(i);
        ASSERT_GE(row, 0) << text;
        ControlClass* list = SYS_ControlRecord(Item(kFileDlgList));
        kvoRect r;
        SYS_GetListItemBounds(Item(kFileDlgList), &r, row);
        const short x = static_cast<short>(list->window->content.left + (r.left + r.right) / 2);
        const short y = static_cast<short>(list->window->content.top + (r.top + r.bottom) / 2);
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            script.PostMouseDown(x, y);
            script.PostMouseUp(x, y);
        }
    }
    void ClickButton(short id) {
        ControlClass* c = SYS_ControlRecord(Item(id));
        ASSERT_NE(c, nullptr);
        const short x =
            static_cast<short>(c->window->content.left + (c->native.left + c->native.right) / 2);
        const short y =
            static_cast<short>(c->window->content.top + (c->native.top + c->native.bottom) / 2);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Picks row `index` (from 0) of the open dialog's type pop-up: a press on it opens its menu
    // with the chosen row under the pointer, a release on the row wanted picks it.
    void PickKind(short index) {
        ControlClass* c = SYS_ControlRecord(Item(kFileDlgKinds));
        ASSERT_NE(c, nullptr);
        short current = -1;
        SYS_GetCurDropDownItem(Item(kFileDlgKinds), nullptr, 0, &current);
        const short x = static_cast<short>(c->window->content.left + c->native.left + 20);
        const short y = static_cast<short>(c->window->content.top + c->native.top + 9);
        script.PostMouseDown(x, y);
        script.PostMove(x, static_cast<short>(y + (index - current) * 18));
        script.PostMouseUp(x, static_cast<short>(y + (index - current) * 18));
    }
    static std::vector<std::string> Kinds() {
        std::vector<std::string> out;
        short n = 0;
        SYS_GetDropDownItemCount(Item(kFileDlgKinds), &n);
        for (short i = 0; i < n; ++i) {
            char text[128] = {};
            short len = 0;
            SYS_GetDropDownItem(Item(kFileDlgKinds), i, text, 1, &len);
            out.emplace_back(text);
        }
        return out;
    }
    static std::string SelectedRow() {
        short index = -1;
        char text[256] = {};
        if (!SYS_GetCurListItem(Item(kFileDlgList), &index, text, 1)) return std::string();
        return text;
    }
    // Replaces the name field's text by typing.
    void TypeName(const std::string& text) {
        script.Key('a', kModCmd);
        for (char ch : text)
            script.Key(static_cast<unsigned char>(ch));
    }
    static std::string NameField() {
        char text[512] = {};
        SYS_GetText(Item(kFileDlgName), text, sizeof text);
        return text;
    }

    ScratchDir scratch{"filedlg"};
    ScriptQueue script;
    std::vector<std::string> boxes;
    std::function<void()> afterBox;
};

} // namespace

TEST_F(FileDialogs, SaveProposalsCarryTheTypesExtension) {
    struct Case {
        const char* current;
        short type;
        const char* proposed;
    } cases[] = {{"part.vq3", 3, "part.dxf"},
                 {"part.PW", 3, "part.dxf"},
                 {"part", 3, "part.dxf"},
                 {"", 3, "untitled.dxf"},
                 {"x.pwd", 3, "x.dxfd"},
                 {"a.b.vq3", 22, "a.b.jpeg"},
                 {"m.vq3", 78, "m.tga"},
                 {"m.vq3", 41, "m.mov"},
                 {"m.vq3", 9, "m.unknown"},
                 {"a.pw.vq3", 63, "a.pw.pdf"},
                 // A name that carries the extension already keeps it once.
                 {"d1.dxf", 3, "d1.dxf"},
                 {"D1.DXF", 3, "D1.DXF"},
                 {"d1.Pdf", 63, "d1.Pdf"},
                 {"dxf", 3, "dxf.dxf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " " + std::to_string(c.type));
        EXPECT_EQ(SYS_SaveFileProposal(c.current, c.type), c.proposed);
    }
}

// A script that, once the dialog is up, leaves it alone for some polls, writing down how long
// each of them may wait for input, and then presses Escape.
class IdleScript : public ScriptQueue {
public:
    bool Exhausted() const override { return quiet == 0 && ScriptQueue::Exhausted(); }
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        if (quiet > 0 && Pending() == 0) {
            if (sleepTicks > 0) waits.push_back(sleepTicks);
            if (--quiet == 0) Key(27);
            return false;
        }
        return ScriptQueue::Next(e, sleepTicks);
    }
    int quiet = 0;
    std::vector<unsigned> waits;
};

// Left alone, the open and save dialogs wait for input instead of polling without a pause,
// though their name field has the keyboard focus.
TEST_F(FileDialogs, AnIdleDialogWaitsForInput) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        IdleScript idle;
        idle.whenOpen = [&idle] { idle.quiet = 20; };
        SYS_SetEventSource(&idle);
        FileNameSpec file(scratch.Path().c_str(), "a.vq3");
        EXPECT_EQ(save ? SYS_SafeSaveFile(1, &file) : SYS_OpenFile(&file, 0), 0);
        SYS_SetEventSource(&script);
        unsigned longest = 0;
        for (unsigned w : idle.waits)
            longest = std::max(longest, w);
        EXPECT_GT(longest, 1u) << "the quiet polls wait for input";
    }
}

TEST_F(FileDialogs, OpenListsTheFolderAndPicksAFileByDoubleClick) {
    std::vector<std::string> shown;
    script.whenOpen = [&] {
        shown = Rows();
        ClickRow("b.txt", true);
    };
    FileNameSpec file(scratch.Path().c_str(), "stale.vq3");
    ASSERT_EQ(SYS_OpenFile(&file, 0), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"../", "sub/", "A.vq3", "b.txt"}))
        << "parent, folders, then files by name; hidden files left out";
    EXPECT_STREQ(file.name, "b.txt");
    EXPECT_EQ(std::string(file.path), scratch.Path());
    EXPECT_EQ(SYS_FrontFileDialog(), 0u);
}

TEST_F(FileDialogs, OpenEntersAFolderAndTheNextDialogStartsThere) {
    std::vector<std::string> inside;
    script.whenOpen = [&] {
        ClickRow("sub/", true);
        script.whenOpen = [&] {
            inside = Rows();
            ClickRow("inner.vq3", true);
        };
    };
    FileNameSpec file;
    ASSERT_EQ(SYS_OpenFile(&file, 0), 1);
    EXPECT_EQ(inside, (std::vector<std::string>{"../", "inner.vq3"}));
    EXPECT_EQ(std::string(file.path), scratch.File("sub/"));
    EXPECT_STREQ(file.name, "inner.vq3");
    EXPECT_EQ(SYS_FileDialogFolder(), scratch.File("sub/"));

    // The parent row goes back up; the Open button opens the selected file.
    script.whenOpen = [&] {
        ClickRow("../", true);
        script.whenOpen = [&] {
            ClickRow("A.vq3", false);
            ClickButton(kFileDlgConfirm);
        };
    };
    ASSERT_EQ(SYS_OpenFile(&file, 0), 1);
    EXPECT_EQ(std::string(file.path), scratch.Path());
    EXPECT_STREQ(file.name, "A.vq3");
}

TEST_F(FileDialogs, SaveTakesTheTypedNameWithTheExpectedExtension) {
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {{"photo", "photo.jpeg"},
                 {"photo.jpeg", "photo.jpeg"},
                 {"photo.JPEG", "photo.JPEG"},
                 {"b.txt/", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string proposed;
        script.whenOpen = [&] {
            proposed = NameField();
            TypeName(c.typed);
            script.Key(13);
            // A refused name leaves the dialog open: Escape ends it.
            script.Key(27);
        };
        FileNameSpec file(scratch.Path().c_str(), "a.b.vq3");
        const short chosen = SYS_SafeSaveFile(22, &file);
        script.Flush();
        EXPECT_EQ(proposed, "a.b.jpeg");
        EXPECT_EQ(chosen, c.name[0] ? 1 : 0);
        EXPECT_STREQ(file.name, c.name);
        EXPECT_EQ(std::string(file.path), c.name[0] ? scratch.Path() : std::string());
    }
    EXPECT_EQ(g_alerts, 0);
}

// A typed path saves into its folder, from the root or from the folder shown; a path whose
// folder is not there is refused in words and the dialog stays open.
TEST_F(FileDialogs, SaveTakesATypedPathIntoAFolderThatExists) {
    struct Case {
        std::string typed;
        std::string folder, name; // empty: refused
        const char* said;         // what the refusal names, or null
    };
    const std::string sub = scratch.File("sub/");
    const Case cases[] = {
        {"sub/photo", sub, "photo.jpeg", nullptr},
        {sub + "photo.JPEG", sub, "photo.JPEG", nullptr},
        {"sub/../photo", scratch.Path(), "photo.jpeg", nullptr},
        {"missing/photo", "", "", "missing\""},
        {"b.txt/photo", "", "", "b.txt\""},
        {"missing/", "", "", "missing\""},
        {"sub/missing/deeper/photo", "", "", "sub/missing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        SYS_SetFileDialogFolder(scratch.Path());
        script.whenOpen = [&] {
            TypeName(c.typed);
            script.Key(13);
            script.Key(27);
        };
        FileNameSpec file(scratch.Path().c_str(), "a.vq3");
        const short chosen = SYS_SafeSaveFile(22, &file);
        script.Flush();
        EXPECT_EQ(chosen, c.name.empty() ? 0 : 1);
        EXPECT_EQ(std::string(file.name), c.name);
        EXPECT_EQ(std::string(file.path), c.folder);
        if (c.said) {
            ASSERT_EQ(boxes.size(), 1u) << "the refusal is said";
            EXPECT_NE(boxes[0].find(std::string("There is no folder")), std::string::npos)
                << boxes[0];
            EXPECT_NE(boxes[0].find(c.said), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    EXPECT_EQ(g_alerts, 0);
}

// Save As of a drawing opened from another folder starts beside it, not in the folder the last
// dialog showed; a document without a file of its own, or whose folder is gone, starts there.
TEST_F(FileDialogs, SaveStartsInTheDocumentsOwnFolder) {
    struct Case {
        const char* what;
        std::string folder;
        short untitled;
        std::string shown;
    };
    const std::string sub = scratch.File("sub/");
    const Case cases[] = {
        {"a drawing of its own", sub, 0, sub},
        {"an untitled copy", sub, 1, scratch.Path()},
        {"a folder since removed", scratch.File("gone/"), 0, scratch.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SYS_SetFileDialogFolder(scratch.Path());
        script.whenOpen = [&] { script.Key(13); };
        FileNameSpec file(c.folder.c_str(), "plate.vq3");
        file.untitled = c.untitled;
        ASSERT_EQ(SYS_SafeSaveFile(1, &file), 1);
        script.Flush();
        EXPECT_EQ(std::string(file.path), c.shown);
        EXPECT_STREQ(file.name, "plate.vq3");
    }
}

TEST_F(FileDialogs, AnExportsProposalKeepsItsExtensionOnce) {
    // The export dialog hands in its name with the format's extension; taken as proposed it is
    // the name written.
    struct Case {
        const char* record;
        short type;
        const char* name;
    } cases[] = {{"d1.dxf", 3, "d1.dxf"}, {"d1.pdf", 63, "d1.pdf"}, {"D1.PDF", 63, "D1.PDF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::string proposed;
        script.whenOpen = [&] {
            proposed = NameField();
            script.Key(13);
        };
        FileNameSpec file(nullptr, c.record);
        ASSERT_EQ(SYS_SafeSaveFile(c.type, &file), 1);
        script.Flush();
        EXPECT_EQ(proposed, c.name);
        EXPECT_STREQ(file.name, c.name);
    }
}

TEST_F(FileDialogs, ReplacingAnExistingFileDeletesNothing) {
    Touch("old.dxf", "keep me");
    struct Case {
        short answer;
        short result;
    } cases[] = {{1, 1}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        g_alertAnswer = c.answer;
        g_alerts = 0;
        script.whenOpen = [&] {
            TypeName("old");
            script.Key(13);
            script.Key(27);
        };
        FileNameSpec file(nullptr, "old.vq3");
        EXPECT_EQ(SYS_SafeSaveFile(3, &file), c.result);
        script.Flush();
        EXPECT_EQ(g_alerts, 1);
        std::ifstream in(scratch.File("old.dxf"));
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "keep me");
        EXPECT_STREQ(file.name, c.result ? "old.dxf" : "");
    }
}

TEST_F(FileDialogs, OverlongNamesAreRefusedAndProposedAgain) {
    const std::string ok(108, 'k');      // with ".vq3": 112 characters
    const std::string refused(109, 'r'); // 113
    script.whenOpen = [&] {
        TypeName(ok);
        script.Key(13);
    };
    FileNameSpec file(nullptr, "part.vq3");
    ASSERT_EQ(SYS_SafeSaveFile(1, &file), 1);
    EXPECT_EQ(std::string(file.name), ok + ".vq3");
    EXPECT_TRUE(boxes.empty());

    std::string again;
    script.whenOpen = [&] {
        TypeName(refused);
        script.Key(13);
    };
    afterBox = [&] {
        script.whenOpen = [&] {
            again = NameField();
            script.Key(27);
        };
    };
    FileNameSpec doc(nullptr, "part.vq3");
    EXPECT_EQ(SYS_SafeSaveFile(1, &doc), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("112 characters"), std::string::npos);
    EXPECT_EQ(again, refused + ".vq3") << "the refused name is the next proposal";
    EXPECT_STREQ(doc.name, "");
}

TEST_F(FileDialogs, PathsTheRecordCannotHoldAreRefused) {
    std::string deep = scratch.Path();
    while (deep.size() < 260) {
        deep += std::string(60, 'd') + "/";
        std::filesystem::create_directory(deep);
    }
    std::ofstream(deep + "f.vq3") << "x";
    SYS_SetFileDialogFolder(deep);
    script.whenOpen = [&] {
        ClickRow("f.vq3", true);
        script.Key(27);
    };
    FileNameSpec file;
    EXPECT_EQ(SYS_OpenFile(&file, 0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("too long"), std::string::npos);
    EXPECT_STREQ(file.name, "");
    EXPECT_STREQ(file.path, "");
}

TEST_F(FileDialogs, CancelledDialogsLeaveTheRecordEmpty) {
    struct Case {
        const char* name;
        bool escape;
        bool save;
    } cases[] = {{"open, button", false, false},
                 {"open, Escape", true, false},
                 {"save, button", false, true},
                 {"save, Escape", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.whenOpen = [&] {
            if (c.escape)
                script.Key(27);
            else
                ClickButton(kFileDlgCancel);
        };
        FileNameSpec file(scratch.Path().c_str(), "A.vq3");
        EXPECT_EQ(c.save ? SYS_SafeSaveFile(1, &file) : SYS_OpenFile(&file, 0), 0);
        script.Flush();
        EXPECT_STREQ(file.name, "");
        EXPECT_STREQ(file.path, "");
    }
    // Nobody answering cancels at once.
    FileNameSpec file(scratch.Path().c_str(), "A.vq3");
    EXPECT_EQ(SYS_OpenFile(&file, 0), 0);
    EXPECT_STREQ(file.name, "");
}

TEST_F(FileDialogs, TheFolderChooserAnswersOneFolderWithOneSlash) {
    struct Case {
        const char* name;
        const char* row; // selected first, none for the folder shown
        bool cancel;
        std::string expected;
    } cases[] = {{"selected", "sub/", false, scratch.File("sub/")},
                 {"shown", nullptr, false, scratch.Path()},
                 {"cancelled", nullptr, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SYS_SetFileDialogFolder(scratch.Path());
        std::vector<std::string> shown;
        script.whenOpen = [&] {
            shown = Rows();
            if (c.row) ClickRow(c.row, false);
            ClickButton(c.cancel ? kFileDlgCancel : kFileDlgConfirm);
        };
        EXPECT_EQ(SYS_OpenDirDialog(), c.expected);
        script.Flush();
        EXPECT_EQ(shown, (std::vector<std::string>{"../", "sub/"})) << "folders only";
    }
}

namespace {
std::vector<std::string> TestPatterns(short kind) {
    switch (kind) {
    case 1:
        return {"vq3"};
    case 16:
        return {"lnr", "ln6"};
    case 37:
        return {"prt*"};
    case 43:
        return {"TXT"};
    case 17:
        return {"qm"};
    default:
        return {};
    }
}
} // namespace

TEST_F(FileDialogs, OpenShowsFoldersAndTheFilesOfTheKind) {
    for (const char* name : {"old.LNR", "new.ln6", "part.prt.3", "noext", "x.vq3.bak", "lnr"})
        Touch(name);
    Touch("sub/inner.txt");
    SYS_SetOpenFilePatterns(&TestPatterns);
    using Rows_ = std::vector<std::string>;
    const Rows_ every{"../",     "sub/",  "A.vq3",   "b.txt",      "lnr",
                      "new.ln6", "noext", "old.LNR", "part.prt.3", "x.vq3.bak"};
    struct Case {
        short kind;
        Rows_ shown, inSub;
    } cases[] = {
        {0, every, {"../", "inner.vq3", "inner.txt"}}, // drawings first
        {1, {"../", "sub/", "A.vq3"}, {"../", "inner.vq3"}},
        {16, {"../", "sub/", "new.ln6", "old.LNR"}, {"../"}},
        {37, {"../", "sub/", "part.prt.3"}, {"../"}},
        {43, {"../", "sub/", "b.txt"}, {"../", "inner.txt"}},
        {11, every, {"../", "inner.vq3", "inner.txt"}}, // a kind without extensions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SYS_SetFileDialogFolder(scratch.Path());
        Rows_ shown, inSub;
        script.whenOpen = [&] {
            shown = Rows();
            ClickRow("sub/", true);
            script.whenOpen = [&] {
                inSub = Rows();
                ClickButton(kFileDlgCancel);
            };
        };
        FileNameSpec file;
        EXPECT_EQ(SYS_OpenFile(&file, c.kind), 0);
        script.Flush();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(inSub, c.inSub);
    }

    // The save dialog shows every file whatever the type; without the table every file is shown.
    Rows_ shown;
    auto cancelAfterLooking = [&] {
        shown.clear();
        script.whenOpen = [&] {
            shown = Rows();
            ClickButton(kFileDlgCancel);
        };
    };
    FileNameSpec file;
    cancelAfterLooking();
    SYS_SafeSaveFile(1, &file);
    script.Flush();
    EXPECT_EQ(shown, every);
    SYS_SetOpenFilePatterns(nullptr);
    cancelAfterLooking();
    SYS_OpenFile(&file, 1);
    script.Flush();
    EXPECT_EQ(shown, every);
}

TEST_F(FileDialogs, TheResponderIsHandedTheKind) {
    short seen = -1;
    SYS_FileDialogResponder().openFile = [&](FileNameSpec* f, short kind) {
        seen = kind;
        *f = FileNameSpec(scratch.Path().c_str(), "A.vq3");
        return short(1);
    };
    FileNameSpec file;
    EXPECT_EQ(SYS_OpenFile(&file, 16), 1);
    EXPECT_EQ(seen, 16);
}

TEST_F(FileDialogs, ATypeTheSaveTableLacksTakesTheFileLayersExtension) {
    SYS_SetOpenFilePatterns(&TestPatterns);
    struct Case {
        const char* current;
        short type;
        const char* proposed;
    } cases[] = {{"d1.vq3", 17, "d1.qm"},
                 {"d1.qm", 17, "d1.qm"},
                 {"d1.vq3", 37, "d1.unknown"}, // a pattern is no extension
                 {"d1.vq3", 43, "d1.text"}};   // the save table's own extension wins
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        EXPECT_EQ(SYS_SaveFileProposal(c.current, c.type), c.proposed);
    }
}

TEST_F(FileDialogs, ATypedNameSelectsItsEntryAndOpensItOrItsFolder) {
    for (const char* name : {"bolt.vq3", "Bracket.vq3", "base.txt"})
        Touch(name);
    SYS_SetOpenFilePatterns(&TestPatterns);
    // Typing picks the first entry that begins with what is typed, letter case aside; the row
    // clicked puts its name in the field.
    std::vector<std::string> picked;
    std::string named;
    script.whenOpen = [&] {
        script.Key('b');
        script.whenOpen = [&] {
            picked.push_back(SelectedRow());
            script.Key('R');
            script.whenOpen = [&] {
                picked.push_back(SelectedRow());
                ClickRow("bolt.vq3", false);
                script.whenOpen = [&] {
                    named = NameField();
                    script.Key(27);
                };
            };
        };
    };
    FileNameSpec file;
    EXPECT_EQ(SYS_OpenFile(&file, 0), 0);
    script.Flush();
    EXPECT_EQ(picked, (std::vector<std::string>{"bolt.vq3", "Bracket.vq3"}))
        << "drawings first, so b picks a drawing, bolt; then br picks Bracket";
    EXPECT_EQ(named, "bolt.vq3");

    // A typed name opens its file; a folder's name enters it; a path from the root opens the file
    // it names; a name of nothing is refused in words and the dialog stays.
    struct Case {
        std::vector<std::string> typed; // one Return after each
        std::string folder, name;
        const char* said = nullptr; // what the refusal says
    } cases[] = {{{"bolt.vq3"}, scratch.Path(), "bolt.vq3"},
                 {{"sub", "inner.vq3"}, scratch.File("sub/"), "inner.vq3"},
                 {{scratch.File("sub/inner.vq3")}, scratch.File("sub/"), "inner.vq3"},
                 {{"nothing.vq3"}, "", "", "There is no file \"nothing.vq3\"."},
                 {{"missing/inner.vq3"}, "", "", "There is no folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.front());
        boxes.clear();
        SYS_SetFileDialogFolder(scratch.Path());
        script.whenOpen = [&] {
            for (const std::string& t : c.typed) {
                TypeName(t);
                script.Key(13);
            }
            script.Key(27);
        };
        FileNameSpec chosen;
        EXPECT_EQ(SYS_OpenFile(&chosen, 0), c.name.empty() ? 0 : 1);
        script.Flush();
        EXPECT_EQ(std::string(chosen.path), c.folder);
        EXPECT_STREQ(chosen.name, c.name.c_str());
        if (c.said) {
            ASSERT_EQ(boxes.size(), 1u) << "the refusal is said";
            EXPECT_NE(boxes[0].find(c.said), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(FileDialogs, TheTypePopUpShowsEveryFileOrOnlyTheKinds) {
    for (const char* name : {"old.LNR", "new.ln6", "notes.txt"})
        Touch(name);
    SYS_SetOpenFilePatterns(&TestPatterns);
    using Rows_ = std::vector<std::string>;
    struct Case {
        short kind;
        std::vector<std::string> kinds;
        Rows_ first, second; // with the pop-up's first row, then its second
    } cases[] = {
        {0,
         {"All Files", "Quillmark Drawings (*.vq3)"},
         {"../", "sub/", "A.vq3", "b.txt", "new.ln6", "notes.txt", "old.LNR"},
         {"../", "sub/", "A.vq3"}},
        {16,
         {"*.lnr, *.ln6", "All Files"},
         {"../", "sub/", "new.ln6", "old.LNR"},
         {"../", "sub/", "A.vq3", "b.txt", "new.ln6", "notes.txt", "old.LNR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SYS_SetFileDialogFolder(scratch.Path());
        std::vector<std::string> kinds;
        Rows_ first, second;
        script.whenOpen = [&] {
            kinds = Kinds();
            first = Rows();
            PickKind(1);
            script.whenOpen = [&] {
                second = Rows();
                script.Key(27);
            };
        };
        FileNameSpec file;
        EXPECT_EQ(SYS_OpenFile(&file, c.kind), 0);
        script.Flush();
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

// A folder of more files than the list shows: in the open and the save dialog the wheel over
// the list scrolls it, and the typed beginning of a name picks that file and scrolls it into
// view; the save dialog keeps the name as typed.
TEST_F(FileDialogs, TheListsScrollWithTheWheelAndFollowWhatIsTyped) {
    for (int i = 10; i < 50; ++i)
        Touch("part" + std::to_string(i) + ".txt");
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        SYS_SetFileDialogFolder(scratch.Path());
        short topAfterWheel = -1, topAfterTyping = -1, visible = 0;
        std::string picked, named;
        script.whenOpen = [&] {
            ControlClass* list = SYS_ControlRecord(Item(kFileDlgList));
            ASSERT_NE(list, nullptr);
            const short x = static_cast<short>(list->window->content.left + list->native.left + 30);
            const short y = static_cast<short>(list->window->content.top + list->native.top + 30);
            script.PostMove(x, y);
            script.PostWheel(-1, x, y);
            script.PostWheel(-1, x, y);
            script.whenOpen = [&] {
                topAfterWheel = SYS_ControlRecord(Item(kFileDlgList))->scrollTop;
                // As a person types: the save dialog offers the name with its stem selected.
                if (save) {
                    for (char ch : std::string("part4"))
                        script.Key(static_cast<unsigned char>(ch));
                } else {
                    TypeName("part4");
                }
                script.whenOpen = [&] {
                    topAfterTyping = SYS_ControlRecord(Item(kFileDlgList))->scrollTop;
                    visible = SYSDLG_ListVisibleRows(SYS_ControlRecord(Item(kFileDlgList)));
                    picked = SelectedRow();
                    named = NameField();
                    script.Key(27);
                };
            };
        };
        FileNameSpec file(scratch.Path().c_str(), "a.vq3");
        EXPECT_EQ(save ? SYS_SafeSaveFile(1, &file) : SYS_OpenFile(&file, 0), 0);
        script.Flush();
        EXPECT_EQ(topAfterWheel, 6) << "two notches down, three rows each";
        EXPECT_EQ(picked, "part40.txt");
        EXPECT_EQ(named, save ? "part4.vq3" : "part4") << "the save dialog's stem replaced";
        // The parent, sub/, A.vq3, b.txt and part10 to part39 stand above it.
        const short row = 4 + 30;
        ASSERT_GT(visible, 0);
        ASSERT_LT(visible, row) << "the list shows fewer rows than it holds";
        EXPECT_LE(topAfterTyping, row);
        EXPECT_GT(topAfterTyping + visible, row) << "the row picked is in view";
    }
}

// The type pop-up opens its rows over its own box with the chosen one under the pointer: a
// short click on the box, anywhere in it, opens the rows and a second one there closes them,
// neither picking a row (the next row stands over the lower part of the box); a press dragged
// within the box and let go there picks none either.
TEST_F(FileDialogs, AShortClickOnAPopUpsBoxPicksNoRow) {
    SYS_SetOpenFilePatterns(&TestPatterns);
    std::vector<short> chosen;
    short x = 0, y = 0;
    auto current = [] {
        short index = -1;
        SYS_GetCurDropDownItem(Item(kFileDlgKinds), nullptr, 0, &index);
        return index;
    };
    auto click = [&](short h) {
        script.PostMouseDown(x, y);
        script.PostMove(h, y);
        script.PostMouseUp(h, y);
    };
    script.whenOpen = [&] {
        ControlClass* c = SYS_ControlRecord(Item(kFileDlgKinds));
        ASSERT_NE(c, nullptr);
        x = static_cast<short>(c->window->content.left + c->native.left + 20);
        y = static_cast<short>(c->window->content.top + c->native.bottom);
        click(x);
        script.whenOpen = [&] {
            chosen.push_back(current());
            click(x);
            script.whenOpen = [&] {
                chosen.push_back(current());
                click(static_cast<short>(x + 30));
                script.whenOpen = [&] {
                    chosen.push_back(current());
                    script.Key(27);
                    script.whenOpen = [&] {
                        chosen.push_back(current());
                        script.Key(27);
                    };
                };
            };
        };
    };
    FileNameSpec file;
    EXPECT_EQ(SYS_OpenFile(&file, 0), 0);
    script.Flush();
    EXPECT_EQ(chosen, (std::vector<short>{0, 0, 0, 0})) << "the first row stays chosen";
}

// An installed preview gets a box beside the list; the selected file is drawn into it when the
// preview takes it, whether it was clicked or picked by a typed beginning, and the box is left
// empty for another file.
TEST_F(FileDialogs, TheOpenDialogPreviewsTheSelectedFileItsPreviewTakes) {
    Touch("part.c3d");
    std::vector<std::string> drawn;
    kvoRect box{}, area{};
    SYS_SetOpenFilePreview({[](const std::string& path) {
                                return path.size() > 4 && path.substr(path.size() - 4) == ".c3d";
                            },
                            [&](const std::string& path, const kvoRect& r) {
                                drawn.push_back(path);
                                area = r;
                            }});
    script.whenOpen = [&] {
        ControlClass* c = SYS_ControlRecord(Item(kFileDlgPreview));
        ASSERT_NE(c, nullptr);
        box = c->bounds;
        ClickRow("part.c3d", false);
        script.whenOpen = [&] {
            ClickRow("b.txt", false);
            script.whenOpen = [&] {
                TypeName("pa");
                script.whenOpen = [&] { script.Key(27); };
            };
        };
    };
    FileNameSpec file;
    EXPECT_EQ(SYS_OpenFile(&file, 0), 0);
    script.Flush();
    SYS_SetOpenFilePreview({});
    EXPECT_GT(box.right - box.left, 100);
    EXPECT_EQ(box.right - box.left, box.bottom - box.top) << "a square box";
    ASSERT_GE(drawn.size(), 2u) << "clicked, then typed";
    for (const std::string& path : drawn)
        EXPECT_EQ(path, scratch.File("part.c3d"));
    EXPECT_GT(area.left, box.left);
    EXPECT_LT(area.right, box.right);

    // Without a preview the dialog has no box.
    script.whenOpen = [&] {
        EXPECT_EQ(SYS_ControlRecord(Item(kFileDlgPreview)), nullptr);
        script.Key(27);
    };
    EXPECT_EQ(SYS_OpenFile(&file, 0), 0);
    script.Flush();
}
