#pragma once
// One options record per tool family, owned by the tool store: what a family's tools start from
// and keep between runs, read and set as STORE_Families().corners.gRadius. The members carry the
// names the tools have always given these options; those with an ini key are saved by the store
// (store.h) under that key.

#include "foundation/geometry/pt3d.h"

struct CornerOptions {
    double gRadius = 0.5;         // Fillet 2 radius (inches); 0 trims the corner
    double gChamferLength = 0.25; // chamfer length, cut from both curves (inches)
    double gChamferAngle = 45;    // Chamfer Ang angle (degrees); the solid chamfers share it
    int gTrimOpt = 3;             // Fillet 2, Chamfer, Chamfer Ang: 3 trim, 1 no trim
    unsigned char noTrim = 0;     // Fillet 3 leaves the curves untrimmed
};

// The primitive tools' last sizes (inches, degrees), set again in the preferred unit at a tool's
// first use in the session.
struct BlockSizes {
    double gLength = 1.0, gWidth = 1.0, gHeight = 1.0;
    bool gFirstUse = true;
};
struct RoundSizes { // cylinder, cone
    double gMajorRadius = 1.0, gMinorRadius = 1.0, gHeight = 1.0, gRadiusRatio = 1.0;
    bool gFirstUse = true;
};
struct PrismSizes : RoundSizes {
    short gNumSides = 6;
};
struct EllipsoidSizes {
    double gDiam1 = 1.0, gDiam2 = 1.0, gDiam3 = 1.0;
    double gDX = 1.0, gDY = 1.0, gDZ = 1.0;
    double gR1 = 1.0, gR2 = 1.0;
    bool gFirstUse = true;
};

struct SphereSizes {
    double gDiam = 1.0;
    short first = 1;
};
struct TorusSizes {
    double gRadius = 0.5, gRadius2 = 0.125;
    short first = 1;
};
struct PyramidSizes {
    double gMajorRadius = 1.0, gMinorRadius = 1.0, gHeight = 1.0;
    short gNumSides = 6;
    short first = 1;
};
struct SlabSizes {
    double gHeight = 1.0, gDraftAngle = 0.0;
    short first = 1;
};

// The solid tools' sizes (inches, degrees); the palettes set the unit-dependent ones again in
// the preferred unit when they are made.
struct SolidOptions {
    double gFilletRadius1 = 0.5, gFilletRadius2 = 0.5;                         // fillet radii
    double gChamfer1 = 0.5, gChamfer2 = 0.5, gChamfer3 = 0.5, gChamfer4 = 0.5; // chamfer distances
    double gHoleRadius = 0.5;                 // hole and boss radius
    double gDepth = 0.5;                      // hole depth
    double gHeight = 0.5;                     // boss height
    double gCBDepth = 0.25, gCBRadius = 0.75; // counterbore
    double gCSRadius = 0.75, gCSAngle = 45;   // countersink
    // The largest gaps a stitch closes and heals; the surface join shares them.
    double gMaxStitchGapSize = 0.1, gMaxHealGapSize = 0.1;
    double gOffsetFace = 0.25;  // face offset distance
    double gShell = 0.25;       // shell thickness
    double gChamferAngle2 = 45; // the second angle (the first is the corner tools')
    double gHoleDraftAngle = 0, gBossFilletRadius = 0;
    // The profile tools' settings.
    double gDistance = 1.0;                                      // extrusion length
    double gExtrudeDX = 0.0, gExtrudeDY = 0.0, gExtrudeDZ = 1.0; // the quick bar's extrusion vector
    double gExtrudeDraftAngle = 0.0, gAddOnDraftAngle = 0.0, gCutOutDraftAngle = 0.0;
    double gThinOffset = 0.1, gThickness = 0.1;      // thin wall, thicken
    double gOutRadius = 0.5, gInRadius = 0.0;        // pipe radii
    double gLathe = 360.0, gLatheDraftAngle = 0.0;   // revolution angle and draft
    double gTwistAngle = 0.0, gPathDraftAngle = 0.0; // sweep twist and draft
    short gAutoExtrudeOk = 0;     // 1 while the quick bar may extrude the selection at once
    short LastProtrudeSelect = 1; // the add-on option field's current entry
    // The last-used choices the store saves under these names (store.h).
    short gConstFilletType = 0, gVarFilletType = 0, gFilletType = 0;    // blend kinds
    short gConstChamferType = 0, gVarChamferType = 0, gChamferType = 0; // chamfer kinds
    short gHoleThruType = 0, gHoleDirType = 0; // hole through and direction options
    unsigned char gLastFilletSelect = 0, gLastChamferSelect = 0;
    unsigned char LastHoleSelect = 2;
    short gKeepCore = 0; // the shell keeps its core    // The trim's direction option, the
                         // extrusion kind, the path sweep's style and termination,
    // the add-on kind, the primitives' input modes and the local faces' twist and stretch modes.
    short gTrimSweepOption = 1;
    unsigned char LastExtrudeSelect = 2, LastStyleSelect = 1, LastTermSelect = 1;
    unsigned char gProtrudeType = 1;
    unsigned char LastSphereSelect = 0, LastBlockSelect = 2, LastCylinderSelect = 1,
                  LastConeSelect = 2, LastTorusSelect = 1, LastPrismSelect = 2,
                  LastPyramidSelect = 2, LastEllipsoidSelect = 0;
    short LastTwistSelected = 1, LastStretchSelected = 2;
    // The blend's setback, tangent chaining, features inside and orientation.
    double gSetBack = 0.0;
    short gGetTangents = 1, gFeaturesInside = 0, gOrientation = 0;
    // The local faces' taper angles, twist angles and stretch distance (degrees, inches).
    double gTaper1 = -2.0, gTaper2 = -2.0;
    double gTwistAng1 = 0.0, gTwistAng2 = 90.0, gStretchDist = 1.0;
    // Subtract keeps its tools shown while the Option key is held; the press last handled.
    short gBoolKeepTool = 0;
    long lastKeepID = -2;
    // The offset the assembly's quick bar shows and new mates and inserts take (inches), and 1
    // while Alt asks the mate and align tools to move the solid once instead.
    double gAssemblyOffset = 0.0;
    short assemblyOpt = 0;
    // The stitch's simplification to analytic surfaces, tolerant edges and volume check (each
    // stitch tool start resets them), and the trim's side flip (1 the other side).
    short gSimplifyStitch = 0, gUseTolerantEdges = 1, gCheckVolume = 1;
    short gCurveFlip = 0;
    BlockSizes block;
    RoundSizes cylinder, cone;
    PrismSizes prism;
    EllipsoidSizes ellipsoid;
    SphereSizes sphere;
    TorusSizes torus;
    PyramidSizes pyramid;
    SlabSizes slab;
    // The pipe and thin-solid tools put their lengths into the preferred unit at first use.
    bool gPipeFirstUse = true, gThinFirstUse = true;
};

// The surface tools' settings, by palette (inches, degrees). The Option-key switches keep the
// press they last handled (its tick count) so that a held key switches once.
struct SurfaceOptions {
    // Lengths of the feature, sweep and tube tools; the palettes set them again from the view and
    // the unit preference at start-up.
    double gTubeRadius = 1.0, gFilletRadius = 0.5, gOffsetRadius = 0.25, gExtrudeDZ = 1.0,
           gDistance = 1.0, gDraftMag = 2.0;
    // Primitives: the last sizes, and the first-use flags of the cylinder, block and pyramid.
    double gHeight = 1.0, gMajorRadius = 1.0, gMinorRadius = 1.0, gRadiusRatio = 1.0, gLength = 1.0,
           gWidth = 1.0;
    short gNumSides = 6;
    bool gFirstCylinder = true, gFirstBlock = true, gFirstPyramid = true;
    // Plane stations: the option and the axis-aligned stations' normal. The option starts on no
    // item (the three-point station); the saved key of the same name is another variable.
    short gPlaneOption = 0;
    Pt3D gNorm;
    // Creation: the skin mode (saved) and the skin options, the revolve angle.
    unsigned char LastSkinSelect = 0;
    unsigned char LastREVSelect = 0; // saved; no tool reads it
    short gArcLenParam = 1, gMinimizeTwist = 1, gAutoAlignSections = 1, gSimplifySurf = 0,
          gCloseLastWithFirst = 0, gSkinPerp = 0, gUseDraft = 0;
    double gDraftStart = 0, gDraftEnd = 0, gSORDegree = 360.0;
    // Features: blend bulge, draft angle, the draft's and the fillet's Option-key modes.
    double gBulge = 1.0, gDraftAngle = 0;
    short gDraftSurfaceDerivatives = 0, gBlendTrim = 0;
    long lastOptionID = -1, lastBlendTrimID = -1;
    // Sweeps: the two-point vector's other components, the path sweep's style and termination
    // (saved), the two-rail sweep's keep-height mode and current pick.
    double gExtrudeDX = 0, gExtrudeDY = 0;
    unsigned char gLastStyleSelect = 1, gLastTermSelect = 1;
    short gKeepHeight = 0, RailPrompt = 0;
    long last2RailID = -1;
    // Utilities: the join's stitch settings (set again at each start of the join), the 2D
    // Boolean mode and the projection option (saved), the project tool's imprint mode and the cut
    // tool's layer mode (the cut's key press is kept apart from the draft's).
    double gMaxStitchGapSize = 0.1, gMaxHealGapSize = 0;
    short gSimplifyStitch = 0, gUseTolerantEdges = 1;
    unsigned char LastBooleanSelect = 1;
    unsigned char LastProjectImprintSelect = 1;
    short gImprintOpt = 0;
    long lastImprintID = -1;
    short gAutoLayers = 0, pickBodies = 1;
    long lastCutOptionID = -1;
};

struct ToolFamilies {
    CornerOptions corners;
    SolidOptions solids;
    SurfaceOptions surfaces;
};

// The one record of every family, for the whole process.
ToolFamilies& STORE_Families();
