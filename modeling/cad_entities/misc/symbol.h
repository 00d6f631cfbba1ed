#pragma once
// LEAST FORM of the symbol module's construction layer, until symbols are built.

#include "modeling/cad_entities/core/layers.h"

// The id of the hidden symbol construction layer used while a symbol is edited, made when
// missing; 0xFFFF when the drawing has no layer table.
inline unsigned short SYMBOL_ConLayer() {
    if (!layerlist) return 0xFFFF;
    unsigned short id = layerlist->FindByNameSymbol("SymbolConLayer", 0, 0);
    if (id != 0xFFFF) return id;
    id = layerlist->AddLayerSymbol("SymbolConLayer", 0, 0);
    if (id != 0xFFFF) layerlist->SetLayerBit(id, 0, LAYER_VISIBLE);
    return id;
}
