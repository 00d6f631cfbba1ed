#pragma once
// LEAST FORM of the symbol entity and the symbol module's construction layer, until symbols are
// built.

#include "modeling/cad_entities/core/entdata.h"
#include "modeling/cad_entities/core/layers.h"

// The symbol entity (type 21): subtype 1 a definition, 2 an instance; its insertion point is its
// defining point.
class SymbolClass : public EntData {
public:
    SymbolClass() { m_flags.SetType(ENT_SYMBOL); }

    char m_symbolName[80] = {};
    Pt3D m_scale{1, 1, 1};
    Pt3D m_rotation{0, 0, 0}; // degrees about X, Y and Z
    unsigned char m_mirror = 0;
};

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

// The symbol editor's exit button in the drawing window: 1 when a press at the window point
// hit it (and ended symbol editing). No symbol editor exists in this form: 0.
inline short SYMBOL_ExitButton(short x, short y) {
    (void)x;
    (void)y;
    return 0;
}
