#pragma once
// Input sets: groups of a dialog's number fields that take points picked in the drawing while
// the dialog stays up (a point's coordinates, a length and its deltas, a direction, an angle).
// The dialog's modal loop alternates between picking for the active set and its own events.

#include "foundation/geometry/pt3d.h"

#include <functional>

class kvoControl;
class kvoDialog;
class kvoFloatControl;
class kvoTextControl;
class kvoUserObj;

// Where the sets' picked points come from: the tool input wait, unless a test scripts them
// here (it answers how many of *count points it gave).
using InputSetPicker = std::function<short(long* count, Pt3D* points)>;
InputSetPicker& INPUTSET_PickerSlot();

// A label and its number edit; clicking the label puts the focus into the edit.
class kvoDlgCtlPair {
public:
    short SetText(kvoDialog* dialog, unsigned id);
    short SetText(kvoTextControl* label);
    short SetEdit(kvoDialog* dialog, unsigned id);
    // Only a number edit is taken; any other control beeps twice and leaves the pair without.
    short SetEdit(kvoControl* edit);
    void SetPair(kvoDialog* dialog, unsigned labelId, unsigned editId) {
        SetText(dialog, labelId);
        SetEdit(dialog, editId);
    }
    // Whether the control is the label or the edit; the label with activate focuses the edit.
    short UsesControl(unsigned id, short activate);
    short UsesControl(const kvoControl* c, short activate);
    // The edit gets the focus with its whole text selected; 0 without an edit.
    short Focus();
    // Shows a number in the edit as its text (asValue 0) or stores it as its value.
    void Show(double v, short asValue = 0);
    short Read(double* v);

    kvoTextControl* labelControl = nullptr;
    kvoFloatControl* editControl = nullptr;
};

class kvoInputSet {
public:
    kvoInputSet() = default;
    kvoInputSet(kvoDialog* dialog, short enabled, short type, unsigned promptId);
    virtual ~kvoInputSet() = default;
    kvoInputSet(const kvoInputSet&) = delete;
    kvoInputSet& operator=(const kvoInputSet&) = delete;

    // Picks and fills; non-zero when the required points were picked. The base runs a plain
    // modal loop until the dialog ends or another option is chosen, and answers 0.
    virtual short _GetInputData();
    virtual short UsesControl(unsigned id);
    virtual short UsesControl(const kvoControl* c);
    virtual short Activate(short on) {
        m_active = on;
        return 1;
    }
    virtual short ActivateControl(unsigned id) {
        m_activeControl = id;
        return 1;
    }
    virtual short ActivateControl(kvoControl* c);

    // Shows the prompt, readies the snap engine, picks, and puts the tool's prompt back.
    virtual short GetInputData();
    short GetType() const { return m_type; }
    short SetIndicatorControl(unsigned id);
    void SetPrompt(const char* text);
    const char* Prompt() const { return m_prompt; }

    short IsEnabled() const { return m_enabled; }
    void Enable(short on) { m_enabled = on; }
    short Advances() const { return m_advance; }
    void SetAdvance(short on) { m_advance = on; }
    kvoDialog* Dialog() const { return m_dialog; }

    short m_active = 0;
    unsigned m_activeControl = 0;

protected:
    // Collects n model points (inches); false when the pick was interrupted.
    static bool PickPoints(int n, Pt3D* points);

    short m_enabled = 1;
    short m_advance = 1;
    kvoDialog* m_dialog = nullptr;
    short m_type = 1;
    kvoUserObj* m_indicator = nullptr;
    const char* m_prompt = "";

private:
    char m_promptText[256] = {};
};

class kvoInputSetXYZ : public kvoInputSet {
public:
    kvoInputSetXYZ(kvoDialog* dialog, short enabled, unsigned indicatorId, unsigned xLabel,
                   unsigned xEdit, unsigned yLabel, unsigned yEdit, unsigned zLabel,
                   unsigned zEdit);
    short _GetInputData() override;
    short UsesControl(unsigned id) override;
    short UsesControl(const kvoControl* c) override;
    short Activate(short on) override;
    short ActivateControl(unsigned id) override;
    void SetXYZ(double x, double y, double z, short asValue);
    void SetXYZ(const Pt3D& p, short asValue) { SetXYZ(p.x, p.y, p.z, asValue); }
    short GetXYZ(double* x, double* y, double* z);
    short GetXYZ(Pt3D& p) { return GetXYZ(&p.x, &p.y, &p.z); }
    void DisplayCPCoords(short on) { displayCP = on; }
    void SetXText(unsigned id) { xPair.SetText(m_dialog, id); }
    void SetYText(unsigned id) { yPair.SetText(m_dialog, id); }
    void SetZText(unsigned id) { zPair.SetText(m_dialog, id); }
    void SetXEdit(unsigned id) { xPair.SetEdit(m_dialog, id); }
    void SetYEdit(unsigned id) { yPair.SetEdit(m_dialog, id); }
    void SetZEdit(unsigned id) { zPair.SetEdit(m_dialog, id); }

    short displayCP = 0;
    kvoDlgCtlPair xPair, yPair, zPair;
};

class kvoInputSetLength : public kvoInputSet {
public:
    kvoInputSetLength(kvoDialog* dialog, short enabled, unsigned indicatorId, unsigned lLabel,
                      unsigned lEdit, unsigned dxLabel, unsigned dxEdit, unsigned dyLabel,
                      unsigned dyEdit, unsigned dzLabel, unsigned dzEdit);
    short _GetInputData() override;
    short UsesControl(unsigned id) override;
    short UsesControl(const kvoControl* c) override;
    short Activate(short on) override;
    short ActivateControl(unsigned id) override;
    void SetLText(unsigned id) { lPair.SetText(m_dialog, id); }
    void SetDXText(unsigned id) { dxPair.SetText(m_dialog, id); }
    void SetDYText(unsigned id) { dyPair.SetText(m_dialog, id); }
    void SetDZText(unsigned id) { dzPair.SetText(m_dialog, id); }
    void SetLEdit(unsigned id) { lPair.SetEdit(m_dialog, id); }
    void SetDXEdit(unsigned id) { dxPair.SetEdit(m_dialog, id); }
    void SetDYEdit(unsigned id) { dyPair.SetEdit(m_dialog, id); }
    void SetDZEdit(unsigned id) { dzPair.SetEdit(m_dialog, id); }

    double length = 0;
    kvoDlgCtlPair lPair, dxPair, dyPair, dzPair;
};

class kvoInputSetVector : public kvoInputSet {
public:
    kvoInputSetVector(kvoDialog* dialog, short enabled, unsigned indicatorId, unsigned dxLabel,
                      unsigned dxEdit, unsigned dyLabel, unsigned dyEdit, unsigned dzLabel,
                      unsigned dzEdit);
    short _GetInputData() override;
    short UsesControl(unsigned id) override;
    short UsesControl(const kvoControl* c) override;
    short Activate(short on) override;
    short ActivateControl(unsigned id) override;
    void SetVector(double x, double y, double z, short asValue);
    void SetVector(const Pt3D& p, short asValue) { SetVector(p.x, p.y, p.z, asValue); }
    short GetVector(double* x, double* y, double* z);
    short GetVector(Pt3D& p) { return GetVector(&p.x, &p.y, &p.z); }

    kvoDlgCtlPair dxPair, dyPair, dzPair;
};

class kvoInputSetAngle : public kvoInputSet {
public:
    kvoInputSetAngle(kvoDialog* dialog, short enabled, unsigned indicatorId, unsigned aLabel,
                     unsigned aEdit, unsigned otherLabel, unsigned otherEdit, const char* prompt);
    short _GetInputData() override;
    short UsesControl(unsigned id) override;
    short UsesControl(const kvoControl* c) override;
    short Activate(short on) override;
    short ActivateControl(unsigned id) override;
    void SetAText(unsigned id) { aPair.SetText(m_dialog, id); }
    void SetAEdit(unsigned id) { aPair.SetEdit(m_dialog, id); }

    double angle = 0;
    kvoDlgCtlPair aPair, otherPair;
};

class kvoInputSetAngle3Pt : public kvoInputSetAngle {
public:
    kvoInputSetAngle3Pt(kvoDialog* dialog, short enabled, unsigned indicatorId, unsigned aLabel,
                        unsigned aEdit, unsigned otherLabel, unsigned otherEdit);
    short _GetInputData() override;
};
