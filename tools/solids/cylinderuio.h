#pragma once
// The cylinder tool's quick-bar handlers (the tool itself is declared with the other primitive
// tools).

#include "tools/solids/primitivetools.h"

void cylinderuio_QBCreate1PtCylinder(char fields[][255], const unsigned char* types,
                                     unsigned char index, short flag);
void cylinderuio_QBCreate2PtCylinder(char fields[][255], const unsigned char* types,
                                     unsigned char index, short flag);
void cylinderuio_QBCreateDiagCylinder(char fields[][255], const unsigned char* types,
                                      unsigned char index, short flag);
