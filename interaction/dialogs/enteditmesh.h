#pragma once
// The mesh pages of the Edit Object palette: the vertices of one mesh made from 3 or 4 points,
// row by row, and the spacing and point count of meshes through curves and extruded meshes.

#include "interaction/dialogs/enteditpage.h"
#include "interaction/dialogs/enteditptlist.h"

class kvoDropDownControl;

class kvoMeshArbEditPage : public kvoEntEditCtlPage {
public:
    kvoMeshArbEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsMeshArb3or4(EntData* e);

private:
    short m_editable = 0;
    EntEditPointList m_points;
};

class kvoMeshCCrvEditPage : public kvoEntEditCtlPage {
public:
    kvoMeshCCrvEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsMeshCCrv(EntData* e);

private:
    short m_kindMixed = 0;
    int32_t m_kind = 0;
    short m_hasCurveMesh = 0;
    short m_countMixed = 0;
    short m_count = 0;
    kvoDropDownControl* m_kindList = nullptr;
};
