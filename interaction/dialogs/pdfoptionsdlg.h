#pragma once
// The "PDF options" dialog of the PDF export: the pages as sets of layers, one size record per
// page (follows the drawing, a standard size of "PageSizes.ini" or a custom size, with margins),
// the unit of sizes and margins, and the further files attached to the PDF, plain or the drawing
// converted by an attach-mode export dialog when the PDF is written.

#include "foundation/filestream/fileio.h"
#include "interaction/ui/dialogc.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class kvoImportExportDlgC;
class kvoListControl;
class kvoTreeControl;
class kvoTreeItem;
class kvoFloatControl;
class kvoRadioBtnControl;
class kvoDropDownControl;
class kvoCheckBtnControl;
class kvoGroupControl;
class kvoTextControl;

// A further file to attach to the PDF. A converted drawing has the bare file name its converter
// proposed and the converter; copies share it, so it lives while any list still names it.
struct FPathDialog {
    std::string path;
    std::shared_ptr<kvoImportExportDlgC> converter;
};

class kvoPDFOptionsDlgC;
// A test's script on the shown dialog (it sends the dialog its events); nonzero then presses
// OK, whose checks decide the result, 0 cancels.
using DLG_PDFOptionsScript = std::function<short(kvoPDFOptionsDlgC& dialog)>;
DLG_PDFOptionsScript& DLG_PDFOptionsScriptSlot();

class kvoPDFOptionsDlgC : public kvoDialog {
public:
    enum : unsigned {
        kPagesGroup = 102,
        kPages = 104,
        kLayers = 113,
        kAddPage = 106,
        kDelPage = 109,
        kSelectAll = 110,
        kCleanAll = 111,
        kInvert = 112,
        kSizeGroup = 114,
        kStandard = 115,
        kSizes = 117,
        kCustom = 116,
        kWidthLabel = 119,
        kWidth = 121,
        kHeightLabel = 120,
        kHeight = 122,
        kUseDefault = 123,
        kMarginsGroup = 114,
        kTop = 129,
        kBottom = 131,
        kLeft = 130,
        kRight = 132,
        kToAllPages = 133,
        kUnits = 118,
        kSaveSettings = 134,
        kAttachGroup = 101,
        kAttachments = 103,
        kAdd = 105,
        kDelete = 107,
        kAddConverted = 108,
    };

    kvoPDFOptionsDlgC(kvoDialog* parent, const char* title, unsigned value, unsigned flags);
    ~kvoPDFOptionsDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    void SetPages(const std::vector<SetID>& pages);
    void SetPageSizes(const std::vector<PageSize>& records);
    void SetFilesList(const std::vector<FPathDialog>& entries);
    void SetUnits(int32_t unit);
    int32_t GetUnits() const { return _units; }
    const std::vector<FPathDialog>& GetFilesList() const { return _filesList; }
    const std::vector<SetID>& GetLayersList() const { return _layersList; }
    const std::vector<PageSize>& GetPageSizes() const { return _pageSizes; }
    bool IsSaveSettingsChecked() const;

    // The pages list's names, in order.
    std::vector<std::string> PageNames() const;

    // The path of "PageSizes.ini"; copied into buffer when it fits.
    static const char* _QueryIniFolderFile(char* buffer, long length);
    // Points to the unit factor of a size (1 for an unknown unit).
    static double UnitFactor(int32_t from, int32_t to);

private:
    void _AddPage();
    void _AddPage(const SetID& set, int number);
    void _DelPage(unsigned index);
    void _ClearPagesList();
    unsigned _GetCurSel() const;
    PageSize* CurrentRecord();
    SetID* CurrentSet(const char* context);
    void ShowPage(unsigned index);
    void _UpdatePageSizes();
    void _UpdateTree();
    void _UpdateLayerSetFromTree(kvoTreeItem* item, SetID& set);
    void SyncSetFromTree();
    void _UpdateAttachmentList();
    void _UpdateUnitLabels();
    void _FillStandartsDD();
    bool _ParamsOK() const;
    void _DisableSizeControls();
    void _SetStandartToUse();
    void _SetCustomToUse();
    void _EnableSizeControls();
    void SetRadios(unsigned on);
    void SizeChosen();
    void UnitChosen();
    void ValueTyped(unsigned id);
    void DeletePage();
    void AddFile();
    void AddConverted();
    void DeleteAttachment();
    void OK();

    std::vector<FPathDialog> _filesList;
    std::vector<SetID> _layersList;
    std::vector<PageSize> _pageSizes;
    int32_t _units = 0;
    int32_t _nextPageNo = 0;
    bool m_built = false;
    // The page whose set the tree shows (-1 none): the tree's checks go back into that set.
    long m_treePage = -1;
    // The values last put into the six fields, for a field whose text does not read.
    double m_shown[6] = {800, 600, 0, 0, 0, 0};

    kvoListControl* m_pages = nullptr;
    kvoTreeControl* m_tree = nullptr;
    kvoFloatControl* m_fields[6] = {}; // width, height, top, bottom, left, right
    kvoRadioBtnControl* m_standard = nullptr;
    kvoRadioBtnControl* m_custom = nullptr;
    kvoRadioBtnControl* m_useDefault = nullptr;
    kvoDropDownControl* m_sizes = nullptr;
    kvoCheckBtnControl* m_save = nullptr;
    kvoDropDownControl* m_units = nullptr;
    kvoListControl* m_attachments = nullptr;
};
