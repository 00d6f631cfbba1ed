// The selection of what a render shows: the rendering classes and the tests over the drawing.
#include "model/render/renderselect.h"

#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"

#include <cstring>
#include <string>

namespace {

constexpr unsigned kStrRenderLayers = 3740;

// The layer's name holds the filter's text (case counts).
bool LayerPasses(const EntData* entity) {
    // An entity whose layer or layer name cannot be found fails. strstr finds an empty text in any
    // name, so with an empty filter text each named layer passes.
    const std::string wanted = SS_Text(kStrRenderLayers);
    const LayerItem* layer = layerlist ? layerlist->GetLayerItem(entity->m_flags.layerId) : nullptr;
    const char* name = layer ? layer->GetName(nullptr, 0, 0) : nullptr;
    return name && std::strstr(name, wanted.c_str()) != nullptr;
}

} // namespace

// Types not listed fall to 0, so a new entity type is not rendered until it is entered here.
short ClassifyEntData(const EntData* entity) {
    if (!entity) return 0;
    switch (entity->m_flags.type) {
    case 1:
    case ENT_TEXT:
    case ENT_OLDDIMEN:
    case ENT_POLY:
    case ENT_POINT:
    case ENT_LINE:
    case ENT_CIRCLE:
    case ENT_CONIC:
    case ENT_SPLINE:
    case ENT_ELLIPSE:
    case ENT_ACURVE:
    case ENT_BSPL:
    case ENT_PICT:
    case ENT_AUXVIEW:
    case 32:
    case ENT_DIMEN:
    case ENT_HATCH:
        return 1;
    case ENT_SURF:
    case ENT_MESH:
    case ENT_SOLID:
    case ENT_ASURF:
    case 20:
    case ENT_GROUP:
        return 2;
    default:
        return 0;
    }
}

// A null entity has class 0 and fails. With the default properties a solid (class 2) passes and a
// line (class 1) does not.
short SatisfiesGeometry(EntData* entity, RenderProperties props) {
    const short kind = ClassifyEntData(entity);
    return (props.wantWires && kind == 1) || (props.want3D && kind == 2) ? 1 : 0;
}

short SatisfiesRenderProperties(EntData* entity, RenderProperties props) {
    // Must come first: LayerPasses and the owner test read the entity unchecked.
    if (!entity) return 0;
    if (props.layerFilter && !LayerPasses(entity)) return 0;
    if (entity->m_flags.ownerViewId != 0) return 0;
    if (!SatisfiesGeometry(entity, props)) return 0;
    return entity->CheckFlags() ? 1 : 0;
}

void _GenList(RenderProperties props, kvoList& out, AuxViewClass* view) {
    // A view of any other subtype is treated like no view, and the whole document list is taken.
    if (view && view->m_flags.subtype == kAuxViewModelToSheet) {
        for (short kind : {LINK_AUXVIEW_CHILD, LINK_AUXVIEW_VIEWDEPEND, LINK_AUXVIEW_COPY}) {
            // A fresh list for each link kind, so the results of one kind cannot mix with those of
            // the next.
            kvoList children;
            view->GetChildren(kind, &children);
            for (long i = 0; i < children.Qty(); ++i) {
                auto* e = static_cast<EntData*>(children.Data(i));
                if (SatisfiesRenderProperties(e, props)) out.Add(e);
            }
        }
        // Returns before the Reset below, which would drop what the caller and this branch put in
        // out.
        return;
    }
    out.Reset();
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (SatisfiesRenderProperties(el->Data(), props)) out.Add(el->Data());
}
