#pragma once
// The one-value pages of the Edit Object palette: the offset of assembly constraints, the scale
// of drawing views and the distance of offset constraints.

#include "interaction/dialogs/enteditpage.h"

class kvoFloatControl;

class kvoAssemblyEditPage : public kvoSolidEditPage {
public:
    kvoAssemblyEditPage(kvoEntEditOwner* owner, unsigned flags);
    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    kvoFloatControl* m_offset = nullptr;
};

class kvoAuxViewEditPage : public kvoEntEditCtlPage {
public:
    kvoAuxViewEditPage(kvoEntEditOwner* owner, unsigned flags);
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    kvoFloatControl* m_scale = nullptr;
};

class kvoDcmOffsetEditPage : public kvoSolidEditPage {
public:
    kvoDcmOffsetEditPage(kvoEntEditOwner* owner, unsigned flags);
    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    kvoFloatControl* m_offset = nullptr;
};
