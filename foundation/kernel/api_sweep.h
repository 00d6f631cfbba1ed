#pragma once
// Sweeps driven by an options record (along a vector, by a distance, along a path, about an
// axis), revolutions and path sweeps of faces, and lofts between two faces.
//
// The profile is a body of faces (each face is swept; a solid results) or of wires (a closed
// planar wire is covered first when a solid is asked for; otherwise the wire sweeps a sheet).
// Every call leaves its profile and path as they are and makes a new body; ids of the new body
// are the caller's to give. A twist along a path turns the profile about the path in proportion
// to the length swept (Open CASCADE's shell pipe, its section led by a turning rail). A draft
// along a path insets each planar face evenly along it (positive narrows away from the face): the
// shell pipe runs from the face's outline to that outline offset by the path's length x
// tan(draft) at the path's end, holes widened by as much and cut out; the face must stand across
// the path's start, and a draft that closes the profile up before the end is BAD_ARGUMENT. What
// A draft about an axis is the drafted path sweep along the arc the profile's centre of area runs
// on (the axis in the face's plane; a drafted full turn cannot close on itself: BAD_ARGUMENT).
// What Open CASCADE cannot do answers NOT_SUPPORTED: a twist along a vector or about an axis, a
// draft with a twist, a drafted face that is not planar (or, along a vector, not swept along its
// normal).

#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class COEDGE;
class FACE;

class sweep_options {
public:
    sweep_options() = default;
    ~sweep_options();
    sweep_options(const sweep_options&) = delete;
    sweep_options& operator=(const sweep_options&) = delete;

    void set_draft_angle(double radians) { draft_ = radians; }
    void set_twist_angle(double radians) { twist_ = radians; }
    // About an axis: the angle swept (2 pi, a full turn, by default).
    void set_sweep_angle(double radians) { angle_ = radians; }
    // The profile keeps its orientation along a path instead of turning with it.
    void set_rigid(bool on) { rigid_ = on; }
    // False: the profile's wires sweep sheets even where they could bound faces.
    void set_solid(bool on) { solid_ = on; }
    // Along a path: the profile turns with the path's Frenet frame (its curvature and torsion).
    void set_frenet_rail(bool on) { frenet_ = on; }
    // Only the part of the path between the points nearest `start` and `end` is swept (the
    // portion kind is kept for callers; every kind trims the path the same way).
    void set_sweep_portion(int kind, const SPAposition& start, const SPAposition& end);
    // The sweep runs on until it meets `body` and stops there; the record takes the body over
    // (it is deleted with the record). Null clears it.
    void set_sweep_to_body(BODY* body);
    // Sweeps to both sides of the profile by the same length.
    void set_two_sided(bool on) { two_sided_ = on; }

    double draft_angle() const { return draft_; }
    double twist_angle() const { return twist_; }
    double sweep_angle() const { return angle_; }
    bool rigid() const { return rigid_; }
    bool solid() const { return solid_; }
    bool frenet_rail() const { return frenet_; }
    bool two_sided() const { return two_sided_; }
    bool has_portion() const { return portion_ != 0; }
    const SPAposition& portion_start() const { return portion_start_; }
    const SPAposition& portion_end() const { return portion_end_; }
    BODY* sweep_to_body() const { return to_body_; }

private:
    double draft_ = 0, twist_ = 0, angle_ = 6.283185307179586;
    bool rigid_ = false, solid_ = true, frenet_ = false, two_sided_ = false;
    int portion_ = 0;
    SPAposition portion_start_, portion_end_;
    BODY* to_body_ = nullptr;
};

// Along a vector (options may be null: default options).
outcome api_sweep_with_options(BODY* profile, const SPAvector& path, const sweep_options* options,
                               BODY*& new_body);
// By a distance along the normal of the profile's planar face (negative: the other way).
outcome api_sweep_with_options(BODY* profile, double distance, const sweep_options* options,
                               BODY*& new_body);
// Along the first wire of a wire body, from wherever the profile lies.
outcome api_sweep_with_options(BODY* profile, BODY* path, const sweep_options* options,
                               BODY*& new_body);
// About the axis through `point` along `axis` by the options' sweep angle.
outcome api_sweep_with_options(BODY* profile, const SPAposition& point, const SPAvector& axis,
                               const sweep_options* options, BODY*& new_body);

// The face's body becomes the face revolved about the axis by `angle` (radians; a full turn or
// more is a closed ring). Other faces of the body are left out. A draft leans the sides as a
// drafted revolution of the options sweep does.
outcome api_sw_face_axis(FACE* face, int unused, const SPAposition& point, const SPAvector& axis,
                         double angle, int unused2, double draft, int gap_type);
// The face's body becomes the face swept along the path's first wire (the face's frame turns
// with the path). A draft: NOT_SUPPORTED.
outcome api_sw_face_wire(FACE* face, int unused, BODY* path, double draft, int gap_type);
// The body of the face that the chain (a coedge of one of its loops) bounds becomes that face
// swept along the wire of the path coedge, on Open CASCADE's shell pipe, closed at both ends. A
// face with holes, a twist, or an outline that does not sweep closed: NOT_SUPPORTED or
// ALGORITHM_FAILED, so that api_sw_face_wire can be tried.
outcome api_sw_chain_path(COEDGE* chain, int unused, COEDGE* path, double twist);

// A new solid joining the outer boundaries of two faces. Open CASCADE cannot impose the end
// tangents: magnitudes both 0 give ruled sides, any other a smooth loft.
outcome api_loft_faces(FACE* first, double magnitude1, FACE* second, double magnitude2,
                       BODY*& body);

// A body of one closed planar wire covered on its plane, facing `normal`, and swept along `path`
// (drafted as api_rsw_face_vec drafts a face) into a new body, with no free face in between.
// Anything else (several wires, an open or non-planar wire, a loop without area) fails and
// leaves the caller to cover the wire the general way.
outcome api_sw_planar_wire_vec(BODY* wire, const SPAunit_vector& normal, const SPAvector& path,
                               double draft, BODY*& new_body);
// The same wire covered and revolved about the axis through `point` as api_sw_face_axis
// revolves a face (no draft).
outcome api_sw_planar_wire_axis(BODY* wire, const SPAunit_vector& normal, const SPAposition& point,
                                const SPAvector& axis, double angle, BODY*& new_body);
// The same revolution of the polyline api_make_wire makes of the points, with no body made for
// the outline: the same new body, or the same failure, as making the wire body and revolving it.
outcome api_sw_planar_polyline_axis(int count, const SPAposition* points,
                                    const SPAunit_vector& normal, const SPAposition& point,
                                    const SPAvector& axis, double angle, BODY*& new_body);
