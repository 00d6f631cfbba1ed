// The Short Cut Manager over the shortcut table: assigning and removing keys, revert, factory
// keys and Cancel, and key sets made, refused, switched and deleted in "Shortcuts.ini".

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/inputstr.h"
#include "interaction/dialogs/shortcutmgr.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/kb.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

namespace {

using M = kvoShortCutMgrDlgC;

// Runs the manager on a freshly made shortcut table. Questions put to the user are answered by a
// responder that notes their texts, so tests can check both that something was asked and what was
// asked.
class ShortCutManager : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Removed before KB_Init, so that the table starts with the factory keys and not with
        // those an earlier run saved.
        std::filesystem::remove(File());
        PREFS_Init();
        // Needs the preferences made just above, and comes before KB_Init, which sets up the
        // table.
        prefs->m_general->m_shortCutKeys = 1;
        globals = new GlobalClass();
        KB_Init();
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short) {
            asked.push_back(text ? text : "");
            (void)title;
            // Without a prepared answer a question gets a yes. Prepared answers are used up from
            // the front, so a test need only list those that matter.
            if (answers.empty()) return short(1);
            const short a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
    }
    void TearDown() override {
        // The responder may refer to locals of a test that has ended, so it is dropped first. The
        // rest goes in the reverse order of SetUp: the shortcut table before the globals.
        DLG_InputTextResponderSlot() = nullptr;
        KB_CleanUp();
        delete globals;
        globals = nullptr;
        std::filesystem::remove(File());
        DialogTest::TearDown();
    }
    static std::string File() { return FILE_BuildIniFile(2, 12); }
    static void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
        kvoDialog::SysDispatchEvent(&d, id, e);
    }
    static void Click(kvoDialog& d, unsigned id) {
        Send(d, id, kvoEventPushBtn(0x500, d.FindCtl(id)));
    }
    static void Type(kvoDialog& d, const char* text) {
        kvoControl* c = d.FindCtl(M::kKey);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, M::kKey, kvoEventEdit(0x800, c));
    }
    // Serves the key sets, the categories and the commands alike. A failed ASSERT leaves only this
    // helper.
    static void Pick(kvoDialog& d, unsigned id, unsigned index) {
        auto* list = dynamic_cast<kvoBaseListControl*>(d.FindCtl(id));
        ASSERT_NE(list, nullptr);
        list->SetCurItem(index);
        Send(d, id, kvoEventList(0xE00, list));
    }
    // Gives an empty text if the control is not a list, so the comparison in the test fails
    // instead of the program crashing.
    static std::string Item(kvoDialog& d, unsigned id) {
        auto* list = dynamic_cast<kvoBaseListControl*>(d.FindCtl(id));
        unsigned index = 0;
        char text[128] = {};
        if (list) list->GetCurItem(&index, text, sizeof text);
        return text;
    }
    static std::string Text(kvoDialog& d, unsigned id) {
        char text[128] = {};
        d.GetControlText(id, text, sizeof text);
        return text;
    }
    static bool Enabled(kvoDialog& d, unsigned id) {
        const ControlClass* c = SYS_ControlRecord(d.FindCtl(id)->GetSysObj());
        return c && c->nativeActive;
    }
    // Selects the first command without a key, looking through the categories in order.
    static void PickKeylessCommand(kvoDialog& d) {
        auto* categories = dynamic_cast<kvoListControl*>(d.FindCtl(M::kCategories));
        auto* list = dynamic_cast<kvoListControl*>(d.FindCtl(M::kCommands));
        unsigned groups = 0;
        categories->GetItemCount(&groups);
        for (unsigned g = 0; g < groups; ++g) {
            // Choosing a category refills the command list, so its items can be counted only after
            // this.
            Pick(d, M::kCategories, g);
            unsigned count = 0;
            list->GetItemCount(&count);
            for (unsigned i = 0; i < count; ++i) {
                char text[128] = {};
                list->GetItem(i, text, sizeof text);
                // A command with a key is listed as its name, this arrow and the key; without a
                // key the text is the bare name.
                if (!std::strstr(text, " --> ")) {
                    Pick(d, M::kCommands, i);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no command without a key";
    }
    // Opens the file anew on each call, so it gives what is stored now and not what the dialog
    // holds.
    static std::list<std::string> Sections() {
        IniFile ini(File(), false);
        std::list<std::string> out;
        ini.GetSections(out);
        return out;
    }
    std::vector<std::string> asked;
    std::vector<short> answers;
};

TEST_F(ShortCutManager, F5TypedInLowerCaseIsAssignedAndOkSavesIt) {
    M d(0, kvoFlagModal);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    EXPECT_FALSE(Enabled(d, M::kDeleteKeySet)) << "the standard set cannot be deleted";
    EXPECT_FALSE(Enabled(d, M::kRevert));
    EXPECT_EQ(Item(d, M::kKeySets), "Shortcuts");
    PickKeylessCommand(d);
    // Read before the key is assigned: afterwards the list's text also carries the key and could
    // not be used to look the command up in the table.
    const std::string command = Item(d, M::kCommands), category = Item(d, M::kCategories);
    EXPECT_FALSE(Enabled(d, M::kRemove));
    Type(d, "f5");
    EXPECT_TRUE(Enabled(d, M::kAssign));
    Click(d, M::kAssign);
    EXPECT_TRUE(asked.empty()) << "no other command had F5";
    EXPECT_EQ(Item(d, M::kCommands), command + " --> F5");
    // Assign also empties the key field, ready for the next key.
    EXPECT_EQ(Text(d, M::kKey), "");
    EXPECT_TRUE(Enabled(d, M::kRevert));
    EXPECT_EQ(d.Changed(), 1);
    // Its own key again leaves Assign off.
    Type(d, "F5");
    EXPECT_FALSE(Enabled(d, M::kAssign));
    Type(d, "F16");
    EXPECT_FALSE(Enabled(d, M::kAssign)) << "no such key";
    Click(d, kvoIdOK);
    EXPECT_EQ(d.Result(), 1);
    char key = 0;
    ASSERT_EQ(KB_GetInfo(category.c_str(), command.c_str(), &key, nullptr), 1);
    // Keys are stored as one byte. A plain char may be signed and would then give a negative
    // number, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(key), 244);
    // The file names a command by its internal name, not by the listed one, so the entry has to be
    // found first.
    short index = 0;
    ASSERT_TRUE(kb->_FindCommand(category.c_str(), command.c_str(), &index));
    IniFile ini(File(), false);
    char saved[8] = {};
    ini.GetStr("Shortcuts", kb->m_entries[index].internal, "", saved, sizeof saved);
    EXPECT_STREQ(saved, "F5");
}

TEST_F(ShortCutManager, AKeyAnotherCommandHasMovesOnlyWhenTheUserAgrees) {
    M d(0, kvoFlagModal);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    PickKeylessCommand(d);
    const std::string command = Item(d, M::kCommands), category = Item(d, M::kCategories);
    // The command that holds r from the factory. Stays -1 if there is none, which the check below
    // catches before it is used as an index.
    short owner = -1;
    for (short i = 0; i < kb->m_count; ++i)
        if (kb->m_entries[i].key == 'r') owner = i;
    ASSERT_GE(owner, 0) << "a factory command on r";
    // The no must come first: it leaves both commands as they were, so the yes can be tried on the
    // same state. After the yes the key is moved, not shared, and its former owner has none.
    for (short answer : {short(0), short(1)}) {
        SCOPED_TRACE(answer);
        asked.clear();
        answers = {answer};
        Type(d, "r");
        Click(d, M::kAssign);
        ASSERT_EQ(asked.size(), 1u) << "asked before taking it";
        char now = 0;
        KB_GetInfo(category.c_str(), command.c_str(), &now, nullptr);
        EXPECT_EQ(now, answer ? 'r' : 0);
        EXPECT_EQ(kb->m_entries[owner].key, answer ? 0 : 'r');
    }
    Click(d, kvoIdCancel);
    EXPECT_EQ(kb->m_entries[owner].key, 'r') << "Cancel gives it back";
}

TEST_F(ShortCutManager, RevertFactoryAndCancelGiveTheKeysBack) {
    M d(0, kvoFlagModal);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    PickKeylessCommand(d);
    const std::string command = Item(d, M::kCommands), category = Item(d, M::kCategories);
    Type(d, "F7");
    Click(d, M::kAssign);
    Click(d, M::kRevert);
    // The bare name again, so the key is gone from the list as well as from the table.
    EXPECT_EQ(Item(d, M::kCommands), command);
    EXPECT_EQ(d.Changed(), 0);
    EXPECT_FALSE(Enabled(d, M::kRevert));
    // Factory and then Cancel: the table as the dialog found it, nothing written.
    Type(d, "F8");
    Click(d, M::kAssign);
    Click(d, M::kFactory);
    Click(d, kvoIdCancel);
    EXPECT_EQ(d.Result(), 0);
    // Starts at 1, so the 0 expected below must have been written by the call.
    char key = 1;
    KB_GetInfo(category.c_str(), command.c_str(), &key, nullptr);
    EXPECT_EQ(key, 0);
    // SetUp removed the file, so its absence shows that none of these steps saved anything.
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(ShortCutManager, KeySetNamesThatWouldBreakTheFileAreRefused) {
    // Names become section headers, and the current one is also stored as a value, so brackets, an
    // equals sign and line breaks are refused. The empty name is refused with the same message.
    struct Case {
        const char* name;
        bool made;
    } cases[] = {{"", false},           {"a[b", false},      {"x]", false}, {"key=set", false},
                 {"two\nlines", false}, {"cr\rhere", false}, {"Mine", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        // Plays the user of the name question: it writes the name within the given size and
        // returns 1 for OK.
        DLG_InputTextResponderSlot() = [&](const char*, char* text, short size) {
            std::snprintf(text, size_t(size), "%s", c.name);
            return short(1);
        };
        M d(0, kvoFlagModal);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        Click(d, M::kNewKeySet);
        if (c.made) {
            EXPECT_TRUE(asked.empty());
            EXPECT_EQ(Item(d, M::kKeySets), "Mine");
            EXPECT_TRUE(Enabled(d, M::kDeleteKeySet));
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], SS_Text(2963));
            EXPECT_EQ(Item(d, M::kKeySets), "Shortcuts");
        }
        Click(d, kvoIdCancel);
    }
    // "Mine" is there although each dialog was closed with Cancel: a key set is written when it is
    // made, and Cancel takes back key changes only. None of the refused names left a section.
    EXPECT_EQ(Sections(), (std::list<std::string>{"Shortcuts", "Mine"}));
    EXPECT_EQ(KB_Save("bad[name"), 0) << "the writer refuses such a name too";
    EXPECT_EQ(Sections(), (std::list<std::string>{"Shortcuts", "Mine"}));
}

TEST_F(ShortCutManager, KeySetsAreReplacedOnlyWhenAskedAndSwitchedWithTheirChanges) {
    DLG_InputTextResponderSlot() = [](const char*, char* text, short size) {
        std::snprintf(text, size_t(size), "Work");
        return short(1);
    };
    M d(0, kvoFlagModal);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    Click(d, M::kNewKeySet);
    ASSERT_EQ(Item(d, M::kKeySets), "Work");
    // The same name in another case: asked, and No changes nothing.
    DLG_InputTextResponderSlot() = [](const char*, char* text, short size) {
        std::snprintf(text, size_t(size), "WORK");
        return short(1);
    };
    // The stored set is "Work", so "WORK" is a clash in another letter case. The no leaves its
    // section and its spelling alone.
    answers = {0};
    Click(d, M::kNewKeySet);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], SS_Text(4165));
    EXPECT_EQ(Sections(), (std::list<std::string>{"Shortcuts", "Work"}));
    // A key in "Work", then a switch to "Shortcuts" answering yes: written into "Work" first.
    PickKeylessCommand(d);
    // The selected command stays selected when key sets are switched, so its text can be compared
    // after each switch below.
    const std::string command = Item(d, M::kCommands);
    Type(d, "F9");
    Click(d, M::kAssign);
    // Forgets the question about replacing the set, so that only the one put by the switch is
    // counted.
    asked.clear();
    answers = {1};
    // Position 0 is "Shortcuts" and position 1 is "Work".
    Pick(d, M::kKeySets, 0);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(Enabled(d, M::kDeleteKeySet)) << "back on the standard set";
    EXPECT_EQ(Item(d, M::kCommands), command) << "Shortcuts has no F9";
    {
        IniFile ini(File(), false);
        std::list<std::string> entries;
        ini.GetSectionLVals("Work", entries);
        bool f9 = false;
        // Looks through all the entries of the section for the key, as they are stored under
        // internal names that this test does not know.
        for (const std::string& e : entries) {
            char v[8] = {};
            ini.GetStr("Work", e.c_str(), "", v, sizeof v);
            f9 = f9 || std::string(v) == "F9";
        }
        EXPECT_TRUE(f9);
    }
    // Changes answered No are dropped at the switch.
    Type(d, "F10");
    Click(d, M::kAssign);
    // A no drops the F10 before "Work" is loaded, so neither set gets it.
    answers = {0};
    Pick(d, M::kKeySets, 1);
    EXPECT_EQ(Item(d, M::kCommands), command + " --> F9") << "Work's own keys";
    Pick(d, M::kKeySets, 0);
    EXPECT_EQ(Item(d, M::kCommands), command) << "F10 was never saved";
    // Deleting "Work" after a yes.
    Pick(d, M::kKeySets, 1);
    answers = {1};
    Click(d, M::kDeleteKeySet);
    EXPECT_EQ(Sections(), (std::list<std::string>{"Shortcuts"}));
    EXPECT_EQ(Item(d, M::kKeySets), "Shortcuts");
    Click(d, kvoIdCancel);
}

TEST_F(ShortCutManager, ADamagedShortcutsFileGivesTheFactoryKeys) {
    // The keys to compare with are copied out here, because KB_CleanUp below gives up the table
    // they are in.
    KB_FactorySettings(1);
    std::vector<unsigned char> factory;
    for (short i = 0; i < kb->m_count; ++i)
        factory.push_back(kb->m_entries[i].key);
    // In turn: bytes that are no ini text, a header that is never closed, an empty section name
    // with a forbidden set name, and keys that do not exist.
    for (const char* text :
         {"\x01\x02\xff\xfe", "[Shortcuts\nZoom In=\n", "[]\n=F5\n[Shortcuts]\nCurKeySetName=a[b\n",
          "[Shortcuts]\nZoom In=F99\nTop View=toolong\n=\n"}) {
        // The unnamed stream is closed at the end of this statement, so the text is complete on
        // disk before the table is loaded again. It also replaces the text of the round before.
        std::ofstream(File(), std::ios::binary) << text;
        KB_CleanUp();
        KB_Init();
        char set[64] = {};
        KB_GetKeySetName(set, sizeof set);
        // The stored name must pass the same rule as a typed one; "a[b" from the third text must
        // not become the current set.
        EXPECT_TRUE(KB_KeySetNameIsValid(set)) << set;
        // Must stop the test if it fails, as the loop below uses the table's count as an index
        // into the copy.
        ASSERT_EQ(size_t(kb->m_count), factory.size());
        for (short i = 0; i < kb->m_count; ++i)
            EXPECT_EQ(kb->m_entries[i].key, factory[size_t(i)]) << kb->m_entries[i].name;
    }
}

} // namespace
