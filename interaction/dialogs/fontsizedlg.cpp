// The Set Text Size dialog.

#include "interaction/dialogs/fontsizedlg.h"

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/ctrlslider.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_toolkit.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct UnitRow {
    short id;
    const char* name;
    const char* abbreviation;
    const char* symbol;
};

// In this order a typed word is looked up; the end row gives the empty symbol.
constexpr UnitRow UnitData[] = {
    {10, "points", "pt", "pt"},
    {-1, "model", "mod", "md"},
    {2, "feet", "ft", "'"},
    {1, "inches", "in", "\""},
    {3, "feet/inches", "ft/in", " ' "},
    {6, "meters", "m", "m"},
    {9, "decimeters", "dm", "dm"},
    {5, "centimeters", "cm", "cm"},
    {4, "millimeters", "mm", "mm"},
    {0, "", "", ""},
};

constexpr short kIndexToUnit[kvoFontSizeDlgC::kUnitCount] = {-1, 1, 2, 3, 4, 5, 9, 6, 10};
constexpr const char* kSettings = "DefaultPenWeight";
constexpr const char* kEntry = "CurPenWeight";

const UnitRow& RowOf(short unit) {
    for (const UnitRow& r : UnitData)
        if (r.id == unit || r.id == 0) return r;
    return UnitData[sizeof UnitData / sizeof UnitData[0] - 1];
}

int ListPlace(short unit) {
    for (int i = 0; i < kvoFontSizeDlgC::kUnitCount; ++i)
        if (kIndexToUnit[i] == unit) return i;
    return -1;
}

bool CommaAsDecimal() {
    return prefs && prefs->m_local && prefs->m_local->m_commaAsDecimal;
}

} // namespace

short kvoFontSizeDlgC::IndexToUnit(int n) {
    return n >= 0 && n < kUnitCount ? kIndexToUnit[n] : short(0);
}

short kvoFontSizeDlgC::UnitOfWord(const char* word, int* listIndex) {
    const size_t n = std::strlen(word);
    const UnitRow* found = nullptr;
    for (const UnitRow& r : UnitData)
        if (r.id && !std::strcmp(r.abbreviation, word)) {
            found = &r;
            break;
        }
    if (!found)
        for (const UnitRow& r : UnitData)
            if (r.id && !std::strncmp(r.name, word, n)) {
                found = &r;
                break;
            }
    if (!found) return 0;
    if (listIndex) *listIndex = ListPlace(found->id);
    return found->id;
}

kvoFontSizeDlgC::kvoFontSizeDlgC(double* size, const char* unitText, unsigned mode, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr2691_SetTextSize).c_str(), kvoRect(248, 134, 410, 225),
                flags, mode, "Set Text Size"),
      m_size(size) {
    RestorePosition(0x10000000u, 0);
    if (!size || !unitText) return;
    if (*size < 0) {
        m_textUnit = m_selUnit = -1;
        m_inches = -*size;
    } else {
        m_textUnit = m_selUnit = 10;
        m_inches = UNIT_ConvertFrom(*size, 10);
    }
    AddControl(new kvoGroupControl(this, unsigned(-1), 0x20000000u, SS_Text(kStr1928_Size).c_str(),
                                   kvoRect(4, 4, 156, 53)));
    AddControl(new kvoEditControl(this, kSize, 0, "", kvoRect(11, 22, 68, 42)));
    auto* units = new kvoDropDownControl(this, kUnits, 0x10000000u, kvoRect(77, 22, 150, 266));
    AddControl(units);
    char shortName[32] = {};
    UNIT_GetSymbol(-1, 2, shortName, sizeof shortName, 1);
    char item[96];
    std::snprintf(item, sizeof item, "%s (%s)", SS_Text(kStr2693_Model).c_str(), shortName);
    units->AddItem(item, 0);
    for (int i = 1; i < kUnitCount; ++i) {
        char name[64] = {};
        UNIT_GetSymbol(kIndexToUnit[i], 1, name, sizeof name, 1);
        units->AddItem(name, 0);
    }
    AddControl(new kvoPushBtnControl(this, kvoIdOK, 0x20000001u, SS_Text(kStr128_OK).c_str(),
                                     kvoRect(10, 63, 62, 82)));
    AddControl(new kvoPushBtnControl(this, kvoIdCancel, 0, SS_Text(kStr129_Cancel).c_str(),
                                     kvoRect(98, 63, 150, 82)));
    SwapBounds(kvoIdOK, kvoIdCancel);
    m_controls = true;
}

kvoFontSizeDlgC::~kvoFontSizeDlgC() {
    SavePosition();
}

void kvoFontSizeDlgC::SelectItem(unsigned index) {
    auto* units = dynamic_cast<kvoDropDownControl*>(FindCtl(kUnits));
    if (!units) return;
    m_selecting = true;
    units->SetCurItem(index);
    m_selecting = false;
}

void kvoFontSizeDlgC::SetFormatControlText(unsigned id, double value, short unit) {
    char number[65] = {};
    std::snprintf(number, sizeof number, "%.3f", value);
    if (std::strchr(number, '.')) {
        size_t n = std::strlen(number);
        while (n > 0 && number[n - 1] == '0')
            number[--n] = 0;
        if (n > 0 && number[n - 1] == '.') number[--n] = 0;
    }
    if (CommaAsDecimal())
        if (char* point = std::strchr(number, '.')) *point = ',';
    if (unit == -1) unit = UNIT_GetDefUnits();
    char text[65];
    std::snprintf(text, sizeof text, "%s %s", number, RowOf(unit).symbol);
    m_typing = false;
    SetControlText(id, text);
    m_typing = true;
}

unsigned kvoFontSizeDlgC::_RestoreSettings() {
    IniFile ini(QueryIniFolderFile(nullptr, 0), false);
    // Nothing saved yet: the unit the size came in.
    const unsigned index = ini.GetUINT32(kSettings, kEntry, m_curIndex);
    return index < unsigned(kUnitCount) ? index : m_curIndex;
}

void kvoFontSizeDlgC::_SaveSettings() {
    IniFile ini(QueryIniFolderFile(nullptr, 0), true);
    ini.PutUINT32(kSettings, kEntry, m_curIndex);
}

void kvoFontSizeDlgC::_UnitsChanged(unsigned index) {
    if (index == m_curIndex || index >= unsigned(kUnitCount)) return;
    m_curIndex = m_lastChosen = index;
    m_selUnit = kIndexToUnit[index];
    if (m_selUnit == m_textUnit) return;
    char text[65] = {};
    GetControlText(kSize, text, sizeof text);
    // Typed text is taken over first; the dialog's own text keeps the exact inches.
    if (std::strcmp(text, m_lastWritten)) m_inches = UNIT_ConvertFrom(m_typed, m_textUnit);
    m_typed = float(UNIT_ConvertTo(m_inches, m_selUnit));
    SetFormatControlText(kSize, m_typed, m_selUnit);
    GetControlText(kSize, m_lastWritten, sizeof m_lastWritten);
    m_textUnit = m_selUnit;
}

void kvoFontSizeDlgC::evtES_Size() {
    char text[65] = {};
    GetControlText(kSize, text, sizeof text);
    if (CommaAsDecimal())
        for (char* p = text; *p; ++p)
            if (*p == ',') *p = '.';
    float value = m_typed;
    char word[20] = {};
    if (std::sscanf(text, "%f %19s", &value, word) >= 1) m_typed = value;
    for (char* p = word; *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    int place = -1;
    if (const short unit = UnitOfWord(word, &place); unit && place >= 0) {
        m_textUnit = unit;
        m_curIndex = unsigned(place);
        SelectItem(m_curIndex);
    } else {
        m_textUnit = kIndexToUnit[m_lastChosen];
        SelectItem(m_lastChosen);
    }
}

void kvoFontSizeDlgC::evtSYS_OID_OK() {
    char text[65] = {};
    if (GetControlText(kSize, text, sizeof text)) {
        if (m_textUnit == 10) {
            *m_size = m_typed;
        } else {
            m_inches = UNIT_ConvertFrom(m_typed, m_textUnit);
            *m_size = -m_inches;
        }
    }
    _SaveSettings();
    Terminate(1);
}

short kvoFontSizeDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = unsigned(static_cast<unsigned short>(event.Reason()));
    if (id == kvoIdDialog && reason == 257) {
        if (!m_controls) {
            Terminate(0);
        } else {
            const int place = ListPlace(m_selUnit);
            if (place < 0) {
                m_selUnit = -1;
                m_curIndex = 0;
            } else {
                m_curIndex = unsigned(place);
            }
            m_lastChosen = m_curIndex;
            const unsigned saved = _RestoreSettings();
            SelectItem(saved);
            _UnitsChanged(saved);
            m_typed = float(UNIT_ConvertTo(m_inches, m_selUnit));
            SetFormatControlText(kSize, m_typed, m_selUnit);
            GetControlText(kSize, m_lastWritten, sizeof m_lastWritten);
        }
    } else if (!m_controls) {
        return kvoDialog::DispatchEvent(id, event);
    } else if (id == kUnits && reason == kEvSelChange) {
        if (m_selecting) return 1;
        auto* units = dynamic_cast<kvoDropDownControl*>(FindCtl(kUnits));
        unsigned index = 0;
        char text[64] = {};
        if (units && units->GetCurItem(&index, text, sizeof text)) _UnitsChanged(index);
    } else if (id == kSize && reason == kEvTextChange) {
        if (m_typing) evtES_Size();
    } else if (id == kvoIdOK && reason == kEvPushClick) {
        evtSYS_OID_OK();
    } else if (id == kvoIdCancel && reason == kEvPushClick) {
        Terminate(0);
    } else {
        return kvoDialog::DispatchEvent(id, event);
    }
    event.SetHandled();
    return 1;
}

short DLG_FontSize(double* size, char* unitText, const char* title) {
    kvoFontSizeDlgC d(size, unitText, 0, kvoFlagModal);
    if (title && *title) d.SetTitle(title);
    return d.Manage() == 1 ? 1 : 0;
}

short DLG_FontSize(float* value, const char* symbol, const char* title) {
    if (!value) return 0;
    if (auto& answer = DLG_PenDialogResponders().fontSize) return answer(value, symbol, title);
    double size = *value;
    std::string unitText = symbol ? symbol : "";
    if (!symbol) return 0;
    if (!DLG_FontSize(&size, unitText.data(), title)) return 0;
    *value = float(size);
    return 1;
}
