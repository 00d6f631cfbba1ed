#pragma once
// Tool palettes: the palette class (a grid of picture, text or owner-drawn buttons in a floating
// window), the table of every palette with its lookups, picks that become the pending tool
// command, fly-outs with tear-off, showing and hiding, snapping a dragged palette, and tool tips.

#include "model/entities/pen.h"
#include "platform/ui/btnface.h"

#include <cstdint>
#include <string>
#include <vector>

enum EPopUpKind : int32_t {
    POPUP_PICTS = 0,
    POPUP_STRS = 1,
    POPUP_CUSTOM = 2,
    POPUP_SKINS = 6,
};

// Which foreground coefficients of the skin settings colour a palette's skinned pictures.
enum EToolType : int32_t {
    TOOLTYPE_2D = 0,
    TOOLTYPE_3D = 1,
    TOOLTYPE_LIGHT = 2,
    TOOLTYPE_STANDARD = 3,
};

enum EMonoGeometry : int32_t {
    MONO_COLUMN = 0,
    MONO_ROW = 1,
};

class PopUpClass;
using PopupSelectCB = long (*)(PopUpClass* palette, short on);
using PopupCB = void (*)(PopUpClass* palette);

class PopUpClass {
public:
    PopUpClass(short windowKind = 3, EPopUpKind kind = POPUP_PICTS,
               EToolType toolType = TOOLTYPE_STANDARD, unsigned char toolFlag = 1, short x = 0,
               short y = 0);
    virtual ~PopUpClass();
    PopUpClass(const PopUpClass&) = delete;
    PopUpClass& operator=(const PopUpClass&) = delete;

    // Building.
    void SetGeometry1D(EMonoGeometry layout, short bw, short bh);
    void SetGeometry2D(short nc, short nr, short bw, short bh);
    void SetMenuID(short id);
    void SetMenuHierarchy(short parentMenuId, short parentItem, short ownMenuId);
    void SetName(const std::string& text);
    void SetKeyName(const std::string& text) { m_keyName = text; }
    void SetRightMargin(short n);
    void SetBottomMargin(short n);
    void AddItemPict(short picture, const std::string& itemName, const std::string& help,
                     const std::string& label);
    void AddItemText(const std::string& text, double value, const std::string& itemName,
                     const std::string& help, const std::string& label);
    void AddItemDummy();
    void SetTearAwayID(short item, short id);
    void DeleteAllItems();
    // Creates the window and takes the first free slot of the table; 1 done, 0 when the window
    // could not be made or the table is full (nothing is left behind then).
    short Create(short curItem);

    // Geometry and hit testing (palette-local pixels).
    short GetNumItems() const { return m_numopt; }
    short GetNumCols() const;
    short GetNumRows() const;
    short GetWidth() const;
    short GetHeight() const;
    void GetItemPos(short item, short* x, short* y) const;
    void GetItemHit(short x, short y, short* item) const;
    short TransposeItem1(short item) const;
    short TransposeItem2(short item) const;

    // Current item.
    void SetCurSel(short item);
    short GetCurSel() const { return m_curItem; }
    void SetCurOption(short item, short flag);
    void GetCurOption(short* item, short* flag) const {
        if (item) *item = m_curItem;
        if (flag) *flag = m_dblClick;
    }

    // Drawing.
    void display(short windowMode, short x, short y);
    void DrawOneItem(short selected, short item);
    void SelectDisplay(short mode, short selected, short item);
    void Flip(short windowKind);
    void Resize();
    void ChangeSize() {
        if (m_sizeCB) m_sizeCB(this);
    }
    void DestroyWindow();
    void DoHelp(short x, short y);

    // The pick at palette-local (x, y), the fly-out of an item and the tool loops' check.
    long select(short* curItem, short x, short y);
    void HandleTearAway(short windowKind, short parentWindowId, short tearAwayId, short x, short y);
    void CheckNewOption();

    // Per-item data; an item outside the palette reads as empty (-1 for the ids, 1 the type).
    const std::string& GetDispStr(short i) const { return Valid(i) ? m_text[i] : Empty(); }
    const std::string& GetHelpStr(short i) const { return Valid(i) ? m_help[i] : Empty(); }
    const std::string& GetItemStr(short i) const { return Valid(i) ? m_itemName[i] : Empty(); }
    std::string GetItemStrInternal(short i) const;
    short GetPType(short i) const { return Valid(i) ? m_ptype[i] : 1; }
    double GetValue(short i) const { return Valid(i) ? m_value[i] : 0; }
    void SetValue(short i, double v) {
        if (Valid(i)) m_value[i] = v;
    }
    short GetTearAwayID(short i) const { return Valid(i) ? m_tearAway[i] : -1; }
    short GetChildID(short i) const { return Valid(i) ? m_childId[i] : -1; }
    // Forgets the child palette of an item (its palette could not be made).
    void ClearChild(short i) {
        if (Valid(i)) m_childId[i] = -1;
    }

    // Plain fields.
    short GetMenuID() const { return m_menuId; }
    short GetParentID() const { return m_parentId; }
    short GetWindowID() const { return m_windowId; }
    short GetWindowKind() const { return m_windowKind; }
    EPopUpKind GetKind() const { return m_kind; }
    EToolType GetToolType() const { return m_toolType; }
    bool HasToolFlag() const { return m_toolFlag != 0; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetKeyName() const { return m_keyName; }
    bool IsShown() const { return m_visible != 0; }
    void SetShown(bool shown) { m_visible = shown ? 1 : 0; }
    bool IsHighlighted() const { return m_highlighted != 0; }
    void SetHighlighted(bool on) { m_highlighted = on ? 1 : 0; }
    bool IsTracking() const { return m_tracking != 0; }
    short GetX() const { return m_x; }
    short GetY() const { return m_y; }
    // A position given on purpose (the saved layout, a drag, a drop): the palette keeps it.
    void SetPosition(short x, short y) {
        m_x = x;
        m_y = y;
        m_placed = 1;
    }
    // Whether the palette has a place of its own: it was shown once, or put somewhere on purpose.
    bool IsPlaced() const { return m_placed != 0; }
    short GetButtonWidth() const { return m_bw; }
    short GetButtonHeight() const { return m_bh; }
    void GetLastClick(short* x, short* y) const {
        if (x) *x = m_lastX;
        if (y) *y = m_lastY;
    }
    short GetDblClick() const { return m_dblClick; }
    void SetDblClick(short f) { m_dblClick = f; }
    RGB8 GetBackground() const { return m_background; }

    void SetSelectCB(PopupSelectCB cb) { m_selectCB = cb; }
    void SetDisplayCB(PopupCB cb) { m_displayCB = cb; }
    void SetHideCB(PopupCB cb) { m_hideCB = cb; }
    void SetSizeCB(PopupCB cb) { m_sizeCB = cb; }
    long CallSelectCB(short on) { return m_selectCB ? m_selectCB(this, on) : 0; }
    void CallHideCB() {
        if (m_hideCB) m_hideCB(this);
    }

    // The window the palette draws in (its own or the shared fly-out window).
    void SetWindowID(short id) { m_windowId = id; }

private:
    friend void DeSelect(PopUpClass* palette);
    bool Valid(short i) const { return i >= 0 && i < m_numopt; }
    static const std::string& Empty() {
        static const std::string none;
        return none;
    }
    short ItemPicture(short item) const;
    short Extra() const;
    void Raise(short mode);

    EToolType m_toolType;
    short m_leftMargin = 0, m_topMargin = 0;
    short m_rightMargin = 0, m_bottomMargin = 0;
    short m_nc = 1, m_nr = -1;
    EPopUpKind m_kind;
    short m_windowId = 0;
    short m_windowKind;
    short m_menuId = 0;
    short m_parentId = -1;
    std::string m_name, m_keyName;
    unsigned char m_toolFlag;
    short m_numopt = 0;
    std::vector<std::string> m_text, m_help, m_itemName, m_label;
    std::vector<short> m_ptype;
    std::vector<double> m_value;
    std::vector<short> m_tearAway, m_childId;
    short m_lastX = 0, m_lastY = 0;
    short m_curItem = -1;
    short m_x, m_y;
    short m_dblClick = 0;
    unsigned char m_highlighted = 0;
    unsigned char m_visible = 0;
    RGB8 m_background{255, 255, 255};
    unsigned char m_tracking = 0;
    unsigned char m_placed = 0;
    PopupSelectCB m_selectCB = nullptr;
    PopupCB m_displayCB = nullptr, m_hideCB = nullptr, m_sizeCB = nullptr;
    short m_bw = 30, m_bh = 24;
};

// The palette table.
inline constexpr short kPopupSlots = 45;
inline PopUpClass* _poparray[kPopupSlots] = {};
// The main tools palette (menu id 100); null until built.
inline PopUpClass* tools_popup = nullptr;
// The shared window fly-outs are shown in; 255 until first used.
inline short TearWinId = 255;

void POPUP_CleanUp();
// 1 and the first palette with the menu id; 0 and null when none (0 for a null out pointer).
short POPUP_GetPopup(short menuId, PopUpClass** out);
// The palette shown in the window; null when none.
PopUpClass* POPUP_GetPopupOfWindow(short windowId);
void POPUP_GetSize(short menuId, short* width, short* height);
void POPUP_GetValue(short menuId, short item, double* value);
short POPUP_FindChildItem(short menuId, short childMenuId);
short POPUP_TransposeItem1(PopUpClass* palette, short item, short* out);
short POPUP_TransposeItem2(PopUpClass* palette, short item, short* out);
void POPUP_Display(short id, short x, short y, short mode);
void POPUP_SetCurOption(short menuId, short item);
void POPUP_SetSubOption(short menuId, short item, short subOption);
void POPUP_SetMenuItem(short menuId, short item);
// Back to the selection tool: (100, 0) pending, the running tool ends, Select highlighted. The
// toolkit and the dialogs call it; the tools palette (toolsmenu.h) stands above them.
void MENU_SetArrowTool();
void POPUP_DisplayTearAway();
long POPUP_Select(short windowId, short x, short y);
long POPUP_Select(short a, short b);
void POPUP_SnapToPosition(short windowId, short* x, short* y, short width, short height);
short POPUP_ExecuteDblClick(long* palette);
// De-highlights every palette (null or a tool palette) or the palette alone.
void DeSelect(PopUpClass* palette);
// Builds and registers a palette of count picture items with pictures firstPicture onward:
// a fly-out of (parentMenu, parentItem) when parentMenu is not -1, else a top-level palette
// with the menu id (0 leaves it unset). Hidden until shown; null when it could not be made.
PopUpClass* POPUP_MakePictPalette(short windowKind, EPopUpKind kind, short x, short y,
                                  EMonoGeometry layout, short firstPicture, short count,
                                  short menuId, short parentMenu, short parentItem,
                                  const char* keyName);
// Forgets the saved pending pair of POPUP_SetMenuItem (tests, a new run).
void POPUP_ResetState();

// Tool tips: one tip at a time for palettes, dialog controls and the prompt bar.
void POPUP_ShowToolTip(unsigned windowId, unsigned itemId, short x, short y, const char* text);
void POPUP_HideToolTip(short reset);
void POPUP_SetToolTipDelays(long delay1, long delay2);
// The tip timer is made when the tools palette starts the fly-outs; this makes it alone (tests)
// and drops it.
void POPUP_CreateToolTipTimer();
void POPUP_DeleteToolTipTimer();
// The long and short delays in tenths, the period now, the stored text and whether a tip shows.
long POPUP_ToolTipDelay(bool longDelay);
unsigned POPUP_ToolTipPeriod();
const char* POPUP_ToolTipText();
bool POPUP_ToolTipShown();
// The help text with the shortcut key appended ("Line[L]", "Line[F4]").
std::string _PopupFormatHelpString(const std::string& help, signed char key);
struct kvoRect;
void POPUP_AdjustRect(kvoRect& rect, const kvoRect& anchor, const kvoRect& bounds, bool right,
                      bool below);
void POPUP_AdjustRectScreen(kvoRect& rect, const kvoRect& anchor, bool right, bool below);
void POPUP_AdjustRectToolTip(kvoRect& rect, short x, short y);
