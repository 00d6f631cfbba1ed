#include "modeling/acis/kernel/api_iges.h"

#include <vector>

#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_operation.h"

using namespace kernel;

outcome api_read_iges_faces(const char* path, ENTITY_LIST& bodies) {
    std::vector<BODY*> made;
    const outcome r = run_api("api_read_iges_faces", [&] {
        if (!path || !*path) fail(NULL_ARGUMENT, "no file");
        // The translator's own unit is the millimetre: without this a 10 inch square comes
        // back 254 long.
        Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
        IGESControl_Reader reader;
        if (reader.ReadFile(path) != IFSelect_RetDone) fail(BAD_ARGUMENT, "unreadable IGES file");
        // The model keeps the system unit it was loaded with; curves on the surface taken from
        // their model-space form are scaled by it, so it is set to inches too.
        if (Handle(IGESData_IGESModel) model = reader.IGESModel(); !model.IsNull())
            model->ChangeGlobalSection().SetCascadeUnit(25.4);
        reader.SetReadVisible(Standard_False);
        if (reader.TransferRoots() <= 0) fail(BAD_ARGUMENT, "no shapes in the IGES file");
        const TopoDS_Shape shape = reader.OneShape();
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
