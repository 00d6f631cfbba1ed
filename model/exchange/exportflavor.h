#pragma once
// The export flavour belongs to the drawing file's header calls.
#include "foundation/filestream/fileio_header.h"
