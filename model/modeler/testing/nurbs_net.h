#pragma once
// Tests write NURBS nets as plain vectors: handed to the NURBS exchange as a record, and read
// back from a surface's first face.

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/geometry/pt3d.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/surfaces/ssurf.h"

struct TestNet {
    int degreeU = 0, degreeV = 0;
    bool rational = false;
    int countU = 0, countV = 0;
    std::vector<Pt3D> points;           // v fastest
    std::vector<double> weights;        // one per point when rational
    std::vector<double> knotsU, knotsV; // count + degree + 1 each
};

// The net as a record: weights 1 when not rational; null when memory ran out.
inline std::unique_ptr<NurbSurfClass> ToRecord(TestNet const& n) {
    auto r = std::make_unique<NurbSurfClass>();
    if (!r->Allocate(std::max(n.countU, 1), std::max(n.countV, 1), int32_t(n.knotsU.size()),
                     int32_t(n.knotsV.size())))
        return nullptr;
    r->nU = n.countU;
    r->nV = n.countV;
    r->dimension = 3;
    r->degreeU = int16_t(n.degreeU);
    r->degreeV = int16_t(n.degreeV);
    r->rationalU = r->rationalV = n.rational ? 1 : 0;
    for (std::size_t i = 0; i < n.points.size() && long(i) < long(n.countU) * n.countV; ++i) {
        r->points[i] = n.points[i];
        r->weights[i] = n.rational && i < n.weights.size() ? n.weights[i] : 1.0;
    }
    std::copy(n.knotsU.begin(), n.knotsU.end(), r->knotsU);
    std::copy(n.knotsV.begin(), n.knotsV.end(), r->knotsV);
    return r;
}

inline TestNet FromRecord(NurbSurfClass const& r) {
    TestNet n;
    n.degreeU = r.degreeU;
    n.degreeV = r.degreeV;
    n.rational = r.rationalU || r.rationalV;
    n.countU = r.nU;
    n.countV = r.nV;
    const std::size_t count = std::size_t(r.nU) * std::size_t(r.nV);
    n.points.assign(r.points, r.points + count);
    if (n.rational) n.weights.assign(r.weights, r.weights + count);
    n.knotsU.assign(r.knotsU, r.knotsU + r.knotCountU);
    n.knotsV.assign(r.knotsV, r.knotsV + r.knotCountV);
    return n;
}

// GEI_ControlPtsToSurf of the net.
inline short MakeSurface(TestNet const& n, ASurfClass* surface) {
    std::unique_ptr<NurbSurfClass> r = ToRecord(n);
    return r ? GEI_ControlPtsToSurf(r.get(), surface) : 0;
}

// GEI_SurfToArray of the surface into `out`; 0 when it has no face.
inline short ReadSurface(ASurfClass* surface, TestNet& out) {
    NurbSurfClass r;
    if (!GEI_SurfToArray(surface, &r)) return 0;
    out = FromRecord(r);
    return 1;
}
