#pragma once
// The Cylindrical Duplicate dialog: positions around the work plane's normal through a centre,
// their angle as a total or a step, rings along the normal with their spacing and turn, the
// staggered "Hexagon" rings, and whether solids are copied as instances. The last settings
// live in its section of the dialogs file.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

#include <functional>

class kvoInputSet;

class kvoCylinDupDlgC : public kvoDialog {
public:
    enum : unsigned {
        kCount = 103,
        kCenterX = 105,
        kCenterY = 107,
        kCenterZ = 109,
        kTurn = 111,
        kAngle = 114,
        kTotal = 115,
        kStep = 116,
        kAssoc = 117,
        kRings = 121,
        kSpacing = 122,
        kHexagon = 123,
    };
    kvoCylinDupDlgC(unsigned userValue, unsigned flags, bool allowAssoc);
    ~kvoCylinDupDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    double GetStepAngle() const;
    double GetTotalAngle() const;
    void SetStepAngle(double a);
    void SetTotalAngle(double a);
    double GetTurnAngle() const { return m_turn; }
    void SetTurnAngle(double a);
    unsigned GetNumRings() const { return m_rings; }
    void SetNumRings(unsigned n) { m_rings = n ? n : 1; }
    double GetSpacing() const { return m_spacing; }
    short SetSpacing(double s);
    short GetGridCheck() const { return m_hexagon; }
    void SetGridCheck(short on) { m_hexagon = on ? 1 : 0; }
    void EnableCenterPicking(short on);
    void EnableAssocDups(short on);
    bool _ParamsOK() const;

    Pt3D center{0, 0, 0};
    unsigned count = 0;
    short assoc = 0;

private:
    void _RestoreFromIni();
    void _SyncControls();
    void _Check();
    void _Hexagon(bool on);
    void _SetRadios();
    short evtRadio(unsigned id);
    short evtSYS_OID_OK();

    unsigned m_rings = 1;
    double m_spacing = 2;
    short m_hexagon = 0;
    double m_angle = 360, m_turn = 90;
    short m_total = 1;
    short m_centerPicking = 1;
    bool m_spacingRead = true, m_countRead = true, m_ringsRead = true;
    bool m_built = false;
    kvoInputSet* m_sets[3] = {};
};

// A test's script in place of the modal loop: handed the shown dialog, nonzero is OK.
using DLG_CylDupResponder = std::function<short(kvoCylinDupDlgC& dialog)>;
DLG_CylDupResponder& DLG_CylDupResponderSlot();
