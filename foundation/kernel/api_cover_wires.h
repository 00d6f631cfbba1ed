#pragma once
// Faces covering closed wires on a surface the modeler chooses or a given face's surface, and
// planar disks.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class FACE;

// A new free face bounded by the closed wire of the body: on its plane when the wire lies in one,
// else on a surface filled through the wire's edges. The wire stays as it is. An open wire, or
// one that no surface fills: fails.
outcome api_cover_wires(BODY* wire, FACE*& face);
// A new free face bounded by the closed wire on the surface of `surface` (the surface itself, not
// its face's bounds), facing as that face does: what the wire bounds, and where both of its sides
// would be faces (a loop round a sphere), the side to its left seen from the surface's side. A
// wire not lying on the surface within 1e-6 of its size, or enclosing no area on it:
// BAD_ARGUMENT.
outcome api_cover_wires(BODY* wire, FACE* surface, FACE*& face);

// A new one-face sheet body: the disk of the radius about the centre in the plane with the
// normal (the face points along it). A radius at or below SPAresabs or a zero normal:
// BAD_ARGUMENT.
outcome api_make_planar_disk(const SPAposition& centre, const SPAunit_vector& normal, double radius,
                             BODY*& body);
