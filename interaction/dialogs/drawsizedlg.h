#pragma once
// The "Print Layout" dialog: the setup mode, the drawing area's sheet or typed size, the page
// rows and columns with their overlap, the scale, centring and fitting, page breaks and the
// application's "Use Printer DPI" flag. It edits the drawing's page settings in place while it
// is open; Cancel puts back the copy taken when it was built.

#include "foundation/geometry/pt3d.h"
#include "interaction/dialogs/pagelayout.h"
#include "interaction/ui/dialogc.h"
#include "model/dialogs/drawsize.h"

#include <functional>

class kvoDropDownControl;
class kvoCheckBtnControl;
class kvoDrawSizeDlgC;

// A test's script in place of the modal loop: handed the shown dialog, it may type into it and
// click; nonzero confirms (OK), 0 cancels.
using DLG_DrawSizeResponder = std::function<short(kvoDrawSizeDlgC& dialog)>;
DLG_DrawSizeResponder& DLG_DrawSizeResponderSlot();

// Selects the listed sheet of the size (item 0, the custom size, when none matches).
void _SetDrawSizeDDToWdHt(kvoDropDownControl* list, double width, double height);

class kvoDrawSizeDlgC : public kvoDialog {
public:
    enum : unsigned {
        kSetupMode = 101,
        kSheet = 102,
        kWidthLabel = 103,
        kWidth = 104,
        kHeightLabel = 106,
        kHeight = 107,
        kRowsLabel = 110,
        kRows = 111,
        kColsLabel = 112,
        kCols = 113,
        kOverlap = 115,
        kScaleList = 117,
        kScale = 118,
        kOverlay = 119,
        kFitSelected = 120,
        kPageBreaks = 121,
        kCentre = 122,
        kFitToScale = 123,
        kFitToArea = 124,
        kPrintSetup = 125,
        kPrinterDPI = 126,
        kResolution = 127
    };
    kvoDrawSizeDlgC(DrawSizeProps& props, unsigned a, unsigned b);
    ~kvoDrawSizeDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    // 1 after OK, 0 after Cancel or when no printer can be asked.
    short Manage() override;

    // What a script does: types text into a field as the user would, clicks a button or a check
    // box, chooses a list item.
    void Type(unsigned id, const char* text);
    void Click(unsigned id);
    void Choose(unsigned id, unsigned item);

    double Width() const { return m_width; }
    double Height() const { return m_height; }
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    bool RowsDominate() const { return m_rowsDominate; }
    bool ColsDominate() const { return m_colsDominate; }
    bool DataIsValid() const { return _DataIsValid(); }
    bool ExtentsAreValid() const { return _ExtentsAreValid(); }
    // Times the preview was drawn.
    long Previews() const { return m_previews; }

private:
    bool _DataIsValid() const;
    bool _ExtentsAreValid() const { return m_min.x != 1e12 && m_max.x != 1e12; }
    void Shown();
    void _SetupModeSelChange(bool force);
    void _DrawSizeSelChange(bool force);
    void _DrawScaleSelChange(bool force);
    void _CurScaleChange();
    void _SyncRowHeight();
    void _SyncColWidth();
    void _DoApply();
    void _UpdateExtents();
    void ShowLength(unsigned id, double inches);
    void ShowCount(unsigned id, int count);
    bool ReadNumber(unsigned id, double& value) const;
    bool Visible(unsigned id) const;
    void RedrawView() const;
    void WidthTyped();
    void HeightTyped();
    void CountTyped(bool rows);
    void OverlapTyped();
    void ScaleTyped();
    void Centre();
    void FitToArea();
    void FitToScale();
    void PrintSetup();
    void Checked(unsigned id);
    void Cancel();
    void _UpdatePreview();
    void InvalidatePreview();

    DrawSizeProps& m_props;
    DrawSizeProps m_saved;
    double m_width = 0, m_height = 0;
    int m_cols = 1, m_rows = 1;
    bool m_colsDominate = false, m_rowsDominate = false;
    long m_sheetIndex = -1, m_modeIndex = -1, m_scaleIndex = -1;
    Pt3D m_min, m_max;
    short m_unit = 1;
    long m_previews = 0;
    kvoDropDownControl* m_modes = nullptr;
    kvoDropDownControl* m_sheets = nullptr;
    kvoDropDownControl* m_scales = nullptr;
    kvoCheckBtnControl* m_overlay = nullptr;
    kvoCheckBtnControl* m_fitSelected = nullptr;
    kvoCheckBtnControl* m_pageBreaks = nullptr;
    kvoCheckBtnControl* m_printerDPI = nullptr;
};
