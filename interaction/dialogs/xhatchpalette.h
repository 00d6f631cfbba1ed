#pragma once
// The Cross Hatch palette: the pattern tree of the hatch file in a drop-down (standards) and two
// lists (categories, patterns), a preview, a scale and a rotation, and Apply, which restyles or
// hatches the selection, or, with nothing hatchable selected, makes the pattern the default.

#include "interaction/ui/dialogc.h"
#include "model/annotations/hatch.h"

#include <map>
#include <vector>

class ItemList;
class SelectClass;

class kvoCrossHatchDlgC : public kvoDialog {
public:
    enum : unsigned {
        kStandard = 102,
        kCategories = 105,
        kPatterns = 107,
        kRotation = 111,
        kScale = 113,
    };
    // Different values among the selected hatches; shown as an empty field.
    static constexpr double AmbigScale = 0.0;
    static constexpr double AmbigRotation = 999.0;

    explicit kvoCrossHatchDlgC(unsigned flags);
    ~kvoCrossHatchDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Follows a selection: target or default mode, the controls set to its hatches.
    short Update(SelectClass* selection);

    bool DefaultMode() const { return m_defaultMode; }
    HatchClass::HatchStruct const& Settings() const { return m_settings; }
    // The segments of the last preview, in palette pixels (pairs).
    std::vector<Pt3D> const& PreviewSegments() const { return m_preview; }
    // Draws the preview into PreviewSegments (and onto the palette when painting).
    void _UpdatePreview(bool paint);
    // Reads the fields as Apply does: 1 with a valid scale and rotation.
    short _ValidateInputs(double& scale, double& rotation);
    void _DoApply();

private:
    void Shown();
    void _EnableApply();
    void _LoadDropList(unsigned id, ItemList* list);
    void _StandardSelChg(short force);
    void _CategorySelChg(short force);
    void _HatchSelChg(short force);
    void _SetControlsTo(const char* name, double scale, double rotation);
    short _ValidateScale(double& value, const char* title);
    short _ValidateRotation(double& value, const char* title);
    void Invalidate();
    // The current record of a level of the tree, kept while the palette lives.
    long& CurrentOf(ItemList* list);

    kvoRect m_previewBox{291, 63, 387, 166};
    ItemList* m_categories = nullptr;
    ItemList* m_patterns = nullptr;
    HatchClass::HatchStruct m_settings;
    bool m_defaultMode = true;
    std::vector<Pt3D> m_preview;
    std::map<ItemList*, long> m_current;
};

// The palette of menu item 12 (null until first shown).
extern kvoCrossHatchDlgC* xhd_pDlg;
void XHATCH_ShowPalette();
void XHATCH_DestroyPalette();
short XHATCH_UpdatePalette();
