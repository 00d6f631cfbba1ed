#pragma once
// The mass properties of one solid, or of a group of solids taken together, kept per unit
// density so that a density change needs no new modeler computation, with the working density
// and material the Mass Properties dialog edits and writes back on OK.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/pt3d.h"

class SolidClass;

class CMassPropObj {
public:
    explicit CMassPropObj(SolidClass* solid);
    ~CMassPropObj();
    CMassPropObj(const CMassPropObj&) = delete;
    CMassPropObj& operator=(const CMassPropObj&) = delete;

    void Reset(SolidClass* solid);
    void CalcMassProps();
    void MergeMPObj(const CMassPropObj* obj);
    bool IsGroup() const { return m_members.Qty() >= 2; }
    SolidClass* Solid() const { return m_solid; }
    // The history container (made when missing), else the solid.
    SolidClass* GetHistContainer() const;

    void SetDensity(double density);
    void SetMatId(unsigned short id);
    // Unit ids as the units module takes them: 0 internal, -1 the preferred unit.
    double Density(short unit, short* mixed = nullptr) const;
    unsigned short MatId(short* mixed = nullptr) const;
    double Volume(short unit) const;
    double Weight(short unit) const;
    double CofGX(short unit) const { return CofGAxis(0, unit); }
    double CofGY(short unit) const { return CofGAxis(1, unit); }
    double CofGZ(short unit) const { return CofGAxis(2, unit); }
    Pt3D CofG(short unit) const { return Pt3D(CofGX(unit), CofGY(unit), CofGZ(unit)); }
    double IxIyIzX(short unit) const { return Tensor(0, unit); }
    double IxIyIzY(short unit) const { return Tensor(1, unit); }
    double IxIyIzZ(short unit) const { return Tensor(2, unit); }
    double IyzIzxIxyX(short unit) const { return Tensor(3, unit); }
    double IyzIzxIxyY(short unit) const { return Tensor(4, unit); }
    double IyzIzxIxyZ(short unit) const { return Tensor(5, unit); }
    double PrIX(short unit) const { return Principal(0, unit); }
    double PrIY(short unit) const { return Principal(1, unit); }
    double PrIZ(short unit) const { return Principal(2, unit); }
    Pt3D XAxis() const { return Axis(0); }
    Pt3D YAxis() const { return Axis(1); }
    Pt3D ZAxis() const { return Axis(2); }

    void HilightIt(short on);
    short QryMaterialChanged() const;
    void SaveUndoData();
    void ApplyMaterialChange(short saveUndo);
    const char* Name(char* buf, short len) const;

    // The modeler's figures per unit density (volume, centre, tensor, principal moments and
    // axes, accuracy).
    const double* MassProps() const { return m_massProps; }

private:
    CMassPropObj* Member(long i) const { return static_cast<CMassPropObj*>(m_members.Data(i)); }
    // The container to read from, never made here: opening the dialog must not add solids
    // outside an undo command.
    const SolidClass* StoredHolder() const;
    double CofGAxis(int axis, short unit) const;
    // Entries yy.. of the inertia tensor in pounds and inches: 0-2 diagonal, 3-5 yz, zx, xy.
    double TensorInternal(int entry) const;
    double Tensor(int entry, short unit) const;
    double Principal(int i, short unit) const;
    Pt3D Axis(int i) const;

    SolidClass* m_solid = nullptr;
    float m_savedPenWidth = 0;
    short m_highlighted = 0;
    unsigned short m_matId = 0xFFFF;
    double m_density = 0;
    double m_massProps[30] = {};
    kvoList m_members;
};
