#pragma once
// The cone tool's quick-bar handlers (the tool itself is declared with the other primitive
// tools).

#include "tools/solids/primitivetools.h"

void coneuio_QBCreate1PtCone(char fields[][255], const unsigned char* types, unsigned char index,
                             short flag);
void coneuio_QBCreate2PtCone(char fields[][255], const unsigned char* types, unsigned char index,
                             short flag);
void coneuio_QBCreateDiagCone(char fields[][255], const unsigned char* types, unsigned char index,
                              short flag);
