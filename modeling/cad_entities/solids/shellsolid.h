#pragma once
// The shell feature solid (subtype 230): a default wall thickness in `D1` and one record per
// face in `MiscList` (kind 9 the face id, kind 4 its thickness in `V2`, 0 an open face, kind 10
// a flag in `F1`).

#include "modeling/cad_entities/solids/solid.h"

class ShellSolidClass : public SolidClass {
public:
    ShellSolidClass() = default;
    ~ShellSolidClass() override = default;

    // Finds or creates the face's record and stores the thickness and the flag.
    void SetFaceProperties(long faceId, double thickness, short flag);
    // 0 (outputs unchanged) when the face has no record; else its thickness and flag, 1.
    short GetFaceProperties(long faceId, double* thickness, short* flag) const;
};

// 1 when the shell's faces do not all have the same nonzero thickness (a face without a record
// has the shell's `D1`, a flagged face is open).
short SOLIDU_MultiWallShellThickness(SolidClass* shell);
