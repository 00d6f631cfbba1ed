/*
 * Carries calls through one error bracket and turns whatever they throw into an outcome, and
 * supplies what the calls share: argument checks that throw, progress that can be interrupted, and
 * the conversion of transforms. An error found by the interrupt check inside an algorithm is not
 * thrown there; it is stored, the algorithm is told to stop, and check() throws it once the
 * algorithm has returned. Transforms are sorted by what they preserve before they become a
 * gp_Trsf, because a rigid one takes a path of its own.
 */
#include "foundation/kernel/occ_operation.h"

#include <atomic>
#include <cmath>
#include <thread>

#include <Standard_Failure.hxx>
#include <gp_Mat.hxx>
#include <gp_Quaternion.hxx>
#include <gp_XYZ.hxx>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/topology.h"

namespace kernel {

outcome run_api(const char* /*name*/, ApiWork work) {
    if (!modeller_started()) return outcome(MODELLER_NOT_STARTED);
    // The bracket is opened before the work and closed with its result on both ways out; a call
    // made before the session starts opens none.
    api_bracket bracket;
    outcome result;
    try {
        work();
    } catch (...) {
        result = api_bracket::caught();
    }
    return bracket.close(result);
}

void fail(err_mess_type err, const char* detail, ENTITY* culprit) {
    throw modeler_error(outcome(err, detail ? detail : "", culprit));
}

ENTITY* require_entity(ENTITY* entity) {
    if (!entity) fail(NULL_ARGUMENT);
    if (!is_live(entity)) fail(DELETED_ENTITY);
    const ENTITY* topo = entity;
    // An attribute is judged by its owner as well: it may be live itself while the body it hangs
    // on is deleted. An attribute without an owner passes.
    if (entity->identity(1) == ATTRIB_TYPE) topo = static_cast<ATTRIB*>(entity)->entity();
    const BodyRep* rep = topo ? EntityAccess::rep(topo) : nullptr;
    if (rep && rep->deleted) fail(DELETED_ENTITY);
    return entity;
}

BODY* require_body(BODY* body) {
    require_entity(body);
    if (!is_BODY(body)) fail(WRONG_ENTITY_TYPE, "not a body", body);
    return body;
}

// An algorithm run on several threads asks from each of them: only the thread that started it
// calls the interrupt check (which reads the keyboard and may ask the user); the others see
// what it found.
class Progress::Indicator : public Message_ProgressIndicator {
public:
    explicit Indicator(const char* where) : where_(where), owner_(std::this_thread::get_id()) {}
    const outcome* raised() const { return has_raised_ ? &raised_ : nullptr; }

protected:
    Standard_Boolean UserBreak() override {
        if (has_raised_) return Standard_True;
        if (std::this_thread::get_id() != owner_) return Standard_False;
        const interrupt_check_fn check = get_interrupt_check();
        if (!check) return Standard_False;
        // An error must not unwind through the algorithm: keep it and stop the algorithm.
        try {
            check(where_);
        } catch (const modeler_error& e) {
            raised_ = e.result();
            // The flag is set last, so that whoever sees it set through raised() finds the outcome
            // complete. Once it is set, the check is not called again.
            has_raised_ = true;
        } catch (...) {
            raised_ = outcome(API_FAILED, "the interrupt check failed");
            has_raised_ = true;
        }
        return has_raised_ ? Standard_True : Standard_False;
    }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
    const char* where_;
    const std::thread::id owner_;
    outcome raised_;
    std::atomic<bool> has_raised_{false};
};

Progress::Progress(const char* where) : indicator_(new Indicator(where)) {
    handle_ = indicator_;
}

Message_ProgressRange Progress::start() {
    return handle_->Start();
}

void Progress::check() const {
    if (const outcome* o = indicator_->raised()) throw modeler_error(*o);
}

void poll_interrupt(const char* where) {
    // Called straight, not through an indicator, so what the check throws goes on to the caller.
    if (const interrupt_check_fn check = get_interrupt_check()) check(where);
}

namespace {

void linear_part(const SPAtransf& t, double L[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            L[i][j] = t.affine(i, j) * t.scaling();
    }
}

} // namespace

TransfKind classify(const SPAtransf& t) {
    if (t.singular()) return TransfKind::singular;
    double L[3][3];
    linear_part(t, L);
    double k2 = 0.0;
    for (auto& row : L) {
        for (double v : row)
            k2 += v * v;
    }
    // Now the mean squared row length. A uniform scale of 2 gives 12 / 3 = 4, which each row's dot
    // product with itself matches; a stretch of 2 along one axis gives 6 / 3 = 2 against 4 in that
    // row, so it is general.
    k2 /= 3.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double dot = L[i][0] * L[j][0] + L[i][1] * L[j][1] + L[i][2] * L[j][2];
            if (std::fabs(dot - (i == j ? k2 : 0.0)) > 1e-9 * k2) return TransfKind::general;
        }
    }
    // A mirror image of scale 1 counts as conformal, since a rotation cannot express it.
    const bool unit = std::fabs(std::sqrt(k2) - 1.0) <= 1e-9;
    return unit && !t.reflect() ? TransfKind::rigid : TransfKind::conformal;
}

gp_Trsf to_gp_trsf(const SPAtransf& t) {
    double L[3][3];
    linear_part(t, L);
    const SPAvector& v = t.translation();
    gp_Trsf tr;
    if (classify(t) == TransfKind::rigid) {
        // A pure rotation, so that a placement never carries a stray scale factor.
        const gp_Mat m(L[0][0], L[1][0], L[2][0], L[0][1], L[1][1], L[2][1], L[0][2], L[1][2],
                       L[2][2]);
        tr.SetRotation(gp_Quaternion(m));
        tr.SetTranslationPart(gp_Vec(v.x(), v.y(), v.z()));
        return tr;
    }
    // Rows and columns change places: SPAtransf multiplies points as rows, gp_Trsf as columns.
    tr.SetValues(L[0][0], L[1][0], L[2][0], v.x(), L[0][1], L[1][1], L[2][1], v.y(), L[0][2],
                 L[1][2], L[2][2], v.z());
    return tr;
}

gp_GTrsf to_gp_gtrsf(const SPAtransf& t) {
    double L[3][3];
    linear_part(t, L);
    const SPAvector& v = t.translation();
    gp_GTrsf g;
    g.SetVectorialPart(
        gp_Mat(L[0][0], L[1][0], L[2][0], L[0][1], L[1][1], L[2][1], L[0][2], L[1][2], L[2][2]));
    g.SetTranslationPart(gp_XYZ(v.x(), v.y(), v.z()));
    return g;
}

bool run_parallel() {
    return false;
}

} // namespace kernel
