#pragma once
// The raster image export (tag line 5545): what the current drawing window shows (unchanged,
// or zoomed to the whole drawing) saved as an image of the drawing area's pixel size through
// the picture entity's writer. The pixels come from the window's port through the capture the
// shell installs; the clipboard is never touched.

#include "interaction/exchange/filefilter.h"

#include <string>
#include <vector>

class kvoCheckBtnControl;
class kvoDropDownControl;
class kvoEditControl;
class kvoTextControl;
class EntData;
class EntListClass;

// Fills rgba (rows bottom-up) and its size with the drawing area of the current window: after
// zooming to the drawing's extents unless viewAreaOnly (the zoom stays), on a white background
// with ignoreBackground (the preference comes back). False when there is nothing to capture.
using FILE_WindowCaptureHook = bool (*)(bool viewAreaOnly, bool ignoreBackground, int* width,
                                        int* height, std::vector<unsigned char>* rgba);
void FILE_SetWindowCaptureHook(FILE_WindowCaptureHook hook);

class kvoPictureFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kWidth = 6701, kHeight = 6702, kTypeList = 6703, kViewAreaOnly = 6704,
                              kIgnoreBackground = 6705;

    kvoPictureFilterC(kvoIOFilesDlgC* dialog, int spare, kvoCtlPage* page, const char* pattern);

    // The type of the upper-cased format name; 0 after logging an unknown name.
    short GetFileType() override;
    short Import(FileNameSpec*) override { return 0; }
    // 1 when the image was written; 0 when there was nothing to capture or the write failed.
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    void ChooseFormat(const char* name);
    std::string const& FormatName() const { return m_format; }
    std::string const& NoteText() const { return m_note; }

    unsigned short Width = 0, Height = 0;
    bool ViewAreaOnly = false, IgnoreBackground = false;

private:
    kvoCtlPage* _pPage;
    int _spare;
    kvoTextControl* m_widthLabel = nullptr;
    kvoTextControl* m_heightLabel = nullptr;
    kvoTextControl* m_typeLabel = nullptr;
    kvoTextControl* m_noteText = nullptr;
    kvoEditControl* m_width = nullptr;
    kvoEditControl* m_height = nullptr;
    kvoDropDownControl* m_types = nullptr;
    kvoCheckBtnControl* m_viewArea = nullptr;
    kvoCheckBtnControl* m_ignoreBackground = nullptr;
    std::string m_format = "BMP";
    std::string m_note;
};

// The fourteen names of the type list, in order.
std::vector<std::string> PICTEXPORT_FormatNames();
// The file type of an export format name as given (upper-case it first); 0 for any other.
short PICTEXPORT_FormatType(std::string const& name);
std::string StringToUpper(std::string text);

// Pen widths in pixels: the entity's own width (at least 1) or its display width.
double _GetPixelWidth(EntData* entity);
// The largest of the list's entities other than texts, stored in out too.
double _CalcMaxWidth(EntListClass* list, double& out);
