#pragma once
// LEAST FORM of the drawing-wide sections that follow the entity records of a native drawing
// file, until their owners write and read them. Each one writes its owner's format for the
// state this system has so far (mostly an empty or default section) and reads the owner's
// format far enough to keep the stream in step; what the owner would keep, these forms mostly
// drop. Every function here is replaced by its owner.
//
// Readers answer what their owners answer: 1 (or 101) when the section was read, 0 (or 102)
// when it could not be; a stream that ran out counts as a failure.

#include "modeling/cad_entities/core/layerrecords.h"
#include "modeling/cad_entities/core/linkrecords.h"

class EntData;
class LayerClass;

// ---- Links: the owner's link section (cad_entities/core/linkrecords.h): LINK_WriteLinks and
// LINK_ReadLinks, which also validates the links read.

// ---- Named views: the owner's views block (display/viewsblock.h).
#include "modeling/display/viewsblock.h"

// ---- Layers: the owner's layer records (LayerClass::WriteLayers and ReadLayers,
// cad_entities/core/layerrecords.h), called for the document's table; 0 without one. A write
// that ends between the two passes of the old table calls LAYER_DiscardOldTable.
inline short LAYER_WriteLayers(LayerClass* layers, long stream, char mode, short flavour) {
    return layers ? layers->WriteLayers(stream, mode, flavour) : 0;
}
inline short LAYER_ReadLayers(LayerClass* layers, long stream, char mode, EntData* previousLast,
                              short masterVersion, const char* newLayerName, short layerFlag) {
    return layers ? layers->ReadLayers(stream, mode, previousLast, masterVersion, newLayerName,
                                       layerFlag)
                  : 0;
}

// ---- The drawing's page settings, PDF options and surface-analysis options: their owner's
// records (display/window/drawsettings.h).
#include "modeling/display/window/drawsettings.h"

// ---- Line fonts and pen styles: their owners' sections (cad_entities/misc/linefonts.h,
// penstyles.h): LFM_Write, LFM_Read, STYLEMGR_Write, STYLEMGR_Read.
#include "modeling/cad_entities/misc/linefonts.h"
#include "modeling/cad_entities/misc/penstyles.h"

// ---- Work planes: the owner's record of the current plane (cad_entities/core/cplane.h).
#include "modeling/cad_entities/core/cplane.h"

// ---- Equations: the owner's block of "Equation" records (cad_entities/misc/varequation.h):
// DCM_WriteEquations and DCM_ReadEquations.
#include "modeling/cad_entities/misc/varequation.h"

// ---- Equation variable relations: the owner's block of the document's relation store
// (cad_entities/misc/varrelations.h): DLG_EQU_WriteVarRelations and DLG_EQU_ReadVarRelations.
#include "modeling/cad_entities/misc/varrelations.h"

// The platform's file-error alert.
#include "modeling/macfiles/sys_resdialogs.h"
