#pragma once
// The paths of skin files: the pictures and cursors of the skins in the application's
// "Environ/Skins/" folder, and the skin cache in the temporary folder.

#include <string>

// A skin picture or cursor file. kind selects the sub-folder: 0 none, 1 "Normal", 2 "Hilite",
// 3 "Other", 4 "DE", 5 "bmp", 6 "cursors" (any other none). Kinds 5 and 6 lie directly in their
// sub-folder of the skins folder; the others are looked up under the current skin, then under
// the base icon folder, then in the base icon folder's "DE" folder. The last path tried is the
// result, whether the file exists or not.
std::string FILE_BuildResSkinsFile(std::string name, short kind);
// A file of the skin cache: the temporary folder's "Cache/Skins/<skin>-<icon set>/<set>-a/"
// ("-b/" without the press effect), created when missing, followed by name. Empty when the
// temporary folder is not usable or a skin name is not a plain folder name.
std::string FILE_BuildSkinCasheFile(std::string name, std::string set);
std::string FILE_BuildSkinCasheFile(long name, long set);
// Removes the skin cache; a failure is logged.
void FILE_RemoveSkinsCasheFiles();
