/*
 * Provides the storage for the tool options: plain globals for most of them, and one shared
 * ToolFamilies object for those grouped in records.
 */
#include "foundation/toolstore/tooloptions.h"

#include "foundation/toolstore/families.h"

// These starting values hold until STORE_InitDefault or STORE_InitLast runs. Both take theirs from
// the initial column of the store's table, so a default changed here has to be changed there too.
short gPolySmartType = 1;
double SlopeMethod = 1.0;
double projectOption = 4.0;
unsigned char LastRotateOption = 1;
short gRotateAxis = 1;
double gMirrorMode = 1.0;
short linearArrayType = 0;
short polarDuplicateType = 0;
short cylinDuplicateType = 0;
double AlignMethod = 1.0;
short gPlaneOption = 1;
double SurfaceMethod = 1.0;
short gKnotOption = 1;
short gTrimSweepOption = 1;
unsigned char LastExtrudeSelect = 2;
unsigned char LastStyleSelect = 1;
unsigned char LastTermSelect = 1;
unsigned char gProtrudeType = 1;
unsigned char LastRibSelect = 3;
unsigned char LastMoveSelect = 2;
double gCMeshOption = 1.0;
unsigned char LastPointSelect = 0;
unsigned char LastPolygonSelect = 1;
unsigned char LastSketchSelect = 0;
unsigned char LastHorzOption = 0;
short LastVertOption = 0;
short LastOrdOption = 0;
short LastBalloonOption = 0;
unsigned char LastGDTSelect = 0;
unsigned char LastOffsetSelect = 0;
int32_t gCopyType = 0;
unsigned char LastSphereSelect = 0;
unsigned char LastBlockSelect = 2;
unsigned char LastCylinderSelect = 1;
unsigned char LastConeSelect = 2;
unsigned char LastTorusSelect = 1;
unsigned char LastPrismSelect = 2;
unsigned char LastPyramidSelect = 2;
unsigned char LastEllipsoidSelect = 0;
unsigned char gLastSkinSelect = 0;
unsigned char LastBendSelect = 0;
unsigned char LastExtendSelect = 0;
unsigned char LastLipSelect = 0;
unsigned char LastDeformSelect = 1;
unsigned char LastSectionSelect = 0;
unsigned char gLightCreateSolid = 0;
short LastTwistSelected = 1;
short LastStretchSelected = 2;

// The object is built on the first call, so other files can bind references to its members while
// their own globals are initialised, whatever the order. Every call returns the same object.
ToolFamilies& STORE_Families() {
    static ToolFamilies families;
    return families;
}
