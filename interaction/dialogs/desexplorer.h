#pragma once
// The design explorer palette "Quillmark Explorer": one modeless palette per process with the
// Objects, Layers and Symbols pages; the base of its pages and of its tree rows; the command
// function the menus, the status bar and the palette positions reach it through.

#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/treec.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/modeless.h"

class kvoDEObjectsCtlPgC;
class kvoDELayerMgrCtlPgC;
class kvoDESymbolMgrCtlPgC;

// The base of the palette's pages: a control page that lays its controls out in the tab client
// rectangle.
class kvoDesignExplCtlPg : public kvoCtlPage {
public:
    kvoDesignExplCtlPg(kvoDialog* dialog, unsigned id, const char* tagLine, const kvoRect& rect,
                       unsigned userData)
        : kvoCtlPage(dialog, id, tagLine, userData), m_dialog(dialog) {
        (void)rect;
    }
    ~kvoDesignExplCtlPg() override = default;
    virtual void Resize(kvoRect const& client) { (void)client; }
    kvoDialog* Dialog() const { return m_dialog; }

private:
    kvoDialog* m_dialog;
};

// The base of the palette's tree rows.
class kvoDETreeItem : public kvoTreeItem {
public:
    using kvoTreeItem::kvoTreeItem;
    // The tree control that owns the row's root tree, or null when the row is in no tree.
    kvoTreeControl* ParentTreeControl() const;
    // The dialog of that tree control, or null.
    kvoDialog* ParentDlg() const;
};

// Keeps the Objects rows' expanded states in their entities across a rebuild: mode -1 clears
// every flag, 1 clears then sets the flags of open rows, any other opens the flagged rows and
// closes the others. Walks the whole tree from the constructor.
class DEOSaveRestoreTreeIter : public kvoIter {
public:
    DEOSaveRestoreTreeIter(kvoTreeControl* tree, int mode);
    short Item(void* element, void* data) override;

private:
    int m_mode;
    kvoTreeControl* m_tree;
};

class kvoDesignExplorerDlgC : public kvoDialog {
public:
    static constexpr int DlgClientWd = 250;
    static constexpr int DlgClientHt = 300;

    kvoDesignExplorerDlgC(unsigned flagsA, unsigned flagsB);
    ~kvoDesignExplorerDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // Hiding keeps the current tab as "CurTab", so the next showing, which reads it, comes
    // back on the tab the palette was left on.
    short Unmanage() override;

    // The page of that id (0: the first page), or null.
    kvoDesignExplCtlPg* GetCtlPage(unsigned id) const;
    kvoDEObjectsCtlPgC* GetCtlPageObjects() const { return m_objects; }
    kvoDELayerMgrCtlPgC* GetCtlPageLayerMgr() const { return m_layers; }
    kvoDESymbolMgrCtlPgC* GetCtlPageSymbols() const { return m_symbols; }
    short SetCurPage(unsigned id);
    // The current page's id, 0 without one.
    unsigned CurPageId() const;
    kvoTabPgMgrControl* Tabs() const { return m_tabs; }
    int ClientWd() const { return m_clientWd; }
    int ClientHt() const { return m_clientHt; }
    short evtTAB_DEPages(unsigned, kvoEvent&) { return 0; }

private:
    void _ResizeControls(int width, int height);
    void _Shown();
    void _SaveCurTab();

    int m_clientWd = DlgClientWd;
    int m_clientHt = DlgClientHt;
    kvoTabPgMgrControl* m_tabs = nullptr;
    kvoDEObjectsCtlPgC* m_objects = nullptr;
    kvoDELayerMgrCtlPgC* m_layers = nullptr;
    kvoDESymbolMgrCtlPgC* m_symbols = nullptr;
};

inline kvoDesignExplorerDlgC* _pTheDesExplDlg = nullptr;
// Names the settings section of the start-up setting.
inline const char* const _pDesExplDlgTitleInternal = "Quillmark Explorer";

// DLG_DesExplorer, DLG_DesExplorerOnScreen (modeless.h) and DEDLG_Update (deobjects.h) reach
// the palette through the hooks DEDLG_Install sets.
kvoDesignExplCtlPg* DEDLG_GetCtlPage(unsigned pageId, short show);
kvoDELayerMgrCtlPgC* DEDLG_GetCtlPageLayer(short show);
kvoDEObjectsCtlPgC* DEDLG_GetCtlPageObjects(short show);

// Puts the explorer behind the hooks of the lower layers (the Window menu, the status bar, the
// layer refreshes).
void DEDLG_Install();
