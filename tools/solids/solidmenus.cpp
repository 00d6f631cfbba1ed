// The Solids palettes: built once at start-up under the surface palette, each button a tool of
// its family; the family entries start the current tool of their sub-palette.
#include "tools/solids/solidmenus.h"

#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/modeler/gei_session.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_eventsource.h"
#include "tools/solids/primitivetools.h"
#include "tools/solids/solidbooluio.h"
#include "tools/solids/solidchamferuio.h"
#include "tools/solids/solidcrvuio.h"
#include "tools/solids/solidfilletuio.h"
#include "tools/solids/solidholeuio.h"
#include "tools/solids/solidlocalfaceuio.h"
#include "tools/solids/solidprofiletools.h"
#include "tools/solids/solidshelluio.h"
#include "tools/solids/solidtrimuio.h"
#include "tools/solids/soliduio_primitives.h"
#include "tools/solids/soliduio_quickbar.h"

#include <string>

namespace {
// The solid tools' sizes: the store's record of the family.
SolidOptions& solids = STORE_Families().solids;
} // namespace

namespace {

// One button of a palette. label and help are string ids that SS_Text resolves when the palette is
// built, while name is handed over as plain text. A button has no tool stored with it: its
// position in the table is its identity, and the dispatch functions further down switch on that
// position.
struct Item {
    short picture, label, help;
    const char* name;
};

// The order here is fixed in several places at once: position i is the parentItem its sub-palette
// passes, gives the tear-away id 25 + i, and is the case number in SOLID_RunFamilies. Moving an
// entry means changing all three.
constexpr Item kSolids[] = {{1050, 1336, 1337, "Primitives"},
                            {1087, 1338, 1339, "Profiles"},
                            {1082, 1340, 1341, "Features"},
                            {1090, 1342, 1343, "Utils"},
                            {5500, 4656, 4657, "Face Opts"}};
// SOLID_PrimitivesUIO switches on these positions, so Pyramid is case 7 and Ellipsoid case 8.
// Append new primitives at the end, or renumber the cases and the initial selection given in
// SOLID_MenuCreate.
constexpr Item kPrimitives[] = {
    {1050, 1276, 1277, "Sphere"},   {1051, 1278, 1279, "Slab"},    {1052, 1280, 1281, "Block"},
    {1053, 1282, 1283, "Cylinder"}, {1054, 1284, 1285, "Cone"},    {1055, 1286, 1287, "Torus"},
    {1056, 1288, 1289, "Prism"},    {1057, 1290, 1291, "Pyramid"}, {3001, 2089, 2090, "Ellipsoid"}};
// Positions index kKinds in SOLID_ProfilesUIO, and the split at 4 there depends on Add and Pipe
// staying last.
constexpr Item kProfiles[] = {{1058, 1293, 1294, "Lathe"}, {1059, 1295, 1296, "Extrude"},
                              {1060, 1297, 1298, "Sweep"}, {1087, 1316, 1317, "Cutout"},
                              {1088, 1318, 1319, "Add"},   {1093, 1299, 1300, "Pipe"}};
constexpr Item kFeatures[] = {{1083, 1308, 1309, "Blend"},
                              {1084, 1310, 1311, "Chamfer"},
                              {1085, 1312, 1313, "Hole"},
                              {1086, 1314, 1315, "Boss"},
                              {1091, 1327, 1328, "Shell"}};
// Positions are the case numbers of SOLIDU_UtilsUIO.
constexpr Item kUtils[] = {
    {1080, 1147, 1155, "Solid Union"},     {1079, 1150, 1156, "Solid Boolean Subtract"},
    {1082, 1153, 1157, "Solid Intersect"}, {292, 4450, 4451, "Trim solid"},
    {1089, 1323, 1324, "Split"},           {1094, 1325, 1326, "Stitch"},
    {164, 1333, 1334, "Thicken"}};
// Positions are the case numbers of SOLID_LocalFaceUIO.
constexpr Item kLocal[] = {{5500, 2464, 4408, "Draft"},   {5501, 3841, 4414, "Match"},
                           {5503, 3837, 4410, "Offset"},  {5504, 3835, 4411, "Remove"},
                           {5505, 4412, 4413, "Replace"}, {1092, 1330, 4416, "PartingLine"},
                           {331, 3822, 5736, "Twist"},    {329, 3823, 5737, "Stretch"}};

// Taking the array by reference lets the compiler deduce N, so a table can grow without a separate
// count to keep in step.
template <size_t N> void AddItems(PopUpClass* p, Item const (&items)[N]) {
    for (Item const& it : items)
        p->AddItemPict(it.picture, SS_Text(static_cast<unsigned>(it.label)),
                       SS_Text(static_cast<unsigned>(it.help)), it.name);
}

// A sub-palette: one row of 30 by 24 buttons, the child of a Solids item; null when it could
// not be made (the Solids item then opens nothing).
template <size_t N>
PopUpClass* SubPalette(short parentItem, Item const (&items)[N], short current, unsigned name,
                       const char* title) {
    // Once Create succeeds the caller keeps the pointer in its family's global; until then this
    // function owns the object and deletes it on failure.
    auto* p = new PopUpClass(2, POPUP_SKINS, TOOLTYPE_3D, 1, 100, 100);
    p->SetGeometry1D(MONO_ROW, 30, 24);
    // 130 is the menu id SOLID_MenuCreate gives the Solids column. The third value must equal the
    // tear-away id set there for the same item: parentItem 2 gives 27 in both places.
    p->SetMenuHierarchy(130, parentItem, static_cast<short>(25 + parentItem));
    AddItems(p, items);
    p->SetKeyName(title);
    if (!p->Create(current)) {
        // The parent item is detached before the delete, so the column is not left referring to a
        // destroyed child.
        if (solids_popup) solids_popup->ClearChild(parentItem);
        delete p;
        return nullptr;
    }
    p->SetCurSel(current);
    p->SetName(SS_Text(name));
    return p;
}

// Position of the selected button, or -1 when the palette was never made. The -1 matches no case
// in the callers' switches and so ends in their default branch; flag is only there because
// GetCurOption needs somewhere to write it.
short Current(PopUpClass* p) {
    short item = -1, flag = 0;
    if (p) p->GetCurOption(&item, &flag);
    return item;
}

// The label of a palette item: the name a tool's modeler alerts go under while it runs.
template <size_t N> std::string Label(Item const (&items)[N], short item) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. An item
    // outside the table gives an empty label instead of reading past the array.
    return item >= 0 && size_t(item) < N ? SS_Text(static_cast<unsigned>(items[item].label))
                                         : std::string();
}

void DeselectAll() {
    if (gSelect) gSelect->DeSelect(1);
}

} // namespace

// Replaces the starting sizes with round metric ones when the preferred unit is 4 (millimetres) or
// 5 (centimetres); with other units, or no preferences yet, the values stay as they are. It
// overwrites without looking at the present values, so calling it later in a session would discard
// sizes the user had entered.
void SOLID_ConvertDefaults() {
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    if (unit != 4 && unit != 5) return;
    const bool mm = unit == 4;
    auto set = [&](double& v, double millimetres, double centimetres) {
        // Both arguments describe the same length, and only the one in the user's unit is
        // converted to the stored inches. For gShell, unit 4 converts 3 and unit 5 converts 0.3,
        // about 0.118 inches either way.
        v = UNIT_ConvertFrom(mm ? millimetres : centimetres, unit);
    };
    for (double* v : {&solids.gFilletRadius1, &solids.gFilletRadius2, &solids.gChamfer1,
                      &solids.gChamfer2, &solids.gChamfer3, &solids.gChamfer4, &solids.gHoleRadius,
                      &solids.gDepth, &solids.gHeight})
        set(*v, 10, 1);
    set(solids.gCBDepth, 30, 3);
    set(solids.gCBRadius, 20, 2);
    set(solids.gCSRadius, 20, 2);
    set(solids.gMaxStitchGapSize, 1, 0.1);
    set(solids.gMaxHealGapSize, 1, 0.1);
    set(solids.gOffsetFace, 3, 0.3);
    set(solids.gShell, 3, 0.3);
}

// Builds the Solids column first and then its five sub-palettes. If the column cannot be created
// there are no sub-palettes either, but the defaults and registrations at the end still run and
// the result is still 1.
short SOLID_MenuCreate() {
    // Under the surface palette, its left edge aligned, 30 pixels below its bottom.
    short x = 2, y = 76;
    // Without a surface palette the fixed position above is kept. With one at y 100 and 200 high,
    // the column starts at y 330.
    PopUpClass* surf = nullptr;
    if (POPUP_GetPopup(120, &surf) && surf) {
        x = surf->GetX();
        y = static_cast<short>(surf->GetY() + surf->GetHeight() + 30);
    }
    auto* p = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_3D, 1, x, y);
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(130);
    AddItems(p, kSolids);
    for (short i = 0; i < p->GetNumItems(); ++i)
        p->SetTearAwayID(i, static_cast<short>(25 + i));
    if (!p->Create(0)) {
        delete p;
    } else {
        // Has to be set before any sub-palette is built, because SubPalette reaches the column
        // through this global when a child fails.
        solids_popup = p;
        p->SetName(SS_Text(kStr1335_Solids));
        p->SetKeyName("Solids:");
        if (globals) globals->SetInputWinId(kSolidsSlot, p->GetWindowID());
        // The third argument is the button selected at first, here 2, Block.
        primitives_popup = SubPalette(0, kPrimitives, 2, 1275, "SolPrim:");
        SOLID_Profiles_Menu();
        SOLID_Features_Menu();
        SOLID_Utils_Menu();
        SOLID_LocalFace_Menu();
    }
    SOLID_ConvertDefaults();
    SolidCrv_InitValues();
    SOLIDUIO_SetHoleQuickbarLoaders();
    SOLIDU_RegisterSweepTools();
    return 1;
}

// Starts with position 1, Extrude, selected; the other three builders below start with their first
// button.
void SOLID_Profiles_Menu() {
    profiles_popup = SubPalette(1, kProfiles, 1, 1292, "SolProf:");
}
void SOLID_Features_Menu() {
    features_popup = SubPalette(2, kFeatures, 0, 1307, "SolFeat:");
}
void SOLID_Utils_Menu() {
    utils_popup = SubPalette(3, kUtils, 0, 1320, "SolMisc:");
}
void SOLID_LocalFace_Menu() {
    local_popup = SubPalette(4, kLocal, 0, 4415, "SolLocal:");
}

void SOLID_PrimitivesUIO() {
    DeselectAll();
    const short item = Current(primitives_popup);
    // The scope object lives until the function returns, and the tool is called inside the return
    // statement, so the label stays in force for the tool's whole run.
    const GEI_ReportTitleScope named(Label(kPrimitives, item));
    switch (item) {
    case 0:
        return SPHEREUIO_uio();
    case 1:
        return SLABUIO_uio();
    case 5:
        return TORUSUIO_uio();
    case 7:
        return PYRAMIDUIO_uio();
    case 2:
        return BLOCKUIO_uio();
    case 3:
        return CYLINDERUIO_uio();
    case 4:
        return CONEUIO_uio();
    case 6:
        return PRISMUIO_uio();
    case 8:
        return ELLIPSOIDUIO_uio();
    default:
        return EVT_NotImplementedYet();
    }
}

void SOLID_ProfilesUIO() {
    // Add and Pipe start from nothing; the others take the selected profiles.
    static constexpr short kKinds[6] = {8, 9, 10, 21, 22, 11};
    // The selection is read before anything is deselected, because whether to deselect depends on
    // it: Lathe, Extrude, Sweep and Cutout (0 to 3) keep the picked profiles.
    const short item = Current(profiles_popup);
    if (item >= 4) DeselectAll();
    // Must come before kKinds is indexed, since Current gives -1 without a palette. Item 3,
    // Cutout, then runs kind 21.
    if (item < 0 || item > 5) return EVT_NotImplementedYet();
    const GEI_ReportTitleScope named(Label(kProfiles, item));
    SOLIDU_UIO(kKinds[item]);
}

void SOLIDU_FeaturesUIO() {
    // This is the one family entry that clears gQBarEnt itself before its tool starts.
    gQBarEnt = nullptr;
    DeselectAll();
    const short item = Current(features_popup);
    const GEI_ReportTitleScope named(Label(kFeatures, item));
    switch (item) {
    case 0:
        return SolidFilletUIO();
    case 1:
        return SolidChamferUIO();
    case 2:
        return SolidHoleUIO();
    case 3:
        return SolidBossUIO();
    case 4:
        return SolidShellUIO();
    default:
        return EVT_NotImplementedYet();
    }
}

void SOLIDU_UtilsUIO() {
    DeselectAll();
    const short item = Current(utils_popup);
    const GEI_ReportTitleScope named(Label(kUtils, item));
    switch (item) {
    case 0:
        return SOLIDU_UnionUIO();
    case 1:
        return SOLIDU_SubtractUIO();
    case 2:
        return SolidIntersectUIO();
    case 3:
        return SolidTrimUIO();
    case 4:
        return SolidSplitUIO();
    case 5:
        return SolidSurfaceUIO();
    case 6:
        // Thicken shares the entry point of the profile tools, with kind 41. Unlike the first four
        // profiles it starts with nothing selected, as the selection was dropped above.
        return SOLIDU_UIO(41);
    default:
        return EVT_NotImplementedYet();
    }
}

void SOLID_LocalFaceUIO() {
    DeselectAll();
    const short item = Current(local_popup);
    const GEI_ReportTitleScope named(Label(kLocal, item));
    switch (item) {
    case 0:
        return SolidTaperUIO();
    case 1:
        return SolidMatchFaceUIO();
    case 2:
        return SolidOffsetFaceUIO();
    case 3:
        return SolidRemoveFaceUIO();
    case 4:
        return SolidReplaceFaceUIO();
    case 5:
        return SolidPartingUIO();
    case 6:
        return SOLID_TwistUIO();
    case 7:
        return SOLID_StretchUIO();
    default:
        return EVT_NotImplementedYet();
    }
}

// Runs the current tool of the current family, again and again, until NewOption or Quitting is
// set. Both selections are read afresh on each pass, so a button chosen meanwhile in the column or
// a sub-palette decides what runs next. The body runs at least once, even if NewOption is already
// set on entry.
void SOLID_RunFamilies() {
    do {
        switch (Current(solids_popup)) {
        case 0:
            SOLID_PrimitivesUIO();
            break;
        case 1:
            SOLID_ProfilesUIO();
            break;
        case 2:
            SOLIDU_FeaturesUIO();
            break;
        case 3:
            SOLIDU_UtilsUIO();
            break;
        case 4:
            SOLID_LocalFaceUIO();
            break;
        default:
            EVT_NotImplementedYet();
            break;
        }
        // Comes after the tool returns and before NewOption is tested, so the loop condition sees
        // the state this call leaves.
        if (solids_popup) solids_popup->CheckNewOption();
        // An injected script that ran dry is a user who chose nothing more.
        if (SYS_EventSource() && SYS_EventSource()->Exhausted()) break;
    } while (!NewOption && !Quitting);
}
