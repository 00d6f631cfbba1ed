#pragma once
// The File menu's commands, the start-up drawing "StartUP.dat" read into every new drawing
// window, and the recent-file items.

// Runs File item n (1 New, 2 Open, 4 Close, 5 Save, 6 Save As, 7 Revert, 9 Import, 10 Export,
// 17 print layout, 18 page setup, 19 print, 20 print the window, 22 Quit, 101 convert a folder,
// 24 and above the recent files).
void menu_File(short item);
// Whether menu_File has a command for item n.
bool menu_FileHas(short item);
// Reads "StartUP.dat" into the current drawing window, keeping the window's name and leaving
// the drawing unchanged; nothing when there is no such file.
void LoadStartupFile();
// 1 when saving may go on, 0 when the user declined to update the links first.
short CheckFileIsResolved();
