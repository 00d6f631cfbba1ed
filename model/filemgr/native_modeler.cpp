/*
 * Holds the process-wide copy of the modeler hooks and passes the SAT prefix writer on to the file
 * stream.
 */
#include "model/filemgr/native_modeler.h"

#include "foundation/filestream/fileio_header.h"

namespace {
NativeModelerHooks installed;
}

void NATIVE_SetModelerHooks(NativeModelerHooks const& hooks) {
    installed = hooks;
    FILEIO_SetSATPrefixWriter(hooks.writeSATPrefix);
}

NativeModelerHooks const& NATIVE_ModelerHooks() {
    return installed;
}
