// The Layers page of the design explorer: the rebuild of the layer tree, the rows' boxes, clicks,
// tips and renaming, and the row menus.

#include "interaction/dialogs/delayermgr.h"

#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/base/kvolist.h"
#include "foundation/base/strutil.h"
#include "foundation/strings/istring.h"
#include "foundation/system/sys_beep.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "model/annotations/penstyles.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistedit.h"
#include "model/entities/layers.h"
#include "model/globals/globals.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_toolkit.h"
#include "platform/ui/btnface.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Shows the document's layer table as a tree and turns clicks, menus and renaming into changes of
// that table. A row stores just its layer id and reads names, flags and colours from the table
// when it draws, so the table is the one source of truth. A change typically goes to the table
// first, then to LAYER_NotifyChange, then to a row or tree redraw and, where the drawing is
// affected, to Repaint. Update rebuilds the rows from the table; before it clears them it saves
// which were open, so that the tree can be restored. The helpers reach the page through
// _pDELayerMgrPg, which may be null.
constexpr unsigned kMenuId = 999;
constexpr unsigned short kNone = LAYER_NONE;

// String ids of the page.
enum : unsigned {
    kTipNewLayer = 3184,
    kTipNewSubLayer = 3185,
    kTipDeleteLayer = 3186,
    kTipShown = 3180,
    kTipHidden = 3181,
    kTipLocked = 3182,
    kTipUnlocked = 3183,
    kTipIsWork = 3187,
    kTipMakeWork = 3188,
    kTipColour = 3189,
    kTipEntities = 3190,
    kTipAllEntities = 3191,
    kTipBelow = 3192,
    kTipDblClickWork = 3217,
    kTipRename = 3218,
    kTipMore = 3219,
    kDuplicateName = 2968,
    kRenameTitle = 4973,
    kShow = 523,
    kHide = 522,
    kIsolate = 3465,
    kShowBranch = 4967,
    kHideBranch = 4968,
    kIsolateBranch = 4969,
    kShowAll = 4721,
    kHideAll = 4722,
    kLock = 4219,
    kUnlock = 4220,
    kLockAll = 4719,
    kUnlockAll = 4720,
    kOtherColour = 4723,
    kNoColour = 2329,
    kNoColourAll = 4724,
    kMoveUp = 4669,
    // The id the move-down text was given is another's; this one is free.
    kMoveDown = 4671,
    kNewLayerText = 4674,
    kNewSubLayerText = 4739,
    kDeleteText = 4673,
    kRenameText = 4675,
    kMoveSelection = 4771,
    kOwnPen = 5603,
    kNoStyle = 5614,
};

std::string Text(unsigned id) {
    return SS_Text(id);
}

// Read afresh on each call, so the code follows a change of document. It can be null, and entry
// points test for that.
LayerClass* Doc() {
    return layerlist;
}

// The window is made current before curview is read, because the repaint goes to the view that is
// current at that moment.
void Repaint() {
    if (!globals || globals->m_curWindow <= 0) return;
    WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
    if (curview) curview->Repaint(RenderOptions.staticMode, 1, 0, nullptr);
}

void CurrentDrawing() {
    if (globals && globals->m_curWindow > 0) WINDOW_SetCurrentWindow(globals->m_curWindow, 0);
}

// Gives null for a null item and for rows of another class, so callers need just one test.
kvoDELayerTreeItem* AsRow(kvoTreeItem* item) {
    return dynamic_cast<kvoDELayerTreeItem*>(item);
}

// The id itself is packed into the pointer; nothing is allocated or owned. Equal ids give equal
// pointers, which is what lets the tree find a row by its layer. Id 0 becomes a null pointer.
const void* LayerData(unsigned short id) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(id));
}

bool InFilter(const LayerClass& t, unsigned short id, unsigned filter) {
    return (t.GetType(id) & filter) != 0;
}

// The direct sub-layers of parent in layer order.
std::vector<unsigned short> Children(const LayerClass& t, unsigned short parent) {
    // The ids are copied out first, so a caller can change layers or rows while it goes through
    // the list. An unknown parent gives an empty list.
    std::vector<unsigned short> ids;
    LayerItem* item = t.GetLayerItem(parent);
    for (LayerItem* c = item ? item->FirstChild() : nullptr; c; c = c->NextSib())
        ids.push_back(c->Id());
    return ids;
}

// Work layer or an ancestor of it, locked (own or inherited), the dimension layer or an ancestor.
bool DeleteRefused(const LayerClass& t, unsigned short id) {
    return t.IsWork(id) || t.IsLocked(id) || t.IsDimension(id, t.GetDimLayer());
}

kvoDELayerMgrCtlPgC* Page() {
    return _pDELayerMgrPg;
}

void RedrawTree() {
    if (Page() && Page()->GetTreeLayers()) Page()->GetTreeLayers()->InvalidateRect(1);
}

// The first layer in the filter below root (direct only or depth first), kNone when none.
void Walk(const LayerClass& t, unsigned short root, short deep, unsigned filter,
          std::vector<unsigned short>& out) {
    // Appends a layer before its sub-layers. With 3 (holding 5 and 6) and 4 below root, a deep
    // walk gives 3, 5, 6, 4 and a shallow one 3, 4. A layer outside the filter takes its whole
    // branch with it, even if sub-layers would match.
    for (unsigned short id : Children(t, root)) {
        if (!InFilter(t, id, filter)) continue;
        out.push_back(id);
        if (deep) Walk(t, id, deep, filter, out);
    }
}

std::vector<unsigned short> Displayed(short deep, unsigned short root) {
    std::vector<unsigned short> ids;
    if (!Doc() || !Page()) return ids;
    // A root of 0 stands for the page's own display root.
    Walk(*Doc(), root ? root : Page()->GetDisplayRoot(), deep, Page()->GetDisplayTypeFilter(), ids);
    return ids;
}

} // namespace

// ---- Zones

ZoneInfo::ZoneInfo(const kvoRect& r) {
    // An inverted rectangle sets no zones. Otherwise the left margin's boxes (0 and 2), the label
    // (1) and the right margin's boxes (3 to 5) are all computed from the same rectangle; the kind
    // passed to WhichZone decides which of them count. With left at 100, zone 3 covers 100 to 121,
    // zone 4 covers 122 to 143, and zone 5 starts at 144.
    if (r.right < r.left || r.bottom < r.top) return;
    auto set = [&](int n, int left, int right) {
        zones[n] = Zone{static_cast<short>(left), r.top, static_cast<short>(right), r.bottom};
    };
    set(0, r.left, r.left + 21);
    set(2, r.left + 23, r.left + 43);
    set(1, r.left, r.right);
    set(3, r.left, r.left + 21);
    set(4, r.left + 22, r.left + 43);
    set(5, r.left + 44, r.right);
}

// Maps a point to the number the row's handlers switch on: 1 work mark, 2 label, 3 visibility, 4
// lock, 5 colour, 6 count. Points between boxes give 0: with left at 100, x = 122 in the left
// margin lies between zone 0, ending at 121, and zone 2, starting at 123.
short ZoneInfo::WhichZone(short kind, const kvoPoint& p) const {
    static const struct {
        short kind, zone, result;
    } kOrder[] = {{7, 0, 1}, {7, 2, 3}, {8, 1, 2}, {9, 3, 4}, {9, 4, 5}, {9, 5, 6}};
    // Zones whose right edge lies before their left are passed over, as happens to the count zone
    // when the margin is under 44 wide.
    for (const auto& z : kOrder)
        if (z.kind == kind && zones[z.zone].right >= zones[z.zone].left &&
            zones[z.zone].Contains(p))
            return z.result;
    return 0;
}

namespace {

short KindOf(const kvoTreeNotifyFlags& flags) {
    if (flags.m_bits & kvoTreeZoneLMargin) return 7;
    if (flags.m_bits & kvoTreeZoneRMargin) return 9;
    if (flags.m_bits & kvoTreeZoneLabel) return 8;
    return 0;
}

// The rectangle has to be that of the part clicked, margin or label, because the zones are
// measured from its left edge.
short ZoneOfClick(const kvoTreeNotifyFlags& flags, const kvoPoint& p, const kvoRect& region) {
    const short kind = KindOf(flags);
    return kind ? ZoneInfo(region).WhichZone(kind, p) : 0;
}

kvoRect Inset(const kvoRect& r, int d) {
    return kvoRect(static_cast<short>(r.left + d), static_cast<short>(r.top + d),
                   static_cast<short>(r.right - d), static_cast<short>(r.bottom - d));
}

void Picture(long id, const kvoRect& r) {
    G2D_drawpicture(16, r.left, r.top, r.right, r.bottom, static_cast<int32_t>(id), 1);
}

} // namespace

// ---- Counts

void DELayerCounts::Count() {
    // One slot for each possible 16-bit id, so layer ids index the tables without a range check.
    // The counts are marked valid even when there is no document; they then read zero until the
    // next Invalidate.
    m_own.assign(65536, 0);
    m_total.assign(65536, 0);
    m_valid = true;
    LayerClass* t = Doc();
    if (!t) return;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        // Deleted entities and those with a membership are left out of the counts.
        if (!e || e->m_flags.membership != 0 || e->m_flags.deleted != 0) continue;
        ++m_own[e->m_flags.layerId];
    }
    // Totals: each layer's own count added to it and to every ancestor.
    for (size_t layer = 0; layer < m_own.size(); ++layer) {
        // If layer 5 holds 3 entities and its parent 2 holds 4, layer 5 adds 3 to both and layer 2
        // adds 4 to itself, giving totals of 3 and 7.
        if (!m_own[layer]) continue;
        for (LayerItem* up = t->GetLayerItem(static_cast<unsigned short>(layer)); up;
             up = up->Parent())
            m_total[up->Id()] += m_own[layer];
    }
}

// Counts on first demand after an Invalidate, so drawing many rows costs one pass over the entity
// list.
long DELayerCounts::Total(unsigned short layer, long* own) {
    if (!m_valid) Count();
    if (own) *own = m_own[layer];
    return m_total[layer];
}

short kvoDELayerTreeControl::_OnPaint(kvoDialog* dialog, kvoEventOwnerDraw& event) {
    // Each paint starts with stale counts, so entities added or moved since the last one show up
    // without a separate notification.
    counts.Invalidate();
    // Saving here carries rows opened or closed since the last paint into the layer table. Another
    // tree of this class must not write its states through the page.
    if (_pDELayerMgrPg && _pDELayerMgrPg->GetTreeLayers() == this) _pDELayerMgrPg->SaveExpanded();
    return kvoTreeControl::_OnPaint(dialog, event);
}

// ---- Rows

kvoDELayerTreeItem::kvoDELayerTreeItem(unsigned short layer)
    : kvoDETreeItem(nullptr, LayerData(layer), 0, 0) {}

// The buffer is shared by all rows, so a label must be used or copied before another row's label
// is fetched.
const char* kvoDELayerTreeItem::_GetLabel() const {
    static char name[260];
    if (!Doc()) return nullptr;
    return Doc()->GetName(Layer(), name, sizeof name);
}

// Stores the name without checking it; the duplicate test is in _DoEditApply.
short kvoDELayerTreeItem::_SetLabel(const char* text) {
    if (!Doc() || !text) return 0;
    Doc()->SetName(Layer(), text);
    LAYER_NotifyChange(4, 1);
    return 1;
}

// Returns 1 when the name is accepted or unchanged, 0 when it is refused. A layer without a parent
// cannot be renamed.
short kvoDELayerTreeItem::_DoEditApply(const char* text) {
    LayerClass* t = Doc();
    if (!t || !text) return 0;
    LayerItem* item = t->GetLayerItem(Layer());
    if (!item || !item->Parent()) return 0;
    const char* current = GetLabel();
    if (current && std::strcmp(current, text) == 0) return 1;
    char name[260];
    // Only siblings are compared, and case counts: "Walls" may exist under two parents, and beside
    // "walls". The siblings come from the table, so one hidden by the filter still blocks the
    // name.
    for (unsigned short sib : Children(*t, item->Parent()->Id())) {
        const char* other = t->GetName(sib, name, sizeof name);
        if (sib != Layer() && other && std::strcmp(other, text) == 0) {
            if (kvoDialog* d = ParentDlg())
                d->ShowMsgBox(1, Text(kDuplicateName).c_str(), Text(kRenameTitle).c_str());
            else
                SYS_Beep(1);
            return 0;
        }
    }
    _SetLabel(text);
    return 1;
}

// Also true for an ancestor of the work layer, unlike the own flag that the click handlers ask
// for.
bool kvoDELayerTreeItem::WorkRelated() const {
    return Doc() && Doc()->IsWork(Layer());
}

// Visibility and colour pass down to sub-layers, so a layer that has some redraws the whole tree,
// while a leaf redraws just its row.
void kvoDELayerTreeItem::RedrawRowOrTree(kvoTreeNotifyFlags& flags) const {
    LayerItem* item = Doc() ? Doc()->GetLayerItem(Layer()) : nullptr;
    flags.m_bits |= item && item->FirstChild() ? kvoTreeRepaintAll : kvoTreeRepaintRow;
}

short kvoDELayerTreeItem::_OnDrawLMargin(short phase, const kvoRect& m) const {
    LayerClass* t = Doc();
    // Drawing happens in phase -1 alone; other phases return 1 with nothing drawn.
    if (phase != -1 || !t) return 1;
    POPUP_DrawButtonEx(m, 18);
    const ZoneInfo z(m);
    POPUP_DrawButtonEx(Inset(z.zones[0].Rect(), 2), 10);
    POPUP_DrawButtonEx(Inset(z.zones[2].Rect(), 2), 10);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    auto mark = [](const ZoneInfo::Zone& zone) {
        return kvoRect(static_cast<short>(zone.left + 4), static_cast<short>(zone.top + 3),
                       static_cast<short>(zone.right - 3), static_cast<short>(zone.bottom - 3));
    };
    short own = 0, byAncestor = 0;
    t->IsWork(Layer(), &own, &byAncestor);
    // A closed row that hides the work layer somewhere below it gets a second mark. Once the row
    // is open, the mark on the work layer's own row can be seen instead.
    if (own)
        Picture(155, mark(z.zones[0]));
    else if (byAncestor && !IsOpen())
        Picture(1543, mark(z.zones[0]));
    short ownVisible = 0, hidden = 0;
    // The work layer counts as visible whatever the table answers. A layer that is switched on but
    // still not visible gets picture 1542 instead of 156; one switched off gets no picture.
    const short visible = t->IsVisible(Layer(), &ownVisible, &hidden) || own;
    if (ownVisible) Picture(visible ? 156 : 1542, mark(z.zones[2]));
    return 1;
}

short kvoDELayerTreeItem::_OnDrawRMargin(short phase, const kvoRect& m) const {
    LayerClass* t = Doc();
    if (phase != -1 || !t) return 1;
    POPUP_DrawButtonEx(m, 18);
    const ZoneInfo z(m);
    POPUP_DrawButtonEx(Inset(z.zones[3].Rect(), 3), 10);
    G2D_setRGBcolor(RGB8(0, 0, 0));
    short ownLock = 0, inherited = 0;
    t->IsLocked(Layer(), &ownLock, &inherited);
    const kvoRect lockMark(
        static_cast<short>(z.zones[3].left + 5), static_cast<short>(z.zones[3].top + 5),
        static_cast<short>(z.zones[3].right - 4), static_cast<short>(z.zones[3].bottom - 3));
    // The layer's own lock takes precedence; the other picture says that the lock comes only from
    // above.
    if (ownLock)
        Picture(154, lockMark);
    else if (inherited)
        Picture(1541, lockMark);
    const kvoRect box = Inset(z.zones[4].Rect(), 3);
    POPUP_DrawButtonEx(box, 10);
    const kvoRect s = Inset(box, 2);
    short ownColour = 0, byAncestor = 0;
    const short uses = t->IsUseColor(Layer(), &ownColour, &byAncestor);
    // A layer that uses no colour shows a cross in place of a filled box.
    if (!uses) {
        G2D_setRGBcolor(*G2D_GetShadeColor(5, nullptr));
        G2D_line2d(s.left, s.top, s.right, s.bottom);
        G2D_line2d(s.left, s.bottom, s.right, s.top);
    } else {
        RGB8 shown, own;
        t->GetColor(Layer(), shown, &own, nullptr);
        G2D_setRGBcolor(shown);
        G2D_rect(2, s.left, s.top, static_cast<short>(s.right + 1),
                 static_cast<short>(s.bottom + 1), 1);
        // The ancestor's colour is in force here, so the layer's own colour, which is still
        // stored, is shown as a small square in the lower right corner with two lines setting it
        // off.
        if (byAncestor && ownColour) {
            G2D_setRGBcolor(own);
            G2D_rect(2, static_cast<short>(s.right - 3), static_cast<short>(s.bottom - 3),
                     static_cast<short>(s.right + 1), static_cast<short>(s.bottom + 1), 1);
            G2D_setRGBcolor(*G2D_GetShadeColor(5, nullptr));
            G2D_line2d(static_cast<short>(s.right - 4), static_cast<short>(s.bottom - 4), s.right,
                       static_cast<short>(s.bottom - 4));
            G2D_line2d(static_cast<short>(s.right - 4), static_cast<short>(s.bottom - 4),
                       static_cast<short>(s.right - 4), s.bottom);
        }
    }
    const std::string text = CountText();
    G2D_setRGBcolor(GetDimLayerColor());
    G2D_writes(static_cast<short>(z.zones[5].left + 3), static_cast<short>(z.zones[5].bottom - 6),
               text.c_str());
    return 1;
}

// An open row shows its own count because its sub-layers show theirs below it; a closed row stands
// for the whole branch. With 3 own entities out of 7 in total, an open row reads "3" and a closed
// one "7+". The plus is dropped when nothing lies below.
std::string kvoDELayerTreeItem::CountText() const {
    long own = 0, total = 0;
    // The tree's cache is used when the row sits in a layer tree; otherwise the table is asked
    // directly.
    if (auto* lt = dynamic_cast<kvoDELayerTreeControl*>(ParentTreeControl()))
        total = lt->counts.Total(Layer(), &own);
    else if (Doc())
        total = Doc()->GetEntityCount(Layer(), &own);
    char text[48];
    if (!HasChildren())
        std::snprintf(text, sizeof text, "%ld%s", total, "");
    else if (IsOpen())
        std::snprintf(text, sizeof text, "%ld%s", own, "");
    else
        std::snprintf(text, sizeof text, "%ld%s", total, total != own ? "+" : "");
    return text;
}

const char* kvoDELayerTreeItem::_GetToolTipTxt(kvoTreeNotifyFlags& flags, kvoRect& zone,
                                               kvoPoint& point) {
    LayerClass* t = Doc();
    if (!t) return nullptr;
    // The text is built in the shared TTStr, so the returned pointer holds just until the next tip
    // is built. Points outside the zones return null, meaning no tip.
    TTStr[0] = 0;
    auto put = [](const std::string& s) { STR_NZCopy(TTStr, s.c_str(), sizeof TTStr); };
    auto add = [](const std::string& s) {
        // The remaining room is recomputed for each append, leaving space for the terminator; text
        // that is too long is cut.
        if (TTStr[0]) std::strncat(TTStr, " / ", sizeof TTStr - std::strlen(TTStr) - 1);
        std::strncat(TTStr, s.c_str(), sizeof TTStr - std::strlen(TTStr) - 1);
    };
    short own = 0;
    switch (ZoneOfClick(flags, point, zone)) {
    case 1:
        t->IsWork(Layer(), &own);
        put(Text(own ? kTipIsWork : kTipMakeWork));
        break;
    case 3:
        t->IsVisible(Layer(), &own);
        put(Text(own ? kTipShown : kTipHidden));
        break;
    case 2:
        t->IsWork(Layer(), &own);
        // The parts depend on the row: a selected row that is not the work layer gets all three,
        // joined with " / ", while the unselected work layer gets just the last.
        if (!own) put(Text(kTipDblClickWork));
        if (IsSelected()) add(Text(kTipRename));
        add(Text(kTipMore));
        break;
    case 4:
        t->IsLocked(Layer(), &own);
        put(Text(own ? kTipLocked : kTipUnlocked));
        break;
    case 5:
        put(Text(kTipColour));
        break;
    case 6: {
        long mine = 0, total = 0;
        if (auto* lt = dynamic_cast<kvoDELayerTreeControl*>(ParentTreeControl()))
            total = lt->counts.Total(Layer(), &mine);
        else
            total = t->GetEntityCount(Layer(), &mine);
        if (!HasChildren())
            std::snprintf(TTStr, sizeof TTStr, "%s: %ld", Text(kTipEntities).c_str(), total);
        else if (IsOpen())
            std::snprintf(TTStr, sizeof TTStr, "%s: %ld / %s: %ld", Text(kTipAllEntities).c_str(),
                          total, Text(kTipBelow).c_str(), total - mine);
        else
            std::snprintf(TTStr, sizeof TTStr, "%s: %ld / %s: %ld", Text(kTipEntities).c_str(),
                          mine, Text(kTipBelow).c_str(), total - mine);
        break;
    }
    default:
        return nullptr;
    }
    TTStr[127] = 0;
    return TTStr;
}

void kvoDELayerTreeItem::ClickWork() {
    _SetWork(this, 0);
}

void kvoDELayerTreeItem::ClickVisibility(kvoTreeNotifyFlags& flags) {
    LayerClass* t = Doc();
    short own = 0;
    t->IsWork(Layer(), &own);
    // The work layer cannot be hidden by a click; ancestors of it can, because the test is on the
    // own flag.
    if (own) return;
    t->TogVisible(Layer());
    LAYER_NotifyChange(8, 0);
    RedrawRowOrTree(flags);
    Repaint();
}

void kvoDELayerTreeItem::ClickLock(kvoTreeNotifyFlags& flags) {
    LayerClass* t = Doc();
    // TogLocked returns the state before the click, so a layer that was locked sends 32, the
    // unlock notice, and an unlocked one 16.
    const short was = t->TogLocked(Layer());
    LAYER_NotifyChange(was ? 32 : 16, 0);
    // Sub-layers inherit the lock, so the whole tree is redrawn.
    flags.m_bits |= kvoTreeRepaintAll;
}

void kvoDELayerTreeItem::ClickColor(kvoTreeNotifyFlags& flags) {
    LayerClass* t = Doc();
    short own = 0, byAncestor = 0;
    t->IsUseColor(Layer(), &own, &byAncestor);
    // A colour imposed from above would hide the change, so the click does nothing.
    if (byAncestor) return;
    if (own) {
        unsigned char index = 255;
        t->GetColor(Layer(), index);
        // Clicks step through the table colours: from no colour to 1, then up to 9, then back to
        // no colour. An index above 8, such as the initial 255, therefore switches the colour off.
        if (index <= 8) {
            t->SetColor(Layer(), static_cast<unsigned char>(index + 1));
            t->SetUseColor(Layer(), 1);
            LAYER_NotifyChange(64, 0);
        } else {
            t->SetUseColor(Layer(), 0);
            LAYER_NotifyChange(128, 0);
        }
    } else {
        t->SetColor(Layer(), static_cast<unsigned char>(1));
        t->SetUseColor(Layer(), 1);
        LAYER_NotifyChange(64, 0);
    }
    RedrawRowOrTree(flags);
    Repaint();
}

short kvoDELayerTreeItem::_OnLMouseBtn(kvoTreeNotifyFlags& flags, kvoPoint& point, short, short,
                                       kvoRect& zone) {
    // A row can outlive its layer until the next rebuild, so the layer is checked before the table
    // is changed.
    if (!Doc() || !Doc()->LayerExists(Layer())) return 0;
    switch (ZoneOfClick(flags, point, zone)) {
    case 1:
        ClickWork();
        return 1;
    case 3:
        ClickVisibility(flags);
        return 1;
    case 4:
        ClickLock(flags);
        return 1;
    case 5:
        ClickColor(flags);
        return 1;
    // Label and count clicks are reported as not taken.
    default:
        return 0;
    }
}

short kvoDELayerTreeItem::_OnDblClick(kvoTreeNotifyFlags& flags, kvoPoint& point, kvoRect& zone) {
    if (!Doc() || (flags.m_bits & kvoTreeZoneLMargin)) return 0;
    // A double click on the label makes the layer the work layer. In the right margin only the
    // lock box reacts, just as it does to a single click.
    if (flags.m_bits & kvoTreeZoneLabel) {
        ClickWork();
        return 1;
    }
    if (ZoneOfClick(flags, point, zone) == 4) {
        ClickLock(flags);
        return 1;
    }
    return 0;
}

// Answering 1 asks for the row's context menu, which _OnPopup shows. The margin boxes open their
// own menus right here and answer 0, so that no second menu follows.
short kvoDELayerTreeItem::_QryPopup(kvoTreeNotifyFlags& flags, kvoPoint& point, kvoRect& zone) {
    if (flags.m_bits & kvoTreeZoneLabel) return 1;
    if (!Doc() || !Doc()->LayerExists(Layer())) return 0;
    kvoPoint screen = point;
    if (kvoTreeControl* tree = ParentTreeControl()) tree->ClientToScreen(screen);
    switch (ZoneOfClick(flags, point, zone)) {
    case 3:
        VisibilityMenu(flags, screen.x, screen.y);
        break;
    case 4:
        LockMenu(flags, screen.x, screen.y);
        break;
    case 5:
        ColorMenu(flags, screen.x, screen.y);
        break;
    default:
        break;
    }
    return 0;
}

int kvoDELayerTreeItem::Manage(kvoPopupMenu& menu, short x, short y) const {
    // An installed chooser replaces the menu on screen and supplies the command itself, so the Do
    // functions run the same way in both cases.
    if (auto& chooser = kvoDELayerMgrCtlPgC::MenuChooser()) return chooser(menu);
    // Only the low byte is the command; the commands used here end at 18.
    return menu.Manage(ParentDlg(), x, y, 0, nullptr) & 0xFF;
}

// ---- Visibility menu

void kvoDELayerTreeItem::BuildVisibilityMenu(kvoPopupMenu& menu) const {
    LayerClass* t = Doc();
    const bool work = WorkRelated();
    const bool visible = t->IsVisible(Layer()) != 0;
    // Each place in the list is a command number, and a 0 becomes a separator that still uses up
    // its number. kShowBranch at index 4 is therefore command 5 in DoVisibility, and inserting an
    // entry means renumbering the cases there.
    const unsigned ids[] = {kShow,       kHide,          kIsolate, 0,        kShowBranch,
                            kHideBranch, kIsolateBranch, 0,        kShowAll, kHideAll};
    for (unsigned n = 0; n < 10; ++n)
        if (ids[n])
            menu.AddItem(n + 1, Text(ids[n]).c_str());
        else
            menu.AddSeparator(0);
    // A layer that is or holds the work layer is shown as visible, and neither choice can be
    // picked.
    menu.CheckItem(1, visible || work);
    menu.EnableItem(1, !work);
    menu.CheckItem(2, !visible && !work);
    menu.EnableItem(2, !work);
    for (int n = 5; n <= 7; ++n)
        menu.EnableItem(n, HasChildren());
}

void kvoDELayerTreeItem::VisibilityMenu(kvoTreeNotifyFlags& flags, short x, short y) {
    kvoPopupMenu menu(kMenuId);
    BuildVisibilityMenu(menu);
    DoVisibility(flags, Manage(menu, x, y));
}

namespace {
void SetBranchVisible(LayerClass& t, unsigned short id, short on) {
    // Sets the bits of everything below id but not of id itself, which the callers handle on their
    // own. It neither notifies nor repaints.
    for (unsigned short c : Children(t, id)) {
        t.SetLayerBit(c, on, LAYER_VISIBLE);
        SetBranchVisible(t, c, on);
    }
}
} // namespace

void kvoDELayerTreeItem::DoVisibility(kvoTreeNotifyFlags& flags, int command) {
    LayerClass* t = Doc();
    if (!t || !t->LayerExists(Layer())) return;
    const unsigned short id = Layer();
    bool changed = true;
    switch (command) {
    case 1:
        // Choosing the state already in force leaves without redrawing anything.
        if (t->IsVisible(id)) return;
        t->SetVisible(id, 1);
        RedrawRowOrTree(flags);
        break;
    case 2:
        if (!t->IsVisible(id)) return;
        t->SetVisible(id, 0);
        RedrawRowOrTree(flags);
        break;
    case 3:
        t->IsolateLayer(id, 20);
        LAYER_NotifyChange(8, 0);
        flags.m_bits |= kvoTreeRepaintAll;
        break;
    case 5:
        SetBranchVisible(*t, id, 1);
        t->SetVisible(id, 1);
        flags.m_bits |= kvoTreeRepaintAll;
        break;
    case 6:
        SetBranchVisible(*t, id, 0);
        // A row that is or holds the work layer stays switched on when its branch is hidden.
        t->SetVisible(id, WorkRelated() ? 1 : 0);
        flags.m_bits |= kvoTreeRepaintAll;
        break;
    case 7:
        t->IsolateLayer(id, 20);
        // The sub-layers are switched on after the isolation, so that it cannot turn them off
        // again.
        SetBranchVisible(*t, id, 1);
        LAYER_NotifyChange(8, 0);
        flags.m_bits |= kvoTreeRepaintAll;
        break;
    case 9:
        t->SetAllVisible(1, LAYER_TYPE_ANY, 1, kNone);
        LAYER_NotifyChange(8, 0);
        flags.m_bits |= kvoTreeRepaintAll;
        break;
    case 10:
        t->SetAllVisible(0, LAYER_TYPE_ANY, 1, kNone);
        // Hiding everything includes the work layer, so its bit is set again afterwards.
        t->SetLayerBit(t->GetWork(), 1, LAYER_VISIBLE);
        LAYER_NotifyChange(8, 0);
        flags.m_bits |= kvoTreeRepaintAll;
        break;
    default:
        // A menu closed without a choice ends here and causes no repaint.
        changed = false;
        break;
    }
    if (changed) Repaint();
}

// ---- Lock menu

void kvoDELayerTreeItem::BuildLockMenu(kvoPopupMenu& menu) const {
    // The check marks follow the lock in force, so a layer locked only through a parent also shows
    // as locked.
    const bool locked = Doc()->IsLocked(Layer()) != 0;
    menu.AddItem(1, Text(kLock).c_str());
    menu.AddItem(2, Text(kUnlock).c_str());
    menu.AddSeparator(0);
    menu.AddItem(4, Text(kLockAll).c_str());
    menu.AddItem(5, Text(kUnlockAll).c_str());
    menu.CheckItem(1, locked);
    menu.CheckItem(2, !locked);
}

void kvoDELayerTreeItem::LockMenu(kvoTreeNotifyFlags& flags, short x, short y) {
    kvoPopupMenu menu(kMenuId);
    BuildLockMenu(menu);
    DoLock(flags, Manage(menu, x, y));
}

void kvoDELayerTreeItem::DoLock(kvoTreeNotifyFlags& flags, int command) {
    LayerClass* t = Doc();
    if (!t || !t->LayerExists(Layer())) return;
    switch (command) {
    case 1:
        // SetLocked returns the former state, so notice and redraw follow only when the lock
        // really changed.
        if (!t->SetLocked(Layer(), 1)) {
            LAYER_NotifyChange(16, 0);
            RedrawRowOrTree(flags);
        }
        break;
    case 2:
        if (t->SetLocked(Layer(), 0)) {
            LAYER_NotifyChange(32, 0);
            RedrawRowOrTree(flags);
        }
        break;
    case 4:
    case 5:
        // Redraws the tree by itself, so the flags stay untouched.
        _SetLayerLockAll(command == 4 ? 1 : 0, 0);
        break;
    default:
        break;
    }
}

// ---- Colour menu

void kvoDELayerTreeItem::BuildColorMenu(kvoPopupMenu& menu) const {
    // The first ten table colours become commands 1 to 10. Numbers 11 and 13 fall to the
    // separators, which is why the remaining entries are 12, 14 and 15. Without a colour table the
    // names are empty but the commands still work.
    for (unsigned n = 0; n < 10; ++n)
        menu.AddItem(n + 1, rgbTable ? rgbTable->entries[n].name : "");
    menu.AddSeparator(0);
    menu.AddItem(12, Text(kOtherColour).c_str());
    menu.AddSeparator(0);
    menu.AddItem(14, Text(kNoColour).c_str());
    menu.AddItem(15, Text(kNoColourAll).c_str());
}

void kvoDELayerTreeItem::ColorMenu(kvoTreeNotifyFlags& flags, short x, short y) {
    kvoPopupMenu menu(kMenuId);
    BuildColorMenu(menu);
    DoColor(flags, Manage(menu, x, y));
}

void kvoDELayerTreeItem::DoColor(kvoTreeNotifyFlags& flags, int command) {
    LayerClass* t = Doc();
    if (!t || !t->LayerExists(Layer())) return;
    const unsigned short id = Layer();
    if (command >= 1 && command <= 10) {
        // The command is one above the table index: command 3 sets colour 2. The colour is stored
        // before it is switched into use.
        t->SetColor(id, static_cast<unsigned char>(command - 1));
        t->SetUseColor(id, 1);
        LAYER_NotifyChange(64, 0);
        RedrawRowOrTree(flags);
        Repaint();
    } else if (command == 12) {
        RGB8 colour;
        t->GetColor(id, colour, nullptr, nullptr);
        short index = -1;
        // Cancelling the picker leaves colour and use as they were.
        if (!G2D_PickColor(&index, &colour, 0, 1)) return;
        t->SetColor(id, colour);
        t->SetUseColor(id, 1);
        LAYER_NotifyChange(64, 0);
        RedrawRowOrTree(flags);
        Repaint();
    } else if (command == 14) {
        if (t->SetUseColor(id, 0)) {
            LAYER_NotifyChange(128, 0);
            RedrawRowOrTree(flags);
            Repaint();
        }
    } else if (command == 15) {
        if (t->SetAllUseColor(0, LAYER_TYPE_ANY, 1, kNone)) {
            LAYER_NotifyChange(128, 0);
            flags.m_bits |= kvoTreeRepaintAll;
            Repaint();
        }
    }
}

// ---- Context menu

void kvoDELayerTreeItem::BuildContextMenu(kvoPopupMenu& menu) const {
    LayerClass* t = Doc();
    const unsigned ids[] = {kMoveUp,  kMoveDown,   0, kNewLayerText, kNewSubLayerText, kDeleteText,
                            0,        kRenameText, 0, kShowAll,      kHideAll,         0,
                            kLockAll, kUnlockAll};
    for (unsigned n = 0; n < 14; ++n)
        if (ids[n])
            menu.AddItem(n + 1, Text(ids[n]).c_str());
        else
            menu.AddSeparator(0);
    // The neighbours are those in the tree, so a sibling that the filter leaves out does not
    // count.
    menu.EnableItem(1, GetPrevSibling() != nullptr);
    menu.EnableItem(2, GetNextSibling() != nullptr);
    // The dimension layer is not tested here; DoContext refuses it with a beep when the command
    // arrives.
    menu.EnableItem(6, !(WorkRelated() || t->IsLocked(Layer())));
    // CheckItem goes by place in the menu, not by command number, so the place is tracked as
    // optional parts are added. The pen entry is command 17 but stands at place 16 without a
    // selection and at 18 with one.
    int position = 14;
    if (gSelect && gSelect->Count() > 0) {
        menu.AddSeparator(0);
        char text[256];
        std::snprintf(text, sizeof text, "%s '%s'", Text(kMoveSelection).c_str(),
                      GetLabel() ? GetLabel() : "");
        menu.AddItem(16, text);
        position += 2;
    }
    LayerItem* item = t->GetLayerItem(Layer());
    // Layers with ids up to 2 get no pen entry.
    if (Layer() > 2 && item) {
        menu.AddSeparator(0);
        menu.AddItem(17, Text(kOwnPen).c_str());
        position += 2;
        menu.CheckItem(position, *item->AssignStyle() != 0);
        if (*item->AssignStyle()) {
            const unsigned char style = item->GetFont().GetPenStyle();
            const classStyle* named = StyleManager ? StyleManager->GetStyle(style) : nullptr;
            const std::string name = named ? named->name : Text(kNoStyle);
            // This line just names the current style; DoContext has no case for command 18.
            menu.AddItem(18, ("(" + name + ")").c_str());
        }
    }
}

short kvoDELayerTreeItem::_OnPopup(kvoTreeNotifyFlags&, short x, short y) {
    if (!ParentDlg() || !Doc()) return 0;
    kvoPopupMenu menu(kMenuId);
    BuildContextMenu(menu);
    DoContext(Manage(menu, x, y));
    return 1;
}

void kvoDELayerTreeItem::DoContext(int command) {
    LayerClass* t = Doc();
    kvoTreeControl* tree = ParentTreeControl();
    if (!t || !tree || !t->LayerExists(Layer())) return;
    const unsigned short id = Layer();
    // Holds the tree pointer instead of going through the row, so it still works after the delete
    // command has destroyed this row.
    auto reshape = [tree] {
        tree->UpdateScrollBars(1);
        tree->InvalidateRect(1);
    };
    switch (command) {
    case 1:
    case 2: {
        const bool up = command == 1;
        kvoTree* level = GetTree();
        if (!level || !(up ? GetPrevSibling() : GetNextSibling())) return;
        // The table moves first and the row follows only if that succeeded, which keeps both in
        // the same order.
        if (up ? t->MoveUp(id) : t->MoveDown(id)) {
            if (up)
                level->MoveItemUp(this, 0, 0);
            else
                level->MoveItemDown(this, 0, 0);
        }
        tree->InvalidateRect(1);
        break;
    }
    case 4:
        // With parent 0 and no parent row, the new layer goes to the top level as a user layer.
        _NewUserLayer(tree, 0, nullptr, 1, nullptr);
        reshape();
        break;
    case 5:
        _NewUserLayer(tree, id, this, 1, nullptr);
        reshape();
        break;
    case 6: {
        if (t->GetLayerItem(id)->GetBit(LAYER_WORK)) return;
        if (t->IsDimension(id, t->GetDimLayer())) {
            SYS_Beep(1);
            return;
        }
        const unsigned filter = Page() ? Page()->GetDisplayTypeFilter() : 6;
        // Must be found before the deletion: afterwards neither the row nor its layer can be asked
        // for neighbours.
        const unsigned short next = _GetNextSelect(this, filter);
        // Fetched while the row still exists, because the palette has to be enabled again after
        // the row is gone.
        kvoDialog* palette = ParentDlg();
        if (palette) palette->Enable(0);
        if (t->DeleteLayer(id, 1, 1)) {
            tree->Remove(this);
            // From here on no member may be touched; the rest of this case uses locals only and
            // then returns.
            delete this;
            reshape();
            Repaint();
            if (next != 0 && next != kNone) tree->SetCurSelect(LayerData(next));
        }
        if (palette) palette->Enable(1);
        return;
    }
    case 8:
        tree->BeginInPlaceEdit(0);
        break;
    case 10:
    case 11:
        t->SetAllVisible(command == 10 ? 1 : 0, LAYER_TYPE_USER, 1, kNone);
        // As in the visibility menu, the work layer has to come back on after a hide-all.
        if (command == 11) t->SetLayerBit(t->GetWork(), 1, LAYER_VISIBLE);
        LAYER_NotifyChange(8, 0);
        tree->InvalidateRect(1);
        Repaint();
        break;
    case 13:
    case 14:
        _SetLayerLockAll(command == 13 ? 1 : 0, 0);
        break;
    case 16:
        ENTLIST_ChangeLayerOfSelected(id);
        break;
    case 17: {
        LayerItem* item = t->GetLayerItem(id);
        *item->AssignStyle() = *item->AssignStyle() ? 0 : 1;
        if (globals) {
            t->SetFont(id, globals->m_linePen);
            t->SetFont(t->GetWork(), globals->m_linePen);
        }
        // Italic marks a layer with its own pen, so the row's style must be set anew after the
        // toggle, as a work row or as an ordinary one.
        if (item->GetBit(LAYER_WORK))
            _SetItemWork(this, nullptr);
        else
            _SetItemWork(nullptr, this);
        break;
    }
    default:
        break;
    }
}

// ---- Page functions

std::function<int(kvoPopupMenu&)>& kvoDELayerMgrCtlPgC::MenuChooser() {
    // Empty by default, in which case Manage shows the real menus.
    static std::function<int(kvoPopupMenu&)> chooser;
    return chooser;
}

void _SetItemWork(kvoDELayerTreeItem* work, kvoDELayerTreeItem* other) {
    auto style = [](kvoDELayerTreeItem* row, bool isWork) {
        if (!row || !Doc()) return;
        LayerItem* item = Doc()->GetLayerItem(row->Layer());
        const bool ownPen = item && *item->AssignStyle();
        // The old style bits are cleared first; otherwise a former work row would stay bold, and a
        // row that lost its own pen italic.
        row->ClrStyle(kvoTreeOwnStyle | kvoTreeBold | kvoTreeItalic | kvoTreeWideHighlight);
        if (isWork)
            row->SetStyle(kvoTreeOwnStyle | kvoTreeBold | kvoTreeWideHighlight |
                          (ownPen ? kvoTreeItalic : 0u));
        else if (ownPen)
            row->SetStyle(kvoTreeItalic | kvoTreeWideHighlight);
    };
    // Either row may be null, so callers can style just one. The work row becomes bold, and both
    // turn italic if they have their own pen.
    style(work, true);
    style(other, false);
    RedrawTree();
}

// Returns 1 only if the work layer changed. Choosing the current one again skips the repaint and
// the restyling but still reaches the view check at the end.
short _SetWork(kvoDELayerTreeItem* row, unsigned) {
    LayerClass* t = Doc();
    if (!row || !t) return 0;
    const unsigned short id = row->Layer();
    const unsigned short old = t->GetWork();
    short changed = 0;
    if (old != id) {
        t->SetWork(id);
        // The work layer must not stay hidden, so it is switched on as it takes over.
        t->SetVisible(id, 1);
        Repaint();
        LAYER_NotifyChange(8, 0);
        kvoDELayerTreeItem* oldRow = nullptr;
        if (kvoTreeControl* tree = row->ParentTreeControl())
            oldRow = AsRow(tree->TreeCtrlData().FindItem(LayerData(old), 1, 1, 1));
        _SetItemWork(row, oldRow);
        changed = 1;
    }
    LayerItem* item = t->GetLayerItem(id);
    if (item && (item->KindFlags() & 1) && curDrawView) curDrawView->Change(25);
    return changed;
}

void _SetLayerLockAll(short lock, unsigned) {
    LayerClass* t = Doc();
    // Without user layers nothing is changed or notified.
    if (!t || t->LayerQtyUser(1, kNone) == 0) return;
    t->SetAllLocked(lock, LAYER_TYPE_USER, 1, kNone);
    LAYER_NotifyChange(lock ? 16 : 32, 0);
    RedrawTree();
}

// Prefers the next sibling, then the previous one, then the parent. With siblings 3, 4 and 5,
// deleting 4 selects 5 and deleting 5 selects 4. The parent is returned without a filter check and
// may be 0, so callers test for both 0 and kNone.
unsigned short _GetNextSelect(kvoTreeItem* row, unsigned filter) {
    LayerClass* t = Doc();
    auto* layerRow = AsRow(row);
    if (!t || !layerRow) return kNone;
    const unsigned short id = layerRow->Layer();
    LayerItem* item = t->GetLayerItem(id);
    if (!item) return kNone;
    for (LayerItem* s = item->NextSib(); s; s = s->NextSib())
        if (InFilter(*t, s->Id(), filter)) return s->Id();
    for (LayerItem* s = item->PrevSib(); s; s = s->PrevSib())
        if (InFilter(*t, s->Id(), filter)) return s->Id();
    return item->Parent() ? item->Parent()->Id() : kNone;
}

short _NewUserLayer(kvoTreeControl* tree, unsigned short parent, kvoDELayerTreeItem* parentRow,
                    short open, unsigned short* newId) {
    // Set first so that each early return leaves the caller with kNone instead of an old value.
    if (newId) *newId = kNone;
    LayerClass* t = Doc();
    if (!tree || !t) return 0;
    // A parent row overrules the id passed as parent.
    if (parentRow) parent = parentRow->Layer();
    if (!t->LayerExists(parent)) return 0;
    // A sub-layer takes its parent's type, so it passes the same filter and shows up beside it.
    const unsigned char type = parent == 0 ? LAYER_TYPE_USER : t->GetType(parent);
    const std::string name = t->MakeUniqueName("Layer", type, 0, parent);
    const unsigned short id = t->AddLayer(type, name.c_str(), parent, 1, 0, nullptr, 0);
    if (newId) *newId = id;
    if (id == kNone) return 0;
    auto* row = new kvoDELayerTreeItem(id);
    bool added;
    if (parentRow) {
        added = parentRow->AddToSubTree(row, 1) != nullptr;
        if (added && open) parentRow->OpenSubTree(1, 0);
    } else {
        added = tree->Add(row, 1) != nullptr;
        // Only a top-level layer is selected at once; for a sub-layer the parent is opened
        // instead, if asked.
        if (added) tree->SetCurSelect(row, true);
    }
    if (!added) {
        // Without a row the new layer could not be seen in the tree, so it is removed from the
        // table again and the caller gets kNone.
        t->DeleteLayer(id, 0, 0);
        if (newId) *newId = kNone;
        return 0;
    }
    if (Page()) Page()->GetTreeLayers()->counts.Invalidate();
    return 1;
}

void _DoDeleteLayer(kvoDialog* palette, kvoTreeControl* tree, unsigned filter) {
    LayerClass* t = Doc();
    if (!t || !tree) return;
    auto* row = AsRow(tree->GetCurSelect());
    if (!row) return;
    // Looked up while row and layer still exist, for the selection at the end.
    const unsigned short next = _GetNextSelect(row, filter);
    if (DeleteRefused(*t, row->Layer())) {
        SYS_Beep(1);
        return;
    }
    // The palette takes no input while the deletion runs, and it is enabled again whether or not
    // the layer was deleted.
    if (palette) palette->Enable(0);
    const bool deleted = t->DeleteLayer(row->Layer(), 1, 1) != 0;
    if (deleted) {
        // Removing takes the row out of the tree without freeing it, so it is deleted here.
        tree->Remove(row);
        delete row;
        tree->InvalidateRect(1);
        tree->UpdateScrollBars(1);
        Repaint();
    }
    if (palette) palette->Enable(1);
    if (deleted && next != 0 && next != kNone) tree->SetCurSelect(LayerData(next));
}

short DELayerMgr_UpdatePage(short force) {
    if (!Page()) return 0;
    if (!globals || globals->m_curWindow < 0) return 0;
    const short r = Page()->Update(force);
    // Makes the drawing window current again after the rebuild, whatever the rebuild left current.
    CurrentDrawing();
    return r;
}

unsigned DELayerMgr_GetDisplayTypeFilter() {
    // Without a page the filter functions answer 0, while the root functions below answer kNone.
    return Page() ? Page()->GetDisplayTypeFilter() : 0;
}

unsigned DELayerMgr_SetDisplayTypeFilter(unsigned filter, short update) {
    return Page() ? Page()->SetDisplayTypeFilter(filter, update) : 0;
}

unsigned short DELayerMgr_GetDisplayRoot() {
    return Page() ? Page()->GetDisplayRoot() : kNone;
}

unsigned short DELayerMgr_SetDisplayRoot(unsigned short root, short update) {
    return Page() ? Page()->SetDisplayRoot(root, update) : kNone;
}

unsigned short DELayerMgr_FirstDisplayed(short deep, unsigned short root) {
    const auto ids = Displayed(deep, root);
    return ids.empty() ? kNone : ids.front();
}

unsigned short DELayerMgr_NextDisplayed(unsigned short after, short deep, unsigned short root) {
    const auto ids = Displayed(deep, root);
    // With 3, 5, 6 displayed, 5 gives 6, while 6 and any id not displayed give kNone. Writing i +
    // 1 keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < ids.size(); ++i)
        if (ids[i] == after) return ids[i + 1];
    return kNone;
}

long DELayerMgr_AllDisplayed(kvoList& ids, short deep, unsigned short root) {
    ids.Reset();
    if (!Page()) return 0;
    for (unsigned short id : Displayed(deep, root))
        ids.Add(LayerData(id));
    return ids.Qty();
}

// ---- The page

kvoDELayerMgrCtlPgC::kvoDELayerMgrCtlPgC(kvoDialog* dialog, const kvoRect& rect, unsigned userData)
    : kvoDesignExplCtlPg(dialog, 2, "Layers", rect, userData) {
    _pDELayerMgrPg = this;
}

kvoDELayerMgrCtlPgC::~kvoDELayerMgrCtlPgC() {
    // A page created later may have registered itself already, so only the page's own entry is
    // cleared.
    if (_pDELayerMgrPg == this) _pDELayerMgrPg = nullptr;
}

void kvoDELayerMgrCtlPgC::Resize(kvoRect const& page) {
    // The first call creates the controls; later calls find the tree in place and just move them.
    // With right 300 and bottom 400 the tree ends at 373, and the buttons run from 217 to 239, 245
    // to 267 and 278 to 300.
    const short R = page.right, B = page.bottom;
    const kvoRect treeRect(page.left, page.top, R, static_cast<short>(B - 27));
    const kvoRect del(static_cast<short>(R - 22), static_cast<short>(B - 22), R, B);
    const kvoRect sub(static_cast<short>(R - 55), static_cast<short>(B - 22),
                      static_cast<short>(R - 33), B);
    const kvoRect add(static_cast<short>(R - 83), static_cast<short>(B - 22),
                      static_cast<short>(R - 61), B);
    if (m_tree) {
        kvoRect r = treeRect;
        m_tree->SetBounds(r, 0, 0);
        r = del;
        m_deleteLayer->SetBounds(r, 0, 0);
        r = sub;
        m_newSubLayer->SetBounds(r, 0, 0);
        r = add;
        m_newLayer->SetBounds(r, 0, 0);
        return;
    }
    kvoDialog* d = Dialog();
    m_tree = new kvoDELayerTreeControl(d, kTreeId, 0x10000000, treeRect);
    AddControl(m_tree, IsActive());
    m_tree->SetStyle(kvoTreeWideHighlight);
    // The margins must match ZoneInfo: the left zones end 43 past the edge, and the right margin
    // of 84 leaves 40 for the count after the lock and colour boxes.
    m_tree->SetLeftMargin(44);
    m_tree->SetBGrnd(*G2D_GetShadeColor(8, nullptr));
    m_tree->SetRightMargin(84);
    const struct {
        kvoBitmapBtnControl** button;
        unsigned id;
        long picture;
        unsigned tip;
        kvoRect rect;
    } buttons[] = {{&m_newLayer, kNewLayerId, 3071, kTipNewLayer, add},
                   {&m_newSubLayer, kNewSubLayerId, 3070, kTipNewSubLayer, sub},
                   {&m_deleteLayer, kDeleteLayerId, 3072, kTipDeleteLayer, del}};
    // The table holds the addresses of the button members, so the loop fills them in as it creates
    // the controls.
    for (const auto& b : buttons) {
        *b.button = new kvoBitmapBtnControl(d, b.id, b.picture, 0, b.rect);
        AddControl(*b.button, IsActive());
        (*b.button)->SetToolTipTxt(Text(b.tip).c_str(), 0);
    }
}

short kvoDELayerMgrCtlPgC::Activate(short show, short focus) {
    kvoDesignExplCtlPg::Activate(show, focus);
    if (show) Update(0);
    return 1;
}

short kvoDELayerMgrCtlPgC::Manage() {
    kvoDesignExplCtlPg::Manage();
    // Catches up on an update that came while the page could not be rebuilt.
    if (IsActive() && m_pending) Update(0);
    return 1;
}

unsigned short kvoDELayerMgrCtlPgC::SetDisplayRoot(unsigned short root, short update) {
    // An unknown root changes nothing and returns kNone; otherwise the former root is returned, so
    // that a caller can put it back.
    if (!Doc() || !Doc()->LayerExists(root)) return kNone;
    const unsigned short old = m_root;
    m_root = root;
    // A changed root forces the rebuild even if the page is not the active one.
    if (update) Update(old != root);
    return old;
}

unsigned kvoDELayerMgrCtlPgC::SetDisplayTypeFilter(unsigned filter, short update) {
    const unsigned old = m_filter;
    m_filter = filter;
    if (update) Update(old != filter);
    return old;
}

kvoTreeItem* kvoDELayerMgrCtlPgC::AddTreeItem(kvoTreeItem* row, short deleteOnFailure) {
    return m_tree ? m_tree->Add(row, deleteOnFailure) : nullptr;
}

namespace {
class SaveTreeIter : public kvoIter {
public:
    explicit SaveTreeIter(LayerClass* t) : m_t(t) {}
    short Item(void* element, void*) override {
        auto* row = AsRow(static_cast<kvoTreeItem*>(element));
        // Rows whose layer has since been deleted are passed over; the walk goes on to the next.
        if (!row || row->Layer() == kNone || !m_t->LayerExists(row->Layer())) return 1;
        // A row without sub-layers is stored as closed, whatever its open flag says.
        m_t->SetLayerBit(row->Layer(), row->IsOpen() && row->HasChildren() ? 1 : 0, LAYER_EXPANDED);
        return 1;
    }

private:
    LayerClass* m_t;
};
} // namespace

void kvoDELayerMgrCtlPgC::SaveExpanded() {
    // The rows show the layers of the table of the last rebuild: their states go back there,
    // never into another document's layers that happen to have the same ids.
    if (!m_tree || m_rebuilding || !m_shown || !LAYER_TableIsLive(m_shown)) return;
    SaveTreeIter it(m_shown);
    m_tree->TreeCtrlData().Iterate(it, nullptr, 1, 1);
}

void kvoDELayerMgrCtlPgC::UpdateAppendSubLayers(kvoTreeItem* row, unsigned short layer,
                                                unsigned filter) {
    LayerClass* t = Doc();
    // Layer 0 is not expanded here; Update adds the top level itself.
    if (!row || layer == 0 || !t) return;
    for (unsigned short id : Children(*t, layer)) {
        if (!InFilter(*t, id, filter)) continue;
        auto* child = new kvoDELayerTreeItem(id);
        // If a row cannot be added, its whole branch is left out.
        if (!row->AddToSubTree(child, 1)) continue;
        if (t->GetLayerBit(id, LAYER_WORK))
            _SetItemWork(child, nullptr);
        else
            _SetItemWork(nullptr, child);
        UpdateAppendSubLayers(child, id, filter);
    }
    // Opened last, once the sub-rows are in place, from the state that SaveExpanded stored.
    if (row->HasChildren() && t->GetLayerBit(layer, LAYER_EXPANDED)) row->OpenSubTree(1, 0);
}

// Returns 0 only when the tree has not been created. If the dialog is not showing, or the page is
// inactive and not forced, the request is just counted and Activate or Manage does it later. Force
// gets past an inactive page but not past a hidden dialog.
short kvoDELayerMgrCtlPgC::Update(short force) {
    if (!m_tree) return 0;
    LayerClass* t = Doc();
    if (!t) {
        SaveExpanded();
        m_tree->Reset();
        m_shown = nullptr;
        m_tree->InvalidateRect(1);
        return 1;
    }
    // A tree painted before its window shows would land elsewhere on the screen.
    if (DLG_DesExplorer(-3, 0) != 1 || !Dialog() || !Dialog()->IsVisible() ||
        (!IsActive() && !force)) {
        ++m_pending;
        return 1;
    }
    // The first layer that passes the filter is the fallback selection.
    const unsigned short first = [&] {
        for (unsigned short id : Children(*t, m_root))
            if (InFilter(*t, id, m_filter)) return id;
        return kNone;
    }();
    // Ids mean something only within one table: after a change of document, the old selection and
    // scroll position must not pick unrelated layers with equal ids.
    const bool sameTable = m_shown == t;
    auto* sel = AsRow(m_tree->GetCurSelect());
    auto* top = AsRow(m_tree->GetTopItem(0));
    const unsigned short selected = sel && sameTable ? sel->Layer() : kNone;
    const unsigned short topLayer = top && sameTable ? top->Layer() : kNone;
    // Has to come before the flag and the reset below: it does nothing while a rebuild is marked,
    // and it needs the old rows together with the table they belong to.
    SaveExpanded();
    // A paint during the rebuild would otherwise save the unfinished rows as closed, before their
    // stored state has been read.
    m_rebuilding = true;
    m_tree->Reset();
    m_shown = t;
    m_tree->counts.Invalidate();
    for (unsigned short id : Children(*t, m_root)) {
        if (!InFilter(*t, id, m_filter)) continue;
        auto* row = new kvoDELayerTreeItem(id);
        if (!m_tree->Add(row, 1)) continue;
        if (t->GetLayerBit(id, LAYER_WORK))
            _SetItemWork(row, nullptr);
        else
            _SetItemWork(nullptr, row);
        UpdateAppendSubLayers(row, id, m_filter);
    }
    m_rebuilding = false;
    // The former selection is restored by id, because the reset has removed the old row objects.
    // If its layer is gone or filtered out, the first one is taken.
    if (selected == kNone || !m_tree->SetCurSelect(LayerData(selected))) {
        if (first != kNone) m_tree->SetCurSelect(LayerData(first));
    }
    // If the former top row is gone, the tree scrolls to the selected one instead.
    if (topLayer == kNone || !m_tree->SetTopItem(LayerData(topLayer)))
        if (kvoTreeItem* s = m_tree->GetCurSelect()) m_tree->SetTopItem(s);
    m_tree->UpdateScrollBars(1);
    m_tree->InvalidateRect(1);
    m_pending = 0;
    return 1;
}

void kvoDELayerMgrCtlPgC::OnSelChange(kvoTreeItem* item) {
    LayerClass* t = Doc();
    auto* row = AsRow(item);
    if (!t || !row || !m_deleteLayer) return;
    // Applies the same test as _DoDeleteLayer, so the button is disabled when the deletion would
    // be refused with a beep.
    m_deleteLayer->Enable(DeleteRefused(*t, row->Layer()) ? 0 : 1);
}

void kvoDELayerMgrCtlPgC::NewLayer(bool sub) {
    // A sub-layer asked for without a selected row has no parent row and is then added under the
    // display root, like a plain new layer.
    auto* parent = sub ? AsRow(m_tree->GetCurSelect()) : nullptr;
    if (_NewUserLayer(m_tree, m_root, parent, 1, nullptr)) {
        m_tree->InvalidateRect(1);
        m_tree->UpdateScrollBars(1);
        m_tree->SetFocus(true);
    }
}

short kvoDELayerMgrCtlPgC::DispatchEvent(unsigned id, kvoEvent& event) {
    switch (id) {
    case kTreeId:
        if (event.m_reason == 3) {
            // Key 8 deletes the selected layer. The event is marked as handled whatever the key,
            // so other keys go no further.
            if (event.m_key == 8) _DoDeleteLayer(Dialog(), m_tree, m_filter);
            event.SetHandled();
            return 1;
        }
        if (event.m_reason == 0x0B00) {
            // The reason has just been checked, and that is what makes this downcast valid.
            OnSelChange(static_cast<kvoEventTreeSelChange&>(event).m_item);
            return 1;
        }
        // Presses of the left or right button are marked as handled here; other mouse events are
        // left to the caller.
        if (event.m_reason == 2 && (event.m_metaFlags & (kvoEvtLeftDown | kvoEvtRightDown))) {
            event.SetHandled();
            return 1;
        }
        return 0;
    case kNewLayerId:
    case kNewSubLayerId:
    case kDeleteLayerId:
        if (event.m_reason != kEvPushClick || !m_tree) return 0;
        if (id == kDeleteLayerId)
            _DoDeleteLayer(Dialog(), m_tree, m_filter);
        else
            NewLayer(id == kNewSubLayerId);
        event.SetHandled();
        return 1;
    default:
        return 0;
    }
}
