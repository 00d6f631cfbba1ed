// Drawing the native controls of dialogs into their windows.

#include "modeling/macfiles/sys_dlgcore.h"

// The painting calls do nothing here, and the part lookup reports 0 at every point.
void SYSDLG_Paint(ControlClass*, const Rect*, bool) {}
void SYSDLG_PaintControl(ControlClass*) {}
void SYSDLG_DrawNative(ControlClass*) {}
void SYSDLG_DrawOpenPopup(ControlClass*) {}
short SYSDLG_PartAt(const ControlClass*, short, short) {
    return 0;
}
kvoRect SYSDLG_TabRect(const ControlClass* c, int) {
    return c->native;
}
kvoRect SYSDLG_TabContent(const ControlClass* c) {
    return c->native;
}
short SYSDLG_ListVisibleRows(const ControlClass* c) {
    // The edges are inclusive, hence the + 1; a partly visible last row is not counted.
    return static_cast<short>((c->native.bottom - c->native.top + 1) / kListRowHeight);
}
kvoRect SYSDLG_ListBar(const ControlClass* c) {
    kvoRect r = c->native;
    // With inclusive edges this strip is 15 pixels wide.
    r.left = static_cast<short>(r.right - 14);
    return r;
}
short SYSDLG_SliderValueAt(const ControlClass* c, short, short) {
    return c->value;
}
// One shared set of hooks, made on the first call; callers change it through the reference.
SysToolkitHooks& SYS_ToolkitHooks() {
    static SysToolkitHooks hooks;
    return hooks;
}
