// The progress window: layout by options, labels, strip-wise bar painting, Cancel.

#include "interaction/dialogs/progress.h"

#include "display/windows/window.h"
#include "foundation/base/strutil.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/stringtext.h"
#include "model/globals/globals.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"

#include <cstring>

// Shows job progress in a dialog whose layout depends on option bits fixed at construction. Build
// creates the controls and cuts the window to fit them. Callers then push texts and fractions: a
// text goes to its control only when it differs or is forced, and a fraction reaches UpdateBar
// only when the bar's pixel count changes. PaintBars redraws from the stored values. A Cancel
// click only sets a flag, which the job must poll.
kvoRect ProgRect1(16, 28, 263, 50);
kvoRect ProgRect2(16, 84, 263, 105);

namespace {

const RGB8 kBar1(0, 0, 255);
const RGB8 kBar2(30, 144, 255);

// Pairs with SYS_SetDialogPort: code that switches drawing to the dialog calls this afterwards, so
// that the caller's later drawing goes to its own window again. Does nothing while globals is
// null.
void BackToDrawingWindow() {
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 1);
}

} // namespace

kvoProgressDlgC::kvoProgressDlgC(unsigned options, unsigned userValue, unsigned flags)
    : kvoProgressDlgC(nullptr, options, userValue, flags) {}

kvoProgressDlgC::kvoProgressDlgC(kvoDialog* parent, unsigned options, unsigned userValue,
                                 unsigned flags)
    : kvoDialog(parent, kvoIdDialog, ENTU_StringText(4385).c_str(), kvoRect(0, 0, 281, 152), flags,
                userValue, "Progress"),
      m_options(options) {
    // Runs in the body because Build reads m_options, which the initializer list must set first.
    Build();
}

void kvoProgressDlgC::Build() {
    m_cancel = 0;
    m_label1[0] = m_label2[0] = 0;
    RestorePosition(0x10000000u, 0);
    AddControl(new kvoTextControl(this, 101, 0, "Label1", kvoRect(16, 8, 263, 21)));
    // A copy is enlarged for the frame, since the painting code needs ProgRect1 itself unchanged.
    kvoRect box = ProgRect1;
    box.InsetBy(-3, -3, 0);
    AddControl(new kvoBoxControl(this, 102, 2, box));
    // s is the height to remove. With only Cancel it stays 55, so the button top moves from 119 to
    // 64; with a second label and no Cancel it is 0 + 34; with neither, 55 + 34 = 89.
    short s = 55;
    if (m_options & 0x1) {
        AddControl(new kvoTextControl(this, 103, 0, "Label2", kvoRect(16, 63, 263, 76)));
        kvoRect box2 = ProgRect2;
        box2.InsetBy(-3, -3, 0);
        AddControl(new kvoBoxControl(this, 104, 2, box2));
        s = 0;
    } else if (m_options & 0x4) {
        AddControl(new kvoTextControl(this, 103, 0, "Label2", kvoRect(16, 63, 263, 76)));
        s = 0;
    }
    if (m_options & 0x2)
        AddControl(new kvoPushBtnControl(
            this, kvoIdCancel, 0, ENTU_StringText(129).c_str(),
            kvoRect(201, static_cast<short>(119 - s), 276, static_cast<short>(142 - s))));
    else
        s = static_cast<short>(s + 34);
    if (s > 0) {
        kvoRect r;
        if (GetBounds(r, 0)) {
            r.right = static_cast<short>(r.right - 1);
            r.bottom = static_cast<short>(r.bottom - 1 - s);
            SetBounds(r, 1, 0);
        }
    }
}

// Null text is never skipped and clears the label. The text is stored even when the layout has no
// such control.
void kvoProgressDlgC::SetLabel(unsigned id, char* stored, const char* text, short force) {
    if (!force && text && std::strcmp(text, stored) == 0) return;
    STR_NZCopy(stored, text ? text : "", 256);
    if (kvoControl* c = FindControl(id)) c->SetText(stored);
}

void kvoProgressDlgC::SetLabelWidth(unsigned id, short w) {
    kvoControl* c = FindControl(id);
    if (!c) return;
    // Zero or a negative width hides the label, and a later positive width shows it again.
    if (w <= 0) {
        c->Show(0);
        return;
    }
    kvoRect r;
    if (c->GetBounds(r, 1)) {
        r.right = static_cast<short>(r.left + w);
        r.bottom = static_cast<short>(r.bottom - 1);
        c->SetBounds(r, 1, 0);
    }
    c->Show(1);
}

short kvoProgressDlgC::LabelWidth(unsigned id) const {
    kvoControl* c = FindCtl(id);
    kvoRect r;
    if (!c || !c->GetBounds(r, 1)) return 0;
    // The platform reports the right edge one past the last pixel.
    return static_cast<short>(r.right - 1 - r.left + 1);
}

// Step calls this only when the pixel count changes. On a 248 pixel bar, 0.5 and 0.501 both give
// 124, so the second is dropped and cur stays 0.5. Growth from 124 to 130 paints x from 139 to
// 145.
void kvoProgressDlgC::UpdateBar(double& cur, int& px, double v, int newPx, const kvoRect& R) {
    const int oldPx = px;
    cur = v;
    px = newPx;
    ++m_paints;
    SYS_SetDialogPort(m_sysObj);
    if (newPx > oldPx) {
        // The bar is recognised by its coordinates, so the two rectangles must differ.
        G2D_setRGBcolor(R == ProgRect2 ? kBar2 : kBar1);
        G2D_rect(2, static_cast<short>(R.left + oldPx - 1), R.top,
                 static_cast<short>(R.left + newPx - 1), R.bottom, 1);
    } else {
        G2D_rect(1, R.left, R.top, R.right, R.bottom, 1);
    }
    BackToDrawingWindow();
    SYS_FlushDlgEvents(0);
}

void kvoProgressDlgC::PaintBars() {
    SYS_SetDialogPort(m_sysObj);
    const int w = ProgRect1.right - ProgRect1.left + 1;
    G2D_setRGBcolor(kBar1);
    G2D_rect(2, ProgRect1.left, ProgRect1.top,
             static_cast<short>(ProgRect1.left + static_cast<int>(w * m_value1)), ProgRect1.bottom,
             1);
    // The second bar exists only with option 1; option 4 adds just its label.
    if (m_options & 0x1) {
        const int w2 = ProgRect2.right - ProgRect2.left + 1;
        G2D_setRGBcolor(kBar2);
        G2D_rect(2, ProgRect2.left, ProgRect2.top,
                 static_cast<short>(ProgRect2.left + static_cast<int>(w2 * m_value2)),
                 ProgRect2.bottom, 1);
    }
    BackToDrawingWindow();
}

short kvoProgressDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == kvoIdCancel && event.m_reason == kEvPushClick) {
        // The window stays open, and the flag stays set for the dialog's life.
        m_cancel = 1;
        event.SetHandled();
        return 1;
    }
    if (id != kvoIdDialog || event.m_group != 1) return kvoDialog::DispatchEvent(id, event);
    switch (event.m_reason) {
    case 257:
        // Forgetting the stored texts makes the next non-empty SetLabel reach its control even if
        // the text is the same as before.
        m_label1[0] = m_label2[0] = 0;
        Show(1);
        SYS_InvalidateRect(m_sysObj, 1);
        SYS_FlushDlgEvents(0);
        break;
    case 258:
        SYS_InvalidateRect(m_sysObj, 1);
        break;
    case 260:
        if (IsManaged())
            PaintBars();
        else
            Show(0);
        break;
    default:
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}
