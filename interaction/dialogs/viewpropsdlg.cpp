// The View Properties dialog.

#include "interaction/dialogs/viewpropsdlg.h"

#include "display/views/viewinput.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/dialogs/viewdlgscript.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/inputset.h"
#include "interaction/views/viewpalettes.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlistextents.h"
#include "model/globals/globals.h"
#include "model/views/view.h"
#include "model/views/viewlist.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Lets the user define a new named view or edit one, with three ways of giving its orientation
// that share one block of controls, ids 103 to 120. Showing the dialog fills the name and restores
// the last create-by choice; each change of that choice first reads the fields under the old mode,
// then relabels and refills them for the new one. Apply and OK both go through _DoApply, which
// checks the name, reads the controls into the members and has _Commit turn them into eye,
// reference and up vectors. _Commit then changes m_view or, without one, adds a view and adopts it
// as m_view.
constexpr const char* kSection = "View Properties";
constexpr unsigned kTitleEdit = 2539, kTitleNew = 2550;
constexpr unsigned kMsgNoName = 3018, kMsgNameUsed = 3019, kMsgTitle = 809;

// The loop stops at the end of the shorter name, so the last comparison holds only when both ended
// together: "Top" and "TOP" match, "Top" and "TOP2" stop at 0 against '2' and do not. The casts
// are needed because tolower is undefined for negative char values.
bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

} // namespace

// Tries numbers from 1 upward until no view bears the name, so "Top-3" becomes "Top-1" if that is
// free, not "Top-4". dst must hold 256 bytes; it is left untouched when either pointer is null.
void kvoViewPropsDlgC::MakeUniqueName(const char* src, char* dst) {
    if (!src || !dst) return;
    char base[256] = {};
    std::snprintf(base, sizeof base, "%s", src);
    // A name that already ends in "-digit" is numbered again from its stem.
    if (char* dash = std::strrchr(base, '-'); dash && dash[1] >= '0' && dash[1] <= '9') *dash = 0;
    for (int n = 1;; ++n) {
        // Cutting the stem at 240 characters leaves room for the dash, up to ten digits and the
        // terminator, 252 bytes at most, so the number is not cut off and each pass yields a
        // different name.
        std::snprintf(dst, 256, "%.240s-%d", base, n);
        if (!VIEW_FindViewName(dst)) return;
    }
}

// Builds the controls once for the points layout; _CreateBySelectChange later relabels and hides
// them for the other modes. The members take their starting values from the given view, or from
// the current drawing view when there is none.
kvoViewPropsDlgC::kvoViewPropsDlgC(ViewClass* view, unsigned value, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(view ? kTitleEdit : kTitleNew).c_str(),
                kvoRect(50, 50, 456, 250), flags, value, kSection),
      m_view(view), m_asNew(value) {
    RestorePosition(0x10000000u, 0);
    ViewClass* v = view ? view : curDrawView;
    // With no view to start from, the constructor stops before making controls. m_built stays
    // false, which makes the shown event end the dialog with 0, and the set pointers stay null,
    // which the destructor can delete.
    if (!v) return;
    m_perspective = v->Perspective() ? 1 : 0;
    m_focal = v->FocalLength();
    m_eye = v->eyePt;
    m_ref = v->refPt;
    m_up = v->upPt;
    V3VecToAZEL(m_eye, &m_azimuth, &m_elevation);
    if (_CreateNewView())
        MakeUniqueName(v->name, m_name);
    else
        std::snprintf(m_name, sizeof m_name, "%s", v->name);

    auto text = [this](unsigned id, unsigned caption, kvoRect r) {
        AddControl(new kvoTextControl(this, id, 4, SS_Text(caption).c_str(), r));
    };
    auto field = [this](unsigned id, unsigned style, kvoRect r) {
        AddControl(new kvoFloatControl(this, id, style, 0.0, r));
    };
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr2551_Name).c_str(),
                                   kvoRect(3, 3, 321, 46)));
    AddControl(new kvoEditControl(this, kName, 0x20000000u, "", kvoRect(9, 19, 315, 40)));
    AddControl(new kvoGroupControl(this, unsigned(-1), 0, SS_Text(kStr2552_CreateBy).c_str(),
                                   kvoRect(3, 49, 321, 166)));
    auto* createBy = new kvoDropDownControl(this, kCreateBy, 0x10000000u, kvoRect(9, 65, 315, 265));
    AddControl(createBy);
    // The order of the items is the order of the modes: _CreateBySelectChange takes index + 2 as
    // the mode.
    for (unsigned id : {2559u, 2560u, 2561u})
        createBy->AddItem(SS_Text(id).c_str(), 0);
    const short tops[3] = {91, 115, 139};
    const unsigned columns[3][3] = {{2553, 2554, 2555}, {2556, 2557, 2558}, {3228, 3229, 3230}};
    const short lefts[3][4] = {{9, 46, 49, 103}, {106, 143, 146, 200}, {203, 255, 258, 312}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            // Each column takes six ids, label and field alternating: column 1, row 2 gives label
            // 103 + 6 + 4 = 113 and field 114. The input sets below and the code that reads and
            // fills the fields rely on this numbering.
            const unsigned label = unsigned(103 + 6 * c + 2 * r);
            const short t = tops[r];
            text(label, columns[c][r],
                 kvoRect(lefts[c][0], short(t + 3), lefts[c][1], short(t + 16)));
            field(label + 1, r == 0 ? 0x20000000u : 0u,
                  kvoRect(lefts[c][2], t, lefts[c][3], short(t + 21)));
        }
    AddControl(new kvoCheckBtnControl(this, kPerspective, 0x10000000u,
                                      SS_Text(kStr5097_Perspective).c_str(),
                                      kvoRect(42, 175, 132, 188), nullptr));
    text(124, 5098, kvoRect(117, 175, 217, 188));
    field(kFocalLength, 0, kvoRect(220, 172, 285, 193));
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kPerspective)))
        box->SetChecked(m_perspective);
    if (auto* f = dynamic_cast<kvoFloatControl*>(FindCtl(kFocalLength))) f->SetVal(m_focal);
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 1, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(333, 9, 403, 32)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0x20000000u,
                                     SS_Text(kStr129_Cancel).c_str(), kvoRect(333, 37, 403, 60)));
    AddControl(new kvoPushBtnControl(this, kvoIdApply, 0x20000000u, SS_Text(kStr2159_Apply).c_str(),
                                     kvoRect(333, 80, 403, 103)));
    // One set each for the eye, reference and up fields, used in points mode; the fourth, plain
    // set serves the other two modes. The dialog owns them and deletes them in its destructor.
    m_sets[0] = new kvoInputSetXYZ(this, 0, 0, 103, 104, 105, 106, 107, 108);
    m_sets[1] = new kvoInputSetXYZ(this, 0, 0, 109, 110, 111, 112, 113, 114);
    m_sets[2] = new kvoInputSetVector(this, 0, 0, 115, 116, 117, 118, 119, 120);
    m_sets[3] = new kvoInputSet(this, 1, 1, 0);
    for (kvoInputSet* s : m_sets)
        AddInputSet(s, 0);
    // A standard view keeps its name and orientation: only its perspective can change.
    if (!_CreateNewView() && !v->IsSubType(VIEW_ID_USER)) {
        for (kvoInputSet* s : m_sets)
            s->Enable(0);
        // Ids 101 to 120 take in the name, the create-by list and the vector fields with their
        // labels. Perspective (123) and focal length (125) lie outside the range and stay usable.
        for (unsigned control = kName; control <= 120; ++control)
            DisableControl(control);
    }
    m_built = true;
}

kvoViewPropsDlgC::~kvoViewPropsDlgC() {
    SavePosition();
    for (kvoInputSet* s : m_sets)
        delete s;
}

// The shared run calls kvoDialog::Manage by its qualified name, so it does not come back into this
// override.
short kvoViewPropsDlgC::Manage() {
    return DLG_ManageViewDialog(*this);
}

// Runs on the shown event (reason 257), from the modal run or from a test script's run.
void kvoViewPropsDlgC::evtDLG_ViewProps() {
    if (!m_built) {
        Terminate(0);
        return;
    }
    SetControlText(kName, m_name);
    _RestoreSettings();
}

// Selects the create-by item saved by its text and then builds the matching layout. The explicit
// call at the end is what takes m_mode out of kModeNone, in which _Commit refuses to work.
void kvoViewPropsDlgC::_RestoreSettings() {
    char text[65] = {};
    IniFile ini(QueryIniFolderFile(nullptr, 0), false);
    ini.GetStr(kSection, "CreateBy", "", text, sizeof text);
    auto* list = dynamic_cast<kvoDropDownControl*>(FindCtl(kCreateBy));
    if (!list) return;
    // An empty or unmatched saved text falls back to the first item. The u suffix matters: a plain
    // 0 would convert equally well to an index or a null text pointer.
    if (!text[0] || !list->SetCurItem(text)) list->SetCurItem(0u);
    _CreateBySelectChange();
}

void kvoViewPropsDlgC::_SaveSettings() {
    auto* list = dynamic_cast<kvoDropDownControl*>(FindCtl(kCreateBy));
    char text[65] = {};
    unsigned index = 0;
    // GetCurItem returns nonzero on failure, the opposite of SetCurItem, so with nothing selected
    // the saved choice is left alone.
    if (!list || !list->GetCurItem(&index, text, sizeof text)) return;
    IniFile ini(QueryIniFolderFile(nullptr, 0), true);
    ini.PutStr(kSection, "CreateBy", text);
}

// Switches the shared fields to the chosen mode, keeping what was typed under the previous one in
// the members.
void kvoViewPropsDlgC::_CreateBySelectChange() {
    auto* list = dynamic_cast<kvoDropDownControl*>(FindCtl(kCreateBy));
    unsigned index = 0;
    char text[65] = {};
    if (!list || !list->GetCurItem(&index, text, sizeof text)) return;
    // This must come before m_mode changes, because the same id means different things per mode:
    // field 104 is the eye's x in points mode but the azimuth in kModeAzEl. On the first call the
    // mode is kModeNone and nothing is read, so the constructor's values stand.
    _ReadXYZControls();
    m_mode = static_cast<short>(index + 2);
    const bool points = m_mode == kModePoints;
    // A standard view being edited keeps every set off.
    const bool locked = !_CreateNewView() && m_view && !m_view->IsSubType(VIEW_ID_USER);
    for (int i = 0; i < 3; ++i)
        m_sets[i]->Enable(points && !locked ? 1 : 0);
    m_sets[3]->Enable(points || locked ? 0 : 1);
    if (!locked) ActivateInputSet(points ? m_sets[0] : m_sets[3]);
    auto label = [this](unsigned id, unsigned caption) {
        SetControlText(id, SS_Text(caption).c_str());
    };
    auto value = [this](unsigned id, double v) { SetControlText(id, v, 0, 0); };
    // Show the whole block first, since the previous mode may have hidden part of it; the branches
    // below then hide what they do not use.
    for (unsigned id = 103; id <= 120; ++id)
        ShowControl(id, 1);
    if (points) {
        const unsigned captions[9] = {2553, 2554, 2555, 2556, 2557, 2558, 3228, 3229, 3230};
        const Pt3D* vectors[3] = {&m_eye, &m_ref, &m_up};
        for (int c = 0; c < 3; ++c) {
            const unsigned first = unsigned(103 + 6 * c);
            label(first, captions[3 * c]);
            label(first + 2, captions[3 * c + 1]);
            label(first + 4, captions[3 * c + 2]);
            value(first + 1, vectors[c]->x);
            value(first + 3, vectors[c]->y);
            value(first + 5, vectors[c]->z);
        }
    } else if (m_mode == kModeAzEl) {
        label(103, 2562);
        label(109, 2563);
        value(104, m_azimuth);
        value(110, m_elevation);
        // Azimuth and elevation use only the first pair of the first two columns: 103 and 104, 109
        // and 110.
        for (unsigned id = 105; id <= 120; ++id)
            if (id != 109 && id != 110) ShowControl(id, 0);
    } else if (m_mode == kModeRotation) {
        label(103, 2564);
        label(105, 2565);
        label(107, 2566);
        for (int i = 0; i < 3; ++i)
            value(unsigned(104 + 2 * i), m_angles[i]);
        for (unsigned id = 109; id <= 120; ++id)
            ShowControl(id, 0);
    }
}

// Copies the fields into the members that belong to the current mode. A field that is missing or
// does not read leaves its member as it was.
void kvoViewPropsDlgC::_ReadXYZControls() {
    auto read = [this](unsigned id, double& into) {
        double v = 0;
        if (FindCtl(id) && FindCtl(id)->GetText(&v)) into = v;
    };
    switch (m_mode) {
    case kModePoints: {
        Pt3D* vectors[3] = {&m_eye, &m_ref, &m_up};
        for (int c = 0; c < 3; ++c) {
            const unsigned first = unsigned(104 + 6 * c);
            read(first, vectors[c]->x);
            read(first + 2, vectors[c]->y);
            read(first + 4, vectors[c]->z);
        }
        break;
    }
    case kModeAzEl:
        read(104, m_azimuth);
        read(110, m_elevation);
        break;
    case kModeRotation:
        // Each apply turns the view by the typed angles once.
        for (int i = 0; i < 3; ++i) {
            // The member keeps the angle while the field goes back to 0. After 30 is typed, the
            // first Apply turns by 30 and the next one reads 0 and turns nothing. On a change of
            // mode the angle is likewise held in m_angles and shown again when rotation is chosen
            // next.
            read(unsigned(104 + 2 * i), m_angles[i]);
            SetControlText(unsigned(104 + 2 * i), 0.0, 0, 0);
        }
        break;
    default:
        break;
    }
}

// A refused name returns 0 before any member or view is touched, so the dialog can stay open for
// another try.
short kvoViewPropsDlgC::_DoApply() {
    static bool locked = false;
    if (locked) return 0;
    // The guard turns away a call made while another is still running. Its destructor releases the
    // lock on every later return; the refused inner call returns above, before making one, and so
    // cannot release the outer call's lock.
    struct Unlock {
        ~Unlock() { locked = false; }
    } unlock;
    locked = true;
    char name[256] = {};
    GetControlText(kName, name, 256);
    if (!name[0]) {
        ShowMsgBox(1, SS_Text(kMsgNoName).c_str(), SS_Text(kMsgTitle).c_str());
        return 0;
    }
    // An edited view may keep its name or change only its case, "top" to "Top"; without this test
    // it would be refused as a duplicate of itself.
    const bool ownName = !_CreateNewView() && m_view && SameNameIgnoringCase(name, m_view->name);
    if (!ownName && VIEW_FindViewName(name)) {
        ShowMsgBox(1, SS_Text(kMsgNameUsed).c_str(), SS_Text(kMsgTitle).c_str());
        return 0;
    }
    std::snprintf(m_name, sizeof m_name, "%s", name);
    if (auto* box = dynamic_cast<kvoCheckBtnControl*>(FindCtl(kPerspective)))
        m_perspective = box->IsChecked() ? 1 : 0;
    if (auto* f = dynamic_cast<kvoFloatControl*>(FindCtl(kFocalLength))) f->ValChanged(m_focal);
    _ReadXYZControls();
    const short committed = _Commit();
    _SaveSettings();
    if (globals && globals->m_activeAuxView) globals->m_activeAuxView->Regen();
    return committed ? 1 : 0;
}

// Works out the vectors for the mode, then writes them to m_view or to a new view. Returns 0 when
// there is no view to start from, no mode was chosen or the new view could not be made.
short kvoViewPropsDlgC::_Commit() {
    ViewClass* v = m_view ? m_view : curDrawView;
    if (!v) return 0;
    Pt3D eye, ref, up = v->upPt;
    switch (m_mode) {
    case kModePoints:
        eye = m_eye;
        ref = m_ref;
        up = m_up;
        break;
    case kModeAzEl: {
        // The view keeps its eye distance but is aimed at the origin: with eye (0,0,10) and
        // reference (0,0,4), d is 6, and the direction is scaled by 6 from (0,0,0).
        const double d = (v->eyePt - v->refPt).length();
        const Pt3D dir = V3AzElToVec(m_azimuth, m_elevation);
        eye = Pt3D(dir.x * d, dir.y * d, dir.z * d);
        ref = Pt3D(0, 0, 0);
        Pt3D x, y;
        GEOMU_AxisFromNormal(eye, &x, &y);
        up = y;
        break;
    }
    case kModeRotation: {
        eye = v->eyePt;
        const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        // Turns about the fixed model axes x, y, z in that order, each acting on the result of the
        // one before; another order would give another view. The angles are negated because it is
        // the eye that moves: the model appears to turn the opposite way.
        for (int i = 0; i < 3; ++i) {
            if (m_angles[i] == 0) continue;
            Matrix4 turn, spin;
            // The eye is a point and turns about the reference point; up is a direction and must
            // turn about the origin. A quarter turn about z through (10,0,0) would take up (0,1,0)
            // to (9,-10,0) instead of (-1,0,0).
            MAT_RotateArbAxis(v->refPt, axes[i], -m_angles[i], &turn);
            MAT_RotateArbAxis(Pt3D(0, 0, 0), axes[i], -m_angles[i], &spin);
            MAT_MultPts(1, &eye, turn);
            MAT_MultPts(1, &up, spin);
        }
        ref = m_ref;
        break;
    }
    default:
        return 0;
    }
    // Only a new view uses these limits, so it covers the same window as the current one. In that
    // case curDrawView is not null, as v came from it, so the zeros do not reach SetViewLimits.
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (curDrawView) {
        xmin = curDrawView->viewMin.x;
        ymin = curDrawView->viewMin.y;
        xmax = curDrawView->viewMax.x;
        ymax = curDrawView->viewMax.y;
    }
    bool repainted = false;
    auto repaint = [&repainted](ViewClass* shown) {
        if (VIEWINPUT_CurWindow() >= 0) SYS_2DWinClip(VIEWINPUT_CurWindow(), -1, -1, -1, -1);
        shown->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
        repainted = true;
    };
    if (m_view) {
        // The name is set first because VIEW_SetCurview below is given the view's own name.
        m_view->SetName(m_name);
        m_view->MakeView(eye, ref, up);
        VIEW_UpdateUserMenu();
        m_view->FocalLength(m_focal);
        m_view->Perspective(m_perspective);
        // Editing a view that is not the current one repaints nothing and so skips the extents
        // update at the end.
        if (m_view == curDrawView) {
            VIEW_SetCurview(2, 0, m_view->name);
            repaint(m_view);
        }
    } else {
        ViewClass* made = VIEW_AddNewView(eye, ref, up, VIEW_ID_USER, m_name);
        if (!made) return 0;
        made->SetViewLimits(xmin, ymin, 0, xmax, ymax, 0, 0);
        made->FocalLength(m_focal);
        made->Perspective(m_perspective);
        repaint(made);
        VIEWUIO_UpdatePerspectiveTool();
        // Further applies change the view just made.
        m_view = made;
        // From here _CreateNewView is false, so a second Apply accepts the name just used as the
        // view's own instead of reporting it as taken.
        m_asNew = 0;
        SetTitle(SS_Text(kTitleEdit).c_str());
    }
    if (repainted) ENTLIST_UpdateWindowExtents(1);
    return 1;
}

short kvoViewPropsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const short r = event.Reason();
    bool handled = true;
    if (id == kvoIdApply && r == kEvPushClick) {
        _DoApply();
    } else if (id == kvoIdOK && r == kEvPushClick) {
        // A failed apply leaves the dialog open so that the name can be corrected.
        if (_DoApply()) Terminate(1);
    } else if (id == kvoIdCancel && r == kEvPushClick) {
        Terminate(0);
    } else if (id == kvoIdDialog && r == 257) {
        evtDLG_ViewProps();
    } else if (id == kCreateBy && r == kEvSelChange) {
        _CreateBySelectChange();
    } else if (id == kFocalLength && r == kEvTextChange) {
        // A change typed by the user is taken as handled here, its value being read at Apply; one
        // made by the program's own SetText goes on to the base class.
        if (kvoControl* c = FindCtl(id); !c || c->QryAPISetText()) handled = false;
    } else {
        handled = false;
    }
    if (!handled) return kvoDialog::DispatchEvent(id, event);
    event.SetHandled();
    return 1;
}

// Cancel gives 0 even after an earlier Apply, although that Apply has already changed or made the
// view.
short DLG_ViewPropsRun(short asNew, ViewClass* view) {
    kvoViewPropsDlgC dialog(view, static_cast<unsigned>(asNew), kvoFlagModal);
    return dialog.Manage() == 1 ? 1 : 0;
}
