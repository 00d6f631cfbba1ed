// The per-kind rows of the curve-measuring dimensions, by subtype.
#include "model/dimensions/ndimkinds.h"

#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimballoon.h"
#include "model/dimensions/ndimcentre.h"
#include "model/dimensions/ndimgdt.h"
#include "model/dimensions/ndimlength.h"
#include "model/dimensions/ndimradial.h"
#include "model/dimensions/ndimsection.h"

#include "model/annotations/text.h"

// Picks the function table of a dimension's kind from its subtype, by single values or by a test
// for a family of subtypes, and gives null when none matches, so a caller must test the result.
// The other function moves a whole dimension by a matrix for the kinds that need it.
DimenKindOps const* DIMEN_KindOps(unsigned char subtype) {
    if (DIMEN_IsRadialKind(subtype)) return &RadialDimen::kOps;
    if (subtype == kDimSubAngular) return &AngularDimen::kOps;
    if (subtype == kDimSubCentreMark) return &CenterMark::kOps;
    if (subtype == kDimSubDetail) return &DetailDimen::kOps;
    if (DIMEN_IsBalloonKind(subtype)) return &BalloonDim::kOps;
    if (subtype == kDimSubLength) return &LengthDimen::kOps;
    if (subtype == kDimSubGDT) return &GDTDim::kOps;
    if (DIMEN_IsSectionKind(subtype)) return &SectionDimen::kOps;
    return nullptr;
}

// Nothing is regenerated here; LengthModify, for one, calls Regen afterwards.
void DIMEN_TransformWhole(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    if (d.m_pts && d.NumDefPts > 0) MAT_MultPts(d.NumDefPts, d.m_pts, m);
    Pt3D axes[3] = {d.dimData.zAxis, d.dimData.xAxis, d.dimData.yAxis};
    // Axes are directions and go through the normals' routine, apart from the points. They are
    // written back in the order they were packed: z, x, y.
    MAT_MultNormals(3, axes, m);
    d.dimData.zAxis = axes[0], d.dimData.xAxis = axes[1], d.dimData.yAxis = axes[2];
    for (TextClass* text : d.dimData.textPtr)
        if (text) text->Modify(mode, m, pick);
}
