// The light tools: lights placed from picked points.
#include "interaction/views/lighttools.h"
#include "foundation/entities/drawmodes.h"

#include "display/views/lights.h"
#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/prompt.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/undo/undo.h"
#include "model/views/light.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cmath>

namespace {

struct LightItem {
    short picture, label, help;
    const char* key;
};
constexpr LightItem kItems[] = {
    {1232, 3312, 3313, "Distant"}, {1231, 3314, 3315, "Spot"}, {1230, 3316, 3317, "Point"},
    {1233, 5371, 5372, "Line"},    {1234, 5371, 5375, "Line"}, {1235, 5378, 5379, "Area"},
    {1236, 5378, 5382, "Area"},
};

// A new light into the drawing, regenerated, selected alone, drawn and recorded as created in
// its own command.
void Insert(LightClass* light, short undoName) {
    if (!thelist || !thelist->Insert(light)) {
        delete light;
        return;
    }
    light->Regen();
    if (ENTSEL_Current()) ENTSEL_Current()->SelectOne(light, 1, 1, 1);
    light->DrawAllWindows(kDrawNormal);
    if (undo && undo->InitList(SS_Text(undoName).c_str(), 1)) {
        light->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        undo->CloseList();
    }
}

// One light from the picked points.
void Place(unsigned char kind, Pt3D const& p0, Pt3D const& p1, short undoName) {
    auto* light = new LightClass(kind, p0, p1 - p0, 0.75);
    const Pt3D pts[2] = {p0, p1};
    light->AssignPts(pts, 2);
    Insert(light, undoName);
}

// Distant and spot lights by two points, point lights by one.
void PointsTool(unsigned char kind, short prompt, short undoName) {
    const short points = kind == kLightPoint ? 1 : 2;
    while (!NewOption) {
        PROMPT_Message(1, 0, SS_Text(prompt).c_str());
        EVT_DAClass input(points, points);
        input.GetModelPoints(1);
        if (NewOption || input.count < points) break;
        const Pt3D p0 = input.GetPts(0);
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

bool Same(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6 &&
           std::fabs(a.z - b.z) <= 1e-6;
}

// The preview light of a point input, made on first use.
LightClass* Preview(EVT_DAClass* input, unsigned char kind) {
    if (!input->preview) input->preview = new LightClass(kind, 0.75);
    return static_cast<LightClass*>(input->preview);
}

// Takes the preview off the screen and away.
void DropPreview(EVT_DAClass& input, short mode) {
    auto* light = static_cast<LightClass*>(input.preview);
    input.preview = nullptr;
    if (!light) return;
    if (light->m_pts && light->NumDefPts > 0) light->DrawAllWindows(mode);
    delete light;
}

// The line light from the first point to the cursor, as the cursor moves.
short Update2Pt(EVT_DAClass* input, Pt3D cursor, short phase) {
    if (!input || input->count < 1) return 1;
    if (phase == 1 && input->count == 1) PROMPT_Message(1, 0, SS_Text(5499).c_str());
    LightClass* light = Preview(input, kLightLine);
    const Pt3D p0 = input->GetPts(0);
    if (Same(cursor, p0)) return 1;
    if (light->m_pts && light->NumDefPts > 0) light->DrawAllWindows(kDrawXorOff);
    const Pt3D pts[2] = {p0, cursor};
    light->AssignPts(pts, 2);
    light->Regen();
    light->DrawAllWindows(kDrawXor);
    return 1;
}

// The area light's rectangle on the two corners and the cursor, as the cursor moves.
short Update3Pt(EVT_DAClass* input, Pt3D cursor, short phase) {
    if (!input) return 1;
    if (phase == 1 && input->count == 1) PROMPT_Message(1, 0, SS_Text(5501).c_str());
    if (phase == 1 && input->count == 2) PROMPT_Message(1, 0, SS_Text(5502).c_str());
    if (input->count < 2) return 1;
    LightClass* light = Preview(input, kLightArea);
    const Pt3D p0 = input->GetPts(0), p1 = input->GetPts(1);
    if (Same(cursor, p0) || Same(p1, p0)) return 1;
    if (light->m_pts && light->NumDefPts > 0) light->DrawAllWindows(kDrawXorOff);
    const Pt3D x = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
    const Pt3D y = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
    if (!LIGHT_MakeRectangle(light, p0, p1, cursor, x, y)) return 1;
    light->Regen();
    light->DrawAllWindows(kDrawXor);
    return 1;
}

// A line light between two picked points.
void LineTool() {
    PROMPT_Message(1, 0, SS_Text(5498).c_str());
    while (!NewOption) {
        EVT_DAClass input(2, 2);
        input.dragCB = Update2Pt;
        input.GetModelPoints(1);
        DropPreview(input, NewOption ? 4 : -2);
        if (NewOption || input.count < 2) break;
        const Pt3D p0 = input.GetPts(0), p1 = input.GetPts(1);
        PROMPT_Message(1, 0, SS_Text(5498).c_str());
        if (Same(p1, p0)) {
            SYS_AlertDialog(1, SS_Text(5497).c_str(), SS_Text(5496).c_str());
            continue;
        }
        auto* light = new LightClass(kLightLine, 0.75);
        const Pt3D pts[2] = {p0, p1};
        light->AssignPts(pts, 2);
        Insert(light, 5374);
    }
}

// An area light on the rectangle of two picked corners and a third point across.
void AreaTool() {
    while (!NewOption) {
        PROMPT_Message(1, 0, SS_Text(5500).c_str());
        EVT_DAClass input(3, 3);
        input.dragCB = Update3Pt;
        input.GetPlanarPoints(1);
        DropPreview(input, NewOption ? 4 : -2);
        if (NewOption || input.count < 3) break;
        const Pt3D x = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
        const Pt3D y = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
        auto* light = new LightClass(kLightArea, 0.75);
        if (!LIGHT_MakeRectangle(light, input.GetPts(0), input.GetPts(1), input.GetPts(2), x, y)) {
            delete light;
            SYS_AlertDialog(1, SS_Text(5497).c_str(), SS_Text(5496).c_str());
            continue;
        }
        Insert(light, 5381);
    }
}

// Whether the entity already lights through a live light of that link kind.
bool HasLiveLight(EntData* source, short kind) {
    EntData* child = nullptr;
    for (long n = 1; LINK_GetCLink(source->m_links, kind, n, &child); ++n)
        if (child && !child->m_flags.deleted && child->m_flags.type == ENT_LIGHT) return true;
    return false;
}

// A light made from a picked curve or body, linked to it as its source.
void SourceTool(unsigned char kind, short prompt, short undoName) {
    if (ENTSEL_Current()) ENTSEL_Current()->DeSelect(1);
    SelectStruct mask = ENTSEL_Filter();
    const short link = kind == kLightLine ? kLightCurveLink : kLightBodyLink;
    if (kind == kLightLine) {
        ENTSEL_SetMask(mask.typeMask, 1, 3);
        ENTSEL_SetMask(mask.typeMask, ENT_POINT, 2);
    } else {
        ENTSEL_SetMask(mask.typeMask, 0, 0);
        for (short type : {ENT_ASURF, ENT_MESH, ENT_SURF, ENT_SOLID})
            ENTSEL_SetMask(mask.typeMask, type, 1);
    }
    while (!NewOption) {
        PROMPT_Message(1, 0, SS_Text(prompt).c_str());
        if (!ENTSEL_Current() || !ENTSEL_Current()->GetSelect(mask, 1, false)) continue;
        EntData* source = ENTSEL_Current()->First();
        ENTSEL_Current()->DeSelect(1);
        if (!source) continue;
        // Curves, solids and modeler surfaces light through one light of a kind at a time.
        const unsigned char type = source->m_flags.type;
        if ((kind == kLightLine || type == ENT_SOLID || type == ENT_ASURF) &&
            HasLiveLight(source, link)) {
            SYS_AlertDialog(1, SS_Text(5714).c_str(), SS_Text(5715).c_str());
            return;
        }
        auto* light = new LightClass(kind, 0.75);
        if (!thelist || !thelist->Insert(light)) {
            delete light;
            continue;
        }
        LINK_AddPCLink(source, light, link, 0, 2);
        light->m_flags.resolution = source->m_flags.resolution;
        light->Regen();
        if (ENTSEL_Current()) ENTSEL_Current()->SelectOne(light, 1, 1, 1);
        light->DrawAllWindows(kDrawNormal);
        if (undo && undo->InitList(SS_Text(undoName).c_str(), 1)) {
            light->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
        }
    }
}

} // namespace

short LIGHT_MakeRectangle(LightClass* light, Pt3D const& p0, Pt3D const& p1, Pt3D const& c,
                          Pt3D const& xAxis, Pt3D const& yAxis) {
    if (!light || (p1 - p0).length() <= 1e-6 || (c - p0).length() <= 1e-6) return 0;
    Pt3D n = xAxis ^ yAxis;
    if (!n.normalize()) return 0;
    Pt3D u = p1 - p0;
    const double w = u.length();
    u = Pt3D(u.x / w, u.y / w, u.z / w);
    const Pt3D v = n ^ u;
    // The third point's distance across, from the second corner, signed by its side.
    const Pt3D off = c - p1;
    const double along = off.x * v.x + off.y * v.y + off.z * v.z;
    const double h = along;
    auto at = [](Pt3D const& p, Pt3D const& d, double k) {
        return Pt3D(p.x + d.x * k, p.y + d.y * k, p.z + d.z * k);
    };
    const Pt3D corners[4] = {p0, at(p0, u, w), at(p1, v, h), at(p0, v, h)};
    Pt3D pts[8];
    for (int i = 0; i < 4; ++i) {
        pts[i] = corners[i];
        pts[i + 4] = corners[i] + n;
    }
    light->AssignPts(pts, 8);
    light->m_areaNormal = n;
    auto list = std::make_unique<FaceListClass>();
    list->Init(0, 4, 4, 1);
    const DPt3D normal(n);
    for (int i = 3; i >= 0; --i) {
        list->AddVertex(0, corners[i].x, corners[i].y, corners[i].z);
        list->AddNormal(0, &normal);
    }
    list->AddFacet(0, 3, 2, 1, 0, 3, 2, 1, 0);
    light->m_faceList = std::move(list);
    return 1;
}

LightPropsDialog& LIGHTUIO_AmbientDialogSlot() {
    static LightPropsDialog dialog;
    return dialog;
}

short LIGHTUIO_MenuAmbLightSettingsCB(short, short) {
    LightClass* ambient = nullptr;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el && !ambient;
         el = el->Next()) {
        EntData* e = el->Data();
        if (e && e->m_flags.type == ENT_LIGHT && !e->m_flags.deleted &&
            static_cast<LightClass*>(e)->Kind() == kLightAmbient)
            ambient = static_cast<LightClass*>(e);
    }
    RGB8 colour = ambient ? ambient->Color() : RGB8(255, 255, 255);
    double intensity = ambient ? ambient->m_intensity : LIGHT_DefAmbientIntensity;
    LightPropsDialog& dialog = LIGHTUIO_AmbientDialogSlot();
    if (!dialog || !dialog(colour, intensity) || !thelist) return 1;
    const bool opened = undo && undo->InitList(SS_Text(3325).c_str(), 1);
    if (ambient) {
        // The light was there before: its data and colour come back on undo.
        if (opened) {
            ambient->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            ambient->Undo(UNDO_FLAGS, UNDO_FLG_NONE);
        }
        ambient->m_intensity = intensity;
        ambient->Color(colour);
    } else {
        ambient = new LightClass(kLightAmbient, Pt3D(0, 0, 0), Pt3D(0, 0, 1), intensity);
        ambient->m_flags.membership = 1;
        ambient->Color(colour);
        if (!thelist->Insert(ambient)) {
            delete ambient;
            ambient = nullptr;
        } else if (opened) {
            ambient->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        }
    }
    if (opened) undo->CloseList();
    if (ambient) ambient->Regen();
    if (RenderOptions.renderMode != 1 && curDrawView)
        curDrawView->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
    return 1;
}

short LIGHTUIO_Init(short create) {
    if (!create) return 1;
    auto* p = new PopUpClass(3, POPUP_SKINS, TOOLTYPE_STANDARD, 1, 100, 100);
    p->SetGeometry1D(MONO_COLUMN, 30, 24);
    p->SetMenuID(kLightToolsMenu);
    for (const LightItem& t : kItems)
        p->AddItemPict(t.picture, SS_Text(t.label), SS_Text(t.help), t.key);
    if (!p->Create(0)) {
        delete p;
        return 1;
    }
    p->SetName(SS_Text(3162));
    p->SetKeyName("Light:");
    // Hidden until shown (its slot's shown flag stays clear).
    if (globals) globals->SetInputWinId(kLightsSlot, p->GetWindowID());
    return 1;
}

void LIGHTUIO_Toolbar() {
    PopUpClass* p = nullptr;
    POPUP_GetPopup(kLightToolsMenu, &p);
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
    case 3:
        LineTool();
        break;
    case 4:
        SourceTool(kLightLine, 5376, 5377);
        break;
    case 5:
        AreaTool();
        break;
    case 6:
        SourceTool(kLightArea, 5383, 5384);
        break;
    default:
        EVT_NotImplementedYet();
        break;
    }
}
