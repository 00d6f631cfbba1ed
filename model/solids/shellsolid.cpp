// The shell and taper feature solids' per-face records and the multi-thickness test of a shell.

#include "model/solids/shellsolid.h"

#include "model/solids/tapersolid.h"

// Keeps per-face values of shells and tapers in the solid's record list, keyed by face id, and
// tests whether a shell has walls of different thickness. The setters write one value per call:
// the first call finds or creates the face's record and the later ones fill it. The getters read
// the same fields back, and the thickness test falls back to `D1` for a face without a record.
void SOLIDU_SetShellFace(SolidClass* s, long faceId, double thickness, short flag) {
    s->SetMiscClass(9, faceId, faceId, 0);
    s->SetMiscClass(4, faceId, 0, thickness);
    s->SetMiscClass(10, faceId, flag, 0);
}

short SOLIDU_GetShellFace(const SolidClass* s, long faceId, double* thickness, short* flag) {
    const SolidMiscClass* m = s->GetMiscClass(faceId);
    if (!m) return 0;
    if (thickness) *thickness = m->V2;
    if (flag) *flag = m->F1;
    return 1;
}

void SOLIDU_SetTaperFace(SolidClass* s, long faceId, long refId, double value) {
    s->SetMiscClass(9, faceId, faceId, 0);
    s->SetMiscClass(3, faceId, 0, value);
    // A reference of 0 or -1 means none is given, and `N3` then keeps its value.
    if (refId != -1 && refId != 0) s->SetMiscClass(12, faceId, refId, 0);
}

short SOLIDU_GetTaperFace(const SolidClass* s, long faceId, long* refId, double* value) {
    const SolidMiscClass* m = s->GetMiscClass(faceId);
    if (!m) return 0;
    if (value) *value = m->V1;
    if (refId) *refId = m->N3;
    return 1;
}

short SOLIDU_MultiWallShellThickness(SolidClass* shell) {
    // Without any records each face has the default thickness, so the answer is 0 at once.
    if (!shell || !shell->data.MiscList || !shell->data.FaceIds) return 0;
    double first = -1;
    for (long i = 0; i < shell->data.FaceIds->Qty(); ++i) {
        const long face = *static_cast<const int32_t*>(shell->data.FaceIds->Data(i));
        double t = shell->data.D1;
        short flag = 0;
        // Any solid laid out as a shell: the shell class adds no data.
        if (const SolidMiscClass* m = shell->GetMiscClass(face)) {
            t = m->V2;
            flag = m->F1;
            if (flag) t = 0;
        }
        // Open faces have no wall and take no part in the comparison.
        if (t == 0) continue;
        if (first == -1)
            first = t;
        else if (t != first)
            return 1;
    }
    return 0;
}
