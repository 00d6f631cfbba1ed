#pragma once
// The page layout: the printer's page metrics (kept from the last query of the printing
// session) and the page sizes, page counts, margins and fit-to-area scales of a drawing's page
// settings, with the standard sheets and scales of "DrawSize.ini". Paper lengths are inches,
// model lengths drawing units; a scale is paper over model.

#include "foundation/geometry/pt3d.h"

#include <cstdint>
#include <string>
#include <vector>

struct DrawSizeProps;

// The printer's resolution, the sheet (relative to the printable area's origin) and the
// printable area, in printer dots; a resolution of 0 means no printer is known yet.
extern int32_t DRAWSIZE_XDotsPerInch, DRAWSIZE_YDotsPerInch;
extern int32_t DRAWSIZE_PhysicalTop, DRAWSIZE_PhysicalBottom, DRAWSIZE_PhysicalLeft,
    DRAWSIZE_PhysicalRight;
extern int32_t DRAWSIZE_UsableTop, DRAWSIZE_UsableBottom, DRAWSIZE_UsableLeft, DRAWSIZE_UsableRight;

// The drawing size without a current drawing (page-dominated, hence negative).
inline constexpr double DEF_DSIZE_WIDTH = -8.0;
inline constexpr double DEF_DSIZE_HEIGHT = -10.5;

// Opens the printer for queries only and refreshes the globals; 0 (globals kept) without one.
short DRAWSIZE_UpdatePageInfo();
// Refreshes the globals from the printing session's page format without opening the printer
// (for code that holds the printer open already); 0 when there is no page format.
short DRAWSIZE_ReadPageInfo();

// The page pitch (printable size less the overlap) divided by the scale. A negative overlap and
// a scale not above 0 take the current page settings' (or 0 and 1). 0 with the outputs
// untouched without printer metrics; 0 also when a size comes out not above 0.
short DRAWSIZE_CalcPageHtWd(double& height, double& width, double overlap, double scale);
// The rows and columns of pages that cover a paper size (not above 0: the current page
// settings'; a negative overlap and a scale not above 0 likewise), and the pitch in drawing
// units when asked. 0 with nothing written without page settings or printer metrics; 0 also
// when a count had to be raised to 1.
short DRAWSIZE_CalcRowCols(int& rows, int& cols, double* pageHeight, double* pageWidth,
                           double width, double height, double overlap, double scale);
// The sheet of paper in drawing units.
short DRAWSIZE_CalcPhysicalPageHtWd(double& height, double& width, double scale);
// The four paper margins (sheet edge to printable area) in drawing units.
short DRAWSIZE_CalcPageMargins(double& top, double& left, double& bottom, double& right,
                               double scale);
// After the page format changed: every drawing window's size follows the new page; one-page
// layouts become the new printable page, page-dominated sizes keep their page counts.
void DRAWSIZE_SetupPageNotify();
// The drawing views draw the page breaks with the two above (DRAWSIZE_Measures, drawsize.h):
// the shell installs them at start.
void DRAWSIZE_InstallMeasures();

// The scale that fits the extents box (enlarged 2 % a side) into a paper area (not above 0: the
// current page settings' or the default size), and the area's origin that centres it; 0 with
// nothing written for a box thinner than 1e-6.
short _CalcFitToAreaScale(double& scale, Pt3D& origin, double width, double height, const Pt3D& min,
                          const Pt3D& max);
// The same for the current drawing's displayed (or, with fit-selected, selected) objects; 0
// for an empty drawing.
short DRAWSIZE_CalcFitToAreaScale(double& scale, Pt3D& origin);

// A sheet's size in inches: code 1 or less the current page settings' size, else the sheet of
// that code (100 x code when rotated) in "DrawSize.ini"; 0 when the file has no such sheet.
short DRAWSIZE_GetWidthHeight(short code, double& width, double& height, short rotated,
                              short metric);
// The 1-based position of the listed scale within 1e-4 of the scale; 0 when none.
int ds_MapScaleToDDNdx(double scale);

// ---- "DrawSize.ini", read anew at each lookup through the ini cache

// The path of "DrawSize.ini" (tests may point the lookups at another file; empty: the shipped
// one).
std::string DRAWSIZE_IniPath();
void DRAWSIZE_SetIniPath(const std::string& path);
// The sheet section of the unit system.
const char* DRAWSIZE_SheetSection(bool metric);
// The sheet names of the unit system, in file order.
std::vector<std::string> DRAWSIZE_SheetNames(bool metric);
// A sheet's size in inches (0 for a missing value; metric sheets are read in millimetres).
void DRAWSIZE_SheetSize(const char* name, bool metric, double& width, double& height);
// A sheet's code in the unit system's list (def when it has none).
short DRAWSIZE_SheetCode(const char* name, bool metric, short def);
// The name of the listed sheet within 0.001 inch of the size; empty when none.
std::string DRAWSIZE_MatchSheet(double width, double height, bool metric);
// The names of the standard scales, in file order, and the factor of one (1 when unreadable).
std::vector<std::string> DRAWSIZE_ScaleNames();
double DRAWSIZE_ScaleValue(const char* name);
// Whether lengths show in millimetres (the unit preference is metric).
bool DRAWSIZE_Metric();
