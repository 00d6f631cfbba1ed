#pragma once
// The "Planar Area Properties" dialog of one planar entity: perimeter, area, centroid, the
// principal second moments and axes, handed in by the caller in the current unit. OK may make
// a point at the centroid and lines along the two axes (one undo command) and write a report.

#include "interaction/ui/dialogc.h"

class EntData;
class kvoCheckBtnControl;

class kvoMassProp2DDlgC : public kvoDialog {
public:
    enum : unsigned { kReport = 122, kCentroid = 123, kAxes = 124 };
    // values: area; centroid x, y, z; the two principal moments; the two axes; the perimeter.
    // None of the arguments is owned: they must outlive the dialog.
    kvoMassProp2DDlgC(EntData* entity, double* values, char* unitText, unsigned userValue,
                      unsigned flags);
    ~kvoMassProp2DDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

private:
    void Shown();
    void Ok();
    void WriteReport();

    double* values;
    char* unitText;
    EntData* entity;
    kvoCheckBtnControl* m_centroid = nullptr;
    kvoCheckBtnControl* m_report = nullptr;
    kvoCheckBtnControl* m_axes = nullptr;
};
