#pragma once
// Keyboard shortcuts: the table binding single typed keys and F1 to F15 to menu commands and
// palette tools, its key sets in "Shortcuts.ini", the factory set, running a typed or spoken
// command, and the printed list.

#include <cstddef>
#include <vector>

// One command of the table.
struct KBEntry {
    char name[60];     // "Category:Command" in the interface language; the sort key
    char internal[60]; // the name the key set saves it under
    char help[100];
    unsigned char key; // 0 none
    unsigned char saved;
    short menuId;
    short item;
    short subOption; // -1 none
    short paletteTool;
};

class KBClass {
public:
    static constexpr short kMaxEntries = 512;

    KBClass();
    ~KBClass();
    KBClass(const KBClass&) = delete;
    KBClass& operator=(const KBClass&) = delete;

    short _FindCommand(const char* name, short* index) const;
    short _FindCommand(const char* category, const char* command, short* index) const;
    short _SetKey(const char* category, const char* command, char key);
    short _SetKey(short index, char key);
    short _GetInfo(short index, char* name, char* key, char* help) const;
    short _GetInfo(const char* category, const char* command, char* key, char* help) const;
    short _GetInfo(short index, char* category, char* command, char* key, char* help) const;
    short _GetInfo(const char* name, char* key, char* help) const;
    short _BeginUpdate();
    short _QryUpdate() const;
    void _EndUpdate(short commit);
    short _SetKeySetName(const char* name);
    short _GetKeySetName(char* buffer, short size) const;

    char m_keySetName[64];
    short m_count = 0;
    KBEntry* m_entries;
    char m_blocked[20] = {};
    short m_updating = 0;
};

extern KBClass* kb;

// Life cycle and key sets.
void KB_Init();
void KB_CleanUp();
// Whether a key-set name can be a section of "Shortcuts.ini": not empty, and without "[", "]",
// "=" or a line break, which would break the file's lines.
bool KB_KeySetNameIsValid(const char* name);
// The factory keys, then the set's keys over them (the current set when keySetName is null);
// a damaged or missing file leaves the factory keys. 1 when a saved key was applied.
short KB_Read(const char* keySetName);
// Writes the table's keys as the set (the current one when keySetName is null) and makes it
// the file's current set; 0 (nothing written) for a name KB_KeySetNameIsValid refuses.
short KB_Save(const char* keySetName);
short KB_Purge(const char* keySetName);
void KB_Manager();
short KB_GetKeySetName(char* buffer, short size);
short KB_SetKeySetName(const char* name);
short KB_FindFirstKeySet(short& index, char* name, short size);
short KB_FindNextKeySet(short& index, char* name, short size);

// Updates (the manager's Cancel and Revert).
short KB_BeginUpdate();
short KB_QryUpdate();
void KB_EndUpdate(short commit);

// Lookup and change.
void KB_SetCommand(short menuId, short item, short subOption, short paletteTool, char key,
                   const char* name, const char* internalName, const char* help);
short KB_SetKey(const char* category, const char* command, char key);
short KB_GetInfo(const char* category, const char* command, char* key, char* help);
short KB_GetChar(short menuId, short subOption, short item, char* key);
// The key of a command, or 0 when it has none (the form palette tips ask for).
inline char KB_GetChar(short menuId, short subOption, short item) {
    char key = 0;
    return KB_GetChar(menuId, subOption, item, &key) ? key : 0;
}
short KB_UniqueKey(char key, short ask, short reassign);
short KB_ParseName(short index, char* category, short categorySize, char* command,
                   short commandSize);
short KB_FindFirstCategory(short& index, char* category, short size);
short KB_FindNextCategory(short& index, char* category, short size);
short KB_FindFirstCommand(short& index, const char* category, char* command, short size);
short KB_FindNextCommand(short& index, char* command, short size);
int KB_NameToChar(const char* name);
void KB_CharToName(char key, char* name);
// Sorts the table by name, ASCII letters compared as upper case.
void KB_Sort();

// Registers every command of the system with its factory key; reset empties the table first.
void KB_FactorySettings(short reset);
// The number of menu commands of the factory set.
short KB_FactoryMenuCount();

// Running commands.
short KB_SearchChr(char key);
void KB_SetOption(short index);
short KB_PhraseToCommand(char* phrase);
// Loads "speech.txt" of the temporary folder: up to 100 phrases with replacements; 1 also when
// the file is missing (count 0). The tables stay valid until the next call.
short KB_ReadSpeechPhrases(char (**phrases)[80], short* count);
// The printed list: the entries printed (every one, or only those with a key), in table order.
std::vector<short> KB_PrintEntries(short all);
// The page layout of the printed list from the usable page, the text height and widths of the
// longest name and of "....F15" in the list's font, the output scale and the entry count: at
// least one column and one row, so that a long name or a short page still prints.
struct KBPrintLayout {
    int lineHeight = 1, columns = 1, rows = 1, pages = 0, columnWidth = 0, margin = 0;
};
KBPrintLayout KB_PrintLayout(int left, int top, int right, int bottom, int textHeight, int keyWidth,
                             int nameWidth, int scale, int count);
// Prints the list of every command (all non-zero) or only those with a key, in columns, each
// page headed by the key set's name and the page number; 1 when the job and every page it
// needed were begun, 0 otherwise (nothing is delivered then).
short KB_Print(short all);
// A key typed without a modifier in an input loop: runs its shortcut and consumes it ('~').
void KB_HandleTypedKey(char* key);

// The input loops below the shell reach the table through this door, which KB_Init opens.
using KB_TypedKeyFn = void (*)(char* key);
inline KB_TypedKeyFn& KB_TypedKeyHook() {
    static KB_TypedKeyFn hook = nullptr;
    return hook;
}
