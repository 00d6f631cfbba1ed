#pragma once
// LEAST FORM of the bill-of-materials attributes, until bills of materials are built: no entity
// carries attributes, so there is nothing to copy.

class EntData;

// Copies the bill-of-materials attributes of one entity to another.
inline void BOM_CopyAttributes(EntData* from, EntData* to, short mode) {
    (void)from;
    (void)to;
    (void)mode;
}
