#pragma once
// The "Message Log" window and the log appender that feeds it: messages at or above the
// appender's threshold become lines of a modeless, resizable window that keeps at most
// "MaxItems" lines ("msglog.ini", section "Message Log") and may show itself when one arrives
// ("AutoShow"). Closing the window only hides it.

#include "foundation/logging/appender.h"
#include "interaction/ui/dialogc.h"

#include <deque>
#include <sstream>
#include <string>

class kvoListControl;

class kvoMsgLogDlgC : public kvoDialog {
public:
    enum : unsigned { kDialog = 100, kList = 102, kClear = 105 };
    explicit kvoMsgLogDlgC(unsigned style);
    ~kvoMsgLogDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Adds one line (tabs become blanks, line breaks go), first trimming to the limit.
    void AddString(const char* text);
    // 0 keeps every line; a smaller limit drops the oldest lines at once.
    void SetMaxSize(unsigned n);
    unsigned GetMaxSize() const { return MaxSize; }
    void ClearMsgs();
    unsigned LineCount() const;
    std::string Line(unsigned index) const;

    static void Layout(unsigned short height, unsigned short width, kvoRect out[2]);

private:
    void _MsgBtnDelete(unsigned index);
    void _DeleteListItem(unsigned index);
    void _MsgSelChange();
    void _SyncEnable();
    void _CalcCtlBounds(unsigned short height, unsigned short width);
    void _SyncCtlBounds();

    long _SelIndex = -1;
    unsigned MaxSize = 0;
    kvoRect m_bounds[2];
    kvoListControl* m_list = nullptr;
};

class kvoMsgLogAppender : public Log::IAppender {
public:
    explicit kvoMsgLogAppender(Log::Level::Value threshold);
    ~kvoMsgLogAppender() override;
    void SetThreshold(Log::Level::Value threshold) override { m_threshold = threshold; }
    // A message logged while one is being shown (the window's own showing may log) waits
    // until the current one is added, instead of re-entering.
    void Append(Log::ILayout& layout, const Log::Message& message) override;
    bool Takes(Log::Level::Value level) const override { return level >= m_threshold; }
    kvoMsgLogDlgC* Window() const { return mp_dlg; }
    bool AutoShow() const { return m_autoShow != 0; }

private:
    void Add(Log::ILayout& layout, const Log::Message& message);

    kvoMsgLogDlgC* mp_dlg;
    Log::Level::Value m_threshold;
    unsigned char m_autoShow = 0;
    bool m_appending = false;
    std::deque<std::string> m_waiting;
};

// The window of the appender built last, and that appender; cleared when it goes.
extern kvoMsgLogDlgC* pDlg;
extern kvoMsgLogAppender* pLog;

// Shows the message log window when there is one and it is hidden.
void MSGLOG_ForceShow();
// Shows a log file in the message log window: the window is shown and each of the file's lines
// added (the line limit keeps its newest). False, with nothing shown, when there is no window or
// the file cannot be read.
bool MSGLOG_ShowFile(const std::string& path);

// The shell's hooks: attach the appender (threshold Warning) to the application log once the
// toolkit runs, and detach it before the toolkit goes.
void MSGLOG_AttachWindow();
void MSGLOG_DetachWindow();
