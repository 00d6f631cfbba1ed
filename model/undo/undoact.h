#pragma once
// One undo action record: what is needed to reverse one change to one entity, view or layer.
// A command (UndoCmd) owns a chain of them; undoing the command runs its records from the last
// to the first, redoing runs them from the first to the last. Most kinds swap the saved state
// with the current one on every run, so one record serves undo and redo alternately.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/pt3d.h"
#include "model/entities/bbox.h"
#include "model/entities/flagdata.h"
#include "model/entities/undotypes.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class EntData;
class UndoCmd;
class ViewClass;
struct SmartStruct;

// Puts caller data back into an entity (kind UNDO_MISC_DATA).
using UndoRestoreFn = short (*)(EntData* e, long* data, long length);
// Releases what the data refers to when the record is discarded.
using UndoReleaseFn = void (*)(long* data);
// Puts the entity's present state into state as bytes for a record to keep; false when it
// cannot be had.
using UndoCaptureFn = bool (*)(EntData* e, std::vector<unsigned char>& state);

class UndoAct {
public:
    UndoAct(UndoAct const&) = delete;
    UndoAct& operator=(UndoAct const&) = delete;

    // A zeroed record of the kind appended to cmd; null when allocation fails. The kind must
    // lie strictly between UNDO_MIN_ACTION_TYPE and UNDO_MAX_ACTION_TYPE.
    static UndoAct* CreateAction(UndoActionType kind, UndoCmd* cmd);

    // One creator per kind; each saves what its kind needs (the flag change of kind 5 is applied
    // at once) and returns the record, null when it could not be made.
    static UndoAct* CreateSavePointsAction(UndoCmd* cmd, EntData* e);
    static UndoAct* CreateSaveFlagsAction(UndoCmd* cmd, EntData* e);
    static UndoAct* CreateRemoveEntAction(UndoCmd* cmd, EntData* e, UndoFlagType flag);
    static UndoAct* CreateSavePtrAction(UndoCmd* cmd, EntData* e);
    static UndoAct* CreateSaveWhichFlagAction(UndoCmd* cmd, EntData* e, UndoFlagType flag);
    static UndoAct* CreateSaveMiscDataAction(UndoCmd* cmd, EntData* e, long* data, long length,
                                             UndoRestoreFn restore, UndoReleaseFn release,
                                             bool swaps = false);
    // A misc-data record that swaps through capture: it saves the state capture gives now, and
    // every restore first captures the state it replaces, so that the record always holds the
    // state of the other direction (of any length). Restore takes over what the data it is
    // given refers to; release frees what a kept state refers to when the record goes.
    static UndoAct* CreateSaveStateAction(UndoCmd* cmd, EntData* e, UndoCaptureFn capture,
                                          UndoRestoreFn restore, UndoReleaseFn release);
    static UndoAct* CreateSaveLinksAction(UndoCmd* cmd, EntData* e);
    static UndoAct* CreateSaveUnGroupAction(UndoCmd* cmd, EntData* group, EntData* member);
    static UndoAct* CreateSaveReplaceLinksAction(UndoCmd* cmd, EntData* old, EntData* replacement);
    static UndoAct* CreateSaveViewAction(UndoCmd* cmd);
    // A kind-11 record for a child made pending with a removed entity; appended to cmd, or
    // inserted right after after when given.
    static UndoAct* CreateRedoDeleteAction(UndoCmd* cmd, EntData* child, UndoAct* after = nullptr);
    static UndoAct* CreateSaveVisibleLayerAction(UndoCmd* cmd, unsigned short id);
    static UndoAct* CreateSaveWorkLayerAction(UndoCmd* cmd, unsigned short id);
    static UndoAct* CreateRemoveLayerAction(UndoCmd* cmd, unsigned short id);
    // A copy of a modeler curve (any entity whose two Copy operations copy it whole).
    static UndoAct* CreateSaveCopyAction(UndoCmd* cmd, EntData* e);
    static UndoAct* CreateSaveBBoxAction(UndoCmd* cmd, EntData* e);

    // Releases the misc data through its callback, the saved buffers, both link chains, a
    // saved copy and the record. The record must be out of its command's chain.
    static void DeleteAction(UndoAct* act);

    // Run the record; a view record sets *repaintNeeded. 1, or 0 when it lacks what it needs.
    short UndoAction(short* repaintNeeded);
    short RedoAction(short* repaintNeeded);

    short RestorePoints();
    short RestoreFlags();
    short RestoreRemove();
    short RedoRemove();
    short RestoreXForm();
    short RestoreWhichFlag();
    short RedoWhichFlag();
    short RestoreMiscData();
    short RestoreLinks();
    short RestoreReplaceLinks();
    short RestoreUnGroup();
    short RedoUnGroup();
    short RestoreView();
    short RestoreLayerVisible();
    short RestoreLayerWork();
    short RestoreLayerRemove();
    short RestoreCopy();
    short RestoreBBox();

    // Records (kind 11, right after this record) the class 1 and 4 children of parent,
    // transitively, with the deleted state each has now.
    void SetChildDeletePendingRedo(EntData* parent);
    // 0 for a flag change that leaves sketch constraints alone (flags 3, 4, 6, 7, 8, 11, 12,
    // 13), else 1.
    short DCMUpdateIsNeeded() const;
    short IsSavingLinkedEntity(const EntData* e) const;
    short IsSavingTransformedEntity(const EntData* e) const;
    // A links record flags its entity for regeneration.
    void SetRegenDueRestoreLinks();
    // Whether the record can be redone after an undo (kind 14 and kind 6 without a swap cannot).
    bool Redoable() const;
    // Drops every reference to entities that are about to be freed.
    void ForgetEntities(std::unordered_set<const EntData*> const& gone);

    UndoActionType Type() const { return m_kind; }
    UndoFlagType Flag() const { return m_flag; }
    UndoCmd* Command() const { return m_cmd; }
    UndoAct* Next() const { return m_next; }
    void SetNext(UndoAct* next);
    EntData* Entity() const { return m_ent; }
    EntData* SecondEntity() const { return m_second; }

    // Applies the flag change of a kind-5 record to e and answers the value it replaced.
    static int32_t ApplyFlag(EntData* e, UndoFlagType flag);

private:
    UndoAct(UndoActionType kind, UndoCmd* cmd);
    ~UndoAct();
    static UndoAct* Allocate(UndoActionType kind, UndoCmd* cmd);

    // Removes and deletes the kind-11 records that follow this one.
    void DropSpawnedRedoDeletes();
    void SpawnRedoDeletes(EntData* parent, UndoAct*& last,
                          std::unordered_set<const EntData*>& visited);

    UndoActionType m_kind;
    UndoFlagType m_flag = UNDO_FLG_NONE;
    UndoCmd* m_cmd;
    int32_t m_pointCount = 0;
    int32_t m_savedValue = 0;
    Pt3D* m_points = nullptr;
    DPt3D* m_normals = nullptr;
    FlagData* m_savedFlags = nullptr;
    EntData* m_ent = nullptr;
    EntData* m_second = nullptr;
    UndoAct* m_next = nullptr;
    SmartStruct* m_links = nullptr;
    // Kind 16 only: a box is larger than all the rest of a record, which a delete makes by the
    // hundred thousand.
    BBoxExtents* m_box = nullptr;
    long* m_misc = nullptr;
    int32_t m_miscLength = 0;
    UndoRestoreFn m_restore = nullptr;
    UndoReleaseFn m_release = nullptr;
    bool m_miscSwaps = false; // restore exchanges state with the record: undo and redo alike
    UndoCaptureFn m_capture = nullptr; // takes the state a restore replaces, for the way back
    unsigned short m_layerId = 0;
    ViewClass* m_view = nullptr;
    // Whether the points (kind 1), normals (kind 1 of a mesh) and links (kind 7) were saved:
    // an empty state is saved as well, a failed allocation is not.
    bool m_pointsSaved = false;
    bool m_normalsSaved = false;
    bool m_linksSaved = false;
    // Kind 8: the member's group kind, membership and selection before it went back into the
    // group, for the redo.
    bool m_memberSaved = false;
    unsigned char m_memberState[3] = {0, 0, 0};
    // Kind 8: the link id of the pair between group and member when recorded (m_savedValue).
    bool m_groupIdSaved = false;
};

// While one lives, whether the records' traces are written is asked once, when it is made,
// instead of twice a record: a run of a command's records adds no log target.
class UndoTraceScope {
public:
    UndoTraceScope();
    ~UndoTraceScope();
    UndoTraceScope(UndoTraceScope const&) = delete;
    UndoTraceScope& operator=(UndoTraceScope const&) = delete;
    // Whether the records' traces are written while it lives.
    bool Taken() const;

private:
    int m_outer;
};

// A new chain with a copy of every record of chain in order (data included); a record that
// cannot be allocated is left out. Null for an empty chain.
SmartStruct* CopyLinks(const SmartStruct* chain);
// Frees every record of a chain with its data.
void FreeLinks(SmartStruct* chain);
