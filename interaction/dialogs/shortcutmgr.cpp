// The Short Cut Manager over the shortcut table and its key sets.

#include "interaction/dialogs/shortcutmgr.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/inputstr.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kb.h"
#include "platform/system/sys_toolkit.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDefaultSet = "Shortcuts";
// CommandItem joins with this text and _Selected cuts at it, so both must use the same constant.
constexpr const char* kArrow = " --> ";

bool SameNoCase(const char* a, const char* b) {
    // The characters are known to be equal at the end test, so one terminator check covers both
    // strings. The casts are needed because toupper is undefined for negative char values.
    for (;; ++a, ++b) {
        if (std::toupper(static_cast<unsigned char>(*a)) !=
            std::toupper(static_cast<unsigned char>(*b)))
            return false;
        if (!*a) return true;
    }
}

std::string CommandItem(const char* command, char key) {
    // A command without a key is listed bare, with no arrow.
    if (!key) return command;
    char name[8] = {};
    KB_CharToName(key, name);
    char text[128];
    std::snprintf(text, sizeof text, "%s%s%s", command, kArrow, name);
    return text;
}

// The new key set's name, asked over the manager.
short AskKeySetName(kvoDialog* parent, char* name, short size) {
    const std::string prompt = SS_Text(kStr4163_NameOfNewKey);
    // An installed responder answers in place of the dialog, with the same prompt, buffer and
    // size.
    if (DLG_InputTextResponder& responder = DLG_InputTextResponderSlot())
        return responder(prompt.c_str(), name, size);
    kvoInputStrDlgC d(parent, prompt.c_str(), name, size, 0, kvoFlagModal);
    d.SetTitle(SS_Text(kStr4164_NewKeySet).c_str());
    return d.Manage();
}

} // namespace

kvoShortCutMgrDlgC::kvoShortCutMgrDlgC(unsigned mode, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2811_ShortCutManager).c_str(), kvoRect(0, 0, 410, 282),
                flags, mode, "Short Cut Manager") {
    RestorePosition(0x10000000u, 0);
    auto button = [this](unsigned id, unsigned flags, unsigned caption, kvoRect r) {
        AddControl(new kvoPushBtnControl(this, id, flags, SS_Text(caption).c_str(), r));
    };
    AddControl(new kvoGroupControl(this, 101, 0, SS_Text(kStr8740_KeySet).c_str(),
                                   kvoRect(5, 2, 405, 50)));
    m_keySets = new kvoDropDownControl(this, kKeySets, 0x10000000u, kvoRect(14, 20, 214, 200));
    AddControl(m_keySets);
    button(kNewKeySet, 0, 8741, kvoRect(224, 19, 308, 42));
    button(kDeleteKeySet, 0, 8742, kvoRect(314, 19, 398, 42));
    AddControl(new kvoGroupControl(this, 105, 0, SS_Text(kStr8743_Categories).c_str(),
                                   kvoRect(5, 54, 135, 200)));
    m_categories = new kvoListControl(this, kCategories, 0, kvoRect(12, 72, 128, 192), 0);
    AddControl(m_categories);
    AddControl(new kvoGroupControl(this, 107, 0, SS_Text(kStr8744_Commands).c_str(),
                                   kvoRect(140, 54, 310, 200)));
    m_commands = new kvoListControl(this, kCommands, 0, kvoRect(147, 72, 303, 166), 0);
    AddControl(m_commands);
    AddControl(new kvoTextControl(this, unsigned(-1), 0, SS_Text(kStr8745_Key).c_str(),
                                  kvoRect(147, 175, 190, 190)));
    m_key = new kvoEditControl(this, kKey, 0, "", kvoRect(195, 172, 240, 192));
    AddControl(m_key);
    AddControl(new kvoGroupControl(this, 110, 0, SS_Text(kStr8746_Description).c_str(),
                                   kvoRect(5, 204, 310, 244)));
    AddControl(new kvoTextControl(this, kDescription, 0,
                                  SS_Text(kStr8747_DescriptionTextGoesHere).c_str(),
                                  kvoRect(12, 220, 303, 238)));
    button(kAssign, kvoFlagModal, 8748, kvoRect(318, 72, 402, 95));
    button(kRemove, 0, 8749, kvoRect(318, 100, 402, 123));
    button(kRevert, 0, 8750, kvoRect(318, 128, 402, 151));
    button(kFactory, 0, 8751, kvoRect(318, 156, 402, 179));
    button(kPrint, 0, 8752, kvoRect(318, 204, 402, 227));
    AddControl(new kvoCheckBtnControl(this, kOnlyWithKeys, 0,
                                      SS_Text(kStr8753_PrintOnlyCommandsWith).c_str(),
                                      kvoRect(5, 252, 200, 268), nullptr));
    button(kvoIdOK, 0, 128, kvoRect(318, 250, 402, 273));
    button(kvoIdCancel, 0, 129, kvoRect(228, 250, 310, 273));
    // Until this is set, DispatchEvent hands everything to the base class, since events raised
    // during construction could otherwise reach handlers whose control pointers are still null.
    m_built = true;
}

kvoShortCutMgrDlgC::~kvoShortCutMgrDlgC() {
    SavePosition();
}

// Both buffers must hold at least 64 characters. They are emptied first, but category may be
// filled even when the result is false, so callers have to test the result.
bool kvoShortCutMgrDlgC::_Selected(char* category, char* command) const {
    category[0] = command[0] = 0;
    unsigned index = 0;
    char text[128] = {};
    if (!m_categories || !m_categories->GetCurItem(&index, category, 64) || !category[0])
        return false;
    if (!m_commands || !m_commands->GetCurItem(&index, text, sizeof text) || !text[0]) return false;
    // List rows carry the key as well: "Save --> S" is cut back to "Save", the name the KB_ calls
    // expect.
    if (char* arrow = std::strstr(text, kArrow)) *arrow = 0;
    std::snprintf(command, 64, "%s", text);
    return true;
}

// Fills the drop-down and selects the named set, or the current one when name is null.
// m_loadedKeySet ends as the selected index, which evtDD_KeySet compares against.
void kvoShortCutMgrDlgC::_LoadKeysetDD(const char* name) {
    m_keySets->Reset();
    unsigned count = 0;
    short index = 0;
    char set[129] = {};
    for (short more = KB_FindFirstKeySet(index, set, sizeof set); more;
         more = KB_FindNextKeySet(index, set, sizeof set)) {
        m_keySets->AddItem(set, 0);
        ++count;
    }
    char current[64] = {};
    KB_GetKeySetName(current, sizeof current);
    // With no key set found, the default name is listed and made current, so the list is not left
    // empty.
    if (!count) {
        m_keySets->AddItem(kDefaultSet, 0);
        KB_SetKeySetName(kDefaultSet);
        std::snprintf(current, sizeof current, "%s", kDefaultSet);
        count = 1;
    }
    const char* wanted = name ? name : current;
    long found = -1;
    for (unsigned i = 0; i < count && found < 0; ++i) {
        // GetCurItem reports the text of the current item, so the search selects the items in turn
        // to read them. The comparison is exact, including case.
        m_keySets->SetCurItem(i);
        char text[129] = {};
        unsigned at = 0;
        if (m_keySets->GetCurItem(&at, text, sizeof text) && !std::strcmp(text, wanted))
            found = long(i);
    }
    // When the wanted set is not in the list, the first one is taken, and KB is told its name so
    // that the two agree.
    if (found < 0) {
        found = 0;
        m_keySets->SetCurItem(0u);
        char text[129] = {};
        unsigned at = 0;
        m_keySets->GetCurItem(&at, text, sizeof text);
        KB_SetKeySetName(text);
    } else {
        m_keySets->SetCurItem(unsigned(found));
    }
    m_loadedKeySet = found;
}

void kvoShortCutMgrDlgC::_LoadCategoryList() {
    m_categories->Reset();
    short index = 0;
    char category[64] = {};
    for (short more = KB_FindFirstCategory(index, category, sizeof category); more;
         more = KB_FindNextCategory(index, category, sizeof category)) {
        short at = 0;
        char command[64] = {};
        // A category without commands is left out, so a listed category has at least one row to
        // show.
        if (KB_FindFirstCommand(at, category, command, sizeof command))
            m_categories->AddItem(category, 0);
    }
}

// Rebuilds the rows of the selected category. With keep, the selection and scroll position are
// restored by row number, not by command name, which suits reloads after a key change.
void kvoShortCutMgrDlgC::_LoadCommandList(bool keep) {
    unsigned selected = 0, top = 0;
    char text[128] = {};
    // The old selection and top row have to be read before Reset empties the list.
    keep = keep && m_commands->GetCurItem(&selected, text, sizeof text) && text[0];
    if (keep) m_commands->GetTopItem(&top);
    m_commands->Reset();
    char category[64] = {};
    unsigned at = 0;
    if (m_categories->GetCurItem(&at, category, sizeof category) && category[0]) {
        short index = 0;
        char command[64] = {};
        for (short more = KB_FindFirstCommand(index, category, command, sizeof command); more;
             more = KB_FindNextCommand(index, command, sizeof command)) {
            char key = 0;
            KB_GetInfo(category, command, &key, nullptr);
            m_commands->AddItem(CommandItem(command, key).c_str(), 0);
        }
    }
    unsigned count = 0;
    m_commands->GetItemCount(&count);
    if (!count) return;
    // A kept row beyond the new list falls back to the first: row 9 of a set of 6 commands becomes
    // row 0.
    if (keep && selected < count) {
        m_commands->SetCurItem(selected);
        m_commands->SetTopItem(top);
    } else {
        m_commands->SetCurItem(0u);
    }
}

// Shows the selected command's key and help text, or blanks both without a selection. Remove is
// available just when the command has a key.
void kvoShortCutMgrDlgC::_LoadKeyEdit() {
    char category[64], command[64];
    char key = 0;
    char help[100] = {};
    if (_Selected(category, command) && KB_GetInfo(category, command, &key, help)) {
        char name[8] = {};
        if (key) KB_CharToName(key, name);
        SetControlText(kKey, name);
        SetControlText(kDescription, help);
        EnableControl(kRemove, key ? 1 : 0);
    } else {
        SetControlText(kKey, "");
        SetControlText(kDescription, "");
        EnableControl(kRemove, 0);
    }
    // Called directly so that Assign's state follows the field just written, whether or not the
    // write raises a change event.
    evtES_ShortcutKey();
}

void kvoShortCutMgrDlgC::_RefreshButtons() {
    char current[64] = {};
    KB_GetKeySetName(current, sizeof current);
    // The default set cannot be deleted, however its name is capitalised.
    EnableControl(kDeleteKeySet, SameNoCase(current, kDefaultSet) ? 0 : 1);
    EnableControl(kRevert, m_changed ? 1 : 0);
}

// Opens the update session the edits run in. The handlers that end it pass 1 to keep the edits or
// 0 to drop them, and those that leave the dialog open begin a new one.
void kvoShortCutMgrDlgC::evtDLG_ShortCutMgr() {
    m_key->SetTextMax(3);
    KB_BeginUpdate();
    m_changed = 0;
    _LoadKeysetDD(nullptr);
    _LoadCategoryList();
    m_categories->SetCurItem(0u);
    _LoadCommandList(false);
    _LoadKeyEdit();
    m_key->SetFocus(true);
}

void kvoShortCutMgrDlgC::evtDD_KeySet() {
    unsigned index = 0;
    char name[129] = {};
    if (!m_keySets->GetCurItem(&index, name, sizeof name)) return;
    // Choosing the loaded set again does nothing, so unsaved edits are neither asked about nor
    // lost.
    if (long(index) == m_loadedKeySet) return;
    // Yes saves the edits first; any other answer still goes on to the chosen set, without saving.
    if (m_changed && ShowMsgBox(4, SS_Text(kStr4161_KeySetHasChanges).c_str(),
                                SS_Text(kStr4162_UnsavedChanges).c_str()) == kvoIdYes) {
        KB_Save(nullptr);
        m_changed = 0;
    }
    KB_EndUpdate(1);
    // The new set is read between two sessions, so its keys are in place before the session that
    // Revert or Cancel may end begins.
    KB_Read(name);
    KB_BeginUpdate();
    m_changed = 0;
    m_loadedKeySet = long(index);
    _LoadCommandList(true);
    _LoadKeyEdit();
}

void kvoShortCutMgrDlgC::evtBTN_NewKeySet() {
    char name[65] = {};
    if (!AskKeySetName(this, name, 64)) return;
    // A name that cannot be a section of the file's lines is refused like an empty one.
    if (!KB_KeySetNameIsValid(name)) {
        ShowMsgBox(1, SS_Text(kStr2963_NameIsNeededWithout).c_str(),
                   SS_Text(kStr2964_NoName).c_str());
        return;
    }
    short index = 0;
    char set[129] = {};
    for (short more = KB_FindFirstKeySet(index, set, sizeof set); more;
         more = KB_FindNextKeySet(index, set, sizeof set))
        if (SameNoCase(set, name)) {
            if (ShowMsgBox(4, SS_Text(kStr4165_KeySetOfThat).c_str(),
                           SS_Text(kStr4166_KeyboardShortcuts).c_str()) != kvoIdYes)
                return;
            break;
        }
    // The present keys are saved under the new name before the drop-down is rebuilt, so the scan
    // in _LoadKeysetDD can find the new set. The command list needs no reload, as the keys
    // themselves stay the same.
    KB_Save(name);
    KB_EndUpdate(1);
    KB_SetKeySetName(name);
    _LoadKeysetDD(name);
    KB_BeginUpdate();
    m_changed = 0;
}

void kvoShortCutMgrDlgC::evtBTN_DeleteKeySet() {
    unsigned index = 0;
    char name[129] = {};
    if (!m_keySets->GetCurItem(&index, name, sizeof name) || !name[0]) return;
    if (ShowMsgBox(4, SS_Text(kStr8754_DeleteThisKeySet).c_str(),
                   SS_Text(kStr8755_DeleteKeySet).c_str()) != kvoIdYes)
        return;
    KB_Purge(name);
    KB_EndUpdate(1);
    // With the deleted set gone from the list, this falls back to a remaining set and gives KB its
    // name. It therefore has to run before KB_Read, which is passed no name.
    _LoadKeysetDD(nullptr);
    KB_Read(nullptr);
    KB_BeginUpdate();
    _LoadCommandList(true);
    _LoadKeyEdit();
    m_changed = 0;
}

// Assign is enabled for a selected command and a recognised key that differs from the one the
// command has.
void kvoShortCutMgrDlgC::evtES_ShortcutKey() {
    char category[64], command[64], typed[8] = {};
    GetControlText(kKey, typed, sizeof typed);
    const int key = KB_NameToChar(typed);
    char present = 0;
    const bool on = _Selected(category, command) && key &&
                    KB_GetInfo(category, command, &present, nullptr) &&
                    static_cast<unsigned char>(present) != key;
    EnableControl(kAssign, on ? 1 : 0);
}

void kvoShortCutMgrDlgC::evtBTN_Assign() {
    char typed[8] = {};
    GetControlText(kKey, typed, sizeof typed);
    const int key = KB_NameToChar(typed);
    if (!key) {
        // Text that names no key leaves the table alone and puts the user back in the field.
        m_key->SetFocus(true);
    } else {
        char category[64], command[64];
        char present = 0;
        if (_Selected(category, command) && KB_GetInfo(category, command, &present, nullptr) &&
            static_cast<unsigned char>(present) != key) {
            // KB_UniqueKey decides whether the key may be used. If it refuses, the key is not set,
            // and the reload puts the command's present key back in the field.
            if (KB_UniqueKey(static_cast<char>(key), 1, 1)) {
                KB_SetKey(category, command, static_cast<char>(key));
                _LoadCommandList(true);
                _LoadKeyEdit();
                // _LoadKeyEdit has just filled the field with the new key; it is emptied again,
                // and the call below then turns Assign off.
                SetControlText(kKey, "");
                evtES_ShortcutKey();
            } else {
                _LoadCommandList(true);
                _LoadKeyEdit();
            }
        }
        m_commands->SetFocus(true);
    }
    // The flag is asked of KB rather than set to 1, so an attempt that altered nothing does not
    // count as a change.
    m_changed = KB_QryUpdate();
}

void kvoShortCutMgrDlgC::evtBTN_Remove() {
    char category[64], command[64];
    if (!_Selected(category, command)) return;
    // Key 0 stands for no key, as in CommandItem and _LoadKeyEdit.
    KB_SetKey(category, command, 0);
    _LoadCommandList(true);
    _LoadKeyEdit();
    m_key->SetFocus(true);
    m_changed = KB_QryUpdate();
}

void kvoShortCutMgrDlgC::evtBTN_Revert() {
    // Drops the edits of the open session and begins another at once, since the dialog stays open
    // and later edits need one.
    KB_EndUpdate(0);
    KB_BeginUpdate();
    m_changed = 0;
    _LoadCommandList(true);
    _LoadKeyEdit();
}

void kvoShortCutMgrDlgC::evtBTN_Factory() {
    // The session stays open here. m_changed comes from KB, and _RefreshButtons then sets Revert
    // to match.
    KB_FactorySettings(0);
    m_changed = KB_QryUpdate();
    _LoadCommandList(true);
    _LoadKeyEdit();
}

void kvoShortCutMgrDlgC::evtBTN_Print() {
    auto* only = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kOnlyWithKeys));
    // Passes 0 when the box is checked and 1 otherwise, also when the control is not found.
    KB_Print(only && only->IsChecked() == 1 ? 0 : 1);
    m_key->SetFocus(true);
}

void kvoShortCutMgrDlgC::evtSYS_OID_OK() {
    // The session is closed with its edits kept before they are saved. The 1 given to Terminate is
    // the result DLG_ShortCutMgr tests for.
    KB_EndUpdate(1);
    KB_Save(nullptr);
    Terminate(1);
}

void kvoShortCutMgrDlgC::evtSYS_OID_CANCEL() {
    // This ends just the session open now; one that was closed earlier with 1, as on a change of
    // key set, is not brought back.
    KB_EndUpdate(0);
    Terminate(0);
}

short kvoShortCutMgrDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // Going through unsigned short prevents sign extension: a reason of -1 becomes 65535 instead
    // of 4294967295.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    short done = 1;
    if (id == kvoIdDialog && reason == 257) {
        evtDLG_ShortCutMgr();
        // The opening handler has put the focus in the key field; the flag reports that the focus
        // is already set.
        static_cast<kvoEventDlg&>(event).m_focusSet = 1;
    } else if (id == kKeySets && reason == kEvSelChange) {
        evtDD_KeySet();
    } else if (id == kCategories && reason == kEvSelChange) {
        // Another category has other commands, so the old row is not kept and the first command is
        // selected.
        _LoadCommandList(false);
        _LoadKeyEdit();
    } else if (id == kCommands && reason == kEvSelChange) {
        _LoadKeyEdit();
    } else if (id == kCommands && reason == kEvListDouble) {
        m_key->SetFocus(true);
        // Selecting the text lets the next key typed replace the one shown.
        m_key->SelectAll();
    } else if (id == kKey && reason == kEvTextChange) {
        evtES_ShortcutKey();
    } else if (reason == kEvPushClick) {
        switch (id) {
        case kNewKeySet:
            evtBTN_NewKeySet();
            break;
        case kDeleteKeySet:
            evtBTN_DeleteKeySet();
            break;
        case kAssign:
            evtBTN_Assign();
            break;
        case kRemove:
            evtBTN_Remove();
            break;
        case kPrint:
            evtBTN_Print();
            break;
        case kRevert:
            evtBTN_Revert();
            break;
        case kFactory:
            evtBTN_Factory();
            break;
        case kvoIdOK:
            evtSYS_OID_OK();
            break;
        case kvoIdCancel:
            evtSYS_OID_CANCEL();
            break;
        default:
            done = 0;
        }
    } else {
        done = 0;
    }
    // Events not handled above go to the base class. After handled ones the buttons are refreshed
    // here, so the handlers need not update Delete and Revert themselves.
    if (!done) return kvoDialog::DispatchEvent(id, event);
    _RefreshButtons();
    event.SetHandled();
    return 1;
}

short DLG_ShortCutMgr() {
    kvoShortCutMgrDlgC d(0, kvoFlagModal);
    // Any result other than OK's 1 is reported as 0.
    return d.Manage() == 1 ? 1 : 0;
}
