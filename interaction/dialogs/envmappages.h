#pragma once
// The pages of the environment-map editor, one per attribute: the picture file, the plain colour
// and the stripes, and the two-value page of the same family. Each starts from the editor's copy
// of the map and writes its values back into it, with the picture they make, when it commits.

#include "interaction/dialogs/shaderpagekit.h"
#include "interaction/ui/dialogc.h"
#include "model/entities/pen.h"

class EnvMap;
class kvoEnvMapDlg;
class kvoDropDownControl;
class kvoFilesDropDownControl;
class kvoSliderControl;

class kvoCtrlEMPage : public kvoCtlPage {
public:
    kvoCtrlEMPage(kvoEnvMapDlg* dlg, unsigned id, const char* tag, unsigned userData);
    // The attribute's name, cut to 63 characters.
    virtual void SetArgName(const char* name);
    // Writes the page's values and picture into the editor's map.
    virtual void CommitChange() = 0;
    const char* ArgName() const { return m_argName; }

protected:
    EnvMap& Map() const;
    kvoEnvMapDlg* m_dlg;

private:
    char m_argName[64] = {};
};

// Two numbers, each with a slider; not shown by the editor.
class kvoFloatCtrlEMPage : public kvoCtrlEMPage {
public:
    explicit kvoFloatCtrlEMPage(kvoEnvMapDlg* dlg);
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override {}
    // An open end reaches to -1000 or 1000.
    void SetMinMaxRange(double minimum, short openMin, double maximum, short openMax);
    void SetMinMaxRange(float minimum, short openMin, float maximum, short openMax) {
        SetMinMaxRange(double(minimum), openMin, double(maximum), openMax);
    }

private:
    kvoSliderControl* m_sliders[2] = {};
};

class kvoColorCtrlEMPage : public kvoCtrlEMPage {
public:
    enum : unsigned { kNames = 1027, kRed = 1029, kGreen = 1032, kBlue = 1035 };
    explicit kvoColorCtrlEMPage(kvoEnvMapDlg* dlg);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    RGB8 Colour() const { return m_colour; }

private:
    void _SyncDropDown();
    void InvalidateSwatch(short erase) const;
    void ShowComponents();
    unsigned char& Component(int k);

    RGB8 m_colour;
    ColourRows m_rows;
    // Set while a slider writes its field, so that the field's change is not read as typing.
    short m_echo[3] = {};
};

class kvoStringCtrlEMPage : public kvoCtrlEMPage {
public:
    enum : unsigned { kFiles = 1052 };
    explicit kvoStringCtrlEMPage(kvoEnvMapDlg* dlg);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    kvoFilesDropDownControl* Files() const { return m_files; }

private:
    kvoFilesDropDownControl* m_files = nullptr;
};

class kvoThicknessCtrlEMPage : public kvoCtrlEMPage {
public:
    enum : unsigned { kThinnest = 1053, kHorizontal = 1058, kVertical = 1059 };
    explicit kvoThicknessCtrlEMPage(kvoEnvMapDlg* dlg);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    // 0 edits the thickness, 1 the orientation.
    void SetMode(int mode) { m_mode = mode; }
    int Mode() const { return m_mode; }
    int Thickness() const { return m_thickness; }
    int Orientation() const { return m_orientation; }

private:
    int m_mode = 0;
    int m_thickness = 2;
    int m_orientation = 1;
};
