#pragma once
// The material editor's argument pages, one per kind of shader argument. A page edits one
// argument of the editor's work shader: it reads the argument's type, range, sub-type and value
// when it is activated, shows them, and writes the value back when the user changes a control,
// then tells the editor that the preview is out of date.

#include "foundation/geometry/pt3d.h"
#include "interaction/dialogs/shaderpagekit.h"
#include "interaction/ui/dialogc.h"
#include "platform/system/sys_rgb.h"

#include <string>
#include <vector>

class kvoRenderMaterialDlgC;
class kvoShader;
class kvoDropDownControl;
class kvoEditControl;
class kvoFloatControl;
class kvoSliderControl;
class kvoRadioBtnControl;
class kvoInputSet;

// Set by the editor while it activates a page: the value changes an activation makes are no
// edits.
extern short ActivatingCtlPage;

class ShArgCtlPage : public kvoCtlPage {
public:
    ShArgCtlPage(kvoRenderMaterialDlgC* editor, unsigned id, const char* tagLine,
                 unsigned userData);
    ~ShArgCtlPage() override = default;
    short Activate(short show, short focus) override;
    short Deactivate() override { return Activate(0, 1); }
    short DispatchEvent(unsigned, kvoEvent&) override { return 0; }
    virtual void SetArgName(const char* name);
    virtual void CommitChange() = 0;

    const char* ArgName() const { return m_argName; }
    unsigned ArgType() const { return m_argType; }

protected:
    // The common first steps of an activation; true when the page may load its argument of one
    // of the type codes given.
    bool BeginActivate(short show, short focus, std::initializer_list<unsigned> types);
    kvoShader* Work() const;
    void Notify() const;

    kvoRenderMaterialDlgC* m_editor;
    char m_argName[64] = {};
    unsigned m_argType = 0;
};

class EnumCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kItems = 120 };
    EnumCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    const std::vector<unsigned>& Values() const { return m_values; }

private:
    kvoDropDownControl* m_items = nullptr;
    std::vector<unsigned> m_values;
};

class BoolCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kTrue = 147, kFalse = 148 };
    BoolCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;

private:
    kvoRadioBtnControl* m_true = nullptr;
    kvoRadioBtnControl* m_false = nullptr;
};

class IntCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kValue = 121, kSlider = 122 };
    IntCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    void SetMinMaxRange(unsigned short minimum, short minOpen, unsigned short maximum,
                        short maxOpen);
    kvoSliderControl* Slider() const { return m_slider; }

private:
    kvoEditControl* m_value = nullptr;
    kvoSliderControl* m_slider = nullptr;
    short m_echo = 0;
};

class FloatCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kValue = 123, kSlider = 124 };
    FloatCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    void SetMinMaxRange(double minimum, short minOpen, double maximum, short maxOpen);
    kvoSliderControl* Slider() const { return m_slider; }

private:
    kvoFloatControl* m_value = nullptr;
    kvoSliderControl* m_slider = nullptr;
    unsigned m_subType = 12;
};

class ColorCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kNames = 125, kRed = 127, kGreen = 130, kBlue = 133 };
    ColorCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    RGB8 Colour() const { return m_colour; }

private:
    void _SyncDropDown();
    void InvalidateSwatch(short erase) const;
    unsigned char& Channel(int k);

    RGB8 m_colour{0, 0, 0};
    ColourRows m_rows;
    short m_echo[3] = {};
};

// Three number fields: a point in the user's unit (POINT) or a direction (VECTOR). Their
// input set takes a point (two for a direction) picked in the drawing while the page is shown;
// the pick is written at once.
class PointCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kX = 136, kY = 138, kZ = 140 };
    PointCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData, bool vector = false);
    ~PointCtlPage() override;
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    kvoInputSet* InputSet() const { return m_set; }

private:
    bool m_vector;
    unsigned m_ids[3];
    Pt3D m_value;
    kvoInputSet* m_set = nullptr;
};

class VectorCtlPage : public PointCtlPage {
public:
    enum : unsigned { kX = 142, kY = 144, kZ = 146 };
    VectorCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData)
        : PointCtlPage(editor, userData, true) {}
};

// Two corners, each with an input set: a corner picked in the drawing fills its fields and
// moves on to the other corner; the corners reach the argument with the next commit.
class BoundsCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kMinX = 251, kMaxX = 257 };
    BoundsCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData);
    ~BoundsCtlPage() override;
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    kvoInputSet* InputSet(int corner) const { return m_sets[corner ? 1 : 0]; }

private:
    void SwitchSets(short on);

    Pt3D m_min, m_max;
    kvoInputSet* m_sets[2] = {};
};

class ShaderCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kEdit = 149 };
    ShaderCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    void _EditShader();
    unsigned SubClass() const { return m_subClass; }

private:
    unsigned m_subClass = 0;
};

class StringCtlPage : public ShArgCtlPage {
public:
    enum : unsigned { kItems = 150 };
    StringCtlPage(kvoRenderMaterialDlgC* editor, unsigned userData);
    short Activate(short show, short focus) override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void CommitChange() override;
    unsigned SubType() const { return m_subType; }

private:
    kvoDropDownControl* m_items = nullptr;
    unsigned m_subType = 0;
};

// Range texts of the help line.
const char* _FmtLimit(short isSigned, unsigned value, short open, char* buf = nullptr,
                      unsigned size = 0);
const char* _FmtLimit(double value, short open, char* buf = nullptr, unsigned size = 0);
const char* _FmtMinMax(short isSigned, unsigned min, short minOpen, unsigned max, short maxOpen,
                       char* buf = nullptr, unsigned size = 0);
const char* _FmtMinMax(double min, short minOpen, double max, short maxOpen, char* buf = nullptr,
                       unsigned size = 0);
const char* _FmtMinMax(const RGB8& min, const short minOpen[3], const RGB8& max,
                       const short maxOpen[3], char* buf = nullptr, unsigned size = 0);
const char* _FmtMinMax(const Pt3D& min, const short minOpen[3], const Pt3D& max,
                       const short maxOpen[3], char* buf = nullptr, unsigned size = 0);
// Engine units (inches) into the user's unit of the float sub-type (12 to 15) and back; false
// for another sub-type, the value then unchanged.
bool _ConvertToSubType(double& value, unsigned subType);
bool _ConvertFromSubType(double& value, unsigned subType);
