// The progress report (the wait cursor, a bar in the prompt bar, the shared progress window) and
// the cursor location cells of the status window.
#include "display/windows/window.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/progress.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/cplane.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_windows.h"

#include <climits>
#include <cstring>

// Shows how far a long job has got, and where the cursor is, for callers that know only the
// function pointers in promptHooks. PROMPT_InstallStatus fills or clears those pointers. A report
// is handled by its kind: 3 turns the wait cursor, 2 draws a bar to the right of the prompt
// message, and 1 drives the shared progress window and notes in promptStatus how far the count may
// run before that bar changes. Drawing here switches the current window, so the drawing routines
// end by handing it back to the drawing.
short gStatusInit = 0;
kvoProgressDlgC* pNewProgDlg = nullptr;

namespace {

unsigned char gWaitFrame = 15;
unsigned gWaitTime = 0;
bool gWaitShown = false;
short gLastX = -1, gLastY = -1;

bool Printing() {
    const SysAppStateRefs* s = SYS_AppState();
    return s && s->printing && *s->printing;
}

short CurrentDrawing() {
    const SysAppStateRefs* s = SYS_AppState();
    return s && s->curWindow ? *s->curWindow : -1;
}

// With no drawing window (0 or less) nothing is switched, and the window set last stays current.
void BackToDrawing() {
    const short w = CurrentDrawing();
    if (w > 0) SYS_SetCurrentWindow(w, 1);
}

short Decimals() {
    return prefs && prefs->m_units ? prefs->m_units->m_decimalDigits : 3;
}

// Turns the cursor by one frame, at most once every three timer ticks: 15, 16, 17, 18, then 15
// again. The unsigned subtraction still gives the right gap when the timer wraps round.
void WaitCursor() {
    const unsigned now = SYS_Timer(nullptr);
    if (gWaitShown && now - gWaitTime < 3) return;
    EVT_SetCursor(1, gWaitFrame, -1);
    gWaitFrame = static_cast<unsigned char>(gWaitFrame + 1 > 18 ? 15 : gWaitFrame + 1);
    gWaitTime = now;
    gWaitShown = true;
}

// The bar begins right of the message, at 6 pixels a character: messageX 5 and a message of 10
// characters put its left edge at 65. Prompt must exist and total must not be 0; ShowStatus checks
// both.
void PromptBarProgress(long total, long done) {
    PromptMenuClass& p = *Prompt;
    const short l = static_cast<short>(p.messageX + 6 * std::strlen(p.message));
    const short r = static_cast<short>(p.right - 5);
    const short t = static_cast<short>(p.top + 4), b = static_cast<short>(p.bottom - 4);
    SYS_SetCurrentWindow(PromptWindowId, 1);
    G2D_pendrawmode(1, 1, 1);
    if (!gStatusInit) {
        G2D_rect(1, l, t, r, b, 0);
        G2D_setcolor(0);
        G2D_rect(5, l, t, r, b, 1);
    }
    const long width =
        done < total ? static_cast<long>(static_cast<double>(r - l) * done / total) : 1;
    G2D_setcolor(0);
    G2D_rect(2, l, t, static_cast<short>(l + width), b, 1);
    gStatusInit = 1;
    BackToDrawing();
}

// The pixels of the progress window's bar that done of total covers, as the bar works it out.
int BarPixels(int width, long done, long total) {
    double v = static_cast<double>(done) / static_cast<double>(total);
    v = v > 1 ? 1 : (v >= 0 ? v : 0);
    return static_cast<int>(width * v);
}

// The range of done counts that leave the bar as drawn, for the report's fast test.
void RememberBar(const char* text, long total, long done) {
    const int w = ProgRect1.right - ProgRect1.left + 1;
    const int px = BarPixels(w, done, total);
    long next = LONG_MAX, from = LONG_MIN;
    if (px < w) {
        // Estimates the first count that paints one more pixel. With a bar 64 wide, a total of 640
        // and 255 done, 25 pixels are covered, the next change comes at 260, and the lower search
        // below gives 250, so counts 250 to 259 leave the bar as it is.
        next = static_cast<long>(static_cast<double>(px + 1) * static_cast<double>(total) / w);
        while (next > LONG_MIN + 1 && BarPixels(w, next - 1, total) > px)
            --next;
        // Rounding can put the estimate off, so BarPixels itself decides. With width and total
        // both 100 and 28 done, the estimate is 29, but 0.29 times 100 comes out just under 29 and
        // still covers 28 pixels, so next moves on to 30.
        while (BarPixels(w, next, total) <= px)
            ++next;
    }
    if (px > 0) {
        from = static_cast<long>(static_cast<double>(px) * static_cast<double>(total) / w);
        while (BarPixels(w, from - 1, total) >= px)
            --from;
        while (BarPixels(w, from, total) < px)
            ++from;
    }
    promptStatus.barWidth = w;
    promptStatus.barLabel = text;
    promptStatus.barTotal = total;
    promptStatus.barFrom = from;
    promptStatus.barNext = next;
}

void ShowStatus(short kind, const char* text, long total, long step, long done) {
    if (kind == 3) {
        WaitCursor();
        return;
    }
    // The wait cursor above turns even while printing; the bars do not. The limit on total also
    // keeps zero away from the divisions below.
    if (!Prompt || Printing() || total <= 4) return;
    if (step < 1 || kind == 1) step = 1;
    // With step 10 and total 95, a count of 25 is dropped while 30 and the final 95 are drawn.
    if (done <= total - 1 && step > 1 && done % step != 0) return;
    if (kind == 2) {
        PromptBarProgress(total, done);
    } else if (kind == 1) {
        if (!pNewProgDlg) pNewProgDlg = new kvoProgressDlgC(0, 0, 0);
        if (text) pNewProgDlg->SetLabel1(text);
        double v = static_cast<double>(done) / static_cast<double>(total);
        pNewProgDlg->SetProgressVal1(v);
        if (!pNewProgDlg->IsManaged()) {
            pNewProgDlg->Manage();
            // Showing the window clears its labels.
            if (text) pNewProgDlg->SetLabel1(text, 1);
        }
        RememberBar(text, total, done);
    }
}

void ClearStatus(short kind) {
    if (Printing()) return;
    if (kind == 1 && pNewProgDlg) {
        pNewProgDlg->Unmanage();
        // The remembered range belongs to a bar that is no longer on screen, so it must not hold
        // back the next report.
        promptStatus.barWidth = 0;
    }
    if (kind == 2 && gStatusInit && Prompt) {
        Prompt->Draw();
        PROMPT_Message(5, 0, nullptr);
    }
    gStatusInit = 0;
}

void UpdateLocation(short mode, short x, short y) {
    if (!Prompt || StatusWindowId < 0) {
        BackToDrawing();
        return;
    }
    // Mode 2 gets through even when the cursor has not moved, because it lays out and captions the
    // cells again.
    if (mode != 2 && x == gLastX && y == gLastY) return;
    SYS_SetCurrentWindow(StatusWindowId, 1);
    SYS_2DWinClip(StatusWindowId, -1, 0, 0, 0);
    G2D_SetBackGroundColor(StatusWindowId, RGB8{192, 192, 192});
    SYS_SetFont(gPromptFont, 10, 0);
    if (mode == 2) PROMPT_DrawLocationInfo();
    if (x == 0 && y == 0) {
        BackToDrawing();
        return;
    }
    gLastX = x;
    gLastY = y;
    Pt3D shown;
    if (mode == 10) {
        shown = EVT_Snap().GetCurSnap();
    } else if (curview) {
        Pt3D model;
        curview->WinToMod(x, y, &model.x, &model.y, &model.z);
        shown = model;
        if (cp) cp->ModToCon(model, &shown);
    }
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    const double values[3] = {shown.x, shown.y, shown.z};
    // Needed again: in mode 2 PROMPT_DrawLocationInfo has already handed the current window back
    // to the drawing.
    SYS_SetCurrentWindow(StatusWindowId, 1);
    for (int i = 0; i < 3; ++i) {
        const short* c = Prompt->locationCells[i];
        char text[64] = {};
        UNIT_ConvertToString(values[i], unit, 3, Decimals(), text);
        G2D_rect(1, static_cast<short>(c[0] + 1), static_cast<short>(c[2] + 1), c[1],
                 static_cast<short>(c[3] - 2), 0);
        G2D_setRGBcolor(RGB8{0, 0, 0});
        G2D_writes(static_cast<short>(c[0] + 1), static_cast<short>(c[3] - 3), text);
    }
    BackToDrawing();
}

} // namespace

void PROMPT_DrawLocationInfo() {
    if (!Prompt) return;
    // With 3 decimals a cell is 99 pixels wide, so X spans 327 to 426, Y 451 to 550 and Z 575 to
    // 674. The cells are laid out even when there is no status window to draw them in.
    const short w = static_cast<short>(11 * (Decimals() + 6));
    short* X = Prompt->locationCells[0];
    short* Y = Prompt->locationCells[1];
    short* Z = Prompt->locationCells[2];
    X[0] = 327;
    X[1] = static_cast<short>(327 + w);
    Y[0] = static_cast<short>(X[1] + 25);
    Y[1] = static_cast<short>(Y[0] + w);
    Z[0] = static_cast<short>(Y[1] + 25);
    Z[1] = static_cast<short>(Z[0] + w);
    for (short* c : {X, Y, Z}) {
        c[2] = 27;
        c[3] = 42;
    }
    if (StatusWindowId < 0) return;
    short width = 0, height = 0;
    SYS_GetWinWidthHeight(StatusWindowId, &width, &height);
    SYS_SetCurrentWindow(StatusWindowId, 1);
    SYS_2DWinClip(StatusWindowId, -1, 0, 0, 0);
    G2D_pendrawmode(1, 1, 1);
    G2D_rect(1, 300, 26, width, height, 0);
    SYS_SetFont(gPromptFont, 10, 0);
    G2D_setRGBcolor(RGB8{0, 0, 0});
    G2D_writes(305, 39, "X=");
    G2D_writes(static_cast<short>(X[1] + 3), 39, "Y=");
    G2D_writes(static_cast<short>(Y[1] + 3), 39, "Z=");
    BackToDrawing();
}

void PROMPT_InstallStatus(bool on) {
    promptHooks.showStatus = on ? &ShowStatus : nullptr;
    promptHooks.clearStatus = on ? &ClearStatus : nullptr;
    promptHooks.location = on ? &UpdateLocation : nullptr;
    promptStatus.barWidth = 0;
    if (!on) {
        delete pNewProgDlg;
        pNewProgDlg = nullptr;
        gStatusInit = 0;
        gLastX = gLastY = -1;
        gWaitShown = false;
        gWaitFrame = 15;
    }
}
