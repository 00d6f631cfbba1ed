/*
 * Builds and tears down the application-wide state and implements the setters that do more than
 * store a value. Construction sets the error-code target first, then allocates the clipboard and
 * buffers, and only then hands field addresses to the platform layer; ReleaseAll undoes this for
 * both the destructor and a failed construction. Input windows live in two parallel arrays indexed
 * by slot - 1. The text setters write to the preferences file at once, and RestoreTextFontSettings
 * reads the same keys back.
 */
#include "model/globals/globals.h"

#include "foundation/base/safemalloc.h"
#include "foundation/inicache/iniutils.h"
#include "model/entities/entlist.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/palettehooks.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_appstate.h"
#include "platform/system/sys_fonts.h"
#include "platform/ui/menubar.h"

#include <cmath>
#include <new>
#include <string>

namespace {

constexpr char kTextSection[] = "DefaultText";
constexpr short kPrefsFolder = 2;
constexpr short kPrefsIni = 0;
constexpr short kPaletteMenu = 138;
constexpr short kLinePalette = 251;
constexpr short kFillPalette = 250;
constexpr unsigned kFamilyNameSize = 64;

bool ValidSlot(unsigned short slot) {
    return slot >= 1 && slot <= GLOBAL_INPUT_WINDOWS;
}

std::string PrefsFile() {
    return FILE_BuildIniFile(kPrefsFolder, kPrefsIni);
}

// Shows the colour in a colour palette when the palette is up.
void UpdateColorPalette(short paletteId, RGB8 const& c) {
    // Without rgbTable the index is -1, the same value that stands for a colour outside the table.
    if (!GLOBAL_showPaletteColorHook) return;
    GLOBAL_showPaletteColorHook(paletteId, rgbTable ? rgbTable->RGBToIndex(c, -1, 0) : -1);
}

} // namespace

// Slot k is item k of the palette menu; slots 11, 23 and 24 have no item.
const InpWinMenuItem InpWinMenu[GLOBAL_INPUT_WINDOWS] = {
    {kPaletteMenu, 1},
    {kPaletteMenu, 2},
    {kPaletteMenu, 3},
    {kPaletteMenu, 4},
    {kPaletteMenu, 5},
    {kPaletteMenu, 6},
    {kPaletteMenu, 7},
    {kPaletteMenu, 8},
    {kPaletteMenu, 9},
    {kPaletteMenu, 10},
    {0, 0},
    {kPaletteMenu, 12},
    {kPaletteMenu, 13},
    {kPaletteMenu, 14},
    {kPaletteMenu, 15},
    {kPaletteMenu, 16},
    {kPaletteMenu, 17},
    {kPaletteMenu, 18},
    {kPaletteMenu, 19},
    {kPaletteMenu, 20},
    {kPaletteMenu, 21},
    {kPaletteMenu, 22},
    {0, 0},
    {0, 0},
};

// The -1 lasts for one call with the key up: it is not above 0, so the next such call returns 0
// and a release is reported once.
int32_t GLOBAL_ModifierState(int32_t field, bool down, int32_t ticks) {
    if (down) return field == 0 ? ticks : field;
    return field > 0 ? -1 : 0;
}

GlobalClass::GlobalClass(short ptBufSize) : m_ptBufSize(ptBufSize) {
    // Registered first, so that a failed checked allocation below already reports -100.
    SafeSetErrorCodeTarget(&m_errorCode);
    // -1 marks a slot without a recorded window but is not 0, so InputWinIsVisible counts such a
    // slot as visible once its shown flag is set.
    for (unsigned i = 0; i < GLOBAL_INPUT_WINDOWS; ++i) {
        m_inputWinId[i] = -1;
        m_inputWinShown[i] = 0;
    }
    m_textData.pixelSize = 12;
    m_textData.fontId = 0;
    m_textData.style = 0;
    m_textData.height = 5.0f;
    m_sysTextData.pixelSize = 10;
    m_sysTextData.fontId = 0;
    m_sysTextData.style = 0;
    m_sysTextData.height = 0.0f;

    const std::string log = FILE_BuildTempFile("TESKErr.log");
    // A log that cannot be opened leaves m_errLog null and does not stop the start; w+ empties an
    // earlier log.
    if (!log.empty()) m_errLog = std::fopen(log.c_str(), "w+");

    m_clipboard = new (std::nothrow) EntListClass;
    // A size of 0 or less becomes -1, so the byte counts below are negative and SafeMalloc gives
    // null, which ends in the bad_alloc. Casting sizeof to long keeps the product signed.
    const long n = ptBufSize > 0 ? ptBufSize : -1;
    m_ptBuf = reinterpret_cast<Pt3D*>(SafeMalloc(n * long(sizeof(Pt3D)), SAFE_TAG_WORK_BUFFER));
    m_xBuf = reinterpret_cast<short*>(SafeMalloc(n * long(sizeof(short)), SAFE_TAG_WORK_BUFFER));
    m_yBuf = reinterpret_cast<short*>(SafeMalloc(n * long(sizeof(short)), SAFE_TAG_WORK_BUFFER));
    // The destructor does not run for an object whose constructor throws, so whatever was obtained
    // is released here first.
    if (!m_clipboard || !m_ptBuf || !m_xBuf || !m_yBuf) {
        // The users of the buffers rely on them: without them the program cannot start.
        ReleaseAll();
        throw std::bad_alloc();
    }
    m_fillColor = m_linePen.GetRGB();
    RegisterWithPlatform();
}

// The event poll reads and writes these fields; it stands below this class, so it is handed
// their addresses.
void GlobalClass::RegisterWithPlatform() {
    SysAppStateRefs r;
    r.draw3D = &m_draw3D;
    r.mouseIdle = &m_mouseIdle;
    r.curWindow = &m_curWindow;
    r.spaceHit = &m_spaceHit;
    r.returnHit = &m_returnHit;
    r.abortHit = &m_abortHit;
    r.lastChar = &m_lastChar;
    r.cmdKey = &m_cmdKey;
    r.shiftKey = &m_shiftKey;
    r.optionKey = &m_optionKey;
    r.controlKey = &m_controlKey;
    r.printing = &m_printing;
    r.printerScale = &m_dotsPerPoint;
    r.closeRequest = &m_closeRequest;
    // The address of the hook pointer is handed over, not its value, so a hook set or replaced
    // later is reached through the same reference.
    r.executeWhenShiftHit = &m_shiftHook;
    r.executeWhenOptionHit = &m_optionHook;
    r.executeWhenCmdHit = &m_cmdHook;
    r.penMode = &m_penMode;
    r.textFont = &m_textData.fontId;
    r.textSize = &m_textData.pixelSize;
    r.textStyle = &m_textData.style;
    // A lambda without captures cannot hold this, so it goes through globals and does nothing
    // until that pointer is set.
    r.freeClipboard = [] {
        if (globals && globals->m_clipboard) globals->m_clipboard->FreeList(1);
    };
    SYS_SetAppState(&r);
}

GlobalClass::~GlobalClass() {
    ReleaseAll();
}

void GlobalClass::ReleaseAll() {
    if (m_errLog) std::fclose(m_errLog);
    m_errLog = nullptr;
    delete m_clipboard;
    m_clipboard = nullptr;
    SafeFree(reinterpret_cast<long*>(m_ptBuf));
    SafeFree(reinterpret_cast<long*>(m_xBuf));
    SafeFree(reinterpret_cast<long*>(m_yBuf));
    m_ptBuf = nullptr;
    m_xBuf = m_yBuf = nullptr;
    // Withdraws the registration only when it points into this object: a construction that failed
    // before registering leaves another object's registration in place.
    if (const SysAppStateRefs* r = SYS_AppState(); r && r->curWindow == &m_curWindow)
        SYS_SetAppState(nullptr);
    SafeSetErrorCodeTarget(nullptr);
}

bool GlobalClass::ShowInputWin(unsigned short slot, short show) {
    if (!ValidSlot(slot)) return false;
    m_inputWinShown[slot - 1] = show != 0;
    InpWinMenuItem const& item = InpWinMenu[slot - 1];
    if (item.menuId && item.item && menuBar) menuBar->CheckItem(item.menuId, item.item, show);
    return true;
}

bool GlobalClass::InputWinIsVisible(unsigned short slot) const {
    return ValidSlot(slot) && m_inputWinId[slot - 1] != 0 && m_inputWinShown[slot - 1];
}

// Slots without a window hold -1, so a search for -1 yields the first of them rather than 0.
unsigned short GlobalClass::FindInputWinId(short winId) const {
    for (unsigned short slot = 1; slot <= GLOBAL_INPUT_WINDOWS; ++slot)
        if (m_inputWinId[slot - 1] == winId) return slot;
    return 0;
}

short GlobalClass::FindSysWinId(unsigned short slot) const {
    return ValidSlot(slot) ? m_inputWinId[slot - 1] : -1;
}

bool GlobalClass::SetInputWinId(unsigned short slot, short winId) {
    if (!ValidSlot(slot)) return false;
    m_inputWinId[slot - 1] = winId;
    return true;
}

bool GlobalClass::LineColor(RGB8 const& c) {
    if (c == m_linePen.GetRGB()) return false;
    m_linePen.SetRGB(c);
    UpdateColorPalette(kLinePalette, c);
    return true;
}

bool GlobalClass::FillColor(RGB8 const& c) {
    if (c == m_fillColor) return false;
    m_fillColor = c;
    UpdateColorPalette(kFillPalette, c);
    return true;
}

// Unlike the line and fill setters, this answers true even for an unchanged colour and informs no
// palette.
bool GlobalClass::DimensionColor(RGB8 const& c) {
    m_dimPen.SetRGB(c);
    return true;
}

short GlobalClass::TextFontType(short fontId) {
    m_textData.SetTextType(fontId);
    char family[kFamilyNameSize] = {};
    // The family name is stored, not the id; RestoreTextFontSettings maps it back with
    // TEXT_GetFontID.
    TEXT_GetFamilyName(fontId, family, sizeof family);
    IniFile ini(PrefsFile(), true);
    ini.PutStr(kTextSection, "TextFontType", family);
    return 1;
}

short GlobalClass::TextFontStyle(unsigned char style) {
    m_textData.SetStyle(style);
    IniFile ini(PrefsFile(), true);
    ini.PutINT16(kTextSection, "TextFontStyle", style);
    return 1;
}

short GlobalClass::TextFontHeight(float height, float scale) {
    m_textData.SetHeight(height, scale);
    IniFile ini(PrefsFile(), true);
    // Written at scale 1, the scale the restore uses: a height of 0.5 at scale 0.25 is stored as
    // 2.0.
    ini.PutSFLOAT(kTextSection, "TextFontHeight", m_textData.GetHeight(nullptr, 1.0f));
    return 1;
}

short GlobalClass::TextFontHeight(double height, double scale) {
    m_textData.SetHeight(height, scale);
    IniFile ini(PrefsFile(), true);
    ini.PutDFLOAT(kTextSection, "TextFontHeight",
                  static_cast<float>(m_textData.GetHeight(nullptr, 1.0f)));
    return 1;
}

void GlobalClass::RestoreTextFontSettings() {
    IniFile ini(PrefsFile(), true);
    char family[kFamilyNameSize] = {};
    ini.GetStr(kTextSection, "TextFontType", "", family, sizeof family);
    m_textData.SetTextType(family[0] ? TEXT_GetFontID(family) : SYS_GetTrueTypeFont());
    m_textData.SetStyle(static_cast<unsigned char>(ini.GetINT16(kTextSection, "TextFontStyle", 0)));
    float height = 1.0f;
    // Default for a file without a height: 5 % of the view's width, so a window from x = 0 to 60
    // gives 3.0.
    if (curview) height = static_cast<float>(0.05 * (curview->viewMax.x - curview->viewMin.x));
    m_textData.SetHeight(ini.GetSFLOAT(kTextSection, "TextFontHeight", height), 1.0f);
}
