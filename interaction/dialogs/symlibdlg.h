#pragma once
// The stand-alone "Symbol Library" window: the symbol files of one folder as a grid of icons,
// scrolled along or across, dragged one at a time into the drawing.

#include "interaction/ui/dialogc.h"

#include <string>
#include <vector>

class EVT_DAClass;
class kvoSliderControl;
class Pt3D;

class kvoSymbolLibraryDlgC : public kvoDialog {
public:
    enum : unsigned { kIdVBar = 101, kIdHBar = 102 };
    // Orientations: also the id of the scroll bar in use.
    enum : unsigned { kVertical = 101, kHorizontal = 102 };
    static constexpr int kPitch = 38;

    struct ScrollLimits {
        long maximum = 1;
        long page = 0;
        long line = 0;
        bool enabled = false;
    };

    kvoSymbolLibraryDlgC(unsigned flagsA, unsigned flagsB);
    ~kvoSymbolLibraryDlgC() override;

    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void LoadPreviewImages(const char* folder);

    // Whole cells for a proposed client size; width and height become the fitted size.
    static void _CalcWdHtRowsCols(unsigned orientation, short& width, short& height,
                                  unsigned short& rows, unsigned short& columns);
    // The same, switching the orientation when the grid does not suit it.
    static void _FitWdHtRowsCols(unsigned& orientation, short& width, short& height,
                                 unsigned short& rows, unsigned short& columns);
    static kvoRect ScrollBarRect(unsigned bar, unsigned orientation, unsigned short rows,
                                 unsigned short columns, short width, short height);
    static ScrollLimits CalcScrollLimits(unsigned orientation, unsigned short rows,
                                         unsigned short columns, long count);
    // The icon index shown in a cell, from the first index shown.
    static long CellIndex(unsigned orientation, long first, int row, int column,
                          unsigned short rows, unsigned short columns);

    void _HandleResize(short width, short height);
    void _SetScrollLimits();
    void _LoadCellItems() { _SetScrollLimits(); }
    long _CurScrollVal() const;
    // The index of the symbol under a client point, -1 for none.
    long _MapMousePosToSymbol(const kvoPoint& p) const;
    short _CheckSymbolUnderMouse(const kvoPoint& p);
    void _DoPaint();

    unsigned Orientation() const { return m_orientation; }
    unsigned short Rows() const { return m_rows; }
    unsigned short Columns() const { return m_columns; }
    const kvoRect& GridRect() const { return m_grid; }
    const std::string& Folder() const { return m_folder; }
    const std::string& NameUnderMouse() const { return m_underMouse; }
    const std::vector<std::string>& Names() const { return m_names; }
    const char* Title() const { return m_title.c_str(); }
    kvoSliderControl* Bar(unsigned id) const { return id == kIdVBar ? m_vBar : m_hBar; }
    short Dragging() const { return m_dragging; }
    const ScrollLimits& Limits() const { return m_limits; }

    static short _TrackCB(EVT_DAClass* accumulator, Pt3D point, short code);

private:
    short evtDLG_SymbolLibrary(kvoEvent& event);
    short evtSB_VGrid(kvoEvent& event) { return evtSB_Grid(event); }
    short evtSB_HGrid(kvoEvent& event) { return evtSB_Grid(event); }
    short evtSB_Grid(kvoEvent& event);
    short _OnMouseMove(kvoEvent& event);
    void _OnSizing(kvoEventDlg& event);
    void _PaintCell(const kvoRect& cell, long icon);
    void _SetTitle(const std::string& title);

    kvoRect m_grid{0, 0, 100, 100};
    short m_lastX = -1, m_lastY = -1;
    unsigned short m_rows = 0, m_columns = 0;
    unsigned short m_prevRows = 0, m_prevColumns = 0;
    unsigned m_orientation = kHorizontal;
    std::string m_folder;
    std::string m_underMouse;
    std::vector<long> m_icons;
    std::vector<std::string> m_names;
    std::string m_title = "Symbol Library";
    kvoSliderControl* m_vBar = nullptr;
    kvoSliderControl* m_hBar = nullptr;
    short m_dragging = 0;
    ScrollLimits m_limits;
};
