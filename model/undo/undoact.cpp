/*
 * Holds one reversible step of a command in a record and runs it backwards or forwards. A creator
 * takes a slot from the command, notes the state that is about to change or the entities needed to
 * reverse the change, and links the record into the command's chain. UndoAction and RedoAction
 * then choose a Restore or Redo method by the record's kind. Many of these exchange saved and live
 * state, so the same record serves the next run in the other direction. Creators therefore have to
 * run before the change they cover, and a record ends through DeleteAction, which frees what it
 * owns and returns the slot.
 */
#include "model/undo/undoact.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/safemalloc.h"
#include "foundation/logging/manager.h"
#include "model/annotations/dcmuio.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/entsnap.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkreplace.h"
#include "model/entities/mesh.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/viewlist.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr char kSourceName[] = "undo/undoact";

// Indexed by action kind, so the order has to follow the enum. A kind added there without a name
// here still compiles and leaves a null pointer in the last place.
const char* const kKindNames[UNDO_MAX_ACTION_TYPE] = {
    "Default",
    "UNDO_PTS",
    "UNDO_FLAGS",
    "UNDO_REMOVE",
    "UNDO_XFORM",
    "UNDO_FLAG",
    "UNDO_MISC_DATA",
    "UNDO_LINKS",
    "UNDO_UNGROUP",
    "UNDO_REPLACE_LINKS",
    "UNDO_VIEW",
    "UNDO_REDO_DELETE",
    "UNDO_LAYER_VISIBLE",
    "UNDO_LAYER_WORK",
    "UNDO_LAYER_REMOVE",
    "UNDO_ACURVE_COPY",
    "UNDO_BBOX",
};

// Within an UndoTraceScope, whether traces are taken (0 or 1); -1 outside, asked each time.
int g_tracesTaken = -1;

// Inside an UndoTraceScope the answer comes from the cached value, so a command with many records
// does not ask the log manager for each line.
bool TracesTaken() {
    return g_tracesTaken < 0 ? Log::LogManager::GetInstance().Takes(Log::Level::Trace)
                             : g_tracesTaken != 0;
}

void Trace(const char* text) {
    if (TracesTaken()) MSGLOG_AddTrace(MSGLOG_TRACE_UNDO, text, nullptr, -1);
}

// The check comes before the text is put together, so no string is built when traces are off.
void TraceIgnored(const char* name) {
    if (!TracesTaken()) return;
    const std::string text = std::string(name) + " <Ignored>";
    Trace(text.c_str());
}

// The line is passed in because __LINE__ has to expand in the reporting method; expanded here it
// would give the same number for every error.
void CallerError(const char* what, int line) {
    MSGLOG_AddErrorMsg(what, kSourceName, line);
}

// CheckFlags reads the flags as they stand at the call. Callers therefore place this before a
// change that hides the entity and after one that shows it, and on both sides of a change that
// moves it.
void EraseIfShown(EntData* e) {
    if (e->CheckFlags()) e->DrawAllWindows(kDrawInvalidate);
}

void Mark(EntData* e) {
    e->m_flags.redrawMark = 1;
}

// LINK_SetRegenDue ignores deleted entities; a restored entity (opt 1, with its dependants),
// or the dependants of one that is given links back before it is restored (opt 0), must be
// flagged all the same.
void FlagDueEvenIfDeleted(EntData* e, short opt = 1) {
    // The old value is put back rather than a fixed one: an entity marked 2 is 0 during the call
    // and 2 again afterwards.
    const unsigned char deleted = e->m_flags.deleted;
    e->m_flags.deleted = 0;
    LINK_SetRegenDue(opt, e);
    e->m_flags.deleted = deleted;
}

// The two entity types whose removal or return is reported to DCM_UpdateAfterDelete.
bool IsDimensionOrSolid(const EntData* e) {
    return e->m_flags.type == ENT_DIMEN || e->m_flags.type == ENT_SOLID;
}

// Returns false only when memory runs out. An empty or null source gives true with a null result,
// so a caller that needs the data has to test the pointer as well. The bytes are copied with
// memcpy, which limits T to plain data without owned pointers.
template <class T> bool CopyArray(const T* from, long n, T*& out) {
    out = nullptr;
    if (!from || n <= 0) return true;
    out = reinterpret_cast<T*>(SafeMalloc(n * long(sizeof(T)), SAFE_TAG_BLOCK));
    if (!out) return false;
    std::memcpy(out, from, sizeof(T) * static_cast<size_t>(n));
    return true;
}

// Nulls the caller's own pointer, so a field does not keep the address of a released block. No
// destructor runs here; an object built inside such a block has to be destroyed first.
template <class T> void Free(T*& p) {
    SafeFree(reinterpret_cast<long*>(p));
    p = nullptr;
}

// Each axis is compared on its own with a tolerance just under 1e-6: a shift of 0.0000005 in x
// counts as the same point, one of 0.000002 does not.
bool SamePoint(Pt3D const& a, Pt3D const& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// The counts are compared first, so neither array is read past its end, and two empty lists match
// even when their pointers are null.
bool SamePoints(const Pt3D* a, long na, const Pt3D* b, long nb) {
    if (na != nb) return false;
    for (long i = 0; i < na; ++i)
        if (!SamePoint(a[i], b[i])) return false;
    return true;
}

// The live side is the mesh's own vector, whose size is checked against the saved count before
// anything is indexed.
bool SameNormals(const DPt3D* a, long na, std::vector<DPt3D> const& b) {
    if (na != static_cast<long>(b.size())) return false;
    for (long i = 0; i < na; ++i)
        if (std::fabs(a[i].x - b[i].x) >= 1e-6f || std::fabs(a[i].y - b[i].y) >= 1e-6f ||
            std::fabs(a[i].z - b[i].z) >= 1e-6f)
            return false;
    return true;
}

// An entity without a point array counts as having none, whatever GetNumDefPts would say, so the
// count is not paired with a null pointer.
long CurrentPointCount(EntData* e) {
    return e->AccessPts(-99) ? e->GetNumDefPts() : 0;
}

void SetDisplayBit(EntData* e, unsigned char bit, bool on) {
    if (on)
        e->m_flags.displayBits |= bit;
    else
        e->m_flags.displayBits &= static_cast<unsigned char>(~bit);
}

// Null both for an entity that is no surface and for a surface of another subtype, so callers can
// use the result as their whole test.
SurfClass* ClippingPlane(EntData* e) {
    auto* s = dynamic_cast<SurfClass*>(e);
    return s && s->m_flags.type == ENT_SURF && s->m_flags.subtype == ENT_SUB_CLIPPLANE ? s
                                                                                       : nullptr;
}

// The display bit a flag change of kind 5 switches, 0 for the others.
unsigned char DisplayBitOf(UndoFlagType flag) {
    switch (flag) {
    case UNDO_FLG_POINTS_ON:
    case UNDO_FLG_POINTS_OFF:
        return ENT_SHOW_POINTS;
    case UNDO_FLG_NORMALS_ON:
    case UNDO_FLG_NORMALS_OFF:
        return ENT_SHOW_DIRECTION;
    case UNDO_FLG_CURVATURE_ON:
    case UNDO_FLG_CURVATURE_OFF:
        return ENT_SHOW_CURVATURE;
    default:
        return 0;
    }
}

// Says something only about flags for which DisplayBitOf gives a bit; it is false for the off
// flags and for all unrelated ones alike.
bool IsBitOn(UndoFlagType flag) {
    return flag == UNDO_FLG_POINTS_ON || flag == UNDO_FLG_NORMALS_ON ||
           flag == UNDO_FLG_CURVATURE_ON;
}

// The chain copy of a links record; complete is false when a record or its data was left out.
SmartStruct* CopyChain(const SmartStruct* chain, bool& complete) {
    // tail points at the place where the next copy's address belongs, first head and then the next
    // field of the last copy. That keeps the order of the source without a special case for the
    // first record.
    complete = true;
    SmartStruct* head = nullptr;
    SmartStruct** tail = &head;
    for (const SmartStruct* r = chain; r; r = r->next) {
        SmartStruct* copy = LINK_NewRecord();
        if (!copy) {
            // A record that cannot be allocated is left out and the walk goes on. Whether a
            // shortened chain is acceptable is for the caller to decide from complete.
            complete = false;
            continue;
        }
        LINK_CopyOneLink(r, copy);
        // A record whose data block or matrix could not be duplicated stays in the chain but makes
        // the copy incomplete.
        if ((r->data && r->dataLength > 0 && !copy->data) || (r->matrix && !copy->matrix))
            complete = false;
        *tail = copy;
        tail = &copy->next;
    }
    return head;
}

// Owner's last record of the kind pointing at target; null when none.
SmartStruct* LastRecord(EntData* owner, short kind, const EntData* target) {
    // Walks to the end instead of stopping at the first match, because a pair can hold several
    // records of one kind and callers want the latest in the list.
    SmartStruct* last = nullptr;
    for (SmartStruct* r = owner->m_links; r; r = r->next)
        if (r->kind == kind && r->target == target) last = r;
    return last;
}

void RemoveLastRecord(EntData* owner, short kind, const EntData* target) {
    if (SmartStruct* last = LastRecord(owner, kind, target)) RemoveLinkFromObj(owner, last);
}

} // namespace

// ---- life cycle ----

UndoAct::UndoAct(UndoActionType kind, UndoCmd* cmd) : m_kind(kind), m_cmd(cmd) {}

// Blocks held through raw pointers are not released here but in DeleteAction, so destroying a
// record directly would leak them.
UndoAct::~UndoAct() = default;

// Builds the record inside memory that belongs to the command and does not link it into the chain,
// which lets a caller fill fields or choose the position first. Null when the command has no slot
// to give.
UndoAct* UndoAct::Allocate(UndoActionType kind, UndoCmd* cmd) {
    void* slot = cmd->TakeRecordSlot();
    return slot ? new (slot) UndoAct(kind, cmd) : nullptr;
}

// The usual way to a new record: checks the command and kind, allocates, and appends at the tail.
// Both limits of the enum are excluded, as neither is a kind of its own. Fields other than kind
// and command are for the calling creator to fill.
UndoAct* UndoAct::CreateAction(UndoActionType kind, UndoCmd* cmd) {
    if (!cmd) {
        CallerError("UndoAct::CreateAction -- no command", __LINE__);
        return nullptr;
    }
    if (kind <= UNDO_MIN_ACTION_TYPE || kind >= UNDO_MAX_ACTION_TYPE) {
        CallerError("UndoAct::CreateAction -- kind out of range", __LINE__);
        return nullptr;
    }
    UndoAct* act = Allocate(kind, cmd);
    if (act) cmd->AddToTail(act);
    return act;
}

// Does not take the record out of the chain; a caller removing a single record has to unlink it
// first, as DropSpawnedRedoDeletes does.
void UndoAct::DeleteAction(UndoAct* act) {
    if (!act) return;
    Trace("DeleteAction");
    // The release callback runs while the data block still exists, since it needs the contents to
    // let go of whatever they refer to. The block itself is freed below.
    if (act->m_misc && act->m_release) act->m_release(act->m_misc);
    Free(act->m_points);
    Free(act->m_normals);
    Free(act->m_misc);
    // The flags were built with placement new in a raw block, so the destructor is called by hand
    // before the block is freed.
    if (act->m_savedFlags) {
        act->m_savedFlags->~FlagData();
        Free(act->m_savedFlags);
    }
    FreeLinks(act->m_links);
    act->m_links = nullptr;
    // The saved copy of a modeler curve belongs to the record until it is used.
    if (act->m_kind == UNDO_ACURVE_COPY) delete act->m_second;
    delete act->m_box;
    // The command is read out beforehand, because the record's fields may not be used once its
    // destructor has run, and the slot still has to go back.
    UndoCmd* cmd = act->m_cmd;
    act->~UndoAct();
    cmd->GiveBackRecordSlot(act);
}

void UndoAct::SetNext(UndoAct* next) {
    // A record pointing to itself would turn any walk along the chain into an endless loop.
    if (next == this) {
        CallerError("UndoAct::SetNext -- a record is not its own successor", __LINE__);
        return;
    }
    m_next = next;
}

// ---- creators ----

UndoAct* UndoAct::CreateSavePointsAction(UndoCmd* cmd, EntData* e) {
    if (!e) {
        CallerError("UndoAct::CreateSavePointsAction -- no entity", __LINE__);
        return nullptr;
    }
    UndoAct* act = CreateAction(UNDO_PTS, cmd);
    if (!act) return nullptr;
    act->m_ent = e;
    const long n = CurrentPointCount(e);
    // m_pointsSaved is also true for an entity without points. If such an entity later gains 4
    // points, undo compares 0 with 4 and assigns the empty list. It is false only when the copy
    // failed, and RestorePoints then leaves the points alone.
    act->m_pointsSaved = CopyArray(e->AccessPts(-99), n, act->m_points);
    act->m_pointCount = act->m_points ? static_cast<int32_t>(n) : 0;
    if (auto* mesh = dynamic_cast<MeshClass*>(e)) {
        const long normals = static_cast<long>(mesh->m_normals.size());
        act->m_normalsSaved = CopyArray(mesh->m_normals.data(), normals, act->m_normals);
        // For this kind m_savedValue holds the number of saved normals, as m_pointCount already
        // counts the points.
        act->m_savedValue = act->m_normals ? static_cast<int32_t>(normals) : 0;
    }
    return act;
}

UndoAct* UndoAct::CreateSaveFlagsAction(UndoCmd* cmd, EntData* e) {
    if (!e) {
        CallerError("UndoAct::CreateSaveFlagsAction -- no entity", __LINE__);
        return nullptr;
    }
    UndoAct* act = CreateAction(UNDO_FLAGS, cmd);
    if (!act) return nullptr;
    act->m_ent = e;
    // Without memory the record stays in the chain with no flags, and RestoreFlags returns 0 for
    // it.
    if (void* block = SafeMalloc(sizeof(FlagData), SAFE_TAG_BLOCK))
        act->m_savedFlags = new (block) FlagData(e->m_flags);
    return act;
}

// Records an entity the command has added: undoing marks it deleted, so no state is copied. The
// entity goes into m_second, not m_ent, and RedoRemove relies on that to tell it from a child
// record.
UndoAct* UndoAct::CreateRemoveEntAction(UndoCmd* cmd, EntData* e, UndoFlagType flag) {
    if (!e) return nullptr;
    UndoAct* act = CreateAction(UNDO_REMOVE, cmd);
    if (!act) return nullptr;
    act->m_second = e;
    act->m_flag = flag;
    AUXVIEW_AddNewViewEntities(e);
    DCM_AddAutoConstraints(e);
    // An entity sized in paper units is drawn at the drawing's base scale; copies made as they
    // are keep their size.
    if (!(flag & UNDO_ADD_ASIS) && ENTU_UsesIgnoreScale(e) &&
        !e->m_flags.ChkBitFlag(ENT_BIT_IGNORE_VIEW_SCALE, 0) &&
        e->ApplyInverseScale(ENTU_CalcBaseScale(nullptr), 1.0)) {
        // Invalidated once before Regen and once after, so that both the picture drawn so far and
        // the rebuilt one are covered.
        e->DrawAllWindows(kDrawInvalidate);
        e->Regen();
        e->DrawAllWindows(kDrawInvalidate);
    }
    return act;
}

// Only the entity is noted, because the matrix belongs to the command and RestoreXForm fetches it
// at run time.
UndoAct* UndoAct::CreateSavePtrAction(UndoCmd* cmd, EntData* e) {
    if (!e) return nullptr;
    UndoAct* act = CreateAction(UNDO_XFORM, cmd);
    if (act) act->m_ent = e;
    return act;
}

// Makes the change as well as recording it, for those flags that ApplyFlag sets; the value
// replaced ends up in m_savedValue. With no command, CreateAction is called just for its error
// message and null result, and the entity stays as it was.
UndoAct* UndoAct::CreateSaveWhichFlagAction(UndoCmd* cmd, EntData* e, UndoFlagType flag) {
    if (!e) {
        CallerError("UndoAct::CreateSaveWhichFlagAction -- no entity", __LINE__);
        return nullptr;
    }
    // The flag is set before the record joins the chain, which counts the flag changes that
    // leave the sketch constraints alone.
    if (!cmd) return CreateAction(UNDO_FLAG, cmd);
    UndoAct* act = Allocate(UNDO_FLAG, cmd);
    if (!act) return nullptr;
    act->m_ent = e;
    act->m_flag = flag;
    cmd->AddToTail(act);
    act->m_savedValue = ApplyFlag(e, flag);
    return act;
}

// The bytes are copied, so the caller's buffer may go after the call, but whatever they point to
// is not duplicated. A length below 1 or above INT32_MAX, or a failed copy, gives a record without
// data, which on undo merely redraws the entity.
UndoAct* UndoAct::CreateSaveMiscDataAction(UndoCmd* cmd, EntData* e, long* data, long length,
                                           UndoRestoreFn restore, UndoReleaseFn release,
                                           bool swaps) {
    UndoAct* act = CreateAction(UNDO_MISC_DATA, cmd);
    if (!act) return nullptr;
    act->m_ent = e;
    act->m_restore = restore;
    act->m_release = release;
    act->m_miscSwaps = swaps;
    unsigned char* copy = nullptr;
    if (length > 0 && length <= INT32_MAX &&
        CopyArray(reinterpret_cast<const unsigned char*>(data), length, copy) && copy) {
        act->m_misc = reinterpret_cast<long*>(copy);
        act->m_miscLength = static_cast<int32_t>(length);
    }
    return act;
}

// Takes the state through capture into a local buffer, which the misc data record copies before
// the buffer goes. The capture function is kept too, so that each restore can first take the state
// it is about to replace.
UndoAct* UndoAct::CreateSaveStateAction(UndoCmd* cmd, EntData* e, UndoCaptureFn capture,
                                        UndoRestoreFn restore, UndoReleaseFn release) {
    if (!e || !capture) {
        CallerError("UndoAct::CreateSaveStateAction -- no entity or capture", __LINE__);
        return nullptr;
    }
    std::vector<unsigned char> state;
    // A capture that fails may already have written some bytes. They are dropped so that restore
    // is not handed part of a state.
    if (!capture(e, state)) state.clear();
    UndoAct* act = CreateSaveMiscDataAction(cmd, e, reinterpret_cast<long*>(state.data()),
                                            long(state.size()), restore, release);
    if (act) act->m_capture = capture;
    return act;
}

// Copies the whole list with its data and leaves the entity's own list untouched.
UndoAct* UndoAct::CreateSaveLinksAction(UndoCmd* cmd, EntData* e) {
    if (!e) return nullptr;
    UndoAct* act = CreateAction(UNDO_LINKS, cmd);
    if (!act) return nullptr;
    act->m_ent = e;
    bool complete = false;
    act->m_links = CopyChain(e->m_links, complete);
    // A partial copy would bring back half a list, with partner records left dangling.
    if (!complete) {
        FreeLinks(act->m_links);
        act->m_links = nullptr;
    }
    // Tells an empty list from a failed copy, as both leave m_links null. An entity without links
    // gives true, and undo then takes away the links it gained since.
    act->m_linksSaved = complete;
    return act;
}

// Has to run while member is still linked to group, because the link id is read from the existing
// record. Either entity may be null; RestoreUnGroup then does nothing and returns 0.
UndoAct* UndoAct::CreateSaveUnGroupAction(UndoCmd* cmd, EntData* group, EntData* member) {
    UndoAct* act = CreateAction(UNDO_UNGROUP, cmd);
    if (!act) return nullptr;
    act->m_ent = group;
    act->m_second = member;
    // The pair is made again with the id it has, so that records of it that links records
    // bring back still find their partners.
    if (group && member)
        if (const SmartStruct* r = LINK_GetLinkFromParent(group, member, LINK_GROUP)) {
            act->m_savedValue = r->linkId;
            act->m_groupIdSaved = true;
        }
    return act;
}

// The order of the two entities matters: undo moves the links from replacement back to old.
UndoAct* UndoAct::CreateSaveReplaceLinksAction(UndoCmd* cmd, EntData* old, EntData* replacement) {
    UndoAct* act = CreateAction(UNDO_REPLACE_LINKS, cmd);
    if (!act) return nullptr;
    act->m_ent = old;
    act->m_second = replacement;
    return act;
}

UndoAct* UndoAct::CreateSaveViewAction(UndoCmd* cmd) {
    UndoAct* act = CreateAction(UNDO_VIEW, cmd);
    if (!act) return nullptr;
    act->m_view = curDrawView;
    // The value obtained here is what RestoreView later hands to VIEW_SetCurview. With no current
    // view m_view stays null and the record has no effect.
    act->m_savedValue = curDrawView ? curDrawView->IsSubType(255) : 0;
    return act;
}

// With after given, the record goes directly behind it. Allocate is used in that case because
// CreateAction would already have appended the record at the tail. The caller fills in
// m_savedValue, the deleted state that redo writes back.
UndoAct* UndoAct::CreateRedoDeleteAction(UndoCmd* cmd, EntData* child, UndoAct* after) {
    if (!cmd || !child) {
        CallerError("UndoAct::CreateRedoDeleteAction -- no command or entity", __LINE__);
        return nullptr;
    }
    UndoAct* act = after ? Allocate(UNDO_REDO_DELETE, cmd) : CreateAction(UNDO_REDO_DELETE, cmd);
    if (!act) return nullptr;
    if (after) cmd->InsertAfter(after, act);
    act->m_ent = child;
    return act;
}

UndoAct* UndoAct::CreateSaveVisibleLayerAction(UndoCmd* cmd, unsigned short id) {
    UndoAct* act = CreateAction(UNDO_LAYER_VISIBLE, cmd);
    if (!act) return nullptr;
    act->m_layerId = id;
    act->m_savedValue = 1; // undoing makes the layer visible
    return act;
}

// The id is that of the layer to return to, not of the one the command switches to.
UndoAct* UndoAct::CreateSaveWorkLayerAction(UndoCmd* cmd, unsigned short id) {
    UndoAct* act = CreateAction(UNDO_LAYER_WORK, cmd);
    if (act) act->m_layerId = id;
    return act;
}

// Here the id names a layer the command has made, so undo deletes it.
UndoAct* UndoAct::CreateRemoveLayerAction(UndoCmd* cmd, unsigned short id) {
    UndoAct* act = CreateAction(UNDO_LAYER_REMOVE, cmd);
    if (act) act->m_layerId = id;
    return act;
}

UndoAct* UndoAct::CreateSaveCopyAction(UndoCmd* cmd, EntData* e) {
    if (!e) {
        CallerError("UndoAct::CreateSaveCopyAction -- no entity", __LINE__);
        return nullptr;
    }
    UndoAct* act = CreateAction(UNDO_ACURVE_COPY, cmd);
    if (!act) return nullptr;
    act->m_ent = e;
    // The copy belongs to the record, unlike m_second in the other kinds, which points to an
    // entity owned elsewhere. If no copy was made, RestoreCopy returns 0.
    act->m_second = e->Copy(Matrix4());
    return act;
}

UndoAct* UndoAct::CreateSaveBBoxAction(UndoCmd* cmd, EntData* e) {
    if (!e) {
        CallerError("UndoAct::CreateSaveBBoxAction -- no entity", __LINE__);
        return nullptr;
    }
    UndoAct* act = CreateAction(UNDO_BBOX, cmd);
    if (!act) return nullptr;
    act->m_ent = e;
    // Without memory m_box is null, and RestoreBBox leaves the entity's box as it is.
    act->m_box = new (std::nothrow) BBoxExtents(e->BBox());
    return act;
}

// ---- flag changes (kind 5) ----

int32_t UndoAct::ApplyFlag(EntData* e, UndoFlagType flag) {
    FlagData& f = e->m_flags;
    int32_t before = 0;
    switch (flag) {
    case UNDO_FLG_DELETE:
        before = f.deleted;
        f.deleted = 2;
        // A deleted entity gives up its selected points and its selected flag along with its place
        // in the drawing.
        e->SetSelectPIds(0, nullptr, ENT_PID_POINT);
        f.selected = 0;
        break;
    case UNDO_FLG_CONSUME:
        before = f.membership;
        f.membership = 1;
        break;
    case UNDO_FLG_BLANK:
        before = f.shown;
        f.shown = 0;
        break;
    case UNDO_FLG_UNBLANK:
        before = f.shown;
        f.shown = 1;
        break;
    case UNDO_FLG_RELEASE:
        before = f.membership;
        f.membership = 0;
        e->SetSelectPIds(0, nullptr, ENT_PID_POINT);
        f.selected = 0;
        break;
    case UNDO_FLG_DESELECT:
        before = f.selected;
        f.selected = 0;
        break;
    // From here to the surface points only the old value is read. The caller changes the entity
    // itself, and has to do so after the record is made.
    case UNDO_FLG_SUBTYPE:
        before = f.subtype;
        break;
    case UNDO_FLG_LAYER:
        before = f.layerId;
        break;
    case UNDO_FLG_TRANSPARENT:
        before = e->m_transparent;
        break;
    case UNDO_FLG_SURF_POINTS:
        if (SurfClass* s = ClippingPlane(e)) before = s->m_flags.displayBits & 1;
        break;
    default:
        if (const unsigned char bit = DisplayBitOf(flag)) {
            // The bit is noted as 0 or 1 whatever its position. When points are switched on for an
            // entity that already shows them, before is 1, and undo writes 1 again, so they stay
            // on.
            before = (f.displayBits & bit) ? 1 : 0;
            SetDisplayBit(e, bit, IsBitOn(flag));
        }
        break; // direction: the caller reverses the entity
    }
    return before;
}

// Undo puts back the value the change replaced (so a change of an entity that already had the
// new value is undone to that value, not to the opposite one); the value flags swap.
short UndoAct::RestoreWhichFlag() {
    EntData* e = m_ent;
    if (!e) return 0;
    FlagData& f = e->m_flags;
    // One byte is enough for all flags but the layer id, which has 16 bits and is read from
    // m_savedValue directly; layer 300 would come out of this cast as 44.
    const auto saved = static_cast<unsigned char>(m_savedValue);
    switch (m_flag) {
    case UNDO_FLG_DELETE:
        // The old value goes back first, so that the check in EraseIfShown sees the entity in its
        // restored state.
        f.deleted = saved;
        EraseIfShown(e);
        Mark(e);
        break;
    case UNDO_FLG_CONSUME:
        f.membership = saved;
        EraseIfShown(e);
        Mark(e);
        break;
    case UNDO_FLG_BLANK:
        f.shown = saved;
        EraseIfShown(e);
        Mark(e);
        break;
    case UNDO_FLG_UNBLANK:
        // The entity is about to be hidden again, so its picture is invalidated while the flags
        // still let it show.
        EraseIfShown(e);
        f.shown = saved;
        break;
    case UNDO_FLG_RELEASE:
        EraseIfShown(e);
        f.membership = saved;
        f.redrawMark = 0;
        break;
    case UNDO_FLG_DESELECT:
        // The selection is told only when the entity was selected before and passes CheckFlags;
        // the flag itself is written in either case.
        if (saved && e->CheckFlags()) ENTSEL_Current()->SelectOne(e, 0, 1, 1);
        f.selected = saved;
        break;
    case UNDO_FLG_POINTS_ON:
    case UNDO_FLG_NORMALS_ON:
    case UNDO_FLG_CURVATURE_ON:
        EraseIfShown(e);
        SetDisplayBit(e, DisplayBitOf(m_flag), saved != 0);
        break;
    case UNDO_FLG_POINTS_OFF:
    case UNDO_FLG_NORMALS_OFF:
    case UNDO_FLG_CURVATURE_OFF:
        SetDisplayBit(e, DisplayBitOf(m_flag), saved != 0);
        EraseIfShown(e);
        Mark(e);
        break;
    case UNDO_FLG_DIRECTION:
        // Reversing twice gives the first direction again, so undo and redo do the same here and
        // need no saved value.
        e->ChangeDirection();
        e->Regen();
        e->DrawAllWindows(kDrawInvalidate);
        break;
    case UNDO_FLG_SUBTYPE: {
        // An exchange: if the subtype went from 3 to 5, the record holds 3; undo writes 3 and
        // keeps 5, and the next run writes 5 and keeps 3.
        const unsigned char now = f.subtype;
        f.subtype = saved;
        m_savedValue = now;
        break;
    }
    case UNDO_FLG_LAYER: {
        const uint16_t now = f.layerId;
        f.layerId = static_cast<uint16_t>(m_savedValue);
        m_savedValue = now;
        EraseIfShown(e);
        Mark(e);
        break;
    }
    case UNDO_FLG_TRANSPARENT: {
        const unsigned char now = e->m_transparent;
        e->m_transparent = saved;
        m_savedValue = now;
        e->DrawAllWindows(kDrawInvalidate);
        break;
    }
    case UNDO_FLG_SURF_POINTS:
        // If the entity is no longer a clipping plane nothing is changed, yet the step still
        // counts as done.
        if (SurfClass* s = ClippingPlane(e)) {
            const unsigned char now = s->m_flags.displayBits & 1;
            SetDisplayBit(s, 1, saved != 0);
            m_savedValue = now;
            e->DrawAllWindows(kDrawInvalidate);
        }
        break;
    default:
        return 0;
    }
    return 1;
}

// Most cases write the fixed value that ApplyFlag gave and leave m_savedValue alone, so it still
// holds the original for the next undo. The flags whose new value came from the caller have no
// fixed one and exchange instead.
short UndoAct::RedoWhichFlag() {
    EntData* e = m_ent;
    if (!e) return 0;
    FlagData& f = e->m_flags;
    switch (m_flag) {
    case UNDO_FLG_DELETE:
        EraseIfShown(e);
        f.deleted = 2;
        break;
    case UNDO_FLG_CONSUME:
        EraseIfShown(e);
        f.membership = 1;
        break;
    case UNDO_FLG_BLANK:
        EraseIfShown(e);
        f.shown = 0;
        break;
    case UNDO_FLG_UNBLANK:
        f.shown = 1;
        EraseIfShown(e);
        break;
    case UNDO_FLG_RELEASE:
        f.membership = 0;
        Mark(e);
        EraseIfShown(e);
        break;
    case UNDO_FLG_DESELECT:
        // Deselected while its flag still says selected: with the flag cleared first the
        // selection would keep its record.
        if (e->CheckFlags()) ENTSEL_Current()->DeSelectOne(e, 0, 1, 1);
        f.selected = 0;
        break;
    case UNDO_FLG_POINTS_ON:
    case UNDO_FLG_NORMALS_ON:
    case UNDO_FLG_CURVATURE_ON:
        SetDisplayBit(e, DisplayBitOf(m_flag), true);
        EraseIfShown(e);
        break;
    case UNDO_FLG_POINTS_OFF:
    case UNDO_FLG_NORMALS_OFF:
    case UNDO_FLG_CURVATURE_OFF:
        SetDisplayBit(e, DisplayBitOf(m_flag), false);
        EraseIfShown(e);
        Mark(e);
        break;
    case UNDO_FLG_DIRECTION:
        e->ChangeDirection();
        e->Regen();
        e->DrawAllWindows(kDrawInvalidate);
        break;
    case UNDO_FLG_SUBTYPE:
    case UNDO_FLG_TRANSPARENT:
    case UNDO_FLG_SURF_POINTS:
        return RestoreWhichFlag(); // the swap takes the change forward again
    case UNDO_FLG_LAYER: {
        // The same exchange as in RestoreWhichFlag, but without setting the redraw mark.
        const uint16_t now = f.layerId;
        f.layerId = static_cast<uint16_t>(m_savedValue);
        m_savedValue = now;
        EraseIfShown(e);
        break;
    }
    default:
        return 0;
    }
    return 1;
}

// ---- restoring ----

short UndoAct::RestorePoints() {
    EntData* e = m_ent;
    if (!e) return 0;
    auto* mesh = dynamic_cast<MeshClass*>(e);
    const long current = CurrentPointCount(e);
    // A save that failed does not count as a difference, so missing data cannot wipe the entity's
    // points.
    const bool pointsDiffer =
        m_pointsSaved && !SamePoints(m_points, m_pointCount, e->AccessPts(-99), current);
    const bool normalsDiffer =
        m_normalsSaved && mesh && !SameNormals(m_normals, m_savedValue, mesh->m_normals);
    if (!pointsDiffer && !normalsDiffer) return 1; // nothing changed

    // The old picture is invalidated before anything is replaced, for a grouped entity even when
    // its own flags fail the check.
    if (e->CheckFlags() || LINK_GetCLink(e->m_links, LINK_GROUP, 1, nullptr))
        e->DrawAllWindows(kDrawInvalidate);
    if (normalsDiffer) {
        // The mesh's array takes the saved normals whatever their number.
        DPt3D* now = nullptr;
        const long count = static_cast<long>(mesh->m_normals.size());
        // The present normals are copied before they are overwritten. If that fails, the mesh and
        // the record both keep what they have.
        if (CopyArray(mesh->m_normals.data(), count, now)) {
            mesh->m_normals.assign(m_normals, m_normals + m_savedValue);
            Free(m_normals);
            m_normals = now;
            m_savedValue = now ? static_cast<int32_t>(count) : 0;
        }
        FlagDueEvenIfDeleted(mesh);
    }
    if (pointsDiffer) {
        Pt3D* now = nullptr;
        // With 4 points saved and 6 present, the entity gets the 4 and the record takes over the
        // copy of the 6, which the next run brings back. The record's old block is freed only
        // after AssignPts has accepted it.
        if (CopyArray(e->AccessPts(-99), current, now)) {
            if (e->AssignPts(m_points, m_pointCount)) {
                Free(m_points);
                m_points = now;
                m_pointCount = now ? static_cast<int32_t>(current) : 0;
            } else {
                e->SetPts(now, current); // the entity keeps its points
            }
        }
        if (e->m_flags.type == ENT_ASURF)
            if (auto* surface = ASURF_Cast(e))
                if (ASURF_ControlPointHook()) ASURF_ControlPointHook()(surface);
        // Flags the dependants as well, even if the entity is still deleted at this moment and
        // comes back through another record.
        FlagDueEvenIfDeleted(e);
    }
    EraseIfShown(e);
    Mark(e);
    return 1;
}

// Exchanges the entire flag block, then makes up for the steps a plain assignment skips, such as
// colour and resolution.
short UndoAct::RestoreFlags() {
    EntData* e = m_ent;
    if (!e || !m_savedFlags) return 0;
    EraseIfShown(e);
    // Taken before ChangeLayer, which alters the live flags; the record has to receive the state
    // from before this run.
    const FlagData now = e->m_flags;
    // A group moves its members to its layer: only a layer that changes is moved to.
    if (m_savedFlags->layerId != now.layerId) e->ChangeLayer(m_savedFlags->layerId, e);
    // The selection keeps its own record of what is selected, so an entity must not return with
    // its flag set but unknown to it.
    m_savedFlags->selected = 0;
    m_savedFlags->ClrBitFlag(ENT_BIT_SELECTED_WHOLE);
    e->m_flags = *m_savedFlags;
    // The assignment has overwritten the due flag directly, so the link code is told its value
    // explicitly.
    LINK_SetDueMark(e, e->m_flags.regenDue);
    *m_savedFlags = now;
    // The setters run only where the value really differs from the one before. Changing the field
    // alone would leave the work they do beyond it undone.
    if (e->m_flags.resolution != now.resolution) e->SetResolution(e->m_flags.resolution);
    const RGB8 colour = e->m_flags.pen.GetRGB();
    if (!(colour == now.pen.GetRGB()) && e->m_flags.type != ENT_GROUP) e->Color(colour);
    if (e->CheckFlags() || e->m_flags.groupKind != 0) e->DrawAllWindows(kDrawInvalidate);
    Mark(e);
    return 1;
}

// Undoes an addition: the entity is marked deleted, not destroyed, so RedoRemove can bring it back
// through the same pointer.
short UndoAct::RestoreRemove() {
    EntData* e = m_second;
    if (!e) return 0;
    e->SetSelectPIds(0, nullptr, ENT_PID_POINT);
    EraseIfShown(e);
    e->m_flags.deleted = 2;
    if (IsDimensionOrSolid(e)) DCM_UpdateAfterDelete(e, 2, 0);
    // The redo records are made afresh on every undo; they note the states the children have
    // before they go pending.
    DropSpawnedRedoDeletes();
    // With either bit set the children are left as they are and no redo records are made for them.
    if (!(m_flag & (UNDO_ADD_ASIS | UNDO_ADD_REPLACEMENT))) {
        SetChildDeletePendingRedo(e);
        LINK_SetChildDeletePending(e, 0, 0);
    }
    if (e->m_flags.type == ENT_SOLID)
        if (auto* solid = dynamic_cast<SolidClass*>(e))
            if (SolidClass* container = SOLIDU_GetHistoryContainer(solid, 0)) {
                // The first solid of a history takes its container along, also as a copy that
                // keeps its other children.
                if (container != solid && container->m_flags.deleted == 0 &&
                    LINK_GetLinkFromParent(solid, container, LINK_SOLID_HISTORY))
                    if (UndoAct* redo = CreateRedoDeleteAction(m_cmd, container, this)) {
                        // The container was live when tested, so redo has to write 0. Being
                        // inserted right behind this record, it comes ahead of the children's
                        // records.
                        redo->m_savedValue = 0;
                        container->m_flags.deleted = 2;
                    }
                // Flagged whether or not the container was deleted above, because one of its
                // solids has gone in either case.
                LINK_SetRegenDue(1, container);
            }
    return 1;
}

// Serves two kinds. The added entity comes back live, while a child gets the state it had before
// the undo: one that was already marked 2 then is 2 again, not 0.
short UndoAct::RedoRemove() {
    const bool child = m_kind == UNDO_REDO_DELETE;
    EntData* e = child ? m_ent : m_second;
    if (!e) return 0;
    e->m_flags.deleted = child ? static_cast<unsigned char>(m_savedValue) : 0;
    EraseIfShown(e);
    // Reported only when the entity really ends up live, which a child record does not guarantee.
    if (IsDimensionOrSolid(e) && e->m_flags.deleted == 0) DCM_UpdateAfterDelete(e, 0, 0);
    // A solid's history container comes back with it, as the undo let it go.
    if (e->m_flags.type == ENT_SOLID && e->m_flags.deleted == 0)
        if (auto* solid = dynamic_cast<SolidClass*>(e))
            if (SolidClass* container = SOLIDU_GetHistoryContainer(solid, 0))
                LINK_SetRegenDue(1, container);
    return 1;
}

void UndoAct::SetChildDeletePendingRedo(EntData* parent) {
    if (!parent) return;
    // The parent counts as visited from the start, so a chain of links leading back to it makes no
    // record for it.
    std::unordered_set<const EntData*> visited{parent};
    UndoAct* last = this;
    SpawnRedoDeletes(parent, last, visited);
}

// Walks down depth first and puts each new record behind the last one. For a parent with children
// A and B, where A has a child C, the chain reads this record, A, C, B. Since last is shared by
// all levels, the order holds through the recursion.
void UndoAct::SpawnRedoDeletes(EntData* parent, UndoAct*& last,
                               std::unordered_set<const EntData*>& visited) {
    for (const SmartStruct* r = parent->m_links; r; r = r->next) {
        EntData* child = r->target;
        if (r->direction != LINK_DIR_CHILD || !child) continue;
        if (r->linkClass != LINK_CLASS_NORMAL && r->linkClass != LINK_CLASS_FEATURE) continue;
        // A child reached by two paths gets one record, and a ring of links ends here instead of
        // recursing without limit.
        if (!visited.insert(child).second) continue;
        // If no record can be made, last stays where it is and the walk still goes on to the
        // child's own children.
        if (UndoAct* redo = CreateRedoDeleteAction(m_cmd, child, last)) {
            redo->m_savedValue = child->m_flags.deleted;
            last = redo;
        }
        SpawnRedoDeletes(child, last, visited);
    }
}

void UndoAct::DropSpawnedRedoDeletes() {
    // Removes the unbroken run of child records right behind this one and stops at the first other
    // kind. Without it each further undo would add a second set. Unlink moves m_next on, which is
    // what ends the loop.
    while (m_next && m_next->m_kind == UNDO_REDO_DELETE) {
        UndoAct* spawned = m_next;
        m_cmd->Unlink(spawned);
        DeleteAction(spawned);
    }
}

// Undo and redo both apply the matrix the command supplies at that moment, so the command has to
// hold the one that fits the direction.
short UndoAct::RestoreXForm() {
    EntData* e = m_ent;
    if (!e || !m_cmd) return 0;
    EraseIfShown(e);
    e->Modify(2, m_cmd->Transform(), nullptr);
    // The display points are worked out again before the second EraseIfShown, so that the new
    // place is invalidated as well as the old one.
    e->CalcDisplayPts(1, 0);
    EraseIfShown(e);
    Mark(e);
    return 1;
}

short UndoAct::RestoreMiscData() {
    Trace("RestoreMiscData");
    EntData* e = m_ent;
    if (!e) return 0;
    EraseIfShown(e);
    if (m_misc && m_restore) {
        // A capturing record keeps the state the restore replaces, for the way back; when it
        // cannot be had, the other direction only redraws.
        unsigned char* replaced = nullptr;
        long replacedLength = 0;
        std::vector<unsigned char> now;
        // Captured before the restore overwrites it. The size limit is there because m_miscLength
        // holds 32 bits.
        if (m_capture && m_capture(e, now) && now.size() <= size_t(INT32_MAX) &&
            CopyArray(now.data(), long(now.size()), replaced))
            replacedLength = replaced ? long(now.size()) : 0;
        m_restore(e, m_misc, m_miscLength);
        // A swapping record now holds the state it replaced; the others are used up.
        if (m_capture) {
            Free(m_misc);
            m_misc = reinterpret_cast<long*>(replaced);
            m_miscLength = static_cast<int32_t>(replacedLength);
        } else if (!m_miscSwaps) {
            // With the block gone, another run finds no data and just redraws. A swapping callback
            // has written the replaced state into the block itself, so there the block and its
            // length stay.
            Free(m_misc);
            m_miscLength = 0;
        }
    }
    EraseIfShown(e);
    Mark(e);
    return 1;
}

short UndoAct::RestoreLinks() {
    EntData* e = m_ent;
    // m_linksSaved is tested and not m_links, because a null chain is a valid saved list: the
    // empty one.
    if (!e || !m_linksSaved) return 0;
    // The saved list and the entity's list change places: the record then holds the list of
    // the other direction.
    std::swap(e->m_links, m_links);
    // The list was exchanged by pointer, without going through the link functions, so they have to
    // be told.
    LINK_ListChanged(e);
    Mark(e);
    return 1;
}

short UndoAct::RestoreReplaceLinks() {
    if (!m_ent || !m_second) return 0;
    LINK_ReplaceLinks(m_second, m_ent);
    // A command runs backwards: the links may come back to an entity still deleted at this
    // point, whose dependants must be brought up to date with it once it is live again.
    FlagDueEvenIfDeleted(m_ent, 0);
    // With old A and replacement B, undo moves the links from B to A and leaves the record as B
    // and A; the next run then moves them from A to B.
    std::swap(m_ent, m_second);
    return 1;
}

short UndoAct::RestoreUnGroup() {
    EntData* group = m_ent;
    EntData* member = m_second;
    if (!group || !member) return 0;
    FlagData& f = member->m_flags;
    // The member's present state is kept before it is changed below, since RedoUnGroup has no
    // other source for it.
    m_memberState[0] = f.groupKind;
    m_memberState[1] = f.membership;
    m_memberState[2] = f.selected;
    m_memberSaved = true;
    if (LINK_AddPCLink(member, group, LINK_GROUP, 0, 1) && m_groupIdSaved) {
        const auto id = static_cast<uint16_t>(m_savedValue);
        // Both halves of the pair get the same id, as partners are matched by it. The last record
        // on each side is taken as the one just added.
        LastRecord(member, LINK_GROUP, group)->linkId = id;
        LastRecord(group, LINK_GROUP, member)->linkId = id;
        LINK_ListChanged(member);
        LINK_ListChanged(group);
    }
    f.groupKind = group->m_flags.subtype;
    f.selected = 0;
    f.membership = 2;
    return 1;
}

short UndoAct::RedoUnGroup() {
    EntData* group = m_ent;
    EntData* member = m_second;
    // Needs an earlier undo: until RestoreUnGroup has run, there is no member state to write back.
    if (!group || !member || !m_memberSaved) return 0;
    // One record goes from each side, the last of the pair, so an earlier link between the same
    // two entities would stay.
    RemoveLastRecord(member, LINK_GROUP, group);
    RemoveLastRecord(group, LINK_GROUP, member);
    FlagData& f = member->m_flags;
    f.groupKind = m_memberState[0];
    f.membership = m_memberState[1];
    f.selected = m_memberState[2];
    return 1;
}

short UndoAct::RestoreView() {
    if (!m_view) return 0;
    // View and subtype are read before the switch, as curDrawView may be a different view
    // afterwards. If there was none, m_view becomes null and the next run returns 0.
    ViewClass* was = curDrawView;
    const int32_t wasSubtype = was ? was->IsSubType(255) : 0;
    VIEW_SetCurview(1, m_savedValue, nullptr);
    VIEWUIO_UpdatePerspectiveTool();
    ENTLIST_AssignObjectUpdate(1);
    VIEW_UpdateMenu();
    m_savedValue = wasSubtype;
    m_view = was;
    return 1;
}

short UndoAct::RestoreLayerVisible() {
    // Layer id 0 stands for no layer here, so such a record does nothing.
    if (!layerlist || m_layerId == 0) return 0;
    const short now = layerlist->GetLayerBit(m_layerId, LAYER_VISIBLE);
    layerlist->SetVisible(m_layerId, static_cast<short>(m_savedValue));
    m_savedValue = now;
    return 1;
}

short UndoAct::RestoreLayerWork() {
    if (!layerlist || m_layerId == 0) return 0;
    const unsigned short now = layerlist->GetWork();
    layerlist->SetWork(m_layerId);
    // The record now names the layer just left, so the same method switches back to it on redo.
    m_layerId = now;
    return 1;
}

// Works in undo only, since Redoable refuses this kind. The work layer and the sublayers have to
// be moved off before the layer is deleted.
short UndoAct::RestoreLayerRemove() {
    if (!layerlist || m_layerId == 0) return 0;
    // A layer the command made goes even while it is the work layer: the work passes to its
    // parent, as when its branch goes, until the command's saved work layer comes back.
    if (layerlist->GetWork() == m_layerId) layerlist->SetWork(layerlist->GetParent(m_layerId));
    // The layers the command made below this one have gone already (records run last to
    // first): those still below it the command did not make, and they stay, one level up.
    layerlist->LiftSubLayers(m_layerId);
    layerlist->DeleteLayer(m_layerId, 0, 0);
    return 1;
}

short UndoAct::RestoreCopy() {
    EntData* e = m_ent;
    if (!e || !m_second) return 0;
    EraseIfShown(e);
    // The curve's present data goes into the record for the other direction.
    EntData* now = e->Copy(Matrix4());
    e->Copy(m_second);
    EraseIfShown(e);
    Mark(e);
    // The used copy was owned by the record and is replaced by the one just taken, which the
    // record owns from here on.
    delete m_second;
    m_second = now;
    return 1;
}

short UndoAct::RestoreBBox() {
    EntData* e = m_ent;
    if (!e || !m_box) return 0;
    EraseIfShown(e);
    const BBoxExtents now = e->BBox();
    e->EditBBox() = *m_box;
    *m_box = now;
    // Called after the new box is in place, so that the snap data is updated from the restored
    // extents.
    ENTSNAP_UpdateEntity(e);
    return 1;
}

// ---- running ----

namespace {
// Accepts null, because many kinds leave one or both of the record's entities unset.
bool IsLight(EntData const* e) {
    return e && e->m_flags.type == ENT_LIGHT;
}
} // namespace

// Remembers the value found, so that scopes can nest; the outermost one puts back -1 on leaving.
UndoTraceScope::UndoTraceScope() : m_outer(g_tracesTaken) {
    g_tracesTaken = Log::LogManager::GetInstance().Takes(Log::Level::Trace) ? 1 : 0;
}

UndoTraceScope::~UndoTraceScope() {
    g_tracesTaken = m_outer;
}

bool UndoTraceScope::Taken() const {
    // Within a scope the shared value is 0 or 1, so comparing with 0 is enough.
    return g_tracesTaken != 0;
}

short UndoAct::UndoAction(short* repaintNeeded) {
    // A light is not drawn by itself: what shows it is the shading it falls on, which only a
    // repaint in the mode in use brings back.
    if (repaintNeeded && !*repaintNeeded && (IsLight(m_ent) || IsLight(m_second)))
        *repaintNeeded = 2;
    Trace("UndoAction...");
    // The parent's record does the work of undoing for its children, so this one is passed over,
    // and reported as done rather than failed.
    if (m_kind == UNDO_REDO_DELETE) {
        TraceIgnored("UNDO_REDO_DELETE");
        return 1;
    }
    if (m_kind <= UNDO_MIN_ACTION_TYPE || m_kind >= UNDO_MAX_ACTION_TYPE) {
        TraceIgnored("Default");
        return 0;
    }
    Trace(kKindNames[m_kind]);
    switch (m_kind) {
    case UNDO_PTS:
        return RestorePoints();
    case UNDO_FLAGS:
        return RestoreFlags();
    case UNDO_REMOVE:
        return RestoreRemove();
    case UNDO_XFORM:
        return RestoreXForm();
    case UNDO_FLAG:
        return RestoreWhichFlag();
    case UNDO_MISC_DATA:
        return RestoreMiscData();
    case UNDO_LINKS:
        return RestoreLinks();
    case UNDO_UNGROUP:
        return RestoreUnGroup();
    case UNDO_REPLACE_LINKS:
        return RestoreReplaceLinks();
    case UNDO_VIEW:
        // Set before the view is restored, so a repaint is asked for even if RestoreView finds
        // nothing to do.
        if (repaintNeeded) *repaintNeeded = 1;
        return RestoreView();
    case UNDO_LAYER_VISIBLE:
        return RestoreLayerVisible();
    case UNDO_LAYER_WORK:
        return RestoreLayerWork();
    case UNDO_LAYER_REMOVE:
        return RestoreLayerRemove();
    case UNDO_ACURVE_COPY:
        return RestoreCopy();
    case UNDO_BBOX:
        return RestoreBBox();
    default:
        return 0;
    }
}

short UndoAct::RedoAction(short* repaintNeeded) {
    // A light is not drawn by itself: what shows it is the shading it falls on, which only a
    // repaint in the mode in use brings back.
    if (repaintNeeded && !*repaintNeeded && (IsLight(m_ent) || IsLight(m_second)))
        *repaintNeeded = 2;
    Trace("RedoAction...");
    // The range is checked before the kind is used as an index into the names.
    if (m_kind <= UNDO_MIN_ACTION_TYPE || m_kind >= UNDO_MAX_ACTION_TYPE || !Redoable()) {
        TraceIgnored(m_kind == UNDO_LAYER_REMOVE ? kKindNames[m_kind] : "Default");
        return 0;
    }
    Trace(kKindNames[m_kind]);
    switch (m_kind) {
    // Kinds that exchange state run the same method as in undo. Added entities, flag changes and
    // ungrouping have a redo of their own, because their undo is no plain exchange.
    case UNDO_PTS:
        return RestorePoints();
    case UNDO_FLAGS:
        return RestoreFlags();
    case UNDO_REMOVE:
    case UNDO_REDO_DELETE:
        return RedoRemove();
    case UNDO_XFORM:
        return RestoreXForm();
    case UNDO_FLAG:
        return RedoWhichFlag();
    case UNDO_LINKS:
        return RestoreLinks();
    case UNDO_UNGROUP:
        return RedoUnGroup();
    case UNDO_REPLACE_LINKS:
        return RestoreReplaceLinks();
    case UNDO_VIEW:
        if (repaintNeeded) *repaintNeeded = 1;
        return RestoreView();
    case UNDO_LAYER_VISIBLE:
        return RestoreLayerVisible();
    case UNDO_LAYER_WORK:
        return RestoreLayerWork();
    case UNDO_ACURVE_COPY:
        return RestoreCopy();
    case UNDO_BBOX:
        return RestoreBBox();
    case UNDO_MISC_DATA:
        return RestoreMiscData();
    default:
        return 0;
    }
}

// ---- queries ----

short UndoAct::DCMUpdateIsNeeded() const {
    // Other kinds may alter geometry or links and so ask for the update. Among the flag changes
    // only those listed below do without it, so a newly added flag counts as needing it until it
    // is listed.
    if (m_kind != UNDO_FLAG) return 1;
    switch (m_flag) {
    case UNDO_FLG_BLANK:
    case UNDO_FLG_UNBLANK:
    case UNDO_FLG_DESELECT:
    case UNDO_FLG_POINTS_ON:
    case UNDO_FLG_POINTS_OFF:
    case UNDO_FLG_LAYER:
    case UNDO_FLG_NORMALS_ON:
    case UNDO_FLG_NORMALS_OFF:
        return 0;
    default:
        return 1;
    }
}

// Compares addresses; once ForgetEntities has cleared m_ent, the record matches no existing
// entity.
short UndoAct::IsSavingLinkedEntity(const EntData* e) const {
    return m_kind == UNDO_LINKS && m_ent == e;
}

short UndoAct::IsSavingTransformedEntity(const EntData* e) const {
    return m_kind == UNDO_XFORM && m_ent == e;
}

void UndoAct::SetRegenDueRestoreLinks() {
    // RestoreLinks itself flags nothing as due. Since LINK_SetRegenDue ignores deleted entities,
    // the entity has to be live again by the time this is called.
    if (m_kind == UNDO_LINKS && m_ent) LINK_SetRegenDue(1, m_ent);
}

// Misc data goes back through the caller's callback, which cannot capture the state the command
// left unless it swaps; a deleted layer cannot be made again with its id. Commands holding
// either are dropped when undone.
bool UndoAct::Redoable() const {
    return (m_kind != UNDO_MISC_DATA || m_miscSwaps || m_capture) && m_kind != UNDO_LAYER_REMOVE;
}

// Drops all pointers to entities that are going away, so a later run does not reach freed memory.
// The restoring methods test for null and return 0, which turns such a record into a step without
// effect.
void UndoAct::ForgetEntities(std::unordered_set<const EntData*> const& gone) {
    if (m_ent && gone.count(m_ent)) {
        m_ent = nullptr;
        if (m_kind == UNDO_LINKS) {
            FreeLinks(m_links);
            m_links = nullptr;
            // Otherwise the null chain would count as a saved empty list.
            m_linksSaved = false;
        }
    }
    // For a curve copy m_second belongs to the record and is not one of the drawing's entities, so
    // it is left alone.
    if (m_kind != UNDO_ACURVE_COPY && m_second && gone.count(m_second)) m_second = nullptr;
    // at points to the link that leads to the current record, so the first record needs no special
    // case. After a removal it stays put, because the following record has moved into that place.
    for (SmartStruct** at = &m_links; *at;) {
        SmartStruct* r = *at;
        if (r->target && gone.count(r->target)) {
            *at = r->next;
            LINK_FreeRecord(r);
        } else {
            at = &r->next;
        }
    }
}

// ---- link chains ----

SmartStruct* CopyLinks(const SmartStruct* chain) {
    // Completeness is not reported: when memory runs out the result may be shorter than the
    // source. The caller owns the copy and releases it with FreeLinks.
    bool complete = false;
    return CopyChain(chain, complete);
}

void FreeLinks(SmartStruct* chain) {
    while (chain) {
        // Read before the record is freed, as its fields are gone afterwards. A null chain is
        // simply empty.
        SmartStruct* next = chain->next;
        LINK_FreeRecord(chain);
        chain = next;
    }
}
