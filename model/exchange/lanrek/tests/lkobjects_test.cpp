// The object records: each kind written and read back, the older versions, and damaged counts.

#include "lkfixture.h"

#include <cmath>

using namespace lktest;

namespace {

// Writes the records and reads them back into the drawing; false when the file was damaged.
bool RoundTrip(const std::function<void(io_buf*)>& write, RecordingDrawing& d) {
    ScratchFolder folder;
    const std::string path = folder.File("trip.lnr");
    EXPECT_EQ(WriteLegacy(path, write), 1);
    // Starts as true, so a reader that returned without storing a verdict would count as a damaged
    // file and fail the test.
    bool damaged = true;
    ReadRecords(path, &d, &damaged);
    return !damaged;
}

// Reads a crafted file of the records with the class table given.
bool ReadCrafted(const Bytes& objects, const std::vector<ClassDef>& classes, RecordingDrawing& d,
                 uint32_t formatVersion = 5) {
    // The file is built from hand-made bytes instead of objWrite, so a test can pick class
    // versions, counts and lengths of its own. The first number given to record() in the objects
    // is an index into the classes table. An entry such as "gobject" has no records of its own
    // here but sets the version of the header inside the others.
    ScratchFolder folder;
    const std::string path = folder.File("crafted.lnr");
    WriteBytes(path, LegacyFile(objects, classes, formatVersion));
    bool damaged = true;
    ReadRecords(path, &d, &damaged);
    return !damaged;
}

// The order of the arguments matters: a is the object that was written, b the one read back. Only
// the id of a is masked, because the file keeps just its low 24 bits.
void ExpectSameHeader(const gobject& a, const gobject& b) {
    EXPECT_EQ(a.classId, b.classId);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.pen, b.pen);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.attributes, b.attributes);
    EXPECT_EQ(a.objectId & 0xFFFFFF, b.objectId);
}

// Sets three doubles from p on, so p may also point into a longer array with at least three values
// left, as with the surface points below.
void Fill(double* p, double x, double y, double z) {
    p[0] = x, p[1] = y, p[2] = z;
}

// Builds a spline whose knots are clamped at both ends and already run from 0 to 1. With order 4
// and 6 points the ten knots are 0 0 0 0 1/3 2/3 1 1 1 1. n must be at least order: with n equal
// to order - 1 the divisor of the knot formula would be zero.
lkSpline MakeSpline(int order, int n, int flags, double offset) {
    lkSpline s;
    s.order = static_cast<int16_t>(order);
    s.count = n;
    s.splineFlags = static_cast<int16_t>(flags);
    // The order and count are set before this call, which is given only the number of points. The
    // loops below then index n coordinates and weights and n + order knots, so the arrays must
    // have their size by now.
    s.ReallocSpline(n, 1);
    for (int i = 0; i < n; ++i) {
        s.x[std::size_t(i)] = i + offset;
        s.y[std::size_t(i)] = 2 * i;
        s.z[std::size_t(i)] = -i;
        s.w[std::size_t(i)] = 1.0 + i * 0.125;
    }
    // The unclamped value is negative or zero for the first order knots and 1 or more for the last
    // order knots, so min and max make the repeated end knots.
    for (int i = 0; i < n + order; ++i)
        s.knots[std::size_t(i)] =
            std::min(1.0, std::max(0.0, (i - order + 1) / double(n - order + 1)));
    return s;
}

} // namespace

// The first line fills the header and the optional parts, the second leaves them at their
// defaults. As the plain one is read last, anything left over from the full one would show up in
// it.
TEST(LkObjects, LineRoundTripWithEveryHeaderField) {
    lkLine line;
    line.flags = LK_FLAG_LOCKED | LK_FLAG_POINTS | LK_FLAG_THIRD;
    // The pattern has to be 4 or more here, since lines with a lower one carry no pattern bytes
    // and the two set below would be lost.
    line.SetPen(5, 3);
    line.color = 12;
    line.tag = 2;
    line.layer = 7;
    // Needs more than 24 bits on purpose: 0x1234567 & 0xFFFFFF is 0x234567, the id expected after
    // reading.
    line.objectId = 0x1234567;
    line.attributes = lkAttrBlock{{{"Part", "A-12"}, {"Mat", "Steel\xA1"}}};
    Fill(line.start, 1, 2, 3);
    // 0.1 has no exact binary form and 1e300 is far beyond the range of a float, so a coordinate
    // that passed through single precision would come back changed.
    Fill(line.end, -4, 0.1, 1e300);
    line.patternBytes[0] = 3, line.patternBytes[1] = 9;
    // One field holds both the bits for the two ends and a small number, here 5. It is compared as
    // a whole below, so neither part may be lost or spill into the other.
    line.arrows = LK_ARROW_START | LK_ARROW_END | 5;
    line.arrowSize = 0.125f;
    lkLine plain;
    plain.SetPen(2, 0);
    Fill(plain.end, 1, 1, 1);

    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip(
        [&](io_buf* io) {
            objWrite(line, io);
            objWrite(plain, io);
        },
        d));
    ASSERT_EQ(d.objects.size(), 2u);
    const lkLine* a = d.Get<lkLine>(0);
    ExpectSameHeader(line, *a);
    EXPECT_EQ(a->objectId, 0x234567);
    ExpectPoint(a->start, 1, 2, 3);
    ExpectPoint(a->end, -4, 0.1, 1e300);
    EXPECT_EQ(a->patternBytes[0], 3);
    EXPECT_EQ(a->patternBytes[1], 9);
    EXPECT_EQ(a->arrows, line.arrows);
    EXPECT_EQ(a->arrowSize, 0.125f);
    const lkLine* b = d.Get<lkLine>(1);
    ExpectSameHeader(plain, *b);
    EXPECT_FALSE(b->attributes.has_value());
    EXPECT_EQ(b->arrows, 0);
    EXPECT_EQ(d.exact, (std::vector<bool>{true, true}));
}

// Four class ids share the type lkArc. Each is written with the same geometry, and the copies kept
// in arcs serve as the expected values.
TEST(LkObjects, ArcFamilyRoundTrip) {
    std::vector<lkArc> arcs;
    for (uint16_t id : {LKC_ARC, LKC_ARC3PT, LKC_ARCTAN, LKC_ARCCTR}) {
        lkArc a(id);
        Fill(a.center, 1, 1, 0);
        Fill(a.start, 4, 5, 0);
        Fill(a.end, -2, 1, 0);
        // The start lies at (3, 4) from the centre, in direction (0.6, 0.8). Turned a quarter turn
        // counterclockwise that gives (-0.8, 0.6), a unit vector rather than a point on the arc.
        Fill(a.quarter, -0.8, 0.6, 0);
        Fill(a.further, 0, 0, 1);
        a.radius = 5;
        if (id == LKC_ARCCTR) a.flags = LK_FLAG_CLOSED;
        // Only this kind gets arrows. For the other three the comparison below expects the default
        // arrows and size to come back.
        if (id == LKC_ARC) {
            a.arrows = LK_ARROW_END | 2;
            a.arrowSize = 0.5f;
        }
        arcs.push_back(a);
    }
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip(
        [&](io_buf* io) {
            for (lkArc& a : arcs)
                objWrite(a, io);
        },
        d));
    // Must stop the test on a mismatch, because the loop below takes as many objects as were
    // written.
    ASSERT_EQ(d.objects.size(), arcs.size());
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const lkArc* r = d.Get<lkArc>(i);
        ExpectSameHeader(arcs[i], *r);
        ExpectPoint(r->center, 1, 1, 0);
        ExpectPoint(r->start, 4, 5, 0);
        ExpectPoint(r->end, -2, 1, 0);
        ExpectPoint(r->quarter, -0.8, 0.6, 0);
        ExpectPoint(r->further, 0, 0, 1);
        EXPECT_DOUBLE_EQ(r->radius, 5);
        EXPECT_EQ(r->arrows, arcs[i].arrows);
        EXPECT_EQ(r->arrowSize, arcs[i].arrowSize);
    }
    EXPECT_EQ(d.exact, std::vector<bool>(4, true));
}

// Mixes four records in one file, among them a chain without points, so each reader also has to
// leave the stream where the next one begins.
TEST(LkObjects, EllipseChainAndLightRoundTrip) {
    lkEllipse e;
    const double m[9] = {3, 0, 1, 0, 2, 2, 0, 0, 0};
    std::copy(m, m + 9, e.matrix);
    e.startAngle = 0.5L;
    e.endAngle = 2.0L;
    e.values[0] = 1;
    lkChain c;
    // The points are one flat list of x, y, z, so these twelve numbers are four points.
    c.points = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0.5};
    lkChain empty;
    lkLight l;
    l.kind = 3;
    l.intensity = 0.75;
    // A light's color is three doubles, unlike the single number that a line or a group has under
    // that name.
    Fill(l.color, 0.5, 0.25, 1);
    Fill(l.position, 1, 2, 3);
    Fill(l.aim, 0, 0, -1);
    l.last = 45;

    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip(
        [&](io_buf* io) {
            objWrite(e, io);
            objWrite(c, io);
            objWrite(empty, io);
            objWrite(l, io);
        },
        d));
    ASSERT_EQ(d.objects.size(), 4u);
    const lkEllipse* re = d.Get<lkEllipse>(0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(re->matrix[i], m[i]);
    EXPECT_EQ(re->startAngle, 0.5L);
    EXPECT_EQ(re->endAngle, 2.0L);
    EXPECT_EQ(re->values[0], 1);
    // The test never sets the sines, cosines or row angles. They have to be derived from the
    // angles and the matrix: the row 0 2 2 gives atan2(2, 0), a quarter turn.
    EXPECT_DOUBLE_EQ(re->cosStart, std::cos(0.5));
    EXPECT_DOUBLE_EQ(re->sinEnd, std::sin(2.0));
    EXPECT_DOUBLE_EQ(re->rowAngle[0], 0.0);
    EXPECT_DOUBLE_EQ(re->rowAngle[1], std::atan2(2.0, 0.0));
    EXPECT_EQ(d.Get<lkChain>(1)->points, c.points);
    EXPECT_TRUE(d.Get<lkChain>(2)->points.empty());
    const lkLight* rl = d.Get<lkLight>(3);
    EXPECT_EQ(rl->kind, 3);
    EXPECT_EQ(rl->intensity, 0.75);
    ExpectPoint(rl->color, 0.5, 0.25, 1);
    ExpectPoint(rl->position, 1, 2, 3);
    ExpectPoint(rl->aim, 0, 0, -1);
    EXPECT_EQ(rl->last, 45);
}

// A spline and its continuations, linked through next, are written by one call and come back as
// one object. The three links differ in order, number of points and flags, so nothing may be
// carried from one link to the next except the layer.
TEST(LkObjects, SplineWithContinuationRoundTrip) {
    lkSpline b = MakeSpline(4, 10, 3, 0.5);
    b.lastKnot = 3;
    // Set on the first link only, yet every link read back must have layer 4.
    b.layer = 4;
    b.next = std::make_unique<lkSpline>(MakeSpline(4, 6, 1, 0));
    b.next->next = std::make_unique<lkSpline>(MakeSpline(2, 2, 0, 9));
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip([&](io_buf* io) { objWrite(b, io); }, d));
    ASSERT_EQ(d.objects.size(), 1u);
    const lkSpline* r = d.Get<lkSpline>(0);
    const lkSpline* want = &b;
    int links = 0;
    // Stops as soon as either chain ends. The link count and the two null checks after the loop
    // then tell a chain that is too short from one that is too long.
    for (; r && want; r = r->next.get(), want = want->next.get(), ++links) {
        EXPECT_EQ(r->order, want->order);
        EXPECT_EQ(r->count, want->count);
        EXPECT_EQ(r->splineFlags, want->splineFlags);
        EXPECT_EQ(r->lastKnot, want->lastKnot);
        EXPECT_EQ(r->layer, 4);
        for (int i = 0; i < want->count; ++i) {
            EXPECT_EQ(r->x[std::size_t(i)], want->x[std::size_t(i)]);
            EXPECT_EQ(r->z[std::size_t(i)], want->z[std::size_t(i)]);
            // Weights are compared only where bit 1 of the flags is set. The last link has flags
            // 0, and although MakeSpline gave it weights of 1 and 1.125, nothing is required of
            // them after reading.
            if (want->splineFlags & 1) {
                EXPECT_EQ(r->w[std::size_t(i)], want->w[std::size_t(i)]);
            }
        }
        for (int i = 0; i < want->count + want->order; ++i)
            EXPECT_DOUBLE_EQ(r->knots[std::size_t(i)], want->knots[std::size_t(i)]) << i;
    }
    EXPECT_EQ(links, 3);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(want, nullptr);
}

TEST(LkObjects, SplineKnotsAreNormalisedAndShortSplinesGetFixedKnots) {
    // Order 4, 6 points, knots ending at 4: divided by 4.
    Bytes six;
    // Order 4, then 3, which is the order less one, then the 6 points twice. 18 coordinates and 6
    // + 4 = 10 knots follow.
    six.header().I(4).I(3).I(6).I(6).I(0).I(0).I(0);
    for (int k = 0; k < 18; ++k)
        six.R(k);
    for (double t : {0, 0, 0, 0, 2, 2, 4, 4, 4, 4})
        six.R(t);
    // Order 3, 5 points: whatever the file holds, the knots 0 0 0 .5 .5 1 1 1.
    Bytes five;
    five.header().I(3).I(2).I(5).I(5).I(0).I(0).I(0);
    for (int k = 0; k < 15; ++k)
        five.R(k);
    // Divided by their last value, 70, these knots would become 0, 1/7, 2/7 and so on. The fixed
    // set expected below therefore cannot come from normalising.
    for (int t = 0; t < 8; ++t)
        five.R(t * 10);
    RecordingDrawing d;
    ASSERT_TRUE(ReadCrafted(Bytes().record(0, six).record(0, five).endMarker(),
                            {{"spline", 0}, {"gobject", 3}}, d));
    ASSERT_EQ(d.objects.size(), 2u);
    const std::vector<double> quarter = {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(d.Get<lkSpline>(0)->knots[std::size_t(i)], quarter[std::size_t(i)]);
    const std::vector<double> fixed = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(d.Get<lkSpline>(1)->knots[std::size_t(i)], fixed[std::size_t(i)]);
    EXPECT_EQ(d.exact, (std::vector<bool>{true, true}));
}

// The knots are divided in place by the last one: 125 / 250 gives 0.5. If the last knot is zero
// they stay as they are, since a division would turn them into NaN. A null pointer with a count of
// 0 must be accepted too.
TEST(LkObjects, NormalizeKnotsRules) {
    std::vector<double> big = {0, 0, 125, 250, 250};
    NormalizeKnots(big.data(), 5);
    EXPECT_EQ(big, (std::vector<double>{0, 0, 0.5, 1, 1}));
    std::vector<double> zero = {0, 0, 0};
    NormalizeKnots(zero.data(), 3);
    EXPECT_EQ(zero, (std::vector<double>{0, 0, 0}));
    NormalizeKnots(nullptr, 0);
}

// One point above the limit makes the reader drop the spline, but the file does not count as
// damaged and the line after it still arrives. This differs from a count that the record cannot
// hold, which ends the reading.
TEST(LkObjects, TooManySplinePointsRefuseTheRecordOnly) {
    Bytes huge;
    const int n = LK_SPLINE_MAX_POINTS + 1;
    huge.header().I(2).I(1).I(n).I(n).I(0).I(0).I(0);
    // All 3n coordinates and n + 2 knots are really present, so the record is refused for the
    // limit alone and not for missing data.
    for (int k = 0; k < 3 * n + n + 2; ++k)
        huge.R(0);
    Bytes line;
    line.header().V(0, 0, 0).V(1, 1, 1).I(0).I(0);
    RecordingDrawing d;
    ASSERT_TRUE(ReadCrafted(Bytes().record(0, huge).record(1, line).endMarker(),
                            {{"spline", 0}, {"line", 3}, {"gobject", 3}}, d));
    ASSERT_EQ(d.objects.size(), 1u);
    EXPECT_EQ(d.objects[0]->classId, LKC_LINE);
}

TEST(LkObjects, NurbSurfaceWithTrimsRoundTrip) {
    lkNurbSurf s;
    // Orders 3 and 2 with 3 by 2 points give 6 points, 6 + 12 = 18 coordinates in all being three
    // per point, 3 + 3 knots one way and 2 + 2 the other. The last three numbers are isoU, isoV
    // and the flags.
    nurbSurfAlloc(&s, 3, 2, 3, 2, 5, 6, 3);
    for (std::size_t k = 0; k < 6; ++k) {
        s.pointBytes[k] = static_cast<int8_t>(k);
        Fill(&s.points[3 * k], double(k), double(k) * 2, 1.5);
        s.weights[k] = 0.5 + double(k);
    }
    s.knotsU = {0, 0, 0, 1, 1, 1};
    s.knotsV = {0, 0, 1, 1};
    // The surface's writer calls this to put the trims inside the surface record. The edge is a
    // complete line record of its own, nested in it, and the counts before it must agree with what
    // is written.
    s.writeTrims = [](io_buf* io) {
        int32_t loops = 1, curves = 1, records = 1;
        int16_t flags = 1;
        ioFormat(io, "i si i", &loops, &flags, &curves, &records);
        lkLine edge;
        Fill(edge.end, 1, 0, 0);
        objWrite(edge, io);
    };
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip([&](io_buf* io) { objWrite(s, io); }, d));
    // The trims are handed over while the surface is still being read, so the edge becomes object
    // 0 and the surface itself object 1.
    EXPECT_EQ(d.events, (std::vector<std::string>{"trim begin", "loop 1", "object 27", "trim end",
                                                  "object 72"}));
    const lkNurbSurf* r = d.Get<lkNurbSurf>(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->orderU, 3);
    EXPECT_EQ(r->orderV, 2);
    EXPECT_EQ(r->isoU, 5);
    EXPECT_EQ(r->isoV, 6);
    EXPECT_EQ(r->surfFlags, 3);
    EXPECT_EQ(r->pointBytes, s.pointBytes);
    EXPECT_EQ(r->points, s.points);
    EXPECT_EQ(r->weights, s.weights);
    EXPECT_EQ(r->knotsU, s.knotsU);
    EXPECT_EQ(r->knotsV, s.knotsV);
    EXPECT_EQ(d.exact, (std::vector<bool>{true, true}));

    // Not rational: the weights read as 1.
    lkNurbSurf plain;
    nurbSurfAlloc(&plain, 2, 2, 2, 2, 0, 0, 0);
    // A weight of 7 is neither the default nor the expected value, so the 1.0 read below shows
    // that these weights have no effect with flags 0.
    plain.weights.assign(4, 7.0);
    RecordingDrawing p;
    ASSERT_TRUE(RoundTrip([&](io_buf* io) { objWrite(plain, io); }, p));
    EXPECT_EQ(p.Get<lkNurbSurf>(0)->weights, std::vector<double>(4, 1.0));
}

// Groups, walls and volumes are announced with a begin, then their members, then an end. The
// members are written by a callback, and memberCount must equal the number of records it writes,
// because the reader relies on that count.
TEST(LkObjects, ContainersBracketTheirMembers) {
    auto twoLines = [](io_buf* io) {
        for (int i = 0; i < 2; ++i) {
            lkLine l;
            l.end[0] = i;
            objWrite(l, io);
        }
    };
    lkClump group;
    group.memberCount = 2;
    group.writeMembers = twoLines;
    group.color = 3;
    lkWall wall;
    wall.side = -1;
    Fill(wall.points[1], 3, 4, 0);
    wall.value = 0.25L;
    wall.wallFlags = 1;
    wall.memberCount = 2;
    wall.writeMembers = twoLines;
    lkVolume volume;
    volume.values[0] = 4, volume.values[1] = 5;
    volume.memberCount = 2;
    // In a volume one byte goes before each member: 1 for a curve, 0 for a surface. It comes back
    // as the "member" events ahead of the objects.
    volume.writeMembers = [](io_buf* io) {
        int8_t curve = 1, surface = 0;
        lkLine l;
        ioFormat(io, "b", &curve);
        objWrite(l, io);
        lkNurbSurf s;
        nurbSurfAlloc(&s, 2, 2, 2, 2, 0, 0, 0);
        ioFormat(io, "b", &surface);
        objWrite(s, io);
    };
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip(
        [&](io_buf* io) {
            objWrite(group, io);
            objWrite(wall, io);
            objWrite(volume, io);
        },
        d));
    EXPECT_EQ(d.events, (std::vector<std::string>{"begin 45", "object 27", "object 27", "end 45", //
                                                  "begin 49", "object 27", "object 27", "end 49", //
                                                  "begin 74", "member 1", "object 27", "member 0",
                                                  "object 72", //
                                                  "end 74"}));
    EXPECT_EQ(d.Get<lkClump>(0)->color, 3);
    EXPECT_EQ(d.Get<lkClump>(0)->memberCount, 2);
    // A transform of three rows of four values, with the shift in the fourth column. The group was
    // given none, so the identity is expected.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(d.lastTransform[i], identity[i]);
    EXPECT_EQ(d.wallSides, std::vector<int>{-1});
    // Stops the test before containers[1] and containers[2] are used, the casts below relying on
    // the order group, wall, volume.
    ASSERT_EQ(d.containers.size(), 3u);
    const lkWall* w = static_cast<const lkWall*>(d.containers[1].get());
    ExpectPoint(w->points[1], 3, 4, 0);
    EXPECT_EQ(w->value, 0.25L);
    EXPECT_EQ(w->wallFlags, 1);
    EXPECT_EQ(w->memberCount, 2);
    const lkVolume* v = static_cast<const lkVolume*>(d.containers[2].get());
    EXPECT_EQ(v->values[0], 4);
    EXPECT_EQ(v->values[1], 5);
    EXPECT_EQ(v->memberCount, 2);
}

TEST(LkObjects, InstanceRoundTrip) {
    lkInstance s;
    s.name.Set("bolt");
    s.transform[3] = 5;
    s.texts[0].Set("one");
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip([&](io_buf* io) { objWrite(s, io); }, d));
    const lkInstance* r = d.Get<lkInstance>(0);
    ASSERT_NE(r, nullptr);
    // The test sets no colour, so 254 is what an instance has by default.
    EXPECT_EQ(r->color, 254);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r->transform[i], s.transform[i]);
    EXPECT_STREQ(r->texts[0].get(), "one");
    // Only the first text was set. The one left unset must come back null and not as an empty
    // string.
    EXPECT_TRUE(r->texts[1].IsNull());
    // The name is taken only from the file's symbol table, which the system writes empty.
    EXPECT_TRUE(r->name.IsNull());
    EXPECT_EQ(d.exact, std::vector<bool>{true});
}

// The version of a class comes from the class table of the file, so each block declares an older
// one and spells out the bytes that belong to it.
TEST(LkObjects, OlderVersions) {
    // Object header version 0: pattern and weight only.
    {
        Bytes line;
        line.I(1).I(3).V(0, 0, 0).V(1, 2, 3).I(0).I(0);
        RecordingDrawing d;
        ASSERT_TRUE(
            ReadCrafted(Bytes().record(0, line).endMarker(), {{"line", 3}, {"gobject", 0}}, d));
        const lkLine* l = d.Get<lkLine>(0);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->Pattern(), 1);
        EXPECT_EQ(l->Weight(), 3);
        EXPECT_EQ(l->color, 0);
        EXPECT_EQ(l->layer, 0);
        EXPECT_EQ(d.exact, std::vector<bool>{true});
    }
    // Lines: pattern bytes from pattern 4 on; "bf" for an arrow bit; the vector from version 3.
    {
        Bytes p3, p4, v2, v3;
        p3.header(3).V(0, 0, 0).V(1, 0, 0).I(0).I(0);
        p4.header(4).V(0, 0, 0).V(1, 0, 0).I(7).I(8).I(0).I(0);
        // The arrow fields are the start bit 0, the end bit 1, the number 6 and, since an end is
        // set, the size 0.25. Without arrows the two zeros of p3 are enough.
        v2.header().V(0, 0, 0).V(1, 0, 0).I(0).I(1).I(6).R(0.25);
        v3.header().V(0, 0, 0).V(1, 0, 0).I(0).I(1).I(6).R(0.25).V(0, 0, 1);
        // Version 2 needs a file and a drawing of its own, as one class table entry gives the
        // version of all the records that refer to it.
        RecordingDrawing d3, d2;
        ASSERT_TRUE(ReadCrafted(Bytes().record(0, p3).record(0, p4).record(0, v3).endMarker(),
                                {{"line", 3}, {"gobject", 3}}, d3));
        ASSERT_TRUE(
            ReadCrafted(Bytes().record(0, v2).endMarker(), {{"line", 2}, {"gobject", 3}}, d2));
        EXPECT_EQ(d3.exact, std::vector<bool>(3, true));
        // Pattern 3 stores no pattern bytes, so this is the default of 16 and not a value from the
        // file.
        EXPECT_EQ(d3.Get<lkLine>(0)->patternBytes[1], 16);
        EXPECT_EQ(d3.Get<lkLine>(1)->patternBytes[0], 7);
        EXPECT_EQ(d3.Get<lkLine>(2)->arrows, LK_ARROW_END | 6);
        EXPECT_EQ(d2.exact, std::vector<bool>{true});
        EXPECT_EQ(d2.Get<lkLine>(0)->arrowSize, 0.25f);
    }
    // Arc version 0: centre, radius, angles in turns; a negative sweep turns the normal over.
    {
        Bytes arc;
        // Centre (1, 1), radius 2, start at 0.25 turns and a sweep of -0.25. The start is straight
        // up at (1, 3) and the end at angle 0, (3, 1). With the normal turned over the sweep
        // counts as +0.25, and a quarter turn on from the start points to (1, 0).
        arc.header().V(1, 1, 0).R(2).R(0.25).R(-0.25);
        RecordingDrawing d;
        ASSERT_TRUE(
            ReadCrafted(Bytes().record(0, arc).endMarker(), {{"arc", 0}, {"gobject", 3}}, d));
        const lkArc* a = d.Get<lkArc>(0);
        ASSERT_NE(a, nullptr);
        ExpectPoint(a->start, 1, 3, 0);
        ExpectPoint(a->end, 3, 1, 0);
        ExpectPoint(a->quarter, 1, 0, 0);
        EXPECT_EQ(a->sweep, 0.25);
        EXPECT_EQ(a->radius, 2);
    }
    // Walls of version 1: a side with a bit of 0xF0F0 is -1, any other nonzero side 1.
    {
        Bytes w1, w2;
        w1.header().V(0, 0, 0).V(1, 0, 0).R(0.5).I(0x0010).I(1).I(0);
        w2.header().V(0, 0, 0).V(1, 0, 0).R(0.5).I(0x0002).I(0).I(0);
        RecordingDrawing d;
        ASSERT_TRUE(ReadCrafted(Bytes().record(0, w1).record(0, w2).endMarker(),
                                {{"wall", 1}, {"gobject", 3}}, d));
        // 0x0010 shares a bit with 0xF0F0 and gives -1; 0x0002 shares none but is not zero and
        // gives 1.
        EXPECT_EQ(d.wallSides, (std::vector<int>{-1, 1}));
        EXPECT_EQ(d.exact, (std::vector<bool>{true, true}));
    }
    // Groups of version 1: colour 254 and no transform.
    {
        Bytes g;
        g.header(0, 2, 5).I(0);
        RecordingDrawing d;
        ASSERT_TRUE(
            ReadCrafted(Bytes().record(0, g).endMarker(), {{"clump", 1}, {"gobject", 3}}, d));
        ASSERT_NE(d.Get<lkClump>(0), nullptr);
        EXPECT_EQ(d.Get<lkClump>(0)->color, 254);
        EXPECT_EQ(d.exact, std::vector<bool>{true});
    }
}

// Each record announces more than it holds, or a negative count or order. The reader has to notice
// this before it allocates or loops by the count, report damage and hand nothing over.
TEST(LkObjects, CountsBeyondTheRecordAreDamage) {
    // The classIndex of a case is a position in this list, so the entries must keep their order.
    const std::vector<ClassDef> classes = {
        {"chain", 3}, {"spline", 0}, {"nurbsurf", 4}, {"clump", 3}, {"gobject", 3}};
    const struct {
        const char* what;
        Bytes content;
        int classIndex;
    } cases[] = {
        {"chain", Bytes().header().I(1000000).R(1).R(2), 0},
        {"spline", Bytes().header().I(4).I(3).I(1 << 30).I(5).I(0).I(1).I(0).R(1), 1},
        {"spline order", Bytes().header().I(-400).I(3).I(2).I(5).I(0).I(0).I(0).R(1), 1},
        {"nurbs", Bytes().header().I(2).I(2).I(100000).I(100000).I(0).I(0).I(0).R(1), 2},
        {"nurbs negative", Bytes().header().I(2).I(2).I(-3).I(2).I(0).I(0).I(0), 2},
        // 2147418113 x 1718039348 rational points of five values make 2^64 + 4, and orders
        // that leave two knots each way: eight values, which the record holds.
        {"nurbs points wrapping 64 bits",
         Bytes()
             .header()
             .I(2 - 2147418113)
             .I(2 - 1718039348)
             .I(2147418113)
             .I(1718039348)
             .I(0)
             .I(0)
             .I(1)
             .V(1, 2, 3)
             .V(4, 5, 6)
             .V(7, 8, 9),
         2},
        {"group members", Bytes().header().I(50000).R(1), 3},
    };
    for (const auto& c : cases) {
        RecordingDrawing d;
        EXPECT_FALSE(ReadCrafted(Bytes().record(c.classIndex, c.content).endMarker(), classes, d))
            << c.what;
        EXPECT_TRUE(d.objects.empty()) << c.what;
    }
}

// The header is spelled out by hand to announce an attribute block of 40000. Only this record is
// refused: the file is not damaged and the next line is still read.
TEST(LkObjects, OversizedAttributeBlockRefusesTheRecord) {
    Bytes big;
    big.I(0).I(2).I(0).I(0).I(0).I(0).I(0).I(0).I(0).I(10).I(40000).V(0, 0, 0).V(1, 0, 0).I(0).I(0);
    Bytes line;
    line.header().V(0, 0, 0).V(2, 0, 0).I(0).I(0);
    RecordingDrawing d;
    ASSERT_TRUE(ReadCrafted(Bytes().record(0, big).record(0, line).endMarker(),
                            {{"line", 3}, {"gobject", 3}}, d));
    ASSERT_EQ(d.objects.size(), 1u);
    // The refused line ends at x = 1 and the good one at x = 2, so this tells which of them was
    // kept.
    ExpectPoint(d.Get<lkLine>(0)->end, 2, 0, 0);
}
