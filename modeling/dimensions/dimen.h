#pragma once
// LEAST FORM of the dimension entity and the current dimension settings, until dimensions are
// built: what the entity model reads of them, their text font.

#include "modeling/cad_entities/core/entdata.h"

class DimenClass : public EntData {
public:
    DimenClass() { m_flags.SetType(ENT_DIMEN); }
    short GetFont() const { return m_font; }
    void SetFont(short font) { m_font = font; }

private:
    short m_font = 0;
};

struct DimenData {
    short font = 0; // the font of new dimensions
};
inline DimenData gDimenData;
