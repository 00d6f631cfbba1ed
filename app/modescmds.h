#pragma once
// The modes and snaps commands (menu 166): construction lines, snap filters and snapping, the
// page breaks and fit to page, the shading toggles, projection onto the work plane and speech.
// No menu shows them; shortcuts and the journal reach them through the command table.

// Runs item `item`; true always (the table's convention).
bool MODES_Command(short item);
// Whether the item has a command.
bool MODES_Has(short item);
