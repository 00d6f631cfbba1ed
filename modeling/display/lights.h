#pragma once
// The active lights of the drawing that every shaded display starts with: the drawing's own
// lights that are on, then a default ambient light and a head light where the drawing has none.

class LightClass;

inline constexpr short kMaxLights = 32;
// The collected lights, in collection order (valid until the entity list changes).
extern LightClass** LIGHT_Data;
extern short LIGHT_Qty;
// Where the default ambient light went when it was last added.
extern long ambientLightIndex;

// Collects the active lights of the current drawing; with send also hands them to the 3D
// layer (the hook every lit frame calls). Answers the number collected.
short LIGHT_SetLights(short send);
