#pragma once
// The base of the analysis dialogs that keep themselves in step with the drawing: once a period,
// while shown, the derived dialog looks at the drawing again.

#include "interaction/ui/dialogc.h"
#include "platform/system/sys_timer.h"

class kvoUpdateTimerDlgC;

// Fires the owner's check; the period runs again from the end of each check, so a slow check
// never queues a second one.
class DlgUpdateTimer : public kvoTimer {
public:
    explicit DlgUpdateTimer(kvoUpdateTimerDlgC* owner) : kvoTimer(nullptr, 0), m_owner(owner) {}
    // Code 2 (fired) checks the owner, then re-arms; the other codes are not passed on.
    void Trigger(unsigned code) override;

private:
    kvoUpdateTimerDlgC* m_owner;
};

class kvoUpdateTimerDlgC : public kvoDialog {
public:
    // flagsB becomes the dialog's style flags, flagsA its second flag word.
    kvoUpdateTimerDlgC(unsigned id, const char* caption, const kvoRect& rect, unsigned seconds,
                       const char* iniName, unsigned flagsA, unsigned flagsB);
    ~kvoUpdateTimerDlgC() override;

    // Id 1 carries the dialog window's own events: shown (257) starts the timer.
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // Looks at the drawing again; repaint non-zero also repaints the views when it changed.
    virtual void CheckForUpdate(short repaint) = 0;

    DlgUpdateTimer& UpdateTimer() { return m_timer; }
    // The place saved, else just outside the current drawing window's right edge, centred on
    // it; kept on the screen.
    void PlaceBesideDrawing();

protected:
    DlgUpdateTimer m_timer;
};
