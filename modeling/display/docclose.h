#pragma once
// What closing a drawing window asks of the file commands: to close the window's document,
// offering to save its changes first; 0 when the user keeps it (the window stays). The file
// commands install it (modeling/base/filemgr/filesave.cpp); without them a window does not close.

inline short (*WINDOW_closeDocument)() = nullptr;
