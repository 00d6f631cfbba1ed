#pragma once
// The one alert of an import that could not bring all of its file: what the file held, what
// came in and what was left out by kind, where the file ended early, or that nothing of it could
// be imported, in the texts of the string tables.

#include <string>
#include <vector>

// What an import counts of what it left out.
enum class FILE_LeftOutUnit { objects, faces };

// What one import found in its file, what it made of that and what it left out. Counts are in
// the unit the reader counts its file in (objects or faces); a kind is a short plural noun
// ("curves", "unknown chunks"). The alert is due when anything was left out, when fewer came in
// than the file held, or when the file ended early.
class FILE_ImportReport {
public:
    explicit FILE_ImportReport(const char* title,
                               FILE_LeftOutUnit unit = FILE_LeftOutUnit::objects);

    // n more objects the file holds: read, or promised by its own counts and lengths.
    void Found(long n = 1) { m_found += n; }
    // n of them came in.
    void Made(long n = 1) { m_made += n; }
    // n of them were left out, of the kind; counted in the given unit when it is not the
    // report's (faces of a file counted in objects).
    void LeftOut(const std::string& kind, long n = 1);
    void LeftOut(const std::string& kind, long n, FILE_LeftOutUnit unit);
    // A line naming what was left out and where (the file's name and the object's position).
    void Note(const std::string& line);
    // The file ended before what it promised.
    void CutShort() { m_cutShort = true; }

    long found() const { return m_found; }
    long made() const { return m_made; }
    // What was left out in the report's unit: the kinds' counts, or what the file held beyond
    // what came in when that is more.
    long Lost() const;
    bool Due() const;
    // The alert's text; empty when none is due.
    std::string Text() const;
    // The alert, also written to the log, when one is due; true when it was shown.
    bool Tell() const;

private:
    std::string m_title;
    FILE_LeftOutUnit m_unit;
    long m_found = 0, m_made = 0;
    bool m_cutShort = false;
    struct Kind {
        std::string name;
        long count;
        FILE_LeftOutUnit unit;
    };
    long LostIn(FILE_LeftOutUnit unit) const;
    std::vector<Kind> m_kinds;
    std::vector<std::string> m_notes;
};

// The alert of an import that found nothing in the file it could make.
void FILE_TellNothingImported(const char* title);

// The text of a string id, or fallback when the tables have none.
std::string FILE_ReportText(unsigned id, const char* fallback);
