#pragma once
// The STEP filter ("*.STP, *.STEP" and the programs' labels): the import page's repair switch,
// the import and export through the STEP reader and writer.

#include "modeling/files/filefilter.h"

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
