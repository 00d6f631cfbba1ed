#pragma once
// The file-type table: every file format the system reads, writes or names has a file-type id
// with its usual extension (without ".") and its description. Rows are searched in table order
// and the first match wins; an id may appear in several rows and an extension under several ids.

#include <string>
#include <vector>

// The extensions the modeler's exchange filters write, as the table gives them.
inline constexpr char FILE_ExtIges[] = "igs";
inline constexpr char FILE_ExtSat[] = "sat";
inline constexpr char FILE_ExtStep[] = "stp";

// The extension of the first row with the id; null when no row has it. With buf and a non-zero
// len the text is copied there (at most len - 1 characters and a zero) and buf returned;
// otherwise the table's own text, which the caller must not change.
const char* FILE_TypeToExt(short id, char* buf, unsigned int len);
// The same for the description.
const char* FILE_TypeToDesc(short id, char* buf, unsigned int len);
// The id of the first row whose extension equals ext ignoring case (the whole text, without
// "."); -1 for a null ext or when no row matches.
short FILE_ExtToType(const char* ext);
// The extensions the open dialog shows for a file kind: those of every row of the type, and for
// 16 those of both legacy family types (16 and 57). None, so every file is shown, for kind 0
// and for types without a known extension.
std::vector<std::string> FILE_OpenFilePatterns(short kind);
