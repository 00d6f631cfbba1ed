#pragma once
// The equations palette (Window > Equations): the current drawing's variables in a grid of name,
// value and expression, narrowed to one sketch and one kind of variable, with an empty row that
// makes a user variable. Expressions may name other variables: their values follow a change, and
// loops among them are reported. Apply pushes the variables into the sketches.

#include "interaction/ui/OwnerDrawCC.h"
#include "interaction/ui/dialogc.h"

#include <cstdint>
#include <vector>

class EntData;
class VarEquation;
class kvoDropDownControl;

class kvoGridControl : public kvoOwnerDrawControl {
public:
    static constexpr short kRowHeight = 20;
    kvoGridControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
    ~kvoGridControl() override;

    // The row-th variable the grid shows; null past the last.
    VarEquation* RowToEquation(short row) const;
    // Counts the shown variables and updates the scroll bars.
    short UpdateRowQty();
    short RowCount() const { return m_rowCount; }
    short Hilite() const { return m_hilite; }
    short CurRow() const { return m_curRow; }
    short CurColumn() const { return m_curCol; }
    // Highlights a row below the row count; -1 clears.
    void SetHilite(short row);
    void ClearHilite();
    // Selects the dimension of the row's name in the drawing; 1 when one was selected.
    short HiliteDimension(short row);
    // The row of a name (compared ignoring case), -1 when none; highlighted when asked.
    short NameToIndex(const char* name, short highlight);
    // Makes a cell current and starts editing it when it can be edited.
    void _SetCurRowCol(short row, short column);
    // Reports the loops among the shown user variables, or carries the change of name on.
    void UpdateAllEquations(const char* name);
    // The left edges of the value and expression columns (the name column starts at the left).
    short ValueLeft() const { return m_valueLeft; }
    short ExpressionLeft() const { return m_exprLeft; }

protected:
    short _OnPaint(kvoDialog*, kvoEventOwnerDraw& event) override;
    short _OnMouseMove(kvoDialog*, kvoEvent& event) override;
    short _OnMouseBtn(kvoDialog*, kvoEvent& event) override;
    short _OnKeyDown(kvoDialog*, kvoEvent& event) override;
    short _ipeGetBounds(kvoRect& rect) override;
    short _ipeGetMaxText() override;
    char* _ipeGetText(char* buffer, short size) override;
    short _ipeSetText(char* text) override;
    short _QryCanvasInfo(kvoODCanvasInfo& info) override;

private:
    std::vector<VarEquation*> ShownRows() const;
    void Rename(VarEquation* v, const char* text);
    void CommitExpression(VarEquation* v, const char* text);
    void AddVariable(const char* text);
    bool NameTaken(const char* name, const VarEquation* except) const;

    short m_curRow = -1, m_curCol = -1, m_hilite = -1, m_rowCount = 0;
    short m_nameLeft = 0, m_valueLeft = 60, m_exprLeft = 120;
};

class kvoEquationDlgC : public kvoDialog {
public:
    enum : unsigned {
        kApply = 97,
        kSketches = 101,
        kFilters = 102,
        kGrid = 107,
    };
    kvoEquationDlgC(unsigned parent, unsigned flags);
    ~kvoEquationDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // Refills the sketch list and selects the solver's current sketch.
    void Update(unsigned mode);
    void LoadDDName();
    void LoadDDFilter();
    // Takes the chosen sketch from the sketch list and recounts the rows.
    void HandleDDNameChange(short clearHighlight);
    void HandleResize(unsigned short w, unsigned short h);
    // Pushes the variables into the chosen sketch, or into every sketch.
    void Apply();

    kvoGridControl* Grid() const { return m_grid; }
    // The sketch chosen in the sketch list; null for none (or when it is no longer there).
    EntData* ChosenSketch() const;
    // The filter list's current code; false when it has none.
    bool CurrentFilter(unsigned& code) const;

private:
    kvoDropDownControl* m_sketches = nullptr;
    kvoDropDownControl* m_filters = nullptr;
    kvoGridControl* m_grid = nullptr;
    int32_t m_sketchId = 0;
};

// The palette once made; null before and after it is destroyed.
kvoEquationDlgC* DLG_EquationPalette();
// Installs the palette behind Window > Equations.
void DLG_InstallEquations();
