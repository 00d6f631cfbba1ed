#pragma once
// The export flavour belongs to the drawing file's header calls.
#include "modeling/files/fileio/fileio_header.h"
