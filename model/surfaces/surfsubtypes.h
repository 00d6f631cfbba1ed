#pragma once
// The subtypes of a modeler-backed surface (type 15, ASurfClass): the construction that made it
// and so how it regenerates (SURFU_SetRegenRoutine) and how it is named. They live in the
// subtype byte of the flags and in every drawing file; the values never change. The own-data
// surface (type 2) names its few subtypes in SurfClass.

enum ASurfSubtype : unsigned char {
    kASurfPlane = 10,
    kASurfRuled = 11,
    kASurfLathe = 12,
    kASurfSkin = 13,
    kASurfCover = 14,
    kASurfConicSlope = 15, // conic blend by slope control
    kASurfPolyconicNet = 16,
    kASurfConicShoulder = 17, // conic blend by shoulder
    kASurfTube = 20,
    kASurfSweep = 21,
    kASurfInstance = 22, // a transformed reference to another surface
    kASurfRailSweep = 23,
    kASurfFittedRevolve = 24,
    kASurfBlend = 25,
    kASurfConicBlend = 26,
    kASurfDraft = 27,
    kASurfSweep2Points = 28,
    kASurfUnlinkedFace = 29, // a face copy without a construction
    kASurfFillet = 30,
    kASurfFittedSweep = 31,
    kASurfFitted = 32,
    kASurfPlanarUnion = 33,
    kASurfPlanarSubtract = 34,
    kASurfPlanarIntersect = 35,
    kASurfProfile = 36, // a planar face bounded by its profile curves
    kASurfProjectedCurve = 50,
    kASurfSurfaceCut = 51,
    kASurfPlaneCut = 52,
    kASurfCurveCut = 53,
    kASurfTrimmed = 55,
    kASurfTangentConic = 56,
    kASurfFaceCopy = 57,
    kASurfEdgeTangentConic = 59,
    kASurfImprint = 60,
    kASurfMatched = 62,
    kASurfCoons = 63,
    kASurfCap = 64, // a Coons patch over a boundary
    kASurfFlatConic = 65,
    kASurfStitched = 66,
    kASurfBranched = 69,
    kASurfBend = 70,      // bent about an axis
    kASurfCurveBend = 71, // bent along a curve
    kASurfOffset = 223,
    kASurfNurbs = 225, // a plain NURBS surface without a construction
    kASurfNet = 251,
};
