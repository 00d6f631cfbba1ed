// SAT text and binary data to and from the layer's bodies: the topology records, the geometry
// the subset knows (planes, cones, spheres, tori and exact B-splines; straight lines, ellipses
// and exact B-spline curves) and attribute records of registered classes.
//
// Writing walks each body's shape: seams and degenerate edges are left out and a face's
// remaining coedges are regrouped into loops, every surface or curve outside the subset becomes
// a B-spline first, and the geometry is written where the body lies (no transform record).
// Reading rebuilds each face from its surface and loops and lets Open CASCADE's shape healing
// add the pcurves and seams; edges take their parameters from their vertices, so the file's
// conventions for parameters do not matter.

#include "foundation/kernel/sat_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <unordered_map>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomConvert.hxx>
#include <GeomLib_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/attrib.h"
#include "foundation/kernel/attrib_io.h"
#include "foundation/kernel/layer_attrib_io.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/sat_tokens.h"
#include "foundation/kernel/topology.h"

namespace kernel::sat {

namespace {

// The modeler name this program's data gives in its header.
const std::string kOwnModeler = "Quillmark modeler ";

// ============================== writing ==============================

struct WRecord {
    std::string type;
    // Number of the first attribute record, -1 for none. It is filled in after the record is made,
    // so a field writer that needs it reads it from recs_ when it runs, not when it is created.
    int attrib = -1;
    // Runs only after everything has been allocated. It must hold its data by value: edges_ and
    // coedges_ are cleared for the next body before finish() runs it.
    std::function<void(Out&)> fields;
};

struct WCoedge {
    // index, loop, next and prev are record numbers. edge is at first a position in edges_ and
    // becomes a record number near the end of Writer::body(), before the coedge's fields are
    // captured.
    int index, edge, loop, next = -1, prev = -1;
    bool reversed;
};

struct WEdge {
    // index, v0, v1 and curve are record numbers, -1 when there is none; coedges holds positions
    // in coedges_, in the order in which the uses were met.
    int index, v0, v1, curve, first_coedge = -1;
    double p0, p1;
    std::vector<int> coedges;
};

// Writes the form word, the degree, the knots with their multiplicities and then the poles, each
// followed by its weight when the curve is rational. The curve must not be periodic, since the
// closure word is fixed to open.
void write_bs3_curve(Out& o, const Handle(Geom_BSplineCurve) & c) {
    const int deg = c->Degree();
    o.word(c->IsRational() ? "nurbs" : "nubs");
    o.integer(deg);
    o.word("open");
    const int nk = c->NbKnots();
    o.integer(nk);
    for (int i = 1; i <= nk; ++i) {
        o.real(c->Knot(i));
        // A cubic of one span has end multiplicities 4 and 4, written as 3 and 3;
        // Reader::bs3_curve() adds the ones back.
        int m = c->Multiplicity(i);
        if (i == 1 || i == nk) m -= 1; // the end knots count once less here
        o.integer(m);
    }
    for (int i = 1; i <= c->NbPoles(); ++i) {
        const gp_Pnt p = c->Pole(i);
        o.triple(p.X(), p.Y(), p.Z(), true);
        if (c->IsRational()) o.real(c->Weight(i));
    }
}

// The layout of a curve doubled: both degrees, both knot counts, then the u knots before the v
// knots. Being rational in one direction makes the whole surface rational, so each pole then
// carries a weight. The poles run with v fastest, the order in which Reader::bs3_surface() reads
// them.
void write_bs3_surface(Out& o, const Handle(Geom_BSplineSurface) & s) {
    const bool rational = s->IsURational() || s->IsVRational();
    o.word(rational ? "nurbs" : "nubs");
    o.integer(s->UDegree());
    o.integer(s->VDegree());
    o.word("open");
    o.word("open");
    o.word("none");
    o.word("none");
    o.integer(s->NbUKnots());
    o.integer(s->NbVKnots());
    for (int i = 1; i <= s->NbUKnots(); ++i) {
        o.real(s->UKnot(i));
        o.integer(s->UMultiplicity(i) - ((i == 1 || i == s->NbUKnots()) ? 1 : 0));
    }
    for (int i = 1; i <= s->NbVKnots(); ++i) {
        o.real(s->VKnot(i));
        o.integer(s->VMultiplicity(i) - ((i == 1 || i == s->NbVKnots()) ? 1 : 0));
    }
    for (int i = 1; i <= s->NbUPoles(); ++i) {
        for (int j = 1; j <= s->NbVPoles(); ++j) {
            const gp_Pnt p = s->Pole(i, j);
            o.triple(p.X(), p.Y(), p.Z(), true);
            if (rational) o.real(s->Weight(i, j));
        }
    }
}

// Each infinite bound leaves one end of a parameter range open: four for a surface, two for a
// curve.
void intervals(Out& o, int n) {
    for (int i = 0; i < n; ++i)
        o.infinite();
}

// The last argument of triple() tells positions (true) from directions and vectors (false).
void dir3(Out& o, const gp_Dir& d) {
    o.triple(d.X(), d.Y(), d.Z(), false);
}
void pnt3(Out& o, const gp_Pnt& p) {
    o.triple(p.X(), p.Y(), p.Z(), true);
}
void vec3(Out& o, const gp_Vec& v) {
    o.triple(v.X(), v.Y(), v.Z(), false);
}

// Collects the records of any number of bodies and writes them in one go. body() allocates record
// numbers and stores field writers; finish() then runs these in order, so a pointer may name a
// record that comes later. The order of calls is body() for each entity, then finish() once, since
// finish() moves the data out.
class Writer {
public:
    Writer(const SaveSettings& s) : out_(s.binary, s.version), settings_(s) {}

    void body(ENTITY* top, const std::vector<attrib_record>& replacing);
    std::vector<unsigned char> finish(long entities);

private:
    // Returns the new record's number, which is also its place in the written data. recs_ can move
    // when it grows, so records are reached by number and not through a reference kept across an
    // alloc().
    int alloc(const std::string& type) {
        recs_.push_back(WRecord{type, -1, {}});
        return int(recs_.size()) - 1;
    }
    // Opens a record's fields: the attribute pointer and, in versions with history, one integer
    // written as -1.
    void prefix(Out& o, int attrib) {
        o.ptr(attrib);
        if (has_history(o.version())) o.integer(-1);
    }
    void attributes(int owner, const ENTITY* e);
    int surface(const TopoDS_Face& f, bool& flip);
    int curve(const TopoDS_Edge& e, double& p0, double& p1);
    int vertex(const TopoDS_Vertex& v);
    int edge(const TopoDS_Edge& e);
    void lump(int index, int next, const TopoDS_Shape& s, int body);
    void face(int index, int next, int shell, const TopoDS_Face& f);
    int wire(int index, int next, const TopoDS_Wire& w, int owner);
    void acorn(int index, int next, const TopoDS_Vertex& v, int owner);
    // Looks the shape up in the current body's topology. Null when the shape has no slot there or
    // the slot has no entity; attributes() then writes nothing.
    const ENTITY* entity_of(int kind, const TopoDS_Shape& s) const {
        const int i = topo_->find(Key{kind, key_shape(s), TopoDS_Shape(), 0});
        return i < 0 ? nullptr : topo_->slots[size_t(i)].entity;
    }

    Out out_;
    SaveSettings settings_;
    std::vector<WRecord> recs_;
    // Per body:
    const Topology* topo_ = nullptr;
    const ENTITY* top_ = nullptr;
    const std::vector<attrib_record>* replacing_ = nullptr;
    // Keyed by the address of the underlying TShape, so that faces meeting at an edge or vertex
    // get one record for it. The values of edge_of_ are positions in edges_, those of vertex_of_
    // are record numbers.
    std::unordered_map<const void*, int> edge_of_, vertex_of_;
    std::vector<WEdge> edges_;
    std::vector<WCoedge> coedges_;
};

// Writes the entity's attributes as a doubly linked chain of records and hangs the first on the
// owner. Attributes that save_attrib() declines, or that come without a type name, are left out.
void Writer::attributes(int owner, const ENTITY* e) {
    if (!e) return;
    std::vector<attrib_record> records;
    for (const ATTRIB* a : e->attributes()) {
        attrib_record r;
        if (save_attrib(*a, r) && !r.type_names.empty()) records.push_back(std::move(r));
    }
    // For the saved entity itself, the caller's records take the place of its own with the same
    // first type name: a given "rgb" record drops the entity's "rgb" ones, other types stay. The
    // given records come last in the chain.
    if (e == top_ && replacing_) {
        std::erase_if(records, [&](const attrib_record& r) {
            for (const attrib_record& x : *replacing_)
                if (!x.type_names.empty() && x.type_names.front() == r.type_names.front())
                    return true;
            return false;
        });
        records.insert(records.end(), replacing_->begin(), replacing_->end());
    }
    if (records.empty()) return;
    // The whole chain is allocated before its fields are stored, because each record names its
    // successor. The type names are joined by hyphens: "rgb", "sys", "attrib" become
    // "rgb-sys-attrib".
    std::vector<int> idx;
    for (const attrib_record& r : records) {
        std::string name;
        for (const std::string& n : r.type_names)
            name += (name.empty() ? "" : "-") + n;
        idx.push_back(alloc(name));
    }
    recs_[size_t(owner)].attrib = idx.front();
    for (size_t i = 0; i < idx.size(); ++i) {
        const int next = i + 1 < idx.size() ? idx[i + 1] : -1;
        const int prev = i > 0 ? idx[i - 1] : -1;
        // Copied into the field writer, because records is gone by the time it runs.
        const attrib_record r = records[i];
        recs_[size_t(idx[i])].fields = [this, next, prev, owner, r](Out& o) {
            prefix(o, -1);
            o.ptr(next);
            o.ptr(prev);
            o.ptr(owner);
            for (const auto& f : r.fields) {
                if (const auto* n = std::get_if<int32_t>(&f))
                    o.integer(*n);
                else if (const auto* d = std::get_if<double>(&f))
                    o.real(*d);
                else
                    o.text(std::get<std::string>(f));
            }
        };
    }
}

// The face's surface record; `flip` when the record's normal runs against the surface's.
int Writer::surface(const TopoDS_Face& f, bool& flip) {
    flip = false;
    TopLoc_Location loc;
    Handle(Geom_Surface) s = BRep_Tool::Surface(f, loc);
    if (s.IsNull()) fail(NOT_SUPPORTED, "a face without a surface cannot be saved as SAT");
    // Brought to where the face lies and stripped of trims: the loops bound the face, and the
    // casts below recognise only the basis surface.
    s = Handle(Geom_Surface)::DownCast(s->Transformed(loc.Transformation()));
    while (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
        s = t->BasisSurface();
    auto pl = Handle(Geom_Plane)::DownCast(s);
    auto cy = Handle(Geom_CylindricalSurface)::DownCast(s);
    auto co = Handle(Geom_ConicalSurface)::DownCast(s);
    auto sp = Handle(Geom_SphericalSurface)::DownCast(s);
    auto to = Handle(Geom_ToroidalSurface)::DownCast(s);
    if (pl) {
        const gp_Ax3 a = pl->Position();
        // In a left-handed frame the plane's normal, X cross Y, runs against the main direction.
        // The true normal is written, so a plane needs no flip.
        const gp_Dir n = a.Direct() ? a.Direction() : a.Direction().Reversed();
        const int i = alloc("plane-surface");
        recs_[size_t(i)].fields = [this, a, n](Out& o) {
            prefix(o, -1);
            pnt3(o, a.Location());
            dir3(o, n);
            dir3(o, a.XDirection());
            o.logical(false, "forward_v", "reversed_v");
            intervals(o, 4);
        };
        return i;
    }
    if (cy || co) {
        gp_Ax3 a = cy ? cy->Position() : co->Position();
        double r = cy ? cy->Radius() : co->RefRadius();
        double angle = cy ? 0.0 : co->SemiAngle();
        // Written right-handed: a left-handed surface's normals point inward.
        if (!a.Direct()) {
            // Reversing the main direction while keeping X keeps Y too, so the angle around the
            // axis is unchanged and only the axis runs backward. The slope's sign has to follow: a
            // cone widening at 30 degrees along the old axis is one of -30 degrees along the new
            // one.
            flip = true;
            a = gp_Ax3(a.Location(), a.Direction().Reversed(), a.XDirection());
            angle = -angle;
        }
        // A cone's base circle must have a radius: move it off the apex.
        if (co && r < 1e-9) {
            // At height h from the apex the radius is h * tan(angle), so h = 1 / tan(angle) gives
            // radius 1: 45 degrees moves the circle by 1, 30 degrees by about 1.73. The move goes
            // toward the widening side, which is backward along the axis for a negative angle.
            const double h = 1.0 / std::tan(std::fabs(angle));
            a.SetLocation(a.Location().Translated(gp_Vec(a.Direction()) * (angle > 0 ? h : -h)));
            r = 1.0;
        }
        const int i = alloc("cone-surface");
        recs_[size_t(i)].fields = [this, a, r, angle](Out& o) {
            prefix(o, -1);
            pnt3(o, a.Location());
            dir3(o, a.Direction());
            // The vector from the centre to the start of the base circle carries the radius as its
            // length; the 1.0 after it is the ratio of the base ellipse's axes, so the base is a
            // circle.
            vec3(o, gp_Vec(a.XDirection()) * r);
            o.real(1.0);
            intervals(o, 2);
            // A cylinder gives sine 0 and cosine 1, by which Reader::surface() knows it again.
            o.real(std::sin(angle));
            o.real(std::cos(angle));
            if (has_history(o.version())) o.real(r);
            o.logical(false, "forward", "reversed");
            intervals(o, 4);
        };
        return i;
    }
    if (sp) {
        gp_Ax3 a = sp->Position();
        if (!a.Direct()) {
            // Turning the frame right-handed leaves the sphere's points where they are and changes
            // only the side its normals point to, which flip records for face().
            flip = true;
            a = gp_Ax3(a.Location(), a.Direction().Reversed(), a.XDirection());
        }
        const double r = sp->Radius();
        const int i = alloc("sphere-surface");
        recs_[size_t(i)].fields = [this, a, r](Out& o) {
            prefix(o, -1);
            pnt3(o, a.Location());
            o.real(r);
            dir3(o, a.XDirection());
            dir3(o, a.Direction());
            o.logical(false, "forward_v", "reversed_v");
            intervals(o, 4);
        };
        return i;
    }
    if (to) {
        gp_Ax3 a = to->Position();
        if (!a.Direct()) {
            flip = true;
            a = gp_Ax3(a.Location(), a.Direction().Reversed(), a.XDirection());
        }
        const double R = to->MajorRadius(), r = to->MinorRadius();
        const int i = alloc("torus-surface");
        recs_[size_t(i)].fields = [this, a, R, r](Out& o) {
            prefix(o, -1);
            pnt3(o, a.Location());
            dir3(o, a.Direction());
            o.real(R);
            o.real(r);
            dir3(o, a.XDirection());
            o.logical(false, "forward_v", "reversed_v");
            intervals(o, 4);
        };
        return i;
    }
    // Everything else as an exact B-spline over the face's extent.
    Handle(Geom_BSplineSurface) bs = Handle(Geom_BSplineSurface)::DownCast(s);
    if (bs) {
        // The record declares both directions open, so a periodic surface has to be cut open. That
        // changes knots and poles and is therefore done on a copy.
        bs = Handle(Geom_BSplineSurface)::DownCast(bs->Copy());
        if (bs->IsUPeriodic()) bs->SetUNotPeriodic();
        if (bs->IsVPeriodic()) bs->SetVNotPeriodic();
    } else {
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        Handle(Geom_Surface) bounded = s;
        double su0, su1, sv0, sv1;
        s->Bounds(su0, su1, sv0, sv1);
        // An endless or periodic surface is cut to the face's parameter range first, since a
        // B-spline needs finite limits; a bounded one is converted whole.
        if (Precision::IsInfinite(su0) || Precision::IsInfinite(su1) ||
            Precision::IsInfinite(sv0) || Precision::IsInfinite(sv1) || s->IsUPeriodic() ||
            s->IsVPeriodic())
            bounded = new Geom_RectangularTrimmedSurface(s, u0, u1, v0, v1);
        bs = GeomConvert::SurfaceToBSplineSurface(bounded);
    }
    if (bs.IsNull()) fail(NOT_SUPPORTED, "a surface could not be saved as SAT");
    const int i = alloc("spline-surface");
    recs_[size_t(i)].fields = [this, bs](Out& o) {
        prefix(o, -1);
        o.logical(false, "forward", "reversed");
        o.open();
        o.word("exactsur");
        if (has_history(o.version())) o.word("full");
        write_bs3_surface(o, bs);
        o.real(0.0);
        o.close();
        intervals(o, 4);
    };
    return i;
}

// The edge's curve record and the edge's range on it.
int Writer::curve(const TopoDS_Edge& e, double& p0, double& p1) {
    TopLoc_Location loc;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, loc, p0, p1);
    // Without a curve in space the edge record gets no curve pointer.
    if (c.IsNull()) return -1;
    if (!loc.IsIdentity()) c = Handle(Geom_Curve)::DownCast(c->Transformed(loc.Transformation()));
    // The trim goes but the range p0 to p1 stays, as that is what bounds the edge.
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(c))
        c = t->BasisCurve();
    if (auto ln = Handle(Geom_Line)::DownCast(c)) {
        const gp_Ax1 a = ln->Position();
        const int i = alloc("straight-curve");
        recs_[size_t(i)].fields = [this, a](Out& o) {
            prefix(o, -1);
            pnt3(o, a.Location());
            dir3(o, a.Direction());
            intervals(o, 2);
        };
        return i;
    }
    gp_Ax2 ax;
    // A circle is an ellipse of ratio 1, so both share one record type, with the radius as the
    // length of the major axis vector.
    double major = 0, ratio = 1;
    bool conic = false;
    if (auto ci = Handle(Geom_Circle)::DownCast(c)) {
        ax = ci->Position();
        major = ci->Radius();
        conic = true;
    } else if (auto el = Handle(Geom_Ellipse)::DownCast(c)) {
        ax = el->Position();
        major = el->MajorRadius();
        ratio = el->MinorRadius() / major;
        conic = true;
    }
    if (conic) {
        const int i = alloc("ellipse-curve");
        recs_[size_t(i)].fields = [this, ax, major, ratio](Out& o) {
            prefix(o, -1);
            pnt3(o, ax.Location());
            dir3(o, ax.Direction());
            vec3(o, gp_Vec(ax.XDirection()) * major);
            o.real(ratio);
            intervals(o, 2);
        };
        return i;
    }
    Handle(Geom_BSplineCurve) bs = Handle(Geom_BSplineCurve)::DownCast(c);
    // An open B-spline is written whole and keeps the edge's range. Other curves, a periodic
    // B-spline among them, are cut to the edge's range and converted; the range is then taken from
    // the result, whose parameters may differ.
    if (bs && !bs->IsPeriodic()) {
        bs = Handle(Geom_BSplineCurve)::DownCast(bs->Copy());
    } else {
        bs = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, p0, p1));
        if (!bs.IsNull()) {
            p0 = bs->FirstParameter();
            p1 = bs->LastParameter();
        }
    }
    if (bs.IsNull()) fail(NOT_SUPPORTED, "a curve could not be saved as SAT");
    const int i = alloc("intcurve-curve");
    recs_[size_t(i)].fields = [this, bs, p0, p1](Out& o) {
        prefix(o, -1);
        o.logical(false, "forward", "reversed");
        o.open();
        o.word("exactcur");
        if (has_history(o.version())) o.word("full");
        write_bs3_curve(o, bs);
        o.real(0.0);
        o.close();
        o.finite(p0);
        o.finite(p1);
    };
    return i;
}

int Writer::vertex(const TopoDS_Vertex& v) {
    const void* key = v.TShape().get();
    if (auto it = vertex_of_.find(key); it != vertex_of_.end()) return it->second;
    const int i = alloc("vertex");
    // The point record must directly follow its vertex: the vertex's fields, stored at the end of
    // body(), find it at the vertex's number plus one. Nothing may be allocated between the two.
    const int p = alloc("point");
    vertex_of_[key] = i;
    const gp_Pnt pt = BRep_Tool::Pnt(v);
    recs_[size_t(p)].fields = [this, pt](Out& o) {
        prefix(o, -1);
        pnt3(o, pt);
    };
    // The vertex's edge is filled in once its edges are known.
    recs_[size_t(i)].fields = nullptr;
    return i;
}

// Returns a position in edges_, not a record number. The first call for an edge makes its record,
// curve and vertices, later calls find them. The edge is taken forward, so that its vertices
// follow the curve; each use keeps its own direction in its coedge.
int Writer::edge(const TopoDS_Edge& e) {
    const void* key = e.TShape().get();
    if (auto it = edge_of_.find(key); it != edge_of_.end()) return it->second;
    const TopoDS_Edge fwd = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
    const int i = alloc("edge");
    WEdge w{i, -1, -1, -1, -1, 0, 0, {}};
    w.curve = curve(fwd, w.p0, w.p1);
    TopoDS_Vertex a, b;
    TopExp::Vertices(fwd, a, b);
    w.v0 = a.IsNull() ? -1 : vertex(a);
    w.v1 = b.IsNull() ? -1 : vertex(b);
    attributes(i, entity_of(K_EDGE, fwd));
    edge_of_[key] = int(edges_.size());
    edges_.push_back(w);
    return int(edges_.size()) - 1;
}

// A ring of coedges; returns the first coedge's index.
void ring(std::vector<WCoedge>& all, const std::vector<int>& members) {
    // The remainder closes the chain: of three members the last one's next is the first, and the
    // first one's prev is (0 + 3 - 1) % 3 = 2, the last. A single member points to itself.
    for (size_t k = 0; k < members.size(); ++k) {
        WCoedge& c = all[size_t(members[k])];
        c.next = all[size_t(members[(k + 1) % members.size()])].index;
        c.prev = all[size_t(members[(k + members.size() - 1) % members.size()])].index;
    }
}

// Gives the face its surface, loops and coedges. The side of a cylinder has two circles and a seam
// used twice; without the seam the circles remain, each closed in itself, and become two loops of
// one coedge each.
void Writer::face(int index, int next, int shell, const TopoDS_Face& f) {
    bool flip = false;
    const int surf = surface(f, flip);
    // A reversed face on a flipped surface comes out forward: the two turns cancel.
    const bool reversed = (f.Orientation() == TopAbs_REVERSED) != flip;
    const ENTITY* fe = entity_of(K_FACE, f);
    // The face's coedges without seams and degenerate edges, then regrouped into loops by
    // their vertices.
    struct C {
        TopoDS_Edge e;
        const void* from;
        const void* to;
    };
    // A seam is an edge the face uses twice; an edge that merely lies on the surface's
    // periodic boundary is used once and stays.
    std::unordered_map<const void*, int> uses;
    for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next())
        ++uses[x.Current().TShape().get()];
    auto seam = [&](const TopoDS_Edge& e) { return uses[e.TShape().get()] > 1; };
    std::vector<C> cs;
    for (TopoDS_Iterator wi(f); wi.More(); wi.Next()) {
        if (wi.Value().ShapeType() != TopAbs_WIRE) continue;
        const TopoDS_Wire w = TopoDS::Wire(wi.Value());
        for (BRepTools_WireExplorer x(w, f); x.More(); x.Next()) {
            const TopoDS_Edge& e = x.Current();
            if (BRep_Tool::Degenerated(e) || seam(e)) continue;
            TopoDS_Vertex a, b;
            // Start and end vertex in the direction in which the face uses the edge, not along the
            // curve, so that the end of one coedge is the start of the next.
            TopExp::Vertices(e, a, b, Standard_True);
            cs.push_back(C{e, a.TShape().get(), b.TShape().get()});
        }
        // Edges the explorer cannot order (a damaged wire) still count.
        TopTools_IndexedMapOfShape seen;
        for (BRepTools_WireExplorer x(w, f); x.More(); x.Next())
            seen.Add(x.Current());
        for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(x.Current());
            if (seen.Contains(e) || BRep_Tool::Degenerated(e) || seam(e)) continue;
            TopoDS_Vertex a, b;
            TopExp::Vertices(e, a, b, Standard_True);
            cs.push_back(C{e, a.TShape().get(), b.TShape().get()});
        }
    }
    std::vector<std::vector<size_t>> loops;
    std::vector<bool> used(cs.size(), false);
    for (size_t s = 0; s < cs.size(); ++s) {
        if (used[s]) continue;
        std::vector<size_t> loop{s};
        used[s] = true;
        // Follows the edges from vertex to vertex until the loop is back at its start. An edge
        // that starts and ends at one vertex is a loop at once. When no unused edge goes on from
        // here, the chain is kept as it is, and ring() still joins its ends.
        const void* start = cs[s].from;
        const void* at = cs[s].to;
        while (at != start) {
            size_t k = cs.size();
            for (size_t j = 0; j < cs.size(); ++j)
                if (!used[j] && cs[j].from == at) {
                    k = j;
                    break;
                }
            if (k == cs.size()) break;
            used[k] = true;
            loop.push_back(k);
            at = cs[k].to;
        }
        loops.push_back(std::move(loop));
    }
    std::vector<int> loop_idx;
    // Allocated together before their coedges, so that each loop can name the next one.
    for (size_t l = 0; l < loops.size(); ++l)
        loop_idx.push_back(alloc("loop"));
    for (size_t l = 0; l < loops.size(); ++l) {
        std::vector<int> members;
        for (size_t k : loops[l]) {
            const int ci = alloc("coedge");
            const int ei = edge(cs[k].e);
            coedges_.push_back(
                WCoedge{ci, ei, loop_idx[l], -1, -1, cs[k].e.Orientation() == TopAbs_REVERSED});
            // Gathers the uses of the edge over the faces; body() makes the partner ring from
            // them.
            edges_[size_t(ei)].coedges.push_back(int(coedges_.size()) - 1);
            members.push_back(int(coedges_.size()) - 1);
        }
        ring(coedges_, members);
        const int first = coedges_[size_t(members.front())].index;
        const int lnext = l + 1 < loops.size() ? loop_idx[l + 1] : -1;
        recs_[size_t(loop_idx[l])].fields = [this, lnext, first, index](Out& o) {
            prefix(o, -1);
            o.ptr(lnext);
            o.ptr(first);
            o.ptr(index);
        };
    }
    const int first_loop = loop_idx.empty() ? -1 : loop_idx.front();
    // A face without an entity is written as single-sided.
    const bool two = fe && face_sides(static_cast<const FACE*>(fe)) == DOUBLE_SIDED;
    recs_[size_t(index)].fields = [this, index, next, first_loop, shell, surf, reversed,
                                   two](Out& o) {
        prefix(o, recs_[size_t(index)].attrib);
        o.ptr(next);
        o.ptr(first_loop);
        o.ptr(shell);
        o.ptr(-1);
        o.ptr(surf);
        o.logical(reversed, "forward", "reversed");
        o.logical(two, "single", "double");
        if (two) o.word("out");
    };
    // May come after the fields are stored, because they look up the attribute number only when
    // they are written.
    attributes(index, fe);
}

// A solid gives a lump with its shells; a shell outside a solid gives a lump of its own that holds
// just that shell.
void Writer::lump(int index, int next, const TopoDS_Shape& s, int body) {
    std::vector<TopoDS_Shape> shells;
    if (s.ShapeType() == TopAbs_SHELL) {
        shells.push_back(s);
    } else {
        for (TopoDS_Iterator it(s); it.More(); it.Next())
            if (it.Value().ShapeType() == TopAbs_SHELL) shells.push_back(it.Value());
    }
    std::vector<int> shell_idx;
    for (size_t k = 0; k < shells.size(); ++k)
        shell_idx.push_back(alloc("shell"));
    const int first_shell = shell_idx.empty() ? -1 : shell_idx.front();
    recs_[size_t(index)].fields = [this, index, next, first_shell, body](Out& o) {
        prefix(o, recs_[size_t(index)].attrib);
        o.ptr(next);
        o.ptr(first_shell);
        o.ptr(body);
    };
    attributes(index, entity_of(K_LUMP, s));
    for (size_t k = 0; k < shells.size(); ++k) {
        std::vector<TopoDS_Face> faces;
        for (TopExp_Explorer x(shells[k], TopAbs_FACE); x.More(); x.Next())
            faces.push_back(TopoDS::Face(x.Current()));
        std::vector<int> face_idx;
        for (size_t j = 0; j < faces.size(); ++j)
            face_idx.push_back(alloc("face"));
        const int si = shell_idx[k];
        const int snext = k + 1 < shells.size() ? shell_idx[k + 1] : -1;
        const int first_face = face_idx.empty() ? -1 : face_idx.front();
        recs_[size_t(si)].fields = [this, si, snext, first_face, index](Out& o) {
            prefix(o, recs_[size_t(si)].attrib);
            o.ptr(snext);
            // No subshell, and after the faces no wire: Reader::body() refuses a shell that has
            // either.
            o.ptr(-1);
            o.ptr(first_face);
            o.ptr(-1);
            o.ptr(index);
        };
        for (size_t j = 0; j < faces.size(); ++j)
            face(face_idx[j], j + 1 < faces.size() ? face_idx[j + 1] : -1, si, faces[j]);
    }
}

// Works like one loop of a face, but the coedges name the wire as their owner. They are linked
// into a ring whether the wire is open or closed; the vertices tell which it is.
int Writer::wire(int index, int next, const TopoDS_Wire& w, int owner) {
    std::vector<int> members;
    std::vector<TopoDS_Edge> es;
    for (BRepTools_WireExplorer x(w); x.More(); x.Next())
        es.push_back(x.Current());
    // When the explorer hands out nothing, the edges are taken in the order in which the wire
    // stores them.
    if (es.empty())
        for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next())
            es.push_back(TopoDS::Edge(x.Current()));
    for (const TopoDS_Edge& e : es) {
        if (BRep_Tool::Degenerated(e)) continue;
        const int ci = alloc("coedge");
        const int ei = edge(e);
        coedges_.push_back(WCoedge{ci, ei, index, -1, -1, e.Orientation() == TopAbs_REVERSED});
        edges_[size_t(ei)].coedges.push_back(int(coedges_.size()) - 1);
        members.push_back(int(coedges_.size()) - 1);
    }
    if (!members.empty()) ring(coedges_, members);
    const int first = members.empty() ? -1 : coedges_[size_t(members.front())].index;
    recs_[size_t(index)].fields = [this, index, next, first, owner](Out& o) {
        prefix(o, recs_[size_t(index)].attrib);
        o.ptr(next);
        o.ptr(first);
        o.ptr(owner);
    };
    return index;
}

// A lone vertex as SAT keeps one: a wire of one edge without a curve that starts and ends there.
void Writer::acorn(int index, int next, const TopoDS_Vertex& v, int owner) {
    const int ci = alloc("coedge");
    const int ei = alloc("edge");
    // One vertex at both ends and no curve is the pattern by which Reader::edge() knows an acorn,
    // so both must stay as they are.
    const int vi = vertex(v);
    edges_.push_back(WEdge{ei, vi, vi, -1, -1, 0, 0, {}});
    coedges_.push_back(WCoedge{ci, int(edges_.size()) - 1, index, -1, -1, false});
    edges_.back().coedges.push_back(int(coedges_.size()) - 1);
    ring(coedges_, {int(coedges_.size()) - 1});
    recs_[size_t(index)].fields = [this, index, next, ci, owner](Out& o) {
        prefix(o, recs_[size_t(index)].attrib);
        o.ptr(next);
        o.ptr(ci);
        o.ptr(owner);
    };
}

// Turns one entity into records: the body, then its lumps and wires with what lies below them, and
// last the fields of edges, coedges and vertices, which need the complete list of uses. The maps
// are emptied first, so that two bodies share no record.
void Writer::body(ENTITY* top, const std::vector<attrib_record>& replacing) {
    require_entity(top);
    BodyRep* rep = nullptr;
    if (is_BODY(top)) {
        rep = rep_of(static_cast<BODY*>(top));
        // A BODY whose rep has a free_top is refused here; such a rep is reached through the free
        // entity itself, by free_rep().
        if (rep && rep->free_top) rep = nullptr;
    } else {
        rep = free_rep(top);
    }
    if (!rep) fail(NOT_SUPPORTED, "only bodies and free edges and faces are saved", top);
    topo_ = rep->state.topo.get();
    top_ = top;
    replacing_ = &replacing;
    edge_of_.clear();
    vertex_of_.clear();
    edges_.clear();
    coedges_.clear();

    const int b = alloc("body");
    std::vector<TopoDS_Shape> lumps, wires;
    for (TopoDS_Iterator it(rep->state.shape); it.More(); it.Next()) {
        const TopAbs_ShapeEnum t = it.Value().ShapeType();
        if (t == TopAbs_SOLID || t == TopAbs_SHELL)
            lumps.push_back(it.Value());
        else if (t == TopAbs_WIRE || t == TopAbs_VERTEX)
            wires.push_back(it.Value());
    }
    // The iterator hands out the lumps and wires with the root's own placement already applied:
    // the geometry is written where the body stands.
    std::vector<int> lump_idx, wire_idx;
    for (size_t k = 0; k < lumps.size(); ++k)
        lump_idx.push_back(alloc("lump"));
    for (size_t k = 0; k < wires.size(); ++k)
        wire_idx.push_back(alloc("wire"));
    const int first_lump = lump_idx.empty() ? -1 : lump_idx.front();
    const int first_wire = wire_idx.empty() ? -1 : wire_idx.front();
    recs_[size_t(b)].fields = [this, b, first_lump, first_wire](Out& o) {
        prefix(o, recs_[size_t(b)].attrib);
        o.ptr(first_lump);
        o.ptr(first_wire);
        o.ptr(-1);
    };
    // For a free edge or face the body record gets no attributes; they are left to the record of
    // the entity itself.
    attributes(b, rep->body == top ? rep->body : nullptr);
    for (size_t k = 0; k < lumps.size(); ++k)
        lump(lump_idx[k], k + 1 < lumps.size() ? lump_idx[k + 1] : -1, lumps[k], b);
    for (size_t k = 0; k < wires.size(); ++k) {
        const int wnext = k + 1 < wires.size() ? wire_idx[k + 1] : -1;
        if (wires[k].ShapeType() == TopAbs_VERTEX)
            acorn(wire_idx[k], wnext, TopoDS::Vertex(wires[k]), b);
        else
            wire(wire_idx[k], wnext, TopoDS::Wire(wires[k]), b);
    }

    // Edges, coedges and vertices now that every use is known.
    std::unordered_map<int, int> vertex_edge;
    // The first edge met at a vertex becomes the one that the vertex's record names.
    for (const WEdge& e : edges_) {
        if (e.v0 >= 0 && !vertex_edge.count(e.v0)) vertex_edge[e.v0] = e.index;
        if (e.v1 >= 0 && !vertex_edge.count(e.v1)) vertex_edge[e.v1] = e.index;
        const int first = e.coedges.empty() ? -1 : coedges_[size_t(e.coedges.front())].index;
        const WEdge copy = e;
        recs_[size_t(e.index)].fields = [this, copy, first](Out& o) {
            prefix(o, recs_[size_t(copy.index)].attrib);
            o.ptr(copy.v0);
            // Some versions keep each end's parameter behind its vertex pointer. Reader::edge()
            // passes over them and works the range out anew.
            if (edge_params(o.version())) o.real(copy.p0);
            o.ptr(copy.v1);
            if (edge_params(o.version())) o.real(copy.p1);
            o.ptr(first);
            o.ptr(copy.curve);
            o.logical(false, "forward", "reversed");
            if (has_history(o.version())) o.text("unknown");
        };
        // From here on the coedges name their edge by record number. The loop below copies them
        // into the field writers, so it has to come after this one.
        for (int k : e.coedges)
            coedges_[size_t(k)].edge = e.index;
    }
    // Partners: the coedges of one edge in a ring.
    for (const WEdge& e : edges_) {
        // With two uses each coedge names the other; three go 0, 1, 2 and back to 0. An edge used
        // once has no partner.
        for (size_t k = 0; k < e.coedges.size(); ++k) {
            const WCoedge c = coedges_[size_t(e.coedges[k])];
            const int partner = e.coedges.size() > 1
                                    ? coedges_[size_t(e.coedges[(k + 1) % e.coedges.size()])].index
                                    : -1;
            recs_[size_t(c.index)].fields = [this, c, partner](Out& o) {
                prefix(o, -1);
                o.ptr(c.next);
                o.ptr(c.prev);
                o.ptr(partner);
                o.ptr(c.edge);
                o.logical(c.reversed, "forward", "reversed");
                o.ptr(c.loop);
                o.ptr(-1);
            };
        }
    }
    for (auto& [v, e] : vertex_edge) {
        const int vi = v, ei = e;
        recs_[size_t(vi)].fields = [this, vi, ei](Out& o) {
            prefix(o, recs_[size_t(vi)].attrib);
            o.ptr(ei);
            o.ptr(vi + 1); // its point follows it
        };
    }
}

std::vector<unsigned char> Writer::finish(long entities) {
    Header h;
    h.version = settings_.version;
    h.entities = entities;
    h.product = settings_.product;
    // Version 2130 gives 21.3: 2130 / 100 = 21 and 2130 % 100 / 10 = 3. Reader compares the name
    // ahead of the number to recognise this program's own data.
    h.modeler = kOwnModeler + std::to_string(settings_.version / 100) + "." +
                std::to_string(settings_.version % 100 / 10);
    {
        static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // The time is UTC, and the names come from the tables, so the header does not depend on
        // the machine's time zone or locale.
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        gmtime_r(&now, &t);
        char d[40];
        std::snprintf(d, sizeof d, "%s %s %02d %02d:%02d:%02d %d", days[t.tm_wday % 7],
                      months[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                      t.tm_year + 1900);
        h.date = d;
    }
    h.units = settings_.units;
    out_.header(h);
    // A record's number is its place in recs_, so the records are written in just this order with
    // none left out; otherwise the pointers would name the wrong ones.
    for (size_t i = 0; i < recs_.size(); ++i) {
        const WRecord& r = recs_[i];
        out_.begin(r.type, int(i));
        if (r.fields) {
            r.fields(out_);
        } else {
            out_.ptr(r.attrib);
        }
        out_.end_record();
    }
    out_.finish();
    return std::move(out_.data());
}

// ============================== reading ==============================

// A body that uses what the subset cannot map: refused with this message, the rest reads on.
struct Unmappable {
    std::string why;
};

// Gives up the current body only: run() catches this, adds the text to the refused list and goes
// on with the next body.
[[noreturn]] void refuse(const Rec& r, const std::string& what) {
    throw Unmappable{"record " + std::to_string(r.index()) + " (" + r.type() + ") " + what};
}

bool ends_with(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

gp_Pnt pnt(const double v[3]) {
    return gp_Pnt(v[0], v[1], v[2]);
}

// Builds one body at a time from the parsed records. run() looks for body records; body() follows
// their pointers down to surfaces, curves and points and fills owned, edges_ and attrib_of_.
// Attributes are hung on the entities afterwards, when the body exists. The Data must outlive the
// reader, which keeps a reference to it.
class Reader {
public:
    explicit Reader(const Data& d)
        : d_(d), n_(d.records().size()), attrib_of_(n_, -1),
          own_data_(d.header().modeler.rfind(kOwnModeler, 0) == 0) {}
    void run(Restored& out);

private:
    struct Owned {
        int record;
        TopoDS_Shape shape; // null for a lump; a face on its surface's side until healed
        bool double_sided = false;
        bool reversed = false; // the face turns against its surface
        bool heal = false;     // the face has loops, which need pcurves and seams
    };

    const std::string& type(int i) const { return d_.records()[size_t(i)].type; }
    // A pointer that must name a record of this type (or of a type ending so).
    int expect(const Rec& from, int i, const char* want, bool optional = false) const {
        if (i < 0) {
            if (optional) return -1;
            from.damaged(std::string("a pointer to a ") + want + " is missing");
        }
        const std::string& t = type(i);
        // Either the exact type or a common ending will do: "-surface" accepts plane-surface as
        // well as sphere-surface, and "attrib" accepts rgb-sys-attrib.
        if (t != want && !ends_with(t, want))
            from.damaged("points to record " + std::to_string(i) + " (" + t + ") where a " + want +
                         " belongs");
        return i;
    }
    // Reads what stands ahead of a record's own fields and notes its attribute chain for
    // attributes(). expected_pointers is the number of pointers those fields begin with: a face
    // has 5, so when 6 are found the first is dropped. -1 is for points, curves, surfaces and
    // transforms, whose fields begin with something else, so all leading pointers are dropped.
    void prefix(Rec& r, int expected_pointers) {
        attrib_of_[size_t(r.index())] = r.ptr();
        if (has_history(d_.header().version) && r.peek() == Tok::integer) r.integer();
        // Later versions add one pointer of their own to topology records.
        if (expected_pointers >= 0 && r.leading_pointers() > expected_pointers) r.ptr();
        if (expected_pointers < 0)
            while (r.peek() == Tok::ptr)
                r.ptr();
    }
    // Steps along a chain; a chain longer than the data has records never ends.
    void step(const Rec& r, size_t& steps) const {
        if (++steps > n_) r.damaged("a chain of records never ends");
    }

    gp_Pnt point(const Rec& from, int i);
    Handle(Geom_BSplineCurve) bs3_curve(Rec& r);
    Handle(Geom_BSplineSurface) bs3_surface(Rec& r);
    Handle(Geom_Curve) curve(const Rec& from, int i);
    Handle(Geom_Surface) surface(const Rec& from, int i, bool& flip);
    TopoDS_Vertex vertex(const Rec& from, int i);
    TopoDS_Edge edge(const Rec& from, int i); // oriented as the record's edge; null: none
    TopoDS_Wire coedges(const Rec& owner, int first, bool ring);
    void face(const Rec& shell, int i, std::vector<Owned>& owned, int& next);
    TopoDS_Shape body(int i, std::vector<Owned>& owned, SPAtransf& transf, bool& has_transf);
    void attributes(ENTITY* owner, int record, bool double_sided);

    const Data& d_;
    size_t n_;
    // The first attribute of each record by number, -1 until the record has been read. It spans
    // the whole data, unlike the maps below, which are emptied for each body.
    std::vector<int> attrib_of_;
    // Set when the header's modeler name begins with kOwnModeler; body() then keeps the solids'
    // directions without classifying them.
    bool own_data_;
    // The body's transform, built into points, curves and surfaces as they are read. body() sets
    // it before it reads anything below the body; it counts only while moved_ is true.
    gp_Trsf trsf_;
    bool moved_ = false;
    std::unordered_map<int, TopoDS_Vertex> vertices_;
    std::unordered_map<int, TopoDS_Edge> edges_;
    // Edges without a curve that start and end at one vertex: in a wire, an acorn (a lone
    // point of the body).
    std::unordered_map<int, int> acorns_;
};

gp_Pnt Reader::point(const Rec& from, int i) {
    Rec r(d_, expect(from, i, "point"));
    prefix(r, -1);
    double v[3];
    r.triple(v);
    gp_Pnt p = pnt(v);
    if (moved_) p.Transform(trsf_);
    return p;
}

Handle(Geom_BSplineCurve) Reader::bs3_curve(Rec& r) {
    const std::string kind = r.word();
    // A B-spline left out is well-formed data that cannot be mapped, so only the body is refused;
    // damaged() is for data that breaks the format.
    if (kind == "nullbs") refuse(r, "holds a procedural curve without its B-spline");
    if (kind != "nubs" && kind != "nurbs") r.damaged("an unknown B-spline form \"" + kind + "\"");
    const bool rational = kind == "nurbs";
    const long deg = r.integer();
    if (deg < 1 || deg > Geom_BSplineCurve::MaxDegree())
        r.damaged("a B-spline degree out of range");
    r.word(); // open, closed or periodic: the knots say all
    const long nk = r.count(4);
    if (nk < 2) r.damaged("a B-spline with fewer than two knots");
    TColStd_Array1OfReal knots(1, int(nk));
    TColStd_Array1OfInteger mults(1, int(nk));
    long sum = 0;
    for (int i = 1; i <= nk; ++i) {
        knots(i) = r.real();
        long m = r.integer();
        if (i > 1 && !(knots(i) > knots(i - 1))) r.damaged("B-spline knots that do not increase");
        // The end knots get back the one that is not stored. For a cubic stored with 3 at both
        // ends the sum is 4 + 4 = 8, and the poles number 8 - 3 - 1 = 4.
        if (i == 1 || i == nk) m += 1;
        // Only an end knot may reach degree + 1. At an inner knot that would break the curve in
        // two, so the degree itself is the limit there.
        if (m < 1 || m > deg + 1 || (i > 1 && i < nk && m > deg))
            r.damaged("a knot multiplicity out of range");
        mults(i) = int(m);
        sum += m;
    }
    const long np = sum - deg - 1;
    // Checked before the arrays are made, so that a damaged knot list cannot ask for more poles
    // than the record has room for; each pole takes three values or more.
    if (np < 2 || size_t(np) > r.left() / 3 + 1) r.damaged("a B-spline with too many points");
    TColgp_Array1OfPnt poles(1, int(np));
    TColStd_Array1OfReal weights(1, int(np));
    for (int i = 1; i <= np; ++i) {
        double v[3];
        r.triple(v);
        poles(i) = pnt(v);
        if (rational) {
            weights(i) = r.real();
            if (!(weights(i) > 0)) r.damaged("a B-spline weight that is not positive");
        }
    }
    if (rational) return new Geom_BSplineCurve(poles, weights, knots, mults, int(deg));
    return new Geom_BSplineCurve(poles, knots, mults, int(deg));
}

Handle(Geom_BSplineSurface) Reader::bs3_surface(Rec& r) {
    const std::string kind = r.word();
    if (kind == "nullbs") refuse(r, "holds a procedural surface without its B-spline");
    if (kind != "nubs" && kind != "nurbs") r.damaged("an unknown B-spline form \"" + kind + "\"");
    const bool rational = kind == "nurbs";
    const long du = r.integer(), dv = r.integer();
    const int maxd = Geom_BSplineSurface::MaxDegree();
    if (du < 1 || du > maxd || dv < 1 || dv > maxd) r.damaged("a B-spline degree out of range");
    for (int i = 0; i < 4; ++i)
        r.word(); // closures and singularities
    const long nku = r.count(4), nkv = r.count(4);
    if (nku < 2 || nkv < 2) r.damaged("a B-spline with fewer than two knots");
    // Both counts are checked together, since the arrays for the two directions are made before
    // the first knot is read.
    if (size_t(nku) + size_t(nkv) > r.left() / 4 + 2) r.damaged("a count too large");
    // Fills one direction's knots and returns its pole count, by the rules of bs3_curve(). It
    // reads on from where the record stands, so the u direction has to be done before v.
    auto knots = [&](long nk, long deg, TColStd_Array1OfReal& k, TColStd_Array1OfInteger& m) {
        long sum = 0;
        for (int i = 1; i <= nk; ++i) {
            k(i) = r.real();
            long mi = r.integer();
            if (i > 1 && !(k(i) > k(i - 1))) r.damaged("B-spline knots that do not increase");
            if (i == 1 || i == nk) mi += 1;
            if (mi < 1 || mi > deg + 1 || (i > 1 && i < nk && mi > deg))
                r.damaged("a knot multiplicity out of range");
            m(i) = int(mi);
            sum += mi;
        }
        return sum - deg - 1;
    };
    TColStd_Array1OfReal ku(1, int(nku)), kv(1, int(nkv));
    TColStd_Array1OfInteger mu(1, int(nku)), mv(1, int(nkv));
    const long nu = knots(nku, du, ku, mu);
    const long nv = knots(nkv, dv, kv, mv);
    // The room is divided by nu, because the product of nu and nv could overflow. With room for
    // 100 poles and nu = 10, nv may be 10 at most.
    if (nu < 2 || nv < 2 || size_t(nu) > r.left() / 3 + 1 ||
        size_t(nv) > (r.left() / 3 + 1) / size_t(nu))
        r.damaged("a B-spline with too many points");
    TColgp_Array2OfPnt poles(1, int(nu), 1, int(nv));
    TColStd_Array2OfReal weights(1, int(nu), 1, int(nv));
    for (int i = 1; i <= nu; ++i) {
        for (int j = 1; j <= nv; ++j) {
            double v[3];
            r.triple(v);
            poles(i, j) = pnt(v);
            if (rational) {
                weights(i, j) = r.real();
                if (!(weights(i, j) > 0)) r.damaged("a B-spline weight that is not positive");
            }
        }
    }
    if (rational) return new Geom_BSplineSurface(poles, weights, ku, kv, mu, mv, int(du), int(dv));
    return new Geom_BSplineSurface(poles, ku, kv, mu, mv, int(du), int(dv));
}

Handle(Geom_Curve) Reader::curve(const Rec& from, int i) {
    Rec r(d_, expect(from, i, "-curve"));
    prefix(r, -1);
    Handle(Geom_Curve) c;
    double a[3], b[3], m[3];
    if (r.type() == "straight-curve") {
        r.triple(a);
        r.triple(b);
        const gp_Vec d(b[0], b[1], b[2]);
        if (d.Magnitude() < 1e-12) r.damaged("a line without a direction");
        c = new Geom_Line(pnt(a), gp_Dir(d));
    } else if (r.type() == "ellipse-curve") {
        r.triple(a);
        r.triple(b);
        r.triple(m);
        double ratio = r.real();
        gp_Vec n(b[0], b[1], b[2]), major(m[0], m[1], m[2]);
        if (n.Magnitude() < 1e-12 || major.Magnitude() < 1e-12 || !(ratio > 1e-12))
            r.damaged("a degenerate ellipse");
        if (n.IsParallel(major, 1e-9)) r.damaged("an ellipse whose axis lies in its normal");
        double R = major.Magnitude();
        // Length 2 and ratio 1.5 mean half axes of 2 and 3. The new major is square to the old one
        // with length 3, the ratio becomes 1 / 1.5, and R * ratio gives the 2 back. The curve now
        // starts a quarter turn on, which edge() allows for by taking parameters from the
        // vertices.
        if (ratio > 1) { // the minor axis is the longer one: turn it into the major
            major = gp_Vec(n).Crossed(major).Normalized() * (R * ratio);
            R = major.Magnitude();
            ratio = 1 / ratio;
        }
        const gp_Ax2 ax(pnt(a), gp_Dir(n), gp_Dir(major));
        // A ratio of 1 within rounding becomes a true circle, so that a circle written as an
        // ellipse record comes back as one.
        if (std::fabs(ratio - 1) < 1e-12)
            c = new Geom_Circle(ax, R);
        else
            c = new Geom_Ellipse(ax, R, R * ratio);
    } else if (r.type() == "intcurve-curve") {
        const bool reversed = r.logical("forward", "reversed");
        r.open();
        const std::string sub = r.word();
        if (sub != "exactcur") refuse(r, "is a procedural curve (" + sub + ")");
        Handle(Geom_BSplineCurve) bs;
        // Passes over up to two words ahead of the B-spline. With "full nubs" the first try reads
        // "full" and the second finds the curve. The copy looks at the next word without moving r,
        // as bs3_curve() has to read that word itself.
        for (int tries = 0; tries < 3 && bs.IsNull(); ++tries) {
            if (r.peek() != Tok::word) r.damaged("a B-spline curve is missing");
            Rec probe = r;
            const std::string w = probe.word();
            if (w == "nubs" || w == "nurbs" || w == "nullbs")
                bs = bs3_curve(r);
            else
                r.word();
        }
        if (bs.IsNull()) r.damaged("a B-spline curve is missing");
        r.skip_to_close();
        // The sense belongs to the curve record, so the curve itself is turned; the edge's own
        // sense is then applied to the turned curve.
        if (reversed) bs->Reverse();
        c = bs;
    } else {
        refuse(r, "is a curve this program cannot read");
    }
    if (moved_) c->Transform(trsf_);
    return c;
}

Handle(Geom_Surface) Reader::surface(const Rec& from, int i, bool& flip) {
    Rec r(d_, expect(from, i, "-surface"));
    prefix(r, -1);
    flip = false;
    Handle(Geom_Surface) s;
    double a[3], b[3], c[3];
    // A right-handed frame from origin, main direction and X direction. The two directions must
    // not be parallel, because gp_Ax3 keeps only the part of X that is square to the main
    // direction.
    auto ax3 = [&](const double* o, const double* n, const double* x) {
        const gp_Vec vn(n[0], n[1], n[2]), vx(x[0], x[1], x[2]);
        if (vn.Magnitude() < 1e-12 || vx.Magnitude() < 1e-12 || vn.IsParallel(vx, 1e-9))
            r.damaged("a surface with degenerate axes");
        return gp_Ax3(pnt(o), gp_Dir(vn), gp_Dir(vx));
    };
    if (r.type() == "plane-surface") {
        r.triple(a);
        r.triple(b);
        r.triple(c);
        s = new Geom_Plane(ax3(a, b, c));
    } else if (r.type() == "cone-surface") {
        r.triple(a);
        r.triple(b);
        r.triple(c);
        const double ratio = r.real();
        double v;
        // The two bounds are read just to get to the sine and cosine behind them.
        r.bound(v);
        r.bound(v);
        double sn = r.real(), cs = r.real();
        if (std::fabs(ratio - 1) > 1e-9) refuse(r, "is an elliptical cone");
        const double R = gp_Vec(c[0], c[1], c[2]).Magnitude();
        // Sine and cosine both negated give the same cone with its normals turned. Making the
        // cosine positive keeps the half angle within 90 degrees, and flip carries the turn: -0.5
        // and -0.866 become 30 degrees, flipped.
        if (cs < 0) {
            sn = -sn;
            cs = -cs;
            flip = true;
        }
        if (!(R > 1e-12)) r.damaged("a cone without a radius");
        // A half angle of zero makes a cylinder, which Geom_ConicalSurface does not take.
        if (std::fabs(sn) < 1e-12) {
            s = new Geom_CylindricalSurface(ax3(a, b, c), R);
        } else {
            const double angle = std::atan2(sn, cs);
            if (std::fabs(angle) > M_PI / 2 - 1e-9) r.damaged("a cone that is flat");
            s = new Geom_ConicalSurface(ax3(a, b, c), angle, R);
        }
    } else if (r.type() == "sphere-surface") {
        r.triple(a);
        double R = r.real();
        r.triple(c);
        // The sphere record holds its X direction ahead of its main direction, so c is read before
        // b.
        r.triple(b);
        // A negative radius stands for normals that point inward; the torus below treats its minor
        // radius the same way.
        if (R < 0) {
            R = -R;
            flip = true;
        }
        if (!(R > 1e-12)) r.damaged("a sphere without a radius");
        s = new Geom_SphericalSurface(ax3(a, b, c), R);
    } else if (r.type() == "torus-surface") {
        r.triple(a);
        r.triple(b);
        const double R = r.real();
        double rr = r.real();
        r.triple(c);
        if (rr < 0) {
            rr = -rr;
            flip = true;
        }
        if (!(rr > 1e-12) || R < 0) r.damaged("a torus without a radius");
        s = new Geom_ToroidalSurface(ax3(a, b, c), R, rr);
    } else if (r.type() == "spline-surface") {
        flip = r.logical("forward", "reversed");
        r.open();
        const std::string sub = r.word();
        if (sub != "exactsur") refuse(r, "is a procedural surface (" + sub + ")");
        Handle(Geom_BSplineSurface) bs;
        for (int tries = 0; tries < 3 && bs.IsNull(); ++tries) {
            if (r.peek() != Tok::word) r.damaged("a B-spline surface is missing");
            Rec probe = r;
            const std::string w = probe.word();
            if (w == "nubs" || w == "nurbs" || w == "nullbs")
                bs = bs3_surface(r);
            else
                r.word();
        }
        if (bs.IsNull()) r.damaged("a B-spline surface is missing");
        r.skip_to_close();
        s = bs;
    } else {
        refuse(r, "is a surface this program cannot read");
    }
    if (moved_) s->Transform(trsf_);
    return s;
}

TopoDS_Vertex Reader::vertex(const Rec& from, int i) {
    expect(from, i, "vertex");
    // One vertex per record, so that the edges meeting here share it and the wires and shells hang
    // together.
    if (auto it = vertices_.find(i); it != vertices_.end()) return it->second;
    Rec r(d_, i);
    prefix(r, 2);
    r.ptr(); // one of its edges
    const gp_Pnt p = point(r, r.ptr());
    TopoDS_Vertex v;
    BRep_Builder().MakeVertex(v, p, Precision::Confusion());
    vertices_[i] = v;
    return v;
}

// Builds the edge once per record and hands the same one to the coedges that use it, which is what
// joins neighbouring faces. The stored parameters are passed over; the range comes from where the
// vertices lie on the curve.
TopoDS_Edge Reader::edge(const Rec& from, int i) {
    expect(from, i, "edge");
    if (auto it = edges_.find(i); it != edges_.end()) return it->second;
    Rec r(d_, i);
    attrib_of_[size_t(i)] = r.ptr();
    if (has_history(d_.header().version) && r.peek() == Tok::integer) r.integer();
    const int lp = r.leading_pointers();
    // Counted are the pointers ahead of the first other field. With stored parameters a plain
    // record shows 1 (v0), and one with an added pointer 2; without parameters it is 4 (two
    // vertices, coedge, curve) or 5. A count of 2 is confirmed by a number behind the two
    // pointers.
    if ((lp == 2 && r.left() > 0) || lp == 5) {
        // A pointer of a later version ahead of the vertices.
        Rec probe = r;
        probe.ptr();
        probe.ptr();
        if (lp == 5 || probe.peek() == Tok::real || probe.peek() == Tok::integer) r.ptr();
    }
    const int v0 = r.ptr();
    if (r.peek() == Tok::real || r.peek() == Tok::integer) r.real();
    const int v1 = r.ptr();
    if (r.peek() == Tok::real || r.peek() == Tok::integer) r.real();
    r.ptr(); // one of its coedges
    const int ci = r.ptr();
    const bool reversed = r.logical("forward", "reversed");
    TopoDS_Edge e;
    if (ci < 0) { // an edge without a curve (a cone's apex) adds nothing
        // Noted under the edge's number for body(), which looks it up when a wire turns out to
        // hold no edges.
        if (v0 >= 0 && v0 == v1) acorns_[i] = v0;
        edges_[i] = e;
        return e;
    }
    Handle(Geom_Curve) c = curve(r, ci);
    auto end_vertex = [&](int vi, double u) {
        // A missing vertex is put at the curve's own end, which an endless line does not have.
        if (vi >= 0) return vertex(r, vi);
        if (Precision::IsInfinite(u)) r.damaged("an unbounded edge");
        TopoDS_Vertex v;
        BRep_Builder().MakeVertex(v, c->Value(u), Precision::Confusion());
        return v;
    };
    TopoDS_Vertex a = end_vertex(v0, reversed ? c->LastParameter() : c->FirstParameter());
    TopoDS_Vertex b = v1 == v0 && v0 >= 0
                          ? a
                          : end_vertex(v1, reversed ? c->FirstParameter() : c->LastParameter());
    // A closed curve without vertices gets one vertex for both ends; with two, the edge would
    // count as open.
    if (v0 < 0 && v1 < 0 && c->IsClosed()) b = a;
    // Along the curve the edge runs from its start, or from its end when reversed.
    const TopoDS_Vertex& s = reversed ? b : a;
    const TopoDS_Vertex& t = reversed ? a : b;
    auto param = [&](const TopoDS_Vertex& v) {
        const gp_Pnt p = BRep_Tool::Pnt(v);
        double u = 0;
        // Lines and conics answer directly; other curves are projected onto.
        if (auto l = Handle(Geom_Line)::DownCast(c)) return ElCLib::Parameter(l->Lin(), p);
        if (auto ci = Handle(Geom_Circle)::DownCast(c)) return ElCLib::Parameter(ci->Circ(), p);
        if (auto el = Handle(Geom_Ellipse)::DownCast(c)) return ElCLib::Parameter(el->Elips(), p);
        // The distance allowed grows with the coordinates, as their rounding does: 1e-4 at the
        // origin, 2e-4 at a distance of 10000 from it.
        const double reach = 1e-4 + 1e-8 * p.XYZ().Modulus();
        if (!GeomLib_Tool::Parameter(c, p, reach, u)) r.damaged("a vertex that is not on its edge");
        return u;
    };
    const bool closed = s.IsSame(t);
    double u0, u1;
    // One vertex gives one parameter, which would make the range empty. On a curve that closes
    // without being periodic the edge therefore takes the full range.
    if (closed && !c->IsPeriodic() && c->IsClosed()) {
        u0 = c->FirstParameter();
        u1 = c->LastParameter();
    } else {
        u0 = param(s);
        u1 = param(t);
        if (c->IsPeriodic()) {
            const double period = c->Period();
            // On a circle from 270 to 90 degrees the end becomes 450, so that the edge runs on
            // through the circle's start. Ends that coincide mean a full turn.
            u1 = ElCLib::InPeriod(u1, u0, u0 + period);
            if (closed || u1 - u0 < Precision::PConfusion()) u1 = u0 + period;
            if (closed) u1 = u0 + period;
        }
    }
    if (!(u1 - u0 > Precision::PConfusion())) r.damaged("an edge that runs against its curve");
    BRep_Builder B;
    TopoDS_Edge made;
    B.MakeEdge(made, c, Precision::Confusion());
    // Open CASCADE wants the start vertex forward and the end vertex reversed along the curve. The
    // edge is built that way round and turned as a whole afterwards when the record is reversed.
    B.Add(made, s.Oriented(TopAbs_FORWARD));
    B.Add(made, t.Oriented(TopAbs_REVERSED));
    B.Range(made, u0, u1);
    // Vertices a little off their curve widen their tolerance.
    for (const auto& [v, u] : {std::pair{s, u0}, std::pair{t, u1}}) {
        // A vertex 1e-5 off its curve gets a tolerance of 1.01e-5, the surplus keeping the gap
        // inside it after rounding. A valid edge needs its curve's ends within the tolerance of
        // their vertices.
        const double gap = c->Value(u).Distance(BRep_Tool::Pnt(v));
        if (gap > BRep_Tool::Tolerance(v)) B.UpdateVertex(v, gap * 1.01);
    }
    e = reversed ? TopoDS::Edge(made.Reversed()) : made;
    edges_[i] = e;
    return e;
}

// Collects the edges along the next pointers, each turned as its coedge says. The walk ends when
// it is back at the first coedge or meets one that points to itself; a loop must close, while a
// wire may simply stop. Edges without a curve are left out, so the wire can come back empty.
TopoDS_Wire Reader::coedges(const Rec& owner, int first, bool ring) {
    BRep_Builder B;
    TopoDS_Wire w;
    B.MakeWire(w);
    size_t steps = 0;
    for (int at = first; at >= 0;) {
        step(owner, steps);
        Rec r(d_, expect(owner, at, "coedge"));
        prefix(r, 4);
        const int next = r.ptr();
        r.ptr(); // previous
        r.ptr(); // partner
        const int ei = r.ptr();
        const bool reversed = r.logical("forward", "reversed");
        const int own = r.ptr();
        // Keeps the chain of one loop from running into that of another.
        if (own != owner.index()) r.damaged("a coedge whose owner is not its loop");
        const TopoDS_Edge e = edge(r, ei);
        if (!e.IsNull()) B.Add(w, reversed ? TopoDS::Edge(e.Reversed()) : e);
        if (next == first || next == at) break;
        if (next < 0) {
            if (ring) r.damaged("a coedge ring that never closes");
            break;
        }
        at = next;
    }
    return w;
}

// Appends the face to owned, not yet healed or turned; that waits until body() has read all faces,
// since healing one can change an edge of another.
void Reader::face(const Rec& shell, int i, std::vector<Owned>& owned, int& next_face) {
    Rec r(d_, expect(shell, i, "face"));
    prefix(r, 5);
    next_face = r.ptr();
    const int loop = r.ptr();
    const int own = r.ptr();
    const int sub = r.ptr();
    const int si = r.ptr();
    const bool reversed = r.logical("forward", "reversed");
    const bool two = r.peek() == Tok::end ? false : r.logical("single", "double");
    if (own != shell.index()) r.damaged("a face whose owner is not its shell");
    if (sub >= 0) refuse(r, "lies in a subshell");
    bool flip = false;
    Handle(Geom_Surface) s = surface(r, si, flip);
    TopoDS_Face f;
    std::vector<TopoDS_Wire> wires;
    size_t steps = 0;
    for (int at = loop; at >= 0;) {
        step(r, steps);
        Rec l(d_, expect(r, at, "loop"));
        prefix(l, 3);
        const int next = l.ptr();
        const int first = l.ptr();
        if (l.ptr() != i) l.damaged("a loop whose owner is not its face");
        const TopoDS_Wire w = coedges(l, expect(l, first, "coedge"), true);
        // A loop that holds only curveless edges, as at a cone's apex, bounds nothing and is
        // dropped.
        if (TopoDS_Iterator(w).More()) wires.push_back(w);
        at = next;
    }
    // Without loops the face is the whole surface, which has to be finite: a sphere or torus is, a
    // plane is not. MakeFace adds the boundary and seam itself, so such a face is not marked for
    // healing.
    if (wires.empty()) {
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
            Precision::IsInfinite(v1))
            r.damaged("an unbounded face");
        BRepBuilderAPI_MakeFace mf(s, Precision::Confusion());
        if (!mf.IsDone()) r.damaged("a face that cannot be built");
        f = mf.Face();
    } else {
        // The loops run with the face's material on their left as the face's normal sees
        // it; the face is built on its surface's side first and turned afterwards.
        BRep_Builder B;
        B.MakeFace(f, s, Precision::Confusion());
        for (const TopoDS_Wire& w : wires)
            B.Add(f, reversed != flip ? TopoDS::Wire(w.Reversed()) : w);
    }
    // Planar faces need neither pcurves nor seams: Open CASCADE makes their pcurves itself.
    const bool plane = !Handle(Geom_Plane)::DownCast(s).IsNull();
    owned.push_back(Owned{i, f, two, reversed != flip, !wires.empty() && !plane});
}

// Reads the transform first, since the geometry takes it in while it is read, then collects the
// faces in owned, heals them, builds shells and solids and adds the wires last. lumps keeps places
// in owned and not shapes, because healing replaces the shapes.
TopoDS_Shape Reader::body(int bi, std::vector<Owned>& owned, SPAtransf& transf, bool& has_transf) {
    Rec r(d_, bi);
    prefix(r, 3);
    const int lump = r.ptr();
    const int wire = r.ptr();
    const int tr = r.ptr();
    moved_ = false;
    has_transf = false;
    if (tr >= 0) {
        Rec t(d_, expect(r, tr, "transform"));
        prefix(t, -1);
        double m[3][3], v[3];
        for (auto& row : m)
            for (double& x : row)
                x = t.real();
        t.triple(v);
        const double scale = t.real();
        const bool rotate = t.logical("no_rotate", "rotate");
        const bool reflect = t.logical("no_reflect", "reflect");
        const bool shear = t.logical("no_shear", "shear");
        if (shear) refuse(t, "shears its body");
        if (!(scale > 1e-12)) t.damaged("a transform without a scale");
        try {
            // Points are rows multiplied by the matrix.
            trsf_.SetValues(m[0][0] * scale, m[1][0] * scale, m[2][0] * scale, v[0],
                            m[0][1] * scale, m[1][1] * scale, m[2][1] * scale, v[1],
                            m[0][2] * scale, m[1][2] * scale, m[2][2] * scale, v[2]);
        } catch (const Standard_Failure&) {
            refuse(t, "is not a rigid or uniformly scaling transform");
        }
        // An identity transform need not be applied to each piece of geometry; transf keeps it
        // either way.
        moved_ = trsf_.Form() != gp_Identity;
        transf = restore_transf(m, SPAvector(v[0], v[1], v[2]), scale, rotate, reflect, shear);
        has_transf = true;
    }
    BRep_Builder B;
    TopoDS_Compound root;
    B.MakeCompound(root);
    std::vector<std::vector<std::vector<size_t>>> lumps; // shells of faces (places in owned)
    size_t steps = 0;
    for (int at = lump; at >= 0;) {
        step(r, steps);
        Rec l(d_, expect(r, at, "lump"));
        prefix(l, 3);
        const int next = l.ptr();
        const int shell = l.ptr();
        if (l.ptr() != bi) l.damaged("a lump whose owner is not its body");
        // The lump takes a place of its own ahead of its faces. Its shape is null, so the healing
        // and turning below pass over it.
        owned.push_back(Owned{at, TopoDS_Shape(), false});
        std::vector<std::vector<size_t>> shells;
        size_t ssteps = 0;
        for (int sa = shell; sa >= 0;) {
            step(l, ssteps);
            Rec s(d_, expect(l, sa, "shell"));
            prefix(s, 5);
            const int snext = s.ptr();
            const int sub = s.ptr();
            const int face0 = s.ptr();
            const int swire = s.ptr();
            if (s.ptr() != at) s.damaged("a shell whose owner is not its lump");
            if (sub >= 0) refuse(s, "has subshells");
            if (swire >= 0) refuse(s, "holds wires");
            std::vector<size_t> faces;
            size_t fsteps = 0;
            for (int fa = face0; fa >= 0;) {
                step(s, fsteps);
                int fnext = -1;
                // The place that the face is about to take, noted before face() appends it.
                faces.push_back(owned.size());
                face(s, fa, owned, fnext);
                fa = fnext;
            }
            shells.push_back(std::move(faces));
            sa = snext;
        }
        lumps.push_back(std::move(shells));
        at = next;
    }
    // Healing adds pcurves and seams and may replace an edge of one face; one context for the
    // whole body hands each replacement on to the faces that share the edge.
    Handle(ShapeBuild_ReShape) context = new ShapeBuild_ReShape;
    for (Owned& o : owned) {
        if (!o.heal) continue;
        // Edges that an earlier face had replaced are exchanged first, so that this face is healed
        // on the shared ones.
        ShapeFix_Face fix(TopoDS::Face(context->Apply(o.shape)));
        fix.SetContext(context);
        // The loops' directions are the data's: healing must not turn them.
        fix.FixOrientationMode() = 0;
        fix.Perform();
        o.shape = fix.Face();
    }
    // A second pass over the faces, since healing a later face may have replaced an edge of an
    // earlier one. Turning comes last, so that healing sees each face on its surface's side.
    for (Owned& o : owned) {
        if (o.shape.IsNull()) continue;
        o.shape = context->Apply(o.shape);
        if (o.reversed) o.shape.Reverse();
    }
    for (auto& [rec, e] : edges_)
        if (!e.IsNull()) {
            // run() finds the edges of the finished body through this map, so it has to name the
            // replacements. An edge replaced by something other than a single edge keeps its old
            // entry.
            const TopoDS_Shape v = context->Apply(e);
            if (v.ShapeType() == TopAbs_EDGE) e = TopoDS::Edge(v);
        }
    for (const auto& shells : lumps) {
        std::vector<TopoDS_Shell> made;
        for (const auto& faces : shells) {
            TopoDS_Shell sh;
            B.MakeShell(sh);
            for (size_t k : faces) {
                // Healing can leave nothing of a damaged face.
                if (owned[k].shape.IsNull()) r.damaged("a face that healing left empty");
                B.Add(sh, owned[k].shape);
            }
            // A shell is closed when it has no free edges. One open shell is enough to keep the
            // whole lump from becoming a solid; its shells are then added to the body singly.
            sh.Closed(BRep_Tool::IsClosed(sh));
            made.push_back(sh);
        }
        bool closed = !made.empty();
        for (const TopoDS_Shell& sh : made)
            closed = closed && sh.Closed();
        if (closed) {
            TopoDS_Solid so;
            B.MakeSolid(so);
            for (const TopoDS_Shell& sh : made)
                B.Add(so, sh);
            // Data this program wrote has its faces turned right; other writers' solids are
            // turned outward when they are not (which costs a classification per solid).
            if (!own_data_) BRepLib::OrientClosedSolid(so);
            B.Add(root, so);
        } else {
            for (const TopoDS_Shell& sh : made)
                B.Add(root, sh);
        }
    }
    steps = 0;
    for (int at = wire; at >= 0;) {
        step(r, steps);
        Rec w(d_, expect(r, at, "wire"));
        prefix(w, 3);
        const int next = w.ptr();
        const int first = w.ptr();
        const TopoDS_Wire made = coedges(w, expect(w, first, "coedge"), false);
        if (TopoDS_Iterator(made).More()) {
            B.Add(root, made);
        } else {
            // A wire of one curveless edge round one vertex is that vertex on its own.
            Rec c(d_, first);
            // The first coedge is read again to get at its edge; the three pointers passed over
            // are next, previous and partner.
            prefix(c, 4);
            c.ptr();
            c.ptr();
            c.ptr();
            if (auto it = acorns_.find(c.ptr()); it != acorns_.end())
                B.Add(root, vertex(c, it->second));
        }
        at = next;
    }
    // Every edge as Open CASCADE's algorithms expect it.
    BRepLib::BuildCurves3d(root);
    return root;
}

// Restores the chain of attributes noted for the record onto the owner. An attribute with a field
// that is not an integer, real or text, or for which restore_attrib() gives nothing, is passed
// over and the chain goes on.
void Reader::attributes(ENTITY* owner, int record, bool double_sided) {
    bool sides = false;
    size_t steps = 0;
    const Rec from(d_, record);
    for (int at = attrib_of_[size_t(record)]; at >= 0;) {
        step(from, steps);
        Rec r(d_, expect(from, at, "attrib"));
        r.ptr();
        if (has_history(d_.header().version) && r.peek() == Tok::integer) r.integer();
        const int next = r.ptr();
        r.ptr(); // previous
        r.ptr(); // owner
        attrib_record rec;
        // Splits the type at its hyphens: rgb-sys-attrib gives rgb, sys and attrib. The last part
        // ends at the length 14, so s becomes 15 and the loop stops.
        for (size_t s = 0, e; s <= r.type().size(); s = e + 1) {
            e = r.type().find('-', s);
            if (e == std::string::npos) e = r.type().size();
            rec.type_names.push_back(r.type().substr(s, e - s));
        }
        bool known = true;
        while (known && !r.at_end()) {
            switch (r.peek()) {
            case Tok::integer: {
                const long v = r.integer();
                // The fields hold 32-bit integers, so a larger value drops the whole attribute;
                // the cut-off number stored next is not used.
                if (v < INT32_MIN || v > INT32_MAX) known = false;
                rec.fields.emplace_back(int32_t(v));
                break;
            }
            case Tok::real:
                rec.fields.emplace_back(r.real());
                break;
            case Tok::text:
                rec.fields.emplace_back(r.text());
                break;
            default:
                known = false; // attributes of other programs are skipped
            }
        }
        // Colours of other programs.
        if (known && rec.type_names.front() == "rgb_color" && rec.fields.size() == 3) {
            // Renamed to the layer's own colour attribute, which takes real numbers: the integers
            // 1 0 0 become 1.0 0.0 0.0.
            rec.type_names = {"rgb", "sys", "attrib"};
            for (auto& f : rec.fields)
                if (const auto* n = std::get_if<int32_t>(&f)) f = double(*n);
        }
        if (known) {
            if (ATTRIB* a = restore_attrib(rec)) {
                sides = sides || rec.type_names.front() == "sides";
                a->move_to(owner);
            }
        }
        at = next;
    }
    // The double flag of the face record becomes a sides attribute, unless the chain has already
    // brought one.
    if (double_sided && !sides) {
        attrib_record rec;
        rec.type_names = {"sides", "sys", "attrib"};
        if (ATTRIB* a = restore_attrib(rec)) a->move_to(owner);
    }
}

void Reader::run(Restored& out) {
    const Header& h = d_.header();
    if (h.version < 400) fail(NOT_SUPPORTED, "SAT data older than version 4.0 cannot be read");
    out.units =
        h.units; // as the header gave them: the importer judges a factor that is not positive
    out.used = d_.used();
    for (int i = 0; i < int(n_); ++i) {
        if (type(i) != "body") continue;
        // Shapes must not pass from one body to the next: each body's transform is already built
        // into its vertices and edges.
        vertices_.clear();
        edges_.clear();
        acorns_.clear();
        std::vector<Owned> owned;
        SPAtransf transf;
        bool has_transf = false;
        TopoDS_Shape shape;
        // What cannot be mapped and what Open CASCADE cannot build costs this one body; any other
        // exception leaves run() and ends the whole read.
        try {
            shape = body(i, owned, transf, has_transf);
        } catch (const Unmappable& u) {
            out.refused.push_back("the body of record " + std::to_string(i) +
                                  " cannot be read: " + u.why);
            continue;
        } catch (const Standard_Failure&) {
            out.refused.push_back("the body of record " + std::to_string(i) +
                                  " has geometry that cannot be built");
            continue;
        }
        BODY* b = create_body(shape);
        BodyRep* rep = rep_of(b);
        // The geometry already lies where the transform puts it. The transform is kept beside it
        // and must not be applied again.
        rep->state.transf = transf;
        rep->state.has_transf = has_transf;
        const Topology& t = *rep->state.topo;
        attributes(b, i, false);
        for (const Owned& o : owned) {
            if (o.shape.IsNull()) continue;
            const int kind = o.shape.ShapeType() == TopAbs_FACE ? K_FACE : K_EDGE;
            const int slot = t.find(Key{kind, key_shape(o.shape), TopoDS_Shape(), 0});
            if (slot >= 0 && t.slots[size_t(slot)].entity)
                attributes(t.slots[size_t(slot)].entity, o.record, o.double_sided);
        }
        // Edges are read through their coedges and have no place in owned, so their attributes are
        // found through the map.
        for (const auto& [rec, e] : edges_) {
            if (e.IsNull()) continue;
            const int slot = t.find(Key{K_EDGE, key_shape(e), TopoDS_Shape(), 0});
            if (slot >= 0 && t.slots[size_t(slot)].entity)
                attributes(t.slots[size_t(slot)].entity, rec, false);
        }
        out.made.push_back(b);
    }
}

} // namespace

std::vector<unsigned char> save(const std::vector<saved_entity>& entities, const SaveSettings& s) {
    // Registered before any attribute is handled, as only attributes of registered classes are
    // saved.
    register_rgb_attrib_io();
    register_sides_attrib_io();
    // One writer serves all entities, so the records are numbered through from the first body to
    // the last.
    Writer w(s);
    for (const saved_entity& e : entities)
        w.body(e.entity, e.records);
    return w.finish(long(entities.size()));
}

void restore(const unsigned char* data, size_t size, Restored& out) {
    register_rgb_attrib_io();
    register_sides_attrib_io();
    // Has to live until run() is done, because the reader only refers to it.
    const Data d(data, size);
    Reader(d).run(out);
}

size_t measure(const unsigned char* data, size_t size) {
    // Takes the figure that restore() reports as used, without building any geometry.
    return Data(data, size).used();
}

} // namespace kernel::sat
