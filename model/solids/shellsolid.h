#pragma once
// The shell feature solid (subtype 230): a default wall thickness in `D1` and one record per
// face in `MiscList` (kind 9 the face id, kind 4 its thickness in `V2`, 0 an open face, kind 10
// a flag in `F1`).

#include "model/solids/solid.h"

class ShellSolidClass : public SolidClass {
public:
    ShellSolidClass() = default;
    ~ShellSolidClass() override = default;

    void SetFaceProperties(long faceId, double thickness, short flag);
    short GetFaceProperties(long faceId, double* thickness, short* flag) const;
};

// The face records on any solid of the shell's subtype: a shell read from a drawing file is a
// plain SolidClass. Set finds or creates the face's record and stores the thickness and the flag;
// Get gives 0 (outputs unchanged) when the face has no record, else its thickness and flag, 1.
void SOLIDU_SetShellFace(SolidClass* s, long faceId, double thickness, short flag);
short SOLIDU_GetShellFace(const SolidClass* s, long faceId, double* thickness, short* flag);

inline void ShellSolidClass::SetFaceProperties(long faceId, double thickness, short flag) {
    SOLIDU_SetShellFace(this, faceId, thickness, flag);
}
inline short ShellSolidClass::GetFaceProperties(long faceId, double* thickness, short* flag) const {
    return SOLIDU_GetShellFace(this, faceId, thickness, flag);
}

// 1 when the shell's faces do not all have the same nonzero thickness (a face without a record
// has the shell's `D1`, a flagged face is open).
short SOLIDU_MultiWallShellThickness(SolidClass* shell);
