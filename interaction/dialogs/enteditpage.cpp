// The Edit Object page contract, the coordinate triple and the change tests.

#include "interaction/dialogs/enteditpage.h"

#include "foundation/geometry/mathu.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrlslider.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlistmodify.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The tab captions every page of one kind shares; filled on the palette's first command.
std::string geometryCaption, entDataCaption, displayCaption;
// Guards the one load of the captions; until then the three strings are empty.
bool captionsLoaded = false;

} // namespace

// Must run before a page is built from one of these captions, or its tab name would be empty. As
// the strings are not assigned again later, character pointers taken from them after the load stay
// valid.
void ENTEDIT_LoadPageCaptions() {
    if (captionsLoaded) return;
    captionsLoaded = true;
    geometryCaption = ENTEDIT_Text(kStr3989_Geometry);
    entDataCaption = ENTEDIT_Text(kStr3990_EntityData);
    displayCaption = ENTEDIT_Text(kStr3499_Display);
}

const std::string& ENTEDIT_GeometryCaption() {
    return geometryCaption;
}
const std::string& ENTEDIT_EntDataCaption() {
    return entDataCaption;
}
const std::string& ENTEDIT_DisplayCaption() {
    return displayCaption;
}

std::string ENTEDIT_Text(unsigned id) {
    return SS_Text(id);
}

EntData* ENTEDIT_SelectionItem(SelectClass* sel, long index) {
    // An index from 0 to count - 1 is valid; a null selection or missing record array gives null
    // as well.
    if (!sel || index < 0 || index >= sel->count || !sel->records) return nullptr;
    return sel->records[index].entity;
}

// The array keeps its size, so the next selection can reuse it without allocating.
void EntEditHeldSet::clear() {
    if (m_count) std::fill(m_slots.begin(), m_slots.end(), nullptr);
    m_count = 0;
}

// Picks the smallest power of two, from 16 up, that is at least 2n, so n entities fill at most
// half the slots: n = 8 gives 16, n = 9 gives 32. The array does not shrink.
void EntEditHeldSet::reserve(size_t n) {
    size_t size = 16;
    while (size < 2 * n)
        size *= 2;
    if (size <= m_slots.size()) return;
    std::vector<const EntData*> old;
    old.swap(m_slots);
    m_slots.assign(size, nullptr);
    m_shift = 64;
    // Lowers the shift by log2 of the size: 16 slots give 60, so the top 4 bits of the hash select
    // a slot from 0 to 15.
    for (size_t n = size; n > 1; n /= 2)
        --m_shift;
    // Slots depend on the array size, so the old entries are inserted anew and counted again. The
    // larger array has room for them, so insert does not come back here.
    m_count = 0;
    for (const EntData* e : old)
        if (e) insert(e);
}

// Returns the slot that holds e or the empty one where it would go, stepping on from the hashed
// slot and wrapping at the end. The array must not be empty, and the search ends because insert
// keeps at least half the slots free.
size_t EntEditHeldSet::Slot(const EntData* e) const {
    // Fibonacci hashing: the top bits of the product index the power-of-two array.
    const uint64_t h =
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(e)) * 0x9E3779B97F4A7C15ull;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = static_cast<size_t>(h >> m_shift) & mask;; i = (i + 1) & mask)
        if (m_slots[i] == e || !m_slots[i]) return i;
}

size_t EntEditHeldSet::count(const EntData* e) const {
    // The count test also covers an array not yet allocated, on which Slot must not be called.
    if (!e || m_count == 0) return 0;
    return m_slots[Slot(e)] == e ? 1 : 0;
}

void EntEditHeldSet::insert(const EntData* e) {
    if (!e) return;
    // Room is made before the slot is looked up, since growing moves the entries. The first insert
    // allocates 16 slots; the ninth asks for 18 entities and so gets 64.
    if (2 * (m_count + 1) > m_slots.size()) reserve(m_count + 1 < 8 ? 8 : 2 * (m_count + 1));
    const size_t i = Slot(e);
    // An occupied slot here means e is already in the set, so a duplicate leaves the count as it
    // was.
    if (m_slots[i]) return;
    m_slots[i] = e;
    ++m_count;
}

kvoEntEditCtlPage::kvoEntEditCtlPage(kvoEntEditOwner* owner, unsigned pageId,
                                     const char* tabCaption, unsigned flags)
    : kvoCtlPage(pageId, tabCaption, flags), m_owner(owner) {}

// Starts a new selection: a page that refused the last one accepts again.
short kvoEntEditCtlPage::Reset() {
    kvoCtlPage::Reset();
    m_accept = 1;
    m_entities.clear();
    m_held.clear();
    return 1;
}

short kvoEntEditCtlPage::Activate(short show, short focus) {
    // Each control hidden repaints the palette; a page joining the tabs is hidden although it is
    // showing nothing.
    if (!show && std::none_of(Controls().begin(), Controls().end(),
                              [](kvoControl* c) { return c->IsVisible(); }))
        return 1;
    return kvoCtlPage::Activate(show, focus);
}

short kvoEntEditCtlPage::AddEntity(SelectClass* sel, long index) {
    if (!m_accept) return 0;
    EntData* e = ENTEDIT_SelectionItem(sel, index);
    // Duplicates are stopped here, before the one-argument AddEntity, whose merging would
    // otherwise count the entity twice.
    if (!e || Holds(e)) return 0;
    // The first entity taken makes room for the rest of the selection at once.
    if (m_held.empty() && sel) m_held.reserve(static_cast<size_t>(sel->count - index));
    return AddEntity(e) ? 1 : 0;
}

short kvoSolidEditPage::AddEntity(SelectClass* sel, long index) {
    return AddFeatureParent(sel, index);
}

// Several picks may lead to one feature, so the test for a held entity is made on the parent and
// not on the picked item.
short kvoEntEditCtlPage::AddFeatureParent(SelectClass* sel, long index) {
    if (!m_accept) return 0;
    EntData* e = m_owner ? m_owner->GetFeatureParent(sel, index) : nullptr;
    if (!e || Holds(e)) return 0;
    return AddEntity(e) ? 1 : 0;
}

short kvoEntEditCtlPage::AddEntity(EntData* e) {
    (void)e;
    return Refuse();
}

short kvoEntEditCtlPage::ApplyIsAllowed() const {
    if (QryIsNonGeomPage()) return 1;
    // One linked child is enough to block the whole page, even if the other entities could be
    // edited.
    for (EntData* e : m_entities)
        if (e && ENTLIST_ObjectIsChild(e, 0)) return 0;
    return 1;
}

// Entities accepted earlier are dropped too: a text page offered two texts and then a line ends up
// empty. The 0 returned lets AddEntity pass the refusal straight on.
short kvoEntEditCtlPage::Refuse() {
    m_accept = 0;
    m_entities.clear();
    m_held.clear();
    return 0;
}

// The list gives ApplyChanges its order and the set answers Holds, so both must change together
// here, in Reset and in Refuse.
void kvoEntEditCtlPage::Hold(EntData* e) {
    m_entities.push_back(e);
    m_held.insert(e);
}

void kvoEntEditCtlPage::AddHidden(kvoControl* c) {
    if (!c) return;
    if (m_owner) m_owner->AddControl(c);
    AddControl(c, 0);
}

kvoEditControl* kvoEntEditCtlPage::AddLabelledEdit(unsigned labelId, unsigned id, short top,
                                                   short labelLeft, short labelRight,
                                                   short fieldLeft, short fieldRight) {
    // The label is 13 high and starts 4 below the top of the 23 high field, which centres it
    // roughly: top 25 gives a label from 29 to 42 beside a field from 25 to 48.
    AddHidden(new kvoTextControl(
        m_owner, static_cast<unsigned>(-1), 4, ENTEDIT_Text(labelId).c_str(),
        kvoRect(labelLeft, static_cast<short>(top + 4), labelRight, static_cast<short>(top + 17))));
    auto* field = new kvoEditControl(
        m_owner, id, 0, "", kvoRect(fieldLeft, top, fieldRight, static_cast<short>(top + 23)));
    AddHidden(field);
    return field;
}

void kvoPt3DEditSet::Reset() {
    count = 0;
    mixedX = mixedY = mixedZ = 0;
    point = Pt3D(0, 0, 0);
}

// The first point is the reference for all later ones, and each axis is tested by itself. Points
// (1,2,3) and (1,5,3) leave X and Z common and make Y mixed.
void kvoPt3DEditSet::MergePt(const Pt3D& p) {
    if (++count == 1) {
        point = p;
        return;
    }
    if (!mixedX && MATHU_ValChanged(p.x, point.x)) mixedX = 1;
    if (!mixedY && MATHU_ValChanged(p.y, point.y)) mixedY = 1;
    if (!mixedZ && MATHU_ValChanged(p.z, point.z)) mixedZ = 1;
}

short kvoPt3DEditSet::Manage() {
    // The point is converted in place and stays in display units for ExtractPt, so Manage should
    // run once for each merge.
    if (!raw) point = UNIT_ConvertXYZTo(point, -1);
    auto show = [](kvoEditControl* f, short mixed, double& v) {
        if (!f) return;
        if (mixed) {
            f->SetText("");
            v = kEntEditMixedCoord;
        } else {
            f->SetText(v, 0, 16);
        }
    };
    show(X, mixedX, point.x);
    show(Y, mixedY, point.y);
    show(Z, mixedZ, point.z);
    return X || Y || Z;
}

short kvoPt3DEditSet::Activate(short show, unsigned labelX, unsigned labelY, unsigned labelZ) {
    if (!show) return 0;
    // A set that merged no point hides its fields and labels even when the page is being shown.
    const short on = count > 0;
    kvoEditControl* fields[3] = {X, Y, Z};
    const unsigned labels[3] = {labelX, labelY, labelZ};
    for (int i = 0; i < 3; ++i) {
        if (!fields[i]) continue;
        fields[i]->Show(on);
        if (labels[i] && fields[i]->GetParentDlg())
            if (auto* d = dynamic_cast<kvoDialog*>(fields[i]->GetParentDlg()))
                d->ShowControl(labels[i], on);
    }
    return on;
}

// Compares in display units, stores typed coordinates back in point, and converts to internal
// units just for the result. A later call therefore compares with what was last typed.
short kvoPt3DEditSet::ExtractPt(Pt3D& out, short* unchangedX, short* unchangedY,
                                short* unchangedZ) {
    short flags[3] = {1, 1, 1};
    kvoEditControl* fields[3] = {X, Y, Z};
    double* coords[3] = {&point.x, &point.y, &point.z};
    for (int i = 0; i < 3; ++i) {
        double typed = 0;
        if (fields[i] && EditValChanged(fields[i], *coords[i], &typed)) {
            *coords[i] = typed;
            flags[i] = 0;
        }
    }
    out = raw ? point : UNIT_ConvertXYZFrom(point, -1);
    if (unchangedX) *unchangedX = flags[0];
    if (unchangedY) *unchangedY = flags[1];
    if (unchangedZ) *unchangedZ = flags[2];
    return !flags[0] || !flags[1] || !flags[2];
}

// Passes ref through the field so that both numbers carry the same display rounding, then puts the
// typed number back. If 2.00004 is shown as 2.000, leaving it alone compares 2.000 with 2.000 and
// reports no change. The typed output may be written even when the result is 0, so use it after a
// 1.
short EditValChanged(kvoEditControl* field, double ref, double* typed) {
    if (!field || field->GetType() != kvoTypeEdit) return 0;
    double local = 0;
    double& v = typed ? *typed : local;
    // An unreadable or endless number changes nothing.
    if (!field->GetText(&v) || !std::isfinite(v)) return 0;
    const double keep = v;
    double shown = 0;
    if (!field->SetText(ref, 0, 16) || !field->GetText(&shown)) return 0;
    if (!field->SetText(keep, 0, 16)) return 0;
    v = keep;
    return MATHU_ValChanged(keep, shown);
}

// Makes the same round trip through the angle text, and compares as angles instead of plain
// numbers.
short EditAngleChanged(kvoEditControl* field, double ref, double* typed) {
    if (!field || field->GetType() != kvoTypeEdit) return 0;
    double local = 0;
    double& v = typed ? *typed : local;
    if (!field->GetAngleText(&v, nullptr, nullptr, nullptr) || !std::isfinite(v)) return 0;
    const double keep = v;
    double shown = 0;
    if (!field->SetAngleText(ref, 6) || !field->GetAngleText(&shown, nullptr, nullptr, nullptr))
        return 0;
    if (!field->SetAngleText(keep, 6)) return 0;
    v = keep;
    return MATHU_AngleChanged(keep, shown);
}

// The value stays that of the first entity, and once the flag is set later entities cannot clear
// it.
void EntEditValue::Merge(bool first, double v, bool angle) {
    if (first) {
        flag = 0;
        value = v;
        return;
    }
    if (!flag && (angle ? MATHU_AngleChanged(v, value) : MATHU_ValChanged(v, value))) flag = 1;
}

bool ENTEDIT_IsViewGenerated(const EntData* e) {
    return AUXVIEW_IsFeature(const_cast<EntData*>(e));
}

void ENTEDIT_ShowValue(kvoEditControl* field, EntEditValue& v, bool length, bool angle,
                       double placeholder) {
    if (!field) return;
    if (v.flag) {
        field->SetText("");
        // Replaces the first entity's value, so typing exactly that value into the blank field
        // still counts as a change for the others.
        v.value = placeholder;
        return;
    }
    // The stored value itself becomes a display value, which ENTEDIT_ReadValue relies on; a second
    // call for the same merge would convert it twice.
    if (length) v.value = UNIT_ConvertTo(v.value, -1);
    if (angle)
        field->SetAngleText(v.value, 6);
    else
        field->SetText(v.value, 0, 16);
}

bool ENTEDIT_ReadValue(kvoEditControl* field, EntEditValue& v, bool length, bool angle) {
    // From here the flag means unchanged instead of mixed, and it is set first so that a missing
    // field also reports no change.
    v.flag = 1;
    double typed = 0;
    if (!field) return false;
    if (!(angle ? EditAngleChanged(field, v.value, &typed)
                : EditValChanged(field, v.value, &typed)))
        return false;
    // The comparison was made in display units, so a length is converted back here. With a factor
    // of 25.4, a stored 2 is shown as 50.8, and typing 76.2 yields 3.
    v.value = length ? UNIT_ConvertFrom(typed, -1) : typed;
    v.flag = 0;
    return true;
}
