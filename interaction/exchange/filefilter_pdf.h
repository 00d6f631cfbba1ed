#pragma once
// The PDF export "*.PDF": a filter whose page offers to attach the drawing itself and to open the
// result, and the driver that writes one page per layer set through kvoPdf::PDFWriter.

#include "foundation/filestream/fileio.h"
#include "interaction/dialogs/pdfoptionsdlg.h"
#include "interaction/exchange/filefilter.h"

#include <string>
#include <vector>

class kvoCheckBtnControl;
class kvoPushBtnControl;

namespace kvoPdf {
constexpr double MaxPageSize = 14400.0; // points
constexpr double MinPageSize = 3.0;
constexpr double PdfPointPerInch = 72.0;
constexpr double PdfPointsPerMillimeter = 72.0 / 25.4;
} // namespace kvoPdf

enum PdfUnits : int32_t { kPdfPoints = 0, kPdfInches = 1, kPdfMillimetres = 2 };

class kvoPDFFilterC : public kvoFileFilterC {
public:
    static constexpr unsigned kOptions = 102, kAttachItself = 103, kOpenResult = 104;

    kvoPDFFilterC(kvoIOFilesDlgC* dialog, int layout, kvoCtlPage* page, const char* tagLine);

    short Import(FileNameSpec*) override { return 0; }
    short Export(FileNameSpec& file) override;
    short Activate(short importMode) override;
    short Deactivate() override;
    void DispatchEvent(unsigned controlId, kvoEvent& event) override;
    void SaveSettings() override;
    void RestoreSettings() override;

    // The check boxes' states; the defaults (on) while the page was never built.
    bool GetAttachItselfCheck() const;
    bool GetOpenResultCheck() const;
    std::vector<FPathDialog>& GetAttachList() { return _attachList; }
    std::vector<SetID>& GetPageLayersList() { return _pageLayers; }
    std::vector<PageSize>& GetPageSizesList() { return _pageSizes; }

    int32_t _units = kPdfPoints;

private:
    // The options button: the PDF options dialog on the pages, sizes, units and files.
    void evtBTN_Options();

    kvoCtlPage* _pPage;
    int _layout;
    kvoPushBtnControl* _btnOptions = nullptr;
    kvoCheckBtnControl* _chkAttachItself = nullptr;
    kvoCheckBtnControl* _chkOpenResult = nullptr;
    bool _attachItself = true;
    bool _openResult = true;
    std::vector<FPathDialog> _attachList;
    std::vector<SetID> _pageLayers;
    std::vector<PageSize> _pageSizes;
};

// Points per unit of the PDF units (1 for an unknown one, which is logged).
double PDF_UnitFactor(int32_t units);

// The page box of a drawing of MW x MH points on a page record (null: fitted), in points: the
// page size, the scale and the shift handed to BeginPage, the widest pen w included.
struct PdfPageFit {
    double width = 0, height = 0, scale = 1, shiftX = 0, shiftY = 0;
    double top = 0, bottom = 0, left = 0, right = 0;
};
PdfPageFit PDF_FitPage(double modelWidth, double modelHeight, const PageSize* size, double factor,
                       double penWidth);

// Writes the current drawing as PDF through the filter's options. 1 written; 0 not (the old file
// kept). Layer visibility and the work layer are as before on every path.
short PDF_Write(FileNameSpec& file, kvoPDFFilterC* filter);
