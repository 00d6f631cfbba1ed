// The current work plane pointer, apart from the entity so that the view helpers can read it.
#include "model/entities/cplane.h"

CPClass* cp = nullptr;
