// The work plane entity: frames, the view-facing effective frame, the plane tests, its file
// record and the making current and finding of the drawing's planes.
#include "model/entities/cplane.h"

#include "foundation/base/strutil.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/pen.h"
#include "model/preferences/prefs.h"
#include "model/undo/undo.h"
#include "model/views/view.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Keeps two frames per work plane: the stored one and an effective one (the cur fields) that
// coordinate conversion, plane tests and labels use. set_viewcp or set_auxviewcp derives the
// effective frame, so one of them must run after the stored frame or the view changes. The current
// plane, cp, is switched by copying another plane's data into it, not by changing the pointer. A
// plane read from a file waits in pStartingCP until CP_DoAfterReadFile copies it into cp and
// deletes it.
unsigned char gNewCPOnOff = 0;
// Owns the plane that was read until CP_DiscardReadPlane deletes it.
CPClass* pStartingCP = nullptr;
bool gCPDimOutside = false;

namespace {

constexpr double kEdgeOn = 0.0001;
constexpr double kInPlane = 0.0001;
// Compared with components of axes, so it accepts only axes that agree with a model axis almost to
// rounding error.
constexpr double kOrient = 0.99999999999999;

// While this is null, EntInWorkPlane reports every curve as outside the plane.
CP_CurvePointFn gCurvePoints = nullptr;
CPServices gServices;

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The axis glyph in plane units: an arrow along x to 8 and one along y to 5.
constexpr double kGlyph[13][2] = {{-1, 1},  {4, 1},   {4, 1.5}, {8, 0},    {4, -1.5},
                                  {4, -1},  {-1, -1}, {-1, 4},  {-1.5, 4}, {0, 5},
                                  {1.5, 4}, {1, 4},   {1, -1}};

bool Aerospace() {
    return prefs && prefs->m_general && prefs->m_general->m_aerospaceViewDefs;
}

// Subtracting the image of the view origin removes the view's shift and leaves a pure direction.
// It uses curview untested, so callers must check it first.
Pt3D ViewDirection(double x, double y, double z) {
    Pt3D a, b;
    curview->ViewToMod(0, 0, 0, &a.x, &a.y, &a.z);
    curview->ViewToMod(x, y, z, &b.x, &b.y, &b.z);
    return b - a;
}

// The signed length of m - o along the axis.
double Along(Pt3D const& m, Pt3D const& o, Pt3D const& axis) {
    const double len = axis.length();
    return len > 0 ? Dot(m - o, axis) / len : 0.0;
}

void CopyLabel(char* text, unsigned len, std::string const& label) {
    if (!text || len == 0) return;
    std::strncpy(text, label.c_str(), len - 1);
    text[len - 1] = '\0';
}

// Keeps the drawing's id counter where it was: planes made for reading or writing are not
// entities of the drawing until they are inserted.
struct KeepCurId {
    int32_t id = CurId;
    ~KeepCurId() { CurId = id; }
};

} // namespace

void CP_SetCurvePoints(CP_CurvePointFn fn) {
    gCurvePoints = fn;
}

void CP_SetServices(CPServices const& services) {
    gServices = services;
}

CPServices const& CP_Services() {
    return gServices;
}

CPClass::CPClass(unsigned char kind) {
    m_flags.SetType(ENT_CPLANE);
    m_flags.SetSubType(kind);
    m_flags.membership = 1;
    Pt3D glyph[13];
    for (int i = 0; i < 13; ++i)
        glyph[i] = Pt3D(kGlyph[i][0], kGlyph[i][1], 0);
    AssignPts(glyph, 13);
    m_display = gNewCPOnOff;
}

// Clears the globals that point here, so that neither is left dangling.
CPClass::~CPClass() {
    if (cp == this) cp = nullptr;
    if (pStartingCP == this) pStartingCP = nullptr;
}

// Also sets the default that planes constructed later start with.
void CPClass::DisplayCP(unsigned char on) {
    m_display = on;
    gNewCPOnOff = on;
}

// Sets the stored frame alone; the effective frame stays old until set_viewcp runs.
void CPClass::cp_defconpln(Pt3D const& x, Pt3D const& y, Pt3D const& normal, Pt3D const& origin) {
    m_cp.xAxis = x;
    m_cp.yAxis = y;
    m_cp.normal = normal;
    m_cp.origin = origin;
}

void CPClass::CopyData(CPClass const* from) {
    if (from && from != this) CopyData(from->SaveData());
}

// Takes over the frames, matrices and display state, but not the id, kind or name, which a caller
// must copy if it needs them.
void CPClass::CopyData(Block const& block) {
    m_cp = block.data;
    m_display = block.display;
}

void CPClass::LocalToMod(Pt3D const& l, Pt3D& m) const {
    m = m_cp.curLoc + m_cp.curXAxis * l.x + m_cp.curYAxis * l.y + m_cp.curNormal * l.z;
}

void CPClass::LocalToModVec(Pt3D const& l, Pt3D& v) const {
    v = m_cp.curXAxis * l.x + m_cp.curYAxis * l.y + m_cp.curNormal * l.z;
}

// Undoes LocalToMod only while the effective axes are perpendicular unit vectors, because Along
// divides by the axis length and LocalToMod does not.
void CPClass::ModToLocal(Pt3D const& m, Pt3D& l) const {
    l = Pt3D(Along(m, m_cp.curLoc, m_cp.curXAxis), Along(m, m_cp.curLoc, m_cp.curYAxis),
             Along(m, m_cp.curLoc, m_cp.curNormal));
}

// Adding curLoc cancels its subtraction in ModToLocal, so the origin has no effect on a vector.
void CPClass::ModToLocalVec(Pt3D const& v, Pt3D& l) const {
    ModToLocal(m_cp.curLoc + v, l);
}

void CPClass::set_viewcp() {
    CPStruct& f = m_cp;
    // A view without a line of sight counts as none: the plane is seen face-on.
    const bool view = curview && curview->viewNorm.length() > 0.5;
    // Without a usable view d is 1, which also keeps the edge-on branch, where curview is used
    // untested, from running.
    const double d = view ? Dot(curview->viewNorm, f.normal) : 1.0;
    if (std::fabs(d) >= kEdgeOn) {
        f.curXAxis = f.xAxis;
        f.curYAxis = f.yAxis;
        f.curNormal = f.normal;
    } else {
        // Seen edge-on: a frame facing the viewer through the same origin.
        Pt3D n = curview->viewNorm;
        Pt3D x = ViewDirection(1, 0, 0).normal();
        // If the view's x direction runs along the normal, their cross product would vanish, so
        // model Y is used instead.
        if (1.0 - std::fabs(Dot(x, n)) < kEdgeOn) x = Pt3D(0, 1, 0);
        Pt3D y = n ^ x;
        // Both orders of the cross product keep x ^ y = n, so the frame stays right-handed. With n
        // = (0, -1, 0) and x = (1, 0, 0), n ^ x is (0, 0, 1), which points up and is kept;
        // otherwise y and n are both reversed.
        if (Dot(y, Pt3D(0, 0, 1)) < 0.9999) {
            y = x ^ n;
            n = x ^ y;
        }
        f.curXAxis = x;
        f.curYAxis = y;
        f.curNormal = n;
    }
    f.curLoc = f.origin;
}

// Lays the axes along the window's edges, whatever the stored axes are, and keeps only the origin
// of the plane. The directions come from window points 100 pixels apart.
void CPClass::set_auxviewcp() {
    if (!curview) return set_viewcp();
    Pt3D p0, px, py;
    curview->WinToMod(0.0, 0.0, &p0.x, &p0.y, &p0.z);
    curview->WinToMod(100.0, 0.0, &px.x, &px.y, &px.z);
    curview->WinToMod(0.0, 100.0, &py.x, &py.y, &py.z);
    const Pt3D x = (px - p0).normal();
    const Pt3D y = (py - p0).normal().neg(); // window y grows downwards
    m_cp.curXAxis = x;
    m_cp.curYAxis = y;
    m_cp.curNormal = x ^ y;
    m_cp.curLoc = m_cp.origin;
}

// Measures against the effective frame, so the answer depends on the last set_viewcp or
// set_auxviewcp. A surface or point is judged by its first definition point, a curve by three
// inner points; other kinds give 0.
short CPClass::EntInWorkPlane(EntData const* e) const {
    if (!e) return 0;
    auto distance = [this](Pt3D const& p) {
        return std::fabs(Dot(p - m_cp.curLoc, m_cp.curNormal.normal()));
    };
    const short kind = e->ClassType();
    if (kind == ENT_SURF || kind == ENT_POINT) {
        if (!e->m_pts || e->NumDefPts < 1) return 0;
        return distance(e->m_pts[0]) < kInPlane ? 1 : 0;
    }
    if (kind == ENT_CLASS_CURVE) {
        if (!gCurvePoints) return 0;
        for (double t : {0.25, 0.5, 0.75}) {
            Pt3D p;
            if (!gCurvePoints(const_cast<EntData*>(e), t, &p)) return 0;
            if (distance(p) > kInPlane) return 0;
        }
        return 1;
    }
    return 0;
}

// Changes colour only for curves and points outside the plane, and only while gCPDimOutside is
// set.
void CPClass::EntInWorkPlaneColor(EntData* e, RGB8& colour) const {
    if (!gCPDimOutside || !e) return;
    const short kind = e->ClassType();
    if (kind != ENT_CLASS_CURVE && kind != ENT_POINT) return;
    if (EntInWorkPlane(e)) return;
    const RGB8 bg = prefs && prefs->m_color ? prefs->m_color->GetBackground() : RGB8{255, 255, 255};
    // Keeps a fifth of the distance from the background: black on white becomes 255 - 51 = 204.
    auto fade = [](unsigned char c, unsigned char b) {
        return static_cast<unsigned char>(static_cast<int>(b + (c - b) * 0.2));
    };
    colour.red = fade(colour.red, bg.red);
    colour.green = fade(colour.green, bg.green);
    colour.blue = fade(colour.blue, bg.blue);
}

// A nonzero s follows the aerospace preference; zero asks for the ordinary definition whatever the
// preference says. GetStringSymbol uses the zero form because under aerospace definitions that
// orientation is the front.
bool CPIsSidePlane(CPClass::CPStruct const& f, short s) {
    if (s && Aerospace()) return f.curNormal.y < -kOrient && f.curXAxis.x > kOrient;
    return f.curNormal.x > kOrient && f.curXAxis.y > kOrient;
}

// The kind is tested before the orientation, so a world plane is labelled as such even when it
// also lies like the top plane. A null text still yields the code.
short CPClass::GetStringSymbol(char* text, unsigned len) const {
    const Pt3D& x = m_cp.curXAxis;
    const Pt3D& n = m_cp.curNormal;
    short code = 12;
    std::string label;
    if (Kind() == CP_KIND_NAMED) {
        code = 12;
        label = SS_Text(kStr848_WorkPlane);
    } else if (Kind() == CP_KIND_WORLD) {
        code = 1;
        label = "GLOBAL";
    } else if (n.z > kOrient && x.x > kOrient) {
        code = 4;
        label = SS_Text(kStr850_Top);
    } else if (CPIsSidePlane(m_cp, 1)) {
        code = 3;
        label = SS_Text(kStr851_Side);
    } else if (Aerospace() ? CPIsSidePlane(m_cp, 0) : (n.y < -kOrient && x.x > kOrient)) {
        code = 2;
        label = SS_Text(kStr849_Front);
    } else {
        bool view = false;
        if (curview) {
            // The plane counts as the view's own when its normal and x axis both agree with the
            // view's directions.
            const double a = Dot(n, ViewDirection(0, 0, 1));
            const double b = Dot(x, ViewDirection(1, 0, 0));
            view = a > 0 && 1 - a < 1e-14 && b > 0 && 1 - b < 1e-14;
        }
        code = view ? 5 : 12;
        label = SS_Text(view ? 852 : 848);
    }
    CopyLabel(text, len, label);
    return code;
}

// The order of fields must stay the same as in ReadOther. The size is set last, once everything
// after the starting position has been written.
short CPClass::WriteOther(long file, char mode, short) {
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    for (Pt3D const* p : {&m_cp.xAxis, &m_cp.yAxis, &m_cp.normal, &m_cp.origin, &m_cp.curXAxis,
                          &m_cp.curYAxis, &m_cp.curNormal, &m_cp.curLoc})
        p->Write(file, mode);
    m_cp.matrix1.Write(file, mode);
    m_cp.matrix2.Write(file, mode);
    FILEIO_write_char(file, mode, static_cast<char>(m_display));
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short CPClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 1, &end, &version)) return r;
    // Read into a copy, so that a damaged record leaves the plane as it was.
    CPStruct f = m_cp;
    for (Pt3D* p : {&f.xAxis, &f.yAxis, &f.normal, &f.origin, &f.curXAxis, &f.curYAxis,
                    &f.curNormal, &f.curLoc})
        p->Read(file, mode);
    f.matrix1.Read(file, mode);
    f.matrix2.Read(file, mode);
    const auto display = static_cast<unsigned char>(FILEIO_read_char(file, mode));
    // One test after all the reads is enough, because nothing reaches the plane before this point.
    if (fileio_ReadFailed()) return ENT_READ_FAILED;
    // When the end of the record is known, reading past it is a failure, and any bytes left before
    // it are skipped so that the next read starts in the right place.
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) return ENT_READ_FAILED;
        FILEIO_Seek(file, mode, end);
    }
    m_cp = f;
    m_display = display;
    // Replaces the effective frame from the file with one that suits the present view.
    set_viewcp();
    return ENT_READ_KEEP;
}

void CPClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, "modeling/cad_entities/core/cplane")) return;
    if (!undo) return;
    switch (action) {
    case UNDO_MISC_DATA:
        undo->SavePts(this);
        break;
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

// Ignores the matrix and reports 0, so a general transform leaves the plane unchanged.
short CPClass::Modify(short, Matrix4, Pt3D*) {
    return 0;
}

// ---- Module functions

void CP_Init() {}
void CP_Cleanup() {}

// Writes a plane record in either case, a fresh world plane if there is no current one, because
// CP_Read fails when the type is missing.
void CP_Write(long file, char mode) {
    FILEIO_write_short(file, mode, ENT_CPLANE);
    if (cp) {
        cp->WriteHeader(file, mode, FILE_GetExportFlavor());
        return;
    }
    // Declared before the plane, so it is destroyed after it and has the last word on CurId.
    KeepCurId keep;
    CPClass plane(CP_KIND_WORLD);
    plane.m_flags.entityId = 0;
    plane.WriteHeader(file, mode, FILE_GetExportFlavor());
}

// Returns 100 for mode 4 without reading, 0 on failure and 1 once the plane waits in pStartingCP.
// The current plane is not touched here.
short CP_Read(long file, char mode) {
    if (mode == 4) return 100;
    CP_DiscardReadPlane();
    // Clears an earlier failure, which the tests below would otherwise take for one of this
    // record.
    fileio_ClearReadFailure();
    const short type = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed() || type != ENT_CPLANE) {
        PROMPT_Message(4, 1, SS_Text(kStr853_WorkPlaneRecordOf).c_str());
        return 0;
    }
    CPClass* plane = nullptr;
    {
        KeepCurId keep;
        plane = new CPClass(CP_KIND_DYNAMIC);
    }
    // Drops the glyph points from the constructor before the header is read.
    plane->AssignPts(nullptr, 0);
    const short result = plane->ReadHeader(file, mode);
    if (result == ENT_READ_FAILED || fileio_ReadFailed()) {
        delete plane;
        return 0;
    }
    pStartingCP = plane;
    return 1;
}

// CP_SetWorkPlane copies the data, so the plane that was read can be deleted afterwards.
void CP_DoAfterReadFile() {
    if (!pStartingCP) return;
    CP_SetWorkPlane(pStartingCP, 0);
    if (gServices.drawPopups) gServices.drawPopups();
    CP_DiscardReadPlane();
}

void CP_DiscardReadPlane() {
    CPClass* plane = pStartingCP;
    pStartingCP = nullptr;
    delete plane;
}

// A null plane means the world plane, which is looked up but not created. Without a plane to use
// or a current plane, nothing happens.
void CP_SetWorkPlane(CPClass* plane, short redraw) {
    if (!plane) plane = cp_FindGlobalWorkPln(0);
    if (!plane || !cp) return;
    if (plane != cp) {
        // CopyData overwrites the display state, so it is saved here and put back: switching
        // planes neither shows nor hides the current one.
        const unsigned char display = cp->DisplayCP();
        cp->CopyData(plane);
        cp->m_flags.entityId = plane->m_flags.entityId;
        cp->m_flags.SetSubType(plane->Kind());
        cp->DisplayCP(display);
    }
    if (gServices.setCplMode) {
        const unsigned char kind = plane->Kind();
        gServices.setCplMode(kind == CP_KIND_WORLD ? 1 : kind ? 2 : 0, redraw);
    }
    // The copied effective frame may belong to another view, so it is derived again even if the
    // plane is unchanged.
    cp->set_viewcp();
    if (redraw) {
        if (gServices.redraw) gServices.redraw();
        if (curview) curview->Change(1);
        if (gServices.updateMenu) gServices.updateMenu(nullptr);
    }
}

// An empty or unknown name selects the world plane.
void CP_SetWorkPlane(char const* name) {
    CPClass* plane = name && *name ? cp_FindAnyWorkPln(name, 255, 0, 0) : nullptr;
    CP_SetWorkPlane(plane, 1);
}

// A kind of 255 matches any kind. A positive id takes precedence and the name is then ignored;
// with neither, the first plane of the kind is returned. A given kind must match as well as the id
// or name.
CPClass* cp_FindAnyWorkPln(char const* name, unsigned char kind, long id, short create) {
    const bool named = name && *name;
    if (!named && kind == 255 && id <= 0) return nullptr;
    if (!thelist) return nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        auto* plane = dynamic_cast<CPClass*>(el->Data());
        // A plane deleted in an undoable command stays in the list until that command goes.
        if (!plane || !plane->m_flags.IsType(ENT_CPLANE) || plane->m_flags.deleted) continue;
        if (id > 0) {
            if (plane->m_flags.entityId != id) continue;
            if (kind == 255) return plane;
        } else if (named) {
            const char* own = plane->StoredName() ? plane->StoredName() : "";
            // A nonzero result counts as a match here, unlike strcmp.
            if (!STR_ICompare(own, name, -1)) continue;
            if (kind == 255) return plane;
        }
        if (plane->Kind() == kind) return plane;
    }
    if (!create) return nullptr;
    auto* plane = new CPClass(kind == 255 ? CP_KIND_NAMED : kind);
    plane->SetName(named ? name : CP_MakeWorkPlaneName());
    // The list takes the plane only if Insert succeeds; otherwise it is deleted here.
    if (!thelist->Insert(plane)) {
        delete plane;
        return nullptr;
    }
    return plane;
}

CPClass* cp_FindDynWorkPln(short create) {
    return cp_FindAnyWorkPln(SS_Text(kStr4668_DynamicPlane).c_str(), CP_KIND_DYNAMIC, 0, create);
}

CPClass* cp_FindGlobalWorkPln(short create) {
    return cp_FindAnyWorkPln(SS_Text(kStr4667_WorldPlane).c_str(), CP_KIND_WORLD, 0, create);
}

// Returns the first free name from 01 to 99, or null when all are taken: with 01 and 02 in use the
// result ends in 03. The buffer is static, so the next call overwrites an earlier result.
char* CP_MakeWorkPlaneName() {
    static char name[128];
    const std::string stem = SS_Text(kStr4666_Plane);
    for (int i = 1; i <= 99; ++i) {
        std::snprintf(name, sizeof name, "%s%02d", stem.c_str(), i);
        // Searches with create at 0, since creating a plane without a name calls this function.
        if (!cp_FindAnyWorkPln(name, 255, 0, 0)) return name;
    }
    name[0] = '\0';
    return nullptr;
}
