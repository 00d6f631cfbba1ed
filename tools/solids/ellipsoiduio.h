#pragma once
// The ellipsoid tool's quick-bar handlers (the tool itself is declared with the other
// primitive tools).

#include "tools/solids/primitivetools.h"

void QBCreate1PtEllipsoid(char fields[][255], const unsigned char* types, unsigned char index,
                          short flag);
void QBCreate2PtEllipsoid(char fields[][255], const unsigned char* types, unsigned char index,
                          short flag);
void QBCreateDiagEllipsoid(char fields[][255], const unsigned char* types, unsigned char index,
                           short flag);
