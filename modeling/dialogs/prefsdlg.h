#pragma once
// The preferences dialog: a category list with one page per listed preference group, and OK,
// Cancel, Apply, Revert Page, Revert All and Factory. A page edits a copy of its group's values
// (the working values) until OK, Apply or Factory hands them to the group, which writes them.

#include "modeling/preferences/prefs.h"
#include "modeling/ui/ctrlbtn.h"
#include "modeling/ui/ctrllist.h"

class kvoPrefsCtlPage : public kvoCtlPage {
public:
    kvoPrefsCtlPage(kvoPrefsGroup* group, kvoDialog* dialog);
    short Activate(short show, short focus) override { return kvoCtlPage::Activate(show, focus); }
    short DispatchEvent(unsigned, kvoEvent&) override { return 0; }
    // The group takes the values and writes its changed keys.
    short SaveSettings() override;
    kvoPrefsGroup* Group() const { return m_group; }

protected:
    // Adds the page to the manager; false without a dialog (the page then makes no controls).
    bool Join(kvoListPgMgrControl* pages);
    // Puts a control made in page coordinates on the page, which adds it to the dialog.
    template <class C> C* Add(C* control) {
        m_pages->PageMgr().AddControl(GetId(), control);
        return control;
    }
    kvoRect PageRect() const;

    kvoPrefsGroup* m_group;
    kvoDialog* m_dialog;
    kvoListPgMgrControl* m_pages = nullptr;
};

// LEAST FORM of the page of a group whose topic is not built yet: its category and title only.
class kvoLeastFormPrefsPage : public kvoPrefsCtlPage {
public:
    kvoLeastFormPrefsPage(kvoPrefsGroup* group, kvoListPgMgrControl* pages);
};

class kvoUnitPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kUnitList = 200, kDecimals = 201, kDecimalAngles = 202;
    kvoUnitPrefsPage(kvoUnitPrefsGroup* group, kvoListPgMgrControl* pages);
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

private:
    void _SynchControls();
    kvoUnitPrefsGroup* m_units;
    kvoDropDownControl* m_unitList = nullptr;
    kvoCheckBtnControl* m_anglesBox = nullptr;
    short m_unitType = 1, m_decimalDigits = 3, m_decimalAngles = 0;
};

class kvoFilePrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kNativeOnly = 400, kClearUndo = 401, kCompact = 402,
                              kNetSharing = 403, kAcisCheck = 404, kMaxFiles = 405, kShowPath = 406,
                              kAutoSave = 407, kCommands = 409, kMinutes = 412, kTmpFiles = 415;
    kvoFilePrefsPage(kvoFilePrefsGroup* group, kvoListPgMgrControl* pages);
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

private:
    void _SynchControls();
    void _EnableAutoSaveCtls();
    kvoFilePrefsGroup* m_filing;
    kvoDropDownControl* m_maxFiles = nullptr;
    // The working values: the seven switches, then the four numbers.
    short m_flags[7] = {};
    uint32_t m_menuMaxFiles = 5, m_commands = 0, m_minutes = 0;
    short m_tmpFiles = 5;
};

class kvoGeneralPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kNudge = 513, kStandard = 510, kAerospace = 511, kSaveNow = 507,
                              kRestorePalettes = 516;
    kvoGeneralPrefsPage(kvoGeneralPrefsGroup* group, kvoListPgMgrControl* pages);
    // Save Now writes the layout at once; Restore Palettes puts the palettes back as they came.
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

private:
    kvoGeneralPrefsGroup* m_general;
    kvoRadioBtnSet m_viewDefs;
};

class kvoLocalPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kComma = 900, kLanguage = 901;
    kvoLocalPrefsPage(kvoLocalPrefsGroup* group, kvoListPgMgrControl* pages);
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

private:
    kvoLocalPrefsGroup* m_local;
    kvoCheckBtnControl* m_comma = nullptr;
    kvoDropDownControl* m_languages = nullptr;
    short m_commaAsDecimal = 0;
    std::string m_language;
};

class kvoPrefsDlgC : public kvoDialog {
public:
    static constexpr unsigned kDialogId = 100, kPageList = 102, kApply = 97, kRevertPage = 104,
                              kRevertAll = 105, kFactory = 106;
    kvoPrefsDlgC(UserPrefs* preferences, unsigned userValue, unsigned flags);
    ~kvoPrefsDlgC() override;

    short DispatchEvent(unsigned id, kvoEvent& event) override;
    const char* QueryCtrlIniSection(kvoControl* c, unsigned& counter, char* buffer,
                                    long size) const override;
    kvoListPgMgrControl* Pages() const { return m_pages; }

    short evtDLG_Prefs(unsigned id, kvoEvent& event);
    short evtSYS_OID_OK(unsigned id, kvoEvent& event);
    short evtSYS_OID_CANCEL(unsigned id, kvoEvent& event);
    short evtBTN_RevertPage(unsigned id, kvoEvent& event);
    short evtBTN_RevertAll(unsigned id, kvoEvent& event);
    short evtBTN_Factory(unsigned id, kvoEvent& event);

private:
    // "LastPrefsGroup" and the repaint that OK, Apply and Factory share.
    void Applied();
    UserPrefs* m_prefs;
    kvoListPgMgrControl* m_pages = nullptr;
};

// Registers the pages of the groups and the dialog behind UserPrefs::EditDlg.
void PREFSDLG_Install();
