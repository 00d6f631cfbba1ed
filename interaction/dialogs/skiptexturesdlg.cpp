// The missing-picture question and the hooks that give the picture check its dialogs.

#include "interaction/dialogs/skiptexturesdlg.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "model/render/texturecheck.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_filedialogs.h"

#include <algorithm>

namespace {

// The message's area: W wide and H high.
void MessageSize(const std::string& message, int& w, int& h) {
    // The count of lines starts at 1, so a message without "\r" is one line and a trailing "\r"
    // adds an empty one.
    int longest = 0, lines = 1, length = 0;
    for (char c : message) {
        if (c == '\r') {
            ++lines;
            length = 0;
            continue;
        }
        longest = std::max(longest, ++length);
    }
    // The two formulas meet at the switch: 35 characters give 200, and 36 give 5 * 36 + 20 = 200.
    // From there each character adds 5, until 156 characters reach the limit of 800.
    w = std::min(longest > 35 ? 5 * longest + 20 : 200, 800);
    // Two lines give 60; the limit of 600 is reached at 47 lines.
    h = std::min(12 * lines + 36, 600);
}

} // namespace

// It is static because the constructor needs the size for the base class, before the dialog's own
// members exist. One short line measures 200 by 48 and gives a dialog of 225 by 86.
kvoRect kvoSkipUnexistedTexturesDlg::Bounds(const std::string& message) {
    int w = 0, h = 0;
    MessageSize(message, w, h);
    return kvoRect(0, 0, short(w + 25), short(h + 38));
}

kvoSkipUnexistedTexturesDlg::kvoSkipUnexistedTexturesDlg(const char* message, unsigned extra,
                                                         unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5271_MissingPicture).c_str(),
                Bounds(message ? message : ""), flags, extra, "SkipUnexistedTexDlg") {
    // A null message is treated as an empty one, here and in the call of Bounds above, so both
    // measure the same text.
    const std::string text = message ? message : "";
    int w = 0, h = 0;
    MessageSize(text, w, h);
    // The middle of the dialog's width. The three buttons are placed from it, each 75 wide with 10
    // between neighbours.
    const short m = short((w + 25) / 2);
    AddControl(new kvoTextControl(this, kMessage, 0, text.c_str(),
                                  kvoRect(10, 15, short(w + 15), short(h + 15))));
    const short top = short(h + 10), bottom = short(h + 33);
    AddControl(new kvoPushBtnControl(this, kYes, kvoFlagModal, SS_Text(kStr2380_Yes).c_str(),
                                     kvoRect(short(m - 122), top, short(m - 47), bottom)));
    AddControl(new kvoPushBtnControl(this, kNo, 0, SS_Text(kStr2379_No).c_str(),
                                     kvoRect(short(m - 37), top, short(m + 38), bottom)));
    AddControl(new kvoPushBtnControl(this, kCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(short(m + 48), top, short(m + 123), bottom)));
    RestorePosition(0x10000000u, 0);
}

kvoSkipUnexistedTexturesDlg::~kvoSkipUnexistedTexturesDlg() {
    SavePosition();
}

// The buttons' events go to their handlers alone: what a handler declines returns 0 and is not
// offered to the base class.
short kvoSkipUnexistedTexturesDlg::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kYes:
        return evtSYS_OID_YES(event);
    case kNo:
        return evtSYS_OID_NO(event);
    case kCancel:
        return evtSYS_OID_CANCEL(event);
    case kvoIdDialog:
        return evtDLG_SkipUnexistedTexturesDlg(event);
    default:
        return kvoDialog::DispatchEvent(id, event);
    }
}

// Shared ending of the three buttons. Cancel also terminates with 1, so a nonzero Manage only says
// that a button was used; which one is told by m_result.
short kvoSkipUnexistedTexturesDlg::Answer(unsigned id, kvoEvent& event) {
    if (event.m_reason != 1280) return 0;
    m_result = int32_t(id);
    Terminate(1);
    event.SetHandled();
    return 1;
}

short kvoSkipUnexistedTexturesDlg::evtSYS_OID_YES(kvoEvent& event) {
    return Answer(kYes, event);
}
short kvoSkipUnexistedTexturesDlg::evtSYS_OID_NO(kvoEvent& event) {
    return Answer(kNo, event);
}
short kvoSkipUnexistedTexturesDlg::evtSYS_OID_CANCEL(kvoEvent& event) {
    return Answer(kCancel, event);
}
short kvoSkipUnexistedTexturesDlg::evtDLG_SkipUnexistedTexturesDlg(kvoEvent&) {
    return 0;
}

short DLG_AskMissingTexture(const std::string& message) {
    kvoSkipUnexistedTexturesDlg dialog(message.c_str(), 0, kvoFlagModal);
    // A command chosen before the question came up (the new window of the drawing being read)
    // does not close it unread; it stays pending after it.
    const short pending = NewOption;
    NewOption = 0;
    const short managed = dialog.Manage();
    // Put back only when something was pending, so a command set while the dialog was up is not
    // overwritten with 0.
    if (pending) NewOption = pending;
    if (managed == 0) return 0;
    const int32_t r = dialog.Result();
    // A button's id gets through only if it equals one of the picture check's own constants, so
    // the two sets of numbers must stay in step. Another value, such as the initial -1, becomes 0.
    return r == TEXTURE_PICK || r == TEXTURE_SKIP || r == TEXTURE_SKIP_ALL ? short(r) : 0;
}

void DLG_InstallTextureAsk() {
    // The three functions are given by position: ask, pick, tell.
    TEXTURE_SetAsk({[](const std::string& message) { return DLG_AskMissingTexture(message); },
                    [](const std::string&, std::string& picked) {
                        FileNameSpec spec;
                        // Kind 66: every picture format the image reader takes.
                        if (!SYS_OpenFile(&spec, 66)) return false;
                        // Path and name are joined as they stand, so the path has to bring its own
                        // closing separator. When no file is chosen, the function has already
                        // returned and picked is unchanged.
                        picked = std::string(spec.path) + spec.name;
                        return true;
                    },
                    [](const std::string& text, bool failed) {
                        DLG_MessageBox(text.c_str(), failed ? "Error" : "", 1);
                    }});
}
