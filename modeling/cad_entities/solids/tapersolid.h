#pragma once
// The per-face feature solid of tapers (231) and offset faces (239): a default value in `D1` and
// one record per face in `MiscList` (kind 9 the face id, kind 3 its value in `V1`: the draft
// angle in degrees or the offset distance, kind 12 an optional reference id in `N3`).

#include "modeling/cad_entities/solids/solid.h"

class TaperSolidClass : public SolidClass {
public:
    TaperSolidClass() = default;
    ~TaperSolidClass() override = default;

    // Finds or creates the face's record and stores the value; refId is kept only when it is
    // neither -1 nor 0.
    void SetFaceProperties(long faceId, long refId, double value);
    // 0 when the face has no record; else its value and reference id (-1 when never set), 1.
    short GetFaceProperties(long faceId, long* refId, double* value) const;
};
