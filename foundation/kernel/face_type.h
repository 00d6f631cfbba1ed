#pragma once
// The kind of surface a face lies on, by the modeler's type numbers.

class FACE;

inline constexpr int PLANE_TYPE = 1;
inline constexpr int CONE_TYPE = 2; // cylinders included
inline constexpr int SPHERE_TYPE = 3;
inline constexpr int TORUS_TYPE = 4;
inline constexpr int SPLINE_TYPE = 5; // every other surface

// The type of the face's surface; 0 for a null or stale face.
int face_surface_type(const FACE* face);
