#pragma once
// What the entity model knows of the selection: the selection records and requests, the record
// and mask helpers (here, on plain data), the selection manager as an interface (SelectClass in
// interaction/selection/entsel.h implements it) and the selection module's services the entities
// build their EntSelect from. The selection module installs ENTSEL_current and the services
// (ENTSEL_InstallServices); before that there is no manager and the services find nothing.

#include "foundation/geometry/pt3d.h"

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class kvoList;

inline constexpr int SELECT_TYPE_COUNT = 41;
inline constexpr int SELECT_COLOR_COUNT = 513;
inline constexpr int SELECT_PICK_POINTS = 10;
inline constexpr int SELECT_CANDIDATES = 10;
// Bit 0x40000000 of an entity's bit flags: it entered the selection by a window or select-all.
inline constexpr uint32_t SELECT_BY_WINDOW = 0x40000000u;

// One selection record, also a candidate under the cursor. A plain value: its id array is
// owned and managed through the functions below (InitDefaultInfo, CopySelectRecord,
// ENTSEL_AddPId), never by copying the struct.
struct SelectInfoStruct {
    EntData* entity = nullptr;
    int32_t* pickIds = nullptr;
    Pt3D pickPoints[SELECT_PICK_POINTS];
    double params[2] = {0, 0};
    int32_t pickCount = 0;
    unsigned char kind = 0; // 1 point, 2 segment, 3 extents, 5 edge, 6 face, 7 display curve
    unsigned char redraw = 1;
    int32_t pickCapacity = 0;
    unsigned char singlePick = 0;
};

// The selection request every selecting tool fills, usually from a copy of the manager's filter.
struct SelectStruct {
    unsigned char typeMask[SELECT_TYPE_COUNT];
    unsigned char colorMask[SELECT_COLOR_COUNT];
    unsigned char includeHidden = 0;
    unsigned char allPicks = 0;
    unsigned char deselectAtEnd = 0;
    unsigned char usePreselection = 0;
    unsigned char includeLocked = 0;
    unsigned char selectMark = 1;
    unsigned char subtypeFilter = 0;
    uint32_t pickFlags = 32;
    unsigned char keepOnRepick = 0;
    short countWanted = 1;
    short maxCount = 32000;
    unsigned char testPoints = 0;
    unsigned char testSegments = 1;
    unsigned char alsoThirdCurves = 0;
    unsigned char allowExtend = 1;
    unsigned char setCursor = 1;
    unsigned char frontMost = 0;
    unsigned char endOnShiftUp = 0;
    unsigned char alsoSecondCurves = 0;
    unsigned char sketchFilter = 1;
    unsigned char followSketchLinks = 0;
    unsigned char extentsMode = 0;

    SelectStruct();
};

// The selection manager as the entity model and the display use it.
class EntSelection {
public:
    virtual ~EntSelection() = default;

    virtual void RemoveFromSelectList(EntData* ent, short notify) = 0;
    virtual void SelectOne(EntData* ent, short deselectFirst, unsigned char mark, short notify) = 0;
    virtual void SelectAll(short source, short classFilter) = 0;
    virtual void DeSelect(short notify) = 0;
    virtual void DeSelectOne(EntData* ent, short force, short removeFromList, short notify) = 0;
    // The interactive loop: waits for clicks and marquees until countWanted records are new.
    virtual short GetSelect(SelectStruct& request, short unused, bool eventMode2) = 0;
    // One pick for a window rectangle (left, top, right, bottom in window pixels).
    virtual short GetSelect(SelectStruct& request, short* rect, short single, short pickMode,
                            std::vector<EntData*>* pickList, std::string title) = 0;
    // The live selected entities of the current list, and the first of them in list order.
    virtual long Count() const = 0;
    virtual EntData* First() const = 0;

    int32_t count = 0;
    // The selection records, count of them, in selection order.
    SelectInfoStruct* records = nullptr;
    short selectActive = 1;
    SelectStruct filter;
};

// The option-key state the selecting tools (select-and-modify, the extend options) saw last.
inline int32_t lastOptionID = -2;

// The application's manager (the selection module's gSelect), or null.
inline EntSelection* (*ENTSEL_current)() = nullptr;
inline EntSelection* ENTSEL_Current() {
    return ENTSEL_current ? ENTSEL_current() : nullptr;
}

// The application-wide filter: the manager's, or the defaults before start-up made it.
SelectStruct const& ENTSEL_Filter();

// Records.
void InitDefaultInfo(SelectInfoStruct* info);
// A record with a fresh 10-slot id array; false when it cannot be allocated.
bool ENTSEL_NewRecord(SelectInfoStruct* info);
// Frees a record's id array.
void ENTSEL_FreeRecord(SelectInfoStruct* info);
void CopySelectRecord(SelectInfoStruct* from, SelectInfoStruct* to);
void FreeSelectListPtr(SelectInfoStruct* records, long n);
// Adds a picked id (with its point, parameters and kind) to a record; 0 when it cannot grow.
short ENTSEL_AddPId(SelectInfoStruct* hit, EntData* ent, long id, Pt3D point, double* params,
                    unsigned char kind);

// Masks.
void ENTSEL_SetMask(unsigned char* typeMask, short type, short op);

// The live entities of the current list that are selected or have selected sub-objects: their
// number (all), or 1 as soon as there is one.
long ENTSEL_GetFlagCount(short all);

// One count of the selection shared by everything that asks while the census lives: a menu
// update asks "what is selected?" of a dozen menus, and each would otherwise pass over every
// entity of the drawing. What selects or deselects while one lives tells it
// (ENTSEL_RecountCensus). Nested censuses share the outermost one.
class SelectionCensus {
public:
    SelectionCensus();
    ~SelectionCensus();
    SelectionCensus(const SelectionCensus&) = delete;
    SelectionCensus& operator=(const SelectionCensus&) = delete;

private:
    bool owner_ = false;
};
// While a census lives: the undeleted entities of the current list that are selected or have
// selected sub-objects, in list order (counted at the first call). Null when none lives.
std::vector<EntData*> const* ENTSEL_CensusSelected();
// Whether the census's entities may hold one of the given type: false only while a census lives
// and none of them is of it (true with none living, when nothing is known).
bool ENTSEL_CensusMayHold(int32_t type);
// How many times a census has walked the drawing since the program started.
long ENTSEL_CensusWalks();
// For a writer that selects or deselects while a census may live (a group's members following
// it): the census counts again at its next question.
void ENTSEL_RecountCensus();

// The selection module's services, installed by it. Box: left, bottom, right, top in view
// coordinates of the current view; a rectangle: left, top, right, bottom in window pixels.
struct EntSelectServices {
    void (*notifySelect)(unsigned op) = nullptr;
    long (*selectedSolidFaces)(EntData* ent, kvoList& out) = nullptr;
    short (*deepSelectIsCurrentTool)() = nullptr;
    void (*makePickBox)(short const* rect, double* box) = nullptr;
    void (*clickRect)(short x, short y, short* rect) = nullptr;
    void (*clickCandidates)(short x, short y, std::vector<EntData*>& out) = nullptr;
    void (*drawEnds)(EntData* ent, short mode) = nullptr;
    using PickTest = short (*)(EntData* ent, SelectStruct const& request, double* box,
                               SelectInfoStruct* hit);
    PickTest checkDefPtInBox = nullptr;
    PickTest checkDPtInBox = nullptr;
    PickTest checkPtSegInBox = nullptr;
    PickTest checkDPtSegInBox = nullptr;
    PickTest selectFacets = nullptr;
    short (*checkObjExtents)(SelectStruct const& request, EntData* ent, double* box,
                             SelectInfoStruct* hit) = nullptr;
    short (*projSelectPoint)(double* box, Pt3D normal, Pt3D planePoint, Pt3D* out) = nullptr;
};
inline EntSelectServices& ENTSEL_Services() {
    static EntSelectServices services;
    return services;
}

// Notification brackets: 1 opens, 2 closes (the outermost close broadcasts), 3 resets.
inline void ENTSEL_NotifySelect(unsigned op) {
    if (auto* f = ENTSEL_Services().notifySelect) f(op);
}
// The selected face ids of a solid (pointers into the records), and their number.
inline long ENTSEL_GetSelectedSolidFaces(EntData* ent, kvoList& out) {
    auto* f = ENTSEL_Services().selectedSolidFaces;
    return f ? f(ent, out) : 0;
}
inline short ENTSEL_DeepSelectIsCurrentTool() {
    auto* f = ENTSEL_Services().deepSelectIsCurrentTool;
    return f ? f() : 0;
}
// The pick box of a window rectangle in the current view.
inline void ENTSEL_MakePickBox(short const* rect, double* box) {
    if (auto* f = ENTSEL_Services().makePickBox) f(rect, box);
}
// The window rectangle a click at window point (x, y) picks with.
inline void ENTSEL_ClickRect(short x, short y, short* rect) {
    if (auto* f = ENTSEL_Services().clickRect) f(x, y, rect);
}
// The entities of the current list that a click at window point (x, y) may pick, in list order.
inline void ENTSEL_ClickCandidates(short x, short y, std::vector<EntData*>& out) {
    if (auto* f = ENTSEL_Services().clickCandidates) f(x, y, out);
}
// The selection handles of an entity in a draw mode.
inline void ENTSEL_DrawEnds(EntData* ent, short mode) {
    if (auto* f = ENTSEL_Services().drawEnds) f(ent, mode);
}

// Pick tests.
inline short ENTSEL_CheckDefPtInBox(EntData* ent, SelectStruct const& request, double* box,
                                    SelectInfoStruct* hit) {
    auto* f = ENTSEL_Services().checkDefPtInBox;
    return f ? f(ent, request, box, hit) : 0;
}
inline short ENTSEL_CheckDPtInBox(EntData* ent, SelectStruct const& request, double* box,
                                  SelectInfoStruct* hit) {
    auto* f = ENTSEL_Services().checkDPtInBox;
    return f ? f(ent, request, box, hit) : 0;
}
inline short ENTSEL_CheckPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                                    SelectInfoStruct* hit) {
    auto* f = ENTSEL_Services().checkPtSegInBox;
    return f ? f(ent, request, box, hit) : 0;
}
inline short ENTSEL_CheckDPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                                     SelectInfoStruct* hit) {
    auto* f = ENTSEL_Services().checkDPtSegInBox;
    return f ? f(ent, request, box, hit) : 0;
}
inline short ENTSEL_CheckObjExtents(SelectStruct const& request, EntData* ent, double* box,
                                    SelectInfoStruct* hit) {
    auto* f = ENTSEL_Services().checkObjExtents;
    return f ? f(request, ent, box, hit) : 0;
}
// The point of the plane (through planePoint, of the normal) under the box's centre; 0 when
// there is no current view.
inline short ENTSEL_ProjSelectPoint(double* box, Pt3D normal, Pt3D planePoint, Pt3D* out) {
    auto* f = ENTSEL_Services().projSelectPoint;
    return f ? f(box, normal, planePoint, out) : 0;
}
inline short ENTSEL_SelectFacets(EntData* ent, SelectStruct const& request, double* box,
                                 SelectInfoStruct* hit) {
    auto* f = ENTSEL_Services().selectFacets;
    return f ? f(ent, request, box, hit) : 0;
}
