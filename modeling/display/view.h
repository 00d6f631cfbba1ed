#pragma once
// The current view: the least form the geometry code needs until the views subsystem replaces
// it. A view maps model coordinates to view coordinates by its matrix and carries the number
// of the standard view it was made from (its subtype: 1 right, 2 front, 3 top, 4 left, 5 back,
// 6 bottom, 7 isometric, ...).

#include "modeling/math/matrix4.h"
#include "modeling/math/pt3d.h"

// Perspective is not part of this form: ModToView is the plain homogeneous transform.
class ViewClass {
public:
    ViewClass() = default;

    // Transforms n points in place from model to view coordinates (homogeneous transform by
    // the view matrix). The third argument is not read.
    void ModToView(long n, Pt3D* pts, unsigned char unused) const;

    // With 255 the stored subtype; otherwise s when the subtype equals s, else 0.
    unsigned char IsSubType(unsigned char s) const;
    void SetSubType(unsigned char s) { subType_ = s; }

    Matrix4 const& ViewMatrix() const { return matrix_; }
    void SetViewMatrix(Matrix4 const& m) { matrix_ = m; }

private:
    Matrix4 matrix_;
    unsigned char subType_ = 0;
};

// The current view of the active drawing and the drawing's main view; null with no drawing.
extern ViewClass* curview;
extern ViewClass* curDrawView;
