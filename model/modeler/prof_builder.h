#pragma once
// The profile builder: whether a set of planar curves closes up (and where it does not), the
// curves sorted into closed chains with nearly meeting ends snapped, and one planar modeler
// surface from the chains, inner loops as holes.

class EntData;
class kvoList;
class ASurfClass;
class Pt3D;

// Whether another curve of the list than `curve` has an end within 5e-5 of p.
short SharedEnd(const Pt3D& p, kvoList* curves, EntData* curve);
// Whether the set closes up: a single curve when its ends meet (within 1e-4), several when every
// curve end is shared (a curve closed on itself needs no neighbour). Curves that pass go to
// `closed` (when given); with showGaps the open ends are marked in the view. A group is checked
// by its own curves (nested groups expanded) and never added. Open curves get work mark 1.
short CheckCurveClosure(kvoList* curves, kvoList* closed, short showGaps);
// As CheckCurveClosure, adding a gap point entity (the caller's) to markers for every open end:
// a single open curve gets one at its end, then one at its start.
short CheckCurveClosureGaps(kvoList* curves, kvoList* markers);
void ShowGapPosition(Pt3D p);
EntData* CreateGapPosition(Pt3D p);
short PROF_CheckCurvesClosed(kvoList* curves, kvoList* markers);
// Sorts the curves into closed chains: chains receives a new kvoList of curves per chain (the
// caller frees them), count their number. With snap, ends of one chain closer than 0.01 are
// moved together (recorded in the open undo command).
short PROF_SortAllCurveChains(kvoList* curves, kvoList* chains, short* count, short snap);
// One planar surface from the curves (the selected curves when null), polygons and modeler
// surfaces of the list: each closed chain a face, faces inside others their holes, the rest
// united; the result goes to the surface (subtype 36). *out is set to 0 when faces were made.
// 1 made.
short PROF_MakePlanarSurface(kvoList* curves, EntData* surface, long* out, short snap);
// A profile from curves in the base surface's parameter plane: when modelCurves is empty, each
// uv curve's image on the base is fitted into it (the caller owns them); a planar base gives the
// planar surface of those curves, any other base hands its body to the result whole. 1 made.
short PROF_ProfileFromUVCurves(ASurfClass* base, kvoList* uvCurves, kvoList* modelCurves,
                               ASurfClass* result, short snap);
// Rebuilds a planar profile surface (kind 36) from its parent curves of link kind 77; a surface
// without any is marked delete pending and answers 1. 0, the old body kept, when no face can be
// made. A surface placed on a solid's face (S1 1, face id in integer B, (u, v) in values 1 and 2,
// the normal in its axis records, its anchor the first defining point) first moves its curves
// onto the plane that face has now. With S1 10 the faces are the covered planar edges of the
// curves, when that succeeds.
short PROF_Regen(ASurfClass* surface);
