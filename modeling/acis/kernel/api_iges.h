#pragma once
// IGES files read into sheet and solid bodies, in inches.

#include "modeling/acis/kernel/entity_list.h"
#include "modeling/acis/kernel/outcome.h"

// One body per face of the file's transferred shapes (trimmed surfaces keep their boundaries),
// appended to bodies in the file's order. A file that cannot be read or gives no face fails
// (BAD_ARGUMENT) with bodies untouched.
outcome api_read_iges_faces(const char* path, ENTITY_LIST& bodies);
