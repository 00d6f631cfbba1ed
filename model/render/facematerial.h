#pragma once
// Render library items applied to what is selected. A material applied to faces picked on
// solids becomes a face material on each solid's history container; one that would take all
// the faces of an older face material asks whether the older one goes. The selection is the
// entity model's EntSelection; reading its records, the pick and the prompt bar belong to the
// layers above, which install them here.

#include <cstdint>
#include <vector>

class EntData;
class EntSelection;
class kvoRenderSpec;

struct RenderSelectionHooks {
    long (*count)(EntSelection* selection) = nullptr;
    // Item i: its entity, and through faceIds the positive ids of the faces picked on it.
    EntData* (*item)(EntSelection* selection, long i, std::vector<int32_t>* faceIds) = nullptr;
    // Asks for faces of solids (prompt 5840) until something is picked or another tool or
    // command is chosen.
    void (*pickFaces)(EntSelection* selection) = nullptr;
    // The prompt bar cleared and the selection tool started.
    void (*finish)() = nullptr;
};
void RENU_SetSelectionHooks(const RenderSelectionHooks& hooks);

// A face material of the material library item for the faces, linked to the container and
// recorded for undo as added. Older face materials lose the faces they share with it; one that
// would lose them all is deleted when the user says so (else it keeps an empty face list).
// 1 when the face material was made.
short RENU_AddFaceMaterial(EntData* container, const std::vector<int32_t>& faceIds,
                           const kvoRenderSpec& spec);
