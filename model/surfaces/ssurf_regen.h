#pragma once
// The regeneration routines of the surfaces the modeler builds from curves and other surfaces,
// one per construction kind, and their entry into the table ASurfClass::Regen dispatches on.
// Each gathers its parents by link kind and 1-based index, fails without a modeler call when
// too few exist, and gives its surface a new body only on success (1; 0 keeps the old body).

class ASurfClass;
class EntData;
class kvoList;

short SURFU_RegenRuled(ASurfClass* surface);     // 11
short SURFU_RegenLathe(ASurfClass* surface);     // 12
short SURFU_RegenSkin(ASurfClass* surface);      // 13
short SURFU_RegenCover(ASurfClass* surface);     // 14
short POLYSURF_Regen(ASurfClass* surface);       // 16 (1 and nothing done for any other kind)
short SURFU_RegenTube(ASurfClass* surface);      // 20
short SURFU_RegenSweep(ASurfClass* surface);     // 21
short SURFU_RegenBlend(ASurfClass* surface);     // 25
short SURFU_RegenDraft(ASurfClass* surface);     // 27
short SURFU_RegenSweep2Pts(ASurfClass* surface); // 28
short SURFU_RegenCap(ASurfClass* surface);       // 64
short SURFU_RegenStitch(ASurfClass* surface);    // 66 (2 for a closed body)
short SURFU_RegenBranched(ASurfClass* surface);  // 69
short SURFU_RegenBend(ASurfClass* surface);      // 70 about an axis, 71 along a curve
short SURFU_RegenNet(ASurfClass* surface);       // 251

// The surface's parents of the link kind from index 1 up to the first missing one; the count.
long SURFU_CollectParents(EntData* surface, short linkKind, kvoList& out);

// Copies the display attributes of one surface to another (resolution, pen, layer, reversed
// flag, iso counts, display method); nothing when either is null.
void SURFU_CopyFont(ASurfClass* source, ASurfClass* target);

// The closed-skin fitter a skin of option 1 without guides goes to; null until the fitting
// library enters it (SURFU_InstallFittedRoutines), and such a skin fails meanwhile.
using SurfClosedSkinFn = short (*)(kvoList* profiles, EntData* surface);
SurfClosedSkinFn& SURFU_ClosedSkinSlot();

// The two-rail sweep of profiles into a surface or solid (SSURFU_RegenRailSweepGuides), which
// the solid regeneration reaches through here; null until the fitting library enters it.
using SurfRailSweepFn = short (*)(EntData* target, EntData* rail1, EntData* rail2,
                                  kvoList& profiles, short keepHeight);
SurfRailSweepFn& SURFU_RailSweepSlot();

// Enters the routines above into the regeneration's table; the shell does it at start-up
// (through SURFU_InstallFittedRoutines), a test program that regenerates such surfaces itself.
void SURFU_InstallConstructionRoutines();
