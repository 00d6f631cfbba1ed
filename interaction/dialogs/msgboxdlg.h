#pragma once
// The message box dialog: a message, a title and one or two buttons, laid out from the message
// before each box is built.

#include "interaction/ui/dialogc.h"

#include <string>

// The layout of the next box, recomputed by RegenSizes from its message.
extern short bm, vbm, hbm, btnwd, btnht, textwd, textht, btntop, DlgWd, DlgHt, dlgctr;

// Lines are separated by carriage returns; width in characters of the widest line.
void GetStringWidthHeight(const std::string& text, int& width, int& lines);
void RegenSizes(std::string message);

class kvoMessageBoxDlgC : public kvoDialog {
public:
    kvoMessageBoxDlgC(kvoDialog* parent, const char* message, const char* title, short code,
                      unsigned userValue, unsigned flags);
    short DispatchEvent(unsigned id, kvoEvent& event) override;

private:
    short evtSYS_OID_OK(kvoEvent& event);
    short evtSYS_OID_CANCEL(kvoEvent& event);
    short evtDLG_MessageBox(kvoEvent& event);

    const char* m_title;
    const char* m_message;
    short m_code;
};

// The toolkit's box behind DLG_MessageBox (msgbox.h).
short DLG_RunMessageBox(const char* message, const char* title, short code);
