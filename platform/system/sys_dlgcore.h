#pragma once
// Inside the native dialogs: the record table's lookups, the focus memory and lookup cache, the
// event sending and the painting that creation, accessors and dialog events share.

#include "platform/system/sys_controls.h"
#include "platform/system/sys_winmgr.h"

// The focus memory: the control that last received the keyboard focus.
struct SysFocusMemory {
    uint32_t control = 0;
    uint32_t id = 0;
    uint32_t dialog = 0;
    SysToolkitControl* tk = nullptr;
};
SysFocusMemory& SYSDLG_Focus();
// Clears the focus memory and the lookup cache.
void SYSDLG_ClearMemory();

// The dialog record of a record (itself for a dialog); null when none.
ControlClass* SYSDLG_DialogOf(const ControlClass* c);
// The toolkit dialog of a window's dialog record; null when none.
SysToolkitDialog* SYSDLG_ToolkitOf(const ControlClass* c);
// Sends a toolkit event to the dialog of c for the id.
void SYSDLG_Send(ControlClass* dialog, uint32_t id, SysToolkitEvent& e);

inline kvoRect SYSDLG_Kvo(const Rect& r) {
    kvoRect k;
    k.left = r.left;
    k.top = r.top;
    k.right = static_cast<short>(r.right - 1);
    k.bottom = static_cast<short>(r.bottom - 1);
    return k;
}
inline Rect SYSDLG_Rect(const kvoRect& k) {
    return SYS_MakeRect(k.left, k.top, k.right + 1, k.bottom + 1);
}
// Whether a local point lies in an inclusive rectangle.
inline bool SYSDLG_In(const kvoRect& r, short x, short y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// A per-tab record of a tab set (replacing one at that number).
uint32_t SYSDLG_InsertTabRecord(ControlClass* tabSet, uint32_t number);
// The monitor count SYS_Move assumes.
short SYSDLG_Monitors();

// ---- Painting (the dialog's window must exist)
// Paints a dialog's content: area (local) or all of it, erasing first when asked, then the
// native controls and the toolkit-drawn ones.
void SYSDLG_Paint(ControlClass* dialog, const Rect* area, bool erase);
// Paints one native control at once (when its window is visible).
void SYSDLG_PaintControl(ControlClass* c);
// Paints the native controls of a dialog into its window (no erase, no toolkit events).
void SYSDLG_DrawNative(ControlClass* dialog);

// ---- Native parts
// The part of a native control under a local point: sliders 20-23 and 129, buttons 10, edit
// fields 1, lists 11 (a row) or 20-23/129 (the scroll bar), drop-downs 12, tabs 100 + tab
// number; 0 none.
short SYSDLG_PartAt(const ControlClass* c, short x, short y);
// The tab rectangles of a tab set (local, inclusive) and its content rectangle.
kvoRect SYSDLG_TabRect(const ControlClass* c, int tab);
kvoRect SYSDLG_TabContent(const ControlClass* c);
// The row height of lists and the first visible row count.
inline constexpr short kListRowHeight = 16;
short SYSDLG_ListVisibleRows(const ControlClass* c);
// The scroll-bar strip of a list (local, inclusive).
kvoRect SYSDLG_ListBar(const ControlClass* c);
// The thumb value of a slider at a local point.
short SYSDLG_SliderValueAt(const ControlClass* c, short x, short y);
