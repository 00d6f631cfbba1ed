// Feeds random bytes as the own record of an ellipse, conic, fit spline, B-spline or modeler
// curve (the part after the entity header) to its class, in the text and the binary form; a
// record that reads is written again and read once more.
// Input: byte 0 picks the form (bit 0), the class (bits 1-3) and, for the classes whose record
// depends on it, the defining-point count (bits 4-7, times 2); the rest is the file.
#include "foundation/kernel/options.h"
#include "fuzz/record_roundtrip.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/spline.h"
#include "model/globals/globals.h"

#include <cstdint>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Start();
    const char mode = (data[0] & 1) ? 2 : 1;
    const unsigned kind = (data[0] >> 1) & 7;
    const long points = 2 * static_cast<long>(data[0] >> 4);
    FUZZ_ReadWriteRead(
        data + 1, size - 1, mode,
        [kind, points] {
            std::unique_ptr<CurveClass> c = Make(kind);
            // The points the entity header would have read (a B-spline of version 1
            // regenerates with them: it gets none, so that no modeler work runs here).
            if (points > 0 && kind % 5 != 3) {
                std::vector<Pt3D> pts(static_cast<size_t>(points), Pt3D(0, 0, 0));
                for (long i = 0; i < points; ++i)
                    pts[static_cast<size_t>(i)] =
                        Pt3D(static_cast<double>(i), static_cast<double>(i % 3), 0);
                c->AssignPts(pts.data(), points);
            }
            return c;
        },
        [](CurveClass& c, long file, char m) { return c.ReadOther(file, m); },
        [](CurveClass& c, long file, char m) { c.WriteOther(file, m, 9); },
        [kind](CurveClass& first) {
            std::unique_ptr<CurveClass> again = Make(kind);
            if (first.m_pts && first.NumDefPts > 0) again->AssignPts(first.m_pts, first.NumDefPts);
            return again;
        });
    return 0;
}
