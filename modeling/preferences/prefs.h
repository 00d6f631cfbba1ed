#pragma once
// The preference values that the core services and the drawing database read, with their
// built-in defaults, reached through the global prefs (null until PREFS_Init). In this form the
// values are plain data: nothing reads or writes the preference files yet.

#include "modeling/base/filemgr/filenamespec.h"
#include "modeling/cad_entities/core/pen.h"
#include "modeling/math/pt3d.h"

#include <cstdint>
#include <string>
#include <vector>

class PictClass;

// Section "Colors". LEAST FORM until the preferences subsystem is built: the drawing colours
// with their defaults, no gradient and no background picture.
struct kvoColorPrefsGroup {
    RGB8 m_background{255, 255, 255};  // "Background"
    RGB8 m_background2{255, 255, 255}; // "Background2"
    RGB8 m_foreground{0, 0, 0};        // "Foreground"
    short m_enableGradient = 0;        // "Enable_Gradient"
    short m_enableBgImage = 0;         // "Enable Background Image"

    void GetBackground(RGB8& background, RGB8& background2) const {
        background = m_background;
        background2 = m_background2;
    }
    RGB8 GetBackground() const { return m_background; }
    RGB8 GetForeground() const { return m_foreground; }
    short IsGradientEnabled() const { return m_enableGradient; }
    short GetEnableBgImage() const { return m_enableBgImage; }
    // The background picture entity, null when none.
    PictClass* GetBackgroundImage() const { return nullptr; }
};

// Section "Units".
struct kvoUnitPrefsGroup {
    short m_unitType = 1;      // "UnitType": unit id of lengths shown and typed (1 inches)
    short m_decimalDigits = 3; // "DisplayDecimalDigits": decimal places of shown numbers
    short m_decimalAngles = 0; // "DisplayDecimalAngles": angles as decimal numbers, not DMS

    short QryDisplayDecimalAngles() const { return m_decimalAngles; }
};

// Section "Localization".
struct kvoLocalPrefsGroup {
    short m_commaAsDecimal = 0; // "CommaAsDecimal": a comma as the decimal separator
};

// Section "General".
struct kvoGeneralPrefsGroup {
    short m_autoRegen = 1;           // "AutoRegen": regenerate dependants at once
    short m_saveLastToolOptions = 1; // "Save Last Tool's Option"
    double m_nudgeDistance = 0.0;    // "NudgeDistance", inches; 0 turns nudging off
    short m_saveDlgPos = 1;          // "SaveDlgPos": dialogs remember where they were put
    short m_shortCutKeys = 1;        // "ShortCutKeys": typed keys run their shortcuts
    short m_showToolTips = 1;        // "ShowToolTips": palettes and controls show tips
    short m_showAxis = 0;            // the world axes are drawn in every view
    short m_axisOnStartup = 1;       // "AxisOnStartup": the axis is shown when a run starts
    short m_axisShown = 1;           // the axis is drawn and snapped to now
    short m_aerospaceViewDefs = 0;   // "AerospaceViewDefs": front and side planes swap
    short m_toolCursors = 1;         // "ToolCursors": tools show their own cursors
};

// Section "Grid". LEAST FORM until the preferences subsystem is built: the work plane's grid
// with the inch defaults (1 inch cells, 0.25 inch snap, 3 cells each side); lengths in inches.
struct kvoGridPrefsGroup {
    double GridDX = 1.0, GridDY = 1.0; // major spacing
    double SnapDX = 0.25, SnapDY = 0.25;
    unsigned short SizeX = 3, SizeY = 3; // major cells drawn on each side of the origin
    bool DisplayAsDots = false;
    RGB8 GridColor{153, 178, 255};
    bool showGrid = false;
    Pt3D corners[2]; // the lower-left and upper-right corners of the grid last drawn

    short QryShowGrid() const { return showGrid ? 1 : 0; }
    void ToggleShowGrid() { showGrid = !showGrid; }
    // The metric defaults: 10 mm cells, 1 mm snap, 10 cells each side.
    void SetMetricDefaults() {
        GridDX = GridDY = 10.0 / 25.4;
        SnapDX = SnapDY = 1.0 / 25.4;
        SizeX = SizeY = 10;
    }
};

// Section "Filing".
struct kvoFilePrefsGroup {
    short m_compactFile = 1;     // "CompactFile": leave rebuildable modeler data out of files
    short m_acisCheckOnOpen = 0; // "AcisCheckOnOpen": check modeler bodies as drawings open
    int32_t m_commandCount = 0;  // changes since the last automatic save
    // The current file record's mark of a document that has no file yet; File > Revert is
    // enabled only while it is clear. It follows m_curFile (SetCurrentFile).
    short m_untitled = 1;
    short m_netFileSharing = 0;  // "NetFileSharing": hold open drawings read-only on disk
    short m_clearUndoOnSave = 0; // "ClearUndoOnSave": a save clears the undo list
    short m_maxTmpFiles = 5;     // "MaxTmpFiles": numbered backup copies, 1 to 10
    // The current drawing's file record (the current file); every drawing window holds its own.
    FileNameSpec m_curFile;
    // The recent-files list, most recent first, as full paths. LEAST FORM: kept for the run only.
    std::vector<std::string> m_recentFiles;

    // reset 0 counts one change less (not below 0); non-zero resets the count to 0.
    void DecrCommandCount(short reset);
    // Makes file the current file; m_untitled follows its untitled flag.
    void SetCurrentFile(FileNameSpec const& file);
    // Pushes a file onto the top of the recent-files list; an entry of the same path moves
    // there. A record without a name or whose full path cannot be formed is not listed.
    void FileListPushEntry(FileNameSpec const& file);
};

// Section "Copying".
struct kvoCopyingPrefsGroup {
    int32_t m_solidDragCopyMode = 0;   // "SolidDragCopyMode": 0, 1 copy; 2 instance
    int32_t m_surfaceDragCopyMode = 0; // "SurfaceDragCopyMode"
    unsigned char m_confirmMove = 0;   // "ConfirmMove": ask before a large move
    int32_t m_movePercent = 0;         // "MovePercent"
    double m_minLength = 0.0;          // "MinLength", in the preferred unit
};

// Section "Select".
struct kvoSelectPrefsGroup {
    short m_pickBoxSize = 8;           // "PickBoxSize", pixels
    short m_selectSize = 1;            // "SelectSize": extra line width of the highlight, pixels
    unsigned char m_ambPopup = 1;      // "AmbPopup": an ambiguous click asks the pick dialog
    unsigned char m_entireExtents = 1; // "EntireExtents": a window takes what lies inside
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

class UserPrefs {
public:
    UserPrefs();
    ~UserPrefs();
    UserPrefs(const UserPrefs&) = delete;
    UserPrefs& operator=(const UserPrefs&) = delete;

    kvoColorPrefsGroup* m_color; // the first group
    kvoFilePrefsGroup* m_filing;
    kvoGeneralPrefsGroup* m_general;
    kvoLocalPrefsGroup* m_local;
    kvoCopyingPrefsGroup* m_copying;
    kvoSelectPrefsGroup* m_select;
    kvoUnitPrefsGroup* m_units;
    kvoGridPrefsGroup* m_grid;
    PrefsStruct m_prefs;
    kvoUserRecord m_user;
};

extern UserPrefs* prefs;

// Start-up: creates the preferences with their defaults and sets prefs; returns 1.
short PREFS_Init();
// Shut-down: destroys the preferences and sets prefs to null.
void PREFS_CleanUp();

// While an object of this kind exists, automatic backups do not run: every file command holds
// one for its whole duration. LEAST FORM until the automatic backup is built: a nesting count
// that the backup consults.
class AutoSaveDisable {
public:
    AutoSaveDisable() { ++s_depth; }
    ~AutoSaveDisable() { --s_depth; }
    AutoSaveDisable(const AutoSaveDisable&) = delete;
    AutoSaveDisable& operator=(const AutoSaveDisable&) = delete;

    // Whether automatic backups are suspended now.
    static bool Active() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};
