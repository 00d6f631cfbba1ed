#pragma once
// The pages of the Edit Object palette for solids made from a profile: extrusions (thin-walled
// ones too), revolutions, sweeps, lofts, parting-line tapers, thickened sheets, cut-outs,
// add-ons and the plane offset of sketches.

#include "foundation/geometry/pt3d.h"
#include "interaction/dialogs/enteditpage.h"

#include <cstdint>
#include <initializer_list>

class SolidClass;
class kvoDropDownControl;
class kvoFloatControl;
class kvoTextControl;

// An extrusion's numbers as the regeneration reads them, over the solid's own data.
class SolidExtrude {
public:
    explicit SolidExtrude(SolidClass* s) : m_solid(s) {}

    double _GetDistance() const;
    // The previous distance; a zero distance is not stored.
    double _SetDistance(double d);
    double _GetDraft() const;
    double _SetDraft(double a);
    // The stored direction normalised; the stored vector itself is left as it is.
    Pt3D _GetDirection() const;
    // Stores the vector as given, unless it is zero; the previous direction, normalised.
    Pt3D _SetDirection(double x, double y, double z);

private:
    SolidClass* m_solid;
};

// Extrusions, any number at once: distance, draft and direction where the mode carries them,
// and the wall and its side for thin-walled ones.
class kvoSolExtrudeEditPage : public kvoSolidEditPage {
public:
    kvoSolExtrudeEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short Activate(short show, short focus) override;
    short Manage() override;
    short Reset() override;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

    // 9999 before a thin-walled extrusion is merged, -1 when they differ, else their side.
    int32_t ThinKind() const { return m_thinKind; }

private:
    kvoFloatControl* m_distance = nullptr;
    kvoFloatControl* m_draft = nullptr;
    kvoFloatControl* m_wall = nullptr;
    kvoDropDownControl* m_kind = nullptr;
    kvoTextControl* m_labels[7] = {};
    kvoPt3DEditSet m_direction{1};
    int32_t m_thinKind = 9999;
};

// A page of one to five numbers, each one feature parameter of the solids of one subtype.
class kvoSolProfileValuePage : public kvoSolidEditPage {
public:
    enum Kind : short { kAngle, kPlain, kLength };
    // Lathe, sweep and sketch pages write a value only where it differs and regenerate only
    // what they wrote; loft, parting and thicken pages write every changed value everywhere.
    enum Writes : short { kWhereDiffers, kEverywhere };
    struct Row {
        unsigned label;
        kvoRect labelRect;
        unsigned fieldId;
        Kind kind;
        kvoRect fieldRect;
        int parameter; // 1, 2 or 3
    };

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

protected:
    kvoSolProfileValuePage(kvoEntEditOwner* owner, unsigned pageId, unsigned char subtype,
                           Writes writes, std::initializer_list<Row> rows);

private:
    static constexpr int kMaxRows = 2;
    unsigned char m_subtype;
    Writes m_writes;
    int m_count = 0;
    Row m_rows[kMaxRows] = {};
    kvoFloatControl* m_fields[kMaxRows] = {};
};

class kvoSolLatheEditPage : public kvoSolProfileValuePage {
public:
    kvoSolLatheEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoSolSweepEditPage : public kvoSolProfileValuePage {
public:
    kvoSolSweepEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoSolLoftEditPage : public kvoSolProfileValuePage {
public:
    kvoSolLoftEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoSolPartingEditPage : public kvoSolProfileValuePage {
public:
    kvoSolPartingEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoSolThickenEditPage : public kvoSolProfileValuePage {
public:
    kvoSolThickenEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoSolSketchEditPage : public kvoSolProfileValuePage {
public:
    kvoSolSketchEditPage(kvoEntEditOwner* owner, unsigned userData);
};

// One cut-out or one add-on: depth, draft and direction. A typed direction too short to
// point anywhere leaves the stored one as it was.
class kvoSolFeatureExtrudePage : public kvoSolidEditPage {
public:
    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

protected:
    // addOn: the direction shown and read in the length unit, as stored; else normalised.
    kvoSolFeatureExtrudePage(kvoEntEditOwner* owner, unsigned pageId, unsigned firstId, bool addOn);

private:
    bool m_addOn;
    // Depth, draft, direction x, y, z.
    kvoFloatControl* m_fields[5] = {};
};

class kvoSolCutoutEditPage : public kvoSolFeatureExtrudePage {
public:
    kvoSolCutoutEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoSolAddonEditPage : public kvoSolFeatureExtrudePage {
public:
    kvoSolAddonEditPage(kvoEntEditOwner* owner, unsigned userData);
};
