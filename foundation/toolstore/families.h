#pragma once
// One options record per tool family, owned by the tool store: what a family's tools start from
// and keep between runs, read and set as STORE_Families().corners.gRadius. The members carry the
// names the tools have always given these options; those with an ini key are saved by the store
// (store.h) under that key.

struct CornerOptions {
    double gRadius = 0.5;         // Fillet 2 radius (inches); 0 trims the corner
    double gChamferLength = 0.25; // chamfer length, cut from both curves (inches)
    double gChamferAngle = 45;    // Chamfer Ang angle (degrees); the solid chamfers share it
    int gTrimOpt = 3;             // Fillet 2, Chamfer, Chamfer Ang: 3 trim, 1 no trim
    unsigned char noTrim = 0;     // Fillet 3 leaves the curves untrimmed
};

struct ToolFamilies {
    CornerOptions corners;
};

// The one record of every family, for the whole process.
ToolFamilies& STORE_Families();
