#pragma once
// The STEP filter ("*.STP, *.STEP" and the programs' labels): the import page's repair switch,
// the import and export through the STEP reader and writer.

#include "interaction/exchange/filefilter.h"

class kvoCheckBtnControl;

class kvoSTEPFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kRepair = 3401;

    kvoSTEPFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);

    short Import(FileNameSpec* file) override;
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    short repair = 0; // repair bodies that fail the check ("AutoRepair")

private:
    kvoCheckBtnControl* m_repair = nullptr;
    kvoCtlPage* _pPage;
    int _layout;
};

class kvoGroupControl;
class kvoDropDownControl;

// The SAT version of an export by its list index: (major, minor) of the table; false for an
// index outside it.
bool SAT_VersionOf(unsigned index, unsigned& major, unsigned& minor);
// Whether the modeler layer writes that version (up to its own).
bool SAT_Writable(unsigned major, unsigned minor);
// The index of the newest version of the list the modeler layer writes: what a settings file
// without a choice offers, so that a first export succeeds.
unsigned SAT_NewestWritable();

// The SAT filter ("*.SAT" and the programs' labels): the export page's version list, the
// export and the import through the modeler layer.
class kvoSATFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kVersion = 401;

    kvoSATFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);

    short Import(FileNameSpec* file) override;
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    unsigned version = 0; // index into the version list ("FlavorExport")

private:
    kvoGroupControl* m_group = nullptr;
    kvoDropDownControl* m_versions = nullptr;
    kvoCtlPage* _pPage;
    int _layout;
};
