#pragma once
// The application-wide state: the one object that holds what belongs to no document (the
// current drawing window, the pending tool command, the clipboard, the shared point work
// buffers, keyboard and mouse state, the printing and 3D-drawing modes, the current pens, fill
// colour and text settings for new entities, the palette windows, the model extents, the error
// code of long operations) and the replaceable command hooks through which the event poller and
// the palettes reach the command layer. The shell makes it once at start-up and stores it in
// globals; most fields are plain data that their owners read and write directly.

#include "foundation/geometry/pt3d.h"
#include "model/annotations/textdata.h"
#include "model/entities/pen.h"

#include <cstdint>
#include <cstdio>

class AuxViewClass;
class EntListClass;
struct DrawSizeProps;

// Input window (palette) slots 1 to 24.
inline constexpr unsigned short GLOBAL_INPUT_WINDOWS = 24;

class GlobalClass {
public:
    using ShiftHitHook = short (*)(short character);
    using InstreamCmdHook = short (*)(short, short, short);
    using RepaintCmdHook = short (*)(short);
    using PopDblClickHook = short (*)(long* palette);
    using WinDblClickHook = short (*)(long window);

    // The initial values of the table. The work buffers come from checked allocation; when
    // they cannot be had the program cannot run, so the constructor throws std::bad_alloc
    // (with m_errorCode -100 set on the way) instead of leaving null buffers behind.
    explicit GlobalClass(short ptBufSize = 4000);
    ~GlobalClass();
    GlobalClass(GlobalClass const&) = delete;
    GlobalClass& operator=(GlobalClass const&) = delete;

    // Input windows. An invalid slot (outside 1..24) is refused with false.
    bool ShowInputWin(unsigned short slot, short show);
    bool HideInputWin(unsigned short slot) { return ShowInputWin(slot, 0); }
    bool InputWinIsVisible(unsigned short slot) const;
    // The first slot holding the window id, 0 when none.
    unsigned short FindInputWinId(short winId) const;
    // The slot's window id, -1 for an invalid slot.
    short FindSysWinId(unsigned short slot) const;
    // Records the window that fills a slot (its shown flag stays); false for an invalid slot.
    bool SetInputWinId(unsigned short slot, short winId);

    // Pens and colours. The setters of the line and fill colour return whether the colour
    // changed and keep their palettes (251 lines, 250 fill) showing it.
    RGB8 LineColor() const { return m_linePen.GetRGB(); }
    RGB8 DimensionColor() const { return m_dimPen.GetRGB(); }
    RGB8 FillColor() const { return m_fillColor; }
    bool LineColor(RGB8 const& c);
    bool FillColor(RGB8 const& c);
    bool DimensionColor(RGB8 const& c);

    // Text settings for new text, stored in section "DefaultText" of the preferences file.
    short TextFontType() const { return m_textData.GetTextType(); }
    short TextFontType(short fontId);
    unsigned char TextFontStyle() const { return m_textData.GetStyle(); }
    short TextFontStyle(unsigned char style);
    float TextFontHeight(float scale) const { return m_textData.GetHeight(nullptr, scale); }
    short TextFontHeight(float height, float scale);
    short TextFontHeight(double height, double scale);
    void RestoreTextFontSettings();

    // Command hooks: Set, Get and Call; a Call without a hook answers 0.
    void SetExecuteWhenShiftHit(ShiftHitHook h) { m_shiftHook = h; }
    ShiftHitHook GetExecuteWhenShiftHit() const { return m_shiftHook; }
    short CallExecuteWhenShiftHit(short c) const { return m_shiftHook ? m_shiftHook(c) : 0; }
    void SetExecuteWhenOptionHit(ShiftHitHook h) { m_optionHook = h; }
    ShiftHitHook GetExecuteWhenOptionHit() const { return m_optionHook; }
    short CallExecuteWhenOptionHit(short c) const { return m_optionHook ? m_optionHook(c) : 0; }
    void SetExecuteWhenCmdHit(ShiftHitHook h) { m_cmdHook = h; }
    ShiftHitHook GetExecuteWhenCmdHit() const { return m_cmdHook; }
    short CallExecuteWhenCmdHit(short c) const { return m_cmdHook ? m_cmdHook(c) : 0; }
    void SetExecuteInstreamCmd(InstreamCmdHook h) { m_instreamHook = h; }
    InstreamCmdHook GetExecuteInstreamCmd() const { return m_instreamHook; }
    short CallExecuteInstreamCmd(short a, short b, short c) const {
        return m_instreamHook ? m_instreamHook(a, b, c) : 0;
    }
    void SetExecuteRepaintCmd(RepaintCmdHook h) { m_repaintHook = h; }
    RepaintCmdHook GetExecuteRepaintCmd() const { return m_repaintHook; }
    short CallExecuteRepaintCmd(short a) const { return m_repaintHook ? m_repaintHook(a) : 0; }
    void SetExecutePopDblClick(PopDblClickHook h) { m_popDblClickHook = h; }
    PopDblClickHook GetExecutePopDblClick() const { return m_popDblClickHook; }
    short CallExecutePopDblClick(long* p) const {
        return m_popDblClickHook ? m_popDblClickHook(p) : 0;
    }
    void SetExecuteWinDblClick(WinDblClickHook h) { m_winDblClickHook = h; }
    WinDblClickHook GetExecuteWinDblClick() const { return m_winDblClickHook; }
    short CallExecuteWinDblClick(long w) const {
        return m_winDblClickHook ? m_winDblClickHook(w) : 0;
    }

    // Fields, in declaration order.
    std::FILE* m_errLog = nullptr;
    int32_t m_lineCount = 0;
    short m_draw3D = 0;
    short m_has3D = 0;
    short m_renderFlags = 1; // back-face culling of solids in the shaded display
    unsigned char m_mouseIdle = 0;
    unsigned char m_penMode = 1;
    unsigned char m_drawn = 1;
    float m_dotsPerPoint = 1.0f;
    short m_inputWinId[GLOBAL_INPUT_WINDOWS];
    unsigned char m_inputWinShown[GLOBAL_INPUT_WINDOWS];
    short m_curWindow = -1;
    short m_menuId = 100;
    short m_menuItem = 3;
    unsigned char m_subOption = 0;
    unsigned char m_showPoints = 0;
    TextData m_textData;
    TextData m_sysTextData;
    EntListClass* m_clipboard = nullptr;
    short m_ptBufSize = 4000;
    Pt3D* m_ptBuf = nullptr;
    short* m_xBuf = nullptr;
    short* m_yBuf = nullptr;
    int32_t m_spaceHit = 0;
    int32_t m_optionKey = 0;
    int32_t m_shiftKey = 0;
    int32_t m_cmdKey = 0;
    int32_t m_abortHit = 0;
    int32_t m_lastChar = 0;
    int32_t m_returnHit = 0;
    int32_t m_controlKey = 0;
    unsigned char m_postScript = 0;
    unsigned char m_printing = 0;
    unsigned char m_perspective = 0;
    double m_perspDistance = 0.8;
    double m_perspValue = 0.0;
    unsigned char m_featTreeDirty = 1;
    pwLineFont m_linePen;
    pwLineFont m_dimPen;
    RGB8 m_fillColor;
    unsigned char m_sketchMode = 0;
    unsigned char m_sketchDisplay = 1;
    unsigned char m_repaintOn = 1;
    unsigned char m_modelerDisplay = 1;
    short m_inputCursor = 0;
    unsigned char m_plotting = 0;
    unsigned char m_fileChanged = 0;
    unsigned char m_symbolMode = 0;
    unsigned char m_extentsStale = 0;
    unsigned char m_regenState = 0;
    unsigned char m_linkRegen = 1;
    short m_closeRequest = 0;
    short m_errorCode = 0;
    short m_modelerInterrupt = 0;
    short m_pasteAtPoint = 0;
    short m_pasteX = -1, m_pasteY = -1;
    unsigned char m_interruptOn = 1;
    unsigned char m_strokesOn = 1;
    // Speech on: this system has no speech, so the switch only says what was asked.
    unsigned char m_speech = 0;
    Pt3D m_extMin;
    Pt3D m_extMax;
    unsigned char m_extValid = 0;
    double m_curvatureScale = 1.0;
    double m_curvatureSamples = 40.0;
    short m_auxViewState = 0;
    short m_sketchPlane = 0;
    AuxViewClass* m_activeAuxView = nullptr;
    DrawSizeProps* m_pageProps = nullptr;
    short m_usePrinterDPI = 0;
    // The byte a list repaint writes into each entity's redraw mark.
    unsigned char m_redrawAll = 1;

private:
    ShiftHitHook m_shiftHook = nullptr;
    ShiftHitHook m_optionHook = nullptr;
    ShiftHitHook m_cmdHook = nullptr;
    InstreamCmdHook m_instreamHook = nullptr;
    RepaintCmdHook m_repaintHook = nullptr;
    PopDblClickHook m_popDblClickHook = nullptr;
    WinDblClickHook m_winDblClickHook = nullptr;

    void ReleaseAll();
    void RegisterWithPlatform();
};

// The application-wide state; null before start-up and after shut-down.
inline GlobalClass* globals = nullptr;

// Menu id and item of each input window slot's item in the palette menu; (0, 0) for a slot
// without one.
struct InpWinMenuItem {
    short menuId;
    short item;
};
extern const InpWinMenuItem InpWinMenu[GLOBAL_INPUT_WINDOWS];

// The modifier-key state rule of the event poller for one key: while the key is down a field
// of 0 becomes the tick count; when it is up, a tick count becomes -1 (just released) and 0 or
// -1 become 0.
int32_t GLOBAL_ModifierState(int32_t field, bool down, int32_t ticks);
