#pragma once
// The check of an entity's topology and geometry: a body, or one entity of a body and what lies
// under it.

#include <cstdio>

#include "modeling/acis/kernel/entity_list.h"
#include "modeling/acis/kernel/outcome.h"

class ENTITY;

// Checks the entity and appends to `problems` every entity of it that is not sound, in the
// body's listing order by kind (lumps, shells, faces, edges, vertices); the entity itself when a
// problem belongs to none of them. With a report file, one line per problem is written to it,
// "Error: <kind> <place>: <what is wrong>". Problems found are the answer, not a failure: the
// call fails only when nothing can be checked (no entity, a stale one, an attribute) or the check
// itself breaks.
outcome api_check_entity(ENTITY* entity, ENTITY_LIST& problems, std::FILE* report = nullptr);
