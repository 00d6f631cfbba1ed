#pragma once
// The 3D Studio filter ("*.3DS", "3D Studio"): import only, with the page's GroupMesh and
// SmoothNormals switches (SmoothNormals only with GroupMesh).

#include "interaction/exchange/filefilter.h"

class kvoCheckBtnControl;
class FileNameSpec;

class kvo3DSFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kGroupMesh = 3301, kSmoothNormals = 3302;

    kvo3DSFilterC(kvoIOFilesDlgC* dialog, kvoCtlPage* page, const char* tagLine);

    short Import(FileNameSpec* file) override;
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // The OK button: the options from the boxes.
    void evtExpSYS_OID_OK(unsigned id, kvoEvent& event);

    short GroupMesh = 1;
    short SmoothNormals = 1;

private:
    void SyncSmoothBox();

    kvoCheckBtnControl* m_groupMesh = nullptr;
    kvoCheckBtnControl* m_smoothNormals = nullptr;
    kvoCtlPage* _pPage;
};

// Reads the file with the options of filter when it is the 3D Studio filter (kept for later
// reads), else with the last ones: A3DS_Read (a3dsread.h).
short A3DS_Read(FileNameSpec* file, kvoFileFilterC* filter);
