#pragma once
// The hatch tool of the pen palette: the selection becomes the boundary of a new hatch. Kept
// in its header so that the Pen menu's commands and the cross-hatch operation, which sit in
// libraries of their own, reach it without linking each other.

#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/selection/entsel.h"
#include "model/annotations/hatch.h"

#include <vector>

// Hatches the selection with the default (empty) settings: a hatch linked to every selected
// entity, which follows them when they change, recorded as one undo command. With nothing
// selected the prompt line says so, in the hatch's words, and nothing is made.
inline void HATCH_CurvesUIO() {
    kvoList picked;
    ENTSel_MakeQList(nullptr, 0, &picked);
    if (picked.Qty() == 0) {
        PROMPT_Message(1, 2, SS_Text(kStr2957_SelectClosedCurvesOr).c_str());
        return;
    }
    std::vector<EntData*> selection;
    selection.reserve(size_t(picked.Qty()));
    for (long i = 0; i < picked.Qty(); ++i)
        selection.push_back(static_cast<EntData*>(picked.Data(i)));
    HATCH_MakeLinked(selection);
}
