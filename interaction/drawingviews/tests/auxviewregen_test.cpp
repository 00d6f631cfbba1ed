// Regenerating a model-to-sheet view of a block: hidden lines in mode 20 linked below the view
// and replaced (not duplicated) by the next regeneration, the modes without an engine, manual
// regeneration, and exploding the view into sheet lines inside its frame.
#include "model/drafting/auxview.h"

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/kernapi.h"
#include "model/annotations/pict.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/entities/enttypes.h"
#include "model/entities/linkmgr.h"
#include "model/entities/tests/document_fixture.h"
#include "model/modeler/gei_binding.h"
#include "model/solids/solid.h"
#include "model/solids/solidsubtypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// Block and FrontView put what they make on the global thelist, and TearDown finds the solids by
// walking that same list. A solid held outside the list is not reached there, so a test that has
// one must release its body itself.
class AuxViewRegenTest : public DocumentTest {
protected:
    void TearDown() override {
        // The bodies go first, while thelist still stands, and the base class tears the document
        // down afterwards. Elements without data and solids without a body are passed over.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data() && el->Data()->m_flags.type == ENT_SOLID && GEI_GetEntity(el->Data()))
                GEI_Delete(el->Data());
        DocumentTest::TearDown();
    }

    // The block is centred on the origin: 4 by 2 by 1 spans x -2 to 2, y -1 to 1 and z -0.5 to
    // 0.5, so its front face lies at y = -1. The check is an EXPECT because a gtest ASSERT returns
    // void and cannot be used in a function with a result.
    SolidClass* Block(double x, double y, double z) {
        BODY* b = nullptr;
        EXPECT_TRUE(api_make_cuboid(x, y, z, b).ok());
        auto* s = new SolidClass();
        GEI_AssignBody(s, b, 0);
        thelist->Insert(s);
        return s;
    }

    // A Front view (looking along +y, z up) of the entities, its frame 4 by 2 on the sheet.
    AuxViewClass* FrontView(std::vector<EntData*> const& shown, double scale, unsigned short mode) {
        // Upper left and lower right corners on the sheet, which puts the frame's centre at (102,
        // 299). The explode tests measure against that point.
        Pt3D corners[2] = {Pt3D(100, 300, 0), Pt3D(104, 298, 0)};
        auto* v = new AuxViewClass(&view_, corners, 1.0);
        v->m_flags.SetSubType(kAuxViewModelToSheet);
        // With this eye and up direction sheet x follows model x and sheet y follows model z,
        // while model y is depth and disappears on the sheet.
        v->OwnView()->MakeView(Pt3D(0, -100, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
        v->OwnView()->SetName("Front");
        // The window is centred on the model's origin and has the frame's proportions, so a block
        // around the origin lands in the middle of the frame.
        v->Data().winXMin = -2, v->Data().winXMax = 2, v->Data().winYMin = -1,
        v->Data().winYMax = 1;
        v->Scale(scale);
        v->Data().wireframeMode = mode;
        // Shading is off unless a test turns it on afterwards, so a regeneration yields lines and
        // no shaded copies.
        v->Data().shadedMode = 0;
        thelist->Insert(v);
        // The shown entity is the parent and the view its child. What the view draws is linked the
        // other way round, with the view as parent under LINK_AUXVIEW_CHILD.
        for (EntData* e : shown)
            LINK_AddPCLink(e, v, LINK_AUXVIEW_PARENT, 0, 2);
        // The view is returned before any regeneration, so the caller can still change its options
        // and must call Regen itself.
        return v;
    }

    // Copies the view's present child links into a vector. A later regeneration may change the
    // links but not this copy, which lets a test hold the sets from before and after side by side.
    // Deleted entities are not filtered out.
    static std::vector<EntData*> Children(AuxViewClass* v) {
        kvoList list;
        v->GetChildren(LINK_AUXVIEW_CHILD, &list);
        std::vector<EntData*> out;
        for (long i = 0; i < list.Qty(); ++i)
            out.push_back(static_cast<EntData*>(list.Data(i)));
        return out;
    }
};

TEST_F(AuxViewRegenTest, ModeTwentyLinksTheVisibleEdgesAndReplacesThemNextTime) {
    SolidClass* block = Block(4, 2, 1);
    AuxViewClass* v = FrontView({block}, 0.5, 20);
    EXPECT_EQ(v->Regen(), 1);
    const std::vector<EntData*> first = Children(v);
    ASSERT_EQ(first.size(), 4u) << "the front face's four edges";
    for (EntData* e : first) {
        EXPECT_EQ(e->m_flags.type, ENT_LINE);
        EXPECT_EQ(e->m_flags.ownerViewId, v->m_flags.entityId);
        EXPECT_TRUE(e->m_flags.ChkBitFlag(ENT_BIT_VIEW_CURVE_COPY, 1));
    }
    // The ids are collected before the second regeneration, so the comparison does not depend on
    // the first pointers afterwards. As sets they compare equal whatever order the lines are
    // linked in.
    std::set<int32_t> ids;
    for (EntData* e : first)
        ids.insert(e->m_flags.entityId);
    EXPECT_EQ(v->Regen(), 1);
    const std::vector<EntData*> second = Children(v);
    EXPECT_EQ(second.size(), 4u) << "replaced, not duplicated";
    std::set<int32_t> again;
    for (EntData* e : second)
        again.insert(e->m_flags.entityId);
    EXPECT_EQ(again, ids) << "the matched lines keep their ids";
    // Counts over the whole drawing instead of the view's links, so an old line that had lost its
    // link but stayed live would show up here as a fifth.
    long live = 0;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
        if (el->Data()->m_flags.type == ENT_LINE && !el->Data()->m_flags.deleted) ++live;
    EXPECT_EQ(live, 4);
}

// The view is not regenerated here, so its children are just the line and the text linked by hand,
// and the counts depend on the two modes alone.
TEST_F(AuxViewRegenTest, ARenderedViewExplodesIntoItsCurvesOnlyWithALineMode) {
    // The line comes out wherever the line mode is 20, with or without shading. The text comes out
    // only in the row whose shaded mode is 0: 17 with 20 gives the curve without the text, 19 with
    // 0 gives neither, 0 with 20 gives both.
    struct Case {
        short shaded;
        unsigned short lines;
        long curves, texts;
    } const cases[] = {{17, 20, 1, 0}, {19, 0, 0, 0}, {0, 20, 1, 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.shaded) + " " + std::to_string(c.lines));
        AuxViewClass* v = FrontView({Block(4, 2, 1)}, 1.0, 20);
        // FrontView names the view, and a drawn name explodes into a text of its own, which would
        // spoil the text count.
        v->Data().drawName = 0;
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        auto* text = new TextClass(Pt3D(0, 0, 0));
        // The casts give the braced list a single element type, which the range loop needs to
        // deduce it.
        for (EntData* e : {static_cast<EntData*>(line), static_cast<EntData*>(text)}) {
            thelist->Insert(e);
            LINK_AddPCLink(v, e, LINK_AUXVIEW_CHILD, 0, 2);
        }
        // The modes are set last, over the 20 and 0 that FrontView left, so both kinds of child
        // are already linked when the row's modes apply.
        v->Data().shadedMode = c.shaded;
        v->Data().wireframeMode = c.lines;
        kvoList parts;
        ExplodeView(v, &parts);
        long curves = 0, texts = 0;
        for (long i = 0; i < parts.Qty(); ++i) {
            auto* e = static_cast<EntData*>(parts.Data(i));
            curves += e->m_flags.type == ENT_LINE;
            texts += e->m_flags.type == ENT_TEXT;
            // The exploded parts belong to the caller, so each is freed once its type has been
            // counted.
            delete e;
        }
        EXPECT_EQ(curves, c.curves);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(AuxViewRegenTest, ExplodingGivesTheScaledOutlineInsideTheFrame) {
    SolidClass* block = Block(4, 2, 1);
    AuxViewClass* v = FrontView({block}, 0.5, 20);
    ASSERT_EQ(v->Regen(), 1);
    kvoList parts;
    // ExplodeView returns the number of parts it made, here one sheet line for each of the four
    // edges.
    ASSERT_EQ(ExplodeView(v, &parts), 4);
    // The box starts inside out, so the first point read replaces all four limits. At half scale
    // around (102, 299) it should end as x 101 to 103 and y 298.75 to 299.25.
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (long i = 0; i < parts.Qty(); ++i) {
        auto* e = static_cast<EntData*>(parts.Data(i));
        // A part on the sheet belongs to no view: its owner id is 0 and the mark that regeneration
        // puts on a view's own curves is gone.
        EXPECT_EQ(e->m_flags.ownerViewId, 0);
        EXPECT_FALSE(e->m_flags.ChkBitFlag(ENT_BIT_VIEW_CURVE_COPY, 1));
        for (int32_t k = 0; k < e->NumDefPts; ++k) {
            x0 = std::min(x0, e->m_pts[k].x), x1 = std::max(x1, e->m_pts[k].x);
            y0 = std::min(y0, e->m_pts[k].y), y1 = std::max(y1, e->m_pts[k].y);
            EXPECT_NEAR(e->m_pts[k].z, 0, 1e-9);
        }
        delete e;
    }
    EXPECT_NEAR(x1 - x0, 2, 1e-6) << "4 at half scale";
    EXPECT_NEAR(y1 - y0, 0.5, 1e-6);
    EXPECT_NEAR((x0 + x1) / 2, 102, 1e-6) << "centred in the frame";
    EXPECT_NEAR((y0 + y1) / 2, 299, 1e-6);
}

// A solid explodes into a copy of itself and a dimension into a dimension, both where the view
// shows them; the dimension keeps the text the view showed and the size it was seen at: inside
// the half-scale view its sizes are model lengths, twice what the sheet shows.
TEST_F(AuxViewRegenTest, ExplodingPlacesCopiesOfSolidsAndDimensionsOnTheSheet) {
    // This block is the view's parent, and as the view is not regenerated it adds no lines. The
    // solid that explodes is the second block, linked below as a child.
    AuxViewClass* v = FrontView({Block(4, 2, 1)}, 0.5, 20);
    v->Data().drawName = 0;
    SolidClass* shown = Block(4, 2, 1);
    auto* dim = new DimenClass();
    dim->m_flags.SetSubType(kDimSubHorizontal);
    dim->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 0, 1));
    // The measured points are 4 apart along x in the plane y = 0, and the third lies 0.5 up z, the
    // same distance as firstOffset.
    Pt3D pts[3] = {Pt3D(-2, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 0, 0.5)};
    dim->AssignPts(pts, 3);
    dim->dimData.firstOffset = 0.5;
    dim->dimData.valueInText = 1;
    dim->m_flags.ownerViewId = v->m_flags.entityId;
    // Placed in the view: its paper sizes become model lengths at the view's scale.
    ASSERT_EQ(dim->ApplyInverseScale(0.5, 1.0), 1);
    ASSERT_EQ(dim->Regen(), 1);
    thelist->Insert(dim);
    for (EntData* e : {static_cast<EntData*>(shown), static_cast<EntData*>(dim)})
        LINK_AddPCLink(v, e, LINK_AUXVIEW_CHILD, 0, 2);
    ASSERT_NE(dim->GetTextPtr(kDimTextValue), nullptr);
    // A dimension holds its texts in slots that may be empty. They carry an owner id of their own,
    // so they are put in the view along with the dimension.
    for (TextClass* t : dim->dimData.textPtr)
        if (t) t->m_flags.ownerViewId = v->m_flags.entityId;
    // The text and sizes are noted after the conversion to model lengths and before the explode,
    // so the expected sheet values are half of these.
    const std::string text = dim->GetTextPtr(kDimTextValue)->m_text;
    const float height = dim->GetTextPtr(kDimTextValue)->m_height;
    const double arrow = dim->dimData.arrowHeight, gap = dim->dimData.witnessGap,
                 textHeight = dim->dimData.textHeight;
    const double offset = dim->dimData.firstOffset;
    kvoList parts;
    ExplodeView(v, &parts);
    SolidClass* solid = nullptr;
    DimenClass* placed = nullptr;
    // The parts may come in any order and with others among them, so the two of interest are
    // picked by type and checked for null before use.
    for (long i = 0; i < parts.Qty(); ++i) {
        auto* e = static_cast<EntData*>(parts.Data(i));
        if (e->m_flags.type == ENT_SOLID) solid = static_cast<SolidClass*>(e);
        if (e->m_flags.type == ENT_DIMEN) placed = static_cast<DimenClass*>(e);
    }
    ASSERT_NE(solid, nullptr) << "the solid is exploded";
    ASSERT_NE(placed, nullptr) << "the dimension is exploded";
    EXPECT_NE(solid, shown);
    EXPECT_EQ(solid->m_flags.ownerViewId, 0);
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    solid->GetExtents(0, &lo, &hi);
    EXPECT_NEAR(hi.x - lo.x, 2, 1e-6) << "4 at half scale";
    // Sheet y is model z, so the block's height of 1 becomes 0.5, and its depth of 2 does not
    // appear.
    EXPECT_NEAR(hi.y - lo.y, 0.5, 1e-6) << "its height, seen from the front";
    EXPECT_NEAR((lo.x + hi.x) / 2, 102, 1e-6) << "centred in the frame";
    EXPECT_NEAR((lo.y + hi.y) / 2, 299, 1e-6);
    Pt3D slo(1e12, 1e12, 1e12), shi(-1e12, -1e12, -1e12);
    shown->GetExtents(0, &slo, &shi);
    EXPECT_NEAR(shi.x - slo.x, 4, 1e-6) << "the shown solid is left as it was";

    // On the sheet the points are 2 apart where the model's are 4. The placed dimension therefore
    // keeps the text as it stood and has valueInText off, while the original keeps it on.
    EXPECT_EQ(placed->dimData.valueInText, 0);
    EXPECT_EQ(placed->m_flags.ownerViewId, 0);
    for (TextClass* t : placed->dimData.textPtr)
        if (t) {
            EXPECT_EQ(t->m_flags.ownerViewId, 0) << "its texts are the sheet's too";
        }
    ASSERT_NE(placed->GetTextPtr(kDimTextValue), nullptr);
    EXPECT_EQ(std::string(placed->GetTextPtr(kDimTextValue)->m_text), text)
        << "the value the view showed, not the sheet length";
    EXPECT_NEAR(placed->GetTextPtr(kDimTextValue)->m_height, height * 0.5, 1e-6)
        << "the height the view showed";
    EXPECT_NEAR(placed->dimData.textHeight, textHeight * 0.5, 1e-9);
    EXPECT_NEAR(placed->dimData.arrowHeight, arrow * 0.5, 1e-9);
    EXPECT_NEAR(placed->dimData.witnessGap, gap * 0.5, 1e-9);
    // One scaling gives half the stored offset; scaling both the dimension and its already scaled
    // data would give a quarter.
    EXPECT_NEAR(placed->dimData.firstOffset, offset * 0.5, 1e-9) << "scaled once, not twice";
    // The points must agree with the stored offset, so the distance is also measured between the
    // third point and the first.
    EXPECT_NEAR(placed->m_pts[2].y - placed->m_pts[0].y, offset * 0.5, 1e-6)
        << "the dimension line as far from the edge as the view showed it";
    EXPECT_DOUBLE_EQ(placed->Scale(), 1.0) << "sheet sizes";
    // The earlier call returned 1 because it converted sizes. Here the dimension is already at
    // scale 1, so 0 says there was nothing to convert.
    EXPECT_EQ(placed->ApplyInverseScale(placed->Scale(), 1.0), 0)
        << "a writer's conversion to the sheet changes nothing more";
    EXPECT_NEAR(placed->m_pts[1].x - placed->m_pts[0].x, 2, 1e-6);
    EXPECT_NEAR((placed->m_pts[0].x + placed->m_pts[1].x) / 2, 102, 1e-6);
    for (int32_t k = 0; k < placed->NumDefPts; ++k)
        EXPECT_NEAR(placed->m_pts[k].z, 0, 1e-9);
    EXPECT_EQ(dim->dimData.valueInText, 1) << "the view's own dimension is left as it was";
    // The exploded solid is not on thelist as far as TearDown is concerned, so its body is
    // released here before the entity is deleted.
    for (long i = 0; i < parts.Qty(); ++i) {
        auto* e = static_cast<EntData*>(parts.Data(i));
        if (e->m_flags.type == ENT_SOLID && GEI_GetEntity(e)) GEI_Delete(e);
        delete e;
    }
}

// A model-to-sheet view shows a copy of each model curve it is given: flattened onto the drawing
// plane through the origin when the view flattens, as it lies otherwise.
TEST_F(AuxViewRegenTest, CopiesOfModelCurvesAreFlattenedWhenTheViewFlattens) {
    struct Case {
        unsigned char flatten;
        double depth; // the copy's y, along the front view's line of sight
    };
    // The line lies at y = 2 throughout. Without flattening the copy stays at that depth, and with
    // it both points move to y = 0.
    for (Case c : {Case{0, 2}, Case{1, 0}}) {
        SCOPED_TRACE(int(c.flatten));
        auto* line = new LineClass(Pt3D(0, 2, 0), Pt3D(1, 2, 3));
        thelist->Insert(line);
        AuxViewClass* v = FrontView({line}, 1, 20);
        v->Data().flatten = c.flatten;
        ASSERT_EQ(v->Regen(), 1);
        const std::vector<EntData*> children = Children(v);
        ASSERT_EQ(children.size(), 1u);
        EntData* copy = children[0];
        ASSERT_EQ(copy->m_flags.type, ENT_LINE);
        EXPECT_NE(copy, line);
        EXPECT_TRUE(copy->m_flags.ChkBitFlag(ENT_BIT_VIEW_CURVE_COPY, 1));
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(copy->m_pts[k].y, c.depth, 1e-9) << k;
        // Flattening takes away the component along the line of sight and nothing else, so the end
        // point keeps its z of 3.
        EXPECT_NEAR(copy->m_pts[1].z, 3, 1e-9) << "seen from the front, its height stays";
        EXPECT_NEAR(line->m_pts[0].y, 2, 1e-12) << "the model's line is left alone";
    }
}

// A linked copy in a view follows what it copies when the view regenerates: a line takes its
// source's points; a circle is made again in its place, keeping its links.
TEST_F(AuxViewRegenTest, LinkedCopiesFollowTheirSourcesAtTheNextRegeneration) {
    // The view shows no model entities, so the regeneration has just the linked copies to work on.
    AuxViewClass* v = FrontView({}, 1, 20);
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1));
    std::vector<EntData*> copies;
    for (EntData* source : {static_cast<EntData*>(line), static_cast<EntData*>(circle)}) {
        thelist->Insert(source);
        // A default matrix leaves the copy exactly where its source is, so a later difference
        // comes from the change to the source.
        EntData* copy = source->Copy(Matrix4());
        thelist->Insert(copy);
        copy->m_flags.ownerViewId = v->m_flags.entityId;
        // The copy gets two parents of the same link kind, the view first and the source second.
        // The order matters, since the source is looked up below as parent number 2.
        LINK_AddPCLink(v, copy, LINK_AUXVIEW_COPY, 0, 1);
        LINK_AddPCLink(source, copy, LINK_AUXVIEW_COPY, 0, 1);
        copies.push_back(copy);
    }
    // The sources change after copying: the line's end goes to (3, 4, 0) and the circle moves 5
    // along x. Until the regeneration the copies still show the old positions.
    line->m_pts[1] = Pt3D(3, 4, 0);
    Matrix4 shift;
    shift.translate(5, 0, 0);
    circle->Modify(2, shift, nullptr);
    ASSERT_EQ(v->Regen(), 1);
    kvoList now;
    v->GetChildren(LINK_AUXVIEW_COPY, &now);
    ASSERT_EQ(now.Qty(), 2);
    // The links keep their order, so the line is still first and the circle that was made again
    // stands second, in the old one's place.
    auto* followedLine = static_cast<EntData*>(now.Data(0));
    EXPECT_EQ(followedLine, copies[0]) << "a line is the same entity";
    EXPECT_NEAR(followedLine->m_pts[1].x, 3, 1e-12);
    EXPECT_NEAR(followedLine->m_pts[1].y, 4, 1e-12);
    auto* remade = static_cast<EntData*>(now.Data(1));
    ASSERT_EQ(remade->m_flags.type, ENT_CIRCLE);
    EXPECT_NE(remade, copies[1]) << "made again";
    // The replaced circle is marked deleted but still exists, which is why its flags can be read
    // here.
    EXPECT_EQ(copies[1]->m_flags.deleted, 1);
    EXPECT_EQ(remade->m_flags.ownerViewId, v->m_flags.entityId);
    EXPECT_NEAR(remade->m_pts[0].x, circle->m_pts[0].x, 1e-12) << "where its source is now";
    EntData* source = nullptr;
    ASSERT_TRUE(LINK_GetPLink(remade->m_links, LINK_AUXVIEW_COPY, 2, &source));
    EXPECT_EQ(source, circle) << "it still follows the circle";
}

// A rendered view explodes into its picture stretched over its frame, and its dimensions; not
// into the pieces the picture shows.
TEST_F(AuxViewRegenTest, ARenderedViewExplodesIntoItsPictureOverTheFrame) {
    AuxViewClass* v = FrontView({}, 1, 0);
    v->Data().shadedMode = 17;
    v->Data().drawName = 0;
    v->picture = new PictClass(200, 30, 30);
    auto* line = new LineClass(Pt3D(-1, 0, 0), Pt3D(1, 0, 0));
    line->m_flags.ownerViewId = v->m_flags.entityId;
    thelist->Insert(line);
    // The line is a real child of the view, so a single part below shows that the line mode of 0
    // kept it out.
    LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 2);
    kvoList parts;
    ASSERT_EQ(ExplodeView(v, &parts), 1) << "the picture alone: without a line mode no curves";
    auto* picture = dynamic_cast<PictClass*>(static_cast<EntData*>(parts.Data(0)));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture, v->picture) << "a copy";
    EXPECT_EQ(picture->Width(), v->picture->Width());
    ASSERT_EQ(picture->NumDefPts, 4);
    EXPECT_EQ(picture->Data().scaleToCorners, 1);
    EXPECT_EQ(picture->m_flags.ownerViewId, 0);
    // Its corners are the frame's, to a pixel: upper left, lower right, lower left, upper right.
    double px = 0, py = 0, qx = 0, qy = 0, z = 0;
    // Two window points one pixel apart in both directions are mapped to the sheet, and the larger
    // difference is the tolerance for the corners.
    view_.WinToMod(0, 0, &px, &py, &z);
    view_.WinToMod(1, 1, &qx, &qy, &z);
    const double pixel = std::max(std::fabs(qx - px), std::fabs(qy - py)) + 1e-9;
    const Pt3D a = v->m_pts[0], b = v->m_pts[1];
    // With the frame's corners at (100, 300) and (104, 298), the other two are (100, 298) and
    // (104, 300).
    const Pt3D want[4] = {a, b, Pt3D(a.x, b.y, 0), Pt3D(b.x, a.y, 0)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(picture->m_pts[i].x, want[i].x, pixel);
        EXPECT_NEAR(picture->m_pts[i].y, want[i].y, pixel);
    }
    // Just the exploded copy is freed here; the picture the view holds is a separate object.
    delete picture;
}

// Arrowheads and dashes are drawn in model lengths inside a view: on the sheet they keep the size
// the view showed them at.
TEST_F(AuxViewRegenTest, ExplodedPiecesKeepTheArrowheadsAndDashesTheViewShowed) {
    // At scale 0.5 the arrow length of 0.5 becomes 0.25, its width of 0.2 becomes 0.1 and the dash
    // scale of 2 becomes 1. At scale 2 they become 1, 0.4 and 4.
    for (double scale : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(scale);
        AuxViewClass* v = FrontView({}, scale, 20);
        v->Data().drawName = 0;
        auto* line = new LineClass(Pt3D(-1, 0, 0), Pt3D(1, 0, 0));
        line->m_flags.pen.SetArrowLength(0.5f).SetArrowWidth(0.2f).SetScale(2.0f);
        line->m_flags.ownerViewId = v->m_flags.entityId;
        thelist->Insert(line);
        LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 2);
        kvoList parts;
        ASSERT_EQ(ExplodeView(v, &parts), 1);
        auto* placed = static_cast<EntData*>(parts.Data(0));
        ASSERT_EQ(placed->m_flags.type, ENT_LINE);
        EXPECT_EQ(placed->m_flags.ownerViewId, 0);
        EXPECT_NEAR(placed->m_pts[1].x - placed->m_pts[0].x, 2 * scale, 1e-9);
        pwLineFont const& pen = placed->m_flags.pen;
        EXPECT_NEAR(pen.GetArrowLength(), 0.5 * scale, 1e-6);
        EXPECT_NEAR(pen.GetArrowWidth(), 0.2 * scale, 1e-6);
        EXPECT_NEAR(pen.GetScale(), 2.0 * scale, 1e-6);
        // The scaling is done on the exploded copy's pen, so the line in the view can be exploded
        // again with the same result.
        EXPECT_NEAR(line->m_flags.pen.GetArrowLength(), 0.5, 1e-6) << "the view's line as it was";
        delete placed;
    }
}

// The precise modes draw the exact hidden lines on the drawing plane through the origin: a
// block seen from the front shows the four edges of its front face; mode 10 leaves out the
// hidden ones (here all under seen ones).
TEST_F(AuxViewRegenTest, ThePreciseModesDrawTheExactHiddenLines) {
    SolidClass* block = Block(4, 2, 1);
    // All three views share one block, and since children are read per view, one mode's lines do
    // not enter another's count.
    for (unsigned short mode : {7, 10, 11}) {
        SCOPED_TRACE(mode);
        AuxViewClass* v = FrontView({block}, 1, mode);
        EXPECT_EQ(v->Regen(), 1);
        const std::vector<EntData*> children = Children(v);
        if (mode == 10) {
            // Mode 10 gives exactly the visible outline. The other two may add hidden lines, so
            // for them four is the least and no total length is checked.
            EXPECT_EQ(children.size(), 4u);
        } else {
            EXPECT_GE(children.size(), 4u);
        }
        double length = 0;
        for (EntData* e : children) {
            ASSERT_EQ(e->m_flags.type, ENT_LINE);
            ASSERT_EQ(e->NumDefPts, 2);
            EXPECT_EQ(e->m_flags.ownerViewId, v->m_flags.entityId);
            // The front face is at y = -1, so a depth of 0 shows the lines were moved to the
            // drawing plane.
            for (int k = 0; k < 2; ++k)
                EXPECT_NEAR(e->m_pts[k].y, 0, 1e-9) << "on the drawing plane";
            length += (e->m_pts[1] - e->m_pts[0]).length();
        }
        if (mode == 10) {
            // Two sides of 4 and two of 1 make 10. Four lines with a gap or an overlap would give
            // another total.
            EXPECT_NEAR(length, 2 * (4 + 1), 1e-9) << "the front face's outline";
        }
        EXPECT_EQ(v->m_flags.regenDue, 0);
    }
}

TEST_F(AuxViewRegenTest, CurvesShownByTheViewAreCopied) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    thelist->Insert(line);
    AuxViewClass* v = FrontView({line}, 1, 20);
    EXPECT_EQ(v->Regen(), 1);
    const std::vector<EntData*> children = Children(v);
    ASSERT_EQ(children.size(), 1u);
    // The view links a copy and gives it its own owner id, so the model's line is not itself drawn
    // into the view.
    EXPECT_NE(children[0], line);
    EXPECT_EQ(children[0]->m_flags.ownerViewId, v->m_flags.entityId);
}

TEST_F(AuxViewRegenTest, AManualViewOnlyMarksItselfPending) {
    SolidClass* block = Block(4, 2, 1);
    AuxViewClass* v = FrontView({block}, 1, 20);
    v->Data().manualRegen = 1;
    EXPECT_EQ(v->Regen(), 1);
    // Regen still returns 1 but makes no lines; it raises manualRegen from 1 to 2, which records
    // that a regeneration was asked for.
    EXPECT_DOUBLE_EQ(v->Data().manualRegen, 2);
    EXPECT_TRUE(Children(v).empty());
}

// The hidden lines of a view that flattens lie on the drawing plane through the origin; without
// flattening they stay where the model's edges are (the block's front face, y = -1).
TEST_F(AuxViewRegenTest, HiddenLinesAreFlattenedWhenTheViewFlattens) {
    struct Case {
        unsigned char flatten;
        unsigned char simplify;
        double depth;
    };
    // The depth follows flatten alone: -1 without it and 0 with it, and simplifying the curves as
    // well does not change it.
    for (Case c : {Case{0, 0, -1}, Case{1, 0, 0}, Case{1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << int(c.flatten) << " " << int(c.simplify));
        SolidClass* block = Block(4, 2, 1);
        AuxViewClass* v = FrontView({block}, 1, 20);
        v->Data().flatten = c.flatten;
        v->Data().simplifyCurves = c.simplify;
        ASSERT_EQ(v->Regen(), 1);
        const std::vector<EntData*> lines = Children(v);
        ASSERT_EQ(lines.size(), 4u) << "the front face's four edges";
        for (EntData* e : lines) {
            ASSERT_EQ(e->m_flags.type, ENT_LINE);
            EXPECT_TRUE(e->m_flags.ChkBitFlag(ENT_BIT_VIEW_CURVE_COPY, 1));
            EXPECT_EQ(e->m_flags.ownerViewId, v->m_flags.entityId);
            for (short k = 0; k < e->NumDefPts; ++k)
                EXPECT_NEAR(e->m_pts[k].y, c.depth, 1e-9) << k;
        }
        // The row's lines, view and block are marked deleted, so the next row begins with none of
        // them live in the drawing.
        for (EntData* e : lines)
            e->m_flags.deleted = 1;
        v->m_flags.deleted = 1;
        block->m_flags.deleted = 1;
    }
}

// Before the view reads the solids it shows, they make their display data.
TEST_F(AuxViewRegenTest, TheShownSolidsMakeTheirDisplayDataFirst) {
    SolidClass* block = Block(4, 2, 1);
    AuxViewClass* v = FrontView({block}, 1, 0);
    // The state is cleared after the view is set up, so a value of 1 afterwards must come from the
    // regeneration, which makes the data even with both modes at 0.
    block->data.DispState = 0;
    ASSERT_EQ(v->Regen(), 1);
    EXPECT_EQ(block->data.DispState, 1);
}

// A history container is shown shaded as the last solid of its history; one without a history
// is shown as it is.
TEST_F(AuxViewRegenTest, AShadedHistoryContainerShowsItsLastSolid) {
    struct Case {
        bool history;
        RGB8 shown;
    };
    for (Case c : {Case{true, RGB8(0, 0, 200)}, Case{false, RGB8(200, 0, 0)}}) {
        SCOPED_TRACE(c.history);
        SolidClass* container = Block(1, 1, 1);
        container->m_flags.SetSubType(kSolidHistory);
        container->Color(RGB8(200, 0, 0));
        SolidClass* step = Block(4, 2, 1);
        step->Color(RGB8(0, 0, 200));
        // The history step is the parent and the container its child under link kind 105. With the
        // link the copy takes the step's blue; without it the container's own red is shown.
        if (c.history) LINK_AddPCLink(step, container, 105, 0, 1);
        AuxViewClass* v = FrontView({container}, 1, 0);
        // The line mode is 0, so the single child counted below is the shaded copy and not an
        // edge.
        v->Data().shadedMode = 5;
        ASSERT_EQ(v->Regen(), 1);
        const std::vector<EntData*> copies = Children(v);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(copies[0], container);
        EXPECT_NE(copies[0], step);
        EXPECT_EQ(copies[0]->Color(), c.shown);
        // The copy takes over the shown solid's colour, but its layer and owner come from the
        // view.
        EXPECT_EQ(copies[0]->m_flags.layerId, v->m_flags.layerId);
        EXPECT_EQ(copies[0]->m_flags.ownerViewId, v->m_flags.entityId);
        v->m_flags.deleted = 1;
    }
}

} // namespace
