// The annotation records: styles and style references, text, dimensions, hatches and fills.

#include "lkfixture.h"

using namespace lktest;

namespace {

// Checks that annotation records survive the legacy format, using a RecordingDrawing that keeps
// what the reader delivers. RoundTrip writes records with objWrite to a scratch file and reads
// them back, while ReadCrafted reads bytes put together by hand, used here for older versions and
// corrupt counts. In both, damaged starts as true, so a read that leaves it untouched counts as a
// failure, and the result is true for an undamaged read. MakeText and ExpectSameText belong
// together, as the second expects values that the first sets.
bool RoundTrip(const std::function<void(io_buf*)>& write, RecordingDrawing& d) {
    ScratchFolder folder;
    const std::string path = folder.File("trip.lnr");
    EXPECT_EQ(WriteLegacy(path, write), 1);
    bool damaged = true;
    ReadRecords(path, &d, &damaged);
    return !damaged;
}

// The first argument of record() is a position in classes, so the order of that list decides which
// class a record belongs to. Classes can be listed without a record of their own, as dimen and
// gobject are.
bool ReadCrafted(const Bytes& objects, const std::vector<ClassDef>& classes, RecordingDrawing& d) {
    ScratchFolder folder;
    const std::string path = folder.File("crafted.lnr");
    WriteBytes(path, LegacyFile(objects, classes));
    bool damaged = true;
    ReadRecords(path, &d, &damaged);
    return !damaged;
}

// A text record with one paragraph of one run, as the export makes them.
lkText MakeText(const std::string& string) {
    lkText t;
    // Sets entries 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix. Entry 3, set next, ends the
    // first row, which is where vectXform takes the x translation from.
    for (int i = 0; i < 4; ++i)
        t.transform[5 * i] = 1;
    t.transform[3] = 2.5;
    t.frameWidth = 4;
    t.second = 0.25;
    // Bit 0x0004 does not survive the trip: ExpectSameText expects 0x1100 alone.
    t.textFlags = 0x1100 | 0x0004;
    t.vector[0] = 1;
    t.style = styleMakeText();
    // 0.5 and the other fractions in this text are exact in binary, so the values read back can be
    // compared with EXPECT_EQ.
    for (long double& v : t.style->textValues)
        v = 0.5;
    lkParagraph p;
    p.style = styleMakePara();
    p.style->alignment = 2;
    lkRun run;
    run.style = styleMakeChar();
    run.style->height = 0.125f;
    run.style->font = "Courier New";
    run.style->styleBits = 3;
    run.style->charByte = 9;
    run.style->name = "body";
    run.value = 0;
    p.runs.push_back(run);
    p.text = string;
    t.paragraphs.push_back(p);
    return t;
}

// Fits texts from MakeText only, since the alignment, the font and the character values are
// compared with fixed values. A failed ASSERT returns from this helper alone; the calling test
// goes on.
void ExpectSameText(const lkText& want, const lkText& got) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(got.transform[i], want.transform[i]);
    EXPECT_EQ(got.frameWidth, want.frameWidth);
    EXPECT_EQ(got.second, want.second);
    EXPECT_EQ(got.textFlags, 0x1100);
    ASSERT_TRUE(got.style);
    EXPECT_EQ(got.style->kind, LK_STYLE_TEXT);
    EXPECT_EQ(got.style->textValues[3], 0.5L);
    ASSERT_EQ(got.paragraphs.size(), 1u);
    const lkParagraph& p = got.paragraphs[0];
    EXPECT_EQ(p.text, want.paragraphs[0].text);
    ASSERT_TRUE(p.style);
    EXPECT_EQ(p.style->alignment, 2);
    ASSERT_EQ(p.runs.size(), 1u);
    ASSERT_TRUE(p.runs[0].style);
    const lkStyle& c = *p.runs[0].style;
    EXPECT_EQ(c.kind, LK_STYLE_CHAR);
    EXPECT_EQ(c.height, 0.125f);
    EXPECT_EQ(c.font, "Courier New");
    // MakeText sets no fontId, so the 2 comes from styleMakeChar or from the conversion.
    EXPECT_EQ(c.fontId, 2);
    EXPECT_EQ(c.styleBits, 3);
    EXPECT_EQ(c.charByte, 9);
    EXPECT_EQ(c.name, "body");
}

} // namespace

TEST(LkAnnot, TextRoundTrip) {
    // The byte 0xA1 lies outside ASCII and must come back unchanged as a single byte. The space
    // after it ends the hex escape.
    lkText t = MakeText("Hello \xA1 world");
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip([&](io_buf* io) { objWrite(t, io); }, d));
    ASSERT_EQ(d.objects.size(), 1u);
    ExpectSameText(t, *d.Get<lkText>(0));
    EXPECT_EQ(d.exact, std::vector<bool>{true});
}

TEST(LkAnnot, FrameWidthIsBounded) {
    lkText t = MakeText("x");
    // Ten times the limit goes in and 1e15 comes back. The test does not settle whether the writer
    // or the reader applies the limit.
    t.frameWidth = 1e16L;
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip([&](io_buf* io) { objWrite(t, io); }, d));
    EXPECT_EQ(d.Get<lkText>(0)->frameWidth, 1e15L);
}

TEST(LkAnnot, StyleReferencesNumberTheTable) {
    // Reference 0 with a character style, then references 1 and 2.
    Bytes style;
    style.I(0).I(4).C("bold").R(2).R(0).I(1).I(0).I(5).C("Times").raw({7});
    Bytes refs;
    // Reference 0 is followed by the style itself, which enters the table. Reference 1 then means
    // the first entry, and 2 finds nothing, as the table holds one style.
    refs.I(0).record(1, style).I(1).I(2);
    ScratchFolder folder;
    const std::string path = folder.File("s.lnr");
    // The object area holds just the references, which the test reads itself.
    ByteVec file = LegacyFile(refs, {{"line", 3}, {"style", 4}});
    WriteBytes(path, file);
    io_buf* io = nullptr;
    ASSERT_EQ(ioOpen(&io, path.c_str(), int(path.size()), LK_OPEN_READ), 1);
    std::shared_ptr<lkStyle> first = styleRead(io);
    std::shared_ptr<lkStyle> again = styleRead(io);
    std::shared_ptr<lkStyle> none = styleRead(io);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, LK_STYLE_CHAR);
    EXPECT_EQ(first->name, "bold");
    EXPECT_EQ(first->font, "Times");
    EXPECT_EQ(first->fontId, 0);
    EXPECT_EQ(first->charByte, 7);
    EXPECT_EQ(io->styles.size(), 1u);
    // Compares pointers: the second reference shares the first style object and is no copy.
    EXPECT_EQ(again, first);
    EXPECT_EQ(none, nullptr);
    ioClose(io);
}

TEST(LkAnnot, StyleKindsRoundTrip) {
    auto list = std::make_shared<lkStyle>();
    list->kind = LK_STYLE_LIST;
    list->name = "tabs";
    list->listValues[2] = 0.5f;
    lkListEntry e;
    e.reals[4] = 1.5f;
    e.shorts[1] = -2;
    e.extra4[5] = 3;
    list->entries = {e, lkListEntry()};
    // Its kind is not set here and is expected back as 0, with the name intact.
    auto unknown = std::make_shared<lkStyle>();
    unknown->name = "odd";
    auto para = styleMakePara();
    para->paraValues[4] = 0.75L;
    lkText t;
    t.style = list;
    lkParagraph p;
    p.style = para;
    p.runs.push_back(lkRun{unknown, 4});
    t.paragraphs.push_back(p);
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip([&](io_buf* io) { objWrite(t, io); }, d));
    const lkText* r = d.Get<lkText>(0);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->style);
    EXPECT_EQ(r->style->kind, LK_STYLE_LIST);
    EXPECT_EQ(r->style->name, "tabs");
    EXPECT_EQ(r->style->listValues[2], 0.5f);
    EXPECT_EQ(r->style->entries, list->entries);
    ASSERT_EQ(r->paragraphs.size(), 1u);
    EXPECT_EQ(r->paragraphs[0].style->paraValues[4], 0.75L);
    ASSERT_TRUE(r->paragraphs[0].runs[0].style);
    EXPECT_EQ(r->paragraphs[0].runs[0].style->kind, 0);
    EXPECT_EQ(r->paragraphs[0].runs[0].style->name, "odd");
    EXPECT_EQ(r->paragraphs[0].runs[0].value, 4);
}

TEST(LkAnnot, DimensionsRoundTrip) {
    lkLDimen l;
    l.text.Set("<>#mm");
    l.tolUpper = 0.5f;
    l.tolLower = -0.25f;
    l.decimals = 2;
    l.tolKind = 3;
    l.arrowKind = 1;
    l.dimFlags = 0x10;
    l.textObject = std::make_unique<lkText>(MakeText("12.5"));
    // Gives (1, 0, 0), (0, 2, 0) and (0, 0, 3), so that a swapped point or coordinate shows up.
    for (int i = 0; i < 3; ++i)
        l.points[i][i] = i + 1;
    l.linearKind = 2;
    l.axis[0][0] = 1, l.axis[1][1] = 1;
    l.tail.zeros = 5;
    l.tail.texts[1].Set("tail");
    // The record type serves more than one class, so the class id given here has to come back as
    // well.
    lkRDimen r(LKC_DIADIMEN);
    r.radialFlags = 3;
    r.points[2][0] = 7;
    r.tail.tolDecimals = 4;
    r.tail.zeros = 2;
    lkADimen a;
    for (int i = 0; i < 8; ++i)
        a.points[i][2] = i;
    a.reals[3] = 9;
    a.tail.arrowWidth = 0.5f;
    lkDimen plain;
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip(
        [&](io_buf* io) {
            objWrite(l, io);
            objWrite(r, io);
            objWrite(a, io);
            objWrite(plain, io);
        },
        d));
    ASSERT_EQ(d.objects.size(), 4u);
    EXPECT_EQ(d.exact, std::vector<bool>(4, true));

    const lkLDimen* rl = d.Get<lkLDimen>(0);
    // Not set above, like vector, the witness values, reals6, tail.placement, tail.byte2 and
    // tail.real below: these checks pin the defaults that come out of the trip.
    EXPECT_EQ(rl->pen, 33);
    EXPECT_STREQ(rl->text.get(), "<>#mm");
    EXPECT_EQ(rl->tolLower, -0.25f);
    EXPECT_EQ(rl->decimals, 2);
    EXPECT_EQ(rl->tolKind, 3);
    EXPECT_EQ(rl->dimFlags, 0x10);
    ASSERT_TRUE(rl->textObject);
    ExpectSameText(*l.textObject, *rl->textObject);
    ExpectPoint(rl->points[2], 0, 0, 3);
    EXPECT_EQ(rl->linearKind, 2);
    ExpectPoint(rl->axis[1], 0, 1, 0);
    ExpectPoint(rl->vector, 0, 0, 1);
    EXPECT_EQ(rl->witnessFlags, 3);
    EXPECT_EQ(rl->witnessGap, 0.4f);
    EXPECT_EQ(rl->reals6[2], 1.0f);
    EXPECT_EQ(rl->tail.placement, 2);
    EXPECT_EQ(rl->tail.zeros, 5);
    EXPECT_EQ(rl->tail.byte2, 100);
    EXPECT_EQ(rl->tail.real, 0.75f);
    EXPECT_STREQ(rl->tail.texts[1].get(), "tail");

    const lkRDimen* rr = d.Get<lkRDimen>(1);
    EXPECT_EQ(rr->classId, LKC_DIADIMEN);
    EXPECT_EQ(rr->radialFlags, 3);
    ExpectPoint(rr->points[2], 7, 0, 0);
    ExpectPoint(rr->axis1, 0, 0, 1);
    ExpectPoint(rr->axis2, 1, 0, 0);
    EXPECT_EQ(rr->tail.tolDecimals, 4);
    EXPECT_EQ(rr->tail.zeros, 2);
    EXPECT_FALSE(rr->textObject);

    const lkADimen* ra = d.Get<lkADimen>(2);
    // Only z was set, to 7. The 1 in x is a default of the eighth point, which
    // OlderDimensionVersions expects too.
    ExpectPoint(ra->points[7], 1, 0, 7);
    EXPECT_EQ(ra->reals[3], 9.0f);
    EXPECT_EQ(ra->reals[0], 0.75f);
    EXPECT_EQ(ra->tail.arrowWidth, 0.5f);
    EXPECT_EQ(d.Get<lkDimen>(3)->classId, LKC_DIMEN);
}

TEST(LkAnnot, OlderDimensionVersions) {
    // The common part of a dimension: no text record.
    Bytes common;
    common.header().S("#").R(0).R(0).I(3).I(0).I(0).I(0).I(0);
    // Radial version 2: axis vectors defaulted; version 0: a fourth point and a text dropped.
    Bytes r2, r0, l4, a1;
    r2.add(common).V(1, 0, 0).V(0, 1, 0).V(0, 0, 1).R(1).R(2).I(1);
    // The text "again" comes after the reals and replaces the # of the common part. The point (5,
    // 5, 5) must not end up in points[2].
    r0.add(common).V(1, 0, 0).V(0, 1, 0).V(0, 0, 1).V(5, 5, 5).R(1).R(2).S("again").S("gone");
    // Linear version 4: the common part only.
    l4.add(common);
    // Angular version 1: seven points and a real; bit 0x10 from the seventh point's z.
    a1.add(common);
    // Six points have z 0 and the seventh has -1. None of the integers that common adds after its
    // header has bit 0x10, so the flag checked below does not come from them.
    for (int i = 0; i < 7; ++i)
        a1.V(0, 0, i == 6 ? -1 : 0);
    a1.R(0.5);
    const std::vector<ClassDef> classes = {{"rdimen", 2}, {"raddimen", 0}, {"ldimen", 4},
                                           {"adimen", 1}, {"dimen", 4},    {"gobject", 3}};
    RecordingDrawing d;
    ASSERT_TRUE(ReadCrafted(
        Bytes().record(0, r2).record(1, r0).record(2, l4).record(3, a1).endMarker(), classes, d));
    ASSERT_EQ(d.objects.size(), 4u);
    EXPECT_EQ(d.exact, std::vector<bool>(4, true));
    const lkRDimen* v2 = d.Get<lkRDimen>(0);
    EXPECT_EQ(v2->radialFlags, 1);
    ExpectPoint(v2->axis1, 0, 0, 1);
    ExpectPoint(v2->axis2, 1, 0, 0);
    const lkRDimen* v0 = d.Get<lkRDimen>(1);
    ExpectPoint(v0->points[2], 0, 0, 1);
    EXPECT_STREQ(v0->text.get(), "again");
    EXPECT_EQ(d.Get<lkLDimen>(2)->linearKind, 0);
    EXPECT_EQ(d.Get<lkADimen>(3)->dimFlags & 0x10, 0x10);
    ExpectPoint(d.Get<lkADimen>(3)->points[7], 1, 0, 0);
    EXPECT_EQ(d.Get<lkADimen>(3)->reals[0], 0.5f);
}

TEST(LkAnnot, HatchAndFillRoundTrip) {
    lkHatch h;
    h.value = 0.5L;
    h.reals[5] = 6;
    h.style = styleMakeText();
    // Announces the one record that writeMembers writes below; the two have to agree.
    h.memberCount = 1;
    h.writeMembers = [](io_buf* io) {
        lkLine l;
        objWrite(l, io);
    };
    lkFill f;
    f.values[1] = 2;
    f.reals[0] = -1;
    RecordingDrawing d;
    ASSERT_TRUE(RoundTrip(
        [&](io_buf* io) {
            objWrite(h, io);
            objWrite(f, io);
        },
        d));
    // The line arrives between the begin and end of the hatch, and the fill after it stands
    // outside. The hatch goes to containers and not to objects, which leaves the fill at index 1
    // behind the line.
    EXPECT_EQ(d.events, (std::vector<std::string>{"begin 62", "object 27", "end 62", "object 63"}));
    ASSERT_EQ(d.containers.size(), 1u);
    const lkHatch* rh = static_cast<const lkHatch*>(d.containers[0].get());
    EXPECT_EQ(rh->classId, LKC_HATCH);
    EXPECT_EQ(rh->value, 0.5L);
    EXPECT_EQ(rh->reals[5], 6);
    ASSERT_TRUE(rh->style);
    EXPECT_EQ(rh->style->kind, LK_STYLE_TEXT);
    EXPECT_EQ(rh->memberCount, 1);
    const lkFill* rf = d.Get<lkFill>(1);
    ASSERT_NE(rf, nullptr);
    EXPECT_EQ(rf->values[1], 2.0L);
    EXPECT_EQ(rf->reals[0], -1);
}

TEST(LkAnnot, CountsBeyondTheRecordAreDamage) {
    Bytes text;
    text.header();
    for (int i = 0; i < 16; ++i)
        text.R(0);
    text.R(0).R(0).I(0).V(0, 0, 0).I(0);
    // Each variant is complete up to one count that promises too much: 5000000 paragraphs, 900000
    // runs, or a string of 60000 bytes of which one is present.
    Bytes paragraphs = Bytes().add(text).I(5000000).I(3);
    Bytes runs = Bytes().add(text).I(1).I(3).I(3).I(-1).I(-1).I(900000).I(4);
    Bytes length = Bytes().add(text).I(1).I(3).I(3).I(-1).I(-1).I(0).I(60000).I(1).raw({'a'});
    Bytes style = Bytes().I(3).I(0).I(20000).R(0).R(0).R(0).R(0);
    const std::vector<ClassDef> classes = {{"textEd", 1}, {"style", 4}, {"gobject", 3}};
    for (const Bytes* content : {&paragraphs, &runs, &length}) {
        RecordingDrawing d;
        EXPECT_FALSE(ReadCrafted(Bytes().record(0, *content).endMarker(), classes, d));
        // A damaged text must not reach the drawing, not even in part.
        EXPECT_TRUE(d.objects.empty());
    }
    RecordingDrawing d;
    EXPECT_FALSE(ReadCrafted(Bytes().record(1, style).endMarker(), classes, d));
}
