#pragma once
// The Group menu (Layout > Group): Group, Ungroup, Lock and Unlock over the selection.

// Runs item 1 Group, 2 Ungroup, 3 Lock or 4 Unlock; other items do nothing.
void GROUP_uio(short item);
// Puts the group's pick record in place; called once at start-up.
void GROUP_Install();
