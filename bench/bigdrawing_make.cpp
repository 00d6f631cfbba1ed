// qm_bigdrawing <file> <count> [lines|mix]: writes a native drawing of that many lines, or of
// one third each lines, arcs and B-splines, through the program's own writer, for the journeys
// and tests that need a big drawing without one kept in the tree. Exit status 0 when written.
// qm_bigdrawing --resave <from> <to>: opens a drawing and saves it again under another name, in
// the same process, for the tests that ask a read and a write to give back the same bytes.
// qm_bigdrawing --dxf <file> <count> [lines|mix]: the same entities as a DXF file (lines, arcs
// and B-splines by their control points), for the benchmark that opens them in another program.
#include "bench/bigdrawing_mix.h"
#include "interaction/filemgr/fileopen.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_winmgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The entities of a big drawing as DXF (R2000 entities, no tables: every reader takes them on
// layer 0 with its own defaults).
bool WriteDxf(const char* path, int kind, long count) {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n");
    std::fprintf(f, "0\nSECTION\n2\nENTITIES\n");
    for (long i = 0; i < count; ++i) {
        EntData* e = bigdrawing::MakeEntity(kind, i);
        if (auto* c = dynamic_cast<CircleClass*>(e)) {
            const Pt3D m = c->Center();
            std::fprintf(
                f, "0\nARC\n8\n0\n10\n%.17g\n20\n%.17g\n30\n0\n40\n%.17g\n50\n%.17g\n51\n%.17g\n",
                m.x, m.y, c->Radius(), c->StartAngle(), c->EndAngle());
        } else if (dynamic_cast<BSplClass*>(e) && e->NumDefPts >= 4) {
            // A clamped uniform cubic over its control points.
            const long n = e->NumDefPts, spans = n - 3;
            std::fprintf(f, "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n%ld\n73\n%ld\n74\n0\n", n + 4, n);
            for (long k = 0; k < n + 4; ++k)
                std::fprintf(f, "40\n%.17g\n",
                             k < 4    ? 0.0
                             : k >= n ? 1.0
                                      : double(k - 3) / double(spans));
            for (long k = 0; k < n; ++k)
                std::fprintf(f, "10\n%.17g\n20\n%.17g\n30\n0\n", e->m_pts[k].x, e->m_pts[k].y);
        } else if (e->NumDefPts >= 2) {
            std::fprintf(
                f, "0\nLINE\n8\n0\n10\n%.17g\n20\n%.17g\n30\n0\n11\n%.17g\n21\n%.17g\n31\n0\n",
                e->m_pts[0].x, e->m_pts[0].y, e->m_pts[1].x, e->m_pts[1].y);
        }
        delete e;
    }
    std::fprintf(f, "0\nENDSEC\n0\nEOF\n");
    return std::fclose(f) == 0;
}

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
    const bool dxf = argc >= 4 && std::strcmp(argv[1], "--dxf") == 0;
    if (dxf) {
        --argc;
        ++argv;
    }
    if (!resave &&
        (argc < 3 || argc > 4 ||
         (argc == 4 && std::strcmp(argv[3], "lines") != 0 && std::strcmp(argv[3], "mix") != 0))) {
        std::fprintf(stderr,
                     "usage: %s [--dxf] <file> <count> [lines|mix] | --resave <from> <to>\n",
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
        written = resave ? Resave(argv[2], argv[3])
                  : dxf  ? WriteDxf(argv[1], kind, count)
                         : bigdrawing::WriteDrawing(argv[1], kind, count);
    SYS_SetEventSource(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    if (!written)
        std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[resave ? 3 : 1]);
    // Quits without tearing the drawing down entity by entity: the file is complete.
    std::fflush(nullptr);
    _exit(written ? 0 : 1);
}
