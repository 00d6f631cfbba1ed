#include "model/undo/undo.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/safemalloc.h"
#include "foundation/base/strutil.h"
#include "foundation/geometry/mat.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/textfontmenu.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/selectmask.h"
#include "model/entities/entdata.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkuio.h"
#include "model/entities/stringtext.h"
#include "model/entities/undohooks.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"
#include "platform/windows/windowhooks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

UndoList* undo = nullptr;

namespace {

constexpr char kInvariantSource[] = "undo/undo";
constexpr short kEditMenu = 130;
constexpr short kUndoItem = 1;
constexpr short kRedoItem = 2;
constexpr short kFileMenu = 129;
constexpr short kRevertItem = 7;
constexpr unsigned kNoUndoText = kStr1618_Undo;
constexpr unsigned kNoRedoText = kStr3984_Redo;
constexpr unsigned kUndoWord = kStr3771_Undo;
constexpr unsigned kRedoWord = kStr3985_Redo;
constexpr short kCounterLimit = 32767;

void Trace(const char* text) {
    MSGLOG_AddTrace(MSGLOG_TRACE_UNDO, text, nullptr, -1);
}

void CallerError(const char* what, int line) {
    MSGLOG_AddErrorMsg(what, kInvariantSource, line);
}

// "%s%d": the command's menu text.
std::string MenuText(const char* name, short id) {
    char text[UNDO_NAME_SIZE + 80];
    std::snprintf(text, sizeof text, "%s%d", name, id);
    return text;
}

// The command's name as the Undo item says it: the tables name most commands plainly ("Line"),
// so the verb goes in front, and a blank keeps the name apart from the id that follows.
std::string UndoPhrase(const char* name) {
    const std::string verb = ENTU_StringText(kUndoWord);
    const std::string plain = name ? name : "";
    if (verb.empty() || plain.compare(0, verb.size(), verb) == 0) return plain;
    return verb + " " + plain + " ";
}

void SetMenuText(short item, std::string const& text) {
    if (menuBar) menuBar->SetString(kEditMenu, item, text.c_str());
}

void MarkOverallExtentsStale() {
    if (globals) globals->m_extValid = 0;
}

// The regeneration state is 1 exactly while a command's records run.
class RegenStateScope {
public:
    RegenStateScope() {
        if (globals) globals->m_regenState = 1;
    }
    ~RegenStateScope() {
        if (globals) globals->m_regenState = 0;
    }
};

// The command last applied (closed, undone or redone) and the count of window-extents passes
// then.
struct Applied {
    UndoCmd const* cmd = nullptr;
    unsigned long passes = 0;
};
Applied& LastApplied() {
    static Applied applied;
    return applied;
}
void NoteApplied(UndoCmd const* cmd) {
    LastApplied() = {cmd, ENTLIST_WindowExtentsPasses()};
}

// Whether taking cmd back, or doing it again, leaves every window rectangle fitting the view: it
// only deletes, undeletes or deselects, and no pass has mapped the view anew since it was last
// applied, so the entities it brings back hold the rectangles they had. A delete of the whole
// drawing is then undone without a pass over it.
bool KeepsWindowExtents(UndoCmd const* cmd) {
    Applied const& last = LastApplied();
    // The command's counts answer for its records: a delete of a drawing holds one a line.
    return cmd && last.cmd == cmd && last.passes == ENTLIST_WindowExtentsPasses() &&
           cmd->OnlyDeletesOrDeselects();
}

} // namespace

// ---- UndoCmd ----

// A block's header; its slots follow it. Most commands hold a few records, a delete of a
// drawing hundreds of thousands: the blocks double from a few slots up to a bound.
struct UndoCmd::RecordBlock {
    RecordBlock* next;
    long capacity;
    long used;
};

namespace {
constexpr size_t kSlotAlign = alignof(std::max_align_t);
constexpr size_t RoundUp(size_t n) {
    return (n + kSlotAlign - 1) / kSlotAlign * kSlotAlign;
}
constexpr long kFirstSlots = 4;
constexpr long kMostSlots = 1024;
} // namespace

UndoCmd::UndoCmd(UndoList* list, const char* name, short id, short okayToRedo)
    : m_list(list), m_id(id), m_okayToRedo(okayToRedo) {
    STR_NZCopy(m_name, name ? name : "", UNDO_NAME_SIZE);
}

UndoCmd* UndoCmd::CreateCommand(UndoList* list, const char* name, short id, short okayToRedo) {
    if (!list) {
        CallerError("UndoCmd::CreateCommand -- no list", __LINE__);
        return nullptr;
    }
    void* block = SafeMalloc(sizeof(UndoCmd), SAFE_TAG_BLOCK);
    return block ? new (block) UndoCmd(list, name, id, okayToRedo) : nullptr;
}

void UndoCmd::DeleteCommand(UndoCmd* cmd) {
    if (!cmd) return;
    Trace("DeleteCommand");
    UndoTraceScope traces;
    // Flag records own nothing but their slots: a command of them alone (a delete of a whole
    // drawing) gives its blocks back without a walk over its cold records, unless their traces
    // are written.
    const long bare = cmd->m_kinds[UNDO_FLAG] + cmd->m_kinds[UNDO_REDO_DELETE];
    if (traces.Taken() || bare != cmd->m_count) {
        while (UndoAct* act = cmd->m_first) {
            cmd->m_first = act->Next();
            act->SetNext(nullptr);
            UndoAct::DeleteAction(act);
        }
    }
    cmd->m_first = nullptr;
    cmd->m_last = nullptr;
    while (RecordBlock* block = cmd->m_blocks) {
        cmd->m_blocks = block->next;
        SafeFree(reinterpret_cast<long*>(block));
    }
    cmd->~UndoCmd();
    SafeFree(reinterpret_cast<long*>(cmd));
}

void* UndoCmd::TakeRecordSlot() {
    constexpr size_t header = RoundUp(sizeof(RecordBlock));
    constexpr size_t slot = RoundUp(sizeof(UndoAct));
    if (void* reused = m_freeSlots) {
        m_freeSlots = *static_cast<void**>(reused);
        return reused;
    }
    if (!m_blocks || m_blocks->used == m_blocks->capacity) {
        const long capacity = m_blocks ? std::min(m_blocks->capacity * 2, kMostSlots) : kFirstSlots;
        void* raw = SafeMalloc(long(header + slot * size_t(capacity)), SAFE_TAG_BLOCK);
        if (!raw) return nullptr;
        m_blocks = new (raw) RecordBlock{m_blocks, capacity, 0};
    }
    return reinterpret_cast<char*>(m_blocks) + header + slot * size_t(m_blocks->used++);
}

void UndoCmd::GiveBackRecordSlot(void* slot) {
    if (!slot) return;
    *static_cast<void**>(slot) = m_freeSlots;
    m_freeSlots = slot;
}

void UndoCmd::Count(UndoAct const* act, long delta) {
    m_count += delta;
    const int kind = act->Type();
    if (kind > UNDO_MIN_ACTION_TYPE && kind < UNDO_MAX_ACTION_TYPE) m_kinds[kind] += delta;
    if (!act->DCMUpdateIsNeeded()) m_neutralFlags += delta;
    if (kind == UNDO_FLAG && (act->Flag() == UNDO_FLG_DELETE || act->Flag() == UNDO_FLG_DESELECT))
        m_deletesOrDeselects += delta;
}

void UndoCmd::AddToTail(UndoAct* act) {
    if (!act) return;
    act->SetNext(nullptr);
    if (m_last)
        m_last->SetNext(act);
    else
        m_first = act;
    m_last = act;
    Count(act, 1);
    if (act->Command() != this) m_chainWhole = false;
}

void UndoCmd::InsertAfter(UndoAct* pos, UndoAct* act) {
    if (!act) return;
    Count(act, 1);
    m_chainWhole = false;
    if (!pos) {
        act->SetNext(m_first);
        m_first = act;
        if (!m_last) m_last = act;
        return;
    }
    act->SetNext(pos->Next());
    pos->SetNext(act);
    if (m_last == pos) m_last = act;
}

void UndoCmd::Unlink(UndoAct* act) {
    UndoAct* before = nullptr;
    for (UndoAct* a = m_first; a; before = a, a = a->Next()) {
        if (a != act) continue;
        if (before)
            before->SetNext(a->Next());
        else
            m_first = a->Next();
        if (m_last == a) m_last = before;
        a->SetNext(nullptr);
        Count(a, -1);
        m_chainWhole = false;
        return;
    }
}

void UndoCmd::InvertTransform() {
    Matrix4 inverse;
    if (!MAT_InverseMatrix(m_xform, &inverse)) inverse = Matrix4();
    switch (inverse.Type()) {
    case MAT_TYPE_TRANSLATE:
        break;
    case MAT_TYPE_SCALE:
        // The description follows the entries: the inverse of a scaling by s scales by 1 / s.
        inverse.Scale(std::fabs(m_xform.Scale()) > 1e-14 ? 1.0 / m_xform.Scale() : 1.0);
        // About the same point: the entries' inverse negates the origin it describes.
        inverse.Origin(m_xform.Origin());
        break;
    default:
        inverse.Type(MAT_TYPE_INVERSE);
        break;
    }
    m_xform = inverse;
}

short UndoCmd::HasActionType(short kind) const {
    return kind > UNDO_MIN_ACTION_TYPE && kind < UNDO_MAX_ACTION_TYPE && m_kinds[kind] > 0;
}

short UndoCmd::IsSavingLinkedEntity(const EntData* e) const {
    if (!m_kinds[UNDO_LINKS]) return 0;
    for (UndoAct* a = m_first; a; a = a->Next())
        if (a->IsSavingLinkedEntity(e)) return 1;
    return 0;
}

short UndoCmd::IsSavingTransformedEntity(const EntData* e) const {
    if (!m_kinds[UNDO_XFORM]) return 0;
    for (UndoAct* a = m_first; a; a = a->Next())
        if (a->IsSavingTransformedEntity(e)) return 1;
    return 0;
}

bool UndoCmd::CanRedo() const {
    if (!m_okayToRedo || m_kinds[UNDO_LAYER_REMOVE]) return false;
    // Only misc data can be redoable or not by its own making.
    if (!m_kinds[UNDO_MISC_DATA]) return true;
    for (UndoAct* a = m_first; a; a = a->Next())
        if (!a->Redoable()) return false;
    return true;
}

void UndoCmd::CheckDCMUpdate() {
    if (!m_neutralFlags) DCM_ResolveUIO(0);
}

void UndoCmd::SetRegenDueRestoreLinks() {
    if (!m_kinds[UNDO_LINKS]) return;
    RegenStateScope scope;
    for (UndoAct* a = m_first; a; a = a->Next())
        a->SetRegenDueRestoreLinks();
}

// Last to first: a command that records one entity twice (its points before a move of them,
// then its transform) is taken back in the opposite order of the changes. Records an undo step
// adds to the chain meanwhile (the redo records of a removed entity's children) are not run.
void UndoCmd::UndoActions(short* repaintNeeded) {
    RegenStateScope scope;
    UndoTraceScope traces;
    const ENTU_EraseBatch erases;
    // The reversed chain's room is kept from one undo to the next (a large undo would otherwise
    // grow it by doubling each time); a nested run takes a room of its own.
    static std::vector<UndoAct*> kept;
    std::vector<UndoAct*> chain = std::exchange(kept, {});
    chain.clear();
    chain.reserve(size_t(m_count));
    for (UndoAct* a = m_first; a; a = a->Next())
        chain.push_back(a);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->UndoAction(repaintNeeded);
    chain.clear();
    if (chain.capacity() > kept.capacity()) kept = std::move(chain);
}

void UndoCmd::RedoActions(short* repaintNeeded) {
    RegenStateScope scope;
    UndoTraceScope traces;
    const ENTU_EraseBatch erases;
    for (UndoAct* a = m_first; a; a = a->Next())
        a->RedoAction(repaintNeeded);
}

void UndoCmd::ForgetEntities(std::unordered_set<const EntData*> const& gone) {
    for (UndoAct* a = m_first; a; a = a->Next())
        a->ForgetEntities(gone);
}

short UndoCmd::EndsHold() const {
    if (!m_list) return 0;
    if ((m_first == nullptr) != (m_last == nullptr)) return 0;
    return m_last && m_last->Next() ? 0 : 1;
}

short UndoCmd::Invariant() const {
    if (!EndsHold()) return 0;
    const UndoAct* last = nullptr;
    long n = 0, deletesOrDeselects = 0;
    for (UndoAct* a = m_first; a; a = a->Next(), ++n) {
        if (a->Command() != this || a->Next() == a) return 0;
        if (a->Type() == UNDO_FLAG &&
            (a->Flag() == UNDO_FLG_DELETE || a->Flag() == UNDO_FLG_DESELECT))
            ++deletesOrDeselects;
        last = a;
    }
    return last == m_last && n == m_count && deletesOrDeselects == m_deletesOrDeselects;
}

short UndoCmd::ChainHolds() const {
    if (m_chainWhole) return EndsHold() && (!m_last || m_last->Command() == this);
    m_chainWhole = Invariant() != 0;
    return m_chainWhole ? 1 : 0;
}

// ---- UndoList ----

UndoList::~UndoList() {
    Clear();
}

UndoCmd* UndoList::Recording() const {
    return m_running ? nullptr : m_topUndo;
}

template <class Create> short UndoList::Record(Create create, int line) {
    UndoCmd* cmd = Recording();
    if (!cmd) return 0;
    const short ok = create(cmd) ? 1 : 0;
    CheckTail(cmd, line);
    return ok;
}

short UndoList::Invariant() const {
    bool ok = m_counter >= 0 && (m_counter != 0 || (!m_topUndo && !m_topRedo));
    for (UndoCmd* stack : {m_topUndo, m_topRedo})
        for (UndoCmd* c = stack; c && ok; c = c->Next())
            ok = c->List() == this && c->Invariant();
    return ok ? 1 : 0;
}

// A record joins the command's tail: checking the tail keeps recording constant per record (a
// transform of many entities records one each); the whole lists are checked where commands
// open, close and run.
void UndoList::CheckTail(UndoCmd const* cmd, int line) const {
    UndoAct const* last = cmd ? cmd->LastAction() : nullptr;
    if (last && (last->Next() || last->Command() != cmd))
        MSGLOG_AddErrorMsg("Invariant()", kInvariantSource, line);
}

// An operation changes the records of one command at most: that command is checked whole, the
// others by their ends only, so that a command of 100,000 records does not make every later
// command's opening and closing walk them all again.
void UndoList::CheckInvariant(int line, UndoCmd const* touched) const {
    bool ok = m_counter >= 0 && (m_counter != 0 || (!m_topUndo && !m_topRedo));
    for (UndoCmd* stack : {m_topUndo, m_topRedo})
        for (UndoCmd* c = stack; c && ok; c = c->Next())
            ok = c->List() == this && c->EndsHold();
    if (ok && touched) ok = touched->ChainHolds();
    if (!ok) MSGLOG_AddErrorMsg("Invariant()", kInvariantSource, line);
}

short UndoList::InitList(const char* name, short okayToRedo) {
    Trace("--->InitList");
    // The ids stay positive: past 32767 they start again at 1.
    m_counter = m_counter >= kCounterLimit ? 1 : static_cast<short>(m_counter + 1);
    // A command opening ends what the last one applied could promise.
    NoteApplied(nullptr);
    UndoCmd* cmd = UndoCmd::CreateCommand(this, name, m_counter, okayToRedo);
    if (!cmd) {
        CheckInvariant(__LINE__);
        return 0;
    }
    PushUndo(cmd);
    m_open = cmd;
    ClearRedo();
    SetUndoMenu(0);
    CheckInvariant(__LINE__, cmd);
    return 1;
}

short UndoList::CloseList() {
    Trace("<---CloseList");
    m_open = nullptr;
    if (!m_topUndo) return 1;
    short result = 1;
    if (m_topUndo->FirstAction()) {
        WINDOW_SetFileChanged(1);
        const bool hasFile = prefs && prefs->m_filing && !prefs->m_filing->m_untitled;
        if (menuBar) menuBar->EnableItem(kFileMenu, kRevertItem, hasFile ? 1 : 0);
    } else {
        DeleteTopUndoCmd();
        SetUndoMenu(0);
        SetRedoMenu(0);
        result = 0;
    }
    DLG_SelectMaskUpdate(7);
    DELayerMgr_Update(0);
    SYS_SelectCurrentWindow(globals ? globals->m_curWindow : -1, 0);
    MarkOverallExtentsStale();
    if (m_topUndo) m_topUndo->CheckDCMUpdate();
    ENTU_UpdateUsedFonts();
    {
        // Both font menus ask what is selected: one count answers them.
        const SelectionCensus census;
        TEXT_UpdateFontMenu(144);
        TEXT_UpdateFontMenu(178);
    }
    ENTLIST_ExtentsEdited();
    if (result) NoteApplied(m_topUndo);
    CheckInvariant(__LINE__, m_topUndo);
    return result;
}

short UndoList::SavePts(EntData* e) {
    if (!e) {
        CallerError("UndoList::SavePts -- no entity", __LINE__);
        return 0;
    }
    UndoCmd* cmd = Recording();
    if (!cmd) return 0;
    if (!e->AllocatedPts()) return 1;
    const short ok = UndoAct::CreateSavePointsAction(cmd, e) ? 1 : 0;
    CheckTail(Recording(), __LINE__);
    return ok;
}

short UndoList::SaveFlags(EntData* e) {
    if (!e) {
        CallerError("UndoList::SaveFlags -- no entity", __LINE__);
        return 0;
    }
    return Record([&](UndoCmd* cmd) { return UndoAct::CreateSaveFlagsAction(cmd, e); }, __LINE__);
}

short UndoList::RemoveEnt(EntData* e, UndoFlagType flag) {
    UndoCmd* cmd = Recording();
    if (!cmd || !e) return 0;
    const short ok = UndoAct::CreateRemoveEntAction(cmd, e, flag) ? 1 : 0;
    CheckTail(Recording(), __LINE__);
    return ok;
}

short UndoList::SavePtr(EntData* e) {
    UndoCmd* cmd = Recording();
    if (!cmd || !e) return 0;
    if (cmd->IsSavingTransformedEntity(e)) return 1;
    const short ok = UndoAct::CreateSavePtrAction(cmd, e) ? 1 : 0;
    CheckTail(Recording(), __LINE__);
    return ok;
}

short UndoList::SaveWhichFlag(EntData* e, UndoFlagType flag) {
    if (!e) {
        CallerError("UndoList::SaveWhichFlag -- no entity", __LINE__);
        return 0;
    }
    UndoCmd* cmd = Recording();
    if (!cmd) {
        // A change asked for while a command's records run is made, not recorded.
        if (m_running) UndoAct::ApplyFlag(e, flag);
        return 0;
    }
    const short ok = UndoAct::CreateSaveWhichFlagAction(cmd, e, flag) ? 1 : 0;
    CheckTail(Recording(), __LINE__);
    return ok;
}

short UndoList::SaveMiscData(EntData* e, long* data, long length, UndoRestoreFn restore,
                             UndoReleaseFn release, bool swaps) {
    return Record(
        [&](UndoCmd* cmd) {
            return UndoAct::CreateSaveMiscDataAction(cmd, e, data, length, restore, release, swaps);
        },
        __LINE__);
}

short UndoList::SaveMiscState(EntData* e, UndoCaptureFn capture, UndoRestoreFn restore,
                              UndoReleaseFn release) {
    return Record(
        [&](UndoCmd* cmd) {
            return UndoAct::CreateSaveStateAction(cmd, e, capture, restore, release);
        },
        __LINE__);
}

short UndoList::SaveLinks(EntData* e) {
    UndoCmd* cmd = Recording();
    if (!cmd || !e) return 0;
    if (cmd->IsSavingLinkedEntity(e)) return 1;
    const short ok = UndoAct::CreateSaveLinksAction(cmd, e) ? 1 : 0;
    CheckTail(Recording(), __LINE__);
    return ok;
}

short UndoList::SaveUnGroup(EntData* group, EntData* member) {
    return Record(
        [&](UndoCmd* cmd) { return UndoAct::CreateSaveUnGroupAction(cmd, group, member); },
        __LINE__);
}

short UndoList::SaveReplaceLinks(EntData* old, EntData* replacement) {
    return Record(
        [&](UndoCmd* cmd) { return UndoAct::CreateSaveReplaceLinksAction(cmd, old, replacement); },
        __LINE__);
}

short UndoList::SaveView() {
    return Record([&](UndoCmd* cmd) { return UndoAct::CreateSaveViewAction(cmd); }, __LINE__);
}

short UndoList::SaveVisibleLayer(unsigned short layerId) {
    return Record([&](UndoCmd* cmd) { return UndoAct::CreateSaveVisibleLayerAction(cmd, layerId); },
                  __LINE__);
}

short UndoList::SaveWorkLayer(unsigned short layerId) {
    return Record([&](UndoCmd* cmd) { return UndoAct::CreateSaveWorkLayerAction(cmd, layerId); },
                  __LINE__);
}

short UndoList::RemoveLayer(unsigned short layerId) {
    return Record([&](UndoCmd* cmd) { return UndoAct::CreateRemoveLayerAction(cmd, layerId); },
                  __LINE__);
}

short UndoList::SaveACurveCopy(EntData* curve) {
    if (!curve) {
        CallerError("UndoList::SaveACurveCopy -- no entity", __LINE__);
        return 0;
    }
    return Record([&](UndoCmd* cmd) { return UndoAct::CreateSaveCopyAction(cmd, curve); },
                  __LINE__);
}

short UndoList::SaveBBox(EntData* e) {
    if (!e) {
        CallerError("UndoList::SaveBBox -- no entity", __LINE__);
        return 0;
    }
    UndoCmd* cmd = Recording();
    if (!cmd) return 0;
    if (!e->HasBBox()) return 1;
    const short ok = UndoAct::CreateSaveBBoxAction(cmd, e) ? 1 : 0;
    CheckTail(Recording(), __LINE__);
    return ok;
}

short UndoList::SaveLayers() {
    if (!layerlist) return 1;
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 0, 0); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 0, 0))
        if (layerlist->IsVisible(id)) SaveVisibleLayer(id);
    SaveWorkLayer(layerlist->GetWork());
    return 1;
}

short UndoList::SaveXForm(Matrix4 const& m) {
    if (!m_topUndo) {
        CallerError("UndoList::SaveXForm -- no command", __LINE__);
        return 0;
    }
    m_topUndo->SetXForm(m);
    m_topUndo->InvertTransform();
    return 1;
}

short UndoList::GetSavedXForm(Matrix4& m) const {
    if (!m_topUndo) {
        CallerError("UndoList::GetSavedXForm -- no command", __LINE__);
        return 0;
    }
    m = m_topUndo->Transform();
    return 1;
}

namespace {

// 1: a view came back, drawn in the static mode; 2: a light came back, so the shading in use is
// drawn again (a wireframe shows no light).
void RepaintAfter(short repaintNeeded) {
    if (!curDrawView) return;
    if (repaintNeeded == 1)
        curDrawView->Repaint(RenderOptions.staticMode, 1, 1, nullptr);
    else if (repaintNeeded == 2 && RenderOptions.renderMode != 1)
        curDrawView->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
}

} // namespace

void UndoList::PerformUndo(short mode) {
    Trace("PerformUndo");
    UndoCmd* cmd = m_topUndo;
    if (!cmd) return;
    short repaintNeeded = 0;
    m_running = true;
    ENTSEL_NotifySelect(1);
    const bool rectanglesKept = KeepsWindowExtents(cmd);
    cmd->UndoActions(&repaintNeeded);
    PopUndo();
    SetUndoMenu(0);
    cmd->SetRegenDueRestoreLinks();
    UndoCmd* kept = nullptr;
    if (!cmd->CanRedo() || (mode & 1)) {
        ClearRedo();
        UndoCmd::DeleteCommand(cmd); // on neither stack any more
    } else {
        kept = cmd;
        if (cmd->HasActionType(UNDO_XFORM)) cmd->InvertTransform();
        PushRedo(cmd);
        SetRedoMenu(0);
    }
    LINKUIO_RegenAll(0);
    ENTLIST_UpdateWindowExtents(rectanglesKept ? 0 : 1);
    NoteApplied(kept);
    MarkOverallExtentsStale();
    RepaintAfter(repaintNeeded);
    {
        // The drawing differs from its file, but taking a command back is no change to count:
        // PopUndo has taken its count off already.
        AutoSaveDisable uncounted;
        WINDOW_SetFileChanged(1);
    }
    ENTSEL_NotifySelect(2);
    m_running = false;
    CheckInvariant(__LINE__, kept);
}

void UndoList::PerformRedo(short mode) {
    (void)mode;
    Trace("PerformRedo");
    UndoCmd* cmd = m_topRedo;
    if (!cmd) return;
    short repaintNeeded = 0;
    m_running = true;
    ENTSEL_NotifySelect(1);
    const bool rectanglesKept = KeepsWindowExtents(cmd);
    cmd->RedoActions(&repaintNeeded);
    PopRedo();
    SetRedoMenu(0);
    cmd->SetRegenDueRestoreLinks();
    if (cmd->HasActionType(UNDO_XFORM)) cmd->InvertTransform();
    PushUndo(cmd);
    SetUndoMenu(0);
    LINKUIO_RegenAll(0);
    ENTLIST_UpdateWindowExtents(rectanglesKept ? 0 : 1);
    NoteApplied(cmd);
    MarkOverallExtentsStale();
    RepaintAfter(repaintNeeded);
    WINDOW_SetFileChanged(1);
    ENTSEL_NotifySelect(2);
    m_running = false;
    CheckInvariant(__LINE__, cmd);
}

void UndoList::PushUndo(UndoCmd* cmd) {
    if (!cmd) return;
    Trace("PushUndo...");
    Trace(cmd->Name());
    cmd->SetNext(m_topUndo);
    m_topUndo = cmd;
}

void UndoList::PushRedo(UndoCmd* cmd) {
    if (!cmd) return;
    Trace("PushRedo...");
    Trace(cmd->Name());
    cmd->SetNext(m_topRedo);
    m_topRedo = cmd;
}

UndoCmd* UndoList::PopUndo() {
    if (prefs && prefs->m_filing) prefs->m_filing->DecrCommandCount(0);
    UndoCmd* cmd = m_topUndo;
    if (!cmd) return nullptr;
    if (cmd == m_open) m_open = nullptr;
    m_topUndo = cmd->Next();
    cmd->SetNext(nullptr);
    return cmd;
}

UndoCmd* UndoList::PopRedo() {
    UndoCmd* cmd = m_topRedo;
    if (!cmd) return nullptr;
    m_topRedo = cmd->Next();
    cmd->SetNext(nullptr);
    return cmd;
}

void UndoList::DeleteTopUndoCmd() {
    UndoCmd::DeleteCommand(PopUndo());
}

void UndoList::ClearUndo() {
    Trace("ClearUndo");
    m_open = nullptr;
    while (UndoCmd* cmd = m_topUndo) {
        m_topUndo = cmd->Next();
        UndoCmd::DeleteCommand(cmd);
    }
    SetUndoMenu(1);
}

void UndoList::ClearRedo() {
    Trace("ClearRedo");
    while (UndoCmd* cmd = m_topRedo) {
        m_topRedo = cmd->Next();
        UndoCmd::DeleteCommand(cmd);
    }
    SetRedoMenu(1);
}

void UndoList::Clear() {
    ClearUndo();
    ClearRedo();
}

long UndoList::UndoCount() const {
    long n = 0;
    for (UndoCmd* c = m_topUndo; c; c = c->Next())
        ++n;
    return n;
}

void UndoList::SetUndoMenu(short reset) {
    // As with Redo: an item that can take nothing back is greyed, not left to do nothing.
    if (menuBar) menuBar->EnableItem(kEditMenu, kUndoItem, m_topUndo && !reset ? 1 : 0);
    if (!m_topUndo || reset) {
        SetMenuText(kUndoItem, ENTU_StringText(kNoUndoText));
        return;
    }
    SetMenuText(kUndoItem, MenuText(UndoPhrase(m_topUndo->Name()).c_str(), m_topUndo->CmdID()));
}

void UndoList::SetRedoMenu(short reset) {
    // Redo is offered only when there is something to redo.
    if (menuBar) menuBar->EnableItem(kEditMenu, kRedoItem, m_topRedo && !reset ? 1 : 0);
    if (!m_topRedo || reset) {
        SetMenuText(kRedoItem, ENTU_StringText(kNoRedoText));
        return;
    }
    char name[UNDO_NAME_SIZE + 64];
    const std::string undoWord = ENTU_StringText(kUndoWord);
    const std::string redoWord = ENTU_StringText(kRedoWord);
    STR_ReplaceString(UndoPhrase(m_topRedo->Name()).c_str(), name, undoWord.c_str(),
                      redoWord.c_str());
    SetMenuText(kRedoItem, MenuText(name, m_topRedo->CmdID()));
}

void UndoList::ForgetEntities(std::unordered_set<const EntData*> const& gone) {
    if (gone.empty()) return;
    for (UndoCmd* stack : {m_topUndo, m_topRedo})
        for (UndoCmd* c = stack; c; c = c->Next())
            c->ForgetEntities(gone);
}

// ---- running ----

short UNDO_UndoCmd(short mode) {
    if (!undo || undo->UndoStackIsEmpty()) return mode;
    undo->PerformUndo(mode);
    DLG_SelectMaskUpdate(7);
    ENTLIST_ExtentsEdited();
    // The command was done whether or not a Layers page was there to refresh.
    DELayerMgr_Update(0);
    return 1;
}

short UNDO_RedoCmd(short mode) {
    if (!undo || undo->RedoStackIsEmpty()) return mode;
    undo->PerformRedo(mode);
    DLG_SelectMaskUpdate(7);
    ENTLIST_ExtentsEdited();
    // The command was done whether or not a Layers page was there to refresh.
    DELayerMgr_Update(0);
    return 1;
}

// ---- the bounding-box drag's transform ----

namespace {
Matrix4& DragSlot() {
    static Matrix4 saved;
    return saved;
}
} // namespace

void UNDO_SaveXForm(Matrix4 const& m) {
    if (undo && undo->TopUndoCmd() && !undo->Running()) {
        undo->SaveXForm(m);
        return;
    }
    DragSlot() = m;
}

Matrix4 UNDO_GetSavedXForm() {
    Matrix4 m;
    if (undo && undo->TopUndoCmd() && !undo->Running()) {
        undo->GetSavedXForm(m);
        return m;
    }
    return DragSlot();
}
