#pragma once
// LEAST FORM of the curve utilities, until they are built: ordering curves into a chain
// (CURVE_SortList) and the planarity test (CURVE_IsPlanar).

#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/curves/curve.h"

#include <cmath>
#include <vector>

// Copies the curves of in to out as one connected chain: from a curve with exactly one
// connected neighbour (else the first), appending curves whose ends meet the chain's ends within
// tolerance. A list holding anything but curves is copied unsorted. 0 for an empty list.
inline short CURVE_SortList(kvoList* in, kvoList* out, double tolerance, short) {
    if (!in || !out || in->Qty() == 0) return 0;
    std::vector<CurveClass*> curves;
    for (long i = 0; i < in->Qty(); ++i) {
        auto* e = static_cast<EntData*>(in->Data(i));
        auto* c = e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
        if (!c) {
            for (long j = 0; j < in->Qty(); ++j)
                out->Add(in->Data(j));
            return 1;
        }
        curves.push_back(c);
    }
    const size_t n = curves.size();
    std::vector<Pt3D> a(n), b(n);
    for (size_t i = 0; i < n; ++i) {
        a[i] = curves[i]->CalcOnePoint(0.0);
        b[i] = curves[i]->CalcOnePoint(1.0);
    }
    auto meet = [&](Pt3D const& p, Pt3D const& q) { return (p - q).length() <= tolerance; };
    auto touches = [&](size_t i, size_t j) {
        return meet(a[i], a[j]) || meet(a[i], b[j]) || meet(b[i], a[j]) || meet(b[i], b[j]);
    };
    size_t first = 0;
    for (size_t i = 0; i < n; ++i) {
        int neighbours = 0;
        for (size_t j = 0; j < n; ++j)
            if (j != i && touches(i, j)) ++neighbours;
        if (neighbours == 1) {
            first = i;
            break;
        }
    }
    std::vector<bool> used(n, false);
    std::vector<size_t> chain{first};
    used[first] = true;
    Pt3D head = a[first], tail = b[first];
    for (bool grown = true; grown;) {
        grown = false;
        for (size_t i = 0; i < n; ++i) {
            if (used[i]) continue;
            if (meet(a[i], tail) || meet(b[i], tail)) {
                tail = meet(a[i], tail) ? b[i] : a[i];
                chain.push_back(i);
            } else if (meet(a[i], head) || meet(b[i], head)) {
                head = meet(a[i], head) ? b[i] : a[i];
                chain.insert(chain.begin(), i);
            } else {
                continue;
            }
            used[i] = true;
            grown = true;
        }
    }
    for (size_t i : chain)
        out->Add(curves[i]);
    return 1;
}

// 1 when the curve lies in a plane: lines, circles, conics and ellipses always; others when ten
// points along them lie within 0.001 of the curve's plane.
inline short CURVE_IsPlanar(CurveClass* curve) {
    if (!curve) return 0;
    switch (curve->m_flags.type) {
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_ELLIPSE:
        return 1;
    default:
        break;
    }
    Pt3D normal, origin;
    CURVE_GetPlane(curve, &normal, &origin);
    for (int i = 0; i < 10; ++i)
        if (std::fabs(V3DistPtPlaneNormal(curve->CalcOnePoint(i / 9.0), normal, origin)) > 0.001)
            return 0;
    return 1;
}
