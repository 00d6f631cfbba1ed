#pragma once
// The Spherical Duplicate dialog: positions along a meridian and around the polar axis, their
// angles as totals or steps, the centre, the reference and the meridian point, and whether
// solids are copied as instances. The last settings live in its section of the dialogs file.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

#include <functional>

class kvoInputSet;

class kvoSpherDupDlgC : public kvoDialog {
public:
    enum : unsigned {
        kCenterX = 107,
        kRefX = 113,
        kMerX = 119,
        kVerCount = 103,
        kHorCount = 105,
        kVerAngle = 127,
        kHorAngle = 129,
        kVerTotal = 130,
        kVerStep = 131,
        kHorTotal = 132,
        kHorStep = 133,
        kAssoc = 134,
    };
    kvoSpherDupDlgC(unsigned userValue, unsigned flags, bool allowAssoc);
    ~kvoSpherDupDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    double GetVerStepAngle() const;
    double GetHorStepAngle() const;
    double GetVerTotalAngle() const;
    double GetHorTotalAngle() const;
    void SetVerStepAngle(double a);
    void SetHorStepAngle(double a);
    void SetVerTotalAngle(double a);
    void SetHorTotalAngle(double a);
    void EnableCenterPicking(short on);
    void EnableAssocDups(short on);
    // Whether OK may be pressed for the entries as they stand.
    bool _ParamsOK() const;

    Pt3D center{0, 0, 0}, reference{0, 0, 1}, meridian{0, 0, 1};
    unsigned verCount = 0, horCount = 0;
    short assoc = 0;

private:
    void _RestoreFromIni();
    void _SyncControls();
    void _Check();
    short evtCount(unsigned id);
    short evtRadio(unsigned id);
    short evtSYS_OID_OK();

    double m_verAngle = 360, m_horAngle = 360;
    short m_verTotal = 1, m_horTotal = 1;
    short m_centerPicking = 1;
    bool m_countRead[2] = {true, true};
    bool m_built = false;
    kvoInputSet* m_sets[5] = {};
};

// A test's script in place of the modal loop: handed the shown dialog, nonzero is OK.
using DLG_SpherDupResponder = std::function<short(kvoSpherDupDlgC& dialog)>;
DLG_SpherDupResponder& DLG_SpherDupResponderSlot();
