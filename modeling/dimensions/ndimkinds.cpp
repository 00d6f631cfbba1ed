// The per-kind rows of the curve-measuring dimensions, by subtype.
#include "modeling/dimensions/ndimkinds.h"

#include "modeling/dimensions/ndimangular.h"
#include "modeling/dimensions/ndimballoon.h"
#include "modeling/dimensions/ndimcentre.h"
#include "modeling/dimensions/ndimgdt.h"
#include "modeling/dimensions/ndimlength.h"
#include "modeling/dimensions/ndimradial.h"
#include "modeling/dimensions/ndimsection.h"

#include "modeling/cad_entities/misc/text.h"

// The result is null for a subtype that no test here accepts, so a caller must check it before
// reading the row.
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

// The hooks are built on the first call and shared from then on: a change made through the
// returned reference is seen by later callers.
DimenKindDrawHooks& DIMEN_KindDrawHooks() {
    static DimenKindDrawHooks hooks;
    return hooks;
}

void DIMEN_TransformWhole(DimenClass& d, short mode, Matrix4 const& m, Pt3D* pick) {
    if (d.m_pts && d.NumDefPts > 0) MAT_MultPts(d.NumDefPts, d.m_pts, m);
    // The axes are directions, so they go through the normals routine instead of the one for
    // points. The array holds z, x, y, and the write-back below must keep that order.
    Pt3D axes[3] = {d.dimData.zAxis, d.dimData.xAxis, d.dimData.yAxis};
    MAT_MultNormals(3, axes, m);
    d.dimData.zAxis = axes[0], d.dimData.xAxis = axes[1], d.dimData.yAxis = axes[2];
    // Empty text slots are skipped.
    for (TextClass* text : d.dimData.textPtr)
        if (text) text->Modify(mode, m, pick);
}
