// The drawing view entity: construction, the frame's handles and edges, scale labels, the
// mapping onto the sheet and its guards, picking, undo of its settings, names, and whether an
// entity lives in the view being edited.
#include "model/drafting/auxview.h"

#include "foundation/strings/istring.h"
#include "model/annotations/group.h"
#include "model/annotations/linefonts.h"
#include "model/curves/line.h"
#include "model/entities/enttypes.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/document_fixture.h"
#include "model/views/dsp.h"
#include "model/views/testing/recording_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Views and lines go into thelist and are never deleted by the tests; a test that changes a global
// such as the printing flag puts it back itself.
class AuxViewTest : public DocumentTest {
protected:
    // A model-to-sheet view whose frame spans (100, 300) to (200, 250) on the sheet.
    AuxViewClass* View(double scale = 1.0) {
        // Sheet y grows upwards, so the first corner is the top left one. The frame is 100 wide
        // and 50 high, and the tests below repeat these numbers in their expectations.
        Pt3D corners[2] = {Pt3D(100, 300, 0), Pt3D(200, 250, 0)};
        auto* v = new AuxViewClass(&view_, corners, 7.0);
        v->m_flags.SetSubType(kAuxViewModelToSheet);
        v->Scale(scale);
        thelist->Insert(v);
        // Comes last, once corners, kind and scale are set: the model window that the mapping test
        // measures is 100 / scale wide, so it has to see the final scale.
        AUXVIEW_UpdateWindowFrame(v);
        return v;
    }
};

TEST_F(AuxViewTest, ANewViewStartsAtScaleOneWithTheDefaults) {
    AuxViewClass* v = View();
    EXPECT_DOUBLE_EQ(v->Scale(), 1.0) << "the scale argument is not applied";
    AuxViewData const& d = v->Data();
    EXPECT_EQ(d.displayMode, 7);
    EXPECT_EQ(d.wireframeMode, 7);
    EXPECT_DOUBLE_EQ(d.hiddenDash, 0.2);
    EXPECT_EQ(d.spareShort, 1);
    EXPECT_DOUBLE_EQ(d.sheetNormal.z, 1);
    ASSERT_NE(v->OwnView(), nullptr);
    EXPECT_EQ(v->OwnView()->auxView, 1);
    // The view keeps a view object of its own, not the one handed to the constructor, so turning
    // or naming it leaves the sheet's view as it was.
    EXPECT_NE(v->OwnView(), &view_);
    // The helper sets the kind itself, so the default kind can only be seen on a view made without
    // it.
    AuxViewClass plain;
    EXPECT_EQ(plain.m_flags.subtype, kAuxViewDetail);
}

TEST_F(AuxViewTest, OnBorderFindsHandlesAndEdgesWithinThreePixels) {
    AuxViewClass* v = View();
    ViewClass* own = v->OwnView();
    // The pixel limits are set directly, which makes the hit test independent of how the sheet is
    // shown. Pixel y grows downwards: the frame covers x 100 to 200 and y 100 to 150.
    own->SetWinLimits(100, 100, 200, 150); // L T R B
    struct Case {
        short x, y, expected;
    };
    // Codes 1 to 4 are the corners clockwise from the top left, 5 to 8 the middles of the top,
    // right, bottom and left edges, 9 to 12 those edges elsewhere, 0 nothing. Handles win over
    // edges. The top middle is (150, 100): (153, 103) is 3 away both ways and gives 5, while (154,
    // 103) is 4 away across and only meets the edge, 9. (96, 100) is 4 left of the frame and gives
    // 0.
    const Case cases[] = {
        {97, 97, 1},   {96, 100, 0},   {203, 97, 2},  {204, 97, 0},   {203, 153, 3}, {97, 153, 4},
        {150, 98, 5},  {153, 103, 5},  {154, 103, 9}, {202, 125, 6},  {150, 152, 7}, {98, 125, 8},
        {99, 129, 12}, {201, 130, 10}, {120, 101, 9}, {120, 149, 11}, {150, 125, 0}, {150, 154, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(v->OnBorder(c.x, c.y), c.expected);
    }
}

TEST_F(AuxViewTest, ScaleLabels) {
    struct Case {
        double scale;
        const char* label;
    };
    // From 1 upwards the scale stands before the colon; below 1 its reciprocal stands after it, so
    // 0.25 gives 1 / 0.25 = 4 and "(1:4)".
    const Case cases[] = {{2, "(2:1)"},    {0.5, "(1:2)"}, {1, "(1:1)"},
                          {0.25, "(1:4)"}, {10, "(10:1)"}, {0, "(1:1)"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.scale);
        char out[32];
        AUXVIEW_ScaleLabel(c.scale, out, sizeof out);
        if (c.scale == 0) {
            // A scale of 0 maps as 1, and is below 1: "(1:1)".
            EXPECT_STREQ(out, "(1:1)");
        } else {
            EXPECT_STREQ(out, c.label);
        }
    }
}

TEST_F(AuxViewTest, ViewToSheetMapsTheModelWindowOntoTheFrame) {
    for (double scale : {1.0, 0.5, 2.0, 0.0}) {
        SCOPED_TRACE(scale);
        AuxViewClass* v = View(scale);
        Pt3D D[2];
        GetViewDiagonals(v, D);
        // Model units per sheet unit: at scale 0.5 the frame of 100 shows 200 model units, at 2 it
        // shows 50. A scale within 1e-6 of zero counts as 1, which keeps the division finite.
        const double k = std::fabs(scale) > 1e-6 ? 1 / scale : 1;
        EXPECT_NEAR(std::fabs(D[1].x - D[0].x), 100 * k, 1e-9);
        // Whatever the scale, the window's two diagonal points land on the frame's two corners, in
        // the same order; a mirrored or shifted mapping would swap or move them.
        const Pt3D a = ViewToSheet(v, D[0]);
        const Pt3D b = ViewToSheet(v, D[1]);
        EXPECT_NEAR(a.x, 100, 1e-9);
        EXPECT_NEAR(a.y, 300, 1e-9);
        EXPECT_NEAR(b.x, 200, 1e-9);
        EXPECT_NEAR(b.y, 250, 1e-9);
    }
}

TEST_F(AuxViewTest, AFrameWithoutWidthMapsToItsCornerAndSizesToNothing) {
    AuxViewClass* v = View();
    // Both corners now coincide, so there is no width to form a ratio with. Each point, here (3,
    // 4), then maps to the first corner instead of to an infinite or undefined position.
    v->m_pts[1] = v->m_pts[0];
    Pt3D p(3, 4, 0);
    const Pt3D s = ViewToSheet(v, p);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_DOUBLE_EQ(s.x, 100);
    EXPECT_DOUBLE_EQ(s.y, 300);
    AUXVIEW_UpdateWindowFrame(v);
    // Starting from 7 shows that the zeros are written by the call and were not there before.
    unsigned w = 7, h = 7;
    v->CalculateSizeDueToDPI(100, 100, 300, w, h);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
}

TEST_F(AuxViewTest, ExtentsUseTheFrameCornersOnly) {
    AuxViewClass* v = View();
    v->CalcExtents(17);
    const Pt3D lo = v->m_extents->modelMin, hi = v->m_extents->modelMax;
    // The third and fourth points lie far outside the frame and would stretch the box to x -500
    // and 900 if they counted. In a detail view these places hold the circle's centre and a point
    // on it.
    const Pt3D pts[4] = {Pt3D(100, 300, 0), Pt3D(200, 250, 0), Pt3D(-500, 0, 0), Pt3D(900, 0, 0)};
    v->AssignPts(pts, 4);
    v->CalcExtents(17);
    EXPECT_EQ(v->m_extents->modelMin, lo);
    EXPECT_EQ(v->m_extents->modelMax, hi);
    // All four points are still stored, so the box stayed the same because the extra ones were
    // ignored and not because they were dropped.
    EXPECT_EQ(v->NumDefPts, 4);
}

TEST_F(AuxViewTest, UndoOfSettingsKeepsTheCurrentOwnView) {
    AuxViewClass* v = View();
    ViewClass* own = v->OwnView();
    // The order matters: the list has to be open when the view records its settings, and the
    // record has to be taken before they change, or undo would bring back the new values.
    ASSERT_TRUE(undo->InitList("Change", 1));
    v->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    undo->CloseList();
    v->Data().scale = 4;
    v->Data().drawName = 1;
    UNDO_UndoCmd(0);
    EXPECT_DOUBLE_EQ(v->Data().scale, 1.0);
    EXPECT_EQ(v->Data().drawName, 0);
    // Undo restores the settings around the own view: the pointer must still be the one in use
    // before, not one taken from the saved copy.
    EXPECT_EQ(v->OwnView(), own);
}

TEST_F(AuxViewTest, AutoNameByKind) {
    AuxViewClass* v = View();
    // Only the model-to-sheet kind uses this name; it ignores the letter passed to AutoName.
    v->OwnView()->SetName("Front");
    struct Case {
        unsigned char subtype;
        std::string expected;
    };
    // The words come from the string table by number, so the expectations follow its text instead
    // of repeating it.
    const std::string view = SS_Text(3740), detail = SS_Text(4023), section = SS_Text(4024),
                      aux = SS_Text(4025);
    // A detail takes the letter once, the section and auxiliary kinds take it twice as the two
    // ends of a cut, "A-A".
    const Case cases[] = {{kAuxViewDetail, detail + " A"},
                          {kAuxViewSection, section + " A-A"},
                          {kAuxViewAlignedSection, section + " A-A"},
                          {kAuxViewAuxiliary, aux + " A-A"},
                          {kAuxViewModelToSheet, view + ":Front"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.subtype));
        v->m_flags.SetSubType(c.subtype);
        v->AutoName("A");
        char buf[256] = {};
        v->GetName(buf, sizeof buf);
        EXPECT_EQ(std::string(buf), c.expected);
    }
}

TEST_F(AuxViewTest, SheetEntitiesAreActiveOnlyWhileNoViewIsEdited) {
    AuxViewClass* v = View();
    TestEnt* sheet = Ent();
    TestEnt* inside = Ent();
    // Membership is the view's entity id stored in the entity; the other entity is left as made
    // and so belongs to the sheet.
    inside->m_flags.ownerViewId = v->m_flags.entityId;
    EXPECT_TRUE(AUXVIEW_IsActiveEntity(sheet));
    EXPECT_FALSE(AUXVIEW_IsActiveEntity(inside));
    // Setting the edited view turns both answers round: the sheet's entities become inactive and
    // the view's own become active.
    globals->m_activeAuxView = v;
    EXPECT_FALSE(AUXVIEW_IsActiveEntity(sheet));
    EXPECT_TRUE(AUXVIEW_IsActiveEntity(inside));
    TestEnt* made = Ent();
    // Stamps the edited view's id on the new entity. The lookup two lines on then finds the own
    // view through that id.
    EXPECT_EQ(AUXVIEW_AddNewViewEntities(made), 1);
    EXPECT_EQ(made->m_flags.ownerViewId, v->m_flags.entityId);
    EXPECT_EQ(AUXVIEW_GetViewClass(made), v->OwnView());
    AUXVIEW_DeActivate();
    EXPECT_EQ(globals->m_activeAuxView, nullptr);
}

// A group made while a view is edited lives in the view with its members.
TEST_F(AuxViewTest, AGroupMadeInAnEditedViewTakesItsMembersIntoTheView) {
    AuxViewClass* v = View();
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = new LineClass(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    thelist->Insert(a);
    thelist->Insert(b);
    kvoList members;
    members.Add(a);
    members.Add(b);
    GroupClass* group = GROUP_CreateFromList(&members);
    ASSERT_NE(group, nullptr);
    thelist->Insert(group);
    // Set only after the lines and the group exist, so that they start as the sheet's and the one
    // call below has to move them. That call is given the group alone and must reach both members
    // through it.
    globals->m_activeAuxView = v;
    EXPECT_EQ(AUXVIEW_AddNewViewEntities(group), 1);
    for (EntData* e :
         {static_cast<EntData*>(group), static_cast<EntData*>(a), static_cast<EntData*>(b)})
        EXPECT_EQ(e->m_flags.ownerViewId, v->m_flags.entityId) << e->m_flags.type;
    AUXVIEW_DeActivate();
}

TEST_F(AuxViewTest, AViewIsNotPickedWithTheSheetSeenAtAnAngle) {
    AuxViewClass* v = View();
    SelectStruct request;
    request.testPoints = 1;
    double distance = 0;
    SelectInfoStruct info;
    // The normal is at right angles to the default (0, 0, 1), so the sheet is seen edge on and the
    // pick must report nothing.
    v->Data().sheetNormal = Pt3D(0, 1, 0);
    EXPECT_EQ(v->EntSelect(request, &distance, &info), 0);
}

// Seen at an angle, a view is only its frame's rectangle, its sides along the work-plane axes of
// the plane it was made on.
TEST_F(AuxViewTest, AViewSeenAtAnAngleIsTheRectangleOfItsPlane) {
    AuxViewClass* v = View();
    // Tilted about 17.5 degrees from the sheet's z axis (0.3 over 0.95), enough for the view to be
    // drawn as a bare rectangle. It has to be normalised, since these numbers have a length just
    // under 1.
    Pt3D n(0.3, 0, 0.95);
    n.normalize();
    v->Data().sheetNormal = n;
    RecordingOutput out;
    v->Draw(1);
    // That plane's x axis is the y axis: the corners between run along it from each end.
    const Pt3D want[5] = {Pt3D(100, 300, 0), Pt3D(100, 250, 0), Pt3D(200, 250, 0),
                          Pt3D(200, 300, 0), Pt3D(100, 300, 0)};
    // Four sides from five points: the first corner is repeated at the end so that each side runs
    // from want[i] to want[i + 1]. The assertion also guards the indexing below.
    ASSERT_EQ(out.segments.size(), 4u);
    // The recorder holds pixels, so the expected model points go through the sheet's view first.
    // The 1.01 below allows for one pixel of rounding.
    auto pixel = [&](Pt3D const& p) {
        double x = 0, y = 0;
        view_.ModToWin(p.x, p.y, p.z, &x, &y);
        return std::pair<double, double>(x, y);
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        RecordingOutput::Segment const& s = out.segments[size_t(i)];
        const auto a = pixel(want[i]), b = pixel(want[i + 1]);
        EXPECT_NEAR(s.x1, a.first, 1.01);
        EXPECT_NEAR(s.y1, a.second, 1.01);
        EXPECT_NEAR(s.x2, b.first, 1.01);
        EXPECT_NEAR(s.y2, b.second, 1.01);
    }
}

TEST_F(AuxViewTest, ASelectedViewIsTakenByThePixelTestOnItsEdgesOnly) {
    AuxViewClass* v = View();
    ViewClass const* own = v->OwnView();
    // The own view's pixel limits are those of the frame, so the middles of its edges can be
    // computed without knowing the display's scale.
    const short midY = short((own->SMinY + own->SMaxY) / 2),
                midX = short((own->SMinX + own->SMaxX) / 2);
    struct Case {
        const char* where;
        short x, y;
        unsigned char selected;
        short taken;
    } const cases[] = {
        {"left edge", own->SMinX, midY, 1, 1},
        {"right edge within 3", short(own->SMaxX + 2), midY, 1, 1},
        {"inside", midX, midY, 1, 0},
        {"outside", short(own->SMinX - 10), midY, 1, 0},
        {"left edge, not selected", own->SMinX, midY, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.where);
        // The edge test works for a selected view only: the last case repeats the first case's
        // pixel without the selection and gets 0.
        v->m_flags.selected = c.selected;
        double box[4] = {};
        double z = 0;
        curview->WinToView(double(c.x), double(c.y), &box[0], &box[1], &z);
        // With testPoints 0 the pick takes a box of four values; equal corners make it a single
        // point in view coordinates.
        box[2] = box[0], box[3] = box[1];
        SelectStruct request;
        request.testPoints = 0;
        SelectInfoStruct info;
        EXPECT_EQ(v->EntSelect(request, box, &info), c.taken);
    }
    v->m_flags.selected = 0;
}

TEST_F(AuxViewTest, TheHiddenDashReachesTheHiddenLinesOnly) {
    const short savedHidden = LFM_Hidden_ID;
    // This id is global and decides which line style counts as hidden. With 3, the child of style
    // 3 is hidden and the one of style 0 is not; the old id is restored at the end for later
    // tests.
    LFM_Hidden_ID = 3;
    AuxViewClass* v = View();
    auto child = [&](unsigned char font) {
        auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        l->m_flags.pen.SetLineStyle(font).SetScale(1.0f);
        thelist->Insert(l);
        // The link is what ties the line to the view here, since its owner id is not set; the dash
        // update finds its lines through it.
        LINK_AddPCLink(v, l, LINK_AUXVIEW_CHILD, 0, 2);
        return l;
    };
    LineClass* hidden = child(3);
    LineClass* solid = child(0);
    v->UpdateHiddenDash(0.25);
    EXPECT_FLOAT_EQ(hidden->m_flags.pen.GetScale(), 0.25f);
    EXPECT_FLOAT_EQ(solid->m_flags.pen.GetScale(), 1.0f) << "a visible line keeps its pen";
    EXPECT_DOUBLE_EQ(v->Data().hiddenDash, 0.25);
    LFM_Hidden_ID = savedHidden;
}

// What the display is asked to draw: colours in order and the polylines' segments.
class TriadOutput final : public DspOutput {
public:
    // Catches the drawing for as long as the object lives, and the destructor hands the display
    // back to the earlier output. Copying is ruled out because a copy's end would restore that
    // output too early.
    TriadOutput() { previous_ = DSP_SetOutput(this); }
    ~TriadOutput() override { DSP_SetOutput(previous_); }
    TriadOutput(TriadOutput const&) = delete;
    TriadOutput& operator=(TriadOutput const&) = delete;
    void MoveTo(short, short) override {}
    void LineTo(short, short) override { ++segments; }
    void Poly(short, const short*, const short*, short) override {}
    void Triangle(RGB8 const&, short, short, short, short, short, short) override {}
    void Oval(short, short, short, short, short) override {}
    void ShowPoint(short, short) override {}
    void HilitePoint(short, short, short) override {}
    // A colour given by value is noted as -1, which keeps it apart from the palette indices, so
    // one list shows both in drawing order.
    void Colour(RGB8 const&) override { colours.push_back(-1); }
    void ColourIndex(short index) override { colours.push_back(index); }
    // A polyline of n points has n - 1 segments, while LineTo adds one per call; the total is
    // therefore the same whichever way the lines are drawn.
    void Line3D(const Pt3D*, long count) override { segments += count - 1; }
    void Point3D(short, Pt3D const&) override {}
    std::vector<int> colours;
    long segments = 0;

private:
    DspOutput* previous_ = nullptr;
};

TEST_F(AuxViewTest, TheTriadShowsOnTheEditedViewOnly) {
    AuxViewClass* v = View();
    struct Case {
        short active, kind;
        unsigned char printing;
        std::vector<int> colours; // -1: a colour by value (foreground or background)
    } const cases[] = {
        {1, 1, 0, {4, 2, 3, -1}},    // Z, X, Y, then the work-plane triangle
        {0, 1, 0, {}},               // not edited: nothing
        {0, 2, 0, {-1, -1, -1, -1}}, // kind 2 erases even so
        {1, 1, 1, {}},               // never while printing
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.active) + " " + std::to_string(c.kind));
        v->Data().active = c.active;
        globals->m_printing = c.printing;
        // Made anew for each case, after the flags are set, so that colours and segments start
        // empty.
        TriadOutput out;
        v->DrawTriad(c.kind);
        EXPECT_EQ(out.colours, c.colours);
        // One segment for each of three axes and three for the triangle make 6; where no colour is
        // set, nothing may be drawn either.
        EXPECT_EQ(out.segments, c.colours.empty() ? 0 : 6) << "three axes and a triangle";
    }
    globals->m_printing = 0;
    v->Data().active = 0;
}

TEST_F(AuxViewTest, TheDetailCircleIsDrawnInTheForegroundColour) {
    AuxViewClass* v = View();
    v->m_flags.SetSubType(kAuxViewDetail);
    // AssignPts takes the whole list, so the frame corners are passed again. The centre (150, 275)
    // and the point (160, 275) give a radius of 10, and the line below is exactly the circle's
    // diameter.
    const Pt3D pts[4] = {v->m_pts[0], v->m_pts[1], Pt3D(150, 275, 0), Pt3D(160, 275, 0)};
    v->AssignPts(pts, 4);
    auto* l = new LineClass(Pt3D(140, 275, 0), Pt3D(160, 275, 0));
    // Red differs from the foreground set below, so the line's segments cannot be counted as the
    // circle's.
    l->Color(RGB8(255, 0, 0));
    thelist->Insert(l);
    LINK_AddPCLink(v, l, LINK_AUXVIEW_CHILD, 0, 2);
    const RGB8 fore = prefs->m_color->GetForeground();
    prefs->m_color->SetForeground(RGB8(0, 0, 160));
    // Printed, so that the view draws its contents without a window.
    globals->m_printing = 1;
    RecordingOutput out;
    v->Draw(1);
    globals->m_printing = 0;
    prefs->m_color->SetForeground(fore);
    const RecordedColour want{-1, RGB8(0, 0, 160)};
    long circle = 0, other = 0;
    // Sorts the segments by colour. A circle drawn in the line's colour, or in one left over from
    // it, would fall into the second count.
    for (RecordingOutput::Segment const& s : out.segments)
        ++(s.colour == want ? circle : other);
    EXPECT_GT(circle, 100) << "the circle's 200 points";
    EXPECT_LT(other, 10) << "the line inside it";
}

TEST_F(AuxViewTest, EachEntityTheViewDrawsMarksWhetherItWasShown) {
    AuxViewClass* v = View();
    const unsigned short hidden = layerlist->AddLayerUser("Hidden", 0, 0);
    layerlist->SetVisible(hidden, 0);
    // Each mark starts at the opposite of what is expected, so drawing has to write it both ways:
    // set for a line shown, cleared for one skipped.
    struct Case {
        const char* what;
        bool onHiddenLayer;
        unsigned char before, after;
    } const cases[] = {
        {"a line drawn", false, 0, 1},
        {"a line on a hidden layer", true, 1, 0},
    };
    std::vector<LineClass*> lines;
    for (Case const& c : cases) {
        auto* l = new LineClass(Pt3D(120, 275, 0), Pt3D(180, 275, 0));
        if (c.onHiddenLayer) l->m_flags.layerId = hidden;
        l->m_flags.redrawMark = c.before;
        thelist->Insert(l);
        LINK_AddPCLink(v, l, LINK_AUXVIEW_CHILD, 0, 2);
        // Kept in the order of the cases, so that lines[i] can be checked against cases[i] after
        // one draw of the view with both lines in it.
        lines.push_back(l);
    }
    globals->m_printing = 1;
    RecordingOutput out;
    v->Draw(1);
    globals->m_printing = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(lines[i]->m_flags.redrawMark, cases[i].after);
    }
}

} // namespace
