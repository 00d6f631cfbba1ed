#pragma once
// The false-colour analyses of solids and modeler surfaces: per-vertex curvature from the facets
// and the draft angle against a pull direction, turned into colours over a range.

#include "modeling/cad_entities/core/pen.h"
#include "modeling/math/pt3d.h"

#include <vector>

class DPt3D;
class EntData;
class SurfAnalData;

// Curvature kinds of the curvature plot.
enum CurvatureKind { kGaussian = 0, kMean = 1, kMaximum = 2, kMinimum = 3 };

// The analysis data of a solid or modeler surface; null for other entities.
SurfAnalData* RND_AnalData(EntData* entity);

// Estimates the two principal curvatures at every vertex of the entity's flattened facets
// (count vertices) from the corner normals and the neighbouring corners, and keeps them with two
// zeroed colour buffers in the analysis data. Does nothing when the buffers are there already;
// a failed allocation leaves that buffer absent.
void RND_CurvatureEnt(long count, DPt3D* vertices, EntData* entity);

// The value of a curvature kind from the two principal curvatures.
double RND_CurvatureValue(int kind, double k1, double k2);
// The draft angle in degrees of a surface with this unit normal: 90 facing along the pull
// direction, 0 parallel to it, -90 facing against it.
double RND_DraftAngle(Pt3D const& normal, Pt3D const& pull);
// A value's colour over the range: blue at the minimum through green to red at the maximum;
// an empty range (minimum not below maximum) gives green.
RGB8 RND_FalseColor(double value, double min, double max);

// The smallest and largest value over the bodies, for a range that is not set (false when none
// has facets).
bool RND_CurvatureRange(std::vector<EntData*> const& bodies, int kind, double* min, double* max);
// Fills the curvature colours of a body (computing its curvatures first) and switches its plot
// on; false without facets or buffers.
bool RND_CurvatureColors(EntData* entity, int kind, double min, double max);
// Fills the draft-angle colours of a body and switches its plot on; false without facets.
bool RND_DraftColors(EntData* entity, Pt3D const& pull, double min, double max);

// The curvature and draft-angle plot commands: their settings dialogs on the bodies.
void rnd_Gaussian(std::vector<EntData*> const& bodies);
void rnd_DraftAngle(std::vector<EntData*> const& bodies);
