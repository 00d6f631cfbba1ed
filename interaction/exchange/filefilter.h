#pragma once
// The import and export filters: one object per entry of the import/export and batch-convert
// lists. The base is a complete filter for formats without options: its Import and Export hand
// the file to the file layer's dispatch by type. Subclasses add an options page, whose controls
// are built hidden on the first Activate of the direction it serves, and keep their options in
// the owning dialog's settings file under the section of their tag line.

#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_toolkit.h"

#include <cstddef>
#include <string>

class kvoIOFilesDlgC;
class kvoEvent;
class kvoCtlPage;
class kvoControl;
class EntData;

// The OK button's id and the reasons of the events the pages answer.
inline constexpr unsigned SYS_OID_OK = 98;
inline constexpr unsigned kFilterPushReason = kEvPushClick, kFilterCheckReason = kEvCheckClick,
                          kFilterRadioReason = kEvRadioClick;

class kvoFileFilterC {
public:
    kvoFileFilterC(kvoIOFilesDlgC* dialog, short fileType, const char* tagLine, const char* postFix,
                   short canImport, short canExport, short isAscii);
    virtual ~kvoFileFilterC() = default;
    kvoFileFilterC(const kvoFileFilterC&) = delete;
    kvoFileFilterC& operator=(const kvoFileFilterC&) = delete;

    virtual short GetFileType() { return _fileType; }
    // The tag line when the filter serves the direction (non-zero import), else null.
    virtual const char* QueryTagLine(short forImport);
    virtual short Import(FileNameSpec* file);
    virtual short QueryImport() { return _canImport; }
    virtual short Export(FileNameSpec& file);
    virtual short QueryExport() { return _canExport; }
    virtual short IsAscii() { return _isAscii; }
    // Rewrites the written text file with every line ending in lineEnd; 1 done, 0 when it could
    // not (the file then stays as written).
    virtual short PostAscii(const char* path, const char* lineEnd, short ignored);
    virtual short Activate(short importMode) {
        _importMode = importMode;
        return 0;
    }
    virtual short Deactivate() { return 1; }
    virtual void DispatchEvent(unsigned controlId, kvoEvent& event) {
        (void)controlId;
        (void)event;
    }
    virtual void SaveSettings() {}
    virtual void RestoreSettings() {}

    const char* PostFix() const { return _postFix; }
    const char* TagLine() const { return _tagLine; }
    short ImportMode() const { return _importMode; }

    short _useSelection = 0;

protected:
    // The settings file of the owning dialog; empty without one.
    std::string SettingsFile() const;
    // Adds a control to the page, hidden, moved 250 down for a non-zero layout.
    kvoControl* AddToPage(kvoCtlPage* page, kvoControl* control, int layout);
    // Asks the owning dialog to show or hide its line-end choice again.
    void RefreshDialog();

    kvoIOFilesDlgC* _pDlg;
    short _fileType;
    char _tagLine[33] = {};
    char _postFix[17] = {};
    short _canImport;
    short _canExport;
    short _importMode = 0;
    short _isAscii;
    const char* _pSection;
};

// What a filter's import into the current drawing shares: one undo command named by string 770,
// a blank and the file name's first ten characters, every entity after the remembered last one
// recorded as removed by undo, the view zoomed to the extents and the window redrawn.
class FILTER_ImportFrame {
public:
    // intoCurrent non-zero: the undo command; else a new drawing window.
    FILTER_ImportFrame(const FileNameSpec& file, short intoCurrent);
    // Ends the frame; ok 0 closes a window opened for the read.
    void Finish(short ok);
    bool Opened() const { return m_opened; }
    // The entity that was last before the read; null when the read starts a list of its own.
    EntData* Last() const { return m_last; }

private:
    short m_intoCurrent;
    EntData* m_last = nullptr;
    bool m_opened = false;
    bool m_undoOpen = false;
    short m_window = -1;
};

// The undo command's name for an import of the named file: at most 17 characters.
std::string FILTER_ImportUndoName(const char* fileName);
