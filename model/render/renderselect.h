#pragma once
// What a render takes of a drawing: the entities of a renderable kind that lie in model space,
// are shown on a shown layer and pass the optional layer filter, or those a model-to-sheet
// drawing view is made of.

class AuxViewClass;
class EntData;
class kvoList;

// What the selection takes: curve and drafting entities (class 1), 3D geometry (class 2), and
// only entities on layers whose name holds the text of string 3740.
struct RenderProperties {
    short wantWires = 0;
    short want3D = 1;
    short layerFilter = 0;
};

// The entity's rendering class by its type: 1 curves and drafting objects, 2 surfaces, meshes,
// solids and groups, 0 what is not rendered.
short ClassifyEntData(const EntData* entity);
// 1 when the entity's class is one the properties want.
short SatisfiesGeometry(EntData* entity, RenderProperties props);
// 1 when the entity is to be rendered: on a layer the filter lets through, in model space (no
// drawing view owns it), of a wanted class, shown, not deleted and on a shown layer.
short SatisfiesRenderProperties(EntData* entity, RenderProperties props);
// The entities to render (not owned): with a model-to-sheet drawing view those linked below it
// (as its children, by view dependence, as copies), appended to out; otherwise out is emptied
// and filled from the document's list in its order.
void _GenList(RenderProperties props, kvoList& out, AuxViewClass* view);
