#pragma once
// STEP files (AP203, the CONFIG_CONTROL_DESIGN schema) read and written through Open CASCADE's
// STEP translator with its XDE document for colours and names, in inches whatever the file's
// unit.

#include <string>
#include <vector>

#include "foundation/kernel/api_xchange.h"
#include "foundation/kernel/outcome.h"

// The header entities of a written file.
struct step_header {
    std::string file_name;            // FILE_NAME name
    std::string author, organization; // FILE_NAME author and organisation
    std::string preprocessor_version, originating_system, authorisation;
    std::string description, implementation_level; // FILE_DESCRIPTION
};

// The file's shapes as items (see xchg_item), in inches. A file that cannot be read, whose
// data has errors (a reference to an entity it lacks), or that gives nothing fails with items
// untouched.
outcome api_xstep_read(const char* path, std::vector<xchg_item>& items);

// Writes the items (their entities stay the caller's) to path, straight over it, with the
// header; the caller writes beside a target and renames.
outcome api_xstep_write(const std::vector<xchg_item>& items, const char* path,
                        const step_header& header);
