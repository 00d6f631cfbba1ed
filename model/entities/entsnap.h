#pragma once
// What the entity model asks of the snap engine, and each entity's snap-point cache. The engine
// (SCData in interaction/ui/snap/smartcursor.h) implements EntSnapEngine; the shell and each
// engine made install ENTSNAP_engine (SC_InstallEntityHooks), which answers the global engine:
// while there is none the calls do nothing.

#include "foundation/geometry/pt3d.h"

#include <cstdlib>

class EntData;

// An entity's snap points: groups of cells, each a header (count, kind, from) followed by its
// points; a header whose from is k > 0 stands for the owner's own defining points k - 1 on,
// with no points of its own after it (a line's ends are not copied).
struct SCObjectData {
    long count = 0;
    Pt3D* cells = nullptr;
    EntData const* owner = nullptr;
};

// One group of a cache, from its header at `at`: its kind, its points and their number, and
// where the next header is.
struct SCGroup {
    short kind = 0;
    Pt3D const* pts = nullptr;
    long n = 0;
    long next = 0;
};
SCGroup SC_Group(SCObjectData const* rec, long at);

inline void SC_FreeSCData(SCObjectData* rec) {
    if (!rec) return;
    std::free(rec->cells);
    delete rec;
}

// The entity's cache: with reset a fresh empty one (the old freed), else the one it has (the
// engine builds it first when it has none: a drawing opened makes none until the snap search
// asks).
SCObjectData* SC_EntityCache(EntData* e, short reset);
// With pts, appends a group of *n points of kind (null back); without, the group of kind
// (its count in *n), or null when the cache holds none.
Pt3D* SC_CachePoints(SCObjectData* rec, short kind, Pt3D* pts, long* n);
// Appends a group of kind that stands for the owner's defining points first..first+n-1.
void SC_CacheDefPoints(SCObjectData* rec, short kind, long first, long n);

class EntSnapEngine {
public:
    virtual ~EntSnapEngine() = default;

    // Rebuilds e's snap points after its geometry changed.
    virtual void UpdateEntity(EntData* e) = 0;
    // Makes the snap points of an entity that has none yet (its geometry unchanged).
    virtual void FillCache(EntData* e) = 0;
    virtual void InitCursor(short mode) = 0;
    // The drawing changed: forget what belonged to the old one.
    virtual void UpdateFile() = 0;
    virtual short SnapsEnabled(short level) const = 0;
    virtual void EnableSnaps(short level, short on) = 0;
    virtual short SetFilterOption(short id, short on, short refresh) = 0;
    virtual void UpdateInternalMasks() = 0;
    virtual void pushFilterSettings() = 0;
    virtual void popFilterSettings() = 0;
    virtual short AddPerpTangents(Pt3D const& base, Pt3D const& d1, Pt3D const& d2) = 0;
    virtual short AddEntAlignments(EntData* e) = 0;
    virtual Pt3D GetCurSnap() const = 0;
    virtual EntData* GetSnapEntity() const = 0;

    // 1 while dragged entities must not snap onto themselves, 2 in the modify tool's wait.
    unsigned char entFilter = 0;
    short showGlyph = 1;
    // Set when a drag of a rotated bounding box begins; the first step of the drag takes it.
    unsigned char bboxDragStart = 0;
};

// The current engine (the global one of the interaction layer), or null.
inline EntSnapEngine* (*ENTSNAP_engine)() = nullptr;
inline EntSnapEngine* ENTSNAP_Engine() {
    return ENTSNAP_engine ? ENTSNAP_engine() : nullptr;
}
inline void ENTSNAP_UpdateEntity(EntData* e) {
    if (EntSnapEngine* s = ENTSNAP_Engine()) s->UpdateEntity(e);
}

// One dotted alignment guide between two model points in the current view (a construction
// line draws itself so); extend runs it across the window. Installed with ENTSNAP_engine.
inline void (*ENTSNAP_drawAlignment)(Pt3D a, Pt3D b, short extend, short penMode) = nullptr;
