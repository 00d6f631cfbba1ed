// The text tools: palette, placing methods, the on-canvas line editor and the Text menus.

#include "tools/annotations/texttools.h"

#include "display/windows/window.h"
#include "foundation/annotations/textunits.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/pendlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/mbar.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/draftpalettes.h"
#include "model/annotations/pict.h"
#include "model/annotations/sound.h"
#include "model/annotations/text.h"
#include "model/annotations/textfontmenu.h"
#include "model/curves/curve.h"
#include "model/dialogs/modeless.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/getstring.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/appfile.h"
#include "model/filemgr/initable.h"
#include "model/filemgr/native_reader.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/preferences/prefsgroup.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_eventsource.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_getevent.h"
#include "platform/system/sys_mouse.h"
#include "platform/system/sys_textedit.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"
#include "tools/curves/curvetoolkit.h"
#include "tools/curves/curvetools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// Travels both ways: the quick bar's field sets it, and after a text has been turned it takes the
// angle that text really holds, which is then shown in the field.
double gAngle = 0.0;
// Item 4 is the fourth entry of kPointSizes, 12 points.
short lastSizeItem = 4;

namespace {

// Null until TEXT_BuildPalette has run and again after CleanUp, so users of TEXT_Palette must test
// it.
PopUpClass* text_popup = nullptr;

// Size items 1 to 9 index this table from 1. A height is points / 72, so item 6, 18 points, is
// 0.25.
constexpr short kPointSizes[9] = {6, 9, 10, 12, 14, 18, 24, 36, 48};
// Size items 11 to 15 index the four preset tables from 0. The values and their labels must stay
// in the same order, or the menu would name one size and apply another.
constexpr double kPresetMm[5] = {3.5, 5, 7, 10, 15};
constexpr double kPresetInch[5] = {0.125, 0.14, 0.156, 0.18, 0.25};
constexpr const char* kPresetTextMm[5] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
constexpr const char* kPresetTextInch[5] = {"0.125 inches", "0.140", "0.156", "0.180", "0.250"};
constexpr unsigned kTextSizeFirstPreset = 11;
constexpr short kOtherSizeItem = 17;
constexpr short kFontDialogItem = 255;
constexpr short kMillimetres = 4;
// The in-place editor's buffer of a new box text, the terminator included.
constexpr size_t kTextBoxRoom = 2048;
// The platform's text cursor.
constexpr unsigned char kTextCursor = 10;
// The Dimension menu's item that holds its font menu (178).
constexpr short kDimensionFontItem = 8;
// -1 equals neither 0 nor 1, so the first update with a menu bar writes the labels whatever the
// units are.
short PrevIsMetric = -1;

// Keys that end a line: Return and Enter (translated to 7), and the raw codes of both.
bool EndsLine(unsigned char k) {
    return k == 7 || k == 13 || k == 3;
}

bool Metric() {
    return UNIT_IsMetric(-1) != 0;
}

std::string Text(short id) {
    return CURVETOOL_Text(id);
}

// The typed line's font at the current text height.
TextData CurrentFont() {
    TextData d = globals ? globals->m_textData : TextData();
    // The stored height is divided by the base scale: 0.25 at a scale of 0.5 is typed and made at
    // 0.5. A scale of 0 or less leaves the height alone.
    const double base = ENTU_CalcBaseScale(nullptr);
    if (base > 0) d.height = float(d.height / base);
    // Called once the height is final, because callers go on to use the size values that belong to
    // it.
    d.GetSize();
    return d;
}

// Types one line at a window point in the current font, at the current height taken out of the
// base scale for the typing (as the text will be made), in the pen colour. The quick bar's keys
// are the line's while it runs. The key that ended the line, 0 when nothing should be made.
short TypeLine(short x, short y, char* line) {
    if (!globals || !curview) return 0;
    // CurrentFont differs from the settings by the scaled height and its sizes, so putting the
    // height back and calling GetSize again undoes the loan. Left in place, the scale would be
    // divided out once more at each line.
    const float height = globals->m_textData.height;
    globals->m_textData = CurrentFont();
    SYS_SetCurrentWindow(globals->m_curWindow, 0);
    G2D_setRGBcolor(globals->LineColor());
    EVT_SetCursor(1, kTextCursor, -1);
    const short barActive = gQBar ? gQBar->active : short(0);
    if (gQBar) gQBar->active = 0;
    // This call takes input until the line ends, so the state around it is tested again before it
    // is restored.
    const short key = G2D_getstring(x, y, 4, line, 1);
    if (gQBar) gQBar->active = barActive;
    if (globals) {
        globals->m_textData.height = height;
        globals->m_textData.GetSize();
    }
    return key;
}

bool IsSelectedText(EntData const* e) {
    return e && e->m_flags.type == ENT_TEXT && e->m_flags.selected && !e->m_flags.deleted;
}

// The live texts of the selection, in list order (at most `most`). A drawing that never held a
// text has none, nor a selection whose census counted none; while a census lives only its
// selected entities are looked at.
std::vector<TextClass*> SelectedTexts(size_t most = SIZE_MAX) {
    std::vector<TextClass*> out;
    // The cheap tests come first, so that a drawing or selection without texts costs no walk over
    // the list.
    if (!thelist || !thelist->MayHold(ENT_TEXT) || !ENTSEL_CensusMayHold(ENT_TEXT)) return out;
    // Answers whether to go on: entities that do not match are passed over, and the walk stops
    // once `most` texts are collected.
    auto take = [&](EntData* e) {
        if (!IsSelectedText(e)) return true;
        if (auto* t = dynamic_cast<TextClass*>(e)) out.push_back(t);
        return out.size() < most;
    };
    if (auto const* census = ENTSEL_CensusSelected()) {
        for (EntData* e : *census)
            if (!take(e)) break;
        return out;
    }
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (!take(el->Data())) break;
    return out;
}

bool AnyTextSelected() {
    // Asking for one text ends the search at the first match.
    return ENTSEL_GetFlagCount(0) > 0 && !SelectedTexts(1).empty();
}

// A new text from the tools: inserted, regenerated, drawn and recorded as one undo command.
void AddText(TextClass* t, short label) {
    // Regenerated first, so that the drawing's extents (and the scroll bars) take it in.
    t->Regen();
    // From here the drawing's list holds the pointer, so callers must have set data, points and
    // string beforehand, and must not delete the text.
    thelist->Insert(t);
    t->DrawAllWindows(kDrawNormal);
    if (undo) {
        undo->InitList(Text(label).c_str(), 1);
        // The typed height is already out of the base scale: the record keeps it as it is.
        t->Undo(UNDO_REMOVE, UNDO_ADD_ASIS);
        undo->CloseList();
    }
    QBAR_Hilite(t);
}

// ---- Placing methods

void CreateText() {
    // These two decide whether the next line follows below the last one without a click: a text
    // must have been made and its line ended with Return or Enter.
    short lastKey = 0;
    bool placed = false;
    short wx = 0, wy = 0;
    Pt3D at;
    while (!NewOption) {
        CURVETOOL_Prompt(1, 705);
        TextData font = CurrentFont();
        if (placed && EndsLine(static_cast<unsigned char>(lastKey)) && curview) {
            // The step down is made in window pixels and then turned back into a model point. A
            // line at 100 with a pixel size of 16 puts the next at 116; a pixel size of 0 or less
            // steps by 12.
            wy = short(wy + (font.pixelSize > 0 ? font.pixelSize : 12));
            curview->WinToMod(wx, wy, &at.x, &at.y, &at.z);
        } else {
            long n = 1;
            short button = 0;
            EVT_GetModelPts(&n, &at, 1, &button, 0, nullptr);
            if (NewOption || n < 1) break;
            if (!curview) break;
            curview->ModToWin(at, &wx, &wy);
        }
        CURVETOOL_Prompt(1, 706);
        // The point may lie in a drawing view entered meanwhile: the height follows its scale.
        font = CurrentFont();
        char line[256] = {};
        lastKey = TypeLine(wx, wy, line);
        // Cleared before the empty-line test, so that Return on an empty line ends the column of
        // lines and the next round asks for a new point.
        placed = false;
        // Another tool or command discards the line, except a click in a palette (key 1);
        // Escape ends the typing and keeps what was typed, as Return does, in one undo step.
        if (!line[0] || lastKey == 0) {
            if (NewOption) break;
            continue;
        }
        auto* t = new TextClass();
        t->SetData(font);
        // An outline font gets 0 here and the stroke font 1; the subtype below makes the same
        // split, placing stroke text in the plane and other text on the screen.
        t->SetHorizontal(t->IsTrueType() ? 0 : 1);
        t->SetHeight(font.height, 1);
        t->m_flags.SetSubType(t->IsStroke() ? TEXT_SUB_PLANE : TEXT_SUB_SCREEN);
        t->AssignPts(&at, 1);
        std::snprintf(t->m_text, sizeof t->m_text, "%s", line);
        AddText(t, 707);
        placed = true;
    }
}

// ---- Text along a curve

CurveClass* AsCurve(EntData* e) {
    return e && e->ClassType() == ENT_CLASS_CURVE ? dynamic_cast<CurveClass*>(e) : nullptr;
}

void CurveText() {
    SelectStruct mask = ENTSEL_Filter();
    ENTSEL_SetMask(mask.typeMask, 1, 3);
    while (!NewOption && gSelect && thelist) {
        // Each round starts without the curve of the round before, so that the first selected
        // record is the curve just picked.
        gSelect->DeSelect(1);
        CURVETOOL_Prompt(1, 708);
        const short got = gSelect->GetSelect(mask, 1, false);
        if (!got || NewOption) {
            if (NewOption || CURVETOOL_Dry()) break;
            continue;
        }
        // The selection may hold something other than a curve; AsCurve then answers null and the
        // prompt is repeated.
        CurveClass* curve = gSelect->count > 0 ? AsCurve(gSelect->records[0].entity) : nullptr;
        if (!curve) continue;
        CURVETOOL_Prompt(1, 4454);
        EVT_DAClass acc(2, 2);
        acc.GetModelPoints(1);
        // Fewer than two points ends the tool, not just this text.
        if (NewOption || acc.count < 2 || !curview) break;
        CURVETOOL_Prompt(1, 3115);
        Pt3D start;
        // The curve's point at length 0 serves twice: the line is typed there, and it becomes the
        // first defining point.
        curve->CalcPointAtLength(0, &start, nullptr, nullptr);
        short wx = 0, wy = 0;
        curview->ModToWin(start, &wx, &wy);
        char line[256] = {};
        const short key = TypeLine(wx, wy, line);
        if (!line[0] || key == 0) continue;
        TextData font = CurrentFont();
        auto* t = new TextClass();
        t->SetData(font);
        t->SetHeight(font.height, 1);
        t->m_flags.SetSubType(TEXT_SUB_CURVE);
        // The order matters to whoever reads the points back: the curve's start, then the two
        // picked points in picking order.
        const Pt3D pts[3] = {start, acc.GetPts(0), acc.GetPts(1)};
        t->AssignPts(pts, 3);
        std::snprintf(t->m_text, sizeof t->m_text, "%s", line);
        // Linked before AddText, whose Regen comes first, so that the text already knows its curve
        // when it is laid out.
        LINK_AddPCLink(curve, t, kTextCurveLink, 0, 1);
        AddText(t, 707);
    }
    // The loop also ends when the selection object is gone, hence the test.
    if (gSelect) gSelect->DeSelect(1);
}

// ---- Text at an angle

void LoadAngleField() {
    const short ids[1] = {623};
    const double values[1] = {gAngle};
    const unsigned char types[1] = {QB_ANGLE};
    char labels[10][255];
    CURVETOOL_Labels(labels, ids, 1);
    QBAR_Load(1, labels, values, types);
}

// Passes 0 for checkOnly, so a value entered in the field also turns the text the quick bar is
// editing, not just the angle of the next one.
void AngleChanged(char values[][255], unsigned char const* types, unsigned char, short) {
    text_QBChangeAngle(values, types, 1, 0);
}

void AngledText() {
    LoadAngleField();
    // The callback stays installed while the tool runs; the call with null after the loop takes it
    // out again on each way of leaving.
    QBAR_Activate(AngleChanged, 1);
    while (!NewOption) {
        CURVETOOL_Prompt(1, 3113);
        long n = 1;
        short button = 0;
        Pt3D at;
        EVT_GetModelPts(&n, &at, 1, &button, 0, nullptr);
        if (NewOption || n < 1 || !curview) break;
        short wx = 0, wy = 0;
        curview->ModToWin(at, &wx, &wy);
        CURVETOOL_Prompt(1, 3114);
        char line[256] = {};
        const short key = TypeLine(wx, wy, line);
        if (!line[0] || key == 0) continue;
        TextData font = CurrentFont();
        auto* t = new TextClass();
        t->SetData(font);
        t->SetHeight(font.height, 1);
        TEXT_CheckDirection(t);
        t->m_flags.SetSubType(TEXT_SUB_PLANE);
        t->SetAngle(float(gAngle));
        // Read back from the text, so that the angle offered next is the one SetAngle stored
        // rather than the one typed. LoadAngleField then shows it.
        gAngle = t->m_angle;
        t->AssignPts(&at, 1);
        t->SetHorizontal(0);
        std::snprintf(t->m_text, sizeof t->m_text, "%s", line);
        AddText(t, 707);
        LoadAngleField();
    }
    QBAR_Activate(nullptr, 1);
}

// ---- Box text

short boxState = 0;
// The frame now on the screen, valid while boxState is 2. State 1 means a drag is awaited with no
// frame drawn, and 0 means no box is being dragged.
short boxLast[4] = {};

// Drawing the same rectangle a second time removes it, so each call needs a partner with identical
// numbers. The pen goes back to mode 1 afterwards, or later drawing would be inverted too.
void XorFrame(short const* r) {
    G2D_pendrawmode(2, 1, 1);
    G2D_box(r[0], r[1], r[2], r[3]);
    G2D_pendrawmode(1, 1, 1);
}

// The window rectangle of two model corners; false when they share an x or a y.
bool WindowRect(Pt3D const& a, Pt3D const& b, short* r) {
    if (!curview) return false;
    short x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    curview->ModToWin(a, &x1, &y1);
    curview->ModToWin(b, &x2, &y2);
    // A box without width or height has no room for text; callers skip it.
    if (x1 == x2 || y1 == y2) return false;
    r[0] = std::min(x1, x2), r[1] = std::min(y1, y2), r[2] = std::max(x1, x2),
    r[3] = std::max(y1, y2);
    return true;
}

short UpdateTextBox(EVT_DAClass* acc, Pt3D pt, short) {
    // Before the first corner is set there is nothing to stretch a frame from.
    if (!acc || acc->count == 0) return 1;
    short r[4];
    if (!WindowRect(acc->GetPts(0), pt, r)) return 1;
    // The frame lies one pixel outside the box: corners 100, 50 and 40, 80 give the box 40, 50,
    // 100, 80 and the frame 39, 49, 101, 81.
    r[0] = short(r[0] - 1), r[1] = short(r[1] - 1), r[2] = short(r[2] + 1), r[3] = short(r[3] + 1);
    if (globals) SYS_SetCurrentWindow(globals->m_curWindow, 0);
    // The old frame goes before the new one is drawn. When the corners line up the function has
    // already returned, so frame and state still match for the next move.
    if (boxState == 2) XorFrame(boxLast);
    XorFrame(r);
    std::copy(r, r + 4, boxLast);
    boxState = 2;
    return 1;
}

void TextBoxUIO() {
    while (!NewOption) {
        PROMPT_Message(1, 0, "Text Box: Press and drag opposite corners of text bounding box");
        // Set anew for each box, so that the first move does not try to remove a frame that was
        // never drawn.
        boxState = 1;
        EVT_DAClass acc(2, 2);
        acc.dragCB = UpdateTextBox;
        acc.showPts = 0;
        acc.GetModelPoints(1);
        // The drag leaves its last frame standing; it is removed here, also when the tool is about
        // to end.
        if (boxState == 2 && globals) {
            SYS_SetCurrentWindow(globals->m_curWindow, 0);
            XorFrame(boxLast);
        }
        boxState = 0;
        if (NewOption || acc.count < 2 || !globals) break;
        short r[4];
        if (!WindowRect(acc.GetPts(0), acc.GetPts(1), r)) continue;
        SYS_SetCurrentWindow(globals->m_curWindow, 0);
        XorFrame(r);
        TextData font = CurrentFont();
        CURVETOOL_Prompt(1, 706);
        // The in-place editor is given an outline font: the stroke font is replaced by the default
        // one, both for the typing and for the text made from it. GetSize follows because the font
        // has changed.
        if (font.fontId == kStrokeFontId) font.fontId = TEXT_DefaultFont();
        font.GetSize();
        std::vector<char> typed(kTextBoxRoom, '\0');
        SYS_EditText(globals->m_curWindow, font, 0, r[0], r[1], r[2], r[3], typed.data(),
                     short(typed.size()), 0);
        SYS_SetCurrentWindow(globals->m_curWindow, 0);
        XorFrame(r);
        // Nothing typed, or a single space, makes no text and the tool waits for the next box.
        if (!typed[0] || (typed[0] == ' ' && !typed[1])) continue;
        auto* t = new TextClass();
        t->SetData(font);
        t->SetHorizontal(t->IsTrueType() ? 0 : 1);
        t->SetHeight(font.height, 1);
        t->m_flags.SetSubType(TEXT_SUB_BOX);
        const Pt3D corners[2] = {acc.GetPts(0), acc.GetPts(1)};
        t->AssignPts(corners, 2);
        t->SetStrPtr(typed.data());
        std::strncpy(t->m_text, typed.data(), sizeof t->m_text - 1);
        AddText(t, 707);
    }
}

// Edits a box text's paragraph in place, in one undo step. The buffer holds the paragraph with
// the new box's room to spare, so that a long paragraph (from a file) is neither cut nor overrun.
void EditOnScreen(EntData* e) {
    auto* t = dynamic_cast<TextClass*>(e);
    if (!t || t->m_flags.subtype != TEXT_SUB_BOX || !globals || !t->m_pts || t->NumDefPts < 2)
        return;
    short r[4];
    if (!WindowRect(t->m_pts[0], t->m_pts[1], r)) return;
    // The long string holds the full paragraph when there is one; m_text is the fallback.
    const char* now = t->m_longStr ? t->m_longStr : t->m_text;
    const size_t length = std::strlen(now);
    // The editor's buffer is a short count: a paragraph it cannot hold is left as it is.
    const size_t room = std::min<size_t>(length + kTextBoxRoom, 32767);
    // A paragraph of 100 characters gets 2148 bytes and one of 31000 gets the limit, 32767. From
    // 32767 characters on, the terminator no longer fits and the edit is refused.
    if (length + 1 > room) return;
    std::vector<char> typed(room, '\0');
    std::memcpy(typed.data(), now, length);
    // A copy, so GetSize here does not touch the text being edited.
    TextData font = t->Data();
    font.GetSize();
    // Erased while it still has its old string; after the change the old shape could no longer be
    // drawn over.
    t->DrawAllWindows(kDrawErase);
    SYS_SetCurrentWindow(globals->m_curWindow, 0);
    // The box being edited is framed one pixel outside while the editor runs.
    const short frame[4] = {short(r[0] - 1), short(r[1] - 1), short(r[2] + 1), short(r[3] + 1)};
    XorFrame(frame);
    SYS_EditText(globals->m_curWindow, font, t->m_just, r[0], r[1], r[2], r[3], typed.data(),
                 short(typed.size()), 0);
    SYS_SetCurrentWindow(globals->m_curWindow, 0);
    XorFrame(frame);
    // An unchanged paragraph leaves no empty step in the undo history.
    if (std::strcmp(typed.data(), now) != 0) {
        if (undo) undo->InitList(Text(714).c_str(), 1);
        // Recorded before the string is replaced, so that the record holds the old paragraph.
        t->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        // SetStrPtr gets the whole paragraph, while m_text keeps as much of its beginning as fits.
        t->SetStrPtr(typed.data());
        std::strncpy(t->m_text, typed.data(), sizeof t->m_text - 1);
        t->m_text[sizeof t->m_text - 1] = '\0';
        if (undo) undo->CloseList();
    }
    // Runs for an unchanged paragraph too, because the text was erased before the editor opened.
    t->Regen();
    t->DrawAllWindows(kDrawNormal);
    // The click that ended the editor is not a pick for the tool that resumes.
    while (!NewOption && SYS_MouseStillDown() && !CURVETOOL_Dry()) {
    }
}

bool RunOption(short option) {
    switch (option) {
    case 0:
        CreateText();
        return true;
    case 1:
        CurveText();
        return true;
    case 2:
        AngledText();
        return true;
    case 3:
        TextBoxUIO();
        return true;
    // Palette options 4 and 5 become tools 1 and 2 of SOUND_RunTool.
    case 4:
    case 5:
        // A recorded sound and a movie icon.
        SOUND_RunTool(short(option - 3));
        return true;
    case 6:
        // A picture file, chosen in the open dialog, at a click.
        if (PICT_ToolProc) PICT_ToolProc(2);
        return true;
    default:
        return false;
    }
}

// ---- Menus

kvoMenu* MenuOf(unsigned id) {
    return menuBar && menuBar->Menu() ? menuBar->Menu()->FindMenu(id) : nullptr;
}

void MakeFontMenuStr(short index, char* buf, size_t n) {
    FontTableData& e = gFontTable[index];
    // A TrueType name gets the marker in front unless it already contains it, so it is never
    // marked twice. Names longer than the buffer are cut.
    std::snprintf(buf, n, "%s%s", e.trueType && !std::strstr(e.name, "<O") ? "<O" : "", e.name);
}

void UpdateFontMenu(unsigned menuId) {
    kvoMenu* menu = MenuOf(menuId);
    if (!menu) return;
    // Items are taken from the end. A removal that fails breaks the loop, which would otherwise
    // never finish.
    while (menu->CountItems() > 0)
        if (!menu->RemoveItem(menu->CountItems())) break;
    long budget = 250;
    bool trueTypeOnly = false;
    {
        IniFile ini(FILE_BuildIniFile(kPrefsFolder, 0), false);
        budget = ini.GetINT32("Fonts", "NumFontItemsInMenu", 250);
        trueTypeOnly = ini.GetBool("Fonts", "OnlyShowTTFonts", false);
    }
    // The setting is held between 1 and 250, then lowered to the size of the font table. An empty
    // table gives 0 and both font loops are skipped.
    budget = std::clamp<long>(budget, 1, 250);
    budget = std::min<long>(budget, gFontTable.Qty());
    const std::string other = Text(3160);
    auto add = [&](const char* label, unsigned command, unsigned item) {
        menu->AddItem(
            new kvoMenuItem(label, menuId * 256 + command, 0, 0, menu_action, menuId, item));
    };
    // Two entries open the font dialog, one at the top and one at the bottom. Their command ids
    // must differ: in menu 144 they are 144 x 256 + 256 = 37120 and 37119, yet both hand on item
    // 255.
    add(other.c_str(), 256, kFontDialogItem);
    menu->AddSeparatorItem();
    long added = 0;
    char name[100];
    // Fonts in use are listed first, so that a small budget is spent on them. They are not subject
    // to the TrueType filter, which applies to the second loop alone.
    for (short i = 1; i < gFontTable.Qty() && budget > 0; ++i)
        if (gFontTable[i].used) {
            MakeFontMenuStr(i, name, sizeof name);
            add(name, unsigned(i), unsigned(i));
            --budget;
            ++added;
        }
    // The separator between used and other fonts counts against the budget as well, and is left
    // out when no used font was listed.
    if (added && budget > 0) {
        menu->AddSeparatorItem();
        --budget;
    }
    for (short i = 1; i < gFontTable.Qty() && budget > 0; ++i)
        if (!gFontTable[i].used && (!trueTypeOnly || gFontTable[i].trueType)) {
            MakeFontMenuStr(i, name, sizeof name);
            add(name, unsigned(i), unsigned(i));
            --budget;
            ++added;
        }
    menu->AddSeparatorItem();
    add(other.c_str(), kFontDialogItem, kFontDialogItem);
    if (!menuBar || !thelist) return;
    if (menuId == kTextFontMenu) {
        menuBar->EnableItem(kTextMenu, 1, added > 0);
        // The rebuilt items carry no check marks yet, so they are set again from the selection or
        // the current settings.
        TEXT_SetMenuFromSelects(1);
    } else if (menuId == kDimFontMenu) {
        menuBar->EnableItem(kDimensionMenu, kDimensionFontItem, added > 0);
        DIMEN_SetMenus();
    }
}

void SetTextSizeMenuItems() {
    const short metric = Metric() ? 1 : 0;
    // Without a menu bar PrevIsMetric stays as it was, so the labels are still written once the
    // bar exists.
    if (metric == PrevIsMetric || !menuBar) return;
    for (unsigned i = 0; i < 5; ++i)
        menuBar->SetString(kTextSizeMenu, short(kTextSizeFirstPreset + i),
                           metric ? kPresetTextMm[i] : kPresetTextInch[i]);
    PrevIsMetric = metric;
}

void SetMenu(TextData data, short apply, double baseScale) {
    if (!menuBar) return;
    menuBar->UnCheckAll(kTextFontMenu);
    menuBar->UnCheckAll(kTextStyleMenu);
    menuBar->UnCheckAll(kTextSizeMenu);
    const short fontItem = TEXT_FontTypeToMenuId(data.fontId);
    menuBar->CheckItem(kTextFontMenu, fontItem, 1);
    DLG_SelectFontUpdate(1, fontItem);
    // With apply set, the height of the Size item chosen last replaces the one in the data. The
    // callers here pass 0.
    if (apply) {
        float h = data.height;
        TEXT_MenuItemToSize(lastSizeItem, nullptr, &h);
        data.height = h;
    }
    short point = 0;
    // The menu speaks of sizes on paper, so the height is scaled first: 0.125 at a base scale of 2
    // is 0.25, which is 18 points, item 6, and in inches also preset item 15. Both are then
    // checked.
    const short preset = TEXT_GetSizeItem(float(baseScale * data.height), &point);
    if (point) {
        menuBar->CheckItem(kTextSizeMenu, point, 1);
        // When a point size matched, the item for other sizes stays unchecked even if no preset
        // matched.
        if (preset != kOtherSizeItem) menuBar->CheckItem(kTextSizeMenu, preset, 1);
    } else {
        menuBar->CheckItem(kTextSizeMenu, preset, 1);
    }
    DLG_SelectFontUpdate(2, point);
    // One style item is checked even when several bits are set: bold goes before italic and italic
    // before underline. The font dialog gets the bold and italic bits together.
    short style = 1;
    if (data.style & kTextBold)
        style = 2;
    else if (data.style & kTextItalic)
        style = 3;
    else if (data.style & kTextUnderline)
        style = 4;
    menuBar->CheckItem(kTextStyleMenu, style, 1);
    DLG_SelectFontUpdate(3, data.style & (kTextBold | kTextItalic));
}

void EnableSelectionItems(bool on) {
    // Callers must have tested menuBar.
    for (short i = 5; i <= 7; ++i)
        menuBar->EnableItem(kTextMenu, i, on ? 1 : 0);
}

// Check marks from the first selected text (which 1), else from the settings new texts take.
void SetMenuFromSelects(short which) {
    if (!menuBar) return;
    if (which == 1 && ENTSEL_GetFlagCount(0) > 0) {
        std::vector<TextClass*> texts = SelectedTexts(1);
        if (!texts.empty()) {
            SetMenu(texts.front()->Data(), 0, ENTU_GetBaseScale(texts.front(), nullptr));
            TEXT_SelUpdate();
            return;
        }
    }
    // The current settings are not tied to an entity, so they are shown unscaled.
    if (globals) SetMenu(globals->m_textData, 0, 1.0);
    EnableSelectionItems(false);
}

void UnitsChange() {
    // The labels change before the check marks, which depend on the unit through TEXT_GetSizeItem.
    SetTextSizeMenuItems();
    SetMenuFromSelects(1);
}

void CleanUp() {
    TEXT_CleanUpStrokeFont();
    // The palette is forgotten here, not deleted.
    text_popup = nullptr;
}

EntData* MakeText() {
    // Answers null instead of throwing when memory runs out.
    return new (std::nothrow) TextClass();
}

// Changes every selected text inside one undo command; the number changed.
template <class Change> long ChangeSelected(short label, Change change) {
    // The texts are gathered before anything changes, and an empty result returns before an undo
    // command is opened.
    std::vector<TextClass*> texts = SelectedTexts();
    if (texts.empty()) return 0;
    if (undo) undo->InitList(Text(label).c_str(), 1);
    for (TextClass* t : texts) {
        // The order is fixed: erase the old shape, record the old data, change, drop the outlines
        // made for the old data, then rebuild and draw.
        t->DrawAllWindows(kDrawErase);
        t->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        change(t);
        t->FreeContours();
        t->Regen();
        t->DrawAllWindows(kDrawNormal);
    }
    if (undo) undo->CloseList();
    return long(texts.size());
}

} // namespace

// ---- Size, style and font rules

short TEXT_MenuItemToSize(short item, short* pixels, float* height) {
    short px = 0;
    // The caller's height is also an input: it is the value the dialog for other sizes starts
    // from. Without one it starts from 0.25.
    float h = height ? *height : 0.25f;
    // These items name no size: the call succeeds and leaves both outputs as they were.
    if (item == 16 || item > kOtherSizeItem) return 1;
    if (item <= 9) {
        const short points = (item >= 1) ? kPointSizes[item - 1] : short(12);
        h = float(points) / 72.0f;
    } else if (item >= 11 && item <= 15) {
        const int k = item - 11;
        h = Metric() ? float(UNIT_ConvertFrom(kPresetMm[k], kMillimetres)) : float(kPresetInch[k]);
    } else if (item == kOtherSizeItem) {
        // The sign carries the unit through the dialog: positive is points, negative a plain
        // height. An answer of 36 gives 0.5, and -0.3 gives 0.3. Cancelling or 0 returns 0 with
        // the outputs unwritten.
        float value = -h;
        char symbol[32] = {};
        UNIT_GetSymbol(-1, 2, symbol, sizeof symbol, 1);
        if (!DLG_FontSize(&value, symbol, Text(1943).c_str())) return 0;
        if (value > 0)
            h = value / 72.0f;
        else if (value < 0)
            h = std::fabs(value);
        else
            return 0;
    }
    px = TEXT_GetPixelHeight(h);
    if (pixels) *pixels = px;
    if (height) *height = h;
    return 1;
}

short TEXT_GetSizeItem(float height, short* pointItem) {
    auto near = [](double a, double b, double tol) { return std::fabs(a - b) < tol; };
    if (pointItem) {
        *pointItem = 0;
        // Compared in points with a small tolerance, as the height went through a division by 72
        // in float.
        for (short i = 0; i < 9; ++i)
            if (near(double(kPointSizes[i]), double(height) * 72.0, 0.001)) {
                *pointItem = short(i + 1);
                break;
            }
    }
    if (Metric()) {
        // Point items and presets are matched separately, so one height can hit both. In metric
        // units 10 points is about 3.53 mm, within 0.1 of the 3.5 preset, giving item 11 beside
        // point item 3; 12 points is about 4.23 mm and gives item 17.
        const double mm = UNIT_ConvertTo(height, kMillimetres);
        for (short i = 0; i < 5; ++i)
            if (near(mm, kPresetMm[i], 0.1)) return short(11 + i);
    } else {
        for (short i = 0; i < 5; ++i)
            if (near(height, kPresetInch[i], 0.001)) return short(11 + i);
    }
    return kOtherSizeItem;
}

unsigned char TEXT_SetStyleBits(short item, unsigned char style) {
    // Item 1 clears all styles. Items 2 to 6 each flip one bit and keep the rest: item 3 flips the
    // value 2, so style 3 becomes 1 and, chosen again, 3.
    if (item == 1) return 0;
    if (item >= 2 && item <= 6) return static_cast<unsigned char>(style ^ (1u << (item - 2)));
    return style;
}

short TEXT_MenuIdToFontType(short item) {
    // Item 1 stands for the stroke font whatever the table holds; other items are table indexes,
    // so the caller must pass one that exists.
    if (item == 1) return kStrokeFontId;
    return gFontTable[item].fontId;
}

short TEXT_FontTypeToMenuId(short id) {
    if (id == kStrokeFontId) return 1;
    for (short i = 1; i < gFontTable.Qty(); ++i)
        if (gFontTable[i].fontId == id) return i;
    // A font the table does not hold is shown as item 1, the stroke font.
    return 1;
}

// ---- Entry points

void TEXT_BuildPalette() {
    TEXT_ReadStrokeFont(FILE_BuildAppFile(2, "plotter.txt").c_str());
    // The rows follow options 0 to 3 of RunOption; moving one here without the other would start
    // the wrong placing method.
    static const CurvePaletteItem kItems[] = {{300, 716, 717, "Horizontal"},
                                              {301, 718, 719, "Along Curve"},
                                              {302, 720, 721, "At Angle"},
                                              {323, 5213, 5214, "Box"}};
    text_popup = CURVETOOL_Palette(POPUP_SKINS, 7, kItems, 4);
    if (text_popup) {
        text_popup->SetName(Text(715));
        text_popup->SetKeyName("Text:");
    }
    if (globals) {
        globals->RestoreTextFontSettings();
        // A saved or platform default the table does not hold becomes the default outline font.
        bool known = false;
        for (short i = 1; i < gFontTable.Qty(); ++i)
            known = known || gFontTable[i].fontId == globals->m_textData.fontId;
        if (!known) globals->m_textData.fontId = TEXT_DefaultFont();
    }
    TEXT_UnitsChange();
}

void TEXT_uio() {
    CURVETOOL_FamilyLoop(text_popup, RunOption);
}

void TEXT_SelUpdate() {
    if (!menuBar) return;
    EnableSelectionItems(AnyTextSelected());
}

bool TEXT_PopUpHas(short menu, short item) {
    switch (menu) {
    case kTextMenu:
        return (item >= 5 && item <= 7) || (item >= 9 && item <= 11);
    case kTextFontMenu:
        return item >= 1 && item <= kFontDialogItem;
    case kTextStyleMenu:
        return item >= 1 && item <= 6;
    case kTextSizeMenu:
        return (item >= 1 && item <= 9) || (item >= 11 && item <= 15) || item == kOtherSizeItem;
    default:
        return false;
    }
}

void TEXT_PopUp(short menu, short item) {
    // Items that are not handled here stop before any undo command, menu update or redraw.
    if (!TEXT_PopUpHas(menu, item)) return;
    if (menu == kTextFontMenu && item == kFontDialogItem) {
        DLG_SelectFont(gSelect);
        return;
    }
    // With anything selected the command is the selection's, even when it holds no text.
    const bool selection = ENTSEL_GetFlagCount(0) > 0;
    // A selection without texts matches neither this branch nor the one for the settings, so the
    // command then changes no text and no setting.
    if (selection && !SelectedTexts(1).empty()) {
        if (menu == kTextMenu) {
            ChangeSelected(714, [&](TextClass* t) {
                if (item >= 9) {
                    // Items 9, 10 and 11 become justification 0, 1 and 2.
                    t->SetJust(static_cast<unsigned char>(item - 9));
                    return;
                }
                for (char* c = t->m_text; *c; ++c)
                    *c =
                        static_cast<char>(item == 5 ? std::tolower(static_cast<unsigned char>(*c))
                                                    : std::toupper(static_cast<unsigned char>(*c)));
            });
        } else if (menu == kTextFontMenu) {
            const short id = TEXT_MenuIdToFontType(item);
            const long changed = ChangeSelected(711, [&](TextClass* t) {
                t->SetTextType(id);
                const unsigned char sub = t->m_flags.subtype;
                // Box and curve texts keep their subtype, since it decides how they are laid out.
                // Of the others, stroke text goes to the plane, unturned outline text to the
                // screen, and turned outline text stays as it is.
                if (sub != TEXT_SUB_BOX && sub != TEXT_SUB_CURVE) {
                    if (t->IsStroke())
                        t->m_flags.SetSubType(TEXT_SUB_PLANE);
                    else if (t->m_angle == 0.0f)
                        t->m_flags.SetSubType(TEXT_SUB_SCREEN);
                }
            });
            // With automatic regeneration on, linked entities follow the new font. If that fails,
            // the font change just recorded is undone.
            if (changed && prefs && prefs->m_general && prefs->m_general->m_autoRegen &&
                !LINKUIO_RegenAll(0))
                UNDO_UndoCmd(1);
        } else if (menu == kTextStyleMenu) {
            ChangeSelected(712,
                           [&](TextClass* t) { t->SetStyle(TEXT_SetStyleBits(item, t->m_style)); });
        } else if (menu == kTextSizeMenu) {
            std::vector<TextClass*> texts = SelectedTexts();
            // The first text's height is what the dialog for other sizes starts from; the answer
            // is then given to all selected texts. The dialog comes before ChangeSelected, so
            // cancelling leaves no undo step.
            float h = texts.front()->GetHeight(nullptr, 0);
            if (TEXT_MenuItemToSize(item, nullptr, &h))
                ChangeSelected(713, [&](TextClass* t) { t->SetHeight(h, 0); });
        }
    } else if (!selection && globals) {
        if (menu == kTextStyleMenu) {
            globals->TextFontStyle(TEXT_SetStyleBits(item, globals->TextFontStyle()));
        } else if (menu == kTextSizeMenu) {
            float h = globals->TextFontHeight(1.0f);
            if (TEXT_MenuItemToSize(item, nullptr, &h)) {
                // Remembered after the size was accepted, so a cancelled dialog does not count as
                // the last choice.
                lastSizeItem = item;
                globals->TextFontHeight(h, 1.0f);
            }
        } else if (menu == kTextFontMenu) {
            globals->TextFontType(TEXT_MenuIdToFontType(item));
        }
    }
    TEXT_SetMenuFromSelects(1);
    if (menu == kTextFontMenu) {
        // The used marks must be current before the two font menus are rebuilt, because the
        // rebuild lists used fonts first.
        ENTU_UpdateUsedFonts();
        TEXT_UpdateFontMenu(kTextFontMenu);
        TEXT_UpdateFontMenu(kDimFontMenu);
    }
    if (curDrawView) curDrawView->Change(1);
}

void TEXT_Install() {
    // The modules below reach the functions of this file through the pointers set here, so they
    // must be in place before a drawing is read or a menu built.
    TEXT_InstallViewHooks();
    NATIVE_SetEntityMaker(ENT_TEXT, MakeText);
    TEXT_FontsFileProc = [] { return FILE_BuildAppFile(2, "fonts"); };
    TEXT_PlatformFontProc = SYS_GetTrueTypeFont;
    TEXT_MenuProc = TEXT_BuildPalette;
    TEXT_CleanUpProc = CleanUp;
    TEXT_UpdateFontMenuProc = UpdateFontMenu;
    TEXT_UnitsChangeProc = UnitsChange;
    TEXT_SetMenuFromSelectsProc = SetMenuFromSelects;
    TEXT_EditOnScreenProc = EditOnScreen;
}

PopUpClass* TEXT_Palette() {
    return text_popup;
}

short text_QBChangeAngle(char fields[][255], unsigned char const*, short n, short checkOnly) {
    if (!fields || n < 1) return 0;
    double angle = 0;
    // Reads a leading number and ignores what follows it: 45abc gives 45. A field that does not
    // begin with a number leaves gAngle unchanged.
    const int read = std::sscanf(fields[0], "%lf", &angle);
    if (read == 1) gAngle = angle;
    // A check stops before any text is touched, yet gAngle has already taken the value, which is
    // how the next angled text gets it.
    if (checkOnly) return short(read == 1 ? 1 : 0);
    EntData* e = QBAR_ModifyEnt(1);
    auto* t = e && e->m_flags.type == ENT_TEXT ? dynamic_cast<TextClass*>(e) : nullptr;
    if (!t || read != 1) return 0;
    t->DrawAllWindows(kDrawErase);
    if (undo) undo->InitList(Text(709).c_str(), 1);
    // Recorded before SetAngle, so that undoing brings the old angle back.
    t->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    t->SetAngle(float(gAngle));
    if (undo) undo->CloseList();
    t->FreeContours();
    t->Regen();
    t->DrawAllWindows(kDrawNormal);
    // The field is loaded again with the angle the text holds now, so what it shows and what was
    // applied agree.
    gAngle = t->m_angle;
    LoadAngleField();
    return 1;
}
