/*
 * Declares the cells and the dialog that lays them out, paints them and tracks the mouse over
 * them. The dialog calls Paint through the base class, so a new kind of cell needs only its own
 * Paint and can use StateIndex to find its look. Cells are created by the caller and registered
 * with AddItem, and their order of registration decides their place. State setters on a cell only
 * change bits; the dialog's SetSelCmdId also asks for a repaint.
 */
#pragma once
// Grid pop-ups: a small modal window of command cells in rows and columns (text or picture
// cells) that tracks the mouse and closes on the release, leaving the cell under it selected.

#include "interaction/ui/dialogc.h"
#include "model/entities/pen.h"

#include <vector>

class kvoPopupItem {
public:
    kvoPopupItem(unsigned cmdId, short cursorId, const char* help);
    virtual ~kvoPopupItem() = default;
    // state: bit 0 set: the cell's own state; else bits 1 (active) and 2 (selected) as given.
    virtual void Paint(const kvoRect& r, unsigned hiliteCmdId, unsigned state) {
        (void)r;
        (void)hiliteCmdId;
        (void)state;
    }

    unsigned GetCmdId() const { return m_cmdId; }
    short GetCursorId() const { return m_cursorId; }
    short SetCursorId(short id) {
        const short old = m_cursorId;
        m_cursorId = id;
        return old;
    }
    const char* GetHelpStr(char* buf, unsigned len) const;
    short SetHelpStr(const char* text);
    short IsActive() const { return (m_state & 2) != 0; }
    // Returns the cell itself so that calls can be chained; the selected bit is kept.
    kvoPopupItem* SetActive(short on) {
        m_state = on ? (m_state | 2u) : (m_state & ~2u);
        return this;
    }
    short IsSelected() const { return (m_state & 4) != 0; }
    // Does not clear other cells. Use the dialog's SetSelCmdId to keep a single selection.
    kvoPopupItem* SetSelected(short on) {
        m_state = on ? (m_state | 4u) : (m_state & ~4u);
        return this;
    }

protected:
    // 0 normal, 1 highlighted, 2 inactive, 3 inactive highlighted.
    unsigned StateIndex(unsigned hiliteCmdId, unsigned state, bool* highlighted,
                        bool* active) const;

    short m_cursorId;
    char m_helpText[128] = {};
    // Bit value 2 is active and 4 is selected, so a new cell starts active and unselected. Bit
    // value 1 is left free, as Paint uses it to mean "take the stored state".
    unsigned m_state = 2;
    // Must not be 0 and must be unique within a dialog, or AddItem refuses the cell.
    unsigned m_cmdId;
};

class kvoTextPopupItem : public kvoPopupItem {
public:
    kvoTextPopupItem(unsigned cmdId, const char* label, short fontId, short fontPts, const RGB8& fg,
                     const RGB8& fgSelected, const RGB8& bg, unsigned bgMode, short cursorId,
                     const char* help);
    void Paint(const kvoRect& r, unsigned hiliteCmdId, unsigned state) override;

    short SetLabel(const char* text);
    short SetFontId(short v) { return Swap(m_fontId, v); }
    short SetFontPts(short v) { return Swap(m_fontPts, v); }
    unsigned SetBgMode(unsigned v) {
        const unsigned old = m_bgMode;
        m_bgMode = v;
        return old;
    }
    unsigned GetBgMode() const { return m_bgMode; }
    RGB8 SetFgColor(unsigned state, const RGB8& c, short = 0);
    RGB8 SetBgColor(unsigned state, const RGB8& c, short = 0);
    // An index above 3 gives a default RGB8 instead of reading past the table.
    RGB8 GetFgColor(unsigned state) const { return state < 4 ? m_fg[state] : RGB8(); }
    RGB8 GetBgColor(unsigned state) const { return state < 4 ? m_bg[state] : RGB8(); }
    short m_fontStyle = 1;

private:
    static short Swap(short& field, short v) {
        const short old = field;
        field = v;
        return old;
    }
    short m_fontId;
    short m_fontPts;
    unsigned m_bgMode;
    char m_label[32] = {};
    // Both colour tables are indexed by the result of StateIndex.
    RGB8 m_fg[4];
    RGB8 m_bg[4];
};

class kvoPicPopupItem : public kvoPopupItem {
public:
    kvoPicPopupItem(unsigned cmdId, long normalPic, long hilitePic, short cursorId,
                    const char* help);
    void Paint(const kvoRect& r, unsigned hiliteCmdId, unsigned state) override;
    long SetPicId(unsigned index, long id);
    long GetPicId(unsigned index, short fallback, long defaultId) const;

private:
    // Same order as StateIndex: slots 0 and 1 are active, 2 and 3 inactive, odd ones highlighted.
    // 0 means no picture.
    long m_picId[4] = {};
};

class kvoPopupMgrDlg : public kvoDialog {
public:
    kvoPopupMgrDlg(short left, short top, short rows, short cols, kvoDialog* parent,
                   unsigned userValue, unsigned flags);

    short AddItem(kvoPopupItem* item);
    kvoPopupItem* FindItem(unsigned cmdId, kvoPopupItem** out) const;
    void SetSelCmdId(unsigned cmdId);
    unsigned GetSelCmdId() const;

    // Changes which cell each list entry falls in, but neither resizes nor repaints.
    short SetRowMajor(short on);
    short GetRowMajor() const { return m_rowMajor; }
    short GetRowHt() const { return m_rowHt; }
    short GetColWd() const { return m_colWd; }
    short SetRowHt(short v) { return SetField(m_rowHt, v); }
    short SetColWd(short v) { return SetField(m_colWd, v); }
    short SetRowMargin(short v) { return SetField(m_rowMargin, v); }
    short SetColMargin(short v) { return SetField(m_colMargin, v); }
    // The single | is deliberate in effect: both setters run even if the first succeeds, where ||
    // would skip the second. The result is non-zero if either value changed.
    short SetRowHtColWd(short ht, short wd) { return SetRowHt(ht) | SetColWd(wd); }
    short SetRowColMargin(short rm, short cm) { return SetRowMargin(rm) | SetColMargin(cm); }

    short GetRowColItem(short row, short col, kvoPopupItem** out) const;
    short GetRowColRect(short row, short col, kvoRect& r) const;
    short GetItemRect(unsigned cmdId, kvoRect& r) const;
    kvoPopupItem* GetMousePosItem(const kvoPoint& p, kvoPopupItem** out) const;
    // The client size the grid needs.
    kvoPoint ClientSize() const;
    unsigned HiliteCmdId() const { return m_hiliteCmdId; }

    short DispatchEvent(unsigned id, kvoEvent& event) override;

private:
    short SetField(short& field, short v);
    void Resize();
    void InvalidateCell(unsigned cmdId);
    void PaintAll();

    // Non-zero fills the grid row by row, zero column by column. The constructor picks row by row
    // when there are at least as many rows as columns.
    short m_rowMajor;
    short m_rows;
    short m_rowHt = 20;
    short m_rowMargin = 1;
    short m_cols;
    short m_colWd = 20;
    short m_colMargin = 1;
    // Not owned. The index in this list fixes the cell's place in the grid.
    std::vector<kvoPopupItem*> m_items;
    // The command under the mouse, 0 for none; separate from the selection, which is kept in the
    // cells.
    unsigned m_hiliteCmdId = 0;
};
