#pragma once
// The hot buttons' view side and their quick-bar handler: the shell installs them.

void HOTBTN_Install();
