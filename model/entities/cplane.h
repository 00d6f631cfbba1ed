#pragma once
// The work plane entity (type 24): the frame in which tools place, snap and measure points, with
// its grid. Every drawing has one current plane, `cp`, outside the entity list; its world,
// dynamic and named planes are ordinary entities of this class in the list.
//
// The defined frame is what a command or the user set; the effective frame, which the accessors
// and every conversion use, follows the view: a plane seen edge-on turns to face the viewer.

#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"
#include "model/entities/entdata.h"

struct RGB8;

// Plane kinds (the subtype byte).
inline constexpr unsigned char CP_KIND_DYNAMIC = 0;
inline constexpr unsigned char CP_KIND_WORLD = 1;
inline constexpr unsigned char CP_KIND_NAMED = 10;

class CPClass : public EntData {
public:
    struct CPStruct {
        Pt3D xAxis{1, 0, 0}, yAxis{0, 1, 0}, normal{0, 0, 1}, origin{0, 0, 0}; // defined
        Pt3D curXAxis{1, 0, 0}, curYAxis{0, 1, 0}, curNormal{0, 0, 1}, curLoc{0, 0, 0};
        Matrix4 matrix1, matrix2; // kept, written and copied unchanged
    };
    // What CopyData moves between planes: the plane data and the display flag.
    struct Block {
        CPStruct data;
        unsigned char display = 0;
    };

    // A plane of the kind on the world axes, with the axis glyph as its points and the display
    // flag of gNewCPOnOff.
    explicit CPClass(unsigned char kind = CP_KIND_WORLD);
    ~CPClass() override;

    Pt3D CurXAxis() const { return m_cp.curXAxis; }
    Pt3D CurYAxis() const { return m_cp.curYAxis; }
    Pt3D CurNormal() const { return m_cp.curNormal; }
    Pt3D CurLoc() const { return m_cp.curLoc; }
    CPStruct const& Data() const { return m_cp; }
    unsigned char Kind() const { return m_flags.subtype; }

    unsigned char DisplayCP() const { return m_display; }
    // Also the display flag of planes made from now on.
    void DisplayCP(unsigned char on);
    // Sets the defined frame only; the caller then calls set_viewcp.
    void cp_defconpln(Pt3D const& x, Pt3D const& y, Pt3D const& normal, Pt3D const& origin);
    void CopyData(CPClass const* from);
    void CopyData(Block const& block);
    Block SaveData() const { return Block{m_cp, m_display}; }

    // Conversions on the effective frame.
    void LocalToMod(Pt3D const& l, Pt3D& m) const;
    void LocalToModVec(Pt3D const& l, Pt3D& v) const;
    void ModToLocal(Pt3D const& m, Pt3D& l) const;
    void ModToLocalVec(Pt3D const& v, Pt3D& l) const;

    // The effective frame from the defined frame and curview, or from the edited drawing view.
    void set_viewcp();
    void set_auxviewcp();

    // 1 when a curve, point or own-data surface lies in the effective plane (within 0.0001).
    short EntInWorkPlane(EntData const* e) const;
    // While dimming is on, fades a curve or point outside the plane toward the background.
    void EntInWorkPlaneColor(EntData* e, RGB8& colour) const;
    // The orientation code (1 world, 2 front, 3 side, 4 top, 5 view, 12 other) with its label
    // copied into text (len bytes with the terminator) when given.
    short GetStringSymbol(char* text = nullptr, unsigned len = 0) const;

    // ---- The grid and the point constraint
    // The point of the plane under m as the current view shows it.
    void ModToCon(Pt3D const& m, Pt3D* c) const;
    // Moves p onto a lock line through base: 0 the nearest of x, y, 45 and 135 degrees, 1 x, 2
    // y, 3 45 degrees, 4 the normal; other modes leave p.
    void LockPt(short mode, Pt3D const& base, Pt3D* p) const;
    // Rounds the point onto the plane's snap grid, in place.
    void OnGrid(double* x, double* y, double* z);
    // Draws the grid (when shown) and the axis glyph (when the display flag is on).
    void cp_display(short mode);
    void showgrid(short unused);

    // ---- Entity slots
    short WriteOther(long file, char mode, short flavour) override;
    short ReadOther(long file, char mode) override;
    void Undo(UndoActionType action, UndoFlagType flag) override;
    // A work plane is not moved by the transform tools.
    short Modify(short mode, Matrix4 m, Pt3D* pt) override;

private:
    CPStruct m_cp;
    unsigned char m_display = 0;
};

// Whether the effective frame is a side plane (with s set and AerospaceViewDefs on, the front
// test instead).
bool CPIsSidePlane(CPClass::CPStruct const& frame, short s);

// The grid rounding behind OnGrid, with spacings gx and gy (0 rounds onto the origin's line).
void _OnGrid(CPClass* plane, double gx, double gy, double* x, double* y, double* z);
// The grid point under a window position; a spacing of 0 stands for the major spacing.
void _WinToGrid(CPClass* plane, short wx, short wy, Pt3D& out, double gx, double gy);
// The perspective search step of ModToCon.
Pt3D RadiusDivide(double wx, double wy, Pt3D& a, Pt3D& b, double factor, double& best, long& depth);
// 1 when p's window image lies within 2 pixels of (wx, wy) both ways.
short ToleranceCheck(double& wx, double& wy, Pt3D* p);
// 1 when the vector's on-screen length is at least n whole pixels.
short _PixelDistOk(Pt3D const& v, short n);

// The curve evaluator EntInWorkPlane uses for curves; the curve classes install it.
using CP_CurvePointFn = bool (*)(EntData* curve, double t, Pt3D* point);
void CP_SetCurvePoints(CP_CurvePointFn fn);

// What making a plane current asks of the layers above the entity model; each may stay null.
struct CPServices {
    // The quick bar's coordinate mode: 1 world, 2 a named plane, 0 the dynamic plane.
    void (*setCplMode)(unsigned char mode, short redraw) = nullptr;
    // Makes the current drawing window current again before its view redraws.
    void (*redraw)() = nullptr;
    void (*updateMenu)(CPClass* plane) = nullptr;
    void (*drawPopups)() = nullptr;
};
void CP_SetServices(CPServices const& services);
CPServices const& CP_Services();

// The current drawing's current plane; null with no drawing.
extern CPClass* cp;
// The display flag of planes made from now on (0 at start-up).
extern unsigned char gNewCPOnOff;
// The plane read from a drawing file and not yet made current.
extern CPClass* pStartingCP;
// Dims curves and points outside the work plane (the work-plane menu's switch).
extern bool gCPDimOutside;

void CP_Init();
void CP_Cleanup();
// The record of cp in the native drawing file.
void CP_Write(long file, char mode);
// 1 when a plane was read into pStartingCP, 0 when the record is missing or damaged, 100 for
// stream kind 4.
short CP_Read(long file, char mode);
// Makes the plane read by CP_Read current.
void CP_DoAfterReadFile();
// Drops a plane read from a file that failed.
void CP_DiscardReadPlane();

// Makes plane current (null: the world plane, when the drawing has one); with redraw the view
// and the menu follow.
void CP_SetWorkPlane(CPClass* plane, short redraw);
// The plane of that name (any kind), or the world plane; redraws.
void CP_SetWorkPlane(char const* name);
// Finds a work plane of the drawing by id, else by name (ignoring case), of the kind (255 any);
// with create one is made at the end of the list when none matches.
CPClass* cp_FindAnyWorkPln(char const* name, unsigned char kind, long id, short create);
CPClass* cp_FindDynWorkPln(short create);
CPClass* cp_FindGlobalWorkPln(short create);
// A default name no plane bears ("%s%02d" of string 4666, 1 to 99); null when all are taken.
char* CP_MakeWorkPlaneName();
// Called by the object-modification handler for the work plane: it does nothing and answers 0,
// so that handler goes on with its own handling.
inline short CPUIO_DragOrigin(short x, short y) {
    (void)x;
    (void)y;
    return 0;
}
