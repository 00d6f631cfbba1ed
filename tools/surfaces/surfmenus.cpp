// The surface palettes: built once at start-up below the tools palette, each child palette
// attached to an item of the surface palette; the family loops read their child's current item.
#include "tools/surfaces/surfmenus.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/units/units.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/views/view.h"
#include "platform/system/sys_eventsource.h"
#include "tools/entities/meshuio.h"
#include "tools/surfaces/surfprim_uio.h"
#include "tools/surfaces/surfuio_create.h"
#include "tools/surfaces/surfuio_feature.h"
#include "tools/surfaces/surfuio_utils.h"

#include <cmath>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

namespace {

// One button of a palette. A button is known afterwards only by its position in its table, so the
// order of the rows matters as much as their contents.
struct Item {
    short picture;
    unsigned label, help;
    const char* key;
};

// The row number is repeated by hand elsewhere: as the parent item in the five menu builders below
// and as the case in SURF_RunFamilies. Moving a row means changing both, or a button opens one
// family and runs another.
constexpr Item kSurfaces[] = {{900, 4032, 4033, "Surface Prims"},
                              {904, 1579, 1580, "Surface"},
                              {1700, 4588, 4589, "Surface Features"},
                              {1700, 1581, 1582, "Surface Utils"},
                              {226, 4590, 4591, "Surface Local"}};
// Same order as the cases of SURFPRIM_uio: 0 plane, 1 sphere, 2 block, 3 cylinder, 4 pyramid.
constexpr Item kPrimitives[] = {{900, 1537, 1538, "Plane"},
                                {11050, 3717, 3718, "Surf Sphere"},
                                {11052, 3719, 3720, "Surf Block"},
                                {11053, 3721, 3722, "Surf Cylinder"},
                                {11057, 3723, 3724, "Surf Pyramid"}};
// Swept1 and Swept2 share label 1547, so their picture, help text and key are what tell them
// apart.
constexpr Item kCreation[] = {{320, 4707, 4708, "Ruled"},
                              {903, 1539, 1540, "Skin"},
                              {905, 1541, 1542, "NSided"},
                              {902, 1545, 1546, "Revolution"},
                              {188, 1547, 1518, "Swept1"},
                              {153, 1547, 1519, "Swept2"},
                              {906, 1549, 1550, "Tube"},
                              // The tube and branched-surface tools, which the items above
                              // leave without a button of their own.
                              {907, 3867, 97720, "Tube Surface"},
                              {908, 4812, 97721, "Branched Surface"}};
constexpr Item kFeatures[] = {{899, 1551, 1552, "Offset"},
                              {187, 1553, 1554, "Blend"},
                              {138, 1555, 1556, "Draft"},
                              {161, 1557, 1558, "Fillet"}};
constexpr Item kUtilities[] = {{1700, 1560, 1561, "Cut"},
                               {1701, 1562, 1563, "Project"},
                               {1702, 1564, 1565, "Surf/Surf Intersect"},
                               {1703, 1566, 1567, "Curve/Surf Intersect"},
                               {1705, 1568, 1569, "2DBoolean"},
                               {898, 1570, 1571, "Join"},
                               {1706, 1572, 1573, "Trim"},
                               {327, 4815, 4816, "Silhouette Curve"}};
constexpr Item kLocal[] = {{5602, 4501, 4502, "Rebuild Surface"},
                           {5603, 4503, 4504, "Untrim Surface"}};

// N comes from the array itself, so a row added to a table needs no count changed here.
template <size_t N> void AddItems(PopUpClass* p, Item const (&items)[N]) {
    for (Item const& it : items)
        p->AddItemPict(it.picture, SS_Text(it.label), SS_Text(it.help), it.key);
}

// A child palette: one row of 30 by 24 buttons at (100, 100), attached to item parentItem of the
// surface palette; null when it could not be made (that item then opens nothing).
template <size_t N>
PopUpClass* ChildPalette(short parentItem, Item const (&items)[N], unsigned title,
                         const char* prefix) {
    // The builders are public and may run without a surface palette; the failure path below also
    // relies on this test when it calls ClearChild.
    if (!surface_popup) return nullptr;
    auto* p = new PopUpClass(2, POPUP_SKINS, TOOLTYPE_2D, 1, 100, 100);
    p->SetGeometry1D(MONO_ROW, 30, 24);
    // 120 is the menu ID that SURF_MenuCreate gives the surface palette, and 16 + parentItem
    // repeats the tear-away ID it sets on that item: item 2 has 18 in both places. Change them
    // together.
    p->SetMenuHierarchy(120, parentItem, static_cast<short>(16 + parentItem));
    AddItems(p, items);
    p->SetKeyName(prefix);
    if (!p->Create(0)) {
        // The parent's item is cleared before the delete, so that it is not left attached to a
        // palette that no longer exists.
        surface_popup->ClearChild(parentItem);
        delete p;
        return nullptr;
    }
    p->SetName(SS_Text(title));
    return p;
}

} // namespace

namespace surfuio {

// A view 300 wide gives 15 and one 47 wide gives 2.35, rounded to 2; one 12 wide keeps its
// fraction, 0.6. Without a current view the radius is 1.
double TubeRadiusOfView() {
    if (!curview) return 1.0;
    double r = 0.05 * (curview->viewMax.x - curview->viewMin.x);
    // A whole number above 1, kept as a double (a 16-bit value would wrap on wide views).
    if (r > 1) r = std::round(r);
    return r;
}

void ConvertDefaults(short unit) {
    if (unit != 4 && unit != 5) return;
    // Both units describe the same real lengths: 20 mm is 2 cm and 10 mm is 1 cm.
    const double large = unit == 4 ? 20 : 2, small = unit == 4 ? 10 : 1;
    surfaceOptions.gTubeRadius = surfaceOptions.gDraftMag = UNIT_ConvertFrom(large, unit);
    surfaceOptions.gFilletRadius = surfaceOptions.gOffsetRadius = surfaceOptions.gExtrudeDZ =
        surfaceOptions.gDistance = UNIT_ConvertFrom(small, unit);
}

} // namespace surfuio

void SURF_MenuCreate() {
    // The position used without a tools palette; it keeps the same gap of 15, giving y = 91.
    short x = 2, y = 76 + 15;
    if (tools_popup) {
        x = tools_popup->GetX();
        y = static_cast<short>(tools_popup->GetY() + tools_popup->GetHeight() + 15);
    }
    auto* p = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_2D, 1, x, y);
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(120);
    AddItems(p, kSurfaces);
    // Five items get the IDs 16 to 20, which ChildPalette works out again for each child.
    for (short i = 0; i < p->GetNumItems(); ++i)
        p->SetTearAwayID(i, static_cast<short>(16 + i));
    if (!p->Create(0)) {
        delete p;
    } else {
        // Set before the child builders run, because ChildPalette reads this handle and makes
        // nothing while it is null.
        surface_popup = p;
        p->SetName(SS_Text(kStr1576_Surfaces));
        p->SetKeyName("Surfaces:");
        if (globals) globals->SetInputWinId(kSurfacesSlot, p->GetWindowID());
        // These calls need not follow the item order, since each surface builder passes its own
        // parent item.
        SURF_menu();
        SSURFU_menu();
        MESH_menu();
        SURFPRIM_menu();
        SSURFLocal_menu();
        SSURFFeature_menu();
    }
    // The mesh palette is wanted even when the surface palette failed; the test keeps it from
    // being built a second time after the branch above.
    if (!surface_popup) MESH_menu();
    // Has to follow SURF_menu, which sets the tube radius from the view: for units 4 and 5 this
    // value replaces it, for others the view's stays.
    surfuio::ConvertDefaults(UNIT_GetDefUnits());
}

// A failed build stores null; SURF_CurrentOption then yields -1 and SURFPRIM_uio falls to its
// default case.
void SURFPRIM_menu() {
    surfprim::surf_popup = ChildPalette(0, kPrimitives, 5318, "SurfPrim:");
}
void SURF_menu() {
    surfcreate::surf_popup = ChildPalette(1, kCreation, 1536, "Surf:");
    // Set whether or not the palette could be made, and again on each call, overwriting the radius
    // in use.
    surfaceOptions.gTubeRadius = surfuio::TubeRadiusOfView();
}
void SSURFFeature_menu() {
    surfFeature_popup = ChildPalette(2, kFeatures, 4592, "SurfFeature:");
}
void SSURFU_menu() {
    surfu_popup = ChildPalette(3, kUtilities, 1559, "SurfUtls:");
}
void SSURFLocal_menu() {
    surfLocal_popup = ChildPalette(4, kLocal, 4498, "SurfLocal:");
}

void SURF_RunFamilies() {
    do {
        // Read afresh on each pass, as the current item may have changed since the last one.
        // Without a palette it is -1, which lands in the default case.
        switch (SURF_CurrentOption(surface_popup)) {
        case 0:
            SURFPRIM_uio();
            break;
        case 1:
            SURF_CreateUIO();
            break;
        case 2:
            SURF_FeatureUIO();
            break;
        case 3:
            SURF_UtilsUIO();
            break;
        case 4:
            SURF_LocalUIO();
            break;
        default:
            EVT_NotImplementedYet();
            break;
        }
        // Comes before the loop condition because the tool loops end once NewOption is set: unless
        // the pending command is taken up here, the test below stops the dispatcher after one
        // family.
        if (surface_popup) surface_popup->CheckNewOption();
        // An injected script that ran dry is a user who chose nothing more.
        if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
    } while (!NewOption && !Quitting);
}
