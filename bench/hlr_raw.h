#pragma once
// The Open CASCADE side of the hidden-line benchmarks: the shape meshed as the modeler layer
// meshes it, and one HLRBRep_PolyAlgo pass with its visible segments read in model space.

#include <benchmark/benchmark.h>

#include <cmath>

#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

namespace gei_bench {

// The triangles the shape's faces carry, so that both hidden-line cases show they work on
// meshes of one size.
inline double Triangles(const TopoDS_Shape& shape) {
    double n = 0;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) t =
            BRep_Tool::Triangulation(TopoDS::Face(x.Current()), loc);
        if (!t.IsNull()) n += t->NbTriangles();
    }
    return n;
}

// The box is taken with no triangulation on the shape, as the layer takes it (a triangulation
// left by another case would change the box, so the deflection and the facets).
inline IMeshTools_Parameters RawParameters(const TopoDS_Shape& shape) {
    constexpr double kNormalTol = 16.0; // display resolution 2
    constexpr double kPi = 3.14159265358979323846;
    BRepTools::Clean(shape);
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    IMeshTools_Parameters p;
    p.Deflection = std::sqrt(box.SquareExtent()) * 1e-3;
    p.Angle = kNormalTol * kPi / 180.0;
    p.InParallel = false;
    p.Relative = false;
    return p;
}

// One pass over the triangulated shape seen along the frame; the visible segments read.
inline long RawPolyAlgoSegments(const TopoDS_Shape& shape, const gp_Ax2& frame) {
    Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
    algo->Load(shape);
    algo->Projector(HLRAlgo_Projector(frame));
    algo->Update();
    HLRAlgo_EdgeStatus status;
    TopoDS_Shape source;
    Standard_Boolean r1, rn, outl, intl;
    HLRAlgo_EdgeIterator it;
    long segments = 0;
    double sum = 0;
    for (algo->InitHide(); algo->MoreHide(); algo->NextHide()) {
        const HLRAlgo_BiPoint::PointsT& p = algo->Hide(status, source, r1, rn, outl, intl);
        for (it.InitVisible(status); it.MoreVisible(); it.NextVisible()) {
            double a, b;
            Standard_ShortReal ta, tb;
            it.Visible(a, ta, b, tb);
            // Both end points in model space, as the layer's caller gets them.
            const gp_XYZ d = p.Pnt2 - p.Pnt1;
            const gp_XYZ start = p.Pnt1 + d * a, end = p.Pnt1 + d * b;
            sum += start.X() + start.Y() + start.Z() + end.X() + end.Y() + end.Z();
            ++segments;
        }
    }
    benchmark::DoNotOptimize(sum);
    return segments;
}

} // namespace gei_bench
