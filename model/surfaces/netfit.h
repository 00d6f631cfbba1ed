#pragma once
// Net fitting of closed skins: closed cross sections through the profiles, added where the net
// surface through profiles and sections still strays from them.

#include "model/surfaces/sectionfit.h"

class kvoList;

// Fits the closed skin through the profiles (the first repeated at the end) into the surface.
// 1 when the sections at t = 0 and 1 were made and a net surface was built; 0 otherwise (the
// surface keeps its body).
short NETFIT_ClosedSkin(kvoList* profiles, EntData* surface);
// The closed cross section through the profiles' points at t: a closing spline with equal end
// tangents, a point where two neighbouring profiles meet, or null.
EntData* GetClosedSkin(double t, SurfRules* rules);
