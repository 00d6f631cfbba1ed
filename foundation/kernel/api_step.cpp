#include "foundation/kernel/api_step.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_HArray1OfHAsciiString.hxx>
#include <Interface_Static.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_StepModelType.hxx>
#include <StepData_StepModel.hxx>
#include <TCollection_HAsciiString.hxx>
#include <XSControl_WorkSession.hxx>

#include "foundation/kernel/occ_operation.h"
#include "foundation/kernel/occ_read_apart.h"
#include "foundation/kernel/occ_xchange.h"
#include "foundation/kernel/xchange_module.h"

using namespace kernel;

namespace {

// Long enough for a large assembly; a parser caught in a loop is stopped.
constexpr double kStepReadSeconds = 600.0;

void prepare_translator() {
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
}

Handle(TCollection_HAsciiString) text(const std::string& s) {
    return new TCollection_HAsciiString(s.c_str());
}

// Fills the header the writer made for the model with ours.
void set_header(const Handle(StepData_StepModel) & model, const step_header& h) {
    APIHeaderSection_MakeHeader make(model);
    make.SetName(text(h.file_name));
    make.SetAuthorValue(1, text(h.author));
    make.SetOrganizationValue(1, text(h.organization));
    make.SetPreprocessorVersion(text(h.preprocessor_version));
    make.SetOriginatingSystem(text(h.originating_system));
    make.SetAuthorisation(text(h.authorisation));
    make.SetDescriptionValue(1, text(h.description));
    make.SetImplementationLevel(text(h.implementation_level));
    make.Apply(model);
}

} // namespace

outcome kernel::xchange::xstep_read(const char* path, std::vector<xchg_item>& items) {
    std::vector<xchg_item> made;
    const outcome r = run_api("api_xstep_read", [&] {
        if (!path || !*path) fail(NULL_ARGUMENT, "no file");
        prepare_translator();
        InchDocument held;
        // The parser faults on some damaged files beyond what its guards survive, so it reads
        // in a process apart; the shapes are made into entities here, from its document.
        read_apart(
            [&](Handle(TDocStd_Document) & doc) {
                run_translator([&] {
                    STEPCAFControl_Reader reader;
                    reader.SetColorMode(Standard_True);
                    reader.SetNameMode(Standard_True);
                    reader.SetLayerMode(Standard_True);
                    if (reader.ReadFile(path) != IFSelect_RetDone)
                        fail(BAD_ARGUMENT, "unreadable STEP file");
                    // The parser reads on past a damaged entity and a reference to an entity the
                    // file lacks; such a file is refused whole rather than imported in part.
                    const Interface_CheckIterator checks = reader.Reader().WS()->ModelCheckList();
                    if (checks.IsEmpty(Standard_True) == Standard_False)
                        fail(BAD_ARGUMENT, "the STEP file has errors");
                    if (!reader.Transfer(doc)) fail(BAD_ARGUMENT, "no shapes in the STEP file");
                });
            },
            kStepReadSeconds, "the STEP file could not be read", held);
        made = items_of_document(held.doc);
        if (made.empty()) fail(BAD_ARGUMENT, "no shapes in the STEP file");
    });
    if (r.ok())
        items.insert(items.end(), made.begin(), made.end());
    else
        xchg_delete_items(made);
    return r;
}

outcome kernel::xchange::xstep_write(const std::vector<xchg_item>& items, const char* path,
                                     const step_header& header) {
    return run_api("api_xstep_write", [&] {
        if (!path || !*path) fail(NULL_ARGUMENT, "no file");
        prepare_translator();
        // 3 is CONFIG_CONTROL_DESIGN, the AP203 schema.
        Interface_Static::SetIVal("write.step.schema", 3);
        Interface_Static::SetCVal("write.step.unit", "INCH");
        InchDocument held;
        Handle(TDocStd_Document)& doc = held.doc;
        if (!document_of_items(items, doc)) fail(NULL_ARGUMENT, "an entity without a shape");
        run_translator([&] {
            STEPCAFControl_Writer writer;
            writer.SetColorMode(Standard_True);
            writer.SetNameMode(Standard_True);
            writer.SetLayerMode(Standard_True);
            if (!writer.Transfer(doc, STEPControl_AsIs))
                fail(API_FAILED, "the STEP translator refused the shapes");
            set_header(writer.ChangeWriter().Model(), header);
            if (writer.Write(path) != IFSelect_RetDone)
                fail(API_FAILED, "the STEP file could not be written");
        });
    });
}
