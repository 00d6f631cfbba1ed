// The older translator's DXF reader: options, the file pass (tables, the two block passes,
// model and paper space), the entity dispatch and converters, the common entity values and the
// report of what could not be converted. A critical toolkit error unwinds as an exception to the
// read's own recovery place.
#include "interaction/exchange/olddxf/olddxf.h"
#include "model/exchange/olddxf/adtoolkit.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/filemgr/filesave.h"
#include "model/annotations/group.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimordinate.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/entlist.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/exchange/dxfprogress.h"
#include "model/exchange/dxfread.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_sat.h"
#include "model/preferences/prefs.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Indexed by colour number. It holds zeros until dxfread_BuildColorMap has run, which the first
// call of dxfread_ConvertACADColor sees to, so read it through that function.
RGB8 autocad_color_map[256];
// One slot for each entity kind, numbered in dxfread_AddEntity and cleared for each file. Slots 22
// and 24 are counted down again by their converters, so what remains there is the number of
// dimensions and multi-line texts that were not converted.
long dxfread_Stats[37];
short dxfread_ScaleUnits = 1;

namespace {

// A critical toolkit error that ends the read.
struct ReadAborted {};

// Copied from the filter at the start of DXF_Read, or set to these same defaults when there is no
// such filter. The converters read these variables and not the filter.
short dxfread_CreateLayers = 1, dxfread_KeepEmptyLayers = 0, dxfread_DisplayAllLayers = 1;

// One shared set of toolkit records for the whole read. Each adGetEntity call overwrites adenhd
// and aden, and each table read overwrites adtb, so a converter must take what it needs before the
// next get. A polyline copies its record for this reason.
AdDwgHandle dwghandle = nullptr;
AdHeader* adhd = nullptr;
AdEntHeader* adenhd = nullptr;
AdEntity* aden = nullptr;
AdTable* adtb = nullptr;
AdXData* adxd = nullptr;
// Handle of the list that collects the converted entities. It goes to the window after a complete
// read and is destroyed after an aborted one; 0 means that there is no list to release.
long EntityList = 0;

// Ties a block header's toolkit handle to the symbol name used in the drawing. That name can
// differ from the one in the file, because dxfread_Blocks adds a number on a clash, so INSERT and
// BLOCK look it up by handle.
struct DXFREAD_BLOCK_T {
    char name[255];
    AdHandle handle;
    SymbolClass* symbol;
};
std::vector<DXFREAD_BLOCK_T> dxfread_BlockList;
// Set while the contents of a block are being converted. dxfread_SetEntityValues then adds each
// entity to this symbol as well, and a null pointer means that the entity belongs to model or
// paper space.
SymbolClass* dxfread_curBlock = nullptr;
long dxfread_AnonymousBlockNum = 1;
std::string dxfread_LastLayer;
short dxfread_lastent = 0;

// The read's progress window (none unless the filter installed its maker).
std::unique_ptr<DxfProgress> dxf_progDlg;
bool firstLoad = true;

// Starts a new stage: the first bar takes the overall fraction and the second goes back to zero.
// Without a progress window it does nothing.
void Stage(double bar1, unsigned label) {
    if (!dxf_progDlg) return;
    dxf_progDlg->SetProgressVal1(bar1);
    dxf_progDlg->SetLabel2(SS_Text(label));
    dxf_progDlg->SetProgressVal2(0);
}
// Moves the second bar by the share done, so 3 of 12 gives 0.25. A count of 0 is replaced by 1 to
// avoid dividing by zero. The status call runs even when there is no window.
void Step(long done, long count) {
    if (dxf_progDlg) dxf_progDlg->SetProgressVal2(double(done) / double(count > 0 ? count : 1));
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
}

// Polyline state.
AdEntity poly{};
// The polyline state below lasts from a POLYLINE record through its VERTEX records to the SEQEND,
// because each of them arrives in a separate call of dxfread_EntPolyLine.
std::vector<Pt3D> plist;
bool collecting = false, firstPoint = false, inPolyline = false;
float width = 1.0f;
Pt3D pt0, prevPt;
double bulge = 0;
MeshClass* polyface = nullptr;
// 3D-face state.
MeshClass* mesh = nullptr;

// The factor that lengths are multiplied by for a unit code. Code 4 turns 254 into 10, code 2
// turns 1 into 12, and a code not listed leaves lengths as they are.
double UnitFactor(short code) {
    switch (code) {
    case 2:
    case 3:
        return 12.0;
    case 4:
        return 1 / 25.4;
    case 5:
        return 1 / 2.54;
    case 6:
        return 1 / 0.0254;
    default:
        return 1.0;
    }
}

// Translates the index of the filter's unit choice into a unit code. Code 3 has no index: choice 2
// gives code 4, whose factor is 1 / 25.4. An index above 4 keeps the current code.
short UnitCode(unsigned short choice, short current) {
    static const short codes[] = {1, 2, 4, 5, 6};
    return choice < 5 ? codes[choice] : current;
}

Pt3D P(const double* p) {
    return Pt3D(p[0], p[1], p[2]);
}

// Clears each pointer along with its buffer, so that nothing left from this read is used by the
// next one.
void freeadptrs() {
    AD_Free(adhd), adhd = nullptr;
    AD_Free(adenhd), adenhd = nullptr;
    AD_Free(aden), aden = nullptr;
    AD_Free(adtb), adtb = nullptr;
    AD_Free(adxd), adxd = nullptr;
}

// A std::string must not be built from a null pointer, so a missing message becomes an empty
// string.
std::string ErrText(short number) {
    const char* t = adErrorStr(number);
    return t ? t : "";
}

// Called back by the toolkit. After the alert it throws, and the handler in DXF_Read ends the read
// there. Only kind 3 can continue: a non-zero answer to its alert returns 1 to the toolkit.
short dxfread_CriticalErrorFunction(short kind) {
    char line[512];
    std::snprintf(line, sizeof line, "%s: %s", SS_Text(kStr749_DXFDWGToolkitError).c_str(),
                  ErrText(adError()).c_str());
    switch (kind) {
    case 1:
        SYS_AlertDialog(2, line, SS_Text(kStr750_DXFDWGToolkitAsks).c_str());
        break;
    case 2: {
        char title[512];
        std::snprintf(title, sizeof title, "%s # %d\n%s %d (%s)", SS_Text(kStr752_Sphere).c_str(),
                      2, SS_Text(kStr753_Error).c_str(), adError(), ErrText(adError()).c_str());
        SYS_AlertDialog(1, line, title);
        break;
    }
    case 3:
        if (SYS_AlertDialog(2, line, SS_Text(kStr750_DXFDWGToolkitAsks).c_str())) return 1;
        break;
    case 4:
        SYS_AlertDialog(1, line, SS_Text(kStr751_DXFDWGToolkitRan).c_str());
        break;
    case 5:
        SYS_AlertDialog(2, line, SS_Text(kStr5325_FileOverranToolkitS).c_str());
        break;
    case 6:
        SYS_AlertDialog(1, line, SS_Text(kStr755_DXFDWGToolkitFound).c_str());
        break;
    default:
        SYS_AlertDialog(1, SS_Text(kStr756_DXFDWGToolkitStopped).c_str(), line);
        break;
    }
    throw ReadAborted{};
}

void dxfread_showPercentScan(short percent) {
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    if (dxf_progDlg) dxf_progDlg->SetProgressVal2((percent + 1) / 100.0);
}
// The first call after a new read starts the loading stage and the later ones only move the second
// bar. The added 1 makes the last step, percent 99, fill the bar completely.
void dxfread_showPercentLoad(short percent) {
    if (firstLoad) {
        firstLoad = false;
        Stage(2.0 / 13, 748);
    }
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    if (dxf_progDlg) dxf_progDlg->SetProgressVal2((percent + 1) / 100.0);
}

void dxfread_Scale(EntData* e) {
    if (!e || dxfread_ScaleUnits < 2 || dxfread_ScaleUnits > 6) return;
    DxfReader::ScaleEntity(e, UnitFactor(dxfread_ScaleUnits));
}

// The common last step of most converters: colour, line type and layer, then extrusion and
// thickness, then the scale, and finally the block and the entity list. A non-zero noBlock keeps
// the entity out of the current block, as for the members of a group. Pass 0 for applyExtrusion
// when the geometry was already built with its normal.
void dxfread_SetEntityValues(EntData* e, short noBlock, short applyExtrusion) {
    if (!e) return;
    AdTable layer{};
    const bool haveLayer = adSeekLayer(dwghandle, adenhd->layerobjhandle, &layer) != 0;
    RGB8 colour{};
    // Colour 256 means that the layer decides. If that layer cannot be found, the entity keeps the
    // colour it was created with; any other number is used directly.
    if (adenhd->color == 256) {
        if (haveLayer) colour = dxfread_ConvertACADColor(layer.color);
    } else {
        colour = dxfread_ConvertACADColor(adenhd->color);
    }
    if (adenhd->color != 256 || haveLayer) pw_colorEntity(e, colour);
    AdTable lt{};
    if (adSeekLinetype(dwghandle, adenhd->ltypeobjhandle, &lt)) pw_ltypeEntity(e, lt.name);
    pw_ltscaleEntity(e, adenhd->ltscale);
    if (dxfread_CreateLayers && haveLayer) {
        dxfread_LastLayer = layer.name;
        pw_layerEntity(e, layer.name);
    }
    MeshClass* extruded = nullptr;
    if (adenhd->entflag & 2) {
        const Pt3D n = P(adenhd->extrusion);
        // The normal (0, 0, 1) would change nothing, and a zero normal gives no direction, so
        // neither is applied. Lines are left out because DXF stores their points in world
        // coordinates.
        const bool flat = n.x == 0 && n.y == 0 && n.z == 1;
        if (applyExtrusion && adenhd->enttype != AD_ENT_LINE &&
            !(n.x == 0 && n.y == 0 && n.z == 0) && !flat)
            pw_transformEntity(e, n);
        const short t = adenhd->enttype;
        // Thickness turns a line, circle or arc into an additional mesh, swept along the normal.
        // The normal is brought to length 1 first: (0, 0, 2) with thickness 5 sweeps by (0, 0, 5).
        // If the mesh cannot be made, the pointer is cleared and the steps below skip it.
        if (adenhd->thickness > 0 && (t == AD_ENT_LINE || t == AD_ENT_CIRCLE || t == AD_ENT_ARC)) {
            Pt3D v = n;
            const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            if (len > 0)
                v = Pt3D(v.x / len * adenhd->thickness, v.y / len * adenhd->thickness,
                         v.z / len * adenhd->thickness);
            if (pw_Mesh(e, v, &extruded) != 0) extruded = nullptr;
        }
    }
    // Scaling comes after the sweep, so the thickness, which is given in file units, is scaled
    // together with the curve.
    dxfread_Scale(e);
    if (extruded) dxfread_Scale(reinterpret_cast<EntData*>(extruded));
    // The symbol passes through this function too, while it is already the current block, and must
    // not be added to itself.
    if (noBlock == 0 && dxfread_curBlock && e != reinterpret_cast<EntData*>(dxfread_curBlock)) {
        pw_SymbolAdd(dxfread_curBlock, e);
        if (extruded) pw_SymbolAdd(dxfread_curBlock, reinterpret_cast<EntData*>(extruded));
    }
    pw_addEntity(EntityList, e);
    if (extruded) pw_addEntity(EntityList, reinterpret_cast<EntData*>(extruded));
}

EntData* E(void* p) {
    return reinterpret_cast<EntData*>(p);
}

// Common to TEXT, MTEXT and the attributes. The string is copied, cut at 4095 characters, because
// dxfread_ParseText works on a writable buffer. The parsing must run before pw_strText, which
// takes the text from that buffer, and its result is the style.
void Text(const char* raw, const Pt3D& at, double height, double angle, const char* name,
          bool mtext) {
    if (!raw || !raw[0]) return;
    TextClass* text = nullptr;
    if (pw_Text(at, &text) != 0 || !text) return;
    char buf[4096] = {};
    std::strncpy(buf, raw, sizeof buf - 1);
    pw_styleText(dxfread_ParseText(buf), text);
    pw_strText(buf, text);
    pw_heightText(height, text);
    // The file's angle is in radians and pw_angleText takes degrees: 1.5708 becomes about 90.
    if (!mtext) pw_angleText(angle * 57.29577951308232, text);
    text->SetTextType(kStrokeFontId);
    text->m_flags.SetSubType(2);
    // Lowers the point of a multi-line text by one text height: y = 10 with height 2 becomes 8.
    // This happens before the values are set, so that extrusion and scale act on the lowered
    // point.
    if (mtext && text->m_pts) text->m_pts[0].y -= height;
    if (name && name[0]) pw_nameEntity(E(text), const_cast<char*>(name));
    dxfread_SetEntityValues(E(text), 0, 1);
    text->Regen();
}

// Bit 2 of the entity flags tells whether an extrusion was stored; without it the normal is the z
// axis.
Pt3D Normal() {
    return (adenhd->entflag & 2) ? P(adenhd->extrusion) : Pt3D(0, 0, 1);
}

void dxfread_polyline(float w, const Pt3D& a, const Pt3D& b) {
    LineClass* line = nullptr;
    if (pw_Line(a, b, &line) != 0 || !line) return;
    pw_ltwidthEntity(E(line), w);
    dxfread_SetEntityValues(E(line), 0, 1);
}

} // namespace

// Starts at the middle of the chord and moves sideways by bulge / 2 times the chord turned by 90
// degrees. For bulge 1 from (0, 0) to (2, 0) the middle is (1, 0), the turned chord (0, -2) and
// the result (1, -1), the lowest point of a half circle running counterclockwise. A negative bulge
// moves to the other side.
Pt3D dxfread_BulgeMiddle(double b, const Pt3D& p1, const Pt3D& p2) {
    const Pt3D m((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2);
    const Pt3D d(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    // d × (0, 0, 1)
    const Pt3D c(d.y, -d.x, 0);
    return Pt3D(m.x + b / 2 * c.x, m.y + b / 2 * c.y, m.z);
}

namespace {

short dxfread_polyarc(float w, double b, const Pt3D& p1, const Pt3D& p2) {
    const Pt3D mid = dxfread_BulgeMiddle(b, p1, p2);
    const double cross = (mid.x - p1.x) * (p2.y - p1.y) - (mid.y - p1.y) * (p2.x - p1.x);
    // When the three points lie almost on a line there is no usable circle. The 0 returned makes
    // Segment draw a straight line instead.
    if (std::fabs(cross) < 1e-12) return 0;
    auto* arc = new CircleClass(kArc3Points, mid, mid, p1, p2, Pt3D(0, 0, 1));
    if (arc->m_pts && arc->NumDefPts >= 3) {
        arc->m_pts[0] = p1, arc->m_pts[1] = mid, arc->m_pts[2] = p2;
    }
    // The arc is not in the entity list yet, so it still belongs to this function and has to be
    // deleted when it cannot be generated.
    if (!arc->Regen()) {
        delete arc;
        return 0;
    }
    pw_ltwidthEntity(E(arc), w);
    dxfread_SetEntityValues(E(arc), 0, 1);
    return 1;
}

// A straight line serves both a zero bulge and an arc that could not be made, so the outline gets
// no gap.
void Segment(const Pt3D& a, const Pt3D& b, double bu) {
    if (bu == 0 || !dxfread_polyarc(width, bu, a, b)) dxfread_polyline(width, a, b);
}

void MadeCurve(std::vector<Pt3D>& pts, bool spline) {
    EntData* made = nullptr;
    if (!spline) {
        LineClass* line = nullptr;
        if (pw_Line(pts.data(), long(pts.size()), &line) == 0) made = E(line);
    } else {
        BSplClass* s = nullptr;
        if (pw_BSpline(1, pts.data(), long(pts.size()), &s) == 0) made = E(s);
    }
    if (!made) return;
    pw_ltwidthEntity(made, width);
    dxfread_SetEntityValues(made, 0, 1);
}

// Kind 1 opens a polyline, kind 2 takes one vertex and kind 3 closes it at the SEQEND. Plain
// polylines produce their segments vertex by vertex, while the other forms gather points in plist
// and are built at the end. The flags read at the top matter only for kinds 2 and 3, since kind 1
// replaces the record they come from.
void dxfread_EntPolyLine(int kind) {
    const long flags = poly.ival[0];
    if (kind == 1) {
        poly = *aden;
        // Curve-fitted splines (4), 3D polylines (8), meshes (16) and polyface meshes (64) need
        // all their vertices before anything can be built, so these are collected.
        collecting = (poly.ival[0] & (4 | 8 | 16 | 64)) != 0;
        firstPoint = true;
        plist.clear();
        bulge = 0;
        width = 1.0f;
        if (poly.real[0] != 0 && poly.real[0] == poly.real[1]) width = float(-poly.real[0]);
        return;
    }
    if (kind == 2) {
        const Pt3D v = P(aden->pt[0]);
        const long vf = aden->ival[0];
        if (collecting) {
            // Flag 16 marks a control point of the spline frame, which does not lie on the curve
            // and would distort it.
            if (vf & 16) return;
            if ((vf & (8 | 32 | 64)) || vf == 0 || vf == 4) {
                plist.push_back(v);
                if (firstPoint) pt0 = v, firstPoint = false;
            } else if (vf == 128) {
                // A polyface record holds up to four vertex numbers, counted from 1, with a minus
                // sign for a hidden edge, and ends at the first zero. The numbers 3, -4, 5, 0 give
                // the corners plist[2], plist[3] and plist[4]. The vertices therefore have to come
                // before the faces that use them.
                long idx[4] = {aden->ival[1], aden->ival[2], aden->ival[3], aden->ival[4]};
                int n = 0;
                while (n < 4 && idx[n] != 0)
                    ++n;
                if (n == 0) return;
                Pt3D c[4];
                for (int k = 0; k < n; ++k) {
                    const long at = std::labs(idx[k]) - 1;
                    // A number that points outside the collected vertices drops this face only.
                    if (at < 0 || size_t(at) >= plist.size()) return;
                    c[k] = plist[size_t(at)];
                }
                // A facet takes four corners, so shorter records are filled up: a triangle repeats
                // its first corner as the fourth.
                if (n == 1) c[1] = c[2] = c[3] = c[0];
                if (n == 2) c[2] = c[1], c[3] = c[0];
                if (n == 3) c[3] = c[0];
                if (!polyface) {
                    if (pw_Mesh(c[0], c[1], c[2], c[3], &polyface) != 0) polyface = nullptr;
                } else {
                    polyface->AddFacet(c[0], c[1], c[2], c[3]);
                }
            }
            return;
        }
        if (firstPoint) {
            pt0 = v;
            firstPoint = false;
        } else {
            Segment(prevPt, v, bulge);
        }
        // A bulge belongs to the segment that starts at its vertex, so it is kept here and used
        // when the next vertex arrives, or by the closing segment at the SEQEND.
        bulge = aden->real[2];
        prevPt = v;
        return;
    }
    // SEQEND: the last vertex's flags are still in the record.
    const long lastVf = aden->ival[0];
    if (flags & 1) {
        if (flags & 4)
            plist.push_back(pt0);
        else if (flags & 16) {
            // A closed mesh is wrapped by repeating its first row at the end: 3 rows of 4 grow
            // from 12 to 16 vertices. The count is fixed before the loop because plist grows
            // inside it, and the minimum protects against a record that claims more vertices than
            // it has.
            const long n = std::min<long>(poly.ival[2], long(plist.size()));
            for (long k = 0; k < n; ++k)
                plist.push_back(plist[size_t(k)]);
        } else if (collecting && (lastVf & (8 | 32 | 64)))
            plist.push_back(pt0);
        else if (!collecting && !firstPoint)
            Segment(prevPt, pt0, bulge);
    }
    const long smooth = poly.ival[5];
    if (smooth == 0) {
        if (flags & 16) {
            MeshClass* m = nullptr;
            if (pw_Mesh(plist.data(), long(plist.size()), poly.ival[1], poly.ival[2],
                        short(flags & 1), short((flags & 32) != 0), &m) == 0 &&
                m)
                dxfread_SetEntityValues(E(m), 0, 1);
        } else if (flags & 8) {
            if (!plist.empty()) MadeCurve(plist, false);
        } else if (flags & 4) {
            // Removes only neighbouring duplicates, so the first point repeated at the end of a
            // closed curve normally stays. Fewer than two remaining points make no curve.
            plist.erase(std::unique(plist.begin(), plist.end(),
                                    [](const Pt3D& a, const Pt3D& b) {
                                        return a.x == b.x && a.y == b.y && a.z == b.z;
                                    }),
                        plist.end());
            if (plist.size() >= 2) MadeCurve(plist, !(lastVf == 0 || plist.size() == 2));
        }
    } else if ((smooth == 5 || smooth == 6 || smooth == 8) && (flags & 4)) {
        if (flags & 16) {
            MeshClass* m = nullptr;
            // A smoothed mesh has its own size in ival[3] and ival[4], so these are used and not
            // the counts of the control net.
            if (pw_Mesh(plist.data(), poly.ival[3], poly.ival[4], &m) == 0 && m)
                dxfread_SetEntityValues(E(m), 0, 1);
        } else if (plist.size() >= 2) {
            MadeCurve(plist, lastVf != 0);
        }
    }
    if (collecting) {
        plist.clear();
        // The polyface mesh has grown facet by facet outside the entity list. It gets its common
        // values and enters the list only here, and the pointer is then cleared because the list
        // has taken the mesh over.
        if ((flags & 64) && polyface) {
            dxfread_SetEntityValues(E(polyface), 0, 1);
            polyface->Regen();
            polyface = nullptr;
        }
    }
}

// Reads the vertices from the blob and makes an arc or a line for each pair of neighbours. More
// than two vertices are held together by a group, and a polyline of two stays a single entity.
void dxfread_EntLwpline() {
    const long n = aden->blobcount;
    AdBlob blob = adStartBlobRead(aden->blob);
    if (!blob || n < 1) {
        adEndBlobRead(blob);
        return;
    }
    GroupClass* group = nullptr;
    if (n > 2 && pw_Group(nullptr, &group) != 0) group = nullptr;
    const float w = aden->real[3] != 0 ? float(aden->real[3]) : 1.0f;
    const double z = aden->elevation;
    struct V {
        Pt3D p;
        double b;
    };
    std::vector<V> v;
    for (long k = 0; k < n; ++k) {
        double d[5];
        // Each vertex has five numbers, of which x, y and the bulge are used. The other two must
        // be read as well, or the next vertex would start at the wrong place. If the data end
        // early, the complete vertices read so far are still converted.
        if (!adReadBlobDouble(blob, &d[0]) || !adReadBlobDouble(blob, &d[1]) ||
            !adReadBlobDouble(blob, &d[2]) || !adReadBlobDouble(blob, &d[3]) ||
            !adReadBlobDouble(blob, &d[4]))
            break;
        v.push_back({Pt3D(d[0], d[1], z), d[2]});
    }
    adEndBlobRead(blob);
    const Pt3D normal = Normal();
    EntData* last = nullptr;
    auto segment = [&](const V& a, const V& b) {
        EntData* made = nullptr;
        if (std::fabs(a.b) > 1e-10) {
            // Finds the centre from the bulge: dd is its distance from the chord's middle in half
            // chords. With bulge 0.5 from (0, 0) to (2, 0), dd is (2 - 0.5) / 2 = 0.75 and the
            // centre (1, 0.75), which gives a radius of 1.25.
            const double dd = (1 / a.b - a.b) / 2;
            const Pt3D c((a.p.x + b.p.x - (b.p.y - a.p.y) * dd) / 2,
                         (a.p.y + b.p.y + (b.p.x - a.p.x) * dd) / 2, z);
            Pt3D nn = normal;
            // A negative bulge runs clockwise. Turning the normal around describes it as a
            // counterclockwise arc and keeps the start and end points in order.
            if (a.b < 0) nn = Pt3D(-nn.x, -nn.y, -nn.z);
            CircleClass* arc = nullptr;
            if (pw_Arc(kArcCentreAngles, Pt3D(0, 0, 0), c, a.p, b.p, nn, &arc) == 0) made = E(arc);
        } else {
            LineClass* line = nullptr;
            if (pw_Line(a.p, b.p, &line) == 0) made = E(line);
        }
        if (!made) return;
        pw_ltwidthEntity(made, w);
        // A grouped segment stays out of the current block because the group itself is added to
        // the block further down; a segment without a group is added directly.
        dxfread_SetEntityValues(made, group ? 1 : 0, 1);
        if (group) pw_GroupAdd(made, group);
        last = made;
    };
    for (size_t k = 1; k < v.size(); ++k)
        segment(v[k - 1], v[k]);
    if ((aden->ival[0] & 1) && v.size() > 1) segment(v.back(), v.front());
    if (group) {
        EntData* g = E(group);
        // The group does not pass through dxfread_SetEntityValues, so its layer, colour, list
        // entry and block are set here. The segments just converted have normally left their layer
        // in dxfread_LastLayer.
        if (dxfread_CreateLayers) {
            AdTable layer{};
            if (!dxfread_LastLayer.empty())
                pw_layerEntity(g, dxfread_LastLayer.c_str());
            else if (adSeekLayer(dwghandle, adenhd->layerobjhandle, &layer))
                pw_layerEntity(g, layer.name);
        }
        // The colour is read back from the last segment made, where a colour taken from the layer
        // has already been resolved.
        if (last) {
            RGB8 c{};
            pw_colorEntity(last, &c);
            pw_colorEntity(g, c);
        }
        pw_addEntity(EntityList, g);
        if (dxfread_curBlock) pw_SymbolAdd(dxfread_curBlock, g);
    }
}

// Builds one mesh from a run of 3D faces. A face joins the open mesh when the entity before it was
// a face too and its layer and colour agree; otherwise it starts a new mesh.
void dxfread_EntMesh(short continues) {
    const Pt3D c[4] = {P(aden->pt[0]), P(aden->pt[1]), P(aden->pt[2]), P(aden->pt[3])};
    if (continues && mesh) {
        AdTable layer{};
        RGB8 own = dxfread_ConvertACADColor(adenhd->color), have{};
        pw_colorEntity(E(mesh), &have);
        if (adSeekLayer(dwghandle, adenhd->layerobjhandle, &layer) &&
            dxfread_LastLayer == layer.name && own.red == have.red && own.green == have.green &&
            own.blue == have.blue) {
            Pt3D s[4];
            for (int k = 0; k < 4; ++k) {
                // The open mesh was scaled by dxfread_SetEntityValues when it was created, so
                // corners added later need the same factor. With unit code 4 a coordinate of 25.4
                // is added as 1.
                const double f = dxfread_ScaleUnits >= 2 && dxfread_ScaleUnits <= 6
                                     ? UnitFactor(dxfread_ScaleUnits)
                                     : 1.0;
                s[k] = Pt3D(c[k].x * f, c[k].y * f, c[k].z * f);
            }
            mesh->AddFacet(s[0], s[1], s[2], s[3]);
            return;
        }
    }
    // The mesh is regenerated once its run of faces is over, not after each face. The pointer only
    // refers to it: the mesh is already in the entity list, so it is cleared and never deleted.
    if (mesh) mesh->Regen();
    mesh = nullptr;
    if (pw_Mesh(c[0], c[1], c[2], c[3], &mesh) != 0 || !mesh) {
        mesh = nullptr;
        return;
    }
    dxfread_SetEntityValues(E(mesh), 0, 1);
}

// The blob is read strictly in sequence: knots, control points, weights when flag 4 is set, then
// fit points. Changing this order, or skipping a part, would take one kind of number for another.
void dxfread_EntSpline() {
    AdBlob blob = adStartBlobRead(aden->blob);
    if (!blob) return;
    std::vector<double> knots;
    std::vector<Pt3D> ctrl, fit;
    std::vector<double> weights;
    double v[3];
    for (long k = 0; k < aden->knotcount && adReadBlobDouble(blob, v); ++k)
        knots.push_back(v[0]);
    for (long k = 0; k < aden->ctrlcount && adReadBlob3Double(blob, v); ++k)
        ctrl.push_back(Pt3D(v[0], v[1], v[2]));
    if (aden->ival[0] & 4)
        for (long k = 0; k < aden->ctrlcount && adReadBlobDouble(blob, v); ++k)
            weights.push_back(v[0]);
    for (long k = 0; k < aden->fitcount && adReadBlob3Double(blob, v); ++k)
        fit.push_back(Pt3D(v[0], v[1], v[2]));
    adEndBlobRead(blob);
    const long degree = aden->ival[1] > 0 ? aden->ival[1] : 3;
    // The control points are used only when there are no fit points. The knot count must equal
    // control points plus degree plus 1, so a cubic with 4 control points needs 8 knots, and a
    // spline that does not satisfy this is left out.
    if (!knots.empty() && ctrl.size() >= 2 && fit.empty()) {
        // As the exchange kit's import: the curve of its degree, knots and weights.
        if (knots.size() != ctrl.size() + size_t(degree) + 1) return;
        kvoList points(sizeof(Pt3D), 16), w(sizeof(double), 16), kn(sizeof(double), 16);
        for (const Pt3D& p : ctrl)
            points.Add(&p);
        for (double x : knots)
            kn.Add(&x);
        for (double x : weights)
            w.Add(&x);
        // Weights are passed only when there is one for each control point; otherwise the curve is
        // built without them.
        auto* spline = new BSplClass(short(degree), &points,
                                     weights.size() == ctrl.size() ? &w : nullptr, &kn);
        dxfread_SetEntityValues(E(spline), 0, 1);
        spline->Regen();
        return;
    }
    if (!fit.empty()) {
        BSplClass* s = nullptr;
        if (pw_BSpline(fit.data(), long(fit.size()), P(aden->pt[2]), P(aden->pt[3]), &s) == 0 && s)
            dxfread_SetEntityValues(E(s), 0, 1);
    }
}

// Takes the text from the blob if there is one. If not, it joins the two strings of the record,
// cut to 255 characters.
void dxfread_EntMText() {
    std::string s;
    if (AdBlob blob = adStartBlobRead(aden->blob)) {
        const long n = adBlobSize(blob);
        unsigned char c;
        for (long k = 0; k < n && adReadBlobByte(blob, &c); ++k)
            s += char(c);
        adEndBlobRead(blob);
    } else {
        s = std::string(aden->str3) + aden->str1;
        if (s.size() > 255) s.resize(255);
    }
    // Drops one formatting code at the very start of the text. A code with a value goes up to its
    // semicolon, so "\\A1;Text" becomes "Text"; a switch such as "\\L" is two characters long.
    if (s.size() >= 2 && s[0] == '\\') {
        if (std::strchr("ACHQWTFfS", s[1]) && s.find(';') != std::string::npos)
            s = s.substr(s.find(';') + 1);
        else if (std::strchr("LlOoP", s[1]))
            s = s.substr(2);
    }
    if (s.empty()) return;
    // Takes back the count made by dxfread_AddEntity. Texts that turned out empty have returned
    // before this and stay in the statistics.
    --dxfread_Stats[24];
    Text(s.c_str(), P(aden->pt[0]), aden->real[0], 0, nullptr, true);
}

void dxfread_EntInsert() {
    AdTable bh{};
    if (!adSeekBlockheader(dwghandle, aden->blockhandle, &bh)) return;
    std::string name;
    // The insert refers to its block by handle. The recorded name is used because it may carry an
    // added number that the block header does not know.
    for (const DXFREAD_BLOCK_T& b : dxfread_BlockList)
        if (AD_SameHandle(b.handle, bh.objhandle)) name = b.name;
    SymbolClass* instance = nullptr;
    // A scale factor of 0 would flatten the instance, so it is read as 1, separately for each
    // axis.
    const Pt3D scale(aden->real[1] ? aden->real[1] : 1, aden->real[2] ? aden->real[2] : 1,
                     aden->real[3] ? aden->real[3] : 1);
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    if (pw_SymbolInstance(buf.data(), P(aden->pt[0]), scale, aden->real[10], &instance,
                          EntityList) != 0 ||
        !instance)
        return;
    dxfread_SetEntityValues(E(instance), 0, 1);
}

void dxfread_RayOrLine(bool ray) {
    if (dxfread_curBlock) return;
    // Long enough to cross the current view: four (ray) or two (line) times its larger side.
    double L = ray ? 20000 : 10000;
    if (curview) {
        const double m = std::max(curview->viewMax.x - curview->viewMin.x,
                                  curview->viewMax.y - curview->viewMin.y);
        // For a view with a larger side of 8000, a ray becomes 32000 long and a two-sided line
        // reaches about 16000 each way. At 5000 the formulas give the fixed lengths above, so
        // there is no jump between the two cases.
        if (m > 5000) L = ray ? 4 * m : 2 * m;
    }
    const Pt3D b = P(aden->pt[0]), d = P(aden->pt[1]);
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction cannot be normalised, so such a record makes no line.
    if (len == 0) return;
    const Pt3D D(d.x / len * L, d.y / len * L, d.z / len * L);
    const Pt3D end(b.x + d.x + D.x, b.y + d.y + D.y, b.z + d.z + D.z);
    const Pt3D start = ray ? b : Pt3D(b.x - D.x, b.y - D.y, b.z - D.z);
    auto* line = new LineClass(start, end);
    line->SetConstruct();
    line->Regen();
    pw_addEntity(EntityList, E(line));
}

void dxfread_EntAcis() {
    AdBlob blob = adStartBlobRead(aden->blob);
    if (!blob) return;
    // A name of its own in the private temporary folder, always deleted.
    std::string path = FILE_BuildTempFile("oldacisXXXXXX");
    // mkstemp writes the final name into its argument, so it needs a writable copy. The same
    // buffer then names the file for the reader and for the removal at the end.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        adEndBlobRead(blob);
        return;
    }
    FILE* f = fdopen(fd, "w");
    char line[4096];
    // The toolkit delivers the body as lines of text. They go through a file because
    // GEI_ReadEntFromSAT takes a file name, and the file must be closed before it is read so that
    // buffered lines are on disk.
    while (f && adReadAcisString(blob, line))
        std::fprintf(f, "%s\n", line);
    adEndBlobRead(blob);
    if (f) std::fclose(f);
    FileNameSpec spec(name.data());
    SolidClass* solid = nullptr;
    ASurfClass* surface = nullptr;
    ACurveClass* curve = nullptr;
    if (GEI_ReadEntFromSAT(&spec, &solid, &surface, &curve) == 0 || solid || surface || curve) {
        // At most one entity is taken over, with the solid preferred to the surface and the
        // surface to the curve. If none was delivered, nothing is added.
        EntData* made = solid ? E(solid) : surface ? E(surface) : E(curve);
        if (made) dxfread_SetEntityValues(made, 0, 1);
    }
    ::unlink(name.data());
}

// ---- dimensions ----

struct DimOverride {
    short code;
    double real;
    long integer;
    std::string name; // an arrow's block name, whole: a cut one could name another arrow
};

// The "DSTYLE" overrides of the entity's extended data, in order; a later "DSTYLE" restarts.
std::vector<DimOverride> Overrides() {
    std::vector<DimOverride> out;
    AdBlob blob = adStartBlobRead(adenhd->xdblob);
    if (!blob) return out;
    bool in = false;
    short pending = -1;
    AdXData item;
    // The overrides come in pairs: an item 1070 with the variable's code, then its value. The
    // items 1070 = 41 and 1040 = 0.25 give code 41 with real 0.25. While a code is awaited, other
    // items are ignored, and while a value is awaited, items of other kinds are skipped.
    while (adReadExtendeddata(blob, &item)) {
        if (item.code == 1000 && std::strcmp(item.str, "DSTYLE") == 0) {
            out.clear();
            in = true;
            pending = -1;
            continue;
        }
        if (!in) continue;
        if (pending < 0) {
            if (item.code == 1070) pending = item.ival;
            continue;
        }
        if (item.code != 1040 && item.code != 1070 && item.code != 1000) continue;
        DimOverride o{};
        o.code = pending;
        // A numeric value is stored as both real and integer, so the code that applies it can read
        // whichever the variable calls for.
        o.real = item.code == 1040 ? item.real : item.ival;
        o.integer = item.code == 1070 ? item.ival : long(item.real);
        o.name = item.str;
        out.push_back(o);
        pending = -1;
    }
    adEndBlobRead(blob);
    return out;
}

// Works in layers: the style's values first, then the entity's own overrides, then the overall
// scale, and last a replacement text for a length factor. Each layer builds on the one before, so
// they cannot change places.
void dxfread_SetDimDefaults(DimenClass* d, const AdTable& s) {
    d->ArrowLeader(0, 1);
    d->SetDisplayUnits(dxfread_ScaleUnits);
    d->DimLineInside(-1);
    d->TextPlacement(s.dimtad == 0 ? 2 : 3);
    d->TolLeadingZeros(s.dimtzin);
    d->TolTrailingZeros(s.dimtzin);
    d->DimNumDecimals(s.dimdec);
    d->TolNumDecimals(s.dimtdec);
    d->WitnessGap(s.dimexo, 1);
    d->ArrowHeight(s.dimasz, 1);
    d->ArrowWidth(2 * s.dimasz, 1);
    d->ArrowType(2);
    d->WitnessOver(s.dimexe, 1);
    d->WitnessStart(s.dimse1 == 0);
    d->WitnessEnd(s.dimse2 == 0);
    d->TolUpper(s.dimtp);
    d->TolLower(s.dimtm);
    d->TolTextPercent(s.dimtfac);
    d->TextHeight(s.dimscale != 0 ? s.dimtxt * s.dimscale : s.dimtxt, 1);
    // The order of the tests decides: without dimtol the type is 1, then a negative dimgap gives
    // 7, then a positive dimtm gives 13, and what remains is 2.
    d->ToleranceType(!s.dimtol ? 1 : s.dimgap < 0 ? 7 : s.dimtm > 0 ? 13 : 2);
    double scale = 1, factor = 1;
    // Applied in file order, so a later override of the same variable wins. Codes 40 and 144 are
    // only remembered here because they act on the finished settings after the loop.
    for (const DimOverride& o : Overrides()) {
        switch (o.code) {
        case 6:
        case 7:
            d->ArrowType(static_cast<unsigned char>(dxfread_ArrowByName(o.name.c_str())));
            break;
        case 40:
            scale = o.real;
            break;
        case 41:
            d->ArrowHeight(o.real, 1);
            d->ArrowWidth(2 * o.real, 1);
            break;
        case 42:
            d->WitnessGap(o.real, 1);
            break;
        case 44:
            d->WitnessOver(o.real, 1);
            break;
        case 47:
            d->TolUpper(o.real);
            break;
        case 48:
            d->ToleranceType(3);
            d->TolLower(o.real);
            break;
        case 71:
            d->ToleranceType(2);
            break;
        case 75:
            d->WitnessStart(o.integer == 0);
            break;
        case 76:
            d->WitnessEnd(o.integer == 0);
            break;
        case 140:
            d->TextHeight(o.real, 1);
            break;
        case 144:
            factor = std::fabs(o.real);
            break;
        case 146:
            d->TolTextPercent(o.real);
            break;
        case 147:
            if (o.real < 0) d->ToleranceType(7);
            break;
        case 270:
        case 271:
            d->DimNumDecimals(short(o.integer));
            break;
        case 272:
            d->TolNumDecimals(short(o.integer));
            break;
        case 284:
            d->TolLeadingZeros(short(o.integer));
            d->TolTrailingZeros(short(o.integer));
            break;
        default:
            break;
        }
    }
    // Reads each size back and multiplies it, so sizes set by an override are scaled as well. An
    // arrow height of 0.25 with scale 2 becomes 0.5.
    if (scale != 1) {
        d->ArrowHeight(d->ArrowHeight(1) * scale, 1);
        d->ArrowWidth(d->ArrowWidth(1) * scale, 1);
        d->TextHeight(d->TextHeight(1) * scale, 1);
        d->WitnessGap(d->WitnessGap(1) * scale, 1);
    }
    // The factor changes the text shown and not the geometry. Regen has to come first so that the
    // measured value is current: 2.5 measured with factor 25.4 and two decimals shows "63.50". The
    // lower limit of 0 matters because printf ignores a negative precision and would print six
    // decimals.
    if (factor != 1) {
        d->Regen();
        const double measured = d->GetDimValue();
        if (std::isfinite(measured)) {
            char text[256];
            std::snprintf(text, sizeof text, "%.*f", std::max<short>(0, d->DimNumDecimals()),
                          factor * measured);
            d->SetText(text);
        }
    }
}

void dxfread_SetDimText(DimenClass* d, const char* text) {
    if (!text || !text[0]) return;
    const std::string all = text;
    // The mark "<>" stands for the measured value. From "2X <> TYP" the part "2X " goes in front
    // and " TYP" behind. A text without the mark counts entirely as the front part.
    const size_t lt = all.find('<');
    std::string before = all.substr(0, lt), after;
    if (lt != std::string::npos) {
        after = all.substr(lt + 1);
        if (!after.empty() && after[0] == '>') after.erase(0, 1);
    }
    char buf[1024];
    if (!before.empty()) {
        std::snprintf(buf, sizeof buf, "%s", before.c_str());
        dxfread_ParseText(buf);
        d->SetTextStr(6, buf);
    }
    if (!after.empty()) {
        std::snprintf(buf, sizeof buf, "%s", after.c_str());
        dxfread_ParseText(buf);
        d->SetTextStr(5, buf);
    }
}

void dxfread_EntDimension() {
    AdTable style{};
    // If the named style cannot be found, the file's only style is used. With several styles, or
    // none, the dimension is not converted and stays in the count for the report.
    if (!adSeekDimstyle(dwghandle, aden->dimstylehandle, &style)) {
        if (adNumDimstyles(dwghandle) != 1) return;
        adStartDimstyleGet(dwghandle);
        if (!adGetDimstyle(dwghandle, &style)) return;
    }
    // The lowest three bits hold the kind of dimension. Higher bits are separate flags, such as
    // the 64 that is tested for ordinates.
    const long type = aden->ival[0] & 7;
    const Pt3D p10 = P(aden->pt[0]), p11 = P(aden->pt[1]), p13 = P(aden->pt[3]),
               p14 = P(aden->pt[4]), p15 = P(aden->pt[5]);
    DimenClass* d = nullptr;
    if (type == 0 || type == 1) {
        const unsigned char sub = type == 1             ? kDimSubParallel
                                  : aden->real[10] != 0 ? kDimSubVertical
                                                        : kDimSubHorizontal;
        Pt3D t = p11;
        // Without a stored text point or text, the middle of the dimension line is used. For p13 =
        // (0, 0), p14 = (4, 0) and p10 = (4, 2), dir is (0, -2), k is -1, foot is (0, 2) and the
        // text point is (2, 2).
        if (p11.x == 0 && p11.y == 0 && p11.z == 0 && !aden->str1[0]) {
            Pt3D dir(p14.x - p10.x, p14.y - p10.y, p14.z - p10.z);
            const double len2 = dir.x * dir.x + dir.y * dir.y + dir.z * dir.z;
            Pt3D foot = p13;
            if (len2 > 0) {
                const double k =
                    ((p10.x - p13.x) * dir.x + (p10.y - p13.y) * dir.y + (p10.z - p13.z) * dir.z) /
                    len2;
                foot = Pt3D(p13.x + k * dir.x, p13.y + k * dir.y, p13.z + k * dir.z);
            }
            t = Pt3D((p10.x + foot.x) / 2, (p10.y + foot.y) / 2, (p10.z + foot.z) / 2);
        }
        auto* dim = new HVPDim(&gDimenData, sub);
        const Pt3D pts[3] = {p13, p14, t};
        dim->AssignPts(pts, 3);
        d = dim;
    } else if (type == 3 || type == 4) {
        auto* dim = new RadialDimen(&gDimenData);
        dim->m_flags.SetSubType(type == 3 ? kDimSubDiameter : kDimSubRadius);
        // A diameter is given by two opposite points, so its centre is their middle; for a radius
        // p10 is the centre itself.
        const Pt3D centre =
            type == 3 ? Pt3D((p10.x + p15.x) / 2, (p10.y + p15.y) / 2, (p10.z + p15.z) / 2) : p10;
        const Pt3D pts[3] = {centre, p15, p11};
        dim->AssignPts(pts, 3);
        d = dim;
    } else if (type == 6) {
        auto* dim = new OrdinateDim(&gDimenData);
        dim->m_flags.SetSubType((aden->ival[0] & 64) ? kDimSubOrdinateH : kDimSubOrdinateV);
        const Pt3D pts[3] = {p10, p13, p14};
        dim->AssignPts(pts, 3);
        d = dim;
    } else if (type == 2 || type == 5) {
        const Pt3D n = Normal();
        Pt3D p[6] = {type == 2 ? p13 : p15, p14, type == 2 ? p15 : p15,
                     type == 2 ? p10 : p13, p11, p11};
        // The vertex: where the lines P0-P1 and P2-P3 meet.
        const Pt3D d1 = p[1] - p[0], d2 = p[3] - p[2];
        // Solves for the crossing of the two lines by cross products. A nearly zero product means
        // parallel lines: type 2 then has no vertex and is dropped, while type 5 starts both lines
        // at p15 and can use that point.
        const Pt3D c = d1 ^ d2;
        const double cc = c.x * c.x + c.y * c.y + c.z * c.z;
        Pt3D V = p[0];
        if (cc > 1e-8) {
            const Pt3D w = p[2] - p[0];
            const Pt3D wc = w ^ d2;
            const double t = (wc.x * c.x + wc.y * c.y + wc.z * c.z) / cc;
            V = p[0] + d1 * t;
        } else if (type == 2) {
            return;
        }
        // Moves a point to the opposite side of the vertex. Two crossing lines form four sectors,
        // and mirroring the end of one line or both selects another sector. With the vertex at (0,
        // 0), (3, 1) becomes (-3, -1).
        auto reflect = [&V](const Pt3D& q) { return V - (q - V); };
        if (type == 2) {
            const double a1 = V3_3PtAngle(p10, V, p14, n);
            const double a2 = V3_3PtAngle(p10, V, P(aden->pt[6]), n);
            if (a2 >= a1 && a2 < 180) {
                p[3] = reflect(p[3]);
            } else if (a2 >= 180 && a2 < 180 + a1) {
                p[3] = reflect(p[3]);
                p[1] = reflect(p[1]);
            } else if (a2 >= 180 + a1) {
                p[1] = reflect(p[1]);
            }
        }
        // Exchanging the two lines makes the angle from the first to the second at most 180
        // degrees.
        if (V3_3PtAngle(p[1], V, p[3], n) > 180) {
            std::swap(p[0], p[2]);
            std::swap(p[1], p[3]);
        }
        auto* dim = new AngularDimen(&gDimenData);
        dim->AssignPts(p, 6);
        dxfread_SetDimDefaults(dim, style);
        if (type == 2) {
            const short dec = dim->DimNumDecimals();
            dim->DimNumDecimals(dec == 0 ? 0 : dec == 1 ? 3 : dec == 2 ? 4 : 5);
        }
        dxfread_SetDimText(dim, aden->str1);
        Pt3D x, y;
        GEOMU_AxisFromNormal(n, &x, &y);
        dim->SetAxis(x, y);
        dim->Regen();
        dxfread_SetEntityValues(dim, 0, 1);
        // Reached only by converted dimensions. The earlier returns leave the count as it is, and
        // so the report lists those dimensions.
        --dxfread_Stats[22];
        return;
    } else {
        return;
    }
    dxfread_SetDimDefaults(d, style);
    // The prefix must be set before dxfread_SetDimText, which writes to the same position 6, so
    // that a front text from the file replaces it.
    if (type == 3) d->SetTextStr(6, "\xa5 ");
    if (type == 4) d->SetTextStr(6, "R ");
    dxfread_SetDimText(d, aden->str1);
    d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    // The offset is updated once for the new points and again after dxfread_SetEntityValues, which
    // may have transformed or scaled the dimension. The Regen after each update brings the display
    // in line.
    if (type <= 1) DIMEN_UpdateFirstOffset(d);
    d->Regen();
    dxfread_SetEntityValues(d, 0, 1);
    if (type <= 1) DIMEN_UpdateFirstOffset(d);
    d->Regen();
    --dxfread_Stats[22];
}

// Counts the current record in its statistics slot and hands it to its converter. Entities with
// flag 4 are passed over and not counted.
void dxfread_AddEntity() {
    if (adenhd->entflag & 4) return;
    const short t = adenhd->enttype;
    static const std::pair<short, int> counters[] = {
        {AD_ENT_LINE3D, 0},   {AD_ENT_LINE, 1},    {AD_ENT_RAY, 2},        {AD_ENT_XLINE, 3},
        {AD_ENT_POINT, 4},    {AD_ENT_CIRCLE, 5},  {AD_ENT_SHAPE, 6},      {AD_ENT_ELLIPSE, 7},
        {AD_ENT_SPLINE, 8},   {AD_ENT_TEXT, 9},    {AD_ENT_ARC, 10},       {AD_ENT_SOLID, 11},
        {AD_ENT_TRACE, 12},   {AD_ENT_BLOCK, 13},  {AD_ENT_ENDBLK, 14},    {AD_ENT_INSERT, 15},
        {AD_ENT_ATTDEF, 16},  {AD_ENT_ATTRIB, 17}, {AD_ENT_POLYLINE, 18},  {AD_ENT_VERTEX, 19},
        {AD_ENT_SEQEND, 20},  {AD_ENT_FACE3D, 21}, {AD_ENT_DIMENSION, 22}, {AD_ENT_VIEWPORT, 23},
        {AD_ENT_MTEXT, 24},   {AD_ENT_LEADER, 25}, {AD_ENT_TOLERANCE, 26}, {AD_ENT_MLINE, 27},
        {AD_ENT_3DSOLID, 28}, {AD_ENT_REGION, 29}, {AD_ENT_BODY, 30},
    };
    int counter = -1;
    for (const auto& [code, n] : counters)
        if (code == t) counter = n;
    if (counter < 0) {
        // The type numbers of these classes depend on the drawing, so they are asked from the
        // toolkit and cannot stand in the table above. Other numbers fall into slot 34 from 498
        // upward and into slot 36 below that.
        if (t == adLwplineEnttype(dwghandle))
            counter = 31;
        else if (t == adHatchEnttype(dwghandle))
            counter = 32;
        else if (t == adImageEnttype(dwghandle))
            counter = 33;
        else if (t == adOle2frameEnttype(dwghandle))
            counter = 35;
        else
            counter = t >= 498 ? 34 : 36;
    }
    ++dxfread_Stats[counter];
    switch (t) {
    case AD_ENT_LINE:
    case AD_ENT_LINE3D: {
        LineClass* line = nullptr;
        if (pw_Line(P(aden->pt[0]), P(aden->pt[1]), &line) == 0 && line)
            dxfread_SetEntityValues(E(line), 0, 1);
        break;
    }
    case AD_ENT_POINT: {
        PointClass* p = nullptr;
        if (pw_Point(P(aden->pt[0]), &p) == 0 && p) dxfread_SetEntityValues(E(p), 0, 1);
        break;
    }
    case AD_ENT_CIRCLE:
    case AD_ENT_ARC: {
        double c[3] = {aden->pt[0][0], aden->pt[0][1], aden->pt[0][2]};
        const Pt3D nn = Normal();
        double n[3] = {nn.x, nn.y, nn.z};
        EntData* e = nullptr;
        const short r = t == AD_ENT_CIRCLE
                            ? GEI_AddCircle(&e, c, n, aden->real[0])
                            : GEI_AddArc(&e, c, n, aden->real[0], aden->real[10], aden->real[11]);
        (void)r;
        // The normal was already given to the GEI call. Passing 0 for applyExtrusion keeps
        // dxfread_SetEntityValues from applying it a second time.
        if (e) dxfread_SetEntityValues(e, 0, 0);
        break;
    }
    case AD_ENT_ELLIPSE: {
        double c[3] = {aden->pt[0][0], aden->pt[0][1], aden->pt[0][2]};
        double m[3] = {aden->pt[1][0], aden->pt[1][1], aden->pt[1][2]};
        const Pt3D nn = Normal();
        double n[3] = {nn.x, nn.y, nn.z};
        EntData* e = nullptr;
        GEI_AddEllipse(&e, c, n, m, aden->real[0], aden->real[1], aden->real[2]);
        if (e) dxfread_SetEntityValues(e, 0, 0);
        break;
    }
    case AD_ENT_SPLINE:
        dxfread_EntSpline();
        break;
    case AD_ENT_TEXT:
        Text(aden->str1, P(aden->pt[0]), aden->real[0], aden->real[10], nullptr, false);
        break;
    case AD_ENT_TRACE:
    case AD_ENT_SOLID: {
        // DXF stores the corners of a SOLID or TRACE in zigzag order, so the last two are
        // exchanged to go around the outline. The stored corners (0, 0), (1, 0), (0, 1), (1, 1)
        // become (0, 0), (1, 0), (1, 1), (0, 1), and the edges do not cross.
        Pt3D pts[4] = {P(aden->pt[0]), P(aden->pt[1]), P(aden->pt[3]), P(aden->pt[2])};
        PolyClass* p = nullptr;
        if (pw_ArbPoly(pts, 4, &p) == 0 && p) {
            dxfread_SetEntityValues(E(p), 0, 1);
            if (t == AD_ENT_SOLID) {
                RGB8 c{};
                // Read back after the common values are set, so the fill gets the final colour,
                // including one taken from the layer.
                pw_colorEntity(E(p), &c);
                p->m_fillColor = c;
            }
        }
        break;
    }
    case AD_ENT_REGION:
    case AD_ENT_3DSOLID:
    case AD_ENT_BODY:
        dxfread_EntAcis();
        break;
    case AD_ENT_BLOCK: {
        // The block header being walked is in adtb.
        std::string name;
        for (const DXFREAD_BLOCK_T& b : dxfread_BlockList)
            if (AD_SameHandle(b.handle, adtb->objhandle)) name = b.name;
        std::vector<char> buf(name.begin(), name.end());
        buf.push_back('\0');
        dxfread_curBlock = nullptr;
        // The first pass of dxfread_Blocks has normally created the symbol already, and finding it
        // makes the following entities go into it. A new symbol is made only when none is found.
        if (pw_FindSymbol(buf.data(), &dxfread_curBlock, EntityList) != 0 || !dxfread_curBlock) {
            dxfread_curBlock = nullptr;
            if (pw_Symbol(P(aden->pt[0]), adtb->name, &dxfread_curBlock) == 0 && dxfread_curBlock)
                dxfread_SetEntityValues(E(dxfread_curBlock), 0, 1);
        }
        break;
    }
    case AD_ENT_ENDBLK:
        dxfread_curBlock = nullptr;
        break;
    case AD_ENT_INSERT:
        dxfread_EntInsert();
        break;
    case AD_ENT_ATTDEF:
        // Default value (1), tag (2), prompt (3): the prompt shown when there is one.
        if (!(aden->ival[0] & 1))
            Text(aden->str3[0] ? aden->str3 : aden->str1, P(aden->pt[0]), aden->real[0],
                 aden->real[10], aden->str2, false);
        break;
    case AD_ENT_ATTRIB:
        if (!(aden->ival[0] & 1))
            Text(aden->str1, P(aden->pt[0]), aden->real[0], aden->real[10], aden->str2, false);
        break;
    case AD_ENT_POLYLINE:
        dxfread_EntPolyLine(1);
        inPolyline = true;
        break;
    case AD_ENT_VERTEX:
        if (inPolyline) dxfread_EntPolyLine(2);
        break;
    case AD_ENT_SEQEND:
        // A SEQEND also ends the attributes of an INSERT. The flag ensures that only one belonging
        // to an open polyline closes it.
        if (inPolyline) dxfread_EntPolyLine(3);
        inPolyline = false;
        break;
    case AD_ENT_FACE3D:
        dxfread_EntMesh(dxfread_lastent == AD_ENT_FACE3D);
        break;
    case AD_ENT_DIMENSION:
        dxfread_EntDimension();
        break;
    case AD_ENT_RAY:
    case AD_ENT_XLINE:
        dxfread_RayOrLine(t == AD_ENT_RAY);
        break;
    case AD_ENT_MTEXT:
        dxfread_EntMText();
        break;
    case AD_ENT_LEADER:
    case AD_ENT_MLINE:
        // Leaders and multilines are not converted. Their counts stay in the statistics, and so
        // they appear in the report.
        if (AdBlob b = adStartBlobRead(aden->blob)) adEndBlobRead(b);
        break;
    default:
        if (t == adLwplineEnttype(dwghandle)) dxfread_EntLwpline();
        break;
    }
    // Must come after the switch, because the FACE3D case compares with the entity before it to
    // decide whether a run of faces goes on.
    dxfread_lastent = t;
}

// Converts one entity list in order. A result of 0 means that no entity was delivered, while a
// result other than 0 and 1 means that this one is still converted and then the walk ends.
void Walk(AdEntityList list, bool stopAtEnd) {
    adStartEntityGet(list);
    // Keeps the first face of this list from joining a mesh left open by the list before.
    dxfread_lastent = 0;
    for (;;) {
        const short r = adGetEntity(list, adenhd, aden);
        if (r == 0) break;
        dxfread_AddEntity();
        if (stopAtEnd && adenhd->enttype == AD_ENT_ENDBLK) break;
        if (r != 1) break;
    }
}

void dxfread_Blocks() {
    const long count = adNumBlockheaders(dwghandle);
    adStartBlockheaderGet(dwghandle);
    dxfread_lastent = 0;
    // Definitions first, so an INSERT finds a block defined later in the file.
    for (long i = 0; i < count && adGetBlockheader(dwghandle, adtb); ++i) {
        if (adtb->flag & 1) continue;
        auto* list = static_cast<AdEntityList>(adtb->entitylist);
        adStartEntityGet(list);
        while (adGetEntity(list, adenhd, aden)) {
            if (adenhd->enttype == AD_ENT_BLOCK) {
                std::string name = adtb->name;
                std::vector<char> buf;
                SymbolClass* found = nullptr;
                // Looks for a free name by adding numbers until no symbol has it. With "DOOR"
                // taken and the counter at 1 it tries "DOOR1", and if that is taken too, "DOOR12",
                // because the numbers pile up on the name.
                for (;;) {
                    buf.assign(name.begin(), name.end());
                    buf.push_back('\0');
                    found = nullptr;
                    if (pw_FindSymbol(buf.data(), &found, EntityList) != 0 || !found) break;
                    name += std::to_string(dxfread_AnonymousBlockNum++);
                }
                SymbolClass* def = nullptr;
                if (pw_Symbol(P(aden->pt[0]), name.c_str(), &def) == 0 && def) {
                    DXFREAD_BLOCK_T rec{};
                    // The record was zeroed, so a name cut at 254 characters still ends with a
                    // null.
                    std::strncpy(rec.name, name.c_str(), sizeof rec.name - 1);
                    std::memcpy(rec.handle, adtb->objhandle, 8);
                    rec.symbol = def;
                    dxfread_BlockList.push_back(rec);
                    dxfread_curBlock = def;
                    dxfread_SetEntityValues(E(def), 0, 1);
                }
            } else if (adenhd->enttype == AD_ENT_ENDBLK) {
                // Clears the current block, so that the next definition is not added to this one.
                dxfread_AddEntity();
                break;
            }
        }
    }
    // Starts the headers again for the second pass, which converts the contents. All symbols exist
    // by now, so a block may contain an insert of any other one defined in the first pass.
    adStartBlockheaderGet(dwghandle);
    dxfread_lastent = 0;
    for (long i = 0; i < count - 2 && adGetBlockheader(dwghandle, adtb); ++i) {
        if (adtb->flag & 1) continue;
        Walk(static_cast<AdEntityList>(adtb->entitylist), true);
    }
    // Layouts that are not among the last two are walked with the spaces.
}

// Converts model space (index 0) and then paper space (index 1). Their lists are walked to the end
// and do not stop at an ENDBLK.
void dxfread_Entities() {
    AdHandle model, paper;
    adGetBlockHandle(dwghandle, model, 0);
    adGetBlockHandle(dwghandle, paper, 1);
    Stage(1.0, 731);
    Walk(adEntityList(dwghandle, model), false);
    Walk(adEntityList(dwghandle, paper), false);
}

// Reads the tables before the entities, because layers and line types have to exist when entities
// refer to them. The result is 1 only if the header block could be read; otherwise everything
// after the classes is skipped.
short dxfread_ProcessFile() {
    dxfread_BlockList.clear();
    dxfread_AnonymousBlockNum = 1;
    std::memset(dxfread_Stats, 0, sizeof dxfread_Stats);
    short result = 0;
    Stage(3.0 / 13, 732);
    adStartClassGet(dwghandle);
    for (long i = 0; adGetClass(dwghandle, adtb); ++i)
        Step(i + 1, adNumClasses(dwghandle));
    if (adReadHeaderBlock(dwghandle, adhd)) {
        if (dxfread_CreateLayers) {
            Stage(4.0 / 13, 722);
            adStartLayerGet(dwghandle);
            const long n = adNumLayers(dwghandle);
            for (long i = 0; i < n && adGetLayer(dwghandle, adtb); ++i) {
                Step(i + 1, n);
                if (adtb->purgedflag) continue;
                // A negative colour number means that the layer is switched off, and flag 4 that
                // it is locked. The indexes 0 and 1 are replaced by 255: colour number 7 maps to
                // index 1 and so becomes 255.
                const unsigned char index = dxfread_LayerColorIndex(adtb->color);
                pw_layerCreate(adtb->name, adtb->color >= 0, (adtb->flag & 4) ? 1 : 0,
                               index > 1 ? index : 255);
                // A frozen layer (flag 1) is hidden even when all layers are to be displayed. That
                // option affects only the others, including those switched off by a negative
                // colour.
                if (adtb->flag & 1)
                    pw_layerDisplay(adtb->name, 0);
                else if (dxfread_DisplayAllLayers)
                    pw_layerDisplay(adtb->name, 1);
            }
        }
        Stage(5.0 / 13, 723);
        adStartLinetypeGet(dwghandle);
        for (long i = 0; adGetLinetype(dwghandle, adtb); ++i) {
            Step(i + 1, adNumLinetypes(dwghandle));
            if (adtb->purgedflag || adtb->numentries < 1) continue;
            double lengths[12];
            for (int k = 0; k < adtb->numentries && k < 12; ++k)
                lengths[k] = adtb->element[k].length;
            LFM_AddFont(adtb->name, adtb->description, adtb->numentries, lengths);
        }
        // Tables read through and dropped, a stage each.
        struct Family {
            // Start, count and get of one row must belong to the same table, because the loop
            // below calls them together without checking.
            void (*start)(AdDwgHandle);
            long (*count)(AdDwgHandle);
            short (*get)(AdDwgHandle, AdTable*);
            unsigned label;
        } const families[] = {
            {&adStartShapefileGet, &adNumShapefiles, &adGetShapefile, 724},
            {&adStartDimstyleGet, &adNumDimstyles, &adGetDimstyle, 725},
            {&adStartVportGet, &adNumVports, &adGetVport, 726},
            {&adStartViewGet, &adNumViews, &adGetView, 727},
            {&adStartUcsGet, &adNumUcs, &adGetUcs, 728},
            {&adStartRegappGet, &adNumRegapps, &adGetRegapp, 729},
        };
        // The six tables take stages 6 to 11 of 13, and the blocks go on with 12. A further row
        // would need the later fractions moved.
        double bar = 6;
        for (const Family& f : families) {
            Stage(bar++ / 13, f.label);
            f.start(dwghandle);
            for (long i = 0; f.get(dwghandle, adtb); ++i)
                Step(i + 1, f.count(dwghandle));
        }
        Stage(12.0 / 13, 730);
        // The blocks must come before the spaces, so that an INSERT in model or paper space finds
        // its symbol.
        dxfread_Blocks();
        dxfread_Entities();
        // The last run of faces has no following face to finish it, so its mesh is regenerated
        // here.
        if (mesh) mesh->Regen();
        mesh = nullptr;
        result = 1;
    }
    dxfread_BlockList.clear();
    return result;
}

} // namespace

void dxfread_BuildColorMap() {
    static const unsigned char base[10][3] = {
        {0, 0, 0},   {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
        {0, 0, 255}, {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        autocad_color_map[i] = RGB8{base[i][0], base[i][1], base[i][2]};
    static const double values[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    // Each group of ten shares a hue, and the 24 groups are 15 degrees apart. Within a group k / 2
    // selects the brightness, and an odd k halves the saturation. Entry 10 is (255, 0, 0), entry
    // 11 is (255, 128, 128), and entry 30, with hue 30, is (255, 128, 0).
    for (int entry = 10; entry < 250; ++entry) {
        const int i = entry - 10, k = i % 10;
        const double h = 15.0 * (i / 10), V = values[k / 2], S = (k % 2) ? 0.5 : 1.0;
        const double c = V * S, hp = h / 60.0;
        const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
        double r = 0, g = 0, b = 0;
        if (hp < 1)
            r = c, g = x;
        else if (hp < 2)
            r = x, g = c;
        else if (hp < 3)
            g = c, b = x;
        else if (hp < 4)
            g = x, b = c;
        else if (hp < 5)
            r = x, b = c;
        else
            r = c, b = x;
        const double m = V - c;
        auto channel = [](double v) { return static_cast<unsigned char>(std::nearbyint(v * 255)); };
        autocad_color_map[entry] = RGB8{channel(r + m), channel(g + m), channel(b + m)};
    }
    static const unsigned char greys[6] = {84, 118, 152, 187, 221, 255};
    for (int i = 0; i < 6; ++i)
        autocad_color_map[250 + i] = RGB8{greys[i], greys[i], greys[i]};
}

RGB8 dxfread_ConvertACADColor(short number) {
    static bool built = false;
    if (!built) dxfread_BuildColorMap(), built = true;
    // The sign only tells whether a layer is on, so it is dropped. Numbers above 255 are limited
    // to the last entry, which keeps the index inside the table.
    int n = number < 0 ? -number : number;
    if (n > 255) n = 255;
    RGB8 c = autocad_color_map[n];
    if (prefs && prefs->m_color) {
        const RGB8& bg = prefs->m_color->GetBackground();
        // An entity in the background's colour could not be seen, so it takes the foreground
        // colour: white on a white background, for example.
        if (bg.red == c.red && bg.green == c.green && bg.blue == c.blue)
            c = prefs->m_color->GetForeground();
    }
    return c;
}

unsigned char dxfread_LayerColorIndex(short number) {
    const int v = number < 0 ? -number : number;
    // The first eight numbers have fixed partners, so 3 and -3 both give index 4. Higher numbers
    // are looked up by their palette colour, and without a colour table the result is 1.
    static const unsigned char fixed[8] = {0, 2, 8, 4, 5, 3, 7, 1};
    if (v < 8) return fixed[v];
    if (!rgbTable) return 1;
    RGB8 c = dxfread_ConvertACADColor(short(v));
    return static_cast<unsigned char>(rgbTable->RGBToIndex(c, 0, 4));
}

unsigned char dxfread_ParseText(char* text) {
    return _dxfread_ParseText(text);
}

short dxfread_ArrowByName(const char* name) {
    static const std::pair<const char*, short> names[] = {
        {"_NONE", 4},        {"_CLOSED", 3},    {"_DOT", 7},      {"_CLOSEDFILLED", 2},
        {"_CLOSEDBLANK", 3}, {"_OBLIQUE", 6},   {"_ARCHTICK", 6}, {"_OPEN", 3},
        {"_ORIGIN", 8},      {"_OPEN90", 3},    {"_OPEN30", 3},   {"_DOTBLANK", 8},
        {"_DOTSMALL", 7},    {"_BOXFILLED", 7}, {"_BOXBLANK", 8}, {"_DATUMFILLED", 2},
        {"_DATUMBLANK", 3},  {"_INTEGRAL", 5},
    };
    // The whole name must match, including upper case. Several names share one arrow type, and a
    // null name ends up with 1 like an unknown one.
    for (const auto& [n, code] : names)
        if (name && std::strcmp(name, n) == 0) return code;
    return 1;
}

std::string dxfread_StatsReport() {
    // The two arrays belong together by position: entry i of strings is the label for the counter
    // slot in entry i of order. A change to one needs the same change in the other.
    static const int order[] = {6, 22, 27, 25, 24, 23, 26, 32, 33, 34, 35, 36};
    static const unsigned strings[] = {733, 734, 736, 737, 738, 739, 740, 741, 742, 743, 744, 745};
    bool show = false;
    for (int c : {6, 22, 23, 25, 26, 27, 32, 33, 34, 35, 36})
        show = show || dxfread_Stats[c] != 0;
    if (!show) return {};
    std::string out;
    char line[256];
    for (size_t i = 0; i < 12; ++i) {
        const long n = dxfread_Stats[order[i]];
        if (n == 0) continue;
        const unsigned id = strings[i];
        const std::string s = SS_Text(id);
        if (id == 733)
            std::snprintf(line, sizeof line, "%s:\t\t%4ld", s.c_str(), n);
        else if (id == 734 || id == 740 || id == 743 || id == 744 || id == 745)
            std::snprintf(line, sizeof line, "%c%s:\t%4ld", 13, s.c_str(), n);
        else
            std::snprintf(line, sizeof line, "%c%s:\t\t%4ld", 13, s.c_str(), n);
        out += line;
    }
    return out;
}

// Sets the options, starts the toolkit, loads the file and converts it into an entity list, which
// is then handed to the current window. Both the normal and the aborted path go on to the common
// clean-up at the end. The result is 1 only when dxfread_ProcessFile has completed.
short DXF_Read(FileNameSpec spec, short, kvoFileFilterC* filter) {
    // The cast gives null for a null filter as well as for one of another class, and then the
    // defaults apply. The unit code is left alone in that case and keeps its value from the read
    // before.
    if (auto* f = dynamic_cast<kvoAutocadFilterC*>(filter)) {
        dxfread_CreateLayers = f->CreateLayers;
        dxfread_KeepEmptyLayers = f->KeepEmptyLayers;
        dxfread_DisplayAllLayers = f->DisplayAllLayers;
        dxfread_ScaleUnits = UnitCode(f->Units, dxfread_ScaleUnits);
    } else {
        dxfread_CreateLayers = 1;
        dxfread_KeepEmptyLayers = 0;
        dxfread_DisplayAllLayers = 1;
    }
    dxfread_LastLayer.clear();
    char path[2 * kFileNameSpecText + 2] = {};
    spec.FullName(path, sizeof path);
    short result = 0;
    adSetAd2CriticalErrorFn(&dxfread_CriticalErrorFunction);
    const std::string init = FILE_BuildIniFile(8, 20);
    adhd = static_cast<AdHeader*>(AD_Alloc(kAdHeaderSize, kAdAllocTag));
    adenhd = static_cast<AdEntHeader*>(AD_Alloc(kAdEntHeaderSize, kAdAllocTag));
    aden = static_cast<AdEntity*>(AD_Alloc(kAdEntitySize, kAdAllocTag));
    adtb = static_cast<AdTable*>(AD_Alloc(kAdTableSize, kAdAllocTag));
    adxd = static_cast<AdXData*>(AD_Alloc(kAdXDataSize, kAdAllocTag));
    std::vector<unsigned short> emptyBefore;
    bool started = false;
    if (DXF_ProgressWindow()) dxf_progDlg = DXF_ProgressWindow()();
    if (dxf_progDlg) {
        dxf_progDlg->SetLabel1(SS_Text(kStr3195_ImportingDXFFile));
        dxf_progDlg->SetProgressVal1(1.0 / 13);
        dxf_progDlg->SetLabel2(SS_Text(kStr747_StartingDXFDWGToolkit));
        dxf_progDlg->SetProgressVal2(0);
    }
    firstLoad = true;
    // If one of the buffers could not be allocated, loading is skipped, but the clean-up below
    // still runs.
    if (adhd && adenhd && aden && adtb && adxd) {
        short error = 0;
        if (!adInitAd2(init.c_str(), &error)) {
            SYS_AlertDialog(1, SS_Text(kStr757_DXFDWGFileCould).c_str(), ErrText(error).c_str());
        } else {
            started = true;
            adSetAd2CriticalErrorFn(&dxfread_CriticalErrorFunction);
            adConvertPlinesOnLoad(1);
            adSetAd2DxfscanometerFn(&dxfread_showPercentScan);
            adSetAd2LoadometerFn(&dxfread_showPercentLoad);
            adSetupDwgRead();
            adSetupDxfRead();
            try {
                dwghandle = adLoadFile(path, 1, 1);
                if (!dwghandle) {
                    SYS_AlertDialog(1, SS_Text(kStr757_DXFDWGFileCould).c_str(),
                                    ErrText(adError()).c_str());
                } else if (pw_createEntityList(&EntityList) == 0) {
                    // The two sweeps have to enclose the conversion, because the vector filled by
                    // the first is given to the second.
                    const bool sweep = dxfread_CreateLayers && !dxfread_KeepEmptyLayers;
                    if (sweep) DxfReader::DeleteEmptyLayers(true, emptyBefore);
                    result = dxfread_ProcessFile();
                    pw_CheckForEmptySymbols(EntityList);
                    pw_addToCurWindow(&EntityList, 1, 0);
                    pw_destroyEntityList(EntityList);
                    // Cleared directly after the list is destroyed, so that the handler below does
                    // not destroy it a second time if a later step throws.
                    EntityList = 0;
                    dxfread_lastent = 0;
                    if (sweep) DxfReader::DeleteEmptyLayers(false, emptyBefore);
                    const std::string report = dxfread_StatsReport();
                    if (!report.empty())
                        SYS_AlertDialog(1, SS_Text(kStr746_Rhino3DMImport).c_str(), report.c_str());
                }
            } catch (const ReadAborted&) {
                // The alert has told the user; what was converted so far is released.
                if (EntityList) {
                    pw_destroyEntityList(EntityList);
                    EntityList = 0;
                }
                // A polyface mesh enters the list only at its SEQEND, so an unfinished one belongs
                // to nobody else and is deleted here. The face mesh has been in the list since its
                // creation and went with it, so its pointer is only cleared.
                delete polyface; // not yet handed to the list
                polyface = nullptr;
                mesh = nullptr;
                dxfread_curBlock = nullptr;
                inPolyline = false;
                result = 0;
            }
            // Clean-up goes from the inside out: first the drawing, then the toolkit, if it was
            // started, and then the record buffers.
            if (dwghandle) adCloseFile(dwghandle);
            dwghandle = nullptr;
        }
    }
    dxf_progDlg.reset();
    if (started) adCloseAd2();
    freeadptrs();
    // Dimensions follow the drawing's units again.
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
        if (auto* d = dynamic_cast<DimenClass*>(el->Data()); d && d->CheckFlags()) {
            // dxfread_SetDimDefaults had fixed the units of the new dimensions to the import's
            // code. The loop covers all dimensions of the drawing, not only the imported ones, and
            // regenerates each so that its text follows.
            d->SetDisplayUnits(-1);
            d->Regen();
        }
    PROMPT_ClearStatus(1);
    return result;
}

// Builds a filter without a dialog, only to carry the options into DXF_Read. Units = 1 selects
// unit code 2, so lengths are multiplied by 12. The drawing is then saved under the second name,
// and the result is that of the save.
short ConvertDxfToFennic() {
    kvoDXFFilterC filter(nullptr, 0, nullptr, "");
    filter.CreateLayers = 1;
    filter.KeepEmptyLayers = 0;
    filter.DisplayAllLayers = 1;
    filter.Units = 1;
    FileNameSpec in(FILE_BuildTempFile("dxf_copy").c_str());
    DXF_Read(in, 0, &filter);
    FileNameSpec out(FILE_BuildTempFile("dxf_copy.fn").c_str());
    return FILE_WriteTheFile(out, 1, 1);
}
