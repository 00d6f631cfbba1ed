#include "foundation/kernel/api_iges.h"

#include <algorithm>
#include <set>
#include <vector>

#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_Static.hxx>
#include <ShapeAnalysis_ShapeTolerance.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <Transfer_Binder.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>
#include <igesread.h>

#include "foundation/kernel/occ_body.h"
#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_xchange.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/xchange_module.h"

using namespace kernel;

// Open CASCADE's IGES parser keeps its current directory entry from one file to the next: after
// a read it points into the tables that read freed, and a damaged file whose parameters name an
// entry it lacks makes the next read write through it. So every read leaves a parser whose
// current entry is none: one entry is made, an entry it lacks is looked for (which leaves none
// current), and the tables are freed again. (Both calls are the parser's own, unlisted in its
// header.)
extern "C" void iges_newpart(int numsec);
extern "C" void iges_curpart(int dnum);

namespace {

struct ForgetCurrentIgesEntry {
    ~ForgetCurrentIgesEntry() {
        iges_initfile();
        iges_newpart(1);
        iges_curpart(-1);
        iges_finfile(0);
    }
};

} // namespace

outcome kernel::xchange::read_iges_faces(const char* path, ENTITY_LIST& bodies) {
    std::vector<BODY*> made;
    const outcome r = run_api("api_read_iges_faces", [&] {
        if (!path || !*path) fail(NULL_ARGUMENT, "no file");
        // The translator's own unit is the millimetre: without this a 10 inch square comes
        // back 254 long.
        Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
        const ForgetCurrentIgesEntry forget;
        TopoDS_Shape shape;
        run_translator([&] {
            IGESControl_Reader reader;
            if (reader.ReadFile(path) != IFSelect_RetDone)
                fail(BAD_ARGUMENT, "unreadable IGES file");
            // The model keeps the system unit it was loaded with; curves on the surface taken
            // from their model-space form are scaled by it, so it is set to inches too.
            if (Handle(IGESData_IGESModel) model = reader.IGESModel(); !model.IsNull())
                model->ChangeGlobalSection().SetCascadeUnit(25.4);
            reader.SetReadVisible(Standard_False);
            if (reader.TransferRoots() <= 0) fail(BAD_ARGUMENT, "no shapes in the IGES file");
            shape = reader.OneShape();
        });
        if (shape.IsNull()) fail(BAD_ARGUMENT, "no shapes in the IGES file");
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
            made.push_back(create_body(x.Current()));
        if (made.empty()) fail(BAD_ARGUMENT, "no faces in the IGES file");
    });
    if (r.ok())
        for (BODY* b : made)
            bodies.add(b);
    return r;
}

namespace {

// The resolution a file of the items claims, in inches: the largest tolerance of the bodies,
// SPAresabs at least. Left to itself the translator averages the tolerances of every item it
// writes, curves and points too, and a reader then takes the file's solids that coarsely.
double resolution_of(const std::vector<xchg_item>& items) {
    double resolution = SPAresabs;
    ShapeAnalysis_ShapeTolerance tolerances;
    for (const xchg_item& i : items)
        if (i.kind == xchg_item::body && i.entity) {
            const TopoDS_Shape shape = shape_of(i.entity);
            if (!shape.IsNull()) resolution = std::max(resolution, tolerances.Tolerance(shape, 1));
        }
    return resolution;
}

xiges_read_tally& tally() {
    static xiges_read_tally t;
    return t;
}

// Every entity of the model, by row, and those the transfer gave a result for.
void count_entities(IGESCAFControl_Reader& reader) {
    Handle(IGESData_IGESModel) model = reader.IGESModel();
    if (model.IsNull()) return;
    Handle(Transfer_TransientProcess) process;
    if (Handle(XSControl_WorkSession) ws = reader.WS();
        !ws.IsNull() && !ws->TransferReader().IsNull())
        process = ws->TransferReader()->TransientProcess();
    xchange::iges_conv_statistics()[2] = model->NbEntities();
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i) {
        Handle(IGESData_IGESEntity) e = model->Entity(i);
        if (e.IsNull()) continue;
        const int row = xiges_kind_row(e->TypeNumber());
        ++xchange::iges_conv_statistics()[3 + 2 * row];
        bool converted = false;
        if (!process.IsNull() && process->IsBound(e))
            if (Handle(Transfer_Binder) b = process->Find(e); !b.IsNull() && b->HasResult())
                converted = true;
        if (converted) ++xchange::iges_conv_statistics()[4 + 2 * row];
    }
    // The file's own objects are the roots the translator transfers that no other entity uses
    // (a file may mark a solid's curves independent too), those it tried, and those the file
    // damaged.
    std::set<const Standard_Transient*> used;
    if (Handle(XSControl_WorkSession) ws = reader.WS(); !ws.IsNull() && ws->ComputeGraph()) {
        const Interface_Graph& graph = ws->Graph();
        for (Standard_Integer i = 1; i <= model->NbEntities(); ++i)
            for (Interface_EntityIterator it = graph.Shareds(model->Entity(i)); it.More();
                 it.Next())
                used.insert(it.Value().get());
    }
    for (Standard_Integer i = 1; i <= reader.NbRootsForTransfer(); ++i) {
        Handle(IGESData_IGESEntity) e =
            Handle(IGESData_IGESEntity)::DownCast(reader.RootForTransfer(i));
        if (e.IsNull() || !xiges_object_type(e->TypeNumber())) continue;
        const Standard_Integer number = model->Number(e);
        const bool damaged = number > 0 && model->IsErrorEntity(number);
        const bool tried = !process.IsNull() && process->IsBound(e);
        if (!damaged && !tried && used.count(e.get())) continue;
        ++tally().objects;
        if (!damaged && tried) {
            Handle(Transfer_Binder) b = process->Find(e);
            if (!b.IsNull() && b->HasResult()) continue;
        }
        if (damaged && !tally().first_damaged) {
            tally().first_damaged = 2 * number - 1;
            tally().first_damaged_type = e->TypeNumber();
        }
        auto& lost = tally().unconverted;
        auto it = std::find_if(lost.begin(), lost.end(),
                               [&](const auto& p) { return p.first == e->TypeNumber(); });
        if (it == lost.end())
            lost.emplace_back(e->TypeNumber(), 1);
        else
            ++it->second;
    }
    std::sort(tally().unconverted.begin(), tally().unconverted.end());
}

// Options the translator registers with its first reader or writer.
void prepare_translator() {
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
}

} // namespace

int32_t (&kernel::xchange::iges_conv_statistics())[11] {
    static int32_t counts[11] = {};
    return counts;
}

const xiges_read_tally& kernel::xchange::last_iges_tally() {
    return tally();
}

outcome kernel::xchange::xiges_read(const char* path, const iges_read_options& options,
                                    std::vector<xchg_item>& items) {
    for (int32_t& c : iges_conv_statistics())
        c = 0;
    tally() = xiges_read_tally{};
    std::vector<xchg_item> made;
    const outcome r = run_api("api_xiges_read", [&] {
        if (!path || !*path) fail(NULL_ARGUMENT, "no file");
        prepare_translator();
        Interface_Static::SetIVal("read.surfacecurve.mode", options.trim_curves == 1   ? 2
                                                            : options.trim_curves == 2 ? 3
                                                                                       : 0);
        const ForgetCurrentIgesEntry forget;
        InchDocument held;
        Handle(TDocStd_Document)& doc = held.doc;
        run_translator([&] {
            IGESCAFControl_Reader reader;
            reader.SetColorMode(Standard_True);
            reader.SetNameMode(Standard_True);
            reader.SetLayerMode(Standard_True);
            if (reader.ReadFile(path) != IFSelect_RetDone)
                fail(BAD_ARGUMENT, "unreadable IGES file");
            if (Handle(IGESData_IGESModel) model = reader.IGESModel(); !model.IsNull()) {
                model->ChangeGlobalSection().SetCascadeUnit(25.4);
                xchange::iges_conv_statistics()[2] = model->NbEntities();
            }
            reader.SetReadVisible(Standard_False);
            // Whatever stops the conversion of a file that was read shows it damaged.
            tally().faulted = true;
            const bool transferred = reader.Transfer(doc);
            tally().faulted = false;
            count_entities(reader);
            if (!transferred) fail(BAD_ARGUMENT, "no shapes in the IGES file");
        });
        made = items_of_document(doc);
        xchange::iges_conv_statistics()[0] = static_cast<int32_t>(made.size());
        if (made.empty()) fail(BAD_ARGUMENT, "no shapes in the IGES file");
    });
    if (r.ok())
        items.insert(items.end(), made.begin(), made.end());
    else
        xchg_delete_items(made);
    return r;
}

outcome kernel::xchange::xiges_write(const std::vector<xchg_item>& items, const char* path,
                                     const iges_write_options& options) {
    return run_api("api_xiges_write", [&] {
        if (!path || !*path) fail(NULL_ARGUMENT, "no file");
        prepare_translator();
        Interface_Static::SetCVal("write.iges.header.author", options.author.c_str());
        Interface_Static::SetCVal("write.iges.header.company", options.company.c_str());
        Interface_Static::SetCVal("write.iges.header.product", options.product.c_str());
        Interface_Static::SetCVal("write.iges.header.receiver", options.receiver.c_str());
        Interface_Static::SetCVal("write.iges.unit", options.unit.c_str());
        Interface_Static::SetIVal("write.iges.brep.mode", options.brep_objects ? 1 : 0);
        Interface_Static::SetIVal("write.convertsurface.mode", options.surfaces_as_splines ? 1 : 0);
        Interface_Static::SetIVal("write.surfacecurve.mode", options.parameter_curves ? 1 : 0);
        Interface_Static::SetIVal("write.precision.mode", 2);
        Interface_Static::SetRVal("write.precision.val", resolution_of(items));
        InchDocument held;
        Handle(TDocStd_Document)& doc = held.doc;
        if (!document_of_items(items, doc)) fail(NULL_ARGUMENT, "an entity without a shape");
        run_translator([&] {
            IGESCAFControl_Writer writer;
            writer.SetColorMode(Standard_True);
            writer.SetNameMode(Standard_True);
            writer.SetLayerMode(Standard_True);
            if (!writer.Transfer(doc)) fail(API_FAILED, "the IGES translator refused the shapes");
            // The writer's own model takes its global section from no option: set it here.
            IGESData_GlobalSection global = writer.Model()->GlobalSection();
            global.SetAuthorName(new TCollection_HAsciiString(options.author.c_str()));
            global.SetCompanyName(new TCollection_HAsciiString(options.company.c_str()));
            if (!options.product.empty()) {
                global.SetSendName(new TCollection_HAsciiString(options.product.c_str()));
                global.SetSystemId(new TCollection_HAsciiString(options.product.c_str()));
            }
            if (!options.receiver.empty())
                global.SetReceiveName(new TCollection_HAsciiString(options.receiver.c_str()));
            writer.Model()->SetGlobalSection(global);
            if (!writer.Write(path)) fail(API_FAILED, "the IGES file could not be written");
        });
    });
}
