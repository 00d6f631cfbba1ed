/*
 * Shows the drawing's variables as an editable grid inside a palette window and carries edits back
 * to the variables, the dimensions and the sketches. The grid keeps no list of its own: rows are
 * filtered afresh from varList by the chosen sketch and filter code, so a row number means
 * something only while those three stay the same. An in-place edit works on the current cell and
 * ends in _ipeSetText, which renames a variable, commits an expression or adds a variable. The
 * hooks installed at the end let the rest of the program open the palette and refresh it. Any
 * change to the list or the filter has to be followed by UpdateRowQty, because hit testing,
 * scrolling and the new-variable row rely on the cached count.
 */
#include "interaction/dialogs/equationsdlg.h"

#include "display/views/docwindow.h"
#include "foundation/base/entedithooks.h"
#include "foundation/base/strutil.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/windowpalette.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/mbar.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/varequation.h"
#include "model/annotations/varrelations.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/modeless.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkuio.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/dsp.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_appflags.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_fonts.h"
#include "platform/system/sys_toolkit.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr short kEquationsItem = 21;
constexpr char kSection[] = "EquationsDlg";
// The name and expression texts a variable holds, without the terminator.
constexpr size_t kNameMax = 254;

// Holds the single palette behind its menu item. Get may return null, so code that can run without
// a palette tests Palette() first.
kvoWindowPalette<kvoEquationDlgC> gWindowPalette(kEquationsItem, kSection);

kvoEquationDlgC* Palette() {
    return gWindowPalette.Get();
}

void CheckItem(short on) {
    gWindowPalette.CheckItem(on);
}

void Command(short how) {
    gWindowPalette.Command(how);
}

void OnScreen(short force) {
    gWindowPalette.OnScreen(force);
}

// The row of the first selected entity whose name is a row is highlighted.
void ShowSelection() {
    kvoGridControl* grid = Palette() ? Palette()->Grid() : nullptr;
    if (!grid || !thelist) return;
    // Entities are tried in list order and the first selected one whose name is a shown row wins.
    // NameToIndex sets the highlight itself, so the early return leaves it in place, and only a
    // search without a match reaches ClearHilite.
    for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
        EntData* d = e->Data();
        if (!d || d->m_flags.deleted || !d->m_flags.selected) continue;
        char name[256] = {};
        const char* n = d->GetName(name, sizeof name);
        if (n && n[0] && grid->NameToIndex(n, 1) >= 0) return;
    }
    grid->ClearHilite();
}

// Mode 2 means that only the selection changed, so the highlight moves and the lists stay as they
// are. Any other mode reloads the sketch list through Update(1), which keeps the highlight.
void Refresh(short mode) {
    if (!Palette()) return;
    if (mode == 2)
        ShowSelection();
    else
        Palette()->Update(1);
}

bool FilterOf(unsigned& code) {
    return Palette() && Palette()->CurrentFilter(code);
}

// Cuts the text to 254 characters whatever the size of the target, and turns a null source into an
// empty string. With a 256-byte target a 300-character text ends as 254 characters and the
// terminator.
void CopyText(char* to, size_t size, const char* from) {
    std::snprintf(to, size, "%.*s", int(kNameMax), from ? from : "");
}

} // namespace

// ---- The grid

kvoGridControl::kvoGridControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect)
    : kvoOwnerDrawControl(dialog, id, flags, "", rect) {
    *GUIFlags() |= kvoODVBarIfNeeded | kvoODHBarIfNeeded;
    SetInPlaceEditDelay(1);
    kvoRect client;
    if (GetClientBounds(client)) {
        // The column edges are offsets from the client's left edge before scrolling. Painting
        // subtracts the horizontal scroll from them, while the mouse handler adds it to the
        // pointer position.
        m_nameLeft = client.left;
        m_valueLeft = short(client.left + 60);
        m_exprLeft = short(client.left + 120);
    }
}

kvoGridControl::~kvoGridControl() = default;

// The one place that decides which variables are rows and in what order, so painting, hit testing
// and editing agree. The pointers are borrowed from varList and must not be used after a deletion.
// Without a palette, a list or a filter code the grid is simply empty. A null sketch is passed on
// to the display test as it is.
std::vector<VarEquation*> kvoGridControl::ShownRows() const {
    std::vector<VarEquation*> rows;
    unsigned filter = 0;
    if (!Palette() || !varList || !FilterOf(filter)) return rows;
    EntData* sketch = Palette()->ChosenSketch();
    for (long i = 0; i < varList->Qty(); ++i) {
        auto* v = static_cast<VarEquation*>(varList->Data(i));
        if (_VarIsDisplayed(v, sketch, filter, 1)) rows.push_back(v);
    }
    return rows;
}

// Every call filters the whole list again, so a loop over many rows should take ShownRows once
// instead.
VarEquation* kvoGridControl::RowToEquation(short row) const {
    if (row < 0) return nullptr;
    const std::vector<VarEquation*> rows = ShownRows();
    return size_t(row) < rows.size() ? rows[size_t(row)] : nullptr;
}

// The count leaves out the new-variable row, whose row number is therefore m_rowCount: with 4
// variables the rows are 0 to 3 and row 4 takes a new name.
short kvoGridControl::UpdateRowQty() {
    m_rowCount = short(ShownRows().size());
    UpdateScrollBars(1);
    return m_rowCount;
}

void kvoGridControl::SetHilite(short row) {
    // A row at or past the count is ignored and leaves the old highlight standing, so a click on
    // the new-variable row does not move it.
    if (row == m_hilite || row >= m_rowCount) return;
    m_hilite = row;
    InvalidateRect(1);
}

void kvoGridControl::ClearHilite() {
    if (m_hilite == -1) return;
    m_hilite = -1;
    InvalidateRect(1);
}

short kvoGridControl::NameToIndex(const char* name, short highlight) {
    if (!name) return -1;
    const std::vector<VarEquation*> rows = ShownRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (STR_ICompare(rows[i]->name, name, -1)) {
            if (highlight) SetHilite(short(i));
            return short(i);
        }
    return -1;
}

short kvoGridControl::HiliteDimension(short row) {
    VarEquation* v = RowToEquation(row);
    if (!thelist || !v || !gSelect) return 0;
    for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
        EntData* d = e->Data();
        // Only dimensions can stand for a variable in the drawing. The search stops at the first
        // one of that name, so a single entity gets selected.
        if (!d || d->m_flags.type != ENT_DIMEN || !d->CheckFlags()) continue;
        char name[256] = {};
        const char* n = d->GetName(name, sizeof name);
        if (!n || !STR_ICompare(n, v->name, -1)) continue;
        gSelect->SelectOne(d, 1, 1, 1);
        return 1;
    }
    return 0;
}

// The cell becomes current even when it can't be edited. The value column, rows past the
// new-variable row and locked variables stop before the edit starts. The new-variable row has no
// equation, so the lock test lets it through.
void kvoGridControl::_SetCurRowCol(short row, short column) {
    if (row != m_curRow) InvalidateRect(1);
    // The current cell has to be set before BeginInPlaceEdit, since the _ipe methods take the
    // edit's bounds and text from it.
    m_curRow = row;
    m_curCol = column;
    if (column == 1 || row < 0 || row > m_rowCount) return;
    if (VarEquation* v = RowToEquation(row); v && v->locked) return;
    BeginInPlaceEdit(1);
}

short kvoGridControl::_QryCanvasInfo(kvoODCanvasInfo& info) {
    info.m_width = 280;
    // One row more than the variables, for the new-variable row: 4 variables give 20 * 5 = 100.
    info.m_height = short(kRowHeight * (m_rowCount + 1));
    info.m_vStep = kRowHeight;
    info.m_hStep = 28;
    return 1;
}

short kvoGridControl::_OnPaint(kvoDialog*, kvoEventOwnerDraw& event) {
    // The background colour is global drawing state, so it is saved here and put back at the end.
    // A return added in between would leave the grid's colour to whatever is drawn next.
    const RGB8 previous = G2D_SetGlobalBGColor(GetBGrnd());
    kvoRect client;
    GetClientBounds(client);
    if (event.m_erase) {
        G2D_setRGBcolor(GetBGrnd());
        G2D_rect(2, client.left, client.top, short(client.right + 1), short(client.bottom + 1), 1);
    }
    SYS_SetFont(gPromptFont, 10, 128);
    RGB8 shade;
    G2D_GetShadeColor(3, &shade);
    const short dx = GetHScroll();
    const std::vector<VarEquation*> rows = ShownRows();
    const short lefts[3] = {short(m_nameLeft - dx), short(m_valueLeft - dx),
                            short(m_exprLeft - dx)};
    short bottom = short(client.top - GetVScroll());
    for (size_t r = 0; r < rows.size(); ++r) {
        const short top = short(client.top - GetVScroll() + kRowHeight * short(r));
        bottom = short(top + kRowHeight);
        // Rows scrolled off above are skipped. With the client top at 0 and a scroll of 30, row 0
        // spans -30 to -10 and is left out, while row 1 spans -10 to 10 and is drawn.
        if (bottom < 0) continue;
        const VarEquation* v = rows[r];
        const RGB8 fill = short(r) == m_hilite ? RGB8(255, 255, 125) : GetBGrnd();
        // Each fill reaches the right edge of the client, so the three overlap. They all come
        // before the texts, because a later fill would wipe out text already written to its right.
        for (short left : lefts) {
            G2D_setRGBcolor(fill);
            G2D_rect(2, left, short(top + 1), short(client.right + 1), bottom, 1);
        }
        const short baseline = short(bottom - 5);
        G2D_setRGBcolor(shade);
        G2D_writes(short(lefts[0] + 6), baseline, v->name);
        G2D_writer(short(lefts[1] + 6), baseline, VAR_ShownValue(v), 7, 2);
        // State 0 writes the expression in colour 2; any other state, such as the 2 given to a
        // variable added here, uses the same shade as the name.
        if (v->state != 0)
            G2D_setRGBcolor(shade);
        else
            G2D_setcolor(2);
        G2D_writes(short(lefts[2] + 6), baseline, v->expression);
        DSP_DrawHLine3D(client.left, bottom, client.right, 1);
    }
    // The new-variable row and the column edges.
    const short last = short(client.top - GetVScroll() + kRowHeight * short(rows.size() + 1));
    G2D_setRGBcolor(shade);
    G2D_line2d(client.left, last, client.right, last);
    DSP_DrawHLine3D(client.left, last, client.right, 1);
    for (short x : {short(m_valueLeft - dx), short(m_exprLeft - dx), client.right})
        DSP_DrawVLine3D(x, client.top, last, 1);
    G2D_SetGlobalBGColor(previous);
    event.SetHandled();
    return 1;
}

short kvoGridControl::_OnMouseMove(kvoDialog*, kvoEvent& event) {
    kvoPoint p = event.m_pos;
    kvoRect client;
    if ((event.m_metaFlags & kvoEvtSetCursor) && ScreenToClient(p) && GetClientBounds(client) &&
        p.x >= client.left && p.x <= client.right && p.y >= client.top && p.y <= client.bottom)
        SYS_SetCursor(0);
    event.SetHandled();
    return 1;
}

short kvoGridControl::_OnMouseBtn(kvoDialog*, kvoEvent& event) {
    const unsigned m = event.m_metaFlags;
    // An open edit is committed before anything else. It belongs to the current cell, which the
    // click is about to move, and it may add a row that the recount below must see.
    if (m & (kvoEvtLeftDown | kvoEvtRightDown)) EndInPlaceEdit(1);
    if (!(m & kvoEvtLeftDown)) return 0;
    // Another drawing may have become current since the rows were counted.
    UpdateRowQty();
    kvoPoint p = event.m_pos;
    kvoRect client;
    if (!ScreenToClient(p) || !GetClientBounds(client) || p.y < client.top || p.y > client.bottom)
        return 0;
    // Turns the pointer into a canvas row: 45 below the client top with a scroll of 20 gives 65 /
    // 20, which is row 3. The result can lie past the last row, so the methods called below check
    // it themselves.
    const short row = short((p.y - client.top + GetVScroll()) / kRowHeight);
    const short x = short(p.x + GetHScroll());
    // The comparisons are strict, so a click exactly on a column edge belongs to no cell and is
    // returned as not handled.
    if (x > m_nameLeft && x < m_valueLeft) {
        _SetCurRowCol(row, 0);
        ClearHilite();
    } else if (x > m_valueLeft && x < m_exprLeft) {
        // The value column is never edited. A click there selects the matching dimension in the
        // drawing and highlights the row, while a click in either of the other columns drops the
        // highlight.
        _SetCurRowCol(row, 1);
        HiliteDimension(row);
        SetHilite(row);
    } else if (x > m_exprLeft && x < client.right + GetHScroll()) {
        _SetCurRowCol(row, 2);
        ClearHilite();
    } else {
        return 0;
    }
    event.SetHandled();
    return 1;
}

short kvoGridControl::_OnKeyDown(kvoDialog*, kvoEvent& event) {
    if (!Palette() || !varList) return 0;
    if (event.m_key == 8) {
        // Acts on the highlighted row and not on the current cell. With no highlight the row is
        // -1, which yields no equation, and the key is still marked handled.
        if (VarEquation* v = RowToEquation(m_hilite)) {
            // Its relations stay: a variable of that name made again takes them up.
            varList->Delete(v);
            delete v;
            // The recount must come before the highlight is adjusted. If the last of 3 rows is
            // deleted, the count falls to 2 and the highlight moves from 2 to 1; when no row is
            // left it is cleared.
            UpdateRowQty();
            if (m_rowCount == 0)
                m_hilite = -1;
            else if (m_hilite >= m_rowCount)
                m_hilite = short(m_rowCount - 1);
            WINDOW_SetFileChanged(1);
            InvalidateRect(1);
        }
        event.SetHandled();
        return 1;
    }
    if (event.m_key == 7 || event.m_key == 5) {
        EndInPlaceEdit(1);
        InvalidateRect(1);
        event.SetHandled();
        return 1;
    }
    return 0;
}

// Returns 0 where no edit may open: in the value column, without a current cell, or past the
// new-variable row. The rectangle is inset to keep clear of the grid lines. Name cell of row 2,
// unscrolled in a client starting at 0, 0: left 5, top 43, right 58, bottom 57.
short kvoGridControl::_ipeGetBounds(kvoRect& rect) {
    if (m_curCol == 1 || m_curCol < 0 || m_curRow < 0 || m_curRow > m_rowCount) return 0;
    kvoRect client;
    if (!GetClientBounds(client)) return 0;
    const short left = short((m_curCol == 0 ? m_nameLeft : m_exprLeft) + 3);
    const short right = m_curCol == 0 ? m_valueLeft : client.right;
    const short top = short(client.top + kRowHeight * m_curRow);
    rect = kvoRect(short(left + 2 - GetHScroll()), short(top + 3 - GetVScroll()),
                   short(right - 2 - GetHScroll()), short(top + kRowHeight - 3 - GetVScroll()));
    return 1;
}

short kvoGridControl::_ipeGetMaxText() {
    return m_curCol == 1 ? 8 : 255;
}

// The buffer is emptied first, so the new-variable row, which has no equation, starts its edit
// blank.
char* kvoGridControl::_ipeGetText(char* buffer, short size) {
    if (!buffer || size <= 0) return buffer;
    buffer[0] = '\0';
    VarEquation* v = RowToEquation(m_curRow);
    if (v && m_curCol == 0) std::snprintf(buffer, size_t(size), "%s", v->name);
    if (v && m_curCol == 2) std::snprintf(buffer, size_t(size), "%s", v->expression);
    return buffer;
}

// Searches the whole list and not just the shown rows, because a name hidden by the filter is
// still in use. The variable being renamed is passed as the exception, which lets a name change
// only in case.
bool kvoGridControl::NameTaken(const char* name, const VarEquation* except) const {
    for (long i = 0; varList && i < varList->Qty(); ++i) {
        auto* v = static_cast<VarEquation*>(varList->Data(i));
        if (v && v != except && STR_ICompare(v->name, name, -1)) return true;
    }
    return false;
}

void kvoGridControl::Rename(VarEquation* v, const char* text) {
    // An empty or a taken name would make two rows, and their relations, one.
    if (!text[0] || NameTaken(text, v)) {
        SYS_Beep(7);
        return;
    }
    // This test is exact, case included, so entering the same text changes nothing, while a new
    // spelling such as "width" to "Width" goes on.
    if (std::strcmp(v->name, text) == 0) return;
    // The dimension that carries the variable's name is renamed along with it. The search and the
    // relation store both need the old name, so v->name may be overwritten only after them.
    for (EntListElement* e = thelist ? thelist->GetFirst() : nullptr; e; e = e->Next()) {
        EntData* d = e->Data();
        if (!d || d->m_flags.type != ENT_DIMEN || d->m_flags.deleted) continue;
        char name[256] = {};
        const char* n = d->GetName(name, sizeof name);
        if (n && STR_ICompare(n, v->name, -1)) {
            d->SetName(text);
            break;
        }
    }
    VAR_Relations().Rename(v->name, text);
    CopyText(v->name, sizeof v->name, text);
    WINDOW_SetFileChanged(1);
    FEAT_SetFromSelections(0);
    DLG_EntEditUpdate(0);
}

void kvoGridControl::CommitExpression(VarEquation* v, const char* text) {
    Show(0);
    CopyText(v->expression, sizeof v->expression, text);
    // Simplifying works on a copy, so the expression keeps the text as the user typed it. If "2*3"
    // is reduced to 6, the 6 goes to VAR_StoreTypedValue and the cell still shows "2*3".
    char work[kVarTextSize];
    std::snprintf(work, sizeof work, "%s", v->expression);
    const bool tracked = VAR_IsTrackedType(v->type);
    // Tracked types have the simplifying bracketed by a start and a stop call. Nothing between the
    // two may return early, and the bracket is closed before UpdateAllEquations goes to the
    // relation store.
    if (tracked) VAR_StartCheckVariables(v->name);
    DCM_Simplify(work);
    if (tracked) VAR_StopCheckVariables();
    double typed = 0;
    // Only text that comes down to a number sets a value and is carried on to other equations.
    // Show(1) is outside this test so that the grid reappears in either case.
    if (VAR_ReadNumber(work, &typed)) {
        VAR_StoreTypedValue(v, typed);
        if (tracked) UpdateAllEquations(v->name);
        WINDOW_SetFileChanged(1);
    }
    Show(1);
}

void kvoGridControl::AddVariable(const char* text) {
    if (!text[0] || NameTaken(text, nullptr)) {
        SYS_Beep(7);
        return;
    }
    // The list takes over the object only if Add succeeds; otherwise it is freed here. A new
    // variable starts as "0" with the value 0, and with a sketch chosen it is tied to that sketch
    // by entity id, held in dimensionId.
    auto* v = new VarEquation(5);
    CopyText(v->name, sizeof v->name, text);
    std::snprintf(v->expression, sizeof v->expression, "0");
    v->state = 2;
    v->value = 0.0;
    if (EntData* sketch = Palette()->ChosenSketch()) v->dimensionId = sketch->m_flags.entityId;
    if (!varList->Add(v)) {
        delete v;
        return;
    }
    UpdateRowQty();
    WINDOW_SetFileChanged(1);
}

short kvoGridControl::_ipeSetText(char* text) {
    if (!Palette()) return 0;
    // The list is made on demand, because the first variable of a drawing may be typed in here.
    // AddVariable relies on this and uses varList without a test.
    if (!varList) varList = new kvoList();
    const char* t = text ? text : "";
    VarEquation* v = RowToEquation(m_curRow);
    if (v && m_curCol == 0)
        Rename(v, t);
    else if (v && m_curCol == 2)
        CommitExpression(v, t);
    else if (!v && m_curRow == m_rowCount && m_curCol == 0)
        AddVariable(t);
    else {
        SYS_Beep(7);
        return 0;
    }
    InvalidateRect(1);
    return 1;
}

// Works on the shown rows only. Loops are looked for first and gathered into one message, and a
// single loop is enough to stop the update, so values are carried on only when none was found
// among the tracked rows.
void kvoGridControl::UpdateAllEquations(const char* name) {
    if (!name) return;
    const std::vector<VarEquation*> rows = ShownRows();
    VarRelationStore& store = VAR_Relations();
    VarLoopFinder finder(store);
    std::string report;
    for (VarEquation* v : rows) {
        if (!VAR_IsTrackedType(v->type)) continue;
        std::string loop;
        if (!finder.Find(v->name, {}, loop)) continue;
        report += std::string("\r") + v->name + " = " + v->expression + "\r" +
                  SS_Text(kStr5395_Loop) + " = ( " + loop + " )\r";
    }
    if (!report.empty()) {
        DLG_MessageBox(report.c_str(), SS_Text(kStr5394_VariableLoops).c_str(), 1);
        return;
    }
    VAR_UpdateRelatedEquations(store, name, rows);
}

// ---- The palette

kvoEquationDlgC::kvoEquationDlgC(unsigned parent, unsigned flags)
    : kvoDialog(kvoIdDialog, SS_Text(kStr5064_Equations).c_str(), kvoRect(0, 0, 290, 325),
                flags | 8, 0, kSection) {
    (void)parent; // a palette of the application, of no window
    m_minWidth = 290;
    m_minHeight = 162;
    const short w = 290, h = 325;
    m_sketches = new kvoDropDownControl(this, kSketches, 0x10000000u,
                                        kvoRect(5, 5, short(w / 2 - 22), short(h - 5)));
    AddControl(m_sketches);
    AddControl(new kvoTextControl(this, 103, 4, SS_Text(kStr5065_Show).c_str(),
                                  kvoRect(short(w / 2 - 16), 8, short(w / 2 + 19), 21)));
    m_filters = new kvoDropDownControl(this, kFilters, 0x10000004u,
                                       kvoRect(short(w / 2 + 22), 5, short(w - 5), short(h - 5)));
    AddControl(m_filters);
    AddControl(
        new kvoTextControl(this, 104, 0, SS_Text(kStr5066_Name).c_str(), kvoRect(5, 30, 65, 43)));
    AddControl(new kvoTextControl(this, 105, 0, SS_Text(kStr5067_Value).c_str(),
                                  kvoRect(67, 30, 127, 43)));
    AddControl(new kvoTextControl(this, 106, 0, SS_Text(kStr5068_Expression).c_str(),
                                  kvoRect(129, 30, short(w - 5), 43)));
    // These rectangles are repeated in HandleResize, so a change to the layout has to be made in
    // both places.
    m_grid = new kvoGridControl(this, kGrid, 0, kvoRect(5, 44, short(w - 5), short(h - 30)));
    RGB8 shade;
    m_grid->SetBGrnd(*G2D_GetShadeColor(8, &shade));
    AddControl(m_grid);
    AddControl(new kvoPushBtnControl(
        this, kApply, 0, SS_Text(kStr2159_Apply).c_str(),
        kvoRect(short(5 + w / 3), short(h - 25), short(w - 5 - w / 3), short(h - 5))));
    RestorePosition(0x10000000, 0);
    // The filter choices don't depend on the drawing and are loaded once here. The sketch list is
    // filled by Update when the palette comes up.
    LoadDDFilter();
}

kvoEquationDlgC::~kvoEquationDlgC() {
    SavePosition();
    CheckItem(0);
}

bool kvoEquationDlgC::CurrentFilter(unsigned& code) const {
    unsigned index = 0;
    return m_filters && m_filters->GetCurItemUserData(code, index);
}

// Entry 0 stands for all sketches and sketch i becomes entry i + 1. A sketch without a name still
// gets an entry, since skipping one would shift every position after it.
void kvoEquationDlgC::LoadDDName() {
    m_sketches->Reset();
    m_sketches->AddItem(SS_Text(kStr4988_AllSketches).c_str(), 0);
    kvoList sketches;
    DCM_GetAllSketches(&sketches);
    for (long i = 0; i < sketches.Qty(); ++i) {
        auto* s = static_cast<EntData*>(sketches.Data(i));
        char name[256] = {};
        const char* n = s ? s->GetName(name, sizeof name) : nullptr;
        m_sketches->AddItem(n ? n : "", unsigned(i + 1));
    }
    m_sketches->SetCurItem(0u);
}

void kvoEquationDlgC::LoadDDFilter() {
    m_filters->Reset();
    for (unsigned code = 0; code < 5; ++code)
        m_filters->AddItem(SS_Text(kStr4989_AllVariables + code).c_str(), code);
    unsigned index = 0;
    m_filters->SetCurItemByUserData(0, index);
}

EntData* kvoEquationDlgC::ChosenSketch() const {
    if (!m_sketchId) return nullptr;
    // Looked up each time: the drawing that held it may have gone.
    kvoList sketches;
    DCM_GetAllSketches(&sketches);
    for (long i = 0; i < sketches.Qty(); ++i)
        if (auto* s = static_cast<EntData*>(sketches.Data(i));
            s && s->m_flags.entityId == m_sketchId)
            return s;
    return nullptr;
}

// Serves both drop-downs. The sketch is kept as an entity id and not as a pointer; 0 means all
// sketches. Entry 3, for example, is sketch 2 in the list.
void kvoEquationDlgC::HandleDDNameChange(short clearHighlight) {
    m_sketchId = 0;
    if (clearHighlight) m_grid->ClearHilite();
    // The list keeps no user values: entry i > 0 is sketch i - 1 of the drawing's sketches.
    unsigned index = 0;
    if (m_sketches->GetCurItem(&index, nullptr, 0) && index > 0 && index < 0x8000u) {
        kvoList sketches;
        DCM_GetAllSketches(&sketches);
        if (long(index) - 1 < sketches.Qty())
            if (auto* s = static_cast<EntData*>(sketches.Data(long(index) - 1)))
                m_sketchId = s->m_flags.entityId;
    }
    m_grid->UpdateRowQty();
    m_grid->InvalidateRect(1);
}

void kvoEquationDlgC::Update(unsigned mode) {
    EntData* current = DCM_GetSketchEntity();
    kvoList sketches;
    DCM_GetAllSketches(&sketches);
    unsigned position = 0;
    // The position is 1-based to match the list's entries, so with no current sketch it stays 0
    // and selects all sketches.
    for (long i = 0; current && i < sketches.Qty(); ++i)
        if (sketches.Data(i) == current) position = unsigned(i + 1);
    LoadDDName();
    m_sketches->SetCurItem(position);
    // The chosen id and the row count have to follow the refilled list. Only mode 1 keeps the
    // highlight.
    HandleDDNameChange(mode != 1 ? 1 : 0);
}

void kvoEquationDlgC::HandleResize(unsigned short w, unsigned short h) {
    struct Placed {
        unsigned id;
        kvoRect r;
    };
    const Placed placed[] = {
        {kSketches, kvoRect(5, 5, short(w / 2 - 22), short(h - 5))},
        {103, kvoRect(short(w / 2 - 16), 8, short(w / 2 + 19), 21)},
        {kFilters, kvoRect(short(w / 2 + 22), 5, short(w - 5), short(h - 5))},
        {104, kvoRect(5, 30, 65, 43)},
        {105, kvoRect(67, 30, 127, 43)},
        {106, kvoRect(129, 30, short(w - 5), 43)},
        {kGrid, kvoRect(5, 44, short(w - 5), short(h - 30))},
        {kApply, kvoRect(short(5 + w / 3), short(h - 25), short(w - 5 - w / 3), short(h - 5))},
    };
    bool headings = true;
    for (const Placed& p : placed) {
        if (p.id >= 104 && p.id <= 106) {
            // A heading with no room, and those after it, stay where they were.
            headings = headings && p.r.right >= p.r.left && p.r.bottom >= p.r.top;
            if (!headings) continue;
            ShowControl(p.id, 1);
        }
        SetControlBounds(p.id, p.r);
    }
}

void kvoEquationDlgC::Apply() {
    // Ends an open edit with its text kept, so what the user has just typed is part of what the
    // sketches receive.
    m_grid->EndInPlaceEdit(1);
    if (EntData* sketch = ChosenSketch())
        UpdateSketch(sketch, 0);
    else
        DCM_UpdateAllSketches(nullptr);
    // The sketches are only marked due; with "AutoRegen" they and their dependants follow now.
    if (prefs && prefs->m_general && prefs->m_general->m_autoRegen) {
        LINKUIO_RegenAll(0);
        if (globals && globals->m_curWindow >= 0)
            SYS_2DWinClip(globals->m_curWindow, -1, -1, -1, -1);
        if (curDrawView) curDrawView->Repaint(RenderOptions.renderMode, 1, 1, nullptr);
    }
    m_grid->InvalidateRect(1);
}

short kvoEquationDlgC::DispatchEvent(unsigned id, kvoEvent& event) {
    const unsigned reason = event.m_reason;
    if (id == kApply && reason == kEvPushClick) {
        Apply();
        event.SetHandled();
        return 1;
    }
    if (id == kvoIdDialog) {
        // Returns 0 without calling the base class, so the dialog's own handling of this key does
        // not run here.
        if (reason == 3 && event.m_key == 9) {
            // Tab ends the edit, keeping the text.
            m_grid->EndInPlaceEdit(1);
            SYS_Beep(7);
            return 0;
        }
        if (reason == 257 || reason == 258) {
            // Reason 257 refills the lists and ticks the menu item, and 258 removes the tick. The
            // lists are thus read again each time 257 arrives.
            if (reason == 257) Update(0);
            CheckItem(reason == 257 ? 1 : 0);
            event.SetHandled();
            return 1;
        }
        if (reason == 262) {
            auto& e = static_cast<kvoEventDlg&>(event);
            HandleResize(static_cast<unsigned short>(e.m_width),
                         static_cast<unsigned short>(e.m_height));
            event.SetHandled();
            return 1;
        }
    }
    if ((id == kSketches || id == kFilters) && reason == kEvSelChange) {
        HandleDDNameChange(1);
        event.SetHandled();
        return 1;
    }
    return kvoDialog::DispatchEvent(id, event);
}

kvoEquationDlgC* DLG_EquationPalette() {
    return Palette();
}

// Until this has run the hooks don't lead to this palette.
void DLG_InstallEquations() {
    DLG_PaletteHooks& h = DLG_Equation_Hooks();
    h.command = &Command;
    h.onScreen = &OnScreen;
    h.update = &Refresh;
}
