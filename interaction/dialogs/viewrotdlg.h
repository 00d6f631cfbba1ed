#pragma once
// The View Rotation Options dialog: the trackball's rotation kind, its step angle, and the
// origin it turns about (a given point, or the centre of the drawing's extents).

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

class kvoInputSet;

class kvoViewRotationDlgC : public kvoDialog {
public:
    enum : unsigned {
        kKindModel = 102,
        kKindScreen = 103,
        kAngleGroup = 104,
        kAngle = 105,
        kOriginModel = 106,
        kOriginCenter = 107,
        kOriginX = 109,
        kOriginY = 111,
        kOriginZ = 113,
    };
    // origin in inches; after OK it holds the fields' values in the user's length unit. mode 1
    // keeps the rotation kind and the angle out of reach.
    kvoViewRotationDlgC(short rotationKind, short originKind, const Pt3D& origin, double angle,
                        unsigned mode, unsigned flags);
    ~kvoViewRotationDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    short rotationKind;
    short originKind;
    Pt3D origin;
    double angle;

private:
    void evtDLG_ViewRotation();
    void _OriginChange();
    void _ShowKind();
    void evtSYS_OID_OK();

    unsigned m_mode;
    short m_kindShown = 2;
    kvoInputSet* m_xyz = nullptr;
    kvoInputSet* m_plain = nullptr;
};
