#pragma once
// The DWG and DXF filters ("*.DXF", "*.DWG", "Autodesk AutoCAD"): the import page (create
// layers, keep empty layers, display all layers, the unit) and the import through DxfReader;
// the export page (the DXF version, the unit) and the export through DxfWriter. A DWG file is
// refused on import, and the DWG entry is no export format.

#include "interaction/exchange/filefilter.h"

#include <string>

class kvoGroupControl;
class kvoCheckBtnControl;
class kvoDropDownControl;

class kvoAutocadFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kCreateLayers = 304, kKeepEmptyLayers = 305, kDisplayAllLayers = 306,
                              kUnits = 308, kVersion = 309, kExportUnits = 310;

    kvoAutocadFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page);
    kvoAutocadFilterC(kvoIOFilesDlgC* dialog, short type, const char* tagLine, const char* postfix,
                      short import, short exportable, short text, int layout, kvoCtlPage* page);

    short Import(FileNameSpec* file) override;
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    short CreateLayers = 1;
    short KeepEmptyLayers = 0;
    short DisplayAllLayers = 1;
    // 0 inch, 1 foot, 2 mm, 3 cm, 4 m; kUnitsFromFile (the default) and any other value the
    // file's own INSUNITS.
    static constexpr unsigned short kUnitsFromFile = 5;
    unsigned short Units = kUnitsFromFile;
    unsigned short Version = 3;     // of the export: 0 R12, 1 R13, 2 R14, 3 2000, 4 2004, 5 2007
    unsigned short ExportUnits = 0; // as Units; the preference's unit each time the page shows
    // The version drop-down's texts.
    static std::string VersionName(unsigned short version);
    // The "ArchiCAD" entry writes R12 alone, whatever is stored.
    bool ReleaseOnly() const;
    // The export units index of a program unit (UNIT_GetDefUnits).
    static unsigned short ExportUnitsOf(short unit);
    // The export page's drop-downs (null until the page is built).
    kvoDropDownControl* VersionControl() const { return m_version; }
    kvoDropDownControl* ExportUnitsControl() const { return m_exportUnits; }

    // The unit id handed to the importer for a units index (-1: the file decides).
    static short UnitId(unsigned short index);
    // The import page's units drop-down: the file's own units first, then inches to metres.
    static unsigned UnitsItem(unsigned short units) { return units < 5 ? units + 1u : 0u; }
    static unsigned short UnitsOfItem(unsigned item) {
        return item >= 1 && item <= 5 ? static_cast<unsigned short>(item - 1) : kUnitsFromFile;
    }

private:
    kvoGroupControl* m_importGroup = nullptr;
    kvoCheckBtnControl* m_create = nullptr;
    kvoCheckBtnControl* m_keep = nullptr;
    kvoCheckBtnControl* m_displayAll = nullptr;
    kvoGroupControl* m_unitsGroup = nullptr;
    kvoDropDownControl* m_units = nullptr;
    kvoGroupControl* m_versionGroup = nullptr;
    kvoDropDownControl* m_version = nullptr;
    kvoGroupControl* m_exportUnitsGroup = nullptr;
    kvoDropDownControl* m_exportUnits = nullptr;
    short ActivateExport();
    kvoCtlPage* _pPage;
    int _layout;
};

class kvoDXFFilterC : public kvoAutocadFilterC {
public:
    kvoDXFFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);
};

class kvoDWGFilterC : public kvoAutocadFilterC {
public:
    kvoDWGFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);
};

// Reads a DXF file with the stored settings of the "*.DXF" filter into the current drawing
// (the window File > Open gave it); 1 read, 0 refused after a message.
short DXF_ReadWithStoredSettings(FileNameSpec& file, short fileType);
// Installs the readers and the recognisers (by content) of file types 3 (DXF), 18 (DWG) and 64
// (read as DXF), and the offer of the import log.
void DXF_Install();
