// The plane-station tools: each station is an own-data surface of kind 10 through a point with a
// normal, recorded in an undo command of its own; a degenerate normal is refused with a message.
#include "tools/surfaces/surfuio_station.h"
#include "foundation/entities/drawmodes.h"

#include "display/windows/window.h"
#include "foundation/geometry/geomu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/curves/curve.h"
#include "model/entities/entlist.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "platform/dialogs/msgbox.h"
#include "tools/surfaces/surfuio_pass.h"

#include <cstdio>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

using namespace surfpass;

namespace {

// Shared by the two refusals below, so a zero normal and three points in line give the same
// message.
constexpr unsigned kNoPlaneText = kStr97701_PointsDoNotMake;

// Opens and closes a command of its own, so it is not for use while another list is open;
// SURFUIO_StationsAlong calls Undo directly for that reason.
void Record(SurfClass* s, unsigned label) {
    if (undo) undo->InitList(Text(label).c_str(), 1);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    if (undo) undo->CloseList();
}

// The three labels have consecutive text ids, 134 to 136, in the order x, y, z that
// planestation_QBCreate reads back.
void LoadPoint(Pt3D const& p) {
    char labels[3][255] = {};
    for (int i = 0; i < 3; ++i)
        std::snprintf(labels[i], 255, "%s", Text(unsigned(134 + i)).c_str());
    double values[3] = {p.x, p.y, p.z};
    unsigned char types[3] = {QB_POINT_X, QB_POINT_Y, QB_POINT_Z};
    QBAR_Load(3, labels, values, types);
}

// Expects a unit normal, which both callers ensure. The axes are derived from it, and the base
// copies start equal to them with both angles 0, so the station begins unrotated. The result is
// not in the drawing and has no undo record; the caller sees to both.
SurfClass* NewPlane(Pt3D const& base, Pt3D const& normal) {
    auto* s = new SurfClass();
    s->m_flags.SetSubType(SurfClass::kPlane);
    s->normal = normal;
    GEOMU_AxisFromNormal(normal, &s->axis1, &s->axis2);
    s->baseNormal = s->normal;
    s->baseAxis1 = s->axis1;
    s->baseAxis2 = s->axis2;
    s->angle1 = s->angle2 = 0;
    s->AssignPts(&base, 1);
    s->SetCtrlPts(1.0);
    return s;
}

} // namespace

// The normal comes by value, so normalizing it does not touch the caller's vector. The station is
// inserted and drawn but not recorded for undo: the caller must do that, alone through Record or
// inside a shared command.
SurfClass* SURFUIO_MakePlane(Pt3D const& base, Pt3D normal) {
    if (!normal.normalize()) {
        Alert(Text(kNoPlaneText), 1576);
        return nullptr;
    }
    SurfClass* s = NewPlane(base, normal);
    thelist->Insert(s);
    s->Regen();
    s->DrawAllWindows(kDrawNormal);
    return s;
}

SurfClass* SURFUIO_PlaneThrough(Pt3D const& p1, Pt3D const& p2, Pt3D const& p3) {
    // The normal is the cross product of the two edges leaving p2: (1,0,0), (0,0,0), (0,1,0) give
    // (0,0,1). Swapping p1 and p3 turns it round.
    const Pt3D n = (p1 - p2) ^ (p3 - p2);
    // Coincident or collinear points give no plane (a zero normal).
    if (n.length() < 1e-6) {
        Alert(Text(kNoPlaneText), 1576);
        return nullptr;
    }
    SurfClass* s = SURFUIO_MakePlane(p1, n);
    if (s) Record(s, 5716);
    return s;
}

long SURFUIO_StationsAlong(CurveClass* curve, long n) {
    if (!curve || n < 1) return 0;
    const double length = curve->GetCurveLength(0, 1);
    // The stations include both ends: 5 on a curve of length 100 lie at 0, 25, 50, 75 and 100. A
    // single one sits at the start, and the test keeps n - 1 from dividing by zero.
    const double step = n > 1 ? length / double(n - 1) : 0;
    long made = 0;
    if (undo) undo->InitList(Text(kStr5716_PlaneStation).c_str(), 1);
    for (long k = 0; k < n; ++k) {
        Pt3D at, tangent;
        double t = 0;
        // A point that cannot be computed, or whose tangent is zero, is skipped and not counted,
        // so the result may be less than n.
        if (!curve->CalcPointAtLength(double(k) * step, &at, &tangent, &t)) continue;
        SurfClass* s = SURFUIO_MakePlane(at, tangent);
        if (!s) continue;
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
        ++made;
    }
    if (undo) undo->CloseList();
    return made;
}

void PlaneStation(short kind) {
    LoadPoint(Pt3D(0, 0, 0));
    QBAR_Activate(&planestation_QBCreate, 1);
    // The normal is kept in the options because planestation_QBCreate needs it too, when typed
    // coordinates make a new station. Kinds other than 1 and 2 face along z.
    surfaceOptions.gNorm = kind == 1 ? Pt3D(1, 0, 0) : kind == 2 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1);
    while (!NewOption) {
        EVT_DAClass points(1, 1);
        Say(1478);
        points.GetModelPoints(1);
        if (NewOption) break;
        if (points.count >= 1) {
            const Pt3D p = points.GetPts(0);
            if (SurfClass* s = SURFUIO_MakePlane(p, surfaceOptions.gNorm)) {
                LoadPoint(p);
                QBAR_Hilite(s);
                Record(s, 5716);
            }
        }
        if (Dry()) break;
    }
    QBAR_Activate(nullptr, 1);
}

void planestation_QBCreate(char fields[][255], unsigned char const*, unsigned char, short flag) {
    if (flag) return;
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!fields || std::sscanf(fields[i], "%lf", &v[i]) != 1) v[i] = 0;
    const Pt3D p(v[0], v[1], v[2]);
    auto* s = dynamic_cast<SurfClass*>(QBAR_ModifyEnt(1));
    // A shown entity that is no plane, or is no longer in the drawing, counts as none, so the
    // typed point makes a new station instead of moving one.
    if (s && (!s->IsPlane() || !Live(s))) s = nullptr;
    if (s) {
        s->DrawAllWindows(kDrawEraseOutline);
        if (undo) undo->InitList(Text(kStr1435_MovePlaneStation).c_str(), 1);
        // Both records are taken before AssignPts and SetCtrlPts overwrite the old position.
        s->Undo(UNDO_PTS, UNDO_FLG_NONE);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    } else {
        Pt3D n = surfaceOptions.gNorm;
        if (!n.normalize()) return;
        s = NewPlane(p, n);
        thelist->Insert(s);
        if (undo) undo->InitList(Text(kStr1436_NewPlaneStation).c_str(), 1);
        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
    // One close serves both branches. If Regen fails, undoing this command either moves the old
    // station back or removes the new one.
    const bool recorded = undo && undo->CloseList() != 0;
    s->AssignPts(&p, 1);
    s->SetCtrlPts(1.0);
    if (s->Regen()) {
        s->DrawAllWindows(kDrawNormal);
        QBAR_Hilite(s);
    } else if (recorded) {
        UNDO_UndoCmd(1);
    }
    LoadPoint(p);
}

void SURFUIO_uio() {
    if (Prompt) {
        Prompt->Open();
        Prompt->Add(kPromptOption, 0, 1, surfaceOptions.gPlaneOption, 14,
                    Text(kStr1522_Station).c_str(), "");
        Prompt->Close();
        Prompt->Draw();
    }
    while (!NewOption) {
        if (Prompt) {
            Prompt->Draw();
            // The prompt works in doubles, so the option goes through one. It is preset with the
            // current value, which stands if Get leaves it alone.
            double option = surfaceOptions.gPlaneOption;
            Prompt->Get(0, &option, nullptr);
            surfaceOptions.gPlaneOption = static_cast<short>(option);
        }
        if (surfaceOptions.gPlaneOption >= 1 && surfaceOptions.gPlaneOption <= 3) {
            // Runs a loop of its own and returns on a new option or a dry script.
            PlaneStation(surfaceOptions.gPlaneOption);
        } else if (surfaceOptions.gPlaneOption == 4) {
            Say(1479);
            long n = 3;
            Pt3D pts[3];
            short button = 0;
            EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
            if (!NewOption && n >= 3) {
                // The first two points give the direction and the third the place: (0,0,5),
                // (0,0,0), (2,3,0) make a station at (2,3,0) facing (0,0,1). Two equal points give
                // a zero normal, which SURFUIO_MakePlane refuses.
                if (SurfClass* s = SURFUIO_MakePlane(pts[2], pts[0] - pts[1])) Record(s, 5716);
            }
        } else if (surfaceOptions.gPlaneOption == 6) {
            SelectStruct request = ENTSEL_Filter();
            ENTSEL_SetMask(request.typeMask, 1, 3);
            ENTSEL_SetMask(request.typeMask, ENT_POINT, 2);
            request.countWanted = 1;
            Say(1477);
            if (Select(request) && gSelect->count > 0) {
                auto* curve = dynamic_cast<CurveClass*>(gSelect->records[0].entity);
                // 5 is the count offered to start with; a fraction is cut off by the cast, so 7.9
                // makes 7 stations.
                double count = 5;
                if (curve && Calc(Text(kStr1521_NumberOfStations).c_str(), 1, 1000, &count))
                    SURFUIO_StationsAlong(curve, long(count));
            }
            DeselectAll();
        } else {
            // The remaining option values land here: a plane through three points.
            EVT_DAClass points(3, 3);
            Say(1480);
            points.GetModelPoints(1);
            if (!NewOption && points.count >= 3)
                SURFUIO_PlaneThrough(points.GetPts(0), points.GetPts(1), points.GetPts(2));
        }
        PromptMenuClass::CheckNewOption();
        if (Dry()) break;
    }
    if (Prompt) Prompt->Remove();
}
