#pragma once
// The owners of the drawing-wide sections that follow the entity records of a native drawing
// file, in the file's order: links (cad_entities/core/linkrecords.h), named views
// (display/viewsblock.h), layers (LayerClass::WriteLayers and ReadLayers), the PDF options, the
// surface-analysis options and the page settings (display/window/drawsettings.h), line fonts
// and pen styles (cad_entities/misc/linefonts.h, penstyles.h), work planes
// (cad_entities/core/cplane.h), equations (cad_entities/misc/varequation.h) and the equation
// variable relations (cad_entities/misc/varrelations.h).

#include "model/annotations/linefonts.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/entities/cplane.h"
#include "model/entities/layerrecords.h"
#include "model/entities/linkrecords.h"
#include "model/views/viewsblock.h"
#include "model/windows/drawsettings.h"
