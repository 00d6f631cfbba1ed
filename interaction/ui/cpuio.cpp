// The work-plane commands: the dispatcher of menu 133, the plane sub-menus and the frames made
// from points, objects and solid faces.
#include "interaction/ui/cpuio.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/strutil.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/workplndlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/entities/entlist.h"
#include "model/entities/featclues.h"
#include "model/geometry/geomu_entity.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/ui/menubar.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned kPlanesMenu = 133;

// x and y span the plane, n is its normal and o its origin. Commands may change x and y without
// touching n, because StoreDynamic works the normal out from the two axes.
struct Frame {
    Pt3D x, y, n, o;
};

Frame DefinedFrame() {
    Frame f;
    if (cp) {
        CPClass::CPStruct const& d = cp->Data();
        f = {d.xAxis, d.yAxis, d.normal, d.origin};
    }
    return f;
}

Pt3D Scaled(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}

// The prompt line's text, put back when a command that changed it ends.
class PromptScope {
public:
    explicit PromptScope(const char* text) : m_kind(promptState.kind), m_text(promptState.text) {
        PROMPT_Message(1, 0, text);
    }
    ~PromptScope() { PROMPT_Message(m_kind ? m_kind : 1, 0, m_text.c_str()); }
    PromptScope(PromptScope const&) = delete;
    PromptScope& operator=(PromptScope const&) = delete;

private:
    short m_kind;
    std::string m_text;
};

// Tool-level snapping switched off for a dialog, and back.
class SnapsOff {
public:
    SnapsOff() : m_was(SmartCursor ? SmartCursor->SnapsEnabled(1) : 0) {
        if (SmartCursor) SmartCursor->EnableSnaps(0, 1);
    }
    ~SnapsOff() {
        if (SmartCursor) SmartCursor->EnableSnaps(1, m_was);
    }
    SnapsOff(SnapsOff const&) = delete;
    SnapsOff& operator=(SnapsOff const&) = delete;

private:
    short m_was;
};

// Waits for the release of a button still held from the command's click; events waiting
// behind it stay for the tool.
void WaitForButtonUp() {
    while (SYS_MouseStillDown()) {
        SysEventSource* source = SYS_EventSource();
        // Once the event source has run dry no release can arrive, and without this exit the loop
        // would go on turning.
        if (source && source->Exhausted()) break;
        SYS_ButtonHit();
    }
}

void Alert(unsigned text, unsigned title) {
    DLG_MessageBox(SS_Text(text).c_str(), SS_Text(title).c_str(), 1);
}

void RedrawCurrent() {
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    if (curview) curview->Change(1);
}

// Stores the frame into the dynamic plane (made if missing) and makes it current with redraw; 0
// with the alert of strings 859 and 860 when the axes give no normal.
short StoreDynamic(Frame f) {
    // f.n is ignored here. The product is measured before the axes are normalised, so the limit
    // depends on their lengths as well as their angle: for unit axes 0.005 degrees apart it is
    // about 0.00009 and the frame is refused, while at 0.01 degrees it is about 0.00017 and
    // passes.
    const Pt3D n = f.x ^ f.y;
    if (n.length() < 0.0001) {
        Alert(kStr859_WorkPlaneCannotBe, kStr860_WorkPlane);
        return 0;
    }
    CPClass* dynamic = cp_FindDynWorkPln(1);
    if (!dynamic) return 0;
    dynamic->cp_defconpln(f.x.normal(), f.y.normal(), n.normal(), f.o);
    dynamic->set_viewcp();
    CP_SetWorkPlane(dynamic, 1);
    return 1;
}

bool IsNamedPlane(CPClass const* p) {
    return p && p->Kind() == CP_KIND_NAMED;
}

// The live work planes of the drawing in list order.
std::vector<CPClass*> Planes() {
    // The vector is a snapshot of borrowed pointers, empty when there is no entity list. An entry
    // must be a CPClass, carry the plane type and have no deleted mark at all, whatever its
    // nonzero value.
    std::vector<CPClass*> out;
    if (!thelist) return out;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* p = dynamic_cast<CPClass*>(el->Data());
            p && p->m_flags.IsType(ENT_CPLANE) && !p->m_flags.deleted)
            out.push_back(p);
    return out;
}

CPClass* PlaneOfId(long id) {
    return id > 0 ? cp_FindAnyWorkPln(nullptr, 255, id, 0) : nullptr;
}

bool NamedPlaneExists(const char* name, CPClass const* except) {
    for (CPClass* p : Planes())
        if (IsNamedPlane(p) && p != except &&
            STR_ICompare(p->StoredName() ? p->StoredName() : "", name, -1))
            return true;
    return false;
}

// An undo command's name from a menu label: without its trailing dots.
std::string UndoName(unsigned id) {
    std::string s = SS_Text(id);
    // A label of "New Plane..." gives "New Plane". The empty test comes first because back() on an
    // empty string is undefined, which a label made only of dots would reach.
    while (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// Command 11: the current plane under a new name, as one undoable command.
void SaveNamedPlane() {
    if (!cp) return;
    const char* proposal = CP_MakeWorkPlaneName();
    if (!proposal) {
        // Without a free default name the plane cannot be proposed: nothing is overwritten.
        Alert(kStr4670_AllDefaultPlaneNames, kStr5117_WorkPlane);
        CPUIO_UpdateMenu(nullptr);
        return;
    }
    char name[128] = {};
    std::strncpy(name, proposal, sizeof name - 1);
    Frame f = DefinedFrame();
    for (;;) {
        if (!cp_DefineFromDialog(name, sizeof name, &f.x, &f.y, &f.n, &f.o, 0, 0)) {
            CPUIO_UpdateMenu(nullptr);
            return;
        }
        if (!name[0]) {
            const char* fresh = CP_MakeWorkPlaneName();
            if (!fresh) {
                Alert(kStr4670_AllDefaultPlaneNames, kStr5117_WorkPlane);
                continue;
            }
            std::strncpy(name, fresh, sizeof name - 1);
        }
        if (!NamedPlaneExists(name, nullptr)) break;
        char text[512];
        std::snprintf(text, sizeof text, "The name \"%s\" already exists!\nTry Again!", name);
        DLG_MessageBox(text, SS_Text(kStr5117_WorkPlane).c_str(), 1);
    }
    // The frame the dialog gave becomes the current plane's before it is saved under the name.
    CPClass::Block block = cp->SaveData();
    block.data.xAxis = f.x;
    block.data.yAxis = f.y;
    block.data.normal = f.n;
    block.data.origin = f.o;
    cp->CopyData(block);
    // opened records whether this command started the undo list itself, so that only then does it
    // close one.
    const bool opened = undo && undo->InitList(UndoName(kStr4548_NewNamedPlane).c_str(), 1);
    // The loop has shown that no live named plane bears this name, so the call cannot land on one
    // the user already had.
    CPClass* plane = cp_FindAnyWorkPln(name, CP_KIND_NAMED, 0, 1);
    if (plane) {
        cp->SetName(name);
        plane->CopyData(cp);
        plane->set_viewcp();
        plane->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    if (opened) undo->CloseList();
    if (plane) CP_SetWorkPlane(plane, 1);
    CPUIO_UpdateMenu(nullptr);
}

// Sub-menu 14: asks, then deletes the plane as one undoable command (pending until the command
// can no longer be undone) and makes another plane current.
void DeletePlane(CPClass* plane) {
    std::string text = SS_Text(kStr5115_DoYouWantTo) + "\r" + SS_Text(kStr5116_WorkPlane) + " \"" +
                       (plane->StoredName() ? plane->StoredName() : "") + "\"";
    if (!DLG_MessageBox(text.c_str(), SS_Text(kStr5114_DeleteWorkPlane).c_str(), 2)) {
        CP_SetWorkPlane(plane, 1);
        return;
    }
    if (undo && undo->InitList(SS_Text(kStr5114_DeleteWorkPlane).c_str(), 1)) {
        plane->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        undo->CloseList();
    } else {
        plane->m_flags.deleted = 2;
    }
    // A replacement is sought in a fixed order: the global plane, the dynamic one, then the first
    // named plane in list order. When none turns up the current plane is left alone.
    CPClass* next = cp_FindGlobalWorkPln(0);
    if (!next) next = cp_FindDynWorkPln(0);
    if (!next)
        for (CPClass* p : Planes())
            if (IsNamedPlane(p)) {
                next = p;
                break;
            }
    if (next) CP_SetWorkPlane(next, 1);
    CPUIO_UpdateMenu(nullptr);
}

// What an edit of a plane changes, kept by its undo record.
struct PlaneRecord {
    // The record is saved and restored as raw bytes, so it must not gain members that own memory,
    // such as std::string; a fixed array for the name fits that rule.
    CPClass::Block block;
    char name[128] = {};
};

short RestorePlaneRecord(EntData* e, long* data, long length) {
    auto* plane = dynamic_cast<CPClass*>(e);
    // The length test comes before memcpy, which copies a full record whatever the buffer holds. A
    // wrong entity, missing data or another size gives 0 and changes nothing.
    if (!plane || !data || length != long(sizeof(PlaneRecord))) return 0;
    PlaneRecord record;
    std::memcpy(static_cast<void*>(&record), data, sizeof record);
    plane->CopyData(record.block);
    plane->SetName(record.name);
    plane->set_viewcp();
    return 1;
}

// Sub-menu 13: edits the plane's frame and name; a name another named plane bears is refused
// and asked again, as command 11 does.
void EditPlane(CPClass* plane) {
    const bool dynamic = plane->Kind() == CP_KIND_DYNAMIC;
    CPClass::CPStruct const& d = plane->Data();
    Frame f{d.xAxis, d.yAxis, d.normal, d.origin};
    char name[128] = {};
    if (plane->StoredName()) std::strncpy(name, plane->StoredName(), sizeof name - 1);
    for (;;) {
        if (!cp_DefineFromDialog(name, sizeof name, &f.x, &f.y, &f.n, &f.o, dynamic ? 1 : 0, 1))
            return;
        if (dynamic || !name[0] || !NamedPlaneExists(name, plane)) break;
        char text[512];
        std::snprintf(text, sizeof text, "The name \"%s\" already exists!\nTry Again!", name);
        DLG_MessageBox(text, SS_Text(kStr5117_WorkPlane).c_str(), 1);
        // The refused name gives way to the stored one, while the edited frame in f is kept;
        // strncpy zeroes the rest of its range, so no tail of the refused name remains.
        std::strncpy(name, plane->StoredName() ? plane->StoredName() : "", sizeof name - 1);
    }
    // Tested before the undo list is opened, so a refused frame leaves neither a record nor a
    // change.
    if ((f.x ^ f.y).length() < 0.0001) {
        Alert(kStr859_WorkPlaneCannotBe, kStr860_WorkPlane);
        return;
    }
    const bool opened = undo && undo->InitList(SS_Text(kStr5220_EditWorkPlane).c_str(), 1);
    // The old frame and name have to be captured ahead of SetName and cp_defconpln, or undoing
    // would bring back the edited state.
    PlaneRecord before;
    before.block = plane->SaveData();
    if (plane->StoredName()) std::strncpy(before.name, plane->StoredName(), sizeof before.name - 1);
    if (undo)
        undo->SaveMiscData(plane, reinterpret_cast<long*>(&before), long(sizeof before),
                           RestorePlaneRecord, nullptr);
    if (!dynamic && name[0]) plane->SetName(name);
    plane->cp_defconpln(f.x, f.y, f.n, f.o);
    plane->set_viewcp();
    if (opened) undo->CloseList();
    CP_SetWorkPlane(plane, 1);
}

short ItemAction(unsigned menu, unsigned planeId) {
    return cp_MenuAction(menu, planeId);
}

void RedrawService() {
    if (globals) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

// Applies the defining step of a frame command; false when the command ended (cancelled,
// failed or a new tool chosen), with *result its answer.
bool DefineFrame(short cmd, Frame& f, short* result) {
    // The aerospace setting turns the frames of commands 2 and 3. Command 2 normally gives x
    // (1,0,0) and y (0,0,1), hence the normal (0,-1,0); with the setting on, x (0,-1,0) gives
    // (-1,0,0). For command 3 the normal goes from (1,0,0) to (0,-1,0). The origin stays that of
    // the current plane.
    const bool aero = prefs && prefs->m_general->m_aerospaceViewDefs;
    switch (cmd) {
    case 2:
        f.x = aero ? Pt3D(0, -1, 0) : Pt3D(1, 0, 0);
        f.y = Pt3D(0, 0, 1);
        break;
    case 3:
        f.x = aero ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
        f.y = Pt3D(0, 0, 1);
        break;
    case 4:
        f.x = Pt3D(1, 0, 0);
        f.y = Pt3D(0, 1, 0);
        break;
    case 5:
        // The view's origin and the ends of its unit x and y axes are mapped into the model;
        // subtracting the mapped origin leaves pure directions. Their lengths need not be 1, since
        // StoreDynamic normalises them. Without a view the current frame stays.
        if (curview) {
            Pt3D o, a, b;
            curview->ViewToMod(0, 0, 0, &o.x, &o.y, &o.z);
            curview->ViewToMod(1, 0, 0, &a.x, &a.y, &a.z);
            curview->ViewToMod(0, 1, 0, &b.x, &b.y, &b.z);
            f.x = a - o;
            f.y = b - o;
        }
        break;
    case 6: {
        PromptScope prompt(SS_Text(kStr855_WorkPlanePickThree).c_str());
        EVT_DAClass acc(3, 3);
        acc.GetModelPoints(1);
        if (NewOption || acc.count < 3) {
            *result = 0;
            return false;
        }
        // The first point is the origin, the second gives the x direction and the third only the
        // side on which y lies. With (0,0,0), (2,0,0) and (1,1,0), x is (1,0,0), n is (0,0,1) and
        // y = n ^ x is (0,1,0).
        const Pt3D p0 = acc.GetPts(0), p1 = acc.GetPts(1), p2 = acc.GetPts(2);
        const Pt3D x = (p1 - p0).normal(), across = (p2 - p0).normal();
        const Pt3D n = (x ^ across).normal();
        if ((x ^ across).length() <= 0.0001 || n.length() <= 0.0001) {
            *result = 0;
            return false;
        }
        f.x = x;
        f.y = n ^ x;
        f.o = p0;
        break;
    }
    case 7:
    case 13:
        if (!CPFromObjects(
                &f.x, &f.y, &f.n, &f.o,
                SS_Text(cmd == 7 ? kStr854_WorkPlanePickObject : kStr5313_WorkPlanePickObject)
                    .c_str())) {
            *result = 0;
            return false;
        }
        break;
    case 8: {
        PromptScope prompt(SS_Text(kStr856_WorkPlanePickNew).c_str());
        EVT_DAClass acc(1, 1);
        acc.GetModelPoints(1);
        if (!NewOption && acc.count >= 1) f.o = acc.GetPts(0);
        break;
    }
    case 9: {
        double value = 0;
        if (Calc(SS_Text(kStr244_OffsetPlaneAlongIts).c_str(), -1e9, 1e9, &value)) {
            // The entered value is converted to inches first. Normalising n makes the shift a true
            // distance: 3 inches along a normal of (0,0,2) move the origin by (0,0,3), and a
            // negative value goes the other way.
            const double inches = UNIT_ConvertFrom(value, -1);
            f.o = f.o + Scaled(f.n.normal(), inches);
        }
        break;
    }
    case 16:
        if (prefs && prefs->m_general) {
            const short on = prefs->m_general->m_triadShown ? 0 : 1;
            prefs->m_general->ShowTriad(on);
            if (curview) curview->DrawTriad(on, -1, -1);
        }
        break;
    case 30:
    case 31:
    case 32: {
        Matrix4 r;
        // The matrix is built once, before either axis changes. The axis turned about is left out
        // of the update: command 30 keeps x, 31 keeps y, and 32 turns both about the normal. n is
        // not updated, nor needs to be, as StoreDynamic does not read it.
        MAT_RotateArbAxis(f.o, cmd == 30 ? f.x : cmd == 31 ? f.y : f.n, 90, &r);
        if (cmd != 30) MAT_MultNormals(1, &f.x, r);
        if (cmd != 31) MAT_MultNormals(1, &f.y, r);
        break;
    }
    case 117:
        if (prefs) prefs->m_grid->ToggleShowGrid();
        if (curview) curview->Change(1);
        break;
    default:
        break;
    }
    return true;
}

bool Known(short cmd) {
    // Numbers in the gaps, 10, 12, 14, 15 and 17 among them, are turned away. A new command has to
    // be added here as well as to a switch, or CPUIO_Modify returns before reaching it.
    return (cmd >= 1 && cmd <= 9) || cmd == 11 || cmd == 13 || cmd == 16 || cmd == 18 ||
           cmd == 19 || (cmd >= 30 && cmd <= 32) || cmd == 117;
}

} // namespace

void CPUIO_Install() {
    CPServices services = CP_Services();
    services.updateMenu = CPUIO_UpdateMenu;
    services.redraw = RedrawService;
    CP_SetServices(services);
}

// Commands 11, 18 and 19 finish in the first switch and answer 0, so 0 does not by itself mean
// failure. Command 1 goes back to the global plane; the others pass through DefineFrame and have
// their frame stored in the dynamic plane.
short CPUIO_Modify(short cmd) {
    // An unknown number must not turn into a copy of the current plane.
    if (!Known(cmd) || !cp) return 0;
    if (SmartCursor) SmartCursor->UpdateInternalMasks();
    Frame f = DefinedFrame();
    // Each way out from here on has to restore this cursor, early returns included.
    const short cursor = evt_CurrentLanrekCursor;
    EVT_SetLanrekCursor(38);
    switch (cmd) {
    case 11:
        SaveNamedPlane();
        EVT_SetLanrekCursor(cursor);
        return 0;
    case 18:
    case 19: {
        short on = 0;
        if (cmd == 18) {
            on = cp->DisplayCP() ? 0 : 1;
            cp->DisplayCP(static_cast<unsigned char>(on));
        } else {
            gCPDimOutside = !gCPDimOutside;
            on = gCPDimOutside ? 1 : 0;
        }
        if (menuBar) menuBar->CheckItem(kPlanesMenu, cmd, on);
        RedrawCurrent();
        CPUIO_UpdateMenu(nullptr);
        EVT_SetLanrekCursor(cursor);
        return 0;
    }
    default:
        break;
    }
    short result = 1;
    if (cmd != 1 && !DefineFrame(cmd, f, &result)) {
        EVT_SetLanrekCursor(cursor);
        return result;
    }
    EVT_SetLanrekCursor(cursor);
    // A tool chosen while the frame was being defined ends the command with 1 before anything is
    // stored, so the work plane stays as it was.
    if (NewOption) return 1;
    if (cmd == 1) {
        CP_SetWorkPlane(cp_FindGlobalWorkPln(1), 1);
    } else if (!StoreDynamic(f)) {
        return 0;
    }
    WaitForButtonUp();
    return 1;
}

// axes points at three vectors: x, y and normal. They are handed on as given, without the
// normalising StoreDynamic does, and the origin is the cursor's current snap or, with no cursor
// object, that of the current plane.
void CPUIO_SetAxis(Pt3D* axes) {
    if (!axes || !cp) return;
    CPClass* dynamic = cp_FindDynWorkPln(1);
    if (!dynamic) return;
    const Pt3D origin = SmartCursor ? SmartCursor->GetCurSnap() : cp->Data().origin;
    dynamic->cp_defconpln(axes[0], axes[1], axes[2], origin);
    dynamic->set_viewcp();
    CP_SetWorkPlane(dynamic, 1);
}

// The caller's y is not read, only written. On 0 the four vectors are left as they were.
short cp_DefineFromDialog(char* name, unsigned len, Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin,
                          short nameReadOnly, short altTitle) {
    if (!x || !y || !normal || !origin) return 0;
    SnapsOff snaps;
    // Saving a new plane gives 1, editing a named plane 1 + 4 = 5 and editing the dynamic plane 1
    // + 2 + 4 = 7.
    const unsigned options = (name ? 1u : 0u) | (nameReadOnly ? 2u : 0u) | (altTitle ? 4u : 0u);
    kvoWorkPlnDlgC dialog(options, kvoFlagModal);
    dialog.SetName(name);
    dialog.origin = UNIT_ConvertXYZTo(*origin, -1);
    dialog.normal = *normal;
    dialog.xDir = *x;
    if (dialog.Manage() != 1) return 0;
    if (name && len && !nameReadOnly) dialog.GetName(name, len);
    *origin = UNIT_ConvertXYZFrom(dialog.origin, -1);
    const Pt3D n = dialog.normal;
    // The normal wins and the x direction is squared up to it: normal (0,0,1) with x (1,0,1) gives
    // yy (0,1,0) and then xx (1,0,0), so the axes come out perpendicular even when the entries
    // were not.
    const Pt3D yy = n ^ dialog.xDir;
    const Pt3D xx = yy ^ n;
    *x = xx.normal();
    *y = yy.normal();
    *normal = n.normal();
    return 1;
}

short CPFromEntity(EntData* e, long face, double u, double v, Pt3D* normal) {
    if (!e || !normal) return 0;
    const unsigned char type = e->m_flags.type;
    if (type == ENT_LINE && e->NumDefPts == 2) {
        // One line alone serves as the normal itself. With more than one entity flagged it is
        // declined, so that NormalFromPicks can go on to the cross product of two lines.
        if (ENTSEL_GetFlagCount(0) > 1) return 0;
        *normal = e->m_pts[1] - e->m_pts[0];
        return normal->length() > 0 ? 1 : 0;
    }
    if (type == ENT_SOLID || type == 15) {
        FeatureClueQueries const& q = FEATU_ClueQueries();
        Pt3D at;
        return q.solidPtNorm && q.solidPtNorm(e, face, u, v, &at, normal) ? 1 : 0;
    }
    if (type == ENT_SURF && e->m_flags.subtype == SurfClass::kPlane) {
        auto* station = dynamic_cast<SurfClass*>(e);
        if (!station || station->normal.length() <= 0) return 0;
        *normal = station->normal;
        return 1;
    }
    if ((type >= 9 && type <= 13) || type == 16 || type == 17)
        return GEOMU_NormFromEntity(e, normal) ? 1 : 0;
    return 0;
}

namespace {

// One pick of a frame command: the object, its point, face id and surface parameters.
struct Pick {
    EntData* entity = nullptr;
    Pt3D point;
    long face = 0;
    double u = 0.5, v = 0.5;
};

// The picks of the selection records, in record order.
std::vector<Pick> Picks() {
    std::vector<Pick> out;
    if (!gSelect || !gSelect->records) return out;
    for (int32_t i = 0; i < gSelect->count; ++i) {
        SelectInfoStruct const& r = gSelect->records[i];
        if (!r.entity) continue;
        Pick p;
        p.entity = r.entity;
        p.point = r.pickPoints[0];
        p.face = r.pickCount > 0 && r.pickIds ? r.pickIds[0] : 0;
        p.u = r.params[0];
        p.v = r.params[1];
        out.push_back(p);
    }
    return out;
}

// A normal from the first pick that gives one, else from the first two picks when they are
// lines; *examined is the last pick looked at.
bool NormalFromPicks(std::vector<Pick> const& picks, Pt3D* normal, Pt3D* origin, Pick* examined) {
    for (Pick const& p : picks) {
        // Written before the test, so the caller gets the face and parameters of a pick even when
        // it gives no normal.
        if (examined) *examined = p;
        Pt3D n;
        if (CPFromEntity(p.entity, p.face, p.u, p.v, &n) && n.length() > 0) {
            *normal = n.normal();
            *origin = p.point;
            return true;
        }
    }
    // Reached only when no pick gave a normal by itself. Directions (1,0,0) and (0,2,0) give
    // (0,0,2), normalised to (0,0,1), with the origin at the first pick; parallel lines fall below
    // the limit and return false with normal and origin untouched.
    if (picks.size() >= 2) {
        EntData* a = picks[0].entity;
        EntData* b = picks[1].entity;
        if (a->m_flags.type == ENT_LINE && b->m_flags.type == ENT_LINE && a->NumDefPts >= 2 &&
            b->NumDefPts >= 2) {
            const Pt3D n = (a->m_pts[1] - a->m_pts[0]) ^ (b->m_pts[1] - b->m_pts[0]);
            if (n.length() > 0.0000001) {
                *normal = n.normal();
                *origin = picks[0].point;
                return true;
            }
        }
    }
    return false;
}

// A request for faces only, from the application-wide filter.
SelectStruct FaceRequest() {
    // A copy of the filter is narrowed, so the shared one keeps its settings.
    SelectStruct request = ENTSEL_Filter();
    request.pickFlags = 4;
    return request;
}

} // namespace

short CPFromObjects(Pt3D* x, Pt3D* y, Pt3D* normal, Pt3D* origin, char const* prompt) {
    if (!x || !y || !normal || !origin || !gSelect) return 0;
    PromptScope shown(prompt);
    SelectStruct request = FaceRequest();
    gSelect->DeSelect(0);
    const short picked = gSelect->GetSelect(request, 1, true);
    const std::vector<Pick> picks = Picks();
    if (!picked || NewOption || picks.empty()) {
        gSelect->DeSelect(0);
        return 0;
    }
    // Done while the selection still stands, because CPFromEntity asks for the flagged count when
    // it meets a line.
    const bool ok = NormalFromPicks(picks, normal, origin, nullptr);
    gSelect->DeSelect(1);
    if (ok) GEOMU_AxisFromNormal(*normal, x, y);
    return ok ? 1 : 0;
}

short CPFromSolidFace(SolidClass* solid, double& u, double& v) {
    EntData* target = reinterpret_cast<EntData*>(solid);
    if (!target || !cp || !gSelect) return -1;
    // Starting from the current plane leaves a frame to store when the picked face yields no
    // normal; the face id and u, v are reported all the same.
    Frame f = DefinedFrame();
    long faceId = -1;
    {
        PromptScope shown("Work Plane: Select faces of seleced solid to set Work Plane");
        SelectStruct request = FaceRequest();
        for (;;) {
            gSelect->DeSelect(0);
            gSelect->GetSelect(request, 1, true);
            if (NewOption) break;
            const std::vector<Pick> picks = Picks();
            // Picks of nothing or of other objects ask again.
            if (picks.empty() || picks.front().entity != target) {
                SysEventSource* source = SYS_EventSource();
                // With no input left, NewOption is set so that the next pass leaves the loop
                // instead of asking for ever.
                if (source && source->Exhausted()) NewOption = 1;
                continue;
            }
            Pick last;
            Pt3D n, at;
            if (NormalFromPicks(picks, &n, &at, &last)) {
                f.n = n;
                f.o = at;
                GEOMU_AxisFromNormal(f.n, &f.x, &f.y);
            }
            faceId = last.face;
            u = last.u;
            v = last.v;
            break;
        }
        gSelect->DeSelect(0);
    }
    if (NewOption) return -1;
    if ((f.x ^ f.y).length() < 0.0001) {
        Alert(kStr859_WorkPlaneCannotBe, kStr860_WorkPlane);
        return -1;
    }
    StoreDynamic(f);
    WaitForButtonUp();
    return static_cast<short>(faceId);
}

void CPUIO_UpdateMenu(CPClass* plane) {
    if (!plane) plane = cp;
    if (!menuBar) return;
    const short kind = curview ? static_cast<short>(curview->IsSubType(255)) : 0;
    // A view kind of 2, 1 or 3 leaves only item 2, 3 or 4 enabled respectively; any other kind, 0
    // for no view included, enables all three.
    menuBar->EnableItem(kPlanesMenu, 2, kind == 2 || (kind != 1 && kind != 3));
    menuBar->EnableItem(kPlanesMenu, 3, kind == 1 || (kind != 2 && kind != 3));
    menuBar->EnableItem(kPlanesMenu, 4, kind == 3 || (kind != 1 && kind != 2));
    CPUIO_UpdateUserMenu();
    const short code = plane ? plane->GetStringSymbol() : 0;
    // At most one of items 1 to 5 is ticked; a code outside that range, such as the 0 of a missing
    // plane, clears them all.
    for (short item = 1; item <= 5; ++item)
        menuBar->CheckItem(kPlanesMenu, item, item == code ? 1 : 0);
    menuBar->CheckItem(kPlanesMenu, 18, cp && cp->DisplayCP() ? 1 : 0);
    menuBar->CheckItem(kPlanesMenu, 19, gCPDimOutside ? 1 : 0);
}

void CPUIO_UpdateUserMenu() {
    if (!menuBar || !menuBar->Menu()) return;
    kvoMenu* planes = menuBar->Menu()->FindMenu(kPlanesMenu);
    kvoMenu* subs[3] = {};
    for (unsigned i = 0; i < 3; ++i) {
        subs[i] = menuBar->Menu()->FindMenu(12 + i);
        if (subs[i])
            while (subs[i]->Records() > 0)
                subs[i]->RemoveItem(1);
    }
    std::vector<CPClass*> listed;
    if (CPClass* dynamic = cp_FindDynWorkPln(0)) listed.push_back(dynamic);
    for (CPClass* p : Planes())
        if (IsNamedPlane(p)) listed.push_back(p);
    unsigned item = 0;
    for (CPClass* p : listed) {
        ++item;
        const char* label = p->StoredName() ? p->StoredName() : "";
        for (unsigned i = 0; i < 3; ++i) {
            if (!subs[i]) continue;
            const unsigned menu = 12 + i;
            // Ids of the sub-menus lie 256 apart: the third plane gets 12 * 256 + 3 = 3075 in menu
            // 12 and 3331 in menu 13. The entity id travels along as the argument by which
            // cp_MenuAction finds the plane.
            auto* entry = new kvoMenuItem(label, menu * 256 + item, 0, 0, ItemAction, menu,
                                          static_cast<unsigned>(p->m_flags.entityId));
            if (!subs[i]->AddItem(entry)) {
                // An entry the menu did not take still belongs to this code.
                delete entry;
                continue;
            }
            // The dynamic plane cannot be deleted.
            if (menu == 14 && p->Kind() == CP_KIND_DYNAMIC) entry->SetEnabled(0);
        }
    }
    // With no plane to list, the entries at these positions are disabled.
    if (planes)
        for (int position = 12; position <= 14; ++position)
            planes->SetEnabled(position, item > 0 ? 1 : 0);
}

short cp_MenuAction(unsigned menu, unsigned planeId) {
    // The entry holds an id, not a pointer, so one whose plane can no longer be found does
    // nothing.
    CPClass* plane = PlaneOfId(static_cast<long>(planeId));
    if (!plane) return 1;
    switch (menu) {
    case 12:
        CP_SetWorkPlane(plane, 1);
        break;
    case 13:
        EditPlane(plane);
        break;
    case 14:
        if (plane->Kind() != CP_KIND_DYNAMIC) DeletePlane(plane);
        break;
    default:
        break;
    }
    CPUIO_UpdateMenu(nullptr);
    return 1;
}
