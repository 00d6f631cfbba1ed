#pragma once
// The text page (the string of one text, the angle and horizontal placement of plain texts) and
// the symbol page (scale and angle) and the bounding-box page (origin, scale and rotation of
// boxed groups and solids).

#include "interaction/dialogs/enteditpage.h"

#include <string>

class kvoCheckBtnControl;

class kvoTextEditPage : public kvoEntEditCtlPage {
public:
    kvoTextEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static bool _IsText(EntData* e);

private:
    // The string shown: of the one selected text (not owned); null when none is shown.
    const char* m_commonText = nullptr;
    short m_horizontal = 1;
    short m_horizontalFlag = 0;
    short m_plainSeen = 0, m_boxSeen = 0;
    EntEditValue m_angle;
    kvoEditControl* m_textField = nullptr;
    kvoEditControl* m_angleField = nullptr;
    kvoCheckBtnControl* m_horizontalCheck = nullptr;
};

class kvoBBoxEditPage : public kvoEntEditCtlPage {
public:
    kvoBBoxEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    kvoPt3DEditSet m_origin{0}, m_scale{1}, m_rotation{1};
};

// The three triples of e's bounding box; untouched when e has none.
void GetBBoxData(EntData* e, Pt3D& origin, Pt3D& scale, Pt3D& rotation);
// Moves, scales and turns e so that its box takes the triples, which the box then keeps.
void SetBBoxData(EntData* e, Pt3D& origin, Pt3D& scale, Pt3D& rotation);

class kvoSymbolEditPage : public kvoEntEditCtlPage {
public:
    kvoSymbolEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static bool _IsSymbol(EntData* e);

private:
    EntEditValue m_scale, m_angle;
    kvoEditControl* m_scaleField = nullptr;
    kvoEditControl* m_angleField = nullptr;
};
