#pragma once
// The block, cylinder, cone, prism and ellipsoid tools that the Primitives palette starts.

void BLOCKUIO_uio();
void CYLINDERUIO_uio();
void CONEUIO_uio();
void PRISMUIO_uio();
void ELLIPSOIDUIO_uio();
