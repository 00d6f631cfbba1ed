#pragma once
// The question asked while a drawing is read about a picture missing from its folder: Yes finds
// the file (it is copied into the folder), No goes on without it, Cancel stops asking for the
// rest of the reading.

#include "interaction/ui/dialogc.h"

#include <cstdint>
#include <string>

class kvoSkipUnexistedTexturesDlg : public kvoDialog {
public:
    enum : unsigned { kMessage = 101, kNo = 92, kYes = 93, kCancel = 99 };
    kvoSkipUnexistedTexturesDlg(const char* message, unsigned extra, unsigned flags);
    ~kvoSkipUnexistedTexturesDlg() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short evtSYS_OID_YES(kvoEvent& event);
    short evtSYS_OID_NO(kvoEvent& event);
    short evtSYS_OID_CANCEL(kvoEvent& event);
    short evtDLG_SkipUnexistedTexturesDlg(kvoEvent& event);
    // The button that ended the dialog (93, 92 or 99); -1 before.
    int32_t Result() const { return m_result; }
    // The dialog's size for the message: its longest line and its number of lines ("\r" ends
    // a line).
    static kvoRect Bounds(const std::string& message);

private:
    short Answer(unsigned id, kvoEvent& event);
    int32_t m_result = -1;
};

// The dialog shown modally: the button's id, or 0 when it ended without one.
short DLG_AskMissingTexture(const std::string& message);

// Makes the missing-picture check ask through the dialog, pick through the open-file dialog and
// tell through message boxes.
void DLG_InstallTextureAsk();
