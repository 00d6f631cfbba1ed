#pragma once
// The instance pages of the Edit Object palette: the factors and base point of a scaled
// instance, the vector of a moved one, the plane of a mirrored one and the angle and axis of a
// rotated one. Each writes the transform its values describe, and the instance is rebuilt from
// its parent.

#include "foundation/geometry/matrix4.h"
#include "interaction/dialogs/enteditpage.h"

class kvoFloatControl;

// The instance services, which sit above the palette; the shell installs them.
struct EntEditInstanceHooks {
    // The tag of the stored transform (0 without a copy link), the transform and the parent.
    short (*getXFormType)(EntData const* inst, Matrix4* m, EntData** parent) = nullptr;
    // Composes m into the stored transform (stored first); 0 without a copy link.
    short (*modifyInstance)(EntData* inst, Matrix4* m) = nullptr;
    // Non-zero when a scale with unequal factors made the instance.
    short (*nonUniform)(EntData const* inst) = nullptr;
};
EntEditInstanceHooks& ENTEDIT_InstanceHooks();

// The transform to hand INST_ModifyInstance so that the stored one becomes wanted: the step
// from stored to wanted, described by wanted's tag and parameters (for a translation, by the
// difference of the two vectors, which the composition adds).
Matrix4 ENTEDIT_InstanceStep(Matrix4 const& stored, Matrix4 const& wanted);

// The shared part of the four pages: one instance whose stored transform has the page's tag.
class kvoInstEditPage : public kvoEntEditCtlPage {
public:
    kvoInstEditPage(kvoEntEditOwner* owner, unsigned pageId, short tag, unsigned flags);
    short Reset() override;
    // The feature behind the pick, offered once.
    short AddEntity(SelectClass* sel, long index) override;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;
    short Tag() const { return m_tag; }

protected:
    // The page's fields from the accepted instance's transform.
    virtual void Show() = 0;
    // The transform the fields describe, from the stored one; false when nothing changed or the
    // values were refused.
    virtual bool Wanted(Matrix4& wanted) = 0;
    // A label and a number field, both added hidden.
    kvoFloatControl* Row(unsigned labelId, unsigned caption, kvoRect label, unsigned fieldId,
                         kvoRect field);
    // Refuses the values typed: the message that a value is invalid.
    void Invalid();

    short m_tag;
    Matrix4 m_xform;
};

class kvoInstScaleEditPage : public kvoInstEditPage {
public:
    kvoInstScaleEditPage(kvoEntEditOwner* owner, unsigned flags);
    short Activate(short show, short focus) override;
    short AddEntity(EntData* e) override;
    using kvoInstEditPage::AddEntity;

protected:
    void Show() override;
    bool Wanted(Matrix4& wanted) override;

private:
    short m_uniform = 1;
    kvoFloatControl* m_factor[3] = {};
    kvoFloatControl* m_base[3] = {};
};

class kvoInstTransEditPage : public kvoInstEditPage {
public:
    kvoInstTransEditPage(kvoEntEditOwner* owner, unsigned flags);

protected:
    void Show() override;
    bool Wanted(Matrix4& wanted) override;

private:
    kvoFloatControl* m_vector[3] = {};
};

class kvoInstMirrorEditPage : public kvoInstEditPage {
public:
    kvoInstMirrorEditPage(kvoEntEditOwner* owner, unsigned flags);

protected:
    void Show() override;
    bool Wanted(Matrix4& wanted) override;

private:
    kvoFloatControl* m_point[3] = {};
    kvoFloatControl* m_normal[3] = {};
};

class kvoInstRotateEditPage : public kvoInstEditPage {
public:
    kvoInstRotateEditPage(kvoEntEditOwner* owner, unsigned flags);

protected:
    void Show() override;
    bool Wanted(Matrix4& wanted) override;

private:
    kvoFloatControl* m_angle = nullptr;
    kvoFloatControl* m_point[3] = {};
    kvoFloatControl* m_axis[3] = {};
};
