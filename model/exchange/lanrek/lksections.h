#pragma once
// The section tables of the legacy format that the drawing takes part in (layers, symbols,
// document variables, view definitions), the titles of the document stream, and the two format
// extensions 'G' (a list of groups) and 'Y' (a list of symbol names).

#include "model/exchange/lanrek/lkio.h"

// Section handlers: int handler(io_buf*, operation).
int layerTblIO(io_buf* io, int operation);
int symbTblIO(io_buf* io, int operation);
int docVarIO(io_buf* io, int operation);
int lkViewDefIO(io_buf* io, int operation);

// A list of view definitions (the view definitions section, and the document stream of
// version 8): definitions other than the standard views go to the drawing. Written empty.
int lkDefListIO(io_buf* io);
// A title: a string from document version 10 on, before that a field of 64 bytes.
int lkTitleIO(lkString* title, io_buf* io);

// The layer colour codes of the layer table: a colour-table index from a code read, a code
// from a colour-table index written.
unsigned char lkLayerColorFromCode(int code);
int lkLayerCodeFromColor(unsigned char index);

// Format extensions: 'G' takes a pointer to count group pointers (EntData*), 'Y' a pointer to
// count name pointers (char*). Both answer the bytes they consumed or wrote.
int grpFormatIO(io_buf* io, int count, IoArgs& args);
int symbFormatIO(io_buf* io, int count, IoArgs& args);
