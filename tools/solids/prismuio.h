#pragma once
// The prism tool's diagonal mode and quick-bar handlers (the tool itself is declared with the
// other primitive tools).

#include "tools/solids/primitivetools.h"

// The diagonal mode's fields and input loop; returns when NewOption is set.
void prismuio_CreateDiag();
void prismuio_QBCreate1PtPrism(char fields[][255], const unsigned char* types, unsigned char index,
                               short flag);
void prismuio_QBCreate2PtPrism(char fields[][255], const unsigned char* types, unsigned char index,
                               short flag);
void prismuio_QBCreateDiagPrism(char fields[][255], const unsigned char* types, unsigned char index,
                                short flag);
