/*
 * Walks the ClarisCAD records from last to first, picks a conversion by the record's kind and puts
 * layer, colour and width on the result. Rectangles, rounded rectangles, polygons and free curves
 * are first broken into a temporary EntGroup of lines and arcs, which then takes the same path as
 * a group from the file. That path calls ConvertEntity again for the members and appends them to
 * the list, while the group itself is returned and appended by the caller. Records that give
 * nothing are counted in m_failed and do not stop the run.
 */
#include "model/exchange/clariscad/ClarisToKvoConverter.h"

#include "foundation/applog/msglog.h"
#include "foundation/base/strutil.h"
#include "model/annotations/group.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/pwapi.h"
#include "model/exchange/clariscad/ClarisRecords.h"
#include "model/modeler/gei_derived_curves.h"

#include <cmath>
#include <memory>

namespace {

// Radii that differ by less than this are taken as equal, which selects a circle instead of an
// ellipse.
constexpr double kMinCrvScale = 1e-4; // VERIFY_MinCrvScale
constexpr double kRadPerDeg = 0.017453292519943295;

Pt3D D(const ClarisCad::Pt3D& p) {
    return Pt3D(p.x, p.y, p.z);
}

// The pieces of a rectangle or a polygon carry the object's layer, colour and width.
void TakeAttributes(EntBase& piece, const EntBase& object) {
    // These are the attributes CopyAttributes reads from a piece. The arrow flags of an edge stay
    // as they came with the copied record.
    piece.layer = object.layer;
    piece.colourIndex = object.colourIndex;
    piece.width = object.width;
}

} // namespace

unsigned char CLARIS_Justification(short code) {
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 1;
    case -1:
        return 2;
    case 2:
        return 0;
    default:
        MSGLOG_AddErrorMsg("Unknown justification found", __FILE__, __LINE__);
        return 0;
    }
}

bool ClarisToKvoConverter::ConvertLayerList(const ClarisCad::QList& layers,
                                            std::vector<long>& values) {
    // Values are appended without clearing what the vector already holds. Three layers with the
    // middle one null add 2 and then 0.
    bool any = false;
    for (long i = layers.Qty() - 1; i >= 0; --i)
        if (layers.Data(i)) {
            values.push_back(i);
            any = true;
        }
    return any;
}

int ClarisToKvoConverter::ConvertList(const ClarisCad::QList& objects, ClarisEntityList& list) {
    // ConvertEntity may itself append group members to the list, so the entity it returns is
    // pushed afterwards and a group follows its members. The return value is 0 whatever happens;
    // losses show in Failed().
    for (long i = objects.Qty() - 1; i >= 0; --i)
        if (EntData* e = ConvertEntity(static_cast<const EntBase*>(objects.Data(i)), list))
            list.push_back(e);
    return 0;
}

EntData* ClarisToKvoConverter::ConvertEntity(const EntBase* object, ClarisEntityList& list) {
    if (!object) return nullptr;
    EntData* entity = nullptr;
    // One record that throws must not end the whole import: it is logged, counted and skipped.
    // Members that were appended to the list before the throw stay there.
    try {
        entity = Convert(object, list);
    } catch (...) {
        MSGLOG_AddErrorMsg("Unknown exception during entity converting", __FILE__, __LINE__);
        ++m_failed;
        return nullptr;
    }
    // A null from a file group is not counted, since its members were counted when they failed. A
    // rectangle or polygon keeps its own kind here, so it is counted even though its pieces go
    // through a group.
    if (entity)
        CopyAttributes(object, entity);
    else if (object->kind != kClarisGroup)
        ++m_failed;
    return entity;
}

// The kind alone decides which class the record is cast to, without a run-time check, so it must
// match the class that was created. An unknown kind is logged and then counted as failed by
// ConvertEntity.
EntData* ClarisToKvoConverter::Convert(const EntBase* object, ClarisEntityList& list) {
    switch (object->kind) {
    case kClarisLine:
        return ConvertToLine(object, list);
    case kClarisRect:
        return ConvertToRect(object, list);
    case kClarisText:
        return ConvertToText(object, list);
    case kClarisGroup:
        return ConvertToGroup(object, list);
    case kClarisOval:
        return ConvertToOval(object, list);
    case kClarisPoint:
        return ConvertToPoint(object, list);
    case kClarisArc:
        return ConvertToArc(object, list);
    case kClarisPoly:
        return ConvertToPoly(object, list);
    case kClarisFree:
        return ConvertToFree(object, list);
    case kClarisRoundRect:
        return ConvertToRoundGroup(object, list);
    default:
        MSGLOG_AddErrorMsg("Unknown entity type found", __FILE__, __LINE__);
        return nullptr;
    }
}

void ClarisToKvoConverter::CopyAttributes(const EntBase* object, EntData* entity) {
    if (!object || !entity) return;
    // The layer is named by its number in decimal, so layer 2 becomes "2".
    pw_layerEntity(entity, STR_ToString(object->layer).c_str());
    // A group from the file gets no colour, as its members carry their own. The groups made for
    // rectangles and polygons do get one, because the kind tested is that of the source record.
    if (object->kind != kClarisGroup) {
        static const RGB8 kColours[] = {RGB8(255, 0, 0),   RGB8(0, 255, 0),   RGB8(0, 0, 255),
                                        RGB8(255, 255, 0), RGB8(0, 255, 255), RGB8(255, 0, 255)};
        // Indexes 3 to 8 select from the table and the rest give black: 5 takes entry 2, which is
        // (0, 0, 255).
        const int i = object->colourIndex;
        pw_colorEntity(entity, i >= 3 && i <= 8 ? kColours[i - 3] : RGB8(0, 0, 0));
    }
    entity->m_flags.pen.SetWidth(object->width);
}

EntData* ClarisToKvoConverter::ConvertToLine(const EntBase* object, ClarisEntityList&) {
    const auto* line = static_cast<const EntLine*>(object);
    auto* e = new LineClass(D(line->start), D(line->end));
    if (line->arrowStart) e->m_flags.pen.ShowArrowStart(1);
    if (line->arrowEnd) e->m_flags.pen.ShowArrowEnd(1);
    return e;
}

EntData* ClarisToKvoConverter::ConvertToPoint(const EntBase* object, ClarisEntityList&) {
    return new PointClass(D(static_cast<const EntPoint*>(object)->at));
}

EntData* ClarisToKvoConverter::ConvertToOval(const EntBase* object, ClarisEntityList& list) {
    const auto* oval = static_cast<const EntOval*>(object);
    // Radii 36 and 36 make a circle, 72 and 36 an ellipse.
    return std::fabs(double(oval->xRadius) - oval->yRadius) < kMinCrvScale
               ? ConvertToCircle(object, list)
               : ConvertToEllipse(object, list);
}

EntData* ClarisToKvoConverter::ConvertToCircle(const EntBase* object, ClarisEntityList&) {
    const auto* oval = static_cast<const EntOval*>(object);
    return new CircleClass(D(oval->centre), double(oval->xRadius));
}

EntData* ClarisToKvoConverter::ConvertToEllipse(const EntBase* object, ClarisEntityList&) {
    const auto* oval = static_cast<const EntOval*>(object);
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones. The x radius is also the divisor below.
    if (!(oval->xRadius > 0) || !(oval->yRadius > 0)) return nullptr;
    // The first axis is X whichever radius is larger, so the ratio can exceed 1: radii 72 and 36
    // give 0.5, radii 36 and 72 give 2. The angles here are in degrees, unlike those passed to
    // GEI_AddEllipse.
    return new EllipseClass(D(oval->centre), Pt3D(1, 0, 0), Pt3D(0, 0, 1), oval->xRadius,
                            double(oval->yRadius) / oval->xRadius, 0.0, 360.0, 0);
}

EntData* ClarisToKvoConverter::ConvertToArc(const EntBase* object, ClarisEntityList& list) {
    const auto* arc = static_cast<const EntArc*>(object);
    return std::fabs(double(arc->xRadius) - arc->yRadius) < kMinCrvScale
               ? ConvertToCircleArc(object, list)
               : ConvertToEllipseArc(object, list);
}

EntData* ClarisToKvoConverter::ConvertToCircleArc(const EntBase* object, ClarisEntityList&) {
    const auto* arc = static_cast<const EntArc*>(object);
    // With both angles zero the arc is defined by its centre, start and end points, and the normal
    // points down Z. With angles, the branch below uses the upward normal.
    if (arc->startAngle == 0 && arc->endAngle == 0)
        return new CircleClass(9, Pt3D(0, 0, 0), D(arc->centre), D(arc->start), D(arc->end),
                               Pt3D(0, 0, -1));
    double centre[3] = {arc->centre.x, arc->centre.y, arc->centre.z};
    double normal[3] = {0, 0, 1};
    EntData* out = nullptr;
    // The record holds degrees and the call takes radians, so 90 becomes about 1.5708.
    if (!GEI_AddArc(&out, centre, normal, arc->xRadius, arc->startAngle * kRadPerDeg,
                    arc->endAngle * kRadPerDeg))
        return nullptr;
    return out;
}

EntData* ClarisToKvoConverter::ConvertToEllipseArc(const EntBase* object, ClarisEntityList&) {
    const auto* arc = static_cast<const EntArc*>(object);
    if (!(arc->xRadius > 0)) return nullptr;
    double centre[3] = {arc->centre.x, arc->centre.y, arc->centre.z};
    double normal[3] = {0, 0, 1};
    // The major axis vector carries the x radius as its length, and the y radius follows from the
    // ratio. That is why a zero x radius is refused above.
    double major[3] = {arc->xRadius, 0, 0};
    EntData* out = nullptr;
    if (!GEI_AddEllipse(&out, centre, normal, major, double(arc->yRadius) / arc->xRadius,
                        arc->startAngle * kRadPerDeg, arc->endAngle * kRadPerDeg))
        return nullptr;
    return out;
}

EntData* ClarisToKvoConverter::ConvertToText(const EntBase* object, ClarisEntityList&) {
    const auto* t = static_cast<const EntText*>(object);
    TextClass* text = nullptr;
    // The text is anchored at the lower left corner of its box.
    if (pw_Text(Pt3D(t->left, t->bottom, 0), &text) != 0 || !text) return nullptr;
    text->SetJust(CLARIS_Justification(t->shorts[1]));
    // The size is in points and 72 of them make one drawing unit of height, so size 24 gives
    // 0.333.
    pw_heightText(double(t->size) / 72.0, text);
    // Starts zeroed, so a record without characters still passes a valid empty string.
    char buffer[4096] = {};
    if (t->text) STR_NZCopy(buffer, t->text, sizeof buffer);
    pw_strText(buffer, text);
    pw_angleText(double(t->angle), text);
    text->m_flags.SetSubType(2);
    // Runs after the height, string and angle are set, so that it works from the final values.
    text->Regen();
    return text;
}

EntData* ClarisToKvoConverter::ConvertToGroup(const EntBase* object, ClarisEntityList& list) {
    const auto* g = static_cast<const EntGroup*>(object);
    GroupClass* group = nullptr;
    if (pw_Group(nullptr, &group) != 0 || !group) {
        MSGLOG_AddErrorMsg("Cannot create group", __FILE__, __LINE__);
        return nullptr;
    }
    // Counts the members that became entities. It stays 0 when the group is empty or when all its
    // members were null or failed.
    long added = 0;
    for (long i = 0; i < g->members.Qty(); ++i)
        if (EntData* e = ConvertEntity(static_cast<const EntBase*>(g->members.Data(i)), list)) {
            pw_GroupAdd(e, group);
            list.push_back(e);
            ++added;
        }
    if (!added) {
        // A group of nothing draws nothing and has no extents.
        delete group;
        return nullptr;
    }
    // Has to follow the loop, since the group's members are known only now.
    group->Regen();
    return group;
}

EntData* ClarisToKvoConverter::ConvertToRect(const EntBase* object, ClarisEntityList& list) {
    const auto* rect = static_cast<const EntRect*>(object);
    EntGroup group;
    group.Copy(object);
    for (const EntLine& edge : rect->edges) {
        // The edge is copied to the heap because the temporary group deletes its members when it
        // goes out of scope, while the original lies inside the record.
        auto* line = new EntLine;
        *line = edge;
        TakeAttributes(*line, *object);
        // The group takes over the line only when Add succeeds; otherwise it must be freed here.
        if (!group.members.Add(line)) delete line;
    }
    return ConvertToGroup(&group, list);
}

EntData* ClarisToKvoConverter::ConvertToRoundGroup(const EntBase* object, ClarisEntityList& list) {
    const auto* rr = static_cast<const EntRoundRect*>(object);
    EntGroup group;
    group.Copy(object);
    for (const EntLine& edge : rr->edges) {
        auto* line = new EntLine;
        *line = edge;
        TakeAttributes(*line, *object);
        if (!group.members.Add(line)) delete line;
    }
    // Without corner arcs in the file the four EntArc records keep their zero defaults and must
    // not become entities.
    if (rr->hasCorners)
        for (const EntArc& corner : rr->corners) {
            auto* arc = new EntArc;
            *arc = corner;
            TakeAttributes(*arc, *object);
            if (!group.members.Add(arc)) delete arc;
        }
    return ConvertToGroup(&group, list);
}

EntData* ClarisToKvoConverter::ConvertVertices(const EntBase* object,
                                               const ClarisCad::QList& vertices,
                                               ClarisEntityList& list) {
    const long m = vertices.Qty();
    // A single vertex gives no line; the null answer makes the record count as failed.
    if (m < 2) return nullptr;
    EntGroup group;
    group.Copy(object);
    // Three vertices give two lines, 0 to 1 and 1 to 2. A line back to the first vertex appears
    // only when the list repeats that vertex at its end.
    for (long i = 0; i + 1 < m; ++i) {
        const auto* a = static_cast<const EntPoint*>(vertices.Data(i));
        const auto* b = static_cast<const EntPoint*>(vertices.Data(i + 1));
        // A null vertex drops the lines on both sides of it, and the rest are still drawn.
        if (!a || !b) continue;
        auto* line = new EntLine;
        line->Copy(object);
        // Set by hand because Copy does not carry the colour index.
        line->colourIndex = object->colourIndex;
        line->start = ClarisCad::Pt3D(a->at.x, a->at.y, 0);
        line->end = ClarisCad::Pt3D(b->at.x, b->at.y, 0);
        if (!group.members.Add(line)) delete line;
    }
    return ConvertToGroup(&group, list);
}

EntData* ClarisToKvoConverter::ConvertToPoly(const EntBase* object, ClarisEntityList& list) {
    return ConvertVertices(object, static_cast<const EntPoly*>(object)->members, list);
}

EntData* ClarisToKvoConverter::ConvertToFree(const EntBase* object, ClarisEntityList& list) {
    return ConvertVertices(object, static_cast<const EntFree*>(object)->members, list);
}
