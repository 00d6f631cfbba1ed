#pragma once
// The Rhino 3DM filter ("*.3DM", import only): the options page (which trim curves a trimmed
// surface follows, whether closed breps are sewn into solids) and the import into the current
// drawing as one undo command.

#include "interaction/exchange/filefilter.h"

class kvoGroupControl;
class kvoCheckBtnControl;
class kvoRadioBtnControl;

class kvoRhinoFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kFirst = 4600, kSecond = 4601, kHeal = 4602;

    kvoRhinoFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);

    short Import(FileNameSpec* file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    void evtSYS_OID_OK(unsigned id, kvoEvent& event);

    int16_t CurveOption = 0; // 0 prefers the 2D trim curves, 1 the 3D edges
    int16_t AutoHeal = 0;    // 1 sews closed breps into solids

private:
    kvoGroupControl* m_group = nullptr;
    kvoRadioBtnControl* m_first = nullptr;
    kvoRadioBtnControl* m_second = nullptr;
    kvoCheckBtnControl* m_heal = nullptr;
    kvoCtlPage* _pPage;
    int _layout;
};
