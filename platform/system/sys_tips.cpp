/*
 * Paints tool tips straight into a window that is kept between tips and moved and resized for each
 * one. SYS_ToolTip picks the action; Show splits the text, measures the widest line, places the
 * window and draws it. The shared state holds window handles, not pointers, and looks them up at
 * each use, so a window that no longer exists counts as none. The save buffer has to be made
 * before the first tip, because that tip is measured in it.
 */
#include "platform/system/sys_tips.h"

#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_draw2d_state.h"
#include "platform/system/sys_raster.h"
#include "platform/system/sys_winmgr.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr short kTipFont = 3; // Geneva
constexpr short kTipSize = 10;
constexpr int kMaxLines = 10;
constexpr size_t kMaxLineLength = 79;
const RGB8 kTipYellow(255, 255, 125);

struct TipState {
    bool up = false;
    Rect rect;
    uint32_t window = 0;     // the tip window, made by the first tip
    uint32_t saveBuffer = 0; // made at start-up
} g_tip;

// The caller's port with its text font and size, put back on leaving.
class KeepPort {
public:
    KeepPort() : m_port(WM_GetPort()) {
        if (m_port) {
            m_font = m_port->port.txFont;
            m_size = m_port->port.txSize;
        }
    }
    // The saved window may have been disposed of meanwhile, as when op 3 removes the save buffer,
    // so it is checked before it is touched.
    ~KeepPort() {
        if (!WM_IsPort(m_port)) return;
        WM_SetPort(m_port);
        m_port->port.txFont = m_font;
        m_port->port.txSize = m_size;
    }
    KeepPort(KeepPort const&) = delete;
    KeepPort& operator=(KeepPort const&) = delete;

private:
    SysWindow* m_port;
    short m_font = 0;
    short m_size = 0;
};

std::vector<std::string> Lines(const char* text, bool multiLine) {
    std::vector<std::string> lines;
    std::string all(text);
    // One-line text keeps its slashes and is cut to 254 characters.
    if (!multiLine) {
        lines.push_back(all.substr(0, 254));
        return lines;
    }
    size_t start = 0;
    while (static_cast<int>(lines.size()) < kMaxLines) {
        // Empty parts count as lines: "a//b" gives "a", "" and "b", and "a/" gives "a" and "".
        // When no slash is left, the min below turns npos into the end of the text. Parts after
        // the tenth are dropped.
        const size_t slash = all.find('/', start);
        lines.push_back(
            all.substr(start, std::min(slash, all.size()) - start).substr(0, kMaxLineLength));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return lines;
}

void Show(short x, short y, const char* text, bool multiLine) {
    SysWindow* window = WM_FromHandle(g_tip.window);
    // Measuring needs a port. Before the tip window exists the save buffer serves; afterwards the
    // tip window itself does.
    SysWindow* measure = window ? window : WM_FromHandle(g_tip.saveBuffer);
    if (!measure) return; // no tips before the save buffer exists
    const std::vector<std::string> lines = Lines(text, multiLine);
    WM_SetPort(measure);
    SYS_SetFont(kTipFont, kTipSize, 0);
    int width = 0;
    for (const std::string& line : lines)
        width = std::max<int>(width, G2D_getstrwidth(line.c_str(), nullptr));
    Rect r;
    r.left = x;
    r.top = static_cast<short>(y + 16);
    // The 10 extra pixels leave 5 on each side of the widest line, since text starts at 5. The sum
    // is capped before the cast, so x 32700 with width 100 gives 32767 rather than wrapping to a
    // negative edge.
    r.right = static_cast<short>(std::min(x + width + 10, 32767));
    // Three lines give y + 68, a height of 52 below the top at y + 16, with text written at 16, 32
    // and 48. A one-line tip is 20 high.
    r.bottom = static_cast<short>(multiLine ? y + 16 * int(lines.size()) + 20 : y + 36);
    if (!window) {
        window = WM_NewWindow(r, 2, false, true, false, nullptr, kRefConNone);
        if (!window) return;
        WM_SetLayer(window, SysLayer::Top);
        g_tip.window = window->handle;
    }
    WM_MoveWindow(window, r.left, r.top, true);
    WM_SizeWindow(window, static_cast<short>(r.right - r.left),
                  static_cast<short>(r.bottom - r.top), false);
    WM_ShowWindow(window);
    WM_BringToFront(window);
    window->hasInvalid = false; // drawn here, not by an update
    WM_SetPort(window);
    // This also clears the text font and size, so the font set for measuring has to be set again
    // before drawing.
    window->port = SysPortState();
    window->clip = Rect();
    SYS_SetFont(kTipFont, kTipSize, 0);
    const short w = static_cast<short>(r.right - r.left);
    const short h = static_cast<short>(r.bottom - r.top);
    G2D_setRGBcolor(kTipYellow);
    if (multiLine) {
        G2D_rect(6, 0, 0, w, h, 1);
        G2D_setcolor(0);
        RasterMask m(RAS_PortClip(window, RasterRect{0, 0, w, h}));
        RAS_FrameRoundRect(m, RasterRect{0, 0, w, h}, 10, 10, 1, 1);
        RAS_Paint(window, m, RAS_PenPaint(window));
    } else {
        G2D_rect(2, 0, 0, w, h, 0);
        G2D_setcolor(0);
        G2D_rect(5, 0, 0, w, h, 0);
    }
    for (size_t k = 0; k < lines.size(); ++k)
        G2D_writes(5, static_cast<short>(16 + 16 * k), lines[k].c_str());
    g_tip.up = true;
    g_tip.rect = r;
}

} // namespace

void SYS_ToolTip(short op, short x, short y, const char* text) {
    if (op == 0 && !g_tip.up) return;
    KeepPort keep;
    switch (op) {
    case 0:
        if (SysWindow* w = WM_FromHandle(g_tip.window)) WM_HideWindow(w);
        g_tip.up = false;
        break;
    case 1:
    case 4:
        // Null or empty text leaves a tip that is already up as it is.
        if (text && *text) Show(x, y, text, op == 4);
        break;
    case 2:
        if (!WM_FromHandle(g_tip.saveBuffer))
            if (SysWindow* buffer = WM_NewOffscreen(400, 80)) g_tip.saveBuffer = buffer->handle;
        break;
    case 3:
        if (SysWindow* buffer = WM_FromHandle(g_tip.saveBuffer)) WM_DisposeWindow(buffer);
        g_tip.saveBuffer = 0;
        break;
    default:
        break;
    }
}

// The rectangle is written only when the answer is true, and r may be null when only the answer is
// wanted.
bool SYS_ToolTipRect(Rect* r) {
    if (!g_tip.up || !WM_FromHandle(g_tip.window)) return false;
    if (r) *r = g_tip.rect;
    return true;
}
