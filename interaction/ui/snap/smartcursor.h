#pragma once
// The snap engine: the smart cursor's state and switches, every entity's snap-point cache, the
// cursor snap search, the alignment guides and the exclusive-or feedback, reached through the
// one global SmartCursor (made by the drafting-assistant preferences at start-up).

#include "foundation/geometry/pt3d.h"
#include "model/entities/entsnap.h"

#include <memory>
#include <string>
#include <vector>

class EntData;
class LineClass;
struct SelectInfoStruct;

// Snap kinds: they index the switch sets, tag the groups of a snap-point cache and name the
// kind of the current snap result.
enum SnapKind : short {
    SNAP_NONE = 0,
    SNAP_MIDPOINT = 1,
    SNAP_ENDPOINT = 2,
    SNAP_ONENTITY = 3,
    SNAP_INTERSECTION = 4,
    SNAP_FACE = 5,
    SNAP_TEXTONLY = 6,
    SNAP_INPUTPOINT = 7,
    SNAP_CENTER = 8,
    SNAP_GRID = 9,
    SNAP_QUADRANT = 10,
    SNAP_TANGENT = 11,
    SNAP_PERPENDICULAR = 12,
    SNAP_DEFPOINT = 13,
    SNAP_PERCENT = 14,
    SNAP_CIRCLEMARKER = 15,
    SNAP_ALIGNMENT = 18,
    SNAP_ORIGIN = 19,
    SNAP_FACEEDGE = 20,
    SNAP_UNUSED21 = 21,
    SNAP_BOXHANDLE = 22,
};
inline constexpr int kSnapKinds = 23;

// How a line tool attaches a line's end. These share small numbers with the snap kinds above
// (20 to 22) but are a different thing: a line end's attachment is never a snap kind.
enum LineEndAttach : short {
    LINEEND_FREE = 20,
    LINEEND_TANGENT = 21,
    LINEEND_PERPENDICULAR = 22,
};

// Text kinds of alignment guides (beside the snap kinds in the guide records).
inline constexpr short kGuideNormalAxis = 123;
inline constexpr short kGuideTangent = 124;
inline constexpr short kGuidePerpendicular = 125;
inline constexpr short kGuideAngle = 126;

// One snap result, copied by value.
struct snapData_tag {
    double u = 0, v = 0;
    Pt3D point{0, 0, 0};
    Pt3D normal{0, 0, 0};
    short winX = -1, winY = -1;
    short cursorX = 0, cursorY = 0;
    short kind = 0;
    long faceId = 0;
    short faceFlag = 0;
};

// The alignment state: the angle lists, the perpendicular/tangent set-up and the guide
// segments found by the last search.
class AlignData {
public:
    short alignAngleCount = 2;
    short creationAngleCount = 2;
    short perpTanActive = 0;
    double creationAngles[10] = {45, -45};
    double alignAngles[10] = {0, 90};
    Pt3D perpBase{0, 0, 0}, perpDir1Pt{0, 0, 0}, perpDir2Pt{0, 0, 0};
    short segCount = 0;
    Pt3D segStart[10], segEnd[10];
    double segAngle[10] = {};
    short segKind[10] = {};
    short segIntersect = 0;
};

// The guides on the screen, kept to erase them by drawing them again.
class EraseAlignData {
public:
    short count = 0;
    Pt3D start[10], end[10];
    short kind[10] = {};
    double angle[10] = {};
    short intersect = 0;
};

// The candidate guides of one alignment search.
class tmpData {
public:
    short count = 0;
    short kind[5] = {};
    double dist[5] = {};
    double angle[5] = {};
    Pt3D start[5], end[5];
    Pt3D cursorPt;
};

// The engine; what the entity model asks of it is EntSnapEngine (entFilter, showGlyph and
// bboxDragStart are fields of that base).
class SCData : public EntSnapEngine {
public:
    SCData();
    ~SCData() override;
    SCData(SCData const&) = delete;
    SCData& operator=(SCData const&) = delete;

    // ---- Switches and levels
    void EnableSnaps(short level, short on) override;
    short SnapsEnabled(short level) const override;
    void DisableSnaps(short level);
    void ToggleSnaps(short level);
    short SetFilterOption(short id, short on, short refresh) override;
    short GetFilterOption(short id) const;
    void ToggleFilterOption(short id);
    // 0 and nothing changed for an id other than 0 to 22, -1 to -22 and -100; else 1.
    short SetMaskOnOnly(short id, short refresh);
    void UpdateInternalMasks() override;
    void pushFilterSettings() override;
    void popFilterSettings() override;
    short ProjectToWorkPlane(short v);
    short WorkPlaneOnly(short v);
    void SetPreviousPoint(Pt3D const& p, short valid);
    void AssignInputPts(Pt3D* pts, long n);
    Pt3D GetCurSnap() const override { return cur.point; }
    short GetCurSnapType() const { return cur.kind; }
    EntData* GetSnapEntity() const override { return snapEntity; }
    EntData* GetSnapCurve() const { return snapCurve; }
    short GetFaceAxis(Pt3D* axes) const;
    void UpdateFile() override;
    static void ClearOldLocations();

    // ---- Snap-point cache
    static SCObjectData* GetSCData(EntData* e, short reset);
    static Pt3D* GetSCPoints(SCObjectData* rec, short kind, Pt3D* pts, long* n);
    void UpdateEntity(EntData* e) override;
    void FillCache(EntData* e) override;

    // ---- Search
    void CheckCursorSnaps(short* x, short* y, short buttons, char key);
    short PointInRegion(short x, short y, Pt3D const& p) const;
    short WorkPlaneOnlyCheck(EntData const* e) const;
    short FindHardSnaps(short x, short y, Pt3D* kindPts, short* foundKinds, long* bestDist);
    short CheckPoint(short x, short y, EntData* e, short* foundKinds, Pt3D* kindPts,
                     long* bestDist);
    short FindProjectedSnaps(short x, short y, Pt3D* kindPts, short* foundKinds, long* bestDist);
    short CheckCrvProjection(short x, short y, EntData* e, short* foundKinds, Pt3D* kindPts,
                             long* bestDist, EntData** hit);
    short CheckPolygonProjection(short x, short y, EntData* e, short* foundKinds, Pt3D* kindPts);
    short CheckInputPts(short x, short y, short* foundKinds, Pt3D* kindPts, long* bestDist);
    short CheckIntersections(short x, short y, short* foundKinds, Pt3D* kindPts, long* bestDist);
    short FindFaceSnaps(short x, short y, Pt3D* kindPts, short* foundKinds, long* bestDist);
    short CheckFaceProjection(short x, short y, EntData* e);

    // ---- Alignment guides
    short AddWakeUpPoint(Pt3D const& p, EntData* e = nullptr);
    short AddEntAlignments(EntData* e) override;
    short AddCircleWakeUps(Pt3D const& centre);
    short AddPerpTangents(Pt3D const& base, Pt3D const& d1, Pt3D const& d2) override;
    short AddPerpTangents();
    short CheckAlignments(short x, short y, long* best);

    // ---- Feedback
    void Draw(short mode);
    void InitCursor(short mode) override;
    void DrawOneMessage(Pt3D const& p, short kind);
    // Erases the mark and guides that follow the pointer, for a pointer that left the drawing;
    // the tool's input points stay for when it comes back.
    void HideFeedback();
    bool FeedbackShown() const { return drawn.winX != -1 || alignErase.count > 0; }

    // Fields, in order.
    unsigned char userMask[kSnapKinds];
    unsigned char savedMask[kSnapKinds];
    unsigned char workMask[kSnapKinds];
    AlignData align;
    EraseAlignData alignErase;
    short wakeCount = 0;
    Pt3D wakePts[10];
    short circleWakeCount = 0;
    Pt3D circleWakePts[10];
    unsigned char toolSnapsOn = 1;
    unsigned char userSnapsOn = 1;
    snapData_tag cur;
    snapData_tag drawn;
    snapData_tag faceHit;
    double percentStep = 0;
    Pt3D inputPts[15];
    long inputCount = 0;
    EntData* snapEntity = nullptr;
    EntData* prevSnapEntity = nullptr;
    EntData* snapCurve = nullptr;
    EntData* snapCurve2 = nullptr;
    std::unique_ptr<SelectInfoStruct> pickInfo;
    long pickIds[25];
    long pickIdCount = 0;
    unsigned char pickRadius = 12;
    unsigned char acceptInputPts = 1;
    unsigned char prevPtValid = 0;
    Pt3D prevPt;
    LineClass* guideLine = nullptr;
    short projectToWorkPlane = 0;
    short workPlaneOnly = 0;
    short wakeUpsOn = 1;

    static std::vector<std::vector<short>> filterSettingsStack;

private:
    void Reset();
    // Whether the glyph of drawn is on the screen: the erase takes away what was drawn, whatever
    // showGlyph says by then.
    short m_glyphDrawn = 0;
    // The mark a reset took away (winX -1 for none): a tool that starts over resets the cursor
    // while the pointer rests, and the search at an unchanged position does not run again, so
    // the mark is drawn again from it.
    snapData_tag m_resetMark;
};

// A window position.
struct Point2Struct {
    short x = 0, y = 0;
};

// Free functions of the search.
short CloserToEye(Pt3D const& a, Pt3D const& b);
short CheckGroupHideFlag(EntData const& e);
short CheckPrevPoint(EntData* e, Pt3D p, Point2Struct cursor);
short GetPerp(EntData* e, Pt3D* from, Pt3D* out);
short CheckAngles(Point2Struct cursor, double* angles, short n, Pt3D const& base, Pt3D* p,
                  double* angle);
short AddTmpAlignments(Pt3D const& start, Pt3D const& end, double angle, short kind, tmpData* list);
void ProjectSnapToLine(Pt3D* out, Pt3D const& a, Pt3D const& b, Pt3D const& p);

// The one snap engine; null until the drafting-assistant preferences make it.
extern SCData* SmartCursor;

// Rebuilds the snap points of every stand-alone, live entity of the current list.
void SC_UpdatePercentChange();
// The per-member step of a group's rebuild: rebuilds a member that is held by another; 1.
short group_UpdateChild(EntData* member, void*);
// Appends the percent points of a curve at every step of its length (one group, kind 14).
void AddOnPercent(SCObjectData* rec, EntData* e, double step);
// One dotted alignment guide between two model points in the current view; extend runs it
// across the window.
void SC_DrawAlignment(Pt3D a, Pt3D b, short extend, short penMode);
// Lets the entity model reach whichever engine is the global one (none until one is made) and
// draw alignment guides (entsnap.h): the shell at start, and every engine as it is made.
void SC_InstallEntityHooks();
// One snap glyph at a model point in the active drawing window (exclusive-or).
void SC_DrawGlyph(Pt3D const& p, short kind);
// The text shown beside a snap of the kind (a guide kind with its angle); empty for none.
std::string SC_SnapText(short kind, double angle);
// The glyph table: records of 10 bytes (hot spot x, hot spot y, eight rows).
extern const unsigned char gPatsX[];
extern const unsigned char* gPats;
