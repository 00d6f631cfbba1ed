#pragma once
// The program's command table: the menus of the menu bar and the tool families, each by its menu
// id with the handler that runs it, installed by the shell at start-up.

void SHELL_InstallCommands();
