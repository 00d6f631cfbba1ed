// The per-kind rows of the curve-measuring dimensions, by subtype.
#include "modeling/dimensions/ndimkinds.h"

#include "modeling/dimensions/ndimangular.h"
#include "modeling/dimensions/ndimballoon.h"
#include "modeling/dimensions/ndimcentre.h"
#include "modeling/dimensions/ndimlength.h"
#include "modeling/dimensions/ndimradial.h"

DimenKindOps const* DIMEN_KindOps(unsigned char subtype) {
    if (DIMEN_IsRadialKind(subtype)) return &RadialDimen::kOps;
    if (subtype == kDimSubAngular) return &AngularDimen::kOps;
    if (subtype == kDimSubCentreMark) return &CenterMark::kOps;
    if (subtype == kDimSubDetail) return &DetailDimen::kOps;
    if (DIMEN_IsBalloonKind(subtype)) return &BalloonDim::kOps;
    if (subtype == kDimSubLength) return &LengthDimen::kOps;
    return nullptr;
}

DimenKindDrawHooks& DIMEN_KindDrawHooks() {
    static DimenKindDrawHooks hooks;
    return hooks;
}
