#pragma once
// The ClarisCAD import in the file layer: File > Import with the "Claris CAD" filter, File > Open
// and the command line reach the reader through file type 98.

// Installs the reader and the recogniser (by the magic at byte 0 or 128) of file type 98.
void CLARIS_Install();
