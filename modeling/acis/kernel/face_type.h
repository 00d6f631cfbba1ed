#pragma once
// The kind of surface a face lies on, by the modeler's type numbers.

class FACE;

inline constexpr int plane_type = 1;
inline constexpr int cone_type = 2; // cylinders included
inline constexpr int sphere_type = 3;
inline constexpr int torus_type = 4;
inline constexpr int spline_type = 5; // every other surface

// The type of the face's surface; 0 for a null or stale face.
int face_surface_type(const FACE* face);
