#pragma once
// Inside the modeler layer only: the face-pair rounds api_fix_blends makes (api_face_blend.h).

class BODY;

namespace kernel {

// Makes the round the body is marked with and takes the mark off; false when it carries none.
// Raises on failure (the body stays as it was).
bool fix_face_pair_blend(BODY* body);
// Takes the body's face-pair round off, made or not.
void lose_face_pair_blend(BODY* body);

} // namespace kernel
