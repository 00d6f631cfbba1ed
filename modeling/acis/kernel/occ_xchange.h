#pragma once
// Inside the modeler layer only (includes Open CASCADE): the XDE document both translators read
// into and write from, and the guard that turns faults inside a translator into failures.

#include <csignal>
#include <vector>

#include <TDocStd_Document.hxx>

#include "modeling/acis/kernel/api_xchange.h"

namespace kernel {

// Open CASCADE's signal handlers for one translator call, so that a fault in an entity reader
// fails that entity; the process's own handlers come back afterwards.
class TranslatorSignals {
public:
    TranslatorSignals();
    ~TranslatorSignals();
    TranslatorSignals(TranslatorSignals const&) = delete;
    TranslatorSignals& operator=(TranslatorSignals const&) = delete;

private:
    struct sigaction old_[NSIG] = {};
    bool saved_[NSIG] = {};
};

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
