// The sweep and tube tools: each pass links its profiles and paths to a new surface in the order
// its regeneration reads them, and keeps the surface only when it regenerates.
#include "tools/surfaces/surfuio_sweep.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "foundation/toolstore/families.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/toolstore/tooloptions.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/curves/curve.h"
#include "model/curves/curveutil.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/undo/undo.h"
#include "platform/system/sys_cursor.h"
#include "tools/surfaces/surfpalettes.h"
#include "tools/surfaces/surfuio_pass.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// The surface tools' options: the store's record of the family.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;
} // namespace

using namespace surfpass;

namespace surfsweep {
// The list is emptied when the two-point tool starts and again once a pass has both its picks and
// its two points, so a pass given up earlier leaves the previous surface open to quick bar edits.
// The entries are plain pointers that undo or deletion may have outdated, which is why QBSweep2Pts
// tests each one with Live before it touches it.
kvoList selSurfaces;
} // namespace surfsweep

using namespace surfsweep;

namespace {

// The curve group without points, with groups and surfaces; edges pickable.
SelectStruct ProfileRequest() {
    SelectStruct request = ENTSEL_Filter();
    // The order of the mask calls matters: the curve group is set first, points are then taken out
    // of it, and groups and surfaces are added to what is left.
    ENTSEL_SetMask(request.typeMask, 1, 3);
    ENTSEL_SetMask(request.typeMask, ENT_POINT, 2);
    ENTSEL_SetMask(request.typeMask, ENT_GROUP, 1);
    ENTSEL_SetMask(request.typeMask, ENT_ASURF, 1);
    // With edges pickable, a record may name a surface while the user meant one of its edges.
    // Callers therefore turn records into entities with PickedOrSurface or Picked instead of
    // reading the entity directly.
    request.pickFlags = 2;
    return request;
}

// Null covers both a missing selection and an empty one, so callers need one test. Further records
// are ignored.
EntData* First() {
    return gSelect && gSelect->count > 0 ? PickedOrSurface(gSelect->records[0]) : nullptr;
}

// Tells whether a swept profile is a circle of subtype 1, 2, 3 or 7, for which Swept2PtsUIO sets
// m_reversed on the whole surface. Null and other entity types give false.
bool ReversingCircle(EntData* e) {
    if (!e || e->m_flags.type != ENT_CIRCLE) return false;
    const unsigned char sub = e->m_flags.subtype;
    return sub == 1 || sub == 2 || sub == 3 || sub == 7;
}

// Fills the quick bar with a single length field and then hands it to the handler, so the handler
// starts with its value already in place. The handler finds that length in fields[0].
void LoadLength(unsigned label, double value, QBAR_Callback handler) {
    char labels[1][255] = {};
    std::snprintf(labels[0], 255, "%s", Text(label).c_str());
    double values[1] = {value};
    unsigned char types[1] = {QB_LENGTH};
    QBAR_Load(1, labels, values, types);
    QBAR_Activate(handler, 1);
}

} // namespace

// ---- Two-point sweep

void QBLoadSweep(double dx, double dy, double dz) {
    static constexpr unsigned kLabels[4] = {150, 151, 152, 236};
    char labels[4][255] = {};
    for (int i = 0; i < 4; ++i)
        std::snprintf(labels[i], 255, "%s", Text(kLabels[i]).c_str());
    // The fourth field is derived from the other three: a vector of (3, 4, 0) shows a length of 5.
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    double values[4] = {dx, dy, dz, length};
    unsigned char types[4] = {QB_VECTOR_X, QB_VECTOR_Y, QB_VECTOR_Z, QB_LENGTH};
    QBAR_Load(4, labels, values, types);
    // The options keep the vector, so the next start of the tool loads the bar with the last
    // sweep.
    surfaceOptions.gDistance = length;
    surfaceOptions.gExtrudeDX = dx;
    surfaceOptions.gExtrudeDY = dy;
    surfaceOptions.gExtrudeDZ = dz;
    // Field 3 is the length; QBSweep2Pts compares its edited argument with the same index.
    QBAR_SetCurrentEdit(3);
}

// Each pass selects profiles, asks for two points and builds one surface inside one undo command.
// The last surface stays selected and listed in selSurfaces so that the quick bar can change it
// while the next pass waits for picks.
void Swept2PtsUIO() {
    selSurfaces.Reset();
    QBLoadSweep(surfaceOptions.gExtrudeDX, surfaceOptions.gExtrudeDY, surfaceOptions.gExtrudeDZ);
    QBAR_Activate(&QBSweep2Pts, 1);
    SelectStruct request = ProfileRequest();
    while (!NewOption) {
        Say(1467);
        SelectStruct pass = request;
        // Curves selected before the tool was started serve as the profiles. The flag goes into a
        // copy of the request, so later passes ask afresh.
        if (ENTSEL_CurvesArePreselected(0, nullptr)) pass.usePreselection = 1;
        const bool picked = Select(pass);
        Pt3D pts[2];
        long n = 0;
        if (picked) {
            SYS_SetCursor(87);
            Say(1468);
            // The count goes in as the number of points wanted and comes back as the number given;
            // fewer than two makes no surface.
            n = 2;
            short button = 0;
            EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
            SYS_SetCursor(38);
        }
        ASurfClass* made = nullptr;
        if (picked && !NewOption && n >= 2 && gSelect->count > 0) {
            selSurfaces.Reset();
            // Edge picks are expanded before the loop below, which reads the count and the records
            // as they stand afterwards.
            ENTSel_ExpandEdgeSelects(0, 22);
            // The command opens before the profiles are gathered because curves taken from edges
            // are recorded in it along with the surface.
            if (undo) undo->InitList(Text(kStr1443_TwoPointSweep).c_str(), 1);
            std::vector<EntData*> profiles;
            bool allCurves = true;
            for (int32_t i = 0; i < gSelect->count; ++i) {
                SelectInfoStruct const& r = gSelect->records[i];
                EntData* e = r.entity;
                if (!e) continue;
                if (ASURF_Cast(e)) {
                    e = Picked(r, true);
                    if (!e) continue;
                    // The edge curve goes into the drawing with the command at once.
                    thelist->Insert(e);
                    e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                }
                if (e->ClassType() != ENT_CLASS_CURVE) allCurves = false;
                profiles.push_back(e);
            }
            // The edge curves are in the drawing by now, so they leave the list of curves made for
            // this pass and are no longer candidates for dropping.
            gMadeEdges.clear();
            // Several curves are put end to end with a tolerance of 0.0001, and the links below
            // then follow the chain instead of the order of picking. A single profile, or a set
            // with something other than a curve in it, keeps the picked order, as does a sort that
            // returns nothing.
            if (allCurves && profiles.size() > 1) {
                kvoList in, chain;
                for (EntData* e : profiles)
                    in.Add(e);
                CURVE_SortList(&in, &chain, 0.0001, 0);
                if (chain.Qty() > 0) {
                    profiles.clear();
                    for (long i = 0; i < chain.Qty(); ++i)
                        profiles.push_back(static_cast<EntData*>(chain.Data(i)));
                }
            }
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(28);
            // The sweep runs from the first point to the second: (1, 0, 0) and (4, 4, 0) give the
            // vector (3, 4, 0) and the stored length 5.
            const Pt3D v = pts[1] - pts[0];
            s->m_xAxis = v;
            s->m_constructDoubles[0] = v.length();
            s->m_reversed = 0;
            // The links are added in the order of the profiles, which is the order regeneration
            // reads. One reversing circle among them is enough to set the flag.
            for (EntData* p : profiles) {
                LINK_AddPCLink(p, s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
                if (ReversingCircle(p)) s->m_reversed = 1;
            }
            // A pass whose picks all fell away has no profiles and is discarded without trying to
            // regenerate. The surface enters the drawing and the undo command after a successful
            // regeneration.
            if (!profiles.empty() && s->Regen()) {
                thelist->Insert(s);
                s->DrawAllWindows(kDrawNormal);
                s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                selSurfaces.Add(s);
                QBLoadSweep(v.x, v.y, v.z);
                made = s;
            } else {
                Discard(s);
            }
            // This closes the command for a discarded surface as well, since it was opened before
            // the outcome was known.
            if (undo) undo->CloseList();
        }
        DeselectAll();
        gLastMade = made;
        // The new surface is selected again after the profiles are released, so the selection
        // shows what a quick bar edit will change.
        for (long i = 0; i < selSurfaces.Qty(); ++i)
            gSelect->SelectOne(static_cast<EntData*>(selSurfaces.Data(i)), 0, 1, 1);
        if (made) QBLoadSweep(pts[1].x - pts[0].x, pts[1].y - pts[0].y, pts[1].z - pts[0].z);
        if (DryAfter(made)) break;
    }
    // The handler is released on leaving, so later quick bar input no longer reaches QBSweep2Pts.
    QBAR_Activate(nullptr, 1);
}

// Applies an edit of the bar to the surfaces in selSurfaces. Fields 0 to 2 give the vector and
// field 3 the length. With (3, 4, 0) in the vector and 10 typed as the length, the direction
// becomes (0.6, 0.8, 0), the surface gets length 10 and the bar is reloaded with (6, 8, 0).
void QBSweep2Pts(char fields[][255], unsigned char const*, unsigned char edited, short flag) {
    double v[4] = {0, 0, 0, 0};
    // A missing or unreadable field counts as zero.
    for (int i = 0; i < 4; ++i)
        if (!fields || std::sscanf(fields[i], "%lf", &v[i]) != 1) v[i] = 0;
    surfaceOptions.gExtrudeDX = v[0];
    surfaceOptions.gExtrudeDY = v[1];
    surfaceOptions.gExtrudeDZ = v[2];
    Pt3D dir(v[0], v[1], v[2]);
    // A typed length wins over that of the vector; after an edit of a component the length is
    // measured from the vector. This has to be read before dir is normalized, when its own length
    // becomes 1.
    surfaceOptions.gDistance = edited == 3 ? v[3] : dir.length();
    // A zero vector has no direction to normalize and a typed length of zero sweeps nothing, so
    // the surfaces are left alone. The options above have already taken the values, also when flag
    // asks for no rebuild.
    if (flag || (v[0] == 0 && v[1] == 0 && v[2] == 0) || (edited == 3 && v[3] == 0)) return;
    std::vector<ASurfClass*> live;
    for (long i = 0; i < selSurfaces.Qty(); ++i)
        if (auto* s = static_cast<ASurfClass*>(selSurfaces.Data(i)); Live(s)) live.push_back(s);
    if (live.empty()) return;
    dir.normalize();
    if (undo) undo->InitList(Text(kStr1432_ChangeSweep).c_str(), 1);
    bool failed = false;
    for (ASurfClass* s : live) {
        // The old outline is erased and the old data saved for undo before either value changes;
        // afterwards the former shape would be gone.
        s->DrawAllWindows(kDrawEraseOutline);
        s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        s->m_constructDoubles[0] = surfaceOptions.gDistance;
        s->m_xAxis = dir;
        if (!s->Regen()) failed = true;
        s->DrawAllWindows(kDrawNormal);
    }
    // dir is a unit vector here, so it is scaled back to the full sweep before the bar and the
    // remembered vector are set from it.
    Pt3D shown = dir;
    shown.scale(surfaceOptions.gDistance);
    QBLoadSweep(shown.x, shown.y, shown.z);
    // A failed rebuild takes the whole edit back: the surfaces keep their sweep.
    const bool recorded = undo && undo->CloseList() != 0;
    // Undo runs when CloseList reported a recorded command; otherwise it would take back some
    // earlier command of the user.
    if (failed && recorded) UNDO_UndoCmd(1);
}

// ---- Path sweep

namespace {

// The row's items are numbered differently from the styles a surface stores: items 1, 2 and 3
// become 1, 0 and 2. Item 2 thus leads to style 0, the one that asks for an origin marker.
unsigned char StyleCode(unsigned char item) {
    switch (item) {
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
        return 2;
    default:
        return item;
    }
}

// Slot 0 holds the style and slot 1 the termination; SweepPathUIO reads and sets them by these
// indices. Without a prompt bar the remembered choices apply.
void PathRow() {
    if (!Prompt) return;
    Prompt->Open();
    Prompt->selected = surfaceOptions.gLastStyleSelect;
    Prompt->Add(kPromptOption, 0, 1, surfaceOptions.gLastStyleSelect, 60, "",
                Text(kStr1044_KindOfExtrusion).c_str());
    Prompt->Add(kPromptOption, 1, 1, surfaceOptions.gLastTermSelect, 63, "",
                Text(kStr1044_KindOfExtrusion).c_str());
    Prompt->Close();
    Prompt->Draw();
}

// The curve parameter of p on c when it lies on it (closer than 0.001).
bool ParamOn(EntData* e, Pt3D const& p, double* t) {
    // The output is written on success alone, so callers may keep a default in it. Null and
    // entities that are not curves fail here before any projection.
    auto* c = e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
    Pt3D foot, tangent;
    double param = 0;
    if (!c || !c->ProjectPoint(0, p, &foot, &tangent, &param)) return false;
    // The limit is exclusive: a point 0.0005 off the curve counts as on it, one exactly 0.001 off
    // does not.
    if ((foot - p).length() >= 0.001) return false;
    *t = param;
    return true;
}

} // namespace

// The outer loop reads style and termination from the prompt row; the inner loop repeats passes
// with those settings until a new option or a dry pass ends it. What a pass asks for beyond
// profile and path depends on both: a marker point for style 0, two end points for termination 3,
// a stopping body for termination 2.
void SweepPathUIO() {
    PathRow();
    while (!NewOption) {
        if (Prompt) {
            Prompt->Draw();
            double style = surfaceOptions.gLastStyleSelect, term = surfaceOptions.gLastTermSelect;
            Prompt->Get(0, &style, nullptr);
            Prompt->Get(1, &term, nullptr);
            surfaceOptions.gLastStyleSelect = static_cast<unsigned char>(style);
            surfaceOptions.gLastTermSelect = static_cast<unsigned char>(term);
        }
        if (surfaceOptions.gLastStyleSelect == 3 && surfaceOptions.gLastTermSelect == 3) {
            // Style 3 does not combine with termination 3.
            surfaceOptions.gLastTermSelect = 1;
            if (Prompt) Prompt->Set(1, 1.0, nullptr);
            continue;
        }
        const unsigned char style = StyleCode(surfaceOptions.gLastStyleSelect),
                            term = surfaceOptions.gLastTermSelect;
        SelectStruct request = ProfileRequest();
        request.allowExtend = 0;
        request.countWanted = 1;
        while (!NewOption) {
            Say(1469);
            DeselectAll();
            EntData* profile = Select(request) ? First() : nullptr;
            EntData* path = nullptr;
            if (profile) {
                Say(1470);
                SelectStruct second = request;
                second.countWanted = 1;
                // The profile is not deselected before this pick, so the path is taken from the
                // last record and not from the first.
                if (Select(second) && gSelect->count > 0)
                    path = PickedOrSurface(gSelect->records[gSelect->count - 1]);
            }
            ASurfClass* made = nullptr;
            // One entity cannot serve as both profile and path, so picking it twice makes nothing.
            if (!NewOption && profile && path && profile != path) {
                Pt3D marker, ends[2];
                bool ready = true;
                if (style == 0) {
                    Say(1471);
                    SYS_SetCursor(87);
                    long n = 1;
                    short button = 0;
                    EVT_GetModelPts(&n, &marker, 1, &button, 0, nullptr);
                    SYS_SetCursor(38);
                    ready = n >= 1 && !NewOption;
                }
                if (ready && term == 3) {
                    Say(4814);
                    long n = 2;
                    short button = 0;
                    EVT_GetModelPts(&n, ends, 1, &button, 0, nullptr);
                    ready = n >= 2 && !NewOption;
                }
                EntData* stop = nullptr;
                // The stopping body may be a solid or a surface. Without a pick the pass is not
                // ready and nothing is built.
                if (ready && term == 2) {
                    Say(4813);
                    SelectStruct bodies = ENTSEL_Filter();
                    ENTSEL_SetMask(bodies.typeMask, ENT_SOLID, 3);
                    ENTSEL_SetMask(bodies.typeMask, ENT_ASURF, 1);
                    bodies.countWanted = 1;
                    ready = Select(bodies) && gSelect->count > 0;
                    if (ready) stop = gSelect->records[0].entity;
                }
                if (ready) {
                    auto* s = new ASurfClass();
                    s->m_flags.SetSubType(21);
                    // The surface stores the converted style code and not the number of the row's
                    // item.
                    s->m_s1 = style;
                    s->m_s2 = term;
                    if (term == 3) {
                        s->AssignPts(ends, 2);
                        // Slots 4 and 5 take the curve parameters of the first and second end
                        // point. The path is tested after the profile and wins where a point lies
                        // on both: a second point on the path at parameter 0.75 puts 0.75 in slot
                        // 5. A point on neither curve leaves its slot as it was.
                        for (int k = 0; k < 2; ++k) {
                            double t = 0;
                            if (ParamOn(profile, ends[k], &t)) s->m_constructDoubles[4 + k] = t;
                            if (ParamOn(path, ends[k], &t)) s->m_constructDoubles[4 + k] = t;
                        }
                    }
                    // Regeneration reads the links in this order: profile, path, then the stopping
                    // body if there is one.
                    LINK_AddPCLink(profile, s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
                    LINK_AddPCLink(path, s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
                    if (stop) LINK_AddPCLink(stop, s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
                    PointClass* point = nullptr;
                    if (style == 0) {
                        // The marker belongs to the surface: hidden, not picked by itself.
                        point = new PointClass(marker);
                        thelist->Insert(point);
                        point->Regen();
                        point->m_flags.membership = 1;
                        point->m_flags.pen.SetArrowStartByte(12);
                        LINK_AddPCLink(point, s, LINK_ORIGIN_MARKER, 0, LINK_CLASS_NORMAL);
                    }
                    // The undo command is opened after a successful regeneration, so a failed pass
                    // leaves no empty command behind.
                    if (s->Regen()) {
                        thelist->Insert(s);
                        s->DrawAllWindows(kDrawNormal);
                        if (undo) undo->InitList(Text(kStr1444_SweepSurface).c_str(), 1);
                        s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                        // The marker is made with the surface and goes with it on undo.
                        if (point) point->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                        // Curves made from picked edges join the drawing in the same command as
                        // the surface that hangs on them. The Find test keeps out one that is
                        // already in the list.
                        for (EntData* e : {path, profile})
                            if (MadeHere(e) && !thelist->Find(e)) {
                                thelist->Insert(e);
                                e->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                            }
                        if (undo) undo->CloseList();
                        made = s;
                    } else {
                        Discard(s);
                        // The marker was inserted before the regeneration, so on failure it is
                        // taken out of the drawing and unlinked before it is deleted.
                        if (point) {
                            thelist->Remove(point);
                            LINK_RemoveLinks(point, 0, 0);
                            delete point;
                        }
                    }
                }
            }
            // This follows the step that puts used edge curves into the drawing, and it runs after
            // failed and abandoned passes too.
            DropMadeEdges();
            EndPass(made);
            if (NewOption) SetOptionHook(nullptr);
            if (Dry()) break;
        }
        // The outer loop goes round again, reading the row afresh, if NewOption is clear after
        // this call.
        PromptMenuClass::CheckNewOption();
        if (Dry()) break;
    }
    if (Prompt) Prompt->Remove();
}

// ---- Two rails

short SurfRail2Options(short key) {
    // Both prompt tables are indexed by the stage of the pass: 0 for the profiles, 1 for the first
    // rail, 2 for the second. A stage outside that range falls back to 0.
    static constexpr unsigned kKeep[3] = {4688, 4689, 4690}, kNormal[3] = {3382, 3383, 3384};
    const int32_t state = globals ? globals->m_optionKey : 0;
    const int r = surfaceOptions.RailPrompt >= 0 && surfaceOptions.RailPrompt <= 2
                      ? surfaceOptions.RailPrompt
                      : 0;
    // Key 0 with state -1 returns to the normal mode. Forgetting the last state lets the same
    // option switch height keeping on again.
    if (key == 0 && state == -1) {
        Say(kNormal[r]);
        surfaceOptions.gKeepHeight = 0;
        surfaceOptions.last2RailID = -1;
        return 0;
    }
    // A state is acted on when it differs from the last one, so repeated calls with an unchanged
    // state do not rewrite the prompt.
    if (state != 0 && state != surfaceOptions.last2RailID) {
        surfaceOptions.last2RailID = state;
        surfaceOptions.gKeepHeight = 1;
        Say(kKeep[r]);
    }
    return 0;
}

void Swept2RailsUIO() {
    SetOptionHook(&SurfRail2Options);
    // Height keeping is reset once per start of the tool and not per pass, so a choice made
    // through the hook holds for the following surfaces.
    surfaceOptions.gKeepHeight = 0;
    while (!NewOption) {
        surfaceOptions.RailPrompt = 0;
        SelectStruct request = ProfileRequest();
        request.countWanted = 1;
        request.allowExtend = 1;
        Say(3382);
        std::vector<EntData*> profiles;
        if (Select(request))
            for (int32_t i = 0; i < gSelect->count; ++i)
                if (EntData* e = PickedOrSurface(gSelect->records[i])) profiles.push_back(e);
        EntData* rails[2] = {nullptr, nullptr};
        if (!profiles.empty()) {
            request.allowExtend = 0;
            // Groups are allowed as profiles but are taken out of the mask for the rails.
            ENTSEL_SetMask(request.typeMask, ENT_GROUP, 2);
            for (int k = 0; k < 2; ++k) {
                // The hook reads this stage to show the matching prompt if the option changes
                // while the rail is being picked.
                surfaceOptions.RailPrompt = static_cast<short>(k + 1);
                Say(surfaceOptions.gKeepHeight ? (k == 0 ? 4689 : 4690) : (k == 0 ? 3383 : 3384));
                DeselectAll();
                // A missing rail leaves its pointer null, and the test below then makes no
                // surface.
                if (!Select(request)) break;
                rails[k] = First();
            }
        }
        ASurfClass* made = nullptr;
        if (rails[0] && rails[1] && !profiles.empty() && !NewOption) {
            DeselectAll();
            auto* s = new ASurfClass();
            s->m_flags.SetSubType(23);
            s->m_s1 = 3;
            s->m_s2 = surfaceOptions.gKeepHeight;
            // The two rails are linked ahead of the profiles, so regeneration finds them first
            // however many profiles follow.
            std::vector<EntData*> parents = {rails[0], rails[1]};
            parents.insert(parents.end(), profiles.begin(), profiles.end());
            for (EntData* p : parents)
                LINK_AddPCLink(p, s, LINK_SWEEP_SURF, 0, LINK_CLASS_NORMAL);
            if (s->Regen()) {
                Keep(s, 1444, parents);
                gSelect->SelectOne(s, 0, 1, 1);
                made = s;
            } else {
                Discard(s);
            }
        }
        DropMadeEdges();
        gLastMade = made;
        if (Dry()) break;
    }
    SetOptionHook(nullptr);
}

// ---- Tube

void surf_TubeUIO() {
    // The bar shows a diameter while the options and the surface keep a radius: a radius of 2.5
    // appears as 5, and surftube_QBCreate halves what is typed.
    LoadLength(378, 2 * surfaceOptions.gTubeRadius, &surftube_QBCreate);
    SelectStruct request = ProfileRequest();
    request.allowExtend = 0;
    request.countWanted = 1;
    while (!NewOption) {
        Say(1474);
        EntData* path = Select(request) ? First() : nullptr;
        ASurfClass* made = nullptr;
        if (path && !NewOption) {
            auto* curve =
                path->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(path) : nullptr;
            // A path curve that does not lie in a plane gets kind 32. Planar curves, and paths
            // that are not curves at all, get kind 20.
            const unsigned char kind = curve && !CURVE_IsPlanar(curve) ? 32 : 20;
            made = Pass(
                kind, [](ASurfClass* s) { s->m_constructDoubles[0] = surfaceOptions.gTubeRadius; },
                {{path, LINK_TUBE_SURF}}, 1446);
        }
        DropMadeEdges();
        DeselectAll();
        gLastMade = made;
        if (NewOption || DryAfter(made)) break;
        if (made) QBAR_Hilite(made);
    }
    QBAR_Activate(nullptr, 1);
}

// Takes the typed diameter as the new radius for later tubes and, unless flag is set, rebuilds the
// tube the quick bar refers to. A missing or unreadable field counts as zero.
void surftube_QBCreate(char fields[][255], unsigned char const*, unsigned char, short flag) {
    double diameter = 0;
    if (!fields || std::sscanf(fields[0], "%lf", &diameter) != 1) diameter = 0;
    surfaceOptions.gTubeRadius = diameter / 2;
    if (flag) return;
    ASurfClass* s = ASURF_Cast(QBAR_ModifyEnt(1));
    if (!s || !Live(s)) return;
    s->DrawAllWindows(kDrawEraseOutline);
    if (undo) undo->InitList(Text(kStr1434_ChangeTube).c_str(), 1);
    // The old data is saved and the command closed before the radius changes. A failed rebuild can
    // then be taken back with one undo, provided the command was really recorded.
    s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    const bool recorded = undo && undo->CloseList() != 0;
    s->m_constructDoubles[0] = surfaceOptions.gTubeRadius;
    if (s->Regen())
        s->DrawAllWindows(kDrawNormal);
    else if (recorded)
        UNDO_UndoCmd(1);
}
