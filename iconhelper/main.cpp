// Trelvane: sets and reads file icons on the program's behalf; no window, no arguments.
#include "iconhelper/trelvane.h"

int main() {
    TV_Run(TV_FoldersFromEnvironment());
    return 0;
}
