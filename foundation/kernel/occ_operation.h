#pragma once
// Inside the modeler layer only: the frame of every api_ call. run_api() checks that the
// session runs, opens an error bracket, runs the work and turns whatever it raised (a modeler
// error, an Open CASCADE exception, a lack of memory) into the call's outcome, rolling back on
// failure.
//
// An operation that changes a body reads like the booleans:
//
//     outcome api_something(BODY* tool, BODY* blank) {
//         return kernel::run_api("api_something", [&] {
//             kernel::require_body(tool);  // raise on bad arguments
//             ... run the Open CASCADE algorithm: single-threaded, non-destructive, with
//                 kernel::Progress (start() for its range, check() after it), and fail() when
//                 it is not done ...
//             kernel::ShapeHistory history;     // follow the inputs through every step
//             history.add_input(<input shape as the first step sees it>);
//             history.step(<each step's history>);
//             kernel::install(*blank_rep, result, history,
//                             {{blank_rep, Role::target}, {tool_rep, Role::consumed}});
//             kernel::journal_delete(tool_rep);  // what the operation uses up
//         });
//     }
//
// A new body comes from kernel::create_body(). Outputs are assigned only once run_api() has
// answered success.

#include <functional>
#include <memory>
#include <type_traits>

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressRange.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "foundation/kernel/bracket.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/spa_values.h"

class BODY;
class ENTITY;

namespace kernel {

// The work of one call, borrowed for the call's length: unlike std::function it neither copies
// nor allocates, and every modeler call (lists, queries) passes through here.
class ApiWork {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, ApiWork>>>
    ApiWork(F&& f) // NOLINT(google-explicit-constructor): lambdas convert as they did
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o) { (*static_cast<std::remove_reference_t<F>*>(o))(); }) {}
    void operator()() const { call_(object_); }

private:
    void* object_;
    void (*call_)(void*);
};

outcome run_api(const char* name, ApiWork work);

// Raise a failure from inside run_api().
[[noreturn]] void fail(err_mess_type err, const char* detail = nullptr, ENTITY* culprit = nullptr);
// Raise unless the algorithm finished (IsDone()) without errors.
template <class Algo> void require_done(Algo& algo, const char* what) {
    if (!algo.IsDone()) fail(ALGORITHM_FAILED, what);
}

// Checks an argument: not null, alive, a body not deleted; raises otherwise.
BODY* require_body(BODY* body);
ENTITY* require_entity(ENTITY* entity);

// Polls the interrupt check during Open CASCADE algorithms. An error the check raises stops the
// algorithm (UserBreak) and is raised again by check() once the algorithm has returned.
class Progress {
public:
    explicit Progress(const char* where);
    Message_ProgressRange start();
    void check() const; // raise what the interrupt check raised, if anything

private:
    class Indicator;
    Handle(Message_ProgressIndicator) handle_;
    Indicator* indicator_;
};

// Calls the interrupt check now (errors it raises propagate).
void poll_interrupt(const char* where);

// Value conversions.
inline gp_Pnt to_gp(const SPAposition& p) {
    return gp_Pnt(p.x(), p.y(), p.z());
}
inline gp_Vec to_gp(const SPAvector& v) {
    return gp_Vec(v.x(), v.y(), v.z());
}
inline SPAposition to_spa(const gp_Pnt& p) {
    return SPAposition(p.X(), p.Y(), p.Z());
}
inline SPAvector to_spa(const gp_Vec& v) {
    return SPAvector(v.X(), v.Y(), v.Z());
}

// How a transform can be carried out on shapes.
enum class TransfKind {
    rigid,     // rotation and translation: a location
    conformal, // with a uniform scale and/or a reflection: geometry is rebuilt (gp_Trsf)
    general,   // non-uniform scale or shear: geometry is rebuilt as splines (gp_GTrsf)
    singular,  // cannot be applied
};
TransfKind classify(const SPAtransf& t);
gp_Trsf to_gp_trsf(const SPAtransf& t);   // rigid or conformal only
gp_GTrsf to_gp_gtrsf(const SPAtransf& t); // any non-singular transform

// Settings every algorithm run gets: single-threaded, so rebuilds are repeatable.
bool run_parallel();

} // namespace kernel
