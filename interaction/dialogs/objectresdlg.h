#pragma once
// The Object Resolution dialog: the facet level, the U and V iso lines, silhouettes, precise
// facets and even distribution of the selected objects. Values on which the objects differ show
// as mixed and come back unchanged unless the user sets them.

#include "interaction/ui/dialogc.h"
#include "model/entities/resolutionchoice.h"

class kvoObjectResDlgC : public kvoDialog, public ResolutionChoice {
public:
    enum : unsigned {
        kLevel4 = 102,
        kLevel5 = 103,
        kLevel3 = 104,
        kLevel2 = 105,
        kLevel1 = 106,
        kCustom = 107,
        kCustomSlider = 108,
        kCustomField = 110,
        kIsoGroup = 111,
        kU = 113,
        kV = 115,
        kForceUV = 116,
        kSilhouettes = 117,
        kPrecise = 118,
        kEvenDist = 119,
    };
    // The marker of a mixed count.
    static constexpr unsigned short kMixedCount = 0xFFFF;

    kvoObjectResDlgC(unsigned value, unsigned flags);
    ~kvoObjectResDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    void MergeResolution(unsigned char level) override;
    void MergeUVSil(unsigned short u, unsigned short v, short silhouettes, short precise) override;
    void MergeEvenDistribution(short even) override;

    unsigned char GetResolution(short* changed) const override;
    unsigned short GetU(short* changed) const override;
    unsigned short GetV(short* changed) const override;
    short GetShowSilhouettes(short* changed) const override;
    short GetDoPrecise(short* changed) const override;
    short GetEvenDistribution(short* changed) const override;

    short ForceEqual() const { return m_forceUV; }

private:
    void _SyncRadioBtns();
    void evtDLG_ObjectRes();
    void evtRADResolution();
    void evtSLD_Resolution(kvoEvent& event);
    void evtES_Resolution(kvoEvent& event);
    void evtES_Count(unsigned id, kvoEvent& event);
    void evtCHK_ForceUV();
    void evtCHK_Box(unsigned id);
    void evtSYS_OID_OK();

    short m_resolution = 2;
    unsigned short m_u = 0, m_v = 0;
    short m_silhouettes = 0, m_precise = 0, m_even = 0;
    short m_resMixed = 0, m_uMixed = 0, m_vMixed = 0, m_silMixed = 0, m_preciseMixed = 0,
          m_evenMixed = 0;
    short m_shownRes = 2;
    unsigned short m_shownU = 0, m_shownV = 0;
    short m_shownSil = 0, m_shownPrecise = 0, m_shownEven = 0;
    short m_firstRes = 1, m_firstUV = 1, m_firstEven = 1;
    short m_forceUV = 0;
    unsigned m_lastCount = kU;
};
