#pragma once
// Whole-body operations: copy, transform, delete, mass properties.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class ENTITY;

// A new body equal to `body`, with its transform and a copy of every attribute (copy_owner).
outcome api_copy_body(BODY* body, BODY*& copy);

// Transforms a body: composes `t` into its transform (BODY::transform() becomes old * t) and
// moves its geometry in model space. Rotations and translations are kept as a placement;
// scale, reflection and shear are built into the geometry. Entities and attributes stay (each
// attribute is told through trans_owner). Only bodies for now; other entities: NOT_SUPPORTED.
outcome api_apply_transf(ENTITY* entity, const SPAtransf& t);

// Gives the body a new transform (none when null) without moving it in model space.
outcome api_change_body_trans(BODY* body, const SPAtransf* new_transf);

// Deletes a body (or a free edge or face) with all its entities and attributes, or loses an
// attribute. Entities inside a body cannot be deleted alone (NOT_TOP_LEVEL). Inside an error
// bracket the deletion takes effect when the outermost bracket closes with success.
outcome api_del_entity(ENTITY* entity);
outcome api_delent(ENTITY* entity);

// Mass properties in model space. The inertia tensor is about the centroid.
struct mass_props {
    double volume = 0.0;
    SPAposition centroid;
    double inertia[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double principal_moments[3] = {0, 0, 0};
    SPAunit_vector principal_axes[3];
    double accuracy = 0.0; // relative accuracy achieved (an estimate)
};

// selector: 0 everything, 1 volume and centroid, 2 volume only. req_rel_accy: relative accuracy
// asked for (0 or less: 1e-7). `root` and `normal` (the projection plane) do not
// change the result here. Solids give their enclosed volume (negative when inside out); faces
// outside solids count as sheets of the given thickness (none when it is 0).
outcome api_body_mass_pr(BODY* body, const SPAposition& root, const SPAunit_vector& normal,
                         int selector, double req_rel_accy, mass_props& props,
                         double sheet_thickness = 0.0);
