#pragma once
// The owners of the drawing-wide sections that follow the entity records of a native drawing
// file, in the file's order: links (model/entities/linkrecords.h), named views
// (model/views/viewsblock.h), layers (LayerClass::WriteLayers and ReadLayers), the PDF options,
// the surface-analysis options and the page settings (model/windows/drawsettings.h), line fonts
// and pen styles (model/annotations/linefonts.h, penstyles.h), work planes
// (model/entities/cplane.h), equations (model/annotations/varequation.h) and the equation
// variable relations (model/annotations/varrelations.h).

#include "model/annotations/linefonts.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/entities/cplane.h"
#include "model/entities/layerrecords.h"
#include "model/entities/linkrecords.h"
#include "model/views/viewsblock.h"
#include "model/windows/drawsettings.h"
