#pragma once
// LEAST FORM of the render properties, until the rendering model is built: no entity carries
// render properties, so there is nothing to copy.

class EntData;

// Copies the render properties of one entity to another.
inline void RENU_CopyRenderProps(EntData* from, EntData* to, short mode) {
    (void)from;
    (void)to;
    (void)mode;
}
