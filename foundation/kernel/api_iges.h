#pragma once
// IGES files read into sheet and solid bodies, in inches.

#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/outcome.h"

// One body per face of the file's transferred shapes (trimmed surfaces keep their boundaries),
// appended to bodies in the file's order. A file that cannot be read or gives no face fails
// (BAD_ARGUMENT) with bodies untouched.
outcome api_read_iges_faces(const char* path, ENTITY_LIST& bodies);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/kernel/api_xchange.h"

// Every option of a read is set by each call: none is left from an earlier one.
struct iges_read_options {
    // Which curves bound a trimmed surface: 0 the file's preference, 1 parameter-space curves,
    // 2 model-space curves.
    int trim_curves = 0;
};

// The file's shapes as items (see xchg_item), in inches; colours, levels and names from the
// file. A file that cannot be read, or gives nothing, fails with items untouched.
outcome api_xiges_read(const char* path, const iges_read_options& options,
                       std::vector<xchg_item>& items);

// The counts of the last IGES read, in the order of the results dialog's rows: c1 the shapes
// the read gave and c2 those the caller made into drawing entities (the caller sets it), c3 the
// file's entities, then in the file and translated: surfaces c4, c5; curves c6, c7; points c8,
// c9; other entities c10, c11. Each read starts them at 0; a failed one keeps what it counted.
int32_t (&xiges_conv_statistics())[11];
void xiges_get_conv_statistics(int32_t& c1, int32_t& c2, int32_t& c3, int32_t& c4, int32_t& c5,
                               int32_t& c6, int32_t& c7, int32_t& c8, int32_t& c9, int32_t& c10,
                               int32_t& c11);

// The one list of IGES entity types the read counts by. The results dialog's row of a type:
// 0 surfaces, 1 curves, 2 points, 3 others.
int xiges_kind_row(int type);
// Whether an entity of the type is an object of its own (a curve, surface, point, solid or
// subfigure instance) when no other entity uses it.
bool xiges_object_type(int type);

// What the last IGES read found of the file's own objects: the geometry entities (curves,
// surfaces, points, solids, subfigure instances) the translator took as roots and tried, or
// found damaged; those of them that gave no shape, counted by IGES entity type; the directory
// line of the first damaged one and its type (0 when none); and whether the translator faulted
// while it converted a file it had read (a damaged file).
struct xiges_read_tally {
    int32_t objects = 0;
    std::vector<std::pair<int, int32_t>> unconverted; // (entity type, count), by type
    int32_t first_damaged = 0, first_damaged_type = 0;
    bool faulted = false;
};
const xiges_read_tally& xiges_last_read_tally();

struct iges_write_options {
    std::string author, company, product, receiver; // the global section
    std::string unit = "INCH";                      // "INCH", "FT", "MM", "CM" or "M"
    bool brep_objects = true;                       // solids as B-rep objects, else trimmed faces
    bool surfaces_as_splines = false;               // trimmed surfaces' bases as B-splines
    bool parameter_curves = true;                   // trimming curves also in parameter space
};

// Writes the items (their entities stay the caller's) to path, straight over it; the caller
// writes beside a target and renames. Fails for an item without a shape or a failed write.
outcome api_xiges_write(const std::vector<xchg_item>& items, const char* path,
                        const iges_write_options& options);
