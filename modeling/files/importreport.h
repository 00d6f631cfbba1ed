#pragma once
// The one alert of an import that could not read all of its file: how much it left out, or that
// nothing of it could be imported, in the texts of the string tables.

#include <string>

// What an import counts of what it left out.
enum class FILE_LeftOutUnit { objects, faces };

// One alert titled title saying that count objects (or faces) of the file could not be read and
// were left out, with detail on lines of its own after it; also written to the log. Nothing
// when count is 0 and detail is empty.
void FILE_TellLeftOut(const char* title, long count,
                      FILE_LeftOutUnit unit = FILE_LeftOutUnit::objects,
                      const std::string& detail = std::string());

// The alert of an import whose file ended early, count being what it left out (0: nothing it
// could count).
void FILE_TellCutShort(const char* title, long count);

// The alert of an import that found nothing in the file it could make.
void FILE_TellNothingImported(const char* title);

// The text of a string id, or fallback when the tables have none.
std::string FILE_ReportText(unsigned id, const char* fallback);
