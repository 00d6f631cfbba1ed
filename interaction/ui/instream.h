#pragma once
// The menu commands: every menu item, shortcut and context menu names a (menu id, item) pair that
// runs here through the command table (commandtable.h), nested inside whichever input loop is
// polling for events. Commands that must end the running tool set NewOption.

void instream_options(short menuId, short item);
// Whether the table has a command for the pair: a pair it routes nowhere, or one whose
// subsystem is not built yet, does nothing.
bool INSTREAM_HasCommand(short menuId, short item);

// The Edit and View menus' commands and the journal's (reached through shortcuts), for the
// command table; each pair tells whether an item has a command.
bool INSTREAM_Edit(short item);
bool INSTREAM_EditHas(short item);
bool INSTREAM_View(short item);
bool INSTREAM_ViewHas(short item);
bool INSTREAM_Journal(short item);
bool INSTREAM_JournalHas(short item);
