// The tool-option menus: the lists of variants by menu kind, built for one call and destroyed.
#include "interaction/ui/popupmenu.h"

#include "display/windows/window.h"
#include "foundation/base/strutil.h"
#include "foundation/strings/istring.h"
#include "platform/ui/menubar.h"

#include <initializer_list>
#include <string>

namespace {

// Item n gets the command kind * 256 + n, so a separator also takes a number.
void Items(kvoPopupMenu* menu, std::initializer_list<unsigned> ids) {
    // This one test gives the builders their tolerance of null: Range adds its ids through here
    // too, so no caller has to check the menu first.
    if (!menu) return;
    // Numbering goes on from what the menu already holds, so calls can be chained. In
    // buildmenu_ViewScale the range gives items 1 to 11, then the second call makes the separator
    // 12 and text 2287 item 13.
    unsigned n = static_cast<unsigned>(menu->CountItems());
    for (unsigned id : ids) {
        ++n;
        if (id == 0) {
            menu->AddSeparator(n);
            continue;
        }
        const std::string text = SS_Text(id);
        menu->AddItem(n, text.c_str());
    }
}

// Both ends are included: 1840 to 1848 gives nine items. Each id goes through Items on its own and
// is numbered from the count at that moment, so a range can follow other items. A first above last
// adds nothing.
void Range(kvoPopupMenu* menu, unsigned first, unsigned last) {
    for (unsigned id = first; id <= last; ++id)
        Items(menu, {id});
}

// Expects the kind without its sign; POPUPMENU_Popup strips it. The place of an id in its list is
// the number a choice returns, so reordering a list changes what an already stored field value
// means.
void Build(int kind, kvoPopupMenu* m) {
    switch (kind) {
    case 10:
        Range(m, 1840, 1848);
        break;
    case 11:
        Range(m, 2240, 2244);
        break;
    case 12:
        Range(m, 2250, 2254);
        break;
    case 13:
        Range(m, 2256, 2262);
        break;
    case 14:
        buildmenu_Plane(m);
        break;
    case 15:
        buildmenu_ViewScale(m);
        break;
    case 16:
        buildmenu_WingOrientation(m);
        break;
    case 17:
        buildmenu_AxisOptions(m);
        break;
    case 18:
        buildmenu_ScaleOptions(m);
        break;
    case 19:
        buildmenu_MeshOptions(m);
        break;
    case 20:
        buildmenu_HoleOptions(m);
        break;
    case 21:
        buildmenu_ProtrusionOptions(m);
        break;
    case 22:
        buildmenu_PolygonOptions(m);
        break;
    case 23:
        buildmenu_FaceOptions(m);
        break;
    case 24:
        buildmenu_DeformSurface(m);
        break;
    case 25:
        buildmenu_HoleDirOptions(m);
        break;
    case 26:
        buildmenu_ProjectCurve(m);
        break;
    case 27:
        buildmenu_ConstFilletOptions(m);
        break;
    case 28:
        buildmenu_VariableFilletOptions(m);
        break;
    case 29:
        Items(m, {4611, 4612});
        break;
    case 39:
        // These two ids follow directly on the range of kind 11 but form a menu of their own, so
        // here they are items 1 and 2.
        Items(m, {2245, 2246});
        break;
    case 53:
        buildmenu_ConstChamferOptions(m);
        break;
    case 54:
        buildmenu_VariableChamferOptions(m);
        break;
    case 55:
        buildmenu_Cover(m);
        break;
    case 56:
        buildmenu_ExtrudeOptions(m);
        break;
    case 57:
        buildmenu_SketchOptions(m);
        break;
    case 60:
        buildmenu_SweepStyleOptions(m);
        break;
    case 61:
        buildmenu_KnotOptions(m);
        break;
    case 63:
        buildmenu_SweepTerminateOptions(m);
        break;
    case 64:
        buildmenu_ProjectImprintTerminateOptions(m);
        break;
    case 65:
        buildmenu_RibOptions(m);
        break;
    case 66:
        buildmenu_MoveObjectPart(m);
        break;
    case 67:
        buildmenu_RotateType(m);
        break;
    case 68:
        buildmenu_LArrayType(m);
        break;
    case 69:
        buildmenu_PolarDuplicateType(m);
        break;
    case 70:
        buildmenu_CylinDuplicateType(m);
        break;
    case 71:
        buildmenu_TwistOptions(m);
        break;
    case 72:
        buildmenu_StretchOptions(m);
        break;
    // A kind without a case leaves the menu empty. Its item count is then 0, so no choice passes
    // the range test in POPUPMENU_Popup and the label stays empty.
    default:
        break;
    }
}

} // namespace

void buildmenu_Plane(kvoPopupMenu* m) {
    Range(m, 2263, 2268);
}
void buildmenu_ViewScale(kvoPopupMenu* m) {
    Range(m, 2276, 2286);
    // The 0 asks for a separator, which sets text 2287 apart from the range above it.
    Items(m, {0, 2287});
}
void buildmenu_WingOrientation(kvoPopupMenu* m) {
    Range(m, 2289, 2292);
}
void buildmenu_AxisOptions(kvoPopupMenu* m) {
    Range(m, 2295, 2299);
}
void buildmenu_ScaleOptions(kvoPopupMenu* m) {
    Items(m, {2301, 2302});
}
void buildmenu_MeshOptions(kvoPopupMenu* m) {
    Range(m, 2304, 2307);
}
void buildmenu_HoleOptions(kvoPopupMenu* m) {
    Range(m, 2309, 2312);
}
void buildmenu_ProtrusionOptions(kvoPopupMenu* m) {
    Items(m, {2320, 2321});
}
void buildmenu_PolygonOptions(kvoPopupMenu* m) {
    Items(m, {2323, 2324});
}
void buildmenu_FaceOptions(kvoPopupMenu* m) {
    Range(m, 2326, 2331);
}
void buildmenu_DeformSurface(kvoPopupMenu* m) {
    Range(m, 2270, 2274);
}
void buildmenu_HoleDirOptions(kvoPopupMenu* m) {
    Range(m, 2314, 2318);
}
void buildmenu_ProjectCurve(kvoPopupMenu* m) {
    // The first four texts are those of buildmenu_WingOrientation with the same numbers; 2293 is
    // the fifth and exists only here.
    Range(m, 2289, 2293);
}
void buildmenu_ConstFilletOptions(kvoPopupMenu* m) {
    Range(m, 3442, 3444);
}
void buildmenu_VariableFilletOptions(kvoPopupMenu* m) {
    Range(m, 3446, 3450);
}
void buildmenu_ConstChamferOptions(kvoPopupMenu* m) {
    Range(m, 3452, 3455);
}
void buildmenu_VariableChamferOptions(kvoPopupMenu* m) {
    Range(m, 3457, 3461);
}
void buildmenu_Cover(kvoPopupMenu* m) {
    Items(m, {1541, 4384});
}
void buildmenu_ExtrudeOptions(kvoPopupMenu* m) {
    Range(m, 4931, 4935);
}
void buildmenu_SketchOptions(kvoPopupMenu* m) {
    Items(m, {4945, 4946});
}
void buildmenu_SweepStyleOptions(kvoPopupMenu* m) {
    Range(m, 4937, 4939);
}
void buildmenu_KnotOptions(kvoPopupMenu* m) {
    Items(m, {4948, 4949});
}
void buildmenu_SweepTerminateOptions(kvoPopupMenu* m) {
    Range(m, 4941, 4943);
}
void buildmenu_ProjectImprintTerminateOptions(kvoPopupMenu* m) {
    // The texts are borrowed from the hole, extrude and protrusion menus, but the numbers are not:
    // 2310 is item 2 in buildmenu_HoleOptions and item 1 here. A value can't be carried from one
    // kind to another.
    Items(m, {2310, 4933, 2321});
}
void buildmenu_RibOptions(kvoPopupMenu* m) {
    Range(m, 5333, 5335);
}
void buildmenu_MoveObjectPart(kvoPopupMenu* m) {
    Items(m, {5597, 2487, 2270});
}
void buildmenu_RotateType(kvoPopupMenu* m) {
    Items(m, {989, 990});
}
void buildmenu_LArrayType(kvoPopupMenu* m) {
    Range(m, 5508, 5512);
}
void buildmenu_PolarDuplicateType(kvoPopupMenu* m) {
    Range(m, 5508, 5512);
    // 5514 becomes item 6, as 5508 to 5512 have taken 1 to 5.
    Items(m, {5514});
}
void buildmenu_CylinDuplicateType(kvoPopupMenu* m) {
    // Items 3 to 5 are texts from buildmenu_AxisOptions, where they are items 2 to 4. 5514 stays
    // item 6, the number it has in buildmenu_PolarDuplicateType.
    Items(m, {5508, 5509, 2296, 2297, 2298, 5514});
}
void buildmenu_TwistOptions(kvoPopupMenu* m) {
    Items(m, {5730, 2245, 2246});
}
void buildmenu_StretchOptions(kvoPopupMenu* m) {
    // These are the first two entries of buildmenu_TwistOptions in the same order, so 1 and 2 name
    // the same texts in both menus.
    Items(m, {5730, 2245});
}

void POPUPMENU_Popup(int kind, short x, short y, unsigned* choice, char* label,
                     unsigned labelSize) {
    // Only the sign separates showing from reading; -15 and 15 build the same list, so a number
    // chosen in one call finds its text in a later one.
    const int absKind = kind < 0 ? -kind : kind;
    kvoPopupMenu menu(static_cast<unsigned>(absKind));
    Build(absKind, &menu);
    if (!choice) return;
    if (kind > 0) {
        const int chosen = menu.Manage(PromptWindowId, x, y, 1, nullptr);
        *choice = chosen > 0 ? static_cast<unsigned>(chosen) : 0;
    }
    // The choice has been stored by now, so a caller that wants only the number can pass a null
    // label.
    if (!label || !labelSize) return;
    // Emptied first, so each way of finding no text below leaves a valid empty string.
    label[0] = 0;
    // Items count from 1, and 0 means none. With the 13 items of kind 15, a stored value of 14
    // gives an empty label.
    if (*choice >= 1 && *choice <= static_cast<unsigned>(menu.CountItems())) {
        const kvoMenuItem* item = menu.Menu()->ItemAt(static_cast<int>(*choice));
        // A separator has a number but no text to report, such as item 12 of kind 15. The text is
        // copied out here because the menu is destroyed on return.
        if (item && !dynamic_cast<const kvoSeparatorItem*>(item) && item->Label())
            STR_NZCopy(label, item->Label(), labelSize);
    }
}
