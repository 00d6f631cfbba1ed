// The current work plane pointer, apart from the entity so that the view helpers can read it.
#include "modeling/cad_entities/core/cplane.h"

CPClass* cp = nullptr;
