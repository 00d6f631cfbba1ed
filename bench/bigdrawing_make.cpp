// qm_bigdrawing <file> <count> [lines|mix]: writes a native drawing of that many lines, or of
// one third each lines, arcs and B-splines, through the program's own writer, for the journeys
// and tests that need a big drawing without one kept in the tree. Exit status 0 when written.
// qm_bigdrawing --resave <from> <to>: opens a drawing and saves it again under another name, in
// the same process, for the tests that ask a read and a write to give back the same bytes.
#include "bench/bigdrawing_mix.h"
#include "modeling/base/filemgr/fileopen.h"
#include "modeling/macfiles/sys_getevent.h"
#include "modeling/macfiles/sys_winmgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool Resave(const char* from, const char* to) {
    if (ProcessItem(from, 1) != 0 || !thelist) return false;
    // Paints the window first, as the event loop's next passes do after opening.
    while (WM_NextUpdate()) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = '~';
        SYS_GetEvent(&x, &y, &key, &button, &window, 0);
    }
    const bool written = NATIVE_SaveDrawing(to, 2, 0) == 1;
    WINDOW_SetFileChanged(0);
    WINDOW_CloseWindow(globals->m_curWindow);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    const bool resave = argc == 4 && std::strcmp(argv[1], "--resave") == 0;
    if (!resave &&
        (argc < 3 || argc > 4 ||
         (argc == 4 && std::strcmp(argv[3], "lines") != 0 && std::strcmp(argv[3], "mix") != 0))) {
        std::fprintf(stderr, "usage: %s <file> <count> [lines|mix] | --resave <from> <to>\n",
                     argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long count = resave ? 1 : std::strtol(argv[2], &end, 10);
    if (!resave && (!end || *end || count < 1)) {
        std::fprintf(stderr, "%s: the count must be a positive number\n", argv[0]);
        return 2;
    }
    const int kind = argc == 4 && std::strcmp(argv[3], "mix") == 0 ? 1 : 0;
    const std::string root = "/tmp/qm-bigdrawing-" + std::to_string(getpid()) + "/";
    SysEventQueue quiet;
    bool written = false;
    if (bigdrawing::StartHeadless(root, QM_APP_DATA, quiet))
        written =
            resave ? Resave(argv[2], argv[3]) : bigdrawing::WriteDrawing(argv[1], kind, count);
    SYS_SetEventSource(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    if (!written)
        std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[resave ? 3 : 1]);
    // Quits without tearing the drawing down entity by entity: the file is complete.
    std::fflush(nullptr);
    _exit(written ? 0 : 1);
}
