// The module's one way in: its translators, for the layer that opened it.
#include "foundation/kernel/xchange_module.h"

extern "C" const kernel::xchange::Entries* qm_xchange_entries() {
    namespace x = kernel::xchange;
    static const x::Entries entries{
        x::kEntriesVersion,       &x::read_iges_faces, &x::xiges_read, &x::xiges_write,
        &x::iges_conv_statistics, &x::last_iges_tally, &x::xstep_read, &x::xstep_write};
    return &entries;
}
