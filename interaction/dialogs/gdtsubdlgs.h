#pragma once
// The two small dialogs of a feature control frame row: its three datum references and its unit
// basis. Both edit a copy and write it back only on OK.

#include "interaction/ui/dialogc.h"
#include "model/dimensions/ndimgdtdata.h"

class DDTolModMatCond;

class kvoDatumRefDlgC : public kvoDialog {
public:
    // refs: the row's three records (primary, secondary, tertiary).
    kvoDatumRefDlgC(kvoDialog* parent, GDTDatumRefs* refs, unsigned flags1, unsigned flags2);
    ~kvoDatumRefDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    const GDTDatumRefs* Copy() const { return m_copy; }
    short Precedence() const { return m_precedence; }

private:
    void _HandleDatumPrecidenceChange();
    void _HandleDatumTypeChange();
    void _ValidateInput();
    void SetRadio(unsigned id, short on);

    GDTDatumRefs* m_refs;
    GDTDatumRefs m_copy[3];
    short m_precedence = 0;
    DDTolModMatCond* m_cond1 = nullptr;
    DDTolModMatCond* m_cond2 = nullptr;
};

class kvoUnitBasisDlgC : public kvoDialog {
public:
    // tolerance: the row's tolerance as typed, shown unconverted.
    kvoUnitBasisDlgC(kvoDialog* parent, double tolerance, GDTIntervalData& interval,
                     unsigned flags1, unsigned flags2);
    ~kvoUnitBasisDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    const GDTIntervalData& Copy() const { return m_copy; }

private:
    void _HandleIntervalTypeChange();
    void _ValidateInput();
    void FocusEdit(unsigned id);

    double m_tolerance;
    GDTIntervalData* m_interval;
    GDTIntervalData m_copy;
};
