#pragma once
// Inside the modeler layer only (includes Open CASCADE): the XDE document both translators read
// into and write from, and the guard that turns faults inside a translator into failures.

#include <vector>

#include <TDocStd_Document.hxx>

#include "foundation/kernel/api_xchange.h"
#include "foundation/kernel/occ_operation.h"

namespace kernel {

// Runs one translator step with Open CASCADE's signal handlers installed, so that a fault in an
// entity reader fails that entity, and a fault the translator does not catch itself (a damaged
// file can fault it between entities) is raised here as a failure instead of ending the process.
// What the step had made on its own stack when it faulted is left as it was, never destroyed: it
// may be in any state. The process's own handlers come back afterwards.
void run_translator(ApiWork step);

// A new document whose length unit is the inch, the layer's own unit.
Handle(TDocStd_Document) new_inch_document();
// A document in inches for one read or write, closed (and so freed by the application, which
// otherwise keeps every document it made) when it goes.
struct InchDocument {
    InchDocument() : doc(new_inch_document()) {}
    ~InchDocument();
    InchDocument(const InchDocument&) = delete;
    InchDocument& operator=(const InchDocument&) = delete;
    Handle(TDocStd_Document) doc;
};
// The free shapes of a read document as items, in the document's order (compounds opened, a
// wire as its edges); colours and layers come from the shape or the nearest owner that has one.
std::vector<xchg_item> items_of_document(const Handle(TDocStd_Document) & doc);
// A document holding the items' shapes with their colours, levels and names. False when an
// item has no shape.
bool document_of_items(const std::vector<xchg_item>& items, const Handle(TDocStd_Document) & doc);

} // namespace kernel
