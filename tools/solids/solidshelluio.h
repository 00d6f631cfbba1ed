#pragma once
// The shell tool: a picked solid hollowed with walls of the current thickness and the picked
// faces left open, optionally with a core solid of the material taken away, and the thickness
// field of its quick bar.

// The tool (Features item 4); returns when another tool or command was chosen.
void SolidShellUIO();
// The quick-bar callback: the wall thickness of the next shell, and on Return of the shell the
// bar edits. A thickness not above 1e-6 in size changes nothing.
void QBModifyShell(char fields[][255], const unsigned char types[], unsigned char edited,
                   short mode);
