#pragma once
// The healing steps of a body, each in place on the body with its entities and attributes
// carried through the step's history: preparation, simplification of spline geometry to
// analytic geometry, stitching of gaps, rebuilding of geometry at a tolerance, post-processing
// into solids with faces of one surface merged; making edges and vertices tolerant, fixing bad
// edges, and the tolerant-edge questions. While a log file is set, every step writes what it
// fixed there.

#include <cstdio>

#include "modeling/acis/kernel/outcome.h"

class BODY;
class EDGE;
class VERTEX;

// The healing log: steps write to it while it is set (the caller owns the file).
void hh_set_bhl_log_file(std::FILE* file);
void hh_reset_bhl_log_file();

// One new body holding copies of everything of the bodies (with copies of their attributes);
// the bodies stay as they are.
outcome hh_make_single_body(int count, BODY* bodies[], BODY*& joined);

// Notes the body's healing start and end in the log; the body stays as it is.
outcome api_hh_init_body_for_healing(BODY* body);
outcome api_hh_end_body_for_healing(BODY* body);
// Fixes what the general shape fixing finds (wires, orientations, missing curves) at SPAresabs.
outcome api_hh_preprocess(BODY* body);
// Spline faces that lie within `tol` of a plane, cylinder, cone, sphere or torus are rebuilt on
// that surface.
outcome api_hh_simplify_auto(BODY* body, double tol);
// Sews faces whose edges lie within `tol` of each other; 0 sews nothing.
outcome api_hh_stitch_auto(BODY* body, double tol);
// Rebuilds gaps and inexact geometry up to `tol` (at least SPAresabs).
outcome api_hh_geombuild_auto(BODY* body, double tol);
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
