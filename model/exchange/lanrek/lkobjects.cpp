// The object records of the legacy format and the class dispatch.

#include "model/exchange/lanrek/lkobjects.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/geometry/mathu.h"
#include "model/exchange/lanrek/lkannot.h"
#include "model/exchange/lanrek/lkdrawing.h"
#include "model/exchange/lanrek/lkvect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Exclusive upper limit for the loop, curve and record counts of trim data; a count at or above it
// ends the trim reading.
constexpr int32_t kTrimCountLimit = 65521;

// A file opened without a drawing gets one shared static drawing, so the read routines can call
// the drawing without testing for null.
lkDrawing& drawingOf(io_buf* io) {
    static lkDrawing none;
    return io->drawing ? *io->drawing : none;
}

bool writing(const io_buf* io) {
    return io->mode == 'w';
}

// Rounds a non-negative value up to the next multiple of step: 13 with step 8 gives 20 / 8 * 8 =
// 16, and 16 stays 16.
long roundUp(long value, long step) {
    return (value + step - 1) / step * step;
}

} // namespace

// Reads count records in a row and brackets each with BeginMember and EndMember. EndMember
// receives the class id objRead returned, which is 0 for a record that was skipped, so the drawing
// is told about those too.
void readMembers(io_buf* io, int32_t count) {
    lkDrawing& drawing = drawingOf(io);
    for (int32_t i = 0; i < count; ++i) {
        int status = 0;
        drawing.BeginMember();
        const int classId = objRead(io, &status);
        // Leaving here means the member just begun gets no EndMember. With count 5 and the end
        // marker met at i = 3, MembersCut receives 2. A damaged file is not reported this way
        // because damage has its own alert.
        if (status == -1) {
            // An end marker where a member was promised: the members from here are not read.
            if (!ioDamaged(io)) drawing.MembersCut(count - i);
            break;
        }
        drawing.EndMember(classId);
    }
}

namespace {

// The member count of a container and its members, in either direction, bracketed for the
// drawing when read.
int membersIO(gobject* owner, int32_t* count, const lkWriteMembers& write, io_buf* io) {
    // The count goes out before the members, so when writing the owner's count must already be set
    // and must match the number of records the callback writes.
    int r = ioFormat(io, "i", count);
    if (writing(io)) {
        if (write) write(io);
        return r;
    }
    // A member takes at least two bytes, the two compact integers of its record header, so a count
    // larger than half the bytes left cannot be true.
    if (r < 0 || !ioCheckCount(io, *count, 2)) return -1;
    // Only the opening bracket is set here. The caller calls EndMembers itself, because a clump
    // still has its transform to read after the members. A result of 0 or more tells the caller
    // that BeginMembers was called.
    drawingOf(io).BeginMembers(*owner);
    readMembers(io, *count);
    return r;
}

// Attributes are stored as two integers, an entry count and a text size, followed by one name and
// value pair per entry. Writing puts zero in the first two integers; reading takes the entries
// only when the first is zero.
int attributesIO(gobject* object, io_buf* io) {
    int32_t first = 0;
    int32_t second = 0;
    uint16_t count = 0;
    uint16_t textBytes = 0;
    if (writing(io)) {
        const std::vector<lkAttribute>* entries =
            object->attributes ? &object->attributes->entries : nullptr;
        const std::size_t n = entries ? std::min<std::size_t>(entries->size(), 0xFFFF) : 0;
        long text = 0;
        // The total uses the same limits per entry as the writing loop below: 255 bytes of a name
        // and 65535 of a value.
        for (std::size_t i = 0; i < n; ++i)
            text += long(std::min<std::size_t>((*entries)[i].name.size(), 255)) +
                    long(std::min<std::size_t>((*entries)[i].value.size(), 0xFFFF));
        count = static_cast<uint16_t>(n);
        textBytes = static_cast<uint16_t>(std::min(text, 0xFFFFL));
        int r = ioFormat(io, "iiss", &first, &second, &count, &textBytes);
        for (std::size_t i = 0; i < n; ++i) {
            const lkAttribute& a = (*entries)[i];
            uint16_t nameLength = static_cast<uint16_t>(std::min<std::size_t>(a.name.size(), 255));
            uint16_t valueLength =
                static_cast<uint16_t>(std::min<std::size_t>(a.value.size(), 0xFFFF));
            r = ioFormat(io, "CC", &nameLength, a.name.c_str(), &valueLength, a.value.c_str());
        }
        return r;
    }
    int r = ioFormat(io, "iiss", &first, &second, &count, &textBytes);
    if (r < 0 || first != 0) return r;
    // A stored count of zero removes attributes the object already had, whereas the return above
    // leaves them as they were.
    if (count == 0) {
        object->attributes.reset();
        return r;
    }
    // A block too big for its one-allocation form is not read; the record is then not used.
    if (lkAttrBlock::Size(count, textBytes) > LK_ATTR_BLOCK_MAX) {
        // Refusing is milder than damage: r stays non-negative and the file can be read on, but
        // readObject will not hand this record to the drawing.
        io->refused = true;
        return r;
    }
    if (!ioCheckCount(io, count, 2)) return -1;
    lkAttrBlock block;
    block.entries.resize(count);
    // The text room still unused, which limits every string read below. A text size of 13 gives
    // 16; a name of 5 bytes then leaves 11, and a value of 8 leaves 3.
    long free = roundUp(textBytes, 8);
    for (lkAttribute& a : block.entries) {
        uint16_t capacity = static_cast<uint16_t>(std::min(free, 255L));
        // capacity goes in as the most the string may hold and comes back as the length read. The
        // string is therefore sized first, with one spare byte, and cut to the real length
        // afterwards.
        a.name.assign(std::size_t(capacity) + 1, '\0');
        r = ioFormat(io, "C", &capacity, a.name.data());
        a.name.resize(capacity);
        free -= capacity;
        capacity = static_cast<uint16_t>(std::min(free, 0xFFFFL));
        a.value.assign(std::size_t(capacity) + 1, '\0');
        r = ioFormat(io, "C", &capacity, a.value.data());
        a.value.resize(capacity);
        free -= capacity;
        if (r < 0) return r;
    }
    // The block is attached only after its last entry was read, so a failure part way leaves the
    // object's earlier attributes in place.
    object->attributes = std::move(block);
    return r;
}

// The arrow fields of lines and arcs: the kind (the arrow word's low byte) and the size, and
// the vector written (0, 0, 1) and dropped when read.
int arrowIO(uint16_t* arrows, float* size, bool withVector, io_buf* io) {
    int8_t kind = static_cast<int8_t>(*arrows & 0xFF);
    int r = ioFormat(io, "bf", &kind, size);
    // Only the low byte is replaced, because the same word also holds the bits for which ends have
    // arrows. A word of 0x0102 read with kind 3 becomes 0x0103.
    if (!writing(io)) *arrows = static_cast<uint16_t>((*arrows & 0xFF00) | uint8_t(kind));
    if (withVector) {
        double v[3] = {0, 0, 1};
        r = ioFormat(io, "3d", v);
    }
    return r;
}

// One spline body (object header, counts, arrays); *more receives the continuation value.
int splineBody(lkSpline* s, io_buf* io, int32_t* more) {
    int r = gobjectIO(s, io);
    // The counts are read into locals, so the spline's own count changes only after the checks
    // below. The capacity from the file is not taken over; ReallocSpline sets it from the point
    // count.
    int32_t n = s->count;
    int32_t capacity = s->capacity;
    // The counts go as 32-bit values, so a spline of more than 32767 points is not cut.
    r = ioFormat(io, "ssi iss l", &s->order, &s->degree, &n, &capacity, &s->lastKnot,
                 &s->splineFlags, more);
    const bool rational = (s->splineFlags & 1) != 0;
    if (writing(io)) {
        const std::size_t knots = std::size_t(std::max(0, n + s->order));
        QM_ASSERT(s->x.size() >= std::size_t(n) && s->y.size() >= std::size_t(n) &&
                  s->z.size() >= std::size_t(n) && s->knots.size() >= knots &&
                  (!rational || s->w.size() >= std::size_t(n)));
        r = ioFormat(io, "*d*d*d", n, s->x.data(), n, s->y.data(), n, s->z.data());
        if (rational) r = ioFormat(io, "*d", n, s->w.data());
        r = ioFormat(io, "*d", int(knots), s->knots.data());
        return r;
    }
    if (r < 0) return r;
    const long long knots = (long long)n + s->order;
    // A stored real takes at least one byte, so the reals promised are held against the bytes left
    // before anything is allocated. For 10 rational points of order 4 that is 10 * 4 + 14 = 54.
    // The 64-bit arithmetic keeps large 32-bit counts from overflowing.
    if (n < 0 || knots < 0 || !ioCheckCount(io, (long long)n * (rational ? 4 : 3) + knots, 1)) {
        ioSetDamaged(io);
        return -1;
    }
    // The arrays stay unread here. splineIO sees the refusal and ends the chain, and readObject
    // then drops the whole spline.
    if (n > LK_SPLINE_MAX_POINTS || s->order < 0) {
        io->refused = true;
        return r;
    }
    s->count = n;
    // This needs the order already read, since the knot array is sized from points plus order; all
    // arrays must have their full size before the reads below write through data().
    s->ReallocSpline(n, 1);
    r = ioFormat(io, "*d*d*d", n, s->x.data(), n, s->y.data(), n, s->z.data());
    if (rational) r = ioFormat(io, "*d", n, s->w.data());
    r = ioFormat(io, "*d", int(knots), s->knots.data());
    if (r < 0) return r;
    int normalised = int(knots);
    // With this flag the knot at lastKnot, not the final one, is scaled to 1. With 14 knots and
    // lastKnot 9, the first 10 are normalised and the other 4 keep their file values. The clamp
    // keeps a bad lastKnot from reaching outside the array.
    if (s->splineFlags & 2) normalised = std::clamp(s->lastKnot + 1, 0, int(knots));
    NormalizeKnots(s->knots.data(), normalised);
    // For these point counts the knots read are overwritten by fixed ones with doubled inner
    // knots, n + 3 values in all: 5 points get 0, 0, 0, 0.5, 0.5, 1, 1, 1. An order above 2
    // ensures that the array holds at least that many.
    if (s->order > 2 && (n == 3 || n == 5 || n == 7)) {
        static const double three[] = {0, 0, 0, 1, 1, 1};
        static const double five[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
        static const double seven[] = {0, 0, 0, 1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1, 1, 1};
        const double* knotsFor = n == 3 ? three : n == 5 ? five : seven;
        std::copy(knotsFor, knotsFor + n + 3, s->knots.begin());
    }
    return r;
}

// The trim data of a NURBS surface (reading).
void trimRead(lkNurbSurf* s, io_buf* io) {
    lkDrawing& drawing = drawingOf(io);
    drawing.BeginTrim(*s);
    int32_t loops = 0;
    // The data nests three deep: loops, the curves of a loop, and the records of a curve. A
    // negative count simply runs its loop zero times.
    if (ioFormat(io, "i", &loops) >= 0 && loops < kTrimCountLimit) {
        for (int32_t l = 0; l < loops; ++l) {
            int16_t flags = 0;
            int32_t curves = 0;
            if (ioFormat(io, "si", &flags, &curves) < 0 || curves >= kTrimCountLimit) break;
            drawing.TrimLoop(*s, flags);
            bool stop = false;
            for (int32_t c = 0; c < curves && !stop; ++c) {
                int32_t records = 0;
                if (ioFormat(io, "i", &records) < 0 || records >= kTrimCountLimit) {
                    stop = true;
                    break;
                }
                for (int32_t k = 0; k < records; ++k) {
                    int status = 0;
                    objRead(io, &status);
                    // The stop flag carries an end marker or a failed read out through the curve
                    // and loop levels, so no further count is read from a position that no longer
                    // means anything.
                    if (status == -1) {
                        stop = true;
                        break;
                    }
                }
            }
            if (stop) break;
        }
    }
    // Reached on every path, including the early exits, so each BeginTrim is matched by an
    // EndTrim.
    drawing.EndTrim(*s);
}

// Reads one record of a class without members and hands it to the drawing when it was read
// completely.
template <class Record, class Routine>
void readObject(io_buf* io, Record& record, Routine routine) {
    // Records can be read inside other records, such as trim curves inside a NURBS surface. The
    // outer refusal is put aside and restored, so a refused inner curve does not reject the
    // surface, nor the reverse.
    const bool outer = io->refused;
    io->refused = false;
    routine(&record, io);
    const bool refused = io->refused;
    io->refused = outer;
    // The routine's return value is not used; refusal and stream state decide. A partly read
    // record therefore never reaches the drawing.
    if (!refused && !ioFailed(io)) drawingOf(io).Object(record);
}

} // namespace

// The size of the block in its one-allocation form: 3 entries with 13 bytes of text take 8 + 4 * 4
// + 16 = 40. attributesIO compares it with the largest block allowed before it reads any entry.
long lkAttrBlock::Size(long count, long textBytes) {
    return 8 + 4 * roundUp(count, 2) + roundUp(textBytes, 8);
}

lkArc::lkArc(uint16_t id) : gobject(id) {
    if (id == LKC_ARCCTR) extra[2] = 1.0;
}

lkInstance::lkInstance() : gobject(LKC_INSTANC2) {
    color = 254;
    // Sets elements 0, 5, 10 and 15, the diagonal of the 4 by 4 matrix.
    for (int i = 0; i < 4; ++i)
        transform[5 * i] = 1.0;
}

lkSpline::lkSpline(const lkSpline& other) : gobject(other) {
    *this = other;
}

lkSpline& lkSpline::operator=(const lkSpline& other) {
    if (this == &other) return *this;
    // The continuation chain is copied link by link, not recursively.
    lkSpline* to = this;
    const lkSpline* from = &other;
    for (;;) {
        // Only the object header is assigned through the base class; the spline's fields follow
        // one by one, because assigning the whole link would recurse down the chain.
        static_cast<gobject&>(*to) = *from;
        to->order = from->order;
        to->degree = from->degree;
        to->count = from->count;
        to->capacity = from->capacity;
        to->lastKnot = from->lastKnot;
        to->splineFlags = from->splineFlags;
        to->x = from->x;
        to->y = from->y;
        to->z = from->z;
        to->w = from->w;
        to->knots = from->knots;
        // If the target chain was longer than the source, its surplus links are released here.
        if (!from->next) {
            to->next.reset();
            break;
        }
        // Links the target already has are reused, so their arrays can keep their memory; new ones
        // are made only where the target chain is shorter.
        if (!to->next) to->next = std::make_unique<lkSpline>();
        to = to->next.get();
        from = from->next.get();
    }
    return *this;
}

lkSpline::~lkSpline() {
    // A long chain is released link by link, so its length never deepens the stack.
    std::unique_ptr<lkSpline> link = std::move(next);
    // Moving next out empties it before the old link is destroyed, so that link's own destructor
    // finds nothing left to release.
    while (link)
        link = std::move(link->next);
}

// Makes room for at least this many points and never shrinks. Knots get points + order + 1 places,
// so 4 points of order 3 have 8. A non-zero clear zeroes the contents of all arrays, not just the
// new part.
void lkSpline::ReallocSpline(int32_t points, short clear) {
    if (points < 0) points = 0;
    if (capacity < points) {
        capacity = points;
        const std::size_t n = std::size_t(points);
        x.resize(n), y.resize(n), z.resize(n), w.resize(n);
        knots.resize(n + std::size_t(std::max<int>(0, order)) + 1);
    }
    if (clear) {
        std::fill(x.begin(), x.end(), 0.0);
        std::fill(y.begin(), y.end(), 0.0);
        std::fill(z.begin(), z.end(), 0.0);
        std::fill(w.begin(), w.end(), 0.0);
        std::fill(knots.begin(), knots.end(), 0.0);
    }
    // Covers the cases the growth above misses: the order may have risen while the capacity was
    // already enough, or the capacity may have been set while the arrays were still empty.
    const std::size_t wanted = std::size_t(capacity) + std::size_t(std::max<int>(0, order)) + 1;
    if (knots.size() < wanted) knots.resize(wanted);
    if (x.size() < std::size_t(capacity)) {
        x.resize(std::size_t(capacity)), y.resize(std::size_t(capacity));
        z.resize(std::size_t(capacity)), w.resize(std::size_t(capacity));
    }
}

// Object header.

int gobjectIO(gobject* o, io_buf* io) {
    // The version selects which fields exist, and reading and writing take the same branches, so a
    // new field needs a higher version and its own branch.
    const int version = ioVersion(io, LKC_GOBJECT, 3);
    int16_t pattern = static_cast<int16_t>(o->Pattern());
    int16_t weight = static_cast<int16_t>(o->Weight());
    int8_t color = static_cast<int8_t>(o->color);
    // The file has its own bit positions: locked is 1, points is 4 and the third flag is 8. An
    // object that is locked and shows points gives 5.
    int8_t flagByte = static_cast<int8_t>(((o->flags & LK_FLAG_LOCKED) ? 1 : 0) |
                                          ((o->flags & LK_FLAG_POINTS) ? 4 : 0) |
                                          ((o->flags & LK_FLAG_THIRD) ? 8 : 0));
    int32_t tag = o->tag;
    // Only the low 24 bits of the object id are written.
    int32_t id = o->objectId & 0xFFFFFF;
    int r;
    if (version <= 0)
        r = ioFormat(io, "ss", &pattern, &weight);
    else if (version == 1)
        r = ioFormat(io, "ssbbL", &pattern, &weight, &color, &flagByte, o);
    else if (version == 2)
        r = ioFormat(io, "ssbbLi", &pattern, &weight, &color, &flagByte, o, &tag);
    else
        r = ioFormat(io, "ssbbLil", &pattern, &weight, &color, &flagByte, o, &tag, &id);
    if (!writing(io)) {
        o->SetPen(pattern, weight);
        // Fields an older version lacks keep what the constructor gave them, such as the colour
        // 254 of an instance.
        if (version >= 1) {
            o->color = static_cast<uint8_t>(color);
            // The three stored flags are cleared first so that the file's bits replace them, while
            // the object's other flags stay.
            o->flags &= static_cast<uint16_t>(~(LK_FLAG_LOCKED | LK_FLAG_POINTS | LK_FLAG_THIRD));
            if (flagByte & 1) o->flags |= LK_FLAG_LOCKED;
            if (flagByte & 4) o->flags |= LK_FLAG_POINTS;
            if (flagByte & 8) o->flags |= LK_FLAG_THIRD;
        }
        if (version >= 2) o->tag = static_cast<uint8_t>(tag);
        if (version >= 3) o->objectId = id;
    }
    // The attributes come last in the object header and must be passed even when they are not
    // wanted, because the fields of the concrete class follow directly.
    if (version >= 3 && r >= 0) r = attributesIO(o, io);
    return r;
}

int vertexIO(double** point, io_buf* io) {
    return ioFormat(io, "V", point);
}

// Geometric objects.

int lineIO(lkLine* l, io_buf* io) {
    const int version = ioVersion(io, LKC_LINE, 3);
    int r = gobjectIO(l, io);
    double* ends[2] = {l->start, l->end};
    r = ioFormat(io, "2V", ends);
    // Depends on gobjectIO having run: when reading, the pattern tested here was set from the
    // object header just before.
    if (version > 0 && l->Pattern() > 3) r = ioFormat(io, "2b", l->patternBytes);
    if (version >= 2)
        r = ioFormat(io, ".s .s", LK_ARROW_START, &l->arrows, LK_ARROW_END, &l->arrows);
    // The two arrow bits are read into arrows first, and the kind and size are present only if one
    // of them is set. Version 2 has them without the vector, which came with version 3.
    if (l->arrows & (LK_ARROW_START | LK_ARROW_END))
        r = arrowIO(&l->arrows, &l->arrowSize, version >= 3, io);
    return r;
}

// Sets quarter to the unit direction at right angles to the radius through the start point, by
// crossing the normal with that radius. With normal (0, 0, 1) and the start on the positive x side
// of the centre it is (0, 1, 0); the opposite normal gives (0, -1, 0). Centre and start must be
// set beforehand.
void arcCalcQuart(lkArc* a, const double* normal) {
    if (a->flags & LK_FLAG_NOQUARTER) return;
    double n[3];
    double d[3];
    double q[3];
    vectNorm(3, normal, n, 1.0);
    const double radial[3] = {a->start[0] - a->center[0], a->start[1] - a->center[1],
                              a->start[2] - a->center[2]};
    vectNorm(3, radial, d, 1.0);
    vectCross(n, d, q);
    const double length2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
    // The cross product vanishes when the radius is zero or parallel to the normal; quarter then
    // keeps its old value.
    if (std::fabs(length2) <= 1e-16) return;
    const double dx = q[0] - a->quarter[0], dy = q[1] - a->quarter[1], dz = q[2] - a->quarter[2];
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1e-16)
        for (int i = 0; i < 3; ++i)
            a->quarter[i] = q[i];
}

int arcIO(lkArc* a, io_buf* io) {
    const int version = ioVersion(io, LKC_ARC, 4);
    int r = gobjectIO(a, io);
    if (version <= 0) {
        // Centre, radius, start angle and sweep, the angles in turns.
        double* center[1] = {a->center};
        double start = 0;
        double sweep = a->sweep;
        if (writing(io)) {
            start = std::atan2(a->start[1] - a->center[1], a->start[0] - a->center[0]) / (2 * kPi);
            // atan2 answers from minus to plus half a turn, and the file wants 0 to 1, so -0.25
            // becomes 0.75.
            if (start < 0) start += 1.0;
        }
        r = ioFormat(io, "V ddd", center, &a->radius, &start, &sweep);
        if (!writing(io)) {
            double c, s;
            MATHU_CosSin(start, &c, &s);
            a->start[0] = a->center[0] + a->radius * c;
            a->start[1] = a->center[1] + a->radius * s;
            a->start[2] = a->center[2];
            MATHU_CosSin(start + sweep, &c, &s);
            a->end[0] = a->center[0] + a->radius * c;
            a->end[1] = a->center[1] + a->radius * s;
            a->end[2] = a->center[2];
            // The sign of the sweep is moved into quarter and the sweep itself stored positive.
            // Start 0, radius 2 and sweep -0.25 around the origin give the end (0, -2), quarter
            // (0, -1, 0) and sweep 0.25.
            const double normal[3] = {0, 0, sweep < 0 ? -1.0 : 1.0};
            arcCalcQuart(a, normal);
            a->sweep = std::fabs(sweep);
        }
        return r;
    }
    double* points[5] = {a->center, a->start, a->end, a->quarter, a->further};
    // Version 1 has no further point, so only the first four pointers are used; the order of the
    // array is the order in the file.
    r = ioFormat(io, "*V", version == 1 ? 4 : 5, points);
    if (version >= 3) r = ioFormat(io, ".s", LK_FLAG_CLOSED, &a->flags);
    if (version >= 4) {
        r = ioFormat(io, ".s .s", LK_ARROW_START, &a->arrows, LK_ARROW_END, &a->arrows);
        if (a->arrows & (LK_ARROW_START | LK_ARROW_END))
            r = arrowIO(&a->arrows, &a->arrowSize, true, io);
    }
    if (!writing(io)) {
        const double dx = a->start[0] - a->center[0], dy = a->start[1] - a->center[1],
                     dz = a->start[2] - a->center[2];
        // From version 1 on the radius is not stored, so it is worked out from the centre and the
        // start point.
        a->radius = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return r;
}

int arc3PtIO(lkArc* a, io_buf* io) {
    // The class has a version of its own, but the layout does not depend on it: arcIO looks up the
    // version of LKC_ARC and goes by that.
    ioVersion(io, LKC_ARC3PT, 3);
    return arcIO(a, io);
}

int arcTanIO(lkArc* a, io_buf* io) {
    ioVersion(io, LKC_ARCTAN, 3);
    return arcIO(a, io);
}

int arcCtrIO(lkArc* a, io_buf* io) {
    ioVersion(io, LKC_ARCCTR, 0);
    return arcIO(a, io);
}

int ellipseIO(lkEllipse* e, io_buf* io) {
    ioVersion(io, LKC_ELLIPSE, 1);
    int r = gobjectIO(e, io);
    r = ioFormat(io, "9d xx 2s", e->matrix, &e->startAngle, &e->endAngle, e->values);
    // The sines, cosines and row angles are not in the file and are rebuilt after reading. The
    // start and end angles are in radians.
    if (!writing(io)) {
        const double start = static_cast<double>(e->startAngle);
        const double end = static_cast<double>(e->endAngle);
        e->cosStart = std::cos(start), e->sinStart = std::sin(start);
        e->cosEnd = std::cos(end), e->sinEnd = std::sin(end);
        for (int i = 0; i < 3; ++i) {
            double angle = std::atan2(e->matrix[3 * i + 1], e->matrix[3 * i]);
            // Folds a row's direction into the half turn from 0 to pi, so opposite directions give
            // the same angle: -pi/4 becomes 3pi/4.
            if (angle < 0) angle += kPi;
            e->rowAngle[i] = angle;
        }
    }
    return r;
}

int chainIO(lkChain* c, io_buf* io) {
    ioVersion(io, LKC_CHAIN, 3);
    int r = gobjectIO(c, io);
    int32_t n = c->Count();
    r = ioFormat(io, "i", &n);
    if (!writing(io)) {
        // Three reals per point at one byte or more each; the check has to precede the allocation,
        // which is sized by the count.
        if (r < 0 || !ioCheckCount(io, 3LL * n, 1)) return -1;
        c->points.assign(std::size_t(n) * 3, 0.0);
    }
    if (n != 0) r = ioFormat(io, "*d", 3 * n, c->points.data());
    return r;
}

int splineIO(lkSpline* s, io_buf* io) {
    // The continuation records follow one after another; they are read iteratively so that a
    // long chain never deepens the stack.
    lkSpline* body = s;
    for (;;) {
        // Each body ends its counts with a word saying whether another body follows: a chain of
        // three writes 1, 1, 0.
        int32_t more = writing(io) && body->next ? 1 : 0;
        if (splineBody(body, io, &more) < 0) return -1;
        if (writing(io)) {
            if (!body->next) break;
            body = body->next.get();
            continue;
        }
        // Continuation bodies take the layer of the first one, as the layer is not part of what
        // splineBody reads.
        if (body != s) body->layer = s->layer;
        if (io->refused || more == 0) {
            body->next.reset();
            break;
        }
        body->next = std::make_unique<lkSpline>();
        body = body->next.get();
    }
    return 1;
}

// Scales the knots so that the last one becomes 1, without shifting them: 0, 2, 4 has the factor
// (1 - 4) / 4 = -0.75 and becomes 0, 0.5, 1. It repeats up to four rounds, until the last knot is
// exactly 1, to remove rounding errors.
void NormalizeKnots(double* knots, int count) {
    if (!knots || count < 1) return;
    for (int round = 0; round < 4; ++round) {
        double last = knots[count - 1];
        if (last == 1.0) return;
        if (last > 100) {
            const double factor = 1.0 / last;
            for (int i = 0; i < count; ++i)
                knots[i] *= factor;
            last = knots[count - 1];
        }
        // A last knot this close to zero would make the factor huge, so the knots are left as they
        // are.
        if (std::fabs(last) < 1e-6) return;
        const double factor = (1 - last) / last;
        for (int i = count - 1; i >= 0; --i)
            knots[i] += knots[i] * factor;
    }
}

// Sizes all arrays from the orders and counts, taking a negative size as zero. Weights start at 1,
// so a surface that stores none still has valid ones.
void nurbSurfAlloc(lkNurbSurf* s, int kU, int kV, int nU, int nV, int iU, int iV, int flags) {
    s->orderU = kU, s->orderV = kV, s->countU = nU, s->countV = nV;
    s->isoU = iU, s->isoV = iV;
    s->surfFlags = static_cast<uint8_t>(flags);
    const std::size_t points = std::size_t(std::max(0, nU)) * std::size_t(std::max(0, nV));
    s->pointBytes.assign(points, 0);
    s->points.assign(points * 3, 0.0);
    s->weights.assign(points, 1.0);
    s->knotsU.assign(std::size_t(std::max(0, nU + kU)), 0.0);
    s->knotsV.assign(std::size_t(std::max(0, nV + kV)), 0.0);
}

int nurbSurfIO(lkNurbSurf* s, io_buf* io) {
    const int version = ioVersion(io, LKC_NURBSURF, 4);
    int r = gobjectIO(s, io);
    // The six numbers are read into a local array, and the surface takes them over only when the
    // checks below have passed.
    int32_t head[6] = {s->orderU, s->orderV, s->countU, s->countV, s->isoU, s->isoV};
    r = ioFormat(io, "6i b", head, &s->surfFlags);
    const bool rational = (s->surfFlags & 1) != 0;
    const long long points = (long long)head[2] * head[3];
    const long long knotsU = (long long)head[2] + head[0];
    const long long knotsV = (long long)head[3] + head[1];
    if (!writing(io)) {
        if (r < 0) return r;
        // The points are held against what is left before they are multiplied by their size:
        // two 32-bit counts make a product that their size would carry past 64 bits.
        const int perPoint = rational ? 5 : 4;
        // A point needs one byte for its flag and one or more for each real. A rational 10 by 8
        // net of order 4 both ways needs 80 * 5 + 14 + 12 = 426 bytes at least.
        if (head[2] < 0 || head[3] < 0 || knotsU < 0 || knotsV < 0 ||
            !ioCheckCount(io, points, perPoint) ||
            !ioCheckCount(io, points * perPoint + knotsU + knotsV, 1)) {
            ioSetDamaged(io);
            return -1;
        }
        nurbSurfAlloc(s, head[0], head[1], head[2], head[3], head[4], head[5], s->surfFlags);
    } else {
        QM_ASSERT(points >= 0 && knotsU >= 0 && knotsV >= 0 &&
                  s->pointBytes.size() >= std::size_t(points) &&
                  s->points.size() >= std::size_t(points) * 3 &&
                  (!rational || s->weights.size() >= std::size_t(points)) &&
                  s->knotsU.size() >= std::size_t(knotsU) &&
                  s->knotsV.size() >= std::size_t(knotsV));
    }
    for (long long k = 0; k < points; ++k) {
        r = ioFormat(io, "b 3d", &s->pointBytes[std::size_t(k)], &s->points[std::size_t(k) * 3]);
        if (rational) r = ioFormat(io, "d", &s->weights[std::size_t(k)]);
        // Stops at the first failed point instead of running through a count that may be very
        // large.
        if (r < 0) return r;
    }
    r = ioFormat(io, "*d *d", int(knotsU), s->knotsU.data(), int(knotsV), s->knotsV.data());
    // Trim data follows only when bit 2 of the flags is set and the version is 4 or later.
    // trimRead returns nothing, so r stays that of the knots; a failure inside it shows through
    // ioFailed in readObject.
    if ((s->surfFlags & 2) && version >= 4) {
        if (!writing(io))
            trimRead(s, io);
        else if (s->writeTrims)
            s->writeTrims(io);
    }
    return r;
}

int lightIO(lkLight* l, io_buf* io) {
    ioVersion(io, LKC_LIGHT, 1);
    int r = gobjectIO(l, io);
    double* aim[1] = {l->aim};
    r = ioFormat(io, "bd3d3dVd", &l->kind, &l->intensity, l->color, l->position, aim, &l->last);
    return r;
}

int wallIO(lkWall* wall, io_buf* io) {
    // The record version follows the format version of the file: above 2 the side is a 16-bit
    // value, otherwise a single byte.
    const int version = ioVersion(io, LKC_WALL, io->version > 2 ? 1 : 0);
    int r = gobjectIO(wall, io);
    double* points[2] = {wall->points[0], wall->points[1]};
    if (version > 0) {
        r = ioFormat(io, "2V x s .b", points, &wall->value, &wall->side, 1, &wall->wallFlags);
    } else {
        uint8_t side = static_cast<uint8_t>(wall->side);
        r = ioFormat(io, "2V x c .b", points, &wall->value, &side, 1, &wall->wallFlags);
        if (!writing(io)) wall->side = side;
    }
    // Reduces any non-zero side to 1 or -1. The mask finds a negative value in either width: a
    // byte of 255 has bits in 0xF0 and becomes -1, while 2 becomes 1.
    if (!writing(io) && version <= 1 && wall->side != 0)
        wall->side = (wall->side & 0xF0F0) ? -1 : 1;
    if (!writing(io) && r < 0) return r;
    r = membersIO(wall, &wall->memberCount, wall->writeMembers, io);
    // Called only if membersIO succeeded, since otherwise BeginMembers was never called.
    if (!writing(io) && r >= 0) drawingOf(io).EndMembers(*wall);
    return r;
}

int volumeIO(lkVolume* v, io_buf* io) {
    ioVersion(io, LKC_VOLUME, 1);
    int r = gobjectIO(v, io);
    r = ioFormat(io, "2i", v->values);
    r = ioFormat(io, "i", &v->memberCount);
    if (writing(io)) {
        if (v->writeMembers) v->writeMembers(io);
        return r;
    }
    // A volume member takes at least three bytes: the kind byte and the two integers of the record
    // header.
    if (r < 0 || !ioCheckCount(io, v->memberCount, 3)) return -1;
    lkDrawing& drawing = drawingOf(io);
    drawing.BeginMembers(*v);
    for (int32_t i = 0; i < v->memberCount; ++i) {
        int8_t kind = 0;
        if (ioFormat(io, "b", &kind) < 0) break;
        // The kind stands before the record and is announced first, so the drawing knows it when
        // the member arrives.
        drawing.VolumeMember(kind);
        drawing.BeginMember();
        int status = 0;
        const int classId = objRead(io, &status);
        if (status == -1) {
            // An end marker where a surface or curve was promised: the rest are not read.
            if (!ioDamaged(io)) drawing.MembersCut(v->memberCount - i);
            break;
        }
        drawing.EndMember(classId);
    }
    // The transform follows the members, so the drawing cannot use it before EndMembers. That call
    // is made even after a failed read, which keeps the brackets paired.
    r = ioFormat(io, "12d", v->transform);
    drawing.EndMembers(*v);
    return r;
}

int clumpIO(lkClump* g, io_buf* io) {
    const int version = ioVersion(io, LKC_CLUMP, 3);
    int r = gobjectIO(g, io);
    if (!writing(io)) {
        if (r < 0) return r;
        if (version <= 2) g->color = 254;
    }
    r = membersIO(g, &g->memberCount, g->writeMembers, io);
    if (!writing(io) && r < 0) return r;
    if (version > 1) {
        if (writing(io)) {
            // A written clump carries the identity, three rows of four values, whatever its own
            // transform holds.
            double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
            r = ioFormat(io, "12d", identity);
        } else {
            r = ioFormat(io, "12d", g->transform);
        }
    }
    // Comes after the transform was read, so the drawing finds it in the clump when the members
    // are complete.
    if (!writing(io)) drawingOf(io).EndMembers(*g);
    return r;
}

int instanceIO(lkInstance* s, io_buf* io) {
    const int version = ioVersion(io, LKC_INSTANC2, 2);
    int r = gobjectIO(s, io);
    if (!writing(io) && version <= 1 && s->color == 7) s->color = 254;
    r = ioFormat(io, "Y16R", s->name.slot(), s->transform);
    if (version > 0) r = ioFormat(io, "SS", s->texts[0].slot(), s->texts[1].slot());
    return r;
}

// Class dispatch.

int objIO(uint16_t classId, io_buf* io) {
    // Each record is a local that ends with its case, so the drawing must take what it needs
    // during the call. Clumps, walls and volumes bypass readObject because they reach the drawing
    // through BeginMembers and EndMembers. A class not listed returns 0.
    switch (classId) {
    case LKC_LINE: {
        lkLine record;
        readObject(io, record, lineIO);
        break;
    }
    case LKC_ARC:
    case LKC_ARC3PT:
    case LKC_ARCTAN:
    case LKC_ARCCTR: {
        // Four classes share this type; the class id kept in the record tells them apart.
        lkArc record(classId);
        readObject(io, record,
                   classId == LKC_ARC3PT   ? arc3PtIO
                   : classId == LKC_ARCTAN ? arcTanIO
                   : classId == LKC_ARCCTR ? arcCtrIO
                                           : arcIO);
        break;
    }
    case LKC_ELLIPSE: {
        lkEllipse record;
        readObject(io, record, ellipseIO);
        break;
    }
    case LKC_CHAIN: {
        lkChain record;
        readObject(io, record, chainIO);
        break;
    }
    case LKC_TEXTED: {
        lkText record;
        readObject(io, record, textEdIO);
        break;
    }
    case LKC_STYLE: {
        auto style = std::make_shared<lkStyle>();
        styleIO(style.get(), io);
        // A style does not go to the drawing; it becomes the current style of the open file.
        // Shared ownership lets it outlive this case.
        if (!ioFailed(io)) io->currentStyle = style;
        break;
    }
    case LKC_DIMEN: {
        lkDimen record;
        readObject(io, record, dimIO);
        break;
    }
    case LKC_LDIMEN: {
        lkLDimen record;
        readObject(io, record, ldimIO);
        break;
    }
    case LKC_RDIMEN:
    case LKC_RADDIMEN:
    case LKC_DIADIMEN: {
        lkRDimen record(classId);
        readObject(io, record, rdimIO);
        break;
    }
    case LKC_ADIMEN: {
        lkADimen record;
        readObject(io, record, adimIO);
        break;
    }
    case LKC_CLUMP: {
        lkClump record;
        clumpIO(&record, io);
        break;
    }
    case LKC_INSTANC2: {
        lkInstance record;
        readObject(io, record, instanceIO);
        break;
    }
    case LKC_WALL: {
        lkWall record;
        wallIO(&record, io);
        break;
    }
    case LKC_UNITS:
    case LKC_HATCH: {
        lkHatch record(classId);
        hatchIO(&record, io);
        break;
    }
    case LKC_FILL: {
        lkFill record;
        readObject(io, record, fillIO);
        break;
    }
    case LKC_SPLINE: {
        lkSpline record;
        readObject(io, record, splineIO);
        break;
    }
    case LKC_NURBSURF: {
        lkNurbSurf record;
        readObject(io, record, nurbSurfIO);
        break;
    }
    case LKC_LIGHT: {
        lkLight record;
        readObject(io, record, lightIO);
        break;
    }
    case LKC_VOLUME: {
        lkVolume record;
        volumeIO(&record, io);
        break;
    }
    default:
        return 0;
    }
    return 1;
}

// Writes one record: the routine fills a new buffer and ioWriteBufA closes it, so the length can
// stand before the content. The casts rely on classId alone, so it must match the real type of the
// object.
int objWrite(gobject& record, io_buf* io) {
    QM_ASSERT(io && io->mode == 'w');
    ioPushBufA(io, static_cast<unsigned>(ioFindClass(io, record.classId, 1)));
    switch (record.classId) {
    case LKC_LINE:
        lineIO(static_cast<lkLine*>(&record), io);
        break;
    case LKC_ARC:
        arcIO(static_cast<lkArc*>(&record), io);
        break;
    case LKC_ARC3PT:
        arc3PtIO(static_cast<lkArc*>(&record), io);
        break;
    case LKC_ARCTAN:
        arcTanIO(static_cast<lkArc*>(&record), io);
        break;
    case LKC_ARCCTR:
        arcCtrIO(static_cast<lkArc*>(&record), io);
        break;
    case LKC_ELLIPSE:
        ellipseIO(static_cast<lkEllipse*>(&record), io);
        break;
    case LKC_CHAIN:
        chainIO(static_cast<lkChain*>(&record), io);
        break;
    case LKC_TEXTED:
        textEdIO(static_cast<lkText*>(&record), io);
        break;
    case LKC_DIMEN:
        dimIO(static_cast<lkDimen*>(&record), io);
        break;
    case LKC_LDIMEN:
        ldimIO(static_cast<lkLDimen*>(&record), io);
        break;
    case LKC_RDIMEN:
    case LKC_RADDIMEN:
    case LKC_DIADIMEN:
        rdimIO(static_cast<lkRDimen*>(&record), io);
        break;
    case LKC_ADIMEN:
        adimIO(static_cast<lkADimen*>(&record), io);
        break;
    case LKC_CLUMP:
        clumpIO(static_cast<lkClump*>(&record), io);
        break;
    case LKC_INSTANC2:
        instanceIO(static_cast<lkInstance*>(&record), io);
        break;
    case LKC_WALL:
        wallIO(static_cast<lkWall*>(&record), io);
        break;
    case LKC_UNITS:
    case LKC_HATCH:
        hatchIO(static_cast<lkHatch*>(&record), io);
        break;
    case LKC_FILL:
        fillIO(static_cast<lkFill*>(&record), io);
        break;
    case LKC_SPLINE:
        splineIO(static_cast<lkSpline*>(&record), io);
        break;
    case LKC_NURBSURF:
        nurbSurfIO(static_cast<lkNurbSurf*>(&record), io);
        break;
    case LKC_LIGHT:
        lightIO(static_cast<lkLight*>(&record), io);
        break;
    case LKC_VOLUME:
        volumeIO(static_cast<lkVolume*>(&record), io);
        break;
    default:
        // Classes without a case are written with the object header only.
        gobjectIO(&record, io);
        break;
    }
    const int written = ioWriteBufA(io, 1);
    // The results of the routines above are not looked at, so this check is what reports a
    // failure.
    return ioFailed(io) ? -1 : written;
}
