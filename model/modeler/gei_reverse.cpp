// Reversing modeler objects and converting their geometry.

#include <cmath>
#include <vector>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_edges.h"
#include "foundation/kernel/bs3_curve.h"
#include "foundation/kernel/curve.h"
#include "foundation/kernel/topology.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid_util.h"
#include "model/modeler/gei_session.h"

namespace {

constexpr double kSameParam = 1e-6;

bool near(double a, double b) {
    return std::fabs(a - b) <= kSameParam;
}

// The B-spline run the other way: control points and weights in reverse order, knots mirrored
// within their range. Null when the curve cannot be rebuilt.
bs3_curve reversed(bs3_curve bs) {
    int degree = 0;
    bool rational = false;
    std::vector<SPAposition> pts;
    std::vector<double> weights, knots;
    bs3_curve_to_array(bs, degree, rational, pts, weights, knots);
    if (pts.empty() || knots.empty()) return nullptr;
    std::vector<SPAposition> rpts(pts.rbegin(), pts.rend());
    std::vector<double> rweights(weights.rbegin(), weights.rend());
    const double sum = knots.front() + knots.back();
    std::vector<double> rknots;
    rknots.reserve(knots.size());
    for (auto it = knots.rbegin(); it != knots.rend(); ++it)
        rknots.push_back(sum - *it);
    return bs3_curve_from_ctrlpts(degree, rational, false, static_cast<int>(rpts.size()),
                                  rpts.data(), rational ? rweights.data() : nullptr, 1e-9,
                                  static_cast<int>(rknots.size()), rknots.data(), 1e-12);
}

// The part of the B-spline from s to e (the curve itself when that is all of it).
bs3_curve piece_of(bs3_curve whole, double s, double e) {
    bs3_curve bs = bs3_curve_copy(whole);
    if (!bs) return nullptr;
    const SPAinterval range = bs3_curve_range(bs);
    const double a = range.start_pt(), b = range.end_pt();
    const bool all = (near(s, a) && near(e, b)) ||
                     (near(std::fabs(s), std::fabs(b)) && near(std::fabs(e), std::fabs(a)));
    if (all) return bs;
    if (bs3_curve before = bs3_curve_split(bs, s)) bs3_curve_delete(before);
    bs3_curve piece = bs3_curve_split(bs, e);
    if (!piece) return bs; // e is the curve's end: what is left is the piece
    bs3_curve_delete(bs);
    return piece;
}

// A spline edge rebuilt reversed; null when it is not one or cannot be rebuilt.
EDGE* reversed_spline_edge(EDGE* edge) {
    const curve* c = edge->geometry();
    if (!c || c->type() != intcurve_type) return nullptr;
    SPAinterval range = edge->param_range();
    if (edge->sense() == REVERSED) range = -range;
    bs3_curve piece =
        piece_of(static_cast<const intcurve*>(c)->cur(), range.start_pt(), range.end_pt());
    if (!piece) return nullptr;
    bs3_curve back = reversed(piece);
    bs3_curve_delete(piece);
    if (!back) return nullptr;
    EDGE* made = nullptr;
    const outcome r = api_mk_ed_bs3_curve(back, made);
    bs3_curve_delete(back);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return nullptr;
    }
    return made;
}

} // namespace

short GEI_ReverseBody(BODY* body) {
    const outcome r = api_reverse_body(body);
    if (!r.ok()) {
        ReportError(r, nullptr, nullptr);
        return 0;
    }
    return 1;
}

short GEI_ReverseKVO(EntData* entity) {
    ENTITY* object = GEI_GetEntity(entity);
    if (is_BODY(object)) return GEI_ReverseBody(static_cast<BODY*>(object));
    if (!is_EDGE(object)) return 0;
    EDGE* made = reversed_spline_edge(static_cast<EDGE*>(object));
    if (!made) return 0;
    GEI_SetEntity(entity, made);
    api_del_entity(object); // the entity owned the old edge
    return 1;
}

short GEI_ConvertToSpline(EntData* entity) {
    ENTITY* object = GEI_GetEntity(entity);
    if (!is_BODY(object)) return 0;
    BODY* result = nullptr;
    if (!api_convert_to_spline(static_cast<BODY*>(object), result).ok()) return 0;
    return GEI_AssignBody(entity, result, 0);
}

void GEI_RemoveRBIAttributes() {
    // The modeler of this system puts no such attributes on faces: the walk finds none to take
    // off, so it only visits the faces.
    if (!thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || (e->m_flags.type != ENT_SOLID && e->m_flags.type != ENT_ASURF)) continue;
        if (ENTITY* body = GEI_GetEntity(e)) GEI_Elements(body, IdKind::faces);
    }
}
