#pragma once
// The per-face feature solid of tapers (231) and offset faces (239): a default value in `D1` and
// one record per face in `MiscList` (kind 9 the face id, kind 3 its value in `V1`: the draft
// angle in degrees or the offset distance, kind 12 an optional reference id in `N3`).

#include "model/solids/solid.h"

class TaperSolidClass : public SolidClass {
public:
    TaperSolidClass() = default;
    ~TaperSolidClass() override = default;

    void SetFaceProperties(long faceId, long refId, double value);
    short GetFaceProperties(long faceId, long* refId, double* value) const;
};

// The face records on any solid of these subtypes: one read from a drawing file is a plain
// SolidClass. Set finds or creates the face's record and stores the value, keeping refId only
// when it is neither -1 nor 0; Get gives 0 when the face has no record, else its value and
// reference id (-1 when never set), 1.
void SOLIDU_SetTaperFace(SolidClass* s, long faceId, long refId, double value);
short SOLIDU_GetTaperFace(const SolidClass* s, long faceId, long* refId, double* value);

inline void TaperSolidClass::SetFaceProperties(long faceId, long refId, double value) {
    SOLIDU_SetTaperFace(this, faceId, refId, value);
}
inline short TaperSolidClass::GetFaceProperties(long faceId, long* refId, double* value) const {
    return SOLIDU_GetTaperFace(this, faceId, refId, value);
}
