#pragma once
// The contract every page of the Edit Object palette keeps: it is offered each selected entity,
// merges the values of those it accepts, shows them (blank where they differ), and on Apply
// writes back only what the user changed. Also the coordinate triple and the change tests the
// pages share.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

#include <string>
#include <vector>

class EntData;
class SelectClass;
class kvoEditControl;

// What a page needs of the palette that holds it: the dialog its controls live in, the entity a
// selection item stands for, and Apply. The palette (entedit.h) implements it, so that the pages
// and the palette's dispatch do not include each other.
class kvoEntEditOwner : public kvoDialog {
public:
    using kvoDialog::kvoDialog;
    // The entity a page should edit for selection item index.
    virtual EntData* GetFeatureParent(SelectClass* sel, long index) = 0;
    // Writes every tab page's changes, as the Apply button does.
    virtual void ForceApply() = 0;
};

// The entities a page holds, for the test whether one is held already: open addressing over
// one array, as a selection of thousands is offered one entity at a time.
class EntEditHeldSet {
public:
    bool empty() const { return m_count == 0; }
    void clear();
    // Makes room for n entities without growing.
    void reserve(size_t n);
    size_t count(const EntData* e) const;
    void insert(const EntData* e);

private:
    size_t Slot(const EntData* e) const;
    std::vector<const EntData*> m_slots;
    size_t m_count = 0;
    unsigned m_shift = 64;
};

class kvoEntEditCtlPage : public kvoCtlPage {
public:
    // flags bit 0: a non-geometry page (display, entity data).
    kvoEntEditCtlPage(kvoEntEditOwner* owner, unsigned pageId, const char* tabCaption,
                      unsigned flags);
    ~kvoEntEditCtlPage() override = default;

    short Reset() override;
    // Hiding a page none of whose controls shows changes nothing on the screen: it is skipped.
    short Activate(short show, short focus) override;
    // 0 for an item outside the selection or an entity already held, else AddEntity(entity).
    virtual short AddEntity(SelectClass* sel, long index);
    // A page that does not override it refuses every entity.
    virtual short AddEntity(EntData* e);
    virtual void LayerUpdate() {}
    virtual void ApplyChanges() {}
    // A geometry page refuses while it holds a linked child.
    virtual short ApplyIsAllowed() const;

    short QryShowIt() const { return m_accept && !m_entities.empty(); }
    // 0 once the page refused the selection: it takes nothing more until it is reset.
    short QryAccepts() const { return m_accept; }
    short QryIsGeomPage() const { return (GetUserData() & 1) == 0; }
    short QryIsNonGeomPage() const { return (GetUserData() & 1) != 0; }
    const std::vector<EntData*>& Entities() const { return m_entities; }
    kvoEntEditOwner* Owner() const { return m_owner; }

protected:
    // Offers the entity the palette's GetFeatureParent gives for the item (a face's feature,
    // the model behind a drawing view's curve), once: 0 when it is held already.
    short AddFeatureParent(SelectClass* sel, long index);
    // Refuses the selection: the page holds nothing and shows no tab.
    short Refuse();
    // Whether e is held (by a set: a selection of thousands is offered one by one).
    bool Holds(const EntData* e) const { return m_held.count(e) != 0; }
    // Appends e to the held entities.
    void Hold(EntData* e);
    // A right-aligned label (id -1) and an empty edit field, both added hidden.
    kvoEditControl* AddLabelledEdit(unsigned labelId, unsigned id, short top, short labelLeft,
                                    short labelRight, short fieldLeft, short fieldRight);
    void AddHidden(kvoControl* c);

    kvoEntEditOwner* m_owner;
    short m_accept = 1;
    std::vector<EntData*> m_entities;
    EntEditHeldSet m_held;
};

// The base of the pages that edit the feature behind a pick: a face picked on a solid offers
// the feature that made the face, a drawing view's curve the model it shows.
class kvoSolidEditPage : public kvoEntEditCtlPage {
public:
    using kvoEntEditCtlPage::AddEntity;
    using kvoEntEditCtlPage::kvoEntEditCtlPage;
    // 0 when the feature is already held, else AddEntity(the palette's GetFeatureParent).
    short AddEntity(SelectClass* sel, long index) override;
};

// One X/Y/Z group of fields merging one point per entity.
class kvoPt3DEditSet {
public:
    // raw 0: lengths shown in the display unit; else shown as they are.
    explicit kvoPt3DEditSet(short raw) : raw(raw) {}

    void Reset();
    void MergePt(const Pt3D& p);
    short Manage();
    short Activate(short show, unsigned labelX, unsigned labelY, unsigned labelZ);
    // 1 when a coordinate changed; each flag 1 where the coordinate is unchanged.
    short ExtractPt(Pt3D& out, short* unchangedX, short* unchangedY, short* unchangedZ);

    short raw;
    Pt3D point{0, 0, 0};
    long count = 0;
    kvoEditControl* X = nullptr;
    kvoEditControl* Y = nullptr;
    kvoEditControl* Z = nullptr;
    short mixedX = 0, mixedY = 0, mixedZ = 0;
};

// The shown coordinate of a mixed value: no ordinary number equals it.
inline constexpr double kEntEditMixedCoord = -9999999.99;

// 1 when the field holds a number that differs from ref as ref is displayed.
short EditValChanged(kvoEditControl* field, double ref, double* typed);
short EditAngleChanged(kvoEditControl* field, double ref, double* typed);

// A defining point as loaded and as edited.
struct _DEFPTStag {
    Pt3D loaded{0, 0, 0};
    Pt3D working{0, 0, 0};
};

// One edited scalar: mixed while merging, unchanged after apply.
struct EntEditValue {
    short flag = 0;
    double value = 0;
    void Merge(bool first, double v, bool angle);
};

// The live entity of selection item index; null outside the selection.
EntData* ENTEDIT_SelectionItem(SelectClass* sel, long index);
// The text of a string id, empty when it has none.
std::string ENTEDIT_Text(unsigned id);

// Whether a drawing view generated e (such entities show no geometry page).
bool ENTEDIT_IsViewGenerated(const EntData* e);
// The caption the geometry pages share and the entity data page's.
const std::string& ENTEDIT_GeometryCaption();
// The tab name every geometry page shares (string 3989), filled before the pages are built.
#define EDIT_GEOMETRY_NAME (ENTEDIT_GeometryCaption().c_str())
const std::string& ENTEDIT_EntDataCaption();
const std::string& ENTEDIT_DisplayCaption();
// The tab names of the entity data page (string 3990) and of the display page (string 3499).
#define EDIT_ENTDATA_NAME (ENTEDIT_EntDataCaption().c_str())
#define EDIT_DISPLAY_NAME (ENTEDIT_DisplayCaption().c_str())
// Reads the captions above from the strings, once.
void ENTEDIT_LoadPageCaptions();

// Shows a value field: blank when mixed (value then the placeholder), else the value, converted
// to the display unit when it is a length.
void ENTEDIT_ShowValue(kvoEditControl* field, EntEditValue& v, bool length, bool angle,
                       double placeholder);
// Reads a value field at apply time: true (value then the typed one, in internal units) when
// the user changed it; its flag then becomes the unchanged flag.
bool ENTEDIT_ReadValue(kvoEditControl* field, EntEditValue& v, bool length, bool angle);
