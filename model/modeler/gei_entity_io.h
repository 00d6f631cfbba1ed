#pragma once
// The modeler data of one entity inside its drawing record: GEI_WriteEntity and GEI_ReadEntity,
// with the framing helpers and the placeholders of the older forms (see gei_filedata.h).

#include "model/modeler/gei_filedata.h"
