#pragma once
// Section fitting: families of cross-section curves made by a section rule along t in [0, 1],
// a fixed number of them or refined adaptively until the skin's edges are met within the
// tolerance, for the surfaces that are skinned through sections the system makes itself.

#include <cstdint>

#include "foundation/geometry/pt3d.h"

class CurveClass;
class EntData;
class kvoList;
struct SurfRules;

inline constexpr int kSectionCapacity = 200;

using SectionRule = EntData* (*)(double t, SurfRules* rules);

// One fitting run; the caller clears it before use and owns it.
struct SectionStruct {
    EntData* surface = nullptr; // the surface net fitting rebuilds after each insertion
    double params[kSectionCapacity] = {};
    EntData* sections[kSectionCapacity] = {};
    CurveClass* startEdge = nullptr; // spline through the sections' start points
    CurveClass* endEdge = nullptr;   // and through their end points
    int16_t sectionCount = 0;
    SurfRules* rules = nullptr;
    SectionRule sectionRule = nullptr;
    int16_t fixedCount = 0; // nonzero: fixedSections intervals; zero: adaptive
    int32_t fixedSections = 0;
};

// The inputs of one rule.
struct SurfRules {
    EntData* inputs[6] = {};
    kvoList* profiles = nullptr; // net fitting: the profile list in place of input 1
    double values[3] = {};
    double tolerance = 0.0;
};

// Fits the sections of a modeler-backed surface by its construction kind. 1 when the inputs
// were found and the fit ran (even with fewer than two sections), 0 when the set is null, an
// input is missing or a two-rail profile does not touch its rails. The sections are hidden
// auxiliary entities (membership 1) owned by the set.
short SURFIT_Sections(EntData* surface, SectionStruct* set);
// Destroys every section of the set; 1.
short SURFIT_DeleteSections(SectionStruct* set);
// The fitting loop on a prepared set (rule, rules, mode); 1 when it ran to its end.
short SurfFit(SectionStruct* set);
// The kind-17 entry: shoulder and slope-control conics, adaptive; 0 when an input is missing.
short SurfFitPolySHSC(EntData* surface, SectionStruct* set);

// The section rules.
EntData* GetSORSection(double t, SurfRules* r);
EntData* GetSweepSection(double t, SurfRules* r);
EntData* GetSweep2Section2(double t, SurfRules* r);
EntData* GetSweep2Section3(double t, SurfRules* r);
EntData* GetPolyRhoSCSection(double t, SurfRules* r);
EntData* GetPolyRhoSection(double t, SurfRules* r);
EntData* GetPolyFlatSection(double t, SurfRules* r);
EntData* GetPolySHSCSection(double t, SurfRules* r);
EntData* GetPolyTangentSection(double t, SurfRules* r);
EntData* GetPolyEdgeTangentSection(double t, SurfRules* r);
EntData* GetHoldLineSection(double t, SurfRules* r);

// The edge curve of the surface whose edge id is `edgeId`, or null.
CurveClass* GetSpringCurve(EntData* surface, long edgeId);
// The foot and normal on a modeler-backed surface; 0 for any other entity.
short ProjectPt(EntData* entity, Pt3D const& p, Pt3D* foot, Pt3D* normal);
// Point and tangent at t, or with byLength at the fraction t of the length; 1.
short GetPointSlope(CurveClass* c, short byLength, double t, Pt3D* point, Pt3D* tangent);
