#pragma once
// What the eyedropper copies, and the filter window it shows on the Option key: the window
// itself belongs to the dialogs, which the shell installs through the factory.

// The filters, in the order of their boxes: the pen (keeping the target's colour; between
// dimensions also their style), the colour, a reserved flag that only counts in the test
// whether any is on, and the layer. All off when the program starts.
struct kvoEyeDropFlags {
    short copyPen = 0;
    short copyColor = 0;
    short copyReserved = 0;
    short copyLayer = 0;

    bool AnySet() const { return copyPen || copyColor || copyReserved || copyLayer; }
};

class EyeDropFilterWindow {
public:
    virtual ~EyeDropFilterWindow() = default;
    virtual short Manage() = 0;
    virtual short Unmanage() = 0;
    virtual bool IsShown() const = 0;
    // An OK-only message box in front of the window.
    virtual short ShowMsgBox(short kind, const char* text, const char* title) = 0;
};

// Makes the filter window on the record; null while none is installed.
using EyeDropFilterFactory = EyeDropFilterWindow* (*)(kvoEyeDropFlags& flags);
EyeDropFilterFactory& ENTLIST_EyeDropFilterFactory();
