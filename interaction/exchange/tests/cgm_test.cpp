// The CGM encoder read back by an independent element decoder, and the export's font mapping.

#include "interaction/exchange/cgmencode.h"
#include "interaction/exchange/cgmwrite.h"
#include "model/exchange/tests/cgm_decoder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Image = std::unique_ptr<cdImageStruct, void (*)(cdImageStruct*)>;

// The deleter travels with the pointer, so the image is destroyed even when an ASSERT leaves the
// test early.
Image Make(int w = 1000, int h = 800) {
    return Image(cdImageCreate(w, h), cdImageDestroy);
}

// Ends the image and decodes it; the elements without the No-ops of the padding.
std::vector<CgmElement> Finish(cdImageStruct* im) {
    // The encoder writes into this local string through outtext, with no file given, so the image
    // is not to be encoded again once Finish() has returned. A No-op is the element with class 0
    // and id 0.
    std::string bytes;
    im->outtext = &bytes;
    EXPECT_EQ(cdImageCgm(im, nullptr), 1);
    std::vector<CgmElement> all, out;
    EXPECT_TRUE(CGM_Decode(bytes, &all)) << "whole elements to the last byte";
    for (const CgmElement& e : all)
        if (e.cls != 0 || e.id != 0) out.push_back(e);
    return out;
}

std::vector<std::string> Names(const std::vector<CgmElement>& list) {
    std::vector<std::string> n;
    for (const CgmElement& e : list)
        n.push_back(CGM_Name(e));
    return n;
}

// nth counts from 0 and goes down only on a matching name, because && skips the decrement
// otherwise. The pointer reaches into list, which must outlive it; too few matches give null.
const CgmElement* Find(const std::vector<CgmElement>& list, const char* name, int nth = 0) {
    for (const CgmElement& e : list)
        if (CGM_Name(e) == name && nth-- == 0) return &e;
    return nullptr;
}

TEST(CgmEncoder, AnEmptyImageIsTheHeaderAndOnePicture) {
    // Set before Make(), because creating the image already writes the header, as the refused
    // cdCgmHeader() in the states test shows.
    cgm_header = "'Source:test'";
    Image im = Make(640, 480);
    ASSERT_TRUE(im);
    const auto list = Finish(im.get());
    const std::vector<std::string> expected = {"BEGIN METAFILE",
                                               "METAFILE VERSION",
                                               "METAFILE DESCRIPTION",
                                               "COLOUR PRECISION",
                                               "COLOUR INDEX PRECISION",
                                               "MAXIMUM COLOUR INDEX",
                                               "METAFILE ELEMENT LIST",
                                               "FONT LIST",
                                               "BEGIN PICTURE",
                                               "COLOUR SELECTION MODE",
                                               "VDC EXTENT",
                                               "BEGIN PICTURE BODY",
                                               "END PICTURE",
                                               "END METAFILE"};
    EXPECT_EQ(Names(list), expected);
    EXPECT_EQ(list[0].Str(0), "cgmw: Murtov, Inc.");
    EXPECT_EQ(list[2].Str(0), "'Source:test'");
    // The 13 characters would fit the short form, which holds up to 30 octets, so the long form
    // here does not come from the length of the text.
    EXPECT_TRUE(list[2].longForm);
    EXPECT_EQ(list[3].I16(0), 8);
    EXPECT_EQ(list[5].U8(0), 255);
    // A count of one, then the pair -1, 1, which is CGM's shorthand for the drawing-plus-control
    // set.
    EXPECT_EQ(list[6].I16(0), 1);
    EXPECT_EQ(list[6].I16(2), -1);
    EXPECT_EQ(list[6].I16(4), 1);
    EXPECT_EQ(list[7].Str(0), "TIMES_ROMAN");
    EXPECT_EQ(list[8].Str(0), "picture 1");
    // The extent is two corners of two 16-bit values each, so offsets 4 and 6 hold the second
    // corner: the image's width and height.
    EXPECT_EQ(list[10].I16(4), 640);
    EXPECT_EQ(list[10].I16(6), 480);
    // The header block and the picture block end on 4-byte boundaries.
    EXPECT_EQ(list[8].offset % 4, 0u);
}

TEST(CgmEncoder, PolylinesUseTheShortFormUpToSevenPoints) {
    // A point takes 4 octets and the short form holds 30: 7 points are 28 octets and fit, 8 are 32
    // and need the long form. The encoder takes up to 8190 points, which are 32760 octets.
    struct Case {
        int points;
        int result;
        bool longForm;
    } cases[] = {{1, 0, false}, {2, 1, false},   {7, 1, false},
                 {8, 1, true},  {8190, 1, true}, {8191, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Image im = Make();
        // The remainders keep the points inside the 1000 x 800 image, so that the number of points
        // alone decides the result.
        std::vector<cdPoint> p(size_t(c.points));
        for (int i = 0; i < c.points; ++i)
            p[size_t(i)] = {i % 900, (i * 7) % 700};
        EXPECT_EQ(cdPolyLine(im.get(), p.data(), c.points), c.result);
        const auto list = Finish(im.get());
        const CgmElement* e = Find(list, "POLYLINE");
        if (!c.result) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->longForm, c.longForm);
        ASSERT_EQ(e->params.size(), size_t(4 * c.points));
        EXPECT_EQ(e->I16(4 * (c.points - 1)), p.back().x);
        EXPECT_EQ(e->I16(4 * (c.points - 1) + 2), p.back().y);
    }
}

TEST(CgmEncoder, PrimitivesCheckTheirPointsAgainstTheExtent) {
    // Valid coordinates run from 0 to 99 and from 0 to 49, so the arc's last point at y = 50 is
    // refused just as x = 100 is.
    Image im = Make(100, 50);
    cdImageStruct* m = im.get();
    const cdPoint two[2] = {{0, 0}, {5, 5}};
    EXPECT_EQ(cdLine(m, 0, 0, 99, 49), 1);
    EXPECT_EQ(cdLine(m, 0, 0, 100, 10), 0) << "x = width is outside";
    EXPECT_EQ(cdCircle(m, 50, 25, 500), 1) << "only the centre is checked";
    EXPECT_EQ(cdCircle(m, -1, 25, 5), 0);
    EXPECT_EQ(cdArc3Pt(m, 0, 0, 10, 10, 20, 50), 0);
    EXPECT_EQ(cdEllipse(m, 50, 25, 60, 25, 50, 30), 1);
    EXPECT_EQ(cdPolygon(m, two, 2), 0) << "a polygon needs three points";
    EXPECT_EQ(cdText(m, 10, 10, ""), 1);
    const auto list = Finish(m);
    // The 14 elements of an empty image, plus the line, the circle, the ellipse and the text; the
    // refused calls add nothing.
    EXPECT_EQ(Names(list).size(), 14u + 4u);
    const CgmElement* circle = Find(list, "CIRCLE");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->I16(4), 500);
    const CgmElement* text = Find(list, "TEXT");
    ASSERT_NE(text, nullptr);
    // Four octets for the point, 2 for the final flag and 3 for an empty string in the long form.
    EXPECT_EQ(text->params.size(), 9u);
    EXPECT_EQ(text->U8(6), 255) << "the long string octet";
    EXPECT_EQ(text->I16(7), 0) << "count 0";
}

TEST(CgmEncoder, AttributesAreCachedAndRefusedValuesWriteNothing) {
    Image im = Make();
    cdImageStruct* m = im.get();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(cdImageColorAllocate(m, i * 10, 0, 0), i);
    // The cases run in this order on one image, so a row may depend on the rows before it. With
    // three colours allocated, indexes 0 to 2 are valid and 3 is refused.
    struct Case {
        const char* what;
        int result;
        int (*set)(cdImageStruct*);
    } cases[] = {
        {"line colour 2", 1, [](cdImageStruct* m) { return cdSetLineColor(m, 2); }},
        {"line colour 2 again", 1, [](cdImageStruct* m) { return cdSetLineColor(m, 2); }},
        {"line colour -1", 1, [](cdImageStruct* m) { return cdSetLineColor(m, -1); }},
        {"line colour = count", 0, [](cdImageStruct* m) { return cdSetLineColor(m, 3); }},
        {"interior style 2", 0, [](cdImageStruct* m) { return cdSetFillStyle(m, 2); }},
        {"interior style 1", 1, [](cdImageStruct* m) { return cdSetFillStyle(m, 1); }},
        {"interior style 0", 1, [](cdImageStruct* m) { return cdSetFillStyle(m, 0); }},
        {"edge type 6", 0, [](cdImageStruct* m) { return cdSetEdgeType(m, 6); }},
        {"font 13", 0, [](cdImageStruct* m) { return cdSetTextFont(m, 13); }},
        {"font 9", 1, [](cdImageStruct* m) { return cdSetTextFont(m, 9); }},
        {"first height", 1, [](cdImageStruct* m) { return cdSetTextHeight(m, 0); }},
        {"edge attributes", 1,
         [](cdImageStruct* m) { return cdSetShapeEdgeAttrib(m, 1, 1, 0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.set(m), c.result);
    }
    const auto list = Finish(m);
    int lineColours = 0, styles = 0;
    for (const CgmElement& e : list) {
        lineColours += CGM_Name(e) == "LINE COLOUR";
        styles += CGM_Name(e) == "INTERIOR STYLE";
    }
    // Three accepted calls write one element: the repeated 2 is already current, and -1 is
    // answered with 1 but writes nothing.
    EXPECT_EQ(lineColours, 1);
    EXPECT_EQ(styles, 2) << "1 then 0";
    ASSERT_NE(Find(list, "CHARACTER HEIGHT"), nullptr) << "the first height is always written";
    EXPECT_EQ(Find(list, "EDGE TYPE"), nullptr) << "type 1 and width 1 are current";
    EXPECT_EQ(Find(list, "EDGE WIDTH"), nullptr);
    EXPECT_EQ(Find(list, "EDGE COLOUR")->U8(0), 0);
    EXPECT_EQ(Find(list, "EDGE VISIBILITY")->I16(0), 1);
    EXPECT_EQ(Find(list, "TEXT FONT INDEX")->I16(0), 9);
}

TEST(CgmEncoder, TheColourTableHas256Slots) {
    Image im = Make();
    cdImageStruct* m = im.get();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(cdImageColorAllocate(m, i, 255 - i, 7), i);
    EXPECT_EQ(cdImageColorAllocate(m, 1, 2, 3), -1);
    EXPECT_EQ(m->colorsTotal, 256);
    // Entries 0 to 255 would be 256 in one element. Adding 0 to 9 below takes one octet for the
    // first index and three for each of the ten colours, 31 in all, one more than the short form
    // holds.
    EXPECT_EQ(cdImageAddColor(m, 0, 255), -1) << "at most 255 entries in one element";
    EXPECT_EQ(cdImageAddColor(m, 0, 9), 1);
    EXPECT_EQ(cdImageAddColor(m, 0, -1), -1);
    const auto list = Finish(m);
    const CgmElement* first = Find(list, "COLOUR TABLE");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->longForm) << "one entry";
    EXPECT_EQ(first->params.size(), 4u);
    // Counted from 0, element 255 is the last single colour, and 256 is the element of ten that
    // cdImageAddColor() wrote after it.
    const CgmElement* last = Find(list, "COLOUR TABLE", 255);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->U8(0), 255);
    EXPECT_EQ(last->U8(1), 255);
    EXPECT_EQ(last->U8(2), 0);
    const CgmElement* ten = Find(list, "COLOUR TABLE", 256);
    ASSERT_NE(ten, nullptr);
    EXPECT_TRUE(ten->longForm) << "ten entries take 31 octets";
    EXPECT_EQ(ten->params.size(), 31u);
}

TEST(CgmEncoder, StatesRefuseOutOfOrderCalls) {
    Image im = Make();
    cdImageStruct* m = im.get();
    EXPECT_EQ(cdCgmHeader(m), 0) << "the header is written once";
    EXPECT_EQ(cdCgmPic(m, 0), 0) << "a picture is open";
    EXPECT_EQ(cdImageEndPic(m), 1);
    EXPECT_EQ(cdImageEndPic(m), 0);
    EXPECT_EQ(cdCgmPic(m, 0), 1);
    EXPECT_EQ(cdImageColorAllocate(m, 1, 1, 1), 0) << "the new picture frees every slot";
    // Finish() closes the second picture, whose number goes on from the one that was ended by
    // hand.
    const auto list = Finish(m);
    EXPECT_EQ(Find(list, "BEGIN PICTURE", 1)->Str(0), "picture 2");
}

TEST(CgmExport, FontFamiliesMapToTheTwelveStandardFonts) {
    // The index is the family's base of 1, 5 or 9, plus 1 for bold and 2 for italic: Helvetica
    // Bold Italic is 5 + 1 + 2 = 8. An empty or unknown family falls back to base 5, so Geneva
    // Bold is 6.
    struct Case {
        const char* family;
        int index;
    } cases[] = {{"Times", 1},
                 {"Helvetica Bold Italic", 8},
                 {"Arial", 5},
                 {"Courier New Bold", 10},
                 {"Times New Roman Italic", 3},
                 {"Courier", 9},
                 {"", 5},
                 {"Geneva Bold", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(cgm_FontIndex(c.family), c.index);
    }
}

} // namespace
