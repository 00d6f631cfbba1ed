#pragma once
// LEAST FORM of the measure dialogs (distance, area, coordinates, the
// angle and distance measuring dialogs, planar properties and the
// curvature options), until the inquiry dialogs are built: each hands
// its report to a responder (a test's script) and, without one, shows its values in the
// message box.

#include "modeling/dialogs/msgbox.h"
#include "modeling/math/pt3d.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

enum class VerifyDialog {
    Distance,
    Area,
    Coordinates,
    Angle3Pt,
    MeasureDistance,
    PlanarProperties,
    CurvatureOptions
};

class EntData;

struct VerifyReport {
    VerifyDialog kind = VerifyDialog::Distance;
    std::string title;
    std::vector<double> values;     // distance and deltas; three areas
    std::vector<std::string> units; // the area labels
    Pt3D point;                     // the coordinates shown, and changed by the dialog
    std::vector<EntData*> objects;  // the planar object
};

// Answers a report: the dialog's result (0 Cancel; the coordinates dialog 2 when the point was
// changed into report.point).
using VerifyResponder = std::function<short(VerifyReport& report)>;
inline VerifyResponder& DLG_VerifyResponderSlot() {
    static VerifyResponder responder;
    return responder;
}

inline short DLG_ShowVerify(VerifyReport& report) {
    if (VerifyResponder& responder = DLG_VerifyResponderSlot()) return responder(report);
    std::string text;
    char buf[128];
    for (size_t i = 0; i < report.values.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%.6g %s\r", report.values[i],
                      i < report.units.size() ? report.units[i].c_str() : "");
        text += buf;
    }
    if (report.kind == VerifyDialog::Coordinates) {
        std::snprintf(buf, sizeof buf, "%.6g, %.6g, %.6g", report.point.x, report.point.y,
                      report.point.z);
        text += buf;
    }
    return DLG_MessageBox(text.empty() ? " " : text.c_str(), report.title.c_str(), 1);
}

// The distance dialog: the distance and its deltas in the current units.
inline short DLG_DistanceDeltas(double distance, double dx, double dy, double dz) {
    VerifyReport r;
    r.kind = VerifyDialog::Distance;
    r.values = {distance, dx, dy, dz};
    return DLG_ShowVerify(r);
}
// The area dialog: three areas with their unit labels.
inline short DLG_VerifyArea(const char* title, double const values[3], const char* const units[3]) {
    VerifyReport r;
    r.kind = VerifyDialog::Area;
    r.title = title ? title : "";
    r.values = {values[0], values[1], values[2]};
    r.units = {units[0], units[1], units[2]};
    return DLG_ShowVerify(r);
}
// The coordinates dialog: 0 Cancel, 1 unchanged, 2 changed (point then holds the new one).
inline short DLG_VerifyXYZ(Pt3D* point, const char* typeName) {
    VerifyReport r;
    r.kind = VerifyDialog::Coordinates;
    r.title = typeName ? typeName : "";
    r.point = *point;
    const short answer = DLG_ShowVerify(r);
    if (answer == 2) *point = r.point;
    return answer;
}
// The interactive measuring dialogs: the three-point angle and the distance between two points.
inline short DLG_Verify3PtAngle() {
    VerifyReport r;
    r.kind = VerifyDialog::Angle3Pt;
    return DLG_ShowVerify(r);
}
inline short DLG_MeasureDistance() {
    VerifyReport r;
    r.kind = VerifyDialog::MeasureDistance;
    return DLG_ShowVerify(r);
}
// An object's thirteen planar properties in the current units, with the unit's symbol.
inline short DLG_MassProperties2D(EntData* object, double const values[13], const char* symbol) {
    VerifyReport r;
    r.kind = VerifyDialog::PlanarProperties;
    r.objects = {object};
    r.values.assign(values, values + 13);
    r.units = {symbol ? symbol : ""};
    return DLG_ShowVerify(r);
}
inline short DLG_CurvatureOptions() {
    VerifyReport r;
    r.kind = VerifyDialog::CurvatureOptions;
    return DLG_ShowVerify(r);
}
