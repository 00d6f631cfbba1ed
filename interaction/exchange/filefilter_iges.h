#pragma once
// The IGES filter ("*.IGS, *.IGES"): the import page (flavour, trimming curves, healing), the
// export page (flavour, B-rep objects or silhouettes, NURBS, trimming-curve mode, unit), and
// the import and export through the IGES reader and writer.

#include "interaction/exchange/filefilter.h"
#include "model/exchange/iges/igesrw.h"

class IniFile;
class kvoGroupControl;
class kvoCheckBtnControl;
class kvoRadioBtnControl;
class kvoDropDownControl;

// The reason of a drop-down's selection change.
inline constexpr unsigned kFilterSelectReason = kEvSelChange;

// What the export page shows for a flavour: the first check box's caption (string id), whether
// it is shown and its value, whether the NURBS box is shown, the 2D-curve mode that results and
// whether the 2D-curve group is shown.
struct IGES_ExportPage {
    unsigned checkCaption = 783;
    bool checkShown = true;
    short checkValue = 1;
    bool nurbsShown = true;
    short curveMode = 1;
    bool curvesShown = true;
};
IGES_ExportPage IGES_ExportPageFor(unsigned flavour, const IGES_Settings& settings);
// The export unit index for a drawing unit code (2 and 3 feet, 4 mm, 5 cm, 6 m, else inch).
short IGES_UnitForDrawingUnit(short unitCode);

class kvoIGSFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kFlavor = 601, kCheck = 602, kSecondCheck = 603, kNurbs = 604,
                              kMode1 = 605, kMode2 = 606, kUnits = 607, kTrim = 608;

    kvoIGSFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page);

    short Import(FileNameSpec* file) override;
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;
    // All nine settings from the import/export dialogs' settings file; needs no dialog.
    virtual void SprutCAMRestoreSettings();

    IGES_Settings settings;

private:
    void BuildImportPage();
    void BuildExportPage();
    void ShowExportPage(unsigned flavour);
    void Read(IniFile& ini, bool import, bool exportSide);

    kvoGroupControl* m_group = nullptr;
    kvoDropDownControl* m_flavors = nullptr;
    kvoCheckBtnControl* m_check = nullptr;
    kvoCheckBtnControl* m_second = nullptr;
    kvoGroupControl* m_trimGroup = nullptr;
    kvoDropDownControl* m_trim = nullptr;
    kvoGroupControl* m_curveGroup = nullptr;
    kvoRadioBtnControl* m_mode1 = nullptr;
    kvoRadioBtnControl* m_mode2 = nullptr;
    kvoGroupControl* m_unitGroup = nullptr;
    kvoDropDownControl* m_units = nullptr;
    kvoCheckBtnControl* m_nurbs = nullptr;
    kvoCtlPage* _pPage;
    int _layout;
    bool m_built = false;
};
