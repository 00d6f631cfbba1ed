#pragma once
// The Polar Duplicate dialog: copies about a centre, rotated or only moved, a reference point,
// the angle as a total or a step, rings with their spacing, the grid form and, for solids,
// associative copies. The last settings live in its section of the dialogs file.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

class kvoInputSet;

class kvoPolarDupDlgC : public kvoDialog {
public:
    enum : unsigned {
        kCopies = 103,
        kCenterX = 105,
        kCenterY = 107,
        kCenterZ = 109,
        kTranslate = 110,
        kRefX = 112,
        kRefY = 114,
        kRefZ = 116,
        kAngle = 119,
        kTotal = 120,
        kStep = 121,
        kAssoc = 122,
        kRings = 126,
        kSpacing = 127,
        kGrid = 128,
    };
    kvoPolarDupDlgC(unsigned userValue, unsigned flags, bool allowAssoc);
    ~kvoPolarDupDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    double GetStepAngle() const;
    void SetStepAngle(double a);
    double GetTotalAngle() const;
    void SetTotalAngle(double a);
    unsigned GetNumRings() const { return numRings; }
    void SetNumRings(unsigned n) { numRings = n ? n : 1; }
    double GetSpacing() const { return spacing; }
    short SetSpacing(double s);
    short GetGridCheck() const { return gridCheck; }
    void SetGridCheck(short on) { gridCheck = on ? 1 : 0; }
    void EnableCenterPicking(short on);
    void EnableAssocDups(short on);
    bool _ParamsOK() const;

    Pt3D rotCenter{0, 0, 0};
    unsigned numCopies = 0;
    short angleAsTotal = 1;
    short rotateDups = 1;
    Pt3D rotRef{0, 0, 1};
    short assocDups = 0;

private:
    void _RestoreFromIni();
    void _SyncControls();
    void _Check();
    void _GridCHKChanged();
    void _SetRadios();
    short evtRadio(unsigned id);
    short evtSYS_OID_OK();

    unsigned numRings = 1;
    double spacing = 2;
    short gridCheck = 0;
    double angle = 360;
    bool m_copiesRead = true, m_ringsRead = true;
    bool m_built = false;
    kvoInputSet* m_sets[4] = {};
};
