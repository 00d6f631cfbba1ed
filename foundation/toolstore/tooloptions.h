#pragma once
// The last-used options of the drawing and modelling tools. Each tool preselects its option
// button from its variable and sets it when the user picks another; the store saves them at
// shut-down and restores them at start-up. Their names are the keys under which they are saved.
// They are defined here until the tool modules that own them take them over.

#include <cstdint>

extern short gPolySmartType;
extern double SlopeMethod;
extern double projectOption;
extern unsigned char LastRotateOption;
extern short gRotateAxis;
extern double gMirrorMode;
extern short linearArrayType;
extern short polarDuplicateType;
extern short cylinDuplicateType;
extern double AlignMethod;
extern short gPlaneOption;
extern double SurfaceMethod;
extern short gKnotOption;
extern short gTrimSweepOption;
extern unsigned char LastExtrudeSelect;
extern unsigned char LastStyleSelect;
extern unsigned char LastTermSelect;
extern unsigned char gProtrudeType;
extern unsigned char LastRibSelect;
extern unsigned char LastMoveSelect;
extern double gCMeshOption;
extern unsigned char LastPointSelect;
extern unsigned char LastPolygonSelect;
extern unsigned char LastSketchSelect;
extern unsigned char LastHorzOption;
extern short LastVertOption;
extern short LastOrdOption;
extern short LastBalloonOption;
extern unsigned char LastGDTSelect;
extern unsigned char LastOffsetSelect;
extern int32_t gCopyType;
extern unsigned char LastSphereSelect;
extern unsigned char LastBlockSelect;
extern unsigned char LastCylinderSelect;
extern unsigned char LastConeSelect;
extern unsigned char LastTorusSelect;
extern unsigned char LastPrismSelect;
extern unsigned char LastPyramidSelect;
extern unsigned char LastEllipsoidSelect;
extern unsigned char gLastSkinSelect;
extern unsigned char LastBendSelect;
extern unsigned char LastExtendSelect;
extern unsigned char LastLipSelect;
extern unsigned char LastDeformSelect;
extern unsigned char LastSectionSelect;
extern unsigned char gLightCreateSolid;
extern short LastTwistSelected;
extern short LastStretchSelected;
