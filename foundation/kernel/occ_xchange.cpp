/*
 * Moves shapes between an XDE document and a flat list of items. Reading starts at the document's
 * free shapes and descends, each shape's colour, level and name laid over those of its owner,
 * until it reaches something that becomes one item. Writing goes the other way, item by item, and
 * gives up at the first item without a shape. Both directions reach the document through the same
 * set of tools, made ready first. Translator steps run separately, under temporarily installed
 * signal handlers that turn a fault into an exception.
 */
#include "foundation/kernel/occ_xchange.h"

#include <csetjmp>
#include <csignal>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Tool.hxx>
#include <OSD.hxx>
#include <Quantity_Color.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_HSequenceOfExtendedString.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Pnt.hxx>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_curve.h"
#include "foundation/kernel/topology.h"

namespace kernel {

namespace {

class TranslatorSignals {
public:
    TranslatorSignals() {
        // Signal numbers start at 1. The old handlers are read before SetSignal replaces them; a
        // signal whose handler cannot be read keeps saved_ false, so that the destructor does not
        // put an empty action in its place.
        for (int s = 1; s < NSIG; ++s)
            saved_[s] = sigaction(s, nullptr, &old_[s]) == 0;
        OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
    }
    ~TranslatorSignals() {
        for (int s = 1; s < NSIG; ++s)
            if (saved_[s]) sigaction(s, &old_[s], nullptr);
    }
    TranslatorSignals(TranslatorSignals const&) = delete;
    TranslatorSignals& operator=(TranslatorSignals const&) = delete;

private:
    struct sigaction old_[NSIG] = {};
    bool saved_[NSIG] = {};
};

// The jump point Open CASCADE's handlers look for: without one a fault outside the translator's
// own guards exits the process. The jump lands here and goes on as an ordinary exception.
void guarded(ApiWork step) {
    Standard_ErrorHandler handler;
    // setjmp returns 0 on the first pass and step() runs; a fault jumps back here with a nonzero
    // value. Catches() has to claim the pending error before Error() can hand it over to be raised
    // again.
    if (setjmp(handler.Label())) {
        handler.Catches(STANDARD_TYPE(Standard_Failure));
        handler.Error()->Reraise();
    }
    step();
}

} // namespace

void run_translator(ApiWork step) {
    // Declared outside guarded(), so that the handlers stay installed until the step has returned
    // or its error has left, and are put back on both ways out.
    const TranslatorSignals signals;
    guarded(step);
}

Handle(TDocStd_Document) new_inch_document() {
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("BinXCAF", doc);
    // In metres: the readers scale what they read to it, the writers scale from it.
    XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.0254);
    return doc;
}

InchDocument::~InchDocument() {
    // Closing needs an open document: one that was never made or was closed earlier is left alone.
    if (!doc.IsNull() && doc->IsOpened()) XCAFApp_Application::GetApplication()->Close(doc);
}

namespace {

// What an item shows: a level of -1 and an empty name mean none, and color counts only when
// has_color is set.
struct Looks {
    bool has_color = false;
    Quantity_Color color;
    int level = -1;
    std::string name;
};

struct Tools {
    Handle(XCAFDoc_ShapeTool) shapes;
    Handle(XCAFDoc_ColorTool) colors;
    Handle(XCAFDoc_LayerTool) layers;
};

Tools tools_of(const Handle(TDocStd_Document) & doc) {
    Tools t{XCAFDoc_DocumentTool::ShapeTool(doc->Main()),
            XCAFDoc_DocumentTool::ColorTool(doc->Main()),
            XCAFDoc_DocumentTool::LayerTool(doc->Main())};
    // A document opened from storage has tools that have not found their shape tool yet, and
    // some of their look-ups use it without looking it up.
    t.colors->ShapeTool();
    t.layers->ShapeTool();
    return t;
}

bool color_of(const Tools& t, const TopoDS_Shape& s, Quantity_Color& c) {
    // The general colour wins over the surface colour, and that over the curve colour, so the
    // order of this list decides what is read back.
    for (XCAFDoc_ColorType type : {XCAFDoc_ColorGen, XCAFDoc_ColorSurf, XCAFDoc_ColorCurv})
        if (t.colors->GetColor(s, type, c)) return true;
    return false;
}

// What the shape says itself over what its owners said.
Looks looks_of(const Tools& t, const TopoDS_Shape& s, const Looks& inherited) {
    Looks l = inherited;
    Quantity_Color c;
    if (color_of(t, s, c)) {
        l.has_color = true;
        l.color = c;
    }
    Handle(TColStd_HSequenceOfExtendedString) names;
    if (t.layers->GetLayers(s, names) && !names.IsNull()) {
        // Only a layer whose name is a whole number gives a level, and the first such one wins:
        // layers "walls", "7", "9" give 7. With none, the inherited level stays.
        for (int i = 1; i <= names->Length(); ++i) {
            const TCollection_AsciiString text(names->Value(i));
            if (text.IsIntegerValue()) {
                l.level = text.IntegerValue();
                break;
            }
        }
    }
    TDF_Label label;
    Handle(TDataStd_Name) name;
    if (t.shapes->Search(s, label) && label.FindAttribute(TDataStd_Name::GetID(), name))
        l.name = TCollection_AsciiString(name->Get()).ToCString();
    return l;
}

void add_item(std::vector<xchg_item>& out, xchg_item::kind_type kind, ENTITY* entity,
              const Looks& l) {
    xchg_item i;
    i.kind = kind;
    i.entity = entity;
    i.has_color = l.has_color;
    if (l.has_color) i.color = {l.color.Red(), l.color.Green(), l.color.Blue()};
    i.level = l.level;
    i.name = l.name;
    out.push_back(i);
}

void walk(const Tools& t, const TopoDS_Shape& s, const Looks& inherited,
          std::vector<xchg_item>& out) {
    if (s.IsNull()) return;
    Looks l = looks_of(t, s, inherited);
    switch (s.ShapeType()) {
    case TopAbs_COMPOUND:
        for (TopoDS_Iterator it(s); it.More(); it.Next())
            walk(t, it.Value(), l, out);
        return;
    case TopAbs_COMPSOLID:
    case TopAbs_SOLID:
    case TopAbs_SHELL:
        // A body coloured or levelled only on its faces (as IGES writes solids) takes its
        // first face's.
        for (TopExp_Explorer x(s, TopAbs_FACE); x.More() && (!l.has_color || l.level < 0);
             x.Next()) {
            // Empty looks are passed in, so that only what the face says itself counts. Colour and
            // level are searched separately: a first face with level 5 and no colour and a second
            // one in red give a red body on level 5.
            const Looks face = looks_of(t, x.Current(), Looks{});
            if (!l.has_color && face.has_color) {
                l.has_color = true;
                l.color = face.color;
            }
            if (l.level < 0) l.level = face.level;
        }
        add_item(out, xchg_item::body, create_body(s), l);
        return;
    case TopAbs_FACE:
        add_item(out, xchg_item::face, make_free_face(TopoDS::Face(s)), l);
        return;
    case TopAbs_WIRE:
        for (TopExp_Explorer x(s, TopAbs_EDGE); x.More(); x.Next())
            walk(t, x.Current(), l, out);
        return;
    case TopAbs_EDGE:
        if (!BRep_Tool::Degenerated(TopoDS::Edge(s)))
            add_item(out, xchg_item::edge, make_free_edge(TopoDS::Edge(s)), l);
        return;
    case TopAbs_VERTEX: {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(s));
        add_item(out, xchg_item::point, nullptr, l);
        out.back().position[0] = p.X();
        out.back().position[1] = p.Y();
        out.back().position[2] = p.Z();
        return;
    }
    default:
        return;
    }
}

// A body's root is a compound; a body of one solid is written as that solid.
TopoDS_Shape written_shape(const xchg_item& i) {
    if (i.kind == xchg_item::point)
        return BRepBuilderAPI_MakeVertex(gp_Pnt(i.position[0], i.position[1], i.position[2]))
            .Vertex();
    // A deleted entity gives a null shape, which makes document_of_items() return false.
    if (!i.entity || !is_live(i.entity)) return {};
    if (i.kind != xchg_item::body) return shape_of(i.entity);
    if (!is_BODY(i.entity)) return {};
    TopoDS_Shape s = body_shape(static_cast<const BODY*>(i.entity));
    // Opens compounds as long as each holds a single member: a compound holding a compound holding
    // one solid ends at the solid. With two members the compound stays, and an empty one gives a
    // null shape.
    while (!s.IsNull() && s.ShapeType() == TopAbs_COMPOUND) {
        TopoDS_Iterator it(s);
        if (!it.More()) return {};
        TopoDS_Shape only = it.Value();
        it.Next();
        if (it.More()) break;
        s = only.Moved(s.Location());
    }
    return s;
}

} // namespace

std::vector<xchg_item> items_of_document(const Handle(TDocStd_Document) & doc) {
    std::vector<xchg_item> out;
    const Tools t = tools_of(doc);
    TDF_LabelSequence roots;
    t.shapes->GetFreeShapes(roots);
    for (int i = 1; i <= roots.Length(); ++i)
        walk(t, t.shapes->GetShape(roots.Value(i)), Looks{}, out);
    return out;
}

bool document_of_items(const std::vector<xchg_item>& items, const Handle(TDocStd_Document) & doc) {
    const Tools t = tools_of(doc);
    for (const xchg_item& i : items) {
        const TopoDS_Shape s = written_shape(i);
        // Items before the failing one are already in the document by then, so after false its
        // content is incomplete.
        if (s.IsNull()) return false;
        // Without assembly making, a compound of several solids stays one shape, and its label
        // carries the looks of the whole item.
        const TDF_Label label = t.shapes->AddShape(s, Standard_False);
        if (i.has_color) {
            const Quantity_Color c(i.color.red, i.color.green, i.color.blue, Quantity_TOC_RGB);
            t.colors->SetColor(label, c, XCAFDoc_ColorGen);
            if (i.kind == xchg_item::body || i.kind == xchg_item::face)
                t.colors->SetColor(label, c, XCAFDoc_ColorSurf);
            else
                t.colors->SetColor(label, c, XCAFDoc_ColorCurv);
        }
        if (i.level >= 0) t.layers->SetLayer(label, TCollection_ExtendedString(i.level));
        if (!i.name.empty()) TDataStd_Name::Set(label, TCollection_ExtendedString(i.name.c_str()));
    }
    return true;
}

} // namespace kernel
