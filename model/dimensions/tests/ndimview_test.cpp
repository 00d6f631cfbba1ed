// Stroke texts of a dimension on a drawing view mirrored to read the right way, the number a
// driving dimension's text reads, and the clues that re-find a measured solid edge.
#include "model/dimensions/ndim.h"

#include "model/annotations/fonttable.h"
#include "model/annotations/text.h"
#include "model/drafting/auxview.h"
#include "model/entities/featclues.h"
#include "model/entities/linkmgr.h"
#include "model/solids/solid.h"
#include "platform/system/sys_fonttable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Flattens the text's glyph contours into one list, character by character and contour by contour.
// The fixed order lets a caller compare the same index before and after a change. Missing contours
// or points are skipped, so a text without outlines gives an empty list.
std::vector<Pt3D> Outline(TextClass const* t) {
    std::vector<Pt3D> out;
    for (short c = 0; t->m_contours && c < t->m_contourCount; ++c)
        for (int32_t k = 0; t->m_contours[c].contours && k < t->m_contours[c].count; ++k) {
            Contour const& contour = t->m_contours[c].contours[k];
            for (int32_t j = 0; contour.points && j < contour.pointCount; ++j)
                out.emplace_back(contour.points[j].x, contour.points[j].y, contour.points[j].z);
        }
    return out;
}

// A text-only dimension of "LF" at (1, 2) in the font.
std::unique_ptr<DimenClass> Dimension(short font) {
    auto d = std::make_unique<DimenClass>();
    d->m_flags.SetSubType(kDimSubTextOnly);
    const Pt3D at(1, 2, 0);
    d->AssignPts(&at, 1);
    d->SetFont(font);
    d->SetText("LF");
    // The text item gets its own anchor and font besides the dimension's, and its Regen then
    // builds the contours that Outline reads.
    TextClass* t = d->GetTextPtr(kDimTextValue);
    t->m_pts[0] = at;
    t->SetTextType(font);
    t->Regen();
    return d;
}

// Each case compares the outline before and after RotatePlotterText. A mirror happens only for the
// stroke font on a linked view whose matrix reverses the text's X or Y direction; a missing link
// or another font leaves every point in place.
TEST(DimenViewTest, StrokeTextsAreMirroredWhereTheViewTurnsTheirAxes) {
    struct Case {
        char const* name;
        Matrix4 matrix;
        bool linked;
        short font;
        bool flipX, flipY;
    };
    Matrix4 mirrorX(Pt3D(-1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
    Matrix4 mirrorY(Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, 1));
    // A half turn about z: D = (-1, -1, 1), both directions mirrored.
    Matrix4 halfTurn(Pt3D(-1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, 1));
    const Case cases[] = {
        {"left to right", mirrorX, true, kStrokeFontId, true, false},
        {"top to bottom", mirrorY, true, kStrokeFontId, false, true},
        {"both", halfTurn, true, kStrokeFontId, true, true},
        {"not turned", Matrix4(), true, kStrokeFontId, false, false},
        {"on no view", mirrorX, false, kStrokeFontId, false, false},
        {"another font", mirrorX, true, 3, false, false},
    };
    // Loaded before any text is made, because the stroke glyphs come from this file; a failure
    // ends the test at once.
    ASSERT_GT(TEXT_ReadStrokeFont(QM_APP_DATA_DIR "/Environ/plotter.txt"), 0);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Dimension(c.font);
        AuxViewClass view;
        view.Data().ownView->SetViewMatrix(c.matrix);
        if (c.linked) {
            ASSERT_TRUE(LINK_AddPCLink(&view, d.get(), kDimLinkViewDepend, 0, 0));
        }
        TextClass* t = d->GetTextPtr(kDimTextValue);
        const std::vector<Pt3D> before = Outline(t);
        // An empty outline would let the point loop below pass without checking anything. The
        // other font is exempt, as it need not have contours.
        if (c.font == kStrokeFontId) {
            ASSERT_FALSE(before.empty()) << "the stroke font has glyphs";
        }
        // True is expected in every case, including those where nothing is mirrored, so the result
        // does not tell whether the text changed.
        EXPECT_TRUE(d->RotatePlotterText());
        const std::vector<Pt3D> after = Outline(t);
        ASSERT_EQ(after.size(), before.size());
        const Pt3D R = t->m_pts[0];
        const double w = t->GetTextWidth(), h = t->m_height;
        // The mirror runs about the middle of the text's box, not about its anchor, so the text
        // keeps its place. With an anchor at x = 1 and a width of 2, a point at 1 goes to 2 * 1 +
        // 2 - 1 = 3 and one at 3 goes back to 1.
        for (size_t i = 0; i < before.size(); ++i) {
            const double x = c.flipX ? 2 * R.x + w - before[i].x : before[i].x;
            const double y = c.flipY ? 2 * R.y + h - before[i].y : before[i].y;
            EXPECT_NEAR(after[i].x, x, 1e-5);
            EXPECT_NEAR(after[i].y, y, 1e-5);
            EXPECT_NEAR(after[i].z, before[i].z, 1e-5);
        }
        // Unlinked while both ends still exist; the view goes out of scope before the dimension.
        if (c.linked) LINK_RemovePCLink(&view, d.get());
    }
    TEXT_CleanUpStrokeFont();
}

// The evaluator the shell installs, cut down: a plain number, with a decimal comma.
short Number(char const* text, double* value) {
    std::string s = text;
    for (char& c : s)
        if (c == ',') c = '.';
    char* end = nullptr;
    *value = std::strtod(s.c_str(), &end);
    // Succeeds only when the whole text was a number: "1,5" gives 1.5, while "abc" consumes
    // nothing and "R 1,5" stops at the R, so both are refused.
    return end && end != s.c_str() && *end == 0 ? 1 : 0;
}

TEST(DimenViewTest, ADrivingDimensionReadsTheNumberItsTextShows) {
    struct Case {
        char const* name;
        unsigned char subtype;
        bool driving;
        char const* text;
        short half;
        double expected; // -1: the measured value
    };
    // Number refuses "R 1,5" and the diameter text as they stand, so their expected values need
    // the leading sign taken off before the evaluator is called. The diameter texts are split in
    // two literals because the 3 would otherwise be read as another digit of the hex escape. With
    // half set, 3 becomes 1.5.
    const Case cases[] = {
        {"measured, not driving", kDimSubTextOnly, false, "7", 0, -1},
        {"radius text", kDimSubTextOnly, true, "R 1,5", 0, 1.5},
        {"first line that reads", kDimSubTextOnly, true, "x\n2.25", 0, 2.25},
        {"no line reads", kDimSubTextOnly, true, "abc", 0, -1},
        {"diameter halved", kDimSubDiameter, true,
         "\xAF"
         "3",
         1, 1.5},
        {"diameter whole", kDimSubDiameter, true,
         "\xAF"
         "3",
         0, 3},
    };
    DIMEN_EvaluateProc = Number;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DimenClass d;
        d.m_flags.SetSubType(c.subtype);
        const Pt3D at(0, 0, 0);
        d.AssignPts(&at, 1);
        // This flag is what makes the dimension driving; without it the text "7" is ignored and
        // the measured value returned.
        if (c.driving) d.dimData.dimFlags |= kDimFlagSketch;
        d.SetTextStr(kDimTextValue, c.text);
        TextClass* item = nullptr;
        const double v = DIMEN_GetDimensionValue(&d, &item, c.half);
        // The value text is handed back in each case, also when its number is not used.
        EXPECT_EQ(item, d.GetTextPtr(kDimTextValue));
        EXPECT_NEAR(v, c.expected < 0 ? d.GetDimValue() : c.expected, 1e-12);
    }
    DIMEN_EvaluateProc = nullptr;
    // The evaluator is unset by now, so the driving flag and a readable "5" are not enough. The
    // call also shows that a null item pointer is accepted.
    DimenClass d;
    d.dimData.dimFlags |= kDimFlagSketch;
    d.SetTextStr(kDimTextValue, "5");
    EXPECT_NEAR(DIMEN_GetDimensionValue(&d, nullptr, 0), d.GetDimValue(), 1e-12)
        << "without the evaluator the measured value stands";
}

// The modeler's answers for one solid whose edge 7 runs (0,0)-(2,0) between faces 3 and 4; after
// a rebuild the same edge is 9.
struct FakeModeler {
    // Static because the query hooks are plain functions with no object to carry state; a test
    // sets both values before it starts.
    static inline long current = 7;
    static inline bool rebuilt = false;
    static short Properties(EntData*, long id, long* kind, Pt3D* a, Pt3D* b, Pt3D* ta, Pt3D* tb,
                            double* length, long* count) {
        // Only the current id is known. Any other is refused with the outputs untouched, as an
        // edge id from before a rebuild would be.
        if (id != current) return 0;
        *kind = 1;
        *a = Pt3D(0, 0, 0);
        *b = Pt3D(2, 0, 0);
        *ta = *tb = Pt3D(1, 0, 0);
        *length = 2;
        *count = 12;
        return 1;
    }
    // Matches on the distance between the ends, exactly 2 for the edge above. Until rebuilt is set
    // it finds nothing, which forces the caller on to its other ways of finding the edge.
    static long FromProperties(EntData*, long*, Pt3D* a, Pt3D* b, Pt3D*, Pt3D*, double*) {
        return (*b - *a).length() == 2 && rebuilt ? current : 0;
    }
    static short Faces(SolidClass*, long id, long* f1, long* f2) {
        if (id != current) return 0;
        *f1 = 3;
        *f2 = 4;
        return 1;
    }
};

TEST(DimenViewTest, CluesReFindTheMeasuredEdgeOfARebuiltSolid) {
    FeatureClueQueries q;
    q.edgeProperties = FakeModeler::Properties;
    q.edgeIdFromProperties = FakeModeler::FromProperties;
    q.getFaceFromEdge = FakeModeler::Faces;
    FEATU_SetClueQueries(q);
    SolidClass solid;
    // Starts null, so the first AttachClue allocates the clue; the test owns it and deletes it at
    // the end.
    FeatureClues* clue = nullptr;
    FakeModeler::current = 7;
    FakeModeler::rebuilt = false;
    EXPECT_EQ(AttachClue(&solid, 7, &clue), 7);
    ASSERT_NE(clue, nullptr);
    EXPECT_EQ(clue->id, 7);
    EXPECT_EQ(clue->neighbourA, 3);
    EXPECT_EQ(clue->neighbourB, 4);
    // The stored value is the edge's length as Properties reported it.
    EXPECT_EQ(clue->value, 2);
    EXPECT_EQ(AttachClue(&solid, 0, &clue), 0) << "no edge, no id";
    // Nothing matches the properties, but the edge still lies between its two faces.
    EXPECT_EQ(UpdateClue(7, &solid, clue), 7);
    // Rebuilt: the edge got id 9.
    FakeModeler::current = 9;
    // The search by properties now answers with the current id, 9, although the clue was taken
    // from edge 7.
    FakeModeler::rebuilt = true;
    EXPECT_EQ(UpdateClue(7, &solid, clue), 9);
    // A failed lookup leaves the clue as it was; nothing found keeps the old id.
    EXPECT_EQ(AttachClue(&solid, 5, &clue), 5);
    // The id also shows that UpdateClue returned 9 above without writing it into the clue.
    EXPECT_EQ(clue->id, 7);
    // With the current id still 9, the property search finds nothing and the face query refuses 7,
    // so neither way leads to an edge.
    FakeModeler::rebuilt = false;
    EXPECT_EQ(UpdateClue(7, &solid, clue), 7);
    delete clue;
    // The queries are set for the whole program, so default ones replace the fake modeler's before
    // other tests run.
    FEATU_SetClueQueries(FeatureClueQueries());
}

} // namespace
