// Duplicates of the transform palette (copies along a path, the linear array) and the align and
// equal-spacing commands.
#include "tools/transform/xformdup.h"

#include "foundation/entities/drawmodes.h"
#include "model/modeler/gei_feature_arrays.h"

#include "display/windows/window.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/dupdlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/cpuio.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/bom.h"
#include "model/curves/curve.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/linkuio.h"
#include "model/globals/globals.h"
#include "model/instances/inst.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformfa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Makes many transformed copies of the selected entities, along a curve, in rows and columns,
// around an axis or over a sphere or cylinder, and also aligns entities or spaces them evenly. The
// commands gather selection, work plane and values, open one undo command and pass gXFormQList to
// a duplicate function, which works out a matrix for each place. In feature mode
// (FaToolsData::createFA) the result becomes a feature array. A plane changed by _ChangeWorkPlane
// must go back through XFORM_RestoreWorkPlane. The align commands call TransformOneEnt directly,
// so they ask no long-move question and start the regeneration themselves.
int16_t gNumCopies = 3;
// The curve of the last path copy, kept so that QBPath can repeat the copy with another count.
EntData* gpCrvXFormPath = nullptr;
// The undo depth right after the last path copy, which QBPath compares with the present depth; -1
// stands for no copy yet.
int16_t gUndoCnt = -1;
int32_t NumCols = 5, NumRows = 3;
Pt3D DeltaCol, DeltaRow;
int16_t AssocDups = 0;

namespace {

// False until the first linear array has given DeltaCol and DeltaRow their defaults from the
// plane's axes. From then on the values last accepted in the dialog are kept.
bool gDeltasSet = false;
kvoList gPathSources;           // what the last path copy copied
void const* gPathCmd = nullptr; // and the command it made

std::string Text(unsigned id) {
    return SS_Text(id);
}
double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Pt3D Unit(Pt3D const& v) {
    // Multiplying by 1.0 gives a unit vector because scaling a Pt3D sets its length, as
    // XFORM_CylindricalDuplicate also relies on. A zero vector has no direction and comes back
    // unchanged.
    const double l = v.length();
    return l > 0 ? v * 1.0 : v;
}
Pt3D PlaneX() {
    // Here and in the next two functions the world axes stand in when there is no work plane.
    return cp ? cp->CurXAxis() : Pt3D(1, 0, 0);
}
Pt3D PlaneY() {
    return cp ? cp->CurYAxis() : Pt3D(0, 1, 0);
}
Pt3D PlaneN() {
    return cp ? cp->CurNormal() : Pt3D(0, 0, 1);
}

// One copy of e by m, inserted and recorded as the duplicates make them; null when none.
EntData* CopyOne(EntData* e, Matrix4 const& m, bool assoc, bool replaceSelection) {
    EntData* c = nullptr;
    // The associative option applies to solids only; other types get a plain copy even when it is
    // on.
    if (assoc && e->m_flags.type == ENT_SOLID) {
        if (!INST_MakePCInstance(e, &c, m) || c == e) c = nullptr;
    } else {
        c = e->Copy(m);
    }
    if (!c) return nullptr;
    if (layerlist) c->ChangeLayer(layerlist->GetWork(), nullptr);
    // A copy that never reached the list has no other owner, so it is deleted here.
    if (!thelist || !thelist->Insert(c)) {
        delete c;
        return nullptr;
    }
    c->Undo(UNDO_REMOVE, static_cast<UndoFlagType>(kXFormAddFlags));
    SOLIDU_CopyPartData(e, c, kvoBitField{15});
    BOM_CopyAttributes(e, c, 1);
    // Callers pass true for the first copy of a command only, so the new copies replace the old
    // selection and then add to one another.
    if (gSelect) gSelect->SelectOne(c, replaceSelection ? 1 : 0, 1, 0);
    c->DrawAllWindows(kDrawNormal);
    return c;
}

// The extents of an entity for the align commands; false without a box.
bool Extents(EntData* e, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    e->CalcExtents(1);
    e->GetExtents(e->m_flags.type == ENT_TEXT ? -2 : 1, lo, hi);
    // Corners left at their starting values give 1e12 <= -1e12, which is false, so an entity
    // without a box is recognised.
    return lo->x <= hi->x;
}

// The entities the align commands handle.
kvoList Handled() {
    kvoList out;
    if (!gSelect) return out;
    SelectStruct request = gSelect->filter;
    ENTSel_MakeQList(&request, 0, &out);
    return out;
}

// Followers of moved parents, and everything due under "AutoRegen", regenerate as the
// transform engine does after a move.
void RegenerateMoved(kvoList const& moved) {
    // TransformOneEnt passes over followers of selected parents, so without this step they would
    // stay behind at their old places.
    bool due = prefs && prefs->m_general && prefs->m_general->m_autoRegen;
    for (long i = 0; !due && i < moved.Qty(); ++i)
        due = XFormParentIsSelected(static_cast<EntData*>(moved.Data(i)), 0) != 0;
    if (due) LINKUIO_RegenAll(0);
}

} // namespace

// ---- Copies along a path

namespace {

// Feature mode on what was picked: false when it is not faces of one solid.
bool FeatureModeReady() {
    if (gCopyType == 1) return XFORM_FA_Begin() != 0;
    _ResetFaData();
    return true;
}

} // namespace

short DoCopyAlongPath(kvoList& ents, short count, CurveClass& path, Pt3D& basePt, Pt3D& alignVec) {
    if (count <= 0) return 0;
    const double length = path.GetCurveLength(0, 1);
    // Both ends of the path are filled, so count copies have count - 1 gaps: a length of 12 with 4
    // copies gives a step of 4 and places at 0, 4, 8 and 12.
    const double step = count > 1 ? length / (count - 1) : length / 2;
    ENTSEL_NotifySelect(1);
    bool first = true;
    for (short k = 0; k < count; ++k) {
        Pt3D p, tangent;
        double t = 0;
        // The first copy stands at the path's start: the length 0, not half a step.
        const double at = count > 1 ? k * step : 0.0;
        path.CalcPointAtLength(at, &p, &tangent, &t);
        tangent = Unit(tangent);
        // The matrix brings basePt to the origin, turns alignVec onto the path's tangent and moves
        // the origin to the path point. The turn has to happen at the origin, or the copy would
        // swing away from the path.
        Matrix4 m;
        m.translate(-basePt.x, -basePt.y, -basePt.z);
        m = m * Matrix4(alignVec, tangent);
        m.translate(p.x, p.y, p.z);
        for (long i = 0; i < ents.Qty(); ++i) {
            auto* e = static_cast<EntData*>(ents.Data(i));
            // The path may be in the list itself and is not copied along itself.
            if (!e || e == &path) continue;
            EntData* out = e;
            // An entity for which a new instance can be made gets one placed by m; the others go
            // through CopyOne. Either way first turns false, so later copies add to the selection.
            if (INST_GetNewInstance(e, &out, m, 0, 0, 0) && out && out != e) {
                if (gSelect) gSelect->SelectOne(out, first ? 1 : 0, 1, 0);
            } else {
                CopyOne(e, m, false, first);
            }
            first = false;
        }
    }
    // In feature mode the placed spheres and the one left in place make the array.
    const short made = FaToolsData::createFA ? _FA_Create(FaToolsData::pEtalon) : 1;
    ENTSEL_NotifySelect(2);
    return made;
}

short XFORM_PathCopy(CurveClass* path) {
    // All of this is checked before the command is opened. An alignment vector of 1e-4 or shorter
    // gives no direction to turn onto the tangent.
    if (!path || gNumCopies <= 0 || gAlignVec.length() <= 1e-4 || !undo) return 0;
    if (!undo->InitList(Text(kStr963_CopyAlongPath).c_str(), 1)) return 0;
    gpCrvXFormPath = path;
    if (FaToolsData::createFA) {
        // The path carries a reference sphere in place of the faces.
        if (!_FA_Prepare_Etalon()) {
            // The command was opened just above, so this exit has to close it as well.
            undo->CloseList();
            return 0;
        }
        Update_gXFormQList();
    }
    // Saved before copying because the copies take over the selection; QBPath needs the originals
    // to repeat the command.
    gPathSources = gXFormQList;
    DoCopyAlongPath(gXFormQList, gNumCopies, *path, gOriginPt, gAlignVec);
    const short kept = undo->CloseList();
    // Depth and top command together identify this copy, and QBPath repeats it only while both
    // still match. State 3 is set only when the command was kept.
    gUndoCnt = static_cast<int16_t>(undo->UndoCount());
    gPathCmd = kept ? undo->TopUndoCmd() : nullptr;
    if (kept) gXFormQBState = 3;
    return kept;
}

namespace {

void LoadPathBar() {
    char labels[1][255];
    // An overlong label is cut at 254 characters and still ends with a zero, so it stays inside
    // its field.
    std::snprintf(labels[0], 255, "%s", Text(kStr962_Copies).c_str());
    const double v = gNumCopies;
    static const unsigned char kType = QB_INTEGER;
    QBAR_Load(1, labels, &v, &kType);
}

} // namespace

// Takes the value typed into the quick bar. The count is read first, and a parse-only call ends
// there. In state 3 the value repeats the last path copy: with 3 copies made and 5 typed, the 3
// are undone and 5 are placed from the same originals, base point and direction.
void QBPath(char fields[][255], unsigned char const*, unsigned char, short parseOnly) {
    if (!fields) return;
    int n = 0;
    // Text that is no number, zero or a negative value leaves the old count in place.
    if (std::sscanf(fields[0], "%d", &n) == 1 && n > 0) gNumCopies = static_cast<int16_t>(n);
    if (parseOnly) return;
    if (gXFormQBState == 3 && undo) {
        // The depth alone could match another drawing's list: the command must be the one made.
        if (undo->UndoCount() != gUndoCnt || undo->TopUndoCmd() != gPathCmd) {
            // Something else was done since the copy: the count starts no new copy of it.
            if (gSelect) gSelect->DeSelect(1);
            NewOption = 1;
            return;
        }
        if (gpCrvXFormPath && gPathSources.Qty() > 0) {
            // The copies of the last run are the selection now: copy the originals again.
            UNDO_UndoCmd(0);
            // The originals replace whatever the list holds only after the undo has removed the
            // old copies. XFORM_PathCopy then records the new depth and command, so the next typed
            // value can repeat it again.
            gXFormQList = gPathSources;
            XFORM_PathCopy(static_cast<CurveClass*>(gpCrvXFormPath));
        }
    }
    LoadPathBar();
}

void xform_path() {
    gpCrvXFormPath = nullptr;
    LoadPathBar();
    QBAR_Activate(QBPath, 1);
    // Until a copy has been made in this run, a typed value only sets the count.
    gXFormQBState = 0;
    if ((gSelect && gSelect->Count() == 0 &&
         !_GetEntityToMove(Text(kStr5463_SelectOpItemTypeToCopy).c_str())) ||
        !FeatureModeReady()) {
        QBAR_Activate(nullptr, 1);
        return;
    }
    gUndoCnt = -1;
    while (!NewOption && gSelect) {
        // The path is picked as a second selection, apart from what is copied.
        SelectStruct request = gSelect->filter;
        // Mark 2 tells the path from the entities to copy, and the scan of the drawing list below
        // finds it by that value.
        request.selectMark = 2;
        std::fill(std::begin(request.typeMask), std::end(request.typeMask), 0);
        ENTSEL_SetMask(request.typeMask, 1, 1);
        request.allowExtend = 0;
        PROMPT_Message(1, 0, Text(kStr958_SelectPathCurve).c_str());
        EntData* path = nullptr;
        if (gSelect->GetSelect(request, 0, false) && thelist)
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (el->Data() && el->Data()->m_flags.selected == 2) path = el->Data();
        // Deselected at once, because Update_gXFormQList takes every non-zero mark and would
        // otherwise list the path among the entities to copy.
        if (path) gSelect->DeSelectOne(path, 1, 1, 1);
        if (NewOption) break;
        PROMPT_Message(1, 0, Text(kStr960_BasePointOnObjects).c_str());
        EVT_DAClass base(1, 1);
        base.showPts = 0;
        base.GetModelPoints(1);
        if (NewOption || base.count < 1) break;
        PROMPT_Message(1, 0, Text(kStr961_TwoPointsAlongDirection).c_str());
        EVT_DAClass dir(2, 2);
        dir.showPts = 0;
        dir.GetModelPoints(1);
        if (NewOption || dir.count < 2) break;
        // Base point and direction are kept in globals, so a repeat from the quick bar uses the
        // same ones without asking again.
        gOriginPt = base.GetPts(0);
        gAlignVec = (dir.GetPts(1) - dir.GetPts(0)) * 1.0;
        Update_gXFormQList();
        // The class type is tested before the cast; with another kind of pick, or none, this round
        // makes no copy.
        if (path && path->ClassType() == 1) XFORM_PathCopy(static_cast<CurveClass*>(path));
        if (FaToolsData::createFA) break; // one feature array a run
    }
    QBAR_Activate(nullptr, 1);
}

// ---- The linear array

short XFORM_LinearDuplicate(kvoList const& ents, long cols, Pt3D deltaCol, long rows, Pt3D deltaRow,
                            short assoc) {
    const Pt3D c = Unit(deltaCol);
    // Rows run at right angles to the columns within the plane; deltaRow gives only their distance
    // and side. With normal (0,0,1) and columns along (1,0,0), r is (0,1,0).
    Pt3D r = PlaneN() ^ c;
    // Columns along the normal make the cross product zero, and deltaRow's own direction is used
    // instead.
    if (r.x == 0 && r.y == 0 && r.z == 0) r = deltaRow;
    r = Unit(r);
    const double colStep = deltaCol.length();
    double rowStep = deltaRow.length();
    // Keeps the rows on the side deltaRow points to, also on frames that are not right-handed. On
    // choice 3 of _ChangeWorkPlane the normal is (0,1,0) and X is (1,0,0), so r is (0,0,-1). A
    // deltaRow of (0,0,2) has a negative dot product with it, rowStep becomes -2 and the rows
    // still go towards +Z.
    if (Dot(r, Unit(deltaRow)) < 0) rowStep = -rowStep;
    if (gSelect) gSelect->DeSelect(0);
    bool first = true;
    short made = 0;
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j) {
            // The originals hold this cell, so 5 columns by 3 rows make 14 copies of each entity.
            if (i == 0 && j == 0) continue;
            const Pt3D offset = c * (colStep * double(j)) + r * (rowStep * double(i));
            ENTSEL_NotifySelect(1);
            for (long k = 0; k < ents.Qty(); ++k)
                if (auto* e = static_cast<EntData*>(ents.Data(k))) {
                    // A failed copy is passed over and the rest go on; the result is 0 only when
                    // not one was made.
                    if (CopyOne(e, XFORM_Translation(offset), assoc != 0, first)) ++made;
                    first = false;
                }
            ENTSEL_NotifySelect(2);
        }
    return made > 0 ? 1 : 0;
}

// ---- The plane of a duplicate

namespace {

// The plane object whose data was replaced, remembered because cp may point to another plane by
// the time it is set back.
CPClass* gSavedPlaneOwner = nullptr;
// Static storage, since _ChangeWorkPlane returns pointers into it: they stay valid after the call,
// until the next two-point choice writes new points.
Pt3D gPlanePoints[2];

// Puts the current plane on a frame, defined and effective alike: a duplicate's axes must not
// turn with the view.
void SetFrame(Pt3D const& x, Pt3D const& y, Pt3D const& n, Pt3D const& o) {
    CPClass::Block block = cp->SaveData();
    block.data.xAxis = block.data.curXAxis = x;
    block.data.yAxis = block.data.curYAxis = y;
    block.data.normal = block.data.curNormal = n;
    block.data.origin = block.data.curLoc = o;
    cp->CopyData(block);
}

SolidClass* FirstSelectedSolid() {
    if (!gSelect) return nullptr;
    // Follows the order of the selection records, so with several solids the earliest one counts.
    for (int32_t i = 0; i < gSelect->count; ++i)
        if (EntData* e = gSelect->records[i].entity; e && e->m_flags.type == ENT_SOLID)
            return static_cast<SolidClass*>(e);
    return nullptr;
}

} // namespace

// Sets the work plane by choice: 1 is a face of the first selected solid, 2 to 4 are world planes
// with normals Z, Y and X, 5 is a plane square to the line between two picked points. saved
// receives the old plane data before any change, and the caller must hand it to
// XFORM_RestoreWorkPlane. The outputs are reset first, so after an early return saved is null and
// restoring does nothing.
void _ChangeWorkPlane(short choice, CPClass*& saved, Pt3D*& p0, Pt3D*& p1, long& faceId, double& u,
                      double& v) {
    saved = nullptr;
    p0 = p1 = nullptr;
    faceId = -1;
    if (choice < 1 || choice > 5 || !cp) return;
    SolidClass* solid = choice == 1 ? FirstSelectedSolid() : nullptr;
    if (choice == 1 && !solid) return;
    saved = new CPClass;
    saved->CopyData(cp);
    gSavedPlaneOwner = cp;
    const Pt3D o(0, 0, 0);
    switch (choice) {
    case 1:
        faceId = CPFromSolidFace(solid, u, v);
        break;
    case 2:
        SetFrame(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), o);
        break;
    case 3:
        SetFrame(Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 1, 0), o);
        break;
    case 4:
        SetFrame(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), o);
        break;
    case 5: {
        PROMPT_Message(1, 0, Text(kStr1458_ClickTwoPointsFor).c_str());
        EVT_SetLanrekCursor(87);
        long n = 2;
        short button = 0;
        EVT_GetModelPts(&n, gPlanePoints, 1, &button, 0, nullptr);
        const Pt3D d = gPlanePoints[1] - gPlanePoints[0];
        // Another command, a missing point or two equal points leave the plane as it was. p0 and
        // p1 then stay null, while saved is still set and has to be given back.
        if (NewOption || n < 2 || d.length() == 0) break;
        const Pt3D normal = d.normal();
        // Two points fix the normal but not the turn about it, so V3GetPerpVec supplies X and the
        // cross product gives a Y square to both.
        const Pt3D x = V3GetPerpVec(normal).normal();
        SetFrame(x, (x ^ normal).normal(), normal, o);
        p0 = &gPlanePoints[0];
        p1 = &gPlanePoints[1];
        break;
    }
    default:
        break;
    }
}

void XFORM_RestoreWorkPlane(CPClass*& saved) {
    if (!saved) return;
    if (gSavedPlaneOwner) {
        // If another plane has become current meanwhile, the changed one is made current again
        // before its data is written back.
        if (cp != gSavedPlaneOwner) CP_SetWorkPlane(gSavedPlaneOwner, 1);
        gSavedPlaneOwner->CopyData(saved);
    }
    gSavedPlaneOwner = nullptr;
    // The copy is owned through saved; deleting it and clearing the pointer makes a second call do
    // nothing.
    delete saved;
    saved = nullptr;
}

// ---- The dialog duplicates

namespace {

// The end of a dialog duplicate: back to the arrow tool.
void BackToArrow() {
    if (globals) {
        globals->m_menuId = 100;
        globals->m_menuItem = 0;
    }
    NewOption = 1;
    POPUP_SetCurOption(100, 0);
}

// The queue's copies by m; false when one failed.
bool CopyAll(kvoList const& ents, Matrix4 const& m, bool assoc, bool& first) {
    // A failure does not stop the other copies of this place; the caller learns of it from the
    // result and ends its own loop. first is shared by reference across all calls of a command, so
    // only the very first copy replaces the selection.
    bool ok = true;
    for (long i = 0; i < ents.Qty(); ++i)
        if (auto* e = static_cast<EntData*>(ents.Data(i))) {
            if (!CopyOne(e, m, assoc, first)) ok = false;
            first = false;
        }
    return ok;
}

// A duplicate whose values come from its dialog: the selection (asked for with pickText when
// there is none), the plane of the choice (none for -1), the dialog, then all copies as one undo
// command (undoText), taken back whole when one fails; the plane is set back at the end.
template <class Values>
using FeatureArrayOf = SolidClass* (*)(Values const&, long faceId, double u, double v);

// The feature array of a dialog duplicate in place of its copies; 1 when made.
template <class Values>
short FeatureArray(FeatureArrayOf<Values> make, Values const& values, long faceId, double u,
                   double v) {
    // A maker that is absent or returns no solid gives 0, which the calling command answers by
    // undoing.
    SolidClass* array = make ? make(values, faceId, u, v) : nullptr;
    return array ? _FA_Create_Spec(array) : 0;
}

template <class Values>
void DialogDuplicate(short pickText, short undoText, short planeChoice, Values& values,
                     short (*dialog)(Values&), short (*duplicate)(kvoList const&, Values const&),
                     FeatureArrayOf<Values> feature) {
    // Asks only when nothing is selected. Giving up here leaves before the plane or the undo list
    // has been touched.
    if (gSelect && gSelect->Count() == 0 && !_GetEntityToMove(Text(pickText).c_str())) return;
    if (!FeatureModeReady()) return;
    PROMPT_Message(1, 0, Text(kStr2052_SetCopiesOfDuplicate).c_str());
    // Rebuilt here because the pick above may just have changed the selection.
    Update_gXFormQList();
    CPClass* saved = nullptr;
    Pt3D *p0 = nullptr, *p1 = nullptr;
    long faceId = -1;
    double u = 0, v = 0;
    if (planeChoice >= 0) _ChangeWorkPlane(planeChoice, saved, p0, p1, faceId, u, v);
    // Compiled only for value types that have centrePicking, so the values of the other dialogs
    // need no such member.
    if constexpr (requires { values.centrePicking; }) {
        // The two points gave the axis: the first is the centre.
        values.centrePicking = p0 ? 0 : 1;
        if (p0) values.centre = *p0;
    }
    if (!NewOption && dialog(values)) {
        ENTSEL_NotifySelect(1);
        const bool opened = undo && undo->InitList(Text(undoText).c_str(), 1);
        const short r = FaToolsData::createFA ? FeatureArray(feature, values, faceId, u, v)
                                              : duplicate(gXFormQList, values);
        // An opened command is closed after a failure too, and a result of 0 then takes all its
        // copies back. When no command was opened nothing is undone, since that would take back an
        // earlier one.
        if (opened && undo->CloseList() && !r) UNDO_UndoCmd(1);
        ENTSEL_NotifySelect(2);
    }
    // Also reached after a cancelled dialog, because the plane was changed before the dialog
    // opened.
    XFORM_RestoreWorkPlane(saved);
    BackToArrow();
}

} // namespace

void xform_larray() {
    if (gSelect && gSelect->Count() == 0 &&
        !_GetEntityToMove(Text(kStr5464_SelectOpItemTypeToDuplicate).c_str()))
        return;
    if (!FeatureModeReady()) return;
    PROMPT_Message(1, 0, Text(kStr965_SetColumnsAndRows).c_str());
    Update_gXFormQList();
    CPClass* saved = nullptr;
    Pt3D *p0 = nullptr, *p1 = nullptr;
    long faceId = -1;
    double u = 0, w = 0;
    // Comes before the default spacings are worked out, since PlaneX and PlaneY read the current
    // plane.
    _ChangeWorkPlane(linearArrayType, saved, p0, p1, faceId, u, w);
    if (!gDeltasSet) {
        DeltaCol = Unit(PlaneX()) * 2.0;
        DeltaRow = Unit(PlaneY()) * 2.0;
        gDeltasSet = true;
    }
    LinearDupValues v;
    v.cols = NumCols;
    v.rows = NumRows;
    v.deltaCol = DeltaCol;
    v.deltaRow = DeltaRow;
    v.assoc = AssocDups;
    v.assocEnabled = gCopyType == 1 ? 0 : 1;
    if (!NewOption && DLG_LinearDuplicate(v)) {
        // Stored only after the dialog was accepted, so cancelling keeps the earlier values for
        // the next run.
        NumCols = int32_t(v.cols);
        NumRows = int32_t(v.rows);
        DeltaCol = v.deltaCol;
        DeltaRow = v.deltaRow;
        AssocDups = v.assoc;
        ENTSEL_NotifySelect(1);
        const bool opened = undo && undo->InitList(Text(kStr966_LinearDuplicate).c_str(), 1);
        const short r = FaToolsData::createFA
                            ? FeatureArray<LinearDupValues>(&XFORM_FA_Linear, v, faceId, u, w)
                            : XFORM_LinearDuplicate(gXFormQList, NumCols, DeltaCol, NumRows,
                                                    DeltaRow, AssocDups);
        // Only a failed feature array is taken back; plain copies that were made stay, even if
        // others failed.
        if (opened && undo->CloseList() && FaToolsData::createFA && !r) UNDO_UndoCmd(1);
        ENTSEL_NotifySelect(2);
    }
    XFORM_RestoreWorkPlane(saved);
    BackToArrow();
}

// ---- The polar duplicate

namespace {

// Copies and step of ring k of a grid-mode polar duplicate: as many as stand about one ring
// spacing apart along the ring; a full circle does not repeat its first copy.
void GridRing(double total, long k, long* copies, double* step) {
    // Ring k has a radius of k spacings, so its arc, measured in spacings, is the angle in radians
    // times k. A total of 360 at k = 1 gives 6.28, cut to 6 copies 60 degrees apart; k = 2 gives
    // 12 copies 30 apart. A total of 180 at k = 1 gives 3 + 1 = 4 copies, also 60 apart, because
    // an open arc has a copy at both ends.
    const bool full = std::floor(std::fabs(total)) > 359.99;
    // For k = 0 this comes to 0 or 1, and the ring gets one copy with step 0, so neither division
    // below meets a zero.
    const long m = long(total * 2 * M_PI / 360 * double(k)) + (full ? 0 : 1);
    *copies = m <= 1 ? 1 : m;
    *step = m <= 1 ? 0 : full ? total / double(m) : total / double(m - 1);
}

} // namespace

short XFORM_PolarDuplicate(kvoList const& ents, PolarDupValues const& v) {
    const Pt3D axis = PlaneN();
    short ok = 1;
    bool first = true;
    // Grid mode works on copies whose reference point stands on the centre; the originals give
    // way to them.
    kvoList gridList;
    if (v.grid) {
        const Matrix4 toCentre = XFORM_Translation(v.centre - v.reference);
        for (long i = 0; i < ents.Qty(); ++i)
            if (auto* e = static_cast<EntData*>(ents.Data(i))) {
                if (EntData* c = CopyOne(e, toCentre, v.assoc != 0, first))
                    gridList.Add(c);
                else
                    ok = 0;
                first = false;
                e->DrawAllWindows(kDrawErase);
                e->Undo(UNDO_FLAG, UNDO_FLG_CONSUME);
            }
    }
    // From here on grid mode copies the centred copies, not the entities passed in.
    kvoList const& working = v.grid ? gridList : ents;
    for (long k = 0; k < v.rings; ++k) {
        // Grid rings step out from the centre along the plane's X axis. The others start from the
        // reference point and step away from the centre: with the centre at 0, the reference at
        // (3,0,0) and a spacing of 2, ring 1 is offset by (2,0,0) and stands at radius 5.
        Pt3D offset(0, 0, 0);
        if (v.grid)
            offset = Unit(PlaneX()) * (v.ringSpacing * double(k));
        else if (k > 0)
            MAT_TranslateMatrix(offset, v.centre, v.reference, v.ringSpacing * double(k));
        long copies = v.copies;
        double step = v.step;
        // Replaces the fixed count and step for each ring, so that outer rings hold more copies at
        // about the same distance.
        if (v.grid) GridRing(v.total, k, &copies, &step);
        for (long j = 0; j < copies; ++j) {
            // The first place of the first ring holds the working list itself.
            if (k == 0 && j == 0) continue;
            Matrix4 m;
            if (v.rotateCopies) {
                // The ring's offset first, then the turn about the centre.
                Matrix4 turn;
                MAT_RotateArbAxis(v.centre, axis, double(j) * step, &turn);
                m = XFORM_Translation(offset) * turn;
            } else {
                // The copies keep their orientation: the reference point's path decides; in
                // grid mode the working list already stands on the centre.
                const Pt3D pivot = v.grid ? v.reference : v.centre;
                Matrix4 turn;
                MAT_RotateArbAxis(pivot, axis, double(j) * step, &turn);
                // Only the way the reference point travels is used. With the centre at 0 and the
                // reference at (3,0,0), a quarter turn takes it to (0,3,0), so the copy shifts by
                // (-3,3,0) without turning. In grid mode the turn is about the reference itself,
                // which leaves just the turned offset: (2,0,0) becomes (0,2,0).
                m = XFORM_Translation((v.reference + offset) * turn - v.reference);
            }
            if (!CopyAll(working, m, v.assoc != 0, first)) {
                ok = 0; // the rest of this ring is left out, the command undone
                break;
            }
        }
    }
    return ok;
}

void xform_polar() {
    // Static, so the next run of the command starts from the values of the last one.
    static PolarDupValues values;
    DialogDuplicate<PolarDupValues>(5465, 980, polarDuplicateType, values, &DLG_PolarDuplicate,
                                    &XFORM_PolarDuplicate, &XFORM_FA_Polar);
}

// ---- The spherical and cylindrical duplicates

short XFORM_SphericalDuplicate(kvoList const& ents, SpherDupValues const& v) {
    Pt3D meridian;
    // Reference points that yield no meridian axis end the duplicate before any copy is made.
    if (!XFORM_SD_GetMerFrom3Pt(v.centre, v.ref1, v.ref2, meridian)) return 0;
    const Pt3D parallel = v.ref1 - v.centre;
    short ok = 1;
    bool first = true;
    for (long i = 0; i < v.vCopies; ++i) {
        Matrix4 mv;
        // For i = 0 the matrix stays the identity, as mh does for j = 0, so the first row and
        // column get one turn only.
        if (i > 0) MAT_RotateArbAxis(v.centre, meridian, v.vStep * double(i), &mv);
        for (long j = 0; j < v.hCopies; ++j) {
            if (i == 0 && j == 0) continue;
            Matrix4 mh;
            if (j > 0) MAT_RotateArbAxis(v.centre, parallel, v.hStep * double(j), &mh);
            // The left factor acts first: an entity is turned about meridian by i steps, then
            // about parallel by j steps. With vCopies 3 and hCopies 4 there are 12 places, the
            // first held by the originals, so 11 copies of each are made.
            if (!CopyAll(ents, mv * mh, v.assoc != 0, first)) {
                ok = 0; // the rest of this meridian is left out, the command undone
                break;
            }
        }
    }
    return ok;
}

short XFORM_CylindricalDuplicate(kvoList const& ents, CylDupValues const& v) {
    const Pt3D normal = PlaneN();
    const double nl = normal.length();
    const Pt3D up = nl > 0 ? normal * 1.0 : Pt3D(0, 0, 1); // scaling sets the length
    short ok = 1;
    bool first = true;
    for (long k = 0; k < v.levels; ++k) {
        // The lift grows with the level: a spacing of 2 puts level 3 at 6 along the axis.
        const Matrix4 lift = XFORM_Translation(up * (v.spacing * double(k)));
        // In grid mode every second level is turned by half a step, so a step of 30 gives shifts
        // of 0, 15, 0, 15. Otherwise the turn adds up from level to level: a turn of 10 gives 0,
        // 10, 20, 30.
        const double shift = v.grid ? v.step * double(k % 2) * 0.5 : v.turn * double(k);
        for (long j = 0; j < v.copies; ++j) {
            if (k == 0 && j == 0) continue;
            Matrix4 turn;
            MAT_RotateArbAxis(v.centre, normal, double(j) * v.step + shift, &turn);
            // The lift runs along the axis of the turn, so the order of the two factors makes no
            // difference. A failure leaves out the rest of this level only, but the 0 makes
            // DialogDuplicate undo the whole command.
            if (!CopyAll(ents, turn * lift, v.assoc != 0, first)) {
                ok = 0;
                break;
            }
        }
    }
    return ok;
}

void xform_sphere() {
    static SpherDupValues values;
    // Set again on each run, because the static values outlive a change of gCopyType.
    values.assocEnabled = gCopyType == 1 ? 0 : 1;
    // The -1 leaves the work plane alone, since the sphere's axes come from its centre and
    // reference points.
    DialogDuplicate<SpherDupValues>(
        5541, 5547, -1, values, &DLG_SphericalDuplicate, &XFORM_SphericalDuplicate,
        [](SpherDupValues const& v, long, double, double) { return XFORM_FA_Spherical(v); });
}

void xform_cyl_duplicate() {
    static CylDupValues values;
    values.assocEnabled = gCopyType == 1 ? 0 : 1;
    // Items 3 to 5 of its list give the axis along X, Y and Z: choices 2 and 4 trade places.
    const short choice = cylinDuplicateType == 2   ? 4
                         : cylinDuplicateType == 4 ? 2
                                                   : cylinDuplicateType;
    DialogDuplicate<CylDupValues>(5540, 5546, choice, values, &DLG_CylindricalDuplicate,
                                  &XFORM_CylindricalDuplicate,
                                  [](CylDupValues const& v, long faceId, double, double) {
                                      return XFORM_FA_Cylindrical(v, faceId);
                                  });
}

// ---- Align and equal spacing

void DoAlignInputPrompts(short) {
    PROMPT_Message(4, 0, Text(kStr903_ClickPointToAlign).c_str());
}

namespace {

// One point for the align commands; false when another command came first.
bool AlignPoint(Pt3D* p) {
    PROMPT_Message(4, 0, Text(kStr903_ClickPointToAlign).c_str());
    EVT_DAClass acc(1, 1);
    acc.showPts = 0;
    acc.GetModelPoints(1);
    // The prompt is cleared here only when no point arrives; after a point the calling command
    // clears it once the work is done.
    if (NewOption || acc.count < 1) {
        PROMPT_Message(5, 0, "");
        return false;
    }
    *p = acc.GetPts(0);
    return true;
}

} // namespace

// Methods 1 to 6 shift along one plane axis only. With the box from 2 to 6 and the point at 10
// along X, method 1 gives 8 (low side), 2 gives 4 (high side) and 5 gives 6 (centre). Along Y, 3
// takes the high side, 4 the low side and 6 the centre. Method 7 takes its target from the grid
// instead of the point, and other values give no shift.
Pt3D XFORM_AlignOffset(short method, Pt3D const& lo, Pt3D const& hi, Pt3D const& point) {
    const Pt3D x = Unit(PlaneX()), y = Unit(PlaneY());
    const Pt3D centre = (lo + hi) / 2;
    switch (method) {
    case 1:
        return x * Dot(point - lo, x);
    case 2:
        return x * Dot(point - hi, x);
    case 3:
        return y * Dot(point - hi, y);
    case 4:
        return y * Dot(point - lo, y);
    case 5:
        return x * Dot(point - centre, x);
    case 6:
        return y * Dot(point - centre, y);
    case 7: {
        Pt3D g = lo;
        // OnGrid changes g in place, so the difference from lo is the way to the grid.
        if (cp) cp->OnGrid(&g.x, &g.y, &g.z);
        return g - lo;
    }
    default:
        return Pt3D(0, 0, 0);
    }
}

short EntListEquallySpaced(short method) {
    kvoList ents = Handled();
    // The first and last entity stay where they are, so with fewer than three there is nothing to
    // space. The user is asked for a selection, and this call still ends with 0.
    if (ents.Qty() < 3 || NewOption) {
        PROMPT_Message(1, 0, Text(kStr696_SelectObjectsToMeasure).c_str());
        if (gSelect) {
            SelectStruct request = gSelect->filter;
            gSelect->GetSelect(request, 0, false);
        }
        return 0;
    }
    Pt3D ignored;
    // The click only lets the command go on or be given up; its position is not used.
    if (!AlignPoint(&ignored)) return 0;
    const Pt3D a = Unit(method == 8 ? PlaneY() : PlaneX());
    auto centreOf = [](EntData* e, Pt3D* c) {
        Pt3D lo, hi;
        if (!Extents(e, &lo, &hi)) return false;
        *c = (lo + hi) / 2;
        return true;
    };
    Pt3D first, last;
    centreOf(static_cast<EntData*>(ents.Data(0)), &first);
    centreOf(static_cast<EntData*>(ents.Data(ents.Qty() - 1)), &last);
    // Only the distance along the axis counts: centres at 0, 2 and 12 give 12 / 2 = 6 between
    // neighbours.
    const double step = std::fabs(Dot(last - first, a)) / double(ents.Qty() - 1);
    const bool opened = undo && undo->InitList(Text(kStr898_Align).c_str(), 1);
    EntData* previous = static_cast<EntData*>(ents.Data(0));
    short moved = 0;
    kvoList done;
    // Leaves out the first and last entity, which fix the span.
    for (long i = 1; i + 1 < ents.Qty(); ++i) {
        auto* e = static_cast<EntData*>(ents.Data(i));
        e->DrawAllWindows(kDrawErase);
        e->Undo(UNDO_PTS, UNDO_FLG_NONE);
        Pt3D c, pc;
        Matrix4 m;
        if (centreOf(e, &c) && previous && centreOf(previous, &pc)) {
            // q lies on the line through c along the axis, level with the previous centre, so v
            // points from c towards that centre. With centres at 0 and 2 and a step of 6, want is
            // 2 - 6 = -4: scaling sets the length to 4, the sign turns v away from the previous
            // entity, and this one lands at 6.
            const Pt3D q = c + a * Dot(pc - c, a);
            Pt3D v = q - c;
            const double len = v.length();
            const double want = len - step;
            v = len > 0 ? v * want : v;
            m = XFORM_Translation(v);
        }
        EntData* replacement = nullptr;
        TransformOneEnt(e, m, 0, 0, &replacement, nullptr);
        EntData* now = replacement ? replacement : e;
        now->DrawAllWindows(kDrawNormal);
        done.Add(now);
        // The next distance is measured from where this entity now stands, and from the instance
        // if one took its place.
        previous = now;
        moved = 1;
    }
    RegenerateMoved(done);
    if (opened) undo->CloseList();
    PROMPT_Message(5, 0, "");
    return moved;
}

short ENTLIST_Align(short method) {
    // Indexed by method; entry 0 only fills the place below the first method.
    static const unsigned kPrompts[10] = {0, 4225, 4226, 4227, 4228, 4229, 4230, 4231, 4232, 4449};
    if (method >= 1 && method <= 9) PROMPT_Message(1, 0, Text(kPrompts[method]).c_str());
    if (gSelect && gSelect->Count() == 0) {
        SelectStruct request = gSelect->filter;
        gSelect->GetSelect(request, 0, false);
    }
    // Equal spacing branches off before the empty-selection test because it checks the number of
    // entities itself.
    if ((method == 8 || method == 9) && !NewOption) return EntListEquallySpaced(method);
    if (!gSelect || gSelect->Count() == 0 || NewOption) {
        PROMPT_Message(1, 0, Text(kStr696_SelectObjectsToMeasure).c_str());
        return 0;
    }
    Pt3D point;
    if (!AlignPoint(&point)) return 0;
    XFORM_AlignSelection(method, point);
    PROMPT_Message(5, 0, "");
    return 0;
}

void XFORM_AlignSelection(short method, Pt3D const& point) {
    kvoList ents = Handled();
    const bool opened = undo && undo->InitList(Text(kStr898_Align).c_str(), 1);
    kvoList done;
    // The shift is worked out from each entity's own box, so method 1 brings all the low sides
    // level instead of moving the selection as a block. An entity without a box keeps the identity
    // matrix and does not move.
    for (long i = 0; i < ents.Qty(); ++i) {
        auto* e = static_cast<EntData*>(ents.Data(i));
        e->Undo(UNDO_PTS, UNDO_FLG_NONE);
        Pt3D lo, hi;
        Matrix4 m;
        if (Extents(e, &lo, &hi) && method >= 1 && method <= 7)
            m = XFORM_Translation(XFORM_AlignOffset(method, lo, hi, point));
        EntData* replacement = nullptr;
        TransformOneEnt(e, m, 0, 0, &replacement, nullptr);
        // A move may put an instance in the entity's place; that one is then drawn and checked for
        // regeneration.
        EntData* now = replacement ? replacement : e;
        now->DrawAllWindows(kDrawNormal);
        done.Add(now);
    }
    // Runs once after the loop, when all parents stand in their new places, and before the command
    // is closed, so that the regeneration belongs to the same undo step.
    RegenerateMoved(done);
    if (opened) undo->CloseList();
}
