// The light tools: lights placed from picked points.
#include "interaction/views/lighttools.h"
#include "foundation/entities/drawmodes.h"

#include "display/views/lights.h"
#include "display/windows/window.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/globals/globals.h"
#include "model/globals/inputslots.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/render/renderworld.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/solids/solidsubtypes.h"
#include "model/undo/undo.h"
#include "model/views/light.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cmath>
#include <string>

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

// The pipe around a line light made from two points, in inches; around a curve, per unit.
constexpr double kPointsPipeRadius = 0.15;

// The prompt bar's box that asks for a pipe solid around the line light, from the last choice.
void OpenPipeBox() {
    if (!Prompt) return;
    Prompt->Open();
    Prompt->Add(kPromptCheck, 0, 1, gLightCreateSolid, 0, SS_Text(kStr5723_MakeGlowingTube).c_str(),
                SS_Text(kStr5723_MakeGlowingTube).c_str());
    Prompt->Close();
    Prompt->Draw();
}

// The box as the user left it, kept for the next time.
void ReadPipeBox() {
    if (!Prompt) return;
    double v = gLightCreateSolid;
    Prompt->Get(0, &v, nullptr);
    gLightCreateSolid = v != 0 ? 1 : 0;
}

// A click on the box asks nothing of the tool: its loop goes on.
bool ToolGoesOn() {
    PromptMenuClass::CheckNewOption();
    return !NewOption;
}

// The line light's shape as a solid pipe along its source, for renders: no entity of its own
// to draw or pick. Recorded in the open command; false when it did not regenerate.
bool AddPipe(LightClass* light, double radius, unsigned char resolution) {
    auto* pipe = new (std::nothrow) SolidClass;
    if (!pipe || !thelist) {
        delete pipe;
        return false;
    }
    pipe->m_flags.SetSubType(kSolidPipe);
    pipe->UsePreciseFacets(1);
    pipe->data.D1 = radius;
    pipe->data.D2 = 0.0;
    pipe->m_flags.membership = 1;
    if (resolution) pipe->m_flags.resolution = resolution;
    LINK_AddPCLink(light, pipe, LINK_SOLID_PIPE, 0, LINK_CLASS_NORMAL);
    if (!thelist->Insert(pipe)) {
        LINK_RemoveLinks(pipe, 0, 0);
        delete pipe;
        return false;
    }
    if (!pipe->Regen()) return false;
    pipe->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    pipe->DrawAllWindows(kDrawNormal);
    return true;
}

// A new light into the drawing, regenerated, selected alone, drawn and recorded as created in
// its own command; line and area lights take their default render material with it.
LightClass* Insert(LightClass* light, short undoName) {
    if (!thelist || !thelist->Insert(light)) {
        delete light;
        return nullptr;
    }
    light->Regen();
    if (ENTSEL_Current()) ENTSEL_Current()->SelectOne(light, 1, 1, 1);
    light->DrawAllWindows(kDrawNormal);
    if (undo && undo->InitList(SS_Text(undoName).c_str(), 1)) {
        light->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        if (light->Kind() == kLightLine || light->Kind() == kLightArea)
            REN2_GiveLightDefaultMaterial(light);
        undo->CloseList();
    }
    return light;
}

// The plane the area light's rectangle lies in: the face under the smart cursor, else the work
// plane.
void PlaneAxes(Pt3D* x, Pt3D* y) {
    Pt3D face[3];
    if (SmartCursor && SmartCursor->GetFaceAxis(face)) {
        *x = face[0];
        *y = face[1];
        return;
    }
    *x = cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
    *y = cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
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
            SYS_AlertDialog(1, SS_Text(kStr3322_SpotLightNeedsIts).c_str(),
                            SS_Text(kStr2388_InvalidInput).c_str());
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
    if (phase == 1 && input->count == 1)
        PROMPT_Message(1, 0, SS_Text(kStr5499_PickEndOfLine).c_str());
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
    if (phase == 1 && input->count == 1)
        PROMPT_Message(1, 0, SS_Text(kStr5501_PickSecondCorner).c_str());
    if (phase == 1 && input->count == 2)
        PROMPT_Message(1, 0, SS_Text(kStr5502_PickPointAcross).c_str());
    if (input->count < 2) return 1;
    LightClass* light = Preview(input, kLightArea);
    const Pt3D p0 = input->GetPts(0), p1 = input->GetPts(1);
    if (Same(cursor, p0) || Same(p1, p0)) return 1;
    if (light->m_pts && light->NumDefPts > 0) light->DrawAllWindows(kDrawXorOff);
    Pt3D x, y;
    PlaneAxes(&x, &y);
    if (!LIGHT_MakeRectangle(light, p0, p1, cursor, x, y)) return 1;
    light->Regen();
    light->DrawAllWindows(kDrawXor);
    return 1;
}

// A line light between two picked points, with a pipe solid around it when the prompt bar's
// box asks for one.
void LineTool() {
    OpenPipeBox();
    PROMPT_Message(1, 0, SS_Text(kStr5498_PickStartOfLine).c_str());
    while (ToolGoesOn()) {
        EVT_DAClass input(2, 2);
        input.dragCB = Update2Pt;
        input.GetModelPoints(1);
        DropPreview(input, NewOption ? 4 : -2);
        if (NewOption || input.count < 2) continue;
        const Pt3D p0 = input.GetPts(0), p1 = input.GetPts(1);
        PROMPT_Message(1, 0, SS_Text(kStr5498_PickStartOfLine).c_str());
        if (Same(p1, p0)) {
            SYS_AlertDialog(1, SS_Text(kStr5497_LightCouldNotBe).c_str(),
                            SS_Text(kStr5496_Light).c_str());
            continue;
        }
        ReadPipeBox();
        if (!thelist || !undo || !undo->InitList(SS_Text(kStr5374_LineLight).c_str(), 1)) continue;
        auto* light = new LightClass(kLightLine, 0.75);
        const Pt3D pts[2] = {p0, p1};
        light->AssignPts(pts, 2);
        if (!thelist->Insert(light)) {
            delete light;
            undo->CloseList();
            continue;
        }
        light->Regen();
        light->DrawAllWindows(kDrawNormal);
        if (ENTSEL_Current()) ENTSEL_Current()->SelectOne(light, 1, 1, 1);
        light->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        REN2_GiveLightDefaultMaterial(light);
        bool failed = false;
        if (gLightCreateSolid) {
            // The pipe follows a line between the two points, the light's source.
            auto* line = new LineClass(p0, p1);
            LINK_AddPCLink(line, light, kLightCurveLink, 0, LINK_CLASS_LOOSE);
            if (thelist->Insert(line)) {
                line->Regen();
                line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                failed = !AddPipe(light, kPointsPipeRadius, 0);
            } else {
                LINK_RemoveLinks(line, 0, 0);
                delete line;
                failed = true;
            }
            LINK_SetDueMark(light, 0);
        }
        undo->CloseList();
        // Without its pipe the light is not made either.
        if (failed) UNDO_UndoCmd(1);
    }
    if (Prompt) Prompt->Remove();
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
}

// An area light on the rectangle of two picked corners and a third point across.
void AreaTool() {
    while (!NewOption) {
        PROMPT_Message(1, 0, SS_Text(kStr5500_PickTwoCornersOf).c_str());
        EVT_DAClass input(3, 3);
        input.dragCB = Update3Pt;
        input.GetPlanarPoints(1);
        DropPreview(input, NewOption ? 4 : -2);
        if (NewOption || input.count < 3) break;
        Pt3D x, y;
        PlaneAxes(&x, &y);
        auto* light = new LightClass(kLightArea, 0.75);
        if (!LIGHT_MakeRectangle(light, input.GetPts(0), input.GetPts(1), input.GetPts(2), x, y)) {
            delete light;
            SYS_AlertDialog(1, SS_Text(kStr5497_LightCouldNotBe).c_str(),
                            SS_Text(kStr5496_Light).c_str());
            continue;
        }
        Insert(light, 5381);
    }
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
}

// Whether the entity already lights through a live light of that link kind.
bool HasLiveLight(EntData* source, short kind) {
    EntData* child = nullptr;
    for (long n = 1; LINK_GetCLink(source->m_links, kind, n, &child); ++n)
        if (child && !child->m_flags.deleted && child->m_flags.type == ENT_LIGHT) return true;
    return false;
}

// The pipe around a line light along a curve: 2 mm, 0.2 cm or 0.2 inch, by the drawing's unit.
double CurvePipeRadius() {
    const short unit = UNIT_GetDefUnits();
    if (unit == 4) return UNIT_ConvertFrom(2.0, 4);
    if (unit == 5) return UNIT_ConvertFrom(0.2, 5);
    return 0.2;
}

// A light made from a picked curve or body, linked to it as its source; a line light gets a pipe
// solid around it when the prompt bar's box asks for one.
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
    if (globals) {
        globals->SetExecuteWhenOptionHit(nullptr);
        globals->SetExecuteWhenShiftHit(nullptr);
    }
    if (kind == kLightLine) OpenPipeBox();
    while (ToolGoesOn()) {
        PROMPT_Message(1, 0, SS_Text(prompt).c_str());
        if (!ENTSEL_Current() || !ENTSEL_Current()->GetSelect(mask, 1, false)) continue;
        EntData* picked = ENTSEL_Current()->First();
        ENTSEL_Current()->DeSelect(1);
        if (!picked) continue;
        if (kind == kLightLine) ReadPipeBox();
        // A solid lights through its history, so that the light follows its later steps.
        auto* solid =
            picked->m_flags.type == ENT_SOLID ? static_cast<SolidClass*>(picked) : nullptr;
        SolidClass* history = solid ? SOLIDU_GetHistoryContainer(solid, 0) : nullptr;
        EntData* source = history ? history : picked;
        // Curves, solids and modeler surfaces light through one light of a kind at a time.
        const unsigned char type = picked->m_flags.type;
        if ((kind == kLightLine || type == ENT_SOLID || type == ENT_ASURF) &&
            HasLiveLight(source, link)) {
            SYS_AlertDialog(1, SS_Text(kStr5714_ThisObjectAlreadyHas).c_str(),
                            SS_Text(kStr5715_Light).c_str());
            break;
        }
        if (!thelist || !undo || !undo->InitList(SS_Text(undoName).c_str(), 1)) continue;
        if (solid && !history) {
            history = SOLIDU_GetHistoryContainer(solid, 1);
            if (history) source = history;
        }
        auto* light = new LightClass(kind, 0.75);
        if (!thelist->Insert(light)) {
            delete light;
            undo->CloseList();
            continue;
        }
        LINK_AddPCLink(source, light, link, 0, LINK_CLASS_LOOSE);
        light->m_flags.resolution = source->m_flags.resolution;
        light->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        REN2_GiveLightDefaultMaterial(light);
        light->Regen();
        if (ENTSEL_Current()) ENTSEL_Current()->SelectOne(light, 1, 1, 1);
        light->DrawAllWindows(kDrawNormal);
        bool failed = false;
        if (kind == kLightLine && gLightCreateSolid) {
            failed = !AddPipe(light, CurvePipeRadius(), picked->m_flags.resolution);
            LINK_SetDueMark(light, 0);
        }
        undo->CloseList();
        // Without its pipe the light is not made either.
        if (failed) UNDO_UndoCmd(1);
    }
    if (kind == kLightLine && Prompt) Prompt->Remove();
    if (globals) globals->SetExecuteWhenOptionHit(nullptr);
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
    const bool opened = undo && undo->InitList(SS_Text(kStr3325_AmbientLight).c_str(), 1);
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
    p->SetName(SS_Text(kStr3162_Lights));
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
