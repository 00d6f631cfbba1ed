#pragma once
// Hold-line fillets: the radius at samples along the recorded edge is the one whose rolling ball
// touches the other face and the user's hold-line curve, and the fillet follows those radii.

#include <vector>

#include "foundation/geometry/pt3d.h"
#include "foundation/kernel/outcome.h"

class BODY;
class CurveClass;
class EDGE;
class EntData;
class SolidClass;

// The fillet of the recorded edges of `body` (a copy of the parent's) along the hold line; pass
// 1 orients the blend by its first edge, pass 2 leaves that to the modeler. A stop by the user
// answers success with the body untouched (the caller sees the interrupt mark).
outcome GEI_HoldLineBlend(SolidClass* solid, EntData* holdLine, EntData* parent, BODY* body,
                          short pass);
// The samples of the first recorded edge at t = i / 20 that found a radius, without the closing
// duplicate of a closed edge; 0 when the user stopped.
short HoldLineSamples(SolidClass* solid, CurveClass* holdLine, EntData* parent, BODY* body,
                      std::vector<Pt3D>& positions, std::vector<double>& radii);
// One sample at t (0 to 1 along the edge): its position on the edge and the radius whose ball
// meets the hold line; 1 when that radius fits within 0.01. `face` receives the other face's id.
short CalcRadiusPos(EntData* parent, EDGE* edge, BODY* body, CurveClass* holdLine, double t,
                    long& face, Pt3D* position, double* radius);
// How far the ball of radius r on `base` (across the tangent, on the normal's side) misses the
// parent's body; `face` receives the face of the closest point. 1000000 when nothing is hit.
double TestRadius(EntData* parent, Pt3D const& base, Pt3D& tangent, Pt3D const& normal, long& face,
                  double r);
// A grid search around r over `span`, halved up to five times while the error is above 0.005;
// 0 when the user stopped.
short FindBestRadius(EntData* parent, long face, Pt3D& tangent, Pt3D& base, Pt3D& normal, double& r,
                     double& error, double span, long& depth);
