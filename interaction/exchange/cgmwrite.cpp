// The CGM export: the view projection into VDC, colours, and one element per entity.

#include "interaction/exchange/cgmwrite.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/kvolist.h"
#include "foundation/basics/replacefile.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/filemgr/fileformats.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Both constants go only into the metafile header that CGM_Build composes. The version is held
// tenfold: 90.7 divided by 10 and printed with two decimals reads 9.07.
constexpr const char* kAppTitle = "Quillmark Mac Sorvel 2D/3D";
constexpr double kModelingVersion = 90.7;

// Projection state shared by the drawing functions. CGM_Build must set the offsets and cgm_Fit
// before the first element is drawn. The offsets are in view-scaled units and are added before the
// fit, so they must not be multiplied by cgm_Fit beforehand.
float cgm_XOffset = 0, cgm_YOffset = 0;
// Uniform factor that keeps a large drawing inside the 16-bit coordinates.
double cgm_Fit = 1;
// Slots in the colour table of the image being built. Each CGM_Build assigns them anew, so they
// mean nothing for another image.
int cgm_white, cgm_black, cgm_red, cgm_green, cgm_blue, cgm_cyan, cgm_magenta, cgm_yellow, cgm_gray;

ViewClass* View() {
    return curDrawView ? curDrawView : curview;
}

// Only logs the refusal. Whether the export goes on is up to the caller, and a refused text,
// circle or polygon does not stop the entities after it.
void Refused(const char* function) {
    MSGLOG_AddDebugMsg((std::string(function) + " Unsuccessful\n").c_str(), "CGM", 0);
}

// Projects in place: view transform, view scale, offset, then fit. If the view transform yields x
// = 45, then with xScale 2, offset 10 and fit 0.5 the result is (90 + 10) * 0.5 = 50. Without a
// view the point stays in model coordinates.
void cgm_ModToView(Pt3D* p) {
    ViewClass* v = View();
    if (!v) return;
    v->ModToView(1, p, 0);
    p->x = (p->x * v->xScale + cgm_XOffset) * cgm_Fit;
    p->y = (p->y * v->yScale + cgm_YOffset) * cgm_Fit;
}

// Takes the point by value, so the entity's own coordinates stay untouched. The conversion to int
// cuts the fraction off instead of rounding.
cdPoint Vdc(Pt3D p) {
    cgm_ModToView(&p);
    return cdPoint{int(p.x), int(p.y)};
}

// Reuses a slot only on an exact match and skips entries marked open. The result can be negative
// when no colour could be allocated, so callers test it before use.
int Slot(cdImageStruct* im, RGB8 c) {
    for (int i = 0; i < im->colorsTotal; ++i)
        if (!im->open[i] && im->red[i] == c.red && im->green[i] == c.green && im->blue[i] == c.blue)
            return i;
    return cdImageColorAllocate(im, c.red, c.green, c.blue);
}

// White and black entities both come out in the black slot, which is also the fallback when the
// table has no room. The result is therefore usable without a further test.
int ColourSlot(cdImageStruct* im, RGB8 c) {
    if (c == RGB8(255, 255, 255) || c == RGB8(0, 0, 0)) return cgm_black;
    const int s = Slot(im, c);
    return s < 0 ? cgm_black : s;
}

// The mode picks which attribute takes the colour: 0 for lines and arcs, 1 for the edge of closed
// shapes, anything else for text. The attribute stays set in the image until the next change, so
// it is called before each element.
void cgm_color(cdImageStruct* im, EntData* e, int mode) {
    const int slot = ColourSlot(im, e->Color());
    if (mode == 0)
        cdSetLineColor(im, slot);
    else if (mode == 1)
        cdSetShapeEdgeAttrib(im, 1, 1, slot, 1);
    else
        cdSetTextColor(im, slot);
}

int PolyLine(cdImageStruct* im, const std::vector<cdPoint>& p) {
    if (cdPolyLine(im, p.data(), int(p.size()))) return 1;
    Refused("cdPolyLine");
    return 0;
}

// The fallback for curves without an element of their own: the display points become one polyline.
// Missing points are calculated first, and 0 means there were still none. A polyline the library
// refuses is logged but still returns 1.
int cgm_DisplayList(cdImageStruct* im, EntData* e) {
    if (!e->m_dpts || e->m_numDPts <= 0) e->CalcDisplayPts(2, 0);
    if (!e->m_dpts || e->m_numDPts <= 0) return 0;
    cgm_color(im, e, 0);
    std::vector<cdPoint> p;
    for (long i = 0; i < e->m_numDPts; ++i)
        p.push_back(Vdc(Pt3D(e->m_dpts[i].x, e->m_dpts[i].y, e->m_dpts[i].z)));
    PolyLine(im, p);
    return 1;
}

bool FaceOn(Pt3D n) {
    ViewClass* v = View();
    if (!v) return false;
    n.normalize();
    const double d = n.x * v->viewNorm.x + n.y * v->viewNorm.y + n.z * v->viewNorm.z;
    return std::fabs(std::fabs(d) - 1) < 1e-9;
}

// Declared ahead because cgm_curveList calls it, while cgm_Draw in turn calls cgm_curveList for
// solids and surfaces.
int cgm_Draw(cdImageStruct* im, EntData* e);

// Writes only unrotated text that faces the viewer and has an insertion point; other text produces
// no element.
void cgm_Text(cdImageStruct* im, TextClass* t) {
    if (t->GetAngle(nullptr) != 0 || !FaceOn(t->m_normal) || !t->m_pts || t->NumDefPts < 1) return;
    cgm_color(im, t, 2);
    char family[65] = {};
    TEXT_GetFamilyName(t->GetTextType(), family, sizeof family);
    const int font = cgm_FontIndex(family);
    cdSetTextFont(im, font);
    ViewClass* v = View();
    // The height is cut to whole units before the font factor applies. Height 3 at xScale 8 and
    // fit 1 gives 24, which becomes 18 for Times and Helvetica, and 14 for the Courier fonts,
    // whose indices start at 9.
    const int h = int(std::fabs(t->GetHeight(nullptr, 1)) * v->xScale * cgm_Fit);
    cdSetTextHeight(im, int(h * (font >= 9 ? 0.6 : 0.75)));
    const cdPoint at = Vdc(t->m_pts[0]);
    const char* s = t->GetStrPtr() ? t->GetStrPtr() : t->m_text;
    if (!cdText(im, at.x, at.y, s)) Refused("cdText");
}

void cgm_Polygon(cdImageStruct* im, PolyClass* poly) {
    const unsigned char sub = poly->m_flags.subtype;
    if (sub == 0 || sub > 13) return;
    std::vector<Pt3D> pts;
    // Subtypes 1 to 5 are outlined by their definition points, 6 to 13 by their display points,
    // which are calculated when absent.
    if (sub <= 5) {
        for (long i = 0; poly->m_pts && i < poly->NumDefPts; ++i)
            pts.push_back(poly->m_pts[i]);
    } else {
        if (!poly->m_dpts || poly->m_numDPts <= 0) poly->CalcDisplayPts(2, 0);
        for (long i = 0; poly->m_dpts && i < poly->m_numDPts; ++i)
            pts.push_back(Pt3D(poly->m_dpts[i].x, poly->m_dpts[i].y, poly->m_dpts[i].z));
    }
    // An unframed polygon gets its edge in slot 0, the white that CGM_Build allocates first.
    if (poly->m_frame)
        cgm_color(im, poly, 1);
    else
        cdSetShapeEdgeAttrib(im, 1, 1, 0, 1);
    // The fill goes through Slot and not ColourSlot, so a white fill stays white instead of
    // turning black.
    const int fill = Slot(im, poly->m_fillColor);
    if (fill >= 0) cdSetFillColor(im, fill);
    if (poly->m_fillPattern != 0) cdSetFillStyle(im, 1);
    std::vector<cdPoint> p;
    // The last point is left out because the polygon element closes itself: five points give four
    // corners. Writing the test as i + 1 < size also keeps an empty list from wrapping the
    // unsigned size.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        p.push_back(Vdc(pts[i]));
    if (!cdPolygon(im, p.data(), int(p.size()))) Refused("cdPolygon");
    // Edge and fill style persist in the image, so both are put back; otherwise a following circle
    // or ellipse would inherit the fill.
    cdSetShapeEdgeAttrib(im, 1, 1, 0, 1);
    cdSetFillStyle(im, 0);
}

int cgm_Circle(cdImageStruct* im, CircleClass* c) {
    // A tilted circle projects to an ellipse, so it goes out as a polyline. Past this test a view
    // is certain to exist, because FaceOn is false without one, and View() can be dereferenced
    // below.
    if (!FaceOn(c->Normal())) return cgm_DisplayList(im, c);
    const unsigned char sub = c->m_flags.subtype;
    if (sub == 1 || sub == 2 || sub == 3 || sub == 7) {
        cgm_color(im, c, 1);
        const cdPoint o = Vdc(c->Center());
        if (!cdCircle(im, o.x, o.y, int(c->Radius() * View()->xScale * cgm_Fit)))
            Refused("cdCircle");
    } else if (sub == 4 || sub == 5 || sub == 6 || sub == 8 || sub == 9 || sub == 10) {
        cgm_color(im, c, 0);
        const Pt3D a = c->CalcOnePoint(0.0), b = c->CalcOnePoint(1.0);
        // The arc element needs its two ends and one point between them. The middle comes from
        // parameter 0.5, except that subtypes 4 and 8 use their second definition point when they
        // have it.
        Pt3D m = c->CalcOnePoint(0.5);
        if ((sub == 4 || sub == 8) && c->m_pts && c->NumDefPts > 1) m = c->m_pts[1];
        const cdPoint p = Vdc(a), q = Vdc(m), r = Vdc(b);
        if (!cdArc3Pt(im, p.x, p.y, q.x, q.y, r.x, r.y)) Refused("cdArc3Pt");
    }
    return 1;
}

// cgm_Draw takes the colour from the entity itself, so each curve is given the owner's colour for
// the call and its own back afterwards. Dropping the restore would recolour the model.
int cgm_curveList(cdImageStruct* im, const std::vector<EntData*>& list, RGB8 colour) {
    for (EntData* c : list) {
        const RGB8 kept = c->Color();
        c->Color(colour);
        cgm_Draw(im, c);
        c->Color(kept);
    }
    return int(list.size());
}

// Dispatches on the entity type and calls itself for the parts of compound entities. The result is
// 0, 1 or a count depending on the type, and the callers here ignore it.
int cgm_Draw(cdImageStruct* im, EntData* e) {
    // A long export keeps the wait cursor turning.
    PROMPT_ShowStatus(3, nullptr, 0, 0, 0);
    switch (e->m_flags.type) {
    case ENT_LINE: {
        cgm_color(im, e, 0);
        const unsigned char sub = e->m_flags.subtype;
        if ((sub != 1 && sub != ENT_SUB_LINE_SEGMENTS) || !e->m_pts) return 0;
        const long step = sub == 1 ? 1 : 2;
        for (long i = 0; i + 1 < e->NumDefPts; i += step)
            if (!PolyLine(im, {Vdc(e->m_pts[i]), Vdc(e->m_pts[i + 1])})) return 0;
        return 1;
    }
    case ENT_CIRCLE:
        if (auto* c = dynamic_cast<CircleClass*>(e)) return cgm_Circle(im, c);
        return 0;
    case ENT_ELLIPSE: {
        auto* el = dynamic_cast<EllipseClass*>(e);
        // Only a full ellipse seen face on becomes an ellipse element, given by its centre and the
        // end of each half axis. Partial or tilted ones become polylines.
        if (!el || !FaceOn(el->Normal()) || el->EndAngle() - el->StartAngle() != 360)
            return cgm_DisplayList(im, e);
        cgm_color(im, e, 1);
        const Pt3D c = el->Center();
        const cdPoint o = Vdc(c), a = Vdc(c + el->XAxis() * el->MajorRadius()),
                      b = Vdc(c + el->YAxis() * el->MinorRadius());
        if (!cdEllipse(im, o.x, o.y, a.x, a.y, b.x, b.y)) Refused("cdEllipse");
        return 1;
    }
    case ENT_AUXVIEW: {
        // The view's contents as plain entities on the sheet, deleted after use.
        auto* view = dynamic_cast<AuxViewClass*>(e);
        if (!view) return 0;
        kvoList pieces;
        const long n = ExplodeView(view, &pieces);
        for (long i = 0; i < pieces.Qty(); ++i) {
            // The list holds bare pointers; the unique_ptr takes over each piece and deletes it
            // once drawn.
            std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.Data(i)));
            if (piece) cgm_Draw(im, piece.get());
        }
        return int(n);
    }
    case ENT_POLY:
        if (auto* p = dynamic_cast<PolyClass*>(e)) cgm_Polygon(im, p);
        return 1;
    case ENT_TEXT:
        if (auto* t = dynamic_cast<TextClass*>(e)) cgm_Text(im, t);
        return 1;
    case ENT_HATCH: {
        // Hatch lines are consecutive pairs of display points. Unlike cgm_DisplayList this does
        // not calculate missing points, so a hatch without them writes nothing.
        if (!e->m_dpts || e->m_numDPts < 2) return 0;
        cgm_color(im, e, 0);
        for (long i = 0; i + 1 < e->m_numDPts; i += 2) {
            const Pt3D a(e->m_dpts[i].x, e->m_dpts[i].y, e->m_dpts[i].z);
            const Pt3D b(e->m_dpts[i + 1].x, e->m_dpts[i + 1].y, e->m_dpts[i + 1].z);
            if (!PolyLine(im, {Vdc(a), Vdc(b)})) return 0;
        }
        return int(e->m_numDPts / 2);
    }
    case ENT_SOLID:
    case ENT_ASURF: {
        std::vector<EntData*> curves;
        if (auto* solid = dynamic_cast<SolidClass*>(e)) {
            for (auto* l :
                 {&solid->data.EdgeCurves, &solid->data.SilCurves, &solid->data.IsoCurves})
                for (const SolidEdgeCurve& c : *l)
                    if (c.curve) curves.push_back(c.curve);
        } else if (auto* s = dynamic_cast<ASurfClass*>(e)) {
            for (const SolidEdgeCurve& c : s->m_edgeCurves)
                if (c.curve) curves.push_back(c.curve);
            for (auto* l : {&s->m_isoCurves, &s->m_silCurves})
                for (CurveClass* c : *l)
                    if (c) curves.push_back(c);
        }
        return cgm_curveList(im, curves, e->Color());
    }
    case ENT_GROUP: {
        kvoList members;
        GROUP_Expand(e, &members, 0, nullptr);
        // Members are drawn but not deleted, unlike the exploded pieces of views and dimensions.
        // Skipping the group itself prevents endless recursion when the expansion lists it.
        for (long i = 0; i < members.Qty(); ++i)
            if (auto* m = static_cast<EntData*>(members.Data(i)); m && m != e) cgm_Draw(im, m);
        return 1;
    }
    case ENT_DIMEN: {
        if (auto* d = dynamic_cast<DimenClass*>(e)) {
            kvoList pieces;
            d->Explode(pieces);
            for (long i = 0; i < pieces.Qty(); ++i) {
                std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.Data(i)));
                if (piece) cgm_Draw(im, piece.get());
            }
        }
        return 1;
    }
    default:
        return e->ClassType() == ENT_CLASS_CURVE ? cgm_DisplayList(im, e) : 1;
    }
}

// Decides which entries of the drawing list are exported by themselves; kind 3 demands the
// selected flag as well. A type newly handled in cgm_Draw must also be admitted here unless it is
// a curve.
bool Written(EntData* e, short kind) {
    if (!e || (kind == 3 && !e->m_flags.selected) || !e->CheckFlags() ||
        e->m_flags.ownerViewId != 0)
        return false;
    switch (e->m_flags.type) {
    case ENT_LINE:
    case ENT_POLY:
    case ENT_SOLID:
    case ENT_TEXT:
    case ENT_ASURF:
    case ENT_GROUP:
    case ENT_DIMEN:
    case ENT_HATCH:
    case ENT_AUXVIEW:
        return true;
    default:
        return e->ClassType() == ENT_CLASS_CURVE;
    }
}

} // namespace

// Tries the exact name first, then rebuilds one from the family, Bold and Italic found in it.
// "Courier New Bold" becomes "Courier Bold", index 10; "Arial Italic" becomes "Helvetica Italic",
// index 7. Null or unknown names give Helvetica, 5. The search is case-sensitive, and cgm_Text
// depends on the table order.
int cgm_FontIndex(const char* family) {
    static constexpr const char* kNames[12] = {
        "Times",     "Times Bold",     "Times Italic",     "Times Bold Italic",
        "Helvetica", "Helvetica Bold", "Helvetica Italic", "Helvetica Bold Italic",
        "Courier",   "Courier Bold",   "Courier Italic",   "Courier Bold Italic"};
    const std::string name = family ? family : "";
    for (int i = 0; i < 12; ++i)
        if (name == kNames[i]) return i + 1;
    std::string rebuilt = name.find("Times") != std::string::npos     ? "Times"
                          : name.find("Courier") != std::string::npos ? "Courier"
                                                                      : "Helvetica";
    if (name.find("Bold") != std::string::npos) rebuilt += " Bold";
    if (name.find("Italic") != std::string::npos) rebuilt += " Italic";
    for (int i = 0; i < 12; ++i)
        if (rebuilt == kNames[i]) return i + 1;
    return 5;
}

bool CGM_Build(short kind, std::string* bytes) {
    const std::time_t now = std::time(nullptr);
    char stamp[64] = {};
    ctime_r(&now, stamp);
    // ctime_r ends its text with a newline, which would break the header string in two.
    if (char* nl = std::strchr(stamp, '\n')) *nl = '\0';
    char build[16];
    std::snprintf(build, sizeof build, "%4.2lf", kModelingVersion / 10);
    cgm_header = std::string("'Source:") + kAppTitle + "''Build:" + build +
                 "''Platform:Linux''Date: " + stamp + "'";

    ViewClass* v = View();
    const double sx = v ? v->xScale : 1, sy = v ? v->yScale : 1;
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
    ENTLIST_Extents(2, &xmin, &ymin, &zmin, &xmax, &ymax, &zmax, 0);
    // An empty drawing can return reversed or huge extents; the negated comparison catches NaN
    // too. All such cases fall back to zero extents.
    if (!(xmax >= xmin && ymax >= ymin) || std::fabs(xmin) > 1e200) xmin = ymin = xmax = ymax = 0;
    // Adds a tenth of the size on every side. For x from 0 to 100 at scale 2, x0 is -20 and x1 is
    // 220: the picture is 240 wide and the offset 20 moves its left edge to 0.
    const double dx = 0.1 * (xmax - xmin), dy = 0.1 * (ymax - ymin);
    const double x0 = sx * (xmin - dx), x1 = sx * (xmax + dx);
    const double y0 = sy * (ymin - dy), y1 = sy * (ymax + dy);
    cgm_XOffset = float(-x0);
    cgm_YOffset = float(-y0);
    // VDC are 16-bit: a larger picture is scaled down as a whole.
    const double big = std::max(x1 - x0, y1 - y0);
    // One factor for both axes keeps the proportions: a side of 65534 gives about 0.5. It must be
    // known before the image is created, as the image size uses it.
    cgm_Fit = big > 32767 ? 32767 / big : 1;
    std::unique_ptr<cdImageStruct, void (*)(cdImageStruct*)> im(
        cdImageCreate(int((x1 - x0) * cgm_Fit), int((y1 - y0) * cgm_Fit)), cdImageDestroy);
    if (!im) return false;
    cdImageStruct* m = im.get();
    // White has to be allocated first, because cgm_Polygon counts on it being slot 0.
    cgm_white = cdImageColorAllocate(m, 255, 255, 255);
    cgm_black = cdImageColorAllocate(m, 0, 0, 0);
    cgm_red = cdImageColorAllocate(m, 255, 0, 0);
    cgm_green = cdImageColorAllocate(m, 0, 255, 0);
    cgm_blue = cdImageColorAllocate(m, 0, 0, 255);
    cgm_cyan = cdImageColorAllocate(m, 0, 255, 255);
    cgm_magenta = cdImageColorAllocate(m, 255, 0, 255);
    cgm_yellow = cdImageColorAllocate(m, 255, 255, 0);
    cgm_gray = cdImageColorAllocate(m, 128, 128, 128);
    if (v && thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); Written(e, kind)) cgm_Draw(m, e);
    m->outtext = bytes;
    return cdImageCgm(m, nullptr) == 1;
}

// The whole metafile is built in memory before the output file is touched, so a failed build
// leaves an existing file alone. Only a failed commit shows an alert.
short CGM_Write(FileNameSpec& file, short kind) {
    char full[kFileNameSpecText + 1] = {};
    if (!file.FullName(full, sizeof full)) return 0;
    std::string bytes;
    if (!CGM_Build(kind, &bytes)) return 0;
    FILE_ReplacingFile out(full);
    out.Write(bytes);
    if (!out.Commit()) {
        SYS_AlertDialog(1,
                        out.Told(std::string("Could not write the file \"") + full + "\"").c_str(),
                        "CGM Export");
        return 0;
    }
    return 1;
}

void CGM_InstallWriter() {
    FILE_SetFormatWriter(36, [](FileNameSpec& file, short kind) { return CGM_Write(file, kind); });
}
