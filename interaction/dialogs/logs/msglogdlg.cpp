// The message log window and its appender.

#include "interaction/dialogs/logs/msglogdlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/logging/manager.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/filemgr/appfile.h"
#include "platform/system/sys_toolkit.h"

#include <fstream>

// Shows log messages as lines in a window. MSGLOG_AttachWindow registers a target whose appender
// owns the window; each accepted message passes through Append and Add, is formatted, and reaches
// the list through AddString, which trims old lines first. The two globals let MSGLOG_ForceShow
// and MSGLOG_ShowFile reach the window without the appender, so they are null whenever none
// exists. Messages logged while another is being added wait in a queue.
kvoMsgLogDlgC* pDlg = nullptr;
kvoMsgLogAppender* pLog = nullptr;

namespace {

// The one formatting stream of the program.
std::ostringstream& Stream() {
    static std::ostringstream stream;
    return stream;
}

Log::Target* g_target = nullptr;

std::string Formatted(Log::ILayout& layout, const Log::Message& message, std::ostringstream& out) {
    // Replacing the text does not reset the error flags, so clear is needed as well; a failed
    // stream would otherwise stay silent for every later message.
    out.str("");
    out.clear();
    layout.Format(out, message);
    return out.str();
}

} // namespace

// ---- The window

void kvoMsgLogDlgC::Layout(unsigned short height, unsigned short width, kvoRect out[2]) {
    // For a height of 236 and a width of 469, q is 104: the list gets (5, 5, 459, 199) and the
    // button (182, 210, 285, 231), centred below it.
    const int W = width, H = height, q = (W - 50) / 4;
    out[0] = kvoRect(5, 5, short(W - 10), short(H - 37));
    const int left = W / 2 - q / 2;
    out[1] = kvoRect(short(left), short(H - 26), short(left + q - 1), short(H - 5));
}

kvoMsgLogDlgC::kvoMsgLogDlgC(unsigned style)
    : kvoDialog(kDialog, SS_Text(kStr3580_MessageLog).c_str(), kvoRect(50, 50, 519, 286), style, 0,
                "Message Log") {
    m_minWidth = 352;
    m_minHeight = 177;
    // Must run before the controls are created, since they take their rectangles from m_bounds.
    // The numbers are the height and width of the rectangle given to the base class.
    _CalcCtlBounds(286 - 50, 519 - 50);
    m_list = new kvoListControl(this, kList, 0x10000000u, m_bounds[0], 0);
    AddControl(m_list);
    AddControl(
        new kvoPushBtnControl(this, kClear, 0, SS_Text(kStr3583_Clear).c_str(), m_bounds[1]));
    _SyncEnable();
}

kvoMsgLogDlgC::~kvoMsgLogDlgC() = default;

void kvoMsgLogDlgC::_CalcCtlBounds(unsigned short height, unsigned short width) {
    Layout(height, width, m_bounds);
}

void kvoMsgLogDlgC::_SyncCtlBounds() {
    SetControlBounds(kList, m_bounds[0]);
    SetControlBounds(kClear, m_bounds[1]);
}

unsigned kvoMsgLogDlgC::LineCount() const {
    unsigned n = 0;
    if (m_list) m_list->GetItemCount(&n);
    return n;
}

std::string kvoMsgLogDlgC::Line(unsigned index) const {
    char text[1024] = {};
    if (m_list) m_list->GetItem(index, text, sizeof text);
    return text;
}

void kvoMsgLogDlgC::_SyncEnable() {
    EnableControl(kClear, LineCount() > 0 ? 1 : 0);
}

void kvoMsgLogDlgC::_DeleteListItem(unsigned index) {
    if (m_list) m_list->DeleteItem(index);
}

void kvoMsgLogDlgC::_MsgBtnDelete(unsigned index) {
    if (index == 0xFFFFFFFFu || !m_list) return;
    unsigned top = 0;
    m_list->GetTopItem(&top);
    _DeleteListItem(index);
    m_list->SetTopItem(index <= top ? (top > 0 ? top - 1 : 0) : top);
    _SyncEnable();
}

void kvoMsgLogDlgC::_MsgSelChange() {
    unsigned index = 0;
    char text[8];
    if (m_list && m_list->GetCurItem(&index, text, sizeof text) && long(index) != _SelIndex)
        _SelIndex = long(index);
    _SyncEnable();
}

void kvoMsgLogDlgC::AddString(const char* text) {
    if (!m_list) return;
    // Makes room before adding: at a limit of 100 with 100 lines, one goes and the new line brings
    // the count back to 100. A limit of 0 skips this.
    if (MaxSize)
        while (LineCount() >= MaxSize && LineCount() > 0)
            _DeleteListItem(0);
    std::string line;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '\r' || *c == '\n') continue;
        line += *c == '\t' ? ' ' : *c;
    }
    const unsigned before = LineCount();
    m_list->AddItem(line.c_str(), 0);
    // The line after the new last one as the top: the list scrolls to its end.
    m_list->SetTopItem(before + 1);
    _SyncEnable();
}

void kvoMsgLogDlgC::SetMaxSize(unsigned n) {
    MaxSize = n;
    if (!m_list || !n) return;
    // The surplus is worked out once, so 120 lines with a limit of 100 mean 20 deletions from the
    // front. The selection index moves down with each and ends at -1 once the selected line itself
    // is gone.
    for (unsigned extra = LineCount() > n ? LineCount() - n : 0; extra > 0; --extra) {
        _MsgBtnDelete(0);
        if (_SelIndex >= 0) --_SelIndex;
    }
}

void kvoMsgLogDlgC::ClearMsgs() {
    if (m_list) m_list->Reset();
    _SelIndex = -1;
    _SyncEnable();
}

short kvoMsgLogDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.m_reason;
    if (id == kDialog) {
        if (r == 257) _SyncEnable();
        if (r == 259) {
            // Only hides the window and ends here without the base class, so the lines and the
            // pointers to it remain valid.
            Unmanage();
            event.SetHandled();
            return 1;
        }
        // The new rectangles are computed from the event's size, then applied; the event still
        // goes on to the base class.
        if (r == 262) {
            auto& e = static_cast<kvoEventDlg&>(event);
            _CalcCtlBounds(static_cast<unsigned short>(e.m_height),
                           static_cast<unsigned short>(e.m_width));
            _SyncCtlBounds();
        }
    } else if (id == kList) {
        // A double click in the list lifts the line limit until SetMaxSize is called again.
        if (r == kEvListDouble) MaxSize = 0;
        if (r == kEvSelChange) _MsgSelChange();
    } else if (id == kClear && r == kEvPushClick) {
        ClearMsgs();
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

// ---- The appender

kvoMsgLogAppender::kvoMsgLogAppender(Log::Level::Value threshold)
    : mp_dlg(new kvoMsgLogDlgC(0x8000008u)), m_threshold(threshold) {
    pDlg = mp_dlg;
    pLog = this;
    IniFile ini(FILE_BuildAppFile(2, "msglog.ini"), false);
    mp_dlg->SetMaxSize(ini.GetUINT32("Message Log", "MaxItems", 100));
    m_autoShow = ini.GetBool("Message Log", "AutoShow", false) ? 1 : 0;
}

kvoMsgLogAppender::~kvoMsgLogAppender() {
    // Each pointer is cleared only if it is still this appender's, because one built later may
    // have replaced it.
    if (pDlg == mp_dlg) pDlg = nullptr;
    if (pLog == this) pLog = nullptr;
    delete mp_dlg;
}

// A message that finds the window hidden with AutoShow off is dropped unformatted; it does not
// appear when the window is shown later.
void kvoMsgLogAppender::Add(Log::ILayout& layout, const Log::Message& message) {
    if (m_autoShow && !mp_dlg->IsManaged()) mp_dlg->Manage();
    if (mp_dlg->IsManaged()) mp_dlg->AddString(Formatted(layout, message, Stream()).c_str());
}

void kvoMsgLogAppender::Append(Log::ILayout& layout, const Log::Message& message) {
    if (!Takes(message.GetLevel())) return;
    if (m_appending) {
        // A local stream is used because the outer call may be in the middle of writing to the
        // shared one. The text is stored, not the message, whose reference need not outlive this
        // call.
        std::ostringstream out;
        m_waiting.push_back(Formatted(layout, message, out));
        return;
    }
    m_appending = true;
    Add(layout, message);
    // The flag stays set while the queue drains, so messages logged by AddString join its end and
    // are handled by this same loop, in order.
    while (!m_waiting.empty()) {
        const std::string text = m_waiting.front();
        m_waiting.pop_front();
        if (mp_dlg->IsManaged()) mp_dlg->AddString(text.c_str());
    }
    m_appending = false;
}

void MSGLOG_ForceShow() {
    if (pDlg && !pDlg->IsManaged()) pDlg->Manage();
}

bool MSGLOG_ShowFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Both tests come before the window is shown, so a failure changes nothing on screen.
    if (!pDlg || !in) return false;
    MSGLOG_ForceShow();
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) pDlg->AddString(line.c_str());
    return true;
}

void MSGLOG_AttachWindow() {
    // A second call does nothing, which keeps each message from being shown twice.
    if (g_target) return;
    g_target = new Log::Target(new kvoMsgLogAppender(Log::Level::Warning), new Log::LogLayout);
    Log::LogManager::GetInstance().AddTarget(g_target);
}

void MSGLOG_DetachWindow() {
    if (!g_target) return;
    Log::LogManager::GetInstance().RemoveTarget(g_target);
    // Clearing the pointer lets a later attach build a new target and makes a repeated detach
    // harmless.
    g_target = nullptr;
}
