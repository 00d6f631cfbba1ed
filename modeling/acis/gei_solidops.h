#pragma once
// LEAST FORM of the solid modelling operations that the entity list calls, until they are built
// on the modeler layer: moving a face fails.

class SolidClass;

// Moves a face of the solid as the face instance describes; non-zero on success.
inline short GEI_SolidMoveFace(SolidClass* solid, SolidClass* face) {
    (void)solid;
    (void)face;
    return 0;
}
