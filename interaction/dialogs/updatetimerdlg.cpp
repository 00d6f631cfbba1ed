// The update timer of the analysis dialogs.
#include "interaction/dialogs/updatetimerdlg.h"

void DlgUpdateTimer::Trigger(unsigned code) {
    if (code != 2) return;
    if (m_owner) m_owner->CheckForUpdate(1);
    kvoTimer::Trigger(2);
}

kvoUpdateTimerDlgC::kvoUpdateTimerDlgC(unsigned id, const char* caption, const kvoRect& rect,
                                       unsigned seconds, const char* iniName, unsigned flagsA,
                                       unsigned flagsB)
    : kvoDialog(id, caption, rect, flagsB, flagsA, iniName), m_timer(this) {
    m_timer.Seconds(seconds);
}

kvoUpdateTimerDlgC::~kvoUpdateTimerDlgC() {
    // No check may reach the half-destroyed dialog.
    m_timer.Disable();
}

short kvoUpdateTimerDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id == 1 && event.m_reason == 257) {
        m_timer.Enable(1);
        event.SetHandled();
        return 1;
    }
    return 0;
}

void kvoUpdateTimerDlgC::PlaceBesideDrawing() {
    // A drawing window that reaches the screen's edge would leave the dialog out of view.
    RestorePosition(0x20000082u, 0);
    ForceOnScreen();
}
