#pragma once
// The Edit menu's pictures: the entity clipboard or a window area copied to the system
// clipboard as a picture, and a picture there pasted as a picture entity at the pointer.

class EntData;

// Puts a picture of the entity clipboard's entities (their extents grown by 10 pixels) onto the
// system clipboard; nothing when the clipboard list is empty.
void SYS_PutScrap();
// Puts the current drawing window's pixels in the window rectangle onto the system clipboard;
// alert 4 and the clipboard as it was when they cannot be copied.
void SYS_PutPictScrap(short left, short top, short right, short bottom);
// Mode 1: 1 when the clipboard holds a picture. Otherwise (and in mode 1 without one, after
// looking up the paste position) pastes the picture as a picture entity with its top-left at
// the pointer; insert puts it into the drawing. 1 with the entity in *entity; 0 when there is
// no picture, no entity pointer, or the picture is wider or taller than 2048 pixels.
short SYS_GetScrap(short mode, EntData** entity, bool insert);
// Pastes the clipboard's PDF page as a picture entity like SYS_GetScrap; 1 when one was made.
short SYS_GetPictureFromClipboard(short unused, EntData** entity, bool insert);
