// User objects and the control base: geometry with subclass hooks, text as numbers and angles.

#include "interaction/ui/uobj.h"

#include "foundation/base/strutil.h"
#include "foundation/textformat/strformat.h"
#include "interaction/ui/dialogc.h"
#include "interaction/ui/expeval/expeval.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_windows.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Releases only the font. The system object behind m_sysObj is not destroyed here.
kvoUserObj::~kvoUserObj() {
    if (m_font) SYS_DestroyCtrlFont(m_font);
}

// The hook runs even without a system object or when the call fails, so a subclass hears of the
// request either way; only the return value tells whether it worked. Enable follows the same
// pattern.
short kvoUserObj::Show(short show) {
    const short r = m_sysObj ? SYS_Show(m_sysObj, show) : 0;
    _NotifyShow(show);
    return r;
}

bool kvoUserObj::IsVisible() const {
    return m_sysObj && SYS_IsVisible(m_sysObj);
}

short kvoUserObj::Enable(short on) {
    const short r = m_sysObj ? SYS_Enable(m_sysObj, on) : 0;
    _NotifyEnable(on);
    return r;
}

short kvoUserObj::SetFocus(bool on) {
    return m_sysObj ? SYS_SetFocus(m_sysObj, on ? 1 : 0) : 0;
}

short kvoUserObj::SetRedraw(short on) {
    return m_sysObj ? SYS_SetRedraw(m_sysObj, on) : 0;
}

// The hook runs after the system has filled the rectangle, so a subclass can adjust what callers
// see. On failure it does not run.
short kvoUserObj::GetBounds(kvoRect& r, short client) const {
    if (!m_sysObj || !SYS_GetBounds(m_sysObj, &r, client)) return 0;
    _GetBounds(r, client);
    return 1;
}

// Works on a copy, so the hook can change the rectangle before the system gets it without altering
// the caller's. The notification then receives the adjusted version, even if the system call
// failed.
short kvoUserObj::SetBounds(const kvoRect& r, short a, short b) {
    kvoRect copy = r;
    _SetBounds(copy, a, b);
    const short res = m_sysObj ? SYS_SetBounds(m_sysObj, copy, a, b) : 0;
    _NotifyBounds(copy, a, b);
    return res;
}

short kvoUserObj::SetSize(const kvoPoint& size) {
    kvoPoint copy = size;
    _SetSize(copy);
    short res = 0;
    // Checks the size after the hook has had its say: if that leaves 0 by 20, the system is not
    // called and the result is 0, but the notification still runs.
    if (copy.x > 0 && copy.y > 0 && m_sysObj) res = SYS_SetSize(m_sysObj, copy) ? 1 : 0;
    _NotifySize(copy);
    return res;
}

short kvoUserObj::Move(const kvoPoint& p, short s) {
    kvoPoint copy = p;
    _Move(copy, s);
    const short res = m_sysObj ? SYS_Move(m_sysObj, copy, s) : 0;
    _NotifyMove(copy, s);
    return res;
}

// Uses the same flag, 1, for reading and moving, so both work in the same coordinates. From left
// 10 and top 20, a delta of (5, -3) moves to (15, 17).
short kvoUserObj::Slide(const kvoPoint& delta) {
    kvoRect r;
    if (!GetBounds(r, 1)) return 0;
    return Move(kvoPoint(static_cast<short>(r.left + delta.x), static_cast<short>(r.top + delta.y)),
                1);
}

// Handle 0 stands for the screen, and the source comes before the target. ClientToScreen swaps the
// two.
short kvoUserObj::ScreenToClient(kvoPoint& p) const {
    return SYS_MapPoint(&p, 0, m_sysObj);
}
short kvoUserObj::ScreenToClient(kvoRect& r) const {
    return SYS_MapRect(&r, 0, m_sysObj);
}
short kvoUserObj::ClientToScreen(kvoPoint& p) const {
    return SYS_MapPoint(&p, m_sysObj, 0);
}
short kvoUserObj::ClientToScreen(kvoRect& r) const {
    return SYS_MapRect(&r, m_sysObj, 0);
}
// Takes a point in the other object's coordinates and rewrites it in this one's.
short kvoUserObj::MapCoords(kvoPoint& p, const kvoUserObj& other) const {
    return SYS_MapPoint(&p, other.m_sysObj, m_sysObj);
}
short kvoUserObj::MapCoords(kvoRect& r, const kvoUserObj& other) const {
    return SYS_MapRect(&r, other.m_sysObj, m_sysObj);
}

short kvoUserObj::ForceZOrder(unsigned where) {
    if (where == 0) return SYS_ForceZOrderTop(m_sysObj);
    if (where == 1) return SYS_ForceZOrderBottom(m_sysObj);
    return 0;
}

// Takes over ownership of the handle. Zero means no font was made, so the current one stays.
// Getting the same handle again must not destroy it, since it is still in use; otherwise the old
// font is freed only once its replacement exists.
short kvoUserObj::uobj_SetSysFont(unsigned handle) {
    if (!handle) return 0;
    if (handle != m_font) {
        if (m_font) SYS_DestroyCtrlFont(m_font);
        m_font = handle;
    }
    return 1;
}

short kvoUserObj::SetFont(short fontNumber, short size, short style) {
    return uobj_SetSysFont(
        m_sysObj ? static_cast<unsigned>(SYS_SetCtrlFont(m_sysObj, fontNumber, size, style)) : 0u);
}

short kvoUserObj::SetFont(const char* fontName, short size, short style) {
    return uobj_SetSysFont(
        m_sysObj ? static_cast<unsigned>(SYS_SetCtrlFont(m_sysObj, fontName, size, style)) : 0u);
}

short kvoUserObj::SetTextRaw(const char* text) {
    return uobj_SetText(m_sysObj, text);
}

short kvoUserObj::uobj_SetText(unsigned handle, const char* text) {
    // Raised before the call so that code running inside SYS_SetText can see that the program, not
    // the user, is changing the text. It is taken back only on failure and is still set on return
    // after success.
    m_apiSetText = 1;
    const short r = handle ? SYS_SetText(handle, text) : 0;
    if (!r) m_apiSetText = 0;
    return r;
}

short kvoUserObj::SetText(const char* text, char* oldText, short oldLen) {
    // The old text has to be read first, because the next call replaces it.
    if (oldText && oldLen > 0) GetText(oldText, oldLen);
    return SetTextRaw(text);
}

short kvoUserObj::SetText(double value, short decimals, short) {
    char buf[64];
    const char* t = STR_Format(value, buf, sizeof buf, 1, decimals);
    return SetTextRaw(t ? t : "");
}

short kvoUserObj::SetText(float value, short decimals, short flags) {
    return SetText(static_cast<double>(value), decimals, flags);
}

short kvoUserObj::SetText(unsigned int value) {
    char buf[32];
    // The cast makes the argument match %lu on platforms where int and long differ in size. The
    // longest value, 4294967295, has ten digits and fits easily.
    std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(value));
    return SetTextRaw(buf);
}

short kvoUserObj::SetText(int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(value));
    return SetTextRaw(buf);
}

short kvoUserObj::SetAngleText(double value, unsigned angleFlags) {
    char buf[64];
    const char* t;
    // Both pointers are tested, so this also works before preferences are loaded, falling back to
    // the angle format. In decimal mode only bit 0x4 of the flags matters.
    if (prefs && prefs->m_units && prefs->m_units->QryDisplayDecimalAngles())
        t = STR_Format(value, buf, sizeof buf, (angleFlags & 0x4) ? 1 : 0, 0);
    else
        t = STR_FormatAngle(value, angleFlags, buf, sizeof buf);
    return SetTextRaw(t ? t : "");
}

short kvoUserObj::SetAngleText(float value, unsigned angleFlags) {
    return SetAngleText(static_cast<double>(value), angleFlags);
}

short kvoUserObj::GetText(char* buffer, short size) const {
    if (!buffer || size <= 0) return 0;
    // Terminated before anything can fail, so a caller that ignores the result still has a valid
    // empty string.
    buffer[0] = 0;
    if (!m_sysObj) return 0;
    const short n = SYS_GetText(m_sysObj, buffer, size);
    return n > 0 ? n : 0;
}

// The text is evaluated as an expression, not just read as a number. Empty text fails and does not
// count as 0, and on failure the target keeps its value. The integer and float versions build on
// this one.
short kvoUserObj::GetText(double* value) const {
    char buf[65];
    if (!GetText(buf, 64) || !buf[0]) return 0;
    double v = 0;
    if (!EXPEVAL_Expression(buf, nullptr, &v, false)) return 0;
    if (value) *value = v;
    return 1;
}

short kvoUserObj::GetText(float* value) const {
    double v = 0;
    if (!GetText(&v)) return 0;
    if (value) *value = static_cast<float>(v);
    return 1;
}

short kvoUserObj::GetText(int* value) const {
    double v = 0;
    if (!GetText(&v)) return 0;
    // Drops the fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
    if (value) *value = static_cast<int>(std::trunc(v));
    return 1;
}

short kvoUserObj::GetText(short* value) const {
    int v = 0;
    if (!GetText(&v)) return 0;
    if (value) *value = static_cast<short>(v);
    return 1;
}

// Returns the magnitude and reports the sign separately: with negatives allowed, -5.9 gives 5 and
// sets wasNegative to 1. Without that permission negative input fails. The flag is cleared first,
// so it is defined on failure too.
short kvoUserObj::GetText(unsigned int* value, short allowNegative, short* wasNegative) const {
    if (wasNegative) *wasNegative = 0;
    double v = 0;
    if (!GetText(&v)) return 0;
    bool negative = false;
    if (v < 0) {
        if (!allowNegative) return 0;
        negative = true;
        v = -v;
    }
    v = std::trunc(v);
    // Clamped before the cast, because converting a double beyond the range of unsigned int is
    // undefined.
    if (v > 4294967295.0) v = 4294967295.0;
    if (value) *value = static_cast<unsigned int>(v);
    if (wasNegative && negative) *wasNegative = 1;
    return 1;
}

short kvoUserObj::GetText(unsigned char* value, short allowNegative, short* wasNegative) const {
    unsigned int v = 0;
    if (!GetText(&v, allowNegative, wasNegative)) return 0;
    // Keeps the low eight bits, so 300 becomes 44; callers that need a range check must read the
    // wider type.
    if (value) *value = static_cast<unsigned char>(v);
    return 1;
}

short kvoUserObj::GetText(unsigned short* value, short allowNegative, short* wasNegative) const {
    unsigned int v = 0;
    if (!GetText(&v, allowNegative, wasNegative)) return 0;
    if (value) *value = static_cast<unsigned short>(v);
    return 1;
}

// Uses the angle parser in place of the expression evaluator. The total is written only on
// success, and value may be null when just the parts are wanted.
short kvoUserObj::GetAngleText(double* value, double* deg, double* min, double* sec) const {
    char buf[65];
    if (!GetText(buf, 64) || !buf[0]) return 0;
    double v = 0;
    if (!STR_ParseAngle(buf, v, deg, min, sec)) return 0;
    if (value) *value = v;
    return 1;
}

short kvoUserObj::GetAngleText(float* value, double* deg, double* min, double* sec) const {
    double v = 0;
    if (!GetAngleText(&v, deg, min, sec)) return 0;
    if (value) *value = static_cast<float>(v);
    return 1;
}

short kvoUserObj::GetTextLength() const {
    return m_sysObj ? SYS_GetTextLength(m_sysObj) : 0;
}

// Empty text fails the numeric read, so it needs its own test. A control without a system object
// has length 0 and therefore passes when empty is allowed.
short kvoUserObj::IsNumericText(short allowEmpty) const {
    double v = 0;
    if (GetText(&v)) return 1;
    return allowEmpty && GetTextLength() == 0 ? 1 : 0;
}

kvoControl::kvoControl(kvoDialog* dialog, short type, unsigned id, unsigned flags)
    : kvoUserObj(dialog, type, id, flags, 0) {}

kvoControl::~kvoControl() {
    delete[] m_tipText;
}

// Null or empty text clears the tip and its id together, so an id is kept only alongside a text.
short kvoControl::_SetToolTipTxt(const char* text, unsigned stringId) {
    delete[] m_tipText;
    m_tipText = nullptr;
    m_tipId = 0;
    if (text && *text) {
        m_tipText = new char[std::strlen(text) + 1];
        std::strcpy(m_tipText, text);
        m_tipId = stringId;
    }
    return 1;
}

// The hook's text wins over the stored tip. With a buffer the text is copied, cut to fit, and the
// result is not null; without one the caller gets a borrowed pointer, which may be null and, for
// the stored tip, lasts only until the tip is next set.
const char* kvoControl::GetToolTipTxt(short x, short y, char* buffer, unsigned size) {
    const char* t = _GetToolTipTxt(x, y);
    if (!t) t = m_tipText;
    if (buffer && size) {
        std::snprintf(buffer, size, "%s", t ? t : "");
        return buffer;
    }
    return t;
}
