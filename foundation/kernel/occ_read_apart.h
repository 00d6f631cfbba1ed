#pragma once
// Inside the modeler layer only (includes Open CASCADE): a translator's read run in a child
// process. Some damaged files fault a parser in a way its own guards cannot survive (a fault in
// its signal handler, its state left broken), which would end the program; apart, they end the
// child only.

#include <functional>

#include <TDocStd_Document.hxx>

#include "foundation/kernel/occ_xchange.h"

namespace kernel {

// Reads into the document it is given (in inches); raises on failure.
using DocumentRead = std::function<void(Handle(TDocStd_Document)&)>;

// Runs read in a child process that does nothing else and then ends, and puts the document it
// read into into. A failure read raises comes back raised here, with its error and text. A child
// that dies, is killed, or runs longer than seconds fails with `failed`; into is then left as it
// was.
void read_apart(const DocumentRead& read, double seconds, const char* failed, InchDocument& into);

} // namespace kernel
