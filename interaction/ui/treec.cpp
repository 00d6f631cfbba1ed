// Trees: the item hierarchy, its walks and check boxes, the row painter with its cell hooks, and
// the tree view control that lays out, hit-tests, selects, expands and renames its rows.

#include "interaction/ui/treec.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/strutil.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/ui/skindb.h"
#include "model/entities/layers.h"
#include "model/preferences/skinprefs.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/ui/btnface.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUnit = "modeling/ui/treec";
// Row rectangles are narrowed to short, so the walks stop at the first row whose summed height
// passes this limit. It sits 68 below 32767, the largest value a short holds.
constexpr int kMaxCanvasHeight = 32699;

// The caller owns the returned block and frees it with delete[]. Null stays null, while an empty
// text becomes a one-byte copy, so the two remain distinct.
char* CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// The old block is freed before the new text is read, so text must not point into slot. A null
// text leaves the slot null.
void Replace(char*& slot, const char* text) {
    delete[] slot;
    slot = CopyText(text);
}

// A visitor from a function.
class FnIter : public kvoIter {
public:
    // The function keeps the visitor rule used in this unit: a nonzero answer goes on to the next
    // item and 0 ends the whole walk.
    explicit FnIter(std::function<short(kvoTreeItem*)> fn) : m_fn(std::move(fn)) {}
    short Item(void* element, void*) override { return m_fn(static_cast<kvoTreeItem*>(element)); }

private:
    std::function<short(kvoTreeItem*)> m_fn;
};

// Each item gets its own tip id, so that the tip window treats items as separate tips.
unsigned NextSerial() {
    // The increment comes first, so the first serial is 1. That leaves 0 for the case where no
    // item lies under the pointer, which is the id _GetToolTipTxt sets then.
    static unsigned serial = 0;
    return ++serial;
}

// Draws two touching lines in different shades, the first on y and the second on y + 1. The ends
// may come in either order, because they are swapped when needed.
void BranchHLine(int x1, int x2, int y) {
    if (x1 > x2) std::swap(x1, x2);
    RGB8 c;
    G2D_setRGBcolor(*G2D_GetShadeColor(7, &c));
    G2D_line2d(static_cast<short>(x1), static_cast<short>(y), static_cast<short>(x2),
               static_cast<short>(y));
    G2D_setRGBcolor(*G2D_GetShadeColor(5, &c));
    G2D_line2d(static_cast<short>(x1), static_cast<short>(y + 1), static_cast<short>(x2),
               static_cast<short>(y + 1));
}

// The upright counterpart covers columns x and x + 1. The swap matters for connector lines, which
// _OnDrawBranch starts at the child and runs up to the parent.
void BranchVLine(int x, int y1, int y2) {
    if (y1 > y2) std::swap(y1, y2);
    RGB8 c;
    G2D_setRGBcolor(*G2D_GetShadeColor(7, &c));
    G2D_line2d(static_cast<short>(x), static_cast<short>(y1), static_cast<short>(x),
               static_cast<short>(y2));
    G2D_setRGBcolor(*G2D_GetShadeColor(5, &c));
    G2D_line2d(static_cast<short>(x + 1), static_cast<short>(y1), static_cast<short>(x + 1),
               static_cast<short>(y2));
}

// Measuring and painting both set the font through this function, so the widths found for the
// layout fit the text drawn later. Bold and italic come through QryStyle and can therefore be
// inherited from the level.
void LabelFont(const kvoTreeItem& item) {
    short style = 128;
    if (item.QryStyle(kvoTreeBold)) style |= 1;
    if (item.QryStyle(kvoTreeItalic)) style |= 2;
    SYS_SetFont(gPromptFont, 10, style);
}

} // namespace

// ---- Levels

kvoTree::~kvoTree() {
    Reset();
}

// After success the level owns the item and Reset deletes it. After a failure the item is deleted
// here when deleteOnFailure is set; otherwise it still belongs to the caller, although null is
// returned.
kvoTreeItem* kvoTree::Add(kvoTreeItem* item, short deleteOnFailure) {
    if (!item) return nullptr;
    if (!kvoList::Add(item)) {
        if (deleteOnFailure) delete item;
        return nullptr;
    }
    item->SetTree(this);
    return item;
}

// Takes the item out of the level without deleting it, so the caller becomes responsible for it.
// _HandleNotifyFlags, for example, deletes the item itself after a successful removal.
short kvoTree::Remove(kvoTreeItem* item) {
    return item ? kvoList::Delete(static_cast<const void*>(item)) : 0;
}

// Swaps the item with the sibling before it, so it stays within its level: an item at index 2
// trades places with index 1. The first item, or one that is not in this level, gives 0 and
// changes nothing.
short kvoTree::MoveItemUp(const kvoTreeItem* item, short, short) {
    long i = 0;
    if (!FindIndex(item, i) || i == 0) return 0;
    void* before = kvoList::Data(i - 1);
    Set(i - 1, item);
    Set(i, before);
    return 1;
}

// The mirror of MoveItemUp. The last item has no slot after it and gives 0.
short kvoTree::MoveItemDown(const kvoTreeItem* item, short, short) {
    long i = 0;
    if (!FindIndex(item, i) || i + 1 >= kvoList::Qty()) return 0;
    void* after = kvoList::Data(i + 1);
    Set(i + 1, item);
    Set(i, after);
    return 1;
}

void kvoTree::Reset() {
    // Items leave the list before they are deleted, so the list holds no pointer to a dead item
    // while destructors run. Deleting an item also deletes the level below it, whose destructor
    // comes back here, and so the whole branch goes.
    for (long i = kvoList::Qty(); i-- > 0;) {
        kvoTreeItem* item = Data(i);
        kvoList::Delete(i);
        delete item;
    }
    kvoList::Reset();
}

// With visibleOnly the result is the number of rows on show, and a closed item counts as one row
// whatever lies below it. Three items, one of them open with two leaf children, give 3 + 2 = 5.
long kvoTree::Qty(short visibleOnly) const {
    const long n = kvoList::Qty();
    if (!visibleOnly) return n;
    long rows = n;
    for (long i = 0; i < n; ++i)
        if (kvoTreeItem* item = Data(i); item && item->IsOpen() && item->HasChildren())
            rows += item->SubTreeObject()->Qty(1);
    return rows;
}

// The answer tells whether some item changed its state, which callers use to decide on a new
// layout. Items without children are passed over.
short kvoTree::OpenSubTrees(short open, short recursive) {
    short any = 0;
    for (long i = 0; i < kvoList::Qty(); ++i)
        if (kvoTreeItem* item = Data(i); item && item->HasChildren()) {
            short changed = 0;
            item->OpenSubTree(open, recursive, &changed);
            if (changed) any = 1;
        }
    return any;
}

// The search also enters closed levels, so a selection hidden in a closed branch is found. It goes
// below an item only when that item is not itself selected. The cleared list collects the items
// that lost the selection, so that the caller can repaint their rows.
short kvoTree::ClrSelect(kvoList* cleared, short stopAtFirst) {
    short any = 0;
    // Every item of the tree is visited: walk the level's block directly.
    void** items = GetBasePtr();
    const long n = kvoList::Qty();
    for (long i = 0; i < n; ++i) {
        auto* item = static_cast<kvoTreeItem*>(items[i]);
        if (!item) continue;
        if (item->IsSelected()) {
            item->MarkSelected(0);
            // This runs while the block pointer and the count of the level are being held, so a
            // handler must not add or remove items of this level.
            item->OnSelectChange();
            if (cleared) cleared->Add(item);
            any = 1;
        } else if (kvoTree* sub = item->SubTreeObject(); sub && sub->kvoList::Qty() > 0) {
            if (sub->ClrSelect(cleared, stopAtFirst)) any = 1;
        }
        if (stopAtFirst && any) break;
    }
    return any;
}

// Post runs even when Pre refuses the walk, and its answer is the result, so a visitor has to
// record in itself what it found. The count given to Pre covers open levels alone, even when all
// sends the walk into closed ones.
short kvoTree::Iterate(kvoIter& iter, void* data, short descend, short all) {
    if (iter.Pre(Qty(descend), data)) _Iterate(iter, data, descend, all);
    return iter.Post(data);
}

// Visits an item before the items below it, which is the order of the rows on the screen. A 0 from
// the visitor is passed up through every level of the recursion and ends the walk. Pre and Post
// are not called, so callers that need no row count start here and save the counting walk.
short kvoTree::_Iterate(kvoIter& iter, void* data, short descend, short all) {
    for (long i = 0; i < kvoList::Qty(); ++i) {
        kvoTreeItem* item = Data(i);
        if (!item || !iter.Item(item, data)) return 0;
        if (descend && item->HasChildren() && (item->IsOpen() || all))
            if (!item->SubTreeObject()->_Iterate(iter, data, descend, all)) return 0;
    }
    return 1;
}

namespace {
class _FindItemByDataIter : public kvoIter {
public:
    explicit _FindItemByDataIter(const void* data) : m_data(data) {}
    short Item(void* element, void*) override {
        // Items are matched by the data pointer itself, not by what it points to. The first match
        // answers 0 to end the walk and leaves the status 2 that Post checks.
        auto* item = static_cast<kvoTreeItem*>(element);
        if (item->GetItemData() != m_data) return 1;
        m_found = item;
        m_status = 2;
        return 0;
    }
    short Post(void*) override { return m_status == 2; }
    kvoTreeItem* m_found = nullptr;

private:
    const void* m_data;
};
} // namespace

// Gives the first match in row order, or null. Without all, items inside closed levels are not
// found. A null data pointer is a valid key and matches the first item that carries null.
kvoTreeItem* kvoTree::FindItem(const void* data, short descend, short all, short fromRoot) {
    kvoTree* start = fromRoot ? GetRootTree() : this;
    _FindItemByDataIter iter(data);
    start->Iterate(iter, nullptr, descend, all);
    return iter.m_found;
}

// Climbs from a level to its parent item and on to the level holding that item. It stops at a
// level with no parent item, or whose parent item is in no level, so a detached branch has its own
// root.
kvoTree* kvoTree::GetRootTree() {
    kvoTree* level = this;
    while (level->m_parent && level->m_parent->GetTree())
        level = level->m_parent->GetTree();
    return level;
}

// A level without kvoTreeOwnStyle passes the question up to the level that holds its parent item,
// unless local is set. All the asked bits must be present: asking for 0x6 when the style has just
// 0x2 gives 0.
short kvoTree::QryStyle(unsigned bits, short local) const {
    if (!local && !(m_style & kvoTreeOwnStyle) && m_parent && m_parent->GetTree())
        return m_parent->GetTree()->QryStyle(bits, 0);
    return (m_style & bits) == bits ? 1 : 0;
}

void kvoTree::SetLabelFGColor(const RGB8& colour, short recursive) {
    for (long i = 0; i < kvoList::Qty(); ++i)
        if (kvoTreeItem* item = Data(i)) item->SetLabelFGColor(colour, recursive);
}

// ---- Items

kvoTreeItem::kvoTreeItem(const char* label, const void* data, long openedId, long closedId)
    : m_data(data), m_openedId(openedId), m_closedId(closedId), m_serial(NextSerial()) {
    // The class's own _SetLabel runs here even for a derived item, because an override cannot take
    // effect before the derived part is constructed.
    if (label) kvoTreeItem::_SetLabel(label);
}

// Deletes the whole branch below as well. The item does not take itself out of its level, so it
// has to be removed from there first, as kvoTree::Reset and _HandleNotifyFlags do.
kvoTreeItem::~kvoTreeItem() {
    delete[] m_label;
    delete m_subTree;
    delete[] m_prefix;
    delete[] m_suffix;
    delete[] m_tipText;
}

short kvoTreeItem::_SetLabel(const char* label) {
    Replace(m_label, label);
    return 1;
}

// The _GetLabel hook has priority over the stored label. With a buffer the result is the buffer,
// and a missing label becomes an empty text; without one the result may be null, so callers must
// check it.
const char* kvoTreeItem::GetLabel(char* buffer, unsigned size) const {
    const char* text = _GetLabel();
    if (!text) text = m_label;
    if (buffer && size) {
        STR_NZCopy(buffer, text ? text : "", size);
        return buffer;
    }
    return text;
}

void kvoTreeItem::SetLabelPrefix(const char* text) {
    Replace(m_prefix, text);
}

void kvoTreeItem::SetLabelSuffix(const char* text) {
    Replace(m_suffix, text);
}

// Text and id are cleared together first, so a null or empty text removes the item's tip and
// leaves the id 0.
void kvoTreeItem::SetToolTipTxt(const char* text, unsigned id) {
    delete[] m_tipText;
    m_tipText = nullptr;
    m_tipId = 0;
    if (text && *text) {
        m_tipText = CopyText(text);
        m_tipId = id;
    }
}

// An item answers from its own bits when it has kvoTreeOwnStyle or the italic bit; otherwise its
// level answers. An italic item in a bold level is therefore not bold unless it carries the bold
// bit itself.
short kvoTreeItem::QryStyle(unsigned bits, short local) const {
    if (local || (m_style & (kvoTreeOwnStyle | kvoTreeItalic)))
        return (m_style & bits) == bits ? 1 : 0;
    return m_tree ? m_tree->QryStyle(bits, 0) : 0;
}

// Looks outward from the item and takes the first nonzero id: its own, the default of its level,
// the parent item's own, the default of the parent's level, and so on. The result is 0 when the
// top is reached without one.
long kvoTreeItem::GetOpenedImgId(short inherit) const {
    if (m_openedId || !inherit) return m_openedId;
    for (const kvoTreeItem* item = this; item;) {
        kvoTree* level = item->m_tree;
        if (!level) return 0;
        if (level->GetDefOpenedImgId()) return level->GetDefOpenedImgId();
        item = level->ParentItem();
        if (item && item->m_openedId) return item->m_openedId;
    }
    return 0;
}

// Searched separately from the opened image, so the two ids may come from different ancestors, or
// just one may be found. _OnDrawIcon then uses the one for both states.
long kvoTreeItem::GetClosedImgId(short inherit) const {
    if (m_closedId || !inherit) return m_closedId;
    for (const kvoTreeItem* item = this; item;) {
        kvoTree* level = item->m_tree;
        if (!level) return 0;
        if (level->GetDefClosedImgId()) return level->GetDefClosedImgId();
        item = level->ParentItem();
        if (item && item->m_closedId) return item->m_closedId;
    }
    return 0;
}

// Returns the colour held before the call, so a caller can put it back. The recursive form reaches
// closed levels too.
RGB8 kvoTreeItem::SetLabelFGColor(const RGB8& colour, short recursive) {
    const RGB8 old = m_labelColour;
    m_labelColour = colour;
    if (recursive && m_subTree) m_subTree->SetLabelFGColor(colour, 1);
    return old;
}

kvoTreeItem* kvoTreeItem::GetPrevSibling() const {
    long i = 0;
    if (!m_tree || !m_tree->FindIndex(this, i)) return nullptr;
    // For the first item this asks for index -1, so it relies on Data answering null outside its
    // range. The painter takes null to mean that there is no sibling to draw a line to.
    return m_tree->Data(i - 1);
}

kvoTreeItem* kvoTreeItem::GetNextSibling() const {
    long i = 0;
    if (!m_tree || !m_tree->FindIndex(this, i)) return nullptr;
    return m_tree->Data(i + 1);
}

// Items of the root level have depth 0. The zone layout multiplies this by the cell width to find
// where the expander starts.
short kvoTreeItem::GetDepth() const {
    short depth = 0;
    for (const kvoTreeItem* p = GetParentItem(); p; p = p->GetParentItem())
        ++depth;
    return depth;
}

kvoTree* kvoTreeItem::GetSubTree(short& open) const {
    if (HasChildren()) {
        open = m_open;
        return m_subTree;
    }
    open = 0;
    return nullptr;
}

// The previous level is detached but not deleted, so whoever holds it must free it; the new one is
// deleted with this item. Clearing the old parent first also lets the same level be passed again,
// since its parent is then set anew.
void kvoTreeItem::SetSubTree(kvoTree* tree, short open) {
    if (m_subTree) m_subTree->SetParentItem(nullptr);
    m_subTree = tree;
    if (tree) tree->SetParentItem(this);
    m_open = open;
}

// The level below is made when the first child arrives, and the _AddToSubTree hook may still
// refuse that child. A level made for a refused child is dropped again, so the item goes back to
// having none. Without deleteOnFailure the refused child is returned and stays the caller's.
kvoTreeItem* kvoTreeItem::AddToSubTree(kvoTreeItem* child, short deleteOnFailure) {
    bool created = false;
    if (child && !m_subTree) {
        m_subTree = new kvoTree(0, 0);
        m_subTree->SetParentItem(this);
        created = true;
    }
    // Add gets 0 so that it does not delete the child itself; the deletion is decided once, at the
    // end of this method.
    if (child && _AddToSubTree(child) && m_subTree->Add(child, 0)) return child;
    if (created) {
        delete m_subTree;
        m_subTree = nullptr;
    }
    if (deleteOnFailure) {
        delete child;
        return nullptr;
    }
    return child;
}

// Returns the state before the call when there is a level below; without one nothing is stored and
// the requested state is returned.
short kvoTreeItem::OpenSubTree(short open, short recursive, short* changed) {
    const short old = m_open;
    short change = old != open;
    if (m_subTree) {
        m_open = open;
        // A change further down counts as a change here too. Opening recursively an item that is
        // already open, with a closed item inside it, still reports 1, because rows appear and the
        // layout has to follow.
        if (recursive && m_subTree->OpenSubTrees(open, 1)) change = 1;
    }
    if (changed) *changed = change;
    return m_subTree ? old : open;
}

// Touches this item alone; clearing the others is left to the caller. The hook runs after the new
// state is stored and is skipped when nothing changes, so setting the same state twice notifies
// once.
short kvoTreeItem::SetSelected(short on) {
    const short old = m_selected;
    if (on != m_selected) {
        m_selected = on;
        _OnSelectChange();
    }
    return old;
}

short kvoTreeItem::OnSelect(kvoTreeNotifyFlags& flags, short left, short top, short right,
                            short bottom, short x, short y) {
    // The selection is cleared from the root down, ending at the first selected item, so it relies
    // on there being one at most. The flag is then set directly, without the hook that SetSelected
    // runs.
    if (kvoTree* root = GetRootTree()) root->ClrSelect(nullptr, 1);
    m_selected = 1;
    const short depth = GetDepth();
    if (!(!m_subTree && depth == 0 && QryStyle(kvoTreeNoLeafExpander))) {
        // The item height also serves as the width of a branch cell. With left 0, height 16 and
        // depth 2, the expander cell spans 32 to 47. A press inside it toggles the item, and the
        // hook then gets the area from the cell's right edge onward.
        const short h = QryItemHeight();
        const int cellLeft = left + depth * h;
        const int cellRight = left + (depth + 1) * h - 1;
        if (x >= cellLeft && x <= cellRight && y >= top && y <= bottom) {
            OpenSubTree(m_open ? 0 : 1, 0);
            flags.m_bits |= kvoTreeShapeChanged;
        }
        left = static_cast<short>(cellRight);
    }
    return _OnSelect(flags, left, top, right, bottom, x, y);
}

// The hook sees all keys, including the two handled here, and gets the flags with the shape change
// already recorded.
short kvoTreeItem::OnKeyDown(kvoTreeNotifyFlags& flags, char key, short recursive) {
    if (key == '+' || key == '-') {
        short changed = 0;
        OpenSubTree(key == '+' ? 1 : 0, recursive, &changed);
        if (changed) flags.m_bits |= kvoTreeShapeChanged;
    }
    return _OnKeyDown(flags, key, recursive);
}

short kvoTreeItem::OnDblClick(kvoTreeNotifyFlags& flags, kvoPoint& point, kvoRect& zone) {
    // A handler may run a dialog of its own, during which another double click can arrive. The
    // guard answers that one with 0, which tells the caller that it was not handled.
    if (s_inDblClick) return 0;
    s_inDblClick = 1;
    const short r = _OnDblClick(flags, point, zone);
    s_inDblClick = 0;
    return r;
}

void kvoTreeItem::_ReloadTree() {
    if (kvoTree* root = GetRootTree()) root->_ReloadTree();
}

short kvoTreeItem::_QryMinLabelWd() const {
    const char* label = GetLabel();
    if (!label || !*label) return 0;
    // The font is set first so that the label is measured as DrawLabel paints it. The 11 added
    // leave room for the offset of 3 at which the text starts and for the highlight, whose right
    // edge lies 8 beyond the text width.
    LabelFont(*this);
    return static_cast<short>(G2D_getstrwidth(label, nullptr) + 11);
}

// All paths answer 1, so a null text counts as applied while the label stays as it was.
short kvoTreeItem::_DoEditApply(const char* text) {
    const char* current = GetLabel();
    if (!text) return 1;
    if (!current || !STR_ICompare(text, current, -1)) SetLabel(text);
    return 1;
}

// The item comes first when includeSelf is set, and a 0 from it keeps the walk out of the level
// below. That level is entered even when this item is closed; all governs the deeper ones. The row
// count given to Pre includes the level only when the item is open.
short kvoTreeItem::Iterate(kvoIter& iter, void* data, short includeSelf, short all) {
    const long rows = (m_subTree && m_open ? m_subTree->Qty(1) : 0) + (includeSelf ? 1 : 0);
    if (iter.Pre(rows, data) && (!includeSelf || iter.Item(this, data)) && m_subTree)
        m_subTree->_Iterate(iter, data, 1, all);
    return iter.Post(data);
}

// ---- Check boxes

void kvoTreeItemChecked::_SetChecked(bool checked, bool origin) {
    m_checked = checked;
    // A click on an open item changes that item alone, because its children show boxes of their
    // own. A click on a closed item is passed down to everything hidden below. The recursion
    // passes origin as false, so levels that are open inside the closed branch are changed too.
    if ((m_open && origin) || !m_subTree) return;
    for (long i = 0; i < m_subTree->Qty(0); ++i)
        if (auto* child = dynamic_cast<kvoTreeItemChecked*>(m_subTree->Data(i)))
            child->_SetChecked(checked, false);
}

namespace {
// Compares each box with the box directly above it. If no such pair differs, the whole branch has
// one state, so the first difference settles the answer. Children of other types are passed over
// together with what lies below them.
bool DiffersBelow(const kvoTreeItemChecked& parent) {
    kvoTree* sub = parent.SubTreeObject();
    if (!sub) return false;
    for (long i = 0; i < sub->Qty(0); ++i)
        if (auto* child = dynamic_cast<kvoTreeItemChecked*>(sub->Data(i)))
            if (child->IsChecked() != parent.IsChecked() || DiffersBelow(*child)) return true;
    return false;
}
} // namespace

bool kvoTreeItemChecked::IsMixed() const {
    // An open item is not shown as mixed, since its children's boxes are then visible and speak
    // for themselves.
    return HasChildren() && !m_open && DiffersBelow(*this);
}

// One unchecked box among the ancestors is enough to grey this one, whatever its own state.
// Ancestors without a box do not count.
bool kvoTreeItemChecked::IsDimmed() const {
    for (kvoTreeItem* p = GetParentItem(); p; p = p->GetParentItem())
        if (auto* c = dynamic_cast<kvoTreeItemChecked*>(p); c && !c->IsChecked()) return true;
    return false;
}

short kvoTreeItemChecked::_OnLMouseBtn(kvoTreeNotifyFlags& flags, kvoPoint&, short, short,
                                       kvoRect&) {
    // A press on the expander opens or closes the item and must not toggle the box as well.
    if (flags.m_bits & (kvoTreeShapeChanged | kvoTreeZoneExpander)) return 0;
    _SetChecked(!m_checked, true);
    // The whole control is repainted because other rows depend on this box: those below it may
    // become dimmed, or change along with it.
    flags.m_bits |= kvoTreeRepaintAll;
    return 1;
}

// The phase is ignored, so the box is painted on both calls made by OnDraw. The answer 1 makes the
// margin take its room in the row.
short kvoTreeItemChecked::_OnDrawLMargin(short, const kvoRect& margin) const {
    POPUP_DrawButtonEx(margin, 0x12);
    const short d = static_cast<short>(margin.left + 6), e = static_cast<short>(margin.top + 5);
    const short right = static_cast<short>(margin.left + 16);
    const short bottom = static_cast<short>(margin.bottom - 5);
    const bool mixed = IsMixed();
    if (!m_checked && !mixed) {
        POPUP_DrawButtonEx(kvoRect(d, e, right, bottom), 0x0a);
        return 1;
    }
    const RGB8 colour = IsDimmed() ? RGB8(128, 128, 128) : RGB8(0, 0, 0);
    // The fill ends one past the box, because the drawing calls leave out the right and bottom
    // edges.
    const short f = static_cast<short>(right + 1), g = static_cast<short>(bottom + 1);
    G2D_setRGBcolor(colour);
    G2D_pendrawmode(1, 1, 1);
    if (mixed) {
        // The mixed mark is two triangles, one from each side, meeting in the middle. For a margin
        // starting at 0, 0 with bottom 17, the box is 6 to 16 by 5 to 12, f and g are 17 and 13,
        // and the tips meet at 11, 9.
        const short cx = static_cast<short>((d + f) / 2), cy = static_cast<short>((e + g) / 2);
        const short xs1[3] = {d, cx, d}, ys1[3] = {e, cy, g};
        const short xs2[3] = {f, cx, f}, ys2[3] = {e, cy, g};
        G2D_DrawPoly(1, 3, xs1, ys1, 1);
        G2D_DrawPoly(1, 3, xs2, ys2, 1);
    } else {
        const short xs[4] = {d, f, f, d}, ys[4] = {e, e, g, g};
        G2D_DrawPoly(1, 4, xs, ys, 1);
    }
    return 1;
}

// ---- Row painting

template <class Hook, class Default>
short kvoTreeItem::PaintCell(const kvoRect& cell, Hook hook, Default fallback) {
    // The hook is asked twice, with phase -1 before and 1 after. An answer of 0 in the first phase
    // drops the cell, 1 asks for the default drawing as well, and another value such as 2 means
    // the hook did the work itself. The result tells OnDraw whether the cell takes room.
    const short first = hook(-1, cell);
    if (first == 0) return 0;
    if (first == 1 && fallback(-1, cell) == 0) return 0;
    if (hook(1, cell) == 1) fallback(1, cell);
    return 1;
}

// Lays the cells out from left to right, with r.left moving past each cell that was painted, so a
// refused cell lets the next one slide into its place. A 0 from _OnDrawRow in phase -1 skips all
// the cells, but the closing call in phase 1 still runs and gives the result.
short kvoTreeItem::OnDraw(short leftMargin, short rightMargin, short left, short top, short right,
                          short bottom) {
    const kvoRect row(left, top, right, bottom);
    if (!row.IsValid()) return 0;
    kvoRect r = row;
    auto room = [&] { return r.left <= r.right && r.top <= r.bottom; };
    if (_OnDrawRow(-1, row)) {
        // Left margin: only 1 and 2 paint and take room.
        if (leftMargin > 0 && room()) {
            kvoRect cell = r;
            // Edges are inclusive: a margin of 20 starting at 0 covers 0 to 19, and the next cell
            // begins at 20.
            cell.right = static_cast<short>(cell.left + leftMargin - 1);
            const short a = _OnDrawLMargin(-1, cell);
            if (a == 1 || a == 2) {
                _OnDrawLMargin(1, cell);
                r.left = static_cast<short>(r.left + leftMargin);
            }
        }
        r.right = row.right;
        // Branch cells: the outermost ancestor first, then the item.
        if (room()) {
            std::vector<kvoTreeItem*> chain;
            for (kvoTreeItem* q = this; q; q = q->GetParentItem())
                chain.push_back(q);
            // The chain was collected from the item upward, so it is read backward. Cells stop
            // once the row has no width left, which cuts off deep items in a narrow row.
            for (auto it = chain.rbegin(); it != chain.rend() && room(); ++it) {
                kvoTreeItem* q = *it;
                const short w = q->QryDecorationWd();
                kvoRect cell = r;
                // The cell reaches one column into the next one, unlike the margin. With left 0
                // and width 16 it spans 0 to 16 while the next cell starts at 16, so a line drawn
                // to the right edge meets its neighbour.
                cell.right = static_cast<short>(cell.left + w);
                unsigned bits = 0;
                if (q == this) {
                    bits = (m_style & (kvoTreeConnector | kvoTreeNoLineWhenOpen)) | 0x8;
                    // These bits tell _OnDrawBranch which strokes to draw: 0x2 up to the row
                    // above, 0x4 down to the row below and 0x8 to the right. The first item of the
                    // root level has nothing above it and gets no upward stroke.
                    if (GetParentItem() || GetPrevSibling()) bits |= 0x2;
                    if (GetNextSibling()) bits |= 0x4;
                    if (!HasChildren())
                        bits |= 0x20000000;
                    else
                        bits |= m_open ? 0x80000000u : 0x40000000;
                } else {
                    // An ancestor with a following sibling gets a line through the full height,
                    // 0x2 and 0x4 together, so that its branch stays joined across this row. One
                    // without gets 0x1, which leaves the cell blank but still takes its width.
                    bits = q->GetNextSibling() ? 0x6 : 0x1;
                }
                const kvoOnDrawStyle style(bits);
                const short done = PaintCell(
                    cell,
                    [&](short phase, const kvoRect& c) {
                        return q->_OnDrawBranch(phase, c, style);
                    },
                    [&](short phase, const kvoRect& c) {
                        return kvoTreeItem::_OnDrawBranch(phase, c, style);
                    });
                if (done) r.left = static_cast<short>(r.left + w);
            }
        }
        r.right = row.right;
        // Icon.
        const short iw = QryIconWd();
        if (iw > 0 && room()) {
            kvoRect cell = r;
            cell.right = static_cast<short>(cell.left + iw);
            const short done = PaintCell(
                cell, [&](short phase, const kvoRect& c) { return _OnDrawIcon(phase, c); },
                [&](short phase, const kvoRect& c) { return kvoTreeItem::_OnDrawIcon(phase, c); });
            if (done) r.left = static_cast<short>(r.left + iw);
        }
        r.right = row.right;
        // Label zone.
        if (room()) {
            kvoRect zone = r;
            if (rightMargin > 0) zone.right = static_cast<short>(zone.right - rightMargin);
            const short done = PaintCell(
                zone, [&](short phase, const kvoRect& c) { return _OnDrawLabel(phase, c); },
                [&](short phase, const kvoRect& c) {
                    if (phase == -1) DrawLabel(c.left, c.top, c.right, c.bottom, 0, nullptr);
                    return short(2);
                });
            // Moves past the label zone to leave the right margin. With the row ending at 199, a
            // margin of 20 and the zone starting at 50, the zone is 50 to 179 and r.left becomes
            // 180.
            if (done) r.left = static_cast<short>(r.left + (zone.right - zone.left + 1));
        }
        r.right = row.right;
        // Right margin.
        if (rightMargin > 0 && room()) {
            // If the label was refused, r still starts at the label's place, and the margin hook
            // gets all the remaining width.
            const short a = _OnDrawRMargin(-1, r);
            if (a == 1 || a == 2) {
                _OnDrawRMargin(1, r);
                r.left = static_cast<short>(r.left + rightMargin);
            }
        }
    }
    return _OnDrawRow(1, row) ? 1 : 0;
}

short kvoTreeItem::_OnDrawBranch(short phase, const kvoRect& cell, const kvoOnDrawStyle& style) {
    const unsigned s = style.m_bits;
    // A blank cell answers 2 as well, so it keeps its width and the cells after it stay aligned.
    if (phase == 1 || (s & 0x1)) return 2;
    // The centre is kept in the item because the connector of a child row reads it from its
    // parent. For a cell from 0 to 16 it is 0 + 17 / 2 = 8.
    const int cx = cell.left + (cell.right - cell.left + 1) / 2;
    const int cy = cell.top + (cell.bottom - cell.top + 1) / 2;
    m_branchX = cx;
    m_branchY = cy;
    G2D_pendrawmode(1, 1, 1);
    if (s & 0x2) BranchVLine(cx, cell.top, cy);
    if (s & 0x4) BranchVLine(cx, cy, cell.bottom);
    if (s & 0x20) BranchHLine(cell.left, cx, cy);
    // With 0x8000 set, an open item leaves out the stroke to its right, while a closed one keeps
    // it.
    if ((s & 0x8) && !((s & 0x8000) && m_open)) BranchHLine(cx, cell.right, cy);
    // The connector runs from the parent's recorded centre to this cell, so the parent must have
    // been painted at its current place before. An item with no level, or with no parent, has
    // nothing to connect to and logs an error instead.
    if (s & 0x40) {
        if (!m_tree) {
            MSGLOG_AddErrorMsg("!_pParentTree", kUnit, __LINE__);
        } else if (kvoTreeItem* parent = GetParentItem()) {
            BranchHLine(parent->BranchX() + 1, cx, cy);
            BranchVLine(parent->BranchX(), cy,
                        parent->BranchY() + (cell.bottom - cell.top + 1) / 2 - 5);
        } else {
            MSGLOG_AddErrorMsg("!PrevRoot", kUnit, __LINE__);
        }
    }
    // The box comes after the lines so that it covers their crossing. The horizontal stroke alone
    // makes the minus of an open item; a closed one gets the upright stroke too, which makes a
    // plus.
    if (s & (0x40000000 | 0x80000000u)) {
        POPUP_DrawButtonEx(kvoRect(static_cast<short>(cx - 5), static_cast<short>(cy - 5),
                                   static_cast<short>(cx + 5), static_cast<short>(cy + 5)),
                           0x12);
        G2D_setRGBcolor(RGB8(0, 0, 0));
        G2D_pendrawmode(1, 1, 1);
        G2D_line2d(static_cast<short>(cx - 2), static_cast<short>(cy), static_cast<short>(cx + 2),
                   static_cast<short>(cy));
        if (s & 0x40000000)
            G2D_line2d(static_cast<short>(cx), static_cast<short>(cy - 2), static_cast<short>(cx),
                       static_cast<short>(cy + 2));
    } else if (s & 0x20000000) {
        POPUP_DrawButtonEx(kvoRect(static_cast<short>(cx - 3), static_cast<short>(cy - 3),
                                   static_cast<short>(cx + 3), static_cast<short>(cy + 3)),
                           0x12);
    }
    return 2;
}

short kvoTreeItem::_OnDrawIcon(short phase, const kvoRect& cell) const {
    if (phase == 1) return 2;
    long opened = GetOpenedImgId(1), closed = GetClosedImgId(1);
    // When just one of the two images is known it serves for both states. With neither the answer
    // is 0, so the icon takes no room and the label moves left.
    if (!opened) opened = closed;
    if (!closed) closed = opened;
    if (!opened) return 0;
    const long id = m_subTree && m_open ? opened : closed;
    G2D_setRGBcolor(RGB8(0, 0, 0));
    // A skinned icon is made once and drawn a little wider than the cell; without the skin, or
    // when its picture cannot be drawn, the plain picture.
    bool skinned = false;
    if (IsSkinEnabled(kSkinDesignExplorer)) {
        if (!G2D_IsPictureSkinCreated(id, kSkinDesignExplorer))
            CreateSkinPicture(id, kSkinDesignExplorer, 4, -1, -1, 3);
        skinned = G2D_drawpictureSkin(static_cast<short>(cell.left - 3), cell.top,
                                      static_cast<short>(cell.right + 4),
                                      static_cast<short>(cell.bottom + 1), id, kSkinDesignExplorer,
                                      false) != 0;
    }
    if (!skinned)
        G2D_drawpicture(18, cell.left, cell.top, cell.right, cell.bottom, static_cast<int32_t>(-id),
                        false);
    G2D_pendrawmode(1, 1, 1);
    // Marks painted over the icon: 2 is an oval with the letter R, 3 a rectangle with S, and 4 an
    // oval crossed by a diagonal. Other values leave the icon as it is.
    switch (m_drawOption) {
    case 2:
    case 3: {
        const bool r = m_drawOption == 2;
        G2D_setcolor(r ? 2 : 8);
        if (r)
            G2D_oval(2, cell.left, static_cast<short>(cell.top + 6),
                     static_cast<short>(cell.right - 6), cell.bottom, 1);
        else
            G2D_rect(2, cell.left, static_cast<short>(cell.top + 6),
                     static_cast<short>(cell.right - 6), cell.bottom, 1);
        G2D_setcolor(r ? 1 : 0);
        SYS_SetFont(gPromptFont, 12, 1);
        G2D_writes(static_cast<short>(cell.left + 1), static_cast<short>(cell.bottom - 1),
                   r ? "R" : "S");
        SYS_SetFont(gPromptFont, 12, 0);
        break;
    }
    case 4:
        G2D_setcolor(2);
        G2D_oval(5, cell.left, cell.top, cell.right, cell.bottom, 1);
        G2D_line2d(cell.left, cell.bottom, cell.right, cell.top);
        G2D_pendrawmode(1, 2, 1);
        break;
    default:
        break;
    }
    G2D_setcolor(0);
    return 2;
}

short kvoTreeItem::_OnDrawLabel(short phase, const kvoRect& zone) {
    if (phase == -1) DrawLabel(zone.left, zone.top, zone.right, zone.bottom, 0, nullptr);
    return 2;
}

// A null text stands for the item's own label. Prefix and suffix are added to a text passed in as
// well, but not to an empty one, so an unnamed item shows neither.
short kvoTreeItem::DrawLabel(short left, short top, short right, short bottom, short,
                             const char* text) {
    if (!text) text = GetLabel();
    std::string painted = text ? text : "";
    if ((m_prefix || m_suffix) && !painted.empty())
        painted = std::string(m_prefix ? m_prefix : "") + painted + (m_suffix ? m_suffix : "");
    LabelFont(*this);
    RGB8 colour(0, 0, 0);
    // A label that equals the name of the layer given by GetDimLayer is painted blue. The
    // comparison uses the full painted text, so a prefix or suffix takes part in it. Without a
    // layer list the label is black.
    if (layerlist && !painted.empty()) {
        char name[256] = {};
        const char* dim = layerlist->GetName(layerlist->GetDimLayer(), name, sizeof name);
        if (dim && painted == dim) colour = RGB8(0, 0, 255);
    }
    m_lastLabelColour = colour;
    G2D_setRGBcolor(colour);
    G2D_writes(static_cast<short>(left + 3), static_cast<short>(bottom - 6), painted.c_str());
    if (m_selected) {
        // The highlight runs to the end of the zone with kvoTreeWideHighlight, and otherwise just
        // past the text. With left 40 and a text width of 50, x is 97 and the rectangle is drawn
        // to 98.
        const short x =
            QryStyle(kvoTreeWideHighlight)
                ? right
                : static_cast<short>(left + G2D_getstrwidth(painted.c_str(), nullptr) + 7);
        // The drawing calls leave out the right and bottom edges; the highlight includes them.
        G2D_rect(3, static_cast<short>(left + 2), static_cast<short>(top + 3),
                 static_cast<short>(x + 1), static_cast<short>(bottom - 1), 1);
    }
    return 1;
}

// ---- The tree control

kvoTreeControl::kvoTreeControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                               long openedId, long closedId)
    : kvoOwnerDrawControl(dialog, id, flags, "", rect), m_data(this, openedId, closedId) {
    m_guiFlags |= kvoODVBarIfNeeded | kvoODHBarIfNeeded;
    m_ipeDelay = 2;
}

kvoTreeControl::~kvoTreeControl() {
    // The edit is ended while the items still exist, because its callbacks look up the selected
    // item in m_data.
    EndInPlaceEdit(0);
    m_data.Reset();
}

// The item is taken out of whichever level holds it, not just the root level, and is not deleted.
short kvoTreeControl::Remove(kvoTreeItem* item) {
    if (!item || !item->GetTree()) return 0;
    return item->GetTree()->Remove(item);
}

void kvoTreeControl::Reset() {
    EndInPlaceEdit(1);
    // Code that holds an item pointer across a callback compares this counter to learn whether the
    // items were deleted meanwhile, as _OnMouseBtn does.
    ++m_resets;
    m_data.Reset();
}

namespace {

// Counts the visible rows until the canvas height passes the 16-bit limit.
class CanvasIter : public kvoIter {
public:
    short Item(void* element, void*) override {
        const auto* item = static_cast<kvoTreeItem*>(element);
        // A row needs its own branch cell, icon and label, plus one branch cell for each ancestor.
        // With cells of 16, an icon of 18, a label of 60 and two ancestors, that is 94 + 32 = 126.
        int w = item->QryDecorationWd() + item->QryIconWd() + item->QryMinLabelWd();
        for (const kvoTreeItem* p = item->GetParentItem(); p; p = p->GetParentItem())
            w += p->QryDecorationWd();
        width = std::max(width, w);
        // A row covers its height plus one line, because its bottom edge is inclusive. RowIter has
        // to add the same amount, or the scroll range and the painted rows drift apart.
        height += item->QryItemHeight() + 1;
        ++count;
        return height > kMaxCanvasHeight ? 0 : 1;
    }
    short Post(void*) override { return 1; }
    int width = 0, height = 0, count = 0;
};

// Walks the visible rows with their rectangles; fn answers 0 to stop.
class RowIter : public kvoIter {
public:
    RowIter(const kvoRect& first, int bottomLimit,
            std::function<short(kvoTreeItem*, const kvoRect&)> fn)
        : m_row(first), m_limitBottom(bottomLimit), m_fn(std::move(fn)) {}
    short Item(void* element, void*) override {
        auto* item = static_cast<kvoTreeItem*>(element);
        const int h = item->QryItemHeight();
        kvoRect row = m_row;
        row.bottom = static_cast<short>(row.top + h);
        if (!m_fn(item, row)) return 0;
        m_height += h + 1;
        // The sum is kept as an int and tested before the top edge moves on, so the walk ends
        // before the 16-bit coordinate can pass its range.
        if (m_height > m_limitBottom) return 0;
        m_row.top = static_cast<short>(m_row.top + h + 1);
        return 1;
    }
    short Post(void*) override { return 1; }

private:
    kvoRect m_row;
    int m_limitBottom;
    int m_height = 0;
    std::function<short(kvoTreeItem*, const kvoRect&)> m_fn;
};

} // namespace

// Measures the visible rows directly, without the count that Iterate would make first. The step is
// the average row height, for example 51 / 3 = 17, and an empty tree gives 0 instead of dividing
// by zero.
short kvoTreeControl::CalcCanvasSize(short& width, short& height, short& step) {
    CanvasIter iter;
    m_data._Iterate(iter, nullptr, 1, 0);
    width = static_cast<short>(std::min(iter.width + m_lMargin + m_rMargin, 32767));
    height = static_cast<short>(std::min(iter.height, 32767));
    step = static_cast<short>(iter.count ? iter.height / iter.count : 0);
    return 1;
}

short kvoTreeControl::_QryCanvasInfo(kvoODCanvasInfo& info) {
    short w = 0, h = 0, step = 0;
    if (!CalcCanvasSize(w, h, step)) return 0;
    info.m_width = w;
    info.m_height = h;
    info.m_vStep = info.m_hStep = step;
    // Keeps the width for _RowOrigin, which would otherwise have to measure all labels again for
    // each hit test or paint.
    m_canvasWd = w;
    return 1;
}

short kvoTreeControl::_RowOrigin(kvoRect& first, kvoRect& client) {
    if (!m_dialog || !GetClientBounds(client)) return 0;
    // The row width follows the canvas width of the last layout, which every change of the
    // tree's shape recomputes (UpdateScrollBars); walks need no text measuring of their own.
    if (m_canvasWd < 0) {
        // A negative width means that no layout has been made yet, so one is made now.
        kvoODCanvasInfo info;
        if (!_QryCanvasInfo(info)) return 0;
    }
    // Scrolling moves the first row up and left, out of the client area. With a scroll of 34 and
    // rows of 17 lines, the first row starts at -34 and the third at 0. RowIter works out the
    // bottom edge itself for each row.
    first.top = static_cast<short>(client.top - m_vScroll);
    first.left = static_cast<short>(client.left - m_hScroll);
    first.right = static_cast<short>(client.right - m_hScroll);
    if (client.right - client.left + 1 < m_canvasWd)
        first.right = static_cast<short>(first.left + m_canvasWd);
    first.bottom = first.top;
    return 1;
}

namespace {
// Walks the rows of a control: fn gets each item with its row rectangle.
short WalkRows(kvoTreeControl& tree, std::function<short(kvoTreeItem*, const kvoRect&)> fn,
               kvoRect* clientOut = nullptr) {
    // When the control has no dialog or no client area, fn is not called at all, so the lookups
    // built on this walk return their "not found" values.
    kvoRect first, client;
    if (!tree._RowOrigin(first, client)) return 0;
    if (clientOut) *clientOut = client;
    RowIter iter(first, kMaxCanvasHeight, std::move(fn));
    // The row visitors need no row count, which would cost a walk of its own.
    tree.TreeCtrlData()._Iterate(iter, nullptr, 1, 0);
    return 1;
}
} // namespace

// Looks at open levels only and gives the first selected item in row order. A selected item inside
// a closed branch is not reported, so keys and editing act as if nothing were selected.
kvoTreeItem* kvoTreeControl::GetCurSelect() {
    kvoTreeItem* found = nullptr;
    FnIter iter([&](kvoTreeItem* item) {
        if (!item->IsSelected()) return short(1);
        found = item;
        return short(0);
    });
    m_data._Iterate(iter, nullptr, 1, 0);
    return found;
}

kvoTreeItem* kvoTreeControl::GetItemFromPoint(const kvoPoint& point, kvoRect* row, short screen) {
    kvoPoint p = point;
    if (screen && !ScreenToClient(p)) return nullptr;
    kvoTreeItem* found = nullptr;
    WalkRows(*this, [&](kvoTreeItem* item, const kvoRect& r) {
        // Rows come in order from the top, so the first one starting below the point proves that
        // no later row can hold it.
        if (r.top > p.y) return short(0);
        if (p.y > r.bottom || p.x < r.left || p.x > r.right) return short(1);
        found = item;
        if (row) *row = r;
        return short(0);
    });
    return found;
}

// Succeeds for an item scrolled out of view, whose rectangle then lies outside the client area. An
// item in a closed branch has no row: the answer is 0 and row is left unchanged.
short kvoTreeControl::GetItemBounds(kvoTreeItem* item, kvoRect& row) {
    if (!item) return 0;
    short ok = 0;
    WalkRows(*this, [&](kvoTreeItem* it, const kvoRect& r) {
        if (it != item) return short(1);
        row = r;
        ok = 1;
        return short(0);
    });
    return ok;
}

// Counts visible rows from 0, so the index of an item shifts when a branch above it opens or
// closes. A null or hidden item gives -1.
long kvoTreeControl::GetItemNdx(kvoTreeItem* item) {
    if (!item) return -1;
    long index = -1, n = 0;
    WalkRows(*this, [&](kvoTreeItem* it, const kvoRect&) {
        if (it == item) {
            index = n;
            return short(0);
        }
        ++n;
        return short(1);
    });
    return index;
}

// Past the end the last row is returned, not null. With five rows, n = 2 gives the third row and a
// count of 2, while n = 9 gives the fifth row and a count of 5.
kvoTreeItem* kvoTreeControl::GetNthItem(unsigned n, unsigned* count) {
    kvoTreeItem* last = nullptr;
    unsigned seen = 0;
    WalkRows(*this, [&](kvoTreeItem* it, const kvoRect&) {
        last = it;
        if (seen == n) return short(0);
        ++seen;
        return short(1);
    });
    if (count) *count = seen;
    return last;
}

kvoTreeItem* kvoTreeControl::GetNextItem(kvoTreeItem* item) {
    if (!item) return nullptr;
    kvoTreeItem* next = nullptr;
    bool seen = false;
    WalkRows(*this, [&](kvoTreeItem* it, const kvoRect&) {
        if (seen) {
            next = it;
            return short(0);
        }
        // Set after the test above, so the match is noted in one step and the following row is
        // taken in the next. The last row and a hidden item both give null.
        seen = it == item;
        return short(1);
    });
    return next;
}

kvoTreeItem* kvoTreeControl::GetPrevItem(kvoTreeItem* item) {
    if (!item) return nullptr;
    kvoTreeItem *prev = nullptr, *found = nullptr;
    WalkRows(*this, [&](kvoTreeItem* it, const kvoRect&) {
        if (it == item) {
            found = prev;
            return short(0);
        }
        prev = it;
        return short(1);
    });
    return found;
}

kvoTreeItem* kvoTreeControl::GetTopItem(short partial) {
    kvoTreeItem* found = nullptr;
    kvoRect client;
    if (!GetClientBounds(client)) return nullptr;
    WalkRows(*this, [&](kvoTreeItem* it, const kvoRect& r) {
        // With partial, a row whose bottom line still shows is accepted; without it the row must
        // start inside the client area.
        if ((partial ? r.bottom : r.top) < client.top) return short(1);
        found = it;
        return short(0);
    });
    return found;
}

kvoTreeItem* kvoTreeControl::GetBottomItem(short partial) {
    kvoTreeItem *found = nullptr, *before = nullptr;
    bool passed = false;
    kvoRect client;
    if (!GetClientBounds(client)) return nullptr;
    WalkRows(*this, [&](kvoTreeItem* it, const kvoRect& r) {
        if (r.bottom > client.bottom) {
            found = partial ? it : before;
            passed = true;
            return short(0);
        }
        before = it;
        return short(1);
    });
    // When the rows end before the client area does, the walk runs out without passing the edge,
    // and the last row is the answer.
    return passed ? found : before;
}

// Without partial the row must fit whole. The key handling asks this way, so a row cut off at an
// edge is scrolled fully into view.
short kvoTreeControl::ItemIsVisible(kvoTreeItem* item, short partial) {
    kvoRect row, client;
    if (!item || !GetItemBounds(item, row) || !GetClientBounds(client)) return 0;
    if (row.top >= client.top && row.bottom <= client.bottom) return 1;
    if (row.bottom < client.top || row.top > client.bottom) return 0;
    return partial ? 1 : 0;
}

short kvoTreeControl::SetTopItem(kvoTreeItem* item) {
    kvoRect row, client;
    if (!item || !GetItemBounds(item, row) || !GetClientBounds(client)) return 0;
    // The distance from the row to the client's top is added to the present scroll. With a scroll
    // of 34 and the row at 51 in a client starting at 0, the new scroll is 85.
    SetVScroll(static_cast<short>(m_vScroll + row.top - client.top));
    return 1;
}

short kvoTreeControl::SetBottomItem(kvoTreeItem* item) {
    kvoRect row, client;
    if (!item || !GetItemBounds(item, row) || !GetClientBounds(client)) return 0;
    // The row's last line comes to the client's last line, so that the row shows whole.
    SetVScroll(static_cast<short>(m_vScroll + row.bottom - client.bottom));
    return 1;
}

short kvoTreeControl::SetCurSelect(kvoTreeItem* item, bool clearOthers) {
    if (!item) return 0;
    // The rectangle is invalid on purpose, with right below left, which makes _SelectThisItem look
    // up the row itself.
    return _SelectThisItem(item, clearOthers, kvoRect(0, 0, -1, -1), 1);
}

short kvoTreeControl::_SelectThisItem(kvoTreeItem* item, bool clearOthers, kvoRect rect,
                                      short notify) {
    if (!item) return 0;
    if (!rect.IsValid()) GetItemBounds(item, rect);
    // An answer of 0 means that the item has no row or is selected already. _OnMouseBtn builds on
    // the second case: a press on the selected row starts the rename.
    if (!rect.IsValid() || item->IsSelected()) return 0;
    // The edit must end before the selection moves, because _ipeSetText gives the typed text to
    // whichever item is selected at that moment.
    EndInPlaceEdit(1);
    if (clearOthers) {
        kvoList cleared;
        m_data.ClrSelect(&cleared, 0);
        for (long i = 0; i < cleared.Qty(); ++i) {
            kvoRect r;
            if (!GetItemBounds(static_cast<kvoTreeItem*>(cleared.Data(i)), r)) break;
            InvalidateRect(Grown(r), 0);
        }
    }
    item->SetSelected(1);
    if (notify && m_dialog) {
        kvoEventTreeSelChange e(item, this);
        e.m_fromSysObj = m_sysObj;
        m_dialog->DispatchEvent(m_id, e);
    }
    // After the event the rectangle is used but not the item, since a handler may have reset the
    // tree and deleted it.
    InvalidateRect(Grown(rect), 0);
    return 1;
}

short kvoTreeControl::_HandleNotifyFlags(kvoTreeItem*& item, kvoTreeNotifyFlags& flags,
                                         const kvoRect& row) {
    const unsigned f = flags.m_bits;
    // The scroll bars come first, because the walk below takes its row width from the layout that
    // this call renews.
    if (f & kvoTreeShapeChanged) UpdateScrollBars(1);
    if (f & kvoTreeRepaintMarked) {
        std::vector<std::pair<kvoTreeItem*, kvoRect>> marked;
        WalkRows(*this, [&](kvoTreeItem* it, const kvoRect& r) {
            // Asks for the item's own bit, not an inherited one, so a level's style cannot mark
            // all its rows. Marked items in closed branches are not met and keep their mark.
            if (it->QryStyle(kvoTreeRepaintMark, 1)) marked.emplace_back(it, r);
            return short(1);
        });
        for (auto& [it, r] : marked) {
            InvalidateRect(r, 1);
            it->ClrStyle(kvoTreeRepaintMark);
        }
    }
    if (f & kvoTreeRepaintRow) InvalidateRect(Grown(row), 1);
    if (f & kvoTreeRepaintAll) InvalidateRect(1);
    if ((f & kvoTreeDeleteItem) && item) {
        // Deletion comes last, after the other flags have been served. The item is taken out of
        // its level first, since its destructor does not do that, and the caller's pointer is set
        // to null through the reference.
        if (Remove(item)) {
            delete item;
            item = nullptr;
        }
        InvalidateRect(1);
        UpdateScrollBars(1);
    }
    return (f & (kvoTreeShapeChanged | kvoTreeRepaintMarked | kvoTreeRepaintRow |
                 kvoTreeRepaintAll | kvoTreeDeleteItem))
               ? 1
               : 0;
}

void kvoTreeControl::_CalcItemZoneRects(const kvoTreeItem& item, const kvoRect& row,
                                        Zones& z) const {
    const short d = item.GetDepth(), w = item.QryDecorationWd(), i = item.QryIconWd();
    auto span = [&](int from, int to) {
        return kvoRect(static_cast<short>(from), row.top, static_cast<short>(to), row.bottom);
    };
    // Zones follow each other with inclusive edges. With row 0 to 299, margins 20 and 10, depth 2,
    // cells of 16 and an icon of 18: margin 0 to 19, ancestors 20 to 51, expander 52 to 67, icon
    // 68 to 85, label 86 to 289. A zone of width 0 ends before it starts, as the ancestors do at
    // depth 0, and so counts as invalid.
    z.lMargin = span(row.left, row.left + m_lMargin - 1);
    z.ancestors = span(row.left + m_lMargin, row.left + m_lMargin + d * w - 1);
    z.expander = span(z.ancestors.right + 1, z.ancestors.right + w);
    z.icon = span(z.expander.right + 1, z.expander.right + i);
    z.rMargin = span(row.right - m_rMargin + 1, row.right);
    z.label = span(z.icon.right + 1, z.rMargin.left - 1);
}

namespace {
// The zone holding the point, tested as a press tests them; label last.
unsigned ZoneOf(const kvoTreeControl::Zones& z, const kvoPoint& p, kvoRect& zone,
                bool labelByDefault) {
    const std::pair<unsigned, const kvoRect*> order[] = {{kvoTreeZoneLMargin, &z.lMargin},
                                                         {kvoTreeZoneAncestors, &z.ancestors},
                                                         {kvoTreeZoneExpander, &z.expander},
                                                         {kvoTreeZoneRMargin, &z.rMargin},
                                                         {kvoTreeZoneIcon, &z.icon}};
    // The right margin is tried before the icon, so it wins where a narrow row makes the two
    // overlap. Zones without width are skipped.
    for (const auto& [bit, r] : order)
        if (r->IsValid() && r->Contains(p)) {
            zone = *r;
            return bit;
        }
    // A press passes labelByDefault, so a point in no other zone acts on the label. The tip lookup
    // does not, and gets 0 there.
    if (labelByDefault || (z.label.IsValid() && z.label.Contains(p))) {
        zone = z.label;
        return kvoTreeZoneLabel;
    }
    zone = kvoRect(0, 0, -1, -1);
    return 0;
}
} // namespace

short kvoTreeControl::_OnPaint(kvoDialog*, kvoEventOwnerDraw& event) {
    // The background colour is global to the drawing layer, so the previous one is kept and put
    // back at the end.
    const RGB8 previous = G2D_SetGlobalBGColor(m_bg);
    kvoRect client;
    GetClientBounds(client);
    if (event.m_erase) {
        G2D_setRGBcolor(m_bg);
        G2D_rect(2, client.left, client.top, static_cast<short>(client.right + 1),
                 static_cast<short>(client.bottom + 1), 1);
    }
    WalkRows(*this, [&](kvoTreeItem* item, const kvoRect& r) {
        // Rows above the client area are walked but not painted, because their heights are needed
        // to place the rest. The first row below it ends the walk.
        if (r.bottom < client.top) return short(1);
        if (r.top > client.bottom) return short(0);
        item->OnDraw(m_lMargin, m_rMargin, r.left, r.top, r.right, r.bottom);
        return short(1);
    });
    G2D_SetGlobalBGColor(previous);
    event.SetHandled();
    return 1;
}

short kvoTreeControl::_OnMouseMove(kvoDialog*, kvoEvent& event) {
    // Mouse moves that do not ask for a cursor are left unhandled, as are those whose point
    // ScreenToClient rejects.
    if (!(event.m_metaFlags & kvoEvtSetCursor)) return 0;
    kvoPoint p = event.m_pos;
    if (!ScreenToClient(p)) return 0;
    SYS_SetCursor(0);
    event.SetHandled();
    return 1;
}

short kvoTreeControl::_OnMouseBtn(kvoDialog*, kvoEvent& event) {
    kvoRect row;
    kvoTreeItem* item = GetItemFromPoint(event.m_pos, &row, 1);
    const unsigned m = event.m_metaFlags;
    // This stands before the test for a hit row, so a press on the empty area below the rows ends
    // a running edit too.
    if (m & (kvoEvtLeftDown | kvoEvtRightDown)) EndInPlaceEdit(1);
    kvoPoint p = event.m_pos;
    if (!item || !ScreenToClient(p)) return 0;
    Zones z;
    _CalcItemZoneRects(*item, row, z);
    kvoRect zone;
    kvoTreeNotifyFlags flags(ZoneOf(z, p, zone, true));
    const bool inExpander = (flags.m_bits & kvoTreeZoneExpander) != 0;

    const unsigned long resets = m_resets;
    // The item's handlers can reset the tree, which deletes the item this method still points to.
    // A changed counter means that the pointer is dead, and the press then ends as handled. Keep
    // this check between a call that may reset the tree and the next use of item.
    auto rebuilt = [&] {
        if (m_resets == resets) return false;
        event.SetHandled();
        return true;
    };
    if (m & 0x400) {
        if (item->OnDblClick(flags, p, zone)) {
            if (rebuilt()) return 1;
            _HandleNotifyFlags(item, flags, row);
            return 0;
        }
        if (!inExpander) return 0;
        if (item->HasChildren()) {
            short changed = 0;
            // Passes the item's present state on to all levels below it instead of toggling it.
            // The first press of a double click has normally toggled the item already, so the
            // double click extends that press to the whole branch.
            item->OpenSubTree(item->IsOpen(), 1, &changed);
            if (changed) {
                flags.m_bits |= kvoTreeShapeChanged;
                _HandleNotifyFlags(item, flags, row);
                InvalidateRect(1);
            }
        }
        event.SetHandled();
        return 1;
    }
    if ((m & 0x800) || ((m & kvoEvtLeftDown) && (m & kvoEvtRightDown))) return 0;

    if (m & kvoEvtLeftDown) {
        item->OnLMouseBtn(flags, p, event.ShiftDown(), event.CtrlDown(), zone);
        const bool leafRoot =
            !item->HasChildren() && !item->GetParentItem() && item->QryStyle(kvoTreeNoLeafExpander);
        // A childless root item whose style hides the leaf expander has nothing to toggle, so the
        // press goes on to selection.
        if (!leafRoot && inExpander) {
            item->OpenSubTree(item->IsOpen() ? 0 : 1, 0);
            InvalidateRect(1);
            flags.m_bits |= kvoTreeShapeChanged;
            event.SetHandled();
        }
        // A press that opened or closed the item does not select it as well.
        if (!(flags.m_bits & kvoTreeShapeChanged) && item->QrySelect(flags, p, zone)) {
            // A refusal can mean that the row was selected already, which makes this press a
            // request to rename. The tree is checked for a reset before the item is asked, because
            // ending a running edit may have changed it.
            if (_SelectThisItem(item, true, row, 1))
                event.SetHandled();
            else if (rebuilt())
                return 1;
            else if (item->QryAllowEdit(zone))
                BeginInPlaceEdit(1);
        }
        if (rebuilt()) return 1;
        _HandleNotifyFlags(item, flags, row);
        return 1;
    }
    if (m & kvoEvtRightDown) {
        item->OnRMouseBtn(flags, p, event.ShiftDown(), event.CtrlDown(), zone);
        if (inExpander) {
            if (item->HasChildren()) {
                kvoPopupMenu menu(100);
                const unsigned ids[] = {kStr4057_Open,
                                        kStr4058_Close,
                                        kStr4059_OpenAllBelow,
                                        kStr4060_CloseAllBelow,
                                        0,
                                        kStr5196_OpenEverything,
                                        kStr5197_CloseEverything};
                // Menu ids are the index plus one and the separator uses one up, so the entries
                // are 1 to 4, 6 and 7. The cases below depend on this order.
                for (unsigned n = 0; n < 7; ++n) {
                    if (!ids[n]) {
                        menu.AddSeparator(0);
                        continue;
                    }
                    menu.AddItem(n + 1, SS_Text(ids[n]).c_str());
                }
                menu.EnableItem(1, !item->IsOpen());
                menu.EnableItem(2, item->IsOpen());
                const int chosen = menu.Manage(m_dialog, event.m_pos.x, event.m_pos.y, 0, nullptr);
                short changed = 0;
                switch (chosen) {
                case 1:
                case 2:
                    item->OpenSubTree(chosen == 1 ? 1 : 0, 0, &changed);
                    break;
                case 3:
                case 4:
                    item->OpenSubTree(chosen == 3 ? 1 : 0, 1, &changed);
                    break;
                case 6:
                case 7:
                    // These two entries work on the whole tree, while the others start at the item
                    // under the pointer.
                    changed = m_data.OpenSubTrees(chosen == 6 ? 1 : 0, 1);
                    break;
                default:
                    break;
                }
                if (changed) {
                    flags.m_bits |= kvoTreeShapeChanged;
                    InvalidateRect(1);
                }
            }
            event.SetHandled();
        } else if (item->QryPopup(flags, p, zone)) {
            // The row is selected before its menu opens, so the menu's commands find it as the
            // current item. The selection event may reset the tree, hence the check that follows.
            _SelectThisItem(item, true, row, 1);
            if (rebuilt()) return 1;
            item->OnPopup(flags, event.m_pos.x, event.m_pos.y);
            event.SetHandled();
        }
        if (rebuilt()) return 1;
        _HandleNotifyFlags(item, flags, row);
        return 1;
    }
    return 0;
}

// The view scrolls only when the new row does not show whole, so moving inside the visible part
// leaves it still. On the last row nothing happens.
void kvoTreeControl::DownStep(kvoTreeItem* from) {
    if (kvoTreeItem* next = GetNextItem(from)) {
        SetCurSelect(next, true);
        if (!ItemIsVisible(next, 0)) SetBottomItem(next);
    }
}

short kvoTreeControl::_OnKeyDown(kvoDialog*, kvoEvent& event) {
    kvoTreeItem* sel = GetCurSelect();
    const bool ctrl = event.CtrlDown(), shift = event.ShiftDown();
    auto reshape = [&] {
        UpdateScrollBars(1);
        InvalidateRect(1);
    };
    switch (event.m_key) {
    case '+':
    case '-':
        if (sel && sel->HasChildren()) {
            short changed = 0;
            sel->OpenSubTree(event.m_key == '+', ctrl ? 1 : 0, &changed);
            if (changed) reshape();
        }
        break;
    case 0x80:
        // Returning 0 leaves the key unhandled, so combinations with modifiers remain available to
        // others.
        if (ctrl || shift) return 0;
        // Works in two steps: an open item is closed first, and the next press moves to its
        // parent.
        if (sel && sel->HasChildren() && sel->IsOpen()) {
            sel->OpenSubTree(0, 0);
            reshape();
        } else if (sel && sel->GetParentItem()) {
            SetCurSelect(sel->GetParentItem(), true);
        }
        break;
    case 0x81:
        if (ctrl || shift) return 0;
        if (sel && sel->HasChildren()) {
            // The counterpart opens a closed item first. On an open one it moves down a row, which
            // is the item's first child.
            if (sel->IsOpen()) {
                DownStep(sel);
            } else {
                sel->OpenSubTree(1, 0);
                reshape();
            }
        }
        break;
    case 0x82:
        if (shift) return 0;
        if (!ctrl && sel)
            if (kvoTreeItem* prev = GetPrevItem(sel)) {
                SetCurSelect(prev, true);
                if (!ItemIsVisible(prev, 0)) SetTopItem(prev);
            }
        break;
    case 0x83:
        if (shift) return 0;
        if (!ctrl && sel) DownStep(sel);
        break;
    case 0x84:
        if (ctrl || shift) return 0;
        // Pages up: the selected row goes to the bottom edge, and the row now at the top becomes
        // selected. The old row stays in view as a point of reference. When it is at the bottom
        // already there is no scrolling, just the move to the top row.
        if (sel && sel != GetBottomItem(0)) SetBottomItem(sel);
        if (kvoTreeItem* top = GetTopItem(0)) SetCurSelect(top, true);
        break;
    case 0x85:
        if (ctrl || shift) return 0;
        // Pages down in the same way, with the selected row going to the top edge first.
        if (sel && sel != GetTopItem(0)) SetTopItem(sel);
        if (kvoTreeItem* bottom = GetBottomItem(0)) SetCurSelect(bottom, true);
        break;
    case 0x87:
        if (ctrl || shift) return 0;
        if (kvoTreeItem* first = GetNthItem(0))
            if (SetCurSelect(first, true) && !ItemIsVisible(first, 0)) SetTopItem(first);
        break;
    case 0x88:
        if (ctrl || shift) return 0;
        // No tree has this many rows, so GetNthItem runs to the end and gives the last one.
        if (kvoTreeItem* last = GetNthItem(0xFFFFFFFFu))
            if (SetCurSelect(last, true) && !ItemIsVisible(last, 0)) SetBottomItem(last);
        break;
    default:
        return 0;
    }
    event.SetHandled();
    return 1;
}

short kvoTreeControl::_OnMouseWheel(kvoDialog*, kvoEvent& event) {
    if (event.m_metaFlags & kvoEvtWheelUp) {
        // Makes the row before the bottom one the new bottom, so one wheel event moves the view by
        // one row, whatever the row heights. The selection stays where it is. At the first row, or
        // in an empty tree, the lookup gives null and nothing moves.
        if (kvoTreeItem* prev = GetPrevItem(GetBottomItem(0))) SetBottomItem(prev);
    } else if (event.m_metaFlags & kvoEvtWheelDown) {
        if (kvoTreeItem* next = GetNextItem(GetTopItem(0))) SetTopItem(next);
    } else {
        return 0;
    }
    event.SetHandled();
    return 1;
}

const char* kvoTreeControl::_GetToolTipTxt(short x, short y) {
    kvoRect row;
    kvoTreeItem* item = GetItemFromPoint(kvoPoint(x, y), &row, 1);
    // The id is set before the first return, so moving to another item or off the rows changes it
    // even when no text follows.
    SetToolTipId(item ? item->GetToolTipSerial() : 0);
    if (!item) {
        SetToolTipTxt(nullptr, 0);
        return nullptr;
    }
    kvoPoint p(x, y);
    if (!ScreenToClient(p)) return "!ScreenToClient(ClientPt)";
    Zones z;
    _CalcItemZoneRects(*item, row, z);
    kvoRect zone;
    kvoTreeNotifyFlags flags(ZoneOf(z, p, zone, false));
    // A text supplied by the item takes precedence over the hints built below.
    if (const char* own = item->GetToolTipTxt(flags, zone, p)) return own;
    char buffer[128] = {};
    auto cat = [&](const std::string& s) {
        // Appends no more than the buffer still holds, keeping one byte for the terminator, so a
        // long translated text is cut short.
        std::strncat(buffer, s.c_str(), sizeof buffer - std::strlen(buffer) - 1);
    };
    auto noTip = [&]() -> const char* {
        SetToolTipTxt(nullptr, 0);
        SetToolTipId(item->GetToolTipSerial());
        return nullptr;
    };
    if (flags.m_bits & kvoTreeZoneExpander) {
        if (!item->HasChildren()) return noTip();
        cat(SS_Text(item->IsOpen() ? kStr3220_ClickToClose : kStr3221_ClickToOpen));
        cat(" / ");
        cat(SS_Text(kStr3219_RightClickForMore));
    } else if (flags.m_bits & kvoTreeZoneLabel) {
        // The rename hint appears on a selected item only, because that is where a further press
        // starts the edit. The separator follows only when there is a hint before it.
        if (item->IsSelected()) cat(SS_Text(kStr3218_ClickAgainToRename));
        if (*buffer) cat(" / ");
        cat(SS_Text(kStr3219_RightClickForMore));
    } else {
        return noTip();
    }
    SetToolTipTxt(buffer, 0);
    SetToolTipId(item->GetToolTipSerial());
    // The text is returned from the control, not from buffer, which ceases to exist when this
    // method returns.
    return GetToolTipTxtPtr();
}

short kvoTreeControl::_ipeGetBounds(kvoRect& rect) {
    kvoTreeItem* sel = GetCurSelect();
    kvoRect row, client;
    if (!sel || !GetItemBounds(sel, row) || !GetClientBounds(client)) return 0;
    Zones z;
    _CalcItemZoneRects(*sel, row, z);
    // The edit field is the label zone drawn in by 5 on each side and kept inside the client area.
    // A label zone of 86 to 289 in a client ending at 199 gives 91 to 198. The answer is 0 when
    // nothing is left of the rectangle.
    rect = z.label;
    rect.left = static_cast<short>(rect.left + 5);
    rect.top = static_cast<short>(rect.top + 5);
    rect.right = static_cast<short>(std::min<int>(rect.right - 5, client.right - 1));
    rect.bottom = static_cast<short>(rect.bottom - 5);
    return rect.IsValid() ? 1 : 0;
}

short kvoTreeControl::_ipeGetMaxText() {
    kvoTreeItem* sel = GetCurSelect();
    return sel ? sel->QryMaxLabel() : 0;
}

char* kvoTreeControl::_ipeGetText(char* buffer, short size) {
    kvoTreeItem* sel = GetCurSelect();
    if (!sel) return nullptr;
    // Without a buffer this is the item's own text, handed out without const for the sake of the
    // return type, so the caller must not write to it.
    const char* label = sel->GetLabel(buffer, static_cast<unsigned>(size > 0 ? size : 0));
    sel->NotifyEditBegin(label);
    return buffer ? buffer : const_cast<char*>(label ? label : "");
}

void kvoTreeControl::_NotifyEditBegin() {
    if (kvoTreeItem* sel = GetCurSelect()) sel->NotifyEditBegin(sel->GetLabel());
}

// The text goes to the item selected now, not to one remembered from the start of the edit.
// Without a visible selection the answer is 0 and the text is dropped.
short kvoTreeControl::_ipeSetText(char* text) {
    kvoTreeItem* sel = GetCurSelect();
    return sel && sel->DoEditApply(text) ? 1 : 0;
}
