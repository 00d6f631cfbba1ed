#pragma once
// LEAST FORM of the text entity, until text is built: an entity of type 5 with its font and the
// normal of its plane.

#include "modeling/cad_entities/core/entdata.h"

class TextClass : public EntData {
public:
    TextClass() { m_flags.SetType(ENT_TEXT); }
    short GetTextType() const { return m_font; }
    void SetTextType(short font) { m_font = font; }

    Pt3D m_normal{0, 0, 1}; // the normal of the text's plane

private:
    short m_font = 0;
};
