// Feeds random NURBS nets to both ways of building a control-point surface: a record and the
// loose arrays of the legacy reader. The arrays always hold what their counts say; the counts,
// degrees, knots, weights and points are whatever the input makes them.
// Input: byte 0 bit 0 picks the arrays form, bit 1 collapse removal, bit 2 rational; bytes 1
// to 6 degree u and v (signed), point counts u and v (0 to 15), knot count offsets u and v
// (signed, from count + degree + 1); then doubles (8 bytes each) for the u knots, v knots,
// points and weights, a simple valid pattern where the input runs out.
#include "foundation/kernel/options.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/gei_session.h"
#include "model/surfaces/ssurf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Start() {
    static const bool on = [] {
        globals = new GlobalClass();
        GEI_SetShowErrorDialog(0);
        return api_start_modeller().ok();
    }();
    (void)on;
}

class Input {
public:
    Input(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    int Byte(int fallback) { return at_ < n_ ? d_[at_++] : fallback; }
    double Real(double fallback) {
        if (at_ + 8 > n_) return fallback;
        double v;
        std::memcpy(&v, d_ + at_, 8);
        at_ += 8;
        return v;
    }

private:
    const uint8_t* d_;
    size_t n_, at_ = 0;
};

// A clamped, non-decreasing fallback knot vector keeps valid nets reachable.
double FallbackKnot(long i, long count, long degree) {
    if (i <= degree) return 0.0;
    if (i >= count) return 1.0;
    return double(i - degree) / double(count - degree);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Start();
    Input in(data, size);
    const int flags = in.Byte(0);
    const long degreeU = int8_t(in.Byte(3)), degreeV = int8_t(in.Byte(3));
    const long countU = in.Byte(4) % 16, countV = in.Byte(4) % 16;
    const long knotCountU = std::clamp(countU + degreeU + 1 + int8_t(in.Byte(0)), 0L, 64L);
    const long knotCountV = std::clamp(countV + degreeV + 1 + int8_t(in.Byte(0)), 0L, 64L);
    std::vector<double> knotsU(std::size_t(knotCountU) + 1), knotsV(std::size_t(knotCountV) + 1);
    for (long i = 0; i < knotCountU; ++i)
        knotsU[std::size_t(i)] = in.Real(FallbackKnot(i, countU, degreeU));
    for (long i = 0; i < knotCountV; ++i)
        knotsV[std::size_t(i)] = in.Real(FallbackKnot(i, countV, degreeV));
    const long n = countU * countV;
    std::vector<Pt3D> points(std::size_t(std::max(n, 1L)));
    std::vector<double> weights(std::size_t(std::max(n, 1L)), 1.0);
    for (long i = 0; i < n; ++i) {
        const double x = in.Real(double(i / std::max(countV, 1L)));
        const double y = in.Real(double(i % std::max(countV, 1L)));
        points[std::size_t(i)] = Pt3D(x, y, in.Real(0.0));
    }
    for (long i = 0; i < n; ++i)
        weights[std::size_t(i)] = in.Real(1.0);
    const short rational = (flags & 4) ? 1 : 0;

    ASurfClass surface;
    if (flags & 1) {
        GEI_ControlPtsToSurf(degreeU, rational, countU, knotCountU, knotsU.data(), degreeV,
                             rational, countV, knotCountV, knotsV.data(), points.data(),
                             weights.data(), &surface, (flags & 2) ? 1 : 0);
    } else if (n > 0) {
        NurbSurfClass net;
        if (net.Allocate(int32_t(countU), int32_t(countV), int32_t(knotCountU),
                         int32_t(knotCountV))) {
            net.degreeU = int16_t(degreeU);
            net.degreeV = int16_t(degreeV);
            net.rationalU = net.rationalV = rational;
            std::copy(points.begin(), points.begin() + n, net.points);
            std::copy(weights.begin(), weights.begin() + n, net.weights);
            std::copy(knotsU.begin(), knotsU.begin() + knotCountU, net.knotsU);
            std::copy(knotsV.begin(), knotsV.begin() + knotCountV, net.knotsV);
            GEI_ControlPtsToSurf(&net, &surface);
        }
    }
    // A surface that was built reads back.
    NurbSurfClass back;
    GEI_SurfToArray(&surface, &back);
    return 0;
}
