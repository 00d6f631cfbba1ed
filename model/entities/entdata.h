#pragma once
// The base class of every drawing entity. It holds what all entities share (the flags with the
// pen, the defining points, the miscellaneous bytes, the display points, the name, the links,
// the selected sub-objects, the extents record and, made on first use, the rotated bounding
// box, the constraint geometry and the display list) and declares the 52 virtual operations,
// in their slot order, through which the entity list, the file reader and writer, undo,
// selection, snapping, drawing and regeneration treat all entities alike.
//
// Entities are made with new and deleted through the virtual destructor; there is no copy
// construction: the entity classes copy themselves through their Copy operations.

#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "model/entities/bbox.h"
#include "model/entities/flagdata.h"
#include "model/entities/undotypes.h"

#include <cstdint>
#include <memory>

class DCMGEIClass;
class FaceListClass;
struct LinkIndex;
struct SCObjectData;
struct SelectInfoStruct;
struct SelectStruct;
struct SmartStruct;

// The extents record: the model box, the box in the current view's coordinates and the view
// box in window pixels (sorted, min <= max). Empty boxes run from 1e12 to -1e12.
struct EntExtents {
    Pt3D modelMin{1e12, 1e12, 1e12};
    Pt3D modelMax{-1e12, -1e12, -1e12};
    Pt3D viewMin{1e12, 1e12, 1e12};
    Pt3D viewMax{-1e12, -1e12, -1e12};
    short winRect[4] = {0, 0, 0, 0}; // x min, y min, x max, y max

    bool ModelEmpty() const { return modelMin.x > modelMax.x; }
};

// Room for an entity's extents record, from a pool of such blocks (every shown entity has one),
// and its return; null when memory ran out. A block of this size from SafeMalloc may be given
// back too.
void* ENTU_TakeExtentsBlock();
void ENTU_GiveExtentsBlock(EntExtents* block);

// One selected sub-object: kind 1 a defining point by index, 5 a solid edge, 6 a solid face.
struct SelectPId {
    int32_t id;
    int16_t kind;
};

class EntData {
public:
    EntData();
    EntData(EntData const&) = delete;
    EntData& operator=(EntData const&) = delete;

    // Slots 0, 1.
    virtual ~EntData();
    // Slots 2 to 5.
    virtual short Is3D() const;
    virtual long GetNumDefPts() const;
    virtual long ObjectSize();
    virtual long MiscSize();
    // Slots 6 to 9: the file records; 101 read and kept, 100 read and to be dropped, 102 failed.
    virtual short WriteHeader(long file, char mode, short flavour);
    virtual short ReadHeader(long file, char mode);
    virtual short WriteOther(long file, char mode, short flavour);
    virtual short ReadOther(long file, char mode);
    // Slots 10, 11: the clip planes of the 3D layer.
    virtual void backup_restore(bool save);
    virtual void AnalyseCPforSO();
    // Slot 12.
    virtual void Undo(UndoActionType action, UndoFlagType flag);
    // Whether an undo action is in the valid range; if not, the diagnostic naming the caller's
    // source (and line, when not 0) goes to standard error and nothing is to be recorded.
    static bool UndoActionInRange(UndoActionType action, char const* source, int line = 0);
    // Slots 13 to 16.
    virtual short GetResolution();
    virtual void SetResolution(unsigned char level);
    virtual void CalcDisplayPts(short mode, double tolerance);
    virtual short AllocateMiscData(long size);
    // Slot 17: shown, not deleted, free-standing and on a visible layer.
    virtual bool CheckFlags() const;
    // Slots 18 to 20.
    virtual void CalcExtents(short what);
    virtual void GetExtents(short mode, Pt3D* min, Pt3D* max);
    virtual short Modify(short mode, Matrix4 m, Pt3D* pt);
    // Slots 21, 22.
    virtual EntData* Copy(Matrix4 const& m);
    virtual short Copy(EntData* from);
    // Slots 23, 24.
    virtual short EntSelect(SelectStruct const& request, double* distance, SelectInfoStruct* info);
    virtual short CursorSelect(short x, short y, short tolerance);
    // Slots 25, 26.
    virtual unsigned short LayerId() const;
    virtual unsigned short ChangeLayer(unsigned short layer, EntData* ent);
    // Slots 27 to 31.
    virtual void Hilite(short mode, short style);
    virtual short Regen();
    virtual short ClassType() const;
    virtual void DrawAllWindows(short mode);
    virtual void Draw(short mode);
    // Slots 32 to 36.
    virtual char* SetName(char const* name);
    virtual char* GetName(char* buf, short len);
    virtual char* SetPartName(char const* name);
    virtual char* GetPartName(char* buf, short len);
    virtual char* GetSubName(char* buf, short len, short withId);
    // Slots 37 to 40.
    virtual void SetSelectPIds(long count, long* ids, short kind);
    virtual void AddSelectPId(long id, short kind);
    virtual void RemoveSelectPId(long id, short kind);
    virtual short RemoveLinks(short saveUndo, short makePlain);
    // Slots 41 to 43.
    virtual RGB8 Color() const;
    virtual void Color(RGB8 const& c);
    virtual void Color(short r, short g, short b);
    // Slots 44 to 49.
    virtual void ChangeDirection();
    virtual short ApplyInverseScale(double a, double b);
    virtual short Scale(int);
    virtual void setSectionColor(int, RGB8 const&);
    virtual FaceListClass* GetFaceList();
    virtual short getCursor();
    // Slots 50, 51: the rotated bounding box.
    virtual void CreateRotBBPts(Pt3D* x, Pt3D* y, Pt3D* z);
    virtual void CalcMatr(Pt3D& pt, int kind, Matrix4& m);

    // Defining points.
    bool AllocatedPts() const { return m_pts != nullptr; }
    // True for 0 <= index < NumDefPts with an array; otherwise logs a warning.
    bool CheckRange(long index) const;
    Pt3D GetPts(long index) const;
    // Index 0 and -99 give the array itself (null when none) without a range check.
    Pt3D* AccessPts(long index);
    Pt3D& RefPts(long index);
    void SetPts(long index, Pt3D const& p);
    // Adopts the array and count as they are; the previous array is the caller's.
    void SetPts(Pt3D* pts, long count);
    // Copies n points (src may be null: room only), into the entity's own room when they fit
    // there. n <= 0 releases the array. 1, or 0 when the array could not be allocated (the
    // count is then 0).
    short AssignPts(Pt3D const* src, long n);
    // The same for the single-precision display points of the given kind.
    short AssignDPts(Pt3D const* src, short kind, long n);

    // The rotated bounding box. Only groups and general solids use it, so it is made on the
    // first write: until then BBox() is a blank box (nothing exists) shared by all entities.
    BBoxExtents const& BBox() const;
    BBoxExtents& EditBBox();
    bool HasBBox() const;
    short CreateBBox();
    void GetBBoxExtents(Pt3D& min, Pt3D& max) const;
    void DrawBBox(short mode);
    void UpdateBBoxSCData(bool flag);
    void UpdateBBoxExtents();
    short ModifyBBox(short mode, Matrix4& m, Pt3D* pt);
    void UpdateEntToBBox(Pt3D& position, Pt3D& scale, Pt3D& angles);

private:
    // The parts few entities use, made on first write: the rotated bounding box (itself made on
    // first write: it is large), the constraint solver's geometry, the display list id, the
    // index of a long link list, the miscellaneous bytes, the snap-point cache, the selected
    // sub-objects and the name. A plain line has none of them.
    struct RareParts {
        std::unique_ptr<BBoxExtents> bbox;
        DCMGEIClass* dcmGeom = nullptr;
        LinkIndex* linkIndex = nullptr;
        unsigned char* miscData = nullptr;
        SCObjectData* scData = nullptr;
        SelectPId* selectPIds = nullptr;
        char* name = nullptr;
        int32_t miscSize = 0;
        uint32_t displayList = 0;
    };
    RareParts& Rare();

    // Fields, packed (a drawing holds millions): pointers, then counts, then bytes, so that a
    // derived class's first small member fills the end. Every pointer is owned and released by
    // the destructor. What few entities hold lives in RareParts.
    std::unique_ptr<RareParts> m_rare; // null until first written

public:
    Pt3D* m_pts = nullptr;
    EntExtents* m_extents = nullptr;
    DPt3D* m_dpts = nullptr;
    SmartStruct* m_links = nullptr;
    int32_t NumDefPts = 0;
    int32_t m_numDPts = 0;
    int32_t m_numSelectPIds = 0; // the length of SelectPIds()
    int32_t m_sourceId = 0;
    int32_t m_fileId = 0;
    FlagData m_flags;
    int16_t m_dptKind = 0; // 1 one polyline, 2 and 6 pairs of points; others the class's own
    unsigned char m_transparent = 0;

    // The constraint solver's geometry of the entity (null when none), owned.
    DCMGEIClass* DcmGeom() const;
    void DcmGeom(DCMGEIClass* geometry);
    // The link manager's index of a long link list (null when none), owned; setting another
    // frees the one held.
    LinkIndex* LinkIdx() const;
    void LinkIdx(LinkIndex* index);
    // The id of the entity's display list, 0 when none.
    uint32_t DisplayList() const;
    void DisplayList(uint32_t id);
    // The miscellaneous bytes (null and 0 when none). The setter adopts the block and its size
    // as they are: the one held before is the caller's.
    unsigned char* MiscBytes() const { return m_rare ? m_rare->miscData : nullptr; }
    int32_t MiscLength() const { return m_rare ? m_rare->miscSize : 0; }
    void MiscBytes(unsigned char* data, int32_t size);
    // The snap-point cache (null when none); the setter adopts it, the one held is the caller's.
    SCObjectData* SnapCache() const { return m_rare ? m_rare->scData : nullptr; }
    void SnapCache(SCObjectData* cache);
    // The selected sub-objects, m_numSelectPIds of them (null when none); the setter adopts the
    // array, the one held is the caller's.
    SelectPId* SelectPIds() const { return m_rare ? m_rare->selectPIds : nullptr; }
    void SelectPIds(SelectPId* ids);
    // The name SetName or a file read kept (null when none); the setter adopts the string as it
    // is, the one held is the caller's.
    char* StoredName() const { return m_rare ? m_rare->name : nullptr; }
    void StoredName(char* name);

protected:
    // The room for a few points a class holds in itself (null when none) and how many fit: the
    // points live there while they fit, which spares an allocation per entity. A class with
    // room lets go of m_pts in its destructor when it points there.
    virtual Pt3D* PtsRoom(long* capacity);

private:
    void ReleasePts();
    void ReleaseDPts();
};

// The process-wide entity id counter: construction and ENTU_CopyFlags take its value and
// increment it. First value 1.
extern int32_t CurId;
void ENTU_ResetCurId();
// Fresh flags as at construction (the counter's id, the current pen, the work layer, ...).
FlagData ENTU_InitFlags();
// The flags for a copy: all of from's with a new id and not selected; fresh flags without from.
// While a symbol is edited the layer is the symbol construction layer.
FlagData ENTU_CopyFlags(FlagData const* from);
