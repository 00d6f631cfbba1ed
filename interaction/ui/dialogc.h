#pragma once
// The toolkit's dialogs: the base of every dialog box and floating palette, with its controls,
// input sets, the one event entry, both modal loops, placement and the saved position, collapse,
// layout dump and override files; control pages and page managers.

#include "interaction/ui/dlgcollapse.h"
#include "interaction/ui/inputset.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/uobj.h"

#include <functional>
#include <string>
#include <vector>

// Standard control ids.
enum : unsigned {
    kvoIdCancel = 99,
    kvoIdOK = 98,
    kvoIdApply = 97,
    kvoIdAbort = 96,
    kvoIdRetry = 95,
    kvoIdIgnore = 94,
    kvoIdYes = 93,
    kvoIdNo = 92,
    kvoIdClose = 91,
    kvoIdHelp = 90,
    kvoIdDialog = 100,
};

// The visitor of controls, pages and items: Pre, Item for each until one returns 0, Post.
class kvoIter {
public:
    virtual ~kvoIter() = default;
    virtual short Pre(long count, void* data) {
        (void)count;
        (void)data;
        return 1;
    }
    virtual short Item(void* element, void* data) = 0;
    virtual short Post(void* data) {
        (void)data;
        return m_status == 0;
    }
    short m_status = 0;
    short m_spare = 0;
};

// The platform sees every dialog through SysToolkitDialog.
class kvoDialog : public kvoUserObj, public SysToolkitDialog {
public:
    kvoDialog(kvoDialog* parent, unsigned id, const char* title, const kvoRect& bounds,
              unsigned flags, unsigned userValue, const char* iniName);
    kvoDialog(unsigned id, const char* title, const kvoRect& bounds, unsigned flags,
              unsigned userValue, const char* iniName);
    ~kvoDialog() override;

    virtual short Manage();
    virtual short Terminate(short result);
    virtual short Unmanage();
    kvoControl* FindControl(uint32_t id) override { return FindCtl(id); }
    kvoControl* FindCtl(unsigned id) const;
    virtual kvoControl* FindSysObjControl(unsigned handle) const;
    virtual kvoControl* FindNextControl(unsigned id) const;
    virtual kvoControl* FindNextControl(const kvoControl* c) const;
    virtual short IterateControls(kvoIter& iter, void* data);
    using SysToolkitDialog::IterateControls;
    virtual kvoInputSet* FindInputSet(unsigned id) const { return FindInputSet(FindCtl(id)); }
    virtual kvoInputSet* FindInputSet(const kvoControl* c) const;
    virtual const char* QueryIniFolderFile(char* buffer, long size) const;
    virtual const char* QueryIniSection(char* buffer, long size) const;
    virtual const char* QueryCtrlIniSection(kvoControl* c, unsigned& counter, char* buffer,
                                            long size) const;
    virtual short DispatchEvent(unsigned id, kvoEvent& event);
    virtual short DumpDialogDef();
    virtual short ApplyDialogDef();
    // Whether a layout override file's "WdHt" may size the dialog; a dialog whose size is its
    // own answers false.
    virtual bool SizedByDefinition() const { return true; }

    // The one entry of every event of a dialog's window and controls.
    static short SysDispatchEvent(kvoDialog* dialog, unsigned id, kvoEvent& event);

    // The platform's side: its events become toolkit events on the same road.
    void SysDispatchEvent(uint32_t id, SysToolkitEvent& event) override;
    void IterateControls(SysControlIterator& iterator) override;
    const void* GetActiveInputSet() const override;
    SysToolkitControl* DialogObject() override { return this; }

    short AddControl(kvoControl* c);
    short AddInputSet(kvoInputSet* set, short activate);
    kvoInputSet* GetActiveInputSet();
    short ActivateInputSet(kvoInputSet* set);
    short ActivateInputSet(unsigned controlId) { return ActivateInputSet(FindInputSet(controlId)); }
    short ActivateInputSet(kvoControl* c) { return ActivateInputSet(FindInputSet(c)); }
    short ActivateNextInputSet();
    short GetActiveInputSetType() const { return m_activeSet ? m_activeSet->GetType() : 0; }
    short SetTitle(const char* title);
    short SwapBounds(unsigned id1, unsigned id2);
    short ShowMsgBox(short kind, const char* message, const char* title);
    short Move(const kvoPoint& p, short s) { return kvoUserObj::Move(p, s); }

    short SetControlText(unsigned id, const char* text, char* oldText = nullptr, short oldLen = 0);
    short SetControlText(unsigned id, double value, unsigned char decimals, unsigned char flags);
    short SetControlText(unsigned id, float value, unsigned char decimals, unsigned char flags);
    short SetControlText(unsigned id, unsigned int value);
    short SetControlText(unsigned id, int value);
    short SetControlText(unsigned id, unsigned char value);
    short SetControlText(unsigned id, short value);
    short SetControlText(unsigned id, unsigned short value);
    short SetControlAngle(unsigned id, double value, unsigned angleFlags);
    short SetControlAngle(unsigned id, float value, unsigned angleFlags);
    short GetControlText(unsigned id, char* buffer, short size) const;
    short GetControlText(unsigned id, double* value) const;
    short GetControlText(unsigned id, float* value) const;
    short GetControlText(unsigned id, unsigned int* value) const;
    short GetControlText(unsigned id, unsigned char* value) const;
    short GetControlText(unsigned id, int* value) const;
    short GetControlText(unsigned id, short* value) const;
    short GetControlAngle(unsigned id, double* value, double* deg, double* min, double* sec) const;
    short GetControlAngle(unsigned id, float* value, double* deg, double* min, double* sec) const;
    short ShowControl(unsigned id, short show);
    short HideControl(unsigned id) { return ShowControl(id, 0); }
    short EnableControl(unsigned id, short on);
    short DisableControl(unsigned id) { return EnableControl(id, 0); }
    short SetControlBounds(unsigned id, const kvoRect& r);
    short GetControlBounds(unsigned id, kvoRect& r) const;

    // Placement and persistence.
    short SavePosition();
    short RestorePosition(unsigned placement, unsigned reference);
    short Move(unsigned placement, unsigned reference);
    short MoveCenter(unsigned kind);
    short ForceOnScreen();
    // A palette (a dialog that is not modal) opening where it would cover another floating
    // window or leave the screen moves to the nearest place on the screen where it covers none.
    void PlaceAsPalette();
    short SetSize(const kvoPoint& size) override;
    short _SetSizableDlgSize(const kvoPoint& size);
    short Collapse();
    short UnCollapse();

    unsigned GetUserValue() const { return m_userValue; }
    bool IsManaged() const override { return m_managed != 0; }
    short IsDone() const { return m_done; }
    short Result() const { return m_result; }
    short IsCollapsed() const { return m_collapsed; }
    char LRCollapseMode() const { return m_lrMode; }
    char TBCollapseMode() const { return m_tbMode; }
    void SetCollapseModes(char lr, char tb) {
        m_lrMode = lr;
        m_tbMode = tb;
    }
    short CollapseAllowed() const { return m_allowCollapse; }
    void AllowCollapse(short on) { m_allowCollapse = on; }
    const kvoRect& RememberedBounds() const { return m_remembered; }
    long ControlCount() const { return static_cast<long>(m_controls.size()); }
    void SetMenuItem(unsigned menuId, unsigned item) {
        m_menuId = menuId;
        m_menuItem = item;
    }

    unsigned short m_minWidth = 0, m_minHeight = 0, m_maxWidth = 0, m_maxHeight = 0;

protected:
    short BaseDispatchEvent(unsigned id, kvoEvent& event);

private:
    void Init(const char* title, const kvoRect& bounds);
    short RunModalEvents();
    short RunModalInputSets();
    void OpenLocalizationMenu(kvoEvent& event);
    void OpenFlipMenu(kvoEvent& event);
    short SnapMove(kvoEventDlg& e);
    short LimitSize(kvoEventDlg& e);

    unsigned m_userValue;
    short m_done = 0;
    short m_result = 0;
    short m_managed = 0;
    std::vector<kvoControl*> m_controls;
    std::vector<kvoInputSet*> m_inputSets;
    kvoInputSet* m_activeSet = nullptr;
    short m_inputSetChanged = 0;
    short m_allowCollapse = 1;
    short m_collapsed = 0;
    char m_lrMode = 0;
    char m_tbMode = 0;
    kvoRect m_remembered;
    unsigned m_menuId = 0;
    unsigned m_menuItem = 0;
    std::string m_iniName;
};

// Shows or hides every managed dialog's window (last to first), keeping their managed state.
void DLGC_ShowActiveDialogs(short show);
// The dialogs whose window exists, in the order they were made (empty slots are null).
const std::vector<kvoDialog*>& DLGC_ActiveDialogs();
// Connects the toolkit to the platform layer (its callbacks and the message box); idempotent.
void DLGC_Init();

// Called when a modal loop finds the injected event script exhausted: the dialog would wait
// forever. Tests make it a failure; the loop then ends with 0.
std::function<void(const kvoDialog&)>& DLGC_UnscriptedModalSlot();

// A titled group of controls shown, hidden, managed and reset together.
class kvoCtlPage {
public:
    kvoCtlPage(unsigned id, const char* tagLine, unsigned userData)
        : kvoCtlPage(nullptr, id, tagLine, userData) {}
    kvoCtlPage(kvoDialog* dialog, unsigned id, const char* tagLine, unsigned userData);
    virtual ~kvoCtlPage() = default;

    virtual short Activate(short show, short focus);
    virtual short Deactivate() { return Activate(0, 1); }
    virtual short Manage();
    virtual short Reset();
    virtual short DispatchEvent(unsigned id, kvoEvent& event) {
        (void)id;
        (void)event;
        return 0;
    }
    virtual short RestoreSettings() { return 0; }
    virtual short SaveSettings() { return 0; }
    virtual short RevertSettings() { return 0; }
    virtual short FactorySettings() { return 0; }

    short AddControl(kvoControl* c, short show);
    kvoControl* FindControl(unsigned id) const;
    short FindControl(const kvoControl* c) const;
    short IterateControls(kvoIter& iter, void* data);
    const std::vector<kvoControl*>& Controls() const { return m_controls; }
    kvoRect Extents() const { return kvoRect(); }
    unsigned GetId() const { return m_id; }
    const char* GetTagLine(char* buffer, short size) const;
    void SetTagLine(const char* text);
    unsigned GetUserData() const { return m_userData; }
    unsigned SetUserData(unsigned v) {
        const unsigned old = m_userData;
        m_userData = v;
        return old;
    }
    short IsActive() const { return m_active; }

private:
    unsigned m_id;
    char m_tagLine[64] = {};
    std::vector<kvoControl*> m_controls;
    unsigned m_userData;
    short m_active = 0;
    kvoDialog* m_dialog;
};

// Shows one page at a time inside a client rectangle of a dialog; owns its pages.
class kvoCtlPageMgr {
public:
    kvoCtlPageMgr(kvoDialog* dialog, const kvoRect& clientRect, short focusOnActivation)
        : m_dialog(dialog), m_client(clientRect), m_focus(focusOnActivation) {}
    virtual ~kvoCtlPageMgr();
    kvoCtlPageMgr(const kvoCtlPageMgr&) = delete;
    kvoCtlPageMgr& operator=(const kvoCtlPageMgr&) = delete;

    virtual short DispatchEvent(unsigned id, kvoEvent& event) {
        return m_activePage ? m_activePage->DispatchEvent(id, event) : 0;
    }

    short AddPage(kvoCtlPage* page);
    short AddControl(unsigned pageId, kvoControl* c);
    short AddControl(unsigned pageId, unsigned controlId);
    kvoCtlPage* FindPage(unsigned id) const;
    kvoCtlPage* FindPage(const char* tagLine) const;
    kvoControl* FindControl(unsigned pageId, unsigned controlId) const;
    kvoCtlPage* FindCtlPage(unsigned controlId) const;
    kvoCtlPage* FindCtlPage(const kvoControl* c, unsigned* position) const;
    short SetPageText(unsigned pageId, const char* text);
    short GetPageText(unsigned pageId, char* buffer, short size) const;
    short IteratePages(kvoIter& iter, void* data);
    kvoCtlPage* ActivatePage(unsigned id);
    kvoCtlPage* ActivePage() const { return m_activePage; }
    long PageCount() const { return static_cast<long>(m_pages.size()); }
    short GetClientRect(kvoRect& r) const {
        r = m_client;
        return 1;
    }
    short GetOrigin(kvoPoint& p) const {
        p = kvoPoint(m_client.left, m_client.top);
        return 1;
    }
    short SetOrigin(const kvoPoint& p);
    short SetClientRect(const kvoRect& r);
    short SlideRect(kvoRect& r, short toDialog) const;
    void Reset();

private:
    void EnableSets(kvoCtlPage* page, short on);

    kvoDialog* m_dialog;
    kvoRect m_client;
    std::vector<kvoCtlPage*> m_pages;
    kvoCtlPage* m_activePage = nullptr;
    short m_focus;
};

// The four setting passes over every page (never stopping early).
class _RestoreIter : public kvoIter {
public:
    short Item(void* e, void*) override;
};
class _SaveIter : public kvoIter {
public:
    short Item(void* e, void*) override;
};
class _RevertIter : public kvoIter {
public:
    short Item(void* e, void*) override;
};
class _FactoryIter : public kvoIter {
public:
    short Item(void* e, void*) override;
};
