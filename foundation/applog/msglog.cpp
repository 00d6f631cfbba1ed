/*
 * Routes application messages into the log library and keeps the single import log. The MSGLOG_Add
 * functions funnel into Send, which picks a plain message or one inside a named context. Two
 * file-wide pointers hold the state: g_appLog is set once by a successful open, while g_importLog
 * lives from LOGGER_StartLog to LOGGER_EndLog.
 */
#include "foundation/applog/msglog.h"

#include "foundation/applog/logger.h"
#include "foundation/basics/path.h"
#include "foundation/logging/log.h"

#include <memory>

namespace {

Log::FileAppender* g_appLog = nullptr;
std::unique_ptr<Logger> g_importLog;

void Send(Log::Level::Value level, const char* category, const char* msg, const char* file,
          int line) {
    // The undo traces come once per record: one that no target keeps is not built.
    if (!msg || !Log::LogManager::GetInstance().Takes(level)) return;
    // With neither file nor line no context is opened, and a category is dropped too: a Trace_Undo
    // trace then appears as bare text.
    if (!file && line == -1) {
        switch (level) {
        case Log::Level::Trace:
            Log::Trace(msg);
            break;
        case Log::Level::Info:
            Log::Info(msg);
            break;
        case Log::Level::Warning:
            Log::Warning(msg);
            break;
        case Log::Level::Error:
            Log::Error(msg);
            break;
        }
        return;
    }
    std::string name;
    auto join = [&name](const std::string& part) {
        if (!name.empty()) name += '/';
        name += part;
    };
    if (category) join(category);
    if (file) join(Path::Name(file));
    if (line != -1) join("line " + std::to_string(line));
    Log::Context context(name);
    context << Log::Message(level, msg);
}

} // namespace

void MSGLOG_AddInfoMsg(const char* msg, const char* file, int line) {
    Send(Log::Level::Info, nullptr, msg, file, line);
}

void MSGLOG_AddWarningMsg(const char* msg, const char* file, int line) {
    Send(Log::Level::Warning, nullptr, msg, file, line);
}

void MSGLOG_AddErrorMsg(const char* msg, const char* file, int line) {
    Send(Log::Level::Error, nullptr, msg, file, line);
}

void MSGLOG_AddTrace(const char* category, const char* msg, const char* file, int line) {
    Send(Log::Level::Trace, category, msg, file, line);
}

short MSGLOG_OpenAppLog(const std::string& path, std::string* reason) {
    if (g_appLog) {
        if (reason) *reason = "the application log is open already (" + g_appLog->GetPath() + ")";
        return 0;
    }
    auto appender = std::make_unique<Log::FileAppender>(path, Log::Level::Info);
    // Checked before anything is registered, so a failed open leaves g_appLog null and a later
    // call may try another path.
    if (!appender->IsOpen()) {
        if (reason) *reason = appender->OpenError();
        return 0;
    }
    // Kept as a plain pointer because release() below hands the appender to the target.
    g_appLog = appender.get();
    Log::LogManager::GetInstance().AddTarget(
        new Log::Target(appender.release(), new Log::LogLayout));
    if (reason) reason->clear();
    return 1;
}

Log::FileAppender* MSGLOG_AppLogAppender() {
    return g_appLog;
}

short LOGGER_StartLog(const std::string& path) {
    if (g_importLog) {
        MSGLOG_AddErrorMsg(
            "Cannot start a log file. Use LOGGER_EndLog() to close previous log file.", "msglog",
            307);
        return 0;
    }
    try {
        // When the Logger constructor throws, the assignment never happens, so g_importLog stays
        // null and the function returns 0.
        g_importLog = std::make_unique<Logger>(path);
    } catch (const std::string& text) {
        MSGLOG_AddErrorMsg(text.c_str(), "msglog", 317);
    }
    return g_importLog ? 1 : 0;
}

char LOGGER_AddMessage(const std::string& text) {
    return g_importLog ? char(g_importLog->AddMessage(text)) : 0;
}

char LOGGER_HasLogMessages() {
    return g_importLog && g_importLog->HasMessages() ? 1 : 0;
}

short LOGGER_EndLog() {
    if (!g_importLog) return 0;
    g_importLog.reset();
    return 1;
}
