#pragma once
// The raster image import (tag line 5545): an image file becomes one picture entity of its
// pixels, one image pixel on one screen pixel at the current zoom, in the plane of the view
// turned to face the work plane, its centre or lower left corner on the model origin's
// projection and optionally moved onto the work plane's origin. Also the raster types that
// File > Open reads as pictures.

#include "interaction/exchange/filefilter.h"

#include <cstddef>
#include <span>
#include <string>

class kvoCheckBtnControl;
class kvoDropDownControl;
class kvoTextControl;
class PictClass;

class kvoBMPFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kTypeList = 1;

    kvoBMPFilterC(kvoIOFilesDlgC* dialog, kvoCtlPage* page);

    // The type of the format name, compared exactly; 0 after logging an unknown name.
    short GetFileType() override;
    // 0 when the file dialog was cancelled, a command is pending or the image could not be read
    // (after telling the user), else 1.
    short Import(FileNameSpec* file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // The format choice of the type list: its text, or "NONE" without a current item.
    void ChooseFormat(const char* name);
    std::string const& FormatName() const { return m_format; }
    std::string const& NoteText() const { return m_note; }

    bool WorkPlaneStartPoint = true;
    bool ImageCenter = true;

private:
    kvoCtlPage* _pPage;
    kvoCheckBtnControl* m_workPlane = nullptr;
    kvoCheckBtnControl* m_center = nullptr;
    kvoTextControl* m_centerText = nullptr;
    kvoTextControl* m_workPlaneText = nullptr;
    kvoDropDownControl* m_types = nullptr;
    kvoTextControl* m_typeLabel = nullptr;
    kvoTextControl* m_noteText = nullptr;
    std::string m_format = "BMP";
    std::string m_note;
};

// The twenty-six format names of the type list, in order.
std::span<const char* const> BMP_FormatNames();
// The file type of a format name (exactly as listed, or string 5556); 0 for any other.
short BMP_FormatType(const char* name);

// Places the picture on the current view as the import does: w x h window pixels scaled by
// the view, centred (center) or cornered on the model origin's projection, moved onto the
// work plane's origin (workPlane); regenerated, appended to the current list and drawn.
bool BMP_PlacePicture(PictClass& picture, bool center, bool workPlane);

// The raster file-type ids that File > Open reads as pictures.
std::span<const short> FILE_RasterTypes();
bool FILE_IsRasterType(short type);
// The raster type whose signature the first n bytes of a file carry; -1 when none does.
short FILE_RasterTypeOfBytes(unsigned char const* bytes, size_t n);
// The raster type of a file: its signature, or when it carries none its extension through the
// file-type table; -1 when it is no raster file.
short FILE_RasterTypeOfFile(const char* path);
// The picture of a raster file, with corners at its pixel size and not in the drawing; null when
// the file cannot be read as an image.
PictClass* FILE_ReadRasterPicture(const char* path);
