#pragma once
// Bodies from facets and facets to files: planar polygon sheets, the cleaning of a stitched
// body, and the facets of bodies counted and written as RAW text.
//
// RAW facet file: plain text, one triangle per line, its three corners in model space as nine
// numbers "x1 y1 z1 x2 y2 z2 x3 y3 z3" ("%.9g", "C" numerals, single spaces), corners running
// counter-clockwise seen from outside; bodies in list order, faces in listing order.

#include <cstdio>

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class ENTITY;

// A new one-face sheet body on the polygon through the n corners (3 or more), in a plane through
// the first corner with the normal (P1 - P0) x (P2 - P0) (so the corners run counter-clockwise
// seen from the side it points to). Fails when the first three corners lie on one line or a
// corner lies off that plane by more than SPAresabs.
outcome api_make_polygon_sheet(const SPAposition corners[], int n, BODY*& body);

// Merges the faces and edges of the body that lie on one surface or curve (the facets of a
// stitched mesh become whole faces).
outcome api_clean_body(BODY* body);

// Facets the entity (a body, or a face of one) by its refinement and answers the triangle count.
outcome api_facet_count(ENTITY* entity, long& facets);
// Writes the triangles of the bodies (faceted as api_facet_count does) to an open file in the
// RAW layout; a failed write fails the call.
outcome api_write_raw_facets(const ENTITY_LIST& bodies, std::FILE* file);
