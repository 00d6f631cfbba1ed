#pragma once
// The undo list of a document: a stack of undo commands and a stack of redo commands. Every
// operation that changes a document opens a command (InitList), records the state it is about
// to change through the recording operations below (directly or through the entity's virtual
// Undo), makes its changes and closes the command (CloseList). Edit > Undo and Edit > Redo run
// the top command of either stack (UNDO_UndoCmd, UNDO_RedoCmd).

#include "foundation/geometry/matrix4.h"
#include "model/entities/undotypes.h"
#include "model/undo/undoact.h"

#include <unordered_set>

class EntData;
class UndoList;

// The size of a command's name buffer.
inline constexpr unsigned UNDO_NAME_SIZE = 50;

// One command: what the user undoes in one step.
class UndoCmd {
public:
    UndoCmd(UndoCmd const&) = delete;
    UndoCmd& operator=(UndoCmd const&) = delete;

    // A command of list with an identity transform and no actions; null when allocation fails
    // (or, a caller error, without a list).
    static UndoCmd* CreateCommand(UndoList* list, const char* name, short id, short okayToRedo);
    // Deletes every action in chain order, then the command.
    static void DeleteCommand(UndoCmd* cmd);

    void AddToTail(UndoAct* act);
    // Links act into the chain right after pos (at the head for a null pos).
    void InsertAfter(UndoAct* pos, UndoAct* act);
    // Unlinks act from the chain (it is not deleted).
    void Unlink(UndoAct* act);

    void SetNext(UndoCmd* next) { m_next = next; }
    UndoCmd* Next() const { return m_next; }
    UndoList* List() const { return m_list; }
    const char* Name() const { return m_name; }
    short CmdID() const { return m_id; }
    short OkayToRedo() const { return m_okayToRedo; }
    // What the command made is gone for good: once undone the command is dropped, not offered
    // for redo.
    void ForbidRedo() { m_okayToRedo = 0; }
    UndoAct* FirstAction() const { return m_first; }
    UndoAct* LastAction() const { return m_last; }
    Matrix4 const& Transform() const { return m_xform; }
    void SetXForm(Matrix4 const& m) { m_xform = m; }
    // Replaces the transform by its inverse (the identity when it has none).
    void InvertTransform();

    // Answered from the counts the command keeps as records join and leave its chain, so that
    // the questions asked after every run do not walk a command of 100,000 records again.
    short HasActionType(short kind) const;
    long ActionCount() const { return m_count; }
    // Whether every record only deletes or deselects an entity (true for none).
    bool OnlyDeletesOrDeselects() const { return m_deletesOrDeselects == m_count; }
    short IsSavingLinkedEntity(const EntData* e) const;
    short IsSavingTransformedEntity(const EntData* e) const;
    // Whether an undone command can be offered for redo: okayToRedo and only records that can
    // be redone.
    bool CanRedo() const;
    // Resolves the sketch constraints unless every flag change of the command leaves them alone.
    void CheckDCMUpdate();
    // Every links record flags its entity for regeneration.
    void SetRegenDueRestoreLinks();
    // Undo runs the records from the last to the first, redo from the first to the last.
    void UndoActions(short* repaintNeeded);
    void RedoActions(short* repaintNeeded);
    void ForgetEntities(std::unordered_set<const EntData*> const& gone);
    short Invariant() const;
    // The part of Invariant that does not walk the records: the list and the chain's ends.
    short EndsHold() const;
    // Invariant, walking the records only when the chain changed other than at its tail since
    // it was last found whole (a record joining the tail is checked as it joins).
    short ChainHolds() const;

    // Room for one of the command's records, from blocks the command holds (a command of
    // 100,000 records makes about a hundred allocations, not 100,000); null when memory runs
    // out. A slot given back is used again; the blocks go with the command.
    void* TakeRecordSlot();
    void GiveBackRecordSlot(void* slot);

private:
    struct RecordBlock;

    UndoCmd(UndoList* list, const char* name, short id, short okayToRedo);
    ~UndoCmd() = default;

    UndoList* m_list;
    char m_name[UNDO_NAME_SIZE];
    short m_id;
    short m_okayToRedo;
    Matrix4 m_xform;
    UndoAct* m_first = nullptr;
    UndoAct* m_last = nullptr;
    UndoCmd* m_next = nullptr;
    RecordBlock* m_blocks = nullptr; // the newest first
    void* m_freeSlots = nullptr;     // each holds the next one's address

    // What the chain holds: records in all, by kind, and flag records that leave the sketch
    // constraints alone.
    void Count(UndoAct const* act, long delta);
    long m_count = 0;
    long m_kinds[UNDO_MAX_ACTION_TYPE] = {};
    long m_neutralFlags = 0;
    long m_deletesOrDeselects = 0;
    mutable bool m_chainWhole = true; // the chain was found whole and changed only at its tail
};

class UndoList {
public:
    UndoList() = default;
    ~UndoList();
    UndoList(UndoList const&) = delete;
    UndoList& operator=(UndoList const&) = delete;

    // Opens a command (1); 0 when it cannot be allocated, with only the counter changed.
    short InitList(const char* name, short okayToRedo);
    // Closes the top command: 0 when it recorded nothing and was dropped, else 1.
    short CloseList();

    // Recording into the top command: 1 when recorded, 0 with no open command or when the
    // record could not be made. While a command's records run, nothing is recorded.
    short SavePts(EntData* e);
    short SaveFlags(EntData* e);
    short RemoveEnt(EntData* e, UndoFlagType flag);
    short SavePtr(EntData* e);
    short SaveWhichFlag(EntData* e, UndoFlagType flag);
    // With swaps, restore exchanges the entity's state with the record's, so that the same call
    // undoes and redoes: the record is kept and the command stays redoable.
    short SaveMiscData(EntData* e, long* data, long length, UndoRestoreFn restore,
                       UndoReleaseFn release, bool swaps = false);
    // The entity's state as capture gives it, swapped on every undo and redo: restore puts a
    // kept state back, after capture has taken the one it replaces.
    short SaveMiscState(EntData* e, UndoCaptureFn capture, UndoRestoreFn restore,
                        UndoReleaseFn release = nullptr);
    short SaveLinks(EntData* e);
    short SaveUnGroup(EntData* group, EntData* member);
    short SaveReplaceLinks(EntData* old, EntData* replacement);
    short SaveView();
    short SaveVisibleLayer(unsigned short layerId);
    short SaveWorkLayer(unsigned short layerId);
    short RemoveLayer(unsigned short layerId);
    // The modeler curve whose data a command replaces.
    short SaveACurveCopy(EntData* curve);
    short SaveBBox(EntData* e);
    // The visible user layers under the root and the work layer.
    short SaveLayers();
    // The command's transform: m, kept inverted.
    short SaveXForm(Matrix4 const& m);
    short GetSavedXForm(Matrix4& m) const;

    // The caller guarantees a non-empty stack. Bit 0 of mode drops the undone command.
    void PerformUndo(short mode);
    void PerformRedo(short mode);

    void PushUndo(UndoCmd* cmd);
    void PushRedo(UndoCmd* cmd);
    UndoCmd* PopUndo();
    UndoCmd* PopRedo();
    void DeleteTopUndoCmd();
    void ClearUndo();
    void ClearRedo();
    void Clear();

    UndoCmd* TopUndoCmd() const { return m_topUndo; }
    UndoCmd* TopRedoCmd() const { return m_topRedo; }
    bool UndoStackIsEmpty() const { return m_topUndo == nullptr; }
    bool RedoStackIsEmpty() const { return m_topRedo == nullptr; }
    long UndoCount() const;
    short CommandCounter() const { return m_counter; }
    // Whether a command's records are being run.
    bool Running() const { return m_running; }
    // Whether a command is open: opened by InitList, not yet closed, and recorded into. What a
    // command makes on the way (a solid's history container) goes with it only then.
    bool CommandOpen() const { return !m_running && m_open && m_open == m_topUndo; }

    void SetUndoMenu(short reset);
    void SetRedoMenu(short reset);

    // Drops every reference the commands of both stacks hold to entities that are about to be
    // freed, so that undoing them later cannot reach freed memory.
    void ForgetEntities(std::unordered_set<const EntData*> const& gone);

    // Logs "Invariant()" when the list or a command is inconsistent; 1 when all holds.
    short Invariant() const;

private:
    // The top command to record into; null with none open or while records run.
    UndoCmd* Recording() const;
    // Records through create(cmd) into the command being recorded: 0 when none is, else
    // whether the record was made.
    template <class Create> short Record(Create create, int line);
    // Logs "Invariant()" unless the list holds, with `touched`, the command the operation
    // changed, checked whole (its records walked when its chain changed other than at the tail).
    void CheckInvariant(int line, UndoCmd const* touched = nullptr) const;
    void CheckTail(UndoCmd const* cmd, int line) const;

    UndoCmd* m_topUndo = nullptr;
    UndoCmd* m_topRedo = nullptr;
    short m_counter = 0;
    bool m_running = false;
    UndoCmd* m_open = nullptr; // the command InitList opened, until CloseList
};

// The current document's undo list (or the private one of sketch mode or symbol editing); null
// when no drawing is open.
extern UndoList* undo;

// Edit > Undo and Edit > Redo: run the top command when there is one (else return mode).
short UNDO_UndoCmd(short mode);
short UNDO_RedoCmd(short mode);
