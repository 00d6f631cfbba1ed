// The page layout over the printing session's page metrics and "DrawSize.ini".

#include "interaction/dialogs/pagelayout.h"

#include "display/views/docwindow.h"
#include "display/windows/window.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/units/units.h"
#include "model/dialogs/drawsize.h"
#include "model/entities/entlistextents.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_printing.h"

#include <cmath>
#include <list>

// Turns the printer's page metrics, kept in globals as dots, into page sizes, page counts, margins
// and fit scales for a drawing. The page calculations first go through HaveMetrics, which fills
// the globals on demand, and take omitted arguments from the page settings that Current returns.
// Results on paper are inches; dividing by the scale turns them into drawing units. The sheet and
// scale lookups are separate from this state: they open the ini file for the call and share just
// the override path.
int32_t DRAWSIZE_XDotsPerInch = 0, DRAWSIZE_YDotsPerInch = 0;
int32_t DRAWSIZE_PhysicalTop = 0, DRAWSIZE_PhysicalBottom = 0, DRAWSIZE_PhysicalLeft = 0,
        DRAWSIZE_PhysicalRight = 0;
int32_t DRAWSIZE_UsableTop = 0, DRAWSIZE_UsableBottom = 0, DRAWSIZE_UsableLeft = 0,
        DRAWSIZE_UsableRight = 0;

namespace {

constexpr double kCountSlack = 0.001; // inches: an exact fit adds no page
constexpr double kFitGrowth = 1.02;
constexpr double kThinnest = 1e-6;
constexpr double kScaleMatch = 1e-4;
constexpr double kSheetMatch = 0.001;
constexpr short kMillimetres = 4;
constexpr const char* kScales = "_DrawingScales";

// A function-local static is built at first use, so the path can be set or read before the statics
// of other sources are ready.
std::string& IniOverride() {
    static std::string path;
    return path;
}

// Null without globals or page settings; callers then use their own defaults or give up, so the
// result must be tested.
DrawSizeProps const* Current() {
    return globals ? globals->m_pageProps : nullptr;
}

// Whether the globals were last read from the session's page format.
bool s_fromFormat = false;

// Before the first query the metrics are read from a page format the session already has; a
// session whose page format was forgotten (printing reset) knows no printer any more.
bool HaveMetrics() {
    // The resolution alone is cleared, since it is what the test below looks at; the stale
    // rectangles are not used while it is 0.
    if (s_fromFormat && !SYS_PageFormat()) {
        DRAWSIZE_XDotsPerInch = DRAWSIZE_YDotsPerInch = 0;
        s_fromFormat = false;
    }
    // Cached metrics are taken as they are while both resolutions are positive. A failed read
    // leaves them at 0, so the next call tries again.
    if (DRAWSIZE_XDotsPerInch <= 0 || DRAWSIZE_YDotsPerInch <= 0) DRAWSIZE_ReadPageInfo();
    return DRAWSIZE_XDotsPerInch > 0 && DRAWSIZE_YDotsPerInch > 0;
}

std::list<std::string> Keys(IniFile const& ini, const char* section) {
    std::list<std::string> keys;
    ini.GetSectionLVals(section, keys);
    return keys;
}

// A path is needed to open the file; a missing one reads as empty sections.
std::string IniPathOrPlaceholder() {
    std::string path = DRAWSIZE_IniPath();
    return path.empty() ? std::string("DrawSize.ini") : path;
}

} // namespace

short DRAWSIZE_ReadPageInfo() {
    int x = 0, y = 0;
    // The resolution decides success: without it nothing is written and the old globals stay.
    if (!SYS_PrnQryDotsPerInch(0, x, y)) return 0;
    DRAWSIZE_XDotsPerInch = x;
    DRAWSIZE_YDotsPerInch = y;
    // Lets HaveMetrics drop the resolution once the session no longer has a page format.
    s_fromFormat = true;
    int t = 0, b = 0, l = 0, r = 0;
    // Each rectangle is read into locals and copied on success, so a failed query keeps the
    // previous rectangle while the function still returns 1.
    if (SYS_PrnQryPhysicalPage(0, t, b, l, r)) {
        DRAWSIZE_PhysicalTop = t;
        DRAWSIZE_PhysicalBottom = b;
        DRAWSIZE_PhysicalLeft = l;
        DRAWSIZE_PhysicalRight = r;
    }
    if (SYS_PrnQryUsablePage(0, t, b, l, r)) {
        DRAWSIZE_UsableTop = t;
        DRAWSIZE_UsableBottom = b;
        DRAWSIZE_UsableLeft = l;
        DRAWSIZE_UsableRight = r;
    }
    return 1;
}

short DRAWSIZE_UpdatePageInfo() {
    // An option string of one character and its terminator; it opens the printer without starting
    // a real document.
    const char query[2] = {SYS_DOCBEGIN_QUERYONLY, 0};
    if (!SYS_PrnDocBegin(query)) return 0;
    DRAWSIZE_ReadPageInfo();
    // Closes what SYS_PrnDocBegin opened. The result of the read is not passed on, so 1 means that
    // the printer could be opened.
    unsigned dev = 0;
    SYS_PrnDocEnd(dev, 0);
    return 1;
}

// The platform's rectangles are half-open (right and bottom are the sizes in dots), so no dot
// is added to their differences.
short DRAWSIZE_CalcPageHtWd(double& height, double& width, double overlap, double scale) {
    DrawSizeProps const* p = Current();
    if (overlap < 0) overlap = p ? p->overlap : 0.0;
    if (scale <= 0) scale = p ? p->scale : 1.0;
    // Written as a negation so that a NaN scale is refused too, as is a scale not above 0 taken
    // from the page settings.
    if (!(scale > 0) || !HaveMetrics()) return 0;
    // For example 3000 usable dots at 300 per inch are 10 inches; less an overlap of 0.5 and at
    // scale 0.5 the pitch is 19 drawing units.
    height =
        ((DRAWSIZE_UsableBottom - DRAWSIZE_UsableTop) / double(DRAWSIZE_YDotsPerInch) - overlap) /
        scale;
    width =
        ((DRAWSIZE_UsableRight - DRAWSIZE_UsableLeft) / double(DRAWSIZE_XDotsPerInch) - overlap) /
        scale;
    return height > 0 && width > 0 ? 1 : 0;
}

short DRAWSIZE_CalcRowCols(int& rows, int& cols, double* pageHeight, double* pageWidth,
                           double width, double height, double overlap, double scale) {
    DrawSizeProps const* p = Current();
    if (!p) return 0;
    if (scale <= 0) scale = p->scale;
    if (width <= 0) width = p->GetWidth(1);
    if (height <= 0) height = p->GetHeight(1);
    if (overlap < 0) overlap = p->overlap;
    double pitchH = 0, pitchW = 0;
    // The pitch is taken at scale 1 because width and height are paper inches; the scale enters
    // further down, in the optional outputs alone.
    if (!DRAWSIZE_CalcPageHtWd(pitchH, pitchW, overlap, 1)) return 0;
    // Pages n across cover n pitches plus one overlap, hence the single subtraction before
    // rounding up. With pitch 7.5 and overlap 0.5 a width of 15.5 gives 22.499 / 7.5, so 2 pages;
    // without the slack it would give 3.
    cols = static_cast<int>((width - overlap + pitchW - kCountSlack) / pitchW);
    rows = static_cast<int>((height - overlap + pitchH - kCountSlack) / pitchH);
    short result = 1;
    // A size no larger than the overlap rounds down to 0 pages. The count is raised so that
    // callers can multiply by it, and the 0 result tells them that it was forced.
    if (cols <= 0) {
        cols = 1;
        result = 0;
    }
    if (rows <= 0) {
        rows = 1;
        result = 0;
    }
    if (scale > 0) {
        if (pageHeight) *pageHeight = pitchH / scale;
        if (pageWidth) *pageWidth = pitchW / scale;
    }
    return result;
}

short DRAWSIZE_CalcPhysicalPageHtWd(double& height, double& width, double scale) {
    DrawSizeProps const* p = Current();
    if (scale <= 0) scale = p ? p->scale : 1.0;
    if (!(scale > 0) || !HaveMetrics()) return 0;
    // The whole sheet has no overlap to subtract, unlike the printable pitch.
    height =
        (DRAWSIZE_PhysicalBottom - DRAWSIZE_PhysicalTop) / double(DRAWSIZE_YDotsPerInch) / scale;
    width =
        (DRAWSIZE_PhysicalRight - DRAWSIZE_PhysicalLeft) / double(DRAWSIZE_XDotsPerInch) / scale;
    return height > 0 && width > 0 ? 1 : 0;
}

short DRAWSIZE_CalcPageMargins(double& top, double& left, double& bottom, double& right,
                               double scale) {
    DrawSizeProps const* p = Current();
    if (scale <= 0) scale = p ? p->scale : 1.0;
    if (!(scale > 0) || !HaveMetrics()) return 0;
    const double x = DRAWSIZE_XDotsPerInch, y = DRAWSIZE_YDotsPerInch;
    // The sheet's top and left lie at or before the printable origin, so their differences change
    // sign from side to side; the absolute value makes each a length. A physical top of -75
    // against a usable top of 0 at 300 dots per inch gives 0.25 inch.
    top = std::abs(DRAWSIZE_UsableTop - DRAWSIZE_PhysicalTop) / y / scale;
    bottom = std::abs(DRAWSIZE_UsableBottom - DRAWSIZE_PhysicalBottom) / y / scale;
    left = std::abs(DRAWSIZE_UsableLeft - DRAWSIZE_PhysicalLeft) / x / scale;
    right = std::abs(DRAWSIZE_UsableRight - DRAWSIZE_PhysicalRight) / x / scale;
    return 1;
}

void DRAWSIZE_InstallMeasures() {
    DrawSizeMeasures& m = DRAWSIZE_Measures();
    m.rowCols = &DRAWSIZE_CalcRowCols;
    m.pageMargins = &DRAWSIZE_CalcPageMargins;
}

void DRAWSIZE_SetupPageNotify() {
    bool pageBreaks = false;
    for (short slot = 0; slot < 100; ++slot) {
        // The cast gives null for an empty slot as well as for a window of another kind, so one
        // test skips both.
        auto* window = dynamic_cast<kvoDrawWindowClass*>(WINDOW_AtSlot(slot));
        if (!window) continue;
        DrawSizeProps& w = window->settings.page;
        pageBreaks = pageBreaks || w.showPageBreaks;
        double h = 0, wd = 0;
        if (w.setupMode == 0) {
            // Overlap 0 and scale 1 give the full printable size in inches. It is stored negative,
            // the sign that marks a size as following the page.
            if (DRAWSIZE_UpdatePageInfo() && DRAWSIZE_CalcPageHtWd(h, wd, 0, 1)) {
                w.width = -wd;
                w.height = -h;
            }
            continue;
        }
        // The counts the drawing used on the old page, then the new page's pitch.
        int rows = 0, cols = 0;
        if (!DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, w.GetWidth(1), w.GetHeight(1),
                                  w.overlap, 1) ||
            !DRAWSIZE_UpdatePageInfo() || !DRAWSIZE_CalcPageHtWd(h, wd, w.overlap, 1))
            continue;
        // Height and width are decided separately, so a direction that its page count does not
        // dominate keeps its size. Three columns at a pitch of 7.5 store a width of -22.5.
        if (w.RowsDominate()) w.height = -(rows * h);
        if (w.ColsDominate()) w.width = -(cols * wd);
    }
    // One redraw after the loop serves all windows, and is needed only when page breaks are on
    // show somewhere.
    if (pageBreaks) WINDOW_DrawAllWindows(kDrawNormal);
}

short _CalcFitToAreaScale(double& scale, Pt3D& origin, double width, double height, const Pt3D& min,
                          const Pt3D& max) {
    DrawSizeProps const* p = Current();
    if (width <= 0) width = p ? p->GetWidth(1) : std::fabs(DEF_DSIZE_WIDTH);
    if (height <= 0) height = p ? p->GetHeight(1) : std::fabs(DEF_DSIZE_HEIGHT);
    // Each end is pushed out from the opposite one, so a box from 0 to 100 becomes -2 to 102, a
    // width of 104.
    const double hiX = min.x + kFitGrowth * (max.x - min.x);
    const double hiY = min.y + kFitGrowth * (max.y - min.y);
    const double loX = max.x + kFitGrowth * (min.x - max.x);
    const double loY = max.y + kFitGrowth * (min.y - max.y);
    const double dx = hiX - loX, dy = hiY - loY;
    // The divisions below need both sides; a flat or single-point box has no scale in one
    // direction.
    if (std::fabs(dx) < kThinnest || std::fabs(dy) < kThinnest) return 0;
    const double sx = width / dx, sy = height / dy;
    // The smaller scale wins so that the box fits both ways, and the spare room of the other
    // direction is split in half. An area of 8 x 10 and a box of 4 x 2 give 2 and 5: scale 2, and
    // the origin drops by 0.5 * (10 / 2 - 2) = 1.5 below the box.
    if (sy > sx) {
        scale = sx;
        origin.x = loX;
        origin.y = loY - 0.5 * (height / scale - dy);
    } else {
        scale = sy;
        origin.y = loY;
        origin.x = loX - 0.5 * (width / scale - dx);
    }
    return 1;
}

short DRAWSIZE_CalcFitToAreaScale(double& scale, Pt3D& origin) {
    DrawSizeProps const* p = Current();
    const double width = p ? p->GetWidth(1) : std::fabs(DEF_DSIZE_WIDTH);
    const double height = p ? p->GetHeight(1) : std::fabs(DEF_DSIZE_HEIGHT);
    Pt3D min, max;
    ENTLIST_Extents(p && p->fitSelected ? 4 : 2, &min.x, &min.y, &min.z, &max.x, &max.y, &max.z, 0);
    // A minimum this large means that no object contributed to the extents.
    if (min.x >= 1e12) return 0;
    return _CalcFitToAreaScale(scale, origin, width, height, min, max);
}

std::string DRAWSIZE_IniPath() {
    if (!IniOverride().empty()) return IniOverride();
    return FILE_BuildIniFile(2, 6);
}

void DRAWSIZE_SetIniPath(const std::string& path) {
    IniOverride() = path;
}

const char* DRAWSIZE_SheetSection(bool metric) {
    return metric ? "_MetricDrawingSizes" : "_EnglishDrawingSizes";
}

std::vector<std::string> DRAWSIZE_SheetNames(bool metric) {
    IniFile ini(IniPathOrPlaceholder(), false);
    const std::list<std::string> keys = Keys(ini, DRAWSIZE_SheetSection(metric));
    return {keys.begin(), keys.end()};
}

void DRAWSIZE_SheetSize(const char* name, bool metric, double& width, double& height) {
    IniFile ini(IniPathOrPlaceholder(), false);
    width = name && *name ? ini.GetDFLOAT(name, "Width", 0) : 0;
    height = name && *name ? ini.GetDFLOAT(name, "Height", 0) : 0;
    if (metric) {
        width = UNIT_ConvertFrom(width, kMillimetres);
        height = UNIT_ConvertFrom(height, kMillimetres);
    }
}

short DRAWSIZE_SheetCode(const char* name, bool metric, short def) {
    if (!name || !*name) return def;
    IniFile ini(IniPathOrPlaceholder(), false);
    return ini.GetINT16(DRAWSIZE_SheetSection(metric), name, def);
}

std::string DRAWSIZE_MatchSheet(double width, double height, bool metric) {
    for (const std::string& name : DRAWSIZE_SheetNames(metric)) {
        double w = 0, h = 0;
        DRAWSIZE_SheetSize(name.c_str(), metric, w, h);
        // Width is compared with width and height with height, so a sheet turned on its side does
        // not match. The first match in file order wins.
        if (std::fabs(w - width) < kSheetMatch && std::fabs(h - height) < kSheetMatch)
            return name.substr(0, 63);
    }
    return {};
}

std::vector<std::string> DRAWSIZE_ScaleNames() {
    IniFile ini(IniPathOrPlaceholder(), false);
    const std::list<std::string> keys = Keys(ini, kScales);
    return {keys.begin(), keys.end()};
}

double DRAWSIZE_ScaleValue(const char* name) {
    if (!name || !*name) return 1;
    IniFile ini(IniPathOrPlaceholder(), false);
    return ini.GetDFLOAT(kScales, name, 1);
}

short DRAWSIZE_GetWidthHeight(short code, double& width, double& height, short rotated,
                              short metric) {
    if (code <= 1) {
        DrawSizeProps const* p = Current();
        const double w = p ? p->GetWidth(1) : std::fabs(DEF_DSIZE_WIDTH);
        const double h = p ? p->GetHeight(1) : std::fabs(DEF_DSIZE_HEIGHT);
        width = rotated ? h : w;
        height = rotated ? w : h;
        return 1;
    }
    // A rotated sheet is an entry of its own: code 5 is looked up as 500, and its size is returned
    // as listed, without swapping.
    const short sought = rotated ? static_cast<short>(100 * code) : code;
    IniFile ini(IniPathOrPlaceholder(), false);
    const char* section = DRAWSIZE_SheetSection(metric != 0);
    for (const std::string& key : Keys(ini, section)) {
        if (ini.GetINT16(section, key.c_str(), 0) != sought) continue;
        DRAWSIZE_SheetSize(key.c_str(), metric != 0, width, height);
        return 1;
    }
    return 0;
}

int ds_MapScaleToDDNdx(double scale) {
    IniFile ini(IniPathOrPlaceholder(), false);
    int position = 0;
    for (const std::string& key : Keys(ini, kScales)) {
        // Counted before the test so that the first entry is 1 and 0 stays free to mean no match.
        ++position;
        if (std::fabs(ini.GetDFLOAT(kScales, key.c_str(), 1) - scale) < kScaleMatch)
            return position;
    }
    return 0;
}

bool DRAWSIZE_Metric() {
    // Without preferences or a unit setting the answer is false, so lengths count as inches.
    return prefs && prefs->m_units && prefs->m_units->IsMetric();
}
