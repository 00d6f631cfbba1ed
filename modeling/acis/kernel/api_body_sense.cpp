// The inside-out test of solids by classifying the point at infinity.

#include "modeling/acis/kernel/api_body_sense.h"

#include <BRepClass3d_SolidClassifier.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_operation.h"
#include "modeling/acis/kernel/options.h"

using namespace kernel;

outcome api_body_inside_out(BODY* body, bool& inside_out) {
    bool answer = false;
    const outcome r = run_api("api_body_inside_out", [&] {
        require_body(body);
        for (TopExp_Explorer x(rep_of(body)->state.shape, TopAbs_SOLID); x.More(); x.Next()) {
            BRepClass3d_SolidClassifier c(x.Current());
            c.PerformInfinitePoint(SPAresabs);
            if (c.State() == TopAbs_IN) {
                answer = true;
                return;
            }
        }
    });
    if (r.ok()) inside_out = answer;
    return r;
}
