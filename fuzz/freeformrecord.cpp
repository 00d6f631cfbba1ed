// Feeds random bytes as the own record of an ellipse, conic, fit spline, B-spline or modeler
// curve (the part after the entity header) to its class, in the text and the binary form; a
// record that reads is written again and read once more.
// Input: byte 0 picks the form (bit 0), the class (bits 1-3) and, for the classes whose record
// depends on it, the defining-point count (bits 4-7, times 2); the rest is the file.
#include "modeling/acis/kernel/options.h"
#include "modeling/base/globals/globals.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/files/fileio/asc_stream.h"
#include "modeling/files/fileio/fileio.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void Start() {
    static const bool on = [] {
        globals = new GlobalClass();
        return api_start_modeller().ok();
    }();
    (void)on;
}

std::unique_ptr<CurveClass> Make(unsigned kind) {
    switch (kind % 5) {
    case 1:
        return std::make_unique<ConicClass>();
    case 2:
        return std::make_unique<SplineClass>();
    case 3:
        return std::make_unique<BSplClass>();
    case 4:
        return std::make_unique<ACurveClass>();
    default:
        return std::make_unique<EllipseClass>();
    }
}

short ReadOne(CurveClass& c, std::FILE* f, char mode) {
    asc_Start = 0;
    const short r = c.ReadOther(FILEIO_Handle(f), mode);
    asc_Start = 0;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Start();
    const char mode = (data[0] & 1) ? 2 : 1;
    const unsigned kind = (data[0] >> 1) & 7;
    const long points = 2 * static_cast<long>(data[0] >> 4);
    std::vector<uint8_t> file(data + 1, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (!f) return 0;
    std::unique_ptr<CurveClass> c = Make(kind);
    // The points the entity header would have read (a B-spline of version 1 regenerates with
    // them: it gets none, so that no modeler work runs here).
    if (points > 0 && kind % 5 != 3) {
        std::vector<Pt3D> pts(static_cast<size_t>(points), Pt3D(0, 0, 0));
        for (long i = 0; i < points; ++i)
            pts[static_cast<size_t>(i)] =
                Pt3D(static_cast<double>(i), static_cast<double>(i % 3), 0);
        c->AssignPts(pts.data(), points);
    }
    const short r = ReadOne(*c, f, mode);
    std::fclose(f);
    if (r != ENT_READ_KEEP) return 0;
    std::FILE* out = std::tmpfile();
    if (!out) return 0;
    asc_Start = 0;
    c->WriteOther(FILEIO_Handle(out), mode, 9);
    std::rewind(out);
    std::unique_ptr<CurveClass> again = Make(kind);
    if (c->m_pts && c->NumDefPts > 0) again->AssignPts(c->m_pts, c->NumDefPts);
    ReadOne(*again, out, mode);
    std::fclose(out);
    return 0;
}
