// The mesh pages of the Edit Object palette.

#include "interaction/dialogs/enteditmesh.h"

#include "foundation/strings/stringids.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/undotypes.h"
#include "platform/system/sys_toolkit.h"

#include <cmath>

namespace {

// Runs two pages that open with the same vertex and facet counts. The vertex mesh page holds a
// single mesh and edits its defining points through m_points, while the curve mesh page merges
// spacing and point count over several meshes. In both, Reset comes first, AddEntity accepts or
// refuses, Manage fills the controls, and ApplyChanges records undo data, writes and marks the
// mesh for regeneration.
constexpr unsigned kArbGroup = 600, kArbFields = 601, kArbLabels = 604, kArbList = 607,
                   kArbVertices = 609, kArbFacets = 611;
constexpr unsigned kCrvKind = 650, kCrvCount = 651, kCrvVertices = 653, kCrvFacets = 655;

// The cast is unchecked and relies on the ENT_MESH test that both pages make before they hold an
// entity.
MeshClass* Mesh(EntData* e) {
    return static_cast<MeshClass*>(e);
}

// The two count rows both pages open with.
void AddCounts(kvoEntEditCtlPage* page, kvoEntEditOwner* owner, unsigned first) {
    // Four identifiers in a row are used from first on: label, number, label, number. From 608 the
    // numbers land on 609 and 611, from 652 on 653 and 655, which must agree with the constants
    // Manage writes to. The 999 stands only until then.
    auto add = [page, owner](kvoControl* c) {
        owner->AddControl(c);
        page->AddControl(c, 0);
    };
    add(new kvoTextControl(owner, first, 4, ENTEDIT_Text(kStr2437_Vertices).c_str(),
                           kvoRect(1, 9, 85, 22)));
    add(new kvoTextControl(owner, first + 1, 4, "999", kvoRect(90, 9, 142, 22)));
    add(new kvoTextControl(owner, first + 2, 4, ENTEDIT_Text(kStr2438_Facets).c_str(),
                           kvoRect(1, 24, 85, 37)));
    add(new kvoTextControl(owner, first + 3, 4, "999", kvoRect(90, 24, 142, 37)));
}

} // namespace

// ----- Vertex mesh page

short kvoMeshArbEditPage::_IsMeshArb3or4(EntData* e) {
    // Type and subtype are tested here, not the number of points, which AddEntity looks at.
    return e && e->m_flags.type == ENT_MESH && e->m_flags.subtype == MESH_OWN;
}

kvoMeshArbEditPage::kvoMeshArbEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 18, ENTEDIT_GeometryCaption().c_str(), flags) {
    AddCounts(this, m_owner, 608);
    EntEditPointListLayout layout;
    layout.groupCaption = 2439;
    layout.group = kvoRect(0, 44, 194, 197);
    layout.fieldTops[0] = 60;
    layout.fieldTops[1] = 85;
    layout.fieldTops[2] = 109;
    layout.fieldHeight = 23;
    layout.labelLeft = 26;
    layout.fieldLeft = 44;
    layout.list = kvoRect(2, 136, 190, 193);
    m_points.Build(this, m_owner, kArbGroup, kArbFields, kArbLabels, kArbList, layout);
    m_points.counterFormat = "%s %ld of %ld";
}

short kvoMeshArbEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_editable = 0;
    m_points.Reset();
    // Rows of another mesh are never written.
    m_points.rows.clear();
    return 1;
}

// Takes one mesh at most, since the point list belongs to a single mesh; a second one is refused
// even when it is of the right subtype. A mesh with 8 defining points is still held and its counts
// are shown, but m_editable becomes 0 and its points are not offered.
short kvoMeshArbEditPage::AddEntity(EntData* e) {
    if (!e) return m_accept;
    if (m_accept && m_entities.empty() && _IsMeshArb3or4(e)) {
        const long n = e->GetNumDefPts();
        m_editable = n == 3 || n == 4;
        Hold(e);
        return 1;
    }
    return Refuse();
}

short kvoMeshArbEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    if (!show || !m_owner) return 1;
    m_owner->ShowControl(kArbGroup, m_editable);
    m_owner->ShowControl(kArbList, m_editable);
    // Field and label identifiers run on from 601 to 606, so one loop reaches all six.
    for (unsigned id = kArbFields; id <= kArbLabels + 2; ++id)
        m_owner->ShowControl(id, m_editable);
    return 1;
}

short kvoMeshArbEditPage::Manage() {
    if (!m_points.list) return 0;
    const short r = kvoEntEditCtlPage::Manage();
    if (!r || m_entities.empty() || !m_owner) return r;
    MeshClass* mesh = Mesh(m_entities.front());
    m_owner->SetControlText(kArbVertices, int(mesh->NumVertices()));
    m_owner->SetControlText(kArbFacets, int(mesh->NumFacets()));
    // The rows are read from the mesh before the list is filled. SelChange is then called
    // directly, as DispatchEvent does for a pick by the user, once the first item is selected.
    if (m_editable && m_entities.size() == 1 && m_points.Load(mesh, mesh->GetNumDefPts())) {
        m_points.LoadList();
        m_points.list->SetCurItem(0u);
        m_points.SelChange(true);
    }
    return r;
}

short kvoMeshArbEditPage::DispatchEvent(unsigned id, kvoEvent& event) {
    if (id != kArbList || event.Reason() != kEvSelChange) return 0;
    m_points.SelChange(!m_entities.empty());
    event.SetHandled();
    return 1;
}

void kvoMeshArbEditPage::ApplyChanges() {
    m_points.Release();
    if (m_entities.size() != 1 || !m_entities.front()) return;
    EntData* mesh = m_entities.front();
    // The undo record has to be made while the mesh still has its old points.
    mesh->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    m_points.Apply(mesh, [](long) {});
    LINK_SetRegenDue(1, mesh);
}

// ----- Curve mesh page

short kvoMeshCCrvEditPage::_IsMeshCCrv(EntData* e) {
    // Extruded meshes share the page for their point count; the spacing is written to the
    // MESH_CURVES_LENGTH subtype alone.
    return e && e->m_flags.type == ENT_MESH &&
           (e->m_flags.subtype == MESH_EXTRUDED || e->m_flags.subtype == MESH_CURVES_LENGTH);
}

kvoMeshCCrvEditPage::kvoMeshCCrvEditPage(kvoEntEditOwner* owner, unsigned flags)
    : kvoEntEditCtlPage(owner, 19, ENTEDIT_GeometryCaption().c_str(), flags) {
    AddCounts(this, m_owner, 652);
    const unsigned none = static_cast<unsigned>(-1);
    AddHidden(new kvoTextControl(m_owner, none, 4, ENTEDIT_Text(kStr2440_Spacing).c_str(),
                                 kvoRect(1, 52, 65, 65)));
    m_kindList = new kvoDropDownControl(m_owner, kCrvKind, 0x10000000, kvoRect(71, 49, 194, 192));
    AddHidden(m_kindList);
    // The items are numbered from 1 to match spacing kinds 1 to 4, while the positions used in
    // Manage and ApplyChanges start at 0.
    for (unsigned i = 0; i < 4; ++i)
        m_kindList->AddItem(ENTEDIT_Text(kStr2441_Equal + i).c_str(), i + 1);
    AddHidden(new kvoTextControl(m_owner, none, 4, ENTEDIT_Text(kStr2445_Points).c_str(),
                                 kvoRect(1, 77, 65, 91)));
    AddHidden(new kvoEditControl(m_owner, kCrvCount, 0, "", kvoRect(71, 73, 194, 96)));
}

short kvoMeshCCrvEditPage::Reset() {
    kvoEntEditCtlPage::Reset();
    m_hasCurveMesh = m_kindMixed = m_countMixed = 0;
    return 1;
}

short kvoMeshCCrvEditPage::AddEntity(EntData* e) {
    if (!e || !m_accept) return m_accept;
    if (!_IsMeshCCrv(e)) return Refuse();
    MeshClass* mesh = Mesh(e);
    // Cut to a whole number before comparing, so samples of 12.2 and 12.7 both give 12 and do not
    // count as mixed.
    const short count = static_cast<short>(std::trunc(mesh->m_numSamples));
    if (m_entities.empty()) {
        m_kind = mesh->m_spacingKind;
        m_count = count;
    } else {
        if (!m_kindMixed && mesh->m_spacingKind != m_kind) m_kindMixed = 1;
        if (!m_countMixed && count != m_count) m_countMixed = 1;
    }
    // One such mesh is enough for Activate to enable the spacing list; extruded meshes alone leave
    // it disabled.
    if (e->m_flags.subtype == MESH_CURVES_LENGTH) m_hasCurveMesh = 1;
    Hold(e);
    return 1;
}

short kvoMeshCCrvEditPage::Activate(short show, short focus) {
    kvoEntEditCtlPage::Activate(show, focus);
    if (show && m_owner) m_owner->EnableControl(kCrvKind, m_hasCurveMesh);
    return 1;
}

short kvoMeshCCrvEditPage::Manage() {
    const short r = kvoEntEditCtlPage::Manage();
    if (!r || !m_owner) return 0;
    if (m_entities.size() == 1) {
        MeshClass* mesh = Mesh(m_entities.front());
        m_owner->SetControlText(kCrvVertices, int(mesh->NumVertices()));
        m_owner->SetControlText(kCrvFacets, int(mesh->NumFacets()));
    } else {
        m_owner->SetControlText(kCrvVertices, "???");
        m_owner->SetControlText(kCrvFacets, "???");
    }
    if (!m_kindList) return 0;
    // The -1 matches no item, so whichever spacing is picked later differs from it in
    // ApplyChanges.
    if (m_kindMixed) {
        m_kindList->SetCurItem(0xFFFFFFFFu);
        m_kind = -1;
    } else {
        // Kind 3 selects position 2; kind 1 and anything outside 2 to 4 select position 0.
        m_kindList->SetCurItem(m_kind >= 2 && m_kind <= 4 ? unsigned(m_kind - 1) : 0u);
    }
    // The 0 lies below the smallest count ApplyChanges takes, so any valid count typed later is a
    // change.
    if (m_countMixed) {
        m_owner->SetControlText(kCrvCount, "");
        m_count = 0;
    } else {
        m_owner->SetControlText(kCrvCount, m_count);
    }
    return r;
}

// The two flags turn round here: 1 leaves the property alone and 0 writes it. m_kind and m_count
// take the new values, so a second call without an edit writes nothing.
void kvoMeshCCrvEditPage::ApplyChanges() {
    m_kindMixed = 1;
    unsigned item = 0;
    char text[8];
    if (m_kindList && m_kindList->GetCurItem(&item, text, sizeof text)) {
        // Position 2 gives kind 3, and a position beyond the four items gives kind 1.
        const int32_t kind = item <= 3 ? int32_t(item) + 1 : 1;
        if (kind != m_kind) {
            m_kind = kind;
            m_kindMixed = 0;
        }
    }
    short count = 0;
    // The count must be readable, differ from the one shown and be at least 2; typing 1 leaves the
    // meshes' counts as they were.
    if (m_owner && m_owner->GetControlText(kCrvCount, &count) && count != m_count && count > 1) {
        m_count = count;
        m_countMixed = 0;
    } else {
        m_countMixed = 1;
    }
    if (m_kindMixed && m_countMixed) return;
    for (EntData* e : m_entities) {
        if (!e) continue;
        MeshClass* mesh = Mesh(e);
        e->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        if (e->m_flags.subtype == MESH_CURVES_LENGTH && !m_kindMixed)
            mesh->m_spacingKind = static_cast<int16_t>(m_kind);
        if (!m_countMixed) mesh->m_numSamples = m_count;
        LINK_SetRegenDue(1, e);
    }
}
