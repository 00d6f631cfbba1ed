#pragma once
// The dialog that defines a new decal for the render library: its name and category, how its
// mask is made (a stencil image, a constant opacity or the logo image's own) and its logo (a
// plain colour or an image). It only collects and checks; the library's new-decal command
// builds and stores the decal from the result fields after OK.

#include "interaction/ui/dialogc.h"
#include "platform/system/sys_rgb.h"

#include <functional>
#include <string>

class kvoRenderSpecDB;
class kvoFilesDropDownControl;

// The render library's decal library, or null when there is none; the render library installs
// the getter (it lies above this dialog).
using DLG_DecalLibraryGetter = std::function<kvoRenderSpecDB*()>;
DLG_DecalLibraryGetter& DLG_DecalLibrarySlot();

// A test's script in place of the modal loop (see the sun light dialog's).
using DLG_DecalScript = std::function<void(kvoDialog& dialog)>;
DLG_DecalScript& DLG_DecalScriptSlot();

class kvoDecalDlgC : public kvoDialog {
public:
    enum : unsigned {
        kName = 102,
        kCategory = 104,
        kCategories = 105,
        kMaskMode = 107,
        kStencilLabel = 108,
        kStencil = 109,
        kFactorLabel = 111,
        kFactor = 112,
        kLogoMode = 114,
        kLogoImageLabel = 115,
        kLogoImage = 116,
        kLogoImageMasked = 117,
        kColourButton = 118,
        kColourName = 119
    };
    kvoDecalDlgC(unsigned int userValue, unsigned int flags);
    ~kvoDecalDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    const kvoRect& Swatch() const { return m_swatch; }

    // The result fields.
    std::string name;
    std::string category;
    int32_t maskMode = 0;
    int32_t logoMode = 0;
    double maskFactor = 1.0;
    std::string maskStencilFile;
    std::string logoImageFile;
    RGB8 colour{255, 255, 255};

private:
    void _ShowMaskControls();
    void _ShowLogoControls();
    void _UpdateColor();
    void _Paint();
    bool _MayClose();

    kvoRect m_swatch{122, 147, 142, 167};
    kvoFilesDropDownControl* m_stencil = nullptr;
    kvoFilesDropDownControl* m_logo = nullptr;
    kvoFilesDropDownControl* m_logoMasked = nullptr;
};
