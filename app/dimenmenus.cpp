// The dimension palette, the dimension defaults and their "DefaultDim" keys, the Dimension menu
// and its sub-menus with their check marks, the units refresh and the tools' quick-bar fields.
#include "app/dimenmenus.h"

#include "app/dimentools.h"
#include "interaction/dialogs/dimstddlg.h"

#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/dimensions/dimenunits.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/menuids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/arrowsizedlg.h"
#include "interaction/dialogs/delayermgr.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/penuio.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/dcmregen.h"
#include "model/annotations/dcmsolve.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/draftpalettes.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/text.h"
#include "model/annotations/textfontmenu.h"
#include "model/annotations/varrelations.h"
#include "model/curves/curve.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/modeless.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/dimenformat.h"
#include "model/dimensions/dimenstandards.h"
#include "model/dimensions/ndimballoon.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistmodify.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"
#include "tools/annotations/texttools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// The angular defaults live outside gDimenData, whose dimNumDecimals, toleranceType and
// tolNumDecimals serve the linear defaults. DIMEN_RefreshMenus puts these three into a record of
// their own when nothing angular is selected, so that dimen_SetMenu can mark both sets of menus in
// one call.
short gAngularNumDec = 0, gAngularTextTolType = 0, gDimAngularTol = 0;
char gDimenStr[256] = "#";
char gAngDimStr[256] = "#";
char gOrdinateStr[30] = "#";
char gBalloonStrA[30] = "A", gBalloonStrB[30] = "B";
char gDatumTargetStrA[30] = "\xAF", gDatumTargetStrB[30] = "B";
double gBalloonWidth = 0.5;
double gCenterMarkOverlap = 1.5;

namespace {

constexpr const char kSection[] = "DefaultDim";
constexpr short kAngular = 83;
constexpr short kLength = 105;
// The metric state the size labels show; -1 until the first call of a run.
int gSizeLabelsMetric = -1;

// label and help are string ids, turned into text with SS_Text when BuildPalette adds the item;
// name is passed on as it is written here. The order of the rows is the order of the palette's
// options.
struct PaletteItem {
    short picture;
    unsigned label, help;
    const char* name;
};
// Items 5 to 8: the tool tips of 5 and 6 are 496 and 494.
constexpr PaletteItem kPalette[14] = {
    {224, 3305, 3306, "Smart Dimension"}, {1200, 487, 488, "Horizontal"},
    {1201, 489, 490, "Vertical"},         {1202, 491, 492, "Oblique"},
    {1127, 3295, 3296, "Ordinates"},      {1208, 493, 496, "Radial in"},
    {1209, 495, 494, "Radial Out"},       {1210, 497, 498, "Diameter Out"},
    {1211, 499, 500, "Diameter In"},      {1206, 501, 502, "Angular"},
    {1205, 503, 504, "CenterMark"},       {550, 505, 506, "Balloon"},
    {295, 4597, 4598, "Length"},          {225, 3307, 3308, "GDT Callout"},
};

// Cuts what does not fit and ends the result with a zero: a 30-byte buffer keeps 29 characters. A
// null source gives an empty string. The source must not lie inside the target, since snprintf
// does not allow overlap.
void CopyText(char* to, size_t size, const char* from) {
    std::snprintf(to, size, "%s", from ? from : "");
}

// Must pass before an entity is cast to DimenClass. Null, deleted entities and other types fail,
// and so does ENT_OLDDIMEN, which only DIMEN_SelUpdate counts as a dimension.
bool IsDim(EntData* e) {
    return e && !e->m_flags.deleted && e->m_flags.type == ENT_DIMEN;
}
// IsSubType(255) serves as a getter here: its result is the sub-type itself, which is then
// compared. The same call is used that way in ChangeOne and DIMEN_UnitsRefresh.
bool IsAngular(DimenClass* d) {
    return d->m_flags.IsSubType(255) == kAngular;
}

// Calls fn for the selected dimensions that also pass CheckFlags. fn runs in the middle of the
// walk, so it must not add or remove entities or change the selection; the callers only edit,
// regenerate and redraw the dimension they are given.
template <typename Fn> void ForSelectedDims(Fn fn) {
    // A drawing or a selection that holds no dimension needs no walk.
    if (!thelist || !thelist->MayHold(ENT_DIMEN) || !ENTSEL_CensusMayHold(ENT_DIMEN)) return;
    // A null census means that there is none to use, not that nothing is selected, so the whole
    // drawing list is walked instead. Both walks must apply the same tests, or a menu pick would
    // act on different dimensions depending on the path.
    if (auto const* census = ENTSEL_CensusSelected()) {
        for (EntData* e : *census)
            if (IsDim(e) && e->m_flags.selected && e->CheckFlags()) fn(static_cast<DimenClass*>(e));
        return;
    }
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (IsDim(e) && e->m_flags.selected && e->CheckFlags()) fn(static_cast<DimenClass*>(e));
    }
}

// Builds the 14-item palette and hangs it under item 8 of the tools menu when it can. Without
// memory there is simply no palette; when Create fails, the object is deleted here.
void BuildPalette() {
    auto* p = new (std::nothrow)
        PopUpClass(2, static_cast<EPopUpKind>(6), TOOLTYPE_STANDARD, 1, 100, 100);
    if (!p) return;
    p->SetGeometry1D(MONO_ROW, 30, 24);
    PopUpClass* parent = nullptr;
    // The palette is attached only if the tools menu exists, has more than 8 items and has no
    // child at 8 yet (-1). Otherwise it is still created, but stands alone and leaves the parent's
    // existing child in place.
    const bool attached = POPUP_GetPopup(kToolsMenu, &parent) && 8 < parent->GetNumItems() &&
                          parent->GetChildID(8) == -1;
    if (attached) p->SetMenuHierarchy(kToolsMenu, 8, 8);
    for (PaletteItem const& it : kPalette)
        p->AddItemPict(it.picture, SS_Text(it.label), SS_Text(it.help), it.name);
    p->SetName(SS_Text(kStr486_Dimension));
    p->SetKeyName("Dimen:");
    if (!p->Create(0)) {
        // The parent's entry is cleared before the palette is deleted, so that the tools menu does
        // not keep referring to a palette that no longer exists.
        if (attached) parent->ClearChild(8);
        delete p;
    }
}

// The values a hostile file could bring keep the built-in default.
template <typename T> void InRange(T& field, int read, int lo, int hi) {
    // Both ends belong to the range. The test is made on the int before the cast narrows it: for a
    // one-byte field, 300 is refused instead of being stored as 44. A refused value leaves the
    // field as it was, which is why callers pass the current field as the fallback of the read.
    if (read >= lo && read <= hi) field = static_cast<T>(read);
}

// Brings a remembered option that has left its range back to 0. Balloon option 8 is kept while 9
// becomes 0. DimBalloonLoadQBar and QBModifyBalloonDim choose their field layout from
// LastBalloonOption.
void ClampToolOptions() {
    if (LastGDTSelect > 2) LastGDTSelect = 0;
    if (LastBalloonOption < 0 || LastBalloonOption > 8) LastBalloonOption = 0;
    if (LastOrdOption < 0 || LastOrdOption > 1) LastOrdOption = 0;
}

} // namespace

// Works in layers: built-in texts and sizes, then standard 1, then the keys of the file, then the
// figures that depend on the units. A later layer overrides an earlier one, so moving a step
// changes which value wins. ChangeDefault writes the keys read here, and the two must agree on
// names and ranges.
void DIMEN_LoadDefaults() {
    CopyText(gDimenStr, sizeof gDimenStr, "#");
    CopyText(gAngDimStr, sizeof gAngDimStr, "#");
    std::snprintf(gRadDimStr, sizeof gRadDimStr, "R #");
    std::snprintf(gDiaDimStr, sizeof gDiaDimStr, "\xAF#");
    CopyText(gOrdinateStr, sizeof gOrdinateStr, "#");
    CopyText(gBalloonStrA, sizeof gBalloonStrA, "A");
    CopyText(gBalloonStrB, sizeof gBalloonStrB, "B");
    CopyText(gDatumTargetStrA, sizeof gDatumTargetStrA, "\xAF");
    CopyText(gDatumTargetStrB, sizeof gDatumTargetStrB, "B");
    gBalloonWidth = 0.5;
    gCenterMarkOverlap = 1.5;
    DIMEN_InitDimenStruct(&gDimenData, 3);
    DIMEN_StandardInitData(&gDimenData, 1, 0);
    // The angular defaults are copied while the record still holds the values of the standard.
    // After the file has been read these fields may carry the linear settings, and copying then
    // would give those to angular dimensions.
    gAngularNumDec = gDimenData.dimNumDecimals;
    gAngularTextTolType = gDimenData.toleranceType;
    gDimAngularTol = gDimenData.tolNumDecimals;
    gDimenData.displayUnits = UNIT_GetDefUnits();
    if (layerlist) {
        const unsigned short id = layerlist->FindByNameUser("Dimension", 1, 0xFFFF);
        layerlist->SetDimLayer(id);
    }
    {
        // Opened with false here, where keys are only read, and with true in the functions that
        // write keys. The block ends the object's life before the unit-dependent steps below.
        IniFile ini(FILE_BuildIniFile(2, 0), false);
        unsigned char r = 0, g = 0, b = 0;
        if (globals) {
            // Without a DimColor key the dimensions take the line colour that is current at load
            // time.
            if (ini.GetRGB(kSection, "DimColor", &r, &g, &b))
                globals->DimensionColor(RGB8{r, g, b});
            else
                globals->DimensionColor(globals->LineColor());
        }
        char name[65] = {};
        // defaulted comes back true when the key is absent and the fallback was used. The empty
        // name is then ignored and the record keeps the font or standard it already has.
        bool defaulted = true;
        ini.GetStr(kSection, "DimFontType", "", name, sizeof name, &defaulted);
        if (!defaulted) gDimenData.fontId = TEXT_GetFontID(name);
        // The named standard is applied before the height, placement, precision, tolerance and
        // arrow keys, so that a setting changed after the standard was chosen still wins. A name
        // that is not in gDimStdDefs is passed over and the record stays on standard 1.
        ini.GetStr(kSection, "DimStandard", "", name, sizeof name, &defaulted);
        if (!defaulted && gDimStdDefs)
            if (DimStdDefItem const* std = gDimStdDefs->Data(name))
                DIMEN_StandardInitData(&gDimenData, std->stdData.dimStandard, 1);
        const double height = ini.GetDFLOAT(kSection, "DimFontHeight", gDimenData.textHeight);
        // NaN fails the comparison with 0 and infinity fails isfinite, so only a usable height
        // replaces the one in the record. The arrow sizes below are tested the same way.
        if (height > 0 && std::isfinite(height)) gDimenData.textHeight = height;
        // Only the low byte of the key counts: 0x0102 is taken as placement 2, while 5 falls
        // outside 1 to 4 and is ignored.
        InRange(gDimenData.textPlacement,
                ini.GetUINT16(kSection, "DimTextPlacement", gDimenData.textPlacement) & 0xFF, 1, 4);
        if (globals) {
            const float w = ini.GetSFLOAT(kSection, "DimWeight", globals->m_dimPen.GetWidth());
            // Zero and negative widths are accepted on purpose: WeightOf stores the weights of
            // items 1 to 8 as negative numbers, so a test for above 0 would lose them on the next
            // load.
            if (std::isfinite(w)) globals->m_dimPen.SetWidth(w);
        }
        // Three style bits are kept, the ones that items 2, 3 and 4 of the text style menu show.
        gDimenData.fontStyle = static_cast<uint8_t>(
            ini.GetINT16(kSection, "DimFontStyle", gDimenData.fontStyle) & 0x07);
        InRange(gDimenData.dimNumDecimals,
                ini.GetUINT16(kSection, "DimLinearNumDec", gDimenData.dimNumDecimals), 0, 6);
        InRange(gDimenData.toleranceType,
                ini.GetUINT16(kSection, "DimLinearTextTol", gDimenData.toleranceType), 1, 13);
        InRange(gDimenData.tolNumDecimals,
                ini.GetUINT16(kSection, "DimLinearTol", gDimenData.tolNumDecimals), 0, 5);
        InRange(gAngularNumDec, ini.GetUINT16(kSection, "DimAngularNumDec", gAngularNumDec), 0, 6);
        InRange(gAngularTextTolType,
                ini.GetUINT16(kSection, "DimAngularTextTol", gAngularTextTolType), 1, 13);
        InRange(gDimenData.arrowType, ini.GetUINT16(kSection, "DimArrowType", gDimenData.arrowType),
                1, 11);
        const double al = ini.GetDFLOAT(kSection, "DimArrowLength", gDimenData.arrowWidth);
        // The record's arrowWidth holds the length of the arrow and arrowHeight its width, as the
        // two pen setters further down show. Keep the crossing in mind whenever one is copied to
        // the other.
        if (al > 0 && std::isfinite(al)) gDimenData.arrowWidth = al;
        const double ah = ini.GetDFLOAT(kSection, "DimArrowHeight", gDimenData.arrowHeight);
        if (ah > 0 && std::isfinite(ah)) gDimenData.arrowHeight = ah;
        gDimenData.witnessStart = ini.GetBool(kSection, "DimWitnessStart", gDimenData.witnessStart);
        gDimenData.witnessEnd = ini.GetBool(kSection, "DimWitnessEnd", gDimenData.witnessEnd);
    }
    // The pen holds its own copy of the arrow size, and ArrowSizes starts from the pen when
    // nothing is selected. It is therefore brought into step once the keys have been read.
    if (globals) {
        globals->m_dimPen.SetArrowLength(static_cast<float>(gDimenData.arrowWidth));
        globals->m_dimPen.SetArrowWidth(static_cast<float>(gDimenData.arrowHeight));
    }
    DIMEN_UnitsChange();
    const short unit = UNIT_GetDefUnits();
    // Units 4 and 5 replace the built-in 0.5 and 1.5 by round figures of their own: 10 for unit 4
    // and 1 for unit 5, converted from that unit. The tolerances follow the same pattern with 0.01
    // and 0.001. Other units keep what was set before.
    if (unit == 4 || unit == 5) {
        gBalloonWidth = gCenterMarkOverlap = UNIT_ConvertFrom(unit == 4 ? 10.0 : 1.0, unit);
        gDimenData.tolUpper = gDimenData.tolLower =
            UNIT_ConvertFrom(unit == 4 ? 0.01 : 0.001, unit);
    }
    gDimenData.legacySectionStyle = 0;
    ClampToolOptions();
}

// The standards must exist before DIMEN_LoadDefaults, which looks the DimStandard name up in them.
// If they cannot be allocated the pointer stays null, and the code that uses them tests for that.
// Setting the label state to -1 makes the next SetDimTextHeightMenuItems write its labels whatever
// the units are.
void DIMEN_StartUp() {
    gSizeLabelsMetric = -1;
    if (!gDimStdDefs) gDimStdDefs = new (std::nothrow) DimStdDefs();
    BuildPalette();
    DIMEN_LoadDefaults();
}

// The pointer is set to null after the delete, so the null tests elsewhere hold and a later
// DIMEN_StartUp makes a new set.
void DIMEN_ShutDown() {
    delete gDimStdDefs;
    gDimStdDefs = nullptr;
}

// ---- The menus

namespace {

// These two carry the answer of the colour and weight dialogs from DimMenuChange to ItemColorToRGB
// (item 10) and WeightOf (item 15). They must be filled before ChangeOne or ChangeDefault runs for
// those items.
RGB8 gPickedColor{0, 0, 0};
float gPickedWeight = 1;
// Position is the menu item less one, value is the index in rgbTable. It is used both ways:
// ItemColorToRGB turns item 4 into entry 8, and dimen_SetMenu turns entry 8 back into a mark on
// item 4.
constexpr int kColorEntries[8] = {0, 1, 2, 8, 4, 5, 3, 7};
// The value of the standards menu's "no standard" item; the standards that fit before the last
// item number of the menu.
constexpr unsigned kNoStandardValue = 9999;
constexpr long kMaxStandardItems = 253;

// Items 1 to 8 go through the table, item 10 returns the colour picked in the dialog, and any
// other item falls back to entry 0. Without a colour table the answer for the table items is
// black.
RGB8 ItemColorToRGB(short item) {
    short ok = 0;
    const int32_t entry = item >= 1 && item <= 8 ? kColorEntries[item - 1] : 0;
    if (item == 10) return gPickedColor;
    return rgbTable ? rgbTable->IndexToRGB(entry, &ok) : RGB8{0, 0, 0};
}

// The sign of the result tells two kinds of width apart. Items 1 to 8 give a negative number, the
// weight of the pen menu; items 10 to 13 give the positive widths 1 to 4, so item 12 gives 3.
// dimen_SetMenu relies on the same sign to find the item again.
float WeightOf(short value) {
    if (value >= 1 && value <= 8) return -std::abs(PEN_PenMenuGetWt(value));
    if (value >= 10 && value <= 13) return static_cast<float>(value - 9);
    if (value == 15) return gPickedWeight;
    return 1;
}

// Tolerances kept meaningful when the linear tolerance type changes.
void NormaliseTolerances(DimenStruct& r, int to) {
    // Type 4 keeps the lower tolerance without its minus sign, while the other types store it
    // signed. Going from type 2 to 4 turns a lower value of -0.001 into 0.001. The record must
    // still hold the old type when this runs, so callers assign toleranceType afterwards.
    double& u = r.tolUpper;
    double& l = r.tolLower;
    const int from = r.toleranceType;
    if (to == 4) {
        if (from == 3) {
            u = std::abs(u), l = std::abs(l);
        } else if (from == 5 || from == 6) {
            // From types 5 and 6 the sign is turned only if the pair lies on both sides of zero:
            // 0.005 and -0.002 become 0.005 and 0.002, whereas 0.005 and 0.002 stay as they are.
            if (u >= 0 && l <= 0) l = -l;
        } else if (from != 4) {
            l = -l;
        }
    } else if (from == 4) {
        if (to == 3) {
            // Type 3 gets a positive upper and a negative lower value whatever signs were stored,
            // so 0.002 and 0.001 become 0.002 and -0.001.
            u = std::abs(u), l = -std::abs(l);
        } else if (u >= 0 && l >= 0) {
            // Leaving type 4 for another type restores the minus sign only when neither value is
            // negative. A pair that already carries a sign is left alone.
            l = -l;
        }
    }
}

// Edits one dimension and nothing else: DimMenuChange has saved it for undo and erased it before
// the call, and regenerates and redraws it after. A menu that does not suit the sub-type, such as
// the linear menu on an angular dimension, leaves it unchanged, so a mixed selection can be passed
// through as it is.
void ChangeOne(DimenClass* d, short menu, short value) {
    DimenStruct& r = d->dimData;
    const bool angular = IsAngular(d);
    switch (menu) {
    case kDimArrowheadsMenu:
        r.arrowType = static_cast<uint16_t>(value);
        break;
    case kDimTextPlacementMenu:
        r.textPlacement = static_cast<uint8_t>(value);
        break;
    case kDimColorMenu:
        d->m_flags.pen.SetRGB(ItemColorToRGB(value));
        break;
    case kDimLinearMenu:
        if (angular) break;
        // One menu carries two kinds of choice. Items 1 to 7 mean 0 to 6 decimals, and from 8 on
        // the value less 8 is a tolerance type: item 3 gives 2 decimals, item 12 gives type 4.
        if (value >= 1 && value <= 7) {
            r.dimNumDecimals = static_cast<int16_t>(value - 1);
        } else if (value >= 8) {
            NormaliseTolerances(r, value - 8);
            const unsigned char sub = d->m_flags.IsSubType(255);
            if (sub != 99 && sub != 100 && sub != 101 && sub != 106)
                r.toleranceType = static_cast<int16_t>(value - 8);
        }
        break;
    case kDimLinearToleranceMenu:
        if (!angular) r.tolNumDecimals = static_cast<int16_t>(value - 1);
        break;
    case kDimFontMenu:
        d->SetFont(TEXT_MenuIdToFontType(value));
        break;
    case kDimTextStyleMenu:
        d->SetStyle(TEXT_SetStyleBits(value, r.fontStyle));
        break;
    case kDimWitnessLinesMenu:
        // Each dimension flips its own state instead of taking a common one, so a selection with
        // one line shown and one hidden has them exchanged afterwards.
        if (value == 1)
            r.witnessStart = !r.witnessStart;
        else
            r.witnessEnd = !r.witnessEnd;
        break;
    case kDimStandardsMenu: {
        // Applying a standard rewrites the record. The first offset and the tolerance type belong
        // to this dimension rather than to the standard, so they are saved before the call and put
        // back after it.
        const double offset = d->FirstOffset(1);
        const int16_t tol = r.toleranceType;
        DIMEN_StandardInitData(&r, static_cast<unsigned short>(value), 0);
        // The entity's own flag follows the standard's scale-with-text bit.
        d->SetScaleWithText(r.dimFlags & kDimFlagScaleWithText ? 1 : 0);
        d->FirstOffset(offset, 1);
        r.toleranceType = tol;
        break;
    }
    case kDimWeightMenu:
        d->m_flags.pen.SetWidth(WeightOf(value));
        break;
    case kDimAngularMenu:
        if (!angular) break;
        // The angular menu has one precision item fewer than the linear one, so its split lies
        // elsewhere: items 1 to 6 mean 0 to 5 decimals and from 7 on the value less 7 is the
        // tolerance type, so that item 8 gives type 1.
        if (value >= 1 && value <= 6)
            r.dimNumDecimals = static_cast<int16_t>(value - 1);
        else if (value >= 7)
            r.toleranceType = static_cast<int16_t>(value - 7);
        break;
    case 196:
        if (angular) r.tolNumDecimals = static_cast<int16_t>(value - 1);
        break;
    default:
        break;
    }
}

// Counterpart of ChangeOne for when nothing is selected: the choice goes into the defaults, and
// for the menus that have a key it is written under the name that DIMEN_LoadDefaults reads. A new
// key needs both ends.
void ChangeDefault(short menu, short value) {
    IniFile ini(FILE_BuildIniFile(2, 0), true);
    DimenStruct& r = gDimenData;
    switch (menu) {
    case kDimArrowheadsMenu:
        r.arrowType = static_cast<uint16_t>(value);
        ini.PutUINT16(kSection, "DimArrowType", r.arrowType);
        break;
    case kDimTextPlacementMenu:
        r.textPlacement = static_cast<uint8_t>(value);
        ini.PutUINT16(kSection, "DimTextPlacement", r.textPlacement);
        break;
    case kDimColorMenu:
        if (globals) {
            const RGB8 c = ItemColorToRGB(value);
            globals->DimensionColor(c);
            ini.PutRGB(kSection, "DimColor", c.red, c.green, c.blue);
        }
        break;
    case kDimLinearMenu:
        if (value >= 1 && value <= 7) {
            r.dimNumDecimals = static_cast<int16_t>(value - 1);
            ini.PutUINT16(kSection, "DimLinearNumDec", static_cast<unsigned short>(value - 1));
        } else if (value >= 8) {
            r.toleranceType = static_cast<int16_t>(value - 8);
            // The lower tolerance restarts at 0.001 with the sign the type expects: positive for
            // type 4, negative for the others. Unlike NormaliseTolerances on an existing
            // dimension, this does not keep the former amount.
            r.tolLower = r.toleranceType == 4 ? 0.001 : -0.001;
            ini.PutUINT16(kSection, "DimLinearTextTol", static_cast<unsigned short>(value - 8));
        }
        break;
    case kDimLinearToleranceMenu:
        r.tolNumDecimals = static_cast<int16_t>(value - 1);
        ini.PutUINT16(kSection, "DimLinearTol", static_cast<unsigned short>(value - 1));
        break;
    case kDimFontMenu: {
        r.fontId = TEXT_MenuIdToFontType(value);
        char name[65] = {};
        // The file holds the family name, not the id, because DIMEN_LoadDefaults finds the font
        // again with TEXT_GetFontID.
        TEXT_GetFamilyName(r.fontId, name, sizeof name);
        ini.PutStr(kSection, "DimFontType", name);
        break;
    }
    case kDimTextStyleMenu:
        r.fontStyle = TEXT_SetStyleBits(value, r.fontStyle);
        ini.PutINT16(kSection, "DimFontStyle", r.fontStyle);
        break;
    case kDimWitnessLinesMenu:
        if (value == 1) {
            r.witnessStart = !r.witnessStart;
            ini.PutBool(kSection, "DimWitnessStart", r.witnessStart != 0);
        } else {
            r.witnessEnd = !r.witnessEnd;
            ini.PutBool(kSection, "DimWitnessEnd", r.witnessEnd != 0);
        }
        break;
    case kDimStandardsMenu: {
        // Keeps out 9999, the value of the "no standard" item, which marks a state and names no
        // standard that could be applied.
        if (value > 9998) break;
        DIMEN_StandardInitData(&r, static_cast<unsigned short>(value), 0);
        DimStdDefItem const* std = gDimStdDefs ? gDimStdDefs->Data(value, nullptr) : nullptr;
        if (std) {
            // The single keys are removed before the standard's name is written. Left in place, an
            // older DimArrowType or DimLinearTol would override the newly chosen standard at the
            // next load.
            ini.PurgeSection(kSection);
            char label[65] = {};
            std->stdData.GetDimStdLabel(label, sizeof label);
            ini.PutStr(kSection, "DimStandard", label);
        }
        break;
    }
    case kDimWeightMenu:
        if (globals) {
            globals->m_dimPen.SetWidth(WeightOf(value));
            ini.PutSFLOAT(kSection, "DimWeight", globals->m_dimPen.GetWidth());
        }
        break;
    case kDimLayerMenu:
        // The layer menu built by menu_DimLayer has two live items: value 1 shows the current
        // layer and does nothing here, value 3 opens the chooser.
        if (value == 3) menu_DimLayer();
        break;
    case kDimAngularMenu:
        if (value >= 1 && value <= 6) {
            gAngularNumDec = static_cast<short>(value - 1);
            ini.PutUINT16(kSection, "DimAngularNumDec", static_cast<unsigned short>(value - 1));
        } else if (value >= 7) {
            gAngularTextTolType = static_cast<short>(value - 7);
            ini.PutUINT16(kSection, "DimAngularTextTol", static_cast<unsigned short>(value - 7));
        }
        break;
    case 196:
        gDimAngularTol = static_cast<short>(value - 1);
        break;
    default:
        break;
    }
}

} // namespace

// Returns the first selected dimension that is not angular, or the first angular one if there is
// no other. angularOut receives the first angular one in either case, or null. Result and
// angularOut are therefore the same dimension only when the selection holds no other kind, which
// DIMEN_RefreshMenus uses to switch the linear menus off.
DimenClass* dimen_FindFirstSelectedDimEnt(DimenClass** angularOut) {
    DimenClass* first = nullptr;
    DimenClass* angular = nullptr;
    ForSelectedDims([&](DimenClass* d) {
        if (IsAngular(d)) {
            if (!angular) angular = d;
        } else if (!first) {
            first = d;
        }
    });
    if (angularOut) *angularOut = angular;
    return first ? first : angular;
}

// Entry for a choice that changes a property: it asks for a free colour or weight where needed,
// then edits the selected dimensions or the defaults. The dialogs come first, so cancelling one
// returns before an undo command has been opened or anything has been erased.
void DimMenuChange(short menu, short value) {
    if (menu == kDimColorMenu && value == 10) {
        DimenClass* first = dimen_FindFirstSelectedDimEnt(nullptr);
        // The dialog opens on the colour of the first selected dimension, or on the default colour
        // when there is none. The weight dialog below starts in the same way.
        gPickedColor = first ? first->m_flags.pen.GetRGB()
                             : (globals ? globals->DimensionColor() : RGB8{0, 0, 0});
        short index = 0;
        if (!G2D_PickColor(&index, &gPickedColor, 0, 1)) return;
    }
    if (menu == kDimWeightMenu && value == 15) {
        DimenClass* first = dimen_FindFirstSelectedDimEnt(nullptr);
        gPickedWeight =
            first ? first->m_flags.pen.GetWidth() : (globals ? globals->m_dimPen.GetWidth() : 1.0f);
        char symbol[16] = {};
        UNIT_GetSymbol(-1, 2, symbol, sizeof symbol, 0);
        if (!DLG_FontSize(&gPickedWeight, symbol, SS_Text(kStr478_DimensionLineWeight).c_str()))
            return;
    }
    // A count above 0 takes this branch even if no dimension is among the selected entities. The
    // defaults then stay as they are, because they change only when nothing is selected.
    if (ENTSEL_GetFlagCount(1) > 0) {
        ENTSEL_NotifySelect(1);
        // One list is opened around the whole loop, so that a single undo takes the change back
        // for all the selected dimensions.
        if (undo) undo->InitList(SS_Text(kStr477_ChangeDimensions).c_str(), 1);
        ForSelectedDims([&](DimenClass* d) {
            d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            // Erasing has to come before the edit, while the dimension still has the shape that is
            // on the screen. Undo data is saved before that, and the new shape is drawn only after
            // Regen has built it.
            d->DrawAllWindows(kDrawErase);
            ChangeOne(d, menu, value);
            d->Regen();
            d->DrawAllWindows(kDrawNormal);
        });
        if (undo) undo->CloseList();
        ENTSEL_NotifySelect(2);
    } else {
        ChangeDefault(menu, value);
    }
    if (menu == kDimFontMenu) {
        // The list of used fonts is refreshed before the two menus, which are updated after the
        // font change has reached the dimensions or the defaults.
        ENTU_UpdateUsedFonts();
        TEXT_UpdateFontMenu(144);
        TEXT_UpdateFontMenu(kDimFontMenu);
    }
}

// The current height, from the first selected dimension or from the defaults, is handed to
// TEXT_MenuItemToSize as the starting value, and a false result ends the call with nothing
// changed. As in DimMenuChange, the selection is edited in one undo command, while without a
// selection the default and its key are set.
void menu_DimTextHeight(short item) {
    DimenClass* first = dimen_FindFirstSelectedDimEnt(nullptr);
    float size = static_cast<float>(first ? first->TextHeight(0) : gDimenData.textHeight);
    if (!TEXT_MenuItemToSize(item, nullptr, &size)) return;
    // A typed size must be above 0.
    if (!(size > 0) || !std::isfinite(size)) {
        SYS_Beep(7);
        return;
    }
    if (ENTSEL_GetFlagCount(1) <= 0) {
        gDimenData.textHeight = size;
        IniFile ini(FILE_BuildIniFile(2, 0), true);
        ini.PutDFLOAT(kSection, "DimFontHeight", size);
        return;
    }
    if (undo) undo->InitList(SS_Text(kStr476_DimensionTextSize).c_str(), 1);
    ForSelectedDims([&](DimenClass* d) {
        d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        d->DrawAllWindows(kDrawErase);
        d->TextHeight(size, 0);
        d->Regen();
        d->DrawAllWindows(kDrawNormal);
    });
    if (undo) undo->CloseList();
}

namespace {

// Arrow sizes of the selection (sizes at its base scale, marked mixed where the selected
// dimensions differ) or of the defaults.
void ArrowSizes() {
    // A working copy of the pen carries the sizes into the dialog and back, so the real pen
    // changes only once the values have been accepted.
    pwLineFont work;
    if (globals) work = globals->m_dimPen;
    // The flags mean "mixed" here. They are cleared first, so that only differences found in this
    // selection can set them.
    work.ResetFlagArrowSize();
    const bool selection = ENTSEL_GetFlagCount(1) > 0;
    bool first = true;
    float firstLength = 0, firstWidth = 0;
    ForSelectedDims([&](DimenClass* d) {
        const double base = ENTU_GetBaseScale(d, nullptr);
        const auto l = static_cast<float>(d->dimData.arrowWidth * base);
        const auto w = static_cast<float>(d->dimData.arrowHeight * base);
        if (first) {
            work.SetArrowLength(l);
            work.SetArrowWidth(w);
            firstLength = l;
            firstWidth = w;
            first = false;
        }
        // Each dimension is compared with the first one. A difference sets flag 1 for the length
        // or flag 2 for the width, each on its own, so a selection may agree on one size and be
        // mixed in the other.
        if (l != firstLength) work.SetFlagArrowSize(1);
        if (w != firstWidth) work.SetFlagArrowSize(2);
    });
    // A cancelled dialog changes nothing and records nothing.
    if (!DLG_ArrowSize(&work, SS_Text(kStr480_Dimension).c_str())) return;
    const float length = work.GetArrowLength(), width = work.GetArrowWidth();
    // A flag still set after the dialog means that this size stays mixed: the dimensions then keep
    // their own values for it, while the other size can still be applied to all.
    const bool keepLengths = work.GetFlagArrowSize(1) != 0,
               keepWidths = work.GetFlagArrowSize(2) != 0;
    // The tests are written as "not above 0" so that NaN is refused as well. Both sizes must be
    // valid, or neither is applied.
    if (!(length > 0) || !(width > 0) || !std::isfinite(length) || !std::isfinite(width)) return;
    if (selection) {
        if (undo) undo->InitList(SS_Text(kStr479_ArrowSize).c_str(), 1);
        ForSelectedDims([&](DimenClass* d) {
            const double base = ENTU_GetBaseScale(d, nullptr);
            d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            d->DrawAllWindows(kDrawErase);
            // Undoes the scaling done for the dialog. With a base scale of 2, a stored 0.125 is
            // shown as 0.25, and a typed 0.5 is stored as 0.25. A scale of 0 or less cannot be
            // divided by, so the typed size is then stored directly.
            if (!keepLengths) d->dimData.arrowWidth = base > 0 ? length / base : length;
            if (!keepWidths) d->dimData.arrowHeight = base > 0 ? width / base : width;
            d->Regen();
            d->DrawAllWindows(kDrawNormal);
        });
        if (undo) undo->CloseList();
        return;
    }
    // The default size is held in the pen and in gDimenData. Both are set together, since the
    // dialog starts from the pen while the file keys are loaded into the record.
    if (globals) {
        globals->m_dimPen.SetArrowLength(length);
        globals->m_dimPen.SetArrowWidth(width);
    }
    gDimenData.arrowWidth = length;
    gDimenData.arrowHeight = width;
    IniFile ini(FILE_BuildIniFile(2, 0), true);
    ini.PutDFLOAT(kSection, "DimArrowLength", length);
    ini.PutDFLOAT(kSection, "DimArrowHeight", width);
}

// The standards dialog on a copy of the defaults or of the first selected dimension's record.
void DimensionStandards() {
    DimenClass* dim = dimen_FindFirstSelectedDimEnt(nullptr);
    DimenStruct record = dim ? dim->dimData : gDimenData;
    // The copy shares nothing the dimension owns.
    for (TextClass*& t : record.textPtr)
        t = nullptr;
    record.gdtData = nullptr;
    kvoDimensionStdDlgC dialog(record, 0, 1);
    if (!dialog.Manage() || !dim) return;
    dim->SetScaleWithText(dim->dimData.dimFlags & kDimFlagScaleWithText ? 1 : 0);
}

} // namespace

// Receives a menu pick as menu id and item value and sends it to the function that handles it.
// Picks that change a property or the text size end in DIMEN_SetMenus, so that the check marks
// show the new state; an unknown menu only beeps.
void DIMEN_PopUp(short menu, short value) {
    // A palette or the menu bar may hold the port: the picks act on the drawing.
    if (kvoDrawWindowClass* d = WINDOW_CurDrawWindow()) WINDOW_SetCurrentWindow(d->id, 0);
    if (menu == kDimensionMenu) {
        if (value == 1) DimensionStandards();
        if (value == 17) ArrowSizes();
        return;
    }
    // Value 255 of the font menu stands for no font in the list: it opens the font dialog on the
    // selection and has to be caught before the value is taken as a font item.
    if (menu == kDimFontMenu && value == 255) {
        DLG_SelectDimFont(gSelect);
        return;
    }
    const bool changes = menu == kDimArrowheadsMenu ||
                         (menu >= kDimTextPlacementMenu && menu <= kDimFontMenu) ||
                         menu == kDimTextStyleMenu || menu == kDimWitnessLinesMenu ||
                         (menu >= 184 && menu <= 186) || menu == kDimAngularMenu || menu == 196;
    if (changes) {
        DimMenuChange(menu, value);
    } else if (menu == kDimTextSizeMenu) {
        menu_DimTextHeight(value);
    } else {
        for (int i = 0; i < 4; ++i)
            SYS_Beep(7);
        return;
    }
    DIMEN_SetMenus();
}

namespace {

// Only sets a mark and never removes one: with on false the item is left as it is. Callers must
// clear the menu first, as dimen_SetMenu does with UnCheckAll.
void Check(short menu, short item, bool on = true) {
    if (menuBar && on) menuBar->CheckItem(menu, item, 1);
}

// Gives null when there is no menu bar or the bar has no such menu. Callers test the result before
// they use menuBar, so a non-null answer also proves that the bar exists.
kvoMenu* BarMenu(unsigned id) {
    return menuBar && menuBar->Menu() ? menuBar->Menu()->FindMenu(id) : nullptr;
}

// The standards menu's items carry the standard's id as their value, which need not be their
// position, so the mark goes by value.
void CheckStandard(unsigned value) {
    // The callback and Data1 are tested before the value, so an item of another kind whose second
    // value happens to match is not marked. Positions count from 1.
    kvoMenu* menu = BarMenu(kDimStandardsMenu);
    if (!menu) return;
    for (long p = 1; p <= menu->Records(); ++p)
        if (kvoMenuItem* it = menu->ItemAt(static_cast<int>(p)))
            if (it->CallbackFunction() == menu_action && it->Data1() == kDimStandardsMenu &&
                it->Data2() == value)
                it->SetChecked(1);
}

// Shows one state in all the dimension sub-menus. dim is null for the defaults, and the height is
// then taken from the linear record. Of the angular record only the two precisions and the
// tolerance type are read, so a record with just these fields filled is enough.
void dimen_SetMenu(DimenClass* dim, DimenStruct const& linear, DimenStruct const& angular,
                   pwLineFont const& pen, bool linearOn, bool angularOn) {
    if (!menuBar) return;
    // All marks are removed first because Check can only add them; a mark left from the previous
    // selection would otherwise stay beside the new one.
    for (unsigned m :
         {178u, 179u, 180u, 174u, 195u, 196u, 176u, 177u, 184u, 175u, 185u, 163u, 181u})
        menuBar->UnCheckAll(m);
    Check(kDimFontMenu, TEXT_FontTypeToMenuId(linear.fontId));
    const double height = dim ? dim->TextHeight(0) : linear.textHeight;
    short point = 0;
    const short drawing = TEXT_GetSizeItem(static_cast<float>(height), &point);
    if (point) {
        // A height can match a point size as well as a drawing size, and then both are marked.
        // Item 17 is left out once a point size has matched.
        Check(179, point);
        if (drawing != 17) Check(179, drawing);
    } else {
        Check(179, drawing);
    }
    // Item 1 stands for no style bit at all, while items 2 to 4 each follow a bit of their own:
    // style 3 marks items 2 and 3, style 0 marks item 1 alone.
    if (linear.fontStyle == 0) Check(180, 1);
    Check(180, 2, linear.fontStyle & 1);
    Check(180, 3, linear.fontStyle & 2);
    Check(180, 4, linear.fontStyle & 4);
    DLG_SelectDimFontUpdate(1, unsigned(TEXT_FontTypeToMenuId(linear.fontId)));
    DLG_SelectDimFontUpdate(2, unsigned(point));
    DLG_SelectDimFontUpdate(3, unsigned(linear.fontStyle & 3));
    if (linear.textPlacement >= 1 && linear.textPlacement <= 4) Check(174, linear.textPlacement);
    menuBar->EnableItem(kDimensionMenu, 5, angularOn);
    if (angular.dimNumDecimals >= 0 && angular.dimNumDecimals <= 5)
        Check(195, static_cast<short>(angular.dimNumDecimals + 1));
    // Pairs of tolerance type and menu item. The items do not follow the numbers of the types
    // (type 13 sits at item 10, between 2 and 5), so no simple offset will do. A type that is not
    // listed leaves these items unmarked.
    static constexpr int kAngularTolItems[][2] = {{1, 8},  {2, 9},  {13, 10}, {5, 11},
                                                  {6, 12}, {7, 13}, {8, 14}};
    for (auto const& t : kAngularTolItems)
        if (angular.toleranceType == t[0]) Check(195, static_cast<short>(t[1]));
    if (angular.tolNumDecimals >= 0 && angular.tolNumDecimals <= 5)
        Check(196, static_cast<short>(angular.tolNumDecimals + 1));
    menuBar->EnableItem(kDimensionMenu, 3, linearOn);
    menuBar->EnableItem(kDimensionMenu, 4, linearOn);
    if (linearOn) {
        // The precisions read as fractions for a fractional dimension, as decimals otherwise.
        if (kvoMenu* precision = BarMenu(kDimLinearMenu)) {
            // The items are deleted and built again before the marks below are set, since a mark
            // placed earlier would be lost with its item.
            menuBar->DeleteToEnd(kDimLinearMenu, 1);
            MBAR_SetLinear(precision, linear.toleranceType == 9 || linear.toleranceType == 10 ||
                                              linear.IsStackedFraction()
                                          ? 1
                                          : 0);
        }
        // Reverse of the split in ChangeOne: types 1 to 8 are items 9 to 16 and 0 to 6 decimals
        // are items 1 to 7. Type 4 therefore marks item 12.
        if (linear.toleranceType >= 1 && linear.toleranceType <= 8)
            Check(176, static_cast<short>(linear.toleranceType + 8));
        if (linear.dimNumDecimals >= 0 && linear.dimNumDecimals <= 6)
            Check(176, static_cast<short>(linear.dimNumDecimals + 1));
        if (linear.tolNumDecimals >= 0 && linear.tolNumDecimals <= 5)
            Check(177, static_cast<short>(linear.tolNumDecimals + 1));
    }
    // The first standard that compares equal to the record gets the mark and ends the search. Once
    // a setting has been changed so that no standard matches, the "no standard" item is marked
    // instead.
    unsigned standard = kNoStandardValue;
    if (gDimStdDefs)
        for (long i = 0; i < gDimStdDefs->Qty() && standard == kNoStandardValue; ++i)
            if (DimStdDefItem const* s = gDimStdDefs->Data(i))
                if (DIMEN_StandardCompare(s->stdData, linear)) standard = s->stdData.dimStandard;
    CheckStandard(standard);
    // A colour that the table does not hold gives -1, which equals none of the eight entries, so
    // the mark stays on item 10, the freely picked colour.
    const int32_t colour = rgbTable ? rgbTable->RGBToIndex(pen.GetRGB(), -1, 0) : -1;
    short colourItem = 10;
    for (short i = 0; i < 8; ++i)
        if (colour == kColorEntries[i]) colourItem = static_cast<short>(i + 1);
    Check(175, colourItem);
    const float width = pen.GetWidth();
    // The sign chooses the group of items, as WeightOf set it. A width of 3 marks item 12, a width
    // of 2.5 matches nothing and leaves the mark on item 15, the typed weight.
    short weightItem = 15;
    if (width <= 0) {
        for (short i = 1; i <= 8 && weightItem == 15; ++i)
            if (PEN_PenMenuItemIsWt(i, -width)) weightItem = i;
    } else {
        for (short i = 1; i <= 4 && weightItem == 15; ++i)
            if (std::abs(width - i) < 1e-6) weightItem = static_cast<short>(9 + i);
    }
    Check(185, weightItem);
    if (linear.arrowType >= 1 && linear.arrowType <= 11) Check(163, linear.arrowType);
    Check(181, 1, linear.witnessStart);
    Check(181, 2, linear.witnessEnd);
}

} // namespace

// Empties the standards menu and fills it from gDimStdDefs. New items have no mark, so
// DIMEN_RefreshMenus calls this before dimen_SetMenu, which then marks the matching standard.
void DIMEN_LoadUserStdMenu() {
    kvoMenu* menu = BarMenu(kDimStandardsMenu);
    if (!menu) return;
    menuBar->DeleteToEnd(kDimStandardsMenu, 1);
    // Item ids are the menu number times 256 plus the item number. The cap of 253 keeps the
    // standards clear of number 255, which the last item uses, and keeps the ids from running into
    // the next menu's.
    const long count = gDimStdDefs ? std::min<long>(gDimStdDefs->Qty(), kMaxStandardItems) : 0;
    for (long i = 0; i < count; ++i) {
        DimStdDefItem const* s = gDimStdDefs->Data(i);
        if (!s) continue;
        char label[65] = {};
        s->stdData.GetDimStdLabel(label, sizeof label);
        menu->AddItem(new kvoMenuItem(label,
                                      kDimStandardsMenu * 256u + static_cast<unsigned>(i + 1), 0, 0,
                                      menu_action, kDimStandardsMenu, s->stdData.dimStandard));
    }
    menu->AddSeparatorItem();
    // The last item number of the menu: the value 9999 itself would give a command of another
    // menu.
    auto* none =
        new kvoMenuItem(SS_Text(kStr3736_NoStandard).c_str(), kDimStandardsMenu * 256u + 255u, 0, 0,
                        menu_action, kDimStandardsMenu, kNoStandardValue);
    menu->AddItem(none);
    // Greyed because the item only displays a state: it can be marked when no standard fits, but
    // it cannot be picked.
    none->SetEnabled(0);
}

// Asks for the dimension layer and then rebuilds the layer menu as the checked name of the current
// layer, a separator and the chooser item. That last item carries the value 3, which leads back
// here through ChangeDefault. Cancelling leaves layer and menu as they were.
void menu_DimLayer() {
    if (!layerlist) return;
    unsigned short layer = layerlist->GetDimLayer();
    if (!DLG_LayerChange(SS_Text(kStr482_DimensionLayer).c_str(), &layer)) return;
    layerlist->SetDimLayer(layer);
    DELayerMgr_UpdatePage(1);
    kvoMenu* menu = BarMenu(kDimLayerMenu);
    if (!menu) return;
    menuBar->DeleteToEnd(kDimLayerMenu, 1);
    char name[256] = {};
    layerlist->GetName(layer, name, sizeof name);
    auto* current =
        new kvoMenuItem(name, kDimLayerMenu * 256u + 1u, 0, 0, menu_action, kDimLayerMenu, 1);
    menu->AddItem(current);
    current->SetChecked(1);
    menu->AddSeparatorItem();
    menu->AddItem(new kvoMenuItem(SS_Text(kStr5694_ChooseLayer).c_str(), kDimLayerMenu * 256u + 3u,
                                  0, 0, menu_action, kDimLayerMenu, 3));
}

// Enables the Dimension menu when nothing is selected, since a pick then sets the defaults, or
// when at least one usable dimension is selected. A selection made only of other entities greys
// it.
void DIMEN_SelUpdate() {
    kvoMenu* dims = BarMenu(kDimensionMenu);
    if (!dims) return;
    bool on = ENTSEL_GetFlagCount(0) == 0;
    // The kind first: a drawing's worth of selected lines need no visibility check.
    auto selectedDim = [](EntData const* e) {
        return e && !e->m_flags.deleted && e->m_flags.selected &&
               (e->m_flags.type == ENT_DIMEN || e->m_flags.type == ENT_OLDDIMEN) && e->CheckFlags();
    };
    const bool mayHold = thelist &&
                         (thelist->MayHold(ENT_DIMEN) || thelist->MayHold(ENT_OLDDIMEN)) &&
                         (ENTSEL_CensusMayHold(ENT_DIMEN) || ENTSEL_CensusMayHold(ENT_OLDDIMEN));
    // The quick test of the kinds saves the walk when no dimension can be among the selected. Both
    // searches stop at the first hit, because one dimension is enough.
    if (!on && mayHold) {
        if (auto const* census = ENTSEL_CensusSelected())
            on = std::any_of(census->begin(), census->end(), selectedDim);
        else
            for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el && !on;
                 el = el->Next())
                on = selectedDim(el->Data());
    }
    // The platform greys items, not a whole menu of the bar: every item follows, except the
    // linear and angular sub-menus, whose state the check marks set when the menu is on.
    for (int p = 1; p <= dims->Records(); ++p) {
        // With the menu on, items 3 to 5 keep the state that dimen_SetMenu gave them, so this has
        // to run after it. With the menu off they are greyed like the rest.
        if (on && (p == 3 || p == 4 || p == 5)) continue;
        if (kvoMenuItem* it = dims->ItemAt(p)) {
            if (!dynamic_cast<kvoSeparatorItem*>(it)) it->SetEnabled(on ? 1 : 0);
        } else {
            dims->SetEnabled(p, on ? 1 : 0);
        }
    }
}

// Brings the whole menu into line with the selection, or with the defaults when no dimension is
// selected. The order matters: the standards are rebuilt, the marks are set, and the enabling of
// the items comes last.
void DIMEN_RefreshMenus() {
    DimenStruct angular;
    angular.dimNumDecimals = gAngularNumDec;
    angular.toleranceType = gAngularTextTolType;
    angular.tolNumDecimals = gDimAngularTol;
    DIMEN_LoadUserStdMenu();
    DimenClass* angularDim = nullptr;
    DimenClass* first = dimen_FindFirstSelectedDimEnt(&angularDim);
    if (!first) {
        pwLineFont pen = globals ? globals->m_dimPen : pwLineFont();
        dimen_SetMenu(nullptr, gDimenData, angular, pen, true, true);
        DIMEN_SelUpdate();
        return;
    }
    if (angularDim) {
        angular.dimNumDecimals = angularDim->dimData.dimNumDecimals;
        angular.toleranceType = angularDim->dimData.toleranceType;
        angular.tolNumDecimals = angularDim->dimData.tolNumDecimals;
    }
    // The linear menus go off only when the selected dimensions are all angular, as first and
    // angularDim are then the same. With a linear and an angular dimension selected both groups
    // are on, each showing its own dimension.
    dimen_SetMenu(first, first->dimData, angular, first->m_flags.pen, first != angularDim,
                  angularDim != nullptr);
    DIMEN_SelUpdate();
}

// The labels are rewritten only when the units change between metric and not metric. The new state
// is recorded after the test for the menu bar, so a call made before the bar exists does not count
// and the labels are still written later.
void SetDimTextHeightMenuItems() {
    int& lastMetric = gSizeLabelsMetric;
    const int metric = UNIT_IsMetric(UNIT_GetDefUnits()) ? 1 : 0;
    if (metric == lastMetric || !menuBar) return;
    lastMetric = metric;
    static constexpr const char* kMetric[5] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
    for (short i = 0; i < 5; ++i)
        menuBar->SetString(kDimTextSizeMenu, static_cast<short>(11 + i),
                           metric ? kMetric[i]
                                  : SS_Text(kStr1938_Size1 + static_cast<unsigned>(i)).c_str());
}

// Moves the drawing's dimensions to the current units. Sketch dimensions are passed over here and
// taken by DIMEN_FileUnits, which tests the same flag the other way round; angular ones are
// skipped by both. Dimensions already in these units are not regenerated.
void DIMEN_UnitsRefresh() {
    SetDimTextHeightMenuItems();
    PEN_SetWeightMenuItems(kDimWeightMenu, 1, -1);
    const short units = UNIT_GetDefUnits();
    if (thelist) {
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!IsDim(e)) continue;
            auto* d = static_cast<DimenClass*>(e);
            if ((d->dimData.dimFlags & kDimFlagSketch) || IsAngular(d)) continue;
            if (d->dimData.displayUnits == units) continue;
            const bool visible = d->CheckFlags();
            if (visible) d->DrawAllWindows(kDrawErase);
            d->dimData.displayUnits = units;
            // Regenerated from its own points: its parents are where they were.
            SmartStruct* links = d->m_links;
            // The links are hidden only while Regen runs, except for sub-type kLength, which
            // regenerates with its links in place. No return may be added between here and the
            // line that restores them, or the dimension would lose its links.
            if (d->m_flags.IsSubType(255) != kLength) d->m_links = nullptr;
            d->Regen();
            d->m_links = links;
            if (visible) d->DrawAllWindows(kDrawNormal);
        }
    }
    DIMEN_AdjustFileUnits(nullptr);
    // Future dimensions take their units from the defaults, so these change too, and the menus are
    // refreshed last.
    gDimenData.displayUnits = units;
    DIMEN_SetMenus();
}

// Rewrites the typed text of sketch dimensions in the current units. With after given, only
// entities behind it in the list are treated, and nothing is done if it is not in the list; null
// means the whole list.
void DIMEN_FileUnits(EntData* after) {
    if (!thelist) return;
    const short units = UNIT_GetDefUnits();
    EntListElement* el = thelist->GetFirst();
    if (after) {
        while (el && el->Data() != after)
            el = el->Next();
        if (!el) return;
        el = el->Next();
    }
    for (; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!IsDim(e)) continue;
        auto* d = static_cast<DimenClass*>(e);
        if (!(d->dimData.dimFlags & kDimFlagSketch) || IsAngular(d)) continue;
        if (d->dimData.displayUnits == units) continue;
        const bool visible = d->CheckFlags();
        if (visible) d->DrawAllWindows(kDrawErase);
        // Link regeneration is switched off while the text is rewritten and is put back after
        // Regen. Every path through the loop body from here on must reach that restore, or the
        // switch would stay at 0 for the rest of the program.
        const unsigned char linkRegen = globals ? globals->m_linkRegen : 1;
        if (globals) globals->m_linkRegen = 0;
        // The typed value reads in the units it was typed in; diameters keep their full value.
        double value = 0;
        if (prefs && prefs->m_units) {
            short& preferred = prefs->m_units->m_unitType;
            // DIMEN_GetDimensionValue is called with the preferred unit set to the dimension's own
            // former unit, because the preference has already moved on. The preference is shared
            // by the whole program, so it is put back directly after the call.
            const short kept = preferred;
            preferred = d->dimData.displayUnits;
            value = DIMEN_GetDimensionValue(d, nullptr, 0);
            preferred = kept;
        } else {
            value = DIMEN_GetDimensionValue(d, nullptr, 0);
        }
        d->dimData.displayUnits = units;
        char text[64] = {};
        DIMEN_ValueToString(units, 0, value, 1, d->dimData.dimNumDecimals, text,
                            d->dimData.dimLeadingZeros, d->dimData.dimTrailingZeros);
        // Saved around SetText so that rewriting the number in other units does not change how the
        // dimension treats its text.
        const auto valueInText = d->dimData.valueInText;
        d->SetText(text);
        d->dimData.valueInText = valueInText;
        d->Regen();
        if (globals) globals->m_linkRegen = linkRegen;
        if (visible) d->DrawAllWindows(kDrawNormal);
    }
    // Runs once after the loop, when all the dimensions already carry their new text and units,
    // and the equation dialog is updated after that.
    DCM_UpdateUnitEquations();
    DLG_EquationUpdate(1);
}

// ---- Quick bar

namespace {

// Remembers which text default the bar is showing. QBLoadDimension sets it and QBDimension reads
// it later to know which buffer to write: 2 for radial, 3 for diameter, 4 for angular, anything
// else for the plain one.
short gWhichDimStr = 1;

char* DefaultText() {
    switch (gWhichDimStr) {
    case 2:
        return gRadDimStr;
    case 3:
        return gDiaDimStr;
    case 4:
        return gAngDimStr;
    default:
        return gDimenStr;
    }
}
// Must go together with DefaultText: a size larger than the returned buffer would let CopyField
// write past its end. A new kind needs a case in both.
size_t DefaultSize() {
    return gWhichDimStr == 2 || gWhichDimStr == 3 ? sizeof gRadDimStr : sizeof gDimenStr;
}

// A short text default takes at most its buffer less one (29 characters).
void CopyField(char* to, size_t size, const char* from) {
    CopyText(to, size, from);
}

// Packs the bar's strings into one array: the first n rows are the labels, followed by one row for
// each text field in order. Length fields get no second row, as their numbers go in values. For a
// text and two lengths, rows 0 to 2 are labels and row 3 is the text. Labels and text fields
// together must not exceed 20.
void Load(unsigned char n, unsigned const* labels, char const* const* texts, double const* values,
          unsigned char const* types) {
    char fields[20][255] = {};
    for (unsigned char i = 0; i < n; ++i)
        std::snprintf(fields[i], 255, "%s", SS_Text(labels[i]).c_str());
    unsigned char t = n;
    for (unsigned char i = 0; i < n; ++i)
        if (types[i] == QB_TEXT) std::snprintf(fields[t++], 255, "%s", texts[i] ? texts[i] : "");
    QBAR_Load(n, fields, values, types);
}

// Reads a number from the start of the text and ignores what follows, so "12abc" gives 12. Text
// without a leading number, infinity and NaN return false and leave out untouched.
bool ParseLength(const char* text, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Applies change to the dimension shown in the bar, and does nothing if there is none. The undo
// command is closed before the edit because it only needs the state from before. Regen and the
// redraw are done here, so change itself should only set values. label is a string id.
template <typename Change> void EditBarEntity(unsigned label, Change change) {
    EntData* e = QBAR_ModifyEnt(1);
    if (!IsDim(e)) return;
    auto* d = static_cast<DimenClass*>(e);
    if (undo) {
        undo->InitList(SS_Text(label).c_str(), 1);
        d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
    }
    d->DrawAllWindows(kDrawEraseOutline);
    change(d);
    d->Regen();
    d->DrawAllWindows(kDrawNormal);
}

// Edits the value of one dimension and carries it through to the sketch and the model. No default
// is touched, so a call for the defaults alone returns at once.
void QBDimensionValue(char values[][255], unsigned char const*, unsigned char, short onlyDefaults) {
    if (onlyDefaults) return;
    EntData* e = QBAR_ModifyEnt(1);
    if (!IsDim(e)) return;
    auto* d = static_cast<DimenClass*>(e);
    const short window = globals ? globals->m_curWindow : -1;
    if (window >= 0) SYS_2DWinClip(window, -1, -1, -1, -1);
    d->DrawAllWindows(kDrawInvalidate);
    if (undo) {
        // The undo command is complete before the value changes. That lets the failure paths below
        // take back exactly this edit with one UNDO_UndoCmd(1).
        undo->InitList("Modify Value", 1);
        d->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
    }
    d->SetText(values[0]);
    short ok = d->Regen();
    d->DrawAllWindows(kDrawInvalidate);
    // The variable tied to the dimension is updated before the sketch is regenerated, so that the
    // sketch is solved with the new value.
    DCM_UpdateVarFromDim(d);
    if (auto* sketch = dynamic_cast<SolidClass*>(DCM_GetSketchSurface(d))) {
        // A value the sketch cannot be solved for is taken back at once.
        if (!DCM_SketchRegen(sketch, 1) ||
            ((d->dimData.dimFlags & kDimFlagSketch) && !DCMTestSketch(sketch, nullptr))) {
            UNDO_UndoCmd(1);
            DLG_EquationUpdate(1);
            return;
        }
        // With automatic regeneration off, or without preferences, the edit stops at this sketch:
        // the other sketches and the model are not brought up to date here.
        if (!prefs || !prefs->m_general || !prefs->m_general->m_autoRegen) {
            DLG_EquationUpdate(1);
            return;
        }
        DCM_UpdateAllSketches(d);
        // From here on ok tells whether the whole model could be regenerated, no longer just the
        // dimension. A failure is undone below, after the repaint.
        ok = LINKUIO_RegenAll(0);
        if (window >= 0) SYS_2DWinClip(window, -1, -1, -1, -1);
        if (curview) curview->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
    }
    if (!ok) UNDO_UndoCmd(1);
    DLG_EquationUpdate(1);
}

} // namespace

// Only fills the bar and remembers the kind; unlike the other loaders here it does not activate a
// callback. QBDimension expects this field order: text, upper tolerance, lower tolerance.
void QBLoadDimension(short kind) {
    gWhichDimStr = kind;
    static constexpr unsigned labels[3] = {439, 440, 441};
    static constexpr unsigned char types[3] = {QB_TEXT, QB_LENGTH, QB_LENGTH};
    const double values[3] = {0, gDimenData.tolUpper, gDimenData.tolLower};
    char const* texts[3] = {DefaultText(), nullptr, nullptr};
    Load(3, labels, texts, values, types);
}

void QBDimension(char values[][255], unsigned char const*, unsigned char, short onlyDefaults) {
    CopyField(DefaultText(), DefaultSize(), values[0]);
    // The current tolerances are the starting values, and a field that does not read as a finite
    // number leaves its default unchanged. The text is stored in any case.
    double u = gDimenData.tolUpper, l = gDimenData.tolLower;
    if (std::sscanf(values[1], "%lf", &u) == 1 && std::isfinite(u)) gDimenData.tolUpper = u;
    if (std::sscanf(values[2], "%lf", &l) == 1 && std::isfinite(l)) gDimenData.tolLower = l;
    if (onlyDefaults) return;
    // Without an entity in the bar only the defaults change.
    EntData* e = QBAR_ModifyEnt(1);
    if (!IsDim(e)) return;
    auto* d = static_cast<DimenClass*>(e);
    d->DrawAllWindows(kDrawEraseOutline);
    d->dimData.tolUpper = gDimenData.tolUpper;
    d->dimData.tolLower = gDimenData.tolLower;
    d->SetText(values[0]);
    d->Regen();
    d->DrawAllWindows(kDrawNormal);
}

// Shows one text field, holding the dimension's text or "0.0" when there is no entity. Entities of
// another type are ignored, because the cast below would not be valid for them.
void DIMEN_Quickbar(EntData* ent) {
    if (ent && ent->m_flags.type != ENT_DIMEN) return;
    static constexpr unsigned labels[1] = {439};
    static constexpr unsigned char types[1] = {QB_TEXT};
    const double values[1] = {0};
    std::string text = "0.0";
    if (ent) {
        text = static_cast<DimenClass*>(ent)->GetText();
    }
    char const* texts[1] = {text.c_str()};
    Load(1, labels, texts, values, types);
    QBAR_Activate(QBDimensionValue, 1);
    if (ent) QBAR_Hilite(ent);
}

// Chooses the fields by balloon option: two texts and a width for 6 and 7, a text alone for 8, a
// text and a width for the rest. QBModifyBalloonDim picks the values by position from the same
// option, so the two must change together.
void DimBalloonLoadQBar() {
    if (gSelect) gSelect->DeSelect(1);
    const short option = LastBalloonOption;
    if (option == 6 || option == 7) {
        static constexpr unsigned labels[3] = {440, 441, 2203};
        static constexpr unsigned char types[3] = {QB_TEXT, QB_TEXT, QB_LENGTH};
        const double values[3] = {0, 0, gBalloonWidth};
        char const* texts[3] = {gBalloonStrA, gBalloonStrB, nullptr};
        Load(3, labels, texts, values, types);
    } else if (option == 8) {
        static constexpr unsigned labels[1] = {439};
        static constexpr unsigned char types[1] = {QB_TEXT};
        const double values[1] = {0};
        char const* texts[1] = {gBalloonStrA};
        Load(1, labels, texts, values, types);
    } else {
        static constexpr unsigned labels[2] = {439, 2203};
        static constexpr unsigned char types[2] = {QB_TEXT, QB_LENGTH};
        const double values[2] = {0, gBalloonWidth};
        char const* texts[2] = {gBalloonStrA, nullptr};
        Load(2, labels, texts, values, types);
    }
    QBAR_Activate(QBModifyBalloonDim, 1);
}

void QBModifyBalloonDim(char values[][255], unsigned char const*, unsigned char,
                        short onlyDefaults) {
    const short option = LastBalloonOption;
    const bool two = option == 6 || option == 7;
    if (option != 8) {
        double w = 0;
        // The width is field 2 behind two texts and field 1 behind one. If it is unreadable or
        // practically 0, the function returns before any text is stored, so a bad width rejects
        // the whole entry. A width of -0.75 is taken as 0.75.
        if (!ParseLength(values[two ? 2 : 1], &w)) return;
        w = std::abs(w);
        if (w < 0.000001) return;
        gBalloonWidth = w;
    }
    CopyField(gBalloonStrA, sizeof gBalloonStrA, values[0]);
    if (two) CopyField(gBalloonStrB, sizeof gBalloonStrB, values[1]);
    if (onlyDefaults) return;
    EditBarEntity(3262, [&](DimenClass* d) {
        d->SetTextStr(kDimTextValue, gBalloonStrA);
        if (two) d->SetTextStr(1, gBalloonStrB);
        TextClass* t = d->GetTextPtr(kDimTextValue);
        // A rounded balloon takes its width from its text. The text is therefore set first and
        // then measured; without a text object the typed width is used.
        const bool fits = d->m_flags.IsSubType(255) == kDimSubRoundedBalloon && t;
        BalloonDim::SetWidth(*d, fits ? t->GetTextWidth() : gBalloonWidth);
    });
    // The bar is loaded again so that it shows what was really stored, such as a width without its
    // minus sign or a text cut to 29 characters.
    DimBalloonLoadQBar();
}

// The datum feature shares gBalloonStrA with the balloons: a text typed for one is offered as the
// default for the other.
void DIMEN_LoadDatumFeatureQBar() {
    static constexpr unsigned labels[1] = {439};
    static constexpr unsigned char types[1] = {QB_TEXT};
    const double values[1] = {0};
    char const* texts[1] = {gBalloonStrA};
    Load(1, labels, texts, values, types);
    QBAR_Activate(QBModifyDatumFeature, 1);
}

void QBModifyDatumFeature(char values[][255], unsigned char const*, unsigned char,
                          short onlyDefaults) {
    CopyField(gBalloonStrA, sizeof gBalloonStrA, values[0]);
    if (onlyDefaults) return;
    EditBarEntity(3262, [](DimenClass* d) { d->SetTextStr(kDimTextValue, gBalloonStrA); });
}

// Datum targets have two texts of their own, so typing them leaves the balloon defaults alone. The
// order here is the order in which QBModifyDatumTarget reads them.
void DIMEN_LoadDatumTargetQBar() {
    static constexpr unsigned labels[2] = {440, 441};
    static constexpr unsigned char types[2] = {QB_TEXT, QB_TEXT};
    const double values[2] = {0, 0};
    char const* texts[2] = {gDatumTargetStrA, gDatumTargetStrB};
    Load(2, labels, texts, values, types);
    QBAR_Activate(QBModifyDatumTarget, 1);
}

void QBModifyDatumTarget(char values[][255], unsigned char const*, unsigned char,
                         short onlyDefaults) {
    CopyField(gDatumTargetStrA, sizeof gDatumTargetStrA, values[0]);
    CopyField(gDatumTargetStrB, sizeof gDatumTargetStrB, values[1]);
    if (onlyDefaults) return;
    EditBarEntity(3262, [](DimenClass* d) {
        d->SetTextStr(kDimTextValue, gDatumTargetStrA);
        d->SetTextStr(1, gDatumTargetStrB);
    });
}

void DIMEN_LoadCenterMarkQBar() {
    static constexpr unsigned labels[1] = {3266};
    static constexpr unsigned char types[1] = {QB_LENGTH};
    const double values[1] = {gCenterMarkOverlap};
    char const* texts[1] = {nullptr};
    Load(1, labels, texts, values, types);
    QBAR_Activate(QBModifyCenterMarkDim, 1);
}

void QBModifyCenterMarkDim(char values[][255], unsigned char const*, unsigned char,
                           short onlyDefaults) {
    double v = 0;
    // Follows the rule of the balloon width: the sign is dropped, and text that is no number or a
    // value below 0.000001 changes neither the default nor the dimension.
    if (!ParseLength(values[0], &v)) return;
    v = std::abs(v);
    if (v < 0.000001) return;
    gCenterMarkOverlap = v;
    if (onlyDefaults) return;
    EditBarEntity(3265, [](DimenClass* d) { CenterMark::AxisOverlap(*d, gCenterMarkOverlap, 1); });
    DIMEN_LoadCenterMarkQBar();
}

void DIMEN_LoadOrdinateQBar() {
    static constexpr unsigned labels[1] = {439};
    static constexpr unsigned char types[1] = {QB_TEXT};
    const double values[1] = {0};
    char const* texts[1] = {gOrdinateStr};
    Load(1, labels, texts, values, types);
    QBAR_Activate(QBModifyOrdinateDim, 1);
}

void QBModifyOrdinateDim(char values[][255], unsigned char const*, unsigned char,
                         short onlyDefaults) {
    CopyField(gOrdinateStr, sizeof gOrdinateStr, values[0]);
    if (onlyDefaults) return;
    // The ordinate's text is set as a whole with SetText, whereas balloons and datum marks set
    // single strings with SetTextStr.
    EditBarEntity(3261, [](DimenClass* d) { d->SetText(gOrdinateStr); });
}

// Removes the links of dim when the curve has an edge id but no parent through a link of kind 91.
// Ids 0 and -1 count as no edge, and the links then stay, as they do when either argument is null.
void CheckReferenceLink(DimenClass* dim, CurveClass* curve) {
    if (!dim || !curve) return;
    const long edge = curve->EdgeId();
    if (edge == 0 || edge == -1) return;
    EntData* parent = nullptr;
    if (!LINK_GetPLink(curve->m_links, 91, 1, &parent)) LINK_RemoveLinks(dim, 0, 0);
}

void DIMEN_InstallTools() {
    // A dimension selected alone shows its value in the quick bar, to be edited there.
    ENTLIST_SetQuickbarLoader(ENT_DIMEN, DIMEN_Quickbar);
    // The start-up, clean-up, units and menu steps are reached through these pointers, so this has
    // to run before the first of them is called. DIMEN_StartUp and DIMEN_ShutDown form a pair:
    // what the first allocates for the standards, the second frees.
    DIMEN_MenuProc = DIMEN_StartUp;
    DIMEN_CleanUpProc = DIMEN_ShutDown;
    DIMEN_UnitsChangeProc = DIMEN_UnitsRefresh;
    DIMEN_AdjustFileUnitsProc = DIMEN_FileUnits;
    DIMEN_SetMenusProc = DIMEN_RefreshMenus;
}
