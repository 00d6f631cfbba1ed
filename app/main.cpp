// Quillmark entry point. The application shell (document windows, menus, tools) is not
// part of the build yet, so the program says so instead of pretending to start.
#include <cstdio>

int main() {
    std::fprintf(stderr, "Quillmark: the application cannot start yet; its window and tools are "
                         "still being built. The libraries and their tests are ready: run "
                         "scripts/test.sh.\n");
    return 2;
}
