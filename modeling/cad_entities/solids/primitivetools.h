#pragma once
// LEAST FORM of the block, cylinder, cone, prism and ellipsoid tools, until the primitive tools
// are built: the Primitives palette starts them; each one only says it is not available yet.

void BLOCKUIO_uio();
void CYLINDERUIO_uio();
void CONEUIO_uio();
void PRISMUIO_uio();
void ELLIPSOIDUIO_uio();
