// The PDF options dialog: pages, layer sets, page sizes, margins, units and attachments.

#include "interaction/dialogs/pdfoptionsdlg.h"

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/filefilter_pdf.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/treec.h"
#include "model/entities/layers.h"
#include "model/filemgr/initable.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_toolkit.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <list>

namespace {

// Runs a modal dialog that edits a layer set and a size record for each page of a PDF, and a list
// of files to attach. The page list control, _layersList and _pageSizes run in parallel, with the
// position in the list as the key to all three. DispatchEvent passes control events to handlers
// that change this data, and _UpdatePageSizes and _UpdateTree show the selected page again. Layer
// checks live in the tree until SyncSetFromTree copies them into the set of page m_treePage, so
// that must run before the tree is redrawn for another page. OK ends the dialog only when sizes
// and margins pass its checks.
constexpr const char* kContext = "modeling/dialogs/PDFOptions";
// This order is shared by the cases of RecordValue, by m_fields and m_shown, and by the value
// array in _UpdatePageSizes. Changing it in one place would put values into the wrong fields.
constexpr unsigned kFieldIds[6] = {kvoPDFOptionsDlgC::kWidth, kvoPDFOptionsDlgC::kHeight,
                                   kvoPDFOptionsDlgC::kTop,   kvoPDFOptionsDlgC::kBottom,
                                   kvoPDFOptionsDlgC::kLeft,  kvoPDFOptionsDlgC::kRight};

int FieldIndex(unsigned id) {
    for (int i = 0; i < 6; ++i)
        if (kFieldIds[i] == id) return i;
    // DispatchEvent also uses the -1 as its test for an id that is not a number field.
    return -1;
}

// Returns a reference so that callers can assign or scale the value in place. An index above 4
// falls to the right margin, so callers keep to 0 through 5.
double& RecordValue(PageSize& r, int field) {
    switch (field) {
    case 0:
        return r.width;
    case 1:
        return r.height;
    case 2:
        return r.marginTop;
    case 3:
        return r.marginBottom;
    case 4:
        return r.marginLeft;
    default:
        return r.marginRight;
    }
}

// The id travels in the item's data pointer, raised by 1 so that layer 0 does not become a null
// pointer: layer 7 is stored as 8, and LayerOf takes the 1 off again.
const void* LayerData(unsigned short id) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(id) + 1);
}
// Valid only for items made with LayerData; an item with null data would read as layer 65535.
unsigned short LayerOf(const kvoTreeItem* item) {
    return static_cast<unsigned short>(reinterpret_cast<uintptr_t>(item->GetItemData()) - 1);
}

// The user layers in walk order from the root.
std::vector<unsigned short> UserLayers() {
    std::vector<unsigned short> ids;
    // Without a layer list the result is empty, so new pages start with an empty set and the tree
    // gets no items.
    if (!layerlist) return ids;
    for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0); id != LAYER_NONE;
         id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0))
        ids.push_back(id);
    return ids;
}

PageSize DefaultRecord() {
    PageSize r;
    r.width = r.height = 195;
    r.isStandard = false;
    // With this flag on, OK passes over the record's size; the margins still go through its margin
    // check.
    r.useDefault = true;
    r.standardIndex = 0;
    return r;
}

// Adds the item and, under it, the user layers whose parent is `layer`, recursively.
void _Add_LayerWithSublayers(kvoTreeControl* tree, kvoTreeItem* item, unsigned short layer,
                             kvoTreeItem* parent) {
    // The item is hooked into the tree before its children, which are then added beneath it by the
    // recursion.
    if (parent)
        parent->AddToSubTree(item, 1);
    else
        tree->Add(item, 1);
    // Each level walks the whole list again and picks the direct children by their parent, so the
    // order of the walk need not follow the nesting. The recursion ends at a layer without
    // children.
    for (unsigned short id : UserLayers()) {
        if (layerlist->GetParent(id) != layer) continue;
        char name[256] = {};
        layerlist->GetName(id, name, sizeof name);
        _Add_LayerWithSublayers(tree, new kvoTreeItemChecked(name, true, LayerData(id)), id, item);
    }
}

void _FillSizeUnitsDd(kvoDropDownControl* dd, int32_t unit) {
    // The position in this list is the unit code used throughout: 0 points, 1 inches, 2
    // millimetres. UnitFactor, SizeChosen, _UpdateUnitLabels and OK depend on the order.
    for (const char* item : {"Points", "Inches", "Millimeters"})
        dd->AddItem(item, 0);
    dd->SetCurItem(unsigned(unit));
}

// Checks every item of the tree as its layer is in the set; every sub-tree opened.
void CheckItems(kvoTree* tree, const SetID& set) {
    if (!tree) return;
    for (long i = 0; i < tree->Qty(0); ++i) {
        kvoTreeItem* item = tree->Data(i);
        if (!item) continue;
        item->OpenSubTree(1, 0);
        // Items without a check box are left as they are, but the walk still goes down into their
        // sub-trees.
        if (auto* c = dynamic_cast<kvoTreeItemChecked*>(item))
            c->_SetChecked(set.count(LayerOf(item)) != 0, true);
        short open = 0;
        // An item without a sub-tree passes null here, which the test at the top turns into the
        // end of the recursion.
        CheckItems(item->GetSubTree(open), set);
    }
}

} // namespace

// One slot for the whole process, returned by reference: assigning to it installs a script, and
// Manage then runs that script instead of the interactive dialog.
DLG_PDFOptionsScript& DLG_PDFOptionsScriptSlot() {
    static DLG_PDFOptionsScript script;
    return script;
}

kvoPDFOptionsDlgC::kvoPDFOptionsDlgC(kvoDialog* parent, const char* title, unsigned value,
                                     unsigned flags)
    : kvoDialog(parent, kvoIdDialog, title, kvoRect(300, 131, 1001, 575), flags | kvoFlagModal,
                value, "PDF options") {
    auto text = [](unsigned id) { return SS_Text(id); };
    AddControl(
        new kvoGroupControl(this, kPagesGroup, 0, text(5489).c_str(), kvoRect(6, 4, 695, 290)));
    m_pages = new kvoListControl(this, kPages, 0, kvoRect(14, 22, 104, 250), 0);
    AddControl(m_pages);
    m_tree = new kvoTreeControl(this, kLayers, 0, kvoRect(110, 22, 330, 250));
    m_tree->SetLeftMargin(25);
    AddControl(m_tree);
    AddControl(
        new kvoPushBtnControl(this, kAddPage, 0, text(5490).c_str(), kvoRect(14, 256, 57, 278)));
    AddControl(
        new kvoPushBtnControl(this, kDelPage, 0, text(5491).c_str(), kvoRect(61, 256, 104, 278)));
    AddControl(new kvoPushBtnControl(this, kSelectAll, 0, text(5690).c_str(),
                                     kvoRect(110, 256, 180, 278)));
    AddControl(
        new kvoPushBtnControl(this, kCleanAll, 0, text(5691).c_str(), kvoRect(185, 256, 255, 278)));
    AddControl(
        new kvoPushBtnControl(this, kInvert, 0, text(5692).c_str(), kvoRect(260, 256, 330, 278)));

    AddControl(
        new kvoGroupControl(this, kSizeGroup, 0, text(5664).c_str(), kvoRect(338, 18, 688, 128)));
    m_standard =
        new kvoRadioBtnControl(this, kStandard, 0, text(5665).c_str(), kvoRect(346, 36, 450, 54));
    AddControl(m_standard);
    m_sizes = new kvoDropDownControl(this, kSizes, 0, kvoRect(452, 34, 560, 200));
    AddControl(m_sizes);
    m_custom =
        new kvoRadioBtnControl(this, kCustom, 0, text(5666).c_str(), kvoRect(346, 62, 450, 80));
    AddControl(m_custom);
    AddControl(
        new kvoTextControl(this, kWidthLabel, 0, text(5669).c_str(), kvoRect(566, 38, 620, 54)));
    AddControl(
        new kvoTextControl(this, kHeightLabel, 0, text(5670).c_str(), kvoRect(566, 66, 620, 82)));
    // These first values are placeholders for the time of construction; _UpdatePageSizes writes
    // the record's own values when a page is shown.
    m_fields[0] =
        new kvoFloatControl(this, kWidth, kvoFlagNumberField, 800.0, kvoRect(622, 34, 682, 54));
    m_fields[1] =
        new kvoFloatControl(this, kHeight, kvoFlagNumberField, 600.0, kvoRect(622, 62, 682, 82));
    AddControl(m_fields[0]);
    AddControl(m_fields[1]);
    m_useDefault = new kvoRadioBtnControl(this, kUseDefault, 0, text(5667).c_str(),
                                          kvoRect(346, 100, 560, 118));
    AddControl(m_useDefault);

    // The second group of id 114: a lookup of 114 finds this one.
    AddControl(new kvoGroupControl(this, kMarginsGroup, 0, text(5685).c_str(),
                                   kvoRect(338, 134, 688, 196)));
    // The rows must stay in the order top, bottom, left, right, because row i becomes m_fields[2 +
    // i] and FieldIndex maps the ids to the same places.
    const struct {
        unsigned label, field, caption;
        short left, top;
    } margins[4] = {{125, kTop, 5686, 346, 150},
                    {127, kBottom, 5687, 346, 172},
                    {126, kLeft, 5688, 520, 150},
                    {128, kRight, 5689, 520, 172}};
    for (int i = 0; i < 4; ++i) {
        const auto& m = margins[i];
        AddControl(new kvoTextControl(
            this, m.label, 0, text(m.caption).c_str(),
            kvoRect(m.left, short(m.top + 2), short(m.left + 80), short(m.top + 16))));
        m_fields[2 + i] = new kvoFloatControl(
            this, m.field, kvoFlagNumberField, 0.0,
            kvoRect(short(m.left + 84), m.top, short(m.left + 160), short(m.top + 20)));
        AddControl(m_fields[2 + i]);
    }
    AddControl(new kvoPushBtnControl(this, kToAllPages, 0, text(5668).c_str(),
                                     kvoRect(338, 204, 500, 226)));
    m_units = new kvoDropDownControl(this, kUnits, 0, kvoRect(520, 204, 688, 300));
    AddControl(m_units);
    m_save = new kvoCheckBtnControl(this, kSaveSettings, 0, text(5718).c_str(),
                                    kvoRect(338, 236, 688, 254), nullptr);
    AddControl(m_save);

    AddControl(
        new kvoGroupControl(this, kAttachGroup, 0, text(5492).c_str(), kvoRect(6, 296, 695, 404)));
    m_attachments = new kvoListControl(this, kAttachments, 0, kvoRect(14, 312, 560, 398), 0);
    AddControl(m_attachments);
    AddControl(
        new kvoPushBtnControl(this, kAdd, 0, text(5490).c_str(), kvoRect(570, 312, 688, 334)));
    AddControl(
        new kvoPushBtnControl(this, kDelete, 0, text(5493).c_str(), kvoRect(570, 340, 688, 362)));
    AddControl(new kvoPushBtnControl(this, kAddConverted, 0, text(5710).c_str(),
                                     kvoRect(570, 368, 688, 390)));
    AddControl(new kvoPushBtnControl(this, kvoIdOK, kvoFlagModal, text(128).c_str(),
                                     kvoRect(262, 412, 346, 436)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, text(129).c_str(),
                                     kvoRect(356, 412, 440, 436)));

    // From here on DispatchEvent uses its own handlers. They reach into m_pages, m_tree and
    // m_fields, so the flag may be set only once these controls exist.
    m_built = true;
    _AddPage();
    // A selection has to exist before anything asks for the current page, since _GetCurSel and
    // CurrentSet start from the selected item.
    m_pages->SetCurItem(0u);
    _FillStandartsDD();
    _FillSizeUnitsDd(m_units, _units);
    SetRadios(kUseDefault);
    m_save->SetChecked(1);
    _DisableSizeControls();
    if (layerlist)
        for (unsigned short id : UserLayers()) {
            // Only layers directly under the root start a branch here; deeper ones are added by
            // the recursion, and would appear twice without this test.
            if (layerlist->GetParent(id) != 0) continue;
            char name[512] = {};
            layerlist->GetFullName(id, name, sizeof name);
            _Add_LayerWithSublayers(m_tree, new kvoTreeItemChecked(name, true, LayerData(id)), id,
                                    nullptr);
        }
    // The tree, all checked, shows page 0's set of every layer.
    m_treePage = 0;
}

kvoPDFOptionsDlgC::~kvoPDFOptionsDlgC() {
    SavePosition();
}

short kvoPDFOptionsDlgC::Manage() {
    DLG_PDFOptionsScript& script = DLG_PDFOptionsScriptSlot();
    // An empty slot leads to the normal modal run; the rest of the method stands in for the user.
    if (!script) return kvoDialog::Manage();
    // Sends the event on which DispatchEvent selects the unit and writes the unit labels, so the
    // script meets the same state as a user would.
    kvoEventDlg shown(257);
    kvoDialog::SysDispatchEvent(this, kvoIdDialog, shown);
    // A script that returns false ends the run like a cancel, without the checks of OK.
    if (!script(*this)) return 0;
    kvoEventPushBtn ok(kEvPushClick, FindCtl(kvoIdOK));
    kvoDialog::SysDispatchEvent(this, kvoIdOK, ok);
    // OK leaves the dialog open when a check fails, so the done state has to be tested along with
    // the result.
    return IsDone() && Result() == 1 ? 1 : 0;
}

// ---- Pages ----

void kvoPDFOptionsDlgC::_AddPage() {
    // A new page starts with each user layer switched on and the default size. List item, set and
    // record are added together to keep the three lists parallel.
    const std::vector<unsigned short> all = UserLayers();
    _layersList.emplace_back(all.begin(), all.end());
    _pageSizes.push_back(DefaultRecord());
    m_pages->AddItem(("Page " + std::to_string(_nextPageNo)).c_str(), 0);
    ++_nextPageNo;
}

void kvoPDFOptionsDlgC::_AddPage(const SetID& set, int number) {
    // An explicit number leaves the counter alone, so the caller sets _nextPageNo itself, as
    // SetPages does. This overload adds no size record; those arrive through SetPageSizes.
    if (number == -1) number = _nextPageNo++;
    m_pages->AddItem(("Page " + std::to_string(number)).c_str(), 0);
    _layersList.push_back(set);
}

void kvoPDFOptionsDlgC::_DelPage(unsigned index) {
    // Removes the list item and the layer set but not the size record, which DeletePage erases on
    // its own path.
    if (!m_pages->DeleteItem(index)) return;
    if (!_layersList.empty() && index < _layersList.size())
        _layersList.erase(_layersList.begin() + index);
}

void kvoPDFOptionsDlgC::_ClearPagesList() {
    unsigned count = 0;
    m_pages->GetItemCount(&count);
    // Runs from the last item to the first so that the remaining indexes stay valid. The test
    // comes before the decrement, so the unsigned counter stops cleanly at 0 and an empty list
    // does nothing.
    for (unsigned i = count; i-- > 0;)
        _DelPage(i);
}

std::vector<std::string> kvoPDFOptionsDlgC::PageNames() const {
    std::vector<std::string> names;
    unsigned count = 0;
    m_pages->GetItemCount(&count);
    for (unsigned i = 0; i < count; ++i) {
        char name[64] = {};
        m_pages->GetItem(i, name, sizeof name);
        names.emplace_back(name);
    }
    return names;
}

void kvoPDFOptionsDlgC::SetPages(const std::vector<SetID>& pages) {
    // The tree still shows a page of the old list. Without this, the next SyncSetFromTree would
    // write its checks into one of the new sets.
    m_treePage = -1;
    _ClearPagesList();
    for (size_t i = 0; i < pages.size(); ++i)
        _AddPage(pages[i], int(i));
    // Pages given from outside are numbered by position: three sets become Page 0 to Page 2, and
    // the next page added is Page 3.
    _nextPageNo = int32_t(pages.size());
    m_pages->SetCurItem(0u);
    _UpdateTree();
    _UpdatePageSizes();
}

void kvoPDFOptionsDlgC::SetPageSizes(const std::vector<PageSize>& records) {
    // The records replace the old ones whole and are matched to pages by position, so they should
    // be as many and in the same order as the sets given to SetPages.
    _pageSizes = records;
    _UpdatePageSizes();
}

void kvoPDFOptionsDlgC::SetFilesList(const std::vector<FPathDialog>& entries) {
    _filesList = entries;
    _UpdateAttachmentList();
}

void kvoPDFOptionsDlgC::SetUnits(int32_t unit) {
    // Sets the unit without converting anything: the records must already be in it. UnitChosen is
    // the path that converts.
    _units = unit;
    m_units->SetCurItem(unsigned(unit));
}

bool kvoPDFOptionsDlgC::IsSaveSettingsChecked() const {
    return m_save && m_save->IsChecked() != 0;
}

unsigned kvoPDFOptionsDlgC::_GetCurSel() const {
    unsigned index = 0;
    char text[64];
    if (!m_pages->GetCurItem(&index, text, sizeof text)) {
        MSGLOG_AddErrorMsg("Cannot get the current item(_GetCurSel() PDFOptions)", kContext, 0);
        // Failure is logged and answered with page 0. That index is no good for an empty
        // _pageSizes, so callers test for this first, as CurrentRecord does.
        return 0;
    }
    if (index >= _pageSizes.size()) {
        MSGLOG_AddErrorMsg("The selected insex is invalis(_GetCurSel() PDFOptions)", kContext, 0);
        return 0;
    }
    return index;
}

PageSize* kvoPDFOptionsDlgC::CurrentRecord() {
    if (_pageSizes.empty()) return nullptr;
    // The pointer goes into the vector and is valid only until a page is added or deleted or the
    // records are replaced.
    return &_pageSizes[_GetCurSel()];
}

SetID* kvoPDFOptionsDlgC::CurrentSet(const char* context) {
    // The context serves just to name the caller in the log. An index past the last set gives null
    // without a log entry.
    unsigned index = 0;
    char text[64];
    if (!m_pages->GetCurItem(&index, text, sizeof text)) {
        MSGLOG_AddErrorMsg(
            (std::string("Cannot get the current item(") + context + " PDFOptions)").c_str(),
            kContext, 0);
        return nullptr;
    }
    if (_layersList.empty()) {
        MSGLOG_AddErrorMsg(
            (std::string("_layersList is empty (") + context + " PDFOptions)").c_str(), kContext,
            0);
        return nullptr;
    }
    return index < _layersList.size() ? &_layersList[index] : nullptr;
}

void kvoPDFOptionsDlgC::ShowPage(unsigned index) {
    // The tree is redrawn without saving its checks, so callers that want to keep them run
    // SyncSetFromTree first.
    m_pages->SetCurItem(index);
    _UpdateTree();
    _UpdatePageSizes();
}

void kvoPDFOptionsDlgC::DeletePage() {
    unsigned count = 0;
    m_pages->GetItemCount(&count);
    // The last page cannot be deleted, which also guarantees that count - 2 below does not wrap
    // around.
    if (count == 1) {
        SYS_AlertDialog(1, SS_Text(kStr5707_PDFDocumentNeedsAt).c_str(),
                        SS_Text(kStr5708_DeletePage).c_str());
        return;
    }
    unsigned index = 0;
    char text[64];
    if (!m_pages->GetCurItem(&index, text, sizeof text)) return;
    // Must come before the deletion: m_treePage is an index, and it could point to another page's
    // set once the lists have shifted.
    SyncSetFromTree();
    if (!m_pages->DeleteItem(index)) return;
    // The tree now belongs to no page until ShowPage fills it again. Of three pages, deleting
    // index 0 shows the new page 0, and deleting index 2 shows index 1.
    m_treePage = -1;
    if (index < _layersList.size()) _layersList.erase(_layersList.begin() + index);
    if (index < _pageSizes.size()) _pageSizes.erase(_pageSizes.begin() + index);
    // The page that took its place (or the new last one) becomes current.
    ShowPage(index < count - 1 ? index : count - 2);
}

// ---- Sizes ----

void kvoPDFOptionsDlgC::SetRadios(unsigned on) {
    // The three buttons are switched here together so that no two stay on; passing the id of one
    // of them turns the other two off.
    m_standard->SetChecked(on == kStandard ? 1 : 0);
    m_custom->SetChecked(on == kCustom ? 1 : 0);
    m_useDefault->SetChecked(on == kUseDefault ? 1 : 0);
}

void kvoPDFOptionsDlgC::_UpdatePageSizes() {
    unsigned index = 0;
    char text[64];
    if (!m_pages->GetCurItem(&index, text, sizeof text) || _pageSizes.empty()) return;
    // A copy, so that writing to the controls below cannot change the values still to be shown.
    const PageSize r = _pageSizes[_GetCurSel()];
    m_sizes->SetCurItem(unsigned(r.standardIndex));
    const double values[6] = {r.width,        r.height,     r.marginTop,
                              r.marginBottom, r.marginLeft, r.marginRight};
    for (int i = 0; i < 6; ++i) {
        // Remembered as the value ValueTyped falls back on when the text in the field cannot be
        // read as a number.
        m_shown[i] = values[i];
        m_fields[i]->SetVal(values[i]);
    }
    // The default flag is looked at before isStandard, because a record can carry both: its
    // earlier choice stays stored underneath.
    if (r.useDefault) {
        SetRadios(kUseDefault);
        _DisableSizeControls();
    } else if (r.isStandard) {
        SetRadios(kStandard);
        _SetStandartToUse();
    } else {
        SetRadios(kCustom);
        _SetCustomToUse();
    }
}

void kvoPDFOptionsDlgC::_DisableSizeControls() {
    // The margin fields stay enabled, since margins also count for pages of default size.
    for (unsigned id : {kSizes, kWidth, kHeight})
        EnableControl(id, 0);
}

void kvoPDFOptionsDlgC::_SetStandartToUse() {
    EnableControl(kSizes, 1);
    // The fields still show the chosen sheet's size, but it can be changed only through the list.
    EnableControl(kWidth, 0);
    EnableControl(kHeight, 0);
}

void kvoPDFOptionsDlgC::_SetCustomToUse() {
    EnableControl(kSizes, 0);
    EnableControl(kWidth, 1);
    EnableControl(kHeight, 1);
}

void kvoPDFOptionsDlgC::_EnableSizeControls() {
    if (m_standard->IsChecked())
        _SetStandartToUse();
    else
        _SetCustomToUse();
}

const char* kvoPDFOptionsDlgC::_QueryIniFolderFile(char* buffer, long length) {
    // Built on each call: the application folder can change within one process.
    static std::string path;
    path = FILE_BuildIniFile(2, 31);
    // The buffer is filled only when the path and its terminator fit: a path of 20 characters
    // needs a length of at least 21. Otherwise it is left untouched and the returned pointer is
    // the one to use; that pointer holds until the next call.
    if (buffer && length > long(path.size()))
        std::snprintf(buffer, size_t(length), "%s", path.c_str());
    return path.c_str();
}

void kvoPDFOptionsDlgC::_FillStandartsDD() {
    const std::string path = _QueryIniFolderFile(nullptr, 0);
    // The overload with an error code reports a missing or unreadable path as false instead of
    // throwing.
    std::error_code ignored;
    if (path.empty() || !std::filesystem::is_regular_file(path, ignored)) return;
    IniFile ini(path, false);
    std::list<std::string> names;
    ini.GetSections(names);
    // The section names are the sheet names, and their position here is what a record keeps as
    // standardIndex. Changing the order of the file therefore changes which sheet a stored index
    // selects.
    for (const std::string& name : names)
        m_sizes->AddItem(name.c_str(), 0);
    m_sizes->SetCurItem(0u);
}

void kvoPDFOptionsDlgC::SizeChosen() {
    unsigned index = 0;
    char name[256] = {};
    if (!m_sizes->GetCurItem(&index, name, sizeof name)) return;
    const std::string path = _QueryIniFolderFile(nullptr, 0);
    std::error_code ignored;
    if (path.empty() || !std::filesystem::is_regular_file(path, ignored)) return;
    IniFile ini(path, false);
    // A missing value falls back to 210 x 297 millimetres, so a section that gives one side alone
    // still yields a size.
    const double w = ini.GetDFLOAT(name, "width", 210), h = ini.GetDFLOAT(name, "height", 297);
    // The negated form also refuses NaN, and the record then keeps its former size.
    if (!(w > 0 && h > 0)) return;
    // The file lists millimetres, while records are kept in the current unit. With inches chosen a
    // width of 210 becomes about 8.27, with points about 595.3.
    const double f = _units == 0 ? PdfPointsPerMillimeter : _units == 1 ? InchPerMillimeter : 1.0;
    PageSize* r = CurrentRecord();
    if (!r) return;
    r->width = f * w;
    r->height = f * h;
    r->standardIndex = int32_t(index);
    // Shows the new size in the fields and sets the radio buttons from the record's flags, so
    // those flags have to be right before SizeChosen is called.
    _UpdatePageSizes();
}

double kvoPDFOptionsDlgC::UnitFactor(int32_t from, int32_t to) {
    // The row is the old unit and the column the new one: from inches to millimetres is
    // table[1][2], so a margin of 0.5 becomes 12.7.
    static const double table[3][3] = {{1, InchPerPdfPoint, MillimeterPerPdfPoints},
                                       {PointPerInch, 1, MillimeterPerInch},
                                       {PdfPointsPerMillimeter, InchPerMillimeter, 1}};
    // An unknown unit leaves values unscaled rather than reading outside the table.
    if (from < 0 || from > 2 || to < 0 || to > 2) return 1;
    return table[from][to];
}

void kvoPDFOptionsDlgC::UnitChosen() {
    unsigned index = 0;
    char text[32];
    if (!m_units->GetCurItem(&index, text, sizeof text)) return;
    // Needs the old _units, which is why the member is replaced only after the records have been
    // converted.
    const double f = UnitFactor(_units, int32_t(index));
    // Sizes and margins of all pages share one unit, so the pages not on show are converted as
    // well. Choosing the same unit again multiplies by 1.
    for (PageSize& r : _pageSizes)
        for (int i = 0; i < 6; ++i)
            RecordValue(r, i) *= f;
    _UpdatePageSizes();
    _units = int32_t(index);
    _UpdateUnitLabels();
}

void kvoPDFOptionsDlgC::_UpdateUnitLabels() {
    // An unknown unit gives an empty suffix; it is logged and the labels are written without a
    // unit.
    const char* suffix = _units == 0 ? "(pt)" : _units == 1 ? "(in)" : _units == 2 ? "(mm)" : "";
    if (!*suffix) MSGLOG_AddErrorMsg("Unknown unit type", kContext, 0);
    SetControlText(kWidthLabel, (SS_Text(kStr5669_Width) + suffix).c_str());
    SetControlText(kHeightLabel, (SS_Text(kStr5670_Height) + suffix).c_str());
    SetControlText(kMarginsGroup, (SS_Text(kStr5685_Margins) + suffix).c_str());
}

bool kvoPDFOptionsDlgC::_ParamsOK() const {
    double w = 0, h = 0;
    // Tests only the width and height shown; margins are left to OK, which compares them with the
    // page size.
    return GetControlText(kWidth, &w) && GetControlText(kHeight, &h) && w > 0 && h > 0;
}

void kvoPDFOptionsDlgC::ValueTyped(unsigned id) {
    const int field = FieldIndex(id);
    if (field < 0) return;
    // The dialog's own writes are not edits.
    if (m_fields[field]->QryAPISetText()) return;
    EnableControl(kvoIdOK, _ParamsOK() ? 1 : 0);
    double v = 0;
    // Unreadable text, such as an emptied field, puts back the value last written by
    // _UpdatePageSizes, not the one typed before.
    if (!GetControlText(id, &v)) v = m_shown[field];
    // A negative value is not stored, so the record keeps its last accepted one; a margin of 0 is
    // allowed.
    if (v < 0) return;
    if (PageSize* r = CurrentRecord()) RecordValue(*r, field) = v;
}

// ---- Layers ----

void kvoPDFOptionsDlgC::_UpdateTree() {
    unsigned index = 0;
    char text[64];
    if (!m_pages->GetCurItem(&index, text, sizeof text) || _layersList.empty()) return;
    if (index >= _layersList.size()) index = 0;
    // Notes whose checks the tree now holds. SyncSetFromTree writes to this page, whatever the
    // list has selected by then.
    m_treePage = long(index);
    CheckItems(&m_tree->TreeCtrlData(), _layersList[index]);
    m_tree->InvalidateRect(1);
}

void kvoPDFOptionsDlgC::SyncSetFromTree() {
    // A value of -1 means that the tree shows no page, so its checks are dropped; the upper test
    // covers sets that have been removed since.
    if (m_treePage < 0 || size_t(m_treePage) >= _layersList.size()) return;
    kvoTree& top = m_tree->TreeCtrlData();
    for (long i = 0; i < top.Qty(0); ++i)
        _UpdateLayerSetFromTree(top.Data(i), _layersList[size_t(m_treePage)]);
}

void kvoPDFOptionsDlgC::_UpdateLayerSetFromTree(kvoTreeItem* item, SetID& set) {
    if (!item) return;
    if (auto* c = dynamic_cast<kvoTreeItemChecked*>(item)) {
        // The set is adjusted item by item instead of being rebuilt, so ids of layers without an
        // item in the tree stay in it.
        if (c->IsChecked())
            set.insert(LayerOf(item));
        else
            set.erase(LayerOf(item));
    }
    short open = 0;
    // Children are read whatever the state of their parent's check, because each layer is in the
    // set in its own right.
    if (kvoTree* sub = item->GetSubTree(open))
        for (long i = 0; i < sub->Qty(0); ++i)
            _UpdateLayerSetFromTree(sub->Data(i), set);
}

// ---- Attachments ----

void kvoPDFOptionsDlgC::_UpdateAttachmentList() {
    m_attachments->Reset();
    for (const FPathDialog& f : _filesList)
        m_attachments->AddItem(f.path.c_str(), 0);
    // The last entry is selected, which is the one just added. An empty list gets no selection, as
    // size - 1 would wrap around.
    if (!_filesList.empty()) m_attachments->SetCurItem(unsigned(_filesList.size() - 1));
}

void kvoPDFOptionsDlgC::AddFile() {
    FileNameSpec file;
    if (!SYS_OpenFile(&file, 0)) return;
    // Folder and name are joined without a separator, so the path has to bring its own. The null
    // converter marks a file that is attached as it is.
    _filesList.push_back(FPathDialog{std::string(file.path) + file.name, nullptr});
    _UpdateAttachmentList();
}

void kvoPDFOptionsDlgC::AddConverted() {
    // The converter outlives this dialog in the entry, so it has no parent window.
    auto converter = std::make_shared<kvoImportExportDlgC>(nullptr, 0, 1, 1);
    // On cancel the shared pointer goes out of scope and takes the converter with it; the list
    // stays as it was.
    if (!converter->Manage()) return;
    _filesList.push_back(FPathDialog{converter->GetFileName(), converter});
    _UpdateAttachmentList();
}

void kvoPDFOptionsDlgC::DeleteAttachment() {
    char text[257] = {};
    if (!m_attachments->GetCurItem(text, sizeof text)) return;
    for (auto it = _filesList.begin(); it != _filesList.end(); ++it)
        if (it->path == text) {
            // The entry's share of its converter goes with it; other lists keep theirs.
            _filesList.erase(it);
            _UpdateAttachmentList();
            // Leaves at once, because the erase has made the iterator invalid.
            return;
        }
}

// ---- OK ----

void kvoPDFOptionsDlgC::OK() {
    // The checks of the page on show may exist only in the tree so far, and its set has to be
    // current when the dialog ends.
    SyncSetFromTree();
    unsigned unit = 0;
    char text[32];
    if (m_units->GetCurItem(&unit, text, sizeof text)) {
        _units = int32_t(unit);
        m_units->SetCurItem(unit);
    } else {
        MSGLOG_AddErrorMsg("Cannot get current item(Units combo)", kContext, 0);
    }
    // The limits are in points and the records in the current unit, so sizes are scaled for the
    // comparison alone: 8.5 inches become 612 points, and the record keeps 8.5.
    double f = 1;
    switch (_units) {
    case 0:
        break;
    case 1:
        f = kvoPdf::PdfPointPerInch;
        break;
    case 2:
        f = kvoPdf::PdfPointsPerMillimeter;
        break;
    default:
        MSGLOG_AddErrorMsg("Incorrect param, no such Unit", kContext, 0);
    }
    std::string lines;
    // The index of the first page at fault, or -1. All bad pages go into one message, and the
    // dialog then turns to this one.
    int first = -1;
    unsigned focus = kWidth;
    char line[96];
    for (size_t i = 0; i < _pageSizes.size(); ++i) {
        const PageSize& r = _pageSizes[i];
        // The size kept in such a record is not used as a custom size, so it is not held to the
        // limits.
        if (r.useDefault) continue;
        const double w = f * r.width, h = f * r.height;
        bool widthSide = false;
        // The lower limit is tested first, so a page that is too narrow and also too high is
        // listed once, as too small. When both sides fail, the width gets the focus.
        if (w <= kvoPdf::MinPageSize || h <= kvoPdf::MinPageSize) {
            std::snprintf(line, sizeof line, "Page %i - increase custom page size\r", int(i));
            widthSide = w <= kvoPdf::MinPageSize;
        } else if (w >= kvoPdf::MaxPageSize || h >= kvoPdf::MaxPageSize) {
            std::snprintf(line, sizeof line, "Page %i - reduce custom page size\r", int(i));
            widthSide = w >= kvoPdf::MaxPageSize;
        } else {
            continue;
        }
        lines += line;
        if (first < 0) {
            first = int(i);
            focus = widthSide ? kWidth : kHeight;
        }
    }
    if (first >= 0) {
        const std::string message =
            std::string("Some pages exceed allowed PDF page size (from 0.04167x0.04167 inches, "
                        "1.05833x1.05833 millimeters or 3x3 points to 200x200 inches, 5080x5080 "
                        "millimeters or 14400x14400 points):\r") +
            lines;
        SYS_AlertDialog(1, message.c_str(), SS_Text(kStr5850_PDFOptions).c_str());
        ShowPage(unsigned(first));
        if (kvoControl* c = FindCtl(focus)) c->SetFocus(true);
        // The dialog stays open with the faulty page shown, and Manage sees that it is not done.
        return;
    }
    // Reached only when no size was refused, so lines is still empty and first is still -1.
    for (size_t i = 0; i < _pageSizes.size(); ++i) {
        const PageSize& r = _pageSizes[i];
        // Size and margins are in the same unit, so nothing is converted. A width of 200 with
        // margins of 120 and 90 leaves -10 and is refused, as is a rest of exactly 0.
        const double w = r.width - r.marginLeft - r.marginRight;
        const double h = r.height - r.marginTop - r.marginBottom;
        if (w > 0 && h > 0) continue;
        lines += SS_Text(kStr5846_Page) + " " + std::to_string(i) + " " +
                 SS_Text(w <= 0 ? 5847 : 5848) + "\r";
        if (first < 0) {
            first = int(i);
            focus = w <= 0 ? kLeft : kTop;
        }
    }
    if (first >= 0) {
        SYS_AlertDialog(1, (SS_Text(kStr5849_MarginsUseUpThese) + lines).c_str(),
                        SS_Text(kStr5850_PDFOptions).c_str());
        ShowPage(unsigned(first));
        if (kvoControl* c = FindCtl(focus)) c->SetFocus(true);
        return;
    }
    // The value 1 is the result that Manage looks for after a scripted run.
    Terminate(1);
}

// ---- Events ----

short kvoPDFOptionsDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    // Controls write their first values while they are being made.
    if (!m_built) return kvoDialog::DispatchEvent(id, event);
    // Cut to 16 bits before it is widened, so a negative reason does not turn into a huge unsigned
    // value that matches no code.
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    // Marks the event as dealt with and supplies the return value, so the cases that end here do
    // not reach the base class.
    auto handled = [&event] {
        event.SetHandled();
        return short(1);
    };
    if (reason == kEvPushClick) {
        switch (id) {
        case kvoIdOK:
            OK();
            return handled();
        case kvoIdCancel:
            Terminate(0);
            return handled();
        case kAdd:
            AddFile();
            return handled();
        case kAddPage: {
            // ShowPage below fills the tree for the new page, which would lose checks of the old
            // page that are not yet in its set.
            SyncSetFromTree();
            _AddPage();
            unsigned count = 0;
            m_pages->GetItemCount(&count);
            ShowPage(count - 1);
            return handled();
        }
        case kDelete:
            DeleteAttachment();
            return handled();
        case kAddConverted:
            AddConverted();
            return handled();
        case kDelPage:
            DeletePage();
            return handled();
        case kSelectAll:
        case kCleanAll:
        case kInvert:
            // Inverting has to start from the checks the user sees, so these are copied into the
            // set first.
            SyncSetFromTree();
            if (SetID* set = CurrentSet("_UpdateTree()")) {
                if (id == kCleanAll) set->clear();
                // For clearing, the loop runs over an empty list, as the set is already empty.
                // Inverting the set {1, 3} over the layers 1, 2 and 3 leaves {2}; selecting all
                // just inserts each layer.
                for (unsigned short layer :
                     id == kCleanAll ? std::vector<unsigned short>{} : UserLayers()) {
                    if (id == kInvert && set->count(layer))
                        set->erase(layer);
                    else
                        set->insert(layer);
                }
                _UpdateTree();
            }
            return handled();
        case kToAllPages:
            if (PageSize* r = CurrentRecord()) {
                // The loop also overwrites the record that r points to, so the source is copied
                // first. The size, the margins and the size mode go to each page; the layer sets
                // stay as they are.
                const PageSize copy = *r;
                for (PageSize& each : _pageSizes)
                    each = copy;
            }
            return handled();
        default:
            break;
        }
    }
    if (id == kvoIdDialog && (reason == 257 || reason == 260)) {
        // The constructor writes the labels without a unit, and SetUnits does not touch them, so
        // the suffixes are added when the dialog appears.
        if (reason == 257) {
            m_units->SetCurItem(unsigned(_units));
            _UpdateUnitLabels();
        }
        m_tree->InvalidateRect(1);
        return kvoDialog::DispatchEvent(id, event);
    }
    if (reason == kEvSelChange && (id == kPages || id == kSizes || id == kUnits)) {
        if (id == kPages) {
            // The list shows the new page already; the tree still the old one.
            SyncSetFromTree();
            _UpdateTree();
            _UpdatePageSizes();
        } else if (id == kSizes) {
            SizeChosen();
        } else {
            UnitChosen();
        }
        return handled();
    }
    if (reason == kEvRadioClick) {
        PageSize* r = nullptr;
        switch (id) {
        case kStandard:
            SetRadios(kStandard);
            _SetStandartToUse();
            // The flags are set before SizeChosen, whose refresh reads them; with useDefault still
            // on it would switch the radio buttons back to the default.
            if ((r = CurrentRecord())) {
                r->useDefault = false;
                r->isStandard = true;
            }
            SizeChosen();
            return handled();
        case kCustom:
            SetRadios(kCustom);
            _SetCustomToUse();
            // The size is kept, so a custom size starts from the numbers already in the fields.
            if ((r = CurrentRecord())) {
                r->useDefault = false;
                r->isStandard = false;
            }
            return handled();
        case kUseDefault:
            _DisableSizeControls();
            // Size and isStandard stay in the record. The refresh that follows looks at useDefault
            // first and moves the radio button.
            if ((r = CurrentRecord())) r->useDefault = true;
            _UpdatePageSizes();
            return handled();
        default:
            break;
        }
    }
    if (reason == kEvTextChange && FieldIndex(id) >= 0) {
        ValueTyped(id);
        return handled();
    }
    // A click has toggled checks in the tree (the tree may keep the click to itself; the
    // checks are also read back before any step that uses the set).
    if (id == kLayers &&
        (reason == 2816 || (reason == 2 && (event.m_metaFlags & kvoEvtLeftDown)))) {
        SyncSetFromTree();
        return kvoDialog::DispatchEvent(id, event);
    }
    return kvoDialog::DispatchEvent(id, event);
}
