/*
 * Reads IGES and STEP files into plain counts, volumes, header strings and a colour, and writes
 * small fixture files, all through Open CASCADE's own translators. Each reader and writer first
 * calls millimetres(), because the translators take their units from process-wide settings that an
 * earlier call may have changed. Readers fill their result step by step and return early on
 * failure, so the read flag tells whether a shape came through even where header strings are
 * already set. Writers build their shapes in millimetres, leave the conversion to the file's unit
 * to the translator, and return false if the write fails.
 */
#include "foundation/kernel/testing/xchange_oracle.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Plane.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_HArray1OfHAsciiString.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_WorkSession.hxx>
#include <cmath>
#include <gp_Pln.hxx>

namespace {

// The Init calls register the translators' parameters, and setting a parameter that is not yet
// registered has no effect, so they come first.
void millimetres() {
    IGESControl_Controller::Init();
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
}

// The length unit is given in metres, so 0.001 means that one unit in the document is a
// millimetre.
Handle(TDocStd_Document) mm_document() {
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("BinXCAF", doc);
    XCAFDoc_DocumentTool::SetLengthUnit(doc, 0.001);
    return doc;
}

// With the default density of 1 the mass is the volume. It is signed: a solid turned inside out
// gives a negative number.
double volume_of(const TopoDS_Shape& s) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(s, props);
    return props.Mass();
}

// The sides are 50.8, 76.2 and 101.6 mm, so the volume is 24 cubic inches, about 393289.5 mm³.
TopoDS_Shape inch_box() {
    return BRepPrimAPI_MakeBox(2 * 25.4, 3 * 25.4, 4 * 25.4).Shape();
}

// A header field that is absent comes as a null handle and reads as an empty string.
std::string str(const Handle(TCollection_HAsciiString) & s) {
    return s.IsNull() ? std::string() : std::string(s->ToCString());
}

} // namespace

// The author and company are taken before the transfer, so they can be filled although read is
// false because no shape came out.
OracleIges oracle_read_iges(const std::string& path) {
    millimetres();
    OracleIges r;
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return r;
    const Handle(IGESData_IGESModel) model = reader.IGESModel();
    r.author = str(model->GlobalSection().AuthorName());
    r.company = str(model->GlobalSection().CompanyName());
    // OneShape gathers the results of the transfer, so the roots must be transferred before it is
    // called.
    reader.TransferRoots();
    const TopoDS_Shape s = reader.OneShape();
    r.read = !s.IsNull();
    for (TopExp_Explorer x(s, TopAbs_SOLID); x.More(); x.Next()) {
        ++r.solids;
        r.volume += volume_of(x.Current());
    }
    for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next())
        ++r.faces;
    // The third argument skips edges that lie in a face, which leaves only loose curves. The
    // vertex loop below likewise counts only points that belong to no edge.
    for (TopExp_Explorer x(s, TopAbs_EDGE, TopAbs_FACE); x.More(); x.Next())
        ++r.free_edges;
    for (TopExp_Explorer x(s, TopAbs_VERTEX, TopAbs_EDGE); x.More(); x.Next())
        ++r.vertices;
    return r;
}

bool oracle_write_iges_fixture(const std::string& path) {
    millimetres();
    // The writer picks up the unit and the B-rep mode when it is constructed, so both are set
    // before that.
    Interface_Static::SetCVal("write.iges.unit", "IN");
    // Mode 1 writes the box as a B-rep solid; mode 0 would break it into trimmed surfaces.
    Interface_Static::SetIVal("write.iges.brep.mode", 1);
    Handle(TDocStd_Document) doc = mm_document();
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    // Standard_False keeps the shape as one part and stops the tool from expanding it as an
    // assembly.
    const TDF_Label box = shapes->AddShape(inch_box(), Standard_False);
    colors->SetColor(box, Quantity_Color(1, 0, 0, Quantity_TOC_RGB), XCAFDoc_ColorGen);
    layers->SetLayer(box, TCollection_ExtendedString("7"));
    // In inches the poles are (0, 0), (1, 2), (3, 2) and (4, 0).
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(25.4, 50.8, 0);
    poles(3) = gp_Pnt(76.2, 50.8, 0);
    poles(4) = gp_Pnt(101.6, 0, 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // The multiplicities must sum to poles plus degree plus one: 4 + 4 = 4 + 3 + 1. Four at each
    // end make the curve start and end on its outer poles.
    mults(1) = mults(2) = 4;
    Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, knots, mults, 3);
    shapes->AddShape(BRepBuilderAPI_MakeEdge(curve).Edge(), Standard_False);
    shapes->AddShape(BRepBuilderAPI_MakeVertex(gp_Pnt(254, 254, 254)).Vertex(), Standard_False);
    IGESCAFControl_Writer writer;
    return writer.Transfer(doc) && writer.Write(path.c_str());
}

bool oracle_write_iges_box_faces(const std::string& path) {
    millimetres();
    // The unit and the face mode (0) are given here directly, so this writer does not depend on
    // the values the other fixture leaves in the global settings.
    IGESControl_Writer writer("IN", 0);
    for (TopExp_Explorer x(inch_box(), TopAbs_FACE); x.More(); x.Next())
        writer.AddShape(x.Current());
    writer.ComputeModel();
    return writer.Write(path.c_str());
}

// Header strings are filled before the transfer and stay in the result if the transfer fails; read
// becomes true only after it succeeds.
OracleStep oracle_read_step(const std::string& path) {
    millimetres();
    OracleStep r;
    STEPCAFControl_Reader reader;
    // Colours are carried into the document during Transfer, so the mode has to be on before it.
    reader.SetColorMode(Standard_True);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return r;
    const Handle(StepData_StepModel) model =
        Handle(StepData_StepModel)::DownCast(reader.Reader().WS()->Model());
    APIHeaderSection_MakeHeader header(model);
    // Header lists are indexed from 1 and may be empty, so each first entry is read only after its
    // count is checked.
    if (header.HasFs() && header.NbSchemaIdentifiers() > 0)
        r.schema = str(header.SchemaIdentifiersValue(1));
    r.name = str(header.Name());
    if (header.NbAuthor() > 0) r.author = str(header.AuthorValue(1));
    if (header.NbOrganization() > 0) r.organization = str(header.OrganizationValue(1));
    r.authorisation = str(header.Authorisation());
    if (header.NbDescription() > 0) r.description = str(header.DescriptionValue(1));
    r.implementation_level = str(header.ImplementationLevel());
    Handle(TDocStd_Document) doc = mm_document();
    if (!reader.Transfer(doc)) return r;
    r.read = true;
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colors = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    TDF_LabelSequence roots;
    // Free shapes are those that no assembly uses, so a component is counted only through its
    // parent and not a second time by itself.
    shapes->GetFreeShapes(roots);
    for (int i = 1; i <= roots.Length(); ++i) {
        const TopoDS_Shape s = shapes->GetShape(roots.Value(i));
        for (TopExp_Explorer x(s, TopAbs_SOLID); x.More(); x.Next()) {
            ++r.solids;
            r.volume += volume_of(x.Current());
            Quantity_Color c;
            // The first colour found wins over all solids and roots: for each solid the general
            // colour is tried before the surface colour, and has_color stops later ones from
            // replacing it.
            for (XCAFDoc_ColorType type : {XCAFDoc_ColorGen, XCAFDoc_ColorSurf})
                if (!r.has_color && colors->GetColor(x.Current(), type, c)) {
                    r.has_color = true;
                    r.red = c.Red();
                    r.green = c.Green();
                    r.blue = c.Blue();
                }
        }
        for (TopExp_Explorer x(s, TopAbs_EDGE, TopAbs_FACE); x.More(); x.Next())
            ++r.free_edges;
    }
    return r;
}

bool oracle_write_step_box_mm(const std::string& path, double dx, double dy, double dz) {
    millimetres();
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPControl_Writer writer;
    if (writer.Transfer(BRepPrimAPI_MakeBox(dx, dy, dz).Shape(), STEPControl_AsIs) !=
        IFSelect_RetDone)
        return false;
    return writer.Write(path.c_str()) == IFSelect_RetDone;
}

// The cube stays one solid with its original edges; only the surface under the top face changes,
// so the gap exists between geometry and topology.
bool oracle_write_step_gapped_cube_mm(const std::string& path, double side, double gap) {
    millimetres();
    Interface_Static::SetCVal("write.step.unit", "MM");
    TopoDS_Shape box = BRepPrimAPI_MakeBox(side, side, side).Shape();
    // The top face's plane is lifted off its edges, which stay where they were.
    BRep_Builder builder;
    for (TopExp_Explorer f(box, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face face = TopoDS::Face(f.Current());
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
        // The bottom plane fails the height test, and the normal test rejects a side plane whose
        // origin happens to lie at that height. The normal may point up or down.
        if (plane.IsNull() || std::abs(plane->Location().Z() - side) > 1e-9 ||
            std::abs(std::abs(plane->Axis().Direction().Z()) - 1) > 1e-9)
            continue;
        gp_Pln lifted = plane->Pln();
        // Only the origin moves and the normal is kept. With side 10 and gap 0.1 the plane goes
        // from z = 10 to z = 10.1.
        lifted.SetLocation(gp_Pnt(0, 0, side + gap));
        // The update changes the face data that box shares, so box itself is altered and needs no
        // rebuilding before the transfer.
        builder.UpdateFace(face, new Geom_Plane(lifted), TopLoc_Location(),
                           BRep_Tool::Tolerance(face));
    }
    STEPControl_Writer writer;
    if (writer.Transfer(box, STEPControl_AsIs) != IFSelect_RetDone) return false;
    return writer.Write(path.c_str()) == IFSelect_RetDone;
}
