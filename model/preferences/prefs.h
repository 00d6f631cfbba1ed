#pragma once
// The preferences: one object (prefs, null outside PREFS_Init to PREFS_CleanUp) owning a group
// per topic. The groups read their keys from the user's "vq3Prefs.ini" with the installation's
// "vq3FactoryPrefs.ini" behind it and write changed keys back.

#include "foundation/geometry/pt3d.h"
#include "model/entities/pen.h"
#include "model/preferences/prefsgroup.h"
#include "platform/filemgr/filenamerec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PictClass;
class kvoDisplayPrefsGroup;
class kvoTimer;

// Section "Colors": the drawing windows' foreground, background and second background (the
// bottom of the vertical gradient), the gradient switch and the background picture's name in the
// textures folder (folder 12). The setters change only the current values; SaveSettings writes
// those that differ from the stored ones.
class kvoColorPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 10;
    static constexpr size_t kMaxImageName = 255;
    kvoColorPrefsGroup();

    short RestoreSettings() override;
    short SaveSettings() override;

    void GetBackground(RGB8& background, RGB8& background2) const {
        background = m_background;
        background2 = m_background2;
    }
    const RGB8& GetBackground() const { return m_background; }
    const RGB8& GetForeground() const { return m_foreground; }
    short IsGradientEnabled() const { return m_enableGradient; }
    short GetEnableBgImage() const { return m_enableBgImage; }
    const std::string& GetBgImageName() const { return m_bgImageName; }
    void SetForeground(RGB8 colour) { m_foreground = colour; }
    void SetBackground(RGB8 colour) { m_background = m_background2 = colour; }
    void SetBackground(RGB8 first, RGB8 second) {
        m_background = first;
        m_background2 = second;
    }
    void SetEnableGradient(short on) { m_enableGradient = on ? 1 : 0; }
    void SetEnableBgImage(short on) { m_enableBgImage = on ? 1 : 0; }
    // The background picture loaded by ReadBackgroundImage, or null.
    PictClass* GetBackgroundImage() const { return m_bgImage.get(); }
    void DestroyBackgroundImage() { m_bgImage.reset(); }
    // Loads the picture named by the current name from the textures folder; 1 when loaded. A
    // name that is empty, not listed there, of an unsupported kind or that does not decode
    // leaves no picture, and m_bgImageStatus says which.
    short ReadBackgroundImage();
    enum BgImageStatus : short { kBgNone = 0, kBgLoaded, kBgMissing, kBgUnreadable };

    RGB8 m_foreground{0, 0, 0};       // "Foreground"
    RGB8 m_background{255, 255, 255}; // "Background"
    RGB8 m_background2{0, 64, 128};   // "Background2"
    short m_enableGradient = 1;       // "Enable_Gradient"
    short m_enableBgImage = 0;        // "Enable Background Image" (the user file only)
    std::string m_bgImageName;        // "Background Image" (the user file only)
    RGB8 m_storedForeground{0, 0, 0}, m_storedBackground{255, 255, 255},
        m_storedBackground2{0, 64, 128};
    short m_storedGradient = 1, m_storedBgImage = 0;
    std::string m_storedBgImageName;
    // Made by the picture loader (PREFS_PictureLoaderSlot), which also gives its deleter.
    std::shared_ptr<PictClass> m_bgImage;
    short m_bgImageStatus = kBgNone;
};

// The picture entity stands above the preferences: the shell installs the loader, which gives
// the picture of an image file, or null when the file does not decode.
std::function<std::shared_ptr<PictClass>(const std::string& path)>& PREFS_PictureLoaderSlot();
// The full path of a plain file name in the textures folder (folder 12), compared without
// case; empty when the folder does not list it.
std::string PREFS_TexturePath(const std::string& name);

// Whether a file name ends in a picture extension this system reads (compared without case over
// the first 4 characters, 5 for "targa"; a name without "." is taken whole).
bool CheckExtensionSupported(const std::string& name);
// The colour of row i of n of a vertical gradient from top to bottom: each channel
// (n - i) * top / n + i * bottom / n, each quotient truncated.
RGB8 PREFS_GradientRow(RGB8 top, RGB8 bottom, long i, long n);

// Section "DCM": the constraint state colours and the constraints-layer switch. The current
// values live in the constraint module (dcmcolors.h); the group holds what the file holds.
class kvoDCMPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 19;
    static constexpr const char* kKeys[4] = {"OverDefined", "UnderDefined", "FullyDefined",
                                             "FixedDefined"};
    kvoDCMPrefsGroup();

    short RestoreSettings() override;
    short SaveSettings() override;

    RGB8 m_stored[4]; // by state - 1: over, under, fully defined, fixed
    short m_storedShow = 0;
};

// Section "Units": the unit lengths are shown and typed in, the decimal places of shown numbers
// and whether angles show as decimal numbers.
class kvoUnitPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 11;
    static constexpr short kMaxDecimalDigits = 8;
    kvoUnitPrefsGroup();

    short RestoreSettings() override;
    short SaveSettings() override;
    short IsMetric() const;
    short QryDisplayDecimalAngles() const { return m_decimalAngles; }

    short m_unitType = 1;      // "UnitType": unit id of lengths shown and typed (1 inches)
    short m_decimalDigits = 3; // "DisplayDecimalDigits": decimal places of shown numbers
    short m_decimalAngles = 0; // "DisplayDecimalAngles": angles as decimal numbers, not DMS
    short m_storedUnitType = 1, m_storedDecimalDigits = 3, m_storedDecimalAngles = 0;
};

// Section "Localization": the decimal comma; the language lives in "Strings.ini" and is taken
// at the next start.
class kvoLocalPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 18;
    kvoLocalPrefsGroup();

    short RestoreSettings() override;
    short SaveSettings() override;

    short m_commaAsDecimal = 0; // "CommaAsDecimal": a comma as the decimal separator
    short m_storedCommaAsDecimal = 0;
    std::string m_language, m_storedLanguage; // "Language" of section "IString"
    std::vector<std::string> m_languages;     // the installed languages, sorted
};

// Section "General": the program-wide switches of the user interface.
class kvoGeneralPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 14;
    kvoGeneralPrefsGroup();

    short RestoreSettings() override;
    short SaveSettings() override;
    // Whether the axis and the triad are shown now, with their menu check marks.
    void ShowAxis(short on);
    void ShowTriad(short on);

    // The switches, in the order they are written.
    short m_showToolTips = 1;        // "ToolTips": palettes and controls show tips
    short m_shortCutKeys = 1;        // "ShortCutKeys": typed keys run their shortcuts
    short m_toolCursors = 1;         // "ToolCursors": tools show their own cursors
    short m_autoRegen = 1;           // "AutoRegen": regenerate dependants at once
    short m_saveDlgPos = 1;          // "SaveDlgPos": dialogs remember where they were put
    short m_savePalletPos = 1;       // "SavePalletPos": the layout is saved at quit
    short m_saveLastToolOptions = 1; // "Save Last Tool's Option"
    short m_axisOnStartup = 1;       // "AxisOnStartup": the axis is shown when a run starts
    short m_triadOnStartup = 1;      // "TriadOnStartup"
    short m_aerospaceViewDefs = 1;   // "AerospaceViewDefs": front and side planes swap
    double m_nudgeDistance = 0.0;    // "NudgeDistance", inches; 0 turns nudging off
    short m_axisShown = 1;           // the axis is drawn and snapped to now
    short m_triadShown = 1;          // the triad is shown now

    // The values last read or written, in the order above.
    short m_stored[10] = {};
    double m_storedNudge = 0.0;
};

// Section "Grid": the work plane's grid; lengths in inches. Its keys are read in the second
// phase, as their defaults follow the unit group, made after it: 1 inch, 0.25 inch and 3 cells
// in inch units, 10 mm, 1 mm and 10 cells in metric ones. The shell hands "SnapOnAtStart" to the
// snap engine once it has made it.
class kvoGridPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 15;
    kvoGridPrefsGroup();

    short RestoreSettings2() override;
    short SaveSettings() override;

    short QryShowGrid() const { return showGrid ? 1 : 0; }
    // Inverts the shown state with its menu check; the caller refreshes the view.
    short ToggleShowGrid();
    // Sets the shown state with its menu check; the previous state.
    short ShowGrid(short on);
    // The metric defaults: 10 mm cells, 1 mm snap, 10 cells each side.
    void SetMetricDefaults() {
        GridDX = GridDY = 10.0 / 25.4;
        SnapDX = SnapDY = 1.0 / 25.4;
        SizeX = SizeY = 10;
    }

    bool showGrid = false;
    double GridDX = 1.0, GridDY = 1.0; // major spacing
    double SnapDX = 0.25, SnapDY = 0.25;
    unsigned short SizeX = 3, SizeY = 3; // major cells drawn on each side of the origin
    bool DisplayAsDots = false;
    unsigned short GridCount = 40;
    short GridOnAtStart = 0, SnapOnAtStart = 0;
    RGB8 GridColor{0, 0, 0};
    Pt3D corners[2]; // the lower-left and upper-right corners of the grid last drawn

    struct Stored {
        double gridDX = 1.0, gridDY = 1.0, snapDX = 0.25, snapDY = 0.25;
        unsigned short sizeX = 3, sizeY = 3;
        bool dots = false;
        unsigned short count = 40;
        short gridOn = 0, snapOn = 0;
        RGB8 colour{0, 0, 0};
    } m_stored;
};

class kvoFilePrefsGroup;

// The host of the automatic backups: the window layer and the file commands above the
// preferences answer these, so that the group never includes them. Each may be empty.
struct kvoAutoSaveHost {
    // Whether a drawing window of the id is open.
    std::function<bool(short windowId)> drawingOpen;
    // Writes the drawing of the window (made current for the time of the write) as a native
    // backup at target, leaving its name, changed mark and undo list alone; 1 when written.
    std::function<short(short windowId, FileNameSpec const& target)> writeBackup;
    // Shows a message on the prompt line.
    std::function<void(const std::string& text)> tell;
};
kvoAutoSaveHost& PREFS_AutoSaveHost();

// Section "Filing": how drawings are saved and opened, the recent-files list (section
// "RecentFiles" of the user file, written after every change so that a crash loses none of it)
// and the automatic backups. Backups are counted and timed for each drawing window on its own,
// and write the drawing that was changed.
class kvoFilePrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 13;
    static constexpr uint32_t kMaxRecentFiles = 20;
    static constexpr short kMaxTmpFilesLimit = 10;
    kvoFilePrefsGroup();
    ~kvoFilePrefsGroup() override;

    short RestoreSettings() override;
    short SaveSettings() override;

    short m_nativeOnly = 0;      // "NativeOnly": pictures leave out their colour planes
    short m_clearUndoOnSave = 0; // "ClearUndoOnSave": a save clears the undo list
    short m_compactFile = 1;     // "CompactFile": leave rebuildable modeler data out of files
    short m_saveWithSATFile = 0; // "SaveWithSATFile": binary drawings start with SAT text
    short m_netFileSharing = 0;  // "NetFileSharing": hold open drawings read-only on disk
    // "MenuMaxFiles": how many recent files are kept and shown, 0 to 20.
    uint32_t m_menuMaxFiles = 5;
    short m_showPath = 0;            // "ShowPath": the File menu's entries show their folders
    short m_autoSave = 0;            // "AutoSave": changes are counted and backed up
    uint32_t m_autoSaveCommands = 0; // "AutoSaveCommands": changes that make a backup; 0 none
    uint32_t m_autoSaveMinutes = 0;  // "AutoSaveMinutes": minutes from the first change; 0 none
    short m_maxTmpFiles = 5;         // "MaxTmpFiles": numbered backup copies, 0 to 10
    short m_acisCheckOnOpen = 0;     // "AcisCheckOnOpen": check modeler bodies as drawings open
    // The current drawing's count of changes since its last save or backup.
    int32_t m_commandCount = 0;
    // The live AutoSaveDisable guards.
    short m_suspended = 0;

    // The current file record's mark of a document that has no file yet; File > Revert is
    // enabled only while it is clear. It follows m_curFile (SetCurrentFile).
    short m_untitled = 1;
    // The current drawing's file record (the current file); every drawing window holds its own.
    FileNameSpec m_curFile;
    // The recent-files list, most recent first, as full paths; at most 20. The first
    // m_menuMaxFiles are shown and managed (FileListShownCnt); the rest stay from a larger count.
    std::vector<std::string> m_recentFiles;

    // One change of the current drawing: 1 when it wrote a backup.
    short CheckAutoSave();
    // reset 0 counts one change of the current drawing less (not below 0); non-zero resets the
    // count to 0. A count of 0 stops the drawing's timer.
    void DecrCommandCount(short reset);
    // The guards: a backup falling due while one lives waits until the last one ends.
    short _AutoSaveOverrideDisable();
    short _AutoSaveOverrideEnable();
    // The name of the next backup of the drawing in the window whose file is named name: the
    // name cut to 26 characters less the native extension's and at its first '.', ".bk", the
    // backup digit, "." and the extension; a numbered variant of the cut name when another open
    // drawing's backups already use it.
    std::string BackupName(short windowId, const char* name);
    // The changes counted for the drawing window (the current one's is m_commandCount).
    int32_t CountOf(short windowId);
    // Whether the drawing window's timer runs.
    bool TimerRunning(short windowId);
    // The drawing window was closed: its count, timer and backup name go with it.
    void DrawingClosed(short windowId);

    // Makes file the current file; m_untitled follows its untitled flag.
    void SetCurrentFile(FileNameSpec const& file);
    // Pushes a file onto the top of the recent-files list; an entry of the same path moves
    // there. A record without a name or whose full path cannot be formed is not listed.
    void FileListPushEntry(FileNameSpec const& file);
    // Removes entry index; 0 when it is not a shown entry.
    short FileListDeleteEntry(std::size_t index);
    // The number of entries the File menu shows.
    std::size_t FileListShownCnt() const;
    // A new list size (at most 20; 0 and nothing changed for more); the menu shows that many,
    // the entries behind it are kept.
    short FileListSetUserMax(uint32_t count);
    void _FileListPush(const std::string& path);
    // Reads "MenuMaxFiles" by the lookup rule and, with list, the list from the user file.
    void _FileListReadPrefs(bool list);
    // Writes the list into the user file (only while the session state is kept).
    void _FileListWritePrefs() const;
    void _FileListWriteFile() const;

    // Timers call back here.
    void _TimerFired(short windowId);
    void _RunWaitingBackups();

private:
    struct Drawing;
    Drawing& State(short windowId);
    short CurrentWindow() const;
    void SyncCurrent();
    // Writes the backup of the drawing window's drawing; 1 when written.
    short WriteBackup(short windowId);
    void ApplyTimerSettings();

    std::vector<std::unique_ptr<Drawing>> m_drawings;
    // The window whose count m_commandCount holds.
    short m_countOwner = -1;
    std::unique_ptr<kvoTimer> m_waiting;
    int m_backupDigit = 0; // the digit of the next backup, shared by every drawing
    uint32_t m_storedMenuMaxFiles = 5, m_storedAutoSaveCommands = 0, m_storedAutoSaveMinutes = 0,
             m_storedMaxTmpFiles = 5;
    short m_storedFlags[8] = {};
};

// Section "Copying": how a dragged copy copies solids and surfaces (0 and 1 independently, 2 as
// an instance) and the confirmation of long moves.
class kvoCopyingPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 21;
    kvoCopyingPrefsGroup();

    short RestoreSettings() override;
    short SaveSettings() override;

    int32_t m_solidDragCopyMode = 0;   // "SolidDragCopyMode"
    int32_t m_surfaceDragCopyMode = 0; // "SurfaceDragCopyMode"
    unsigned char m_confirmMove = 0;   // "ConfirmMove": ask before a large move
    int32_t m_movePercent = 0;         // "MovePercent"
    double m_minLength = 0.0;          // "MinLength", in the preferred unit
    int32_t m_storedSolidMode = 0, m_storedSurfaceMode = 0;
    unsigned char m_storedConfirmMove = 0;
    int32_t m_storedMovePercent = 0;
    double m_storedMinLength = 0.0;
};

// Section "Select": how selected objects look and how picks and windows take objects.
class kvoSelectPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 16;
    kvoSelectPrefsGroup();

    short RestoreSettings() override;
    short SaveSettings() override;

    RGB8 m_selectColor{255, 0, 0};     // "SelectColor": the colour of selected objects
    short m_nameTracking = 1;          // "NameTracking": kept only
    short m_ambPopup = 1;              // "AmbPopup": an ambiguous click asks the pick dialog
    short m_entireExtents = 1;         // "EntireExtents": a window takes what lies inside
    short m_pickBoxSize = 8;           // "PickBoxSize", pixels
    short m_selectSize = 1;            // "SelectSize": extra line width of the highlight, pixels
    double m_selectTransparency = 0.0; // "SelectTransparency", percent
    RGB8 m_storedColor{255, 0, 0};
    short m_storedNameTracking = 1, m_storedAmbPopup = 1, m_storedEntireExtents = 1,
          m_storedPickBoxSize = 8, m_storedSelectSize = 1;
    double m_storedTransparency = 0.0;
};

// The user record: who the program is registered to.
struct kvoUserRecord {
    std::string m_name;
    std::string m_company;
};

// Section "Misc".
struct PrefsStruct {
    short SnapToLockedObjects = 0;
    short AutoConstraints = 0;
    short SelectMode = 1;
    double ModelStartScale = 1.0; // the scale with which views are made and homed
};

// The place of a group made above the preferences (the drafting assistant's, through
// PREFS_DraftAsstMakerSlot) in a program that installs no maker, such as the preferences' own
// tests: the group's id, section and name, so that the list, the dialog's pages and the version
// keys stay as they are, and no keys of its own.
class kvoKeylessPrefsGroup : public kvoPrefsGroup {
public:
    kvoKeylessPrefsGroup(unsigned short groupId, const char* section, const char* displayName);
    short SaveSettings() override;

private:
    const char* m_section;
};

// Section "Pathes": reads "Custom" (the user file alone) and "CustomIsChecked" (the lookup rule)
// into the folder preferences the file manager reads (pathesprefs.h).
class kvoPathesPrefsGroup : public kvoPrefsGroup {
public:
    static constexpr unsigned short kGroupId = 24;
    kvoPathesPrefsGroup();
    short RestoreSettings() override;
};

class UserPrefs {
public:
    UserPrefs();
    ~UserPrefs();
    UserPrefs(const UserPrefs&) = delete;
    UserPrefs& operator=(const UserPrefs&) = delete;

    // The "Misc" keys from one file, then the second reading phase; with an ini-file id other
    // than 0 (the factory reset) every listed group reads that file and writes all its keys.
    short ReadPrefs(short folderId, short iniFileId);
    // Visits the listed groups: Pre with their count, Item with each until one returns 0, Post.
    template <class Iter> short IterPrefsGroup(Iter& iterator, void* data) {
        if (iterator.Pre(static_cast<long>(m_groups.size()), data))
            for (kvoPrefsGroup* g : m_groups)
                if (!iterator.Item(g, data)) break;
        return iterator.Post(data);
    }
    const std::vector<kvoPrefsGroup*>& Groups() const { return m_groups; }
    short Quitting();
    // Opens the preferences dialog; 1 after OK.
    short EditDlg();

    kvoColorPrefsGroup* m_color; // the first group
    kvoDisplayPrefsGroup* m_display;
    kvoFilePrefsGroup* m_filing;
    kvoGeneralPrefsGroup* m_general;
    kvoLocalPrefsGroup* m_local;
    kvoCopyingPrefsGroup* m_copying;
    kvoSelectPrefsGroup* m_select;
    kvoUnitPrefsGroup* m_units;
    kvoGridPrefsGroup* m_grid;
    PrefsStruct m_prefs;
    kvoUserRecord m_user;

private:
    std::vector<kvoPrefsGroup*> m_groups; // the listed groups, in listing order
    std::unique_ptr<kvoPrefsGroup> m_pathes;
};

extern UserPrefs* prefs;

// The dialog layer runs the preferences dialog through this slot (EditDlg answers 0 without it).
std::function<short(UserPrefs&)>& PREFS_EditDlgSlot();
// Makes the drafting-assistant group, which stands above the preferences with the snap engine it
// makes (the lower hooks install it); without it the group's place holds a keyless group.
std::function<kvoPrefsGroup*()>& PREFS_DraftAsstMakerSlot();
// Told whenever the recent-files list changed, so that the File menu lists it.
std::function<void()>& PREFS_RecentFilesChangedSlot();
// Told when "AerospaceViewDefs" was written, so that the standard views follow the convention.
std::function<void(short aerospace)>& PREFS_ViewDefsChangedSlot();
// Whether the last tool options and the recent files are kept in the user's files from run to
// run. The shell turns it on; tests of the libraries leave it off, so that one test run leaves
// nothing behind for the next.
void PREFS_KeepSessionState(bool on);

// The selection colour of the select preferences (its default before they exist).
inline RGB8 PREFS_SelectColor() {
    return prefs && prefs->m_select ? prefs->m_select->m_selectColor : RGB8{255, 0, 0};
}

// Start-up: creates the preferences, which read their files, and sets prefs; returns 1.
short PREFS_Init();
// A quit request, before the windows close: tells the groups.
void PREFS_Quitting();
// Shut-down: destroys the preferences and sets prefs to null.
void PREFS_CleanUp();
// On a screen of more than one bit, the Colors group's background (both gradient ends) becomes
// the colour and the drawing windows clear to it at once.
void PREFS_SetBackGround(unsigned char red, unsigned char green, unsigned char blue);

// While an object of this kind exists, changes are not counted for automatic backups and a
// backup that falls due waits: every file command holds one for its whole duration. Guards nest;
// they do nothing while the preferences do not exist.
class AutoSaveDisable {
public:
    AutoSaveDisable();
    ~AutoSaveDisable();
    AutoSaveDisable(const AutoSaveDisable&) = delete;
    AutoSaveDisable& operator=(const AutoSaveDisable&) = delete;

    explicit operator bool() const { return Active(); }
    // Whether automatic backups are suspended now.
    static bool Active();
};
