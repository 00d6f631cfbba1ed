// The prompt bar: its window, field layout, drawing, clicks, keys and messages.
#include "interaction/ui/promptbar.h"

#include "display/windows/window.h"
#include "foundation/base/strutil.h"
#include "foundation/textformat/strformat.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/expeval/expeval.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/popupmenu.h"
#include "model/drafting/getstring.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_resdialogs.h"
#include "platform/system/sys_screen.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/btnface.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

// The window's screen rows, 41 apart. Everything drawn in the bar uses window coordinates instead,
// with top 0, as PROMPT_UpdateWindowSizes sets them.
constexpr short kBarTop = 20, kBarBottom = 61;
// The size of each help buffer including the end mark, so help is cut to 254 characters.
constexpr unsigned kHelpSize = 255;

// The bar's window repaints the bar and lays it out again when it grows.
class PromptWindowClass : public kvoWindowClass {
public:
    PromptWindowClass(short l, short t, short r, short b)
        : kvoWindowClass(kWinPrompt, l, t, r, b) {}
    void Update() override {
        kvoWindowClass::Update();
        // The id is compared because the window exists before PROMPT_CreateWindow has stored its
        // id. Drawing fills the whole bar, so the stored message has to be written again
        // afterwards.
        if (Prompt && id == PromptWindowId) {
            Prompt->Draw();
            Prompt->Message(5, nullptr);
        }
    }
    void Grow() override {
        kvoWindowClass::Grow();
        if (id == PromptWindowId) PROMPT_UpdateWindowSizes();
    }
    void Help(short h, short v) override {
        if (Prompt)
            Prompt->DoHelp(h, v);
        else
            kvoWindowClass::Help(h, v);
    }
};

RGB8 Shade(short n) {
    RGB8 c;
    G2D_GetShadeColor(n, &c);
    return c;
}

void HLine(const RGB8& c, short x1, short x2, short y) {
    G2D_setRGBcolor(c);
    G2D_line2d(x1, y, x2, y);
}

void VLine(const RGB8& c, short x, short y1, short y2) {
    G2D_setRGBcolor(c);
    G2D_line2d(x, y1, x, y2);
}

void Fill(const RGB8& c, short l, short t, short r, short b) {
    G2D_setRGBcolor(c);
    G2D_rect(2, l, t, r, b, 1);
}

void Write(short x, short y, const char* s) {
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_writes(x, y, s);
}

short Len(const char* s) {
    return static_cast<short>(std::strlen(s));
}

short CurrentDrawing() {
    const SysAppStateRefs* s = SYS_AppState();
    return s && s->curWindow ? *s->curWindow : -1;
}

bool Printing() {
    const SysAppStateRefs* s = SYS_AppState();
    return s && s->printing && *s->printing;
}

// Drawing goes to the bar's window; the current drawing window is current again afterwards.
class InBar {
public:
    // Use it in a block that ends before code that expects the drawing window: the switch back
    // happens in the destructor.
    InBar() {
        SYS_SetCurrentWindow(PromptWindowId, 1);
        SYS_SetFont(gPromptFont, 10, 0);
        G2D_pendrawmode(1, 1, 1);
    }
    ~InBar() {
        // The drawing window is looked up at the end, not remembered from the start, so a change
        // of drawing in between is respected. With none open the bar's window stays current.
        const short w = CurrentDrawing();
        if (w > 0) SYS_SetCurrentWindow(w, 1);
    }
    InBar(const InBar&) = delete;
    InBar& operator=(const InBar&) = delete;
};

// A field takes what was typed unless the entry was cancelled (Escape) or given up.
short EntryEnd(short key) {
    return key == 5 || key == 27 ? short(0) : key;
}

// The line editor's view of the drawing and of the palettes.
void InstallLineEditorHooks() {
    G2DLineEditorHooks h;
    h.toDrawing = [](short x, short y, double* p) {
        // False tells the editor that there is no view to convert with; the outputs are then
        // untouched.
        if (!curview) return false;
        curview->WinToMod(x, y, &p[0], &p[1], &p[2]);
        return true;
    };
    h.toWindow = [](const double* p, short* x, short* y) {
        if (!curview) return false;
        curview->ModToWin(Pt3D(p[0], p[1], p[2]), x, y);
        return true;
    };
    h.select = [](short window, short x, short y) { POPUP_Select(window, x, y); };
    h.moved = [](short x, short y) {
        // The location readout sets colours of its own, so the editor's colour is saved around it.
        G2D_pushRGBcolor(nullptr);
        PROMPT_UpdateLocation(1, x, y);
        G2D_popRGBcolor();
    };
    gLineEditorHooks = h;
}

void MessageHook(short kind, const char* text) {
    if (Prompt) Prompt->Message(kind, text);
}

// A nonzero result means the bar has used the input; 0 leaves it to the caller.
short InputHook(short button, char key) {
    if (!Prompt || PromptWindowId < 0) return 0;
    if (button) {
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
        // The click is taken from the last event in screen coordinates, tested against the bar's
        // rectangle with right and bottom excluded, and handed on relative to the window.
        const Point p = SYS_LastEventPosition();
        if (p.h < l || p.h >= r || p.v < t || p.v >= b) return 0;
        return Prompt->Select(PromptWindowId, static_cast<short>(p.h - l),
                              static_cast<short>(p.v - t));
    }
    // Tab (9) moves the marked field on. Other keys except '~' are offered to the marked field,
    // which accepts only digits and the point.
    if (key == 9) return Prompt->SetCurrentEdit();
    if (key != '~') return Prompt->EditString(key);
    return 0;
}

} // namespace

PromptMenuClass::PromptMenuClass() {
    for (char*& h : help)
        h = new char[kHelpSize]();
    for (int i = 0; i < kPromptFields; ++i) {
        minValue[i] = -100000;
        maxValue[i] = 100000;
    }
}

PromptMenuClass::~PromptMenuClass() {
    // The object owns the help buffers, one per field, from construction to here; Open and Remove
    // keep them.
    for (char*& h : help) {
        delete[] h;
        h = nullptr;
    }
}

// Starts a new set of fields: values, texts, groups, limits and active marks are reset, while
// labels, kinds and help stay until Add overwrites them. 255 in current means that no field is
// marked for typing.
void PromptMenuClass::Open() {
    for (int i = 0; i < kPromptFields; ++i) {
        value[i] = 0;
        text[i][0] = 0;
        group[i] = 0;
        minValue[i] = -100000;
        maxValue[i] = 100000;
        active[i] = 0;
    }
    count = 0;
    selected = 0;
    current = 255;
    messageX = 5;
}

// Fields are laid out from left to right, each starting where the field at index count - 1 ended.
// This needs them added as 0, 1, 2 and so on after Open; RemoveLast relies on the same order.
void PromptMenuClass::Add(unsigned char k, unsigned char i, unsigned char notifies, double v,
                          unsigned char g, const char* lbl, const char* helpText) {
    if (i >= kPromptFields) return;
    // The help text is copied, so the caller's string need not outlive the call.
    STR_NZCopy(help[i], helpText ? helpText : "", kHelpSize);
    notify[i] = notifies;
    short x1 = count > 0 && count - 1 < kPromptFields ? bounds[count - 1][1]
                                                      : static_cast<short>(left + 5);
    active[i] = 1;
    lastAdded = i;
    const char* l = lbl ? lbl : "";
    char cut[30];
    // Labels are cut to 29 characters, and the width is worked out from the cut text.
    STR_NZCopy(cut, l, sizeof cut);
    const short n = Len(cut);
    short width = 0;
    switch (k) {
    case kPromptText:
    case kPromptReadOnly:
        // Widths are estimated from the label length, not measured. A label of 5 characters gives
        // 6 * 5 + 60 = 90 for a text field, 52 for a check box and 86 for a number.
        width = static_cast<short>(6 * n + 60);
        break;
    case kPromptCheck:
        width = static_cast<short>(7 * n + 17);
        break;
    case kPromptNumber:
        width = static_cast<short>(7 * n + 51);
        break;
    case kPromptOption:
        width = 111;
        break;
    case kPromptMode:
        width = 35;
        // Neighbouring mode buttons overlap by 5 pixels: with the first at 5 to 40, the next runs
        // from 35 to 70.
        if (i > 0 && kind[i - 1] == kPromptMode && active[i - 1]) x1 = static_cast<short>(x1 - 5);
        break;
    default:
        return; // only marked active
    }
    bounds[i][0] = x1;
    bounds[i][1] = static_cast<short>(x1 + width);
    bounds[i][2] = static_cast<short>(top + 2);
    bounds[i][3] = static_cast<short>(k == kPromptMode ? top + 41 : bottom - 1);
    std::memcpy(label[i], cut, sizeof cut);
    value[i] = v;
    group[i] = g;
    kind[i] = k;
    // For an option field the group argument doubles as the menu kind that POPUPMENU_Popup builds.
    if (k == kPromptOption) optionMenu[i] = g;
    ++count;
}

// Call it after Open, which puts back -100000 to 100000. The limits are applied to typed numbers
// only; Add and Set store their value unchecked.
void PromptMenuClass::SetLimits(unsigned char i, double min, double max) {
    if (i >= kPromptFields) return;
    minValue[i] = min;
    maxValue[i] = max;
}

// Repaints the whole bar from the field arrays, so a caller changes the arrays first and then
// draws. It covers the message too, which is why several callers follow it with Message(5).
void PromptMenuClass::Draw() {
    if (PromptWindowId < 0) return;
    InBar port;
    Fill(promptBackGround, left, static_cast<short>(top + 2), right,
         static_cast<short>(bottom - 2));
    HLine(Shade(0), left, right, top);
    HLine(Shade(0), left, right, static_cast<short>(bottom - 1));
    HLine(Shade(1), left, right, static_cast<short>(top + 1));
    HLine(Shade(1), left, right, static_cast<short>(bottom - 2));
    bool drawn = false;
    for (int i = 0; i < kPromptFields; ++i) {
        if (!active[i]) continue;
        const short x1 = bounds[i][0], x2 = bounds[i][1], y1 = bounds[i][2], y2 = bounds[i][3];
        const short n = Len(label[i]);
        // A separator goes between fields: not before the first one drawn, and not before a mode
        // button.
        if (drawn && kind[i] != kPromptMode) {
            VLine(Shade(0), x1, static_cast<short>(y1 + 3), static_cast<short>(y2 - 5));
            VLine(Shade(1), static_cast<short>(x1 + 1), static_cast<short>(y1 + 3),
                  static_cast<short>(y2 - 5));
        }
        switch (kind[i]) {
        case kPromptText: {
            Write(static_cast<short>(x1 + 3), centerY, label[i]);
            // Places the text by a fixed 7 pixels per label character; a 5 character label puts it
            // at x1 + 35.
            const short tx = static_cast<short>(x1 + 7 * n);
            Write(tx, centerY, text[i]);
            G2D_setRGBcolor(RGB8{0, 0, 0});
            G2D_rect(5, static_cast<short>(tx - 2), static_cast<short>(centerY - 12),
                     static_cast<short>(x2 - 3), static_cast<short>(centerY + 2), 1);
            // The field chosen with Tab gets a second rectangle over its box as the mark.
            if (current == i)
                G2D_rect(3, static_cast<short>(tx - 2), static_cast<short>(centerY - 12),
                         static_cast<short>(x2 - 3), static_cast<short>(centerY + 2), 1);
            break;
        }
        case kPromptNumber: {
            Write(static_cast<short>(x1 + 3), centerY, label[i]);
            char number[64];
            STR_ConvertFloat(value[i], 8, 4, number);
            const short tx = static_cast<short>(x1 + 7 * n + 3);
            Write(tx, centerY, number);
            G2D_setRGBcolor(RGB8{0, 0, 0});
            G2D_rect(5, tx, static_cast<short>(centerY - 12), static_cast<short>(x2 - 3),
                     static_cast<short>(centerY + 2), 1);
            if (current == i)
                G2D_rect(3, tx, static_cast<short>(centerY - 12), static_cast<short>(x2 - 3),
                         static_cast<short>(centerY + 2), 1);
            break;
        }
        case kPromptCheck: {
            Write(static_cast<short>(x1 + 25), static_cast<short>(centerY + 2), label[i]);
            const short bx1 = static_cast<short>(x1 + 10), by1 = static_cast<short>(centerY - 10);
            const short bx2 = static_cast<short>(x1 + 22), by2 = static_cast<short>(centerY + 4);
            G2D_setRGBcolor(RGB8{0, 0, 0});
            G2D_rect(5, bx1, by1, bx2, by2, 1);
            // Only exactly 1 counts as checked and draws the two diagonals.
            if (value[i] == 1) {
                G2D_line2d(bx1, by1, static_cast<short>(bx2 - 1), static_cast<short>(by2 - 1));
                G2D_line2d(bx1, static_cast<short>(by2 - 1), static_cast<short>(bx2 - 1), by1);
            }
            break;
        }
        case kPromptOption: {
            POPUP_DrawButton(static_cast<short>(x1 + 6), static_cast<short>(y1 + 10),
                             static_cast<short>(x2 - 9), static_cast<short>(y1 + 30), 2);
            double v = value[i];
            // Written as a negated test so that NaN becomes 0 along with negative values. With the
            // upper limit on the next line this keeps the conversion to unsigned defined.
            if (!(v >= 0)) v = 0;
            if (v > 4294967295.0) v = 4294967295.0;
            unsigned item = static_cast<unsigned>(v);
            char itemLabel[64] = {};
            // A negative kind only looks up the text of the stored item, so nothing pops up while
            // drawing. The label comes back cut to 59 characters.
            POPUPMENU_Popup(-static_cast<int>(optionMenu[i]), 0, 0, &item, itemLabel, 60);
            // The font is selected again after the menu has been built, so the label is written in
            // the bar's own font.
            SYS_SetFont(gPromptFont, 10, 0);
            Write(static_cast<short>(x1 + 9), static_cast<short>(y1 + 26), itemLabel);
            break;
        }
        case kPromptReadOnly:
            Write(static_cast<short>(x1 + 3), centerY, label[i]);
            Write(static_cast<short>(x1 + 7 * n), centerY, text[i]);
            break;
        case kPromptMode: {
            // A mode button keeps its picture number in value. The sign stored there doesn't
            // matter, as the picture call gets the negated absolute value.
            const short id = static_cast<short>(value[i]);
            const bool pressed = selected == i;
            const short ix1 = static_cast<short>(x1 + 1), ix2 = static_cast<short>(x2 - 3);
            const short iy1 = static_cast<short>(y1 + 2), iy2 = static_cast<short>(y2 - 2);
            // Centres a picture about 24 high. For y1 = 2 and y2 = 41 the button runs from 4 to
            // 39, the padding is (35 - 24) / 2 = 5 and the picture runs from 9 to 34. A lower
            // button gets no padding.
            const short pad = static_cast<short>(std::max(0, (iy2 - iy1 - 24) / 2));
            POPUP_DrawButton(ix1, iy1, ix2, iy2, pressed ? 10 : 0);
            G2D_drawpicture(16, ix1, static_cast<short>(iy1 + pad), ix2,
                            static_cast<short>(iy2 - pad), -std::abs(id), 1);
            break;
        }
        default:
            break;
        }
        // Each drawn field moves the start of the message area, so it ends 7 pixels after the last
        // active one.
        messageX = static_cast<unsigned short>(x2 + 7);
        drawn = true;
    }
    if (drawn) {
        VLine(Shade(0), static_cast<short>(messageX - 6), static_cast<short>(top + 5),
              static_cast<short>(bottom - 6));
        VLine(Shade(1), static_cast<short>(messageX - 5), static_cast<short>(top + 5),
              static_cast<short>(bottom - 6));
    }
}

void PromptMenuClass::Remove() {
    if (PromptWindowId >= 0) {
        InBar port;
        // Fills the full height including the frame lines, which come back with the next Draw.
        Fill(promptBackGround, left, top, right, bottom);
    }
    for (unsigned char& a : active)
        a = 0;
    count = 0;
    // Draw sets the message start only when it draws a field, so it is put back to the left edge
    // here.
    messageX = 5;
}

void PromptMenuClass::RemoveLast() {
    if (!count) return;
    // Takes the last field to be the one at index count - 1, which holds when fields were added in
    // order.
    if (count - 1 < kPromptFields) active[count - 1] = 0;
    --count;
    Draw();
}

void PromptMenuClass::Get(unsigned char i, double* v, char* t) const {
    if (i >= kPromptFields) return;
    if (v) *v = value[i];
    // Up to 30 bytes are written, so the caller's buffer must hold that many. For other kinds t is
    // left untouched.
    if (t && (kind[i] == kPromptReadOnly || kind[i] == kPromptText)) STR_NZCopy(t, text[i], 30);
}

void PromptMenuClass::Set(unsigned char i, double v, const char* t) {
    if (i >= kPromptFields) return;
    // Text is kept for text and read-only fields only, where null empties it; other kinds ignore
    // t. The value is stored for each kind.
    if (kind[i] == kPromptText || kind[i] == kPromptReadOnly)
        STR_NZCopy(text[i], t ? t : "", sizeof text[i]);
    value[i] = v;
    Draw();
}

void PromptMenuClass::CheckNewOption() {
    // 2 is the mark that a field with notify leaves when it is used. Other values are left as they
    // are.
    if (NewOption == 2) NewOption = 0;
}

// Takes window coordinates. A click in the bar that hits no field still returns 1, so it isn't
// passed on as a click elsewhere.
short PromptMenuClass::Select(short window, short x, short y) {
    if (window != PromptWindowId || PromptWindowId < 0 || y > bottom) return 0;
    SYS_SetCurrentWindow(PromptWindowId, 1);
    for (int i = 0; i < kPromptFields; ++i) {
        if (!active[i]) continue;
        // The edges themselves don't count as a hit, which is why CheckForQuickKey aims one pixel
        // inside the corner.
        if (!(bounds[i][0] < x && x < bounds[i][1] && bounds[i][2] < y && y < bounds[i][3]))
            continue;
        // Set before the field acts and the bar is redrawn, because Draw shows the selected mode
        // button as pressed.
        selected = static_cast<unsigned char>(i);
        SelectOneItem(x, y, 0, static_cast<short>(i));
        Draw();
        Message(5, nullptr);
    }
    if (SysEventSource* src = SYS_EventSource())
        while (src->StillDown()) {
        }
    const short w = CurrentDrawing();
    if (w > 0) SYS_SetCurrentWindow(w, 1);
    return 1;
}

void PromptMenuClass::EnterText(short i) {
    const short n = Len(label[i]);
    const short x1 = bounds[i][0], x2 = bounds[i][1], y1 = bounds[i][2], y2 = bounds[i][3];
    char typed[255] = {};
    short end = 0;
    {
        InBar port;
        G2D_rect(1, static_cast<short>(x1 + 6 * n), static_cast<short>(y1 + 4),
                 static_cast<short>(x2 - 4), static_cast<short>(y2 - 4), 0);
        // Control stays in the line editor until the entry ends. A result of 0 means cancelled,
        // and then the old text stays and no new option is reported.
        end = EntryEnd(G2D_getstring(static_cast<short>(x1 + 6 * n), static_cast<short>(y2 - 4), 10,
                                     typed, 1));
    }
    if (end) {
        // An accepted empty entry is stored too and clears the field.
        STR_NZCopy(text[i], typed, sizeof text[i]);
        if (notify[i]) NewOption = 2;
    }
    EVT_CheckKey(7);
}

void PromptMenuClass::EnterNumber(short i) {
    const short n = Len(label[i]);
    const short x1 = bounds[i][0], x2 = bounds[i][1];
    char typed[255] = {};
    short end = 0;
    {
        InBar port;
        // The entry runs on a white background; another one is set as soon as the editor returns,
        // while the bar is still the current window.
        G2D_SetBackGroundColor(PromptWindowId, RGB8{255, 255, 255});
        G2D_setcolor(1);
        G2D_rect(2, static_cast<short>(x1 + 7 * n), static_cast<short>(centerY - 12),
                 static_cast<short>(x2 - 3), static_cast<short>(centerY + 2), 1);
        end = EntryEnd(G2D_getstring(static_cast<short>(x1 + 7 * n), centerY, 1, typed, 1));
        G2D_SetBackGroundColor(PromptWindowId, prefs && prefs->m_color
                                                   ? prefs->m_color->GetBackground()
                                                   : promptBackGround);
    }
    if (end) {
        // The whole text is an expression, as in every number field; one that does not
        // evaluate leaves the value.
        double v = 0;
        const char* rest = nullptr;
        // An empty entry, a failed evaluation or a result that isn't finite keeps the old value
        // without a dialog.
        if (typed[0] && EXPEVAL_Expression(typed, &rest, &v, false) && std::isfinite(v)) {
            // The evaluator leaves rest at the first character it didn't use. Trailing blanks are
            // accepted, but other leftover text makes the entry count as not evaluated.
            while (rest && *rest == ' ')
                ++rest;
            if (!rest || !*rest) {
                // Both limits are allowed values: with the defaults 100000 is stored, while 100001
                // brings up the range dialog and keeps the old value.
                if (v >= minValue[i] && v <= maxValue[i])
                    value[i] = v;
                else
                    SYS_RangeErrorDialog(minValue[i], maxValue[i], 0);
            }
        }
        // Reported for each accepted entry, even if the value stayed the same.
        if (notify[i]) NewOption = 2;
    }
    EVT_CheckKey(7);
}

// Changes the field's state but doesn't repaint; Select and EditString call Draw and Message(5)
// after it. The point matters only to option fields.
void PromptMenuClass::SelectOneItem(short x, short y, char key, short i) {
    (void)key;
    if (i < 0 || i >= kPromptFields) return;
    switch (kind[i]) {
    case kPromptText:
        EnterText(i);
        break;
    case kPromptNumber:
        EnterNumber(i);
        break;
    case kPromptCheck:
        value[i] = value[i] == 0 ? 1 : 0;
        // Check boxes of one group exclude each other: after a click at most the clicked one is
        // on. Clicking a checked box turns it off, so a group can also have none.
        for (int j = 0; j < kPromptFields; ++j)
            if (j != i && active[j] && kind[j] == kPromptCheck && group[j] == group[i])
                value[j] = 0;
        if (notify[i]) NewOption = 2;
        break;
    case kPromptOption: {
        short gx = x, gy = y;
        short l = 0, t = 0, r = 0, b = 0;
        SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
        // The popup wants a point on the screen, so the window's origin is added to the click.
        gx = static_cast<short>(x + l);
        gy = static_cast<short>(y + t);
        unsigned choice = 0;
        char chosen[256] = {};
        POPUPMENU_Popup(optionMenu[i], gx, gy, &choice, chosen, sizeof chosen);
        // 0 means the menu was closed without a choice, and the field keeps its item.
        if (choice) value[i] = choice;
        if (notify[i]) NewOption = 2;
        break;
    }
    case kPromptMode:
        // The button's state isn't in value but in selected, which Select has set already; only
        // the report is left to do.
        if (notify[i]) NewOption = 2;
        break;
    default:
        break;
    }
}

short PromptMenuClass::EditString(char key) {
    if (current == 255 || current >= kPromptFields) return 0;
    // Only a character that can begin a plain number opens the marked field; for others 0 leaves
    // the key to the caller.
    if (!((key >= '0' && key <= '9') || key == '.')) return 0;
    // The point is a dummy: SetCurrentEdit marks only text and number fields, and their entry
    // doesn't use it.
    SelectOneItem(-1, -1, key, current);
    Draw();
    Message(5, nullptr);
    return 1;
}

// Steps through the text and number fields in index order and then to none. With such fields at 1
// and 3, repeated calls give 1, 3, 255 and 1 again.
short PromptMenuClass::SetCurrentEdit() {
    int first = -1, next = -1;
    for (int i = 0; i < kPromptFields; ++i) {
        if (!active[i] || (kind[i] != kPromptText && kind[i] != kPromptNumber)) continue;
        if (first < 0) first = i;
        if (next < 0 && (current == 255 || i > current)) next = i;
    }
    // Without a field to type in, 0 leaves the key to the caller.
    if (first < 0) return 0;
    current = next < 0 ? 255 : static_cast<unsigned char>(next);
    Draw();
    Message(5, nullptr);
    return 1;
}

short PromptMenuClass::CheckForQuickKey(char key) {
    for (int i = 0; i < kPromptFields; ++i) {
        if (!active[i]) continue;
        const char* l = label[i];
        while (*l == ' ')
            ++l;
        // The key is compared with the first character of the label that isn't a blank, and case
        // matters. The first active field that matches wins, and an empty label never does.
        if (*l && *l == key) {
            Select(PromptWindowId, static_cast<short>(bounds[i][0] + 1),
                   static_cast<short>(bounds[i][2] + 1));
            return 1;
        }
    }
    return 0;
}

void PromptMenuClass::DoHelp(short x, short y) {
    short lx = x, ly = y;
    short l = 0, t = 0, r = 0, b = 0;
    SYS_getwininfo(PromptWindowId, &l, &t, &r, &b, 0);
    lx = static_cast<short>(x - l);
    ly = static_cast<short>(y - t);
    for (int i = 0; i < kPromptFields; ++i) {
        if (!active[i] || !help[i]) continue;
        if (!(bounds[i][0] < lx && lx < bounds[i][1] && bounds[i][2] < ly && ly < bounds[i][3]))
            continue;
        // The tip engine wants two reports over a field before it starts the delay; until it
        // holds this field's text, a report within 3 pixels of the last (the pointer at rest
        // where one quick move left it) still goes to it.
        const bool pending = strcasecmp(POPUP_ToolTipText(), help[i]) != 0;
        // Once the text is loaded, only horizontal movement counts: from a last x of 100, 102 is
        // skipped and 103 is reported.
        if (pending || std::abs(lx - m_lastTipX) >= 3) {
            m_lastTipX = lx;
            POPUP_ShowToolTip(static_cast<unsigned>(PromptWindowId), static_cast<unsigned>(i), x, y,
                              help[i]);
        }
        return;
    }
}

// Kind 1 stores the text and shows it, and 5 shows the stored one again. Kinds 2 and 4 show their
// text in the same place without storing it, so the next 5 brings the stored message back. Kind 3
// writes to a strip below the bar.
void PromptMenuClass::Message(short k, const char* t) {
    char buffer[256];
    STR_NZCopy(buffer, t ? t : "", sizeof buffer);
    // Stored before the tests below, so a message that arrives while printing or with no drawing
    // open isn't lost and appears with a later kind 5.
    if (k == 1) STR_NZCopy(message, buffer, sizeof message);
    if (k == 5) STR_NZCopy(buffer, message, sizeof buffer);
    if (Printing() || CurrentDrawing() <= 0 || PromptWindowId < 0) return;
    if (k < 1 || k > 5) return;
    InBar port;
    if (k == 3) {
        const RGB8 bg =
            prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8{255, 255, 255};
        const RGB8 fg = prefs && prefs->m_color ? prefs->m_color->GetForeground() : RGB8{0, 0, 0};
        Fill(bg, 5, static_cast<short>(bottom + 2), static_cast<short>(right - left),
             static_cast<short>(bottom + 19));
        G2D_setRGBcolor(fg);
        G2D_writes(7, static_cast<short>(bottom + 17), buffer);
        G2D_setcolor(0);
    } else {
        // Clears from the message start to the right edge first, so the end of a longer earlier
        // message doesn't remain.
        Fill(promptBackGround, static_cast<short>(messageX), static_cast<short>(top + 2),
             static_cast<short>(right - left), static_cast<short>(centerY + 4));
        Write(static_cast<short>(messageX + 2), static_cast<short>(centerY + 2), buffer);
        G2D_setRGBcolor(RGB8{0, 0, 0});
    }
    // Drawn after the fills, for both places a message can go.
    G2D_line2d(0, bottom, right, bottom);
}

void PROMPT_CreateWindow() {
    short width = 0, height = 0;
    SYS_GetScreenPixels(&width, &height);
    auto* window = new PromptWindowClass(0, kBarTop, width, kBarBottom);
    short id = -1;
    // The window is deleted here only if it wasn't adopted; PromptWindowId then keeps its old
    // value, and drawing returns early while that is negative.
    if (!WINDOW_Adopt(window, &id)) {
        delete window;
        return;
    }
    PromptWindowId = id;
    SYS_SetCurrentWindow(id, 2);
    // A screen with less than 2 bits per pixel gets a white bar, as grey needs more than black and
    // white.
    promptBackGround = SYS_GetPixelDepth() < 2 ? RGB8{255, 255, 255} : RGB8{192, 192, 192};
    window->background = promptBackGround;
    G2D_SetBackGroundColor(id, promptBackGround);
}

// Meant to run after PROMPT_CreateWindow, since without a window the layout and drawing calls
// return at once. The object comes first because the hooks and the layout use it, and the sizes
// must be set before Draw. A second call keeps the existing object and its fields.
void PROMPT_Init() {
    if (!Prompt) Prompt = new PromptMenuClass();
    InstallLineEditorHooks();
    promptHooks.message = &MessageHook;
    promptHooks.input = &InputHook;
    PROMPT_InstallStatus(true);
    PROMPT_UpdateWindowSizes();
    Prompt->Draw();
}

void PROMPT_UpdateWindowSizes() {
    if (!Prompt || PromptWindowId < 0) return;
    short w = 0, h = 0;
    SYS_GetWinWidthHeight(PromptWindowId, &w, &h);
    Prompt->left = 0;
    Prompt->right = w;
    Prompt->top = 0;
    Prompt->bottom = h;
    // The row that labels and values are written on; a height of 41 gives 41 / 2 + 2 = 22.
    Prompt->centerY = static_cast<short>(h / 2 + 2);
    InBar port;
    SYS_2DWinClip(PromptWindowId, -1, 0, 0, 0);
    G2D_setcolor(0);
    G2D_line2d(0, h, w, h);
    PROMPT_DrawLocationInfo();
}

void PROMPT_CleanUp() {
    // The hooks are taken out before the object goes, so no message or key is sent to it any more.
    // The pointer is then cleared because the window's Update and Help test it.
    promptHooks.message = nullptr;
    promptHooks.input = nullptr;
    PROMPT_InstallStatus(false);
    delete Prompt;
    Prompt = nullptr;
}
