/*
 * Declares one edit page for each kind of curve entity, all on the same pattern. Each page takes
 * entities through AddEntity, holds their values in EntEditValue, kvoPt3DEditSet or plain members
 * beside pointers to the edit controls, and writes back to the entities in ApplyChanges. Reset and
 * Manage are overridden as well, so a new member usually has to be considered in all four methods.
 * The circle, arc, ellipse and helix pages also offer a static test of an entity, which can be
 * called without a page.
 */
#pragma once
// The geometry pages of points, lines, circles, arcs, ellipses, conics and helices: lengths and
// diameters in the display unit, angles as angle text, coordinates as triples; only what the user
// changed is applied.

#include "interaction/dialogs/enteditpage.h"

class kvoCheckBtnControl;
class kvoDropDownControl;

class kvoPointEditPage : public kvoEntEditCtlPage {
public:
    kvoPointEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    // An override alone would hide every other AddEntity the base declares from callers that hold
    // this type. The using-declaration keeps those reachable, and the other pages repeat it for
    // the same reason.
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    kvoPt3DEditSet m_point{0};
    short m_styleMixed = 0;
    unsigned char m_style = 10;
    kvoDropDownControl* m_styleList = nullptr;
};

class kvoLineEditPage : public kvoEntEditCtlPage {
public:
    kvoLineEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    EntEditValue m_length, m_angle;
    kvoPt3DEditSet m_start{0}, m_end{0};
    // The direction whose length and angle were last worked out while merging.
    bool m_dirKnown = false;
    // Zero is only a starting value here. Whether the vector and the two numbers below mean
    // anything is told by m_dirKnown, so the four have to change together.
    Pt3D m_dir{0, 0, 0};
    double m_dirLength = 0, m_dirAngle = 0;
    kvoEditControl* m_lengthField = nullptr;
    kvoEditControl* m_angleField = nullptr;
};

class kvoCircleEditPage : public kvoEntEditCtlPage {
public:
    kvoCircleEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static bool _IsCircle(EntData* e);

private:
    EntEditValue m_diameter;
    kvoPt3DEditSet m_centre{0};
    kvoEditControl* m_diameterField = nullptr;
};

class kvoArcEditPage : public kvoEntEditCtlPage {
public:
    kvoArcEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static bool _IsArc(EntData* e);

private:
    EntEditValue m_diameter, m_startAngle, m_endAngle;
    kvoPt3DEditSet m_start{0}, m_end{0};
    kvoEditControl* m_diameterField = nullptr;
    kvoEditControl* m_startAngleField = nullptr;
    kvoEditControl* m_endAngleField = nullptr;
};

class kvoEllipseEditPage : public kvoEntEditCtlPage {
public:
    kvoEllipseEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static bool _IsEllipse(EntData* e);

private:
    EntEditValue m_major, m_minor, m_startAngle, m_endAngle;
    kvoPt3DEditSet m_centre{0};
    kvoEditControl* m_majorField = nullptr;
    kvoEditControl* m_minorField = nullptr;
    kvoEditControl* m_startAngleField = nullptr;
    kvoEditControl* m_endAngleField = nullptr;
};

class kvoConicEditPage : public kvoEntEditCtlPage {
public:
    kvoConicEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    EntEditValue m_rho;
    kvoPt3DEditSet m_start{0}, m_end{0};
    kvoEditControl* m_rhoField = nullptr;
};

class kvoHelixEditPage : public kvoEntEditCtlPage {
public:
    kvoHelixEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Manage() override;
    short Reset() override;
    // The only page here that takes events itself; the others leave them to the base class. It is
    // also the only one with a check box.
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    static short _IsSolHelix(EntData* e);

private:
    EntEditValue m_diameter, m_pitch, m_length, m_angle;
    // The mixed state is held apart from the value, so m_hand says nothing about the whole
    // selection until m_handMixed has been looked at.
    short m_hand = 0, m_handMixed = 0;
    kvoEditControl* m_diameterField = nullptr;
    kvoEditControl* m_pitchField = nullptr;
    kvoEditControl* m_lengthField = nullptr;
    kvoEditControl* m_angleField = nullptr;
    kvoCheckBtnControl* m_handBox = nullptr;
};
