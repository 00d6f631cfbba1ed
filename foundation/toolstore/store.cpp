/*
 * Moves tool options between their live variables and one section of an ini file, driven by the
 * single table kOptions. Each row ties a key to the address of a variable, and the pointer type
 * held in the row decides how the value is converted. Restore carries numbers into the variables,
 * both those read from the file and the table's initial ones, while Saved carries them out as
 * floats. The two must agree on each conversion, or an option changes between one session and the
 * next.
 */
#include "foundation/toolstore/store.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <variant>

namespace {

const char kSection[] = "Last Tools Options";
// The solid family's options that are saved are the members of its record.
SolidOptions& solids = STORE_Families().solids;
// Both references must stand above kOptions: objects at namespace scope are initialised from top
// to bottom within a file, and the table takes member addresses through them.
SurfaceOptions& surfaceOptions = STORE_Families().surfaces;

struct Option {
    const char* key;
    // The alternative held picks the branch in Saved and Restore. A further type needs a branch in
    // both, because their last branch assumes double.
    std::variant<unsigned char*, short*, int32_t*, double*> variable;
    // Also the fallback for a key that is missing from the file; it passes through Restore like a
    // value that was read.
    double initial;
    bool savedUnsigned = false; // a short saved as an unsigned 16-bit value
};

// In the order of saving: the order of the entries of a newly written section.
const Option kOptions[] = {
    {"gPolySmartType", &gPolySmartType, 1},
    {"SlopeMethod", &SlopeMethod, 1.0},
    {"projectOption", &projectOption, 4.0},
    {"LastRotateOption", &LastRotateOption, 1},
    {"gRotateAxis", &gRotateAxis, 1},
    {"gMirrorMode", &gMirrorMode, 1.0},
    {"linearArrayType", &linearArrayType, 0},
    {"polarDuplicateType", &polarDuplicateType, 0},
    {"cylinDuplicateType", &cylinDuplicateType, 0},
    {"AlignMethod", &AlignMethod, 1.0},
    {"gPlaneOption", &gPlaneOption, 1},
    {"gLastStyleSelect", &surfaceOptions.gLastStyleSelect, 1},
    {"gLastTermSelect", &surfaceOptions.gLastTermSelect, 1},
    {"LastProjectImprintSelect", &surfaceOptions.LastProjectImprintSelect, 1},
    {"SurfaceMethod", &SurfaceMethod, 1.0},
    {"gKnotOption", &gKnotOption, 1},
    {"gTrimSweepOption", &gTrimSweepOption, 1},
    {"LastExtrudeSelect", &LastExtrudeSelect, 2},
    {"LastStyleSelect", &LastStyleSelect, 1},
    {"LastTermSelect", &LastTermSelect, 1},
    {"gProtrudeType", &gProtrudeType, 1},
    {"gConstFilletType", &solids.gConstFilletType, 0},
    {"gVarFilletType", &solids.gVarFilletType, 0},
    {"gFilletType", &solids.gFilletType, 0, true},
    {"gConstChamferType", &solids.gConstChamferType, 0},
    {"gVarChamferType", &solids.gVarChamferType, 0},
    {"gChamferType", &solids.gChamferType, 0, true},
    {"gHoleThruType", &solids.gHoleThruType, 0},
    {"gHoleDirType", &solids.gHoleDirType, 0},
    {"LastRibSelect", &LastRibSelect, 3},
    {"LastMoveSelect", &LastMoveSelect, 2},
    {"gCMeshOption", &gCMeshOption, 1.0},
    {"LastPointSelect", &LastPointSelect, 0},
    {"LastPolygonSelect", &LastPolygonSelect, 1},
    {"LastSketchSelect", &LastSketchSelect, 0},
    {"LastHorzOption", &LastHorzOption, 0},
    {"LastVertOption", &LastVertOption, 0},
    {"LastOrdOption", &LastOrdOption, 0},
    {"LastBalloonOption", &LastBalloonOption, 0},
    {"LastGDTSelect", &LastGDTSelect, 0},
    {"LastOffsetSelect", &LastOffsetSelect, 0},
    {"gCopyType", &gCopyType, 0},
    {"LastSkinSelect", &surfaceOptions.LastSkinSelect, 0},
    {"LastREVSelect", &surfaceOptions.LastREVSelect, 0},
    {"LastBooleanSelect", &surfaceOptions.LastBooleanSelect, 1},
    {"LastSphereSelect", &LastSphereSelect, 0},
    {"LastBlockSelect", &LastBlockSelect, 2},
    {"LastCylinderSelect", &LastCylinderSelect, 1},
    {"LastConeSelect", &LastConeSelect, 2},
    {"LastTorusSelect", &LastTorusSelect, 1},
    {"LastPrismSelect", &LastPrismSelect, 2},
    {"LastPyramidSelect", &LastPyramidSelect, 2},
    {"LastEllipsoidSelect", &LastEllipsoidSelect, 0},
    {"gLastSkinSelect", &gLastSkinSelect, 0},
    {"gLastFilletSelect", &solids.gLastFilletSelect, 0},
    {"gLastChamferSelect", &solids.gLastChamferSelect, 0},
    {"LastHoleSelect", &solids.LastHoleSelect, 2},
    {"LastBendSelect", &LastBendSelect, 0},
    {"LastExtendSelect", &LastExtendSelect, 0},
    {"LastLipSelect", &LastLipSelect, 0},
    {"LastDeformSelect", &LastDeformSelect, 1},
    {"LastSectionSelect", &LastSectionSelect, 0},
    {"gKeepCore", &solids.gKeepCore, 0},
    {"gLightCreateSolid", &gLightCreateSolid, 0},
    {"LastTwistSelected", &LastTwistSelected, 1},
    {"LastStretchSelected", &LastStretchSelected, 2},
};

// value truncated toward zero and clamped to lo..hi.
double Clamp(double value, double lo, double hi) {
    // Written as a negated comparison so that NaN, which fails every ordering test, ends here as
    // lo and never reaches an integer cast.
    if (!(value > lo)) return lo;
    if (value >= hi) return hi;
    return std::trunc(value);
}

// Bytes and shorts fit a float exactly, but an int32_t may round: 2147483647 becomes 2147483648,
// which Restore clamps back to 2147483647.
float Saved(const Option& option) {
    if (auto* byte = std::get_if<unsigned char*>(&option.variable)) return float(**byte);
    if (auto* word = std::get_if<short*>(&option.variable))
        return option.savedUnsigned ? float((unsigned short)(**word)) : float(**word);
    if (auto* number = std::get_if<int32_t*>(&option.variable)) return float(**number);
    const double value = *std::get<double*>(option.variable);
    // Converting a double beyond the range of float is undefined behaviour, so such values are
    // held at the largest finite float.
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return float(value);
}

// Integers are clamped before the cast, so 258 for a byte gives 255 instead of wrapping to 2. A
// double is stored as it comes, with neither truncation nor clamping.
void Restore(const Option& option, double value) {
    if (auto* byte = std::get_if<unsigned char*>(&option.variable)) {
        **byte = (unsigned char)Clamp(value, 0.0, 255.0);
    } else if (auto* word = std::get_if<short*>(&option.variable)) {
        // A short saved unsigned keeps its bits: 65535 comes back as -1.
        **word = option.savedUnsigned ? short((unsigned short)Clamp(value, 0.0, 65535.0))
                                      : short(Clamp(value, -32768.0, 32767.0));
    } else if (auto* number = std::get_if<int32_t*>(&option.variable)) {
        **number = int32_t(Clamp(value, double(INT32_MIN), double(INT32_MAX)));
    } else {
        *std::get<double*>(option.variable) = value;
    }
}

} // namespace

// Resets just the variables listed in kOptions; other members of the family records keep their
// values.
void STORE_InitDefault() {
    for (const Option& option : kOptions)
        Restore(option, option.initial);
}

void STORE_InitLast(const std::string& settingsFile) {
    IniFile store(settingsFile, true);
    for (const Option& option : kOptions)
        Restore(option, store.GetDFLOAT(kSection, option.key, option.initial));
}

// The store is a local object, so it is released on return and a caller can read the file straight
// afterwards.
void STORE_SaveLast(const std::string& settingsFile) {
    IniFile store(settingsFile, true);
    for (const Option& option : kOptions)
        store.PutSFLOAT(kSection, option.key, Saved(option));
}
