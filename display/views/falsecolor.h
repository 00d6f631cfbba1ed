#pragma once
// The false-colour analyses of solids and modeler surfaces: per-vertex curvature from the facets
// and the draft angle against a pull direction, turned into colours over a range.

#include "foundation/geometry/pt3d.h"
#include "model/entities/pen.h"

#include <vector>

class DPt3D;
class EntData;
class SurfAnalData;

// Curvature kinds of the curvature plot.
enum CurvatureKind { kGaussian = 0, kMean = 1, kMaximum = 2, kMinimum = 3 };

// The analysis data of a solid or modeler surface; null for other entities.
SurfAnalData* RND_AnalData(EntData* entity);

// Makes sure of the entity's analysis buffers for count vertices: two zeroed colour buffers and
// the principal curvatures (RND_PrincipalCurvatures). Does nothing when the buffers are there
// already; a failed allocation leaves that buffer absent.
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

// What the analysis display takes from the layers above it; each may stay null.
struct RND_FalseColorServices {
    // The modeler's principal curvatures (the larger first) at n points of the entity's body;
    // pairs it cannot answer keep what they held.
    void (*curvatures)(EntData* entity, long n, double* k, DPt3D* points) = nullptr;
    // The plot command of menu kind 6 (curvature) or 7 (draft angle) on the bodies.
    void (*plot)(short kind, std::vector<EntData*> const& bodies) = nullptr;
    // Computes, unseen, the colours of kind 6 or 7 of a body whose plot is on.
    void (*colour)(short kind, EntData* entity) = nullptr;
};
RND_FalseColorServices& RND_FalseColorHooks();

// The two principal curvatures of each of count vertices into k (2 count doubles): the
// modeler's where it answers, the facets' estimate elsewhere.
void RND_PrincipalCurvatures(EntData* entity, long count, DPt3D* vertices, double* k);
