#pragma once
// The environment map of the drawing's rendering: its kind, its images in the textures folder
// and, for the fixed kinds, its centre and size; and storing it as an environment-map file of
// the render library under a name.

#include "interaction/ui/dialogc.h"

#include <functional>
#include <memory>
#include <string>

class kvoLwEnvMap;
class kvoFilesDropDownControl;
class kvoRenderSpecDB;

// The drawing's environment map edited; OK makes the edited copy the drawing's in one undo step.
// 1.
short LWENVMAPSETDLGCB(unsigned int, unsigned int);

// The library category of a map kind ("Cube" ... "Panorama"); null outside 0 to 6.
const char* LWENVMAP_Category(short type);
// Whether a name can stand in the file name of a library environment map: not empty, no "/",
// neither "." nor "..".
bool LWENVMAP_NameFits(const std::string& name);

// The render library's environment-map library, or null when there is none; the render library
// installs the getter (it lies above these dialogs).
using DLG_EnvMapLibraryGetter = std::function<kvoRenderSpecDB*()>;
DLG_EnvMapLibraryGetter& DLG_EnvMapLibrarySlot();

// A test's script in place of the modal loops of both dialogs (see the sun light dialog's).
using DLG_LwEnvMapScript = std::function<void(kvoDialog& dialog)>;
DLG_LwEnvMapScript& DLG_LwEnvMapScriptSlot();

class kvoLwEnvMapSettingsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kType = 103,
        kImage1 = 106,
        kCentreX = 119,
        kCentreY = 121,
        kCentreZ = 123,
        kSize = 125,
        kAuto = 126,
        kAddToLibrary = 127
    };
    kvoLwEnvMapSettingsDlgC(unsigned int userValue, unsigned int flags);
    ~kvoLwEnvMapSettingsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    // A copy of the map becomes the working copy.
    void SetEnvMap(const kvoLwEnvMap* map);
    kvoLwEnvMap* EnvMap() const { return m_map.get(); }
    // The working copy goes to the caller.
    std::unique_ptr<kvoLwEnvMap> TakeEnvMap() { return std::move(m_map); }
    // The path of the library file the last "Add to Render Library" wrote (empty when none).
    const std::string& AddedFile() const { return m_added; }

private:
    void _Shown();
    void _ProcessControlsDependingOnType();
    void _VerifyDlgData();
    void _CheckImageSizes();
    void _AddToRenderLibrary();
    static unsigned ImageId(int i) { return kImage1 + 2 * unsigned(i); }

    std::unique_ptr<kvoLwEnvMap> m_map;
    kvoFilesDropDownControl* m_images[6] = {};
    std::string m_added;
};

class kvoAddEnvMapToLibDlgC : public kvoDialog {
public:
    enum : unsigned { kName = 102 };
    kvoAddEnvMapToLibDlgC(const char* category, unsigned int userValue, unsigned int flags);
    ~kvoAddEnvMapToLibDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    std::string name;
    std::string category;
    char newEntry = 0;
};
