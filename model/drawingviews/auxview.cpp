// The drawing view entity: construction, its settings block, links, undo, extents, picking,
// moving, activation and the queries other subsystems make about entities living in a view.
#include "model/drafting/auxview.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/geometry/mat.h"
#include "model/annotations/group.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/pict.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/activeview.h"
#include "model/views/viewscope.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The scratch view the settings snapshots of undo are taken through.
AuxViewClass* ScratchView() {
    // The scratch view is made on the first call and kept, so every caller shares one object and
    // one settings block.
    static std::unique_ptr<AuxViewClass> scratch;
    if (!scratch) {
        scratch = std::make_unique<AuxViewClass>();
        // Snapshots hold no own view.
        delete scratch->Data().ownView;
        // Both CopyData overloads keep the receiver's own view, so once this is null it stays null
        // through later copies.
        scratch->Data().ownView = nullptr;
    }
    return scratch.get();
}

// The result points into the scratch view, which goes on owning it. The next call overwrites the
// block, so two snapshots cannot be held at once through this pointer.
long* SaveAuxData(AuxViewClass* view) {
    AuxViewClass* s = ScratchView();
    s->CopyData(view);
    s->Data().ownView = nullptr;
    return reinterpret_cast<long*>(&s->Data());
}

// The undo callback that puts a settings block back. It returns 0 and leaves the entity alone when
// the entity is not a drawing view or the block is smaller than AuxViewData; of a larger block
// just the first sizeof(AuxViewData) bytes are read. CopyData keeps the live own view, so the null
// pointer stored in a snapshot never replaces it.
short RestoreAuxData(EntData* ent, long* data, long size) {
    if (!ent || !data || ent->m_flags.type != ENT_AUXVIEW) return 0;
    auto* view = dynamic_cast<AuxViewClass*>(ent);
    if (!view || size < long(sizeof(AuxViewData))) return 0;
    view->CopyData(data);
    return 1;
}

// Links are numbered from 1, and the walk ends at the first number the link query refuses. A link
// without an entity is passed over and does not end the walk. Deleted entities are not filtered
// here; GetAllEntities does that through AddList.
void Collect(EntData* e, short kind, bool children, kvoList* list) {
    if (!e || !list) return;
    EntData* t = nullptr;
    for (long n = 1;; ++n) {
        // Cleared for each number, so a query that sets nothing cannot hand on the entity found
        // before it.
        t = nullptr;
        const short got = children ? LINK_GetCLink(e->m_links, kind, n, &t)
                                   : LINK_GetPLink(e->m_links, kind, n, &t);
        if (!got) break;
        if (t) list->Add(t);
    }
}

// The list callback of the link walks: no null, deleted or drawing view entity.
void AddList(kvoList* list, EntData* e) {
    if (!e || e->m_flags.deleted || e->m_flags.type == ENT_AUXVIEW) return;
    list->Add(e);
}

} // namespace

AuxViewClass* AUXVIEW_Cast(EntData* e) {
    // Null input and entities of another type both give null, so callers can walk mixed lists and
    // test just the result.
    return e && e->m_flags.type == ENT_AUXVIEW ? dynamic_cast<AuxViewClass*>(e) : nullptr;
}

void AuxViewClass::InitData(AuxViewData* d) {
    // The whole block is replaced, the ownView pointer included, and nothing is freed. The
    // constructors therefore call this before they create the own view.
    if (d) *d = AuxViewData();
}

AuxViewClass::AuxViewClass() {
    m_flags.SetType(ENT_AUXVIEW);
    m_flags.SetSubType(kAuxViewDetail);
    InitData(&m_data);
    m_data.ownView = new ViewClass();
    m_data.ownView->auxView = 1;
    if (prefs && prefs->m_color) m_flags.pen.SetRGB(prefs->m_color->GetForeground());
}

// The own view starts as a copy of the source, so later changes to one do not reach the other. The
// first corner is the top left and the second the bottom right: corners that map to (0, 10) and
// (20, 0) give a window of 0 to 20 in x and 0 to 10 in y. Without a source the corners are taken
// as view coordinates as they are.
AuxViewClass::AuxViewClass(ViewClass* source, Pt3D* corners, double) {
    m_flags.SetType(ENT_AUXVIEW);
    m_flags.SetSubType(kAuxViewDetail);
    InitData(&m_data);
    m_data.ownView = source ? new ViewClass(*source) : new ViewClass();
    m_data.ownView->auxView = 1;
    if (!corners) return;
    // The definition points keep the corners as given, while the window limits below need them in
    // the source's view coordinates; hence the separate copies that are converted.
    AssignPts(corners, 2);
    Pt3D p0 = corners[0], p1 = corners[1];
    if (source) {
        source->ModToView(1, &p0, 0);
        source->ModToView(1, &p1, 0);
    }
    m_data.winXMin = p0.x;
    m_data.winXMax = p1.x;
    m_data.winYMin = p1.y;
    m_data.winYMax = p0.y;
    m_data.ownView->viewMin.x = p0.x;
    m_data.ownView->viewMax.x = p1.x;
    m_data.ownView->viewMin.y = p1.y;
    m_data.ownView->viewMax.y = p0.y;
}

AuxViewClass::~AuxViewClass() {
    // The global pointer does not own the view, so it has to be dropped here or it would point at
    // freed memory.
    if (globals && globals->m_activeAuxView == this) globals->m_activeAuxView = nullptr;
    delete m_data.ownView;
    m_data.ownView = nullptr;
    // The cut bodies and the image belong to the view alone.
    for (long i = 0; i < sectionCuts.Qty(); ++i)
        delete static_cast<EntData*>(sectionCuts.Data(i));
    sectionCuts.Reset();
    delete picture;
    picture = nullptr;
    renderImage = nullptr;
}

void AuxViewClass::CopyData(AuxViewClass* other) {
    if (!other) return;
    // The own view stays this view's.
    ViewClass* keep = m_data.ownView;
    // The assignment also copies the other view's ownView pointer. Without putting the kept one
    // back, two views would delete the same ViewClass and this view's own would be lost.
    m_data = other->m_data;
    m_data.ownView = keep;
}

void AuxViewClass::CopyData(long* raw) {
    // The length is not known here: the caller must supply at least sizeof(AuxViewData) bytes,
    // which RestoreAuxData checks before it calls.
    if (!raw) return;
    ViewClass* keep = m_data.ownView;
    std::memcpy(static_cast<void*>(&m_data), raw, sizeof m_data);
    m_data.ownView = keep;
}

void AuxViewClass::GetChildren(short kind, kvoList* list) {
    Collect(this, kind, true, list);
}

void AuxViewClass::GetParents(short kind, kvoList* list) {
    Collect(this, kind, false, list);
}

// Entities come out in the order generated, copied, dependent, then those on the parent side. Each
// kind is gathered in a list of its own first, so that AddList can drop deleted entities and
// nested drawing views.
void AuxViewClass::GetAllEntities(kvoList* list, short) {
    if (!list) return;
    for (short kind :
         {short(LINK_AUXVIEW_CHILD), short(LINK_AUXVIEW_COPY), short(LINK_AUXVIEW_VIEWDEPEND)}) {
        kvoList found;
        GetChildren(kind, &found);
        for (long i = 0; i < found.Qty(); ++i)
            AddList(list, static_cast<EntData*>(found.Data(i)));
    }
    kvoList parents;
    GetParents(LINK_AUXVIEW_PARENT, &parents);
    for (long i = 0; i < parents.Qty(); ++i) {
        auto* e = static_cast<EntData*>(parents.Data(i));
        // A solid on the parent side is left out; one reached through the child links above still
        // goes in.
        if (e && e->m_flags.type != ENT_SOLID) AddList(list, e);
    }
}

// Tells which part of the frame a window point touches, numbered clockwise in each group: 1 to 4
// the corners from the top left, 5 to 8 the middles from the top, 9 to 12 the plain edges from the
// top, and 0 for none. With a frame of 100 to 300 by 50 to 150, the point (298, 52) gives 2, (200,
// 49) gives 5 and (250, 148) gives 11.
short AuxViewClass::OnBorder(short x, short y) const {
    ViewClass const* v = m_data.ownView;
    if (!v) return 0;
    const int L = v->SMinX, R = v->SMaxX, T = v->SMinY, B = v->SMaxY;
    constexpr int tol = 3;
    if (x < L - tol || x > R + tol || y < T - tol || y > B + tol) return 0;
    const int mx = (L + R) / 2, my = (T + B) / 2;
    // The order of the tests matters: a corner also passes the edge tests, and so does a middle
    // handle, so the smaller targets have to be asked first.
    if (x <= L + tol && y <= T + tol) return 1;
    if (x >= R - tol && y <= T + tol) return 2;
    if (x >= R - tol && y >= B - tol) return 3;
    if (x <= L + tol && y >= B - tol) return 4;
    if (std::abs(x - mx) <= tol && y <= T + tol) return 5;
    if (x >= R - tol && std::abs(y - my) <= tol) return 6;
    if (std::abs(x - mx) <= tol && y >= B - tol) return 7;
    if (x <= L + tol && std::abs(y - my) <= tol) return 8;
    if (x <= L + tol) return 12;
    if (x >= R - tol) return 10;
    if (y <= T + tol) return 9;
    if (y >= B - tol) return 11;
    return 0;
}

short AuxViewClass::RegenPosition() {
    CalcExtents(17);
    ENTSNAP_UpdateEntity(this);
    return 1;
}

void AuxViewClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/drafting/auxview", __LINE__)) return;
    if (!undo) return;
    switch (action) {
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    case UNDO_MISC_DATA: {
        // The block is swapped on undo and redo, so the settings come back either way.
        undo->SaveMiscData(this, SaveAuxData(this), long(sizeof(AuxViewData)), RestoreAuxData,
                           nullptr, true);
        // The points go with the settings because an edit such as ShrinkPercent changes both.
        // Restoring one alone would leave the frame and the window it shows out of step.
        undo->SavePts(this);
        break;
    }
    default:
        break;
    }
}

void AuxViewClass::CalcExtents(short what) {
    // The count is cut to the two frame corners for the base class's calculation and put back
    // afterwards, so a section line or detail circle stored from the third point on does not widen
    // the extents.
    const int32_t count = NumDefPts;
    if (NumDefPts > 2) NumDefPts = 2;
    {
        CurrentViewScope scope(curDrawView ? curDrawView : curview);
        EntData::CalcExtents(what);
    }
    NumDefPts = count;
}

short AuxViewClass::EntSelect(SelectStruct const& request, double* distance,
                              SelectInfoStruct* info) {
    // A view can be picked only while the sheet is seen square on. For unit normals the limit lets
    // through a tilt of about a quarter of a degree, and the absolute value accepts the sheet seen
    // from behind.
    ViewClass* sheet = curDrawView ? curDrawView : curview;
    if (sheet) {
        Pt3D const& a = sheet->viewNorm;
        Pt3D const& b = m_data.sheetNormal;
        if (std::fabs(a.x * b.x + a.y * b.y + a.z * b.z) <= 0.99999) return 0;
    }
    if (!request.testPoints) {
        // A selected view is taken on its frame's edges and handles, so that a press there
        // drags it; a press inside it is left to what the view shows and to the marquee.
        if (!m_flags.selected || !distance || !curview || !m_data.ownView) return 0;
        // Here distance holds two opposite corners of the pick box, and its middle is what is
        // tested: a box of 10, 20, 14, 24 is tried at (12, 22).
        short x = 0, y = 0;
        curview->ViewToWin((distance[0] + distance[2]) / 2, (distance[1] + distance[3]) / 2, 0, &x,
                           &y);
        return OnBorder(x, y) != 0 ? 1 : 0;
    }
    const int32_t count = NumDefPts;
    // The same cut as in CalcExtents: points past the frame corners must not be hit. The count has
    // to be restored before returning.
    if (NumDefPts > 1) NumDefPts = 2;
    const short hit = ENTSEL_CheckDefPtInBox(this, request, distance, info);
    NumDefPts = count;
    return hit ? 1 : 0;
}

// Mode 1 shifts the two frame corners; the other modes put all points through the full matrix. A
// missing pt forces mode 2. The result is 0 when there are no points to change.
short AuxViewClass::Modify(short mode, Matrix4 m, Pt3D* pt) {
    if (!m_pts || NumDefPts <= 0) return 0;
    // The translation sits in the matrix's fourth row; mode 1 uses this part and ignores any
    // rotation or scale.
    const Pt3D move(m(3, 0), m(3, 1), m(3, 2));
    if (!pt) mode = 2;
    if (mode == 1) {
        // A drag moves the frame, whichever of its points the pick held: the other points are
        // in model space (a section's line), which a move on the sheet leaves alone.
        for (int32_t i = 0; i < NumDefPts && i < 2; ++i)
            m_pts[i] = m_pts[i] + move;
    } else {
        MAT_MultPts(NumDefPts, m_pts, m);
    }
    Regen();
    // Mode 3 moves the view without marking regeneration as due through its links.
    if (mode != 3) LINK_SetRegenDue(0, this);
    return 1;
}

// The old state is passed on as the handle-wiping argument: DrawFrame draws handles for an active
// view or when asked to wipe them, so a view just switched off would otherwise leave its handles
// on screen.
void AuxViewClass::Activate(short on) {
    const short was = m_data.active;
    m_data.active = on ? 1 : 0;
    AUXVIEW_DrawFrame(this, on ? kDrawNormal : kDrawErase, 1, was);
    // The drawing before may have erased the frame, so a view whose frame is meant to show gets it
    // back.
    if (m_data.drawFrame) AUXVIEW_DrawFrame(this, kDrawNormal, 1, 0);
    if (!globals) return;
    if (on)
        globals->m_activeAuxView = this;
    else if (globals->m_activeAuxView == this)
        globals->m_activeAuxView = nullptr;
}

// A finer image serves a coarser request: one made at 300 dots per inch is good for 150 but not
// for 600.
bool AuxViewClass::ImageForPrintingIsRelevant(double dpi) const {
    return renderImage && dpi <= m_data.imageDpi && m_data.imageValid;
}

void AuxViewClass::UpdateHiddenDash(double dash) {
    // Hidden lines drawn in the plain hidden font follow the view's dash; a pen style keeps its.
    if (LFM_Hidden_ID >= 0) {
        EntData* child = nullptr;
        // The child is reset at each step, so no number can see the entity of the one before. When
        // the hidden font has no id, the pens stay as they are and just the stored dash changes.
        for (long n = 1; LINK_GetCLink(m_links, LINK_AUXVIEW_CHILD, n, &child);
             ++n, child = nullptr)
            if (child && child->m_flags.pen.GetLineStyle() == LFM_Hidden_ID &&
                child->m_flags.pen.GetPenStyle() == 0)
                child->m_flags.pen.SetScale(static_cast<float>(dash));
    }
    m_data.hiddenDash = dash;
}

// While a view is edited, the entities it owns are the active ones; otherwise those owned by no
// view are. If the edited view has been deleted, nothing counts as active.
bool AUXVIEW_IsActiveEntity(const EntData* e) {
    if (!e) return false;
    const EntData* edited = globals ? globals->m_activeAuxView : nullptr;
    if (edited)
        return !edited->m_flags.deleted && e->m_flags.ownerViewId == edited->m_flags.entityId;
    return e->m_flags.ownerViewId == 0;
}

// An owner alone is not enough: entities drawn into a view by hand have an owner too, but
// AUXVIEW_AddNewViewEntities ties them with the dependent kind of link instead of the child kind
// asked for here.
bool AUXVIEW_IsFeature(EntData* e) {
    if (!e || e->m_flags.ownerViewId == 0) return false;
    EntData* view = nullptr;
    return LINK_GetPLink(e->m_links, LINK_AUXVIEW_CHILD, 1, &view) && view;
}

ViewClass* AUXVIEW_GetViewClass(EntData* ent) {
    if (!ent) return curview;
    EntData* parent = nullptr;
    if (LINK_GetPLink(ent->m_links, LINK_AUXVIEW_CHILD, 1, &parent) && parent) {
        AuxViewClass* v = AUXVIEW_Cast(parent);
        // A child link settles the answer: if its parent has no own view, the current view is
        // returned and the dependent links are not tried.
        return v && v->OwnView() ? v->OwnView() : curview;
    }
    // A dependent: the view it was placed in, on either side of the kind-93 link.
    EntData* other = nullptr;
    if (LINK_GetPLink(ent->m_links, LINK_AUXVIEW_VIEWDEPEND, 1, &other) ||
        LINK_GetCLink(ent->m_links, LINK_AUXVIEW_VIEWDEPEND, 1, &other))
        if (AuxViewClass* v = AUXVIEW_Cast(other))
            if (v->OwnView()) return v->OwnView();
    return curview;
}

void AUXVIEW_DeActivate() {
    if (thelist && curview) {
        VIEW_SetActiveView(2);
        // The whole list is walked by the active flag instead of relying on the global pointer, so
        // a view still flagged without being the edited one is switched off too.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (AuxViewClass* v = AUXVIEW_Cast(el->Data()))
                if (v->Data().active) v->Activate(0);
    }
    // Needed even after the walk: it covers the case without a list or current view, and a pointer
    // to a view whose flag was already off.
    if (globals) globals->m_activeAuxView = nullptr;
}

// Returns 1 when the entity was taken into the edited view, and 0 when no view is edited or the
// entity is itself a drawing view, so views do not nest.
short AUXVIEW_AddNewViewEntities(EntData* e) {
    AuxViewClass* edited = globals ? globals->m_activeAuxView : nullptr;
    if (!edited || !e || e->m_flags.type == ENT_AUXVIEW) return 0;
    e->m_flags.ownerViewId = edited->m_flags.entityId;
    LINK_AddPCLink(edited, e, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    // A group's members live in the view with it.
    if (e->m_flags.type == ENT_GROUP) {
        kvoList members;
        // The members get the owner id but no link of their own; the view reaches them through the
        // group's link.
        GROUP_Expand(e, &members, 0, nullptr);
        for (long i = 0; i < members.Qty(); ++i)
            if (auto* m = static_cast<EntData*>(members.Data(i)))
                m->m_flags.ownerViewId = edited->m_flags.entityId;
    }
    return 1;
}

// One shared set of hooks, returned by reference so that the tools can fill it in. Each hook is
// tested before use, and the wrappers below do nothing or return 0 until it is installed.
AuxViewToolHooks& AUXVIEW_ToolHooks() {
    static AuxViewToolHooks hooks;
    return hooks;
}

void AUXVIEW_DoPasteLink(AuxViewClass* view) {
    if (AUXVIEW_ToolHooks().pasteLink && view) AUXVIEW_ToolHooks().pasteLink(view);
}

short AUXVIEW_Activate(short x, short y, short window, short click) {
    return AUXVIEW_ToolHooks().activate ? AUXVIEW_ToolHooks().activate(x, y, window, click) : 0;
}

short DRAW_MoveOrigin(short x, short y) {
    return AUXVIEW_ToolHooks().moveOrigin ? AUXVIEW_ToolHooks().moveOrigin(x, y) : 0;
}
