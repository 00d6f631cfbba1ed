// The Objects tree's rows: one per entity shown, a solid as its part with the history newest
// first, under each entity what it was built from, its dimensions, constraints and hatches under
// "Links", its render properties and decals; each row with a picture, link counts and a state.

#include "foundation/applog/msglog.h"
#include "foundation/base/safemalloc.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/selection/entsel.h"
#include "model/entities/entlist.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUnit = "modeling/dialogs/DEFeatTreeCtlPg";

SolidClass* AsSolid(EntData* e) {
    return e && e->m_flags.type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
}

bool Live(EntData* e) {
    return e && !e->m_flags.deleted;
}

// The parents (child-to-parent records) or children of e that pass the filter, in record order.
std::vector<EntData*> Targets(EntData* e, unsigned char direction, short filter) {
    std::vector<EntData*> out;
    if (!e || !e->m_links) return out;
    // LINK_Match takes group filters as well as single kinds, so callers can ask for LINK_ALL or
    // LINK_FEATURES_ONLY.
    for (SmartStruct* r = e ? e->m_links : nullptr; r; r = r->next)
        if (LINK_Match(r, direction, filter)) out.push_back(r->target);
    return out;
}

// The result is ordered by the kinds as listed, then by record order within a kind. A child linked
// under two of the kinds appears twice.
std::vector<EntData*> ChildrenOfKinds(EntData* e, std::initializer_list<short> kinds) {
    std::vector<EntData*> out;
    if (!e || !e->m_links) return out;
    for (short k : kinds)
        for (EntData* c : Targets(e, LINK_DIR_CHILD, k))
            out.push_back(c);
    return out;
}

// Whether e is the entity of one of node's owners (node itself included when self is set).
bool AmongOwners(const kvoDEObjsTreeItem* node, const EntData* e, bool self) {
    for (const kvoDEObjsTreeItem* n = self ? node : (node ? node->Owner() : nullptr); n;
         n = n->Owner())
        if (n->Entity() == e) return true;
    return false;
}

// The newest step of the history of s, hidden steps counted.
SolidClass* Newest(SolidClass* s) {
    return s ? SOLIDU_GetLastHistory(s, 0, 1, 0) : nullptr;
}

SolidClass* ContainerOf(SolidClass* s) {
    if (!s) return nullptr;
    return SOLIDU_GetHistoryContainer(s, 1);
}

// Searches depth first below the given row, not the row itself. Branches that are closed are
// skipped, so the rows must have been opened, as AddNodeToSubTree does when it makes them.
kvoDEObjsTreeItem* FindRowIn(kvoDEObjsTreeItem* under, const EntData* e) {
    kvoTree* sub = under ? under->SubTreeObject() : nullptr;
    if (!sub || !under->IsOpen()) return nullptr;
    for (long i = 0; i < sub->Qty(0); ++i) {
        auto* row = dynamic_cast<kvoDEObjsTreeItem*>(sub->Data(i));
        if (!row) continue;
        if (row->Entity() == e) return row;
        if (kvoDEObjsTreeItem* deeper = FindRowIn(row, e)) return deeper;
    }
    return nullptr;
}

// A "Links" grouping row under node with the prefix filled with the count.
kvoDEObjsTreeItem* AddLinksRow(kvoDEObjsTreeItem* node, const char* format, long count) {
    // Made without an entity, so it gets no select or popup callback, no item data and no entry in
    // gEntTree.
    auto* group = new kvoDEObjsTreeItem("Links", nullptr, 296, 296);
    if (!node->AddToSubTree(group, 1)) return nullptr;
    group->m_parentRow = node;
    char prefix[64];
    // The format must hold exactly one %d, which is why the count is cast to int. ">>>> [+%d]
    // Output " with 3 gives ">>>> [+3] Output ".
    std::snprintf(prefix, sizeof prefix, format, static_cast<int>(count));
    group->SetLabelPrefix(prefix);
    group->OpenSubTree(1, 0);
    return group;
}

} // namespace

bool _IsRenderableEnt(long type) {
    switch (type) {
    case ENT_SURF:
    case ENT_MESH:
    case ENT_SOLID:
    case ENT_ASURF:
    case ENT_GROUP:
    case ENT_LIGHT:
    case ENT_DECAL:
        return true;
    default:
        return false;
    }
}

short DEO_DrawState(EntData* e) {
    if (!e) return 0;
    // Later tests override earlier ones. A solid that is due for regeneration and has Status 1
    // ends as 3, not 2, and Status 3 gives 4.
    short state = e->m_flags.regenDue ? 2 : 0;
    if (SolidClass* s = AsSolid(e)) {
        if (s->data.Status == 1 || s->data.Status == 2) state = 3;
        if (s->data.Status == 3) state = 4;
    } else if (e->m_flags.type == ENT_ASURF) {
        if (auto* surf = dynamic_cast<ASurfClass*>(e); surf && surf->m_regenStatus == 3) state = 4;
    }
    return state;
}

void SetDrawState(EntData* e, kvoTreeItem* node) {
    if (node) node->SetDrawOption(DEO_DrawState(e));
}

// The numbers are parents, children and feature children, in that order. An entity with two
// parents and three children, one of them a feature, reads " [2/3/1]".
std::string DEO_LinkSuffix(EntData* e) {
    if (!e || !e->m_links) return " [0/0/0]";
    char text[48];
    std::snprintf(text, sizeof text, " [%ld/%ld/%ld]",
                  e ? LINK_CountLinks(e, LINK_DIR_PARENT, LINK_ALL) : 0L,
                  e ? LINK_CountLinks(e, LINK_DIR_CHILD, LINK_ALL) : 0L,
                  e ? LINK_CountLinks(e, LINK_DIR_CHILD, LINK_FEATURES_ONLY) : 0L);
    return text;
}

// Makes one row and hangs the entity's outputs below it. A null parent puts the row at the top
// level. The row is attached before anything else is set on it, and null is returned if the tree
// refuses it.
kvoDEObjsTreeItem* AddNodeToSubTree(kvoTreeControl* tree, EntData* e, kvoDEObjsTreeItem* parent,
                                    const char* prefix, short withOutputs) {
    if (!tree) return nullptr;
    char name[65] = {};
    if (e) e->GetName(name, sizeof name);
    const short image = GetImageId(e);
    auto* node = new kvoDEObjsTreeItem(name, e, image, image);
    if (!(parent ? parent->AddToSubTree(node, 1) : tree->Add(node, 1))) return nullptr;
    node->m_parentRow = parent;
    node->SetItemData(e);
    if (prefix) node->SetLabelPrefix(prefix);
    SetDrawState(e, node);
    if (e) {
        node->m_afterSelect = &PostSelectItem;
        node->m_popup = &_HandleDEObjectsPopup;
        // A full table does not stop the row from being shown; it is merely left out of the pairs
        // that _OnSelectChange searches.
        if (gEntTree && gEntQty < kDEEntTreeMax) gEntTree[gEntQty++] = {e, node};
    }
    node->OpenSubTree(1, 0);
    node->SetLabelSuffix(DEO_LinkSuffix(e).c_str());
    // ShowOutputs comes back through ShowInputs with withOutputs 0, which keeps the outputs from
    // listing their own outputs in turn.
    if (withOutputs) ShowOutputs(tree, e, node);
    if (e && _IsRenderableEnt(e->m_flags.type)) ShowOutputsRender(tree, e, node);
    return node;
}

// Adds a row for e under node and then recurses into what e was built from. Source is the entity
// the walk came from. With no node and a different source, the source becomes the top row and the
// call repeats under it. An entity that already stands above node still gets its row, but its
// inputs are not followed again, which ends cycles.
kvoDEObjsTreeItem* ShowInputs(kvoTreeControl* tree, EntData* e, kvoDEObjsTreeItem* node,
                              EntData* source, short withOutputs) {
    if (!tree || !e) return node;
    kvoDEObjsTreeItem* created = nullptr;
    if (!node && (!source || source == e)) {
        created = AddNodeToSubTree(tree, e, nullptr, nullptr, withOutputs);
    } else if (!node) {
        kvoDEObjsTreeItem* top = AddNodeToSubTree(tree, source, nullptr, nullptr, withOutputs);
        if (!top) return nullptr;
        return ShowInputs(tree, e, top, source, withOutputs);
    } else if (!source) {
        created = AddNodeToSubTree(tree, e, node, nullptr, withOutputs);
    } else {
        SolidClass* s = AsSolid(e);
        // A step reached from a group is shown as its whole part. The test part != e stops the
        // call from repeating itself when e is the container already.
        SolidClass* part = source->m_flags.type == ENT_GROUP && s ? ContainerOf(s) : nullptr;
        if (part && part != e) return ShowInputs(tree, part, node, e, withOutputs);
        created = AddNodeToSubTree(tree, e, node, nullptr, withOutputs);
    }
    // A cycle: the entity already stands above the given row.
    if (node && AmongOwners(node, e, false)) return node;
    if (!created) return node;
    SolidClass* solid = AsSolid(e);
    if (solid && solid->m_flags.subtype == kSolidArrayMember) return created;

    // A container lists its body instead of its raw links: the newest step goes beneath it, and
    // the earlier steps follow from there through the feature links.
    if (solid && solid->m_flags.subtype == kSolidHistory) {
        EntData* parent = nullptr;
        for (EntData* p : Targets(e, LINK_DIR_PARENT, LINK_SOLID_HISTORY)) {
            parent = p;
            break;
        }
        if (parent) {
            // The mismatch is logged and the walk goes on; a parent that is no solid is then shown
            // as it is.
            if (parent->m_flags.type != ENT_SOLID)
                MSGLOG_AddErrorMsg("pCur->IsType() == KVO_SOLID", kUnit, 4843);
            SolidClass* from = AsSolid(parent);
            EntData* newest = from ? static_cast<EntData*>(Newest(from)) : parent;
            ShowInputs(tree, newest, created, e, withOutputs);
        }
        return created;
    }

    // The previous step goes under the same row as this one: a flat list, newest first.
    for (EntData* p : Targets(e, LINK_DIR_PARENT, LINK_FEATURES_ONLY))
        ShowInputs(tree, p, node, e, withOutputs);

    std::vector<EntData*> others = Targets(e, LINK_DIR_PARENT, LINK_ALL_BUT_FEATURES);
    for (auto it = others.rbegin(); it != others.rend(); ++it) {
        EntData* p = *it;
        // A dimension under "Links" has the entity it measures as a parent. That entity already
        // stands above it, so without this test it would be listed again below its own output.
        if (!withOutputs && AmongOwners(created, p, false)) continue;
        SolidClass* ps = AsSolid(p);
        SolidClass* part = nullptr;
        // Array members and splits are shown as themselves; for other solids the containing part
        // is looked up first.
        if (ps && ps->m_flags.subtype != kSolidArrayMember && ps->m_flags.subtype != kSolidSplit)
            part = ContainerOf(ps);
        // An input that belongs to another part is shown through that part's row, unless the part
        // is above already. If the input is a direct child of the part row, those two rows get
        // special line styles.
        if (part && part != p && !AmongOwners(created, part, true)) {
            kvoDEObjsTreeItem* partRow = ShowInputs(tree, part, created, e, withOutputs);
            if (!partRow || partRow == created) continue;
            if (kvoDEObjsTreeItem* body = FindRowIn(partRow, p);
                body && body->GetParentItem() == partRow) {
                body->SetStyle(kvoTreeConnector);
                partRow->SetStyle(kvoTreeNoLineWhenOpen);
            }
            continue;
        }
        ShowInputs(tree, p, created, e, withOutputs);
    }
    return created;
}

// The return value is the number of children found, not of rows made. An entity without such
// children gets no grouping row.
long ShowOutputs(kvoTreeControl* tree, EntData* e, kvoDEObjsTreeItem* node) {
    std::vector<EntData*> children =
        ChildrenOfKinds(e, {LINK_CONSTRAINTS, LINK_HATCH, LINK_DIMENSION});
    if (children.empty()) return 0;
    kvoDEObjsTreeItem* group =
        node ? AddLinksRow(node, ">>>> [+%d] Output ", static_cast<long>(children.size()))
             : nullptr;
    for (EntData* c : children)
        ShowInputs(tree, c, group, e, 0);
    return static_cast<long>(children.size());
}

long ShowOutputsRender(kvoTreeControl* tree, EntData* e, kvoDEObjsTreeItem* node) {
    std::vector<EntData*> props = ChildrenOfKinds(e, {LINK_RENDER_PROPS});
    std::vector<EntData*> decals = ChildrenOfKinds(e, {LINK_RENDER_DECAL});
    // For lights, children on LINK_SOLID_PIPE are listed along with the decals.
    if (e && e->m_flags.type == ENT_LIGHT)
        for (EntData* c : ChildrenOfKinds(e, {LINK_SOLID_PIPE}))
            decals.push_back(c);
    const long all = static_cast<long>(props.size() + decals.size());
    if (!all) return 0;
    kvoDEObjsTreeItem* under = node;
    // Render properties alone go directly under the entity's row. Two properties and one decal
    // bring in a "[+3] Render" group that holds all three. If the group cannot be added, the rows
    // fall back to the entity's row.
    if (!decals.empty() && node) {
        if (kvoDEObjsTreeItem* group = AddLinksRow(node, ">>>> [+%d] Render ", all)) under = group;
    }
    for (EntData* c : props)
        AddNodeToSubTree(tree, c, under, " ", 0);
    for (EntData* c : decals)
        AddNodeToSubTree(tree, c, under, " ", 0);
    return all;
}

// Passes the container as source and no node, so ShowInputs makes the container the top row and
// puts the newest step under it. Nothing is added if the root is not a solid or either end of the
// history is missing.
void BuildSolidHistoryTree(kvoTreeControl* tree, SolidClass* solid) {
    SolidClass* newest = Newest(solid);
    EntData* root = SOLIDU_GetFirstHistoryParent(solid);
    SolidClass* rootSolid = AsSolid(root);
    if (!rootSolid) return;
    SolidClass* container = SOLIDU_GetHistoryContainer(rootSolid, 1);
    if (!container || !newest) return;
    if (kvoDEObjsTreeItem* row = ShowInputs(tree, newest, nullptr, container, 1))
        row->OpenSubTree(1, 0);
}

// Walks the entity list, not the selection records, so the result is in list order. It stops as
// soon as the selection's count or kDEMaxSelected is reached.
std::vector<EntData*> DEO_CollectSelected() {
    std::vector<EntData*> out;
    const long wanted = gSelect ? gSelect->count : 0;
    if (wanted <= 0 || !thelist) return out;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->m_flags.selected || e->m_flags.deleted || !e->m_flags.shown) continue;
        out.push_back(e);
        if (static_cast<long>(out.size()) >= wanted || out.size() >= kDEMaxSelected) break;
    }
    return out;
}

void DEO_FillTree(kvoTreeControl* tree, std::vector<EntData*> const& entities) {
    if (!tree) return;
    // The old rows go first. The pairs in gEntTree still point to them, so the table is zeroed
    // before new rows are recorded.
    tree->Reset();
    // Only the pairs the last rebuilds used need zeroing again.
    static long used = kDEEntTreeMax;
    if (!gEntTree) {
        gEntTree = reinterpret_cast<DEEntTreePair*>(
            SafeMalloc(static_cast<long>(sizeof(DEEntTreePair) * kDEEntTreeMax), 12345));
        // A new table has to be zeroed in full once, whatever the last rebuild used.
        used = kDEEntTreeMax;
    }
    // Covers the larger of the two counts: with 40 used at the last rebuild and gEntQty at 55, 55
    // pairs are zeroed. If the allocation failed the tree is still built, just without pairs.
    if (gEntTree) std::fill_n(gEntTree, std::max(used, gEntQty), DEEntTreePair{});
    gEntQty = 0;
    for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
        EntData* e = *it;
        if (!Live(e) || !e->m_flags.shown) continue;
        if (SolidClass* s = AsSolid(e)) {
            if (Newest(s)) BuildSolidHistoryTree(tree, s);
        } else {
            ShowInputs(tree, e, nullptr, nullptr, 1);
        }
    }
    // Remembered for the next rebuild, so that a small tree does not cost a pass over the whole
    // table.
    used = gEntQty;
    // Every row is made open; a sub-tree made after its row is opened too.
    tree->TreeCtrlData().OpenSubTrees(1, 1);
}
