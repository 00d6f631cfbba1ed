// Sketch mode's layer bookkeeping and its exit corner.
#include "model/annotations/sketchlayers.h"

#include "model/annotations/sketchdata.h"
#include "model/annotations/sketchent.h"
#include "model/entities/entdata.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"

#include <cstdint>

// The visible layers are kept as ids in the pointer slots of the list.
namespace {

// Link order matters here: a sketch's curves are LINK_SKETCH parents too, and the plane surface
// comes first because it is linked when the sketch is created.
EntData* FirstSketchParent(EntData* e) {
    EntData* p = nullptr;
    return e && LINK_GetPLink(e->m_links, LINK_SKETCH, 1, &p) ? p : nullptr;
}

// All four edges count as inside.
bool Inside(short x, short y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

} // namespace

// The old list is dropped even when there is no layer list, so ids from an earlier sketch cannot
// linger.
void SaveLayerStatus() {
    sketchData.visibleLayers.Reset();
    if (!layerlist) return;
    sketchData.savedWorkLayer = layerlist->GetWork();
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_ANY, 1, LAYER_NONE); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_ANY, 1, LAYER_NONE))
        if (layerlist->IsVisible(id))
            sketchData.visibleLayers.Add(reinterpret_cast<void*>(uintptr_t(id)));
}

// Answers 1 for a layer that was not visible at the last save and 0 for one that was; with an
// empty list every layer gives 1.
short ResetThisLayer(unsigned short layer) {
    for (long i = 0; i < sketchData.visibleLayers.Qty(); ++i)
        if (reinterpret_cast<uintptr_t>(sketchData.visibleLayers.Data(i)) == layer) return 0;
    return 1;
}

// The state is reset before the entity is checked, so passing something other than a sketch still
// clears it.
void SetSketchDisplay(EntData* entity) {
    sketchData.Reset();
    auto* sketch =
        entity && entity->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(entity) : nullptr;
    if (!sketch || !layerlist) return;
    sketchData.sketchLayer = sketch->m_flags.layerId;
    sketchData.curveLayer = static_cast<unsigned short>(sketch->data.S1);
    sketchData.constraintLayer = static_cast<unsigned short>(sketch->data.S2);
    sketchData.thirdLayer = static_cast<unsigned short>(sketch->data.S3);
    sketchData.referenceLayer = static_cast<unsigned short>(sketch->data.S4);

    EntData* plane = FirstSketchParent(sketch);
    EntData* support = plane;
    // From the plane surface one more step up reaches the support; a first parent that is not a
    // plain surface is itself taken as the support.
    if (support && support->m_flags.type == ENT_SURF) support = FirstSketchParent(support);
    if (support && (support->m_flags.type == ENT_SOLID || support->m_flags.type == ENT_ASURF)) {
        sketchData.support = support;
        sketchData.savedSupportLayer = support->m_flags.layerId;
        sketchData.savedSupportInternal = support->m_flags.membership;
        // The curve layer stays visible below, so the support does too while other layers are
        // hidden. Its own layer and membership are saved first, as both are overwritten here.
        support->ChangeLayer(sketchData.curveLayer, support);
        support->m_flags.membership = 0;
    }
    if (plane) plane->m_flags.locked = 1;
    // Must run before any visibility or the work layer changes, or the saved state would be that
    // of sketch mode itself.
    SaveLayerStatus();

    const unsigned short master = GetMasterLayer();
    short constraintOwn = 0, thirdOwn = 0;
    layerlist->IsVisible(sketchData.constraintLayer, &constraintOwn);
    layerlist->IsVisible(sketchData.thirdLayer, &thirdOwn);
    for (unsigned short id : {master, sketchData.sketchLayer, sketchData.curveLayer})
        layerlist->SetVisible(id, 1);
    layerlist->SetWork(sketchData.curveLayer);
    if (sketchData.support) {
        sketchData.support->m_flags.locked = 1;
        if (constraintOwn) layerlist->SetVisible(sketchData.constraintLayer, 1);
        if (thirdOwn) layerlist->SetVisible(sketchData.thirdLayer, 1);
    } else {
        layerlist->SetVisible(sketchData.thirdLayer, 1);
    }
    // User layers outside these five are hidden, the sketch's reference layer among them.
    const unsigned short kept[5] = {master, sketchData.sketchLayer, sketchData.curveLayer,
                                    sketchData.constraintLayer, sketchData.thirdLayer};
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, LAYER_NONE)) {
        bool keep = false;
        for (unsigned short k : kept)
            keep = keep || k == id;
        if (!keep) layerlist->SetVisible(id, 0);
    }
    // The visibilities the sketch was left with win over its layers' own bits.
    layerlist->SetVisible(sketchData.thirdLayer, sketch->data.S5 ? 1 : 0);
    layerlist->SetVisible(sketchData.constraintLayer, sketch->data.S6 ? 1 : 0);
}

// The hit area is the 105-pixel square at the lower right minus two rectangles at its upper left,
// which leaves a thick corner shape. In an 800 by 600 window (750,550) hits, while (710,550) lies
// in the first rectangle and gives 0.
short SketchExitClick(short w, short h, short x, short y) {
    if (!Inside(x, y, w - 105, h - 105, w, h)) return 0;
    if (Inside(x, y, w - 105, h - 105, w - 69, h - 35)) return 0;
    if (Inside(x, y, w - 105, h - 105, w - 35, h - 69)) return 0;
    return 1;
}
