#pragma once
// The filters of the system's own drawing format, its older versions and the family's legacy 3D
// format. The native and older-version exports choose the version the native writer produces
// around the generic export; the legacy filter calls the legacy reader and writer itself.

#include "interaction/exchange/filefilter.h"
#include "model/exchange/lanrek/lkimport.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class kvoGroupControl;
class kvoDropDownControl;
class kvoCheckBtnControl;

// The shared page of the native and older-version filters: one version drop-down.
// Installs the legacy family format in the file layer's format seam (File > Open).
void FILTER_InstallLegacy();

class kvoFlavorFilterC : public kvoFileFilterC {
public:
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // The export flavour of a drop-down index (10, the current version, for any other index).
    virtual short FlavorOf(long index) const = 0;

    int32_t FlavorIndex = 0;

protected:
    kvoFlavorFilterC(kvoIOFilesDlgC* dialog, short type, const char* tagLine, const char* postFix,
                     int layout, kvoCtlPage* page, unsigned dropDownId,
                     std::initializer_list<const char*> items);

    kvoGroupControl* m_group = nullptr;
    kvoDropDownControl* m_versions = nullptr;
    kvoCtlPage* _pPage;
    int _layout;

private:
    unsigned m_dropDownId;
    std::vector<const char*> m_items;
};

class kvoFennicFilterC : public kvoFlavorFilterC {
public:
    kvoFennicFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);
    short FlavorOf(long index) const override;
};

class kvoPWFilterC : public kvoFlavorFilterC {
public:
    kvoPWFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);
    short FlavorOf(long index) const override;
};

class kvoLNRFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kCreateLayers = 1602, kKeepEmpty = 1603, kDisplayAll = 1604,
                              kAutoHeal = 1605, kAutoFeatRec = 1606;

    kvoLNRFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);

    short Import(FileNameSpec* file) override;
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // The options as the legacy reader takes them; the layer options count only with
    // CreateLayers.
    lkImportOptions Options() const;

    short CreateLayers = 1, KeepEmptyLayers = 0, DisplayAllLayers = 1, AutoHeal = 1,
          AutoFeatRec = 0;

private:
    kvoGroupControl* m_group = nullptr;
    kvoCheckBtnControl* m_checks[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    kvoCtlPage* _pPage;
    int _layout;
};

// The family's 2D drawing filter: the legacy format's options and reader, and the writer's 2D
// variant (what the current drawing view shows, turned into the XY plane).
class kvoDraftFilterC : public kvoLNRFilterC {
public:
    using kvoLNRFilterC::kvoLNRFilterC;
    short Export(FileNameSpec& file) override;
};

// The legacy reader as the filter calls it; tests may replace it.
std::function<int(const FileNameSpec&, const lkImportOptions*)>& FILTER_LegacyReader();
