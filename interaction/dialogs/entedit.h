#pragma once
// The Edit Object palette: the selection's properties as tabs, one page per kind of entity and
// the entity data page last. Apply asks every tab page to write its changed values, all in one
// undo command, and regenerates what depends on them.

#include "interaction/dialogs/enteditpage.h"
#include "interaction/ui/dialogc.h"

#include <vector>

class EntData;
class SelectClass;
class kvoTabPgMgrControl;

// Makes one page of the palette for the palette that holds it.
using EntEditPageMaker = kvoEntEditCtlPage* (*)(kvoEntEditOwner* owner);
// The pages the palette builds, in tab order, which is also the order they apply in; the entity
// data page last. DLG_InstallEntEdit fills it (enteditpagelist.cpp), so that the palette's
// dispatch needs no page's header.
std::vector<EntEditPageMaker>& ENTEDIT_PageMakers();

class kvoEntEditDlgC : public kvoEntEditOwner {
public:
    kvoEntEditDlgC(unsigned a, unsigned flags);
    ~kvoEntEditDlgC() override;

    // Rebuilds the tabs from a selection; with none, refreshes the layer lists of the tabs.
    void Update(SelectClass* sel);
    void ForceApply() override;
    // The entity a page should edit for selection item index: the feature behind a picked face,
    // the model a drawing view's curve shows, else the item's own.
    EntData* GetFeatureParent(SelectClass* sel, long index) override;
    const char* QueryCtrlIniSection(kvoControl* c, unsigned& counter, char* buffer,
                                    long size) const override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short AddEditPage(const kvoEntEditCtlPage* page);
    kvoTabPgMgrControl* getTabPageMgr() const { return m_tabs; }
    const std::vector<kvoEntEditCtlPage*>& Pages() const { return m_pages; }
    // The pages that are tabs now, in page order.
    std::vector<kvoEntEditCtlPage*> TabPages() const;

private:
    short evtSYS_OID_APPLY(kvoEvent& event);
    short evtSYS_OID_CANCEL(kvoEvent& event);
    short evtDLG_EntEdit(kvoEvent& event);
    short evtTAB_EditPages(kvoEvent& event);
    void _DoTabSelChange();
    void Closed();

    std::vector<kvoEntEditCtlPage*> m_pages;
    kvoTabPgMgrControl* m_tabs = nullptr;
    char m_caption[64] = {};
    bool m_closing = false;
    // The entities the count line counts.
    long m_count = 0;
};

inline kvoEntEditDlgC* pTheEntEditDlg = nullptr;

// The palette's commands: 1 show, -2 toggle, -1 hide, 0 destroy, 99 start-up restore, 100 store
// "DisplayAtStartup", -5 disable, -4 enable. 1 when the palette exists and is shown, else -1.
short ENTEDIT_EditEntity(short cmd);
void ENTEDIT_Update(short layersOnly);
void ENTEDIT_OnScreen(short show);
// Puts the palette back where it was saved, or centres it.
void DLG_ResetPosition();
// Appends a line font to the open palette's line-font list; 0 when there is none
// (enteditpagelist.cpp).
short DLG_EntEditFontTableAddItem(const char* text);
// Makes the palette the target of the hooks the lower layers call and gives it its pages
// (enteditpagelist.cpp).
void DLG_InstallEntEdit();
