// The hole feature solid's accessors over the solid's fields.

#include "model/solids/hole.h"

#include "foundation/units/units.h"

namespace {

// Converts a hole's sizes between the caller's units and the stored form, inches and degrees. Each
// setter and getter pair works on one field of `data`, and the flags choose the unit per call, so
// a value set in millimetres can be read in inches. Diameters are stored halved: `SetDiameter(0.5,
// 0)` keeps 0.25 in `D1` and the getter doubles it back. Nothing here regenerates the solid.
constexpr double kToDegrees = 57.29577951308232;
constexpr double kToRadians = 0.017453292519943295;

short DrawingUnit() {
    return UNIT_GetDefUnits();
}
double FromUser(double v, short unitFlag) {
    return unitFlag ? UNIT_ConvertFrom(v, DrawingUnit()) : v;
}
double ToUser(double inches, short unitFlag) {
    return unitFlag ? UNIT_ConvertTo(inches, DrawingUnit()) : inches;
}

} // namespace

void HoleClass::SetDiameter(double d, short unitFlag) {
    data.D1 = FromUser(d, unitFlag) / 2;
}
double HoleClass::GetDiameter(short unitFlag) const {
    return ToUser(2 * data.D1, unitFlag);
}
void HoleClass::SetDepth(double d, short unitFlag) {
    data.D2 = FromUser(d, unitFlag);
}
double HoleClass::GetDepth(short unitFlag) const {
    return ToUser(data.D2, unitFlag);
}
void HoleClass::SetDraftAngle(double a, short radianFlag) {
    data.D3 = radianFlag ? a * kToDegrees : a;
}
double HoleClass::GetDraftAngle(short radianFlag) const {
    return radianFlag ? data.D3 * kToRadians : data.D3;
}
void HoleClass::SetBoreDiameter(double d, short unitFlag) {
    data.D4 = FromUser(d, unitFlag) / 2;
}
double HoleClass::GetBoreDiameter(short unitFlag) const {
    return ToUser(2 * data.D4, unitFlag);
}
void HoleClass::SetBoreDepth(double d, short unitFlag) {
    data.D5 = FromUser(d, unitFlag);
}
double HoleClass::GetBoreDepth(short unitFlag) const {
    return ToUser(data.D5, unitFlag);
}
void HoleClass::SetBoreAngle(double a, short radianFlag) {
    // Overwrites the same field as `SetBoreDepth`, so the last call wins and the hole type decides
    // how `D5` is to be read.
    data.D5 = radianFlag ? a * kToDegrees : a;
}
double HoleClass::GetBoreAngle(short radianFlag) const {
    return radianFlag ? data.D5 * kToRadians : data.D5;
}
