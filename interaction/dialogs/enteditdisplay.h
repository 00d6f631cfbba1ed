#pragma once
// The Display page of the Edit Object palette: transparency of solids, surfaces and meshes (also
// as members of groups), and of solids and surfaces their iso lines, silhouette and the curvature,
// draft-angle and environment-map colourings; and the group record that merges and writes the
// display settings of a group's members.

#include "interaction/dialogs/enteditpage.h"

class kvoCheckBtnControl;
class kvoDropDownControl;
class kvoSliderControl;

// The display settings of a group's members, merged by a read walk and written by a write walk.
class GrpDisplayEntData {
public:
    // When a read walk stops: 1 once a solid, a mesh and a surface were met, 2 at the first
    // of them, any other value never.
    enum eStopMode : int32_t { kStopAllKinds = 1, kStopFirst = 2, kStopNever = 0 };
    // No value merged yet.
    static constexpr short kNoValue = -99;

    GrpDisplayEntData(EntData* e, eStopMode mode);
    // Resets the record, then merges the members of e when it is a group.
    void Eval(EntData* e, eStopMode mode);
    void MergeVals(short transparent, short isoU, short isoV, short silhouette);
    // Writes the settings whose flag is 0 into every solid, mesh and surface member of e.
    void Set(EntData* e);
    static short QryTransCB(EntData* member, void* record);
    static short SetTransCB(EntData* member, void* record);

    eStopMode stopMode;
    int32_t solids = 0, meshes = 0, surfaces = 0;
    // Read: mixed; write: leave unchanged.
    short isoUFlag = 0, isoU = kNoValue;
    short isoVFlag = 0, isoV = kNoValue;
    short silhouetteFlag = 0, silhouette = kNoValue;
    short transparencyFlag = 0, transparent = kNoValue;
};

class kvoDisplayEditPage : public kvoEntEditCtlPage {
public:
    kvoDisplayEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

    // The held value of a blend whose entities differ: no slider position gives it.
    static constexpr double kMixedBlend = -1.0;

private:
    // The three colourings in page order: curvature, draft angle, environment map.
    struct Colouring {
        bool on = false;
        unsigned char mark = 0;
        double blend = 0;
        unsigned char blendMark = 0;
    };
    short evtCHK(unsigned id, kvoEvent& event);
    short evtSLD(unsigned id, kvoEvent& event);
    short evtBTN(unsigned id, kvoEvent& event);
    bool HoldsBodies() const { return m_solids || m_surfaces; }

    short m_isoUMark = 0, m_isoU = 0;
    short m_isoVMark = 0, m_isoV = 0;
    short m_silhouetteMark = 0, m_silhouette = 0;
    short m_transparencyMark = 0, m_transparent = 0;
    Colouring m_colour[3];
    short m_solids = 0, m_surfaces = 0, m_meshes = 0;
    kvoCheckBtnControl* m_transparencyBox = nullptr;
    kvoDropDownControl* m_silhouetteList = nullptr;
    kvoCheckBtnControl* m_switches[3] = {};
    kvoSliderControl* m_sliders[3] = {};
};
