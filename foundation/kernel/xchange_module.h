#pragma once
// Inside the modeler layer only: the IGES and STEP translators live in a module of their own
// ("libqm_xchange.so"), opened at their first use. Linked into the program, Open CASCADE's
// exchange kits and the two dozen libraries they bring were loaded and bound at every start.
// The api_ functions of api_iges.h and api_step.h open it and call these.

#include <cstdint>
#include <vector>

#include "foundation/kernel/api_iges.h"
#include "foundation/kernel/api_step.h"

namespace kernel::xchange {

outcome read_iges_faces(const char* path, ENTITY_LIST& bodies);
outcome xiges_read(const char* path, const iges_read_options& options,
                   std::vector<xchg_item>& items);
outcome xiges_write(const std::vector<xchg_item>& items, const char* path,
                    const iges_write_options& options);
int32_t (&iges_conv_statistics())[11];
const xiges_read_tally& last_iges_tally();
outcome xstep_read(const char* path, std::vector<xchg_item>& items);
outcome xstep_write(const std::vector<xchg_item>& items, const char* path,
                    const step_header& header);

// What the module hands the layer; `version` guards against a module of another build.
struct Entries {
    int version;
    decltype(&xchange::read_iges_faces) read_iges_faces;
    decltype(&xchange::xiges_read) xiges_read;
    decltype(&xchange::xiges_write) xiges_write;
    decltype(&xchange::iges_conv_statistics) iges_conv_statistics;
    decltype(&xchange::last_iges_tally) last_iges_tally;
    decltype(&xchange::xstep_read) xstep_read;
    decltype(&xchange::xstep_write) xstep_write;
};
inline constexpr int kEntriesVersion = 1;
inline constexpr char kModuleName[] = "libqm_xchange.so";
inline constexpr char kEntriesSymbol[] = "qm_xchange_entries";

} // namespace kernel::xchange

extern "C" const kernel::xchange::Entries* qm_xchange_entries();
