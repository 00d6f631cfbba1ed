/*
 * Builds a hierarchy from two alternating kinds of node: a level is a list of items, and an item
 * may hold one further level as its sub-tree. Back pointers run the other way, from an item to its
 * level and from a level to its parent item, which is how code climbs to the root. Public calls on
 * an item often just forward to an underscore-named virtual hook, so subclasses change behaviour
 * there. The control embeds the root level by value and looks items up by their data pointer.
 * Hooks take a flags object by reference, which has room for both press zones and requests.
 */
#pragma once
// Trees: levels of items with labels, pictures, styles and sub-trees, items with check boxes,
// the tree view control that lays out, paints, hit-tests, selects, expands and renames them.

#include "foundation/base/kvolist.h"
#include "interaction/ui/OwnerDrawCC.h"

class kvoTreeItem;
class kvoTreeControl;

// Style bits of items and levels.
enum : unsigned {
    // Each style is a single bit, so several fit in one m_style word and can be set or cleared
    // without touching the others.
    kvoTreeOwnStyle = 0x0001,
    kvoTreeNoLeafExpander = 0x0002,
    kvoTreeBold = 0x0004,
    kvoTreeItalic = 0x0008,
    kvoTreeWideHighlight = 0x0010,
    kvoTreeRepaintMark = 0x0020,
    kvoTreeConnector = 0x0040,
    kvoTreeNoLineWhenOpen = 0x8000,
};

// Requests the item hooks return, and the zone of a press.
enum : unsigned {
    // Requests sit in the low byte and zones start at 0x02000000, so one word can carry both:
    // 0x08000002 is a press on the expander together with a request to repaint the row. A new
    // value must stay clear of both groups.
    kvoTreeRepaintRow = 0x00000002,
    kvoTreeRepaintAll = 0x00000004,
    kvoTreeRepaintMarked = 0x00000008,
    kvoTreeDeleteItem = 0x00000010,
    kvoTreeShapeChanged = 0x00000040,
    kvoTreeZoneLMargin = 0x02000000,
    kvoTreeZoneAncestors = 0x04000000,
    kvoTreeZoneExpander = 0x08000000,
    kvoTreeZoneIcon = 0x10000000,
    kvoTreeZoneLabel = 0x20000000,
    kvoTreeZoneRMargin = 0x40000000,
};

class kvoTreeNotifyFlags {
public:
    // Explicit, so a bare number is not silently taken as a flags object. The hooks take a
    // non-const reference, so callers need a named object, which they can read again after the
    // call.
    explicit kvoTreeNotifyFlags(unsigned bits = 0) : m_bits(bits) {}
    unsigned m_bits;
};

// The branch cell style the row painter hands the branch hook.
class kvoOnDrawStyle {
public:
    explicit kvoOnDrawStyle(unsigned bits = 0) : m_bits(bits) {}
    unsigned m_bits;
};

// One level of the hierarchy; owns its items.
class kvoTree : public kvoList {
public:
    kvoTree(long openedId = 0, long closedId = 0) : m_defOpened(openedId), m_defClosed(closedId) {}
    ~kvoTree() override;
    // A level owns its items, so a copied list would leave two owners for the same pointers.
    kvoTree(const kvoTree&) = delete;
    kvoTree& operator=(const kvoTree&) = delete;

    // Sets the parent and the default images after construction. Items already in the list and the
    // style bits stay as they are.
    void _kvoTree(kvoTreeItem* parent, long openedId, long closedId) {
        m_parent = parent;
        m_defOpened = openedId;
        m_defClosed = closedId;
    }
    kvoTreeItem* Add(kvoTreeItem* item, short deleteOnFailure);
    short Remove(kvoTreeItem* item);
    // The cast is unchecked, so only kvoTreeItem pointers may go into the underlying list.
    kvoTreeItem* Data(long index) const { return static_cast<kvoTreeItem*>(kvoList::Data(index)); }
    short FindIndex(const kvoTreeItem* item, long& index) const { return Find(item, &index); }
    short MoveItemUp(const kvoTreeItem* item, short, short);
    short MoveItemDown(const kvoTreeItem* item, short, short);
    void Reset();
    long Qty(short visibleOnly) const;
    short OpenSubTrees(short open, short recursive);
    short ClrSelect(kvoList* cleared, short stopAtFirst);
    short Iterate(kvoIter& iter, void* data, short descend, short all);
    short _Iterate(kvoIter& iter, void* data, short descend, short all);
    kvoTreeItem* FindItem(const void* data, short descend, short all, short fromRoot);
    kvoTree* GetRootTree();
    kvoTreeItem* ParentItem() const { return m_parent; }
    void SetParentItem(kvoTreeItem* parent) { m_parent = parent; }
    // Bits add up and are not replaced: setting 0x0004 and then 0x0008 gives 0x000C, and clearing
    // 0x0004 leaves 0x0008. To switch from one style to another, clear the old one as well.
    void SetStyle(unsigned bits) { m_style |= bits; }
    void ClrStyle(unsigned bits) { m_style &= ~bits; }
    short QryStyle(unsigned bits, short local) const;
    long GetDefOpenedImgId() const { return m_defOpened; }
    long GetDefClosedImgId() const { return m_defClosed; }
    // Returns the previous id so that a caller can put it back later.
    long SetDefOpenedImgId(long id) {
        const long old = m_defOpened;
        m_defOpened = id;
        return old;
    }
    long SetDefClosedImgId(long id) {
        const long old = m_defClosed;
        m_defClosed = id;
        return old;
    }
    void SetLabelFGColor(const RGB8& colour, short recursive);
    // Going through unsigned char keeps high components positive: where char is signed, the byte
    // 0xFF arrives as -1 and becomes 255 here.
    void SetLabelFGColor(char r, char g, char b, short recursive) {
        SetLabelFGColor(RGB8(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                             static_cast<unsigned char>(b)),
                        recursive);
    }
    virtual void _ReloadTree() {}

private:
    long m_defOpened;
    long m_defClosed;
    // Null marks a level with no item above it, so its items report no parent.
    kvoTreeItem* m_parent = nullptr;
    unsigned m_style = 0;
};

// The root level of a tree control.
class kvoTreeCtrlData : public kvoTree {
public:
    kvoTreeCtrlData(kvoTreeControl* owner, long openedId, long closedId)
        : kvoTree(openedId, closedId), m_owner(owner) {}
    ~kvoTreeCtrlData() override = default;
    kvoTreeControl* DataOwner() const { return m_owner; }

private:
    // Plain back pointer. The control holds its root level as a member, so the level does not
    // outlive the control that contains it.
    kvoTreeControl* m_owner;
};

class kvoTreeItem {
public:
    kvoTreeItem(const char* label, const void* data, long openedId = 0, long closedId = 0);
    virtual ~kvoTreeItem();
    // An item holds raw pointers to its label, prefix, suffix, tip text and sub-tree, and a
    // member-by-member copy would share them all.
    kvoTreeItem(const kvoTreeItem&) = delete;
    kvoTreeItem& operator=(const kvoTreeItem&) = delete;

    // Data and text.
    const void* GetItemData() const { return m_data; }
    // Swaps the pointer only and frees nothing; the old one is returned so the caller can dispose
    // of it. This pointer is also what the control's lookups by data search for, so changing it
    // changes how the item is found.
    const void* SetItemData(const void* data) {
        const void* old = m_data;
        m_data = data;
        return old;
    }
    short SetLabel(const char* label) { return _SetLabel(label); }
    const char* GetLabel(char* buffer = nullptr, unsigned size = 0) const;
    void SetLabelPrefix(const char* text);
    void SetLabelSuffix(const char* text);
    const char* GetLabelPrefix() const { return m_prefix; }
    const char* GetLabelSuffix() const { return m_suffix; }
    void SetToolTipTxt(const char* text, unsigned id);
    unsigned GetToolTipSerial() const { return m_serial; }

    // Appearance.
    void SetStyle(unsigned bits) { m_style |= bits; }
    void ClrStyle(unsigned bits) { m_style &= ~bits; }
    short QryStyle(unsigned bits, short local = 0) const;
    void SetDrawOption(short option) { m_drawOption = option; }
    short GetDrawOption() const { return m_drawOption; }
    void SetOpenedImgId(long id) { m_openedId = id; }
    void SetClosedImgId(long id) { m_closedId = id; }
    long GetOpenedImgId(short inherit) const;
    long GetClosedImgId(short inherit) const;
    RGB8 SetLabelFGColor(const RGB8& colour, short recursive);
    RGB8 SetLabelFGColor(char r, char g, char b, short recursive) {
        return SetLabelFGColor(RGB8(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                    static_cast<unsigned char>(b)),
                               recursive);
    }
    const RGB8& GetLabelFGColor() const { return m_labelColour; }
    // Writes m_lastLabelColour and leaves m_labelColour alone, so the normal label colour
    // survives. The parameter is a non-const reference, so a temporary colour cannot be passed.
    void SetDimLayerColor(RGB8& colour) { m_lastLabelColour = colour; }
    const RGB8& GetDimLayerColor() const { return m_lastLabelColour; }
    void SetBGColor(RGB8&) {}

    // Geometry.
    short QryItemHeight() const { return _QryItemHeight(); }
    short QryDecorationWd() const { return _QryDecorationWd(); }
    short QryIconWd() const { return _QryIconWd(); }
    short QryMinLabelWd() const { return _QryMinLabelWd(); }

    // Hierarchy.
    kvoTree* GetTree() const { return m_tree; }
    void SetTree(kvoTree* tree) { m_tree = tree; }
    // Null has two meanings: the item is in no level, or it is in a level that has no parent item.
    // Check GetTree to tell them apart.
    kvoTreeItem* GetParentItem() const { return m_tree ? m_tree->ParentItem() : nullptr; }
    kvoTreeItem* GetPrevSibling() const;
    kvoTreeItem* GetNextSibling() const;
    // For an item in no level this returns 0 and leaves index unwritten, so test the result before
    // using index.
    short FindIndex(long& index) const { return m_tree ? m_tree->FindIndex(this, index) : 0; }
    kvoTree* GetRootTree() const { return m_tree ? m_tree->GetRootTree() : nullptr; }
    short GetDepth() const;
    kvoTree* GetSubTree(short& open) const;
    // Gives the level whether it is open or closed, without reporting the open state.
    kvoTree* SubTreeObject() const { return m_subTree; }
    long SubTreeQty() const { return m_subTree ? m_subTree->Qty(0) : 0; }
    // An allocated but empty sub-tree counts as no children, so a non-null SubTreeObject does not
    // by itself mean there is something to expand.
    bool HasChildren() const { return m_subTree && m_subTree->Qty(0) > 0; }
    // The bare flag. It says nothing about whether a sub-tree exists, so combine it with
    // HasChildren where that matters.
    short IsOpen() const { return m_open; }
    void SetSubTree(kvoTree* tree, short open);
    kvoTreeItem* AddToSubTree(kvoTreeItem* child, short deleteOnFailure);
    short OpenSubTree(short open, short recursive, short* changed = nullptr);

    // Selection and events.
    short IsSelected() const { return m_selected; }
    short SetSelected(short on);
    // Writes the flag and nothing else: no hook runs and no repaint is requested, so the caller
    // has to take care of both.
    void MarkSelected(short on) { m_selected = on; }
    short OnSelect(kvoTreeNotifyFlags& flags, short left, short top, short right, short bottom,
                   short x, short y);
    short OnKeyDown(kvoTreeNotifyFlags& flags, char key, short recursive);
    short OnDblClick(kvoTreeNotifyFlags& flags, kvoPoint& point, kvoRect& zone);
    short OnPopup(kvoTreeNotifyFlags& flags, short x, short y) { return _OnPopup(flags, x, y); }
    // The hook returns nothing, so the result is 1 whatever the subclass does.
    short OnSelectChange() {
        _OnSelectChange();
        return 1;
    }
    short OnRMouseBtn(kvoTreeNotifyFlags& f, kvoPoint& p, short shift, short control, kvoRect& z) {
        return _OnRMouseBtn(f, p, shift, control, z);
    }
    short OnLMouseBtn(kvoTreeNotifyFlags& f, kvoPoint& p, short shift, short control, kvoRect& z) {
        return _OnLMouseBtn(f, p, shift, control, z);
    }
    short QrySelect(kvoTreeNotifyFlags& f, kvoPoint& p, kvoRect& z) { return _QrySelect(f, p, z); }
    short QryPopup(kvoTreeNotifyFlags& f, kvoPoint& p, kvoRect& z) { return _QryPopup(f, p, z); }
    const char* GetToolTipTxt(kvoTreeNotifyFlags& f, kvoRect& z, kvoPoint& p) {
        return _GetToolTipTxt(f, z, p);
    }
    short QryAllowEdit(kvoRect& zone) const { return _QryAllowEdit(zone); }
    short QryMaxLabel() const { return _QryMaxLabel(); }
    void NotifyEditBegin(const char* label) { _NotifyEditBegin(label); }
    void NotifyEditChange(const char* text) { _NotifyEditChange(text); }
    short DoEditApply(const char* text) { return _DoEditApply(text); }
    void NotifyEditEnd(const char* text) { _NotifyEditEnd(text); }
    void ReloadTree() { _ReloadTree(); }

    // Walking and finding.
    short Iterate(kvoIter& iter, void* data, short includeSelf, short all);
    // The search starts from the level holding this item, not from its sub-tree. An item in no
    // level finds nothing.
    kvoTreeItem* FindItem(const void* data, short descend, short all, short fromRoot) {
        return m_tree ? m_tree->FindItem(data, descend, all, fromRoot) : nullptr;
    }

    // Painting.
    short OnDraw(short leftMargin, short rightMargin, short left, short top, short right,
                 short bottom);
    short DrawLabel(short left, short top, short right, short bottom, short, const char* text);
    int BranchX() const { return m_branchX; }
    int BranchY() const { return m_branchY; }

    // The hooks, with their defaults.
    virtual short _OnDblClick(kvoTreeNotifyFlags&, kvoPoint&, kvoRect&) { return 0; }
    virtual short _OnSelect(kvoTreeNotifyFlags&, short, short, short, short, short, short) {
        return 0;
    }
    virtual short _OnPopup(kvoTreeNotifyFlags&, short, short) { return 0; }
    virtual short _OnDrawBranch(short phase, const kvoRect& cell, const kvoOnDrawStyle& style);
    virtual short _OnDrawRow(short, const kvoRect&) const { return 1; }
    virtual short _OnDrawLMargin(short, const kvoRect&) const { return 2; }
    virtual short _OnDrawIcon(short phase, const kvoRect& cell) const;
    virtual short _OnDrawLabel(short phase, const kvoRect& zone);
    virtual short _OnDrawRMargin(short, const kvoRect&) const { return 1; }
    virtual short _OnKeyDown(kvoTreeNotifyFlags&, char, short) { return 0; }
    virtual void _ReloadTree();
    // Row height and icon width both default to 22, so the icon is as wide as the row is high
    // unless a subclass overrides one of them.
    virtual short _QryItemHeight() const { return 22; }
    virtual short _QryDecorationWd() const { return 22; }
    virtual short _QryIconWd() const { return 22; }
    virtual short _QryMinLabelWd() const;
    // Decides by the zone bits alone and ignores the point and the rectangle. A label press
    // (0x20000000) gives 1, while an expander press (0x08000000) gives 0, so expanding an item
    // does not select it by default.
    virtual short _QrySelect(kvoTreeNotifyFlags& flags, kvoPoint&, kvoRect&) {
        return (flags.m_bits & (kvoTreeZoneIcon | kvoTreeZoneLabel)) ? 1 : 0;
    }
    // Works by geometry, not by zone bits, so the point and the rectangle must be in the same
    // coordinates.
    virtual short _QryPopup(kvoTreeNotifyFlags&, kvoPoint& point, kvoRect& zone) {
        return zone.Contains(point) ? 1 : 0;
    }
    virtual void _OnSelectChange() {}
    virtual short _OnRMouseBtn(kvoTreeNotifyFlags&, kvoPoint&, short, short, kvoRect&) { return 0; }
    virtual short _OnLMouseBtn(kvoTreeNotifyFlags&, kvoPoint&, short, short, kvoRect&) { return 0; }
    virtual short _SetLabel(const char* label);
    virtual const char* _GetLabel() const { return nullptr; }
    // Hands out the item's own buffer, or null when there is no tip; the caller must not free it.
    virtual const char* _GetToolTipTxt(kvoTreeNotifyFlags&, kvoRect&, kvoPoint&) {
        return m_tipText;
    }
    // Renaming is off by default. A subclass that wants it has to return non-zero here.
    virtual short _QryAllowEdit(kvoRect&) const { return 0; }
    virtual short _QryMaxLabel() const { return 0; }
    virtual void _NotifyEditBegin(const char*) {}
    virtual void _NotifyEditChange(const char*) {}
    virtual short _DoEditApply(const char* text);
    virtual void _NotifyEditEnd(const char*) {}
    // The returned item may differ from the one passed in, which lets a subclass substitute its
    // own; the default returns the child unchanged.
    virtual kvoTreeItem* _AddToSubTree(kvoTreeItem* child) { return child; }

protected:
    // Paints one cell through the two-phase hook protocol; 0 when the cell was skipped.
    template <class Hook, class Default>
    short PaintCell(const kvoRect& cell, Hook hook, Default fallback);

    // Back pointer to the level that lists this item; null while it is in none, which is why the
    // hierarchy calls above test it first.
    kvoTree* m_tree = nullptr;
    char* m_label = nullptr;
    char* m_prefix = nullptr;
    char* m_suffix = nullptr;
    short m_open = 0;
    kvoTree* m_subTree = nullptr;
    // This field, both image ids and m_serial have no initialiser here, so the constructor must
    // set them; the other fields start at null, zero or black.
    const void* m_data;
    long m_openedId;
    long m_closedId;
    RGB8 m_labelColour{0, 0, 0};
    short m_selected = 0;
    short m_drawOption = 0;
    unsigned m_style = 0;
    unsigned m_tipId = 0;
    char* m_tipText = nullptr;
    int m_branchX = 0;
    int m_branchY = 0;
    RGB8 m_lastLabelColour{0, 0, 0};
    unsigned m_serial;

private:
    // Static, so one value serves the items of all trees, not one per item. Inline lets the header
    // define it without duplicate definitions at link time.
    static inline short s_inDblClick = 0;
};

// An item with a check box whose state spreads into its sub-tree.
class kvoTreeItemChecked : public kvoTreeItem {
public:
    // Stores the state directly and does not go through _SetChecked, so construction spreads
    // nothing to other items.
    kvoTreeItemChecked(const char* label, bool checked, const void* data, long openedId = 0,
                       long closedId = 0)
        : kvoTreeItem(label, data, openedId, closedId), m_checked(checked) {}
    bool IsChecked() const { return m_checked; }
    // Passes origin as true, which names this item as the place where the change starts. Code that
    // merely passes a state along should call _SetChecked with false.
    void SetChecked(bool checked) { _SetChecked(checked, true); }
    void _SetChecked(bool checked, bool origin);
    // Whether the closed sub-tree holds a check state that differs from its parent's.
    bool IsMixed() const;
    bool IsDimmed() const;

    short _OnDrawLMargin(short phase, const kvoRect& margin) const override;
    short _OnLMouseBtn(kvoTreeNotifyFlags& flags, kvoPoint&, short, short, kvoRect&) override;

private:
    bool m_checked;
};

// Tree events: group 11; 2816 tells the dialog of a new selection.
class kvoEventTree : public kvoEvent {
public:
    kvoEventTree(short reason, kvoControl* control) : kvoEvent(reason, 11, control) {}
};
class kvoEventTreeSelChange : public kvoEventTree {
public:
    kvoEventTreeSelChange(kvoTreeItem* item, kvoControl* control)
        : kvoEventTree(2816, control), m_item(item) {}
    // Borrowed pointer: a handler must not keep it beyond the life of the item.
    kvoTreeItem* m_item;
};

class kvoTreeControl : public kvoOwnerDrawControl {
public:
    kvoTreeControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect,
                   long openedId = 0, long closedId = 0);
    ~kvoTreeControl() override;

    kvoTreeCtrlData& TreeCtrlData() { return m_data; }
    // Adds at the top level. To nest an item, call AddToSubTree on its parent.
    kvoTreeItem* Add(kvoTreeItem* item, short deleteOnFailure) {
        return m_data.Add(item, deleteOnFailure);
    }
    short Remove(kvoTreeItem* item);
    void Reset();
    void SetStyle(unsigned bits) { m_data.SetStyle(bits); }
    void ClrStyle(unsigned bits) { m_data.ClrStyle(bits); }
    short QryStyle(unsigned bits) const { return m_data.QryStyle(bits, 1); }
    // Only stores the value and returns the old one. Nothing is laid out or repainted here.
    short SetLeftMargin(short m) {
        const short old = m_lMargin;
        m_lMargin = m;
        return old;
    }
    short SetRightMargin(short m) {
        const short old = m_rMargin;
        m_rMargin = m;
        return old;
    }
    short GetLeftMargin() const { return m_lMargin; }
    short GetRightMargin() const { return m_rMargin; }

    short CalcCanvasSize(short& width, short& height, short& step);
    // Counts the emptyings of the tree: an item's hook that rebuilt the tree under the press
    // leaves the item it was called on freed.
    unsigned long ResetCount() const { return m_resets; }
    kvoTreeItem* GetCurSelect();
    kvoTreeItem* GetItemFromPoint(const kvoPoint& point, kvoRect* row, short screen);
    kvoTreeItem* GetItemFromPoint(short x, short y, kvoRect* row, short screen) {
        return GetItemFromPoint(kvoPoint(x, y), row, screen);
    }
    short GetItemBounds(kvoTreeItem* item, kvoRect& row);
    long GetItemNdx(kvoTreeItem* item);
    // Overloads choose by pointer type: a kvoTreeItem pointer, or one to a derived item, picks the
    // version above, and other data pointers land here. A pointer to a const item also lands here
    // and is then searched for as data. When nothing matches, the item version receives null; the
    // other lookups by data follow the same pattern.
    long GetItemNdx(const void* data) { return GetItemNdx(Find(data)); }
    kvoTreeItem* GetNthItem(unsigned n, unsigned* count = nullptr);
    kvoTreeItem* GetNextItem(kvoTreeItem* item);
    kvoTreeItem* GetNextItem(const void* data) { return GetNextItem(Find(data)); }
    kvoTreeItem* GetPrevItem(kvoTreeItem* item);
    kvoTreeItem* GetPrevItem(const void* data) { return GetPrevItem(Find(data)); }
    kvoTreeItem* GetTopItem(short partial);
    kvoTreeItem* GetBottomItem(short partial);
    short ItemIsVisible(kvoTreeItem* item, short partial);
    short ItemIsVisible(const void* data, short partial) {
        return ItemIsVisible(Find(data), partial);
    }
    short SetTopItem(kvoTreeItem* item);
    short SetTopItem(const void* data) { return SetTopItem(Find(data)); }
    short SetBottomItem(kvoTreeItem* item);
    short SetBottomItem(const void* data) { return SetBottomItem(Find(data)); }
    short SetCurSelect(kvoTreeItem* item, bool clearOthers);
    // Passes clearOthers as true, so the previous selection is dropped. Use the item version with
    // false to keep it.
    short SetCurSelect(const void* data) { return SetCurSelect(Find(data), true); }

    // The zones of an item's row (window coordinates), in the order of the zone bits.
    struct Zones {
        // Each rectangle pairs with one zone bit, starting at 0x02000000 and doubling: icon is
        // fourth, so its bit is 0x02000000 shifted left by three, 0x10000000. Keep both orders in
        // step when adding a zone.
        kvoRect lMargin, ancestors, expander, icon, label, rMargin;
    };
    void _CalcItemZoneRects(const kvoTreeItem& item, const kvoRect& row, Zones& zones) const;

    // Sets up the first row of a walk over the visible rows; 0 when there is no row geometry.
    short _RowOrigin(kvoRect& firstRow, kvoRect& client);

protected:
    const char* _GetToolTipTxt(short x, short y) override;
    short _OnPaint(kvoDialog*, kvoEventOwnerDraw& event) override;
    short _OnMouseMove(kvoDialog*, kvoEvent& event) override;
    short _OnMouseBtn(kvoDialog*, kvoEvent& event) override;
    short _OnKeyDown(kvoDialog*, kvoEvent& event) override;
    short _OnMouseWheel(kvoDialog*, kvoEvent& event) override;
    short _ipeGetBounds(kvoRect& rect) override;
    short _ipeGetMaxText() override;
    char* _ipeGetText(char* buffer, short size) override;
    void _NotifyEditBegin() override;
    short _ipeSetText(char* text) override;
    void _NotifyEditEnd() override {}
    short _QryCanvasInfo(kvoODCanvasInfo& info) override;

    short _SelectThisItem(kvoTreeItem* item, bool clearOthers, kvoRect rect, short notify);
    // Takes the caller's pointer by reference and may change it. One of the requests deletes the
    // item, so test the pointer again after the call before using it.
    short _HandleNotifyFlags(kvoTreeItem*& item, kvoTreeNotifyFlags& flags, const kvoRect& row);
    void DownStep(kvoTreeItem* from);

private:
    // Behind all the overloads that take a data pointer. The three ones turn on descend, all and
    // fromRoot.
    kvoTreeItem* Find(const void* data) { return m_data.FindItem(data, 1, 1, 1); }
    // Widens by one on each side: (10, 20, 50, 40) becomes (9, 19, 51, 41). The casts are needed
    // because short arithmetic yields int.
    static kvoRect Grown(const kvoRect& r) {
        return kvoRect(static_cast<short>(r.left - 1), static_cast<short>(r.top - 1),
                       static_cast<short>(r.right + 1), static_cast<short>(r.bottom + 1));
    }

    short m_lMargin = 0;
    short m_rMargin = 0;
    // Starts at -1, which cannot be mistaken for a real width, not even for an empty canvas of
    // width 0.
    short m_canvasWd = -1;
    // Read it before calling an item's hook and compare afterwards: 3 before and 4 after means the
    // tree was emptied, and the item pointer must not be used again.
    unsigned long m_resets = 0;
    // Declared last, so it is built after the fields above and destroyed before them. It goes only
    // after the body of the control's destructor has finished.
    kvoTreeCtrlData m_data;
};
