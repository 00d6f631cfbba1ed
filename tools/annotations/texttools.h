#pragma once
// The text tools: the text palette and its placing methods (horizontal text typed on the canvas,
// text along a curve, text at an angle, box text), the on-canvas line editor, and the Text menu
// with its Font, Size and Style sub-menus, which change the selected texts in one undo step or,
// with nothing selected, the current text settings.

class PopUpClass;
class TextData;

// Installs the text module's hooks (view side, file reader, menus, palette) and the substitution
// file; the shell calls it once at start-up, before the palettes and the first drawing.
void TEXT_Install();
// The text palette, with the stroke font loaded first (run by the palette builder).
void TEXT_BuildPalette();
// The text tool's input loop (tools palette item 7), until another tool or command.
void TEXT_uio();
// The command handler of menus 135 (Text), 144 (Font), 146 (Style) and 156 (Size).
void TEXT_PopUp(short menu, short item);
bool TEXT_PopUpHas(short menu, short item);
// Enables the Text menu's items for selected texts (5 to 7) while a text is selected.
void TEXT_SelUpdate();

// The size and style rules of the Size and Style menus.
short TEXT_MenuItemToSize(short item, short* pixels, float* height);
short TEXT_GetSizeItem(float height, short* pointItem);
unsigned char TEXT_SetStyleBits(short item, unsigned char style);
short TEXT_MenuIdToFontType(short item);
short TEXT_FontTypeToMenuId(short id);

// The text palette (null before it is built); its current option picks the placing method.
PopUpClass* TEXT_Palette();
// The quick bar's angle field of the angled-text method: reads it into gAngle and, unless
// checkOnly, turns the text the quick bar edits to it in one undo step. checkOnly: the number of
// values read; otherwise 1 when a text was turned.
short text_QBChangeAngle(char fields[][255], unsigned char const* types, short n, short checkOnly);
// The angle offered for the next angled text.
extern double gAngle;
// The Size item chosen last with nothing selected.
extern short lastSizeItem;
