#pragma once
// The current view: the least form the geometry code needs until the views subsystem replaces
// it. A view maps model coordinates to view coordinates by its matrix and carries the number
// of the standard view it was made from (its subtype: 1 right, 2 front, 3 top, 4 left, 5 back,
// 6 bottom, 7 isometric, ...). Its limits (the visible rectangle in view coordinates) are shown
// in its window rectangle (pixels, y growing downwards).

#include "modeling/math/matrix4.h"
#include "modeling/math/pt3d.h"

class PictClass;

// Perspective is not part of this form: ModToView is the plain homogeneous transform.
class ViewClass {
public:
    ViewClass() = default;

    // Transforms n points in place from model to view coordinates (homogeneous transform by
    // the view matrix). The third argument is not read.
    void ModToView(long n, Pt3D* pts, unsigned char unused) const;
    // The inverse of ModToView for one point (the point itself when the matrix is singular).
    void ViewToMod(double x, double y, double z, double* mx, double* my, double* mz) const;

    // View coordinates, model coordinates and window pixels; the limits are mapped onto the
    // window rectangle, y upwards in the view and downwards in the window. Pixels are rounded
    // and kept within the 16-bit range.
    void ViewToWin(double x, double y, double z, short* wx, short* wy) const;
    void ModToWin(double x, double y, double z, short* wx, short* wy) const;
    void WinToMod(short wx, short wy, double* x, double* y, double* z) const;

    // The view command dispatcher. In this form no command changes the view; the call is only
    // counted (a repaint request).
    void Change(short code);
    long ChangeCount() const { return changeCount_; }
    // Repaints the view in a render mode. LEAST FORM: the call is only counted.
    short Repaint(short renderMode, short, short, PictClass* picture) {
        (void)renderMode;
        (void)picture;
        ++repaintCount_;
        return 1;
    }
    long RepaintCount() const { return repaintCount_; }

    // With 255 the stored subtype; otherwise s when the subtype equals s, else 0.
    unsigned char IsSubType(unsigned char s) const;
    void SetSubType(unsigned char s) { subType_ = s; }

    // LEAST FORM of the view navigation until it is built: the view does not move.
    // Scrolls by a step, page, absolute or query code; returns the code.
    double Scroll(short vertical, double code) {
        (void)vertical;
        return code;
    }
    // Zooms by a factor or to a scale.
    short Scale(short mode, double value) {
        (void)mode;
        (void)value;
        return 1;
    }
    // Zooms by factor about a pixel (-1: the last cursor position).
    short ZoomCursor(short wx, short wy, double factor) {
        (void)wx;
        (void)wy;
        (void)factor;
        return 1;
    }

    Matrix4 const& ViewMatrix() const { return matrix_; }
    void SetViewMatrix(Matrix4 const& m) { matrix_ = m; }

    // The visible rectangle in view coordinates: minimum x, minimum y, maximum x, maximum y.
    double limits[4] = {0, 0, 400, 400};
    // The window rectangle in pixels: left, top, right, bottom.
    short winRect[4] = {0, 0, 400, 400};
    // The two corners of the model window; their x difference is the window width in model
    // units.
    Pt3D modelWindow[2] = {Pt3D(0, 0, 0), Pt3D(400, 400, 0)};
    // Non-zero for the drawing view's own view.
    short isAuxView = 0;
    // The viewing direction (model coordinates, toward the viewer) and two depth values whose
    // difference is the depth range.
    Pt3D viewDirection{0, 0, 1};
    double depth[2] = {-100, 100};

    void SetWinLimits(short left, short top, short right, short bottom);

private:
    Matrix4 matrix_;
    unsigned char subType_ = 0;
    long changeCount_ = 0;
    long repaintCount_ = 0;
};

// The current view of the active drawing and the drawing's main view; null with no drawing.
extern ViewClass* curview;
extern ViewClass* curDrawView;

// LEAST FORM of the view selection, until the views subsystem keeps a list of views: a drawing
// has its one view, and making the view of a standard view number current (mode 1) turns the
// drawing's view into that standard view.
inline void VIEW_SetCurview(short mode, long number, const char* name) {
    (void)name;
    if (mode != 1 || !curDrawView) return;
    curDrawView->SetSubType(static_cast<unsigned char>(number));
    curview = curDrawView;
}
// Refresh the perspective tool and the view menu after the current view changed.
inline void VIEWUIO_UpdatePerspectiveTool() {}
inline void VIEW_UpdateMenu() {}
