#include "modeling/acis/kernel/api_iges.h"

#include <csignal>
#include <vector>

#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <OSD.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <igesread.h>

#include "modeling/acis/kernel/occ_body.h"
#include "modeling/acis/kernel/occ_operation.h"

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

// The translator's entity readers can fault on a damaged entity (a B-spline surface whose
// arrays were never made); the translator takes such an entity as failed, and reads on, once
// Open CASCADE's own signal handlers turn the fault into an exception. Those handlers are in
// place for the read alone: the process's own come back after it.
class TranslatorSignals {
public:
    TranslatorSignals() {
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

} // namespace

outcome api_read_iges_faces(const char* path, ENTITY_LIST& bodies) {
    std::vector<BODY*> made;
    const outcome r = run_api("api_read_iges_faces", [&] {
        if (!path || !*path) fail(NULL_ARGUMENT, "no file");
        // The translator's own unit is the millimetre: without this a 10 inch square comes
        // back 254 long.
        Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
        IGESControl_Reader reader;
        const ForgetCurrentIgesEntry forget;
        const TranslatorSignals signals;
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
