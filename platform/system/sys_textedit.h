#pragma once
// Text-edit boxes: the layer's own small text editor (text, caret, drag selection, the editing
// keys and the text clipboard) behind the quick bar's boxes in the status window, the edit
// fields of native dialogs, the modal in-place editor of text entities and wrapped box text.
// Boxes are 32-bit handles (slot and generation; 0 none); a freed box answers nothing.

#include "platform/system/sys_types.h"

#include <string>

class kvoWindowClass;
class TextData;

// Box kinds of the quick bar.
inline constexpr short kBoxLabel = 10000;
inline constexpr short kBoxField = 10500;
inline constexpr short kBoxArrowLeft = 10996;
inline constexpr short kBoxArrowRight = 10997;

// One box: rectangles (local pixels of its window, exclusive right and bottom), text (Mac Roman
// bytes), selection and attributes.
struct SysTextBox {
    short winId = -1;           // the window it lives in (-1: the port current when drawn)
    WindowRef window = nullptr; // the dialog window of a dialog's edit field
    Rect dest;
    Rect view;
    std::string text;
    short selStart = 0, selEnd = 0;
    bool active = false;
    short font = 3, size = 10, face = 0;
    short align = 0; // 0 left, 1 centre, -1 right
    bool wrap = true;
    short anchor = 0;  // the fixed end of a drag selection
    short scrollX = 0; // pixels a one-line box is scrolled by, so that the caret stays in view
};

// The record behind a box handle; null for 0 or a freed one.
SysTextBox* SYS_TextBox(long box);
// A new box (not drawn); its handle.
long SYS_NewTextBox(const Rect& dest, const char* text);
// Editing a box without drawing it. Keys are Mac Roman characters: 8 deletes backwards, 127
// forwards, 28-31 move the caret (left, right, up, down), Return inserts a line end.
void SYS_TextBoxKey(long box, unsigned char ch, unsigned short modifiers = 0);
// Places the caret at a local point (extend: the selection grows to it).
void SYS_TextBoxClick(long box, Point local, bool extend);
void SYS_TextBoxSetSelect(long box, short start, short end);
void SYS_TextBoxSetText(long box, const char* text);
// The clipboard commands; Cut and Paste answer whether the text changed.
void SYS_TextBoxCopy(long box);
bool SYS_TextBoxCut(long box);
bool SYS_TextBoxPaste(long box);
// Draws the box (text, selection and, when active, the caret) into the current port.
void SYS_TextBoxDraw(long box);
// The character offset under a local point.
short SYS_TextBoxOffsetAt(long box, Point local);
// Tracks a press in the box until the release: caret placement, then drag selection.
void SYS_TextBoxTrack(long box, Point localStart);

// ---- The text clipboard (Mac Roman; the X clipboard through the backend, in-process without
// a display)
void SYS_SetClipboardText(const std::string& macRoman);
std::string SYS_GetClipboardText();

// ---- What the boxes ask of the quick input bar and the selection; installed by them.
class SysQuickBar {
public:
    virtual ~SysQuickBar() = default;
    // Whether the bar takes input.
    virtual bool GetActive() = 0;
    // The box under a status-bar point (-1: on the bar but on no box, 0: none); its kind.
    virtual long MacTextEdit(short x, short y, short* kind) = 0;
    // Sets the current field (-1 clears it).
    virtual void SetCurrentEdit(long box) = 0;
    virtual void SetHiliteEdit(long box) = 0;
    // The current field (0 none); with 1 the field the bar considers current after Return.
    virtual long GetCurrentEdit(short afterReturn) = 0;
    // Scrolls the fields: 0 right arrow, 1 left.
    virtual void Scroll(short direction) = 0;
    virtual void ReturnKey(short flag) = 0;
    virtual void TabKey() = 0;
    // Evaluates the field after a key.
    virtual void HandleEdit(long box) = 0;
};
// Installs the quick bar (not owned; null: none) and the call that deselects everything.
void SYS_SetQuickBar(SysQuickBar* bar);
SysQuickBar* SYS_QuickBar();
void SYS_SetDeselectAll(void (*deselect)(short redraw));

// ---- The quick bar's boxes
long SYS_CreateStaticText(short winId, short ignored, short x, short y, short w, short h);
long SYS_CreateEditText(short winId, short ignored, short x, short y, short w, short h);
long SYS_CreateButton(short winId, short ignored, short x, short y, short w, short h, char* text);
void SYS_DestroyEditText(long box);
short SYS_MoveBox(long box, short x, short y, short kind);
void SYS_ResizeLabel(long box, short w);
void SYS_ResizeEditBox(long box, short w);
void SYS_ShowEditBox(long box, short show, short kind);
void SYS_SetEditBox(long box, const char* text, short kind);
short SYS_GetEditBox(long box, char* buffer, short size);
void SYS_ActivateEditBox(long box, short on);
void SYS_HiliteEditBox(long box, short on, short kind);
short SYS_PtInTextEdit(long box, short x, short y);
void SYS_SetFocus(short ignored);
// Routes a platform event to the quick bar's boxes: 1 consumed, 0 not.
short SYS_HandleTextEdit(EventRecord* event, kvoWindowClass* window);
// The modal in-place editor; the text is edited in place (size bytes with the terminator).
short SYS_EditText(short winId, TextData& font, short align, short x1, short y1, short x2, short y2,
                   char* text, short size, short singleLine);
// Draws the text laid out in the box.
short SYS_DrawBoxText(short winId, TextData& font, short align, short x1, short y1, short x2,
                      short y2, char* text);
// The height the text takes in a box of the width, laid out as SYS_DrawBoxText lays it out in
// the current port (wrapped at word ends), and through widest its widest line.
short SYS_BoxTextHeight(TextData& font, short width, const char* text, short* widest);
