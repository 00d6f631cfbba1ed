// The older translator's DXF writer: options, the new drawing's header, line types, layers and
// block headers, the entity loop, the common entity tail and the per-type translators. The
// drawing itself is never changed: names made unique live only in the file, and scaled entities
// are copies.
#include "interaction/exchange/olddxf/olddxf.h"
#include "model/exchange/olddxf/adtoolkit.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "model/annotations/hatch.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/poly.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/curvefit.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/curveutil.h"
#include "model/curves/ellipse.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/pwapi.h"
#include "model/exchange/dxfread.h"
#include "model/exchange/dxfwrite.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_sat.h"
#include "model/solids/solidutil.h"
#include "model/views/rgbtable.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// Unit code that Factor() turns into a multiplier. DXF_Write sets it only from a kvoAutocadFilterC
// whose ExportUnits is below 5; with other filters or values the code already here stays in force.
short dxfwrite_ScaleUnits = 1;
// Version code the translators branch on. At 4 and below, curves and bodies go out as polylines
// and 3D faces; above 4 they go out as splines, ellipses and ACIS data, and 7 also raises the SAT
// version.
short AutoCADVersion = 6;

namespace {

// Carries no data because the alert is shown before the throw; DXF_Write only needs to know that
// the writing stopped.
struct WriteAborted {};

// The drawing being built. It holds a value only between adNewFile and the end of DXF_Write, so
// the helpers here can be called only during an export.
AdDwgHandle wrhandle = nullptr;
AdHeader* w_adhd = nullptr;
// One header and one entity record serve every entity written. Start() resets them, the translator
// fills them and dxfwrite_AddEntity hands them over, so nothing that writes another entity may run
// between those steps: a block's members or a dimension's pieces go out before the next Start().
AdEntHeader* w_adenhd = nullptr;
AdEntity* w_aden = nullptr;
// Scratch record for all the symbol tables. dxfwrite_AddEntity overwrites it while it looks up
// line types and layers, so its contents don't outlast an entity.
AdTable* w_adtb = nullptr;
AdXData* w_adxd = nullptr;
// ltypeobjhandle is the first line type the new drawing lists. Layers get it, and so do entities
// whose own line type is "SOLID" or isn't found.
AdHandle ltypeobjhandle{}, acadappobjhandle{}, layerobjhandle{};
// Gives every written dimension a style name of its own: PWDIMSTYLE0, PWDIMSTYLE1 and so on,
// starting again at 0 for each export.
long dimstylenumber = 0;
// The list that top-level entities go to. Members of symbols and the pieces that picture a
// dimension go to their block's own list instead.
AdEntityList modelList = nullptr;
// The block name of each symbol definition (made unique in the file only).
std::map<const EntData*, std::string> blockNames;

constexpr double kRad = 3.14159265358979323846 / 180.0;

// Multiplier from model lengths to file lengths. With code 2 or 3 a length of 24 becomes 2; with
// code 4 a length of 2 becomes 50.8. Codes without a case return exactly 1.0, which
// dxfwrite_WriteEntity relies on to skip the scaled copy.
double Factor() {
    switch (dxfwrite_ScaleUnits) {
    case 2:
    case 3:
        return 1 / 12.0;
    case 4:
        return 25.4;
    case 5:
        return 2.54;
    case 6:
        return 0.0254;
    default:
        return 1.0;
    }
}

void Set(double* dst, const Pt3D& p) {
    dst[0] = p.x, dst[1] = p.y, dst[2] = p.z;
}

// Only tells the user: the caller decides whether the export goes on. The code is a fixed number
// for each place that calls this, so "DXF/DWG Write: 1714" leads straight to the block start that
// failed.
void dxfwrite_ErrorMsg(const char* title, int code) {
    char msg[256];
    std::snprintf(msg, sizeof msg, "%s: %d", "DXF/DWG Write", code);
    SYS_AlertDialog(1, msg, title ? title : "");
}

std::string ErrText() {
    const char* t = adErrorStr(adError());
    return t ? t : "";
}

// Callback for the toolkit's critical errors. It shows one alert for the kind and then throws,
// which leaves the toolkit call and, during the writing, lands in DXF_Write's catch. The one
// normal return is in kind 3.
short dxfwrite_CriticalErrorFunction(short kind) {
    char line[512];
    std::snprintf(line, sizeof line, "%s: %s", SS_Text(kStr749_DXFDWGToolkitError).c_str(),
                  ErrText().c_str());
    switch (kind) {
    case 1:
        SYS_AlertDialog(2, line, SS_Text(kStr750_DXFDWGToolkitAsks).c_str());
        break;
    case 2: {
        char title[512];
        std::snprintf(title, sizeof title, "%s # %d\n%s %d (%s)", SS_Text(kStr752_Sphere).c_str(),
                      2, SS_Text(kStr753_Error).c_str(), adError(), ErrText().c_str());
        SYS_AlertDialog(1, line, title);
        break;
    }
    case 3:
        // The only kind the user can wave through: a nonzero answer returns 1 to the toolkit,
        // while zero falls out of the switch to the throw.
        if (SYS_AlertDialog(2, line, SS_Text(kStr750_DXFDWGToolkitAsks).c_str())) return 1;
        break;
    case 4:
        SYS_AlertDialog(1, line, SS_Text(kStr751_DXFDWGToolkitRan).c_str());
        break;
    case 5:
        SYS_AlertDialog(1, line, SS_Text(kStr754_DXFDWGToolkitCould).c_str());
        break;
    case 6:
        SYS_AlertDialog(1, line, SS_Text(kStr755_DXFDWGToolkitFound).c_str());
        break;
    default:
        SYS_AlertDialog(1, SS_Text(kStr758_DXFDWGToolkitStopped).c_str(), line);
        break;
    }
    throw WriteAborted{};
}

// Has to come before any field is set, because loading the type's defaults would overwrite what
// was filled in earlier. That goes for the header too, including the extrusion and its flag.
void Start(short type) {
    w_adenhd->enttype = type;
    adSetEntityDefaults(wrhandle, w_adenhd, w_aden);
}

// Common last step of nearly every record: the geometry is already in w_aden, and this adds what
// comes from the entity itself, then a fresh handle, and appends the record. Vertices and end
// marks pass through here with the same entity, so a whole polyline shares one layer, colour and
// line type. With a null entity the header keeps its defaults.
short dxfwrite_AddEntity(EntData* e, AdEntityList list) {
    if (e) {
        RGB8 c{};
        pw_colorEntity(e, &c);
        // Without a colour table the index is -1, which sends dxfwrite_EntityColorNumber to its
        // search by RGB.
        const int index = rgbTable ? rgbTable->RGBToIndex(c, -1, 0) : -1;
        w_adenhd->color = dxfwrite_EntityColorNumber(index, c);
        char name[256] = {};
        // The default goes in first and is replaced only when a line type of that name is found,
        // so a missing name still leaves a valid handle. "SOLID" is left out of the search because
        // DXF_Write puts no such line type in the table.
        std::memcpy(w_adenhd->ltypeobjhandle, ltypeobjhandle, 8);
        if (pw_ltypeEntity(e, name, short(sizeof name)) == 0 && std::strcmp(name, "SOLID") != 0) {
            adStartLinetypeGet(wrhandle);
            while (adGetLinetype(wrhandle, w_adtb))
                if (std::strcmp(w_adtb->name, name) == 0) {
                    std::memcpy(w_adenhd->ltypeobjhandle, w_adtb->objhandle, 8);
                    break;
                }
        }
        float scale = 1;
        if (pw_ltscaleEntity(e, &scale) == 0) w_adenhd->ltscale = scale;
        char layer[65] = {};
        if (pw_layerEntity(e, layer, short(sizeof layer)) == 0) {
            // The layer table holds names already passed through dxfwrite_LayerName, so the
            // entity's layer needs the same treatment before the comparison: "A/B" is stored as
            // "A_B". When nothing matches, the header keeps the layer handle it had from its
            // defaults.
            const std::string want = dxfwrite_LayerName(layer);
            adStartLayerGet(wrhandle);
            while (adGetLayer(wrhandle, w_adtb))
                if (want == w_adtb->name) {
                    std::memcpy(w_adenhd->layerobjhandle, w_adtb->objhandle, 8);
                    std::memcpy(layerobjhandle, w_adtb->objhandle, 8);
                }
        }
        const short t = w_adenhd->enttype;
        if (t == AD_ENT_LINE || t == AD_ENT_CIRCLE || t == AD_ENT_ARC) {
            // A thickness is the extruded mesh made from the entity.
            EntData* child = nullptr;
            LINK_GetCLink(e->m_links, LINK_EXTRUDE_MESH, 1, &child);
            if (auto* m = dynamic_cast<MeshClass*>(child)) {
                const Pt3D v = m->m_extrudeVector;
                const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
                // The file keeps direction and length apart: an extrusion vector of (0, 0, 5)
                // gives the extrusion (0, 0, 1) and a thickness of 5. A zero vector is skipped, as
                // it has no direction and would divide by zero.
                if (len > 0) {
                    w_adenhd->entflag |= 2;
                    Set(w_adenhd->extrusion, Pt3D(v.x / len, v.y / len, v.z / len));
                    w_adenhd->thickness = len;
                }
            }
        }
    }
    // Every record needs its own handle, and w_adenhd is reused, so a new one is made just before
    // each append.
    adGenerateObjhandle(wrhandle, w_adenhd->enthandle);
    return adAddEntityToList(wrhandle, list, w_adenhd, w_aden);
}

// The plane normal of an entity that has one: header flag 2 and the extrusion set, the matrix
// into its object coordinates filled; false (flag 2 cleared) without one.
bool Ocs(EntData* e, Matrix4& m, Pt3D* normal = nullptr) {
    Pt3D n;
    if (pw_transformEntity(e, &n) != 0) {
        w_adenhd->entflag &= ~2;
        return false;
    }
    Pt3D x, y;
    // DXF stores only the normal, and a reader works out the plane's X and Y axes from it. The
    // axes are therefore made from the normal alone here, and the entity's own idea of X is not
    // consulted.
    MAT_MatrixFromAxis(n, &x, &y, &m, 0);
    w_adenhd->entflag |= 2;
    Set(w_adenhd->extrusion, n);
    if (normal) *normal = n;
    return true;
}

// Declared ahead because the translators below write their members and pieces through it, and it
// leads back to them through Translate.
void dxfwrite_WriteEntity(EntData* e, AdEntityList list, short scale);

// Writes an entity as its points joined up: the display points when defining is 0, otherwise the
// defining points. It is the fallback for shapes that can't be written in a better form. A null
// point array counts as no points, and then nothing is written.
void dxfwrite_DisplayList(EntData* e, AdEntityList list, short defining) {
    std::vector<Pt3D> pts;
    if (defining == 0) {
        for (int32_t i = 0; e->m_dpts && i < e->m_numDPts; ++i)
            pts.push_back(Pt3D(e->m_dpts[i].x, e->m_dpts[i].y, e->m_dpts[i].z));
    } else {
        for (int32_t i = 0; e->m_pts && i < e->NumDefPts; ++i)
            pts.push_back(e->m_pts[i]);
    }
    if (defining != 0 && e->m_flags.subtype == kLineSegments) {
        for (size_t i = 0; i + 1 < pts.size(); i += 2) {
            Start(AD_ENT_LINE);
            Set(w_aden->pt[0], pts[i]);
            Set(w_aden->pt[1], pts[i + 1]);
            dxfwrite_AddEntity(e, list);
        }
        return;
    }
    // A single point makes no line, so no polyline is opened for it.
    if (pts.size() < 2) return;
    Start(AD_ENT_POLYLINE);
    // The 8 here and the 32 on each vertex below belong together, as do the 4 and 8 in
    // FitPointSpline. The polyline record comes first, then its vertices in order, then the end
    // mark that closes the run.
    w_aden->ival[0] = 8;
    dxfwrite_AddEntity(e, list);
    for (const Pt3D& p : pts) {
        Start(AD_ENT_VERTEX);
        w_aden->ival[0] = 32;
        Set(w_aden->pt[0], p);
        dxfwrite_AddEntity(e, list);
    }
    Start(AD_ENT_SEQEND);
    dxfwrite_AddEntity(e, list);
}

void dxfwrite_Circle(CircleClass* c, AdEntityList list) {
    // A sweep within 0.001 degrees of 360 counts as a whole circle, so 359.9995 becomes a circle
    // and 359.99 stays an arc.
    const bool full = std::fabs(c->Angle() - 360.0) <= 0.001;
    Pt3D centre = c->Center();
    const double r = c->Radius();
    Pt3D n = c->Normal();
    Matrix4 m;
    if (full) {
        Start(AD_ENT_CIRCLE);
        // A whole circle looks the same from both sides, so a normal pointing straight down is
        // turned up. The circle then counts as flat below and needs no extrusion.
        if (n.z == -1.0) n.z = 1.0;
    } else {
        Start(AD_ENT_ARC);
        const Pt3D S = c->StartPt(), Ee = c->EndPt();
        double a1, a2;
        // Both angles are measured in the arc's plane, from the X axis derived from the normal, in
        // the turning sense of that normal. Normals within a hair of straight down take the other
        // branch and are written as if flat.
        if (n.z >= -0.9999) {
            Pt3D x, y;
            GEOMU_AxisFromNormal(n, &x, &y);
            a1 = V3_3PtAngle(centre + x, centre, S, n);
            a2 = V3_3PtAngle(centre + x, centre, Ee, n);
        } else {
            // Seen from above: the same arc run the other way.
            n.z = 1;
            // Turning the normal over reverses the sense of rotation, so start and end change
            // places. An arc that runs clockwise, seen from above, from (0, 1) to (1, 0) is
            // written as 0 to 90 degrees, which covers the same quarter.
            a1 = V3_3PtAngle(centre + Pt3D(1, 0, 0), centre, Ee, Pt3D(0, 0, 1));
            a2 = V3_3PtAngle(centre + Pt3D(1, 0, 0), centre, S, Pt3D(0, 0, 1));
        }
        w_aden->real[10] = a1 * kRad;
        w_aden->real[11] = a2 * kRad;
    }
    const bool flat = n.x == 0 && n.y == 0 && n.z == 1;
    // A tilted circle is stored in its plane's own axes, so the centre becomes its dot products
    // with x, y and n. With the normal (1, 0, 0) and the centre (5, 2, 3), the third coordinate is
    // 5, the plane's distance from the origin. A flat circle keeps its world centre.
    if (!flat) {
        Pt3D x, y;
        MAT_MatrixFromAxis(n, &x, &y, &m, 0);
        w_adenhd->entflag |= 2;
        Set(w_adenhd->extrusion, n);
        centre = Pt3D(centre.x * x.x + centre.y * x.y + centre.z * x.z,
                      centre.x * y.x + centre.y * y.y + centre.z * y.z,
                      centre.x * n.x + centre.y * n.y + centre.z * n.z);
    }
    Set(w_aden->pt[0], centre);
    w_aden->real[0] = r;
    dxfwrite_AddEntity(c, list);
}

// A B-spline of fit points (subtype 1): its defining points are the fit points and then the two
// tangent handles.
bool FitPointSpline(EntData* e, AdEntityList list) {
    // Four defining points are the least that can work: two fit points and the two handles.
    // Returning false tells the caller to try another form; nothing has been written by then.
    if (e->m_flags.type != ENT_BSPL || e->m_flags.subtype != kBSplThroughPoints || !e->m_pts ||
        e->NumDefPts < 4)
        return false;
    // With six defining points n is 4: p[0] to p[3] are fit points, p[4] is the start handle and
    // p[5] the end handle.
    const long n = e->NumDefPts - 2;
    const Pt3D* p = e->m_pts;
    // The older form holds the fit points as vertices of a polyline; the two tangent handles have
    // no place in it and are dropped.
    if (AutoCADVersion <= 4) {
        Start(AD_ENT_POLYLINE);
        w_aden->ival[0] = 4;
        w_aden->ival[5] = 6;
        dxfwrite_AddEntity(e, list);
        for (long i = 0; i < n; ++i) {
            Start(AD_ENT_VERTEX);
            w_aden->ival[0] = 8;
            Set(w_aden->pt[0], p[i]);
            dxfwrite_AddEntity(e, list);
        }
        Start(AD_ENT_SEQEND);
        dxfwrite_AddEntity(e, list);
        return true;
    }
    auto* bspline = dynamic_cast<BSplClass*>(e);
    Start(AD_ENT_SPLINE);
    w_aden->ival[1] = bspline ? bspline->m_degree : 3;
    w_aden->ival[0] = CURVE_IsPlanar(dynamic_cast<CurveClass*>(e)) ? 8 : 0;
    w_aden->real[4] = 1e-10;
    // The handles are positions, but the file wants directions, so each is taken relative to its
    // own end of the curve: with n = 4 that is p[4] - p[0] and p[5] - p[3].
    Set(w_aden->pt[2], p[n] - p[0]);
    Set(w_aden->pt[3], p[n + 1] - p[n - 1]);
    // Fit points travel in a blob beside the fixed record. It has to be ended before the entity is
    // added, and fitcount must equal the number of points written to it.
    w_aden->blob = adCreateBlobEx(4096);
    AdBlob blob = adStartBlobWrite(w_aden->blob);
    for (long i = 0; i < n; ++i) {
        const double v[3] = {p[i].x, p[i].y, p[i].z};
        adWriteBlob3Double(blob, v);
    }
    adEndBlobWrite(blob);
    w_aden->fitcount = n;
    dxfwrite_AddEntity(e, list);
    return true;
}

void dxfwrite_Spline13(EntData* e, AdEntityList list);

// A curve the file has no form of, fitted as a B-spline and written as one; false when it
// cannot be fitted.
bool FittedSpline(EntData* e, AdEntityList list) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    CurveClass* fitted = nullptr;
    // The fitted curve is a new object owned by this function, which deletes it on the paths
    // below.
    if (!curve || !CRVFit_ConvertCurve(curve, &fitted, 0) || !fitted) return false;
    EntData* made = fitted;
    // Only a B-spline can go on to the two spline writers. With false the caller can fall back to
    // the display points.
    if (made->m_flags.type != ENT_BSPL) {
        delete made;
        return false;
    }
    // dxfwrite_AddEntity reads layer, colour and line type from the entity it is given, which is
    // the fitted curve here and not e, so these must be carried over first.
    ENTU_CopyLayerFonts(e, made);
    // The fit-point form is tried first; a curve that isn't of that subtype goes out by its
    // control points.
    if (!FitPointSpline(made, list)) dxfwrite_Spline13(made, list);
    delete made;
    return true;
}

// Writes a curve by degree, knots, control points and weights as GEI_GetBSplineInfo reports them.
// The three lists belong to this function and are deleted on both ways out; without control points
// nothing is written.
void dxfwrite_Spline13(EntData* e, AdEntityList list) {
    short degree = 0, rational = 0;
    kvoList *points = nullptr, *weights = nullptr, *knots = nullptr;
    if (!GEI_GetBSplineInfo(e, &degree, &rational, &points, &weights, &knots) || !points) {
        delete points, delete weights, delete knots;
        return;
    }
    Start(AD_ENT_SPLINE);
    w_aden->ival[1] = degree;
    // The two bits are independent: a rational curve in a plane gives 4 | 8 = 12, a plain one in
    // space gives 0.
    w_aden->ival[0] = (rational ? 4 : 0) | (CURVE_IsPlanar(dynamic_cast<CurveClass*>(e)) ? 8 : 0);
    w_aden->real[2] = w_aden->real[3] = 1e-6;
    w_aden->blob = adCreateBlobEx(4096);
    AdBlob blob = adStartBlobWrite(w_aden->blob);
    // The blob has no marks between its parts, so the order is fixed: all knots, then all control
    // points, then the weights of a rational curve. A cubic with 4 control points has 8 knots, so
    // it holds 8 numbers, 4 triples and, when rational, 4 more numbers. The two counts set below
    // let a reader split it.
    const long nc = points->Qty(), nk = knots ? knots->Qty() : 0;
    for (long i = 0; i < nk; ++i)
        adWriteBlobDouble(blob, *static_cast<double*>(knots->Data(i)));
    for (long i = 0; i < nc; ++i) {
        const Pt3D p = *static_cast<Pt3D*>(points->Data(i));
        const double v[3] = {p.x, p.y, p.z};
        adWriteBlob3Double(blob, v);
    }
    if (rational && weights)
        for (long i = 0; i < nc; ++i)
            adWriteBlobDouble(blob, *static_cast<double*>(weights->Data(i)));
    adEndBlobWrite(blob);
    w_aden->knotcount = nk;
    w_aden->ctrlcount = nc;
    delete points, delete weights, delete knots;
    dxfwrite_AddEntity(e, list);
}

// Each facet becomes a separate 3D face under the mesh's own layer and colour; shared vertices are
// written again for each facet that uses them.
void dxfwrite_Mesh(MeshClass* mesh, AdEntityList list) {
    // Only a mesh of its own facets: an extruded one is its profile's thickness.
    if (!mesh || mesh->m_flags.subtype != MESH_OWN || mesh->m_facets.empty()) return;
    const long nv = mesh->NumVertices();
    for (const FacetStruct& f : mesh->m_facets) {
        // An index outside 0 to nv - 1 falls back to vertex 0, so a bad facet gives a misplaced
        // corner and no read past the vertex array.
        auto at = [&](int k) {
            const long i = f.vertex[k];
            const DPt3D& v = mesh->m_vertices[size_t(i >= 0 && i < nv ? i : 0)];
            return Pt3D(v.x, v.y, v.z);
        };
        Start(AD_ENT_FACE3D);
        for (int k = 0; k < 3; ++k)
            Set(w_aden->pt[k], at(k));
        // A negative fourth index marks a triangle. Corners 4, 5, 6, -1 are written as 4, 5, 6, 4
        // with flag 8. The test has to come before at(3), which would quietly turn -1 into vertex
        // 0.
        const bool triangle = f.vertex[3] < 0;
        Set(w_aden->pt[3], triangle ? at(0) : at(3));
        w_aden->ival[0] = triangle ? 8 : 0;
        dxfwrite_AddEntity(mesh, list);
    }
}

// A definition fills the block whose header DXF_Write made before the entity loop, and ignores the
// list passed in. An instance adds one insert to that list, pointing at the block by handle.
void dxfwrite_Symbol(SymbolClass* s, AdEntityList list, short scale) {
    if (s->m_flags.subtype == kSymbolDefinition) {
        // Definitions that DXF_Write left out, such as those without a name, have no entry here
        // and are passed over; their instances are dropped by the same lookup below.
        const auto found = blockNames.find(s);
        if (found == blockNames.end()) return;
        AdHandle h;
        if (!dxfwrite_FindBlockHandle(found->second.c_str(), h)) return;
        AdTable bh{};
        if (!adSeekBlockheader(wrhandle, h, &bh)) return;
        auto* blockList = static_cast<AdEntityList>(bh.entitylist);
        // The block's start and end records bracket its members and are added directly, not
        // through dxfwrite_AddEntity, so they carry default attributes and not the symbol's layer
        // or colour. A failed append only raises an alert and the members still follow.
        Start(AD_ENT_BLOCK);
        std::strncpy(w_aden->str2, found->second.c_str(), sizeof w_aden->str2 - 1);
        if (s->m_pts && s->NumDefPts > 0) {
            // Symbols are never copied to be scaled, so the base point is scaled by hand. The
            // members are passed a scale of 1 below and scale themselves, which keeps them in step
            // with it.
            const double f = Factor();
            Set(w_aden->pt[0], Pt3D(s->m_pts[0].x * f, s->m_pts[0].y * f, s->m_pts[0].z * f));
        }
        adGenerateObjhandle(wrhandle, w_adenhd->enthandle);
        if (!adAddEntityToList(wrhandle, blockList, w_adenhd, w_aden))
            dxfwrite_ErrorMsg(SS_Text(kStr3200_BlockCouldNotBe).c_str(), 1714);
        for (EntData* m : SYMBOL_Members(s))
            dxfwrite_WriteEntity(m, blockList, 1);
        Start(AD_ENT_ENDBLK);
        adGenerateObjhandle(wrhandle, w_adenhd->enthandle);
        if (!adAddEntityToList(wrhandle, blockList, w_adenhd, w_aden))
            dxfwrite_ErrorMsg(SS_Text(kStr3201_BlockCouldNotBe).c_str(), 1735);
        return;
    }
    if (s->m_flags.subtype != kSymbolInstance) return;
    SymbolClass* def = nullptr;
    if (!SYMBOL_GetParentFromInstance(s, &def) || !def) return;
    const auto found = blockNames.find(def);
    if (found == blockNames.end() || !s->m_pts || s->NumDefPts < 1) return;
    // The handle goes straight into the record, so the lookup has to follow Start(). All block
    // headers exist before the first entity is written, so an instance may come before its
    // definition in the drawing.
    Start(AD_ENT_INSERT);
    if (!dxfwrite_FindBlockHandle(found->second.c_str(), w_aden->blockhandle)) return;
    // An instance is not copied to be scaled: its place is (its block's members are already).
    const double f = scale ? Factor() : 1.0;
    Set(w_aden->pt[0], Pt3D(s->m_pts[0].x * f, s->m_pts[0].y * f, s->m_pts[0].z * f));
    // The instance's own scale factors and angle go out untouched by Factor(): the block's members
    // already have file size, and multiplying here would apply the units twice.
    w_aden->real[1] = s->m_info.scale.x;
    w_aden->real[2] = s->m_info.scale.y;
    w_aden->real[3] = s->m_info.scale.z;
    w_aden->real[10] = s->Angle() * kRad;
    w_aden->ival[0] = w_aden->ival[1] = 1;
    dxfwrite_AddEntity(s, list);
}

// Writes a hatch as the separate lines it explodes into. The hatch isn't scaled as a whole, so
// scale is handed on to each line. The exploded lines are owned here and deleted once written.
void dxfwrite_Hatch(EntData* e, AdEntityList list, short scale) {
    auto* hatch = dynamic_cast<HatchClass*>(e);
    if (!hatch) return;
    kvoList lines;
    hatch->Explode(lines);
    RGB8 c{};
    pw_colorEntity(e, &c);
    for (long i = 0; i < lines.Qty(); ++i)
        if (auto* line = static_cast<EntData*>(lines.Data(i))) {
            // Each line is written as an entity in its own right, so it must be given the hatch's
            // colour before dxfwrite_AddEntity reads it.
            pw_colorEntity(line, c);
            dxfwrite_WriteEntity(line, list, scale);
            delete line;
        }
}

// Writes a body as SAT text: the modeler saves it to a temporary file, which is read back line by
// line into the entity's blob. Every failure returns quietly without an entity, and the temporary
// file is removed on each way out once it exists.
void dxfwrite_ACISData(EntData* e, AdEntityList list) {
    if (AutoCADVersion <= 4) {
        // Release 12 knows no modeler data: the faceted picture as 3D faces.
        if (e->m_flags.type != ENT_SOLID && e->m_flags.type != ENT_ASURF) return;
        // The display facets made afresh (a body never shown shaded has none yet).
        EntData* made = nullptr;
        double tolerances[4] = {0, 0, 15, 0};
        GEI_EntityMesh(e, tolerances, 0, 0, nullptr);
        if (SolidToFacets(e, &made) && made) {
            if (auto* mesh = dynamic_cast<MeshClass*>(made)) {
                // The facet mesh is a new object, so it takes over the body's layer and fonts
                // before its faces are written under them.
                ENTU_CopyLayerFonts(e, mesh);
                dxfwrite_Mesh(mesh, list);
            }
        }
        delete made;
        return;
    }
    // A name of its own in the private temporary folder, always deleted; SAT 4.0 for R13 and
    // R14, 7.0 for 2000.
    std::string pattern = FILE_BuildTempFile("oldsatXXXXXX");
    // mkstemp writes the chosen name over the X's in place, so it needs a changeable buffer with
    // its own terminator and not the string's text.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The call creates the file as well as naming it. The descriptor is closed at once because the
    // modeler and the reads below open the file by name.
    const int fd = mkstemp(name.data());
    if (fd < 0) return;
    ::close(fd);
    const unsigned major = AutoCADVersion >= 7 ? 7 : 4;
    if (!GEI_SaveEntData(name.data(), e, false, major, 0)) {
        ::unlink(name.data());
        return;
    }
    char line[4096];
    // A variable blend surface as the file's readers know no such surface: the body written
    // again with its geometry made splines.
    if (FILE* scan = std::fopen(name.data(), "r")) {
        bool blend = false;
        while (!blend && std::fgets(line, 512, scan))
            blend = std::strstr(line, "spline-surface") && std::strstr(line, "varblndsur");
        std::fclose(scan);
        if (blend) {
            Matrix4 identity;
            // The conversion works on a copy so that the drawing keeps its surface. When the copy
            // or the conversion fails, the file from the first save stays in place and is used.
            if (EntData* copy = e->Copy(identity)) {
                if (GEI_ConvertToSpline(copy)) GEI_SaveEntData(name.data(), copy, false, major, 0);
                delete copy;
            }
        }
    }
    FILE* f = std::fopen(name.data(), "r");
    if (!f) {
        ::unlink(name.data());
        return;
    }
    // The header's second number is the count of records (the lines that hold "#").
    long records = 0;
    while (std::fgets(line, sizeof line, f))
        records += std::strchr(line, '#') != nullptr;
    // The record count belongs in the first line, so the file is read twice: once to count, then
    // from the top to copy.
    std::rewind(f);
    Start(AD_ENT_3DSOLID);
    w_aden->blob = adCreateBlobEx(4096);
    AdBlob blob = adStartBlobWrite(w_aden->blob);
    bool any = false, first = true;
    while (std::fgets(line, sizeof line, f)) {
        size_t n = std::strlen(line);
        // Line ends are removed, both "\n" and "\r\n", because each line is handed to the toolkit
        // as a separate string.
        while (n && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = '\0';
        if (std::strncmp(line, "End-of-ACIS-data", 16) == 0) break;
        int h[4];
        // Only the first line is touched, and only when it begins with four numbers: with 42
        // records "700 0 1 0" becomes "700 42 1 0". The other three values are kept.
        if (first && std::sscanf(line, "%d %d %d %d", &h[0], &h[1], &h[2], &h[3]) == 4)
            std::snprintf(line, sizeof line, "%d %ld %d %d", h[0], records, h[2], h[3]);
        first = false;
        adWriteAcisString(blob, line);
        any = true;
    }
    adEndBlobWrite(blob);
    std::fclose(f);
    ::unlink(name.data());
    // A file with no usable line yields no entity, so no empty body gets into the drawing.
    if (any) dxfwrite_AddEntity(e, list);
}

// A supported dimension is written in three parts: an anonymous block holding its picture, a
// dimension style with its settings, and the dimension record that refers to both. That order
// matters, since the record needs the two handles and the block's pieces use the same shared
// records.
void dxfwrite_Dimension(DimenClass* d, AdEntityList list) {
    const unsigned char sub = d->m_flags.subtype;
    const bool written = (sub >= kDimSubHorizontal && sub <= kDimSubParallel) ||
                         sub == kDimSubAngular || (sub >= kDimSubRadius && sub <= kDimSubOrdinateV);
    kvoList pieces;
    if (!written) {
        d->Explode(pieces);
        for (long i = 0; i < pieces.Qty(); ++i)
            if (auto* piece = static_cast<EntData*>(pieces.Data(i))) {
                // The scale is 0 because a dimension is scaled as a whole before it gets here; its
                // pieces already have file size. The same holds for the pieces in the block below.
                dxfwrite_WriteEntity(piece, list, 0);
                delete piece;
            }
        return;
    }
    if (!d->m_pts || d->NumDefPts < 3) return;
    char block[64];
    // The entity's id makes the block name: the dimension with id 57 gets "*D57".
    std::snprintf(block, sizeof block, "*D%ld", long(d->m_flags.entityId));
    AdHandle bh;
    writeablockheader(block, bh);
    // The header was stored without an entity list in hand, so it is looked up again by handle to
    // obtain the list the picture goes to.
    AdTable rec{};
    if (adSeekBlockheader(wrhandle, bh, &rec)) {
        auto* blockList = static_cast<AdEntityList>(rec.entitylist);
        Start(AD_ENT_BLOCK);
        std::strncpy(w_aden->str2, block, sizeof w_aden->str2 - 1);
        adGenerateObjhandle(wrhandle, w_adenhd->enthandle);
        if (!adAddEntityToList(wrhandle, blockList, w_adenhd, w_aden))
            dxfwrite_ErrorMsg(SS_Text(kStr3200_BlockCouldNotBe).c_str(), 1664);
        d->Explode(pieces);
        for (long i = 0; i < pieces.Qty(); ++i)
            if (auto* piece = static_cast<EntData*>(pieces.Data(i))) {
                dxfwrite_WriteEntity(piece, blockList, 0);
                delete piece;
            }
        Start(AD_ENT_ENDBLK);
        adGenerateObjhandle(wrhandle, w_adenhd->enthandle);
        if (!adAddEntityToList(wrhandle, blockList, w_adenhd, w_aden))
            dxfwrite_ErrorMsg(SS_Text(kStr3201_BlockCouldNotBe).c_str(), 1685);
    }
    // These settings belong to a style in DXF and not to the dimension, so every dimension gets
    // its own, and two with different decimals or tolerances don't affect each other.
    adSetDefaultDimstyle(wrhandle, w_adtb);
    std::snprintf(w_adtb->name, sizeof w_adtb->name, "PWDIMSTYLE%ld", dimstylenumber++);
    w_adtb->dimtzin = d->TolTrailingZeros();
    w_adtb->dimdec = d->DimNumDecimals();
    w_adtb->dimtdec = d->TolNumDecimals();
    w_adtb->dimexo = d->WitnessGap(1);
    w_adtb->dimexe = d->WitnessOver(1);
    // The DXF variables say whether a witness line is suppressed, the reverse of the model's
    // setting: a witness line that is on gives 0.
    w_adtb->dimse1 = d->WitnessStart() == 0;
    w_adtb->dimse2 = d->WitnessEnd() == 0;
    w_adtb->dimtp = d->TolUpper();
    w_adtb->dimtm = d->TolLower();
    w_adtb->dimtfac = d->TolTextPercent();
    std::strcpy(w_adtb->dimpost, "<>");
    if (sub == kDimSubRadiusLeader || sub == kDimSubDiameterLeader) w_adtb->dimtix = 1;
    adGenerateObjhandle(wrhandle, w_adtb->objhandle);
    adAddDimstyle(wrhandle, w_adtb);
    AdHandle style;
    std::memcpy(style, w_adtb->objhandle, 8);

    Start(AD_ENT_DIMENSION);
    adFindBlockheaderByName(wrhandle, block, w_aden->blockhandle);
    std::memcpy(w_aden->dimstylehandle, style, 8);
    Matrix4 m;
    // Ocs writes the extrusion and its flag into the header, so it must follow Start().
    const bool ocs = Ocs(d, m);
    // Some points of a dimension are stored in the plane's own coordinates and others in world
    // coordinates; only the former go through O. Without a plane normal O returns the point
    // unchanged.
    auto O = [&](const Pt3D& p) { return ocs ? p * m : p; };
    const Pt3D* P = d->m_pts;
    switch (sub) {
    case kDimSubHorizontal:
    case kDimSubVertical:
    case kDimSubParallel: {
        w_aden->ival[0] = sub == kDimSubParallel ? 1 : 0;
        // The horizontal and vertical kinds share the value 0 and differ only in this angle, a
        // quarter turn for the vertical one.
        if (sub == kDimSubVertical) w_aden->real[10] = 3.14159265358979323846 / 2;
        Set(w_aden->pt[3], P[0]);
        Set(w_aden->pt[4], P[1]);
        Set(w_aden->pt[1], O(P[2]));
        // The dimension line's second end: P1 moved across to the line through P2.
        Pt3D dir = sub == kDimSubHorizontal ? Pt3D(1, 0, 0)
                   : sub == kDimSubVertical
                       ? Pt3D(0, 1, 0)
                       : Pt3D(P[1].x - P[0].x, P[1].y - P[0].y, P[1].z - P[0].z);
        const double len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
        Pt3D end = P[1];
        if (len > 0) {
            dir = Pt3D(dir.x / len, dir.y / len, dir.z / len);
            // With P0 = (0, 0), P1 = (10, 2) and P2 = (4, 5) in a horizontal dimension, q is (6,
            // -3) and k is 6, so the end is (10, 5): level with P2 and directly above P1. When a
            // parallel dimension's two points coincide there is no direction, and P1 itself is
            // used.
            const Pt3D q(P[1].x - P[2].x, P[1].y - P[2].y, P[1].z - P[2].z);
            const double k = q.x * dir.x + q.y * dir.y + q.z * dir.z;
            end = Pt3D(P[2].x + k * dir.x, P[2].y + k * dir.y, P[2].z + k * dir.z);
        }
        Set(w_aden->pt[0], O(end));
        break;
    }
    case kDimSubAngular:
        // This kind reads P[4], two points beyond what the check at the top assures.
        if (d->NumDefPts < 5) return;
        w_aden->ival[0] = 2;
        Set(w_aden->pt[5], P[0]);
        Set(w_aden->pt[0], P[1]);
        Set(w_aden->pt[3], P[2]);
        Set(w_aden->pt[4], P[3]);
        Set(w_aden->pt[1], P[4]);
        Set(w_aden->pt[6], P[4]);
        break;
    case kDimSubDiameter:
    case kDimSubDiameterLeader:
        w_aden->ival[0] = 131;
        // P0 is the centre and P1 a point on the circle, so the far end of the diameter is P1
        // mirrored through the centre: centre (5, 5) and point (8, 5) give (2, 5).
        Set(w_aden->pt[0], Pt3D(2 * P[0].x - P[1].x, 2 * P[0].y - P[1].y, 2 * P[0].z - P[1].z));
        Set(w_aden->pt[5], P[1]);
        Set(w_aden->pt[1], O(P[2]));
        break;
    case kDimSubRadius:
    case kDimSubRadiusLeader:
        w_aden->ival[0] = 132;
        Set(w_aden->pt[0], P[0]);
        Set(w_aden->pt[5], P[1]);
        Set(w_aden->pt[1], O(P[2]));
        break;
    default: // ordinate
        // The horizontal kind adds 64, so the value is 70 for it and 6 for the vertical one.
        w_aden->ival[0] = 6 | (sub == kDimSubOrdinateH ? 64 : 0);
        Set(w_aden->pt[0], P[0]);
        Set(w_aden->pt[3], P[1]);
        Set(w_aden->pt[4], O(P[2]));
        // The text position goes where DXF keeps it: group 11.
        if (TextClass* t = d->GetTextPtr(0); t && t->m_pts) Set(w_aden->pt[1], O(t->m_pts[0]));
        break;
    }
    // Angular and ordinate dimensions get no text of their own here. For the others
    // dxfwrite_GetDimText replaces the model's "#" with the mark for the measured value.
    if (sub != kDimSubAngular && sub != kDimSubOrdinateH && sub != kDimSubOrdinateV) {
        char text[1024] = {};
        std::snprintf(text, sizeof text, "%s", d->GetText().c_str());
        dxfwrite_GetDimText(text);
        std::snprintf(w_aden->str1, sizeof w_aden->str1, "%s", text);
    }
    dxfwrite_AddEntity(d, list);
}

// Picks the file form for one entity by its type and version. Scale matters only to the kinds made
// of other entities, which pass it on; the rest arrive already scaled. Types without a case are
// left out of the file without a message.
void Translate(EntData* e, AdEntityList list, short scale) {
    Matrix4 m;
    switch (e->m_flags.type) {
    case ENT_MESH:
        dxfwrite_Mesh(dynamic_cast<MeshClass*>(e), list);
        return;
    case ENT_TEXT: {
        auto* text = dynamic_cast<TextClass*>(e);
        if (!text) return;
        Pt3D at;
        // The pw_ calls used in this file report success with 0, so a nonzero result means there
        // is no position to write.
        if (pw_Text(&at, text) != 0) return;
        Start(AD_ENT_TEXT);
        // Text is placed in its plane's own coordinates, so the position is converted only when
        // Ocs finds a plane.
        if (Ocs(e, m)) at = at * m;
        Set(w_aden->pt[0], at);
        char s[2049] = {};
        pw_strText(s, short(sizeof s), text);
        unsigned char style = 0;
        pw_styleText(&style, text);
        const std::string value = dxfwrite_TextString(s, style);
        std::strncpy(w_aden->str1, value.c_str(), sizeof w_aden->str1 - 1);
        float h = 0, a = 0;
        pw_heightText(&h, text);
        pw_angleText(&a, text);
        w_aden->real[0] = h;
        w_aden->real[10] = a * kRad;
        dxfwrite_AddEntity(e, list);
        return;
    }
    case ENT_POLY: {
        const unsigned char sub = e->m_flags.subtype;
        if (sub < 5 || sub > 13) return;
        // A four-cornered polygon of this subtype is written twice: as a filled shape here, then
        // as an outline by the display points below, since this branch doesn't return.
        if (sub == 5 && e->m_pts && e->NumDefPts == 4) {
            Start(AD_ENT_SOLID);
            // DXF gives the corners of a filled shape in a crossed order, so the last two change
            // places: the square (0,0), (1,0), (1,1), (0,1) goes out as (0,0), (1,0), (0,1),
            // (1,1). In drawing order it would come out as a bow tie.
            Set(w_aden->pt[0], e->m_pts[0]);
            Set(w_aden->pt[1], e->m_pts[1]);
            Set(w_aden->pt[2], e->m_pts[3]);
            Set(w_aden->pt[3], e->m_pts[2]);
            dxfwrite_AddEntity(e, list);
        }
        dxfwrite_DisplayList(e, list, 0);
        return;
    }
    case ENT_POINT:
        if (!e->m_pts || e->NumDefPts < 1) return;
        Start(AD_ENT_POINT);
        Set(w_aden->pt[0], e->m_pts[0]);
        dxfwrite_AddEntity(e, list);
        return;
    case ENT_LINE:
        if (!e->m_pts || e->NumDefPts < 2) return;
        // Two points make a plain line; more go by the defining points, which dxfwrite_DisplayList
        // writes as pairs or as one polyline depending on the subtype.
        if (e->NumDefPts < 3) {
            Start(AD_ENT_LINE);
            Set(w_aden->pt[0], e->m_pts[0]);
            Set(w_aden->pt[1], e->m_pts[1]);
            dxfwrite_AddEntity(e, list);
        } else {
            dxfwrite_DisplayList(e, list, 1);
        }
        return;
    case ENT_CIRCLE:
        if (auto* c = dynamic_cast<CircleClass*>(e)) dxfwrite_Circle(c, list);
        return;
    case ENT_CONIC:
        // The version test comes first, so no fit is attempted for Release 12; the display points
        // serve both there and where the fit fails.
        if (AutoCADVersion <= 4 || !FittedSpline(e, list)) dxfwrite_DisplayList(e, list, 0);
        return;
    case ENT_SPLINE:
    case ENT_BSPL:
        if (FitPointSpline(e, list)) return;
        if (AutoCADVersion <= 4)
            dxfwrite_DisplayList(e, list, 0);
        else
            dxfwrite_Spline13(e, list);
        return;
    case ENT_ELLIPSE: {
        Pt3D c, axis;
        double ratio = 1, start = 0, end = 360;
        auto* el = dynamic_cast<EllipseClass*>(e);
        if (AutoCADVersion <= 4 || !el || pw_Ellipse(&c, &axis, &ratio, &start, &end, el) != 0 ||
            std::fabs(end - start) < 359.9999) {
            // Release 12 has no ellipse; a part of one goes as the spline fitted to it.
            if (AutoCADVersion <= 4 || !FittedSpline(e, list)) dxfwrite_DisplayList(e, list, 0);
            return;
        }
        Start(AD_ENT_ELLIPSE);
        Set(w_aden->pt[0], c);
        // pw_Ellipse returns the end of the major axis as a position, while the file wants it
        // relative to the centre: centre (10, 10) and end (14, 10) give (4, 0).
        Set(w_aden->pt[1], Pt3D(axis.x - c.x, axis.y - c.y, axis.z - c.z));
        w_aden->real[0] = ratio;
        // The range is a fixed full turn because partial ellipses have already left through the
        // branch above.
        w_aden->real[1] = 0;
        w_aden->real[2] = 2 * 3.14159265358979323846;
        Pt3D n;
        if (pw_transformEntity(e, &n) == 0) {
            // A whole ellipse, like a whole circle, looks the same from below, so a downward
            // normal is turned up. The centre needs no conversion, since DXF keeps ellipses in
            // world coordinates.
            if (n.z == -1.0) n.z = 1.0;
            w_adenhd->entflag |= 2;
            Set(w_adenhd->extrusion, n);
        }
        dxfwrite_AddEntity(e, list);
        return;
    }
    case ENT_SYMBOL:
        if (auto* s = dynamic_cast<SymbolClass*>(e)) dxfwrite_Symbol(s, list, scale);
        return;
    case ENT_GROUP: {
        // The members are written as they are: their membership is not touched.
        // A group is not copied to be scaled: its members are, one by one.
        struct Ctx {
            AdEntityList list;
            short scale;
        } ctx{list, scale};
        // The callback captures nothing, so the list and scale reach it through ctx. Deleted
        // members are still linked to the group and are passed over here.
        LINK_ForEachChild(
            e, 34,
            [](EntData* member, void* data) -> short {
                auto* c = static_cast<Ctx*>(data);
                if (member && !member->m_flags.deleted)
                    dxfwrite_WriteEntity(member, c->list, c->scale);
                return 1;
            },
            &ctx);
        return;
    }
    case ENT_HATCH:
        dxfwrite_Hatch(e, list, scale);
        return;
    case ENT_AUXVIEW: {
        // A drawing view goes as the plain entities it shows.
        kvoList pieces;
        if (auto* view = dynamic_cast<AuxViewClass*>(e)) ExplodeView(view, &pieces, 1);
        for (long i = 0; i < pieces.Qty(); ++i)
            if (auto* piece = static_cast<EntData*>(pieces.Data(i))) {
                // The view isn't scaled as a whole, so each exploded piece is written with scale 1
                // and gets the units factor by itself.
                dxfwrite_WriteEntity(piece, list, 1);
                delete piece;
            }
        return;
    }
    case ENT_SOLID:
    case ENT_ASURF:
    case ENT_SURF:
        dxfwrite_ACISData(e, list);
        return;
    case ENT_ACURVE:
        // The Release 12 branch of dxfwrite_ACISData accepts only ENT_SOLID and ENT_ASURF, so for
        // that version a modeler curve goes out as a fitted one.
        if (AutoCADVersion > 4)
            dxfwrite_ACISData(e, list);
        else
            FittedSpline(e, list);
        return;
    case ENT_DIMEN:
        if (auto* d = dynamic_cast<DimenClass*>(e)) dxfwrite_Dimension(d, list);
        return;
    default:
        return;
    }
}

// The way in for every entity, from the main loop and from blocks, groups and exploded pieces
// alike. It applies the units factor exactly once and passes the result to Translate; null is
// ignored.
void dxfwrite_WriteEntity(EntData* e, AdEntityList list, short scale) {
    if (!e) return;
    const double f = Factor();
    // Kinds made of other entities are scaled through them, never copied whole.
    const EntType t = EntType(e->m_flags.type);
    const bool whole = t != ENT_AUXVIEW && t != ENT_SYMBOL && t != ENT_GROUP && t != ENT_HATCH;
    if (scale && whole && f != 1.0) {
        Matrix4 identity;
        if (EntData* copy = e->Copy(identity)) {
            DxfReader::ScaleEntity(copy, f);
            // The copy already has file size, so scale becomes 0; otherwise the pieces of an
            // exploded dimension would be scaled a second time.
            Translate(copy, list, 0);
            delete copy;
            return;
        }
    }
    Translate(e, list, scale);
}

// Called on each way out of DXF_Write after the records are requested. The pointers are cleared so
// that none is left pointing at freed memory between exports.
void FreeRecords() {
    AD_Free(w_adhd), w_adhd = nullptr;
    AD_Free(w_adenhd), w_adenhd = nullptr;
    AD_Free(w_aden), w_aden = nullptr;
    AD_Free(w_adtb), w_adtb = nullptr;
    AD_Free(w_adxd), w_adxd = nullptr;
}

} // namespace

// Walks the block headers with a record of its own, so a caller's contents in w_adtb survive. The
// match is exact, including case. On 0 the handle is left as it was.
short dxfwrite_FindBlockHandle(const char* name, unsigned char* handle) {
    adStartBlockheaderGet(wrhandle);
    AdTable t{};
    while (adGetBlockheader(wrhandle, &t))
        if (std::strcmp(t.name, name) == 0) {
            std::memcpy(handle, t.objhandle, 8);
            return 1;
        }
    return 0;
}

// Adds an empty block to the drawing and returns its handle. The list goes in as null; whoever
// fills the block gets it afterwards through adSeekBlockheader. A failed add raises an alert and
// the handle is still returned. Uses w_adtb, so nothing pending may be in it.
void writeablockheader(const char* name, unsigned char* handle) {
    adSetDefaultBlockheader(wrhandle, w_adtb);
    std::strncpy(w_adtb->name, name, sizeof w_adtb->name - 1);
    w_adtb->flag = 0;
    w_adtb->entitylist = nullptr;
    adGenerateObjhandle(wrhandle, w_adtb->objhandle);
    if (!adAddBlockheader(wrhandle, w_adtb))
        dxfwrite_ErrorMsg(SS_Text(kStr3199_BlockCouldNotBe).c_str(), 426);
    std::memcpy(handle, w_adtb->objhandle, 8);
}

// The program's basic colours map straight to their AutoCAD numbers, for example index 2 to 1.
// Index 6 and everything outside 0 to 8 is matched by RGB against the AutoCAD palette.
short dxfwrite_EntityColorNumber(int index, const RGB8& c) {
    switch (index) {
    case 0:
        return 0;
    case 1:
        return 7;
    case 2:
        return 1;
    case 3:
        return 5;
    case 4:
        return 3;
    case 5:
        return 4;
    case 7:
        return 6;
    case 8:
        return 2;
    default:
        break;
    }
    dxfread_ConvertACADColor(0); // builds the palette
    // The first palette entry with every channel within 2 wins: (100, 50, 0) accepts (102, 48, 1)
    // but not (103, 50, 0). It is not a nearest-colour search, so a colour with no such neighbour
    // ends up as 7.
    for (int i = 0; i < 256; ++i) {
        const RGB8& p = autocad_color_map[i];
        if (std::abs(p.red - c.red) <= 2 && std::abs(p.green - c.green) <= 2 &&
            std::abs(p.blue - c.blue) <= 2)
            return short(i);
    }
    return 7;
}

short dxfwrite_LayerColorNumber(int index) {
    // The same pairs as in dxfwrite_EntityColorNumber, so the two must be changed together. A
    // layer has no RGB to search by, so index 6 and anything out of range give 7.
    static const short numbers[9] = {0, 7, 1, 5, 3, 4, 7, 6, 2};
    return index >= 0 && index <= 8 && index != 6 ? numbers[index] : 7;
}

// Turns each byte outside letters, digits, "$", "-" and "_" into an underscore: "Level 1/Wall A"
// becomes "Level_1_Wall_A". The layer table and the entities' lookup both depend on this giving
// the same result. A null name gives an empty string.
std::string dxfwrite_LayerName(const char* name) {
    std::string out = name ? name : "";
    for (char& c : out)
        if (!(c == '$' || c == '-' || c == '_' || (c >= '0' && c <= '9') ||
              (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            c = '_';
    return out;
}

// Puts text into the form DXF readers expect: the underline style becomes a leading "%%u", and
// three special characters become codes, so "45" followed by byte 161 is written as "45%%D".
std::string dxfwrite_TextString(const char* text, unsigned char style) {
    std::string in = text ? text : "";
    if (style == 4) in = "%%u" + in;
    std::string out;
    // The bytes are read as unsigned; as signed characters those above 127 would be negative and
    // pass the test for plain ASCII.
    for (unsigned char c : in) {
        if (c < 128) {
            out += char(c);
        } else if (c == 161) {
            out += "%%D";
        } else if (c == 165) {
            out += "%%C";
        } else if (c == 177) {
            out += "%%P";
        } else {
            // Other characters stay as they are: the toolkit writes each as its byte in the
            // file's code page, or as "\U+XXXX" where the code page lacks it. A "%%nnn" code
            // would be read as those characters.
            out += char(c);
        }
    }
    return out;
}

// Edits the text in place. A lone "#" becomes empty, which leaves the measured value to stand by
// itself; "R# TYP" becomes "R<> TYP"; text without "#" stays as a fixed override. Only the first
// "#" is replaced, and the text grows by one character, so the buffer needs room for it.
void dxfwrite_GetDimText(char* text) {
    if (!text) return;
    if (std::strcmp(text, "#") == 0) {
        text[0] = '\0';
        return;
    }
    char* mark = std::strchr(text, '#');
    if (!mark) return;
    // The tail is saved first because writing "<>" and its terminator runs over the characters
    // after the mark.
    const std::string rest = mark + 1;
    std::strcpy(mark, "<>");
    std::strcat(mark, rest.c_str());
}

// Runs a whole export: records, toolkit, new drawing, tables, block headers, entities, save. The
// tables have to come before the entities, since dxfwrite_AddEntity and dxfwrite_Symbol look up
// layers, line types and blocks by name. Returns 1 when the file was saved and 0 otherwise.
short DXF_Write(FileNameSpec spec, long, short mode, short dxf, kvoFileFilterC* filter) {
    // Turns the drop-down's position into the codes Factor() knows: position 2 gives code 4, a
    // factor of 25.4.
    static const short units[] = {1, 2, 4, 5, 6};
    if (auto* f = dynamic_cast<kvoAutocadFilterC*>(filter)) {
        // The export field's drop-down runs R12, R13, R14, 2000, ...: codes 4 to 7; the
        // versions after 2000 are not the old writer's, which writes 2000 for them.
        AutoCADVersion = short(f->Version <= 3 ? f->Version + 4 : 7);
        if (f->ExportUnits < 5) dxfwrite_ScaleUnits = units[f->ExportUnits];
    } else {
        AutoCADVersion = 6;
    }
    char path[2 * kFileNameSpecText + 2] = {};
    spec.FullName(path, sizeof path);
    adSetAd2CriticalErrorFn(&dxfwrite_CriticalErrorFunction);
    w_adhd = static_cast<AdHeader*>(AD_Alloc(kAdHeaderSize, kAdAllocTag));
    w_adenhd = static_cast<AdEntHeader*>(AD_Alloc(kAdEntHeaderSize, kAdAllocTag));
    w_aden = static_cast<AdEntity*>(AD_Alloc(kAdEntitySize, kAdAllocTag));
    w_adtb = static_cast<AdTable*>(AD_Alloc(kAdTableSize, kAdAllocTag));
    w_adxd = static_cast<AdXData*>(AD_Alloc(kAdXDataSize, kAdAllocTag));
    if (!w_adhd || !w_adenhd || !w_aden || !w_adtb || !w_adxd) {
        dxfwrite_ErrorMsg(SS_Text(kStr3197_NotEnoughMemoryTo).c_str(), 2818);
        FreeRecords();
        return 0;
    }
    short result = 1;
    short error = 0;
    if (!adInitAd2(FILE_BuildIniFile(8, 20).c_str(), &error)) {
        dxfwrite_ErrorMsg(ErrText().c_str(), 2829);
        FreeRecords();
        return 0;
    }
    adSetAd2CriticalErrorFn(&dxfwrite_CriticalErrorFunction);
    blockNames.clear();
    try {
        wrhandle = adNewFile(nullptr, nullptr, nullptr, AutoCADVersion);
        if (!wrhandle) {
            dxfwrite_ErrorMsg(ErrText().c_str(), 2843);
            result = 0;
        } else {
            const double f = Factor();
            adStartRegappGet(wrhandle);
            if (adGetRegapp(wrhandle, w_adtb)) std::memcpy(acadappobjhandle, w_adtb->objhandle, 8);
            adStartLinetypeGet(wrhandle);
            // The new drawing's first line type is remembered before any others are added, so this
            // is the default that layers and entities fall back on.
            if (adGetLinetype(wrhandle, w_adtb)) std::memcpy(ltypeobjhandle, w_adtb->objhandle, 8);
            AdHandle model;
            adGetBlockHandle(wrhandle, model, 0);
            modelList = adEntityList(wrhandle, model);
            if (AdHeader* h = adHeaderPointer(wrhandle)) {
                // An edit leaves them to be gathered by whoever asks.
                Pt3D lo, hi;
                ENTLIST_DrawingExtents(&lo, &hi);
                // The extents take the same factor as the entities, so that they match the
                // coordinates in the file.
                Set(h->extmin, Pt3D(lo.x * f, lo.y * f, lo.z * f));
                Set(h->extmax, Pt3D(hi.x * f, hi.y * f, hi.z * f));
                h->maxactvp = 30;
            }
            // Line types.
            const long fonts = LFM_GetTableSize();
            for (long n = 0; n < fonts; ++n) {
                char name[32] = {}, description[19] = {};
                if (!LFM_GetInfo(n, name, description) || std::strcmp(name, "SOLID") == 0) continue;
                adSetDefaultLinetype(wrhandle, w_adtb);
                std::strncpy(w_adtb->name, name, sizeof w_adtb->name - 1);
                std::strncpy(w_adtb->description, description, sizeof w_adtb->description - 1);
                w_adtb->alignment = 'A';
                // A dot is an element of length 0 followed by a gap, and a negative length means
                // pen up. The pattern length is the sum of the absolute lengths, here just the
                // gap: 0.125, or 3.175 with a factor of 25.4.
                if (std::strcmp(name, "DOT") == 0) {
                    w_adtb->numentries = 2;
                    w_adtb->element[0] = {0, 1, 0, 0};
                    w_adtb->element[1] = {-0.125 * f, 1, 0, 0};
                    w_adtb->patternlength = 0.125 * f;
                    adGenerateObjhandle(wrhandle, w_adtb->objhandle);
                    if (!adAddLinetype(wrhandle, w_adtb))
                        dxfwrite_ErrorMsg("Unable to add Dotted Line type.", 362);
                    continue;
                }
                double values[10] = {};
                LFM_GetParams(n, 1, values);
                // values[0] is the number of elements and the lengths follow it. The array has
                // room for nine, hence the limit. The lengths 0.5, -0.25, 0.25 add up to a pattern
                // length of 1.0, gaps included.
                const int count = int(values[0]);
                if (count < 1) continue;
                w_adtb->numentries = short(std::min(count, 9));
                for (int k = 0; k < w_adtb->numentries; ++k) {
                    w_adtb->element[k] = {f * values[k + 1], 1, 0, 0};
                    w_adtb->patternlength += std::fabs(f * values[k + 1]);
                }
                adGenerateObjhandle(wrhandle, w_adtb->objhandle);
                if (!adAddLinetype(wrhandle, w_adtb))
                    dxfwrite_ErrorMsg("Error writing line style", 399);
            }
            // Layers that hold entities.
            if (layerlist) {
                for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0xFFFF);
                     id != LAYER_NONE; id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0xFFFF)) {
                    // Layers without entities are left out of the file.
                    if (!layerlist->HasEntities(id, nullptr)) continue;
                    adSetDefaultLayer(wrhandle, w_adtb);
                    std::memcpy(w_adtb->ltypehandle, ltypeobjhandle, 8);
                    char full[256] = {};
                    layerlist->GetFullName(id, full, sizeof full, '/');
                    std::strncpy(w_adtb->name, dxfwrite_LayerName(full).c_str(),
                                 sizeof w_adtb->name - 1);
                    // A layer that doesn't use its colour gets 7; one whose colour can't be read
                    // gets 3.
                    short number = 7;
                    if (layerlist->IsUseColor(id)) {
                        unsigned char index = 0;
                        number =
                            layerlist->GetColor(id, index) ? dxfwrite_LayerColorNumber(index) : 3;
                    }
                    // DXF marks a layer as off by a negative colour number, so a hidden layer of
                    // colour 5 is stored as -5 and keeps its colour.
                    if (!layerlist->IsVisible(id)) number = short(-number);
                    w_adtb->color = number;
                    w_adtb->flag = layerlist->IsLocked(id) ? 4 : 0;
                    adGenerateObjhandle(wrhandle, w_adtb->objhandle);
                    if (!adAddLayer(wrhandle, w_adtb))
                        dxfwrite_ErrorMsg(SS_Text(kStr3198_LayerCouldNotBe).c_str(), 258);
                }
            }
            // Block headers of every symbol definition, names made unique in the file only.
            if (thelist) {
                std::vector<std::string> taken;
                for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                    EntData* e = el->Data();
                    if (!e || e->m_flags.deleted || e->m_flags.type != ENT_SYMBOL ||
                        e->m_flags.subtype != kSymbolDefinition || e->m_flags.membership == 0)
                        continue;
                    auto* def = dynamic_cast<SymbolClass*>(e);
                    if (!def || !def->m_symbolName[0]) continue;
                    std::string name = def->m_symbolName;
                    for (const std::string& t : taken)
                        if (t == name) name += "_";
                    taken.push_back(name);
                    // Keyed by the definition's address. This works because symbols are never
                    // copied for scaling, so dxfwrite_Symbol looks up the very same object.
                    blockNames[def] = name;
                    AdHandle h;
                    writeablockheader(name.c_str(), h);
                }
            }
            dimstylenumber = 0;
            short flags = 0;
            for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el;
                 el = el->Next()) {
                EntData* e = el->Data();
                // Entities that belong to a view are skipped here; a view writes what it shows
                // through ExplodeView.
                if (e && dxfwrite_WriteThisEntity(e, mode, flags) && e->m_flags.ownerViewId == 0)
                    dxfwrite_WriteEntity(e, modelList, 1);
            }
            // Everything up to here exists only in the toolkit's drawing; this call writes the
            // target file. The drawing is closed whether or not the save succeeds.
            if (!adSaveFile(wrhandle, path, dxf, AutoCADVersion, 0, 6, 1, 1)) {
                dxfwrite_ErrorMsg(ErrText().c_str(), 2856);
                result = 0;
            }
            adCloseFile(wrhandle);
        }
    } catch (const WriteAborted&) {
        // The alert has told the user; nothing was saved over the target.
        result = 0;
    }
    // Reached after a normal run and after an abort alike, so the handle and the block names never
    // carry over into the next export.
    wrhandle = nullptr;
    blockNames.clear();
    adCloseAd2();
    if (dxf == 1 && result) SYS_SetResourceInfo(path, 3);
    FreeRecords();
    return result;
}
