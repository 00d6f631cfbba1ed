#pragma once
// The block, cylinder, cone, prism and ellipsoid tools that the Primitives palette starts, and
// the block's quick-bar fields.

void BLOCKUIO_uio();
void CYLINDERUIO_uio();
void CONEUIO_uio();
void PRISMUIO_uio();
void ELLIPSOIDUIO_uio();

class EntData;
// The block's quick-bar fields for a selected block (subtypes 120 to 122).
void SOLIDUIO_BlockUIOQuickbar(EntData* block);
