#pragma once
// The view trackball: a small floating palette (window kind 9) that turns the current drawing's
// dynamic view by dragging a virtual ball, by the eight arrow zones of its button picture (one
// step or a spin), by dragging with an axis key held and through a pop-up of views. The View
// menu and the mouse wheel roll the view through TBALL_DynamicRoll.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/snap/smartcursor.h"

#include <string>

class ViewClass;

// The ball: (2x - 100)^2 + (2y - 105)^2 <= 9696 in window pixels.
bool TBALL_InBall(short x, short y);
// The zone of a picture point: 0 centre, 1 top, then clockwise to 8 top left.
short TBALL_WhichZone(short x, short y);

class kvoTrackBall {
public:
    // Reads the angle from the dialog settings and makes the window; without a free window slot
    // the trackball exists with no window.
    kvoTrackBall();
    // Saves the angle and closes the window.
    ~kvoTrackBall();
    kvoTrackBall(kvoTrackBall const&) = delete;
    kvoTrackBall& operator=(kvoTrackBall const&) = delete;

    // Redraws the palette, or with how non-zero only invalidates it.
    void Update(short how);
    // Window-local clicks.
    void MouseDown(short x, short y);
    void DoubleClick(short x, short y);
    // The zoom box: the display mode toggles between 1 and 2.
    void Zoom();
    void SetMode(short m);
    // One arrow-zone rotation: 0 spin by -angle, 2 spin by +angle, 3 one step of -angle, 4 one
    // step of +angle.
    void RotateModel(short how);
    // The free ball drag from the press at (x, y) until the release.
    void TrackMouseDown(short x, short y);
    // Axis-key rotation during a drag; 0 when no axis key is held.
    short DoKeyDown(char key, short& oldX, short newX, short& oldY, short newY);
    void UpdateAxis(short on);
    void DrawTrackBallPts(Pt3D* v, short n);
    void UpdateTBallPict(short window);
    // The drawing window showed a view (a view change, a drawing read, another window made
    // active): the palette is redrawn when that view's name or turn differs from what it shows.
    void ViewShown();
    // The name of the view the palette showed when it was last drawn.
    const std::string& ShownName() const { return m_shownName; }

    // The window slot (-1 without a window), then the fields of the palette.
    short window = -1;
    short displayMode = 1;  // 1 the ball with axes, 2 the button picture with arrow zones
    short spin = 0;         // 1: the arrow zones spin until a click
    double angle = 5;       // degrees per step
    short axis = 1;         // of the last arrow-zone rotation: 1 x, 2 y, 4 and 5 z
    short rotationMode = 2; // 1 about the model axes, 2 about the screen axes
    short originMode = 2;   // 1 about the stored origin, 2 about the centre of the objects
    Pt3D origin{0, 0, 0};   // inches
    long zonePicture = 6300;

private:
    void ViewsPopup(short x, short y);
    void DrawIcons();
    // The sign of the last axis-key step, kept across drags (0 before the first).
    short m_keySign = 0;
    // What the last drawing showed: the view's name, its viewing direction and up vector.
    std::string m_shownName;
    Pt3D m_shownNorm{0, 0, 0}, m_shownUp{0, 0, 0};
};

// The one trackball, made at start-up; null before and after.
extern kvoTrackBall* TrackBall;

// One step about a screen axis on the dynamic view: how 0 x by -angle, 1 x by +angle, 2 y by
// -angle, 3 y by +angle; other values do nothing. Answers 1.
short TBALL_DynamicRoll(short how);
// The stored origin; 1 when the origin mode is 1, 0 when there is no trackball.
short TBALL_GetModelOrigin(Pt3D* origin);
// One rotation of view (null: the dynamic view) about axis 1 x, 2 y, 3 to 5 z through origin:
// mode 1 about the model axes by -angle, 2 about the screen axes by +angle; then a repaint.
void RotateAboutAxis(ViewClass* view, short mode, double angle, short axis, Pt3D origin);
void MakeViewXForm(ViewClass* view, short axis, Pt3D origin, double angle);
// Turns the dynamic view step by step until a click or a new tool.
void SpinAboutAxis(short mode, double angle, short axis, Pt3D origin);
// A window point on the unit sphere of the ball (y grows downwards); outside the ball the point
// on the rim.
void PointOnUnitSphere(Point2Struct p, Point2Struct centre, long radius, Pt3D* out);
