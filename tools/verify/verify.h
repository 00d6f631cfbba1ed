#pragma once
// The Verify menu: coordinates with editing of defining points, angles and distances, lengths,
// areas, volumes, mass and planar properties, interference between solids, the display of
// normals and curvature, object counts and checks, and the menu's marks and enabled states.

#include "foundation/geometry/pt3d.h"

class EntData;
class kvoList;

// Runs the command of Verify menu item `item`; any other item does nothing.
void VERIFY_uio(short item);
void VERIFY_SetMenu();
// What the menu's enabled items follow: a picked point (or a point or surface selected), a
// selected solid, a selected surface, solid or mesh, and the number of selection records.
struct VerifyMenuState {
    bool points = false;
    bool solid = false;
    bool surfaces = false;
    long records = 0;
};
VerifyMenuState VERIFY_MenuState();
// How many times the menu's state has read the kinds of the selected entities.
long VERIFY_MenuKindPasses();
void GetMenuStatus(short& normalsOff, short& curvatureOff);
short VerifySurfAnalItemsSelected();
short VERIFY_EditChanges(EntData* ent, short regenerateAll);

void verify_xyz();
void verify_distance();
void verify_length();
void verify_area();
void verify_volume();
// The selected solids' mass properties, then each polygon's or modeler surface's planar
// properties (selected curves count as one profile).
void verify_properties();
// The drawing's live objects counted by kind, and the selected objects' validity.
void verify_object_counts();
void verify_check_objects();
// Intersects every pair of the selected solids; the overlaps become new solids, reported.
void verify_interference();
void verify_normals();
void verify_curvature();

// Square inches; 0 when the object has none.
double GetObjectArea(EntData* ent);
double GetSolidEdgeLength(EntData* ent, short show);
double CalcPtArea(Pt3D* pts, long n);
void DisplayArea(char const* title, double area);
// A new planar surface of the curves, never listed; null (after the alert, when tell) when none.
EntData* BuildAreaProfile(kvoList& curves, bool tell = true);

// The corners the polygon input of the area command takes at most.
inline constexpr long kVerifyAreaCorners = 100;
