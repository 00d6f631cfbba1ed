#pragma once
// The tool event wait and the point accumulator: every interactive tool waits for input through
// EVT_GetMouse and collects its points with EVT_DAClass or EVT_GetModelPts; the wait lets the
// quick bar, the prompt line, the shortcuts, the palettes and the snap engine take their share of
// each event and hands the tool what is left.
//
// Keys as the tools see them: 126 none, 5 Escape, 7 Return or Enter, 8 Delete, 9 Tab, 13 ends
// the wait like a click, 27 ends the tool like Escape, 99 the work-plane key c, 128-131 the
// arrows. Button states: 0 none, 1 down from press to release, 3 a secondary-button press.

#include "foundation/geometry/pt3d.h"

class CurveClass;
class EntData;
class EVT_DAClass;

// ---- Process-wide state of the wait
extern short dblClick;                // a double click or the right button ended point input
extern short gDidRepaint;             // the drawing window was repainted (the preview redraws)
extern short gIgnoreRightButton;      // while set the right-click menu is not offered
extern short gUseCustomTool;          // while set the right-click menu is not offered
extern short disableSmartPopup;       // re-entrancy guard of the navigation shortcuts and the menu
extern short evt_CurrentLanrekCursor; // the running tool's cursor, 38 at start
extern short evt_CursorId;            // the cursor shown over the drawing window
extern short evt_LastClickX, evt_LastClickY; // the last press in the drawing window
extern unsigned char evt_ViewShortcutsOn;    // tools that take the Option key clear it

// The entity model and the display wait for the tools' input, collect points and areas through
// these (toolWaitHooks, foundation/base/toolwait.h): the shell installs them at start.
void EVT_InstallToolWait();

// ---- The wait
// One event for the tool (mode 1 waits for a press). x and y are local pixels of the window
// under the mouse, snapped in the drawing window; key may be null.
void EVT_GetMouse(short* x, short* y, char* key, short* button, short mode, short* window);
// Slot -1 clears the non-modifier key flags (1 space, 5 abort, 6 last character, 7 Return);
// another slot answers whether it is raised, clearing it unless it is a modifier (2 Option,
// 3 Shift, 4 Command).
short EVT_CheckKey(short slot);
// Modes 2, 3 and 10: the abort key; mode 1: the button, after its release; else 0.
short EVT_CheckAbort(short mode);
// The platform's button test (one event is consumed).
short EVT_ButtonHit();
// Kind 1 shows cursor (recorded unless window is -1), 2 the tool cursor, others the recorded
// cursor over the current drawing window and the arrow elsewhere.
void EVT_SetCursor(unsigned char kind, unsigned char cursor, short window);
void EVT_SetInputCursor();
// Ids 20 and 22 to 129 are tool cursors (1); any other id selects 38 (0).
short EVT_SetLanrekCursor(short id);
// The selection's double-click verb: 0 with nothing selected, else 1 with the Edit Object
// palette shown on it.
short EVT_DblClickVerify();
// The window double-click hook of point collection: sets dblClick.
short EVT_EndInput(long);
// The repaint hook of point collection: sets gDidRepaint.
short RepaintCompleted(short);
// A placeholder tool: says so on the prompt line and waits for the next tool.
void EVT_NotImplementedYet();
// A press in a window owned by a layer above the wait (the trackball), offered first; 1 when
// taken. Installed by that layer.
inline short (*EVT_pressElsewhereHook)(short window, short x, short y) = nullptr;
// A press in a system window other than the current drawing window, for the prompt bar, the
// window table's pop-ups and the palettes in that order; 1 when one took it.
short EVT_PressElsewhere(short x, short y, short window);
// The right-click menu: a secondary press, or a press with Control, in the current drawing
// window opens the context menu and is consumed (the button state becomes 0). Nothing while
// the menu is blocked (gIgnoreRightButton, gUseCustomTool, disableSmartPopup).
void CheckSmartPopup(short* x, short* y, short* button);
// The snap engine the waits track the pointer with; one with default settings when start-up has
// not made it (tools driven before the preferences are read).
class SCData;
SCData& EVT_Snap();

// ---- The point accumulator
using EVT_DragCB = short (*)(EVT_DAClass* acc, Pt3D pt, short code);

class EVT_DAClass {
public:
    EVT_DAClass();
    EVT_DAClass(short minPts, short maxPts);
    ~EVT_DAClass();
    EVT_DAClass(EVT_DAClass const&) = delete;
    EVT_DAClass& operator=(EVT_DAClass const&) = delete;

    short InitPts(short n);
    // Grows capacity (doubling) to at least index, at most maxPts; 0 when that fails, the old
    // buffer and capacity then kept.
    short ReallocatePoints(long index);
    short IncrementPtCount();
    Pt3D GetPts(long i);
    // Out of range: a scratch point, zero at every such call.
    Pt3D* RefPts(long i);
    Pt3D* AccessPts(long i);
    void SetPts(long i, Pt3D p);

    // Collects points: mode 1 up to minPts, 2 up to maxPts or a double click, 3 one point,
    // others up to maxPts. Answers dblClick.
    short GetModelPoints(short mode);
    // The same, then the points from index 3 on are flattened into the plane of the first three.
    short GetPlanarPoints(short mode);
    short GetUpDownPoint(short* dragged);
    short GetDownPoint();
    short GetDragPoint();
    short GetDig(Pt3D* out);
    short ProcessFaceOn(Pt3D*);
    short GetDragDrop(Pt3D* drop);

    short planeMode = 0;
    Pt3D planeNormal{0, 0, 1};
    long count = 0;
    short minPts = 1;
    short maxPts = 1;
    short capacity = 0;
    Pt3D* pts = nullptr;
    Pt3D downPt{0, 0, 0};
    short downWinX = -1, downWinY = -1;
    short downSnapKind = -1;
    CurveClass* downSnapCurve = nullptr;
    EntData* preview = nullptr;
    short replaceLast = 0;
    unsigned char showPts = 1;
    unsigned char rightButtonEnds = 0;
    EVT_DragCB dragCB = nullptr;
    long userData = 0;
    long faceOnId = -1;
    EntData* faceOnEnt = nullptr;
    unsigned char anySnapEntity = 1;

private:
    void Call(Pt3D const& p, short code);
    // Gives the highlighted face its own colour again and forgets it.
    void FaceOff();
    bool EndedByRightPress(short button) const;
    Pt3D m_scratch;
    short m_lastWinX = -32768, m_lastWinY = -32768;
    short m_digWinX = 0, m_digWinY = 0;
    short m_mode = 0;
    // While a point is dragged a dig also answers a pass where nothing came with the button
    // held, so that a drag moved fast and then held still is still recognised by its time.
    bool m_restingDigs = false;
    bool m_digRested = false;
};

// The point last entered through EVT_GetModelPts.
extern Pt3D lastSnap;

// Fills pts[start..] from clicks with snapping, grid and work-plane constraint; *n the number
// wanted (0 or less: no limit), on return the number in pts. Answers 1 when a point was added.
short EVT_GetModelPts(long* n, Pt3D* pts, short mode, short* button, short start,
                      short (*onPoint)(short));
// The same, then the collected points are moved into the plane through pts[0] with the work
// plane's normal.
short EVT_GetPtsInPlane(long* n, Pt3D* pts, short mode, short* button, short start,
                        short (*onPoint)(short));
// A window rectangle by dragging a marquee; a click gives a pick-box square and sets small.
short EVT_GetArea(short* left, short* top, short* right, short* bottom, short mode, short* small);

// ---- Drag and drop from the library palettes
short EVT_ActivateDragDrop(unsigned kind, EVT_DragCB callback, unsigned userData);
short HandleDragDrop();
void EVT_AbortDragDrop();
short EVT_GetDragDropMode();
