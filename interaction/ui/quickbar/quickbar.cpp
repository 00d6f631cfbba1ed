// The quick bar's fields, layout, focus and edited entity, and its typed values: what a tool
// loads, how each field type is shown and read back, and Return handing every field to the
// tool's callback.
#include "interaction/ui/quickbar/quickbar.h"

#include "display/windows/window.h"
#include "foundation/base/entedithooks.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/textformat/strformat.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/expeval/expeval.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Holds the values a tool asks for in a row of labelled boxes in the status window and hands them
// back to the tool as strings. Load fills the fields, Activate connects the tool's callback and
// shows them, and ReturnKey reads each one back, converts it and calls the callback. Lengths sit
// in the fields in display units, and points and vectors in work plane coordinates when cplMode is
// 2, so loading and reading back must mirror each other. The typed, editing and changedField marks
// tell what the user touched in between. Lower layers reach the one bar in gQBar through hooks and
// the QBAR functions at the end.
QuickBarClass* gQBar = nullptr;
// Raised by a click in a field or by typing, and lowered by Activate and ReturnKey. CheckMDUpdates
// acts only while it is up.
short updateFieldsFlag = 0;
// When set, it picks from the work plane menu instead of the menu's own Manage, and returns the
// chosen item's number.
short (*QBAR_planeMenuChooser)(kvoPopupMenu& menu) = nullptr;

namespace {

// The edit base plus a field's index also serves as the box id of a field that has no real box;
// GetCurrentEdit returns it and HandleEdit accepts it.
constexpr short kLabelBase = 10000, kEditBase = 10500;
constexpr unsigned kPlaneMenu = 36;
// Where the groove under the bar starts: the status window's layer buttons end there.
constexpr short kGrooveLeft = 300;
// The icon band's pictures: coordinate modes and the link state.
constexpr int32_t kWorldModePicture = -6315, kPlaneModePicture = -6316, kLinksPicture = -6317,
                  kLinksDuePicture = -6318;

// These types are converted between model and display units on the way in and out; 13 is the
// highest type the bar accepts.
bool LengthType(unsigned char t) {
    return t >= QB_POINT_X && t <= 13;
}

bool NumberType(unsigned char t) {
    return t == QB_NUMBER || LengthType(t);
}

void CommaToPoint(char* text) {
    for (char* c = text; c && *c; ++c)
        if (*c == ',') *c = '.';
}

short Unit() {
    return -1;
}

} // namespace

// Writes a value as its field type shows it, or with full set so that it reads back as the same
// double. An integer field drops the fraction, so 3.9 becomes 3, and a text field gives an empty
// string. With point set, commas in number and length fields become decimal points, so strtod and
// sscanf can read the result.
char* qbar_FormatStr(char* out, int size, double v, unsigned char type, short full, short point) {
    if (!out || size < 2) return out;
    out[0] = '\0';
    if (type == QB_TEXT) return out;
    if (type == QB_INTEGER) {
        std::snprintf(out, size_t(size), "%ld", static_cast<long>(v));
    } else if (type == QB_ANGLE && !full && !(prefs && prefs->m_units->QryDisplayDecimalAngles())) {
        STR_FormatAngle(v, 6, out, static_cast<short>(size));
    } else if (full) {
        // Every digit a double holds, without trailing zeros.
        std::snprintf(out, size_t(size), "%.17g", v);
        double back = std::strtod(out, nullptr);
        // Takes the shortest of 15, 16 or 17 digits that reads back unchanged: 0.1 is first
        // written as 0.10000000000000001, then replaced by 0.1, because 15 digits already give the
        // same double.
        for (int digits = 15; digits <= 17; ++digits) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*g", digits, v);
            back = std::strtod(shorter, nullptr);
            if (back == v) {
                std::snprintf(out, size_t(size), "%s", shorter);
                break;
            }
        }
    } else {
        STR_Format(v, out, static_cast<short>(size), 1, 0);
    }
    if (point && NumberType(type)) CommaToPoint(out);
    return out;
}

// ---- The object and its controls

void SetCplModeOfBar(unsigned char mode, short redraw) {
    if (gQBar) gQBar->SetCplMode(mode, redraw);
}

// The hooks look up gQBar at each call, so they may stay installed after the bar is deleted; they
// then do nothing, or return 0.
static void InstallQuickBarHooks() {
    QuickBarHooks& h = quickBarHooks;
    h.load = [](unsigned char count, char labels[][255], double const* values,
                unsigned char const* types) {
        if (gQBar) gQBar->Load(count, labels, values, types);
    };
    h.activate = [](QBAR_Callback cb, const int* disabled, int n, short md) {
        QBAR_Activate(cb, disabled, n, md);
    };
    h.enableDeSelect = [](short on) {
        if (gQBar) gQBar->deSelect = on;
    };
    h.showFields = [](EntData* e, short) {
        if (gQBar) gQBar->entity = e;
    };
    h.draw = [](short full) {
        if (gQBar) gQBar->Draw(full);
    };
    h.setValue = [](short field, double value) {
        if (gQBar) gQBar->SetValue(field, value);
    };
    h.chkCplModeXY = [](short x, short y, short window) -> short {
        return gQBar ? gQBar->ChkCplModeXY(x, y, window) : 0;
    };
}

QuickBarClass::QuickBarClass() {
    // Making a plane current sets the bar's coordinate mode.
    CPServices services = CP_Services();
    // Only this one entry is replaced in the fetched set, so the other plane services go back as
    // they were.
    services.setCplMode = SetCplModeOfBar;
    CP_SetServices(services);
    // The lower layers reach the bar through its hooks; each call checks for a bar.
    InstallQuickBarHooks();
    windowId = StatusWindowId;
    // Without a status window the object still works, with no boxes: values live in texts, and
    // every function that touches a box checks its handle or window first where it can be reached
    // by a load.
    if (StatusWindowId < 0) return;
    kvoWindowClass* status = nullptr;
    // The bar ends 22 pixels short of the window's right edge, so that its right scroll button
    // is inside the window and clear of the corner the window keeps for itself.
    if (WINDOW_IdToClass(StatusWindowId, &status) && status)
        width = static_cast<short>(status->right - status->left - 22 - left);
    for (int i = 0; i < kFields; ++i) {
        labels[i] = SYS_CreateStaticText(StatusWindowId, 0, left, top + 7, 14, 15);
        edits[i] = SYS_CreateEditText(StatusWindowId, 0, left, top + 2, 65, 20);
        SYS_ShowEditBox(labels[i], 0, kLabelBase);
        SYS_ShowEditBox(edits[i], 0, kEditBase);
    }
    char none[1] = "";
    leftButton = SYS_CreateButton(StatusWindowId, 0, left, top + 2, height / 2, height - 1, none);
    rightButton = SYS_CreateButton(StatusWindowId, 0, left + width - height / 2 - 2, top + 2,
                                   height / 2, height - 1, none);
    SYS_ShowEditBox(leftButton, 0, kBoxArrowLeft);
    SYS_ShowEditBox(rightButton, 0, kBoxArrowRight);
    // Hands the current window back to the drawing after the boxes are made.
    WINDOW_SetCurrentWindow(globals ? globals->m_curWindow : -1, 0);
}

QuickBarClass::~QuickBarClass() {
    for (int i = 0; i < kFields; ++i) {
        if (labels[i]) SYS_DestroyEditText(labels[i]);
        if (edits[i]) SYS_DestroyEditText(edits[i]);
    }
    if (leftButton) SYS_DestroyEditText(leftButton);
    if (rightButton) SYS_DestroyEditText(rightButton);
    if (SYS_QuickBar() == this) SYS_SetQuickBar(nullptr);
    if (gQBar == this) gQBar = nullptr;
    // The plane service is taken out only when no bar is left, so deleting a bar that is not gQBar
    // does not cut off the one in use.
    if (!gQBar) {
        CPServices services = CP_Services();
        services.setCplMode = nullptr;
        CP_SetServices(services);
    }
}

// Pixels from the bar's start to field i, counted from the first field scrolled into view. A label
// 20 wide and a box 65 wide put the next field at 95, with the gap of 10. Fields scrolled off to
// the left get -1000, which takes them out of the window.
short QuickBarClass::Offset(short i, short) const {
    if (i < firstField) return -1000;
    short x = 0;
    for (short j = firstField; j < i; ++j)
        x = static_cast<short>(x + labelWidths[j] + editWidths[j] + 10);
    return x;
}

// Space kept at the left for the scroll button: 12 pixels while fields are hidden on either side,
// otherwise none.
short QuickBarClass::ScrollRoom() const {
    if (!active) return 0;
    return firstField > 0 || !LastShown() ? 12 : 0;
}

bool QuickBarClass::Lays(short i, short room) const {
    if (i < firstField || i >= fieldCount) return false;
    if (width <= 0) return true; // no status window: every loaded field counts as shown
    const short x = static_cast<short>(left + Offset(i, room) + room + labelWidths[i] + 1);
    return x > 0 && x + editWidths[i] < width - height;
}

// Which fields fit depends on the room for the scroll button, and that room depends on whether
// they all fit. The first pass tries without it; if the last field drops out, the second pass
// shifts all of them by 12 pixels and tests again. ScrollRoom reads active, so active must be up
// to date before this is called.
void QuickBarClass::Place() {
    short room = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (short i = 0; i < kFields; ++i)
            shown[i] = Lays(i, room) ? 1 : 0;
        room = ScrollRoom();
    }
    for (short i = 0; i < kFields; ++i) {
        // A field that does not fit is moved 4000 pixels to the right rather than hidden.
        const short x = static_cast<short>(left + Offset(i, room) + room + (shown[i] ? 0 : 4000));
        if (labels[i]) SYS_MoveBox(labels[i], x, static_cast<short>(top + 7), kLabelBase);
        if (edits[i])
            SYS_MoveBox(edits[i], static_cast<short>(x + labelWidths[i] + 1),
                        static_cast<short>(top + 2), kEditBase);
    }
}

// With a callback, shows and unlocks the loaded fields from the first one on; without one, empties
// and hides the bar. Typed marks survive when the same callback is activated again, which is what
// SetCplMode does when it changes the coordinate mode.
void QuickBarClass::Activate(QBAR_Callback cb, const int* disabled, int n) {
    updateFieldsFlag = 0;
    // Another tool or step: what was typed for the last one is not kept.
    if (cb != callback)
        for (short& t : typed)
            t = 0;
    // Set before Place, which needs it to work out the scroll room.
    active = cb ? 1 : 0;
    callback = cb;
    if (cb) {
        firstField = 0;
        Place();
        for (short i = 0; i < kFields; ++i) {
            locked[i] = 0;
            // A field is locked when its index appears in the tool's list. Fields past fieldCount
            // are left unlocked, since they are hidden below anyway.
            for (int k = 0; k < n && disabled && i < fieldCount; ++k)
                locked[i] = locked[i] || disabled[k] == i;
        }
        for (short i = 0; i < kFields; ++i) {
            const bool inRange = i < fieldCount;
            if (!inRange) {
                if (labels[i]) SYS_ShowEditBox(labels[i], 0, kLabelBase);
                if (edits[i]) {
                    SYS_ShowEditBox(edits[i], 0, kEditBase);
                    SYS_ActivateEditBox(edits[i], 0);
                }
                continue;
            }
            if (!shown[i]) continue;
            if (labels[i]) SYS_ShowEditBox(labels[i], 1, kLabelBase);
            if (edits[i]) {
                SYS_ShowEditBox(edits[i], 1, kEditBase);
                SYS_ActivateEditBox(edits[i], locked[i] ? 0 : 1);
            }
        }
        const bool scrolls = ScrollRoom() > 0;
        EnableScrollButtons();
        if (leftButton) SYS_ShowEditBox(leftButton, scrolls ? 1 : 0, kBoxArrowLeft);
        if (rightButton) SYS_ShowEditBox(rightButton, scrolls ? 1 : 0, kBoxArrowRight);
    } else {
        // The field types are left as they are, so entries past fieldCount can be left over from
        // an earlier tool; code that looks ahead must check fieldCount.
        firstField = fieldCount = curField = 0;
        entity = nullptr;
        for (short i = 0; i < kFields; ++i) {
            locked[i] = 0;
            values[i] = 0;
            texts[i][0] = '\0';
            shown[i] = 0;
            editing[i] = 0;
            SetLabel(i, "");
            if (labels[i]) SYS_ShowEditBox(labels[i], 0, kLabelBase);
            if (edits[i]) {
                SYS_ShowEditBox(edits[i], 0, kEditBase);
                SYS_ActivateEditBox(edits[i], 0);
            }
        }
        EnableButton(leftButton, 0);
        EnableButton(rightButton, 0);
        if (leftButton) SYS_ShowEditBox(leftButton, 0, kBoxArrowLeft);
        if (rightButton) SYS_ShowEditBox(rightButton, 0, kBoxArrowRight);
    }
    if (curField < kFields && shown[curField]) HiliteLabel(curField, 1);
    Draw(1);
}

void QuickBarClass::Draw(short full) {
    if (windowId < 0) return;
    // Remembered so that the last line can give the current window back; a redraw may come in the
    // middle of other drawing.
    const short current = globals ? globals->m_curWindow : -1;
    WINDOW_SetCurrentWindow(windowId, 0);
    G2D_pendrawmode(1, 1, 1);
    // The bar's band is painted afresh (the icons' part alone unless full): a reload or a
    // scroll moves, narrows or drops fields, and nothing a field showed at its old place may
    // stay behind.
    if (width > 0) {
        G2D_setRGBcolor(RGB8(192, 192, 192));
        G2D_rect(2, 0, top, static_cast<short>(full ? left + width : left),
                 static_cast<short>(top + height + 2), 0);
    }
    G2D_setRGBcolor(RGB8(0, 0, 0));
    if (full) {
        for (short i = firstField; i < fieldCount; ++i) {
            if (!shown[i]) continue;
            if (labels[i]) SYS_ShowEditBox(labels[i], 1, kLabelBase);
            if (edits[i]) SYS_ShowEditBox(edits[i], 1, kEditBase);
        }
        if (active && ScrollRoom() > 0) {
            if (leftButton) SYS_ShowEditBox(leftButton, 1, kBoxArrowLeft);
            if (rightButton) SYS_ShowEditBox(rightButton, 1, kBoxArrowRight);
        }
        WINDOW_SetCurrentWindow(windowId, 0);
    }
    const short iconTop = static_cast<short>(top + 1),
                iconBottom = static_cast<short>(top + height - 1);
    // The two icons fill x 0 to 21 and 22 to left - 1. ChkCplModeXY tests clicks against the same
    // places, so the numbers must change together.
    G2D_drawpicture(1, 0, iconTop, 21, iconBottom,
                    LINK_UpdateNeeded(nullptr) ? kLinksDuePicture : kLinksPicture, 1);
    G2D_drawpicture(1, 22, iconTop, static_cast<short>(left - 1), iconBottom,
                    cplMode == 2 ? kPlaneModePicture : kWorldModePicture, 1);
    // The groove under the bar, right of the status window's layer buttons.
    if (width > 0) {
        RGB8 shade;
        const short y = static_cast<short>(top + height + 2),
                    right = static_cast<short>(left + width);
        G2D_setRGBcolor(*G2D_GetShadeColor(0, &shade));
        G2D_line2d(kGrooveLeft, y, right, y);
        G2D_setRGBcolor(*G2D_GetShadeColor(1, &shade));
        G2D_line2d(kGrooveLeft, static_cast<short>(y + 1), right, static_cast<short>(y + 1));
        G2D_setRGBcolor(RGB8(0, 0, 0));
    }
    WINDOW_SetCurrentWindow(current, 0);
}

void QuickBarClass::SetLabel(short i, const char* text) {
    if (i < 0 || i >= kFields) return;
    const char* t = text ? text : "";
    // Six pixels a character plus 2, but at least 14: a one-letter label gets 14, one of six
    // letters 38. The width is kept even when there is no box, because Offset adds up these
    // widths.
    short w = static_cast<short>(std::strlen(t) * 6 + 2); // the prompt font at size 10
    if (w < 14) w = 14;
    labelWidths[i] = w;
    if (labels[i]) {
        SYS_SetEditBox(labels[i], t, kLabelBase);
        SYS_ResizeLabel(labels[i], w);
    }
}

// An empty bar counts as fully shown, so it never asks for scroll buttons.
bool QuickBarClass::LastShown() const {
    return fieldCount == 0 || shown[fieldCount - 1];
}

void QuickBarClass::EnableButton(long button, short on) {
    if (button) SYS_ActivateEditBox(button, on);
}

void QuickBarClass::EnableScrollButtons() {
    EnableButton(leftButton, firstField > 0 ? 1 : 0);
    EnableButton(rightButton, LastShown() ? 0 : 1);
}

// Moves the row by one field. At either end it only disables the button and leaves the fields
// where they are. The right end is reached as soon as the last field is in view, even if
// firstField could still grow.
void QuickBarClass::Scroll(short toLeft) {
    if (toLeft) {
        if (firstField == 0) {
            EnableButton(leftButton, 0);
            SYS_ShowEditBox(leftButton, 1, kBoxArrowLeft);
            return;
        }
        --firstField;
    } else {
        if (firstField + 1 >= fieldCount || LastShown()) {
            EnableButton(rightButton, 0);
            SYS_ShowEditBox(rightButton, 1, kBoxArrowRight);
            return;
        }
        ++firstField;
    }
    Place();
    EnableScrollButtons();
    Draw(1);
}

// ---- Hit test and focus

long QuickBarClass::MacTextEdit(short x, short y, short* kind) {
    if (kind) *kind = 0;
    if (y <= top) return 0;
    for (short i = firstField; i < fieldCount; ++i) {
        if (!shown[i]) continue;
        if (labels[i] && SYS_PtInTextEdit(labels[i], x, y)) {
            if (kind) *kind = kBoxLabel;
            return labels[i];
        }
        if (edits[i] && SYS_PtInTextEdit(edits[i], x, y)) {
            if (locked[i]) return -1; // on the bar, but in no box that takes a click
            if (kind) *kind = kBoxField;
            if (active) {
                changedField = static_cast<unsigned char>(i);
                updateFieldsFlag = 1;
            }
            return edits[i];
        }
    }
    if (leftButton && SYS_PtInTextEdit(leftButton, x, y)) {
        if (kind) *kind = kBoxArrowLeft;
        return leftButton;
    }
    if (rightButton && SYS_PtInTextEdit(rightButton, x, y)) {
        if (kind) *kind = kBoxArrowRight;
        return rightButton;
    }
    return y < top + height ? -1 : 0;
}

void QuickBarClass::HiliteLabel(short i, short on) {
    if (i >= 0 && i < kFields && labels[i]) SYS_HiliteEditBox(labels[i], on, kLabelBase);
}

void QuickBarClass::HiliteBox(short i, short on) {
    if (i >= 0 && i < kFields && edits[i]) SYS_HiliteEditBox(edits[i], on, kEditBase);
}

// Moves the edit to the next unlocked field, or backwards with Shift, wrapping at the ends. If no
// field is being edited, it opens the current field instead. The target may be scrolled out of
// view; it is then marked as edited but not highlighted.
void QuickBarClass::TabKey() {
    if (!active || fieldCount == 0) return;
    for (short i = 0; i < fieldCount; ++i) {
        if (!editing[i]) continue;
        editing[i] = 0;
        if (shown[i]) HiliteBox(i, 0);
        const bool back = globals && globals->m_shiftKey != 0;
        short next = i;
        // The next field that takes typing, wrapping; a disabled one is passed over.
        for (short k = 0; k < fieldCount; ++k) {
            // With three fields and the middle one locked, Tab goes from 0 past 1 to 2, and then
            // wraps to 0. The loop takes at most fieldCount steps, so if every field is locked it
            // ends back where it began.
            next = back ? (next == 0 ? fieldCount - 1 : next - 1) : (next + 1) % fieldCount;
            if (!locked[next]) break;
        }
        editing[next] = 1;
        if (shown[next]) HiliteBox(next, 1);
        return;
    }
    editing[curField] = 1;
    HiliteLabel(curField, 0);
    HiliteBox(curField, 1);
}

// Ends any edit and moves the label highlight to field i. An index out of range, such as -1, only
// ends the edit and leaves curField alone.
void QuickBarClass::SetCurrentField(short i) {
    for (short k = 0; k < kFields; ++k) {
        if (editing[k] && shown[k]) HiliteBox(k, 0);
        editing[k] = 0;
    }
    if (i < 0 || i >= kFields) return;
    HiliteLabel(curField, 0);
    curField = static_cast<unsigned char>(i);
    HiliteLabel(curField, 1);
}

// While a field is being edited, only the remembered current field changes, so a tool naming its
// next field does not take the edit away from the user. With no edit open it does all that
// SetCurrentField does.
void QuickBarClass::ChooseCurrentField(short i) {
    bool edited = false;
    for (short k = 0; k < fieldCount; ++k)
        edited = edited || editing[k];
    if (!edited || i < 0 || i >= kFields) return SetCurrentField(i);
    curField = static_cast<unsigned char>(i);
}

// Takes a label's handle, not an edit box's: a click on a label starts the edit in the field
// beside it. For a locked field it returns before touching the edit already open. A handle of -1
// ends the edit.
void QuickBarClass::SetCurrentEdit(long box) {
    if (box == -1) return SetCurrentField(-1);
    for (short j = firstField; j < fieldCount; ++j) {
        if (labels[j] != box) continue;
        if (locked[j]) return;
        for (short k = 0; k < kFields; ++k) {
            if (editing[k]) HiliteBox(k, 0);
            editing[k] = 0;
        }
        HiliteLabel(curField, 0);
        editing[j] = 1;
        HiliteBox(j, 1);
        return;
    }
}

// Takes an edit box's handle and marks that field as the one being edited. The old field's
// highlight goes only if it is a different box, so calling this again for the same box does not
// clear its highlight.
void QuickBarClass::SetHiliteEdit(long box) {
    HiliteLabel(curField, 0);
    short last = -1;
    for (short k = firstField; k < kFields; ++k) {
        if (editing[k]) last = k;
        editing[k] = 0;
    }
    for (short j = firstField; j < fieldCount; ++j)
        if (shown[j] && edits[j] == box) editing[j] = 1;
    if (last >= 0 && edits[last] != box) HiliteBox(last, 0);
}

// Gives the box being edited or, if fallback is set, the current field's box when none is. An
// inactive bar gives 0.
long QuickBarClass::GetCurrentEdit(short fallback) {
    if (!active) return 0;
    for (short k = 0; k < fieldCount; ++k)
        if (editing[k]) return edits[k] ? edits[k] : kEditBase + k;
    if (fallback) return edits[curField] ? edits[curField] : kEditBase + curField;
    return 0;
}

// Records typing in a box. The typed mark is what QBAR_FieldTyped later reports to the callback,
// and changedField becomes the field number the callback is given.
void QuickBarClass::HandleEdit(long box) {
    if (!active) return;
    for (short k = 0; k < fieldCount; ++k)
        if (edits[k] == box || kEditBase + k == box) {
            changedField = static_cast<unsigned char>(k);
            typed[k] = 1;
            updateFieldsFlag = 1;
        }
}

// ---- The edited entity

short QuickBarClass::Hilite(short on) {
    if (!entity) return on;
    if (on) {
        gSelect->SelectOne(entity, 1, 125, 1);
    } else if (deSelect) {
        gSelect->DeSelect(1);
        ENTSEL_NotifySelect(2);
        entity = nullptr;
    }
    return on;
}

void QuickBarClass::Hilite(EntData* e) {
    entity = e;
    Hilite(1);
}

// ---- Values

void QuickBarClass::ShowText(short i, const char* text) {
    std::snprintf(texts[i], sizeof texts[i], "%s", text ? text : "");
    if (edits[i]) SYS_SetEditBox(edits[i], texts[i], kEditBase);
}

// Where a box exists it holds the truth, since typing changes the box and not texts. The stored
// copy is read only for a field without one.
bool QuickBarClass::ReadText(short i, char* out, short size) {
    if (edits[i]) return SYS_GetEditBox(edits[i], out, size) >= 0;
    std::snprintf(out, size_t(size), "%s", texts[i]);
    return true;
}

// True when field i starts a complete X, Y, Z group. The test against fieldCount comes first
// because types beyond it may be left over from an earlier load.
bool QuickBarClass::Triple(short i, unsigned char first) const {
    return i + 2 < fieldCount && types[i] == first && types[i + 1] == first + 1 &&
           types[i + 2] == first + 2;
}

// Takes the tool's values in model units and coordinates and turns them into what the fields show.
// labelTexts holds count labels followed by the contents of the text fields, so the text of field
// i is at count + i. Missing types mean number fields, and missing values mean 0.
void QuickBarClass::Load(unsigned char count, char labelTexts[][255], double const* vals,
                         unsigned char const* typeList) {
    fieldCount = count < kFields ? count : kFields;
    for (short i = 0; i < fieldCount; ++i) {
        const unsigned char type = typeList ? typeList[i] : QB_NUMBER;
        // Box width depends only on text or not, so a field keeps its width and box size while its
        // type stays the same.
        if (type != types[i]) {
            editWidths[i] = type == QB_TEXT ? 97 : 65;
            if (edits[i]) SYS_ResizeEditBox(edits[i], editWidths[i]);
        }
        types[i] = type;
        SetLabel(i, labelTexts ? labelTexts[i] : "");
        values[i] = vals ? vals[i] : 0.0;
    }
    for (short i = 0; i < fieldCount;) {
        const bool point = Triple(i, QB_POINT_X), vector = Triple(i, QB_VECTOR_X);
        if (point || vector) {
            Pt3D v(values[i], values[i + 1], values[i + 2]), l = v;
            // Points and vectors go through different conversions, because a vector has a
            // direction but no position. ReturnKey applies the opposite pair under the same
            // condition.
            if (cplMode == 2 && cp) point ? cp->ModToLocal(v, l) : cp->ModToLocalVec(v, l);
            const double shownValues[3] = {l.x, l.y, l.z};
            for (short k = 0; k < 3; ++k)
                SetValue(static_cast<short>(i + k), UNIT_ConvertTo(shownValues[k], Unit()));
            i = static_cast<short>(i + 3);
            continue;
        }
        if (types[i] == QB_TEXT) {
            // The offset uses the tool's own count, not fieldCount, which may have been cut to the
            // bar's size.
            if (!Kept(i)) ShowText(i, labelTexts ? labelTexts[count + i] : "");
        } else if (LengthType(types[i])) {
            SetValue(i, UNIT_ConvertTo(values[i], Unit()));
        } else {
            SetValue(i, values[i]);
        }
        ++i;
    }
    // The labels may have changed width, so the row is laid out again, even when the bar is not
    // active yet.
    Place();
    if (active) Draw(1);
}

// Takes a value already in display units. The number is stored in any case, but text that is to be
// kept is not overwritten.
void QuickBarClass::SetValue(short i, double v) {
    if (i < 0 || i >= kFields) return;
    values[i] = v;
    if (Kept(i)) return;
    char text[128];
    qbar_FormatStr(text, sizeof text, v, types[i], 0, 0);
    ShowText(i, text);
}

short QuickBarClass::SetFieldType(short i, unsigned char type) {
    if (i < 0 || i >= fieldCount || type < 1 || type > 13) return 0;
    if (types[i] == type) return 1;
    if (types[i] == QB_TEXT) {
        char text[256];
        ReadText(i, text, sizeof text);
        // If the text does not start with a number, sscanf leaves the earlier value in place, and
        // that is what the field then shows.
        std::sscanf(text, "%lf", &values[i]);
    }
    types[i] = type;
    SetValue(i, values[i]);
    return 1;
}

// Keeps digits the display rounds away. If the field holds 12.3456789, shows 12.346 and reads back
// as 12.346, the result is 12.3456789; if 12.35 was typed, the result is 12.35. Both numbers are
// in display units.
double QuickBarClass::ValueChanged(short i, double v) {
    if (i < 0 || i >= kFields) return v;
    char text[128];
    qbar_FormatStr(text, sizeof text, values[i], types[i], 0, 1);
    double shownValue = 0;
    bool read = false;
    if (types[i] == QB_ANGLE)
        read = STR_ParseAngle(text, shownValue, nullptr, nullptr, nullptr) != 0;
    else
        read = std::sscanf(text, "%lf", &shownValue) == 1;
    return read && std::fabs(shownValue - v) <= 1e-8 ? values[i] : v;
}

// Reads field i into out, which must have room for 255 bytes. Text is copied; other types end up
// as plain numbers with a decimal point, lengths in model units. Returns 0 after an alert when the
// entry cannot be read, and 0 without an alert for a bad index, a bad type or a text that is too
// long.
short QuickBarClass::GetValue(short i, char* out) {
    if (!out || i < 0 || i >= kFields || types[i] < 1 || types[i] > 13) return 0;
    out[0] = '\0';
    char text[256];
    if (!ReadText(i, text, sizeof text)) return 0;
    const unsigned char type = types[i];
    if (type == QB_TEXT) {
        // A text the caller's 255 bytes cannot hold fails the read rather than lose its end.
        return std::snprintf(out, 255, "%s", text) < 255 ? 1 : 0;
    }
    if (type == QB_ANGLE) {
        double angle = 0;
        if (!STR_ParseAngle(text, angle, nullptr, nullptr, nullptr)) {
            SYS_AlertDialog(1, SS_Text(kStr5169_AngleCannotBeRead).c_str(),
                            SS_Text(kStr948_InvalidValue).c_str());
            return 0;
        }
        // Formatted as a number rather than an angle, so the tool gets plain digits whatever angle
        // notation the user typed.
        qbar_FormatStr(out, 255, ValueChanged(i, angle), QB_NUMBER, 1, 1);
        return 1;
    }
    CommaToPoint(text);
    const char* rest = nullptr;
    double v = 0;
    // Any expression is accepted, so 2+3 gives 5. Trailing spaces are skipped; anything else left
    // over makes the entry fail, and the message shows where reading stopped.
    const short ok = EXPEVAL_Expression(text, &rest, &v, false);
    while (rest && *rest == ' ')
        ++rest;
    if (!ok || (rest && *rest)) {
        char message[700];
        std::snprintf(message, sizeof message, "%s%c%s%c%cat%c%s",
                      SS_Text(kStr949_ValueCannotBeRead).c_str(), 13, text, 13, 13, 13,
                      rest ? rest : "");
        SYS_AlertDialog(1, message, SS_Text(kStr948_InvalidValue).c_str());
        return 0;
    }
    // Must come before the unit conversion, because the stored value it compares with is in
    // display units.
    v = ValueChanged(i, v);
    if (LengthType(type)) v = UNIT_ConvertFrom(v, Unit());
    qbar_FormatStr(out, 255, v, type, 1, 1);
    return 1;
}

// A result of 0 can be the real value, a text or integer field, or an entry that failed to read;
// callers that must tell them apart need the string form.
double QuickBarClass::GetValue(short i) {
    char out[255];
    if (i < 0 || i >= kFields || types[i] == QB_TEXT || types[i] == QB_INTEGER) return 0;
    if (!GetValue(i, out)) return 0;
    return std::strtod(out, nullptr);
}

// Hands the fields to the tool's callback, but only if every one could be read; a failure has
// already shown its alert, and the callback is not called. Either way the edit ends and the
// changed flag is lowered. A how of 0 also ends the highlight of the edited entity, while
// CheckMDUpdates passes 1 and keeps it.
void QuickBarClass::ReturnKey(short how) {
    if (!active) return;
    char strings[kFields][255] = {};
    bool failed = false;
    short i = 0;
    // A type outside 1 to 13 ends the reading, and the strings after it stay empty.
    while (i < fieldCount && types[i] >= 1 && types[i] <= 13 && !failed) {
        const bool point = Triple(i, QB_POINT_X), vector = Triple(i, QB_VECTOR_X);
        if (point || vector) {
            Pt3D l;
            char z[255], y[255], x[255];
            // The three are read from Z back to X and stop at the first failure, so the user gets
            // one alert and not three.
            failed = !GetValue(static_cast<short>(i + 2), z) ||
                     !GetValue(static_cast<short>(i + 1), y) || !GetValue(i, x);
            if (failed) break;
            l = Pt3D(std::strtod(x, nullptr), std::strtod(y, nullptr), std::strtod(z, nullptr));
            Pt3D m = l;
            // Turns the coordinates back into model coordinates, the opposite of Load. It needs
            // all three at once, which is why a group is read as a whole.
            if (cplMode == 2 && cp) point ? cp->LocalToMod(l, m) : cp->LocalToModVec(l, m);
            const double c[3] = {m.x, m.y, m.z};
            for (short k = 0; k < 3; ++k)
                qbar_FormatStr(strings[i + k], 255, c[k], point ? QB_POINT_Z : QB_VECTOR_Z, 1, 1);
            i = static_cast<short>(i + 3);
            continue;
        }
        if (types[i] == QB_POINT_X || types[i] == QB_VECTOR_X) {
            // A point or vector needs all three of its fields.
            SYS_AlertDialog(1, SS_Text(kStr949_ValueCannotBeRead).c_str(),
                            SS_Text(kStr948_InvalidValue).c_str());
            failed = true;
            break;
        }
        failed = !GetValue(i, strings[i]);
        ++i;
    }
    // Typing ends here: the callback's reload shows the tool's values again.
    for (short k = 0; k < kFields; ++k) {
        // Copied before clearing so that the callback can still ask which fields were typed. The
        // copy is wiped straight after the call, so QBAR_FieldTyped gives nonzero only while the
        // callback runs.
        typedAtReturn[k] = typed[k];
        typed[k] = 0;
    }
    if (!failed && callback) callback(strings, types, changedField, how);
    for (short& t : typedAtReturn)
        t = 0;
    for (short k = 0; k < kFields; ++k) {
        if (editing[k]) HiliteBox(k, 0);
        editing[k] = 0;
    }
    if (shown[curField]) HiliteLabel(curField, 1);
    // The cast picks the overload that takes a short; a bare 0 could equally be a null entity
    // pointer, and the call would be ambiguous.
    if (how == 0) Hilite(short(0));
    updateFieldsFlag = 0;
    // The Edit Object palette shows what the values changed.
    DLG_EntEditUpdate(0);
}

// Applies a changed field without waiting for Return, for tools that asked for it through the md
// argument of QBAR_Activate.
void QuickBarClass::CheckMDUpdates() {
    if (!updateFieldsFlag || !mdUpdates) return;
    ReturnKey(1);
    updateFieldsFlag = 0;
    Draw(1);
}

// Modes 0 and 2 both give plane coordinates, stored as 2; any other mode gives world coordinates,
// stored as 1. Mode 0 also loads the dynamic plane into the current one. Returns the mode before
// the change; without a current plane nothing changes.
unsigned char QuickBarClass::SetCplMode(unsigned char mode, short redraw) {
    const unsigned char previous = cplMode;
    if (!cp) return previous;
    cplMode = mode == 0 || mode == 2 ? 2 : 1;
    if (mode == 0) {
        if (CPClass* dynamic = qbar_FindDynWorkPln(1)) {
            dynamic->CopyData(cp);
            // The id is copied as well, because the plane menu puts its check mark by comparing
            // ids.
            cp->m_flags.entityId = dynamic->m_flags.entityId;
            cp->m_flags.SetSubType(dynamic->Kind());
        }
    }
    cp->set_viewcp();
    if (redraw && curview) curview->Change(1);
    // With no tool connected this takes the branch that empties the bar; otherwise it shows the
    // fields again and redraws the mode icon.
    Activate(callback);
    return previous;
}

// Handles a press on the two icons: the left one regenerates links, the right one opens the work
// plane menu. Returns 1 when the press was on an icon, even if no menu could be opened, and 0 when
// it belongs to something else.
short QuickBarClass::ChkCplModeXY(short x, short y, short) {
    if (!(y > top && y < top + height)) return 0;
    if (x >= 1 && x <= 21) {
        if (!LINKUIO_RegenAll(1))
            SYS_AlertDialog(1, SS_Text(kStr868_SomeLinksCouldNot).c_str(),
                            SS_Text(kStr869_Regenerate).c_str());
        Draw(1);
        return 1;
    }
    if (x < 23 || x >= left) return 0;
    if (thelist && cp) {
        kvoPopupMenu menu(kPlaneMenu);
        std::vector<CPClass*> planes; // parallel to the items; separators hold null
        auto add = [&](CPClass* plane) {
            const char* name = plane->StoredName() ? plane->StoredName() : "";
            menu.AddItem(static_cast<unsigned>(planes.size() + 1), name);
            planes.push_back(plane);
            // The world plane is recognised by its kind, the others by their entity id.
            const bool current = plane->Kind() == CP_KIND_WORLD
                                     ? cp->Kind() == CP_KIND_WORLD
                                     : plane->m_flags.entityId == cp->m_flags.entityId;
            menu.CheckItem(static_cast<int>(planes.size()), current);
        };
        auto separate = [&] {
            // A separator takes a slot too, so that an item's number is always its place in planes
            // plus 1.
            menu.AddSeparator(0);
            planes.push_back(nullptr);
        };
        if (CPClass* world =
                qbar_FindAnyWorkPln(SS_Text(kStr4667_WorldPlane).c_str(), CP_KIND_WORLD, 0, 1))
            add(world);
        // The world plane is requested with create set to 1, the dynamic one with 0, so the
        // dynamic plane is listed only if one is found.
        if (CPClass* dynamic = qbar_FindDynWorkPln(0)) add(dynamic);
        bool named = false;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            auto* plane = dynamic_cast<CPClass*>(el->Data());
            if (!plane || !plane->m_flags.IsType(ENT_CPLANE) || plane->Kind() != CP_KIND_NAMED)
                continue;
            // The separator goes in only before the first named plane, so a drawing without any
            // gets no empty section.
            if (!named) separate();
            named = true;
            add(plane);
        }
        separate();
        // With the world and dynamic planes, a separator, one named plane and a second separator
        // there are 5 slots, so the new plane item is 6 and the show or hide item 7.
        const unsigned newItem = static_cast<unsigned>(planes.size() + 1);
        menu.AddItem(newItem, SS_Text(kStr4662_NewWorkPlane).c_str());
        planes.push_back(nullptr);
        const unsigned showItem = newItem + 1;
        menu.AddItem(
            showItem,
            SS_Text(cp->DisplayCP() ? kStr1782_HideWorkPlane : kStr1781_ShowWorkPlane).c_str());
        planes.push_back(nullptr);

        short gx = x, gy = y;
        SYS_LocalToGlobal(windowId, &gx, &gy);
        // A result that matches no item, or falls on a null slot, changes nothing.
        const int chosen = QBAR_planeMenuChooser ? QBAR_planeMenuChooser(menu)
                                                 : menu.Manage(windowId, gx, gy, 0, nullptr);
        if (chosen == static_cast<int>(newItem))
            QBAR_NewPlaneFromCurrent();
        else if (chosen == static_cast<int>(showItem))
            CPUIO_Modify(18);
        else if (chosen >= 1 && chosen <= static_cast<int>(planes.size()) && planes[chosen - 1])
            CP_SetWorkPlane(planes[chosen - 1], 1);
    }
    // The menu took the release; nothing of the press is left for the drawing.
    SYS_SetMouseUp();
    return 1;
}

// ---- The procedural face

void QBAR_Activate(QBAR_Callback cb, const int* disabled, int n, short md) {
    if (!gQBar) return;
    gQBar->Activate(cb, disabled, n);
    // Set here and not in Activate, so the repeat activation in SetCplMode leaves the tool's
    // choice as it was.
    gQBar->mdUpdates = static_cast<unsigned char>(md);
}

short QBAR_SetFieldType(short i, unsigned char type) {
    return gQBar ? gQBar->SetFieldType(i, type) : 0;
}

void QBAR_SetCurrentEdit(short i) {
    if (gQBar) gQBar->ChooseCurrentField(i);
}

short QBAR_Hilite(short on) {
    return gQBar ? gQBar->Hilite(on) : on;
}

void QBAR_Hilite(EntData* e) {
    if (!gQBar) return;
    if (e)
        gQBar->Hilite(e);
    else
        gQBar->entity = nullptr; // a tool that ends forgets the entity, keeping the selection
}

short QBAR_FieldTyped(short i) {
    return gQBar && i >= 0 && i < QuickBarClass::kFields ? gQBar->typedAtReturn[i] : short(0);
}

// With onlyValid set, an entity whose CheckFlags gives 0 is reported as none, but the bar goes on
// remembering it.
EntData* QBAR_ModifyEnt(short onlyValid) {
    if (!gQBar || !gQBar->entity) return nullptr;
    if (onlyValid && !gQBar->entity->CheckFlags()) return nullptr;
    return gQBar->entity;
}

// Lets the user start typing a number without clicking a field first. A sign, a point or a digit
// is taken and 1 returned; other keys, and any key while the bar is inactive, return 0.
short QBAR_CheckStatusLine(char* key) {
    if (!gQBar || !key) return 0;
    const char k = *key;
    if (!(k == '+' || k == '-' || k == '.' || (k >= '0' && k <= '9'))) return 0;
    if (!gQBar->active) return 0; // the prompt line gets the key
    QuickBarClass& bar = *gQBar;
    // With no edit open, this opens the current field, and the loop below then finds it by its
    // editing mark.
    bar.TabKey();
    for (short i = 0; i < bar.fieldCount; ++i) {
        if (!bar.editing[i]) continue;
        const char text[2] = {k, '\0'};
        // The key replaces the whole text of the field rather than being added to it.
        std::snprintf(bar.texts[i], sizeof bar.texts[i], "%s", text);
        // The id here has to stay equal to kEditBase.
        if (bar.edits[i]) SYS_SetEditBox(bar.edits[i], text, 10500);
        // The same three marks that HandleEdit sets, so this first key counts as typing like those
        // that follow.
        bar.typed[i] = 1;
        bar.changedField = static_cast<unsigned char>(i);
        updateFieldsFlag = 1;
        break;
    }
    return 1;
}

void QBAR_UpdateStatusLine() {
    if (gQBar) gQBar->CheckMDUpdates();
}

CPClass* qbar_FindAnyWorkPln(const char* name, unsigned char subtype, long id, short create) {
    return cp_FindAnyWorkPln(name, subtype, id, create);
}

CPClass* qbar_FindDynWorkPln(short create) {
    return cp_FindDynWorkPln(create);
}

char* qbar_MakeWorkPlaneName() {
    return CP_MakeWorkPlaneName();
}

// Makes a named plane as a copy of the current one and switches to it. Returns null when there is
// no current plane, no free default name, or no plane could be had.
CPClass* QBAR_NewPlaneFromCurrent() {
    if (!cp) return nullptr;
    const char* name = qbar_MakeWorkPlaneName();
    if (!name) {
        // All default names are taken: finding "any plane" by an empty name would hand back an
        // existing named plane to overwrite.
        PROMPT_Message(1, 0, SS_Text(kStr4670_AllDefaultPlaneNames).c_str());
        return nullptr;
    }
    CPClass* plane = qbar_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 1);
    if (!plane) return nullptr;
    // Copied before the switch, while cp still refers to the plane being copied and so that the
    // new plane is complete when it becomes current.
    plane->CopyData(cp);
    CP_SetWorkPlane(plane, 1);
    return plane;
}
