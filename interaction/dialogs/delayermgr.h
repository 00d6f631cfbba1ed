#pragma once
// The Layers page of the design explorer: the current document's layer tree with a work box and
// a visibility box left of each name, a lock box, a colour box and the entity count right of it,
// the row menus, and the New layer, New sub-layer and Delete layer buttons.

#include "interaction/dialogs/desexplorer.h"
#include "interaction/ui/ctrlbtn.h"

#include <functional>
#include <string>
#include <vector>

class LayerClass;
class kvoPopupMenu;

// The layer bit that keeps a row expanded; stored with the layer in the drawing file.
inline constexpr uint32_t LAYER_EXPANDED = 0x01000000u;

// The hit zones of one region of a row (left margin kind 7, label area 8, right margin 9);
// edges inclusive.
struct ZoneInfo {
    struct Zone {
        short left = 0, top = 0, right = -1, bottom = -1;
        bool Contains(const kvoPoint& p) const {
            return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
        }
        kvoRect Rect() const { return kvoRect(left, top, right, bottom); }
    };
    explicit ZoneInfo(const kvoRect& region);
    // 1 work box, 3 visibility box (kind 7); 2 label (8); 4 lock, 5 colour, 6 count (9); 0 none.
    short WhichZone(short kind, const kvoPoint& point) const;
    Zone zones[6];
};

// Entities per layer: own counts from one walk of the entity list, totals summed up the tree.
class DELayerCounts {
public:
    void Invalidate() { m_valid = false; }
    // Entities on the layer and below it; own gets those on the layer itself.
    long Total(unsigned short layer, long* own);

private:
    void Count();
    bool m_valid = false;
    // By layer id (ids are 16-bit).
    std::vector<long> m_own, m_total;
};

class kvoDELayerTreeItem : public kvoDETreeItem {
public:
    explicit kvoDELayerTreeItem(unsigned short layer);
    ~kvoDELayerTreeItem() override = default;
    unsigned short Layer() const {
        return static_cast<unsigned short>(reinterpret_cast<uintptr_t>(GetItemData()));
    }

    short _OnDblClick(kvoTreeNotifyFlags& flags, kvoPoint& point, kvoRect& zone) override;
    short _OnPopup(kvoTreeNotifyFlags& flags, short x, short y) override;
    short _OnDrawRow(short, const kvoRect&) const override { return 1; }
    short _OnDrawLMargin(short phase, const kvoRect& margin) const override;
    short _OnDrawRMargin(short phase, const kvoRect& margin) const override;
    short _QryItemHeight() const override { return 21; }
    short _QryDecorationWd() const override { return 21; }
    short _QryIconWd() const override { return 0; }
    short _QryMinLabelWd() const override { return 80; }
    short _QrySelect(kvoTreeNotifyFlags& flags, kvoPoint&, kvoRect&) override {
        return (flags.m_bits & kvoTreeZoneLabel) ? 1 : 0;
    }
    short _QryPopup(kvoTreeNotifyFlags& flags, kvoPoint& point, kvoRect& zone) override;
    short _OnRMouseBtn(kvoTreeNotifyFlags& flags, kvoPoint&, short, short, kvoRect&) override {
        return (flags.m_bits & kvoTreeZoneLabel) ? 1 : 0;
    }
    short _OnLMouseBtn(kvoTreeNotifyFlags& flags, kvoPoint& point, short shift, short ctrl,
                       kvoRect& zone) override;
    short _SetLabel(const char* text) override;
    const char* _GetLabel() const override;
    const char* _GetToolTipTxt(kvoTreeNotifyFlags& flags, kvoRect& zone, kvoPoint& point) override;
    short _QryAllowEdit(kvoRect&) const override { return 1; }
    short _QryMaxLabel() const override { return 256; }
    short _DoEditApply(const char* text) override;

    // The menus, by the command chosen (0 dismissed); the choosers pick for them.
    void VisibilityMenu(kvoTreeNotifyFlags& flags, short x, short y);
    void LockMenu(kvoTreeNotifyFlags& flags, short x, short y);
    void ColorMenu(kvoTreeNotifyFlags& flags, short x, short y);
    // Runs one command of a menu as if it was chosen.
    void DoVisibility(kvoTreeNotifyFlags& flags, int command);
    void DoLock(kvoTreeNotifyFlags& flags, int command);
    void DoColor(kvoTreeNotifyFlags& flags, int command);
    void DoContext(int command);
    // The menus as they would be shown.
    void BuildVisibilityMenu(kvoPopupMenu& menu) const;
    void BuildLockMenu(kvoPopupMenu& menu) const;
    void BuildColorMenu(kvoPopupMenu& menu) const;
    void BuildContextMenu(kvoPopupMenu& menu) const;

    // The entity count as the right margin shows it ("%ld%s").
    std::string CountText() const;

    static inline char TTStr[128] = {};

private:
    // Redraws the whole tree when the layer has sub-layers of any type, else only this row.
    void RedrawRowOrTree(kvoTreeNotifyFlags& flags) const;
    void ClickWork();
    void ClickVisibility(kvoTreeNotifyFlags& flags);
    void ClickLock(kvoTreeNotifyFlags& flags);
    void ClickColor(kvoTreeNotifyFlags& flags);
    bool WorkRelated() const;
    int Manage(kvoPopupMenu& menu, short x, short y) const;
};

// The tree control of the page: the entity counts are taken once per paint.
class kvoDELayerTreeControl : public kvoTreeControl {
public:
    using kvoTreeControl::kvoTreeControl;
    DELayerCounts counts;

protected:
    // Each paint also writes the rows' expanded states into their layers, so that a save
    // between two rebuilds keeps what the tree shows.
    short _OnPaint(kvoDialog* dialog, kvoEventOwnerDraw& event) override;
};

class kvoDELayerMgrCtlPgC : public kvoDesignExplCtlPg {
public:
    enum : unsigned {
        kTreeId = 0x20001,
        kNewLayerId = 0x20002,
        kNewSubLayerId = 0x20003,
        kDeleteLayerId = 0x20004,
    };

    kvoDELayerMgrCtlPgC(kvoDialog* dialog, const kvoRect& rect, unsigned userData);
    ~kvoDELayerMgrCtlPgC() override;

    short Activate(short show, short focus) override;
    short Manage() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void Resize(kvoRect const& client) override;

    kvoDELayerTreeControl* GetTreeLayers() const { return m_tree; }
    unsigned short GetDisplayRoot() const { return m_root; }
    unsigned GetDisplayTypeFilter() const { return m_filter; }
    unsigned short SetDisplayRoot(unsigned short root, short update);
    unsigned SetDisplayTypeFilter(unsigned filter, short update);
    kvoTreeItem* AddTreeItem(kvoTreeItem* row, short deleteOnFailure);
    short Update(short force);
    int PendingUpdates() const { return m_pending; }
    // The layer table the rows show (the document's, remembered at the last rebuild).
    LayerClass* Layers() const { return m_shown; }
    void Forget(LayerClass* table) {
        if (m_shown == table) m_shown = nullptr;
    }

    // Answers the page's pop-up menus instead of the user (tests): the command, 0 dismissed.
    static std::function<int(kvoPopupMenu&)>& MenuChooser();

    // Writes each row's open state into the layer it shows (bit 0x01000000).
    void SaveExpanded();

private:
    void UpdateAppendSubLayers(kvoTreeItem* row, unsigned short layer, unsigned filter);
    void OnSelChange(kvoTreeItem* row);
    void NewLayer(bool sub);

    kvoDELayerTreeControl* m_tree = nullptr;
    kvoBitmapBtnControl* m_newLayer = nullptr;
    kvoBitmapBtnControl* m_newSubLayer = nullptr;
    kvoBitmapBtnControl* m_deleteLayer = nullptr;
    unsigned m_filter = 6;
    unsigned short m_root = 0;
    int m_pending = 1;
    LayerClass* m_shown = nullptr;
    // While the rows are being made they do not show the layers' states yet.
    bool m_rebuilding = false;
};

inline kvoDELayerMgrCtlPgC* _pDELayerMgrPg = nullptr;

short DELayerMgr_UpdatePage(short force);
unsigned DELayerMgr_GetDisplayTypeFilter();
unsigned DELayerMgr_SetDisplayTypeFilter(unsigned filter, short update);
unsigned short DELayerMgr_GetDisplayRoot();
unsigned short DELayerMgr_SetDisplayRoot(unsigned short root, short update);
unsigned short DELayerMgr_FirstDisplayed(short deep, unsigned short root);
unsigned short DELayerMgr_NextDisplayed(unsigned short after, short deep, unsigned short root);
long DELayerMgr_AllDisplayed(kvoList& ids, short deep, unsigned short root);

short _NewUserLayer(kvoTreeControl* tree, unsigned short parent, kvoDELayerTreeItem* parentRow,
                    short open, unsigned short* newId);
void _DoDeleteLayer(kvoDialog* palette, kvoTreeControl* tree, unsigned filter);
// The layer to select after deleting the row's: its next sibling in the filter, else the one
// before, else the parent; 0xFFFF without a document or row.
unsigned short _GetNextSelect(kvoTreeItem* row, unsigned filter);
// Makes the row's layer the work layer; whether it changed.
short _SetWork(kvoDELayerTreeItem* row, unsigned flags);
void _SetItemWork(kvoDELayerTreeItem* work, kvoDELayerTreeItem* other);
void _SetLayerLockAll(short lock, unsigned flags);
