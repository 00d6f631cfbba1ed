#pragma once
// What a wireframe repaint through the 3D layer keeps of the curves it draws: each curve's
// strips, kept by the 3D layer in model coordinates and drawn again from there while the curve
// and what colours it are unchanged, so that a repaint, a zoom or a pan of a big drawing sends a
// few runs of kept strips instead of drawing each curve. A curve an edit, undo or regeneration
// changed is drawn and kept anew on the next repaint; one that is gone is forgotten.

class EntData;

namespace viewkeep {

// A repaint pass over the current document's list in a mode; Active while it keeps.
void BeginPass(short mode);
bool Active();
// Draws e in the pass: from its kept strips when it and they are still what they were, else
// by draw(e, mode), keeping what that draws when it can.
void Draw(EntData* e, short mode, void (*draw)(EntData*, short));
void EndPass();

// Forgets everything kept (the 3D layer's strips with it).
void Forget();
// The entities whose strips are kept, and the bytes the 3D layer holds for them.
long KeptCount();

} // namespace viewkeep
