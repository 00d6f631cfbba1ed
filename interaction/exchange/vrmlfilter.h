#pragma once
// The VRML export: a filter whose page chooses VRML 1.0 or 2.0, and the writer, one indexed face
// set per faceted entity coloured by its pen; 1.0 carries the lights, 2.0 the background.

#include "interaction/exchange/filefilter.h"

class kvoGroupControl;
class kvoRadioBtnControl;

class kvoVRMLFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kVersion1 = 1400, kVersion2 = 1401;

    kvoVRMLFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);

    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // 1 VRML 1.0, 0 VRML 2.0.
    short ExportFormat = 1;

private:
    // The "I-DEAS" and "Think3" entries write 2.0 only.
    bool Only2() const;

    kvoGroupControl* m_group = nullptr;
    kvoRadioBtnControl* m_v1 = nullptr;
    kvoRadioBtnControl* m_v2 = nullptr;
    kvoCtlPage* _pPage;
    int _layout;
};

// Writes the current drawing (mode 3: the selected entities) as VRML of the filter's version
// (1.0 without a VRML filter). 1 written; 0 not, the old file kept and the user told why.
short VRML_Write(FileNameSpec file, short mode, kvoFileFilterC* filter);
// The same with the version given: 1 VRML 1.0, 0 VRML 2.0.
short VRML_WriteVersion(const char* path, short mode, short version1);
