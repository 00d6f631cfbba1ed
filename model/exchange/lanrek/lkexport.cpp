// The legacy export: entities written as legacy object records.
#include "model/exchange/lanrek/lkexport.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/v3.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/curve.h"
#include "model/curves/curvefit.h"
#include "model/curves/curvesubtypes.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/exchange/lanrek/lkannot.h"
#include "model/exchange/lanrek/lkdocument.h"
#include "model/exchange/lanrek/lkdrawing.h"
#include "model/exchange/lanrek/lkfreeform.h"
#include "model/exchange/lanrek/lkio.h"
#include "model/exchange/lanrek/lktables.h"
#include "model/modeler/gei_edges_to_curves.h"
#include "model/modeler/gei_spline_faces.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// Turns the entities of the drawing into legacy records inside a document of one model, one sheet
// and one view. LANREK_WritePath walks the entity list twice: first the writers run into a Sink
// that only counts, then the same writers run into one that writes, so a writer must put out the
// same records both times. ObjWrite filters an entity and, for the 2D variant, projects it;
// ObjWrite3D then picks the writer for its kind. Selection, variant and group depth are shared
// through file-scope variables, so two exports must not overlap.
constexpr double kDegToRad = 0.017453292519943295;
constexpr short kFileTypeLegacy = 57;

// The selection that ObjWrite hands to lk_WriteThisEntity; 3 restricts the export to selected
// entities. LANREK_WritePath sets it anew for each file.
short gFileOption = 2;
// Nonzero for the 2D variant. ObjWrite and EdgesWrite branch on it, so it must not change between
// counting and writing.
short gDraft = 0;
// Depth of the group being written. It is a counter and not a flag because a group's members may
// themselves be written as groups.
int gPartOfGroup = 0;
// The 2D variant is writing curves it has already projected.
bool gDraftWriting = false;
std::set<const EntData*> gGroupMembers; // members of every group of the drawing
// The entities of every symbol definition: symbols are not exported, nor what they are made of.
std::set<const EntData*> gSymbolMembers;

Pt3D Sc(Pt3D const& v, double s) {
    return Pt3D(v.x * s, v.y * s, v.z * s);
}
void Put(double* out, Pt3D const& p) {
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
}
// A vector of length 0 is returned unchanged, which avoids a division by zero.
Pt3D Unit(Pt3D v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? Sc(v, 1.0 / l) : v;
}

// Where the writers put their records: counted (a dry run) or written.
class Sink {
public:
    explicit Sink(io_buf* io, bool write) : m_io(io), m_write(write) {}
    io_buf* io() const { return m_io; }
    bool writing() const { return m_write; }
    long count() const { return m_count; }
    // Counts in both modes, so a dry run and a real run of one writer agree. A group or volume
    // counts as one record here, because its members go through a Sink of their own.
    void Record(gobject& record) {
        ++m_count;
        if (m_write) objWrite(record, m_io);
    }

private:
    // Borrowed from the caller. A dry run needs it too, since lk_SetEntityAttributes looks up
    // layers in it.
    io_buf* m_io;
    bool m_write;
    long m_count = 0;
};

void ObjWrite(EntData* e, Sink& out, bool force);
// The 3D variant's writers by kind.
void ObjWrite3D(EntData* e, Sink& out);

// The members of a group: the entities linked to it as parents by group links.
std::vector<EntData*> GroupMembers(GroupClass* group) {
    return GROUP_Members(group, true);
}

// A group record holding the records that writeMembers puts out; the member count comes from
// the same writers run dry.
void GroupRecord(lkClump& clump, Sink& out, const std::function<void(Sink&)>& writeMembers) {
    // The member count belongs to the record itself and must be known before the first member is
    // written, hence the run into a counting Sink.
    Sink dry(out.io(), false);
    ++gPartOfGroup;
    writeMembers(dry);
    --gPartOfGroup;
    clump.memberCount = static_cast<int32_t>(dry.count());
    // The lambda holds writeMembers by reference. That works because out.Record runs before this
    // function returns; the clump must not be written again later. With a dry Sink the lambda is
    // never called.
    clump.writeMembers = [&writeMembers](io_buf* io) {
        Sink members(io, true);
        ++gPartOfGroup;
        writeMembers(members);
        --gPartOfGroup;
    };
    out.Record(clump);
}

void LineRecord(EntData* e, Pt3D const& a, Pt3D const& b, Sink& out) {
    lkLine r;
    lk_SetEntityAttributes(e, &r, out.io());
    Put(r.start, a);
    Put(r.end, b);
    const pwLineFont& pen = e->m_flags.pen;
    // A record has room for one arrow kind and size. With arrows at both ends the start's are
    // taken and the end merely adds its flag; with an arrow at the end alone, kind and size come
    // from the end.
    if (pen.QryShowArrowStart()) {
        r.arrowSize = lkArrowSize(pen.GetArrowStart(), pen.GetArrowLength());
        r.arrows = static_cast<uint16_t>(lkArrowKind(pen.GetArrowStart()) | LK_ARROW_START);
    }
    if (pen.QryShowArrowEnd()) {
        if (!pen.QryShowArrowStart()) {
            r.arrowSize = lkArrowSize(pen.GetArrowEnd(), pen.GetArrowLength());
            r.arrows = static_cast<uint16_t>(lkArrowKind(pen.GetArrowEnd()));
        }
        r.arrows |= LK_ARROW_END;
    }
    out.Record(r);
}

void LineWrite(EntData* e, Sink& out) {
    // An entity whose points cannot be had counts as having none, and then ends up as a group
    // without segments unless its subtype is ENT_SUB_LINE_7.
    const long n = e->AccessPts(0) ? e->NumDefPts : 0;
    if (n == 2 && !e->m_flags.IsSubType(ENT_SUB_LINE_7)) {
        LineRecord(e, e->GetPts(0), e->GetPts(1), out);
        return;
    }
    // A polyline or a set of segments: one group of its segments.
    const long step = e->m_flags.IsSubType(ENT_SUB_LINE_SEGMENTS) ? 2 : 1;
    // Four points of a polyline give last = 3 and step 1, so the segments 0-1, 1-2 and 2-3. As
    // separate segments they give step 2, so 0-1 and 2-3. ENT_SUB_LINE_7 gives just the segment
    // 0-1.
    const long last = e->m_flags.IsSubType(ENT_SUB_LINE_7) ? 1 : n - 1;
    lkClump clump;
    lk_SetEntityAttributes(e, &clump, out.io());
    GroupRecord(clump, out, [e, step, last](Sink& members) {
        for (long i = 0; i < last; i += step)
            LineRecord(e, e->GetPts(i), e->GetPts(i + 1), members);
    });
}

// A point has no record class of its own here: it becomes a line record whose two ends coincide.
void PointWrite(EntData* e, Sink& out) {
    lkLine r;
    lk_SetEntityAttributes(e, &r, out.io());
    const Pt3D p = e->AccessPts(0) ? e->GetPts(0) : Pt3D();
    Put(r.start, p);
    Put(r.end, p);
    out.Record(r);
}

void ArcWrite(CircleClass* c, Sink& out) {
    const unsigned char subtype = c->m_flags.IsSubType(255);
    uint16_t classId = 0;
    bool closed = false;
    // The record class follows from how the arc was constructed, not from its shape. A full circle
    // shares its class with arcs and is told apart by the closed flag.
    switch (subtype) {
    case kCircle3Points:
    case kArcTangent:
    case kArc3Points:
        classId = LKC_ARC3PT;
        closed = subtype == kCircle3Points;
        break;
    case kCircleCentreRadius:
    case kCircleCentrePoint:
    case kArcCentreSweep:
    case kArcCentreEnds:
    case kCircleDiameter:
    case kArcCentreAngles:
        classId = LKC_ARCCTR;
        closed = subtype == kCircleCentreRadius || subtype == kCircleCentrePoint ||
                 subtype == kCircleDiameter;
        break;
    case kArcStartTangent:
        classId = LKC_ARCTAN;
        break;
    // Other subtypes leave no record, in the dry run as well as in the real one, so the counts
    // still agree.
    default:
        return;
    }
    lkArc r(classId);
    lk_SetEntityAttributes(c, &r, out.io());
    const Pt3D centre = c->Center(), start = c->StartPt(), end = c->EndPt(), n = c->Normal();
    Put(r.center, centre);
    Put(r.start, start);
    Put(r.end, end);
    r.radius = c->Radius();
    // Added after lk_SetEntityAttributes, which resets the flags to 0 and would wipe out an
    // earlier setting.
    if (closed) r.flags |= LK_FLAG_CLOSED;
    if (classId == LKC_ARCCTR) {
        // The cross product of normal and start radius, a direction from the centre and not a
        // point. With the centre at (1, 0, 0), the start at (3, 0, 0) and the normal (0, 0, 1) it
        // is (0, 2, 0).
        Put(r.quarter, n ^ (start - centre));
        Put(r.further, n);
    } else {
        double normal[3];
        Put(normal, n);
        arcCalcQuart(&r, normal);
        // Here this field takes the second definition point, unlike above where it takes the
        // normal; the start stands in when there are fewer than two points.
        Put(r.further, c->NumDefPts >= 2 ? c->GetPts(1) : start);
    }
    out.Record(r);
}

// Spline records of the curve's B-spline data: record B with record A as its continuation.
void SplineWrite(EntData* e, Sink& out) {
    short degree = 0, rational = 0;
    kvoList *points = nullptr, *weights = nullptr, *knots = nullptr;
    if (!GEI_GetBSplineInfo(e, &degree, &rational, &points, &weights, &knots)) {
        // A curve without B-spline data of its own gives that of its fitted curve.
        auto* c = dynamic_cast<CurveClass*>(e);
        CurveClass* fitted = nullptr;
        // Returning without a record is a valid outcome. EllipseWrite, TrimLoopWrite and
        // VolumeWrite find out by looking at the Sink's count.
        if (!c || !CRVFit_ConvertCurve(c, &fitted, 0) || !fitted) return;
        const short read =
            GEI_GetBSplineInfo(fitted, &degree, &rational, &points, &weights, &knots);
        // The fitted curve goes before the lists are used, so the lists must not depend on it.
        delete fitted;
        if (!read) return;
    }
    lkNurbsCurve curve;
    curve.degree = degree;
    curve.rational = rational != 0;
    // Points are flattened to three numbers each, so point i starts at index 3 * i.
    for (long i = 0; points && i < points->Qty(); ++i) {
        const Pt3D p = *static_cast<const Pt3D*>(points->Data(i));
        curve.points.insert(curve.points.end(), {p.x, p.y, p.z});
    }
    // For a curve that is not rational the weights stay empty, even when a list of them was handed
    // back.
    for (long i = 0; curve.rational && weights && i < weights->Qty(); ++i)
        curve.weights.push_back(*static_cast<const double*>(weights->Data(i)));
    for (long i = 0; knots && i < knots->Qty(); ++i)
        curve.knots.push_back(*static_cast<const double*>(knots->Data(i)));
    // A list that was not supplied is still null here, which delete accepts.
    delete points;
    delete weights;
    delete knots;
    std::unique_ptr<lkSpline> b = lkSplineRecords(curve);
    if (!b) return;
    lk_SetEntityAttributes(e, b.get(), out.io());
    // The continuation is a record with a header of its own and needs the attributes too. A null
    // continuation is harmless, as lk_SetEntityAttributes returns at once.
    lk_SetEntityAttributes(e, b->next.get(), out.io());
    out.Record(*b);
}

void EllipseWrite(EllipseClass* el, Sink& out) {
    const Pt3D n = Unit(el->XAxis() ^ el->YAxis());
    // Only exactly 0 to 360 degrees counts as a whole ellipse; anything else is an arc.
    const bool arc = el->StartAngle() != 0 || el->EndAngle() != 360;
    if (arc && !(n.x == 0 && n.y == 0 && n.z == 1)) {
        // An arc out of the XY plane is written as the spline of its fitted curve.
        CurveClass* fitted = nullptr;
        if (CRVFit_ConvertCurve(el, &fitted, 0) && fitted) {
            ENTU_CopyLayerFonts(el, fitted);
            // Comparing the counts shows whether SplineWrite produced a record. If it did not, or
            // no curve could be fitted, the arc falls through to the ellipse record below.
            const long before = out.count();
            SplineWrite(fitted, out);
            delete fitted;
            if (out.count() != before) return;
        }
    }
    lkEllipse r;
    lk_SetEntityAttributes(el, &r, out.io());
    // The axes are scaled by their radii, so the matrix takes the unit circle to the ellipse: cos
    // times a plus sin times b plus the centre.
    const Pt3D a = Sc(el->XAxis(), el->MajorRadius()), b = Sc(el->YAxis(), el->MinorRadius());
    const Pt3D c = el->Center();
    const double columns[3][3] = {{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}};
    // The three vectors become the columns of a matrix stored by rows. A centre of (5, 6, 7) lands
    // at indices 2, 5 and 8.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.matrix[row * 3 + col] = columns[col][row];
    r.startAngle = el->StartAngle() * kDegToRad;
    r.endAngle = el->EndAngle() * kDegToRad;
    r.values[0] = 1;
    r.values[1] = 0;
    out.Record(r);
}

void FillTextRecord(lkText& r, TextClass* t) {
    const double h = t->m_height;
    const Pt3D n = Unit(t->m_normal);
    Pt3D u, v;
    // Text has a normal and an angle but no axes, so a base pair is derived from the normal and
    // then turned by the angle within the text's plane.
    GEOMU_AxisFromNormal(n, &u, &v);
    const double a = t->m_angle * kDegToRad;
    const Pt3D x = Sc(u, std::cos(a)) + Sc(v, std::sin(a));
    const Pt3D y = n ^ x;
    const Pt3D base = t->AccessPts(0) ? t->GetPts(0) : Pt3D();
    // The record's origin lies one text height from the base point along the text's up direction.
    // With x = (1, 0, 0), normal (0, 0, 1), height 2 and base (0, 0, 0) it is (0, 2, 0). The base
    // point itself is kept in r.vector.
    const Pt3D origin = base + Sc(y, h);
    const Pt3D columns[4] = {x, y, n, origin};
    // Stored by rows with the vectors as columns: x takes indices 0, 4 and 8, and the origin takes
    // 3, 7 and 11.
    for (int col = 0; col < 4; ++col) {
        r.transform[col] = columns[col].x;
        r.transform[4 + col] = columns[col].y;
        r.transform[8 + col] = columns[col].z;
    }
    r.transform[15] = 1.0;
    auto style = styleMakeText();
    for (long double& value : style->textValues)
        value = h;
    r.style = style;
    lkParagraph paragraph;
    paragraph.style = styleMakePara();
    // strnlen stops at the size of the array, so text that fills it without a terminator is not
    // read past its end.
    paragraph.text.assign(t->m_text, strnlen(t->m_text, sizeof t->m_text));
    lkRun run;
    run.style = styleMakeChar();
    run.style->height = static_cast<float>(h);
    run.style->fontId = t->GetTextType();
    // The reader finds the font by its family name.
    char family[256] = {};
    TEXT_GetFamilyName(t->GetTextType(), family, sizeof family);
    run.style->font = family;
    run.style->styleBits = t->m_style;
    paragraph.runs.push_back(run);
    r.paragraphs.push_back(std::move(paragraph));
    // The older family's plotter font sets wider than its box.
    r.frameWidth = t->GetTextWidth() * (std::strcmp(family, "Plotter") == 0 ? 1.2 : 1.0);
    r.second = h;
    // Marks the text as standing on its own; DimCommon takes this bit away again for the text
    // inside a dimension.
    r.textFlags = 0x100;
    Put(r.vector, base);
}

void TextWrite(TextClass* t, Sink& out) {
    lkText r;
    FillTextRecord(r, t);
    lk_SetEntityAttributes(t, &r, out.io());
    out.Record(r);
}

// The dimension subtypes that are written as the pieces they break into.
bool WrittenAsPieces(unsigned char subtype) {
    return subtype == 80 || (subtype >= 82 && subtype <= 91) || (subtype >= 96 && subtype <= 103) ||
           subtype == 106;
}

// The common part and tail of a dimension record from the dimension's settings.
void DimCommon(DimenClass* d, lkDimen& r) {
    const DimenStruct& s = d->Data();
    r.tolUpper = static_cast<float>(s.tolUpper);
    r.tolLower = static_cast<float>(s.tolLower);
    r.decimals = static_cast<int8_t>(s.dimNumDecimals);
    r.tail.tolDecimals = static_cast<int8_t>(s.tolNumDecimals);
    // The record numbers arrow kinds one lower than the dimension does: type 1 is stored as 0.
    r.arrowKind = static_cast<int8_t>(d->ArrowType() - 1);
    r.tail.arrowHeight = static_cast<float>(d->ArrowHeight(1));
    r.tail.arrowWidth = static_cast<float>(d->ArrowWidth(1));
    // One bit for each setting. Leading zeros on the dimension and trailing zeros on the tolerance
    // give 1 | 8 = 9.
    r.tail.zeros = static_cast<int8_t>((s.dimLeadingZeros ? 1 : 0) | (s.dimTrailingZeros ? 2 : 0) |
                                       (s.tolLeadingZeros ? 4 : 0) | (s.tolTrailingZeros ? 8 : 0));
    // The text object is optional; without one the record keeps a null textObject and still gets
    // the plain string below.
    if (TextClass* text = d->GetTextPtr(0)) {
        r.textObject = std::make_unique<lkText>();
        FillTextRecord(*r.textObject, text);
        r.textObject->textFlags &= static_cast<uint16_t>(~0x100);
    }
    // The record holds 254 characters of the text.
    r.text.Set(d->GetText().substr(0, 254).c_str());
    // Placements 3 and 4 become 1 and 2; any other becomes 0.
    r.tail.placement = static_cast<int8_t>(s.textPlacement == 3 ? 1 : s.textPlacement == 4 ? 2 : 0);
    // The two numberings have no common offset, so the kinds are mapped one by one: 2 becomes 1,
    // 13 becomes 2, 5 becomes 3. A type not listed becomes 0.
    switch (s.toleranceType) {
    case 2:
        r.tolKind = 1;
        break;
    case 13:
        r.tolKind = 2;
        break;
    case 5:
        r.tolKind = 3;
        break;
    case 6:
        r.tolKind = 4;
        break;
    case 7:
        r.tolKind = 5;
        break;
    case 8:
        r.tolKind = 6;
        break;
    case 3:
        r.tolKind = 7;
        break;
    case 4:
        r.tolKind = 8;
        break;
    default:
        r.tolKind = 0;
        break;
    }
}

void DimWrite(DimenClass* d, Sink& out) {
    // The subtype picks the form: 92 to 95 give a radial record, 77 to 79 a linear one, and those
    // accepted by WrittenAsPieces are broken up. Any other, such as 81, leaves no record.
    const unsigned char subtype = d->m_flags.IsSubType(255);
    // A definition point the dimension lacks is replaced by a default Pt3D, so all three points of
    // a record get a value.
    auto point = [d](long i, double* out3) { Put(out3, d->NumDefPts > i ? d->GetPts(i) : Pt3D()); };
    if (subtype >= 92 && subtype <= 95) {
        lkRDimen r;
        // Two independent bits: 92 gives 0, 93 gives 1, 94 gives 2 and 95 gives both, 3.
        r.radialFlags = static_cast<int8_t>((subtype == 93 || subtype == 95 ? 1 : 0) |
                                            (subtype == 94 || subtype == 95 ? 2 : 0));
        for (int i = 0; i < 3; ++i)
            point(i, r.points[i]);
        DimCommon(d, r);
        lk_SetEntityAttributes(d, &r, out.io());
        out.Record(r);
    } else if (subtype >= 77 && subtype <= 79) {
        lkLDimen r;
        for (int i = 0; i < 3; ++i)
            point(i, r.points[i]);
        // The order differs from the subtypes: 78 becomes 0, 77 becomes 1 and 79 becomes 2.
        r.linearKind = static_cast<int16_t>(subtype == 78 ? 0 : subtype == 77 ? 1 : 2);
        Put(r.axis[0], d->dimData.xAxis);
        Put(r.axis[1], d->dimData.yAxis);
        DimCommon(d, r);
        lk_SetEntityAttributes(d, &r, out.io());
        out.Record(r);
    } else if (WrittenAsPieces(subtype)) {
        // The pieces are made for the file only: they never enter the drawing.
        kvoList pieces;
        d->Explode(pieces);
        for (long i = 0; i < pieces.Qty(); ++i) {
            auto* piece = static_cast<EntData*>(pieces.Data(i));
            // Forced, because the filter is meant for entities of the drawing. A dimension that
            // breaks into five pieces with a record each adds five to the count, as no group is
            // put around them.
            ObjWrite(piece, out, true);
            delete piece;
        }
    }
}

// A hatch goes as a group of the pieces it breaks into, each on the hatch's layer and pen.
void HatchWrite(HatchClass* h, Sink& out) {
    kvoList pieces;
    // A hatch that cannot be broken up leaves no record, not even an empty group.
    if (!h->Explode(pieces)) return;
    // Owns the pieces until this function returns, since GroupRecord goes over the same pieces
    // twice, once to count and once to write.
    std::vector<std::unique_ptr<EntData>> owned;
    for (long i = 0; i < pieces.Qty(); ++i) {
        owned.emplace_back(static_cast<EntData*>(pieces.Data(i)));
        ENTU_CopyLayerFonts(h, owned.back().get());
    }
    lkClump clump;
    lk_SetEntityAttributes(h, &clump, out.io());
    GroupRecord(clump, out, [&owned](Sink& sink) {
        for (const auto& piece : owned)
            ObjWrite(piece.get(), sink, true);
    });
}

void GroupWrite(GroupClass* g, Sink& out) {
    lkClump clump;
    lk_SetEntityAttributes(g, &clump, out.io());
    // Fetched once and used by both runs of GroupRecord, so the count and the written members come
    // from the same list.
    const std::vector<EntData*> members = GroupMembers(g);
    // Members are forced through, so the filter that keeps group members out of the top level does
    // not apply to them here.
    GroupRecord(clump, out, [&members](Sink& sink) {
        for (EntData* m : members)
            ObjWrite(m, sink, true);
    });
}

// The curves of one trim loop as its record count and spline records.
void TrimLoopWrite(kvoList* loop, Sink& out) {
    Sink dry(out.io(), false);
    // A curve that gives no record must not be counted, so the loop's size is found by a dry run
    // and not taken from Qty().
    for (long i = 0; i < loop->Qty(); ++i)
        SplineWrite(static_cast<EntData*>(loop->Data(i)), dry);
    int32_t records = int32_t(dry.count());
    ioFormat(out.io(), "i", &records);
    for (long i = 0; i < loop->Qty(); ++i)
        SplineWrite(static_cast<EntData*>(loop->Data(i)), out);
}

// The trim regions of a face: the unit square around the outer (last) loop (ignored by the
// import), every loop, and with holes the inner loops alone (ignored).
void TrimWrite(EntData* owner, kvoList& boundary, kvoList& trims, io_buf* io) {
    Sink out(io, true);
    // The caller installs this writer only when trims is not empty, so n is at least 1 and the
    // last loop exists.
    const long n = trims.Qty();
    auto* last = static_cast<kvoList*>(trims.Data(n - 1));
    int32_t regions = boundary.Qty() == 1 ? 2 : 3;
    ioFormat(io, "i", &regions);
    // Bit 0 marks the region as ignored. Its two loops are the square and the outer loop.
    int16_t flags = 1;
    int32_t loops = 2;
    ioFormat(io, "si", &flags, &loops);
    const Pt3D square[4] = {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 0)};
    int32_t sides = 4;
    ioFormat(io, "i", &sides);
    // The sides run (1,0) to (1,1), (0,1), (0,0) and back to (1,0); the modulo closes the square.
    for (int i = 0; i < 4; ++i)
        LineRecord(owner, square[i], square[(i + 1) % 4], out);
    TrimLoopWrite(last, out);
    // The one region without the ignore bit, holding all n loops. With an outer loop and two holes
    // it has 3 loops, and the third region below has 2.
    flags = 0;
    loops = int32_t(n);
    ioFormat(io, "si", &flags, &loops);
    for (long i = 0; i < n; ++i)
        TrimLoopWrite(static_cast<kvoList*>(trims.Data(i)), out);
    if (regions == 3) {
        flags = 1;
        loops = int32_t(n - 1);
        ioFormat(io, "si", &flags, &loops);
        for (long i = 0; i + 1 < n; ++i)
            TrimLoopWrite(static_cast<kvoList*>(trims.Data(i)), out);
    }
}

// One face as a NURBS surface record with the owner's attributes, iso-line counts and trim
// loops; a face whose NURBS data cannot be had is written without geometry.
void NurbSurfWrite(EntData* owner, FACE* face, short isoU, short isoV, Sink& out) {
    lkNurbSurf r;
    lk_SetEntityAttributes(owner, &r, out.io());
    NurbSurfClass net;
    kvoList boundary, trims;
    // On failure the record still goes out below. VolumeWrite has already counted one member for
    // this face, so leaving it out would break that count.
    if (GEI_GetNurbPCurves(face, &net, &boundary, &trims)) {
        const bool rational = net.rationalU || net.rationalV;
        const bool trimmed = boundary.Qty() > 0 && trims.Qty() > 0;
        // The record takes orders, degree plus one. Its iso-line counts are two higher than the
        // owner's, so 4 becomes 6, while 0 becomes 3. In the last argument bit 0 means rational
        // and bit 1 trimmed.
        nurbSurfAlloc(&r, net.degreeU + 1, net.degreeV + 1, net.nU, net.nV,
                      isoU == 0 ? 3 : isoU + 2, isoV == 0 ? 3 : isoV + 2,
                      (rational ? 1 : 0) | (trimmed ? 2 : 0));
        // The record holds weighted coordinates, as the NURBS data do.
        const std::size_t n = std::size_t(net.nU) * std::size_t(net.nV);
        // A surface that is not rational gets the weight 1.0 at every point, so the weights are
        // filled in either case.
        for (std::size_t i = 0; i < n; ++i) {
            r.points[3 * i] = net.points[i].x;
            r.points[3 * i + 1] = net.points[i].y;
            r.points[3 * i + 2] = net.points[i].z;
            r.weights[i] = rational ? net.weights[i] : 1.0;
        }
        // The shorter of the two lengths limits the copy, so a knot list of another size than the
        // record's neither overruns the source nor the target.
        std::copy_n(net.knotsU, std::min<std::size_t>(std::size_t(net.knotCountU), r.knotsU.size()),
                    r.knotsU.begin());
        std::copy_n(net.knotsV, std::min<std::size_t>(std::size_t(net.knotCountV), r.knotsV.size()),
                    r.knotsV.begin());
        // Refers to the local loop lists, which is why they are freed only after out.Record has
        // run.
        if (trimmed) r.writeTrims = [&](io_buf* io) { TrimWrite(owner, boundary, trims, io); };
    }
    out.Record(r);
    GEI_FreeLoops(&boundary);
    GEI_FreeLoops(&trims);
}

// A solid or modeler surface as a volume: its edge curves, then its faces as NURBS surfaces.
void VolumeWrite(EntData* e, short isoU, short isoV, const std::vector<SolidEdgeCurve>& edges,
                 Sink& out) {
    lkVolume v;
    lk_SetEntityAttributes(e, &v, out.io());
    // The volume stores at least 4 in each direction: 2 becomes 4 and 7 stays 7. The faces are
    // given the unraised numbers.
    v.values[0] = std::max<int32_t>(isoU, 4);
    v.values[1] = std::max<int32_t>(isoV, 4);
    kvoList faces;
    GEI_GetSplineFaces(e, &faces);
    // Only the curves that make a record are members; each member is its kind and its record.
    std::vector<EntData*> curves;
    for (const SolidEdgeCurve& c : edges) {
        if (!c.curve) continue;
        // A member is one kind byte followed by one record, so a curve that puts out none or
        // several would upset the reading of the members after it.
        Sink dry(out.io(), false);
        ObjWrite(c.curve, dry, true);
        if (dry.count() == 1) curves.push_back(c.curve);
    }
    // Must equal what writeMembers puts out: one record for each curve kept above and one for each
    // face, including faces without geometry.
    v.memberCount = static_cast<int32_t>(curves.size() + std::size_t(faces.Qty()));
    v.writeMembers = [&](io_buf* io) {
        Sink members(io, true);
        for (EntData* c : curves) {
            int8_t kind = 1;
            ioFormat(io, "b", &kind);
            ObjWrite(c, members, true);
        }
        for (long i = 0; i < faces.Qty(); ++i) {
            int8_t kind = 0;
            ioFormat(io, "b", &kind);
            NurbSurfWrite(e, static_cast<FACE*>(faces.Data(i)), isoU, isoV, members);
        }
    };
    out.Record(v);
    // The member writer still uses the faces during out.Record, so they are freed after it.
    GEI_FreeSplineFaces(&faces);
}

// The 2D variant: the frame of the current view (its axes in model space) and its viewing
// direction; false without a current view.
bool ViewFrame(Pt3D axes[3], Pt3D* direction) {
    if (!curview) return false;
    double o[3], p[3];
    curview->ViewToMod(0, 0, 0, &o[0], &o[1], &o[2]);
    // An axis is the image of a unit step less the image of the origin, which removes the view's
    // offset; Unit then removes its scale.
    for (int i = 0; i < 3; ++i) {
        curview->ViewToMod(i == 0, i == 1, i == 2, &p[0], &p[1], &p[2]);
        axes[i] = Unit(Pt3D(p[0] - o[0], p[1] - o[1], p[2] - o[2]));
    }
    *direction = Sc(axes[2], -1.0);
    return true;
}

// The source's curves projected onto the plane through the origin across the viewing
// direction and turned with the view into the XY plane. A curve that does not project is
// written as a point at the origin, before the projected curves.
void DraftCurveList(const std::vector<EntData*>& curves, EntData* source, Sink& out) {
    Pt3D axes[3], direction;
    // Without a current view there is nothing to project onto, and the source leaves no record.
    if (!ViewFrame(axes, &direction)) return;
    Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Matrix4 toWorld;
    // Both frames share the origin, so the matrix only turns: the view's x axis goes to (1, 0, 0)
    // and its z axis to (0, 0, 1).
    MAT_BuildCoordXForm(Pt3D(0, 0, 0), axes, Pt3D(0, 0, 0), world, &toWorld);
    std::vector<EntData*> projected;
    for (EntData* e : curves) {
        auto* curve = dynamic_cast<CurveClass*>(e);
        // An entity that is not a curve is treated like a curve that does not project.
        EntData* p = curve ? curve->ProjectCurve(Pt3D(0, 0, 0), direction, 0) : nullptr;
        if (p) {
            projected.push_back(p);
            continue;
        }
        PointClass origin{Pt3D(0, 0, 0)};
        PointWrite(&origin, out);
    }
    for (EntData* p : projected) {
        p->Modify(2, toWorld, nullptr);
        // The projected curve is a new entity, so layer and pen are taken from the source for
        // lk_SetEntityAttributes to find.
        p->m_flags.layerId = source->m_flags.layerId;
        p->m_flags.pen = source->m_flags.pen;
        // gDraftWriting is set while this runs, so ObjWrite goes straight to the 3D writers and
        // does not project a second time.
        ObjWrite(p, out, true);
        delete p;
    }
}

// The 2D variant's texts and dimensions: only those facing the viewer, their points projected
// onto the plane through the origin across the viewing direction.
bool FacesViewer(const Pt3D& normal, Pt3D* direction) {
    Pt3D axes[3];
    if (!ViewFrame(axes, direction)) return false;
    const Pt3D n = Unit(normal);
    // The product is -1 when the normal points against the viewing direction. Looking along (0, 0,
    // -1), a normal of (0, 0, 1) passes, while (0, 0, -1) gives 1 and fails.
    return n.x * direction->x + n.y * direction->y + n.z * direction->z == -1.0;
}

std::vector<Pt3D> ProjectedPoints(EntData* e, const Pt3D& direction) {
    std::vector<Pt3D> pts;
    for (long i = 0; e->AccessPts(0) && i < e->NumDefPts; ++i)
        pts.push_back(V3ProjPtPlane(e->GetPts(i), direction, Pt3D(0, 0, 0)));
    return pts;
}

void DraftTextWrite(TextClass* t, Sink& out) {
    Pt3D direction;
    if (!FacesViewer(t->m_normal, &direction)) return;
    // Works on a local copy, so the projected points never reach the text in the drawing.
    TextClass copy;
    copy.m_flags = t->m_flags;
    std::memcpy(copy.m_text, t->m_text, sizeof copy.m_text);
    copy.m_height = t->m_height;
    copy.m_angle = t->m_angle;
    copy.m_style = t->m_style;
    copy.m_normal = t->m_normal;
    copy.SetTextType(t->GetTextType());
    const std::vector<Pt3D> pts = ProjectedPoints(t, direction);
    copy.AssignPts(pts.data(), static_cast<long>(pts.size()));
    TextWrite(&copy, out);
}

void DraftDimWrite(DimenClass* d, Sink& out) {
    Pt3D direction;
    // The dimension's plane is its axes' plane.
    const Pt3D z = d->Data().zAxis;
    // A z axis of practically no length says nothing about the plane, so the XY plane's normal is
    // used in its place.
    if (!FacesViewer(z.length() > 1e-9 ? z : Pt3D(0, 0, 1), &direction)) return;
    // The copy takes flags, style and projected points, and then goes through the same writer as
    // in the 3D variant.
    DimenClass copy;
    copy.m_flags = d->m_flags;
    copy.CopyStyle(d->Data());
    const std::vector<Pt3D> pts = ProjectedPoints(d, direction);
    copy.AssignPts(pts.data(), static_cast<long>(pts.size()));
    DimWrite(&copy, out);
}

// The curves still belong to the solid or surface; the list borrows them and leaves out null
// entries.
std::vector<EntData*> EdgeCurves(const std::vector<SolidEdgeCurve>& edges) {
    std::vector<EntData*> curves;
    for (const SolidEdgeCurve& c : edges)
        if (c.curve) curves.push_back(c.curve);
    return curves;
}

// The edges of a mesh (each face's own: shared edges once per face) and of a polygon (point to
// point, not closed), as pairs of ends.
std::vector<std::pair<Pt3D, Pt3D>> MeshEdges(const MeshClass* m) {
    std::vector<std::pair<Pt3D, Pt3D>> edges;
    const long n = static_cast<long>(m->m_vertices.size());
    // An index outside the vertex list gives a default point, so the face keeps its number of
    // edges.
    auto at = [&](int32_t i) {
        return i >= 0 && i < n ? Pt3D(m->m_vertices[std::size_t(i)]) : Pt3D();
    };
    for (const FacetStruct& f : m->m_facets) {
        const int32_t* v = f.vertex;
        // A fourth index of -1 marks a triangle: (0, 1, 2, -1) gives the edges 0-1, 1-2 and 2-0.
        const int corners = v[3] == -1 ? 3 : 4;
        for (int k = 0; k < corners; ++k)
            edges.emplace_back(at(v[k]), at(v[(k + 1) % corners]));
    }
    return edges;
}

std::vector<std::pair<Pt3D, Pt3D>> PolygonEdges(EntData* poly) {
    std::vector<std::pair<Pt3D, Pt3D>> edges;
    // Written as i + 1 < NumDefPts, so one point or none gives no edges; four points give three.
    for (long i = 0; poly->AccessPts(0) && i + 1 < poly->NumDefPts; ++i)
        edges.emplace_back(poly->GetPts(i), poly->GetPts(i + 1));
    return edges;
}

// 3D: one line record per edge with the owner's attributes; 2D: the edges as temporary lines
// through the view.
void EdgesWrite(EntData* owner, const std::vector<std::pair<Pt3D, Pt3D>>& edges, Sink& out) {
    if (!gDraft) {
        // The records are filled here and not by LineRecord, so arrows of the owner's pen are not
        // repeated on its edges.
        for (const auto& [a, b] : edges) {
            lkLine r;
            lk_SetEntityAttributes(owner, &r, out.io());
            Put(r.start, a);
            Put(r.end, b);
            out.Record(r);
        }
        return;
    }
    // Owns the temporary lines for as long as DraftCurveList uses the plain pointers in curves. As
    // each line is allocated separately, its address holds while the vector grows.
    std::vector<std::unique_ptr<LineClass>> lines;
    std::vector<EntData*> curves;
    for (const auto& [a, b] : edges) {
        lines.push_back(std::make_unique<LineClass>(a, b));
        curves.push_back(lines.back().get());
    }
    DraftCurveList(curves, owner, out);
}

void ObjWrite(EntData* e, Sink& out, bool force) {
    // Only a call without force consults the filter; a null entity is turned away in either case.
    if (!e || (!force && !lk_WriteThisEntity(e, gFileOption))) return;
    // The flag keeps the 2D branch from being entered again when the projected curves come back
    // through ObjWrite.
    if (gDraft && !gDraftWriting) {
        // The 2D variant: what the current view shows, in the XY plane.
        gDraftWriting = true;
        if (e->ClassType() == ENT_CLASS_CURVE && !e->m_flags.IsType(ENT_POINT)) {
            DraftCurveList({e}, e, out);
        } else if (auto* t = dynamic_cast<TextClass*>(e)) {
            DraftTextWrite(t, out);
        } else if (auto* d = dynamic_cast<DimenClass*>(e)) {
            DraftDimWrite(d, out);
        } else if (auto* mesh = dynamic_cast<MeshClass*>(e)) {
            EdgesWrite(e, MeshEdges(mesh), out);
        } else if (e->m_flags.IsType(ENT_POLY)) {
            EdgesWrite(e, PolygonEdges(e), out);
        } else if (auto* a = ASURF_Cast(e)) {
            DraftCurveList(EdgeCurves(a->m_edgeCurves), e, out);
        } else if (auto* solid = dynamic_cast<SolidClass*>(e)) {
            DraftCurveList(EdgeCurves(solid->data.EdgeCurves), e, out);
        } else {
            // Lowered before the 3D writers run, so that the members of a group, which return to
            // ObjWrite one by one, are each projected themselves.
            gDraftWriting = false;
            ObjWrite3D(e, out);
        }
        gDraftWriting = false;
        return;
    }
    ObjWrite3D(e, out);
}

void ObjWrite3D(EntData* e, Sink& out) {
    switch (e->ClassType()) {
    case ENT_CLASS_CURVE:
        // IsType(ENT_ANY) yields the entity's kind, which the cases compare. A kind without a case
        // leaves no record.
        switch (e->m_flags.IsType(ENT_ANY)) {
        case ENT_POINT:
            PointWrite(e, out);
            break;
        case ENT_LINE:
            LineWrite(e, out);
            break;
        case ENT_CIRCLE:
            ArcWrite(static_cast<CircleClass*>(e), out);
            break;
        case ENT_ELLIPSE:
            EllipseWrite(static_cast<EllipseClass*>(e), out);
            break;
        // These kinds share one writer, which works from their B-spline data or from a fitted
        // curve.
        case ENT_CONIC:
        case ENT_SPLINE:
        case ENT_ACURVE:
        case ENT_BSPL:
            SplineWrite(e, out);
            break;
        default:
            break;
        }
        break;
    default:
        switch (e->m_flags.IsType(ENT_ANY)) {
        case ENT_POINT:
            PointWrite(e, out);
            break;
        case ENT_TEXT:
            TextWrite(static_cast<TextClass*>(e), out);
            break;
        case ENT_GROUP:
            GroupWrite(static_cast<GroupClass*>(e), out);
            break;
        case ENT_DIMEN:
            DimWrite(static_cast<DimenClass*>(e), out);
            break;
        case ENT_HATCH:
            // The kind alone does not settle the C++ type, so the cast is checked and a mismatch
            // leaves no record.
            if (auto* h = dynamic_cast<HatchClass*>(e)) HatchWrite(h, out);
            break;
        case ENT_MESH:
            if (auto* mesh = dynamic_cast<MeshClass*>(e)) EdgesWrite(e, MeshEdges(mesh), out);
            break;
        case ENT_POLY:
            EdgesWrite(e, PolygonEdges(e), out);
            break;
        case ENT_ASURF:
            if (auto* a = ASURF_Cast(e)) VolumeWrite(e, a->m_isoU, a->m_isoV, a->m_edgeCurves, out);
            break;
        case ENT_SOLID:
            if (auto* solid = dynamic_cast<SolidClass*>(e))
                VolumeWrite(e, solid->data.IsoU, solid->data.IsoV, solid->data.EdgeCurves, out);
            break;
        case ENT_AUXVIEW:
            // A drawing view goes as the plain sheet entities it shows.
            if (auto* view = AUXVIEW_Cast(e)) {
                // The view is taken apart anew on every run, counting and writing alike, and each
                // part is freed as soon as its turn is over.
                kvoList parts;
                ExplodeView(view, &parts);
                for (long i = 0; i < parts.Qty(); ++i) {
                    std::unique_ptr<EntData> part(static_cast<EntData*>(parts.Data(i)));
                    ObjWrite(part.get(), out, true);
                }
            }
            break;
        default:
            // Symbols, instances, lights, pictures, solids, surfaces, meshes and the other
            // kinds without a writer are left out.
            break;
        }
        break;
    }
}

// The drawing side of the file written: its user layers.
class ExportDrawing : public lkDrawing {
public:
    void UserLayers(std::vector<lkLayerInfo>& layers) override {
        if (!layerlist) return;
        for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0); id != LAYER_NONE;
             id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0)) {
            lkLayerInfo info;
            info.id = id;
            char name[256] = {};
            layerlist->GetName(id, name, sizeof name);
            info.name = name;
            info.hidden = !layerlist->IsVisible(id);
            info.work = layerlist->GetWork() == id;
            info.useColor = layerlist->IsUseColor(id) != 0;
            unsigned char index = 255;
            // When no colour is found the index keeps the default of lkLayerInfo, and the 255 set
            // above is not used.
            if (layerlist->GetColor(id, index)) info.colorIndex = index;
            info.entityCount = layerlist->GetEntityCount(id, nullptr);
            layers.push_back(info);
        }
    }
};

// Gathers the members in advance so that lk_WriteThisEntity can hold them back at the top level,
// where they would otherwise appear a second time beside their group.
void CollectGroupMembers() {
    gGroupMembers.clear();
    if (!thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (auto* g = dynamic_cast<GroupClass*>(el->Data()))
            for (EntData* m : GroupMembers(g))
                gGroupMembers.insert(m);
}

void CollectSymbolMembers() {
    gSymbolMembers.clear();
    if (!thelist) return;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* d = el->Data();
        // Only symbol entities of subtype 1 are looked into; any other entity is passed over.
        if (!d || !d->m_flags.IsType(ENT_SYMBOL) || !d->m_flags.IsSubType(1)) continue;
        EntData* member = nullptr;
        // Links are numbered from 1, and the loop ends at the first number for which no link is
        // found. A link may lead to no entity, hence the test for null.
        for (long n = 1; LINK_GetPLink(d->m_links, 23, n, &member); ++n)
            if (member) gSymbolMembers.insert(member);
    }
}

} // namespace

void lk_SetEntityAttributes(EntData* e, gobject* h, io_buf* io) {
    if (!e || !h) return;
    const uint16_t layer = e->m_flags.layerId;
    // A layer beyond the map, or a call without a buffer, ends up on layer 0.
    h->layer = io && layer < io->layerMap.size() ? static_cast<uint8_t>(io->layerMap[layer]) : 0;
    const pwLineFont& pen = e->m_flags.pen;
    const std::vector<LineFontEntry>& fonts = LFM_Table();
    const unsigned style = pen.GetLineStyle();
    // The pattern is found through the line font's name; a style number beyond the font table gets
    // pattern 0.
    const int pattern = style < fonts.size() ? lkFontIndex(fonts[style].name) : 0;
    const bool mm = prefs && prefs->m_units && prefs->m_units->m_unitType == 4;
    h->SetPen(pattern, lkWidthIndex(pen.GetWidth(), mm));
    const RGB8 c = pen.GetRGB();
    const unsigned char rgb[3] = {c.red, c.green, c.blue};
    h->color = static_cast<uint8_t>(lkColorIndex(rgb));
    // Starts from zero, so writers that add flags of their own have to do so after this call.
    h->flags = 0;
    if (e->m_flags.displayBits & ENT_SHOW_POINTS) h->flags |= LK_FLAG_POINTS;
    if (e->m_flags.locked) h->flags |= LK_FLAG_LOCKED;
    h->tag = 0;
    // Keeps the low 24 bits of the id: 0x1000005 becomes 5.
    h->objectId = e->m_flags.entityId & 0xFFFFFF;
}

short lk_WriteThisEntity(EntData* e, short selection) {
    if (!e || e->m_flags.ownerViewId != 0) return 0;
    // Answered before the symbol members are looked up. ObjWrite3D has no writer for this kind, so
    // a yes still produces no record.
    if (e->m_flags.IsType(ENT_SYMBOL) && e->m_flags.IsSubType(1)) return !e->m_flags.deleted;
    if (gSymbolMembers.count(e)) return 0;
    if (selection == 3) {
        // Inside a group the selection has been decided by the group, so its members pass whether
        // or not they are selected.
        if (gPartOfGroup > 0) return 1;
        return e->m_flags.selected && e->CheckFlags() ? 1 : 0;
    }
    if (e->m_flags.deleted || !e->m_flags.shown) return 0;
    // A group member is refused at the top level and accepted while gPartOfGroup is raised.
    if (gPartOfGroup == 0 && gGroupMembers.count(e)) return 0;
    return 1;
}

// Gives the number of top-level records, which may be more than one: a mesh of a single triangle
// gives 3 in the 3D variant, a group gives 1 however many members it has.
long lk_ObjCount(EntData* e, io_buf* io) {
    Sink dry(io, false);
    ObjWrite(e, dry, false);
    return dry.count();
}

void lk_ObjWrite(EntData* e, io_buf* io, short force) {
    Sink sink(io, true);
    ObjWrite(e, sink, force != 0);
}

int LANREK_WritePath(const char* path, short selection, short draft) {
    if (!path || !*path) return 0;
    // Set before the first walk, because both the filter and the writers read these variables.
    gFileOption = selection;
    gDraft = draft;
    gPartOfGroup = 0;
    ExportDrawing drawing;
    io_buf* io = nullptr;
    if (!ioOpen(&io, path, static_cast<int>(std::strlen(path)), LK_OPEN_WRITE, &drawing)) return 0;
    // Both sets must be complete before counting starts, or the filter would answer differently
    // from one entity to the next.
    CollectGroupMembers();
    CollectSymbolMembers();
    ioVersion(io, LKC_FILE, LK_DOCUMENT_VERSION);
    lkDocProlog prolog;
    prolog.title.Set(path);
    lkDocPrologIO(&prolog, io);
    int32_t models = 1;
    ioFormat(io, "i", &models);
    lkDocModel model;
    // The model head carries the object count and precedes the records, so the whole list is run
    // through the writers once just for counting.
    if (thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            model.objectCount += static_cast<int32_t>(lk_ObjCount(el->Data(), io));
    lkModelHeadIO(&model, io);
    // The second walk must meet the same list under the same settings, so that the number of
    // records matches the count already written.
    if (thelist)
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            lk_ObjWrite(el->Data(), io, 0);
    int32_t sheets = 1;
    ioFormat(io, "i", &sheets);
    // Its default viewCount of 1 matches the single view written between head and tail.
    lkDocSheet sheet;
    lkSheetHeadIO(&sheet, io);
    lkDocView view;
    lkViewIO(&view, io);
    lkSheetTailIO(&sheet, io);
    // The sets hold plain pointers to entities of the drawing, so they are emptied before those
    // entities can go away.
    gGroupMembers.clear();
    gSymbolMembers.clear();
    // The results of the steps above are not looked at; after a successful open, ioClose decides
    // whether the export succeeded. The file type is set only then.
    if (!ioClose(io)) return 0;
    SYS_SetResourceInfo(path, kFileTypeLegacy);
    return 1;
}

int LANREK_Write(const FileNameSpec& spec, short selection, short draft) {
    char path[1024];
    // A name that cannot be turned into a full path in this buffer ends the export before a file
    // is opened.
    if (!FILE_FullNameFromSpec(spec, path, sizeof path)) return 0;
    return LANREK_WritePath(path, selection, draft);
}
