// A 4 x 2 plate hatched Iron with a slot of two lines and two arcs in it: the drawing the hatch
// export tests and the DXF journey's saved plate are made of, and the area a hatch fills.
#pragma once

#include "model/annotations/hatch.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"

#include <cmath>
#include <cstdio>
#include <vector>

// What the plate less its slot fills.
inline double HatchedPlateArea() {
    return 8 - (0.5 + M_PI * 0.25 * 0.25);
}

// The area a hatch fills: its lines' length times their spacing.
inline double HatchedArea(HatchClass* h) {
    if (!h || !h->m_dpts || h->HLayerQty() == 0) return 0;
    double length = 0;
    for (long i = 0; i + 1 < h->m_numDPts; i += 2)
        length += (Pt3D(h->m_dpts[i + 1]) - Pt3D(h->m_dpts[i])).length();
    return length * h->GetHLayer(0)->LayerHeight * h->GetScale(1);
}

// The plate's four lines, the slot and the hatch linked to them, put into the current list; the
// hatch not yet regenerated.
inline HatchClass* MakeHatchedPlate() {
    std::vector<EntData*> boundary;
    const Pt3D plate[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 2, 0), Pt3D(0, 2, 0)};
    for (int i = 0; i < 4; ++i)
        boundary.push_back(new LineClass(plate[i], plate[(i + 1) % 4]));
    boundary.push_back(new LineClass(Pt3D(1.5, 0.75, 0), Pt3D(2.5, 0.75, 0)));
    boundary.push_back(
        new CircleClass(Pt3D(2.5, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.25, -90, 90));
    boundary.push_back(new LineClass(Pt3D(2.5, 1.25, 0), Pt3D(1.5, 1.25, 0)));
    boundary.push_back(
        new CircleClass(Pt3D(1.5, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.25, 90, 270));
    for (EntData* b : boundary) {
        thelist->Insert(b);
        b->Regen();
    }
    HatchClass::HatchStruct iron;
    std::snprintf(iron.specName, sizeof iron.specName, "ISOIron");
    HatchLayer diagonal;
    diagonal.LayerHeight = 0.125;
    diagonal.LayerRotation = 45;
    iron.layers.push_back(diagonal);
    auto* hatch = new HatchClass(iron);
    hatch->m_flags.SetSubType(HATCH_LINKED);
    thelist->Insert(hatch);
    for (EntData* b : boundary)
        LINK_AddPCLink(b, hatch, LINK_HATCH, 0, 1);
    return hatch;
}
