#include "modeling/display/view.h"

#include "modeling/math/mat.h"

ViewClass* curview = nullptr;
ViewClass* curDrawView = nullptr;

void ViewClass::ModToView(long n, Pt3D* pts, unsigned char) const {
    Mat_MultPtsW(n, pts, matrix_);
}

unsigned char ViewClass::IsSubType(unsigned char s) const {
    if (s == 255) return subType_;
    return subType_ == s ? s : 0;
}
