// The design explorer palette: creation on first demand, its tabs, the shown and resized events,
// the current tab kept across runs and the start-up setting.

#include "interaction/dialogs/desexplorer.h"

#include "foundation/base/strutil.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/delayermgr.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/dialogs/desymbols.h"
#include "interaction/dialogs/layerchangedlg.h"
#include "model/dialogs/layerdlgs.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_controls.h"

#include <cstring>
#include <set>
#include <string>

namespace {

constexpr unsigned kStyle = 0x0C000008;
constexpr unsigned kTabsId = 1;
constexpr unsigned kWindowItem = 16;
constexpr int kCurTabMax = 63;

std::string DialogsIni() {
    return FILE_BuildIniFile(2, 1);
}

bool Shown() {
    return _pTheDesExplDlg && _pTheDesExplDlg->IsManaged();
}

// A palette that is hidden and one that was not created both give -1.
short Result() {
    return Shown() ? 1 : -1;
}

// Can be called repeatedly. If the window could not be made, the object is deleted and the global
// pointer stays null, so a later call tries again.
bool Create() {
    if (_pTheDesExplDlg) return true;
    auto* dlg = new kvoDesignExplorerDlgC(0, kStyle);
    if (!dlg->GetSysObj()) {
        delete dlg;
        return false;
    }
    _pTheDesExplDlg = dlg;
    dlg->SetMenuItem(kWindowMenu, kWindowItem);
    return true;
}

void ShowPage(unsigned page) {
    if (!Create()) return;
    if (!Shown()) {
        _pTheDesExplDlg->Manage();
        // The pages rebuild what they held back while the window was not on the screen yet.
        if (kvoDELayerMgrCtlPgC* layers = _pTheDesExplDlg->GetCtlPageLayerMgr()) layers->Manage();
    }
    // Page 0 leaves the current tab as it is. Shown is asked again because Manage may not have
    // brought the window up.
    if (page && Shown()) _pTheDesExplDlg->SetCurPage(page);
    if (Shown()) SYS_InvalidateRect(_pTheDesExplDlg->GetSysObj(), 1);
}

// Returns the state after the command, as Result gives it. Code -6 creates the palette without
// showing it, -2 toggles it, -1 hides it and 0 destroys it.
short Command(short code, unsigned page) {
    switch (code) {
    case 1:
        ShowPage(page);
        break;
    case -6:
        Create();
        break;
    case -2:
        if (Shown())
            _pTheDesExplDlg->Unmanage();
        else
            ShowPage(page);
        break;
    case -1:
        if (_pTheDesExplDlg) _pTheDesExplDlg->Unmanage();
        break;
    case 0:
        // The destructor saves the current tab and the position. Deleting a null pointer does
        // nothing, so the command also works without a palette.
        delete _pTheDesExplDlg;
        _pTheDesExplDlg = nullptr;
        break;
    case -4:
    case -5:
        if (_pTheDesExplDlg) _pTheDesExplDlg->Enable(code == -4 ? 1 : 0);
        break;
    case 99: {
        IniFile ini(DialogsIni(), false);
        if (ini.GetBool(_pDesExplDlgTitleInternal, "DisplayAtStartup", false)) {
            NewOption = 1;
            ShowPage(page);
        }
        break;
    }
    case 100: {
        IniFile ini(DialogsIni(), true);
        // Records whether the palette is on the screen now, for code 99 to read at a later start.
        // Run after code 0 it would store false, as the palette is gone by then.
        ini.PutBool(_pDesExplDlgTitleInternal, "DisplayAtStartup", Shown());
        break;
    }
    default:
        break;
    }
    return Result();
}

// An absent palette is not created here. Collapsing is undone first in both cases, before the
// window is forced on screen or hidden.
void OnScreen(short onScreen) {
    if (!_pTheDesExplDlg) return;
    _pTheDesExplDlg->SetCollapseModes(0, 0);
    _pTheDesExplDlg->UnCollapse();
    if (onScreen)
        _pTheDesExplDlg->ForceOnScreen();
    else
        _pTheDesExplDlg->Unmanage();
}

void Update() {
    if (!_pTheDesExplDlg) return;
    DELayerMgr_Update(0);
    DEFeatTree_Update(0);
}

// The entities whose Objects rows are expanded (the entity records carry no flag of their own).
std::set<const void*>& ExpandedEntities() {
    // The addresses serve as lookup keys and are not dereferenced here. Being static, the set
    // outlives the rows, which is what carries the state over a rebuild.
    static std::set<const void*> open;
    return open;
}
// The entities whose rows' states were ever kept: a row of any other keeps the state it was
// made with.
std::set<const void*>& KeptEntities() {
    static std::set<const void*> kept;
    return kept;
}

bool LayerPage(short show, DELayerPage* out) {
    kvoDELayerMgrCtlPgC* page = DEDLG_GetCtlPageLayer(show);
    // On failure out is left untouched, so the caller must look at the result before reading it.
    if (!page) return false;
    out->displayRoot = page->GetDisplayRoot();
    out->filter = page->GetDisplayTypeFilter();
    return true;
}

} // namespace

// ---- Rows and pages

kvoTreeControl* kvoDETreeItem::ParentTreeControl() const {
    // A row that is in no tree has a null root; the cast passes that on, and ParentDlg in turn
    // returns null.
    auto* root = dynamic_cast<kvoTreeCtrlData*>(GetRootTree());
    return root ? root->DataOwner() : nullptr;
}

kvoDialog* kvoDETreeItem::ParentDlg() const {
    kvoTreeControl* tree = ParentTreeControl();
    return tree ? tree->Dialog() : nullptr;
}

DEOSaveRestoreTreeIter::DEOSaveRestoreTreeIter(kvoTreeControl* tree, int mode)
    : m_mode(mode), m_tree(tree) {
    if (!tree) return;
    // Saving runs an erasing pass first, done entirely by the temporary's constructor. Erasing and
    // inserting in one pass would go wrong for an entity with two rows: a closed second row would
    // wipe out the mark of the open first one. Entities that are not in this tree keep their
    // earlier state.
    if (mode == 1) DEOSaveRestoreTreeIter(tree, -1);
    tree->TreeCtrlData().Iterate(*this, nullptr, 1, 1);
}

short DEOSaveRestoreTreeIter::Item(void* element, void*) {
    auto* row = static_cast<kvoTreeItem*>(element);
    if (!row) return 1;
    const void* entity = row->GetItemData();
    // Grouping rows such as "Links" carry no item data and are passed over; the walk continues
    // with 1 as for other rows.
    if (!entity) return 1;
    auto& open = ExpandedEntities();
    if (m_mode == -1)
        open.erase(entity);
    else if (m_mode == 1) {
        KeptEntities().insert(entity);
        if (row->IsOpen() && row->HasChildren()) open.insert(entity);
    } else if (KeptEntities().count(entity))
        row->OpenSubTree(open.count(entity) ? 1 : 0, 0);
    return 1;
}

// ---- The palette

kvoDesignExplorerDlgC::kvoDesignExplorerDlgC(unsigned flagsA, unsigned flagsB)
    : kvoDialog(kvoIdDialog, "Quillmark Explorer", kvoRect(0, 0, DlgClientWd, DlgClientHt), flagsB,
                flagsA, "Quillmark Explorer") {
    // Leaves the pages and tabs unmade if there is no window. Create makes the same test and then
    // discards the object.
    if (!GetSysObj()) return;
    const kvoRect pageRect(5, 5, DlgClientWd, DlgClientHt);
    m_objects = new kvoDEObjectsCtlPgC(this, pageRect, 0);
    m_layers = new kvoDELayerMgrCtlPgC(this, pageRect, 0);
    m_symbols = new kvoDESymbolMgrCtlPgC(this, pageRect, 0);
    m_tabs = new kvoTabPgMgrControl(this, kTabsId, 0, kvoRect(0, 0, DlgClientWd, DlgClientHt), 0);
    AddControl(m_tabs);
    m_tabs->PageMgr().SetOrigin(kvoPoint(0, 0));
    m_tabs->AddTab(m_objects);
    m_tabs->AddTab(m_layers);
    m_tabs->AddTab(m_symbols);
    _ResizeControls(DlgClientWd, DlgClientHt);
    m_tabs->SetCurTab(1u);
    m_minWidth = DlgClientWd / 2;
    m_minHeight = DlgClientHt / 2;
    // Comes last, when the tabs and pages exist and the default and minimum sizes are set.
    RestorePosition(0x10000000, 0);
}

kvoDesignExplorerDlgC::~kvoDesignExplorerDlgC() {
    _SaveCurTab();
    SavePosition();
}

void kvoDesignExplorerDlgC::_SaveCurTab() {
    if (!m_tabs) return;
    // With no active page the value stored earlier is left alone. The page is kept by its tag
    // line, which _Shown hands to SetCurTab as a name.
    if (kvoCtlPage* page = m_tabs->PageMgr().ActivePage()) {
        IniFile ini(DialogsIni(), true);
        ini.PutStr("Quillmark Explorer", "CurTab", page->GetTagLine(nullptr, 0));
    }
}

short kvoDesignExplorerDlgC::Unmanage() {
    // Saved before the window is hidden, and skipped if it is hidden already.
    if (IsManaged()) _SaveCurTab();
    return kvoDialog::Unmanage();
}

kvoDesignExplCtlPg* kvoDesignExplorerDlgC::GetCtlPage(unsigned id) const {
    if (!m_tabs) return nullptr;
    // Id 0 stands for the Objects page; an id that is not found gives null.
    if (id == 0) return m_objects;
    return dynamic_cast<kvoDesignExplCtlPg*>(m_tabs->PageMgr().FindPage(id));
}

short kvoDesignExplorerDlgC::SetCurPage(unsigned id) {
    return m_tabs ? m_tabs->SetCurTab(id) : 0;
}

unsigned kvoDesignExplorerDlgC::CurPageId() const {
    kvoCtlPage* page = m_tabs ? m_tabs->PageMgr().ActivePage() : nullptr;
    return page ? page->GetId() : 0;
}

void kvoDesignExplorerDlgC::_ResizeControls(int width, int height) {
    // Size events can arrive before the constructor has made the tabs.
    if (!m_tabs) return;
    // A client size of 300 by 400 gives 290 and 390 here, and these are also kept as m_clientWd
    // and m_clientHt.
    kvoRect bounds(5, 5, static_cast<short>(width - 10), static_cast<short>(height - 10));
    m_tabs->SetBounds(bounds, 0, 0);
    m_clientWd = bounds.right;
    m_clientHt = bounds.bottom;
    kvoRect client;
    // The pages fill the tab control's inner area; if that cannot be read, they take the control's
    // full bounds.
    if (!SYS_GetTabClient(m_tabs->GetSysObj(), &client)) client = bounds;
    for (kvoDesignExplCtlPg* page :
         {static_cast<kvoDesignExplCtlPg*>(m_objects), static_cast<kvoDesignExplCtlPg*>(m_layers),
          static_cast<kvoDesignExplCtlPg*>(m_symbols)})
        if (page) page->Resize(client);
}

void kvoDesignExplorerDlgC::_Shown() {
    char name[kCurTabMax + 1] = {};
    bool missing = true;
    {
        IniFile ini(DialogsIni(), false);
        ini.GetStr("Quillmark Explorer", "CurTab", "", name, sizeof name, &missing);
    }
    // Page 1 is the fallback for a first run without the key and for a stored name that fits no
    // tab.
    if (missing || !m_tabs || !m_tabs->SetCurTab(name)) SetCurPage(1);
    for (kvoDesignExplCtlPg* page :
         {static_cast<kvoDesignExplCtlPg*>(m_objects), static_cast<kvoDesignExplCtlPg*>(m_layers),
          static_cast<kvoDesignExplCtlPg*>(m_symbols)})
        if (page) page->Manage();
}

short kvoDesignExplorerDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    if (event.m_group == 1 && event.m_reason == 260 && (id == 0 || id == kvoIdDialog)) {
        // The base class goes first, so that the grip is drawn on top of what it drew.
        const short r = kvoDialog::DispatchEvent(id, event);
        // The Symbols page's splitter grip lies between its panes, on the palette itself.
        if (m_symbols && CurPageId() == 3) m_symbols->_DrawDot();
        return r;
    }
    if (id == kTabsId) return 0;
    if (id == kvoIdDialog) {
        if (event.m_reason == 257) {
            _Shown();
            return 0;
        }
        if (event.m_reason == 262) {
            // The cast relies on this reason arriving with a kvoEventDlg; it must stay behind the
            // test.
            auto& e = static_cast<kvoEventDlg&>(event);
            _ResizeControls(e.m_width, e.m_height);
            event.SetHandled();
            return 1;
        }
        return kvoDialog::DispatchEvent(id, event);
    }
    // The tab control gets the event first, and the dialog sees just what it did not handle.
    if (m_tabs && m_tabs->DispatchEvent(id, event)) return 1;
    return kvoDialog::DispatchEvent(id, event);
}

// ---- Accessors

kvoDesignExplCtlPg* DEDLG_GetCtlPage(unsigned pageId, short show) {
    // Without show the palette is still created, but stays hidden, so the page can be used either
    // way. With show the page also becomes the current tab. The pointer is tested afterwards
    // because creation can fail.
    DLG_DesExplorer(show ? 1 : -6, pageId);
    return _pTheDesExplDlg ? _pTheDesExplDlg->GetCtlPage(pageId) : nullptr;
}

kvoDELayerMgrCtlPgC* DEDLG_GetCtlPageLayer(short show) {
    return dynamic_cast<kvoDELayerMgrCtlPgC*>(DEDLG_GetCtlPage(2, show));
}

kvoDEObjectsCtlPgC* DEDLG_GetCtlPageObjects(short show) {
    return dynamic_cast<kvoDEObjectsCtlPgC*>(DEDLG_GetCtlPage(1, show));
}

void DEDLG_Install() {
    // DLG_DesExplorer reaches Command through these hooks, so this has to run before the page
    // accessors above are used.
    DLG_DesExplorer_Hooks() = {&Command, &OnScreen};
    DEDLG_UpdateHook() = &Update;
    DEOBJ_Install();
    DELayerMgr_Hooks() = {&DELayerMgr_UpdatePage, &LayerPage, &DLG_RunLayerChange};
}
