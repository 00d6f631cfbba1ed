#pragma once
// The colour picker window: red, green and blue from 0 to 255 with a swatch of the colour they
// make, OK and Cancel. G2D_PickColor runs it when no test responder answers in its place.

// start and picked hold 16 bits a channel; true (with picked set) when the user pressed OK.
bool SYS_RunColorPicker(const char* title, const unsigned short start[3], unsigned short picked[3]);
// A channel's text as 0..255; false for anything else (empty, not a whole number, out of range).
bool SYS_ParseColorChannel(const char* text, int* value);
