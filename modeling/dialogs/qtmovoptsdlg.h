#pragma once
// LEAST FORM of the movie options dialog, until the utility dialogs are built: it is answered by
// a responder (a test's script) with the record option, and is cancelled (0) without one.

#include <functional>

// Answers the dialog: fills the record option (1 the drawing window with its frame, 2 its
// content, 3 the screen); 1 confirmed, 0 cancelled.
using DLG_QTMovOptsResponder = std::function<short(short* recordOption)>;
inline DLG_QTMovOptsResponder& DLG_QTMovOptsResponderSlot() {
    static DLG_QTMovOptsResponder responder;
    return responder;
}

class kvoQTMovOptsDlgC {
public:
    explicit kvoQTMovOptsDlgC(short recordOption) : m_option(recordOption) {}
    // Runs the dialog modally; 1 when confirmed.
    short Manage() {
        auto const& answer = DLG_QTMovOptsResponderSlot();
        return answer ? answer(&m_option) : 0;
    }
    short RecordOption() const { return m_option; }

private:
    short m_option;
};

// The dialog as the journal movies ask for it (JOURN_SetMovieOptionsProc, installed at start-up).
inline short DLG_AskMovieOptions(short* recordOption) {
    kvoQTMovOptsDlgC dialog(*recordOption);
    if (!dialog.Manage()) return 0;
    *recordOption = dialog.RecordOption();
    return 1;
}
