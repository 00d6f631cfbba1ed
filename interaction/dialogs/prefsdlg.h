#pragma once
// The preferences dialog: a category list with one page per listed preference group, and OK,
// Cancel, Apply, Revert Page, Revert All and Factory. A page edits a copy of its group's values
// (the working values) until OK, Apply or Factory hands them to the group, which writes them.

#include "interaction/preferences/draftprefs.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/preferences/displayprefs.h"
#include "model/preferences/prefs.h"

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
                              kAutoSave = 407, kCommands = 409, kMinutes = 412, kTmpFiles = 415,
                              kBackupFolder = 421;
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

// The drawing colours: background, second background (the gradient's bottom) and foreground,
// each through the system colour picker, the gradient switch and the background picture chosen
// from the textures folder, with a preview of the result.
class kvoColorPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kBackground = 130, kBackground2 = 131, kForeground = 138,
                              kBackgroundName = 134, kBackground2Name = 135, kForegroundName = 140,
                              kGradient = 142, kPicture = 136, kPictures = 137;
    kvoColorPrefsPage(kvoColorPrefsGroup* group, kvoListPgMgrControl* pages);
    ~kvoColorPrefsPage() override;
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short SaveSettings() override;
    short RevertSettings() override;

    RGB8 m_foreground, m_background, m_background2;
    short m_gradient = 1;
    short m_picture = 0;       // the picture switch
    std::string m_pictureName; // a file of the textures folder
    // The chosen picture, rescaled to a square of the preview's height; null when none decoded.
    std::unique_ptr<PictClass> m_previewPicture;

private:
    void _SynchControls();
    void _SynchPicture();
    void _UpdatePreviewBgImage();
    void _Paint();
    void _Redraw();
    kvoColorPrefsGroup* m_colors;
    kvoCheckBtnControl* m_gradientBox = nullptr;
    kvoCheckBtnControl* m_pictureBox = nullptr;
    kvoDropDownControl* m_pictures = nullptr;
    kvoRect m_swatches[3]; // background, second background, foreground
    kvoRect m_preview;
};

// The snap engine's hit radius, angle lists and percent point.
class kvoDraftAsstPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kHitRadius = 301, kAlignAngles = 303, kCreationAngles = 305,
                              kPercent = 307;
    kvoDraftAsstPrefsPage(kvoDraftAsstPrefsGroup* group, kvoListPgMgrControl* pages);
    short SaveSettings() override;
    short RevertSettings() override;

private:
    void _SynchControls();
    // Reads an angle field into a list of at most ten; false, with the list as it was and a
    // message, when a word is no angle.
    bool ReadAngles(unsigned id, double* angles, short& count);
    unsigned char m_hitRadius = 12;
    double m_percentPoint = 0;
    AlignData m_align;
};

// The constraint state colours and the constraints-layer switch.
class kvoDCMPrefsPage : public kvoPrefsCtlPage {
public:
    // The pick buttons of the states over, under, fully defined and fixed; each name is the
    // button's id + 1.
    static constexpr unsigned kButtons[4] = {1000, 1002, 1004, 1006};
    static constexpr unsigned kShowLayer = 1008;
    kvoDCMPrefsPage(kvoDCMPrefsGroup* group, kvoListPgMgrControl* pages);
    // Shown again: the swatches are painted anew and the box shows the working switch.
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

    RGB8 m_colors[4]; // by state - 1
    short m_show = 0;

private:
    void _SynchControls();
    kvoCheckBtnControl* m_showBox = nullptr;
    kvoRect m_swatches[4];
};

// The display defaults of one object kind at a time (chosen in a drop-down): resolution, iso
// lines, silhouette, edge colour and transparency of new objects.
class kvoDisplayPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kResolution = 800, kObjType = 801, kIsoU = 803, kIsoV = 805,
                              kSilhouette = 807, kEdgeMode = 809, kEdgeColor = 810, kEdgeName = 811,
                              kTransparent = 812;
    kvoDisplayPrefsPage(kvoDisplayPrefsGroup* group, kvoListPgMgrControl* pages);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

    PREFDISPLAY_DATAtag m_records[3];

private:
    void _ShowControls();
    void _SynchControls();
    void _ReadControls(unsigned kind);
    RGB8 _EdgeModeToColor(unsigned char mode) const;
    kvoDisplayPrefsGroup* m_display;
    kvoDropDownControl *m_objType = nullptr, *m_resolution = nullptr, *m_silhouette = nullptr,
                       *m_edgeMode = nullptr;
    kvoRect m_swatch;
    unsigned m_kind = 0;
    short m_transparency = 75;
};

// The work plane's grid: spacings in the preferred unit, snap divisions, sizes, style, colour
// and the start-up switches.
class kvoGridPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kGridX = 601, kGridY = 603, kDivX = 605, kDivY = 607, kSizeX = 609,
                              kSizeY = 611, kDots = 612, kLines = 613, kGridOn = 614, kSnapOn = 615,
                              kColor = 617, kColorName = 618;
    kvoGridPrefsPage(kvoGridPrefsGroup* group, kvoListPgMgrControl* pages);
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

    RGB8 m_color;

private:
    void _SynchControls();
    kvoGridPrefsGroup* m_gridGroup;
    kvoRadioBtnSet m_style;
    kvoRect m_swatch;
    double m_gridDX = 1, m_gridDY = 1, m_snapDX = 0.25, m_snapDY = 0.25;
    unsigned short m_sizeX = 3, m_sizeY = 3;
    short m_dots = 0, m_gridOn = 0, m_snapOn = 0;
};

// The drag-copy mode of solids and surfaces and the confirmation of long moves.
class kvoCopyingPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kMode0 = 1200, kMode2 = 1201, kMode1 = 1202, kObjType = 1203,
                              kConfirm = 1205, kPercent = 1206, kMinLength = 1207;
    static constexpr int32_t kPercents[6] = {100, 200, 300, 500, 750, 1000};
    kvoCopyingPrefsPage(kvoCopyingPrefsGroup* group, kvoListPgMgrControl* pages);
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

private:
    void _SynchControls();
    int32_t RadioMode() const;
    kvoCopyingPrefsGroup* m_copying;
    kvoRadioBtnSet m_modes;
    kvoDropDownControl *m_objType = nullptr, *m_percent = nullptr;
    int32_t m_modesByKind[2] = {};
    short m_confirm = 0;
    int32_t m_movePercent = 0;
    double m_minLength = 0;
    unsigned m_kind = 0;
};

// How selections look and take objects; the transparency slider shows in the view at once.
class kvoSelectPrefsPage : public kvoPrefsCtlPage {
public:
    static constexpr unsigned kPickBox = 700, kAmbiguity = 702, kColor = 703, kColorName = 704,
                              kWeight = 705, kTransparencyText = 706, kTransparency = 707,
                              kEntire = 708, kCrossing = 709;
    kvoSelectPrefsPage(kvoSelectPrefsGroup* group, kvoListPgMgrControl* pages);
    // Shown again: the swatch is painted anew.
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short SaveSettings() override;
    short RevertSettings() override;
    short FactorySettings() override;

    RGB8 m_color;

private:
    void _SynchControls();
    // Selects the item of the value in a drop-down, adding it when the list lacks it, so that a
    // stored value survives the next OK.
    static void ShowValue(kvoDropDownControl* list, short value);
    kvoSelectPrefsGroup* m_select;
    kvoRadioBtnSet m_extents;
    kvoDropDownControl *m_pickBox = nullptr, *m_weight = nullptr;
    kvoRect m_swatch;
    short m_ambPopup = 1, m_entire = 1, m_pickBoxSize = 8, m_selectSize = 1, m_transparency = 0;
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

// Puts the dialog behind UserPrefs::EditDlg.
void PREFSDLG_Install();
