// The legacy export: a drawing written and read back by the import, object counts that match
// the records written, spline records, and a drawing left as it was.

#include "lktranslate_fixture.h"

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_primitives.h"
#include "foundation/kernel/topology.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/drafting/auxview.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/exchange/lanrek/lkexport.h"
#include "model/exchange/lanrek/lkfreeform.h"
#include "model/exchange/lanrek/lkimport.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_nurbs_surfaces.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/views/view.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_fonttable.h"

#include <cmath>
#include <cstring>

using namespace lktest;

namespace {

// Each test builds a drawing with Add, exports it, and then either looks at the raw records
// through ReadDocumentObjects or empties the list and imports the file again. The first way shows
// what was written, the second what survives both directions.
class LkExport : public DrawingTest {
protected:
    template <class T> T* Add(T* e) {
        thelist->Insert(e);
        return e;
    }
    // Pens refer to a line style by its index in the font table, so the style is added and then
    // looked up by name. The answer is 0 if the name is not found.
    unsigned char DashedStyle() {
        const double dashes[2] = {0.1, -0.05};
        LFM_AddFont("DASHED", "", 2, dashes);
        const std::vector<LineFontEntry>& t = LFM_Table();
        for (std::size_t i = 0; i < t.size(); ++i)
            if (std::strcmp(t[i].name, "DASHED") == 0) return static_cast<unsigned char>(i);
        return 0;
    }
    // Layers are compared by name because the import may give a layer another id than the one it
    // was exported with. The zeroed buffer yields an empty name if nothing is written to it.
    std::string LayerName(const EntData* e) const {
        char name[256] = {};
        layerlist->GetName(e->m_flags.layerId, name, sizeof name);
        return name;
    }
};

void ExpectNear(Pt3D const& a, Pt3D const& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

} // namespace

// Covers pens, layers, the kinds of circle, an elliptical arc, text and the sheet view in one
// round trip. All expected values are taken before the list is emptied, so nothing is read from
// the old entities afterwards.
TEST_F(LkExport, ExportThenImportKeepsTheDrawing) {
    const unsigned char dashed = DashedStyle();
    const unsigned short parts = layerlist->AddLayerUser("Parts", 0, 0);
    ASSERT_NE(parts, LAYER_NONE);

    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 1, 0)));
    line->m_flags.pen.SetRGB(RGB8(255, 0, 0)).SetLineStyle(dashed).SetWidth(-0.016f);
    line->m_flags.pen.SetArrowStart(3).ShowArrowStart(1).SetArrowEnd(3).ShowArrowEnd(1);
    line->m_flags.pen.SetArrowLength(0.3f);
    line->m_flags.layerId = parts;
    auto* full = Add(new CircleClass(Pt3D(1, 1, 0), 2.0, Pt3D(0, 0, 1)));
    full->m_flags.pen.SetRGB(RGB8(0, 0, 255));
    auto* three = Add(
        new CircleClass(3, Pt3D(0, 3, 0), Pt3D(), Pt3D(3, 0, 0), Pt3D(-3, 0, 0), Pt3D(0, 0, 1)));
    auto* tangent = Add(
        new CircleClass(10, Pt3D(0, 1, 0), Pt3D(), Pt3D(0, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 0, 1)));
    auto* arc = Add(
        new EllipseClass(Pt3D(5, 5, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3.0, 0.5, 30.0, 200.0, 2));
    auto* text = Add(new TextClass(Pt3D(1, 2, 0)));
    std::strcpy(text->m_text, "Hello");
    text->m_height = 0.25f;
    text->m_flags.pen.SetRGB(RGB8(0, 255, 0));
    // These guard the setup: if the constructors gave both circles the same subtype, the
    // comparison after the import would no longer show that the subtypes travel.
    ASSERT_EQ(three->m_flags.IsSubType(255), 3);
    ASSERT_EQ(tangent->m_flags.IsSubType(255), 10);

    struct Circle {
        unsigned char subtype;
        Pt3D centre;
        double radius, sweep;
    };
    // The sweep belongs to the snapshot because circles made through points or tangents are
    // compared with the full circle in the same loop. The order matters too, as the import is
    // expected to return the circles in the order they were added.
    std::vector<Circle> circles;
    for (CircleClass* c : {full, three, tangent})
        circles.push_back({c->m_flags.IsSubType(255), c->Center(), c->Radius(), c->Angle()});
    const EllipseStruct ellipse = arc->Data();

    const std::string path = folder_.File("round.ln6");
    // The export may build pieces of its own while writing, but the drawing must hold as many
    // entities afterwards as before.
    const std::size_t before = Entities().size();
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    EXPECT_EQ(Entities().size(), before);

    // With the entities and the layer both gone, the "Parts" layer checked below can only come
    // from the file.
    thelist->FreeList(1);
    layerlist->DeleteLayer(parts, 0, 0);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);

    const std::vector<EntData*> lines = ModelEntities(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    ExpectNear(lines[0]->GetPts(0), Pt3D(0, 0, 0));
    ExpectNear(lines[0]->GetPts(1), Pt3D(2, 1, 0));
    const pwLineFont& pen = lines[0]->m_flags.pen;
    EXPECT_EQ(pen.GetRGB(), RGB8(255, 0, 0));
    EXPECT_EQ(pen.GetLineStyle(), dashed);
    EXPECT_FLOAT_EQ(pen.GetWidth(), -0.016f);
    EXPECT_TRUE(pen.QryShowArrowStart());
    EXPECT_TRUE(pen.QryShowArrowEnd());
    EXPECT_EQ(pen.GetArrowStart(), 3);
    EXPECT_EQ(pen.GetArrowEnd(), 3);
    EXPECT_NEAR(pen.GetArrowLength(), 0.3f, 1e-6);
    EXPECT_EQ(LayerName(lines[0]), "Parts");

    const std::vector<EntData*> read = ModelEntities(ENT_CIRCLE);
    ASSERT_EQ(read.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        auto* c = static_cast<CircleClass*>(read[i]);
        EXPECT_EQ(c->m_flags.IsSubType(255), circles[i].subtype) << i;
        ExpectNear(c->Center(), circles[i].centre);
        EXPECT_NEAR(c->Radius(), circles[i].radius, 1e-9) << i;
        EXPECT_NEAR(c->Angle(), circles[i].sweep, 1e-6) << i;
    }
    EXPECT_EQ(read[0]->m_flags.pen.GetRGB(), RGB8(0, 0, 255));

    const std::vector<EntData*> ellipses = ModelEntities(ENT_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 1u);
    auto* e = static_cast<EllipseClass*>(ellipses[0]);
    ExpectNear(e->Center(), ellipse.centre);
    EXPECT_NEAR(e->MajorRadius(), ellipse.major, 1e-9);
    EXPECT_NEAR(e->MinorRadius(), ellipse.minor, 1e-9);
    EXPECT_NEAR(e->StartAngle(), ellipse.start, 1e-6);
    EXPECT_NEAR(e->EndAngle(), ellipse.end, 1e-6);
    ExpectNear(e->XAxis(), ellipse.xAxis);

    const std::vector<EntData*> texts = ModelEntities(ENT_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    auto* t = static_cast<TextClass*>(texts[0]);
    EXPECT_STREQ(t->m_text, "Hello");
    EXPECT_FLOAT_EQ(t->m_height, 0.25f);
    ExpectNear(t->GetPts(0), Pt3D(1, 2, 0));
    EXPECT_EQ(t->m_flags.pen.GetRGB(), RGB8(0, 255, 0));

    // The sheet view: one drawing view on the layer of the model, showing copies.
    std::vector<AuxViewClass*> views;
    for (EntData* x : Entities())
        if (auto* v = dynamic_cast<AuxViewClass*>(x)) views.push_back(v);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_DOUBLE_EQ(views[0]->Scale(), 1.0);
    EXPECT_EQ(LayerName(views[0]), "Model 1");
    long copies = 0;
    // Copies made for the sheet view are recognised by their owner, which is the entity id of the
    // view. The test asks for at least one and leaves their number open.
    for (EntData* x : Entities())
        if (x->m_flags.ownerViewId == views[0]->m_flags.entityId) ++copies;
    EXPECT_GT(copies, 0);
}

// The count in the model head covers top-level objects only, while the list of records read also
// holds the members of groups. The polyline gives a group and 3 lines, the segment pairs a group
// and 2 lines, the locked line one record: 3 objects but 1 + 3 + 1 + 2 + 1 = 8 records.
TEST_F(LkExport, ObjectCountsMatchTheRecords) {
    const Pt3D poly[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    Add(new LineClass(poly, 4));
    auto* pairs = Add(new LineClass(poly, 4));
    // As segments the four points are read in pairs, 0-1 and 2-3, so they give two lines, where
    // the polyline through the same points gives three.
    pairs->m_flags.SetSubType(ENT_SUB_LINE_SEGMENTS);
    auto* hidden = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0)));
    // The hidden line, the deleted line and the light must add nothing to the count or to the
    // records. A count that included one of them would make a reader expect an object that never
    // comes.
    hidden->m_flags.shown = 0;
    auto* deleted = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    deleted->m_flags.SetDeleted(1);
    auto* locked = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(5, 0, 0)));
    locked->m_flags.locked = 1;
    locked->m_flags.displayBits |= ENT_SHOW_POINTS;
    auto* light = new EntData(); // a kind without a writer
    light->m_flags.SetType(ENT_LIGHT);
    Add(light);

    const std::string path = folder_.File("count.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    EXPECT_EQ(count, 3);
    // The records as read: each group before its members.
    ASSERT_EQ(objects.size(), 8u);
    auto* polyline = dynamic_cast<lkClump*>(objects[0].get());
    ASSERT_TRUE(polyline);
    EXPECT_EQ(polyline->memberCount, 3);
    auto* segments = dynamic_cast<lkClump*>(objects[4].get());
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->memberCount, 2);
    // Record 6 is the second line of the segment pairs and starts at the third point, (1, 1, 0).
    // Had the points been joined in sequence, the second line would start at (1, 0, 0).
    EXPECT_DOUBLE_EQ(static_cast<lkLine*>(objects[6].get())->start[0], 1);
    EXPECT_DOUBLE_EQ(static_cast<lkLine*>(objects[6].get())->start[1], 1);
    EXPECT_EQ(objects[7]->flags, LK_FLAG_LOCKED | LK_FLAG_POINTS);

    // Selection 3: only the selected entity.
    locked->m_flags.SetSelected(1);
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 3, 0), 1);
    EXPECT_EQ(ReadDocumentObjects(path, &count).size(), 1u);
    EXPECT_EQ(count, 1);
}

// A text's record names its font's family, which the reader looks the font up by; a text of the
// older family's "Plotter" font carries 1.2 times its box width, any other its box width.
TEST_F(LkExport, TextRecordsNameTheirFontAndWidenThePlotterFont) {
    const FontTable saved = gFontTable;
    // The table is reduced to known entries, so the font numbers 32000 and 32001 stand for two
    // families whose names differ only in the case of the first letter. The record must keep that
    // difference, since only one of the two is widened.
    gFontTable.Clear();
    gFontTable.Add("System", 0, 0, 1);
    gFontTable.Add("Plotter", 32000, 0, 1);
    gFontTable.Add("plotter", 32001, 0, 1);
    struct Case {
        short font;
        const char* family;
        double factor;
    } const cases[] = {{32000, "Plotter", 1.2}, {32001, "plotter", 1.0}};
    std::vector<TextClass*> texts;
    for (const Case& c : cases) {
        auto* t = Add(new TextClass(Pt3D(0, 0, 0)));
        std::strcpy(t->m_text, "Width");
        t->m_height = 0.5f;
        t->SetTextType(c.font);
        // The text is laid out again only after its string, height and font are set, because the
        // width compared with the record depends on all three.
        t->Regen();
        texts.push_back(t);
    }
    const std::string path = folder_.File("fonts.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    ASSERT_EQ(objects.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].family);
        auto* r = dynamic_cast<lkText*>(objects[i].get());
        ASSERT_TRUE(r);
        ASSERT_FALSE(r->paragraphs.empty());
        ASSERT_FALSE(r->paragraphs[0].runs.empty());
        ASSERT_TRUE(r->paragraphs[0].runs[0].style);
        EXPECT_STREQ(r->paragraphs[0].runs[0].style->font.c_str(), cases[i].family);
        EXPECT_NEAR(double(r->frameWidth), cases[i].factor * texts[i]->GetTextWidth(), 1e-9);
    }
    gFontTable = saved;
}

TEST_F(LkExport, BSplinesAreWrittenInBezierFormThenInFull) {
    kvoList points(sizeof(Pt3D), 10), knots(sizeof(double), 10);
    const Pt3D control[5] = {Pt3D(0, 0, 0), Pt3D(1, 2, 0), Pt3D(2, -1, 0), Pt3D(3, 2, 1),
                             Pt3D(4, 0, 0)};
    for (const Pt3D& p : control)
        points.Add(&p);
    for (double k : {0.0, 0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1.0})
        knots.Add(&k);
    auto* spline = Add(new BSplClass(3, &points, nullptr, &knots));
    ASSERT_TRUE(spline->Regen());

    const std::string path = folder_.File("spline.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    ASSERT_EQ(objects.size(), 1u);
    auto* b = dynamic_cast<lkSpline*>(objects[0].get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->count, 7);
    EXPECT_EQ(b->lastKnot, 2);
    EXPECT_EQ(b->splineFlags & 3, 2);
    // (The reader replaces the first knots of a seven-point record; the breakpoints written are
    // checked on the records themselves.)
    ASSERT_TRUE(b->next);
    EXPECT_EQ(b->next->count, 5);
    // The second control point is (1, 2, 0), so a y of 2 shows that the continuation carries the
    // control points as given and not those of the Bezier form.
    EXPECT_NEAR(b->next->y[1], 2, 1e-9);

    // Read back, the continuation record makes a control-point B-spline of the five points.
    thelist->FreeList(1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> splines = ModelEntities(ENT_BSPL);
    ASSERT_EQ(splines.size(), 1u);
    // Five points and not seven show that the import built the curve from the continuation record.
    EXPECT_EQ(splines[0]->NumDefPts, 5);
}

// The drawing holds a line that could be written, so the answer 0 comes from the path, whose
// folders do not exist.
TEST_F(LkExport, AFileThatCannotBeWrittenAnswersZero) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    EXPECT_EQ(LANREK_WritePath(folder_.File("no/such/folder/x.ln6").c_str(), 2, 0), 0);
}

// Dimension kinds map to records by subtype: 92 to 95 become radial records with flags 0 to 3, and
// 78, 77, 79 become linear records of kind 0, 1, 2. Subtypes 81 and 104 yield no record here. With
// the two texts of the first dimension that makes 2 + 4 + 3 = 9.
TEST_F(LkExport, DimensionsByKindAndPiecesThatNeverEnterTheDrawing) {
    const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)};
    // A text-only dimension breaks into its two texts.
    auto* pieces = Add(new DimenClass());
    pieces->m_flags.SetSubType(80);
    pieces->SetTextStr(0, "12.5");
    pieces->SetTextStr(6, "R");
    // The order of this list is the order of the records, and the index arithmetic below depends
    // on it: the texts take places 0 and 1, the radial ones start at 2 and the linear ones at 6.
    for (unsigned char subtype : {92, 93, 94, 95, 78, 77, 79, 81, 104}) {
        auto* d = Add(new DimenClass());
        d->m_flags.SetSubType(subtype);
        d->AssignPts(points, 3);
        d->ToleranceType(13);
        d->DimNumDecimals(2);
    }
    const std::size_t before = Entities().size();
    const std::string path = folder_.File("dims.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    EXPECT_EQ(Entities().size(), before);
    // The texts broken out of the first dimension are written without joining the drawing, and the
    // dimension itself must not be left marked as deleted in the process.
    for (EntData* e : Entities())
        EXPECT_FALSE(e->m_flags.IsDeleted(255));

    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    EXPECT_EQ(count, 9);
    ASSERT_EQ(objects.size(), 9u);
    EXPECT_EQ(objects[0]->classId, LKC_TEXTED);
    EXPECT_EQ(objects[1]->classId, LKC_TEXTED);
    for (int i = 0; i < 4; ++i) {
        auto* r = dynamic_cast<lkRDimen*>(objects[std::size_t(2 + i)].get());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->radialFlags, i);
        // Tolerance type 13 of the drawing is stored as kind 2 in the record, and the import below
        // has to turn it back into 13.
        EXPECT_EQ(r->tolKind, 2);
    }
    for (int i = 0; i < 3; ++i) {
        auto* r = dynamic_cast<lkLDimen*>(objects[std::size_t(6 + i)].get());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->linearKind, i);
        EXPECT_DOUBLE_EQ(r->points[1][0], 2);
    }

    thelist->FreeList(1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    std::vector<int> subtypes;
    for (EntData* e : ModelEntities(ENT_DIMEN)) {
        subtypes.push_back(e->m_flags.IsSubType(255));
        auto* d = static_cast<DimenClass*>(e);
        EXPECT_EQ(d->ToleranceType(), 13);
        EXPECT_EQ(d->DimNumDecimals(), 2);
    }
    EXPECT_EQ(subtypes, (std::vector<int>{92, 93, 94, 95, 78, 77, 79}));
    EXPECT_EQ(ModelEntities(ENT_TEXT).size(), 2u);
}

// A surface on its own is exported as a volume with one face, so it comes back inside a group
// named "Volume". The net is rational, with a raised and heavier middle point, so that lost
// weights or swapped points would show.
TEST_F(LkExport, ModelerSurfacesTravelAsVolumesOfNurbsFaces) {
    TestNet patch;
    patch.degreeU = patch.degreeV = 2;
    patch.countU = patch.countV = 3;
    patch.rational = true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            patch.points.emplace_back(i, j, i == 1 && j == 1 ? 0.5 : 0.0);
            // The middle of the 3 by 3 net has i = j = 1 and so lies at index 1 * 3 + 1 = 4, the
            // place checked after the import.
            patch.weights.push_back(i == 1 && j == 1 ? 2.0 : 1.0);
        }
    patch.knotsU = patch.knotsV = {0, 0, 0, 1, 1, 1};
    auto* surface = Add(new ASurfClass());
    ASSERT_EQ(MakeSurface(patch, surface), 1);
    // The two counts differ on purpose: 5 travels unchanged, while 0 comes back as 1.
    surface->m_isoU = 5;
    surface->m_isoV = 0;

    const std::string path = folder_.File("surface.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    // The modeler's data is released while the entity still exists. After FreeList the pointer
    // could no longer be passed on.
    GEI_Delete(surface);
    thelist->FreeList(1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);

    const std::vector<EntData*> surfaces = ModelEntities(ENT_ASURF);
    ASSERT_EQ(surfaces.size(), 1u);
    auto* back = static_cast<ASurfClass*>(surfaces[0]);
    EXPECT_EQ(back->m_flags.IsSubType(255), 225);
    EXPECT_EQ(back->m_isoU, 5);
    EXPECT_EQ(back->m_isoV, 1);
    std::vector<TestNet> faces(1);
    ASSERT_EQ(ReadSurface(back, faces[0]), 1);
    ASSERT_EQ(faces[0].points.size(), 9u);
    EXPECT_NEAR(faces[0].points[4].z, 0.5, 1e-12);
    ASSERT_TRUE(faces[0].rational);
    EXPECT_NEAR(faces[0].weights[4], 2.0, 1e-12);
    const std::vector<EntData*> groups = ModelEntities(ENT_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    char name[32];
    EXPECT_STREQ(groups[0]->GetName(name, sizeof name), "Volume");
    for (EntData* e : surfaces)
        GEI_Delete(e);
}

// The block has six faces and the hole adds its wall, which makes the seven nets expected below.
// The cylinder runs from z = -2 to 2, well beyond a plate one unit thick, so it cuts right
// through.
TEST_F(LkExport, TrimmedFacesTravelWithTheirLoopsAndTheirNets) {
    // A plate with a hole: its top and bottom faces hold two loops.
    BODY* plate = nullptr;
    BODY* hole = nullptr;
    ASSERT_TRUE(api_make_cuboid(4, 4, 1, plate).ok());
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0.5, 0, -2), SPAposition(0.5, 0, 2), 0.5, 0.5,
                                        0.5, nullptr, hole)
                    .ok());
    // The tool comes first and the body being cut second. The result stays in plate, which is then
    // handed to the solid.
    ASSERT_TRUE(api_subtract(hole, plate).ok());
    auto* solid = Add(new SolidClass());
    GEI_AssignBody(solid, plate, 0);

    const std::string path = folder_.File("plate.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    std::vector<const lkNurbSurf*> nets;
    int squareSides = 0;
    for (const auto& o : objects) {
        if (o->classId == LKC_NURBSURF) nets.push_back(static_cast<const lkNurbSurf*>(o.get()));
        if (o->classId == LKC_LINE) ++squareSides;
    }
    ASSERT_EQ(nets.size(), 7u);
    for (const lkNurbSurf* n : nets)
        EXPECT_EQ(n->surfFlags & 2, 2) << "every face goes out with its trim loops";
    // Four lines for each of seven faces make 28. As no other line records are counted, the trim
    // edges themselves must travel as another kind of record.
    EXPECT_EQ(squareSides, 4 * 7); // the ignored unit square around each outer loop

    GEI_Delete(solid);
    thelist->FreeList(1);
    // The faces come back trimmed: healed, they close into the plate with its hole.
    lkImportOptions heal;
    heal.autoHeal = 1;
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), &heal), 1);
    // Healing adds a solid and keeps the imported surfaces, so the drawing now holds both.
    EXPECT_EQ(ModelEntities(ENT_ASURF).size(), nets.size());
    const std::vector<EntData*> solids = ModelEntities(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    double volume = 0;
    ASSERT_TRUE(GEI_ClosedVolume(solids[0], &volume));
    // The hole's wall travels as the NURBS net the modeler fits to the cylinder.
    EXPECT_NEAR(volume, 16.0 - M_PI * 0.25, 1e-3);
    for (EntData* e : Entities())
        GEI_Delete(e);
}

// A last argument of 1 selects the draft variant, which projects what the current view shows onto
// z = 0. The line at z = 5 is flattened and the text facing the view is kept, while the tilted
// text is left out, so two records remain.
TEST_F(LkExport, TheDraftVariantWritesWhatTheViewShowsInTheXYPlane) {
    Add(new LineClass(Pt3D(0, 0, 5), Pt3D(1, 1, 5)));
    auto* facing = Add(new TextClass(Pt3D(1, 2, 3)));
    std::strcpy(facing->m_text, "Top");
    auto* tilted = Add(new TextClass(Pt3D(1, 2, 3)));
    std::strcpy(tilted->m_text, "Tilted");
    // A tilt of one millionth is enough for the text to be left out, so the check that a text
    // faces the view is a strict one.
    tilted->m_normal = Pt3D(0, 1e-6, 1);

    ViewClass top;
    ViewClass* saved = curview;
    // The draft variant takes its view from this global and not from an argument. The view set
    // here is a default one, which looks squarely at the XY plane.
    curview = &top;
    const std::string path = folder_.File("draft.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 1), 1);
    curview = saved;

    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(objects.size(), 2u);
    auto* line = dynamic_cast<lkLine*>(objects[0].get());
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->start[2], 0, 1e-12);
    EXPECT_NEAR(line->end[0], 1, 1e-12);
    EXPECT_NEAR(line->end[2], 0, 1e-12);
    auto* text = dynamic_cast<lkText*>(objects[1].get());
    ASSERT_TRUE(text);
    ASSERT_EQ(text->paragraphs.size(), 1u);
    EXPECT_EQ(text->paragraphs[0].text, "Top");
    EXPECT_NEAR(text->vector[2], 0, 1e-12);

    // Without a current view nothing is shown, so nothing is written.
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 1), 1);
    EXPECT_TRUE(ReadDocumentObjects(path, &count).empty());
    EXPECT_EQ(count, 0);
}

// In the draft variant a dimension is written when its own plane faces the view: one drawn in
// the XZ plane goes out in a front view, one in the XY plane does not.
TEST_F(LkExport, TheDraftVariantWritesTheDimensionsWhosePlaneFacesTheView) {
    // Builds a linear dimension along X whose third point lies off the measured line in the
    // direction of y. That direction therefore fixes the plane: with y = (0, 0, 1) it is the XZ
    // plane, with y = (0, 1, 0) the XY plane.
    auto dimension = [this](Pt3D const& y, double offset) {
        auto* d = Add(new DimenClass());
        d->m_flags.SetSubType(77);
        const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 0, 0) + y * offset};
        d->AssignPts(points, 3);
        d->SetAxis(Pt3D(1, 0, 0), y);
        d->Regen();
        return d;
    };
    DimenClass* upright = dimension(Pt3D(0, 0, 1), 1);
    dimension(Pt3D(0, 1, 0), 1);
    // The normal is X cross Y of the dimension: (1, 0, 0) x (0, 0, 1) = (0, -1, 0). It points
    // towards the eye, which the view below places at (0, -5, 0).
    ASSERT_NEAR(upright->Data().zAxis.y, -1, 1e-12) << "drawn in the XZ plane, facing -Y";

    ViewClass front;
    front.MakeView(Pt3D(0, -5, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    ViewClass* saved = curview;
    curview = &front;
    const std::string path = folder_.File("front.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 1), 1);
    curview = saved;
    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->classId, LKC_LDIMEN);
}

// The constructor takes the centre, the X axis, the normal, the major radius, the ratio of minor
// to major, the start and end angles in degrees, and a last value that is 2 throughout.
TEST_F(LkExport, EllipsesOutsideTheXYPlaneBecomeSplines) {
    // A full ellipse in any plane and an arc in the XY plane are ellipse records; the same arc
    // turned over is written as spline records.
    Add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), 2.0, 0.5, 0.0, 360.0, 2));
    Add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2.0, 0.5, 10.0, 100.0, 2));
    Add(new EllipseClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, -1), 2.0, 0.5, 10.0, 100.0, 2));
    const std::string path = folder_.File("ellipses.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->classId, LKC_ELLIPSE);
    auto* arc = dynamic_cast<lkEllipse*>(objects[1].get());
    ASSERT_TRUE(arc);
    // The record stores angles in radians where the drawing uses degrees: 10 degrees are written
    // as about 0.1745 and 100 degrees as about 1.7453.
    EXPECT_NEAR(double(arc->startAngle), 10.0 * 0.017453292519943295, 1e-12);
    EXPECT_NEAR(double(arc->endAngle), 100.0 * 0.017453292519943295, 1e-12);
    EXPECT_EQ(objects[2]->classId, LKC_SPLINE);
}

TEST_F(LkExport, FilesNamedByTheirRecords) {
    Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    const FileNameSpec spec(folder_.File("named.ln6").c_str());
    ASSERT_EQ(LANREK_Write(spec, 2, 0), 1);
    // The status starts at -1, so the 0 expected below must have been set by the call.
    short status = -1;
    EXPECT_TRUE(LANREK_IsV3DFile(spec, &status));
    EXPECT_EQ(status, 0);
    thelist->FreeList(1);
    EXPECT_EQ(LANREK_Read(spec, nullptr), 1);
    EXPECT_EQ(ModelEntities(ENT_LINE).size(), 1u);
}

// Facets are written edge by edge as separate lines, without a group, so the object count equals
// the number of records. The triangle gives 3, the quad 4, the five-point polygon 4 and the
// one-point polygon none: 11 in all.
TEST_F(LkExport, MeshesAndPolygonsAsLineRecords) {
    auto* mesh = Add(new MeshClass());
    const Pt3D v[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0), Pt3D(2, 0, 0)};
    mesh->AssignPts(v, 5);
    mesh->AssignVertex(v, 5);
    // A fourth index of -1 marks a triangle. The two facets share the edge between vertices 1 and
    // 2, and it is written once for each of them.
    const FacetStruct faces[2] = {{{1, 4, 2, -1}, {0, 0, 0, -1}, 0, nullptr},
                                  {{0, 1, 2, 3}, {0, 0, 0, 0}, 0, nullptr}};
    mesh->AssignFacets(faces, 2);
    auto* polygon = Add(new PolyClass());
    polygon->AssignPts(v, 5);
    auto* single = Add(new PolyClass());
    single->AssignPts(v, 1);
    const std::string path = folder_.File("mesh.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    EXPECT_EQ(count, 11);
    ASSERT_EQ(objects.size(), 11u);
    // The triangle's third line closes it, running from its last vertex, v[2] = (1, 1, 0), back to
    // its first, v[1] = (1, 0, 0).
    auto* closing = static_cast<lkLine*>(objects[2].get());
    EXPECT_DOUBLE_EQ(closing->start[0], 1); // (i2, i0) of the triangle
    EXPECT_DOUBLE_EQ(closing->end[0], 1);
    EXPECT_DOUBLE_EQ(closing->end[1], 0);
    auto* last = static_cast<lkLine*>(objects[10].get());
    EXPECT_DOUBLE_EQ(last->end[0], 2); // the polygon is not closed
}

// One hand-written volume is imported twice, first with healing and then without. Healed, the six
// faces give a solid linked to them and no group; otherwise they give a group and no solid.
TEST_F(LkExport, VolumesHealIntoSolidsWhenAsked) {
    const Pt3D c[8] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                       Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(1, 1, 1), Pt3D(0, 1, 1)};
    // The corners are listed row by row as a 2 by 2 net needs them, not around the edge. The
    // bottom face is therefore 0, 1, 3, 2; with 0, 1, 2, 3 the patch would cross over itself.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 4, 5},
                             {3, 2, 7, 6}, {0, 3, 4, 7}, {1, 2, 5, 6}};
    std::vector<TestNet> faces;
    for (const auto& q : quads) {
        TestNet s;
        s.degreeU = s.degreeV = 1;
        s.countU = s.countV = 2;
        for (int k : q)
            s.points.push_back(c[k]);
        s.knotsU = s.knotsV = {0, 0, 1, 1};
        faces.push_back(s);
    }
    // A volume record of the six faces, written the way the export writes volumes.
    const std::string path = folder_.File("box.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 1,
                  [&](io_buf* io) {
                      lkVolume v;
                      // The number announced must match the number of faces that the callback
                      // writes, or the reader would stop short or run on into whatever follows.
                      v.memberCount = 6;
                      // The members are written by a callback that objWrite runs on the volume. It
                      // captures the faces by reference, so they have to outlive that call.
                      v.writeMembers = [&](io_buf* members) {
                          for (const TestNet& f : faces) {
                              int8_t kind = 0;
                              ioFormat(members, "b", &kind);
                              lkNurbSurf r;
                              nurbSurfAlloc(&r, 2, 2, 2, 2, 3, 3, 0);
                              // The record keeps its points as one flat row of numbers, three for
                              // each point: point 2 fills places 6, 7 and 8.
                              for (int i = 0; i < 4; ++i) {
                                  r.points[std::size_t(3 * i)] = f.points[std::size_t(i)].x;
                                  r.points[std::size_t(3 * i + 1)] = f.points[std::size_t(i)].y;
                                  r.points[std::size_t(3 * i + 2)] = f.points[std::size_t(i)].z;
                              }
                              r.knotsU = r.knotsV = {0, 0, 1, 1};
                              objWrite(r, members);
                          }
                      };
                      objWrite(v, io);
                  },
                  0),
              1);
    lkImportOptions heal;
    heal.autoHeal = 1;
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), &heal), 1);
    EXPECT_EQ(ModelEntities(ENT_ASURF).size(), 6u);
    const std::vector<EntData*> solids = ModelEntities(ENT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->m_flags.IsSubType(255), 223);
    EXPECT_TRUE(ModelEntities(ENT_GROUP).empty());
    kvoList parents;
    // The solid's parents are the surfaces it was healed from, one link for each of the six faces.
    LINK_GetLinks(parents, solids[0], LINK_DIR_PARENT, 63);
    EXPECT_EQ(parents.Qty(), 6);
    for (EntData* e : Entities())
        GEI_Delete(e);
    thelist->FreeList(1);

    // Without healing the six surfaces make a group "Volume".
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    EXPECT_EQ(ModelEntities(ENT_ASURF).size(), 6u);
    EXPECT_TRUE(ModelEntities(ENT_SOLID).empty());
    EXPECT_EQ(ModelEntities(ENT_GROUP).size(), 1u);
    for (EntData* e : Entities())
        GEI_Delete(e);
}

// At eccentric 30 degrees a point on a 2:1 ellipse lies at a polar angle of atan(0.5 * tan 30),
// about 16.1 degrees. Mixing up the two kinds of angle would shift the ends far beyond the
// tolerance, though the ellipse itself would look right.
TEST_F(LkExport, EllipticalArcsKeepTheirEndPoints) {
    // 2:1 arcs, whose eccentric angles are not their polar ones: in the XY plane an ellipse
    // record, turned over or out of the plane a spline. Read back, each ends where it did.
    struct Case {
        const char* name;
        Pt3D normal;
        int type;
    };
    const Case cases[] = {{"flat", {0, 0, 1}, ENT_ELLIPSE},
                          {"turned over", {0, 0, -1}, ENT_BSPL},
                          {"upright", {0, 1, 0}, ENT_BSPL}};
    std::vector<std::pair<Pt3D, Pt3D>> ends;
    for (const Case& c : cases) {
        auto* arc =
            Add(new EllipseClass(Pt3D(1, 1, 0), Pt3D(1, 0, 0), c.normal, 2.0, 0.5, 30.0, 120.0, 2));
        Pt3D p0, p1;
        // Parameters 0 and 1 are the start and the end of a curve whatever its kind, so the same
        // call serves for the arcs here and for the splines some of them become.
        ASSERT_EQ(arc->CalcOnePoint(1, 0.0, &p0, nullptr), 1);
        ASSERT_EQ(arc->CalcOnePoint(1, 1.0, &p1, nullptr), 1);
        // The start at eccentric 30 degrees: (1 + 2 cos 30, 1 + sin 30) in the flat case.
        if (c.normal.z == 1) ExpectNear(p0, Pt3D(1 + std::sqrt(3.0), 1.5, 0));
        ends.emplace_back(p0, p1);
    }
    const std::string path = folder_.File("arcs.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    thelist->FreeList(1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);

    std::vector<EntData*> read;
    // Curves are picked by class and not by type, because the type is what changes from case to
    // case. Their order must match that of the cases, as the two are compared by index.
    for (EntData* e : ModelEntities(0))
        if (e->ClassType() == ENT_CLASS_CURVE) read.push_back(e);
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(read[i]->m_flags.IsType(EntType(cases[i].type))) << cases[i].name;
        auto* curve = dynamic_cast<CurveClass*>(read[i]);
        ASSERT_NE(curve, nullptr) << cases[i].name;
        Pt3D p0, p1;
        ASSERT_EQ(curve->CalcOnePoint(1, 0.0, &p0, nullptr), 1);
        ASSERT_EQ(curve->CalcOnePoint(1, 1.0, &p1, nullptr), 1);
        // The distance between the points is measured, with a tolerance wider than for plain
        // coordinates because two of the arcs have been through a spline.
        EXPECT_LT((p0 - ends[i].first).length(), 1e-6) << cases[i].name;
        EXPECT_LT((p1 - ends[i].second).length(), 1e-6) << cases[i].name;
    }
}

// A hatch travels as a group of its lines on its pen; dimensions keep their text and axes.
TEST_F(LkExport, HatchesAsGroupsAndDimensionTexts) {
    auto* hatch = Add(new HatchClass());
    // A hatch reads its points in pairs, so these four are two lines, from (0, 0, 0) to (4, 0, 0)
    // and from (0, 1, 0) to (4, 1, 0).
    const Pt3D segments[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(0, 1, 0), Pt3D(4, 1, 0)};
    hatch->AssignPts(segments, 4);
    hatch->m_flags.pen.SetRGB(RGB8(255, 0, 0));
    auto* dim = Add(new DimenClass());
    dim->m_flags.SetSubType(77);
    const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)};
    dim->AssignPts(points, 3);
    // The axes are turned by 90 degrees from the usual X and Y, so a reader or writer that fell
    // back on defaults would be noticed.
    dim->SetAxis(Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    // String 6 goes before the measured value and string 5 after it. In the record the two are
    // joined around a "#" that holds the place of the value, which gives "L=#mm".
    dim->SetTextStr(6, "L=");
    dim->SetTextStr(5, "mm");

    const std::string path = folder_.File("hatch.ln6");
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    int count = 0;
    const auto objects = ReadDocumentObjects(path, &count);
    ASSERT_EQ(count, 2);
    // The group's two lines are read as records of their own too.
    ASSERT_EQ(objects.size(), 4u);
    lkClump* clump = nullptr;
    lkLDimen* l = nullptr;
    // The records are found by type, so the test does not depend on whether the group or the
    // dimension comes first.
    for (const auto& o : objects) {
        if (auto* c = dynamic_cast<lkClump*>(o.get())) clump = c;
        if (auto* d = dynamic_cast<lkLDimen*>(o.get())) l = d;
    }
    ASSERT_TRUE(clump && l);
    EXPECT_EQ(clump->memberCount, 2);
    EXPECT_STREQ(l->text.c_str(), "L=#mm");
    EXPECT_EQ(l->axis[0][1], 1);
    EXPECT_EQ(l->axis[1][0], -1);

    thelist->FreeList(1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> lines = ModelEntities(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    // The pen belonged to the hatch, so each line now has to carry its red, as the hatch itself
    // does not come back.
    for (EntData* line : lines)
        EXPECT_EQ(line->m_flags.pen.GetRGB(), RGB8(255, 0, 0));
    ExpectNear(lines[1]->GetPts(1), Pt3D(4, 1, 0));
    EXPECT_EQ(ModelEntities(ENT_GROUP).size(), 1u);
    const std::vector<EntData*> dims = ModelEntities(ENT_DIMEN);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(static_cast<DimenClass*>(dims[0])->GetText(), "L=#mm");
    ExpectNear(static_cast<DimenClass*>(dims[0])->dimData.xAxis, Pt3D(0, 1, 0));
}
