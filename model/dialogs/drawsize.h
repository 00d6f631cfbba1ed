#pragma once
// The page settings of one drawing (how it is laid out on printer pages) with the inverse-scale
// flags: plain values (the drawing file's record of them is DRAWSIZE_WriteFile in
// model/windows/drawsettings.h).

#include "foundation/geometry/pt3d.h"

#include <cmath>
#include <cstdint>

// Which sizes stay as they are on paper when the drawing scale changes.
class InverseScaleProps {
public:
    bool KeepTextSize() const { return m_text; }
    bool KeepDimAnnoSize() const { return m_dimAnno; }
    bool KeepXHatchSize() const { return m_xhatch; }
    bool KeepLineFontSize() const { return m_lineFont; }
    bool KeepDrawViewSize() const { return m_drawView; }
    void SetKeepTextSize(bool on) { m_text = on; }
    void SetKeepDimAnnoSize(bool on) { m_dimAnno = on; }
    void SetKeepXHatchSize(bool on) { m_xhatch = on; }
    void SetKeepLineFontSize(bool on) { m_lineFont = on; }
    void SetKeepDrawViewSize(bool on) { m_drawView = on; }

private:
    bool m_text = true, m_dimAnno = true, m_xhatch = true, m_lineFont = true, m_drawView = true;
};

struct DrawSizeProps {
    Pt3D origin;                 // the model point at the lower-left corner of the printed area
    int32_t setupMode = 0;       // the page-layout dialog's mode; 0 is exactly one page
    double drawSizeNumber = 1.0; // the named size chosen in the drawing-size list
    bool showPageBreaks = false;
    bool tiled = true; // more than one page in rows or columns
    bool overlay = false;
    bool fitSelected = false; // fitting uses the selection's extents
    double overlap = 0.0;     // of neighbouring pages, paper inches
    InverseScaleProps inverseScale;
    bool landscape = false;
    double width = -8.0;   // <= 0: the columns dominate (the absolute value is the width)
    double height = -10.5; // <= 0: the rows dominate
    double scale = 1.0;    // a model length L is L x scale on paper
    // The page border with the origin's handle is shown (page layout).
    short showBorder = 0;

    double GetWidth(short absolute) const { return absolute ? std::fabs(width) : width; }
    double GetHeight(short absolute) const { return absolute ? std::fabs(height) : height; }
    void SetWidth(double w) { width = w; }
    void SetHeight(double h) { height = h; }
    bool ColsDominate() const { return width <= 0; }
    bool RowsDominate() const { return height <= 0; }
    double GetScale() const { return scale; }
    void SetScale(double s) { scale = s; }
    bool IsPrintLandscape() const { return landscape; }
    void SetPrintLandscape(short on) { landscape = on != 0; }
    // The absolute height and width divided by the scale (the own one when s <= 0); the scale
    // used.
    double ScaledDrawSize(double& outHeight, double& outWidth, double s) const {
        if (s <= 0) s = scale;
        outHeight = std::fabs(height) / s;
        outWidth = std::fabs(width) / s;
        return s;
    }
};

// The page layout's measures of the current drawing's pages (interaction/dialogs/pagelayout.h:
// DRAWSIZE_CalcRowCols, DRAWSIZE_CalcPageMargins) as the drawing views reach them to draw the
// page breaks. The shell installs them (DRAWSIZE_InstallMeasures); without them there are no
// pages to draw.
struct DrawSizeMeasures {
    short (*rowCols)(int& rows, int& cols, double* pageHeight, double* pageWidth, double width,
                     double height, double overlap, double scale) = nullptr;
    short (*pageMargins)(double& top, double& left, double& bottom, double& right,
                         double scale) = nullptr;
};
inline DrawSizeMeasures& DRAWSIZE_Measures() {
    static DrawSizeMeasures measures;
    return measures;
}
