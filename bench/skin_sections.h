#pragma once
// The section circles the skin benchmarks sweep through, and the raw Open CASCADE skin they
// measure the modeler's against (the skin's settings: parameterised by the sections, no
// matching asked for).

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <vector>

namespace skin_bench {

// The radius of section k (at height k): a wavy tube.
inline double SectionRadius(int k) {
    return 1 + 0.3 * std::sin(0.7 * k);
}

inline std::vector<TopoDS_Wire> SectionWires(int count) {
    std::vector<TopoDS_Wire> wires;
    for (int k = 0; k < count; ++k)
        wires.push_back(BRepBuilderAPI_MakeWire(
                            BRepBuilderAPI_MakeEdge(
                                gp_Circ(gp_Ax2(gp_Pnt(0, 0, k), gp_Dir(0, 0, 1)), SectionRadius(k)))
                                .Edge())
                            .Wire());
    return wires;
}

inline TopoDS_Shape RawSkin(std::vector<TopoDS_Wire> const& wires) {
    BRepOffsetAPI_ThruSections mk(Standard_False, Standard_False, 1e-6);
    mk.SetParType(Approx_IsoParametric);
    mk.CheckCompatibility(Standard_False);
    for (const TopoDS_Wire& w : wires)
        mk.AddWire(w);
    mk.Build();
    return mk.Shape();
}

} // namespace skin_bench
