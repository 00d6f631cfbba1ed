#pragma once
// The calculation entities' point marker and their place in the reader; the shell installs them.

void CALC_Install();
