// Stitching on the modeler layer's face sewing and its entity check.

#include "modeling/acis/gei_heal.h"

#include <vector>

#include "modeling/acis/kernel/api_body.h"
#include "modeling/acis/kernel/api_check.h"
#include "modeling/acis/kernel/api_query.h"
#include "modeling/acis/kernel/api_sew_faces.h"
#include "modeling/acis/kernel/entity_list.h"
#include "modeling/acis/kernel/topology.h"

// Gathers the faces of every input into one array, sews them into a new body, and turns the
// sewing's closed flag and the entity check into the answer. An input whose faces cannot be read
// is skipped, so the stitch can still succeed on the rest.
short GEI_HealBody(ENTITY_LIST* inputs, ENTITY_LIST* results, StitchOptions& options) {
    if (!inputs || inputs->count() == 0) return 0;
    std::vector<FACE*> faces;
    for (int i = 0; i < inputs->count(); ++i) {
        ENTITY_LIST list;
        if (!api_get_faces((*inputs)[i], list).ok()) continue;
        for (int k = 0; k < list.count(); ++k)
            faces.push_back(static_cast<FACE*>(list[k]));
    }
    if (faces.empty()) return 0;
    BODY* body = nullptr;
    bool closed = false;
    const double tol = options.tolerance > 0 ? options.tolerance : 0.001;
    if (!api_sew_faces(static_cast<int>(faces.size()), faces.data(), tol, body, closed).ok() ||
        !body)
        return 0;
    short answer = closed ? 1 : -1;
    // An open result keeps -1 and is not checked. A failed check changes the answer alone: the
    // body still goes to results.
    if (closed && options.check) {
        ENTITY_LIST problems;
        if (!api_check_entity(body, problems).ok() || problems.count() > 0) answer = -2;
    }
    if (results)
        results->add(body);
    else
        api_del_entity(body);
    return answer;
}
