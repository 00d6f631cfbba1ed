#pragma once
// The old material entity (type 14), which drawings may still hold: its block is carried through
// files and undo and read by nothing else; and the default texture image. The lighting of the
// system's own shaded output is the display's (lights.h).

#include "model/entities/entdata.h"

struct MaterialStruct {
    RGB8 color1, color2;
    float value = 0.0f;
    Pt3D vector1, vector2, vector3;
    unsigned char flag1 = 1, flag2 = 1;
    char name[40] = {};
    uint32_t reference = 0; // only null or not matters
};

class MaterialClass : public EntData {
public:
    MaterialClass() { m_flags.SetType(ENT_MATERIAL); }
    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    short Regen() override;
    // As a light's: 1 the points, 2 the flags, 3 creation, 5 one flag, 6 the material block and
    // the points.
    void Undo(UndoActionType action, UndoFlagType flag) override;

    MaterialStruct m_material;
};

// The checkerboard of 8-pixel squares, 64 x 64 RGBA, filled at start-up.
extern unsigned char DefaultTextureImage[64 * 64 * 4];
void InitDefaultImage();
