#pragma once
// The surface feature pages of the Edit Object palette: the construction values a surface
// regenerates from (tube diameters, drafts, caps, fillet radii, offsets, cover resolution, a
// plane's centre and normal, a revolution's angle and axis, a sweep's length and direction,
// the options of blends between edges, the law curves of poly-curve surfaces, a match's
// continuity), merged over the selected surfaces of one kind and written back only where the
// user changed them; the palette regenerates what became due.

#include "interaction/dialogs/enteditpage.h"

class ASurfClass;
class kvoBoolChkBtnControl;
class kvoEditControl;
class kvoFloatControl;
class kvoRadioBtnControl;
class kvoRadioBtnSet;
class kvoTextControl;

// The accepting tests: the entity type and construction subtype only.
short _IsSurfPln(EntData* e);
short _IsSurfRev(EntData* e);
short _IsSurfSweep(EntData* e);
short _IsSurfPipe(EntData* e);
short _IsSurfDraft(EntData* e);
short _IsSurfPolyC(EntData* e);
short _IsSurfTangent(EntData* e);
short _IsSurfBlend(EntData* e);
short _IsSurfOffset(EntData* e);
short _IsSurfFace(EntData* e);
short _IsSurfMatch(EntData* e);
short _IsSurfTanCover(EntData* e);
short _IsSurfCap(EntData* e);

// The shared offer: refuses the selection for an entity the test rejects, else holds it.
class kvoSurfEditPage : public kvoEntEditCtlPage {
public:
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;

protected:
    kvoSurfEditPage(kvoEntEditOwner* owner, unsigned pageId, short (*accepts)(EntData*));
    // Merges the accepted surface's values; first is true for the first one of the selection.
    virtual void Merge(EntData* e, bool first) = 0;
    // A right-aligned label and a number field in row `row`.
    kvoFloatControl* AddFloatRow(unsigned label, unsigned id, int row, double value = 0.0,
                                 unsigned labelId = static_cast<unsigned>(-1));
    kvoEditControl* AddEditRow(unsigned label, unsigned id, int row,
                               unsigned labelId = static_cast<unsigned>(-1));
    // Records the surface for undo (its construction record and points) and marks it due.
    static void Record(EntData* e);
    static void MarkDue(EntData* e);

private:
    short (*m_accepts)(EntData*);
};

// Tubes: the diameter, twice the radius the tube keeps.
class kvoSurfPipeEditPage : public kvoSurfEditPage {
public:
    kvoSurfPipeEditPage(kvoEntEditOwner* owner, unsigned userData);
    short Reset() override;
    short Manage() override;
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoEditControl* m_diameter = nullptr;
    EntEditValue m_value;
};

// Drafts from a curve: the draft angle and the length.
class kvoSurfDraftEditPage : public kvoSurfEditPage {
public:
    kvoSurfDraftEditPage(kvoEntEditOwner* owner, unsigned userData);
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoFloatControl* m_angle = nullptr;
    kvoFloatControl* m_length = nullptr;
};

// Caps: the two magnitudes, plain numbers.
class kvoSurfCapPage : public kvoSurfEditPage {
public:
    kvoSurfCapPage(kvoEntEditOwner* owner, unsigned userData);
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoFloatControl* m_values[2] = {};
};

// Fillets between two surfaces: the radius.
class kvoSurfBlendEditPage : public kvoSurfEditPage {
public:
    kvoSurfBlendEditPage(kvoEntEditOwner* owner, unsigned userData);
    short Manage() override;
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoFloatControl* m_radius = nullptr;
};

// Offset surfaces: the distance, zero and negative ones as typed.
class kvoSurfOffsetEditPage : public kvoSurfEditPage {
public:
    kvoSurfOffsetEditPage(kvoEntEditOwner* owner, unsigned userData);
    short Manage() override;
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoFloatControl* m_distance = nullptr;
};

// Tangent covers: the cover resolution, kept only strictly between 1 and 100.
class kvoSurfTanCoverEditPage : public kvoSurfEditPage {
public:
    kvoSurfTanCoverEditPage(kvoEntEditOwner* owner, unsigned userData);
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoFloatControl* m_resolution = nullptr;
};

// Planes: the centre, the normal and the two turning angles.
class kvoSurfPlnEditPage : public kvoSurfEditPage {
public:
    kvoSurfPlnEditPage(kvoEntEditOwner* owner, unsigned userData);
    short Reset() override;
    short Manage() override;
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoPt3DEditSet m_centre{0};
    kvoPt3DEditSet m_normal{1};
    kvoEditControl* m_angleFields[2] = {};
    // Of the last plane offered: the angles are not merged.
    double m_angles[2] = {0, 0};
};

// Revolutions: the sweep angle and, when every surface is a lathe, its axis.
class kvoSurfRevEditPage : public kvoSurfEditPage {
public:
    kvoSurfRevEditPage(kvoEntEditOwner* owner, unsigned userData);
    short Activate(short show, short focus) override;
    short Reset() override;
    short Manage() override;
    void ApplyChanges() override;

    bool AxisEditable() const { return m_axisEditable != 0; }

private:
    void Merge(EntData* e, bool first) override;
    kvoEditControl* m_angleField = nullptr;
    unsigned char m_axisEditable = 0;
    EntEditValue m_angle;
    kvoPt3DEditSet m_start{0};
    kvoPt3DEditSet m_end{0};
};

// Sweeps along a vector: the length and the direction.
class kvoSurfSweepEditPage : public kvoSurfEditPage {
public:
    kvoSurfSweepEditPage(kvoEntEditOwner* owner, unsigned userData);
    short Reset() override;
    short Manage() override;
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoFloatControl* m_length = nullptr;
    kvoPt3DEditSet m_direction{1};
};

// Blends between edges: the magnitude and direction at each edge and the two options. Every
// box merges over the surfaces (mixed where they differ) and only a box the user changed is
// written.
class kvoSurfTangentEditPage : public kvoSurfEditPage {
public:
    kvoSurfTangentEditPage(kvoEntEditOwner* owner, unsigned userData);
    short Manage() override;
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoFloatControl* m_magnitudes[2] = {};
    // Edge 1 and 2 directions (checked: flag 0), options 1 and 2 (checked: nonzero).
    kvoBoolChkBtnControl* m_boxes[4] = {};
};

// Poly-curve surfaces: whether the law curve among their inputs shows.
class kvoSurfPolyCEditPage : public kvoSurfEditPage {
public:
    kvoSurfPolyCEditPage(kvoEntEditOwner* owner, unsigned userData);
    void ApplyChanges() override;

    // The law curve input of the surface; null when it has none.
    static EntData* LawCurve(ASurfClass* s);
    static short _LawCurveIsVisible(ASurfClass* s);
    // Shows or hides the law curve as one undo record; 0 when the surface has none.
    static short _SetLawCurveVisible(ASurfClass* s, short show);

private:
    void Merge(EntData* e, bool first) override;
    kvoBoolChkBtnControl* m_show = nullptr;
};

// Match surfaces: tangent or curvature continuity.
class kvoSurfMatchEditPage : public kvoSurfEditPage {
public:
    kvoSurfMatchEditPage(kvoEntEditOwner* owner, unsigned userData);
    ~kvoSurfMatchEditPage() override;
    void ApplyChanges() override;

private:
    void Merge(EntData* e, bool first) override;
    kvoRadioBtnControl* m_radios[2] = {};
    kvoRadioBtnSet* m_set = nullptr;
};

// A plain NURBS face, read only: its degrees, rational marks and control point counts. Shown
// for a selection of exactly one face.
class kvoSurfFaceEditPage : public kvoSurfEditPage {
public:
    kvoSurfFaceEditPage(kvoEntEditOwner* owner, unsigned userData);
    short AddEntity(EntData* e) override;
    using kvoSurfEditPage::AddEntity;

private:
    void Merge(EntData* e, bool first) override;
};
