#pragma once
// The active lights of the drawing that every shaded display starts with: the drawing's own
// lights that are on, then a default ambient light and a head light where the drawing has none.

#include "foundation/geometry/pt3d.h"
#include "model/render/renderworld.h"

class LightClass;
struct RGBFloat;

inline constexpr short kMaxLights = 32;
// The intensity of the ambient light a drawing without one is lit by, and a new ambient light's:
// the render settings' default ambient intensity.
inline const double& LIGHT_DefAmbientIntensity = kvoRenderWorld::LIGHT_DefAmbientIntensity;
// The collected lights, in collection order (valid until the entity list changes).
extern LightClass** LIGHT_Data;
extern short LIGHT_Qty;
// Where the default ambient light went when it was last added.
extern long ambientLightIndex;

// Collects the active lights of the current drawing; with send also hands them to the 3D
// layer (the hook every lit frame calls). Answers the number collected.
short LIGHT_SetLights(short send);

// The unit vector from the surface point towards the light at that index of LIGHT_Data, into
// direction; the weight 1. A line light lights from its nearest point, an area light from its
// emitter's centroid, a distant or ambient light along its aim. 0 for an index outside the
// collection (direction untouched).
double LIGHT_Eval(short index, Pt3D const& point, Pt3D* direction);

// The lit colour of a surface point with normal N seen along V (towards the viewer), from the
// lights LIGHT_SetLights collected: ambient 0.3 plus diffuse, times the colour, plus specular.
void TEXTURE_CalcRGB(Pt3D const& point, Pt3D const& normal, Pt3D const& toViewer,
                     RGBFloat const& colour, RGBFloat* result);
