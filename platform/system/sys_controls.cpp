// The native dialogs' record table, dialog windows, control creation, the modeless list, the
// modal stack, the lookup cache, the string helpers and the drop-down menu ids.

#include "foundation/system/sys_beep.h"
#include "platform/system/sys_dialoglayer.h"
#include "platform/system/sys_dlgcore.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_menus.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_textcodec.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The handle table. slots and generations run in parallel by slot index, and free lists the
// emptied slots for reuse. Records sit behind unique_ptr, so a ControlClass pointer stays good
// when the vectors grow and ends when Free resets its slot.
struct Table {
    std::vector<std::unique_ptr<ControlClass>> slots;
    std::vector<uint16_t> generations;
    std::vector<size_t> free;
};

Table& T() {
    static Table t;
    return t;
}

// The layer's state besides the records. modalTop is the index of the top modal slot, -1 for an
// empty stack, and modelessCount is -1 until the first Recount. focus and cacheControl point to
// toolkit objects that are not owned here; SYSDLG_ClearMemory drops them.
struct Layer {
    bool initialised = false;
    WindowRef modeless[kModelessSlots] = {};
    short modelessCount = -1;
    uint32_t modal[kModalSlots] = {};
    short modalTop = -1;
    SysFocusMemory focus;
    uint32_t cacheDialog = 0, cacheId = 0;
    SysToolkitControl* cacheControl = nullptr;
    short nextMenuId = kDropDownMenuIdFirst;
    short monitors = 0; // 0: as the screen reports
};

Layer& L() {
    static Layer l;
    return l;
}

// Takes the record over and returns its handle: the generation in the high 16 bits, the slot index
// plus one in the low ones. The first record gets 0x00010001; once it is freed, the next one in
// that slot gets 0x00020001, so the old handle no longer matches. The plus one keeps 0 free to
// mean no handle.
uint32_t Insert(std::unique_ptr<ControlClass> c) {
    Table& t = T();
    size_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = t.slots.size();
        // The slot index plus one has to fit in 16 bits. A record refused here is destroyed with
        // the parameter.
        if (slot >= 0xFFFF) return 0;
        t.slots.emplace_back();
        t.generations.push_back(1);
    }
    const uint32_t h = (uint32_t(t.generations[slot]) << 16) | uint32_t(slot + 1);
    c->handle = h;
    t.slots[slot] = std::move(c);
    return h;
}

// Frees one record with its text box or menu. Tab records and a dialog's children are not
// followed; SYS_DestroyDialog frees those.
void Free(uint32_t h) {
    Table& t = T();
    const size_t slot = (h & 0xFFFF) - 1;
    // For 0 or a stale handle the slot worked out above means nothing, so this test must come
    // before its use. It also makes freeing twice harmless.
    if (!SYS_ControlRecord(h)) return;
    ControlClass* c = t.slots[slot].get();
    if (c->edit) SYS_DestroyEditText(c->edit);
    // A drop-down's menu goes with it.
    if (c->kind == kCtlDropList && c->flagsOrMenu) SYS_DestroyPopupMenu(c->flagsOrMenu, 0);
    t.slots[slot].reset();
    t.generations[slot] =
        static_cast<uint16_t>(t.generations[slot] + 1 ? t.generations[slot] + 1 : 1);
    t.free.push_back(slot);
}

// Destroyed dialogs leave gaps in the list, so the used slots are counted rather than a running
// number kept.
void Recount() {
    Layer& l = L();
    short n = 0;
    for (WindowRef w : l.modeless)
        if (w) ++n;
    l.modelessCount = n;
}

// A control record of a dialog; null when the dialog handle (or its window) is missing.
ControlClass* NewControl(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t kind,
                         bool native, uint32_t* out) {
    *out = 0;
    // A control's handle passed as the dialog is refused too. The creators below turn the null
    // into a returned 0.
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || d->kind != kCtlDialog || !WM_IsWindow(d->window)) return nullptr;
    auto c = std::make_unique<ControlClass>(d->window, id, native, kind);
    c->dialog = dialog;
    c->bounds = bounds;
    // bounds and native start out equal; several creators then change one or both of them.
    c->native = bounds;
    // The pointer is taken before the record moves into the table; it stays valid because the move
    // passes on ownership, not the object.
    ControlClass* raw = c.get();
    *out = Insert(std::move(c));
    if (!*out) return nullptr;
    // SYS_DestroyDialog finds the control again through this list.
    d->children.push_back(*out);
    return raw;
}

// The text without '&' and line breaks, cut to 255 bytes by the buffer.
std::string Stripped(const char* text) {
    char buf[256];
    sys_StripChars(text ? text : "", buf, sizeof buf);
    return buf;
}

kvoRect Inset(kvoRect r, short d) {
    r.left = static_cast<short>(r.left + d);
    r.top = static_cast<short>(r.top + d);
    r.right = static_cast<short>(r.right - d);
    r.bottom = static_cast<short>(r.bottom - d);
    return r;
}

// Font 3 at size 10 unless both a name and a size are given; an align of -1 sets the text to the
// right.
void SetControlFont(ControlClass* c, short align, const char* fontName, short fontSize) {
    c->fontNumber = 3;
    c->fontSize = 10;
    c->alignRight = 0;
    if (fontName && *fontName && fontSize) {
        c->fontNumber = SYS_GetFontNumber(fontName);
        c->fontSize = fontSize;
    }
    if (align == -1) c->alignRight = 1;
    // The new control may have an id that the cache or the focus memory answers for with another
    // control, so both are forgotten.
    SYSDLG_ClearMemory();
}

// The length of text cut at limit bytes: texts are Mac Roman, one byte a character.
size_t CutAt(const char* text, size_t limit) {
    return strnlen(text, limit);
}

} // namespace

ControlClass::ControlClass(WindowRef w, uint32_t i, bool hasNative, uint32_t k)
    : window(w), kind(k), control(hasNative), id(i) {}

// Null for 0, for a slot beyond the table and for a handle whose generation has moved on. This is
// what lets the functions below take handles of controls already freed.
ControlClass* SYS_ControlRecord(uint32_t h) {
    Table& t = T();
    const size_t slot = (h & 0xFFFF);
    if (slot == 0 || slot > t.slots.size()) return nullptr;
    if (t.generations[slot - 1] != (h >> 16)) return nullptr;
    return t.slots[slot - 1].get();
}

SysFocusMemory& SYSDLG_Focus() {
    return L().focus;
}

// Has to run before remembered toolkit controls go away, since FastFindControl calls IsVisible
// through the cached pointer.
void SYSDLG_ClearMemory() {
    Layer& l = L();
    l.focus = SysFocusMemory();
    l.cacheDialog = l.cacheId = 0;
    l.cacheControl = nullptr;
}

// A control names its dialog by handle, not by pointer, so a dialog that has been freed gives null
// here.
ControlClass* SYSDLG_DialogOf(const ControlClass* c) {
    if (!c) return nullptr;
    if (c->kind == kCtlDialog) return const_cast<ControlClass*>(c);
    ControlClass* d = SYS_ControlRecord(c->dialog);
    return d && d->kind == kCtlDialog ? d : nullptr;
}

SysToolkitDialog* SYSDLG_ToolkitOf(const ControlClass* c) {
    ControlClass* d = SYSDLG_DialogOf(c);
    return d ? d->data : nullptr;
}

// Until SYS_SetDialogData has attached a toolkit dialog, events are dropped here.
void SYSDLG_Send(ControlClass* dialog, uint32_t id, SysToolkitEvent& e) {
    if (SysToolkitDialog* tk = SYSDLG_ToolkitOf(dialog)) tk->SysDispatchEvent(id, e);
}

// ---- Start and end

short SYS_InitInterface() {
    Layer& l = L();
    // A repeated call leaves the modeless list as it is. SYS_ResetInterface puts back a fresh
    // Layer, after which the next call sets up again.
    if (l.initialised) return 1;
    l.initialised = true;
    for (WindowRef& w : l.modeless)
        w = nullptr;
    l.modelessCount = -1;
    return 1;
}

short SYS_CleanupInterface() {
    return 1;
}

void SYS_InitToolsPlus() {}

void SYS_ResetInterface() {
    Table& t = T();
    // The windows go first, while the records still name them.
    for (auto& c : t.slots)
        if (c && c->kind == kCtlDialog && WM_IsWindow(c->window)) WM_DisposeWindow(c->window);
    // Records are freed one by one rather than by clearing the vectors: their text boxes and menus
    // go with them, and the generations carry on, so handles from before the reset do not match
    // the records made next.
    for (size_t i = 0; i < t.slots.size(); ++i)
        if (t.slots[i]) Free(t.slots[i]->handle);
    L() = Layer();
}

// ---- Dialog windows

uint32_t SYS_CreateDialog(uint32_t parent, const char* title, const kvoRect& bounds,
                          uint32_t flags) {
    (void)parent;
    // The port current on entry is put back at the end, if it is still a port then.
    SysWindow* port = WM_GetPort();
    SYSDLG_ClearMemory();
    const short procID = (flags & kDlgPlainFrame) ? 2 : 4;
    SysWindow* w =
        WM_NewWindow(SYSDLG_Rect(bounds), procID, false, false, true, nullptr, kRefConDialog);
    if (!w) return 0;
    // Modeless dialogs are tool windows and float above the drawings; modal ones above all.
    WM_SetLayer(w, (flags & kDlgModal) ? SysLayer::Modal : SysLayer::Floating);
    // The title is kept twice: as UTF-8 for the window and as Mac Roman in the record.
    w->title = SYS_MacRomanToUTF8(Stripped(title));
    w->backColor[0] = w->backColor[1] = w->backColor[2] = 0xECEC;
    auto rec = std::make_unique<ControlClass>(w, 0, false, kCtlDialog);
    rec->bounds = bounds;
    rec->native = bounds;
    rec->flagsOrMenu = flags;
    rec->title = Stripped(title);
    const uint32_t h = Insert(std::move(rec));
    if (!h) {
        // The record does not own its window, so the window has to be disposed of by hand when the
        // table is full.
        WM_DisposeWindow(w);
        return 0;
    }
    ControlClass* d = SYS_ControlRecord(h);
    d->dialog = h;
    // The window carries the handle, not a pointer, so SYS_DialogOfWindow can still check it after
    // the record has gone.
    w->refCon = reinterpret_cast<void*>(static_cast<uintptr_t>(h));
    w->hasRootControl = true;
    SYSInstallEventHandler(w);
    // Only modeless dialogs enter this list, which SYS_ShowNonModals walks; the modal stack is
    // filled by SYS_PushModalDialog.
    if (!(flags & kDlgModal)) {
        Layer& l = L();
        for (WindowRef& slot : l.modeless)
            if (!slot) {
                slot = w;
                break;
            }
        Recount();
    }
    if (port && WM_IsPort(port)) WM_SetPort(port);
    return h;
}

// refCon is read as a handle only in windows marked kRefConDialog, and the record found must name
// this same window; otherwise the answer is 0.
uint32_t SYS_DialogOfWindow(WindowRef window) {
    if (!WM_IsWindow(window) || window->refConKind != kRefConDialog) return 0;
    const uint32_t h = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window->refCon));
    ControlClass* d = SYS_ControlRecord(h);
    return d && d->kind == kCtlDialog && d->window == window ? h : 0;
}

// The order matters: the remembered lookups, the modeless list, the modal stack and the port let
// go of the dialog while its record and window still exist. Then the window goes, then the
// children, and last the record that lists them.
short SYS_DestroyDialog(uint32_t dialog) {
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || d->kind != kCtlDialog) return 0;
    SYSDLG_ClearMemory();
    Layer& l = L();
    for (WindowRef& slot : l.modeless)
        if (slot == d->window) slot = nullptr;
    Recount();
    // A destroyed dialog leaves the modal stack as a pop would, so that no slot names it.
    SYS_PopModalDialog(dialog);
    if (WM_GetPort() == d->window) WM_SetPort(nullptr);
    if (WM_IsWindow(d->window)) WM_DisposeWindow(d->window);
    std::vector<uint32_t> children = d->children;
    // Tab records are not among the children. They are reached through the tab set's tabTable, so
    // they must be freed before the tab set itself.
    for (uint32_t c : children) {
        if (ControlClass* r = SYS_ControlRecord(c))
            for (uint32_t tab : r->tabTable)
                if (tab) Free(tab);
        Free(c);
    }
    Free(dialog);
    return 1;
}

// The handle may also be that of a control: the data then goes to the dialog it belongs to.
short SYS_SetDialogData(uint32_t dialog, SysToolkitDialog* data) {
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || !d->window) return 0;
    if (ControlClass* dr = SYSDLG_DialogOf(d)) dr->data = data;
    return 1;
}

short SYS_GetDialogData(uint32_t dialog, SysToolkitDialog** out) {
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || !d->window) return 0;
    if (out) *out = SYSDLG_ToolkitOf(d);
    return 1;
}

// Returns 1 for any live record, even when its window is gone; SYS_SetDialogPort returns 0 in that
// case.
short SYS_SetCurrentDialogWindow(uint32_t dialog, short) {
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d) return 0;
    if (WM_IsWindow(d->window)) WM_SetPort(d->window);
    return 1;
}

short SYS_SetDialogPort(uint32_t dialog) {
    ControlClass* d = SYS_ControlRecord(dialog);
    if (!d || !WM_IsWindow(d->window)) return 0;
    WM_SetPort(d->window);
    return 1;
}

WindowRef SYS_GetDialogPort(uint32_t dialog) {
    ControlClass* d = SYS_ControlRecord(dialog);
    return d ? d->window : nullptr;
}

// 0 hides the modeless dialogs, 2 and 4 bring them to the front highlighted, and other values show
// them. Dialogs without a toolkit object, or whose object is not managed, are left as they are.
short SYS_ShowNonModals(short how) {
    Layer& l = L();
    for (WindowRef w : l.modeless) {
        if (!WM_IsWindow(w)) continue;
        ControlClass* d = SYS_ControlRecord(SYS_DialogOfWindow(w));
        if (!d || !d->data || !d->data->IsManaged()) continue;
        if (how == 0) {
            WM_HideWindow(w);
        } else if (how == 2 || how == 4) {
            WM_BringToFront(w);
            WM_HiliteWindow(w, true);
        } else {
            WM_ShowWindow(w);
        }
    }
    return 1;
}

// number counts from 1 and must lie within tabTable. A record already there is freed, but the new
// handle is only returned: until the caller stores it, the table still holds the old one.
uint32_t SYSDLG_InsertTabRecord(ControlClass* tabSet, uint32_t number) {
    if (uint32_t old = tabSet->tabTable[number - 1]) Free(old);
    auto rec = std::make_unique<ControlClass>(tabSet->window, number, true, kCtlTabSet);
    rec->dialog = tabSet->dialog;
    return Insert(std::move(rec));
}

short SYS_ModelessCount() {
    return L().modelessCount;
}

// ---- Control creation

uint32_t SYS_CreateText(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* text,
                        uint32_t flags) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlText, true, &h);
    if (!c) return 0;
    c->title = Stripped(text);
    SetControlFont(c, (flags & 0x4) ? -1 : 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateEdit(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* text,
                        uint32_t flags) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlEdit, true, &h);
    if (!c) return 0;
    // The text area lies 4 pixels inside the given rectangle on each side, and here bounds shrinks
    // along with native.
    c->native = Inset(bounds, 4);
    c->bounds = c->native;
    c->wrap = flags & 0x1;
    c->edit = SYS_NewTextBox(SYSDLG_Rect(c->native), Stripped(text).c_str());
    // The box gets its window and wrapping before the control is painted below.
    if (SysTextBox* box = SYS_TextBox(c->edit)) {
        box->window = c->window;
        box->wrap = c->wrap;
    }
    SetControlFont(c, 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

// A radio button or check box: a title and the values 0 and 1.
static uint32_t CreateToggle(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                             uint32_t kind) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kind, true, &h);
    if (!c) return 0;
    c->title = Stripped(title);
    // The minimum is left at the record's default; with a maximum of 1 the value works as off and
    // on.
    c->maximum = 1;
    SetControlFont(c, 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateRadioBtn(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                            uint32_t) {
    return CreateToggle(dialog, id, bounds, title, kCtlRadioBtn);
}

uint32_t SYS_CreateCheckBtn(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                            uint32_t) {
    return CreateToggle(dialog, id, bounds, title, kCtlCheckBtn);
}

uint32_t SYS_CreatePushBtn(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                           uint32_t flags) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlPushBtn, true, &h);
    if (!c) return 0;
    // Only native shrinks, by one pixel a side; bounds keeps the rectangle as given.
    c->native = Inset(bounds, 1);
    c->title = Stripped(title);
    ControlClass* d = SYSDLG_DialogOf(c);
    if (flags & 0x1) {
        if (d->defaultBtnId == -1) c->defaultRing = true;
        d->defaultBtnId = static_cast<short>(id);
    }
    if (flags & kSysPushBtnEscape) d->cancelBtnId = static_cast<short>(id);
    // A button made with this flag starts hidden. The marks are set before SYSDLG_PaintControl
    // runs.
    if (flags & 0x4) {
        c->extra1 = -1;
        c->hidden = true;
        c->nativeVisible = false;
    }
    SetControlFont(c, 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateGroup(uint32_t dialog, uint32_t id, const kvoRect& bounds, const char* title,
                         uint32_t) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlGroupBox, true, &h);
    if (!c) return 0;
    // The native box is one pixel wider on the left and right than bounds.
    c->native.left = static_cast<short>(bounds.left - 1);
    c->native.right = static_cast<short>(bounds.right + 1);
    c->title = Stripped(title);
    SetControlFont(c, 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateBox(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlBox, true, &h);
    if (!c) return 0;
    SetControlFont(c, 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateList(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t flags,
                        uint32_t) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlList, true, &h);
    if (!c) return 0;
    c->native = Inset(bounds, 2);
    c->multiSelect = flags & 0x1;
    SetControlFont(c, 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateBitmap(uint32_t dialog, uint32_t id, const kvoRect& bounds, short pictId,
                          uint32_t) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlBitmap, true, &h);
    if (!c) return 0;
    c->pictId = pictId;
    // The given corner is kept in extra1 and extra2, because bounds is emptied next; native still
    // has the whole rectangle.
    c->extra1 = bounds.left;
    c->extra2 = bounds.top;
    c->bounds = kvoRect();
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateTabSet(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlTabSet, true, &h);
    if (!c) return 0;
    // Four tabs with placeholder titles. Values count from 1, so tab 1 is current at first.
    c->tabs = {"T1", "T2", "T3", "T4"};
    c->maximum = 4;
    c->minimum = 1;
    c->value = 1;
    c->extra1 = 0;
    // One zero entry for each possible tab: 0 means that the tab has no record, and tab n uses
    // entry n - 1.
    c->tabTable.assign(kTabTableSize, 0);
    SetControlFont(c, 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateDropDown(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t,
                            const char* fontName, short fontSize, uint32_t) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlDropList, true, &h);
    if (!c) return 0;
    // The native control has a fixed height whatever the given rectangle's; bounds keeps the full
    // one.
    c->native.bottom = static_cast<short>(bounds.top + kDropDownHeight - 1);
    uint32_t menu = 0;
    // Each drop-down has a menu of its own under a fresh id. The record holds the menu's handle,
    // and Free destroys the menu with it.
    GetMenuId(&menu, "Test");
    c->flagsOrMenu = menu;
    // The placeholder item is made and removed again: the drop-down starts empty.
    c->minimum = 0;
    c->maximum = 0;
    c->value = 0;
    SetControlFont(c, 0, fontName, fontSize);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateSlider(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t flags) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlSlider, true, &h);
    if (!c) return 0;
    c->scrollBar = flags & 0x1;
    c->value = 0;
    c->minimum = 0;
    c->maximum = 100;
    c->extra1 = c->extra2 = 0;
    SetControlFont(c, 0, nullptr, 0);
    SYSDLG_PaintControl(c);
    return h;
}

uint32_t SYS_CreateOwnerDraw(uint32_t dialog, uint32_t id, const kvoRect& bounds, uint32_t,
                             uint32_t) {
    uint32_t h;
    ControlClass* c = NewControl(dialog, id, bounds, kCtlOwnerDraw, false, &h);
    if (!c) return 0;
    // An owner-draw control has no native control, so it gets no font and is not painted here. Its
    // dialog draws it on kEvOwnerDraw, as the colour picker does with its swatch.
    c->visible = c->enabled = 1;
    return h;
}

// ---- Client rectangles

short SYS_GetOwnerDrawClient(uint32_t control, kvoRect* out) {
    ControlClass* c = SYS_ControlRecord(control);
    // 3 pixels in on each side. An unknown control leaves out unchanged and still returns 1.
    if (c && out) *out = Inset(c->bounds, 3);
    return 1;
}

short SYS_GetTabClient(uint32_t tabSet, kvoRect* out) {
    ControlClass* c = SYS_ControlRecord(tabSet);
    if (!c) return 0;
    kvoRect r = SYSDLG_TabContent(c);
    // The sides come in by 2 and the whole area moves up by 5: a content of left 10, top 40, right
    // 200, bottom 150 gives 12, 35, 198, 145.
    r.left = static_cast<short>(r.left + 2);
    r.right = static_cast<short>(r.right - 2);
    r.top = static_cast<short>(r.top - 5);
    r.bottom = static_cast<short>(r.bottom - 5);
    if (out) *out = r;
    return 1;
}

// ---- Fonts

short SYS_SetCtrlFont(uint32_t control, const char* fontName, short size, short) {
    ControlClass* c = SYS_ControlRecord(control);
    // Records without a native control, such as dialogs and owner-draw controls, are refused.
    if (!c || !c->control) return 0;
    // With no name or a size of 0 the font stays as it was, and the call still returns 1.
    if (fontName && *fontName && size) {
        c->fontNumber = SYS_GetFontNumber(fontName);
        // Sizes are capped at 12, so 14 becomes 12; the font given to SYS_CreateDropDown has no
        // such cap.
        c->fontSize = std::min<short>(size, 12);
    }
    return 1;
}

short SYS_SetCtrlFont(uint32_t control, short fontNumber, short size, short) {
    ControlClass* c = SYS_ControlRecord(control);
    if (!c || !c->control) return 0;
    if (fontNumber && size) {
        c->fontNumber = fontNumber;
        c->fontSize = std::min<short>(size, 12);
    }
    return 1;
}

// A control's font is just a number and a size in its record, so there is nothing to release.
void SYS_DestroyCtrlFont(uint32_t) {}

// ---- Modal stack

short SYS_PushModalDialog(uint32_t dialog) {
    Layer& l = L();
    short t = l.modalTop;
    if (t >= 1) {
        for (short i = 0; i < t; ++i)
            if (l.modal[i] == dialog) return 1;
        if (t + 1 >= kModalSlots) {
            // A full stack refuses the dialog: replacing the top would lose a running dialog.
            SYS_Beep(7);
            return 0;
        }
        ++t;
    } else {
        // From an empty stack, -1, the first dialog goes into slot 0.
        t = static_cast<short>(t + 1);
    }
    l.modalTop = t;
    l.modal[t] = dialog;
    // A dialog run modally stands above every palette while it runs.
    if (ControlClass* d = SYS_ControlRecord(dialog); d && d->kind == kCtlDialog)
        WM_SetLayer(d->window, SysLayer::Modal);
    return 1;
}

short SYS_PopModalDialog(uint32_t dialog) {
    Layer& l = L();
    bool held = false;
    for (uint32_t& m : l.modal)
        if (dialog && m == dialog) {
            m = 0;
            held = true;
        }
    // Popping a dialog that is not on the stack changes nothing.
    if (!held) return 1;
    // The top drops by one and no slot is moved down, so dialogs are expected to leave in the
    // reverse order of their pushing.
    if (l.modalTop >= 0) --l.modalTop;
    // A modeless dialog that was run modally goes back among the floating windows; one created
    // with kDlgModal keeps the modal layer.
    if (ControlClass* d = SYS_ControlRecord(dialog);
        d && d->kind == kCtlDialog && !(d->flagsOrMenu & kDlgModal))
        WM_SetLayer(d->window, SysLayer::Floating);
    return 1;
}

short SYS_ModalTop() {
    return L().modalTop;
}

// 0 for a slot outside the stack as well as for an empty one.
uint32_t SYS_ModalSlot(short slot) {
    return slot >= 0 && slot < kModalSlots ? L().modal[slot] : 0;
}

// ---- Lookup

SysToolkitControl* FastFindControl(uint32_t dialog, uint32_t id) {
    Layer& l = L();
    // A hidden control kept from before may share its id with one shown since.
    if (dialog == l.cacheDialog && id == l.cacheId && l.cacheControl && l.cacheControl->IsVisible())
        return l.cacheControl;
    // The focused control is the second short cut, so a lookup of it need not search the dialog.
    if (l.focus.control && l.focus.dialog == dialog && l.focus.id == id && l.focus.tk)
        return l.focus.tk;
    ControlClass* d = SYS_ControlRecord(dialog);
    SysToolkitDialog* tk = SYSDLG_ToolkitOf(d);
    // A miss is stored as well, but the test above needs a control, so an id that was not found is
    // searched for again on the next call.
    l.cacheDialog = dialog;
    l.cacheId = id;
    l.cacheControl = tk ? tk->FindControl(id) : nullptr;
    return l.cacheControl;
}

// ---- String helpers

void sys_StripChars(const char* src, char* dst, size_t dstSize) {
    // Drops '&' and line breaks, so "&Save\n" becomes "Save". dst is always ended with a zero, and
    // a longer text is cut to dstSize - 1 bytes.
    if (!dst || dstSize == 0) return;
    size_t n = 0;
    for (const char* p = src ? src : ""; *p; ++p) {
        if (*p == '&' || *p == '\n') continue;
        if (n + 1 >= dstSize) break;
        dst[n++] = *p;
    }
    dst[n] = 0;
}

// Works in place and needs no extra room: the length byte takes the place that the closing zero
// frees. The length must fit in one byte, so text past 255 bytes is lost, and the result has no
// closing zero.
char* KVO_CtoPstr(char* text) {
    if (!text) return text;
    const size_t n = CutAt(text, 255);
    std::memmove(text + 1, text, n);
    text[0] = static_cast<char>(n);
    return text;
}

char* KVO_PtoCstr(char* text) {
    if (!text) return text;
    // Read as unsigned, so lengths from 128 to 255 do not turn negative.
    const size_t n = static_cast<unsigned char>(text[0]);
    std::memmove(text, text + 1, n);
    text[n] = 0;
    return text;
}

// dst needs room for up to 256 bytes: 255 of text and the closing zero, which KVO_CtoPstr replaces
// by the length byte in front.
char* ctop(const char* src, char* dst) {
    if (!dst) return dst;
    const size_t n = CutAt(src ? src : "", 255);
    std::memcpy(dst, src ? src : "", n);
    dst[n] = 0;
    return KVO_CtoPstr(dst);
}

// Swaps '(' and '/' for '~' and '|', or back when restore is set: "1/2 (a)" becomes "1|2 ~a)".
// Returns 1 when at least one character changed.
short ReplaceMetaChars(char* text, short restore) {
    if (!text) return 0;
    short changed = 0;
    for (char* p = text; *p; ++p) {
        if (!restore) {
            if (*p == '(')
                *p = '~', changed = 1;
            else if (*p == '/')
                *p = '|', changed = 1;
        } else {
            if (*p == '~')
                *p = '(', changed = 1;
            else if (*p == '|')
                *p = '/', changed = 1;
        }
    }
    return changed;
}

short GetMenuId(uint32_t* outMenu, const char* title) {
    Layer& l = L();
    // The next id of the band that no live menu holds: a menu is looked up by its id, so two
    // live menus of one id would answer for each other.
    int id = l.nextMenuId;
    for (int tries = 0; tries <= kDropDownMenuIdLast - kDropDownMenuIdFirst; ++tries) {
        if (id < kDropDownMenuIdFirst || id > kDropDownMenuIdLast) id = kDropDownMenuIdFirst;
        if (!SYS_MenuOfId(static_cast<short>(id))) break;
        ++id;
    }
    const uint32_t menu = SYS_NewMenu(static_cast<short>(id), Stripped(title).c_str());
    if (outMenu) *outMenu = menu;
    // The next search starts after the id just given, so the id of a menu destroyed meanwhile is
    // not handed out again at once.
    l.nextMenuId = static_cast<short>(id == kDropDownMenuIdLast ? kDropDownMenuIdFirst : id + 1);
    return static_cast<short>(id);
}

// Menus still alive keep their ids; GetMenuId steps over them when it starts from the front again.
void SYS_ResetMenuIds() {
    L().nextMenuId = kDropDownMenuIdFirst;
}

void SYS_SetMonitorCount(short count) {
    L().monitors = count;
}

// A count set by SYS_SetMonitorCount wins while it is above 0; 0 returns to what the screen
// reports.
short SYSDLG_Monitors() {
    return L().monitors > 0 ? L().monitors : SYS_GetNumMontiors();
}

// ---- Calls with no effect

short SYS_ForceZOrderTop(uint32_t) {
    return 1;
}
short SYS_ForceZOrderBottom(uint32_t) {
    return 1;
}
// Hands the number back as the bitmap, so nothing is loaded and the two calls below have nothing
// to free.
long SYS_LoadBitmap(long x) {
    return x;
}
void SYS_FreeBitmap(long) {}
void SYS_DestroyBitmap(long) {}
short SYS_GetTPWindowPtr(short) {
    return 0;
}
short SYS_GetTPWinId(WindowRef) {
    return 0;
}
