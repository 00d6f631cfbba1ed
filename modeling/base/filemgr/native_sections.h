#pragma once
// The owners of the drawing-wide sections that follow the entity records of a native drawing
// file, in the file's order: links (cad_entities/core/linkrecords.h), named views
// (display/viewsblock.h), layers (LayerClass::WriteLayers and ReadLayers), the PDF options, the
// surface-analysis options and the page settings (display/window/drawsettings.h), line fonts
// and pen styles (cad_entities/misc/linefonts.h, penstyles.h), work planes
// (cad_entities/core/cplane.h), equations (cad_entities/misc/varequation.h) and the equation
// variable relations (cad_entities/misc/varrelations.h).

#include "modeling/cad_entities/core/cplane.h"
#include "modeling/cad_entities/core/layerrecords.h"
#include "modeling/cad_entities/core/linkrecords.h"
#include "modeling/cad_entities/misc/linefonts.h"
#include "modeling/cad_entities/misc/penstyles.h"
#include "modeling/cad_entities/misc/varequation.h"
#include "modeling/cad_entities/misc/varrelations.h"
#include "modeling/display/viewsblock.h"
#include "modeling/display/window/drawsettings.h"
