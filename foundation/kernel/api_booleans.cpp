/*
 * Unites, subtracts or intersects two bodies through one shared routine, with the operation
 * choosing the Open CASCADE algorithm. The routine checks both bodies, builds and simplifies the
 * result apart from them, then installs it in the blank and deletes the tool. Nothing is installed
 * until the algorithm has passed its error checks, so a failure there leaves both bodies
 * untouched.
 */
#include "foundation/kernel/api_booleans.h"

#include <memory>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <TopTools_ListOfShape.hxx>

#include "foundation/kernel/journal.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_history.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/options.h"

namespace {

using namespace kernel;

// SPAresabs must be above this before the boolean becomes fuzzy: at 1e-5 the fuzzy value is 1e-5,
// at 1e-6 or less none is set.
constexpr double kDefaultResabs = 1e-6;

enum class Op { unite, subtract, intersect };

// The algorithm comes back without arguments or options and nothing computed; the caller sets
// these and then calls Build.
std::unique_ptr<BRepAlgoAPI_BooleanOperation> make_algorithm(Op op) {
    switch (op) {
    case Op::unite:
        return std::make_unique<BRepAlgoAPI_Fuse>();
    case Op::subtract:
        return std::make_unique<BRepAlgoAPI_Cut>();
    case Op::intersect:
        return std::make_unique<BRepAlgoAPI_Common>();
    }
    return nullptr;
}

outcome boolean(const char* name, Op op, BODY* tool, BODY* blank) {
    return run_api(name, [&] {
        require_body(tool);
        require_body(blank);
        if (tool == blank) fail(BAD_ARGUMENT, "the tool is the blank", tool);
        BodyRep* tool_rep = rep_of(tool);
        BodyRep* blank_rep = rep_of(blank);

        // The order matters for a subtraction, which takes the tools away from the arguments:
        // swapped lists would leave tool minus blank.
        TopTools_ListOfShape arguments, tools;
        arguments.Append(blank_rep->state.shape);
        tools.Append(tool_rep->state.shape);
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo = make_algorithm(op);
        algo->SetArguments(arguments);
        algo->SetTools(tools);
        algo->SetRunParallel(run_parallel());
        algo->SetNonDestructive(Standard_True); // the inputs' shapes are shared with the bodies
        algo->SetToFillHistory(Standard_True);
        // A relaxed resolution (a retry) makes the algorithm fuzzy by that much.
        if (SPAresabs > kDefaultResabs) algo->SetFuzzyValue(SPAresabs);

        Progress progress(name);
        algo->Build(progress.start());
        progress.check();
        if (!algo->IsDone() || algo->HasErrors()) fail(ALGORITHM_FAILED, name);
        // Merge faces and edges that now lie on one surface or curve.
        algo->SimplifyResult(Standard_True, Standard_True);
        // Simplifying is a further step after the first check, so errors are looked at again
        // before the blank is changed.
        if (algo->HasErrors()) fail(ALGORITHM_FAILED, name);

        ShapeHistory history;
        history.add_input(blank_rep->state.shape);
        history.add_input(tool_rep->state.shape);
        // Read after SimplifyResult, so that the history also covers the faces and edges merged
        // there.
        history.step(algo->History());
        install(*blank_rep, algo->Shape(), history,
                {Source{blank_rep, Role::target}, Source{tool_rep, Role::consumed}});
        // Comes last because install still uses the tool as a source.
        journal_delete(tool_rep);
    });
}

} // namespace

outcome api_unite(BODY* tool, BODY* blank) {
    return boolean("api_unite", Op::unite, tool, blank);
}
outcome api_subtract(BODY* tool, BODY* blank) {
    return boolean("api_subtract", Op::subtract, tool, blank);
}
outcome api_intersect(BODY* tool, BODY* blank) {
    return boolean("api_intersect", Op::intersect, tool, blank);
}
