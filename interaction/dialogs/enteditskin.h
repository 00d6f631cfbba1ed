#pragma once
// The Edit Object pages of the skins (solid and surface), the deformed features (solid and
// surface), the face moves and offsets, and the bent, twisted, stretched and stitched solids:
// their options and numbers merged over the selected features of one kind, written back only
// where the user changed them, the features marked for the palette's regeneration.

#include "interaction/dialogs/enteditpage.h"
#include "interaction/dialogs/enteditsolid.h"

#include <functional>
#include <vector>

class kvoCheckBtnControl;
class kvoEditControl;
class kvoFloatControl;
class kvoRadioBtnControl;
class kvoRadioBtnSet;
class kvoSliderControl;

short _IsSolSkin(EntData* e);
short _IsSurfSkin(EntData* e);
short _IsSolDeform(EntData* e);
short _IsSurfDeform(EntData* e);
short _IsSolFaceMove(EntData* e);
short _IsSolOffsetFace(EntData* e);
short _IsSolBend(EntData* e);
short _IsSolTwist(EntData* e);
short _IsSolStretch(EntData* e);
short _IsSolStitch(EntData* e);

// The options of one skin as the pages see them, whichever entity keeps them.
struct SkinOptions {
    double arcLength = 0, noTwist = 0, align = 0, simplify = 0, perpendicular = 0;
    short kind = 0, closing = 0;
    double startAngle = 0, endAngle = 0; // stored: entered + 360, or 0 without draft
    double startMagnitude = 1, endMagnitude = 1;
};

// The page logic the solid and surface skin pages share: seven three-state boxes and the four
// draft values, every one of them merged over the selected skins (a draft that differs shows
// its box mixed and its differing values blank) and written only where the user changed it.
class SkinPageCore {
public:
    enum Box {
        CHK_CloseLastWithFirst,
        CHK_SimplifySurf,
        CHK_AutoAlignSections,
        CHK_ArcLenParam,
        CHK_MinimizeTwist,
        CHK_SkinPerp,
        CHK_Draft,
        kBoxes
    };
    enum Value { kStartAngle, kEndAngle, kStartMag, kEndMag, kValues };

    SkinPageCore(kvoEntEditCtlPage* page, kvoEntEditOwner* owner, unsigned firstId, short guideLink,
                 SkinOptions (*load)(EntData*), void (*store)(EntData*, SkinOptions const&));
    void Build(std::function<void(kvoControl*)> const& add);
    void Reset();
    void Merge(EntData* e, bool first);
    short Manage();
    void Activate(short show);
    short DispatchEvent(unsigned id, kvoEvent& event);
    void ApplyChanges(std::vector<EntData*> const& skins);

    bool AllHaveGuideCurves() const { return m_guided > 0 && m_unguided == 0; }
    unsigned BoxId(Box b) const;
    unsigned FieldId(Value v) const { return m_first + 8u + 2u * unsigned(v); }

private:
    bool HasGuides(EntData* e) const;
    // The four values follow the draft and perpendicular boxes; with draftBox the draft box
    // follows the perpendicular one too.
    void EnableValues(bool draftBox);
    void EnableTwistAndArc();

    kvoEntEditCtlPage* m_page;
    kvoEntEditOwner* m_owner;
    unsigned m_first;
    short m_guideLink;
    SkinOptions (*m_load)(EntData*);
    void (*m_store)(EntData*, SkinOptions const&);
    kvoCheckBtnControl* m_boxes[kBoxes] = {};
    kvoEditControl* m_fields[kValues] = {};
    short m_loaded[kBoxes] = {};
    short m_differs[kBoxes] = {};
    EntEditValue m_values[kValues];
    long m_guided = 0, m_unguided = 0;
};

class kvoSolSkinEditPage : public kvoSolidEditPage {
public:
    kvoSolSkinEditPage(kvoEntEditOwner* owner, unsigned userData);
    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

private:
    SkinPageCore m_core;
};

class kvoSurfSkinEditPage : public kvoEntEditCtlPage {
public:
    kvoSurfSkinEditPage(kvoEntEditOwner* owner, unsigned userData);
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

private:
    SkinPageCore m_core;
};

// The rows a deformation page shares: the magnitude and three numbers each paired with a slider
// over 0 to 100.
struct DeformRows {
    kvoFloatControl* magnitude = nullptr;
    kvoFloatControl* fields[3] = {};
    kvoSliderControl* sliders[3] = {};
    // Set while a slider writes its field, so that the field does not move the slider back.
    short sliderWriting[3] = {};
    unsigned firstLabel = 0;

    void Build(kvoEntEditOwner* owner, unsigned first, unsigned gap,
               std::function<void(kvoControl*)> const& add);
    // The slider at a value: clamped to 0-100 and truncated to a whole position.
    static void Place(kvoSliderControl* slider, double v);
    void PlaceAll();
    // 1 when the event was a slider's or its field's.
    short Dispatch(unsigned id, kvoEvent& event, bool apiTextIsSliders);
};

class kvoSolDeformEditPage : public kvoSolidEditPage {
public:
    kvoSolDeformEditPage(kvoEntEditOwner* owner, unsigned userData);
    ~kvoSolDeformEditPage() override;
    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

private:
    DeformRows m_rows;
    kvoRadioBtnControl* m_options[6] = {};
    kvoRadioBtnSet* m_set = nullptr;
};

class kvoSurfDeformEditPage : public kvoEntEditCtlPage {
public:
    kvoSurfDeformEditPage(kvoEntEditOwner* owner, unsigned userData);
    using kvoEntEditCtlPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

private:
    DeformRows m_rows;
    kvoCheckBtnControl* m_tangent = nullptr;
    short m_tangentState = 0;
    short m_tangentDiffers = 0;
};

// One face move: its distance and direction, from the vector between its first two points.
class kvoSolFaceMoveEditPage : public kvoSolidEditPage {
public:
    kvoSolFaceMoveEditPage(kvoEntEditOwner* owner, unsigned userData);
    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    kvoFloatControl* m_fields[4] = {}; // distance, direction X, Y, Z
};

// Face offsets, any number at once: one distance, kept by the feature and by each face.
class kvoSolOffsetFacePage : public kvoSolidEditPage {
public:
    kvoSolOffsetFacePage(kvoEntEditOwner* owner, unsigned userData);
    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    kvoFloatControl* m_distance = nullptr;
};

// Bends, twists, stretches and stitches: one or two numbers held by the page, each written
// into its feature parameter where typed.
class kvoSolParamEditPage : public kvoSolidEditPage {
public:
    struct Row {
        unsigned label; // string id; 0 for the fixed text
        const char* text;
        unsigned fieldId;
        SolidEditField::Kind kind;
        int parameter; // feature parameter 1-7
    };

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    void ApplyChanges() override;

protected:
    kvoSolParamEditPage(kvoEntEditOwner* owner, unsigned pageId, short (*accepts)(EntData*),
                        std::vector<Row> rows);

private:
    short (*m_accepts)(EntData*);
    std::vector<Row> m_rows;
    std::vector<SolidEditField> m_fields;
};

class kvoSolBendEditPage : public kvoSolParamEditPage {
public:
    kvoSolBendEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoSolTwistEditPage : public kvoSolParamEditPage {
public:
    kvoSolTwistEditPage(kvoEntEditOwner* owner, unsigned userData);
    short DispatchEvent(unsigned, kvoEvent&) override { return 0; }
};

class kvoSolStretchEditPage : public kvoSolParamEditPage {
public:
    kvoSolStretchEditPage(kvoEntEditOwner* owner, unsigned userData);
    short DispatchEvent(unsigned, kvoEvent&) override { return 0; }
};

class kvoSolStitchEditPage : public kvoSolParamEditPage {
public:
    kvoSolStitchEditPage(kvoEntEditOwner* owner, unsigned userData);
};
