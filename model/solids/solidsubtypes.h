#pragma once
// The subtypes of a solid (type 4): the operation that made it, kept in the subtype byte of its
// flags and in every drawing file, so the values never change. The last digit of a primitive's
// subtype is the input mode it was drawn with: a family is named by its first value and reached
// as kSolidBlock + mode.

enum SolidSubtype : unsigned char {
    kSolidLathe = 1,   // a profile revolved about an axis
    kSolidSweep = 3,   // a profile swept along a path
    kSolidExtrude = 4, // a profile extruded along a vector or a path
    kSolidPlain = 16,  // no operation: a solid that keeps its body
    kSolidAssembly = 45,
    kSolidImprint = 46,
    kSolidBend = 50,
    kSolidTwist = 51,
    kSolidStretch = 52,
    kSolidHistory = 53, // the history container: the body of the last history step
    kSolidCurveBend = 54,
    kSolidSphere = 100, // to 102
    kSolidSlab = 110,
    kSolidBlock = 120,     // to 122
    kSolidPyramid = 130,   // to 132
    kSolidPrism = 135,     // to 137
    kSolidCylinder = 140,  // to 142
    kSolidTorus = 150,     // to 152
    kSolidCone = 160,      // to 162
    kSolidEllipsoid = 163, // to 165
    kSolidChamferAngle = 175,
    kSolidChamferLengths = 176,
    kSolidOldChamfer = 177, // read only, as are the other kSolidOld kinds
    kSolidUnion = 200,
    kSolidSubtract = 201,
    kSolidIntersect = 202,
    kSolidOldBoolean = 203,
    kSolidSplitPiece = 204, // a further piece cut off by a split
    kSolidSplit = 205,      // split by a plane, a surface or a solid
    kSolidLip = 206,
    kSolidOldRectArray = 208,
    kSolidOldPolarArray = 209,
    kSolidOldFillet = 210,
    kSolidChamfer = 211,
    kSolidHole = 212,
    kSolidCounterbore = 213,
    kSolidCountersink = 214,
    kSolidBoss = 215,
    kSolidPipe = 217,
    kSolidCutOut = 218,
    kSolidAddOn = 219,
    kSolidInstance = 220, // a transformed reference to another solid
    kSolidFaceFillet = 221,
    kSolidVertexBlend = 222,
    kSolidStitch = 223,
    kSolidSkin = 224,
    kSolidMatchFace = 225,
    kSolidLoft = 226,
    kSolidRib = 227,
    kSolidTrim = 228,
    kSolidKeptBody = 229,
    kSolidShell = 230,
    kSolidTaper = 231,
    kSolidPartingLine = 232,
    kSolidRemoveFaces = 233,
    kSolidMoveFaces = 234,
    kSolidFillet = 235, // an edge fillet with per-edge properties
    kSolidAdvancedBlend = 236,
    kSolidSketch = 237,
    kSolidWarp = 238,
    kSolidOffsetFaces = 239,
    kSolidThin = 241,
    kSolidThicken = 242,
    kSolidReplaceFaces = 243,
    kSolidFaceFeature = 244, // placed on the face RefId1
    kSolidRailSweep = 245,
    kSolidCore = 246,
    kSolidFeatureArray = 247,
    kSolidArrayMember = 248,
    kSolidScriptPart = 250,
    kSolidCylArray = 251,
    kSolidSphereArray = 252,
    kSolidLinearArray = 253,
    kSolidPolarArray = 254,
    kSolidPrimitive = 255, // a primitive of no family
};
