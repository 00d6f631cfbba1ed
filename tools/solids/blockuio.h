#pragma once
// The block tool (one-point, two-point and diagonal input), its quick-bar handlers, and the
// quick bar of a selected block.

#include "tools/solids/primitivetools.h"

class EntData;

void blockuio_QBCreate1PtBlock(char fields[][255], const unsigned char* types, unsigned char index,
                               short flag);
void blockuio_QBCreate2PtBlock(char fields[][255], const unsigned char* types, unsigned char index,
                               short flag);
void blockuio_QBCreateDiagBlock(char fields[][255], const unsigned char* types, unsigned char index,
                                short flag);
// The sizes of the block the quick bar was loaded for by SOLIDUIO_BlockUIOQuickbar.
void QBModifyBlock(char fields[][255], const unsigned char* types, unsigned char index, short flag);
// For a block (subtypes 120 to 122): its length, width and height in the quick bar, edited by
// QBModifyBlock; any other solid only forgets the block.
void SOLIDUIO_BlockUIOQuickbar(EntData* solid);
