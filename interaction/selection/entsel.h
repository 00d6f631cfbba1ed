#pragma once
// The selection manager: what is selected in the current drawing, the rules by which objects
// may be picked, the pick tests the entity classes build their EntSelect from, the interactive
// selection loops and the select tool.

#include "foundation/geometry/pt3d.h"
#include "model/entities/entselect.h"

#include <cstdint>
#include <string>
#include <vector>

class EntData;
class kvoList;
class PopUpClass;

// The manager; what the entity model asks of it is EntSelection (count, records, selectActive
// and filter are fields of that base).
class SelectClass : public EntSelection {
public:
    SelectClass();
    ~SelectClass() override;
    SelectClass(SelectClass const&) = delete;
    SelectClass& operator=(SelectClass const&) = delete;

    void SetSelectablePts(short on) { selectablePts = on; }
    short SelectablePts() const { return selectablePts; }

    void RemoveFromSelectList(EntData* ent, short notify) override;
    void SelectOne(EntData* ent, short deselectFirst, unsigned char mark, short notify) override;
    void SelectAll(short source, short classFilter) override;
    void SelectLast();
    void DeSelect(short notify) override;
    void DeSelectOne(EntData* ent, short force, short removeFromList, short notify) override;

    // The interactive loop: waits for clicks and marquees until countWanted records are new.
    short GetSelect(SelectStruct& request, short unused, bool eventMode2) override;
    // One pick for a window rectangle (left, top, right, bottom in window pixels).
    short GetSelect(SelectStruct& request, short* rect, short single, short pickMode,
                    std::vector<EntData*>* pickList, std::string title) override;
    // Lists the objects under a pick rectangle, latest in the list first, selecting nothing.
    short GetSelect(SelectStruct const& request, short* rect, kvoList* out);
    // Shift-extend inside another tool.
    void ShiftSelect();
    // Orders the curves nearest to one picked point into the list.
    short GetClosestSelect(SelectStruct const& request, short unused);
    short ChainSelect();

    // The live selected entities of the current list (whatever set their selected byte), and
    // the first of them in list order (null when none): what the editing commands act on.
    long Count() const override;
    EntData* First() const override;

    int32_t capacity = 0;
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
inline int32_t lastExtendID = -2, lastShiftID = -2, lastClosestID = -2;
inline short gAbort = 0, gCAbort = 0;
inline PopUpClass* select_popup = nullptr;

// Creates gSelect once (the main program at start-up; tests through their fixtures) and
// lets Escape in the quick bar deselect everything; installs the services.
void ENTSEL_Startup();
// Installs ENTSEL_current and the services of model/entities/entselect.h: the shell
// first thing at start, ENTSEL_Startup, and the tests of picking that make no manager.
void ENTSEL_InstallServices();
// Frees gSelect->
void ENTSEL_Shutdown();

// Masks.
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
void ENTSel_MakeQList(SelectStruct* request, short fromRecords, kvoList* out);
short ENTSEL_CurvesArePreselected(short allowText, kvoList* out);

// Counts the broadcasts (tests read it).
inline long ENTSEL_broadcastCount = 0;

// The services of entselect.h, as the module implements them (reach them by their ENTSEL_
// names). Box: left, bottom, right, top in view coordinates of the current view.
namespace entsel {
void NotifySelect(unsigned op);
long GetSelectedSolidFaces(EntData* ent, kvoList& out);
short DeepSelectIsCurrentTool();
short CheckDefPtInBox(EntData* ent, SelectStruct const& request, double* box,
                      SelectInfoStruct* hit);
short CheckDPtInBox(EntData* ent, SelectStruct const& request, double* box, SelectInfoStruct* hit);
short CheckPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                      SelectInfoStruct* hit);
short CheckDPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                       SelectInfoStruct* hit);
short CheckObjExtents(SelectStruct const& request, EntData* ent, double* box,
                      SelectInfoStruct* hit);
short SelectFacets(EntData* ent, SelectStruct const& request, double* box, SelectInfoStruct* hit);
// The pick box of a window rectangle (left, top, right, bottom) in the current view.
void MakePickBox(short const* rect, double* box);
// The window rectangle a click at window point (x, y) picks with: the square of the selection
// preferences' "PickBoxSize" pixels centred on the click, as a click's area is.
void ClickRect(short x, short y, short* rect);
// The entities of the current list that a click at window point (x, y) may pick, in list order:
// the few near the point, from the snap search's index, rather than the whole list.
void ClickCandidates(short x, short y, std::vector<EntData*>& out);
void DrawEnds(EntData* ent, short mode);
void HoldHandles(bool hold);
short ProjSelectPoint(double* box, Pt3D normal, Pt3D planePoint, Pt3D* out);
} // namespace entsel

// Pick tests of the module's own.
short ENTSEL_SegInBox(Pt3D const& a, Pt3D const& b, double* box, double& t);
short CheckDPtSegInBox(EntData* ent, SelectStruct const& request, double* box,
                       SelectInfoStruct* hit);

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
void DoOnePoint(Pt3D point, short mode);
