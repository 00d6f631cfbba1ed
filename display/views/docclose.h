#pragma once
// What closing a drawing window asks of the file commands: to close the window's document,
// offering to save its changes first; 0 when the user keeps it (the window stays). The shell
// installs the file commands' close (FILE_InstallClose, filesave.h); without it a window does not
// close.

inline short (*WINDOW_closeDocument)() = nullptr;
