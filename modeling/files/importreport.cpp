// The alert of an import that left out what it could not read.

#include "modeling/files/importreport.h"

#include "modeling/base/istring/istring.h"
#include "modeling/base/msglog/msglog.h"
#include "modeling/macfiles/sys_alert.h"

#include <cstdio>

namespace {

// The unit picks the pair of texts and the count picks within it: 1 with faces takes 6842, 3 with
// objects takes 6841.
std::string Counted(long count, FILE_LeftOutUnit unit) {
    const bool one = count == 1;
    const bool faces = unit == FILE_LeftOutUnit::faces;
    // The text serves as the printf format below, so each of these four entries must keep exactly
    // one %ld to match the long passed.
    const std::string format =
        faces ? (one ? FILE_ReportText(6842, "%ld face of the file could not be read and was left "
                                             "out.")
                     : FILE_ReportText(6843, "%ld faces of the file could not be read and were "
                                             "left out."))
              : (one ? FILE_ReportText(6840, "%ld object of the file could not be read and was "
                                             "left out.")
                     : FILE_ReportText(6841, "%ld objects of the file could not be read and were "
                                             "left out."));
    char text[300];
    std::snprintf(text, sizeof text, format.c_str(), count);
    return text;
}

// The log has no title field, so the title goes in front of its text there; the alert gets it
// separately. A null title is left out of the log line and shown as empty.
void Tell(const char* title, const std::string& text) {
    MSGLOG_AddWarningMsg(((title ? std::string(title) + ": " : std::string()) + text).c_str(),
                         __FILE__, __LINE__);
    SYS_AlertDialog(1, text.c_str(), title ? title : "");
}

} // namespace

std::string FILE_ReportText(unsigned id, const char* fallback) {
    const std::string text = SS_Text(id);
    return text.empty() ? std::string(fallback ? fallback : "") : text;
}

void FILE_TellLeftOut(const char* title, long count, FILE_LeftOutUnit unit,
                      const std::string& detail) {
    // A negative count is treated like 0; with a detail present the alert still appears, showing
    // the detail alone.
    if (count <= 0 && detail.empty()) return;
    std::string text = count > 0 ? Counted(count, unit) : std::string();
    // The carriage return goes in only between two parts, so a detail on its own does not start
    // with a blank line.
    if (!detail.empty()) text += (text.empty() ? "" : "\r") + detail;
    Tell(title, text);
}

// Unlike a left-out report, this one appears even when count is 0, since the early end is itself
// the news.
void FILE_TellCutShort(const char* title, long count) {
    std::string text = FILE_ReportText(6844, "The file ends early; it was read as far as it goes.");
    if (count > 0) text += "\r" + Counted(count, FILE_LeftOutUnit::objects);
    Tell(title, text);
}

void FILE_TellNothingImported(const char* title) {
    Tell(title, FILE_ReportText(6845, "The file holds nothing that could be imported."));
}
