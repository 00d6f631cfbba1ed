#pragma once
// The screen's layout in section "PalletPositions" of the user's preferences file: the first
// drawing window ("DrawWin") and each shown palette by its internal name (position, flip,
// shown and collapse keys). Restored places are kept on the current screen, so a layout saved on
// a larger screen stays within reach.

// Writes the layout (the section is written anew).
void LAYOUT_SavePalletPositions();
// Puts the palettes and the first drawing window of the run where the layout says; resetting
// also uncollapses the palettes that have no collapse key.
void LAYOUT_RestorePalletPositions(bool resetting);
// Applies "DrawWin" to the drawing window of the table slot.
void LAYOUT_RestoreDrawSize(short slot);
// The Restore Palettes button: the layout is saved, its section removed, every palette hidden and
// uncollapsed, then shown again where its creation put it.
void LAYOUT_ResetPalettes();
// The factory window layout: palettes hidden and uncollapsed, floating windows closed, the tools
// palette at the top left with the surface and solids palettes below it.
void PREFS_FactorySettings();
// Answers the preferences' layout slot from now on.
void LAYOUT_Install();
