#pragma once
// The primitives palette's tools: surfaces shaped as a sphere, a block, a cylinder or a pyramid,
// each placed by two points and edited in the quick bar, and plane stations.

#include "foundation/geometry/pt3d.h"

class EntData;

// The primitive family: runs the tool of the primitives palette's current item.
void SURFPRIM_uio();
// The tool loops; each runs until another tool or command is chosen.
void Surf_CYLINDERUIO_uio();
void Surf_BLOCKUIO_uio();
void Surf_PYRAMIDUIO_uio();
// One run of the sphere tool (the family repeats it).
void sphereuio_Create();

// The builders: the surfaces, their profile curves and (but for the sphere) their group, in one
// undo command; 1 when made, 0 with the drawing and the undo history as they were.
short twoPtCyl(Pt3D const& first, Pt3D const& second, double radius);
short twoPtBlock(Pt3D const& first, Pt3D const& second, double length, double width);
short twoPtPyramid(Pt3D const& first, Pt3D const& second);
short twoPtSphere(Pt3D const& centre, Pt3D const& onSphere);
// The group (or the sphere's surface) the last builder made; null after a failure.
EntData* SURFPRIM_LastMade();

// The quick-bar entries of the four tools.
void surfcyl_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                      short flag);
void surfblock_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                        short flag);
void surfpyramid_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                          short flag);
void surfsphere_QBCreate(char fields[][255], unsigned char const* types, unsigned char edited,
                         short flag);
