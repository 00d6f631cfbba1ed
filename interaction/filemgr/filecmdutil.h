#pragma once
// Internal to the file commands: their user-interface texts, their alerts, and the bookkeeping
// that the save and the open commands share when a file becomes the drawing's file.

#include <cstddef>
#include <string>

class FileNameSpec;

// The text of a string id of the file commands from the string tables, or the built-in English
// text when the tables have none.
std::string FILECMD_String(unsigned id);

// An acknowledgement alert; a two-choice alert answering true for the affirmative button.
void FILECMD_Tell(std::string const& text, std::string const& title);
bool FILECMD_Ask(std::string const& text, std::string const& title);

// The file becomes the drawing's file: the record is marked titled and becomes the current file
// and the current drawing window's record, and the window's title is redrawn.
void FILECMD_SetDrawingFile(FileNameSpec const& file);

// Gives a file back to other users once this program no longer holds it: a file that is
// read-only on disk is made writable, unless the record marks it as read-only in its own right
// (found locked when it was opened). Nothing for an untitled record or a missing file.
void FILECMD_ReleaseLock(FileNameSpec const& file);

// The current file record (an untitled one while there are no preferences).
FileNameSpec FILECMD_CurrentFile();

// The name under which a save sets the file at path aside: the path with the letter appended,
// or in place of its last character when the file's name (nameLength characters) has 31 or more.
// Empty for an empty path.
std::string FILECMD_SetAsidePath(std::string const& path, std::size_t nameLength, char letter);
