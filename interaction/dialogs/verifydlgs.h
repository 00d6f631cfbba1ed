#pragma once
// The measure tool's result dialogs: the distance and its deltas (given, or measured between two
// picked points), the angle through three picked points, an area in three units and a point's
// coordinates, which OK writes back only where the user changed them. Each is modal, made on
// the caller's stack and run once with Manage.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"
#include "platform/dialogs/msgbox.h"

#include <functional>
#include <string>
#include <vector>

class kvoFloatControl;
class kvoInputSet;

// A test's script in place of the modal loop of the measure dialogs: handed the shown dialog, it
// may dispatch events to it; nonzero presses OK, 0 cancels.
using DLG_MeasureResponder = std::function<short(kvoDialog& dialog)>;
DLG_MeasureResponder& DLG_MeasureResponderSlot();

// Runs a measure dialog through the responder when a test set one, else through Manage.
short DLG_ManageMeasure(kvoDialog& dialog);

class kvoDistanceDeltasDlgC : public kvoDialog {
public:
    enum : unsigned { kDistance = 102, kDX = 105, kDY = 107, kDZ = 109 };
    // value 0 measures between two picked points; any other value shows the given values.
    kvoDistanceDeltasDlgC(const char* title, unsigned value, unsigned style);
    ~kvoDistanceDeltasDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override { return DLG_ManageMeasure(*this); }

    // Distance, dx, dy and dz in display units.
    double distance = 0, dx = 0, dy = 0, dz = 0;

private:
    kvoInputSet* m_set = nullptr;
};

class kvoVerify3PtAngleDlgC : public kvoDialog {
public:
    enum : unsigned { kOther = 103, kAngle = 105 };
    kvoVerify3PtAngleDlgC(unsigned value, unsigned style);
    ~kvoVerify3PtAngleDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override { return DLG_ManageMeasure(*this); }

private:
    kvoInputSet* m_set = nullptr;
};

class kvoVerifyAreaDlgC : public kvoDialog {
public:
    enum : unsigned { kName = 101, kValue1 = 102, kUnit1 = 105 };
    kvoVerifyAreaDlgC(unsigned value, unsigned style);
    ~kvoVerifyAreaDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override { return DLG_ManageMeasure(*this); }

    // Not copied: they must outlive the dialog.
    const char* name = nullptr;
    const char* units[3] = {};
    double values[3] = {};
};

class kvoVerifyXYZDlgC : public kvoDialog {
public:
    enum : unsigned { kX = 202, kY = 204, kZ = 206, kFrame = 207 };
    // The point (inches) is held by address and written on OK.
    kvoVerifyXYZDlgC(Pt3D& point, const char* caption, unsigned value, unsigned style);
    ~kvoVerifyXYZDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override { return DLG_ManageMeasure(*this); }
    // 1 when OK wrote at least one coordinate.
    short XYZChanged() const { return m_changed; }

private:
    void Accept();

    Pt3D* m_point;
    const char* m_caption;
    kvoFloatControl* m_fields[3] = {};
    kvoInputSet* m_set = nullptr;
    short m_changed = 0;
};

// values: distance, dx, dy, dz in display units. 0 without values, 1 after OK.
int DLG_DistanceDeltas(double* values);
// Three areas with their unit texts; a null name shows "* unknown *", a null unit "???".
int DLG_VerifyArea(const char* name, const char* unit1, const char* unit2, const char* unit3,
                   const double* values);

// Verify > Curvature Settings (the comb's evaluations and scale), modal.
short DLG_CurvatureOptions();
