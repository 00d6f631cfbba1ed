// The message box: layout from the message, the modal box and its two buttons.

#include "interaction/dialogs/msgboxdlg.h"

#include "display/windows/window.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrlslider.h"
#include "model/entities/stringtext.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_toolkit.h"

#include <string>

short bm = 5, vbm = 5, hbm = 10, btnwd = 75, btnht = 23, textwd = 200, textht = 48, btntop = 68,
      DlgWd = 257, DlgHt = 96, dlgctr = 128;

namespace {

bool TwoButtons(short code) {
    const short low = code & 0x7F;
    return low == 2 || low == 4;
}

} // namespace

void GetStringWidthHeight(const std::string& text, int& width, int& lines) {
    lines = 1;
    width = 0;
    size_t start = 0;
    bool first = true;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r') continue;
        // Later lines count their carriage return.
        const int n = static_cast<int>(i - start);
        if (n > width) width = n;
        if (i < text.size()) {
            ++lines;
            start = i;
        }
        first = false;
    }
    (void)first;
}

void RegenSizes(std::string message) {
    bm = 5;
    vbm = 5;
    hbm = 10;
    btnwd = 75;
    btnht = 23;
    int chars = 0, lines = 1;
    GetStringWidthHeight(message, chars, lines);
    const int w = chars <= 35 ? 200 : 5 * chars + 20;
    textwd = static_cast<short>(w > 800 ? 800 : w);
    const int h = 12 * lines + 36;
    textht = static_cast<short>(h > 600 ? 600 : h);
    btntop = static_cast<short>(textht + 20);
    DlgWd = static_cast<short>(textwd + 57);
    DlgHt = static_cast<short>(textht + 48);
    dlgctr = static_cast<short>(DlgWd / 2);
}

kvoMessageBoxDlgC::kvoMessageBoxDlgC(kvoDialog* parent, const char* message, const char* title,
                                     short code, unsigned userValue, unsigned flags)
    : kvoDialog(parent, kvoIdDialog, ENTU_StringText(752).c_str(), kvoRect(0, 0, DlgWd, DlgHt),
                flags, userValue, "MessageBox"),
      m_title(title), m_message(message), m_code(code) {
    const short textTop = static_cast<short>(vbm + 2 * bm);
    AddControl(new kvoTextControl(this, 101, 1, "Put your text here",
                                  kvoRect(hbm, textTop, static_cast<short>(DlgWd - hbm),
                                          static_cast<short>(textTop + textht))));
    kvoRect button(static_cast<short>(dlgctr - btnwd / 2), btntop, 0,
                   static_cast<short>(btntop + btnht));
    button.right = static_cast<short>(button.left + btnwd);
    const bool two = TwoButtons(code);
    const bool secondDefault = (code & 0x80) != 0;
    const short shift = static_cast<short>(btnwd / 2 + bm);
    kvoRect first = button, second = button;
    if (two) {
        first.OffsetBy(static_cast<short>(-shift), 0);
        second.OffsetBy(shift, 0);
    }
    const bool yesNo = (code & 0x7F) == 4;
    // A lone OK is also what Escape presses: an alert is left with either key.
    const unsigned escape = two ? 0u : unsigned{kSysPushBtnEscape};
    AddControl(new kvoPushBtnControl(this, kvoIdOK,
                                     (secondDefault && two ? 0u : unsigned{kvoFlagModal}) | escape,
                                     ENTU_StringText(yesNo ? 2380 : 128).c_str(), first));
    if (two)
        AddControl(new kvoPushBtnControl(this, kvoIdCancel,
                                         secondDefault ? unsigned{kvoFlagModal} : 0u,
                                         ENTU_StringText(yesNo ? 2379 : 129).c_str(), second));
}

short kvoMessageBoxDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kvoIdOK:
        return evtSYS_OID_OK(event);
    case kvoIdCancel:
        return evtSYS_OID_CANCEL(event);
    case kvoIdDialog:
        return evtDLG_MessageBox(event);
    default:
        return kvoDialog::DispatchEvent(id, event);
    }
}

short kvoMessageBoxDlgC::evtSYS_OID_OK(kvoEvent& event) {
    if (event.m_reason != kEvPushClick) return 0;
    Terminate(1);
    event.SetHandled();
    return 1;
}

short kvoMessageBoxDlgC::evtSYS_OID_CANCEL(kvoEvent& event) {
    if (event.m_reason != kEvPushClick) return 0;
    Terminate(0);
    event.SetHandled();
    return 1;
}

short kvoMessageBoxDlgC::evtDLG_MessageBox(kvoEvent& event) {
    if (event.m_group != 1 || event.m_reason != 257) return 0;
    static std::string defaultTitle;
    if (!m_title) {
        defaultTitle = ENTU_StringText(752);
        m_title = defaultTitle.c_str();
    }
    kvoControl* text = FindControl(101);
    if (!text || !m_message) {
        Terminate(0);
        return 1;
    }
    MoveCenter(0);
    SetTitle(m_title);
    text->SetText(m_message);
    return 1;
}

namespace {

// The box breaks its lines at carriage returns, and its static text drops line feeds: the
// alerts' own breaks (a line feed, or "!!" between a statement and its question) become
// carriage returns, so the two parts show on lines of their own.
std::string BoxLines(const char* message) {
    std::string lines;
    for (const char* p = message; *p; ++p) {
        if (*p == '\r' && p[1] == '\n') continue;
        if (*p == '!' && p[1] == '!' && p[2] && p[2] != '!') {
            lines += "\r\r";
            ++p;
        } else {
            lines += *p == '\n' ? '\r' : *p;
        }
    }
    return lines;
}

} // namespace

short DLG_RunMessageBox(const char* message, const char* title, short code) {
    if (!message) return 0;
    const std::string lines = BoxLines(message);
    RegenSizes(lines);
    kvoMessageBoxDlgC box(nullptr, lines.c_str(), title, code, 0, kvoFlagModal);
    // A command chosen before the box came up (the pending tool change of a new window, say)
    // does not close it unread; one chosen while it is up does, and stays pending after it.
    const short pending = NewOption;
    NewOption = 0;
    const short answer = box.Manage();
    if (pending) NewOption = pending;
    return answer;
}
