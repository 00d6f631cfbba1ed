#pragma once
// The View Properties dialog: defines a named user view of the drawing, or edits a view's
// definition, by its eye, reference and up vectors, by azimuth and elevation, or by turning the
// present view about the model axes; perspective and focal length for every view.

#include "foundation/geometry/pt3d.h"
#include "interaction/ui/dialogc.h"

class ViewClass;
class kvoInputSet;

class kvoViewPropsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kName = 101,
        kCreateBy = 102,
        kPerspective = 123,
        kFocalLength = 125,
    };
    // The create-by modes: 1 until a list item is taken, then the item's index + 2.
    enum : short { kModeNone = 1, kModePoints = 2, kModeAzEl = 3, kModeRotation = 4 };

    kvoViewPropsDlgC(ViewClass* view, unsigned value, unsigned flags);
    ~kvoViewPropsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    // A name from src that no view of the drawing bears: src (cut at a trailing "-digits")
    // followed by "-1", "-2", ...
    static void MakeUniqueName(const char* src, char* dst);

    ViewClass* View() const { return m_view; }
    short Mode() const { return m_mode; }
    const char* Name() const { return m_name; }
    // Apply's work, run by Apply and OK; 1 when the view was changed or made.
    short _DoApply();

private:
    bool _CreateNewView() const { return m_asNew != 0 || !m_view; }
    void evtDLG_ViewProps();
    void _RestoreSettings();
    void _SaveSettings();
    void _CreateBySelectChange();
    void _ReadXYZControls();
    short _Commit();

    ViewClass* m_view = nullptr;
    unsigned m_asNew = 0;
    bool m_built = false;
    char m_name[256] = {};
    Pt3D m_eye, m_ref, m_up;
    double m_azimuth = 0, m_elevation = 0;
    double m_angles[3] = {0, 0, 0};
    short m_mode = kModeNone;
    short m_perspective = 0;
    double m_focal = 100;
    kvoInputSet* m_sets[4] = {};
};

// Runs the dialog modally: 1 after OK with a successful apply, 0 otherwise.
short DLG_ViewPropsRun(short asNew, ViewClass* view);
