// The annotation records of the legacy format: styles, text, dimensions, hatches and fills.

#include "model/exchange/lanrek/lkannot.h"

#include "model/annotations/textdata.h"
#include "model/exchange/lanrek/lkdrawing.h"

#include <algorithm>
#include <climits>

namespace {

// Any mode other than 'w' is handled as reading throughout these routines.
bool writing(const io_buf* io) {
    return io->mode == 'w';
}

// Without a drawing on the buffer, one static object stands in, so callers need no null test. It
// is shared by all such calls and keeps its state between them.
lkDrawing& drawingOf(io_buf* io) {
    static lkDrawing none;
    return io->drawing ? *io->drawing : none;
}

// A counted text of a length read from the file: the length is checked against what the record
// still holds before the buffer is made. Writing cuts the text to the field's 16 bits.
int sizedTextIO(io_buf* io, std::string* text, long length) {
    if (writing(io)) {
        uint16_t n = static_cast<uint16_t>(std::min<std::size_t>(text->size(), 0xFFFF));
        return ioFormat(io, "C", &n, text->c_str());
    }
    // A negative length is taken as an empty text before the check and the conversion to 16 bits.
    if (length < 0) length = 0;
    if (!ioCheckCount(io, length, 1)) return -1;
    // One more than the length leaves room for the terminator. The cap comes before the addition
    // so that the sum fits 16 bits: length 5 gives 6, length 70000 gives 65535 and does not wrap.
    uint16_t capacity = static_cast<uint16_t>(std::min(length, 0xFFFEL) + 1);
    text->assign(capacity, '\0');
    const int r = ioFormat(io, "C", &capacity, text->data());
    // The string takes the size that stands in capacity after the read, which ioFormat can change
    // through the pointer.
    text->resize(capacity);
    return r;
}

// The order of the arguments is the order in the file and must match the format string letter by
// letter. The angular dimension does not come through here; it stores a shorter tail of its own.
int tailIO(lkDimTail* t, io_buf* io) {
    return ioFormat(io, "bbbb ff b f SS", &t->placement, &t->byte1, &t->zeros, &t->byte2,
                    &t->arrowHeight, &t->arrowWidth, &t->tolDecimals, &t->real, t->texts[0].slot(),
                    t->texts[1].slot());
}

// A kind outside the four gives -1. styleIO then writes just the kind and the name, and a reader
// of that record ends in its default case with kind 0.
int16_t fileStyleKind(uint16_t kind) {
    switch (kind) {
    case LK_STYLE_CHAR:
        return 0;
    case LK_STYLE_TEXT:
        return 1;
    case LK_STYLE_PARA:
        return 2;
    case LK_STYLE_LIST:
        return 3;
    default:
        return -1;
    }
}

// The member records of a hatch (its boundary), bracketed for the drawing when read.
int boundaryIO(lkHatch* h, io_buf* io) {
    int r = styleRefIO(&h->style, io);
    r = ioFormat(io, "i", &h->memberCount);
    // The count is already written at this point, so writeMembers must write exactly memberCount
    // records; the reader relies on that number.
    if (writing(io)) {
        if (h->writeMembers) h->writeMembers(io);
        return r;
    }
    // The count is checked before BeginMembers, so a bad one leaves no opened bracket in the
    // drawing.
    if (r < 0 || !ioCheckCount(io, h->memberCount, 2)) return -1;
    lkDrawing& drawing = drawingOf(io);
    drawing.BeginMembers(*h);
    readMembers(io, h->memberCount);
    drawing.EndMembers(*h);
    return r;
}

} // namespace

std::shared_ptr<lkStyle> styleMakeChar() {
    auto s = std::make_shared<lkStyle>();
    s->kind = LK_STYLE_CHAR;
    s->fontId = -1;
    return s;
}

std::shared_ptr<lkStyle> styleMakeText() {
    auto s = std::make_shared<lkStyle>();
    s->kind = LK_STYLE_TEXT;
    s->textScale = 1.0f;
    return s;
}

std::shared_ptr<lkStyle> styleMakePara() {
    auto s = std::make_shared<lkStyle>();
    s->kind = LK_STYLE_PARA;
    return s;
}

// Styles.

int styleIO(lkStyle* s, io_buf* io) {
    // The version returned steers the layout below: charByte comes with version 2, the "x" form of
    // the text and paragraph values with version 3, the extra list entry fields with version 4.
    const int version = ioVersion(io, LKC_STYLE, 4);
    int16_t kind = 0;
    int r;
    if (writing(io)) {
        kind = fileStyleKind(s->kind);
        int16_t nameLength = static_cast<int16_t>(std::min<std::size_t>(s->name.size(), SHRT_MAX));
        r = ioFormat(io, "ss", &kind, &nameLength);
        if (nameLength != 0) {
            uint16_t n = static_cast<uint16_t>(nameLength);
            r = ioFormat(io, "C", &n, s->name.c_str());
        }
    } else {
        int32_t nameLength = 0;
        r = ioFormat(io, "si", &kind, &nameLength);
        if (r < 0) return r;
        if (nameLength != 0)
            r = sizedTextIO(io, &s->name, nameLength);
        else
            s->name.clear();
        if (r < 0) return r;
    }
    // The switch runs on the file's number (0 to 3) in both directions, not on the LK_STYLE_*
    // code.
    switch (kind) {
    case 0: {
        s->kind = LK_STYLE_CHAR;
        int16_t fontLength =
            static_cast<int16_t>(std::min<std::size_t>(s->font.size(), SHRT_MAX - 1));
        r = ioFormat(io, "ffsss", &s->height, &s->charReal, &s->styleBits, &s->charValue,
                     &fontLength);
        if (writing(io)) {
            uint16_t n = static_cast<uint16_t>(fontLength);
            r = ioFormat(io, "C", &n, s->font.c_str());
        } else {
            if (r < 0) return r;
            // A negative length counts as 0, and one more is added for the terminator: 4 gives 5,
            // -3 gives 1.
            uint16_t capacity = static_cast<uint16_t>(std::max<int>(fontLength, 0) + 1);
            s->font.assign(capacity, '\0');
            r = ioFormat(io, "C", &capacity, s->font.data());
            s->font.resize(capacity);
            // The font id is not in the record; it is looked up from the name just read, so it
            // follows the fonts of the running system.
            s->fontId = TEXT_GetFontID(s->font.c_str());
        }
        if (version > 1) r = ioFormat(io, "c", &s->charByte);
        break;
    }
    case 1:
        s->kind = LK_STYLE_TEXT;
        r = ioFormat(io, version <= 2 ? "4D" : "4x", s->textValues);
        break;
    case 2:
        s->kind = LK_STYLE_PARA;
        r = ioFormat(io, version <= 2 ? "s5D" : "s5x", &s->alignment, s->paraValues);
        break;
    case 3: {
        s->kind = LK_STYLE_LIST;
        int16_t count = static_cast<int16_t>(std::min<std::size_t>(s->entries.size(), SHRT_MAX));
        r = ioFormat(io, "s4f", &count, s->listValues);
        if (!writing(io)) {
            // The entries are made only after the count has passed the check. The 9 matches the
            // nine values of "5f2s2f", the part that entries of every version have.
            if (r < 0 || !ioCheckCount(io, count, 9)) return -1;
            s->entries.assign(std::size_t(count), lkListEntry());
        }
        for (int16_t i = 0; i < count; ++i) {
            lkListEntry& e = s->entries[std::size_t(i)];
            r = ioFormat(io, "5f2s2f", e.reals, e.shorts, e.reals2);
            if (version > 3) r = ioFormat(io, "sfs6f", &e.extra1, &e.extra2, &e.extra3, e.extra4);
            if (r < 0) return r;
        }
        break;
    }
    default:
        s->kind = 0;
        break;
    }
    return r;
}

// References count from 1: 3 gives styles[2]. A failed read, a negative number or one past the
// table gives null, which callers take as no style.
std::shared_ptr<lkStyle> styleRead(io_buf* io) {
    int32_t n = 0;
    if (ioFormat(io, "l", &n) < 0) return nullptr;
    if (n == 0) {
        // objRead hands the style over through currentStyle. Clearing it first keeps the style of
        // an earlier reference from being taken when the record that follows sets none.
        io->currentStyle.reset();
        int status = 0;
        objRead(io, &status);
        std::shared_ptr<lkStyle> style = io->currentStyle;
        // The position in the table is the number later references use, so styles must be added in
        // the order they are read.
        if (style) io->styles.push_back(style);
        return style;
    }
    if (n > 0 && std::size_t(n) <= io->styles.size()) return io->styles[std::size_t(n) - 1];
    return nullptr;
}

// A style is written out in full at each reference, even when the table already holds it; no back
// reference is made. Each one also takes a place in the table, as it will when read.
int styleWrite(const std::shared_ptr<lkStyle>& style, io_buf* io) {
    if (!style) {
        // A number past any table the reader can hold: no style.
        int32_t none = INT32_MAX;
        return ioFormat(io, "l", &none);
    }
    if (io->styles.size() == io->styles.capacity()) io->styles.reserve(io->styles.size() + 4);
    io->styles.push_back(style);
    int32_t zero = 0;
    int r = ioFormat(io, "l", &zero);
    // The content is collected in a pushed buffer and then written as one record, so the push must
    // be matched by ioWriteBufA. A failure inside styleIO is caught through ioFailed below.
    ioPushBufA(io, static_cast<unsigned>(ioFindClass(io, LKC_STYLE, 1)));
    styleIO(style.get(), io);
    const int written = ioWriteBufA(io, 1);
    return r < 0 || ioFailed(io) ? -1 : r + written;
}

int styleRefIO(std::shared_ptr<lkStyle>* style, io_buf* io) {
    if (writing(io)) return styleWrite(*style, io);
    *style = styleRead(io);
    // A null style is not an error by itself; only a failed buffer is.
    return ioFailed(io) ? -1 : 0;
}

// Text.

int textEdIO(lkText* t, io_buf* io) {
    ioVersion(io, LKC_TEXTED, 1);
    int r = gobjectIO(t, io);
    // When reading, the flags start at 0 and the ones found are added to the record's own
    // afterwards. The count of 1 below is what gets written, and is replaced when reading.
    uint16_t flags = writing(io) ? static_cast<uint16_t>(t->textFlags & 0x1100) : 0;
    int32_t paragraphs = 1;
    r = ioFormat(io, "16d xx s 3d ii", t->transform, &t->frameWidth, &t->second, &flags, t->vector,
                 &t->value, &paragraphs);
    if (!writing(io)) {
        if (r < 0) return r;
        t->textFlags |= flags;
        if (t->frameWidth > LK_MAX_FRAME_WIDTH) t->frameWidth = LK_MAX_FRAME_WIDTH;
    }
    r = styleRefIO(&t->style, io);
    if (writing(io)) {
        // One paragraph with one run.
        static const lkParagraph empty;
        // A text without paragraphs is still written as one empty paragraph, because the count of
        // 1 has already gone out.
        const lkParagraph& p = t->paragraphs.empty() ? empty : t->paragraphs.front();
        std::shared_ptr<lkStyle> style = p.style;
        r = styleRefIO(&style, io);
        std::string text = p.text;
        // The four values line up with what the reader takes as the paragraph's two values, its
        // run count and its text length: "Hello" gives -1, -1, 1, 5.
        int32_t values[4] = {-1, -1, 1,
                             static_cast<int32_t>(std::min<std::size_t>(text.size(), 0xFFFF))};
        r = ioFormat(io, "4i", values);
        // Without a run, a null style and the value 0 are written, since the run count above
        // promises one run.
        std::shared_ptr<lkStyle> runStyle = p.runs.empty() ? nullptr : p.runs.front().style;
        int32_t runValue = p.runs.empty() ? 0 : p.runs.front().value;
        r = styleRefIO(&runStyle, io);
        r = ioFormat(io, "i", &runValue);
        r = sizedTextIO(io, &text, 0);
        return r;
    }
    if (r < 0 || !ioCheckCount(io, paragraphs, 6)) return -1;
    t->paragraphs.assign(std::size_t(paragraphs), lkParagraph());
    for (lkParagraph& p : t->paragraphs) {
        if (styleRefIO(&p.style, io) < 0) return -1;
        int32_t runs = 0;
        int32_t length = 0;
        // The text length stands before the runs but the characters come after them, so it is kept
        // until the runs are read.
        r = ioFormat(io, "2i i i", p.values, &runs, &length);
        if (r < 0 || !ioCheckCount(io, runs, 2)) return -1;
        p.runs.assign(std::size_t(runs), lkRun());
        for (lkRun& run : p.runs) {
            if (styleRefIO(&run.style, io) < 0) return -1;
            if (ioFormat(io, "i", &run.value) < 0) return -1;
        }
        r = sizedTextIO(io, &p.text, length);
        if (r < 0) return r;
    }
    return r;
}

// Dimensions.

lkDimen::lkDimen(uint16_t id) : gobject(id) {
    pen = 33;
}

// The text object is owned through a unique_ptr, so it is cloned here and two dimensions never
// share one. The members are listed by hand: a new one must be added to this list or copies lose
// it.
lkDimen::lkDimen(const lkDimen& other)
    : gobject(other), text(other.text), tolUpper(other.tolUpper), tolLower(other.tolLower),
      decimals(other.decimals), tolKind(other.tolKind), arrowKind(other.arrowKind),
      dimFlags(other.dimFlags),
      textObject(other.textObject ? std::make_unique<lkText>(*other.textObject) : nullptr),
      tail(other.tail) {}

lkDimen& lkDimen::operator=(const lkDimen& other) {
    if (this != &other) {
        // The copy is made first and then moved in, so an exception while copying leaves this
        // object as it was. The move assignment is the defaulted one and does not come back here.
        lkDimen copy(other);
        *this = std::move(copy);
    }
    return *this;
}

lkLDimen::lkLDimen() : lkDimen(LKC_LDIMEN) {
    tail.placement = 2;
}

int dimIO(lkDimen* d, io_buf* io) {
    int version;
    int r;
    // The version stands before the common object data up to buffer version 2 and after it from 3
    // on; the order must stay the same for reading and writing.
    if (io->version <= 2) {
        version = ioVersion(io, LKC_DIMEN, 4);
        r = gobjectIO(d, io);
    } else {
        r = gobjectIO(d, io);
        version = ioVersion(io, LKC_DIMEN, 4);
    }
    if (version < 2) return r;
    int32_t hasText = d->textObject ? 1 : 0;
    r = ioFormat(io, "S ff bbbb i", d->text.slot(), &d->tolUpper, &d->tolLower, &d->decimals,
                 &d->tolKind, &d->arrowKind, &d->dimFlags, &hasText);
    if (writing(io)) {
        // The text goes straight into the dimension's own data, announced by hasText, and not as a
        // separate record the way styleWrite does it.
        if (d->textObject) r = textEdIO(d->textObject.get(), io);
        return r;
    }
    if (r < 0) return r;
    // A record that is read again must not keep the text object of its earlier content.
    d->textObject.reset();
    if (hasText != 0) {
        d->textObject = std::make_unique<lkText>();
        r = textEdIO(d->textObject.get(), io);
    }
    return r;
}

int ldimIO(lkLDimen* d, io_buf* io) {
    const int version = ioVersion(io, LKC_LDIMEN, io->version >= 3 ? 5 : 2);
    int r = dimIO(d, io);
    // Below version 5 just the common part is handled, and the linear fields keep the values they
    // had.
    if (version < 5) return r;
    // "V" takes an array of pointers to triples of doubles, hence these small tables; the numbers
    // themselves go straight to and from the record.
    double* points[3] = {d->points[0], d->points[1], d->points[2]};
    double* further[1] = {d->further};
    double* axis[2] = {d->axis[0], d->axis[1]};
    int16_t kind = d->linearKind; // written twice; the first is dropped when read
    r = ioFormat(io, "3V 2f s c 3d s V 2V f b f s 6f", points, d->reals, &kind, &d->rawByte,
                 d->vector, &d->linearKind, further, axis, &d->witnessGap, &d->witnessFlags,
                 &d->witnessExtension, &d->dimLineInside, d->reals6);
    return tailIO(&d->tail, io);
}

int rdimIO(lkRDimen* d, io_buf* io) {
    const int version = ioVersion(io, d->classId, 6);
    int r = dimIO(d, io);
    double* points[3] = {d->points[0], d->points[1], d->points[2]};
    double* axes[2] = {d->axis1, d->axis2};
    // The oldest layout has a fourth point and a second string that have no field here; they are
    // read into locals to keep the position right, and dropped.
    if (version <= 0) {
        double fourth[3] = {};
        double* dropped[1] = {fourth};
        lkString other;
        r = ioFormat(io, "3V V 2f SS", points, dropped, d->reals, d->text.slot(), other.slot());
    } else {
        r = ioFormat(io, "3V 2f", points, d->reals);
        // Each version adds to the one before, so the tests build up: version 4 has the flags, the
        // axes and tolDecimals. In version 6 tolDecimals and zeros occur twice, and the values in
        // the tail, read last, stand.
        if (version >= 2) r = ioFormat(io, "b", &d->radialFlags);
        if (version >= 3) r = ioFormat(io, "2V", axes);
        if (version >= 4) r = ioFormat(io, "b", &d->tail.tolDecimals);
        if (version >= 5) r = ioFormat(io, "b", &d->tail.zeros);
        if (version >= 6) r = tailIO(&d->tail, io);
    }
    // The axes are stored from version 3 on. Older records get the z direction and the x
    // direction, so a reused record does not keep stale ones.
    if (!writing(io) && version <= 2) {
        d->axis1[0] = 0, d->axis1[1] = 0, d->axis1[2] = 1;
        d->axis2[0] = 1, d->axis2[1] = 0, d->axis2[2] = 0;
    }
    return r;
}

int adimIO(lkADimen* d, io_buf* io) {
    const int version = ioVersion(io, LKC_ADIMEN, 3);
    int r = dimIO(d, io);
    double* points[8];
    for (int i = 0; i < 8; ++i)
        points[i] = d->points[i];
    // "*V" takes its count from the arguments. Versions 0 and 1 hold seven points, so the eighth
    // keeps its earlier value, (1, 0, 0) in a new record.
    if (version <= 0) {
        r = ioFormat(io, "*V", 7, points);
    } else if (version == 1) {
        r = ioFormat(io, "*Vf", 7, points, d->reals);
    } else if (version == 2) {
        r = ioFormat(io, "*V2f", 8, points, d->reals);
    } else {
        // This tail ends at tolDecimals; the last real and the two strings of lkDimTail are not
        // stored for angular dimensions.
        lkDimTail& t = d->tail;
        r = ioFormat(io, "*V4f bbbb ff b", 8, points, d->reals, &t.placement, &t.byte1, &t.zeros,
                     &t.byte2, &t.arrowHeight, &t.arrowWidth, &t.tolDecimals);
    }
    // In these versions bit 0x10 comes from the sign of the seventh point's z: -1 sets it, 0 or 1
    // clears it. Both branches are needed, because dimIO may already have read a value into
    // dimFlags.
    if (!writing(io) && version <= 1) {
        if (d->points[6][2] < 0)
            d->dimFlags = static_cast<int8_t>(d->dimFlags | 0x10);
        else
            d->dimFlags = static_cast<int8_t>(d->dimFlags & ~0x10);
    }
    return r;
}

// Hatches and fills.

int hatchIO(lkHatch* h, io_buf* io) {
    const int version = ioVersion(io, h->classId, io->version > 2 ? 3 : 2);
    int r = gobjectIO(h, io);
    if (version >= 2) r = ioFormat(io, "x", &h->value);
    if (version > 2) r = ioFormat(io, "6d", h->reals);
    // A failed read stops here, before the drawing is told of a boundary. Writing goes on to the
    // boundary in any case.
    if (!writing(io) && r < 0) return r;
    return boundaryIO(h, io);
}

// A fill has no version of its own and no boundary; its values follow the common object data
// directly.
int fillIO(lkFill* f, io_buf* io) {
    int r = gobjectIO(f, io);
    r = ioFormat(io, "x x 6d", &f->values[0], &f->values[1], f->reals);
    return r;
}
