#pragma once
// Inside the modeler layer only: Open CASCADE's splitter run as the imprints and sheet cuts
// share it, one argument split by one tool.

#include <BRepAlgoAPI_Splitter.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include "foundation/kernel/occ_operation.h"

namespace kernel {

// Runs algo on argument split by tool: non-destructive, keeping the history, with the fuzzy
// value when above 0. The caller checks the result.
inline void run_splitter(BRepAlgoAPI_Splitter& algo, const TopoDS_Shape& argument,
                         const TopoDS_Shape& tool, const char* name, double fuzzy = 0) {
    TopTools_ListOfShape arguments, tools;
    arguments.Append(argument);
    tools.Append(tool);
    algo.SetArguments(arguments);
    algo.SetTools(tools);
    algo.SetRunParallel(run_parallel());
    algo.SetNonDestructive(Standard_True);
    algo.SetToFillHistory(Standard_True);
    if (fuzzy > 0) algo.SetFuzzyValue(fuzzy);
    Progress progress(name);
    algo.Build(progress.start());
    progress.check();
}

} // namespace kernel
