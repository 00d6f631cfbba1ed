// Driving dimensions of a sketch: a dimension made while sketching becomes one (flagged, named,
// a member of its sketch, with a variable of its name), its typed value goes to that variable,
// and a variable given an expression in the equations palette gives the dimension its value.
#include "foundation/base/strutil.h"
#include "foundation/units/units.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/dimensions/dimenformat.h"
#include "model/dimensions/ndim.h"
#include "model/entities/linkmgr.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

DimenClass* AsDimension(EntData* e) {
    return e && e->m_flags.type == ENT_DIMEN && !e->m_flags.deleted ? dynamic_cast<DimenClass*>(e)
                                                                    : nullptr;
}

// The variable type of a dimension's kind: angle, diameter (held as half), radius or length.
short VariableType(DimenClass const* d) {
    const unsigned char sub = d->m_flags.IsSubType(255);
    if (sub == kDimSubAngular) return 2;
    if (sub == kDimSubDiameter || sub == kDimSubDiameterLeader) return 6;
    if (DIMEN_IsRadialKind(sub)) return 7;
    return 1;
}

// The variable named as the dimension, of the dimension's own kinds (not a user variable).
VarEquation* VariableOf(DimenClass* d) {
    char buffer[256] = {};
    const char* name = d->GetName(buffer, sizeof buffer);
    if (!varList || !name || !name[0]) return nullptr;
    for (long i = 0; i < varList->Qty(); ++i)
        if (auto* v = static_cast<VarEquation*>(varList->Data(i));
            v && v->type != 5 && STR_ICompare(v->name, name, -1))
            return v;
    return nullptr;
}

bool MemberOf(EntData* e, EntData* sketch) {
    for (SmartStruct const* s = e->m_links; s; s = s->next)
        if (s->kind == LINK_SKETCH && s->direction == LINK_DIR_CHILD && s->target == sketch)
            return true;
    return false;
}

} // namespace

void DCM_DistantConstraint(EntData* first, EntData* second) {
    (void)second;
    DimenClass* dim = AsDimension(first);
    if (!dim) return;
    EntData* active = sketchData.active ? sketchData.sketch : nullptr;
    // What was drawn so far joins the sketch, so that the dimension has a sketch to drive.
    if (active) DCM_JoinDrawnCurves(active);
    EntData* sketch = DCM_GetSketchSurface(dim);
    if (!sketch) sketch = active;
    if (!sketch) return;
    dim->dimData.dimFlags |= kDimFlagSketch;
    // Its value becomes typed: the text it shows now is what it holds the sketch to, and no
    // regeneration writes over it.
    dim->dimData.valueInText = 0;
    if (!dim->StoredName()) DCM_SetDimenName(dim);
    if (!MemberOf(dim, sketch)) LINK_AddPCLink(dim, sketch, LINK_SKETCH, 0, 2);
    if (VariableOf(dim)) return;
    auto v = std::unique_ptr<VarEquation>(new (std::nothrow) VarEquation(VariableType(dim)));
    if (!v) return;
    char buffer[256] = {};
    std::snprintf(v->name, sizeof v->name, "%s", dim->GetName(buffer, sizeof buffer));
    v->dimensionId = sketch->m_flags.entityId;
    v->value = DIMEN_GetDimensionValue(dim, nullptr, v->type == 6 ? 1 : 0);
    if (!varList) varList = new (std::nothrow) kvoList();
    if (!varList || !varList->Add(v.get())) return;
    v.release();
    // An open equations palette lists the new variable at once.
    if (DCM_RefreshHooks().equations) DCM_RefreshHooks().equations();
}

void DCM_SetGeometryDriven(EntData* e) {
    DimenClass* dim = AsDimension(e);
    if (!dim || !(dim->dimData.dimFlags & kDimFlagSketch)) return;
    dim->dimData.dimFlags &= uint16_t(~kDimFlagSketch);
    dim->dimData.valueInText = 1;
    dim->Regen();
}

short DCM_UpdateVarFromDim(EntData* e) {
    DimenClass* dim = AsDimension(e);
    if (!dim || !(dim->dimData.dimFlags & kDimFlagSketch)) return 1;
    if (VarEquation* v = VariableOf(dim))
        v->value = DIMEN_GetDimensionValue(dim, nullptr, v->type == 6 ? 1 : 0);
    return 1;
}

void DCM_UpdateDimensions(EntData* sketch) {
    if (!sketch) return;
    kvoList dims;
    DCM_GetDimensions(sketch, nullptr, &dims);
    for (long i = 0; i < dims.Qty(); ++i) {
        DimenClass* dim = AsDimension(static_cast<EntData*>(dims.Data(i)));
        if (!dim || !(dim->dimData.dimFlags & kDimFlagSketch)) continue;
        VarEquation* v = VariableOf(dim);
        if (!v || !v->expression[0]) continue;
        char work[kVarTextSize];
        std::snprintf(work, sizeof work, "%s", v->expression);
        DCM_Simplify(work);
        double typed = 0;
        if (!VAR_ReadNumber(work, &typed)) continue;
        VAR_StoreTypedValue(v, typed);
        // The value as the dimension shows a length, in its own units; an angle in degrees.
        const double shown = v->type == 6 ? 2 * v->value : v->value;
        char text[64] = {};
        if (v->type == 2)
            DIMEN_ValueToString(-1, 0, shown, kDimValueAngular, dim->DimNumDecimals(), text,
                                dim->DimLeadingZeros(), dim->DimTrailingZeros());
        else
            DIMEN_GetStrFromValue(dim, shown, text);
        dim->SetTextStr(kDimTextValue, text);
        dim->dimData.valueInText = 0;
        LINK_SetRegenDue(1, dim);
    }
}
