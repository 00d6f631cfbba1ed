// qm_bigdrawing <file> <count> [lines|mix]: writes a native drawing of that many lines, or of
// one third each lines, arcs and B-splines, through the program's own writer, for the journeys
// and tests that need a big drawing without one kept in the tree. Exit status 0 when written.
#include "bench/bigdrawing_mix.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 ||
        (argc == 4 && std::strcmp(argv[3], "lines") != 0 && std::strcmp(argv[3], "mix") != 0)) {
        std::fprintf(stderr, "usage: %s <file> <count> [lines|mix]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long count = std::strtol(argv[2], &end, 10);
    if (!end || *end || count < 1) {
        std::fprintf(stderr, "%s: the count must be a positive number\n", argv[0]);
        return 2;
    }
    const int kind = argc == 4 && std::strcmp(argv[3], "mix") == 0 ? 1 : 0;
    const std::string root = "/tmp/qm-bigdrawing-" + std::to_string(getpid()) + "/";
    SysEventQueue quiet;
    bool written = false;
    if (bigdrawing::StartHeadless(root, QM_APP_DATA, quiet))
        written = bigdrawing::WriteDrawing(argv[1], kind, count);
    SYS_SetEventSource(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    if (!written) std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[1]);
    // Quits without tearing the drawing down entity by entity: the file is complete.
    std::fflush(nullptr);
    _exit(written ? 0 : 1);
}
