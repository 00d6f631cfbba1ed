#pragma once
// Inside the modeler layer only: what the local face operations and the shells share.

#include <vector>

#include <BRepTools_History.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include "foundation/kernel/occ_body.h"

class FACE;

namespace kernel {

// The faces (at least one, all of one body, not free); raises otherwise. rep: their body.
std::vector<FACE*> require_faces(int count, FACE* faces[], BodyRep*& rep);
// The one child of a compound of one, else the shape itself: the offsets want a solid or a
// shell, not the body's wrapping compound.
TopoDS_Shape single_shape(const TopoDS_Shape& s);
// A face as its body's unplaced root holds it.
TopoDS_Face bare_face(const FACE* f);
// The sense of a solid told by a plane face on its bounding box: 1 inside out, 0 not, -1 no such
// face.
int sense_from_box(const TopoDS_Shape& solid);
// Raises INVALID_RESULT for a result turned inside out while "lop_check_invert" is 1.
void check_result(const TopoDS_Shape& result, const char* what);
// Whether "lop_repair_self_int" asks offsets to resolve self-intersections.
bool repair_self_intersections();
// Offsets each face by its distance (the rest by 0) and installs the result in the body.
void run_offset(const char* name, BodyRep& rep, const std::vector<FACE*>& faces,
                const std::vector<double>& distances);

// The history of a draft or an offset: these algorithms call the face that replaces a face (the
// drafted or offset face) generated from it, and only faces they trim modified. Both count
// here as what the shape became (shapes of its own type only); shapes named by neither, and
// shapes the result still holds (the outside of a shell), stay.
template <class Algo>
Handle(BRepTools_History)
    drafted_history(const TopoDS_Shape& input, Algo& algo, const TopoDS_Shape& result) {
    Handle(BRepTools_History) h = new BRepTools_History;
    TopTools_IndexedMapOfShape kept;
    TopExp::MapShapes(result, kept);
    // One walk of the input: its map holds each kind in the order a walk of that kind alone
    // would find it, so faces, then edges, then vertices are asked for as before.
    TopTools_IndexedMapOfShape shapes;
    TopExp::MapShapes(input, shapes);
    for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        for (int i = 1; i <= shapes.Extent(); ++i) {
            const TopoDS_Shape& s = shapes(i);
            if (s.ShapeType() != kind || kept.Contains(s)) continue;
            try {
                if (algo.IsDeleted(s)) {
                    h->Remove(s);
                    continue;
                }
                // Modified() and Generated() may answer the same list: copy before asking again.
                TopTools_ListOfShape images = algo.Modified(s);
                if (images.IsEmpty()) images = algo.Generated(s);
                for (const TopoDS_Shape& m : images)
                    if (m.ShapeType() == kind) h->AddModified(s, m);
            } catch (const Standard_Failure&) {
                // not a shape the algorithm knows: left as it is
            }
        }
    }
    return h;
}

} // namespace kernel
