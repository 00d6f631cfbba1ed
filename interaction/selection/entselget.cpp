// Interactive selection: the pick loop of the selecting tools, single and window picks, the
// ambiguous-pick dialog, shift-extend, the curves nearest a point, chains and the expansion of
// sub-object records.

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"
#include "interaction/selection/entsel.h"
#include "model/solids/solidsubtypes.h"

#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/pickobjdlg.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/ui/snap/snapindex.h"
#include "model/curves/curve.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/stringtext.h"
#include "model/geometry/pointlist.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr unsigned kShiftExtendPrompt = kStr891_ClickOrDragTo;
constexpr unsigned kShiftHint = kStr912_ShiftExtendsSelection;

// Falls back to a default-built preferences group when no preferences are loaded, so the callers
// can read fields without a null test. The default is built once and then shared.
kvoSelectPrefsGroup const& SelectPrefs() {
    static const kvoSelectPrefsGroup defaults;
    return prefs && prefs->m_select ? *prefs->m_select : defaults;
}

short PickBoxSize() {
    return SelectPrefs().m_pickBoxSize;
}

// A scripted source that ran dry ends the loops that would otherwise wait for ever.
bool SourceDry() {
    // No installed source counts as not dry, so the waiting loops run on live input until
    // something else ends them.
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

// Waits for the button to come up without taking events meant for the next pick.
void WaitForRelease() {
    // Polls the button state instead of reading events, so a queued click stays in the queue. A
    // pending NewOption or a dry source also ends the wait, because in those cases a release might
    // not come.
    while (!NewOption && SYS_MouseStillDown() && !SourceDry()) {
    }
}

bool CurrentDrawingWindow() {
    return globals && globals->m_curWindow > 0;
}

void MakeDrawingWindowCurrent() {
    if (CurrentDrawingWindow()) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

void UpdateExtentsWhenDirty() {
    if (globals && globals->m_extentsStale) ENTLIST_UpdateWindowExtents(1);
}

bool LayerVisible(EntData const* e) {
    return !layerlist || layerlist->IsVisible(e->m_flags.layerId);
}

// The filters every pick applies before asking an object itself.
bool Pickable(EntData* e, SelectStruct const& request) {
    // The order runs from cheap flag tests to the mask, layer and auxiliary view tests. The
    // request can admit hidden and locked objects, but nothing in it admits a deleted entity or
    // one whose membership byte is set. That is why AmbiguousPick reaches sketch solids through
    // links and not through this filter.
    if (!e->m_flags.shown && !request.includeHidden) return false;
    if (e->m_flags.locked && !request.includeLocked) return false;
    if (e->m_flags.membership != 0 || e->m_flags.deleted) return false;
    if (!ENTSEL_CheckMask(e, request, 0)) return false;
    return LayerVisible(e) && AUXVIEW_IsActiveEntity(e);
}

// The window rectangle grown by h contains the click strictly (a flat rectangle always does).
bool RectHoldsClick(EntData const* e, short const* rect, short h) {
    // Recovers the click from the pick rectangle, which ClickRect built as click minus h. With h =
    // 5 and rect[0] = 95 the click is at x = 100; an object whose window rectangle starts at 103
    // still passes on that side, since 103 - 5 = 98 lies below 100. A rectangle with no width or
    // no height passes at once and is left to the entity's own test.
    short const* w = e->m_extents->winRect;
    if (w[2] == w[0] || w[3] == w[1]) return true;
    const int x = rect[0] + h, y = rect[1] + h;
    return w[0] - h < x && x < w[2] + h && w[1] - h < y && y < w[3] + h;
}

// The handlers below compare this value with -1, with 0 and with the value they saw last. Without
// globals it reads 0, which they take as shift not being held.
int32_t ShiftValue() {
    return globals ? globals->m_shiftKey : 0;
}

void SetShiftHandler(GlobalClass::ShiftHitHook h) {
    if (globals) globals->SetExecuteWhenShiftHit(h);
}

std::string PromptText() {
    return promptState.text;
}

// Without a current view every distance is 0, so strict comparisons find no nearer point and the
// first candidate or face stays in front.
double EyeDistance(Pt3D const& p) {
    return curview ? (p - curview->eyePt).length() : 0;
}

bool IsCurve(EntData const* e) {
    return e->ClassType() == ENT_CLASS_CURVE;
}

// Moves candidate i to the first place.
void ToFront(int i) {
    if (i <= 0) return;
    // Swapping keeps the displaced candidate in the array at place i. DropUnchosenParts depends on
    // this, as it still walks the candidates that were not chosen after candidateCount has been
    // cut to 1.
    std::swap(gSelect->candidates[0], gSelect->candidates[i]);
}

// Splits multi-id candidates of kind so that each id is a candidate of its own.
void SplitCandidates(unsigned char kind, int32_t type) {
    // A candidate with ids 4, 9 and 12 keeps id 4, and two new candidates with ids 9 and 12 are
    // appended, each with the matching pick point where one is stored. Afterwards the dialog can
    // offer each face or edge separately.
    SelectClass& s = *gSelect;
    // The bound is taken before anything is appended, so the loop does not visit the candidates it
    // creates.
    const short existing = s.candidateCount;
    for (short i = 0; i < existing; ++i) {
        SelectInfoStruct& c = s.candidates[i];
        if (c.kind != kind || !c.entity || c.entity->m_flags.type != type) continue;
        for (int32_t k = 1; k < c.pickCount && s.candidateCount < SELECT_CANDIDATES; ++k) {
            SelectInfoStruct& n = s.candidates[s.candidateCount++];
            InitDefaultInfo(&n);
            n.entity = c.entity;
            n.kind = c.kind;
            n.params[0] = c.params[0];
            n.params[1] = c.params[1];
            n.pickIds[0] = c.pickIds[k];
            n.pickCount = 1;
            if (k < SELECT_PICK_POINTS) n.pickPoints[0] = c.pickPoints[k];
        }
        if (c.pickCount > 1) {
            // The original is cut to its first id even when the candidate array filled up before
            // all its other ids had been given a place.
            for (int32_t k = 1; k < c.pickCount; ++k)
                c.pickIds[k] = -1;
            c.pickCount = 1;
        }
    }
}

// Tells whether the dialog left its mark on this candidate. For a face or edge of a solid or
// surface, when edges or faces were asked for, the mark is the id in the entity's own list;
// otherwise it is the selected byte. Two faces of one solid share that byte, so it could not tell
// them apart.
bool CandidateMarked(SelectInfoStruct const& c, SelectStruct const& request) {
    EntData* e = c.entity;
    const int32_t type = e->m_flags.type;
    if ((type == ENT_SOLID || type == ENT_ASURF) && (request.pickFlags & (4 | 2)) &&
        (c.kind == 5 || c.kind == 6)) {
        const int32_t id = c.pickCount > 0 ? c.pickIds[0] : -1;
        for (int32_t i = 0; i < e->m_numSelectPIds; ++i)
            if (e->SelectPIds()[i].id == id) return true;
        return false;
    }
    return e->m_flags.selected != 0;
}

bool IsSolidOrSurfacePart(SelectInfoStruct const& c) {
    if (!c.entity || (c.kind != 5 && c.kind != 6)) return false;
    const int32_t type = c.entity->m_flags.type;
    return type == ENT_SOLID || type == ENT_ASURF;
}

// Searches every record of the entity, since one entity can have several records with different
// ids. The callers use it to keep marks that belong to an earlier selection.
bool Recorded(EntData const* e, int32_t id) {
    SelectClass const& s = *gSelect;
    for (int32_t i = 0; i < s.count; ++i)
        if (s.records[i].entity == e)
            for (int32_t k = 0; k < s.records[i].pickCount; ++k)
                if (s.records[i].pickIds[k] == id) return true;
    return false;
}

// The pick tests of solids and surfaces mark on the entity every face or edge they hit. Once
// a click has chosen, the entities keep marked only what their records hold and what the
// chosen candidate (the first, when there is one) brings.
void DropUnchosenParts(short held) {
    SelectClass& s = *gSelect;
    SelectInfoStruct const* chosen = s.candidateCount > 0 ? &s.candidates[0] : nullptr;
    const int32_t chosenId = chosen && chosen->pickCount > 0 ? chosen->pickIds[0] : -1;
    // held is the number of candidates before the choice cut candidateCount to 1 or 0, so the loop
    // reads entries beyond candidateCount that are still filled in. With a chosen candidate it
    // starts at 1; with none it starts at 0 and takes back the unrecorded marks of all of them.
    for (short i = chosen ? 1 : 0; i < held; ++i) {
        SelectInfoStruct const& c = s.candidates[i];
        if (!IsSolidOrSurfacePart(c)) continue;
        for (int32_t k = 0; k < c.pickCount; ++k) {
            const int32_t id = c.pickIds[k];
            // Another candidate can name the same part as the chosen one. Removing that mark would
            // unmark the choice itself.
            if (chosen && c.entity == chosen->entity && id == chosenId) continue;
            if (!Recorded(c.entity, id)) c.entity->RemoveSelectPId(id, c.kind);
        }
    }
}

// A click takes one face of a solid: the one nearest the eye stays, in the record and on the
// solid, and those behind it along the line of sight leave both. A solid picked whole keeps in
// its record the face under the pointer alone too: the tools that work on faces read them there.
void KeepFrontFace(SelectInfoStruct& c) {
    if (c.entity->m_flags.type != ENT_SOLID || c.kind != 6 || c.pickCount <= 1) return;
    // There are only SELECT_PICK_POINTS stored points, so ids beyond that have no distance to
    // compare and cannot become the front face.
    const int32_t n = std::min<int32_t>(c.pickCount, SELECT_PICK_POINTS);
    int32_t front = 0;
    for (int32_t k = 1; k < n; ++k)
        if (EyeDistance(c.pickPoints[k]) < EyeDistance(c.pickPoints[front])) front = k;
    // Ids and points are swapped together so that they stay paired. With ids 3, 8, 5 at distances
    // 40, 25, 60 the front index is 1 and the ids become 8, 3, 5. Then 3 and 5 are unmarked unless
    // a record holds them, and the count drops to 1.
    std::swap(c.pickIds[0], c.pickIds[front]);
    std::swap(c.pickPoints[0], c.pickPoints[front]);
    for (int32_t k = 1; k < c.pickCount; ++k) {
        if (!Recorded(c.entity, c.pickIds[k])) c.entity->RemoveSelectPId(c.pickIds[k], 6);
        c.pickIds[k] = -1;
    }
    c.pickCount = 1;
}

// A sketch solid belongs to its sketch, its group-membership byte set: while the pick list
// offers it, it stands as an object of its own (bytes 0), and gets its own byte back after.
std::vector<unsigned char> ProcessSketchSolids(short held,
                                               std::vector<unsigned char> const* restore) {
    SelectClass& s = *gSelect;
    std::vector<unsigned char> own;
    size_t n = 0;
    for (short i = 0; i < held; ++i) {
        EntData* e = s.candidates[i].entity;
        if (!e || e->m_flags.type != ENT_SOLID || e->m_flags.subtype != kSolidSketch) continue;
        // A null restore means the first pass, which saves each byte and clears it; otherwise the
        // saved bytes are written back. They are matched by position alone, so the second pass has
        // to meet the same sketch solids in the same order and with the same held as the first.
        if (!restore) {
            own.push_back(e->m_flags.membership);
            e->m_flags.membership = 0;
        } else if (n < restore->size()) {
            e->m_flags.membership = (*restore)[n++];
        }
    }
    return own;
}

// Answers how many candidates the choice was made among (the split ones counted).
short AmbiguousPick(SelectStruct const& request, std::vector<EntData*>* pickList,
                    std::string const& title) {
    SelectClass& s = *gSelect;
    // Splitting happens before counting, so that several faces or edges of one body become
    // separate choices. Surface edges are split only when pickFlags has bit 2 or 16; solids are
    // split for bit 4 as well.
    if (request.pickFlags & (2 | 4 | 16)) {
        SplitCandidates(6, ENT_SOLID);
        SplitCandidates(5, ENT_SOLID);
        if (request.pickFlags & (2 | 16)) SplitCandidates(5, ENT_ASURF);
    }
    int choices = 0;
    for (short i = 0; i < s.candidateCount; ++i) {
        SelectInfoStruct const& c = s.candidates[i];
        if (IsCurve(c.entity))
            choices += c.entity->m_numSelectPIds == 0 ? 1 : 0;
        else if (c.kind == 5 && (request.pickFlags & (2 | 16)))
            choices += c.pickCount;
        else if (c.kind == 6 && (request.pickFlags & (4 | 16)))
            choices += c.pickCount;
        else
            choices += 1;
    }
    if (request.followSketchLinks) {
        // Bounds the walk to candidates present before any solid is appended, so the added sketch
        // solids are not searched for links themselves.
        const int curves = std::min<int>(choices, s.candidateCount);
        for (int i = 0; i < curves && s.candidateCount < SELECT_CANDIDATES; ++i) {
            SelectInfoStruct& c = s.candidates[i];
            if (!IsCurve(c.entity)) continue;
            EntData* solid = nullptr;
            // Link numbers start at 1 and the loop runs until no further link is found. Deleted
            // entities and those that are not sketch solids are passed over, and the first live
            // sketch solid ends the search, so a curve adds at most one solid.
            for (long n = 1; LINK_GetCLink(c.entity->m_links, 115, n, &solid); ++n) {
                if (!solid || solid->m_flags.deleted || solid->m_flags.type != ENT_SOLID ||
                    solid->m_flags.subtype != kSolidSketch)
                    continue;
                SelectInfoStruct& add = s.candidates[s.candidateCount++];
                InitDefaultInfo(&add);
                add.entity = solid;
                add.kind = 6;
                add.pickIds[0] = 0;
                add.pickCount = 1;
                add.params[0] = add.params[1] = 0.5;
                // The added solid was not hit by a pick test of its own, so it borrows the curve's
                // pick point.
                add.pickPoints[0] = c.pickPoints[0];
                ++choices;
                break;
            }
        }
    }
    // Taken after splitting and adding, because the caller needs the full number of candidates to
    // take back the marks of those not chosen.
    const short held = s.candidateCount;
    bool dialogRan = false;
    // A pick list from the caller forces the dialog even for a single choice; otherwise it runs
    // only when there are two or more.
    if (choices > 1 || pickList) {
        WaitForRelease();
        // Every entity keeps its selection state while the dialog marks the choice.
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data())
                e->m_flags.linkCount = static_cast<int16_t>(
                    e->m_flags.selected ? e->m_flags.selected : (e->m_numSelectPIds > 0 ? 1 : 0));
        short answer = 0;
        const std::vector<unsigned char> sketches = ProcessSketchSolids(held, nullptr);
        if (pickList) {
            kvoPickObjDlgC dialog(s.candidates, &request, *pickList, title);
            answer = dialog.Run();
        } else {
            kvoPickObjDlgC dialog(s.candidates, &request, 0, 0x0C000001);
            answer = dialog.Run();
        }
        ProcessSketchSolids(held, &sketches);
        // A cancelled dialog empties the candidates. The search below then finds nothing marked,
        // while the saved states are still put back.
        if (!answer) s.candidateCount = 0;
        s.pickDialogShown = 1;
        dialogRan = true;
    }
    if (choices == 0)
        for (short i = 0; i < s.candidateCount; ++i) {
            SelectInfoStruct& c = s.candidates[i];
            if (c.entity->m_numSelectPIds > 0)
                TurnSelectOff(c.entity, c.pickCount > 0 ? c.pickIds[0] : -1);
        }
    if (dialogRan) {
        // The choice has to be read before the restoring loop, which overwrites the selected bytes
        // that CandidateMarked looks at. The first marked candidate wins.
        int chosen = -1;
        for (short i = 0; i < s.candidateCount && chosen < 0; ++i)
            if (CandidateMarked(s.candidates[i], request)) chosen = i;
        // Put back what the dialog's marking changed.
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data()) {
                // Comparing before the byte is overwritten limits the redraw to entities whose
                // state the dialog changed.
                const bool touched = e->m_flags.selected != e->m_flags.linkCount;
                e->m_flags.selected = static_cast<unsigned char>(e->m_flags.linkCount);
                e->m_flags.linkCount = 0;
                if (touched) e->DrawAllWindows(kDrawInvalidate);
            }
        if (chosen < 0) {
            s.candidateCount = 0;
        } else if (s.candidateCount > 0) {
            ToFront(chosen);
            s.candidateCount = 1;
            SelectInfoStruct const& c = s.candidates[0];
            // The chosen face or edge, when faces or edges were asked for, stays marked on its
            // entity, as the toggle records it; an object asked for whole is selected whole.
            const bool part = (c.kind == 6 && (request.pickFlags & (4 | 16))) ||
                              (c.kind == 5 && (request.pickFlags & (2 | 16)));
            // The id list is searched first because the pick test or the dialog may have marked
            // this part already; it is added only when absent, which avoids a duplicate id.
            if (part && IsSolidOrSurfacePart(c) && c.pickCount > 0) {
                bool marked = false;
                for (int32_t k = 0; k < c.entity->m_numSelectPIds && !marked; ++k)
                    marked = c.entity->SelectPIds()[k].id == c.pickIds[0];
                if (!marked) c.entity->AddSelectPId(c.pickIds[0], c.kind);
            }
            // The restoring loop may have set this byte again. Clearing it makes
            // HandleSelectOnOff, which the caller runs next, start from an entity that is not
            // selected.
            c.entity->m_flags.selected = 0;
        }
    } else if (s.candidateCount > 1) {
        // With at most one countable choice and no dialog, the first candidate is kept. Since the
        // entities are walked from the last, that is the one latest in the drawing's list.
        s.candidateCount = 1;
    }
    return held;
}

} // namespace

void SetSelectCursor(SelectStruct const& request) {
    if (!request.setCursor) return;
    bool restricted = false;
    // A single zero in typeMask is enough to count the request as restricted and to show the other
    // cursor.
    for (unsigned char m : request.typeMask)
        if (!m) restricted = true;
    EVT_SetCursor(1, restricted ? 11 : 0, 0);
}

void entsel::ClickRect(short x, short y, short* rect) {
    if (!rect) return;
    // Halving drops the remainder: a size of 7 gives a half of 3, so a click at (100, 50) gives
    // the rectangle 97, 47, 103, 53. SelectSingleObject and RectHoldsClick add the same half back
    // to find the click, so all of them must compute it from the same preference.
    const short half = static_cast<short>(PickBoxSize() / 2);
    rect[0] = static_cast<short>(x - half);
    rect[1] = static_cast<short>(y - half);
    rect[2] = static_cast<short>(x + half);
    rect[3] = static_cast<short>(y + half);
}

void ENTSel_UpdateLastSelect(SelectStruct& request) {
    LastSelect = request;
}

void entsel::ClickCandidates(short x, short y, std::vector<EntData*>& out) {
    SNAPINDEX_Candidates(x, y, PickBoxSize(), out);
}

// Gathers candidates into gSelect, reduces them to one by depth, dialog or list order, takes back
// the marks of the others, then passes the winner to HandleSelectOnOff. Mode 4 stops earlier and
// only flags the result. It returns without doing anything when the manager, list, rectangle or
// box is missing.
void SelectSingleObject(short* rect, double* box, SelectStruct const& request, short pickMode,
                        std::vector<EntData*>* pickList, std::string title) {
    if (!gSelect || !thelist || !rect || !box) return;
    SelectClass& s = *gSelect;
    MakeDrawingWindowCurrent();
    s.candidateCount = 0;
    const short h = static_cast<short>(PickBoxSize() / 2);
    // Only the entities whose window rectangle may hold the click, from the last.
    std::vector<EntData*> near;
    SNAPINDEX_Candidates(static_cast<short>(rect[0] + h), static_cast<short>(rect[1] + h),
                         PickBoxSize(), near);
    for (auto it = near.rbegin(); it != near.rend() && s.candidateCount < SELECT_CANDIDATES; ++it) {
        EntData* e = *it;
        if (!e || !Pickable(e, request) || !e->m_extents) continue;
        // Mode 2 leaves out objects already selected, so a click over stacked objects reaches one
        // that is not yet in the selection.
        if (pickMode == 2 && e->m_flags.selected == 1) continue;
        if (!RectHoldsClick(e, rect, h)) continue;
        SelectInfoStruct* c = &s.candidates[s.candidateCount];
        InitDefaultInfo(c);
        c->singlePick = 1;
        // The test fills the next free slot in place. The slot is counted only after a hit, so a
        // miss leaves it to be initialised again for the next entity.
        if (!e->EntSelect(request, box, c)) continue;
        c->entity = e;
        ++s.candidateCount;
    }
    short held = s.candidateCount;
    if (request.frontMost && s.candidateCount > 0) {
        double best = 1e7;
        // Index 0 stands when no candidate is nearer than the starting limit. Depth is judged by
        // the first pick point of each candidate, and only a strictly nearer one replaces the
        // best, so ties go to the one found earlier.
        int at = 0;
        for (short i = 0; i < s.candidateCount; ++i) {
            const double d = EyeDistance(s.candidates[i].pickPoints[0]);
            if (d < best) {
                best = d;
                at = i;
            }
        }
        ToFront(at);
        s.candidateCount = 1;
    } else if (SelectPrefs().m_ambPopup && s.candidateCount > 0) {
        held = AmbiguousPick(request, pickList, title);
    } else if (s.candidateCount > 0) {
        s.candidateCount = 1;
    }
    if (pickMode != 4) {
        // The chosen solid is reduced to its front face first. DropUnchosenParts skips the chosen
        // candidate and spares its first id, so that id must already be the front face.
        if (s.candidateCount > 0) KeepFrontFace(s.candidates[0]);
        DropUnchosenParts(held);
    }
    if (pickMode == 4) {
        for (short i = 0; i < s.candidateCount; ++i) {
            SelectInfoStruct& c = s.candidates[i];
            // The byte records both the preview and the earlier state: 5 for an entity whose byte
            // was already nonzero, 4 for one whose byte was 0.
            c.entity->m_flags.selected = c.entity->m_flags.selected ? 5 : 4;
            if (i < s.capacity) {
                // Kind and first id are copied into the record slot without changing count, so a
                // caller can read what lies under the pointer while the selection list keeps its
                // length. A record with no room for ids gets only the kind.
                s.records[i].kind = c.kind;
                if (s.records[i].pickCapacity > 0)
                    s.records[i].pickIds[0] = c.pickCount > 0 ? c.pickIds[0] : -1;
            }
        }
        return;
    }
    if (s.candidateCount > 0) {
        HandleSelectOnOff(request, s.candidates[0].entity, &s.candidates[0], 0);
        for (short i = 0; i < s.candidateCount; ++i)
            s.candidates[i].entity->DrawAllWindows(kDrawInvalidate);
    }
    WaitForRelease();
}

// Walks the entities near the window and hands each hit to HandleSelectOnOff one at a time, with
// candidates[0] as the scratch record. When points are asked for, a second walk adds single
// defining points of objects the first one left unselected.
void SelectMultipleObjects(double* box, SelectStruct const& request) {
    if (!gSelect || !thelist || !box) return;
    SelectClass& s = *gSelect;
    SelectInfoStruct* first = &s.candidates[0];
    MakeDrawingWindowCurrent();
    const bool entire = SelectPrefs().m_entireExtents != 0;
    // Only the entities whose window rectangle may meet the window, from the last.
    std::vector<EntData*> near;
    if (curview) {
        short l = 0, b = 0, r = 0, t = 0;
        curview->ViewToWin(box[0], box[1], 0.0, &l, &b);
        curview->ViewToWin(box[2], box[3], 0.0, &r, &t);
        // The box runs left, bottom, right, top in view coordinates, while window rows may run the
        // other way. Taking the minimum and maximum gives an ordered rectangle whichever way the
        // axes point.
        SNAPINDEX_CandidatesInRect(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b),
                                   near);
    }
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        EntData* e = *it;
        if (!e || !Pickable(e, request)) continue;
        // With the whole-extents preference the extents test alone decides. Without it, an object
        // that fails that test gets a second chance through its own pick test, so crossing the
        // window can be enough.
        if (entire) {
            if (e->m_flags.selected == 1 && request.selectMark == 2) continue;
            if (!ENTSEL_CheckObjExtents(request, e, box, first)) continue;
            first->entity = e;
            s.candidateCount = 1;
            HandleSelectOnOff(request, e, first, 1);
        } else {
            InitDefaultInfo(first);
            bool hit = ENTSEL_CheckObjExtents(request, e, box, first) != 0;
            if (hit) {
                first->entity = e;
            } else {
                // The second test starts from a fresh record, whatever the failed extents test
                // wrote into it.
                InitDefaultInfo(first);
                hit = e->EntSelect(request, box, first) != 0;
                // A defining point inside the window means the object crosses it; unless
                // points are asked for, the crossing object is taken whole.
                if (hit && first->kind == 1) {
                    // When points are asked for, the object is passed over here and left for the
                    // second walk, which takes its points one by one.
                    hit = !request.testPoints;
                    first->kind = 2;
                }
                first->entity = e;
            }
            if (!hit) continue;
            s.candidateCount = 1;
            HandleSelectOnOff(request, e, first, 0);
        }
    }
    if (!request.testPoints || !s.selectablePts) return;
    SelectStruct copy = request;
    // Segment tests are switched off so that a hit in this walk can only come from the remaining
    // tests. The change is made on a copy, as the caller's request is const and may be used again.
    copy.testSegments = 0;
    MakeDrawingWindowCurrent();
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        EntData* e = *it;
        if (!e || e->m_flags.type == ENT_POINT || e->m_flags.selected || !Pickable(e, copy))
            continue;
        InitDefaultInfo(first);
        if (!e->EntSelect(copy, box, first) || first->kind != 1) continue;
        // An object with all its defining points in the window is left out, unless it has just
        // one. With 4 points, 2 hits are added as single points and 4 hits are skipped; 1 hit out
        // of 1 goes on.
        if (first->pickCount == e->NumDefPts && e->NumDefPts != 1) continue;
        first->entity = e;
        // The record keeps its ids as int32_t while ENTSEL_AddSelectIds takes an array of long, so
        // they are copied element by element.
        std::vector<long> ids(static_cast<size_t>(first->pickCount));
        for (int32_t i = 0; i < first->pickCount; ++i)
            ids[static_cast<size_t>(i)] = first->pickIds[i];
        // The object joins the list only when ENTSEL_AddSelectIds reports success, so a point that
        // was not taken leaves no record behind.
        if (ENTSEL_AddSelectIds(e, first->pickCount, ids.data(), first->redraw))
            entsel_AddSelect(first, 0, 0);
    }
}

// Shift hook of the interactive loop. A new shift value sets ShiftKeyHit, which keeps GetSelect
// running past its wanted count, and removes the hint from the prompt; -1 puts the hint back and
// ends the extension. Stripping the hint first keeps it from being shown twice.
short CheckShiftKey(short) {
    const std::string hint = ENTU_StringText(kShiftHint);
    std::string base = PromptText();
    if (!hint.empty())
        if (size_t at = base.find(hint); at != std::string::npos) base.erase(at, hint.size());
    const int32_t slot = ShiftValue();
    if (slot == -1) {
        PROMPT_Message(2, 0, (base + hint).c_str());
        ShiftKeyHit = 0;
        return 0;
    }
    // The same value seen again means the press has already been handled, so the hook acts once
    // per press.
    if (slot == lastShiftID || slot == 0) return 0;
    lastShiftID = slot;
    ShiftKeyHit = 1;
    PROMPT_Message(2, 0, base.c_str());
    return 2;
}

// Either rebuilds the list from objects already selected, or loops over clicks and marquees. The
// snap setting, active flag, cursor and shift hook changed on entry are put back on the way out,
// so leave the loops with break and not with return.
short SelectClass::GetSelect(SelectStruct& request, short, bool eventMode2) {
    ENTSEL_NotifySelect(1);
    const short startWindow = globals ? globals->m_curWindow : -1;
    int32_t startCount = count;
    SCData* snap = SmartCursor;
    const short snapsOn = snap ? snap->SnapsEnabled(0) : 0;
    const short savedActive = selectActive;
    if (snap) snap->EnableSnaps(0, 0);
    pickDialogShown = 0;
    selectActive = 1;
    // Kept because ShiftSelect and ChainSelect take their picking rules from LastSelect and not
    // from a parameter.
    LastSelect = request;
    if (globals) globals->m_inputCursor = 0;
    ShiftKeyHit = 0;
    SetSelectCursor(request);
    std::snprintf(SavePrompt, sizeof SavePrompt, "%s", PromptText().c_str());
    const bool extend = request.maxCount > 1 && request.allowExtend;
    GlobalClass::ShiftHitHook savedHook = globals ? globals->GetExecuteWhenShiftHit() : nullptr;
    if (extend) {
        SetShiftHandler(CheckShiftKey);
        PROMPT_Message(1, 0, (std::string(SavePrompt) + ENTU_StringText(kShiftHint)).c_str());
    }
    lastShiftID = -2;
    bool preselected = false;
    if (request.usePreselection && thelist) {
        // The list is rebuilt from the selected bytes of the drawing's entities. Any entity that
        // fails CheckFlags loses its byte and is not added.
        count = 0;
        SelectInfoStruct fresh;
        if (ENTSEL_NewRecord(&fresh)) {
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                EntData* e = el->Data();
                if (!e || !e->m_flags.selected) continue;
                if (!e->CheckFlags()) {
                    e->m_flags.selected = 0;
                    continue;
                }
                InitDefaultInfo(&fresh);
                fresh.entity = e;
                fresh.redraw = 0;
                entsel_AddSelect(&fresh, 1, 0);
            }
            ENTSEL_FreeRecord(&fresh);
        }
        // One usable preselected object is enough to skip the interactive loop. With none, or when
        // no record could be made, the user is asked to pick.
        preselected = count > 0;
    }
    if (!preselected) {
        bool firstPass = true;
        while (true) {
            short x = 0, y = 0, button = 0, window = -1;
            char key = '~';
            EVT_GetMouse(&x, &y, &key, &button, eventMode2 ? 2 : 0, &window);
            if (button == 1 && !NewOption) {
                short rect[4] = {0, 0, 0, 0}, isPoint = 0;
                if (EVT_GetArea(&rect[0], &rect[1], &rect[2], &rect[3], 2, &isPoint) &&
                    !NewOption) {
                    UpdateExtentsWhenDirty();
                    // With mark 1 the first pick replaces the old selection and later picks in the
                    // same call add to the new one. startCount drops to 0 along with the list, so
                    // that only new records count toward countWanted.
                    if (firstPass && request.selectMark == 1) {
                        DeSelect(1);
                        startCount = 0;
                    }
                    double box[4];
                    ENTSEL_MakePickBox(rect, box);
                    if (isPoint)
                        SelectSingleObject(rect, box, request, request.selectMark, nullptr,
                                           std::string());
                    else
                        SelectMultipleObjects(box, request);
                    firstPass = false;
                }
            }
            // While the selection is being extended the wanted count is not checked. Option 101 is
            // cleared and the loop goes on; any other option, or a dry source, ends it.
            if (ShiftKeyHit) {
                if (NewOption == 101) NewOption = 0;
                if (NewOption) break;
                if (SourceDry()) break;
                continue;
            }
            if (NewOption) break;
            if (request.endOnShiftUp && ShiftValue() == 0) break;
            // With countWanted 0 the difference test below would hold from the start, so a pass
            // without a click on an empty list keeps waiting. With countWanted 2 and 3 records at
            // the start, the loop ends when count reaches 5.
            const bool idle = button == 0 && request.countWanted == 0 && count == 0;
            if (!idle && count - startCount >= request.countWanted) break;
            if (SourceDry()) break;
        }
        // Option 101 ends the loop but is cleared here, so it counts as a normal finish and not as
        // a cancelled selection.
        if (NewOption == 101) NewOption = 0;
        if (request.deselectAtEnd) {
            DeSelect(1);
            startCount = 0;
        }
    }
    if (extend) SetShiftHandler(savedHook);
    if (snap) snap->EnableSnaps(0, snapsOn);
    // The preselection step may have set count to 0. If the user leaves without picking anything,
    // the earlier count returns; after a DeSelect startCount is 0, so a cleared list stays empty.
    if (NewOption && count == 0) count = startCount;
    G2D_pendrawmode(2, 1, 1);
    selectActive = savedActive;
    if (request.setCursor) EVT_SetCursor(2, 0, 0);
    ENTSEL_NotifySelect(2);
    const bool sameWindow = !globals || globals->m_curWindow == startWindow;
    // Success needs the same drawing window as at the start, no pending option, and at least one
    // record unless countWanted is 0.
    return sameWindow && (count > 0 || request.countWanted == 0) && NewOption == 0 ? 1 : 0;
}

short SelectClass::GetSelect(SelectStruct& request, short* rect, short single, short pickMode,
                             std::vector<EntData*>* pickList, std::string title) {
    // Mode 4 only previews, so neither the opening nor the closing notification is sent.
    if (pickMode != 4) ENTSEL_NotifySelect(1);
    const short savedActive = selectActive;
    UpdateExtentsWhenDirty();
    pickDialogShown = 0;
    selectActive = 1;
    LastSelect = request;
    if (globals) globals->m_inputCursor = 0;
    SetSelectCursor(request);
    double box[4] = {0, 0, 0, 0};
    ENTSEL_MakePickBox(rect, box);
    if (single)
        SelectSingleObject(rect, box, request, pickMode, pickList, title);
    else
        SelectMultipleObjects(box, request);
    G2D_pendrawmode(2, 1, 1);
    selectActive = savedActive;
    if (request.setCursor) EVT_SetCursor(2, 0, 0);
    if (pickMode != 4) ENTSEL_NotifySelect(2);
    return NewOption == 0 ? 1 : 0;
}

short SelectClass::GetSelect(SelectStruct const& request, short* rect, kvoList* out) {
    pickDialogShown = 0;
    if (!thelist || !rect || !out) return 1;
    UpdateExtentsWhenDirty();
    double box[4] = {0, 0, 0, 0};
    ENTSEL_MakePickBox(rect, box);
    candidateCount = 0;
    const short h = static_cast<short>(PickBoxSize() / 2);
    SelectInfoStruct* first = &candidates[0];
    bool firstHit = true;
    // Walks the whole list from its end, with candidates[0] as scratch for each test. The request
    // is not stored in LastSelect and nothing reaches HandleSelectOnOff, so the records count
    // stays as it was.
    for (EntListElement* el = thelist->GetLast(); el; el = el->Prev()) {
        EntData* e = el->Data();
        if (!e || !Pickable(e, request) || !e->m_extents || !RectHoldsClick(e, rect, h)) continue;
        InitDefaultInfo(first);
        first->singlePick = 1;
        if (!e->EntSelect(request, box, first)) continue;
        out->Add(e);
        if (firstHit && records && capacity > 0) {
            // Only the first hit, the latest object in the list, leaves its part id in the first
            // record, or -1 when it has none. count is not raised for it.
            records[0].pickIds[0] = first->pickCount > 0 ? first->pickIds[0] : -1;
            firstHit = false;
        }
    }
    return 1;
}

// ---- shift-extend inside other tools

short ENTSEL_AbortExtend(short) {
    // Shift hook while ShiftSelect runs: a value of 0 or -1 sets gAbort, which ends that loop. A
    // new value returns 2 once, and repeats of it return 0.
    const int32_t slot = ShiftValue();
    if (slot == 0 || slot == -1) {
        PROMPT_Message(5, 0, nullptr);
        gAbort = 1;
        return 0;
    }
    if (slot == lastExtendID) return 0;
    lastExtendID = slot;
    gAbort = 0;
    return 2;
}

// Works as ENTSEL_AbortExtend does, but with its own flag and last value, so GetClosestSelect and
// ShiftSelect do not disturb each other's state.
short ENTSEL_AbortClosest(short) {
    const int32_t slot = ShiftValue();
    if (slot == 0 || slot == -1) {
        PROMPT_Message(5, 0, nullptr);
        gCAbort = 1;
        return 0;
    }
    if (slot == lastClosestID) return 0;
    lastClosestID = slot;
    gCAbort = 0;
    return 2;
}

// Shift hook for use inside another tool. The press that triggers it runs the nested ShiftSelect
// loop to its end before this returns, and the last value is stored beforehand so that the same
// press does not start a second loop.
short ENTSEL_ExtendSelectOptions(short) {
    const int32_t slot = ShiftValue();
    if (slot == -1) {
        PROMPT_Message(5, 0, nullptr);
        return 0;
    }
    if (slot == lastOptionID || slot == 0) return 0;
    lastOptionID = slot;
    if (SmartCursor) SmartCursor->InitCursor(1);
    PROMPT_Message(4, 0, ENTU_StringText(kShiftExtendPrompt).c_str());
    if (gSelect) gSelect->ShiftSelect();
    return 2;
}

void SelectClass::ShiftSelect() {
    if (globals) globals->m_inputCursor = 0;
    SetSelectCursor(LastSelect);
    gAbort = 0;
    // -2 differs from the 0 and -1 that stand for no shift, so the current press is seen as new by
    // ENTSEL_AbortExtend.
    lastExtendID = -2;
    // Inside the loop the hook must end the extension and not start another one. The usual hook is
    // installed again on leaving, so the next press of shift can extend once more.
    SetShiftHandler(ENTSEL_AbortExtend);
    while (!NewOption && !gAbort) {
        short x = 0, y = 0, button = 0, window = -1;
        char key = '~';
        SYS_GetEvent(&x, &y, &key, &button, &window, 2);
        if (button == 1 && !NewOption && !gAbort) {
            short rect[4] = {0, 0, 0, 0}, isPoint = 0;
            // An event that belongs to no window is ignored, even when an area was obtained.
            if (EVT_GetArea(&rect[0], &rect[1], &rect[2], &rect[3], 2, &isPoint) && !NewOption &&
                window != -1) {
                double box[4];
                ENTSEL_MakePickBox(rect, box);
                UpdateExtentsWhenDirty();
                if (isPoint)
                    SelectSingleObject(rect, box, LastSelect, 1, nullptr, std::string());
                else
                    SelectMultipleObjects(box, LastSelect);
                WaitForRelease();
            }
        }
        if (SourceDry()) break;
    }
    EVT_SetCursor(2, 0, 0);
    SetShiftHandler(ENTSEL_ExtendSelectOptions);
}

// ---- curves nearest a point

short SelectClass::GetClosestSelect(SelectStruct const& request, short) {
    // Asks for one model point, then keeps the pickable curves sorted by their distance from it as
    // seen in the current view. The old list is discarded at the start. Failed point requests are
    // repeated until an option, the shift hook or a dry source ends the loop.
    gCAbort = 0;
    count = 0;
    lastClosestID = -2;
    SetShiftHandler(ENTSEL_AbortClosest);
    while (true) {
        long n = 1;
        Pt3D picked;
        short button = 0;
        const short got = EVT_GetModelPts(&n, &picked, 1, &button, 0, nullptr);
        if (NewOption) break;
        if (!got || n < 1) {
            if (NewOption || gCAbort) break;
            if (SourceDry()) break;
            continue;
        }
        UpdateExtentsWhenDirty();
        Pt3D pv = picked;
        if (curview) curview->ModToView(1, &pv, 0);
        for (EntListElement* el = thelist ? thelist->GetLast() : nullptr; el; el = el->Prev()) {
            EntData* e = el->Data();
            if (!e || !IsCurve(e) || !Pickable(e, request) || !e->m_extents) continue;
            Pt3D near;
            // When the point has no projection on the curve, the end that lies nearer in the view
            // stands in for it. On equal distances the start of the curve is taken.
            if (!GEOMU_ViewProjectPoint(e, picked, &near)) {
                auto* curve = dynamic_cast<CurveClass*>(e);
                if (!curve) continue;
                const Pt3D a = curve->CalcOnePoint(0.0), b = curve->CalcOnePoint(1.0);
                Pt3D av = a, bv = b;
                if (curview) {
                    curview->ModToView(1, &av, 0);
                    curview->ModToView(1, &bv, 0);
                }
                near = std::hypot(av.x - pv.x, av.y - pv.y) <= std::hypot(bv.x - pv.x, bv.y - pv.y)
                           ? a
                           : b;
            }
            Pt3D nv = near;
            if (curview) curview->ModToView(1, &nv, 0);
            const double d = std::hypot(nv.x - pv.x, nv.y - pv.y);
            int32_t at = 0;
            // Finds the first record farther away than d, so equal distances keep the order in
            // which they were found. With records at 2, 5 and 9 and d = 5, the new curve goes to
            // index 2, between 5 and 9.
            for (; at < count; ++at) {
                Pt3D rv = records[at].pickPoints[0];
                if (curview) curview->ModToView(1, &rv, 0);
                if (std::hypot(rv.x - pv.x, rv.y - pv.y) > d) break;
            }
            // Keeps two slots at the end out of use, so records[count] is always a valid spare. A
            // capacity of 10 holds at most 8 curves, and a curve that would land beyond them is
            // skipped.
            const int32_t limit = capacity - 2;
            if (at >= limit) continue;
            if (count >= limit) --count; // the farthest falls off
            // The unused record past the end is moved into the gap while the others shift up by
            // one. Plain copying would leave two slots with the same contents, including any
            // buffer for pick ids they refer to.
            SelectInfoStruct spare = records[count];
            std::memmove(static_cast<void*>(&records[at + 1]), &records[at],
                         sizeof(SelectInfoStruct) * static_cast<size_t>(count - at));
            records[at] = spare;
            InitDefaultInfo(&records[at]);
            records[at].entity = e;
            records[at].pickPoints[0] = near;
            ++count;
        }
        break;
    }
    SetShiftHandler(nullptr);
    WaitForRelease();
    if (NewOption == 101) NewOption = 0;
    G2D_pendrawmode(2, 1, 1);
    return count > 0 && NewOption == 0 && gCAbort == 0 ? 1 : 0;
}

// ---- chains

short SelectClass::ChainSelect() {
    // Extends the list by following curves whose ends meet. count is read again on each turn, so
    // an added curve is searched in its turn: from A the first pass finds B, and the next finds C
    // at the other end of B. Each record adds at most one neighbour, the first one in list order.
    ENTSEL_NotifySelect(1);
    for (int32_t i = 0; i < count; ++i) {
        EntData* own = records[i].entity;
        auto* ownCurve = own ? dynamic_cast<CurveClass*>(own) : nullptr;
        if (!ownCurve || !IsCurve(own) || !thelist) continue;
        MakeDrawingWindowCurrent();
        const Pt3D ends[2] = {ownCurve->CalcOnePoint(0.0), ownCurve->CalcOnePoint(1.0)};
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e == own || !IsCurve(e) || !e->CheckFlags() || e->m_flags.locked ||
                !AUXVIEW_IsActiveEntity(e) || !ENTSEL_CheckMask(e, LastSelect, 0))
                continue;
            bool recorded = false;
            // Curves already in the list are skipped, which also brings the walk around a closed
            // chain to an end.
            for (int32_t k = 0; k < count && !recorded; ++k)
                recorded = records[k].entity == e;
            if (recorded) continue;
            auto* curve = dynamic_cast<CurveClass*>(e);
            if (!curve) continue;
            const Pt3D theirs[2] = {curve->CalcOnePoint(0.0), curve->CalcOnePoint(1.0)};
            bool touches = false;
            for (Pt3D const& a : ends)
                for (Pt3D const& b : theirs)
                    if ((a - b).length() < 1e-6) touches = true;
            if (!touches) continue;
            SelectInfoStruct fresh;
            if (ENTSEL_NewRecord(&fresh)) {
                fresh.entity = e;
                entsel_AddSelect(&fresh, 1, 0);
                ENTSEL_FreeRecord(&fresh);
            }
            break;
        }
    }
    ENTSEL_NotifySelect(2);
    return 1;
}

// ---- expansions

short ENTSEL_ExpandPIdSelects() {
    // Gives each further id of a record its own record at the end of the list. A record with ids
    // 7, 8 and 9 adds two records, for 8 and 9, and keeps its own three ids, so its first id
    // stands for itself.
    if (!gSelect) return 1;
    SelectClass& s = *gSelect;
    const int32_t present = s.count;
    for (int32_t i = 0; i < present; ++i) {
        for (int32_t k = 1; k < s.records[i].pickCount; ++k) {
            // Grow before appending; stop when the list cannot grow.
            if (s.count > s.capacity - 3 && !SEL_ExpandList()) return 1;
            // Both references are taken after the list may have grown, because growing can move
            // the records and leave earlier references dangling.
            SelectInfoStruct& to = s.records[s.count];
            SelectInfoStruct const& from = s.records[i];
            InitDefaultInfo(&to);
            to.entity = from.entity;
            to.kind = from.kind;
            to.pickIds[0] = from.pickIds[k];
            to.pickCount = 1;
            if (k < SELECT_PICK_POINTS) to.pickPoints[0] = from.pickPoints[k];
            ++s.count;
        }
    }
    return 1;
}

// Looks for the first curve whose source id is the wanted edge. With append nonzero the curve
// becomes a new record; with append 0 it replaces the entity of the record at index. Returns 1
// once a match is found, and 0 when there is none or the list cannot grow.
short ExpandCurveList(kvoList* curves, long append, long index, long id) {
    if (!gSelect || !curves) return 0;
    SelectClass& s = *gSelect;
    for (long i = 0; i < curves->Qty(); ++i) {
        auto* c = static_cast<EntData*>(curves->Data(i));
        if (!c || c->m_sourceId != id) continue;
        if (append) {
            if (s.count > s.capacity - 3 && !SEL_ExpandList()) return 0;
            SelectInfoStruct& to = s.records[s.count];
            InitDefaultInfo(&to);
            to.entity = c;
            to.kind = 2;
            to.pickIds[0] = 0;
            to.pickCount = 0;
            ++s.count;
        } else if (index >= 0 && index < s.count) {
            SelectInfoStruct& to = s.records[index];
            to.entity = c;
            to.kind = 2;
            to.pickIds[0] = 0;
        }
        return 1;
    }
    return 0;
}

// Turns records of groups, solid edges or surface edges into records of the curves that show them,
// depending on kind. Only records present at the start are examined. Without the installed hooks
// the curve lists stay empty and the records are unchanged.
short ENTSel_ExpandEdgeSelects(short, short kind) {
    if (!gSelect) return 1;
    SelectClass& s = *gSelect;
    const int32_t present = s.count;
    for (int32_t i = 0; i < present; ++i) {
        EntData* e = s.records[i].entity;
        if (!e) continue;
        const int32_t type = e->m_flags.type;
        if (kind == 22 && type == ENT_GROUP) {
            kvoList members;
            if (ENTSEL_groupMembers) ENTSEL_groupMembers(e, members);
            bool first = true;
            for (long m = 0; m < members.Qty(); ++m) {
                auto* c = static_cast<EntData*>(members.Data(m));
                if (!c || !IsCurve(c)) continue;
                // The first curve takes over the group's own record and the others are appended. A
                // group without curves keeps its record as it was.
                if (first) {
                    s.records[i].entity = c;
                    s.records[i].kind = 2;
                    s.records[i].pickIds[0] = 0;
                    first = false;
                    continue;
                }
                if (s.count > s.capacity - 3 && !SEL_ExpandList()) return 1;
                SelectInfoStruct& to = s.records[s.count];
                InitDefaultInfo(&to);
                to.entity = c;
                to.kind = 2;
                to.pickIds[0] = 0;
                to.pickCount = 0;
                ++s.count;
            }
        } else if ((kind == 4 && type == ENT_SOLID && s.records[i].kind == 5) ||
                   (kind == 15 && type == ENT_ASURF &&
                    (s.records[i].kind == 5 || s.records[i].kind == 2))) {
            const int32_t ids = s.records[i].pickCount;
            for (int32_t j = 0; j < ids; ++j) {
                // The id is read before ExpandCurveList runs, because replacing record i also
                // resets its first id. The entity was saved earlier for the same reason, and the
                // record is reached by index each time because the list may move as it grows.
                const long id = s.records[i].pickIds[j];
                for (int list = 0; list < 2; ++list) {
                    kvoList curves;
                    if (ENTSEL_edgeCurves) ENTSEL_edgeCurves(e, list, curves);
                    // j doubles as the append flag: the curve for the first id replaces record i,
                    // while curves for later ids go to the end of the list. With ids 12 and 15,
                    // the curve for 12 takes the record and the one for 15 is appended.
                    ExpandCurveList(&curves, j, i, id);
                }
            }
        }
    }
    return 1;
}
