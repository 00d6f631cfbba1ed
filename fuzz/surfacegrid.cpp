// Random bytes as a surface-grid file (file type 44: a line "nu nv", then one "x y z" a line):
// the reader must neither crash nor read past what it holds, refuse without points and a
// reason, and a grid it takes holds exactly nu x nv points.
#include "model/surfaces/surfu_derived.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_surfacegrid-" + std::to_string(getpid()) + ".txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) return 0;
    long nu = -1, nv = -1, found = -1;
    unsigned why = 0;
    std::vector<Pt3D> points;
    const short read = SURFU_ReadSurfaceGrid(path.c_str(), &nu, &nv, &points, &found, &why);
    std::remove(path.c_str());
    if (!read) {
        if (!points.empty() || why == 0) std::abort();
        return 0;
    }
    if (nu < 1 || nv < 1 || points.size() != std::size_t(nu) * std::size_t(nv)) std::abort();
    // Touch every point, so that a wrong count shows.
    volatile double sum = 0;
    for (const Pt3D& p : points)
        sum = sum + p.x + p.y + p.z;
    return 0;
}
