// The dimension entity: its texts (made, split, removed, rebuilt from the value), copies that move
// once, an edit undone and redone by one swapping record, heights, scale changes, the dimension
// line placed by the first offset, the text outline and the parents' point ids.
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimlinear.h"

#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/undo/undo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The result is returned by value, so the caller keeps the matrix after the local ends; z stays 0
// because the checks here are made in the xy plane.
Matrix4 Move(double x, double y) {
    Matrix4 m;
    return m.translate(x, y, 0);
}

// A dimension of the measured value it is given, for the text rules.
class Measured : public DimenClass {
public:
    // The override of GetDimValue supplies the number, so CalcText can be tested without
    // definition points, which a real measurement would need.
    explicit Measured(double v) : value_(v) { m_flags.SetSubType(kDimSubTextOnly); }
    double GetDimValue() override { return value_; }

private:
    double value_;
};

// The point and the text both start at x = 1 and the copy is moved by 3, so 4 is the one right
// answer: 1 would mean the text was left behind, 7 that it was moved twice, once by itself and
// once with its dimension.
TEST(DimenTest, CopiesMoveTheirTextsOnce) {
    DimenClass d;
    d.m_flags.SetSubType(kDimSubTextOnly);
    const Pt3D p(1, 1, 0);
    d.AssignPts(&p, 1);
    d.SetTextStr(0, "2.5")->m_pts[0] = Pt3D(1, 1, 0);
    auto* copy = static_cast<DimenClass*>(d.Copy(Move(3, 0)));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetTextPtr(0), nullptr);
    EXPECT_NE(copy->GetTextPtr(0), d.GetTextPtr(0)) << "a text of its own";
    EXPECT_DOUBLE_EQ(copy->GetTextPtr(0)->m_pts[0].x, 4);
    EXPECT_DOUBLE_EQ(copy->GetPts(0).x, 4);
    EXPECT_DOUBLE_EQ(d.GetTextPtr(0)->m_pts[0].x, 1) << "the original stays";
    // A copy is a new entity: sharing the id would leave two entities that cannot be told apart by
    // it.
    EXPECT_NE(copy->m_flags.entityId, d.m_flags.entityId);
    delete copy;
}

// The undo list is a global pointer, so the test points it at a local list and puts the old one
// back at the end. The inner block makes the dimension end before the list and before the pointer
// is restored.
TEST(DimenTest, AnEditIsUndoneAndRedoneByOneRecord) {
    UndoList list;
    UndoList* saved = undo;
    undo = &list;
    {
        DimenClass d;
        d.SetTextStr(0, "before");
        d.ToleranceType(2);
        ASSERT_TRUE(list.InitList("edit", 1));
        // The state has to be recorded before the edit, between InitList and CloseList. The record
        // then holds "before" and tolerance type 2.
        d.Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        list.CloseList();
        d.SetTextStr(0, "after");
        d.ToleranceType(3);
        // Undoing exchanges the record's contents with the entity's, so afterwards the record
        // holds "after" and type 3, which is what the redo below puts back. Text and tolerance
        // type are both checked because they must travel together.
        list.PerformUndo(0);
        ASSERT_NE(d.GetTextPtr(0), nullptr);
        EXPECT_STREQ(d.GetTextPtr(0)->m_text, "before");
        EXPECT_EQ(d.ToleranceType(), 2);
        list.PerformRedo(0);
        ASSERT_NE(d.GetTextPtr(0), nullptr);
        EXPECT_STREQ(d.GetTextPtr(0)->m_text, "after");
        EXPECT_EQ(d.ToleranceType(), 3);
        // Dropping the command frees the texts the record holds (the leak check sees it).
        list.Clear();
    }
    undo = saved;
}

TEST(DimenTest, TextItemsAreMadeSplitAndRemoved) {
    struct Case {
        char const* text;
        char const* main;
        char const* prefix;
        char const* suffix;
        unsigned char valueInText;
    };
    // The split is made at the last '#': "P#Q#R" gives the prefix "P#Q", the value mark "#" and
    // the suffix "R". A text without '#' goes whole into item 0 and clears valueInText.
    const Case cases[] = {{"R#", "#", "R", nullptr, 1},
                          {"P#Q#R", "#", "P#Q", "R", 1},
                          {"12 REF", "12 REF", nullptr, nullptr, 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        DimenClass d;
        d.m_flags.SetSubType(kDimSubRadius);
        // A suffix left from an earlier text must go when the new text has none, as in "R#" and
        // "12 REF"; otherwise GetText would append it to the new text.
        d.SetTextStr(5, "old suffix");
        d.SetText(c.text);
        EXPECT_EQ(d.dimData.valueInText, c.valueInText);
        EXPECT_STREQ(d.GetTextPtr(0)->m_text, c.main);
        // Item 6 is the prefix and item 5 the suffix; a null expectation means that the item must
        // not exist at all, not that it is empty.
        for (auto [slot, want] : {std::pair{short(6), c.prefix}, std::pair{short(5), c.suffix}}) {
            if (!want)
                EXPECT_EQ(d.GetTextPtr(slot), nullptr) << slot;
            else
                ASSERT_NE(d.GetTextPtr(slot), nullptr) << slot;
            if (want) {
                EXPECT_STREQ(d.GetTextPtr(slot)->m_text, want);
            }
        }
        // Joining prefix, main text and suffix must give back exactly what SetText was handed,
        // including a '#' that ended up in the prefix.
        EXPECT_EQ(d.GetText(), std::string(c.text));
    }
    {
        // Items set one by one (as a file's prefix and suffix are) may together pass the 255
        // characters of one item: the text comes back whole.
        const std::string prefix(200, 'P'), suffix(200, 'S');
        DimenClass d;
        d.m_flags.SetSubType(kDimSubRadius);
        d.SetTextStr(0, "12");
        d.SetTextStr(6, prefix.c_str());
        d.SetTextStr(5, suffix.c_str());
        // With valueInText at 0 the literal "12" is used as it stands. The joined text is 200 + 2
        // + 200 = 402 characters long, so a buffer sized for one item would cut it.
        d.dimData.valueInText = 0;
        EXPECT_EQ(d.GetText(), prefix + "12" + suffix);
    }
    DimenClass d;
    // A text made by the dimension is marked as its member and takes the dimension's font, so the
    // caller sets neither.
    TextClass* t = d.SetTextStr(3, "x");
    EXPECT_EQ(t->m_flags.membership, 1);
    EXPECT_EQ(t->GetTextType(), d.GetFont());
    EXPECT_EQ(d.SetTextStr(3, nullptr), nullptr);
    EXPECT_EQ(d.GetTextPtr(3), nullptr) << "a null text removes the item";
    // An index with no item behind it reads as null instead of reaching outside the items.
    EXPECT_EQ(d.GetTextPtr(55), nullptr);
    TextClass kept;
    d.SetTextPtr(60, &kept); // ignored: the caller keeps it
    // For an index it cannot store, SetTextStr still returns the new text but does not keep it.
    // Ownership passes to the caller, which is why it is deleted here.
    TextClass* handed = d.SetTextStr(70, "mine");
    ASSERT_NE(handed, nullptr);
    delete handed;
}

TEST(DimenTest, ToleranceTextsFollowTheirKind) {
    struct Case {
        short type;
        double upper, lower;
        char const* item0;
        char const* item1;
        char const* item2;
    };
    // Types 5 and 6 show limits in place of the value: 2.5 + 0.01 gives 2.510 and 2.5 - 0.02 gives
    // 2.480, as two items for 5 and as one joined text for 6. Type 4 puts the signed deviations
    // into items 1 and 2. Type 2 writes the size of the upper tolerance without its sign, so
    // -0.005 appears as .005.
    const Case cases[] = {
        {1, 0.1, -0.1, "2.50", nullptr, nullptr},
        {2, -0.005, 0, "2.50 \xB1.005", nullptr, nullptr},
        {4, 0.002, -0.001, "2.50", "+.002", "-.001"},
        {5, 0.01, -0.02, "2.510", "2.480", nullptr},
        {6, 0.01, -0.02, "2.510 - 2.480", nullptr, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        Measured d(2.5);
        d.SetDisplayUnits(1);
        d.DimNumDecimals(2);
        d.DimTrailingZeros(1);
        d.TolNumDecimals(3);
        d.TolLeadingZeros(0);
        // The limits are printed with the three tolerance decimals, so their last zero must be
        // kept to read 2.510; the deviations of the other types are expected without padding.
        d.TolTrailingZeros(c.type >= 5 ? 1 : 0);
        d.TolLeadingZeros(c.type >= 5 ? 1 : 0);
        d.ToleranceType(c.type);
        d.TolUpper(c.upper);
        d.TolLower(c.lower);
        d.SetText("#");
        // Types 1, 2 and 6 have no item 1, so CalcText must remove this text; types 4 and 5 must
        // overwrite it.
        d.SetTextStr(1, "stale");
        d.CalcText();
        char const* want[3] = {c.item0, c.item1, c.item2};
        for (short i = 0; i < 3; ++i) {
            // The items a type does not use are checked as well, since a leftover one would be
            // drawn beside the value.
            if (!want[i]) {
                EXPECT_EQ(d.GetTextPtr(i), nullptr) << i;
                continue;
            }
            ASSERT_NE(d.GetTextPtr(i), nullptr) << i;
            EXPECT_STREQ(d.GetTextPtr(i)->m_text, want[i]) << i;
        }
    }
}

TEST(DimenTest, HeightsScaleTheSettingsOnlyFromAUsableOldHeight) {
    DimenClass d;
    d.m_flags.SetSubType(kDimSubHorizontal);
    // With this setting on, a new text height multiplies the other sizes by new / old. Going from
    // 0.1 to 0.2 doubles them: the arrow width becomes 0.2 and the next offset 0.4.
    d.SetScaleWithText(1);
    d.TextHeight(0.1, 1);
    d.ArrowWidth(0.1, 1);
    d.NextOffset(0.2, 1);
    d.dimData.firstOffset = 0.5;
    d.SetTextStr(0, "1");
    EXPECT_TRUE(d.TextHeight(0.2, 1));
    EXPECT_DOUBLE_EQ(d.ArrowWidth(1), 0.2);
    EXPECT_DOUBLE_EQ(d.NextOffset(1), 0.4);
    EXPECT_DOUBLE_EQ(d.FirstOffset(1), 0.5) << "linear dimensions keep their first offset";
    EXPECT_FLOAT_EQ(d.GetTextPtr(0)->GetHeight(nullptr, 1), 0.2f);
    // Zero and negative heights are refused with false and change nothing, so the height read back
    // below is still 0.2.
    EXPECT_FALSE(d.TextHeight(0, 1));
    EXPECT_FALSE(d.TextHeight(-1, 1));
    EXPECT_DOUBLE_EQ(d.TextHeight(1), 0.2);
    // From a height of 0 nothing is scaled (no infinite arrows).
    d.dimData.textHeight = 0;
    // The zero was written straight into the field because the setter refuses it. The new height
    // is still accepted; just the scaling by 0.3 / 0 is left out, so the arrow keeps its 0.2.
    EXPECT_TRUE(d.TextHeight(0.3, 1));
    EXPECT_DOUBLE_EQ(d.ArrowWidth(1), 0.2);
}

TEST(DimenTest, ScaleChangesAndTheFirstOffset) {
    DimenClass d;
    d.m_flags.SetSubType(kDimSubHorizontal);
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(1, 5, 0)};
    d.AssignPts(pts, 3);
    // The measured points lie at y = 0 and y = 1, so the third point goes from y = 5 to 1 + 0.5 =
    // 1.5. Its x is free along the dimension line and stays 1.
    d.FirstOffset(0.5, 1);
    // Level with the higher measured point plus the offset, along the y axis.
    EXPECT_DOUBLE_EQ(d.GetPts(2).y, 1.5);
    EXPECT_DOUBLE_EQ(d.GetPts(2).x, 1);

    d.TextHeight(0.2, 1);
    d.WitnessGap(0.1, 1);
    d.SetTextStr(0, "t");
    // Equal arguments change nothing and return 0. With 2 and 1 the scale doubles and the stored
    // lengths halve: the gap from 0.1 to 0.05, the first offset from 0.5 to 0.25, the text from
    // 0.2 to 0.1.
    EXPECT_EQ(d.ApplyInverseScale(2, 2), 0);
    EXPECT_DOUBLE_EQ(d.Scale(), 1.0);
    EXPECT_EQ(d.ApplyInverseScale(2, 1), 1);
    EXPECT_DOUBLE_EQ(d.Scale(), 2.0);
    EXPECT_DOUBLE_EQ(d.WitnessGap(1), 0.05);
    EXPECT_DOUBLE_EQ(d.FirstOffset(1), 0.25);
    EXPECT_FLOAT_EQ(d.GetTextPtr(0)->GetHeight(nullptr, 1), 0.1f);

    DimenClass two;
    two.m_flags.SetSubType(kDimSubHorizontal);
    // With two points there is no third one to carry the dimension line, so setting the offset
    // must not move a measured point in its place.
    two.AssignPts(pts, 2);
    two.FirstOffset(1.0, 1);
    EXPECT_DOUBLE_EQ(two.GetPts(1).y, 1) << "only the offset changes";
}

// What DIMEN_UpdateFirstOffset measures, FirstOffset puts back: the reader's re-placing after a
// load and a standard's restore leave every linear dimension where it was.
TEST(DimenTest, SettingTheMeasuredFirstOffsetKeepsTheDimensionLine) {
    // The cases vary the side of the line and the order of the measured points, because measuring
    // and placing must agree on the reference point and on the sign of the offset; a difference
    // between them would show as a jump of the line.
    struct Case {
        const char* name;
        unsigned char sub;
        Pt3D p0, p1, p2;
    } const cases[] = {
        {"horizontal, line above both",
         kDimSubHorizontal,
         {0.1, 0.2, 0},
         {4.3, 1.7, 0},
         {2, 2.9, 0}},
        {"horizontal, line below both",
         kDimSubHorizontal,
         {0.1, 0.2, 0},
         {4.3, 1.7, 0},
         {2, -1, 0}},
        {"horizontal, line between",
         kDimSubHorizontal,
         {0.1, 0.2, 0},
         {4.3, 1.7, 0},
         {3.9, 1.0, 0}},
        {"horizontal, right to left",
         kDimSubHorizontal,
         {4.3, 1.7, 0},
         {0.1, 0.2, 0},
         {0.5, 2.9, 0}},
        {"vertical, line left", kDimSubVertical, {0.2, 0.1, 0}, {1.7, 4.3, 0}, {-1.3, 2, 0}},
        {"vertical, line right", kDimSubVertical, {0.2, 0.1, 0}, {1.7, 4.3, 0}, {2.9, 2, 0}},
        {"parallel", kDimSubParallel, {0, 0, 0}, {3, 1, 0}, {1, 2.5, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DimenClass d;
        d.m_flags.SetSubType(c.sub);
        const Pt3D pts[3] = {c.p0, c.p1, c.p2};
        d.AssignPts(pts, 3);
        // This measures the offset from the points and stores it; the next line reads it and sets
        // it again, which places the third point anew.
        DIMEN_UpdateFirstOffset(&d);
        d.FirstOffset(d.FirstOffset(1), 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(d.GetPts(i).x, pts[i].x, 1e-9) << i;
            EXPECT_NEAR(d.GetPts(i).y, pts[i].y, 1e-9) << i;
        }
    }
}

TEST(DimenTest, TheTextOutlineSkipsWhatItsFlagsSay) {
    DimenClass d;
    Pt3D out[5];
    EXPECT_EQ(d.GetCornerPoints(0, out), 0) << "no text";
    d.SetTextStr(6, "PREFIX")->m_pts[0] = Pt3D(-5, 0, 0);
    // An empty text still gives a box, unlike a missing one, which is how the box can be asked for
    // with and without the prefix.
    d.SetTextStr(0, "")->m_pts[0] = Pt3D(0, 0, 0);
    ASSERT_EQ(d.GetCornerPoints(0, out), 1);
    EXPECT_LT(out[0].x, -4.9) << "the prefix widens the box";
    ASSERT_EQ(d.GetCornerPoints(0x01, out), 1);
    EXPECT_NEAR(out[0].x, 0, 1e-9) << "without the prefix";
    Pt3D grown[5];
    // Bit 0x01 leaves the prefix out and 0x20 enlarges the box, so this outline must begin left of
    // the previous one. The fifth point repeats the first to close it.
    ASSERT_EQ(d.GetCornerPoints(0x21, grown), 1);
    EXPECT_LT(grown[0].x, out[0].x);
    EXPECT_DOUBLE_EQ(grown[4].x, grown[0].x);
    d.FreeTextPtr(0);
    EXPECT_EQ(d.GetCornerPoints(0x01, out), 0) << "an empty prefix-less dimension has none";
}

TEST(DimenTest, PointIdsOnTheParents) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    CircleClass circle(Pt3D(5, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0.0, 90.0);
    struct Case {
        EntData* parent;
        Pt3D p;
        long id;
    };
    // The ids name places on the parent: -1 start, -2 middle, -3 end and -4 centre; a point at
    // none of them gets -10. The circle's case is 0.0005 off its centre, so the match has a
    // tolerance.
    const Case cases[] = {
        {&line, Pt3D(0, 0, 0), -1},        {&line, Pt3D(1, 0, 0), -2},
        {&line, Pt3D(2, 0, 0), -3},        {&line, Pt3D(1.3, 0.1, 0), -10},
        {&circle, Pt3D(5.0005, 0, 0), -4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(DIMEN_PtToId(c.parent, c.p), c.id);
    }
    EXPECT_DOUBLE_EQ(DIMEN_IdToPt(&line, -2).x, 1);
    // A positive id picks a definition point by index: 1 is the line's second end, at x = 2.
    EXPECT_DOUBLE_EQ(DIMEN_IdToPt(&line, 1).x, 2);
    EXPECT_DOUBLE_EQ(DIMEN_IdToPt(&line, -4).x, 0) << "no centre: the origin";
    EXPECT_DOUBLE_EQ(DIMEN_IdToPt(&circle, -4).x, 5);
}

} // namespace
