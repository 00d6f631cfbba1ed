// The light tools: lights placed from picked points.
#include "modeling/display/lighttools.h"

#include "modeling/base/globals/globals.h"
#include "modeling/base/istring/istring.h"
#include "modeling/cad_entities/core/entlist.h"
#include "modeling/dialogs/msgbox.h"
#include "modeling/display/light.h"
#include "modeling/display/window/window.h"
#include "modeling/macfiles/sys_beep.h"
#include "modeling/macfiles/sys_windows.h"
#include "modeling/ui/events/events.h"
#include "modeling/ui/popup.h"
#include "modeling/ui/prompt.h"
#include "modeling/undo/undo.h"

namespace {

// One palette row: the label and help numbers become text through SS_Text when LIGHTUIO_Init adds
// the row, while the picture number is passed on as it is.
struct LightItem {
    short picture, label, help;
    const char* key;
};
// Rows 0 to 2 stand in the order of cases 0 to 2 in LIGHTUIO_Toolbar, so moving one means changing
// that switch too; the Line and Area rows have no case there.
constexpr LightItem kItems[] = {
    {1232, 3312, 3313, "Distant"}, {1231, 3314, 3315, "Spot"}, {1230, 3316, 3317, "Point"},
    {1233, 5371, 5372, "Line"},    {1234, 5371, 5375, "Line"}, {1235, 5378, 5379, "Area"},
    {1236, 5378, 5382, "Area"},
};

// One light from the picked points, drawn and recorded as created in its own command.
void Place(unsigned char kind, Pt3D const& p0, Pt3D const& p1, short undoName) {
    auto* light = new LightClass(kind, p0, p1 - p0, 0.75);
    const Pt3D pts[2] = {p0, p1};
    light->AssignPts(pts, 2);
    // Until Insert succeeds the light belongs to this function; with no list, or one that refuses
    // it, the light is deleted before anything is drawn or recorded.
    if (!thelist || !thelist->Insert(light)) {
        delete light;
        return;
    }
    light->Regen();
    light->DrawAllWindows(1);
    if (undo && undo->InitList(SS_Text(undoName).c_str(), 1)) {
        // Undoing a creation means removing the light, so that is the step recorded; the list is
        // closed only if InitList opened it.
        light->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
}

// Distant and spot lights by two points, point lights by one.
void PointsTool(unsigned char kind, short prompt, short undoName) {
    const short points = kind == kLightPoint ? 1 : 2;
    while (!NewOption) {
        PROMPT_Message(1, 0, SS_Text(prompt).c_str());
        EVT_DAClass input(points, points);
        input.GetModelPoints(1);
        // A newly chosen command or too few points ends the tool, and a lone first point is
        // dropped.
        if (NewOption || input.count < points) break;
        const Pt3D p0 = input.GetPts(0);
        // A point light takes one pick, so the origin fills in for the second point.
        const Pt3D p1 = points == 2 ? input.GetPts(1) : Pt3D(0, 0, 0);
        if (kind == kLightSpot && (p1 - p0).length() <= 1e-4) {
            // A spot needs somewhere to point.
            SYS_Beep(0);
            SYS_AlertDialog(1, SS_Text(3322).c_str(), SS_Text(2388).c_str());
            continue;
        }
        Place(kind, p0, p1, undoName);
    }
}

} // namespace

short LIGHTUIO_Init(short create) {
    if (!create) return 1;
    auto* p = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 100, 100);
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(kLightToolsMenu);
    for (const LightItem& t : kItems)
        p->AddItemPict(t.picture, SS_Text(t.label), SS_Text(t.help), t.key);
    if (!p->Create(0)) {
        // The palette is deleted here when it can't be created, and the answer is still 1.
        delete p;
        return 1;
    }
    p->SetName(SS_Text(3162));
    p->SetKeyName("Light:");
    return 1;
}

void LIGHTUIO_Toolbar() {
    PopUpClass* p = nullptr;
    POPUP_GetPopup(kLightToolsMenu, &p);
    // The menu item is the fallback when the palette isn't found; without globals either, option 0
    // runs the distant light tool.
    short option = globals ? globals->m_menuItem : 0, flag = 0;
    if (p) p->GetCurOption(&option, &flag);
    switch (option) {
    case 0:
        PointsTool(kLightDistant, 3318, 3319);
        break;
    case 1:
        PointsTool(kLightSpot, 3320, 3321);
        break;
    case 2:
        PointsTool(kLightPoint, 3323, 3324);
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}
