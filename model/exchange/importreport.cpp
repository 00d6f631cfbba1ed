// The alert of an import that could not bring all of its file.

#include "model/exchange/importreport.h"

#include "foundation/applog/msglog.h"
#include "foundation/strings/istring.h"
#include "platform/system/sys_alert.h"

#include <algorithm>

namespace {

// A box stays readable: the first notes show, the rest are in the log.
constexpr size_t kNotesShown = 3;

// The numbers put where the text says "%ld", in order; the text is never used as a format, so
// a translated table cannot make it read what is not there.
std::string Formatted(std::string text, long a, long b = 0) {
    // A text with one "%ld" takes a and leaves b unused; a text with none comes back unchanged.
    const long values[2] = {a, b};
    size_t at = 0;
    for (long v : values) {
        at = text.find("%ld", at);
        if (at == std::string::npos) break;
        const std::string number = std::to_string(v);
        text.replace(at, 3, number);
        // The search goes on behind the number just put in, so each value takes the next place: 7
        // and 10 turn "%ld of the file's %ld objects" into "7 of the file's 10 objects".
        at += number.size();
    }
    return text;
}

// Exactly 1 takes the singular text of its unit, every other count the plural. Text() calls this
// for counts above 0, so "0 objects" is not shown.
std::string Counted(long count, FILE_LeftOutUnit unit) {
    const bool one = count == 1;
    const bool faces = unit == FILE_LeftOutUnit::faces;
    return Formatted(
        faces ? (one ? FILE_ReportText(6842, "%ld face of the file could not be read and was left "
                                             "out.")
                     : FILE_ReportText(6843, "%ld faces of the file could not be read and were "
                                             "left out."))
              : (one ? FILE_ReportText(6840, "%ld object of the file could not be read and was "
                                             "left out.")
                     : FILE_ReportText(6841, "%ld objects of the file could not be read and were "
                                             "left out.")),
        count);
}

// The log line carries the title as a prefix, while the alert is handed it separately. The two
// texts are separate because the logged one may hold notes that the box leaves out.
void Tell(const char* title, const std::string& text, const std::string& logged) {
    MSGLOG_AddWarningMsg(
        ((title && *title ? std::string(title) + ": " : std::string()) + logged).c_str(), __FILE__,
        __LINE__);
    SYS_AlertDialog(1, text.c_str(), title ? title : "");
}

} // namespace

// An empty table text counts as missing. A null fallback becomes an empty string, since a
// std::string must not be built from a null pointer.
std::string FILE_ReportText(unsigned id, const char* fallback) {
    const std::string text = SS_Text(id);
    return text.empty() ? std::string(fallback ? fallback : "") : text;
}

FILE_ImportReport::FILE_ImportReport(const char* title, FILE_LeftOutUnit unit)
    : m_title(title ? title : ""), m_unit(unit) {}

void FILE_ImportReport::LeftOut(const std::string& kind, long n) {
    LeftOut(kind, n, m_unit);
}

// Reports of the same name and unit add up in one entry, kept in the order of first mention:
// "curves" 2 and then 3 are listed as "curves 5". A count of 0 or less adds no entry, because any
// entry in m_kinds makes the alert due.
void FILE_ImportReport::LeftOut(const std::string& kind, long n, FILE_LeftOutUnit unit) {
    if (n <= 0) return;
    for (Kind& k : m_kinds)
        if (k.name == kind && k.unit == unit) {
            k.count += n;
            return;
        }
    m_kinds.push_back({kind, n, unit});
}

void FILE_ImportReport::Note(const std::string& line) {
    if (!line.empty()) m_notes.push_back(line);
}

long FILE_ImportReport::LostIn(FILE_LeftOutUnit unit) const {
    long n = 0;
    for (const Kind& k : m_kinds)
        if (k.unit == unit) n += k.count;
    return n;
}

// Both measures can cover the same objects, so the larger one counts, not their sum: 10 found, 7
// made and 2 left out by kind give max(2, 3) = 3.
long FILE_ImportReport::Lost() const {
    return std::max(LostIn(m_unit), m_found - m_made);
}

// A note alone makes the alert due, even when the counts agree.
bool FILE_ImportReport::Due() const {
    return m_cutShort || !m_kinds.empty() || m_found > m_made || !m_notes.empty();
}

std::string FILE_ImportReport::Text() const {
    if (!Due()) return std::string();
    std::vector<std::string> lines;
    if (m_cutShort)
        lines.push_back(
            FILE_ReportText(6844, "The file ends early; it was read as far as it goes."));
    // The report's own unit goes through Lost(), which also sees what was found but not made; the
    // other unit has just the counts of its kinds.
    for (FILE_LeftOutUnit unit : {FILE_LeftOutUnit::objects, FILE_LeftOutUnit::faces})
        if (const long lost = unit == m_unit ? Lost() : LostIn(unit); lost > 0)
            lines.push_back(Counted(lost, unit));
    if (!m_kinds.empty()) {
        std::string list;
        for (const Kind& k : m_kinds)
            list += (list.empty() ? "" : ", ") + k.name + " " + std::to_string(k.count);
        std::string line = FILE_ReportText(6851, "Left out: %s.");
        // A table text without "%s" is shown as it stands, without the list.
        if (const size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, list);
        lines.push_back(line);
    }
    if (m_found > 0 && m_made < m_found)
        lines.push_back(
            Formatted(m_unit == FILE_LeftOutUnit::faces
                          ? FILE_ReportText(6850, "%ld of the file's %ld faces were imported.")
                          : FILE_ReportText(6849, "%ld of the file's %ld objects were imported."),
                      std::max(0L, m_made), m_found));
    // With 5 notes the first three are shown and the line after them says that 2 more are in the
    // log.
    for (size_t i = 0; i < m_notes.size() && i < kNotesShown; ++i)
        lines.push_back(m_notes[i]);
    if (m_notes.size() > kNotesShown)
        lines.push_back(Formatted(FILE_ReportText(6852, "%ld more are named in the log."),
                                  long(m_notes.size() - kNotesShown)));
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r") + line;
    return text;
}

bool FILE_ImportReport::Tell() const {
    const std::string text = Text();
    if (text.empty()) return false;
    std::string logged = text;
    // The notes held back from the box are added here, which is what makes its "more are named in
    // the log" line true.
    for (size_t i = kNotesShown; i < m_notes.size(); ++i)
        logged += "\r" + m_notes[i];
    ::Tell(m_title.c_str(), text, logged);
    return true;
}

void FILE_TellNothingImported(const char* title) {
    const std::string text =
        FILE_ReportText(6845, "The file holds nothing that could be imported.");
    Tell(title, text, text);
}
