// The NURBS form of faces on Open CASCADE's B-spline conversion.
#include "foundation/kernel/api_nurbs_face.h"

#include <cmath>
#include <memory>
#include <string>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/topology.h"

namespace {

using namespace kernel;

// A bilinear patch with 2 poles in u and knots 0 and 1, each of multiplicity 2, gives 0, 0, 1, 1:
// four values, which is 2 + 1 + 1.
void to_flat(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults,
             std::vector<double>& out) {
    out.clear();
    for (int i = knots.Lower(); i <= knots.Upper(); ++i)
        out.insert(out.end(), static_cast<std::size_t>(mults(i)), knots(i));
}

} // namespace

// Cuts the surface to the face's parameter rectangle, converts that patch and copies out its
// poles, weights and knots. The face's boundary edges and holes are not carried over, so the patch
// can cover more than the face.
outcome api_face_nurbs_data(FACE* face, nurbs_surface_data& data) {
    nurbs_surface_data out;
    const outcome r = run_api("api_face_nurbs_data", [&] {
        if (!face) fail(NULL_ARGUMENT, "no face");
        const TopoDS_Shape shape = shape_of(face);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) fail(BAD_ARGUMENT, "not a face");
        const TopoDS_Face f = TopoDS::Face(shape);
        // The bounds come from the face, since the surface beneath may be infinite, as a plane is,
        // and could not be converted whole.
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        Handle(Geom_Surface) g = BRep_Tool::Surface(f);
        if (g.IsNull()) fail(ALGORITHM_FAILED, "the face has no surface");
        Handle(Geom_BSplineSurface) bs;
        // Open CASCADE reports an unconvertible surface or a degenerate range by exception; it is
        // turned into the same failure as a null result.
        try {
            Handle(Geom_Surface) trimmed = new Geom_RectangularTrimmedSurface(g, u0, u1, v0, v1);
            bs = GeomConvert::SurfaceToBSplineSurface(trimmed);
        } catch (const Standard_Failure&) {
            fail(ALGORITHM_FAILED, "the surface has no B-spline form");
        }
        if (bs.IsNull()) fail(ALGORITHM_FAILED, "the surface has no B-spline form");
        // A periodic form stores fewer poles and knots, which would break the full knot count, so
        // this must precede the reads below.
        if (bs->IsUPeriodic()) bs->SetUNotPeriodic();
        if (bs->IsVPeriodic()) bs->SetVNotPeriodic();
        out.degree_u = bs->UDegree();
        out.degree_v = bs->VDegree();
        out.rational = bs->IsURational() || bs->IsVRational();
        out.num_u = bs->NbUPoles();
        out.num_v = bs->NbVPoles();
        for (int i = 1; i <= out.num_u; ++i) {
            for (int j = 1; j <= out.num_v; ++j) {
                out.ctrlpts.push_back(to_spa(bs->Pole(i, j)));
                // One rational direction is enough to need weights for the whole grid: a cylinder
                // is rational around its axis but not along it.
                if (out.rational) out.weights.push_back(bs->Weight(i, j));
            }
        }
        TColStd_Array1OfReal ku(1, bs->NbUKnots()), kv(1, bs->NbVKnots());
        TColStd_Array1OfInteger mu(1, bs->NbUKnots()), mv(1, bs->NbVKnots());
        bs->UKnots(ku);
        bs->VKnots(kv);
        bs->UMultiplicities(mu);
        bs->VMultiplicities(mv);
        to_flat(ku, mu, out.knots_u);
        to_flat(kv, mv, out.knots_v);
    });
    // The caller's data is replaced only on success.
    if (r.ok()) data = std::move(out);
    return r;
}
