#pragma once
// The native dialogs and controls under the dialog toolkit: dialog windows of the window system
// and the controls the layer draws and drives in them, addressed by 32-bit handles (a slot of
// the record table and its generation; 0 is none, and a handle outlives its record harmlessly:
// every call on a freed one answers 0). Creation, the modeless list and the modal stack, the
// accessors that read and change controls, and the dialog events they produce.

#include "platform/system/sys_textedit.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_types.h"
#include "platform/ui/kvorect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Dialog creation flags the layer reads.
inline constexpr uint32_t kDlgModal = 0x1;
inline constexpr uint32_t kDlgPlainFrame = 0x4;
inline constexpr uint32_t kDlgResizable = 0x8;

inline constexpr int kModelessSlots = 50;
inline constexpr int kModalSlots = 10;
inline constexpr int kTabTableSize = 30;
inline constexpr short kDropDownHeight = 18;

// One row of a list box.
struct SysListRow {
    std::string text;
    bool selected = false;
};

// The handle record of a dialog window or a control. The native side of a control (its value,
// range, texts, rows, items and edit text) is the layer's own and lives here too.
class ControlClass {
public:
    ControlClass(WindowRef window, uint32_t id, bool hasNative, uint32_t kind);

    WindowRef window = nullptr;
    uint32_t kind = 0;
    bool control = false; // a native control exists (none for dialogs and owner-drawn)
    uint32_t id = 0;
    short extra1 = 0;
    short extra2 = 0;
    kvoRect bounds;
    short visible = 1;
    short enabled = 1;
    short pictId = 0;
    short defaultBtnId = -1;
    short cancelBtnId = -1;         // the push button Escape presses
    std::vector<uint32_t> tabTable; // tab set: 30 per-tab records (0 = none)
    uint32_t flagsOrMenu = 0;       // dialog: creation flags; drop-down: its menu

    // ---- the native control
    uint32_t handle = 0;       // this record's handle
    uint32_t dialog = 0;       // the dialog record holding it (itself for a dialog)
    kvoRect native;            // the native rectangle (local, inclusive edges)
    bool nativeVisible = true; // native visibility
    bool nativeActive = true;
    bool hidden = false;      // a toolkit-drawn push button's hidden native button
    bool defaultRing = false; // the default-button look
    std::string title;        // titles and static texts (Mac Roman)
    short alignRight = 0;
    short fontNumber = 3;
    short fontSize = 10;
    short value = 0, minimum = 0, maximum = 0;
    bool scrollBar = false;
    bool multiSelect = false;
    bool wrap = false;
    std::vector<SysListRow> rows;     // list rows
    short scrollTop = 0;              // the list's first row shown
    std::vector<std::string> tabs;    // tab labels (1-based on the interface)
    long edit = 0;                    // edit field: its text-edit box
    short hilite = 0;                 // the pressed part while tracking
    std::vector<uint32_t> children;   // dialog: its controls in creation order
    SysToolkitDialog* data = nullptr; // dialog: the toolkit dialog
    uint32_t focus = 0;               // dialog: the control with the keyboard focus
};

// The record behind a handle; null for 0, a freed or a foreign handle.
ControlClass* SYS_ControlRecord(uint32_t handle);

// ---- Start and end
short SYS_InitInterface();
short SYS_CleanupInterface();
void SYS_InitToolsPlus();
// Frees every record and empties the lists (tests).
void SYS_ResetInterface();

// ---- Dialog windows
uint32_t SYS_CreateDialog(uint32_t parent, const char* title, const kvoRect& bounds,
                          uint32_t flags);
short SYS_DestroyDialog(uint32_t dialog);
short SYS_SetDialogData(uint32_t dialog, SysToolkitDialog* data);
short SYS_GetDialogData(uint32_t dialog, SysToolkitDialog** out);
short SYS_SetCurrentDialogWindow(uint32_t dialog, short ignored = 0);
short SYS_SetDialogPort(uint32_t dialog);
WindowRef SYS_GetDialogPort(uint32_t dialog);
short SYS_ShowNonModals(short how);
// The dialog record of a window; 0 when the window is no dialog of the layer.
uint32_t SYS_DialogOfWindow(WindowRef window);

// ---- Control creation (bounds in window pixels, edges included)
uint32_t SYS_CreateText(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* text,
                        uint32_t flags);
uint32_t SYS_CreateEdit(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* text,
                        uint32_t flags);
uint32_t SYS_CreateRadioBtn(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                            uint32_t ignored);
uint32_t SYS_CreateCheckBtn(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                            uint32_t ignored);
// A push button that Escape (or Command-period) presses, as a flag of SYS_CreatePushBtn.
inline constexpr uint32_t kSysPushBtnEscape = 0x20;
uint32_t SYS_CreatePushBtn(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                           uint32_t flags);
uint32_t SYS_CreateGroup(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                         uint32_t ignored);
uint32_t SYS_CreateBox(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t ignored);
uint32_t SYS_CreateList(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t flags,
                        uint32_t ignored);
uint32_t SYS_CreateBitmap(uint32_t dialog, uint32_t id, const kvoRect& bounds, short pictId,
                          uint32_t ignored);
uint32_t SYS_CreateTabSet(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t ignored);
uint32_t SYS_CreateDropDown(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t ignored,
                            const char* fontName, short fontSize, uint32_t ignored2);
uint32_t SYS_CreateSlider(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t flags);
uint32_t SYS_CreateOwnerDraw(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t ignored,
                             uint32_t ignored2);

// ---- Client rectangles
short SYS_GetOwnerDrawClient(uint32_t control, kvoRect* out);
short SYS_GetTabClient(uint32_t tabSet, kvoRect* out);

// ---- Layout
// The pixels a control's caption, drawn in its font as the layer draws it, needs beyond its
// rectangle: a static text's lines (wrapped at word ends) beyond its height or width, a check
// box's or radio button's caption beyond the right edge, a push button's or group box's title
// beyond its width, the tabs beyond the tab set; 0 when it shows whole and for controls
// without a caption.
short SYS_CaptionOverflow(uint32_t control);

// ---- Fonts
short SYS_SetCtrlFont(uint32_t control, const char* fontName, short size, short style);
short SYS_SetCtrlFont(uint32_t control, short fontNumber, short size, short style);
void SYS_DestroyCtrlFont(uint32_t control);

// ---- Modal stack (SYS_IsModalDialog is the event core's question, sys_dialoglayer.h)
short SYS_PushModalDialog(uint32_t dialog);
short SYS_PopModalDialog(uint32_t dialog);
// The top index (-1 empty) and a slot of the stack (tests and the event core).
short SYS_ModalTop();
uint32_t SYS_ModalSlot(short slot);
// The number of listed modeless dialogs (-1 before SYS_InitInterface) and a slot's dialog.
short SYS_ModelessCount();

// ---- Control lookup
SysToolkitControl* FastFindControl(uint32_t dialog, uint32_t id);

// ---- String helpers. Texts (here and in every call of this header) are the system's Mac Roman
// bytes, one byte a character; copies are cut at the destination's size.
void sys_StripChars(const char* src, char* dst, size_t dstSize = 256);
char* KVO_CtoPstr(char* text);
char* KVO_PtoCstr(char* text);
char* ctop(const char* src, char* dst);
short ReplaceMetaChars(char* text, short restore);

// ---- Drop-down menu ids
// Drop-downs take their menus' ids from a band of their own, above every id of the
// application's bars, pop-ups and sub-menus, which are looked up by id as well.
inline constexpr short kDropDownMenuIdFirst = 16384;
inline constexpr short kDropDownMenuIdLast = 32767;
// A new empty menu for a drop-down (in *outMenu) with the next id of the band that no live menu
// holds; the id.
short GetMenuId(uint32_t* outMenu, const char* title);
// Back to the first id (start-up and tests).
void SYS_ResetMenuIds();

// ---- Text
short SYS_SetText(uint32_t control, const char* text);
short SYS_GetText(uint32_t control, char* buffer, short size);
short SYS_GetTextLength(uint32_t control);
void SYS_SetWindowTitle(uint32_t dialog, const char* title);

// ---- Visibility, enabling and focus
short SYS_Show(uint32_t control, short show);
short SYS_SetRedraw(uint32_t control, short on);
short SYS_IsVisible(uint32_t control);
short SYS_Enable(uint32_t control, short on);
short SYS_SetFocus(uint32_t control, short on);
// The control that has the keyboard focus (0 none).
uint32_t SYS_GetFocus();

// ---- Geometry and redrawing
short SYS_GetBounds(uint32_t control, kvoRect* out, short local);
short SYS_SetBounds(uint32_t control, const kvoRect& rect, short ignored = 0, short ignored2 = 0);
short SYS_Move(uint32_t control, kvoPoint point, short ignored = 0);
short SYS_SetSize(uint32_t control, kvoPoint size);
short SYS_MapPoint(kvoPoint* point, uint32_t from, uint32_t to);
short SYS_MapRect(kvoRect* rect, uint32_t from, uint32_t to);
short SYS_ClientToFrame(uint32_t dialog, const kvoRect& in, kvoRect* out);
short SYS_FrameToClient(uint32_t dialog, const kvoRect& in, kvoRect* out);
short SYS_InvalidateRect(uint32_t control, const kvoRect& rect, short erase);
short SYS_InvalidateRect(uint32_t control, short erase);
short SYS_CenterWindow(uint32_t relativeTo, uint32_t dialog);
// The number of monitors SYS_Move assumes (1 unless a test says otherwise).
void SYS_SetMonitorCount(short count);

// A paint batch: while one is open, a dialog that asks to be painted (a control shown, hidden,
// moved or sized) is only noted, and painted once, whole, when the outermost batch ends. Many
// controls changed together then cost one repaint, not one each.
class SysPaintBatch {
public:
    SysPaintBatch();
    ~SysPaintBatch();
    SysPaintBatch(SysPaintBatch const&) = delete;
    SysPaintBatch& operator=(SysPaintBatch const&) = delete;
};

// ---- Lists (rows from 0)
short SYS_AddListItem(uint32_t list, short index, const char* text);
short SYS_DelListItem(uint32_t list, short index);
short SYS_ResetList(uint32_t list);
short SYS_GetListItemCount(uint32_t list, short* out);
short SYS_GetCurListItem(uint32_t list, short* outIndex, char* outText, short wantText,
                         short ignored = 0);
short SYS_SetCurListItem(uint32_t list, short index);
short SYS_SetCurListItem(uint32_t list, const char* text);
short SYS_SelectListItem(uint32_t list, short index, short select);
short SYS_SelectListItem(uint32_t list, const char* text, short select);
short SYS_ListItemIsSelected(uint32_t list, short index, short* out);
short SYS_ListItemIsSelected(uint32_t list, const char* text, short* out);
short SYS_GetItemFromPoint(uint32_t list, kvoPoint point, short* outIndex, short global,
                           short ignored = 0);
short SYS_GetListItemBounds(uint32_t list, kvoRect* out, short index);
short SYS_SetTopListItem(uint32_t list, short n);
short SYS_GetTopListItem(uint32_t list, short* out);
short SYS_GetListItem(uint32_t list, short index, char* out, short size);
short SYS_FindListItem(uint32_t list, const char* text);
short SYS_GetListItemSize(uint32_t list, short* width, short* height);
short SYS_SetOwnerDraw(uint32_t control, short on);

// ---- Drop-downs (items from 0, -1 none)
short SYS_AddDropDownItem(uint32_t dd, short index, const char* text);
short SYS_ResetDropDown(uint32_t dd);
short SYS_GetDropDownItemCount(uint32_t dd, short* out);
short SYS_SetCurDropDownItem(uint32_t dd, short index);
short SYS_SetCurDropDownItem(uint32_t dd, const char* text);
short SYS_GetCurDropDownItem(uint32_t dd, char* outText, short ignored, short* outIndex);
short SYS_GetCurDropDownItem(uint32_t dd, short* outIndex, char* outText, short wantText,
                             short* outLen);
short SYS_GetDropDownItem(uint32_t dd, short index, char* outText, short wantText, short* outLen);
short SYS_DelDropDownItem(uint32_t dd, short index);

// ---- Tab sets (tabs from 1)
short SYS_AddTabItem(uint32_t tabs, short ignored, const char* label);
short SYS_DelTabItem(uint32_t tabs, short ignored);
short SYS_SetCurTabItem(uint32_t tabs, const char* text);
short SYS_GetCurTabItem(uint32_t tabs, short* outIndex, char* outText, short ignored = 0);
short SYS_GetTabCount(uint32_t tabs, short* out);

// ---- Sliders (unsigned 16-bit native values)
short SYS_SetSliderValue(uint32_t s, unsigned short v);
short SYS_GetSliderValue(uint32_t s, unsigned short* out);
short SYS_SetSliderRange(uint32_t s, unsigned short min, unsigned short max);
short SYS_GetSliderRange(uint32_t s, unsigned short* outMin, unsigned short* outMax);
short SYS_SetSliderIncrs(uint32_t s, unsigned short step, unsigned short page);
short SYS_GetSliderIncrs(uint32_t s, unsigned short* outStep, unsigned short* outPage);

// ---- Buttons and edit selection
short SYS_GetCheckBtnState(uint32_t c);
short SYS_GetRadioBtnState(uint32_t r);
short SYS_SetCheckBtnState(uint32_t c, short state);
short SYS_SetRadioBtnState(uint32_t r, short state);
short SYS_SetEditSelect(uint32_t edit, short start, short end);
short SYS_SetEditMax(uint32_t edit, short max);

// ---- Calls with no effect that the toolkit makes
short SYS_ForceZOrderTop(uint32_t dialog);
short SYS_ForceZOrderBottom(uint32_t dialog);
long SYS_LoadBitmap(long x);
void SYS_FreeBitmap(long x);
void SYS_DestroyBitmap(long x);
short SYS_GetTPWindowPtr(short id);
short SYS_GetTPWinId(WindowRef w);

// ---- Dialog events (the event core's entries are in sys_dialoglayer.h)
// Repaints the controls the toolkit draws; non-zero when the dialog has any (or a picture).
short RefreshOurStuff(WindowRef window);
short SYS_FlushDlgEvents(short mode);
uint32_t SYS_ReadMetaFlags();
// The grow corner of a resizable dialog; 1 when the press was taken.
short SYS_CheckDialogGrow(WindowRef window, const EventRecord& e);
// The double-click time in ticks the dialog events use.
uint32_t SYS_DoubleClickTicks();
// The dialog layer the event core uses by default: this module's.
class SysDialogLayer;
SysDialogLayer* SYS_NativeDialogLayer();
