#pragma once
// Local operations on chosen faces of one body: drafts about a neutral plane, offsets and moves
// of faces, removal of faces with the gap healed by their neighbours, and taking a face out of
// its body. Each works on the body the faces belong to; on failure the body is left as it was.
// Faces, edges and vertices the operation leaves alone keep their entities and attributes;
// modified ones keep theirs through the operation's history; new ones have none.
//
// The box arguments (a region to limit the work to) are accepted and not used. Two options
// change how offsets are made: "lop_repair_self_int" 1 lets the offset resolve
// self-intersections, "lop_check_invert" 1 (the default) refuses a result turned inside out.

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class EDGE;
class FACE;
class SPAtransf;

// Drafts the faces by `angle` radians about the plane through `point` with normal `direction`
// (the pull direction): a positive angle leans the faces in toward the direction, so a block
// drafted about its bottom narrows upwards. vent_type is accepted and not used.
outcome api_taper_faces(int count, FACE* faces[], const SPAposition& point,
                        const SPAunit_vector& direction, double angle, const SPAposition& box_low,
                        const SPAposition& box_high, int vent_type = 1);

// As api_taper_faces, the neutral plane being the plane of the parting edges (which must lie
// in one plane: NOT_SUPPORTED otherwise).
outcome api_edge_taper_faces(int count, FACE* faces[], int edge_count, EDGE* edges[],
                             const SPAunit_vector& direction, double angle,
                             const SPAposition& box_low, const SPAposition& box_high,
                             int vent_type = 1);

// As api_edge_taper_faces with each face at its own angle: both sides of a parting line in one
// draft.
outcome api_edge_taper_faces(int count, FACE* faces[], const double angles[], int edge_count,
                             EDGE* edges[], const SPAunit_vector& direction,
                             const SPAposition& box_low, const SPAposition& box_high);

// Offsets the faces by `distance` along their outward normals (negative: inwards); the
// neighbouring faces follow.
outcome api_offset_faces(int count, FACE* faces[], double distance, const SPAposition& box_low,
                         const SPAposition& box_high);
// Each face by its own distance.
outcome api_offset_faces(int count, FACE* faces[], const double distances[],
                         const SPAposition& box_low, const SPAposition& box_high);

// Moves planar faces by a rigid motion, the neighbours following: a face kept parallel is
// offset by how far its plane moved (its motion within its own plane changes nothing); a turned
// face is drafted about the line where its old and new planes cross. A face turned a right angle
// or more: ALGORITHM_FAILED. Faces that are not planar and transforms that scale:
// NOT_SUPPORTED.
outcome api_move_faces(int count, FACE* faces[], const SPAtransf& transf,
                       const SPAposition& box_low, const SPAposition& box_high);

// Removes the faces; their neighbours grow to close the gap. Where they cannot, the faces
// are taken out all the same and the body is left open (callers check that it is closed).
outcome api_remove_faces(int count, FACE* faces[], const SPAposition& box_low,
                         const SPAposition& box_high);

// Takes the face out of its body (which is left open) into a new sheet body of its own; the
// face keeps its entity and attributes.
outcome api_unhook_face(FACE* face, BODY*& new_body);

// Imprints the edges of `tool` (a wire or the graph of a slice) on the faces of `body` they
// lie on, splitting those faces; split pieces keep their face's attributes. The tool stays.
outcome api_imprint_edges(BODY* tool, BODY* body);

// Puts each planar face on the plane of its target face (of any body), as api_move_faces carries
// it: the face then faces as the target does, or the other way where reverse[i] is non-zero
// (reverse may be null). A face that would face into where the body was: ALGORITHM_FAILED (the
// caller may retry reversed). Faces or targets that are not planar: NOT_SUPPORTED.
outcome api_tweak_faces(int count, FACE* faces[], FACE* targets[], int reverse[],
                        const SPAposition& box_low, const SPAposition& box_high);
