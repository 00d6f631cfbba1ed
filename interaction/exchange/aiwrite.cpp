// The Illustrator writer: header and setup, layer blocks, entities, trailer.

#include "interaction/exchange/aiwrite.h"

#include "display/views/lights.h"
#include "display/views/trifacets.h"
#include "foundation/base/kvolist.h"
#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/curve.h"
#include "model/curves/curvebezier.h"
#include "model/curves/curveutil.h"
#include "model/curves/line.h"
#include "model/curves/spline.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/enttypes.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/filemgr/fileformats.h"
#include "model/modeler/gei_facets.h"
#include "model/modeler/gei_hidden.h"
#include "model/modeler/gei_solid_values.h"
#include "model/preferences/displayprefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfutil.h"
#include "model/views/dsp.h"
#include "model/views/material.h"
#include "model/views/view.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_textfont.h"
#include "platform/system/sys_windows.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr const char* kAppTitle = "Quillmark Mac Sorvel 2D/3D";
constexpr char CR = '\r';

// AI_Write sets both before anything is drawn, and ai_ModToView adds them to each mapped point.
// They move the lower left corner of the drawing's extents to 0,0, where the header's bounding box
// starts. With a combined scale of 2 and xmin 10 the x offset is -20, so model x 10 lands on 0.
float ai_XOffset = 0, ai_YOffset = 0;

// Can be null when neither view is set, so callers test the result before using it.
ViewClass* View() {
    return curDrawView ? curDrawView : curview;
}

// Points per view unit: 72 over the screen resolution.
double PointScale() {
    // A 96 dpi screen gives 0.75 and a 72 dpi screen gives 1; a resolution of zero or less falls
    // back to 1 rather than dividing by it.
    const double dpi = SYS_GetScreenDPI();
    return dpi > 0 ? 72.0 / float(dpi) : 1.0;
}

// Turns entities into path and text operators on the open file, which it holds by reference and so
// must not outlive. Draw picks the method by entity type, and compound entities come back into
// Draw for their parts. The int results are counts of items for the progress display, not success
// flags: 0 can mean an entity that was refused or a body with nothing to show.
class Writer {
public:
    explicit Writer(FILE_ReplacingFile& f) : out(f) {}
    FILE_ReplacingFile& out;

    void Line(const std::string& s) { out.Write(s + CR); }

    // Takes the point by value because the view transform works in place. Scaling comes before the
    // offset, since AI_Write computes the offsets in already scaled points. The depth is dropped.
    // With no view the point passes through unscaled and without offset.
    Pt3D ai_ModToView(Pt3D p) const {
        ViewClass* v = View();
        if (!v) return p;
        v->ModToView(1, &p, 0);
        const double s = PointScale();
        return Pt3D(p.x * s * v->xScale + ai_XOffset, p.y * s * v->yScale + ai_YOffset, 0);
    }
    void MoveTo(Pt3D const& p) {
        const Pt3D v = ai_ModToView(p);
        out.Printf(" %f %f m%c", v.x, v.y, CR);
    }
    // The model distance a twentieth of a point stands for.
    double CurveTolerance() const {
        // The origin is mapped too, so that subtracting it cancels the page offset and leaves pure
        // lengths.
        const Pt3D o = ai_ModToView(Pt3D(0, 0, 0));
        double stretch = 0;
        // The longest image of a unit axis is the largest number of points one model unit takes up
        // along an axis. If that is 10 points, the tolerance is 0.05 / 10 = 0.005 model units. An
        // axis seen end on has length 0 and does not count, and if all three vanish the fixed 1e-3
        // is used.
        for (const Pt3D& axis : {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)}) {
            const Pt3D p = ai_ModToView(axis);
            stretch = std::max(stretch, std::hypot(p.x - o.x, p.y - o.y));
        }
        return stretch > 0 ? 0.05 / stretch : 1e-3;
    }
    void LineTo(Pt3D const& p) {
        const Pt3D v = ai_ModToView(p);
        out.Printf(" %f %f L%c", v.x, v.y, CR);
    }
    // Writes the colour and then the pen width, so a path drawn afterwards does not inherit the
    // previous entity's pen. For a polygon's fill the colour is m_fillColor, while its outline
    // keeps the entity's own colour.
    void Colour(EntData* e, bool fill) {
        RGB8 c = e->Color();
        if (fill)
            if (auto* p = dynamic_cast<PolyClass*>(e)) c = p->m_fillColor;
        out.Write(ai_ColorLine(c, fill));
        out.Write(ai_WidthLine(e->m_flags.pen.GetWidth()));
    }

    int Draw(EntData* e);
    int Curve(CurveClass* c);
    int Polygon(PolyClass* p);
    int Text(TextClass* t);
    int Facets(EntData* e);
    int Curves(const std::vector<EntData*>& list, const RGB8* colour);
    int Solid(EntData* e);
    void Arrowheads(EntData* e);
};

// The arrowheads a dimension's piece shows: filled ones as outlined, filled polygons, open ones
// (kinds 5 and 6) as polylines, in the piece's layer and pen.
void Writer::Arrowheads(EntData* e) {
    // The piece's first two points give the arrow its place and direction, so a piece with fewer
    // has no heads.
    if (!e->m_pts || e->NumDefPts < 2) return;
    const pwLineFont& pen = e->m_flags.pen;
    for (int end = 0; end < 2; ++end) {
        if (!(end ? pen.QryShowArrowEnd() : pen.QryShowArrowStart())) continue;
        // A copy of the pen with just one end switched on makes DSP_GetArrowPts return that head
        // alone; the piece's own pen stays as it was.
        pwLineFont one = pen;
        one.ShowArrowStart(end ? 0 : 1);
        one.ShowArrowEnd(end ? 1 : 0);
        constexpr long kRoom = 64;
        Pt3D points[kRoom] = {e->m_pts[0], e->m_pts[1]};
        long count = 2;
        short closed = 1;
        DSP_GetArrowPts(count, points, kRoom, &one, closed);
        if (count <= 0) continue;
        // Keeps the count within the array before the points are handed on.
        count = std::min(count, kRoom);
        const short kind = end ? pen.GetArrowEnd() : pen.GetArrowStart();
        if (kind != 5 && kind != 6) {
            PolyClass head;
            head.m_flags.SetSubType(POLY_ARBITRARY);
            head.AssignPts(points, count);
            ENTU_CopyLayerFonts(e, &head);
            // Frame and fill pattern both set make Polygon finish the head with "b", filled and
            // outlined.
            head.m_frame = 1;
            head.m_fillPattern = 1;
            head.Regen();
            Draw(&head);
        } else {
            LineClass head(points, count);
            ENTU_CopyLayerFonts(e, &head);
            // The pen just copied from the piece still carries its arrow flags; cleared, the head
            // stays a plain polyline with no heads of its own.
            head.m_flags.pen.ShowArrowStart(0);
            head.m_flags.pen.ShowArrowEnd(0);
            Draw(&head);
        }
    }
}

int Writer::Curve(CurveClass* c) {
    Colour(c, false);
    ViewClass* v = View();
    // With an eye distance the curve goes out as straight segments through its display points. A
    // cubic seen in perspective is no longer the cubic of its projected control points, so the
    // Bezier routes below hold only for parallel views.
    if (v && v->eyeDistance > 0) {
        if (!c->m_dpts || c->m_numDPts <= 0) c->CalcDisplayPts(2, 0);
        for (long i = 0; c->m_dpts && i < c->m_numDPts; ++i) {
            const Pt3D p(c->m_dpts[i].x, c->m_dpts[i].y, c->m_dpts[i].z);
            i == 0 ? MoveTo(p) : LineTo(p);
        }
        Line("S");
        return 1;
    }
    // The curve's own cubic pieces, as the PDF writer draws them; the fitted Bezier spline only
    // for a curve that has none.
    std::vector<Pt3D> pieces;
    // The list is a start point followed by three points per cubic: two controls and the end,
    // which also starts the next piece. Seven points therefore give two "c" lines, at i = 1 and i
    // = 4. Four points are the least that make one cubic, and the loop bound ignores an incomplete
    // last triple.
    if (CURVE_BezierPieces(c, CurveTolerance(), pieces) && pieces.size() >= 4) {
        MoveTo(pieces[0]);
        for (size_t i = 1; i + 2 < pieces.size(); i += 3) {
            const Pt3D c1 = ai_ModToView(pieces[i]), c2 = ai_ModToView(pieces[i + 1]),
                       p = ai_ModToView(pieces[i + 2]);
            out.Printf(" %f %f %f %f %f %f c%c", c1.x, c1.y, c2.x, c2.y, p.x, p.y, CR);
        }
        Line("S");
        return 1;
    }
    // The fitted curve is a temporary owned here. If it is not a spline with points, the method
    // returns 0, having written just the colour and width.
    std::unique_ptr<CurveClass> fitted(CURVE_ProjectIntoBezier(c, 0));
    auto* spline = dynamic_cast<SplineClass*>(fitted.get());
    if (!spline || !spline->m_pts) return 0;
    // Half of the definition points are the ones the spline passes through, and they come first in
    // m_pts. Eight definition points mean four through points and so three cubics.
    const long through = spline->NumDefPts / 2;
    for (long i = 0; i + 1 < through; ++i) {
        if (i == 0) MoveTo(spline->m_pts[0]);
        // The magnitude stored for the segment's end point scales its left control point; where
        // the slope list is shorter than the points, 1 is used.
        const double m = size_t(i + 1) < spline->m_slopes.size()
                             ? spline->m_slopes[size_t(i + 1)].magnitude
                             : 1.0;
        // The first control point is the control slope of the segment's start. The second is
        // derived from the control slope of its end, taken to the left side of that point.
        const Pt3D c1 = ai_ModToView(spline->GetControlSlope(i));
        const Pt3D c2 = ai_ModToView(
            SPLINE_GetLeftBPoint(spline->m_pts[i + 1], spline->GetControlSlope(i + 1), m));
        const Pt3D p = ai_ModToView(spline->m_pts[i + 1]);
        out.Printf(" %f %f %f %f %f %f c%c", c1.x, c1.y, c2.x, c2.y, p.x, p.y, CR);
    }
    Line("S");
    return 1;
}

int Writer::Polygon(PolyClass* poly) {
    const unsigned char sub = poly->m_flags.subtype;
    // Subtypes 1 to 13 are drawn; others return 0 before anything is written.
    if (sub == 0 || sub > 13) return 0;
    // Stroke and fill colours are separate settings in the file, so both are written whatever
    // operator is chosen at the end.
    Colour(poly, false);
    Colour(poly, true);
    std::vector<Pt3D> pts;
    // Subtypes 1 to 5 have their corners as definition points. For 6 to 13 the outline is taken
    // from the display points, which are calculated here if they do not exist yet.
    if (sub <= 5) {
        for (long i = 0; poly->m_pts && i < poly->NumDefPts; ++i)
            pts.push_back(poly->m_pts[i]);
    } else {
        if (!poly->m_dpts || poly->m_numDPts <= 0) poly->CalcDisplayPts(2, 0);
        for (long i = 0; poly->m_dpts && i < poly->m_numDPts; ++i)
            pts.push_back(Pt3D(poly->m_dpts[i].x, poly->m_dpts[i].y, poly->m_dpts[i].z));
    }
    for (size_t i = 0; i < pts.size(); ++i)
        i == 0 ? MoveTo(pts[i]) : LineTo(pts[i]);
    const bool filled = poly->m_fillPattern != 0, outline = poly->m_frame != 0;
    // The operator decides what is painted: "n" for neither fill nor frame, "S" for frame alone,
    // "b" for both and "f" for fill alone. It also ends the path, so it has to follow the last
    // point.
    Line(!filled && !outline ? "n" : !filled ? "S" : outline ? "b" : "f");
    return 1;
}

int Writer::Text(TextClass* t) {
    // A text at an angle or without a point writes nothing but still returns 1, the figure
    // ai_Count gives for a text.
    if (t->GetAngle(nullptr) != 0 || !t->m_pts || t->NumDefPts < 1) return 1;
    Colour(t, false);
    char family[65] = {};
    TEXT_GetFamilyName(t->GetTextType(), family, sizeof family);
    const char* s = t->GetStrPtr() ? t->GetStrPtr() : t->m_text;
    const Pt3D at = ai_ModToView(t->m_pts[0]);
    Line("0 To");
    // The first four numbers are the identity matrix, so the text is upright and unscaled; the
    // last two place it at its first point. This has to come inside the "To" and "TO" pair and
    // before the string.
    out.Printf("1 0 0 1 %f %f 0 Tp%c", at.x, at.y, CR);
    Line("0 Tv");
    Line("TP");
    Line("0 Tr");
    // The underscore matches the names the header gives its re-encoded fonts, such as "_ArialMT".
    // The size is written as a whole number, from the absolute height, so a negative height has no
    // effect on it.
    out.Printf("/_%s %d Tf%c", ai_FontName(family).c_str(),
               int(TEXT_GetPixelHeight(std::fabs(t->GetHeight(nullptr, 1)))), CR);
    out.Printf("(%s) Tx%c", ai_Escape(s).c_str(), CR);
    Line("TO");
    return 1;
}

int Writer::Facets(EntData* e) {
    ViewClass* v = View();
    if (!v) return 0;
    RGB8 base = e->Color();
    // Exactly black or exactly white is replaced by mid grey as the base for shading; any other
    // colour, even 1,1,1, is kept.
    if (base == RGB8(0, 0, 0) || base == RGB8(255, 255, 255)) base = RGB8(128, 128, 128);
    // Solids and surfaces are meshed here first, because the facets fetched below come from that
    // mesh. A mesh entity goes straight on.
    if (e->m_flags.type == ENT_SOLID || e->m_flags.type == ENT_ASURF) {
        double values[5] = {};
        short precise = 0;
        SOLIDU_GetValues(e, values, &precise);
        values[0] = 4.0;
        GEI_EntityMesh(e, values, 0, precise, nullptr);
    }
    long nv = 0, nf = 0, nn = 0;
    SURFU_GetFacetPtr(e, nullptr, &nv, &nf, &nn, nullptr, nullptr, 2);
    TriFacet* list = nullptr;
    long count = 0;
    // Asks for room for eight sorted facets per source facet, but at least 64: 5 facets ask for 64
    // and 100 ask for 800.
    if (!RENDER_SortFacets(e, std::max(64L, 8 * nf), &list, &count) || !list) return 0;
    LIGHT_SetLights(0);
    RGBFloat colour;
    colour.Set(base);
    const Pt3D toViewer(-v->viewNorm.x, -v->viewNorm.y, -v->viewNorm.z);
    // The list order is kept in the file. Each triangle is painted filled, so a later one covers
    // an earlier one where they overlap, and changing the order would change what is seen.
    for (long i = 0; i < count; ++i) {
        const TriFacet& t = list[i];
        Pt3D p[3];
        const double xy[3][2] = {{t.x0, t.y0}, {t.x1, t.y1}, {t.x2, t.y2}};
        // The sorted corners are in view coordinates with one depth for the whole facet. They go
        // back to model space because MoveTo and LineTo project what they are given.
        for (int k = 0; k < 3; ++k)
            v->ViewToMod(xy[k][0], xy[k][1], t.depth, &p[k].x, &p[k].y, &p[k].z);
        RGBFloat lit;
        // Lighting is worked out once, at the first corner, so a facet has one flat colour.
        TEXTURE_CalcRGB(p[0], Pt3D(t.normal), toViewer, colour, &lit);
        RGB8 c;
        c.Set(lit);
        // Stroke and fill get the same colour, so the edges of the triangles do not show up as
        // lines.
        out.Write(ai_ColorLine(c, false));
        out.Write(ai_ColorLine(c, true));
        MoveTo(p[0]);
        LineTo(p[1]);
        LineTo(p[2]);
        LineTo(p[0]);
        Line("b");
    }
    return int(count);
}

// With a colour, each curve is recoloured for the time of its drawing and then restored, because
// the curves still belong to the body in the drawing. A null colour draws them in the colours they
// already have.
int Writer::Curves(const std::vector<EntData*>& list, const RGB8* colour) {
    for (EntData* c : list) {
        if (!colour) {
            Draw(c);
            continue;
        }
        const RGB8 kept = c->Color();
        c->Color(*colour);
        Draw(c);
        c->Color(kept);
    }
    return int(list.size());
}

// The pointers stay owned by the solid or surface, unlike those of HiddenCurves, so the caller
// must not delete them. Entries without a curve are skipped, and an entity of another kind gives
// an empty list.
std::vector<EntData*> DisplayCurves(EntData* e) {
    std::vector<EntData*> out;
    if (auto* solid = dynamic_cast<SolidClass*>(e)) {
        for (auto* l : {&solid->data.EdgeCurves, &solid->data.SilCurves, &solid->data.IsoCurves})
            for (const SolidEdgeCurve& c : *l)
                if (c.curve) out.push_back(c.curve);
    } else if (auto* s = dynamic_cast<ASurfClass*>(e)) {
        for (const SolidEdgeCurve& c : s->m_edgeCurves)
            if (c.curve) out.push_back(c.curve);
        for (auto* l : {&s->m_isoCurves, &s->m_silCurves})
            for (CurveClass* c : *l)
                if (c) out.push_back(c);
    }
    return out;
}

// The hidden-line curves of the entity for the current view, owned by the caller.
std::vector<std::unique_ptr<EntData>> HiddenCurves(EntData* e, short mode) {
    std::vector<std::unique_ptr<EntData>> out;
    ViewClass* v = View();
    if (!v) return out;
    kvoList entities, lines;
    entities.Add(e);
    // The entity is deselected for the hidden-line call and its state is then put back; without
    // that, exporting would change the user's selection.
    const bool selected = e->m_flags.selected != 0;
    e->m_flags.SetSelected(0);
    GEI_FHLHidden(v, mode, 0, 0, &entities, &lines, nullptr);
    e->m_flags.SetSelected(selected ? 1 : 0);
    // The list holds bare pointers; wrapping each one here makes the result responsible for
    // deleting it.
    for (long i = 0; i < lines.Qty(); ++i)
        if (auto* line = static_cast<EntData*>(lines.Data(i))) out.emplace_back(line);
    return out;
}

// Shaded modes 3 to 6 write facets, 4 and 6 add hidden-line curves made with mode 7, and modes 7
// and 8 write the curves alone with their own number. Mode 4 thus returns the facet count and mode
// 8 the curve count. In any other mode the body's stored edge, silhouette and iso curves are drawn
// in its colour.
int Writer::Solid(EntData* e) {
    const unsigned char mode = RenderOptions.renderMode;
    if (mode >= 3 && mode <= 8) {
        int n = 0;
        if (mode <= 6) n = Facets(e);
        // The curves come after the facets so that they paint on top of them.
        if (mode == 4 || mode == 6 || mode >= 7) {
            auto curves = HiddenCurves(e, mode >= 7 ? short(mode) : short(7));
            const RGB8 edge = PREFS_DisplayPrefs().EdgeColorOf(e->m_flags.type, e->Color(), mode);
            std::vector<EntData*> list;
            for (auto& c : curves) {
                // These curves are temporaries, so they can be recoloured for good. The plain list
                // only points into them, and they have to live until Curves has returned.
                c->Color(edge);
                list.push_back(c.get());
            }
            const int drawn = Curves(list, nullptr);
            if (mode >= 7) n = drawn;
        }
        return n;
    }
    const RGB8 colour = e->Color();
    return Curves(DisplayCurves(e), &colour);
}

// The result is compared with nothing but the progress total from ai_Count. A type added here must
// also be admitted by ai_FileThis, and needs a case in ai_Count if it stands for more than one
// item.
int Writer::Draw(EntData* e) {
    switch (e->m_flags.type) {
    case ENT_LINE: {
        Colour(e, false);
        const unsigned char sub = e->m_flags.subtype;
        // Subtype 1 is one connected polyline, subtype 2 a set of separate segments.
        if ((sub != 1 && sub != 2) || !e->m_pts) return 0;
        if (sub == 1) {
            for (long i = 0; i < e->NumDefPts; ++i)
                i == 0 ? MoveTo(e->m_pts[i]) : LineTo(e->m_pts[i]);
            Line("S");
        } else {
            // Points are taken in pairs, each pair stroked as its own path. Five points give two
            // segments and the last point is ignored.
            for (long i = 0; i + 1 < e->NumDefPts; i += 2) {
                MoveTo(e->m_pts[i]);
                LineTo(e->m_pts[i + 1]);
                Line("S");
            }
        }
        return 1;
    }
    case ENT_POLY:
        if (auto* p = dynamic_cast<PolyClass*>(e)) return Polygon(p);
        return 0;
    case ENT_TEXT:
        if (auto* t = dynamic_cast<TextClass*>(e)) return Text(t);
        return 0;
    case ENT_HATCH: {
        // A hatch is drawn from its display points, two per segment, and none are calculated here:
        // without at least one pair it writes nothing.
        if (!e->m_dpts || e->m_numDPts < 2) return 0;
        Colour(e, false);
        for (long i = 0; i + 1 < e->m_numDPts; i += 2) {
            MoveTo(Pt3D(e->m_dpts[i].x, e->m_dpts[i].y, e->m_dpts[i].z));
            LineTo(Pt3D(e->m_dpts[i + 1].x, e->m_dpts[i + 1].y, e->m_dpts[i + 1].z));
            Line("S");
        }
        return int(e->m_numDPts / 2);
    }
    case ENT_SOLID:
    case ENT_ASURF:
        return Solid(e);
    case ENT_MESH:
        return Facets(e);
    case ENT_GROUP: {
        kvoList members;
        GROUP_Expand(e, &members, 0, nullptr);
        // "*u" and "*U" bracket the members as one group. A nested group comes back through Draw
        // and writes its own pair inside.
        Line("*u");
        int n = 0;
        // The group itself is skipped if the expansion lists it, as drawing it again would recurse
        // without end.
        for (long i = 0; i < members.Qty(); ++i)
            if (auto* m = static_cast<EntData*>(members.Data(i)); m && m != e) {
                Draw(m);
                ++n;
            }
        Line("*U");
        return n;
    }
    case ENT_AUXVIEW: {
        auto* view = dynamic_cast<AuxViewClass*>(e);
        if (!view) return 0;
        kvoList pieces;
        ExplodeView(view, &pieces);
        for (long i = 0; i < pieces.Qty(); ++i) {
            // The exploded pieces are new entities that belong to this loop; each is deleted once
            // it is drawn.
            std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.Data(i)));
            if (piece) Draw(piece.get());
        }
        return int(pieces.Qty());
    }
    case ENT_DIMEN: {
        auto* d = dynamic_cast<DimenClass*>(e);
        if (!d) return 0;
        kvoList pieces;
        d->Explode(pieces);
        for (long i = 0; i < pieces.Qty(); ++i) {
            std::unique_ptr<EntData> piece(static_cast<EntData*>(pieces.Data(i)));
            if (!piece) continue;
            Draw(piece.get());
            // Drawing a piece writes its lines but no arrowheads, so a dimension adds them right
            // after the piece they sit on.
            Arrowheads(piece.get());
        }
        return int(pieces.Qty());
    }
    default:
        // Curve types have no case of their own: whatever is of the curve class goes to Curve, and
        // the rest writes nothing.
        if (auto* c = dynamic_cast<CurveClass*>(e); c && e->ClassType() == ENT_CLASS_CURVE)
            return Curve(c);
        return 0;
    }
}

// The items an entity adds to the progress: the curves a body is drawn with, a group's members,
// the pieces of a dimension or a drawing view, a hatch's segments, else 1.
long ai_Count(EntData* e) {
    // Counts stored curve entries, including any without a curve, which DisplayCurves leaves out.
    // The figure is an estimate for the progress display.
    if (auto* solid = dynamic_cast<SolidClass*>(e))
        return long(solid->data.EdgeCurves.size() + solid->data.SilCurves.size() +
                    solid->data.IsoCurves.size());
    if (auto* surface = dynamic_cast<ASurfClass*>(e))
        return long(surface->m_edgeCurves.size() + surface->m_isoCurves.size() +
                    surface->m_silCurves.size());
    switch (e->m_flags.type) {
    case ENT_GROUP: {
        kvoList members;
        GROUP_Expand(e, &members, 0, nullptr);
        return members.Qty();
    }
    case ENT_DIMEN:
    case ENT_AUXVIEW: {
        kvoList pieces;
        if (auto* d = dynamic_cast<DimenClass*>(e))
            d->Explode(pieces);
        else if (auto* view = dynamic_cast<AuxViewClass*>(e))
            ExplodeView(view, &pieces);
        // The pieces were made just to be counted, so they are deleted here. The list still holds
        // its entries afterwards, which is why Qty can be read on the next line.
        for (long i = 0; i < pieces.Qty(); ++i)
            delete static_cast<EntData*>(pieces.Data(i));
        return pieces.Qty();
    }
    case ENT_HATCH:
        return e->m_numDPts / 2;
    default:
        return 1;
    }
}

// Kind 3 restricts the export to selected entities. Entities that fail CheckFlags or belong to a
// view are left out. AI_Write applies this same test when it collects layers, sums the progress
// and draws, so the three passes agree on what is written.
bool ai_FileThis(EntData* e, short kind) {
    if (!e || (kind == 3 && !e->m_flags.selected) || !e->CheckFlags() ||
        e->m_flags.ownerViewId != 0)
        return false;
    switch (e->m_flags.type) {
    case ENT_LINE:
    case ENT_GROUP:
    case ENT_DIMEN:
    case ENT_POLY:
    case ENT_ASURF:
    case ENT_MESH:
    case ENT_SOLID:
    case ENT_TEXT:
    case ENT_HATCH:
    case ENT_AUXVIEW:
        return true;
    default:
        return e->ClassType() == ENT_CLASS_CURVE;
    }
}

void Header(FILE_ReplacingFile& out, const std::vector<unsigned short>& layers, int width,
            int height) {
    const auto line = [&](const std::string& s) { out.Write(s + CR); };
    line("%!PS-Adobe-3.0 EPSF-3.0");
    line(std::string("%%Creator: ") + kAppTitle);
    const std::time_t now = std::time(nullptr);
    char stamp[64] = {};
    // ctime_r ends its text with a newline, so the date is written directly instead of through the
    // helper, which would add a second line end.
    ctime_r(&now, stamp);
    out.Write(std::string("%%CreationDate: ") + stamp);
    // The box starts at 0 0 because the offsets have already moved the extents there.
    line("%%BoundingBox: 0 0 " + std::to_string(width) + " " + std::to_string(height));
    for (const char* s :
         {"%%DocumentProcessColors: Black",
          "%%DocumentNeededResources: procset Adobe_packedarray 2.0 0",
          "%%+ procset Adobe_cmykcolor 1.1 0", "%%+ procset Adobe_cshow 1.1 0",
          "%%+ procset Adobe_customcolor 1.0 0", "%%+ procset Adobe_typography_AI3 1.0 0",
          "%%+ procset Adobe_IllustratorA_AI3 1.0 0", "%AI3_ColorUsage: Color",
          "%AI3_TemplateBox: 288 384 288 384", "%AI3_TileBox: 0 0 576 768",
          "%AI3_DocumentPreview: None", "%%Template:", "%%PageOrigin:0 0"})
        line(s);
    line("%AI5_NumLayers: " + std::to_string(layers.size()));
    // One character per layer, so three layers give "777"; its length has to match the layer count
    // on the line above.
    line("%AI5_OpenViewLayers: " + std::string(layers.size(), '7'));
    for (const char* s :
         {"%%EndComments", "%%BeginProlog", "%%IncludeResource: procset Adobe_packedarray 2.0 0",
          "Adobe_packedarray /initialize get exec",
          "%%IncludeResource: procset Adobe_cmykcolor 1.1 0",
          "%%IncludeResource: procset Adobe_cshow 1.1 0",
          "%%IncludeResource: procset Adobe_customcolor 1.0 0",
          "%%IncludeResource: procset Adobe_typography_AI3 1.0 0",
          "%%IncludeResource: procset Adobe_IllustratorA_AI3 1.0 0", "%%EndProlog", "%%BeginSetup",
          "Adobe_cmykcolor /initialize get exec", "Adobe_cshow /initialize get exec",
          "Adobe_customcolor /initialize get exec", "Adobe_typography_AI3 /initialize get exec",
          "Adobe_IllustratorA_AI3 /initialize get exec"})
        line(s);
    // Declares each font under its PostScript name with a leading underscore, the form Text refers
    // to. The four names are also results of ai_FontName, so a change to one has to be made in
    // both places.
    for (const char* font : {"CourierNewPSMT", "ComicSansMS", "ArialMT", "TimesNewRomanPSMT"}) {
        const std::string f = font;
        line("%AI55J_Tsume: None");
        line("%AI3_BeginEncoding: _" + f + " " + f);
        line("[/_" + f + "/" + f + " 0 0 0 TZ");
        line("%AI3_EndEncoding TrueType");
    }
    // The importer starts reading the body after this line, so layers and entities must follow it.
    line("%%EndSetup");
}

} // namespace

// Each ink is the complement of its RGB channel, and black stays 0. Pure red, 255 0 0, becomes 0 1
// 1 0. Capital K sets the stroke colour and small k the fill. The text already ends in a carriage
// return, so it is written as it is and not through Line.
std::string ai_ColorLine(RGB8 c, bool fill) {
    char line[96];
    std::snprintf(line, sizeof line, " %f %f %f 0 %c%c", (255 - c.red) / 255.0,
                  (255 - c.green) / 255.0, (255 - c.blue) / 255.0, fill ? 'k' : 'K', CR);
    return line;
}

// The sign of the width selects the conversion: positive values are divided by 36, negative ones
// multiplied by -36. So 18 gives 0.5, and -0.5 gives 18. Zero stays zero.
std::string ai_WidthLine(double w) {
    const double v = w > 0 ? w / 36 : w < 0 ? w * -36 : 0;
    char line[64];
    std::snprintf(line, sizeof line, " %f w %c", v, CR);
    return line;
}

// Parentheses delimit a PostScript string and the backslash escapes within it, so each gets a
// backslash in front. The limit counts characters read, not written: with a limit of 2, two
// parentheses come out as four characters. Null text gives an empty string.
std::string ai_Escape(const char* text, size_t most) {
    std::string out;
    for (size_t i = 0; text && text[i] && i < most; ++i) {
        if (text[i] == '(' || text[i] == ')' || text[i] == '\\') out += '\\';
        out += text[i];
    }
    return out;
}

std::string ai_FontName(const char* family) {
    const std::string f = family ? family : "";
    if (f == "Plotter" || f == "MS Sans Serif" || f == "UNDEFINED") return "Helvetica";
    if (f == "Courier New") return "CourierNewPSMT";
    if (f == "Comic Sans MS") return "ComicSansMS";
    if (f == "Arial") return "ArialMT";
    if (f == "Times New Roman") return "TimesNewRomanPSMT";
    if (f == "Arial Black") return "Arial-Black";
    // A PostScript name ends at a space or delimiter: those are left out.
    std::string name;
    // "Gill Sans" becomes "GillSans". A name of which nothing is left, as with a null or empty
    // family, becomes Helvetica.
    for (char c : f)
        if (c > ' ' && !std::strchr("()<>[]{}/%", c)) name += c;
    return name.empty() ? "Helvetica" : name;
}

// Returns 1 when the file was committed, 0 when the path cannot be built or the commit fails. The
// order matters: extents give the offsets that drawing relies on, and the layer list must be
// complete before the header, which states its size.
short AI_Write(FileNameSpec& file, short kind) {
    char full[kFileNameSpecText + 1] = {};
    if (!file.FullName(full, sizeof full)) return 0;
    ViewClass* v = View();
    const double s = PointScale(), sx = v ? v->xScale : 1, sy = v ? v->yScale : 1;
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
    ENTLIST_Extents(2, &xmin, &ymin, &zmin, &xmax, &ymax, &zmax, 0);
    // Catches an empty drawing, whose extents are inverted or absurdly large. The comparison is
    // negated so that a NaN is caught too. The box then collapses to zero size instead of
    // overflowing the integer conversion below.
    if (!(xmax >= xmin && ymax >= ymin) || std::fabs(xmin) > 1e200) xmin = ymin = xmax = ymax = 0;
    ai_XOffset = float(-(sx * s * xmin));
    ai_YOffset = float(-(sy * s * ymin));
    // Rounded up so the box never cuts into the drawing: 10.2 points become 11.
    const int width = int(std::ceil(sx * s * (xmax - xmin)));
    const int height = int(std::ceil(sy * s * (ymax - ymin)));

    // The visible user layers that hold written entities, in layer order.
    std::vector<unsigned short> layers;
    if (layerlist && thelist)
        for (unsigned short id = layerlist->FindFirst(2, 1, 0); id != LAYER_NONE;
             id = layerlist->FindNext(id, 2, 1, 0)) {
            if (!layerlist->IsVisible(id)) continue;
            // One matching entity is enough to keep the layer, hence the break; without it the
            // layer would be listed once per entity.
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (EntData* e = el->Data(); e && e->LayerId() == id && ai_FileThis(e, kind)) {
                    layers.push_back(id);
                    break;
                }
        }

    FILE_ReplacingFile out(full);
    Header(out, layers, width, height);
    Writer w(out);
    long total = 0;
    for (unsigned short id : layers)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->LayerId() == id && ai_FileThis(e, kind))
                total += ai_Count(e);
    const std::string caption = SS_Text(kStr3993_WritingIllustratorFile);
    long done = 0;
    // The extra 1 keeps the display short of full when the counts match. It is shown only if there
    // are layers, and the same condition guards the clearing below.
    if (!layers.empty()) PROMPT_ShowStatus(1, caption.c_str(), total + 1, 1, 0);
    for (unsigned short id : layers) {
        w.Line("%AI5_BeginLayer");
        w.Line("1 1 1 1 0 0 0 79 128 255 Lb");
        char name[256] = {};
        layerlist->GetFullName(id, name, sizeof name, '/');
        w.Line("(" + ai_Escape(name) + ") Ln");
        // The whole entity list is walked again for each layer, which groups entities by layer
        // while keeping their list order, and with it which one paints over another.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->LayerId() == id && ai_FileThis(e, kind)) {
                done += w.Draw(e);
                PROMPT_ShowStatus(1, caption.c_str(), total + 1, 1, done);
            }
        w.Line("LB");
        w.Line("%AI5_EndLayer--");
    }
    // The importer takes "%%PageTrailer" as the end of the body, so nothing to be drawn may come
    // after it.
    for (const char* t :
         {"%%PageTrailer", "gsave annotatepage grestore showpage", "%%Trailer",
          "Adobe_IllustratorA_AI5 /terminate get exec", "Adobe_screens_AI5 /terminate get exec",
          "Adobe_level2_AI5 /terminate get exec", "Adobe_cshow /terminate get exec", "%%EOF"})
        w.Line(t);
    if (!layers.empty()) PROMPT_ClearStatus(1);
    // Single writes are not checked along the way; a failure is reported to the user here, once.
    if (!out.Commit()) {
        SYS_AlertDialog(1,
                        out.Told(std::string("Could not write the file \"") + full + "\"").c_str(),
                        "Illustrator Export");
        return 0;
    }
    return 1;
}

// Registers under 32, the same file type number the Illustrator reader uses.
void AI_InstallWriter() {
    FILE_SetFormatWriter(32, [](FileNameSpec& file, short kind) { return AI_Write(file, kind); });
}
