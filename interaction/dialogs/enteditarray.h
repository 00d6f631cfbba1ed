#pragma once
// The feature array pages of the Edit Object palette: the four numbers of linear arrays, and
// the duplicate dialog of polar, cylindrical and spherical arrays run on each in turn.

#include "interaction/dialogs/enteditpage.h"

#include <cstdint>

class SolidClass;
class kvoFloatControl;
class kvoPushBtnControl;
struct CylDupValues;
struct PolarDupValues;
struct SpherDupValues;

// The transform tools move an array's values to and from its dialog's; they sit above the
// palette, so the shell installs them. Each returns 0 for a null array.
struct EntEditArraySynch {
    short (*polar)(PolarDupValues& values, SolidClass* array, bool toDialog,
                   bool fromTool) = nullptr;
    short (*cylin)(CylDupValues& values, SolidClass* array, bool toDialog, bool fromTool) = nullptr;
    short (*sphere)(SpherDupValues& values, SolidClass* array, bool toDialog,
                    bool fromTool) = nullptr;
};
EntEditArraySynch& ENTEDIT_ArraySynchHooks();

// Linear arrays, any number at once: rows, copies per row and the two spacings.
class kvoSolLinearArrayEditPage : public kvoSolidEditPage {
public:
    kvoSolLinearArrayEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

    static short _IsFaLinearDuplicate(EntData* e);

private:
    // Rows, copies per row, spacing along a row, row spacing.
    kvoFloatControl* m_fields[4] = {};
};

// Polar, cylindrical or spherical arrays of one kind: a button runs the kind's duplicate
// dialog on each, and each confirmed array is applied and regenerated as its own undo step.
class kvoSolDuplicateEditPage : public kvoSolidEditPage {
public:
    enum Kind : int32_t { kPolar, kCylindrical, kSpherical, kNotSupported };

    kvoSolDuplicateEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // The palette's Apply changes nothing here: the button applied already.
    void ApplyChanges() override {}

    // Sets the kind from a solid's subtype; 1 for an array of a kind the page edits.
    short _IsFADuplicate(EntData* e);
    void _EditFeatureArray();
    short evtBTN_Options(unsigned id, kvoEvent& event);
    Kind ArrayKind() const { return m_kind; }

private:
    kvoPushBtnControl* m_options = nullptr;
    Kind m_kind = kNotSupported;
};
