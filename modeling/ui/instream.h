#pragma once
// The command table: every menu item, shortcut and context menu names a (menu id, item) pair
// that runs here, nested inside whichever input loop is polling for events. Commands that must
// end the running tool set NewOption.

void instream_options(short menuId, short item);
