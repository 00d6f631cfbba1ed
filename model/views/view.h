#pragma once
// A view: the camera through which a drawing window shows the model, with the three mappings
// between model, view and window coordinates and the navigation that changes what it shows.
//
// Model coordinates are the drawing's space (inches); view coordinates are the camera frame (x
// right, y up, z towards the viewer, origin at the reference point; the visible view window is
// a rectangle of the z = 0 plane); window coordinates are 16-bit pixels, y downwards.
//
// What a view needs from the layers above it (the drawing's extents, the repaint of entities,
// the interactive tools, the screen resolution, the scroll bars) it reaches through the
// services those layers install (VIEW_SetServices), so the mappings stay usable everywhere.

#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"

#include <cstdint>

class PictClass;
class ViewClass;

inline constexpr int VIEW_NAME_SIZE = 256;
inline constexpr double VIEW_SCROLL_PAGE_SIZE = 0.1;
inline constexpr double VIEW_SCROLL_STEP_SIZE = 0.02;
inline constexpr double VIEW_SCROLL_TRACK = 1000;
// The width of a drawing window's scroll bars, outside the drawing area.
inline constexpr short VIEW_SCROLL_BAND = 15;

// The plain data of a view; other code copies it whole to save a view and put it back.
struct ViewStruct {
    char name[VIEW_NAME_SIZE] = {};
    Matrix4 viewMatrix;        // model to view
    Matrix4 viewMatrixInverse; // view to model
    short reserved1 = 1;
    short reserved2 = 0;
    Pt3D eyePt{0, 0, 0};
    Pt3D refPt{0, 0, 0};    // the origin of view coordinates
    Pt3D upPt{0, 0, 0};     // unit camera up
    Pt3D viewNorm{0, 0, 0}; // unit viewing direction, eye towards reference
    Pt3D viewMin{0, 0, -1000};
    Pt3D viewMax{1000, 1000, 1000};
    short SMinX = 0, SMaxX = 0, SMinY = 0, SMaxY = 0; // the pixel rectangle the window fills
    double xScale = 1.0, yScale = 1.0;                // pixels per view unit
    double depth = 0.0;
    // The previous-view ring: eight lower and upper corners.
    double oldViewMinX[8] = {}, oldViewMinY[8] = {},
           oldViewMinZ[8] = {-1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000};
    double oldViewMaxX[8] = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    double oldViewMaxY[8] = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    double oldViewMaxZ[8] = {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    double fitMinZ = -1.0, fitMaxZ = 1.0;
    double fieldOfView = 60.0;   // degrees
    double eyeDistance = -100.0; // sign: perspective on when > 0; magnitude: focal length
    short auxView = 0;           // 1 for a drawing view's own view
    unsigned char prevIndex = 0; // the ring slot written next
};

// What the layers above the views provide. Every member may stay null: the view then does
// without (72 dpi, an empty drawing, repaints only counted, no scroll bars or tools).
struct ViewServices {
    double (*screenDpi)() = nullptr;
    // Tells the entity layer that the window extents must be recomputed.
    void (*markChanged)() = nullptr;
    // The drawing's extents in view coordinates of curview: 2 all visible, 4 the selection.
    void (*extents)(short mode, Pt3D* min, Pt3D* max) = nullptr;
    // The body of ViewClass::Repaint.
    void (*repaint)(ViewClass* view, short mode, short setWindow, short status,
                    PictClass* picture) = nullptr;
    // The current drawing window's drawing rectangle; false without one.
    bool (*drawLimits)(short* left, short* top, short* right, short* bottom) = nullptr;
    // The smart cursor's last pixel in the drawing window; false while it has none (the
    // pointer left the drawing or never came).
    bool (*cursorPixel)(short* x, short* y) = nullptr;
    void (*setScrollValues)(short horizontal, short vertical) = nullptr;
    // The after-steps of a view command: bit 1 scroll bars, 2 status widgets, 4 title; and the
    // reset of the window's 2D clip.
    void (*afterCommand)(short what) = nullptr;
    // Commands of the dispatcher that run tools or dialogs (12, 13, 26, 28, 29, 51-54, 150),
    // and the standard or dynamic view changes of Rotate and Flip; 1 when handled.
    short (*command)(ViewClass* view, short command) = nullptr;
    // Asks for a number (the zoom ratio or scale); false when cancelled.
    bool (*askNumber)(short prompt, short label, double* value) = nullptr;
    // The home scale preference.
    double (*homeScale)() = nullptr;
    // Makes the opposite standard view current (Rotate and Flip of a standard view).
    void (*setStandardView)(short id) = nullptr;
    // The dynamic view that Rotate and Flip of other views turn.
    ViewClass* (*dynamicView)() = nullptr;
    // Spins the view until a click (a drawing file can ask for it when it is opened).
    void (*autoSpin)() = nullptr;
    // Unselects, for good, every selected entity that is displayed (before a picture of the
    // drawing is taken).
    void (*deselectShown)() = nullptr;
    // Grows a box in the view's coordinates by what is drawn besides the entities: the grid and
    // the axes at the model origin and at the work plane's origin, while they are shown.
    void (*decorationsExtents)(ViewClass* view, Pt3D* min, Pt3D* max) = nullptr;
};

void VIEW_SetServices(ViewServices const& services);
ViewServices const& VIEW_Services();

class ViewClass : public ViewStruct {
public:
    // A view with the defaults of ViewStruct, named by UI string 563.
    ViewClass();
    virtual ~ViewClass() = default;
    ViewClass(ViewClass const&) = default;
    ViewClass& operator=(ViewClass const&) = default;

    // ---- Perspective and focal length
    bool Perspective() const { return eyeDistance > 0; }
    ViewClass* Perspective(short on);
    double FocalLength();
    ViewClass* FocalLength(double f);

    // ---- Mappings
    void ModToView(long n, Pt3D* pts, unsigned char flag) const;
    void ViewToMod(double x, double y, double z, double* mx, double* my, double* mz) const;
    // Rounded and clamped (+-16000 on screen, +-32700 while printing); either output may be
    // null.
    void ViewToWin(double x, double y, double z, short* wx, short* wy) const;
    void ViewToWin(double x, double y, double z, double* wx, double* wy) const;
    void WinToView(short wx, short wy, double* x, double* y, double* z) const;
    void WinToView(double wx, double wy, double* x, double* y, double* z) const;
    void WinToView(int wx, int wy, double* x, double* y, double* z) const {
        WinToView(static_cast<double>(wx), static_cast<double>(wy), x, y, z);
    }
    // Clamped to the 16-bit range only.
    void ModToWin(Pt3D p, short* wx, short* wy) const;
    void ModToWin(double x, double y, double z, short* wx, short* wy) const;
    void ModToWin(double x, double y, double z, double* wx, double* wy) const;
    // The window point on the view plane; each output may be null.
    void WinToMod(short wx, short wy, double* mx, double* my, double* mz) const;
    void WinToMod(double wx, double wy, double* mx, double* my, double* mz) const;
    void WinToMod(int wx, int wy, double* mx, double* my, double* mz) const {
        WinToMod(static_cast<double>(wx), static_cast<double>(wy), mx, my, mz);
    }

    // Display scale in percent (0 for a window narrower than 1e-6 pixels).
    double GetScale() const;
    // The viewing angle in radians: across y, or the smaller of x and y.
    double ZoomFieldOfView(short smaller);

    // ---- Orientation
    // Look-at view. An up direction along the viewing direction (either sense) is replaced by
    // x, then y.
    void MakeView(Pt3D const& eye, Pt3D const& ref, Pt3D const& up);
    // A standard orientation (ids 1-8, 30-39) with the target at the origin; 0 and the view
    // kept for any other id, else 1.
    short MakeView(int viewId, short aero);
    // Sets both matrices (the inverse computed).
    void SetViewMatrix(Matrix4 const& m);
    Matrix4 const& ViewMatrix() const { return viewMatrix; }
    void SetWinLimits(short left, short top, short right, short bottom);
    // The window rectangle as left, top, right, bottom.
    void WinRect(short r[4]) const {
        r[0] = SMinX;
        r[1] = SMinY;
        r[2] = SMaxX;
        r[3] = SMaxY;
    }

    // ---- Navigation
    void UpdateExtents(Pt3D a, Pt3D b);
    void SetViewLimits(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax,
                       short margins);
    void ChangeSize();
    void Home(double scale);
    void Extents(short selected, short repaint);
    void Zoom(short mode, short x1, short y1, short x2, short y2);
    short ZoomCursor(short wx, short wy, double factor);
    short Scale(short mode, double value);
    double Scroll(short vertical, double code, int steps = 1);
    void UpdateScrollValues();
    void Rotate(short axis, Pt3D centre, double degrees);
    void Rotate();
    void Flip();
    void PreviousView(short repaint);
    void SetFieldOfView(double radians);
    short Change(short command);
    short Repaint(short mode, short setWindow, short status, PictClass* picture);

    // ---- Decorations (drawn with the display primitives: display/views/viewdecor.h)
    // The ten model points of the sun compass centred at a window point (-1: the default
    // place); the radius in model units.
    double GetCompassPoints(short wx, short wy, Pt3D* pts, Pt3D north = Pt3D(0, 1, 0),
                            Pt3D up = Pt3D(0, 0, 1));
    void DrawTriad(short, short, short) {}

    // ---- Identity
    // With 255 the stored subtype (the view id); otherwise s when the subtype equals s, else 0.
    unsigned char IsSubType(unsigned char s) const;
    void SetSubType(unsigned char s) { subType_ = s; }
    // Sets the name, cut to 255 characters.
    void SetName(const char* text);
    // Live: not deleted and shown.
    bool IsLive() const { return !deleted && shown; }
    bool deleted = false;
    bool shown = true;
    // The entity id of the view's record in the drawing file (0 until it is first written).
    int32_t entityId = 0;

    // How often Change and Repaint were called (for tests of the callers).
    long ChangeCount() const { return changeCount_; }
    long RepaintCount() const { return repaintCount_; }

private:
    // Repaint in the static render mode.
    void Repaint();
    unsigned char subType_ = 0;
    long changeCount_ = 0;
    long repaintCount_ = 0;
};

// The inverse perspective of a view point at its own depth, then to model coordinates.
Pt3D ViewPerpXform(ViewClass* view, Pt3D& p);
// Camera and depth range for 3D display (the drawing's box grown by the view's margins, in
// view coordinates, comes from the extents service).
void VIEW_GetEyePtAndLimits(ViewClass* v, Pt3D& eye, Pt3D& target, double& nearD, double& farD,
                            double unused, short perspective);

// The drawing's extents from the extents service (mode 2 all visible, 4 the selection). While a
// ViewMoveScope is open a parallel view's extents are taken once per mode and view matrix: a
// command that only moves the view asks for them in its repaint and again for its scroll bars,
// and view coordinates follow the matrix alone.
void VIEW_DrawingExtents(short mode, Pt3D* lo, Pt3D* hi);
// Open while a command moves the view and changes nothing else; scopes nest. Inside, the window
// extents the extents service brought up to date are not marked stale again while the drawing
// view stays as it was then.
class ViewMoveScope {
public:
    ViewMoveScope();
    ~ViewMoveScope();
    ViewMoveScope(const ViewMoveScope&) = delete;
    ViewMoveScope& operator=(const ViewMoveScope&) = delete;
};
// Whether a mark of the window extents as stale is needed: always outside a move scope.
bool VIEW_MoveMarkNeeded();

// The scroll thumbs after an edit of the drawing: set at once from the drawing's extents, and
// once more at the end of the current drawing view's next repaint, which shows what the edit
// brought along after its close (dimensions regenerated with the lines they measure).
void VIEW_ThumbsFollowEdit();
void VIEW_ThumbsAfterRepaint(ViewClass const* view);

// The current view (for drawing and picking) and the drawing window's own view; null with no
// drawing.
extern ViewClass* curview;
extern ViewClass* curDrawView;

// Gives the platform's event poll the wheel on the current drawing view (SYS_viewWheelHook):
// Shift scrolls by 202, the wheel away zooms in by 0.8, toward zooms out by 1.25 at the pointer.
void VIEW_InstallWheelHook();

// The last ratio or scale typed by the user.
extern double ratio;
