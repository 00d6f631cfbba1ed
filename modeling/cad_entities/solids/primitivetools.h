#pragma once
// LEAST FORM of the block, cylinder, cone, prism and ellipsoid tools and of the block's quick-bar
// loader, until the primitive tools are built: the Primitives palette starts them, each one only
// says it is not available yet, and a selected block shows no fields.

void BLOCKUIO_uio();
void CYLINDERUIO_uio();
void CONEUIO_uio();
void PRISMUIO_uio();
void ELLIPSOIDUIO_uio();

class EntData;
// The block's quick-bar fields for a selected block (subtypes 120 to 122).
void SOLIDUIO_BlockUIOQuickbar(EntData* block);
