#pragma once
// The sphere, torus, pyramid and slab tools: clicks, the box input or typed values make the
// solid, each creation and each typed change one undo step.

#include "foundation/toolstore/families.h"

// The tools' input loops; each runs until another tool or command is chosen.
void SPHEREUIO_uio();
void TORUSUIO_uio();
void PYRAMIDUIO_uio();
void SLABUIO_uio();

// The quick-bar handlers: fields[i] the evaluated text of field i, edited the field changed
// last, live nonzero while typing (0 on Return).
void sphereuio_QBCreate1PtSphere(char fields[][255], const unsigned char* types,
                                 unsigned char edited, short live);
void sphereuio_QBCreate2PtSphere(char fields[][255], const unsigned char* types,
                                 unsigned char edited, short live);
void sphereuio_QBCreateDiagSphere(char fields[][255], const unsigned char* types,
                                  unsigned char edited, short live);
void torusuio_QBCreate1PtTorus(char fields[][255], const unsigned char* types, unsigned char edited,
                               short live);
void torusuio_QBCreate2PtTorus(char fields[][255], const unsigned char* types, unsigned char edited,
                               short live);
void torusuio_QBCreateDiagTorus(char fields[][255], const unsigned char* types,
                                unsigned char edited, short live);
void pyramiduio_QBCreate1PtPyramid(char fields[][255], const unsigned char* types,
                                   unsigned char edited, short live);
void pyramiduio_QBCreate2PtPyramid(char fields[][255], const unsigned char* types,
                                   unsigned char edited, short live);
void pyramiduio_QBCreateDiagPyramid(char fields[][255], const unsigned char* types,
                                    unsigned char edited, short live);
void slabuio_QBCreate(char fields[][255], const unsigned char* types, unsigned char edited,
                      short live);

// The sizes each tool keeps for the whole process (inches, degrees), in the solid family's
// record; each tool puts its lengths into the preferred metric unit the first time it runs.
namespace sphereuio {
extern SphereSizes& kept;
} // namespace sphereuio
namespace torusuio {
extern TorusSizes& kept;
} // namespace torusuio
namespace pyramiduio {
extern PyramidSizes& kept;
} // namespace pyramiduio
namespace slabuio {
extern SlabSizes& kept;
} // namespace slabuio
