#pragma once
// The Construction Line dialog: a point on the work plane, an angle and a sideways offset; each
// Apply adds one construction line, one undo step. The fields can be picked in the drawing.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

#include <functional>

class kvoInputSetAngle;
class kvoInputSetLength;
class kvoInputSetXYZ;
class LineClass;

class kvoConstLineDlgC : public kvoDialog {
public:
    enum : unsigned { kAngle = 102, kOffset = 104, kX = 106, kY = 108 };
    kvoConstLineDlgC(unsigned userValue, unsigned flags);
    ~kvoConstLineDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // The line's two points (inches) for the fields as they stand: through the work-plane
    // point, moved left of its direction by the offset.
    void _LinePoints(Pt3D* p, Pt3D* q);
    // Apply: the line added at the head of the list; null when it could not be made.
    LineClass* _Apply();

    double angle = 0;
    double offset = 0;
    Pt3D point{0, 0, 0};

private:
    kvoInputSetAngle* m_angleSet = nullptr;
    kvoInputSetLength* m_offsetSet = nullptr;
    kvoInputSetXYZ* m_pointSet = nullptr;
    bool m_built = false;
};

// Layout item 10: the dialog, modal, until it is cancelled.
void DLG_ConstructionLine();

// A test's script in place of the modal loop: handed the shown dialog.
using DLG_ConstLineResponder = std::function<void(kvoConstLineDlgC& dialog)>;
DLG_ConstLineResponder& DLG_ConstLineResponderSlot();
