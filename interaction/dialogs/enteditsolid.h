#pragma once
// The solid feature pages of the Edit Object palette: the numbers a page loads from its
// features (merged, blank where they differ), shows in the user's unit and writes back only
// where the user typed, and the primitive pages built on them.

#include "foundation/geometry/pt3d.h"
#include "interaction/dialogs/enteditpage.h"

#include <cstdint>
#include <string>
#include <vector>

class SolidClass;
class kvoEditControl;

// The alert of a refused value: message 4652, titled by `title` (2388 unless a page says).
void ENTEDIT_SolidRefused(unsigned title = 2388);

// One number of a solid page. The loaded value is the first feature's, in storage units (a
// diameter field holds twice the radius) until Show, which turns it into the shown form.
struct SolidEditField {
    enum Kind : short { kLength, kDiameter, kPlain, kAngle };
    kvoEditControl* field = nullptr;
    Kind kind = kLength;
    double loaded = 0;
    short differs = 0;

    void Reset() {
        loaded = 0;
        differs = 0;
    }
    // v in storage units (a radius for a diameter field).
    void Merge(bool first, double v);
    // Blank (placeholder 0) when the features differ, else the value in the display form.
    void Show();
    // 1 when the user typed a number that differs from what is shown; *storage then holds it
    // in storage units (inch, a diameter halved to its radius).
    short Read(double* storage);
};

// A 16-bit count (side counts): -1 while blank.
struct SolidEditCount {
    kvoEditControl* field = nullptr;
    short loaded = 0;
    short differs = 0;

    void Reset() {
        loaded = 0;
        differs = 0;
    }
    void Merge(bool first, short v);
    void Show();
    // 1 when the field reads as an integer other than the loaded one that `ok` accepts.
    short Read(short* typed, bool (*ok)(long));
};

// The primitives: a table of rows, one value each, and a centre where the kind has one.
class kvoSolPrimitiveEditPage : public kvoSolidEditPage {
public:
    enum Check : short { kNone, kSize, kSides };
    enum Shows : short { kValue, kCentreX, kCentreY, kCentreZ, kCount };
    struct Row {
        unsigned fieldId;
        unsigned label;
        short labelLeft, labelTop, labelBottom;
        short fieldTop, fieldBottom;
        Shows shows;
        SolidEditField::Kind kind;
        Check check;
    };

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    void ApplyChanges() override;

    const std::vector<SolidEditField>& Fields() const { return m_fields; }

protected:
    // rows in table order; order: the value rows in the order Apply reads them (indices into
    // the value rows, the count row last).
    kvoSolPrimitiveEditPage(kvoEntEditOwner* owner, unsigned pageId, unsigned char firstSubtype,
                            std::vector<Row> const& rows, std::vector<int> order);

    // The feature's values in value-row order (radii for diameter rows), its centre and its
    // side count, fresh from the feature.
    virtual void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) = 0;
    // Writes the values (each already the typed one where changed) and the centre back.
    virtual void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
                       bool sizeChanged) = 0;

private:
    unsigned char m_first;
    std::vector<SolidEditField> m_fields;
    std::vector<Check> m_checks;
    std::vector<int> m_order;
    kvoPt3DEditSet m_centre{0};
    bool m_hasCentre = false;
    bool m_hasCount = false;
    SolidEditCount m_count;
};

class kvoSolSphereEditPage : public kvoSolPrimitiveEditPage {
public:
    kvoSolSphereEditPage(kvoEntEditOwner* owner, unsigned userData);

protected:
    void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) override;
    void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
               bool sizeChanged) override;
};

class kvoSolBlockEditPage : public kvoSolPrimitiveEditPage {
public:
    kvoSolBlockEditPage(kvoEntEditOwner* owner, unsigned userData);

protected:
    void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) override;
    void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
               bool sizeChanged) override;
};

class kvoSolCylinderEditPage : public kvoSolPrimitiveEditPage {
public:
    kvoSolCylinderEditPage(kvoEntEditOwner* owner, unsigned userData);

protected:
    void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) override;
    void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
               bool sizeChanged) override;
};

class kvoSolConeEditPage : public kvoSolPrimitiveEditPage {
public:
    kvoSolConeEditPage(kvoEntEditOwner* owner, unsigned userData);

protected:
    void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) override;
    void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
               bool sizeChanged) override;
};

class kvoSolTorusEditPage : public kvoSolPrimitiveEditPage {
public:
    kvoSolTorusEditPage(kvoEntEditOwner* owner, unsigned userData);

protected:
    void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) override;
    void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
               bool sizeChanged) override;
};

class kvoSolPyramidEditPage : public kvoSolPrimitiveEditPage {
public:
    kvoSolPyramidEditPage(kvoEntEditOwner* owner, unsigned userData);

protected:
    void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) override;
    void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
               bool sizeChanged) override;
};

class kvoSolPrismEditPage : public kvoSolPrimitiveEditPage {
public:
    kvoSolPrismEditPage(kvoEntEditOwner* owner, unsigned userData);

protected:
    void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) override;
    void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
               bool sizeChanged) override;
};

class kvoSolEllipsoidEditPage : public kvoSolPrimitiveEditPage {
public:
    kvoSolEllipsoidEditPage(kvoEntEditOwner* owner, unsigned userData);

protected:
    void Load(SolidClass* s, double* values, Pt3D* centre, short* sides) override;
    void Write(SolidClass* s, const double* values, const bool* changed, Pt3D centre,
               bool sizeChanged) override;
};

class kvoDropDownControl;
class kvoFloatControl;
class kvoGroupControl;
class kvoTextControl;

// One hole: its kind (simple, countersink, counterbore), how deep it goes, and its own and its
// bore's sizes. A kind chosen for a simple hole proposes bore sizes that Apply writes.
class kvoSolHoleEditPage : public kvoSolidEditPage {
public:
    kvoSolHoleEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Activate(short show, short focus) override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

    void HoleTypeChange();
    void ThruTypeChange();

private:
    // The chosen item's user data; -1 when none is chosen.
    static long Chosen(kvoDropDownControl* list);
    void SelectRemembered();

    kvoDropDownControl* m_type = nullptr;
    kvoDropDownControl* m_thru = nullptr;
    kvoTextControl* m_depthLabel = nullptr;
    kvoFloatControl* m_depth = nullptr;
    kvoFloatControl* m_diameter = nullptr;
    kvoFloatControl* m_draft = nullptr;
    kvoGroupControl* m_boreGroup = nullptr;
    kvoTextControl* m_boreDiameterLabel = nullptr;
    kvoFloatControl* m_boreDiameter = nullptr;
    kvoTextControl* m_boreValueLabel = nullptr;
    kvoFloatControl* m_boreValue = nullptr;
    short m_holeType = 0;
    short m_thruType = 0;
};

class kvoListControl;
class kvoPushBtnControl;

// One shell: every face of the solid it hollows with its wall, any number of faces given one
// thickness at once (0 opens a face).
class kvoSolShellEditPage : public kvoSolidEditPage {
public:
    struct FaceRow {
        int32_t faceId = 0;
        short isDefault = 0;
        double loaded = 0; // display unit
        double edited = 0;
        short flag = 0;
        short selected = 0;
    };

    kvoSolShellEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

    const std::vector<FaceRow>& Rows() const { return m_rows; }
    short SelectState() const { return m_selAll; }
    // Records first, each group by ascending face id.
    static bool RowBefore(const FaceRow& a, const FaceRow& b);

private:
    bool LoadFaces();
    void LoadList();
    void SelChange();
    bool ProcessFaces();
    void HilightFaces();
    void SetSelAllCnt(short n);
    SolidClass* Shell() const;

    kvoGroupControl* m_group = nullptr;
    kvoTextControl* m_label = nullptr;
    kvoFloatControl* m_thickness = nullptr;
    kvoPushBtnControl* m_select = nullptr;
    kvoListControl* m_list = nullptr;
    std::vector<FaceRow> m_rows;
    short m_selAll = 0;
};

// One blend whose edges may each carry their own values: one list line per edge record, the
// chosen line's values in up to four fields, its edge shown inverted in the views.
class kvoSolBlendMultiEdgeEditPage : public kvoSolidEditPage {
public:
    struct EdgeRow {
        double loaded[4] = {0, 0, 0, 0}; // display form
        double edited[4] = {0, 0, 0, 0};
        int32_t edgeId = 0;
    };

    kvoSolBlendMultiEdgeEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

    // One list line of the row.
    std::string FmtItem(const EdgeRow& row) const;
    const std::vector<EdgeRow>& Rows() const { return m_rows; }
    long CurrentRow() const { return m_current; }
    // How often the current row's edge was drawn inverted: odd while it shows.
    long Highlights() const { return m_highlights; }

private:
    SolidClass* Blend() const;
    uint32_t Type() const;
    bool LoadEdges();
    void LoadList();
    void SelChange();
    bool ProcessEdge();
    void HilightEdge(long row);
    // Whether value field i (0 to 3) is used, and shown as an angle, by the blend's type.
    bool Used(int i) const;
    bool IsAngle(int i) const;
    bool IsLength(int i) const;

    kvoGroupControl* m_group = nullptr;
    kvoTextControl* m_labels[4] = {};
    kvoFloatControl* m_fields[4] = {};
    kvoListControl* m_list = nullptr;
    kvoTextControl* m_setbackLabel = nullptr;
    kvoFloatControl* m_setback = nullptr;
    std::vector<EdgeRow> m_rows;
    long m_current = -1;
    long m_highlights = 0;
    bool m_boundsTaken = false;
    kvoRect m_listBounds, m_groupBounds;
};

// Bosses, any number at once: height, diameter, fillet radius and draft angle.
class kvoSolBossEditPage : public kvoSolidEditPage {
public:
    kvoSolBossEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

private:
    // Height, diameter, fillet radius, draft angle.
    kvoFloatControl* m_fields[4] = {};
};

// Blends with one feature-wide value (vertex blends, blends between faces, face fillets,
// corner chamfers), or the two radii of linear variable fillets; any number at once.
class kvoSolBlendValueEditPage : public kvoSolidEditPage {
public:
    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    void ApplyChanges() override;

protected:
    kvoSolBlendValueEditPage(kvoEntEditOwner* owner, unsigned pageId, int values);

private:
    int m_count;
    kvoFloatControl* m_fields[2] = {};
};

class kvoSolBlend2ValueEditPage : public kvoSolBlendValueEditPage {
public:
    kvoSolBlend2ValueEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoSolBlend1ValueEditPage : public kvoSolBlendValueEditPage {
public:
    kvoSolBlend1ValueEditPage(kvoEntEditOwner* owner, unsigned userData);
};

class kvoCheckBtnControl;

// Ribs, any number at once: kind, thicknesses, draft, extension to the solid and direction. A
// kind changed between two thicknesses and one moves the draft to the slot the new kind reads.
class kvoSolRibEditPage : public kvoSolidEditPage {
public:
    kvoSolRibEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Manage() override;
    // The fields' own showing enables every field: the second thickness follows the kind.
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

private:
    kvoFloatControl* m_first = nullptr;
    kvoFloatControl* m_second = nullptr;
    kvoFloatControl* m_draft = nullptr;
    kvoFloatControl* m_direction[3] = {};
    kvoDropDownControl* m_kind = nullptr;
    kvoCheckBtnControl* m_extend = nullptr;
    long m_loadedKind = -1;
    short m_loadedExtend = 0;
};

// One draft: the faces it tapers, one at a time, each with its own angle; the chosen face is
// shown selected in the views.
class kvoSolDraftEditPage : public kvoSolidEditPage {
public:
    struct FaceRow {
        int32_t faceId = 0;
        double loaded = 0; // degrees, as the draft keeps them
        double edited = 0;
    };

    kvoSolDraftEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

    const std::vector<FaceRow>& Rows() const { return m_rows; }
    long CurrentRow() const { return m_current; }

private:
    SolidClass* Draft() const;
    bool LoadFaces();
    void LoadList();
    void SelChange();
    bool ProcessFace();
    // Marks the row's face selected on the last solid of the draft's history; -1 clears.
    void HilightFace(long row);

    kvoFloatControl* m_angle = nullptr;
    kvoListControl* m_list = nullptr;
    std::vector<FaceRow> m_rows;
    long m_current = -1;
};

// Pipes, any number at once: the section as outer diameter, inner diameter and wall, settled
// on Apply into the two radii a pipe keeps. The inner diameter wins over the wall.
class kvoSolPipeEditPage : public kvoSolidEditPage {
public:
    kvoSolPipeEditPage(kvoEntEditOwner* owner, unsigned userData);

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

    // Makes the inner diameter and the wall follow each other from the typed field. Nothing
    // calls it yet: the fields do not follow each other while the user types.
    void SyncEdits(unsigned fieldId);

private:
    // Outer diameter, inner diameter, wall thickness.
    kvoFloatControl* m_fields[3] = {};
    short m_syncing = 0;
};

struct EntEditPointList;

// Slabs, any number at once: height and draft angle; with one slab, its outline's points one
// by one, the chosen one marked in the drawing.
class kvoSolSlabEditPage : public kvoSolidEditPage {
public:
    kvoSolSlabEditPage(kvoEntEditOwner* owner, unsigned userData);
    ~kvoSolSlabEditPage() override;

    using kvoSolidEditPage::AddEntity;
    short AddEntity(EntData* e) override;
    short Reset() override;
    short Manage() override;
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void ApplyChanges() override;

    const EntEditPointList& Points() const { return *m_points; }

private:
    bool LoadPoints();
    bool ApplyPts();

    SolidEditField m_height;
    SolidEditField m_draft;
    EntEditPointList* m_points;
};
