#pragma once
// The command table: every menu item, shortcut and context menu names a (menu id, item) pair
// that runs here, nested inside whichever input loop is polling for events. Commands that must
// end the running tool set NewOption.

void instream_options(short menuId, short item);
// Whether the table has a command for the pair: a pair it routes nowhere, or one whose
// subsystem is not built yet, does nothing.
bool INSTREAM_HasCommand(short menuId, short item);
