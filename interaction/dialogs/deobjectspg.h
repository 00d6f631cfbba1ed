#pragma once
// The Objects page of the design explorer: the selected entities as a tree, a solid as its part
// with every history step newest first, each step with what it was built from and what hangs on
// it. Its rows select, rename and open their entities, and their menu edits the history
// (deobjhist.cpp) and the inputs of surfaces.

#include "foundation/geometry/pt3d.h"
#include "interaction/dialogs/desexplorer.h"

#include <functional>
#include <string>
#include <vector>

class EntData;
class SolidClass;
class SymbolClass;
class kvoPopupMenu;

// One row; its data is an entity, or null for a "Links" grouping row.
class kvoDEObjsTreeItem : public kvoDETreeItem {
public:
    using kvoDETreeItem::kvoDETreeItem;
    ~kvoDEObjsTreeItem() override = default;

    EntData* Entity() const { return static_cast<EntData*>(const_cast<void*>(GetItemData())); }
    kvoDEObjsTreeItem* Owner() const { return m_parentRow; }

    short _OnDblClick(kvoTreeNotifyFlags& flags, kvoPoint& point, kvoRect& zone) override;
    short _OnPopup(kvoTreeNotifyFlags& flags, short x, short y) override;
    void _OnSelectChange() override;
    short _SetLabel(const char* label) override;
    const char* _GetLabel() const override;
    short _QryAllowEdit(kvoRect&) const override { return 1; }
    short _QryMaxLabel() const override { return 64; }
    short _DoEditApply(const char* text) override;

    void (*m_afterSelect)(kvoDEObjsTreeItem*) = nullptr;
    short (*m_popup)(kvoDEObjsTreeItem*, short, short) = nullptr;
    kvoDEObjsTreeItem* m_parentRow = nullptr;

private:
    mutable char m_name[65] = {};
};

class kvoDEObjectsCtlPgC : public kvoDesignExplCtlPg {
public:
    enum : unsigned { kTreeId = 65537 };

    kvoDEObjectsCtlPgC(kvoDialog* dialog, const kvoRect& rect, unsigned userData);
    ~kvoDEObjectsCtlPgC() override;

    short Activate(short show, short focus) override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void Resize(kvoRect const& client) override;

    // 0 rebuilds the tree from the selection, 1 renews the draw states, 2 empties the tree.
    void Update(short mode);
    kvoTreeControl* Tree() const { return m_tree; }
    short Pending() const { return m_pending; }
    void SetPending() { m_pending = 1; }

    // Answers the rows' menus instead of the user (tests): the command, 0 dismissed.
    static std::function<int(kvoPopupMenu&)>& MenuChooser();

private:
    kvoTreeControl* m_tree = nullptr;
    short m_pending = 1;
};

inline kvoDEObjectsCtlPgC* _pDEObjectsPg = nullptr;

// The rows made at the last rebuild, each with its entity, in the order they were made.
struct DEEntTreePair {
    EntData* entity = nullptr;
    kvoDEObjsTreeItem* node = nullptr;
};
inline constexpr long kDEEntTreeMax = 10000;
inline constexpr long kDEMaxSelected = 1350;
inline DEEntTreePair* gEntTree = nullptr;
inline long gEntQty = 0;

// Cleared by a row's selection while it changes the drawing's selection, so that the change does
// not rebuild the tree under it.
inline short gDETreeUpdateEnabled = 1;
// Set while a new hole centre is being picked.
inline short gNewHoleCenterSelected = 0;

void DEFeatTree_UpdateImpl(short mode);
void FEAT_SetFromSelectionsImpl(short mode);
// Clears every solid's show-through-history switch (a hidden step drawn while selected);
// repaints the current view when one was set and repaint is asked.
void DE_UpdateDExOpts(short repaint);
// A point picked on a face of the solid, with the face and its u and v (the solid tools' pick,
// which lives above this layer; the shell installs it). 0 when nothing was picked.
using DEOPickOnFaceFn = short (*)(SolidClass* solid, long& faceId, short dirType, Pt3D* pt,
                                  double* u, double* v);
inline DEOPickOnFaceFn& DEO_PickOnFaceHook() {
    static DEOPickOnFaceFn hook = nullptr;
    return hook;
}
// Puts the page's entry points behind the hooks of deobjects.h.
void DEOBJ_Install();

// ---- the tree (deobjtree.cpp)

// Types that carry render properties and decals.
bool _IsRenderableEnt(long type);
short GetImageId(EntData* e);
// The row's draw option: 0 normal, 2 due, 3 suppressed, 4 failed.
short DEO_DrawState(EntData* e);
void SetDrawState(EntData* e, kvoTreeItem* node);
// " [parents/children/feature children]".
std::string DEO_LinkSuffix(EntData* e);
kvoDEObjsTreeItem* AddNodeToSubTree(kvoTreeControl* tree, EntData* e, kvoDEObjsTreeItem* parent,
                                    const char* prefix, short withOutputs);
kvoDEObjsTreeItem* ShowInputs(kvoTreeControl* tree, EntData* e, kvoDEObjsTreeItem* node,
                              EntData* source, short withOutputs);
long ShowOutputs(kvoTreeControl* tree, EntData* e, kvoDEObjsTreeItem* node);
long ShowOutputsRender(kvoTreeControl* tree, EntData* e, kvoDEObjsTreeItem* node);
void BuildSolidHistoryTree(kvoTreeControl* tree, SolidClass* solid);
// Fills the tree from the entities, the last one first (the rebuild's steps 2 to 4).
void DEO_FillTree(kvoTreeControl* tree, std::vector<EntData*> const& entities);
// The selected, live, displayed entities in list order (at most kDEMaxSelected).
std::vector<EntData*> DEO_CollectSelected();

// ---- the history operations (deobjhist.cpp)

short SuppressFeature(EntData* e);
// Moves feature after target (the drop of a drag); 1 when moved, 0 after a refusal.
short DEO_ReorderOnto(SolidClass* feature, EntData* target);
short ReorderFeature(EntData* e);
short RemoveDELink(EntData* e);
short ForceRegen(EntData* e);
short InsertNewParentLink(EntData* child, short kind, EntData* anchor, EntData* parent,
                          short where);
// The hole's defining points from its kind-124 parents (at most 1000), clues attached.
void DEO_SetHoleCenters(SolidClass* hole);
// Takes the typed point as the hole's first defining point: the three texts are expressions;
// nothing changes unless all three read. 1 when taken.
short DEO_MoveHoleTo(SolidClass* hole, const char* x, const char* y, const char* z);
// The quick bar's Return while a hole is moved: the typed point ends the pick ('e').
void QBFeatureXYZ(char values[][255], unsigned char const* types, unsigned char changed, short how);
// Moves the hole or boss: a point picked on a face of the finished solid, or one typed into the
// quick bar. 1 when moved.
short DEO_MoveHole(EntData* hole);
// Puts the hole at the point on the face (u, v) as one undo command (1102) and regenerates;
// a failed regeneration is told (1105) and undone. from is where the hole was. 1 when moved.
short DEO_PlaceHole(SolidClass* hole, Pt3D const& from, Pt3D const& at, long face, double u,
                    double v);
short Remove_Hole_Boss_Element(EntData* point);
short Add_Hole_Boss_Element(EntData* hole);
short Replace_Hole_Boss_Element(EntData* point);
short ReplaceProfile(EntData* surface);
short ReplaceOneCurve(EntData* curve);
// The edits behind those, with what the user picked.
short DEO_AddHoleCenters(SolidClass* hole, std::vector<EntData*> const& picked);
short DEO_ReplaceHoleCenter(EntData* point, EntData* replacement);
// The picked entities become the profile, in reverse pick order.
short DEO_ReplaceProfile(EntData* surface, std::vector<EntData*> const& picked);
short DEO_ReplaceCurve(EntData* curve, EntData* replacement);
// The symbol definition a curve is a member of (directly, or at the end of its first children;
// an instance stands for its definition); null for a curve of no symbol.
SymbolClass* DEO_SymbolOfMember(EntData* curve);
// A copy of the replacement takes the member's place in its symbol, one undo command undone at
// once when the instances do not regenerate.
short DEO_ReplaceSymbolMember(EntData* curve, EntData* replacement);
short AddProfileCurve(EntData* surface);
short AddOneCurve(EntData* curve);
// The added curve goes after the surface's first input, or after the clicked curve (first when
// the user says so and the clicked curve is the first input).
short DEO_AddProfileCurve(EntData* surface, EntData* curve);
short DEO_AddCurve(EntData* curve, EntData* added);
short RemoveOneCurve(EntData* curve);

// ---- the rows' selection and menu (deobjmenu.cpp)

void PostSelectItem(kvoDEObjsTreeItem* node);
void SolidSetSelectEdges(SolidClass* solid, long* ids, long count);
long GetIds(SolidClass* solid, std::vector<long>& out);
long GetSolidFaceIds(SolidClass* solid, std::vector<long>& out);
// The menu of a row, built for its entity; BuildDEObjectsMenu answers its commands in order.
void BuildDEObjectsMenu(EntData* e, kvoPopupMenu& menu);
short AddSolidItems(SolidClass* solid, kvoPopupMenu& menu);
short AddSurfaceItems(EntData* surface, kvoPopupMenu& menu);
short AddCurveItems(EntData* curve, kvoPopupMenu& menu);
// Runs a command of the menu on a row.
short DEO_RunCommand(kvoDEObjsTreeItem* node, int command);
short _HandleDEObjectsPopup(kvoDEObjsTreeItem* node, short x, short y);
