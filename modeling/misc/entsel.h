#pragma once
// The selection manager: what is selected in the current drawing, the rules by which objects
// may be picked, the pick tests the entity classes build their EntSelect from, the interactive
// selection loops and the select tool.

#include "modeling/math/pt3d.h"

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class kvoList;
class PopUpClass;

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

// The selection request every selecting tool fills, usually from a copy of gSelect->filter.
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

class SelectClass {
public:
    SelectClass();
    ~SelectClass();
    SelectClass(SelectClass const&) = delete;
    SelectClass& operator=(SelectClass const&) = delete;

    void SetSelectablePts(short on) { selectablePts = on; }
    short SelectablePts() const { return selectablePts; }

    void RemoveFromSelectList(EntData* ent, short notify);
    void SelectOne(EntData* ent, short deselectFirst, unsigned char mark, short notify);
    void SelectAll(short source, short classFilter);
    void SelectLast();
    void DeSelect(short notify);
    void DeSelectOne(EntData* ent, short force, short removeFromList, short notify);

    // The interactive loop: waits for clicks and marquees until countWanted records are new.
    short GetSelect(SelectStruct& request, short unused, bool eventMode2);
    // One pick for a window rectangle (left, top, right, bottom in window pixels).
    short GetSelect(SelectStruct& request, short* rect, short single, short pickMode,
                    std::vector<EntData*>* pickList, std::string title);
    // Lists the objects under a pick rectangle, latest in the list first, selecting nothing.
    short GetSelect(SelectStruct const& request, short* rect, kvoList* out);
    // Shift-extend inside another tool.
    void ShiftSelect();
    // Orders the curves nearest to one picked point into the list.
    short GetClosestSelect(SelectStruct const& request, short unused);
    short ChainSelect();

    // The live selected entities of the current list (whatever set their selected byte), and
    // the first of them in list order (null when none): what the editing commands act on.
    long Count() const;
    EntData* First() const;

    int32_t capacity = 0;
    int32_t count = 0;
    short selectActive = 1;
    SelectStruct filter;
    SelectInfoStruct* records = nullptr;
    SelectInfoStruct* candidates = nullptr;
    short candidateCount = 0;
    short pickDialogShown = 0;
    short featureFacesSelected = 0;
    std::vector<int32_t> DEFeatureFaces;
    short selectablePts = 1;
};

inline SelectClass* gSelect = nullptr;
inline SelectInfoStruct* oneSelect = nullptr;
extern SelectStruct LastSelect;
inline int32_t NotifyNestLevel = 0;
inline short ShiftKeyHit = 0;
inline char SavePrompt[256] = {};
inline int32_t lastExtendID = -2, lastShiftID = -2, lastClosestID = -2, lastOptionID = -2;
inline short gAbort = 0, gCAbort = 0;
inline PopUpClass* select_popup = nullptr;

// The application-wide filter: gSelect's, or the defaults before start-up made it.
SelectStruct const& ENTSEL_Filter();

// Creates gSelect once (the main program at start-up; tests through their fixtures) and
// lets Escape in the quick bar deselect everything.
void ENTSEL_Startup();
// Frees gSelect->
void ENTSEL_Shutdown();

// Records.
void InitDefaultInfo(SelectInfoStruct* info);
// A record with a fresh 10-slot id array; false when it cannot be allocated.
bool ENTSEL_NewRecord(SelectInfoStruct* info);
// Frees a record's id array.
void ENTSEL_FreeRecord(SelectInfoStruct* info);
void CopySelectRecord(SelectInfoStruct* from, SelectInfoStruct* to);
void FreeSelectListPtr(SelectInfoStruct* records, long n);

// Masks.
void ENTSEL_SetMask(unsigned char* typeMask, short type, short op);
short ENTSEL_CheckMask(EntData const* ent, SelectStruct const& request, short ignoreLock);

// The list.
short entsel_AddSelect(SelectInfoStruct* hit, unsigned char mark, short allowDuplicate);
short SEL_ExpandList();
// The reallocation the list's growth uses (SafeRealloc); tests put a failing one in its place.
inline long* (*ENTSEL_growRealloc)(long* block, long size, long tag) = nullptr;
short RemoveEntFrom_gSelect(EntData* ent, long id);
short TurnSelectOff(EntData* ent, long id);
short ENTSEL_AddSelectIds(EntData* ent, long n, long* ids, short redraw);
void HandleSelectOnOff(SelectStruct const& request, EntData* ent, SelectInfoStruct* hit,
                       short byWindow);
void ENTSel_UpdateArrayFromFlags();

// Queries.
long ENTSEL_GetFlagCount(short all);
void ENTSel_MakeQList(SelectStruct* request, short fromRecords, kvoList* out);
long ENTSEL_GetSelectedSolidFaces(EntData* ent, kvoList& out);
short ENTSEL_CurvesArePreselected(short allowText, kvoList* out);

// Notification brackets: 1 opens, 2 closes (the outermost close broadcasts), 3 resets.
void ENTSEL_NotifySelect(unsigned op);
// Counts the broadcasts (tests read it).
inline long ENTSEL_broadcastCount = 0;

// Pick tests (box: left, bottom, right, top in view coordinates of the current view).
short ENTSEL_AddPId(SelectInfoStruct* hit, EntData* ent, long id, Pt3D point, double* params,
                    unsigned char kind);
short ENTSEL_CheckDefPtInBox(EntData* ent, SelectStruct const& request, double* box,
                             SelectInfoStruct* hit);
short ENTSEL_CheckDPtInBox(EntData* ent, SelectStruct const& request, double* box,
                           SelectInfoStruct* hit);
short ENTSEL_SegInBox(Pt3D const& a, Pt3D const& b, double* box, double& t);
short ENTSEL_CheckPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                             SelectInfoStruct* hit);
short ENTSEL_CheckDPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                              SelectInfoStruct* hit);
short CheckDPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                       SelectInfoStruct* hit);
short ENTSEL_CheckObjExtents(SelectStruct const& request, EntData* ent, double* box,
                             SelectInfoStruct* hit);
short ENTSEL_SelectFacets(EntData* ent, SelectStruct const& request, double* box,
                          SelectInfoStruct* hit);
short ENTSEL_ProjSelectPoint(double* box, Pt3D normal, Pt3D planePoint, Pt3D* out);
// The pick box of a window rectangle (left, top, right, bottom) in the current view.
void ENTSEL_MakePickBox(short const* rect, double* box);
// The window rectangle a click at window point (x, y) picks with: the square of the selection
// preferences' "PickBoxSize" pixels centred on the click, as a click's area is.
void ENTSEL_ClickRect(short x, short y, short* rect);
// The entities of the current list that a click at window point (x, y) may pick, in list order:
// the few near the point, from the snap search's index, rather than the whole list.
void ENTSEL_ClickCandidates(short x, short y, std::vector<EntData*>& out);

// Interactive selection.
void SelectSingleObject(short* rect, double* box, SelectStruct const& request, short pickMode,
                        std::vector<EntData*>* pickList, std::string title);
void SelectMultipleObjects(double* box, SelectStruct const& request);
void SetSelectCursor(SelectStruct const& request);
void ENTSel_UpdateLastSelect(SelectStruct& request);
short CheckShiftKey(short c);
short ENTSEL_ExtendSelectOptions(short c);
short ENTSEL_AbortExtend(short c);
short ENTSEL_AbortClosest(short c);
short ENTSEL_ExpandPIdSelects();
short ENTSel_ExpandEdgeSelects(short unused, short kind);
short ExpandCurveList(kvoList* curves, long append, long index, long id);
// What the expansions need of classes above this module, installed by them: a group's members
// in order, and an entity's first (list 0) or second (1) list of edge curves, each curve
// carrying the id of the edge it shows in its source id. Without them nothing is listed.
inline void (*ENTSEL_groupMembers)(EntData* group, kvoList& out) = nullptr;
inline void (*ENTSEL_edgeCurves)(EntData* ent, int list, kvoList& out) = nullptr;

// The select tool and its palette.
void ENTSEL_menu();
void ENTSEL_uio();
short ENTSEL_DeepSelectIsCurrentTool();
void ENTSEL_DrawEnds(EntData* ent, short mode);
void DoOnePoint(Pt3D point, short mode);
