#pragma once
// The healing steps of a body, each in place on the body with its entities and attributes
// carried through the step's history: preparation, simplification of spline geometry to
// analytic geometry, stitching of gaps, rebuilding of geometry at a tolerance, post-processing
// into solids with faces of one surface merged; making edges and vertices tolerant, fixing bad
// edges, and the tolerant-edge questions. While a log file is set, every step writes what it
// fixed there.

#include <cstdio>

#include "foundation/kernel/attrib.h"
#include "foundation/kernel/outcome.h"

class BODY;
class EDGE;
class VERTEX;

// The settings of the healing steps, carried by the body being healed from
// api_hh_init_body_for_healing to api_hh_end_body_for_healing. Each step reads its own.
class ATTRIB_HH_AGGR_STITCH : public ATTRIB_SYS {
public:
    static int type();
    explicit ATTRIB_HH_AGGR_STITCH(ENTITY* owner) : ATTRIB_SYS(owner) {}
    int identity(int level = 0) const override;
    const char* type_name() const override { return "hh_aggr_stitch"; }
    ATTRIB* make_copy() const override;
    void copy_common(const ATTRIB& from) override;
    // The largest gap sewn (0.001 until set), and whether stitching runs at all.
    double max_tol() const { return max_tol_; }
    void set_max_tol(double tol);
    bool do_stitch() const { return do_; }
    void set_do_stitch(bool on);

private:
    double max_tol_ = 0.001;
    bool do_ = true;
};

class ATTRIB_HH_AGGR_GEOMBUILD : public ATTRIB_SYS {
public:
    static int type();
    explicit ATTRIB_HH_AGGR_GEOMBUILD(ENTITY* owner) : ATTRIB_SYS(owner) {}
    int identity(int level = 0) const override;
    const char* type_name() const override { return "hh_aggr_geombuild"; }
    ATTRIB* make_copy() const override;
    void copy_common(const ATTRIB& from) override;
    // The tolerance geometry is rebuilt to (at least SPAresabs), and whether it is rebuilt.
    double tol() const { return tol_; }
    void set_tol(double tol);
    bool do_geombuild() const { return do_; }
    void set_do_geombuild(bool on);

private:
    double tol_ = 0.001;
    bool do_ = true;
};

class ATTRIB_HH_AGGR_SIMPLIFY : public ATTRIB_SYS {
public:
    static int type();
    explicit ATTRIB_HH_AGGR_SIMPLIFY(ENTITY* owner) : ATTRIB_SYS(owner) {}
    int identity(int level = 0) const override;
    const char* type_name() const override { return "hh_aggr_simplify"; }
    ATTRIB* make_copy() const override;
    void copy_common(const ATTRIB& from) override;
    // The distance within which spline faces count as analytic, whether simplification runs,
    // and whether it writes each face it rebuilt to the healing log.
    double tol() const { return tol_; }
    void set_tol(double tol);
    bool do_simplify() const { return do_; }
    void set_do_simplify(bool on);
    bool log() const { return log_; }
    void set_log(bool on);

private:
    double tol_ = 0.001;
    bool do_ = true;
    bool log_ = false;
};

inline const int ATTRIB_HH_AGGR_STITCH_TYPE = ATTRIB_HH_AGGR_STITCH::type();
inline const int ATTRIB_HH_AGGR_GEOMBUILD_TYPE = ATTRIB_HH_AGGR_GEOMBUILD::type();
inline const int ATTRIB_HH_AGGR_SIMPLIFY_TYPE = ATTRIB_HH_AGGR_SIMPLIFY::type();

// Called with the body as a step sets itself up, before it reads its settings: the caller's
// chance to set them. Null removes the callback.
using hh_opt_callback = void (*)(BODY* body);
void hh_set_stitch_opt_callback(hh_opt_callback callback);
void hh_set_geombuild_opt_callback(hh_opt_callback callback);
void hh_set_simplify_opt_callback(hh_opt_callback callback);

// The healing log: steps write to it while it is set (the caller owns the file).
void hh_set_bhl_log_file(std::FILE* file);
void hh_reset_bhl_log_file();

// One new body holding copies of everything of the bodies (with copies of their attributes);
// the bodies stay as they are.
outcome hh_make_single_body(int count, BODY* bodies[], BODY*& joined);

// Prepares the body for healing: it gets the settings attributes (those it has stay as they
// are). The end takes them off again. Both note the body in the log; its shape stays as it is.
outcome api_hh_init_body_for_healing(BODY* body);
outcome api_hh_end_body_for_healing(BODY* body);
// Fixes what the general shape fixing finds (wires, orientations, missing curves) at SPAresabs.
outcome api_hh_preprocess(BODY* body);
// The three steps below run on a body prepared for healing (else BAD_ARGUMENT), each with the
// settings its attribute holds once the step's callback has had its say; a step switched off
// leaves the body as it is.
// Spline faces that lie within the tolerance of a plane, cylinder, cone, sphere or torus are
// rebuilt on that surface.
outcome api_hh_simplify_auto(BODY* body);
// Sews faces whose edges lie within the largest gap of each other.
outcome api_hh_stitch_auto(BODY* body);
// Rebuilds gaps and inexact geometry up to the tolerance (at least SPAresabs): the tolerant
// vertices and edges that stitching left between faces on planes, cylinders, cones, spheres or
// tori go where those surfaces meet, extended beyond their faces (none farther than the
// tolerance), so that the faces close on their own surfaces.
outcome api_hh_geombuild_auto(BODY* body);
// Closed shells become solids (oriented outwards); faces and edges on one surface or curve are
// merged.
outcome api_hh_postprocess(BODY* body);
// Edges and vertices get the tolerances their geometry needs, so that gaps larger than
// SPAresabs are covered (they become tolerant).
outcome api_hh_make_tolerant(BODY* body);

// Spline geometry that lies within SPAresabs of analytic geometry becomes analytic.
outcome api_simplify_body(BODY* body);
// Adjacent faces whose surfaces are of the kind (face_type.h) and lie on one surface become one.
outcome api_merge_faces(BODY* body, int surface_kind);
// Fixes the body's edges (missing parameter curves, same-parameter, vertex tolerances) up to
// `tol`; `remaining` tells how many edges the check still finds bad.
outcome api_fix_edges(BODY* body, double tol, int& remaining);

// Whether the edge or vertex is tolerant: its tolerance is above SPAresabs.
bool is_TEDGE(const EDGE* edge);
bool is_TVERTEX(const VERTEX* vertex);
