#pragma once
// The surface-analysis commands (zebra stripes in reflection or along the normals, the
// environment-map settings) and the finer faceting the analysis asks for.

#include <vector>

class CZebraPlotData;
class EntData;

// Kinds: 1 reflection zebra, 5 normal zebra, 6 curvature plot, 7 draft-angle plot, 8 the
// environment-map settings. Runs until the next command, then puts the render modes back. The
// plots take the selected bodies, or every body in view when nothing is selected.
void RND_SurfaceAnalysis(short kind);
// The environment-map command: the dialog on a copy of the window's analysis map; OK gives the
// result to that map and to the shaded display's.
void EnvMapSettings();
// Facets the selected bodies again, finer by their resolution level, through the installed
// faceter (tolerances: aspect, surface, normal in degrees, longest edge).
void AdjustFacets();
void RND_SetFineFacetter(void (*facet)(EntData* entity, double const tolerances[4]));
// The analysis layers of a solid or modeler surface over its drawn faces, each blended by its
// share: the environment map, the curvature colours, the draft-angle colours. The facets drawn
// (0 for other entities and bodies without facets).
long oldRND_EntFacets(EntData* entity, short mode);
// Turns layer weights into the alphas of layers drawn one over another (see CalcValues).
void _CalcValues(double* weights, double* alphas, int n);
// The zebra settings the analysis runs beside the striped drawing, installed by the shell: it
// returns when another command is chosen. Without one the stripes stay as they are.
using ZebraSettingsRun = void (*)(const char* title, CZebraPlotData& plot,
                                  std::vector<EntData*> const& bodies);
ZebraSettingsRun& RND_ZebraSettingsHook();
