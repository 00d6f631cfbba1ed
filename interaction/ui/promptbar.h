#pragma once
// The prompt bar: the strip under the menu bar where the running tool says what it expects and
// offers up to ten option fields (texts, numbers, check boxes, option menus, read-only texts and
// mode buttons) that a click, Tab or a typed digit changes.

#include "model/entities/pen.h"

inline constexpr int kPromptFields = 10;
// Field kinds.
inline constexpr unsigned char kPromptText = 1, kPromptCheck = 2, kPromptNumber = 3,
                               kPromptOption = 6, kPromptReadOnly = 7, kPromptMode = 8;

class PromptMenuClass {
public:
    PromptMenuClass();
    ~PromptMenuClass();
    PromptMenuClass(const PromptMenuClass&) = delete;
    PromptMenuClass& operator=(const PromptMenuClass&) = delete;

    // Clears every field (kinds, labels, notify flags and help texts stay until added again).
    void Open();
    // Defines field index (0 to 9) right of the field added before it.
    void Add(unsigned char kind, unsigned char index, unsigned char notify, double value,
             unsigned char group, const char* label, const char* help);
    void Close() { current = 255; }
    void SetLimits(unsigned char index, double min, double max);
    void Draw();
    // Clears the bar: no fields.
    void Remove();
    void RemoveLast();

    // The value; the text of a read-only text, and of a text field when text is given (at most
    // 30 bytes with the terminator).
    void Get(unsigned char index, double* value, char* text) const;
    void Set(unsigned char index, double value, const char* text);
    // Takes back a prompt-bar change (2); a change of tool (1) stays pending.
    static void CheckNewOption();

    // A press in window coordinates; 0 when it is not the bar's.
    short Select(short window, short x, short y);
    // A typed digit or '.' opens the current field's entry; 1 when taken.
    short EditString(char key);
    // Tab: the keyboard edit moves to the next text or number field; 0 when there is none.
    short SetCurrentEdit();
    // Clicks the first field whose label starts with the key; 1 when one did.
    short CheckForQuickKey(char key);
    // Balloon help at a global point.
    void DoHelp(short x, short y);
    // Writes a message (the kinds of PROMPT_Message).
    void Message(short kind, const char* text);

    char* help[kPromptFields] = {};
    short left = 0, right = 0, top = 0, bottom = 0;
    char message[255] = {};
    unsigned char lastAdded = 0;
    unsigned short messageX = 5;
    unsigned char optionMenu[kPromptFields] = {};
    unsigned char count = 0;
    unsigned char selected = 0;
    unsigned char current = 255;
    short bounds[kPromptFields][4] = {}; // x1, x2, y1, y2
    char label[kPromptFields][30] = {};
    char text[kPromptFields][30] = {};
    double value[kPromptFields] = {};
    double minValue[kPromptFields] = {};
    double maxValue[kPromptFields] = {};
    unsigned char kind[kPromptFields] = {};
    unsigned char group[kPromptFields] = {};
    unsigned char notify[kPromptFields] = {};
    unsigned char active[kPromptFields] = {};
    short centerY = 0;
    short locationCells[3][4] = {};

private:
    void SelectOneItem(short x, short y, char key, short index);
    void EnterText(short index);
    void EnterNumber(short index);
    short m_lastTipX = -1000;
};

// The bar, null until start-up makes it; its colour.
inline PromptMenuClass* Prompt = nullptr;
inline RGB8 promptBackGround{192, 192, 192};

// Start-up: the bar's window (kind 12) across the screen from y 20 to 61.
void PROMPT_CreateWindow();
// Makes the bar when there is none, lays it out and draws it.
void PROMPT_Init();
// Takes the window's new size.
void PROMPT_UpdateWindowSizes();
// Deletes the bar and the progress window.
void PROMPT_CleanUp();

// The status window's X, Y and Z location cells laid out (their width follows the display
// decimals) and captioned.
void PROMPT_DrawLocationInfo();
// Connects the progress report and the location display to the bar (off: disconnects them
// and deletes the progress window).
void PROMPT_InstallStatus(bool on);

class kvoProgressDlgC;
// The shared progress window of kind-1 reports, made by the first one; 1 while the prompt-bar
// progress is framed.
extern kvoProgressDlgC* pNewProgDlg;
extern short gStatusInit;
