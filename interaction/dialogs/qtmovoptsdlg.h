#pragma once
// The movie options dialog that a journal movie asks before it records: the current drawing
// window (capture mode 1) or the whole screen (3). Capture mode 200 stands for the saved
// "CaptureMode" of its section in the dialogs file, whose default 100 means the screen.

#include "interaction/ui/dialogc.h"

class kvoQTMovOptsDlgC : public kvoDialog {
public:
    enum : unsigned { kWindow = 102, kScreen = 104 };
    kvoQTMovOptsDlgC(unsigned captureMode, unsigned mode, unsigned flags);
    ~kvoQTMovOptsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    unsigned CaptureMode() const { return m_captureMode; }

private:
    unsigned m_captureMode;
    bool m_built = false;
};

// The dialog as the journal movies ask for it (JOURN_SetMovieOptionsProc, installed at
// start-up): 1 with the record option set after OK, 0 after Cancel.
short DLG_AskMovieOptions(short* recordOption);
