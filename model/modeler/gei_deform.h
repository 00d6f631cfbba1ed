#pragma once
// Deformations and warps of feature solids: stretch, twist, bend about an axis or along a
// curve (which the modeler layer cannot do: each ends in one alert naming the feature after
// its fallbacks), the warp feature's non-uniform scale about the model origin, and the coil
// offset of a planar curve. The parent's body is never changed; on failure the feature keeps
// its body.

class CurveClass;
class EntData;
class SolidClass;

short GEI_StretchSolid(SolidClass* parent, SolidClass* feature);
short GEI_TwistSolid(SolidClass* parent, SolidClass* feature);
// The feature is a solid or a modeler surface; bent once with the side point near the root,
// once more without it.
short GEI_BendSolid(EntData* parent, EntData* feature);
short GEI_BendToCurve(EntData* parent, CurveClass* curve, EntData* feature);
// The parent scaled by parameter values 1, 2 and 3 along x, y and z about (0, 0, 0).
short GEI_SolidWarp(SolidClass* parent, SolidClass* feature);
// The curve offset by the law ".5" with the twist "0.5*x" in its plane; the new curve in *out.
short GEI_CurveCoil(CurveClass* curve, CurveClass** out);
