#pragma once
// The hatch page (pattern scale and rotation) and the picture page (scale with the view) of the
// Edit Object palette.

#include "interaction/dialogs/enteditpage.h"

class kvoCheckBtnControl;
class kvoFloatControl;

class kvoHatchEditPage : public kvoEntEditCtlPage {
public:
    kvoHatchEditPage(kvoEntEditOwner* owner, unsigned flags);
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    kvoFloatControl* m_scale = nullptr;
    kvoFloatControl* m_rotation = nullptr;
};

class kvoImageEditPage : public kvoEntEditCtlPage {
public:
    kvoImageEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    unsigned char m_scaleWithView = 0;
    short m_mixed = 0;
    kvoCheckBtnControl* m_box = nullptr;
};
