// The exact hidden-line oracle: HLRBRep_Algo over the body's placed shape.

#include "foundation/kernel/testing/hlr_oracle.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>

#include "foundation/kernel/occ_body.h"

namespace {

// Adds arc lengths one edge at a time, so curved outlines count at their true length. A null
// shape, which the line extraction gives where a category has no lines, yields 0.
double LengthOf(const TopoDS_Shape& shape) {
    double length = 0;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); !shape.IsNull() && e.More(); e.Next()) {
        BRepAdaptor_Curve curve(TopoDS::Edge(e.Current()));
        length += GCPnts_AbscissaPoint::Length(curve);
    }
    return length;
}

} // namespace

// On a null body, a null shape or an Open CASCADE exception, done stays false and all lengths are
// 0, so a caller must read done before trusting a zero.
OracleHiddenLengths oracle_hidden_lengths(BODY* body, double dx, double dy, double dz) {
    OracleHiddenLengths out;
    if (!body) return out;
    try {
        const TopoDS_Shape shape = kernel::body_shape(body);
        if (shape.IsNull()) return out;
        Handle(HLRBRep_Algo) exact = new HLRBRep_Algo();
        exact->Add(shape);
        exact->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(dx, dy, dz))));
        // Update projects the added shape with the projector just set, and Hide works on that
        // projection, so the order is fixed.
        exact->Update();
        exact->Hide();
        HLRBRep_HLRToShape lines(exact);
        out.sharp = LengthOf(lines.VCompound());
        out.smooth = LengthOf(lines.Rg1LineVCompound());
        out.visible = out.sharp + LengthOf(lines.OutLineVCompound()) + out.smooth;
        out.hidden = LengthOf(lines.HCompound()) + LengthOf(lines.OutLineHCompound()) +
                     LengthOf(lines.Rg1LineHCompound());
        out.done = true;
    } catch (const Standard_Failure&) {
        // An exception may come after some lengths are stored; the reset drops such a partial
        // result.
        out = OracleHiddenLengths{};
    }
    return out;
}
