#pragma once
// The blend solid: a history step that fillets or bevels edges of its feature parent, with its
// settings read from and written to the solid's own values and per-edge records.

#include <cstdint>

#include "model/solids/solid.h"

// The bits of a blend type code; the low bits tell the kinds apart.
inline constexpr uint32_t kBlendConst = 0x100000;
inline constexpr uint32_t kBlendChamfer = 0x200000;
inline constexpr uint32_t kBlendMultiValued = 0x400000;
inline constexpr uint32_t kBlendSetback = 0x800000;
// Passed as a code: compute the solid's code now.
inline constexpr uint32_t kBlendComputeCode = 0xFFFFFFFF;

// Adds no data: the accessors work on the values and records of `SolidClass`, so each also comes
// as a static form taking the solid, for a blend solid that was read from a file as a plain
// solid. The caller sets the subtype, the values and the feature-parent link.
class BlendSolidClass : public SolidClass {
public:
    BlendSolidClass() = default;
    ~BlendSolidClass() override;

    // Setters make the record of the id when it is missing; getters answer 0 and leave their
    // outputs alone when there is none.
    static short SetEdgeProperties(SolidClass& s, long id, long face1, long face2, double radius,
                                   short chain);
    static short GetEdgeProperties(SolidClass const& s, long id, long* face1, long* face2,
                                   double* radius, short* chain);
    static short SetLinearEdgeProperties(SolidClass& s, long id, long face1, long face2,
                                         double first, double second, short chain);
    static short GetLinearEdgeProperties(SolidClass const& s, long id, long* face1, long* face2,
                                         double* first, double* second, short* chain);
    static short SetChamferEdgeProperties(SolidClass& s, long id, double first, double second,
                                          double third, double fourth);
    static short GetChamferEdgeProperties(SolidClass const& s, long id, double* first,
                                          double* second, double* third, double* fourth);
    // One radius point of a variable blend, keyed by its 1-based index.
    static short SetVariableEdgeProperties(SolidClass& s, long pointIndex, long edgeId,
                                           double radius, double param);
    static short GetVariableEdgeProperties(SolidClass const& s, long pointIndex, long* edgeId,
                                           double* radius, double* param);
    static short SetFlipEdge(SolidClass& s, long id, short flip);
    static short IsFlipEdge(SolidClass const& s, long id);

    // Option word 3: blends run into neighbouring features.
    static short GetFeatureInteraction(SolidClass const& s);
    static void SetFeatureInteraction(SolidClass& s, short on);

    // The blend type code of the subtype and options; the chamfer and constant bits go to the
    // outputs (either may be null) when the code is not 0.
    static uint32_t GetBlendType(SolidClass const& s, short* isChamfer, short* isConst);

    static short HasSetback(SolidClass const& s, uint32_t code = kBlendComputeCode);
    static short GetSetback(SolidClass const& s, double& setback);
    // Stores the absolute value, only for the kinds that keep a setback.
    static void SetSetback(SolidClass& s, double setback);
    // Where the kind keeps its setback (parameter value 2 or 6), or null.
    static double* GetSetbackStoragePtr(SolidClass& s, uint32_t code = kBlendComputeCode);

    short SetEdgeProperties(long id, long face1, long face2, double radius, short chain) {
        return SetEdgeProperties(*this, id, face1, face2, radius, chain);
    }
    short GetEdgeProperties(long id, long* face1, long* face2, double* radius, short* chain) const {
        return GetEdgeProperties(*this, id, face1, face2, radius, chain);
    }
    short SetLinearEdgeProperties(long id, long face1, long face2, double first, double second,
                                  short chain) {
        return SetLinearEdgeProperties(*this, id, face1, face2, first, second, chain);
    }
    short GetLinearEdgeProperties(long id, long* face1, long* face2, double* first, double* second,
                                  short* chain) const {
        return GetLinearEdgeProperties(*this, id, face1, face2, first, second, chain);
    }
    short SetChamferEdgeProperties(long id, double first, double second, double third,
                                   double fourth) {
        return SetChamferEdgeProperties(*this, id, first, second, third, fourth);
    }
    short GetChamferEdgeProperties(long id, double* first, double* second, double* third,
                                   double* fourth) const {
        return GetChamferEdgeProperties(*this, id, first, second, third, fourth);
    }
    short SetVariableEdgeProperties(long pointIndex, long edgeId, double radius, double param) {
        return SetVariableEdgeProperties(*this, pointIndex, edgeId, radius, param);
    }
    short GetVariableEdgeProperties(long pointIndex, long* edgeId, double* radius,
                                    double* param) const {
        return GetVariableEdgeProperties(*this, pointIndex, edgeId, radius, param);
    }
    short SetFlipEdge(long id, short flip) { return SetFlipEdge(*this, id, flip); }
    short IsFlipEdge(long id) const { return IsFlipEdge(*this, id); }
    short GetFeatureInteraction() const { return GetFeatureInteraction(*this); }
    void SetFeatureInteraction(short on) { SetFeatureInteraction(*this, on); }
    uint32_t GetBlendType(short* isChamfer = nullptr, short* isConst = nullptr) const {
        return GetBlendType(*this, isChamfer, isConst);
    }

    // One bit of the code; kBlendComputeCode asks for the solid's code.
    short IsMultiValued(uint32_t code = kBlendComputeCode) const;
    short IsConst(uint32_t code = kBlendComputeCode) const;
    short IsChamfer(uint32_t code = kBlendComputeCode) const;
    short IsFillet(uint32_t code = kBlendComputeCode) const;
    // Always from the solid's own code, whatever it is given.
    short IsVariable(uint32_t code = kBlendComputeCode) const;

    short HasSetback(uint32_t code = kBlendComputeCode) const { return HasSetback(*this, code); }
    short GetSetback(double& setback) const { return GetSetback(*this, setback); }
    void SetSetback(double setback) { SetSetback(*this, setback); }
    double* GetSetbackStoragePtr(uint32_t code = kBlendComputeCode) {
        return GetSetbackStoragePtr(*this, code);
    }

private:
    uint32_t code_or_own(uint32_t code) const;
};
