// Polygons from arbitrary bytes: the first byte picks the normal, the rest are corner
// coordinates as small integers (so that repeated, collinear and crossing corners are common)
// or, after a 0xFF marker, raw doubles (NaN and infinities included). Every facet must index
// the caller's points, and the merged contour of a hole must hold both lists and the bridge.
#include "foundation/base/safemalloc.h"
#include "model/geometry/polygon.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::vector<Pt3D> Corners(const uint8_t* data, size_t size) {
    std::vector<Pt3D> pts;
    size_t i = 0;
    while (i < size && pts.size() < 48) {
        if (data[i] == 0xFF && i + 1 + 3 * sizeof(double) <= size) {
            double c[3];
            std::memcpy(c, data + i + 1, sizeof c);
            pts.emplace_back(c[0], c[1], c[2]);
            i += 1 + sizeof c;
        } else if (i + 2 <= size) {
            pts.emplace_back(double(data[i] % 16), double(data[i + 1] % 16), 0.0);
            i += 2;
        } else {
            break;
        }
    }
    return pts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Pt3D normals[4] = {Pt3D(0, 0, 1), Pt3D(0, 0, -1), Pt3D(1, 0, 0), Pt3D(0.3, 0.4, 0.8)};
    Pt3D normal = normals[data[0] % 4];
    std::vector<Pt3D> pts = Corners(data + 1, size - 1);
    const long n = long(pts.size());

    FacetStruct* facets = nullptr;
    long count = -1;
    if (GEOMU_PolygonToFacets(pts.data(), n, normal, &facets, &count)) {
        Check(count >= 0 && count <= 4 * n);
        for (long i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                Check(facets[i].vertex[c] >= 0 && facets[i].vertex[c] < n);
    }
    SafeFree(reinterpret_cast<long*>(facets));

    if (n > 0) {
        Pt3D cg;
        GEOMU_CalcAreaCG(pts.data(), nullptr, n, &cg);
        GEOMU_PtInPolygon(pts[0] + Pt3D(0.5, 0.5, 0), &normal, pts.data(), n);
        Pt3D tri[3] = {pts[0], pts[n / 2], pts[n - 1]};
        Check(GEOMU_PtInTriangle(pts[n / 3], tri) <= 2);
        Check(GEOMU_PtInTriangle2D(pts[n / 3], tri) <= 2);
    }

    // The first half as the outer boundary, the rest as a hole, both closed.
    long half = n / 2;
    if (half >= 3 && n - half >= 3) {
        std::vector<Pt3D> outer(pts.begin(), pts.begin() + half),
            hole(pts.begin() + half, pts.end());
        outer.push_back(outer[0]);
        hole.push_back(hole[0]);
        long nOut = 0;
        Pt3D* merged = nullptr;
        if (GEOMU_PolyAddHole(long(outer.size()), outer.data(), long(hole.size()), hole.data(),
                              &nOut, &merged))
            Check(nOut == long(outer.size() + hole.size()) + 2 ||
                  nOut == long(outer.size() + hole.size()) + 3);
        SafeFree(reinterpret_cast<long*>(merged));
    }
    GEOMU_OrderPoints(n, pts.data(), 1);
    return 0;
}
