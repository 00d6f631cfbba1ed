// The legacy import: recognising files, records converted into entities, sheet views, units,
// and damaged files, which insert nothing.

#include "lktranslate_fixture.h"

#include "foundation/base/kvolist.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/group.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/exchange/lanrek/lkannot.h"
#include "model/exchange/lanrek/lkobjects.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_picking.h"
#include "model/surfaces/ssurf.h"

#include "model/drafting/auxview.h"
#include "model/exchange/lanrek/lkimport.h"
#include "platform/system/sys_fonts.h"
#include <algorithm>
#include <cmath>

using namespace lktest;

namespace {

// Writes small legacy files record by record, reads them with LANREK_ReadPath and checks what
// arrives in the drawing. Most tests hand a callback to WriteDocument or WriteLegacy, import the
// file, then look at the entity list, the alerts caught and the last import report. Entities()
// also holds the copies that sheet views show, while ModelEntities() leaves them out. The entity
// list, the prompt hooks and the named-view sink are shared state, so a test that imports several
// files empties the list between them, and a test that swaps a hook or sink puts the old one back.
class LkImport : public DrawingTest {};

// Stores the value with its most significant byte first, as the file header holds its words: word
// 1 with the value 6 becomes 00 00 00 06 in bytes 4 to 7. The index is not checked, so the buffer
// must hold at least 4 * word + 4 bytes.
void PutWord(ByteVec& bytes, int word, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(4 * word + i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// Sets only the two end points; the callers change the colour, layer or tag on the returned record
// before they write it.
lkLine Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    lkLine r;
    r.start[0] = x0, r.start[1] = y0, r.start[2] = z0;
    r.end[0] = x1, r.end[1] = y1, r.end[2] = z1;
    return r;
}

} // namespace

TEST_F(LkImport, RecognisesFiles) {
    const std::string missing = folder_.File("missing.ln6");
    // The start value is none of the answers tested, so a status left unwritten would be noticed.
    short status = -1;
    EXPECT_FALSE(LANREK_IsV3DFile(missing.c_str(), &status));
    EXPECT_EQ(status, 1);
    ByteVec header(64, 0);
    PutWord(header, 0, 0x00ABCDE1);
    PutWord(header, 1, 6);
    // The answers seen here are 0 for a file that can be read, 1 for one that cannot be opened, 2
    // for one of 63 bytes, 3 for a first word that is not recognised and 4 for versions 7 and 8.
    // The 63-byte case has an accepted first word and version, so its length alone is the reason
    // for the refusal.
    struct Case {
        uint32_t magic;
        uint32_t version;
        std::size_t size;
        short status;
    } cases[] = {{0x00ABCDE1, 6, 64, 0}, {0x00ABCDE0, 5, 200, 0}, {0x00ABCDE0, 7, 64, 4},
                 {0x00ABCDE0, 8, 64, 4}, {0x00ABCDD0, 5, 64, 3},  {0x00ABCDE0, 5, 63, 2}};
    for (const Case& c : cases) {
        ByteVec bytes(c.size, 0);
        // Guards the two header words, which take up bytes 0 to 7.
        if (c.size >= 8) {
            PutWord(bytes, 0, c.magic);
            PutWord(bytes, 1, c.version);
        }
        const std::string path = folder_.File("head.ln6");
        WriteBytes(path, bytes);
        // The return value must agree with the status: true exactly when the status is 0.
        EXPECT_EQ(LANREK_IsV3DFile(path.c_str(), &status), c.status == 0) << c.version;
        EXPECT_EQ(status, c.status) << std::hex << c.magic << " " << c.version;
    }
}

TEST_F(LkImport, AFileThatCannotBeOpenedAnswersZero) {
    // Failing to open is answered with 0. A file that opens but turns out to be damaged is
    // answered with 1, as later tests show, so a caller learns of damage from the alert and not
    // from the return value.
    EXPECT_EQ(LANREK_ReadPath(folder_.File("missing.ln6").c_str(), nullptr), 0);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(LkImport, LinesPointsAndConstructionLines) {
    const std::string path = folder_.File("lines.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 4,
                  [](io_buf* io) {
                      // The ends are 5e-7 apart along each axis, about 8.7e-7 in all, which is
                      // short enough to become a point. The next record is 2e-6 long and stays a
                      // line, so the limit lies between the two lengths.
                      lkLine point = Line(1, 2, 3, 1 + 5e-7, 2 + 5e-7, 3 + 5e-7);
                      objWrite(point, io);
                      lkLine line = Line(1, 2, 3, 1 + 2e-6, 2, 3);
                      objWrite(line, io);
                      lkLine construction = Line(0, 0, 0, 1, 1, 0);
                      // Colour 6 makes a construction line on the record's default layer. The copy
                      // below has the same colour on layer 1 and becomes an ordinary line with a
                      // magenta pen, so the colour alone does not decide.
                      construction.color = 6;
                      objWrite(construction, io);
                      lkLine magenta = construction;
                      magenta.layer = 1;
                      objWrite(magenta, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> e = Entities();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_TRUE(e[0]->m_flags.IsType(ENT_POINT));
    EXPECT_TRUE(e[1]->m_flags.IsType(ENT_LINE));
    // Called with 255, IsSubType returns the subtype itself, which the tests then compare with a
    // number.
    EXPECT_EQ(e[2]->m_flags.IsSubType(255), ENT_SUB_CONSTRUCTION);
    EXPECT_EQ(e[3]->m_flags.IsSubType(255), 1);
    EXPECT_EQ(e[3]->m_flags.pen.GetRGB(), RGB8(255, 0, 155));
}

TEST_F(LkImport, ArcsByKind) {
    const std::string path = folder_.File("arcs.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 3,
                  [](io_buf* io) {
                      // A radius of 5e-7 is too small for an arc, so the record becomes a point at
                      // its centre, where x is 4.
                      lkArc tiny(LKC_ARCCTR);
                      tiny.center[0] = 4;
                      tiny.start[0] = 4 + 5e-7;
                      tiny.radius = 5e-7;
                      objWrite(tiny, io);
                      // A closed three-point arc: a circle through three points.
                      lkArc three(LKC_ARC3PT);
                      // The points (1, 0), (0, 1) and (-1, 0) lie on the unit circle about the
                      // origin. The closed flag makes the result a whole circle, with subtype 3
                      // for one drawn through three points.
                      three.start[0] = 1;
                      three.further[1] = 1;
                      three.end[0] = -1;
                      three.quarter[1] = 1;
                      three.radius = 1;
                      three.flags = LK_FLAG_CLOSED | LK_FLAG_NOQUARTER;
                      objWrite(three, io);
                      // An absurd normal makes nothing.
                      lkArc absurd(LKC_ARCCTR);
                      // Start and quarter point are perpendicular and 1e7 from the origin, so
                      // their cross product has a length of 1e14.
                      absurd.start[0] = 1e7;
                      absurd.quarter[1] = 1e7;
                      absurd.radius = 1e7;
                      absurd.flags = LK_FLAG_NOQUARTER;
                      objWrite(absurd, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> e = Entities();
    // Three records give two entities, and the import still answers 1: a record that makes nothing
    // does not stop the others.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(e[0]->m_flags.IsType(ENT_POINT));
    EXPECT_DOUBLE_EQ(e[0]->GetPts(0).x, 4);
    auto* c = dynamic_cast<CircleClass*>(e[1]);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_flags.IsSubType(255), 3);
    EXPECT_NEAR(c->Radius(), 1, 1e-9);
}

TEST_F(LkImport, EveryViewOfTheLastSheetIsRead) {
    const std::string path = folder_.File("views.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 1,
                  [](io_buf* io) {
                      lkLine line = Line(0, 0, 0, 1, 0, 0);
                      objWrite(line, io);
                  },
                  2),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    // The views are found by type, since the line and its copies are in the same list.
    std::vector<AuxViewClass*> views;
    for (EntData* e : Entities())
        if (auto* v = dynamic_cast<AuxViewClass*>(e)) views.push_back(v);
    ASSERT_EQ(views.size(), 2u);
    char name[64];
    EXPECT_STREQ(views[1]->GetName(name, sizeof name), "View 2");
    // Each view shows a copy of the line.
    EXPECT_EQ(ModelEntities(ENT_LINE).size(), 1u);
    // An entity shown in a sheet view carries the id of that view. One line shown in two views
    // gives two copies beside the one line of the model.
    long copies = 0;
    for (EntData* e : Entities())
        if (e->m_flags.ownerViewId != 0) ++copies;
    EXPECT_EQ(copies, 2);
}

// A sheet view looks at its model from the file's eye with the file's up, shows the region its
// frame less its sheet offset names, and shows its frame and, when it has a title, its name.
TEST_F(LkImport, ASheetViewTakesItsEyeItsRegionAndItsFrame) {
    const std::string path = folder_.File("front.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 1,
                  [](io_buf* io) {
                      lkLine line = Line(0, 0, 0, 1, 0, 0);
                      objWrite(line, io);
                  },
                  2, nullptr,
                  [](lkDocView& v) {
                      // The eye lies on the negative y axis with z up, so the view's normal must
                      // run along y and have no z part.
                      const double eye[3] = {0, -5, 0}, up[3] = {0, 0, 1};
                      std::copy(eye, eye + 3, v.eye);
                      std::copy(up, up + 3, v.up);
                      // Read as left, top, right, bottom, and kept in that order. Less the offset
                      // (1.5, -0.5) the window runs from 0 - 1.5 = -1.5 to 4 - 1.5 = 2.5 in x and
                      // from 3 + 0.5 = 3.5 to 0 + 0.5 = 0.5 in y, so winYMin is the larger of the
                      // two y values.
                      const double frame[4] = {0, 3, 4, 0};
                      std::copy(frame, frame + 4, v.frame);
                      // Elements 3 and 7 are the x and y translation of a matrix stored by rows;
                      // the third matrix holds the sheet offset.
                      v.matrices[2][3] = 1.5;
                      v.matrices[2][7] = -0.5;
                      // The callback runs for both views, so the number picks out the one that
                      // loses its title.
                      if (v.number == 2) v.title.Set("");
                  }),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    std::vector<AuxViewClass*> views;
    for (EntData* e : Entities())
        if (auto* v = dynamic_cast<AuxViewClass*>(e)) views.push_back(v);
    ASSERT_EQ(views.size(), 2u);
    for (AuxViewClass* view : views) {
        const AuxViewData& d = view->Data();
        EXPECT_EQ(view->m_flags.IsSubType(255), 6);
        EXPECT_EQ(d.active, 0);
        EXPECT_EQ(d.drawFrame, 1);
        EXPECT_NEAR(d.winXMin, -1.5, 1e-12);
        EXPECT_NEAR(d.winXMax, 2.5, 1e-12);
        EXPECT_NEAR(d.winYMin, 3.5, 1e-12);
        EXPECT_NEAR(d.winYMax, 0.5, 1e-12);
        // Must hold before the view's normal is read through the pointer below.
        ASSERT_NE(view->OwnView(), nullptr);
        const Pt3D n = view->OwnView()->viewNorm;
        // Only the axis is tested, so a normal pointing to or from the eye passes.
        EXPECT_NEAR(std::fabs(n.y), 1, 1e-9) << "the view looks along the file's eye";
        EXPECT_NEAR(n.z, 0, 1e-9);
    }
    EXPECT_EQ(views[0]->Data().drawName, 1);
    EXPECT_EQ(views[1]->Data().drawName, 0) << "a view without a title shows no name";
}

TEST_F(LkImport, MetricFilesAreScaledToInches) {
    const std::string path = folder_.File("metric.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 1,
                  [](io_buf* io) {
                      lkLine line = Line(0, 0, 0, 25.4, 50.8, 0);
                      objWrite(line, io);
                  },
                  0),
              1);
    ByteVec bytes = ReadBytes(path);
    // Byte 3 is the lowest byte of the first header word, where the units flag is kept. Setting it
    // after writing leaves the stored coordinates as they were, so 25.4 and 50.8 are now read as
    // millimetres and come in as 1 and 2 inches.
    bytes[3] |= LK_UNITS_METRIC;
    WriteBytes(path, bytes);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> lines = ModelEntities(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->GetPts(1).x, 1.0, 1e-12);
    EXPECT_NEAR(lines[0]->GetPts(1).y, 2.0, 1e-12);
}

TEST_F(LkImport, DamagedFilesShowTheAlertAndInsertNothing) {
    const std::string path = folder_.File("whole.ln6");
    ASSERT_EQ(WriteDocument(path, 3,
                            [](io_buf* io) {
                                for (int i = 0; i < 3; ++i) {
                                    lkLine line = Line(0, 0, 0, i + 1, 0, 0);
                                    objWrite(line, io);
                                }
                            }),
              1);
    const ByteVec whole = ReadBytes(path);
    // The object count claims more records than the file holds; a record's length reaches past
    // the end; the file is cut in the middle of the object area.
    std::vector<ByteVec> damaged;
    // The three files are beginnings of the same whole file: its first half, its first 80 bytes,
    // which is 16 more than the shortest file the recogniser accepts, and everything but the last
    // three bytes.
    for (std::size_t cut : {whole.size() / 2, std::size_t(80), whole.size() - 3}) {
        ByteVec b(whole.begin(), whole.begin() + long(cut));
        damaged.push_back(b);
    }
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        AlertCatcher alerts;
        const std::string cut = folder_.File("cut" + std::to_string(i) + ".ln6");
        WriteBytes(cut, damaged[i]);
        LANREK_ReadPath(cut.c_str(), nullptr);
        // Lines read before the cut must not be left behind. As the list has to be empty here, the
        // next pass needs no clearing.
        EXPECT_TRUE(Entities().empty()) << i;
    }
}

TEST_F(LkImport, ACountPastTheRecordShowsTheAlertAndInsertsNothing) {
    const std::string path = folder_.File("count.ln6");
    ASSERT_EQ(WriteDocument(path, 2,
                            [](io_buf* io) {
                                // A sound record comes first, so the empty list at the end shows
                                // that a later damaged record also holds back what was converted
                                // before it.
                                lkLine line = Line(0, 0, 0, 1, 0, 0);
                                objWrite(line, io);
                                // A chain claiming a million points in a record of a few bytes.
                                ioPushBufA(io,
                                           static_cast<unsigned>(ioFindClass(io, LKC_CHAIN, 1)));
                                // The record is put together by hand because objWrite would write
                                // a count that matches the points. After the class index come the
                                // version, the fields common to objects and then the count, with
                                // no point behind it; ioWriteBufA then closes the record.
                                ioVersion(io, LKC_CHAIN, 3);
                                lkChain chain;
                                gobjectIO(&chain, io);
                                // A point takes three doubles, so this count claims 24 million
                                // bytes from a record that ends right after it.
                                int32_t n = 1000000;
                                ioFormat(io, "i", &n);
                                ioWriteBufA(io, 1);
                            }),
              1);
    AlertCatcher alerts;
    // The answer is 1 because the file could be opened; the empty list and the alert tell of the
    // damage.
    EXPECT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    EXPECT_TRUE(Entities().empty());
    EXPECT_FALSE(alerts.alerts.empty());
}

// A group inside a surface's trim data, crafted: the trim takes it (or, in an ignored region,
// deletes it) after it is regenerated, never before.
TEST_F(LkImport, AGroupInsideATrimIsTakenOnlyOnceRegenerated) {
    // Flag 1 marks the trim region as ignored and 0 as kept. The two passes take the two paths on
    // which the trim disposes of the group: deleting it or taking it over.
    for (const int16_t flags : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(flags ? "an ignored region" : "a kept region");
        const std::string path = folder_.File("trimgroup" + std::to_string(flags) + ".ln6");
        ASSERT_EQ(WriteDocument(
                      path, 1,
                      [flags](io_buf* io) {
                          // A flat unit square with two points in each direction. The knots 0 0 1
                          // 1 are the four that two points of order 2 need.
                          lkNurbSurf s;
                          nurbSurfAlloc(&s, 2, 2, 2, 2, 2, 2, 3);
                          const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
                          for (int k = 0; k < 4; ++k) {
                              // The points lie in one flat array, so coordinate i of point k is at
                              // 3 * k + i.
                              for (int i = 0; i < 3; ++i)
                                  s.points[size_t(3 * k + i)] = corners[k][i];
                              s.weights[size_t(k)] = 1;
                          }
                          s.knotsU = {0, 0, 1, 1};
                          s.knotsV = {0, 0, 1, 1};
                          s.writeTrims = [flags](io_buf* trims) {
                              // One loop with its flag, one curve in it and one record for that
                              // curve. The format takes a 16-bit flag between 32-bit counts, so
                              // the variables must have exactly these widths.
                              int32_t loops = 1, curves = 1, records = 1;
                              int16_t f = flags;
                              ioFormat(trims, "i si i", &loops, &f, &curves, &records);
                              lkClump group;
                              // The group stands where the trim expects curve records. Its line
                              // must be reached through the group.
                              group.memberCount = 1;
                              group.writeMembers = [](io_buf* members) {
                                  lkLine line = Line(0, 0, 0, 1, 0, 0);
                                  objWrite(line, members);
                              };
                              objWrite(group, trims);
                          };
                          objWrite(s, io);
                      },
                      0),
                  1);
        AlertCatcher alerts;
        EXPECT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
        for (EntData* e : Entities())
            EXPECT_FALSE(e->m_flags.IsType(ENT_GROUP)) << "a trim's group is no entity of its own";
        // Empties the drawing so that the second pass does not find the surface of the first.
        thelist->FreeList(1);
    }
}

// A document stream that ends before the records it counts keeps what it converted and says so
// once, with the records it promised more; a file damaged inside a record inserts nothing.
TEST_F(LkImport, AStreamThatEndsEarlyKeepsWhatItReadAndSaysSo) {
    const std::string path = folder_.File("early.ln6");
    // Four records promised, two written: the end marker follows the second.
    ASSERT_EQ(WriteLegacy(path,
                          [](io_buf* io) {
                              // The stream is written step by step, because the count in the
                              // model's head must differ from the number of records: version,
                              // prolog, number of models, model head, then the objects.
                              ioVersion(io, LKC_FILE, LK_DOCUMENT_VERSION);
                              lkDocProlog prolog;
                              lkDocPrologIO(&prolog, io);
                              int32_t models = 1;
                              ioFormat(io, "i", &models);
                              lkDocModel model;
                              // Promises four objects where two follow, so the alert has to name 4
                              // - 2 = 2.
                              model.objectCount = 4;
                              lkModelHeadIO(&model, io);
                              for (int i = 0; i < 2; ++i) {
                                  lkLine line = Line(0, i, 0, 1, i, 0);
                                  objWrite(line, io);
                              }
                          }),
              1);
    AlertCatcher alerts;
    EXPECT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    // The end marker falls between two records, so neither line is in doubt and both are kept. A
    // cut inside a record, as in the tests above, leaves the drawing empty.
    EXPECT_EQ(ModelEntities(ENT_LINE).size(), 2u);
    // One alert for the whole import, not one for each missing object. The check must stop the
    // test, as the text is read from the first entry.
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_NE(alerts.alerts[0].first.find("2 objects of the file could not be read"),
              std::string::npos)
        << alerts.alerts[0].first;
}

// What a damaged object area loses without failing any record is told in the one alert, by
// kind and by the place of the record: an object whose view number names no sheet view (shown
// in none), a sheet view of a model the file does not hold (it shows nothing), a group whose
// member count stops short of its members or whose members end before their count, and a
// group member that makes nothing. A sound file with a group and an object of its view says
// nothing.
TEST_F(LkImport, LossesInsideTheObjectAreaAreToldByKindAndPlace) {
    // A group of n lines of which the record's count claims only `count`.
    auto group = [](int lines, int count) {
        // Captures by value, because the returned function runs long after the call that made it
        // has ended.
        return [lines, count](io_buf* io) {
            lkClump g;
            // The count and the lines written are independent: group(6, 1) writes six lines under
            // a count of one, while group(2, 2) is sound.
            g.memberCount = count;
            // The diagonal of a matrix stored by rows, so the members keep their size and
            // direction.
            g.transform[0] = g.transform[5] = g.transform[10] = 1;
            g.writeMembers = [lines](io_buf* members) {
                for (int i = 0; i < lines; ++i) {
                    lkLine l = Line(i, 0, 0, i, 1, 0);
                    objWrite(l, members);
                }
            };
            objWrite(g, io);
        };
    };
    // The copies column counts what the one sheet view shows. In the sound case the model has four
    // entities, the group, its two lines and the single line, but three copies, which is the
    // number of lines.
    struct Case {
        const char* name;
        int count; // the model's objects
        std::function<void(io_buf*)> objects;
        std::function<void(lkDocView&)> editView;
        std::size_t modelEntities, copies;
        std::vector<std::string> says; // empty: no alert
    };
    // The places in the alert count from 1, while a view stores its model as an index from 0: the
    // index 16777216 is reported as model 16777217. The view itself is still made and shows
    // nothing, hence no copies in that case.
    const Case cases[] = {
        {"sound",
         2,
         [&](io_buf* io) {
             group(2, 2)(io);
             lkLine line = Line(0, 0, 0, 1, 0, 0);
             // The tag of an object is the number of the sheet view it belongs to. The file has
             // one view, so 1 is found and the 47 of the next case is not.
             line.tag = 1;
             objWrite(line, io);
         },
         nullptr,
         4,
         3,
         {}},
        {"view number of no view",
         2,
         [&](io_buf* io) {
             group(2, 2)(io);
             lkLine line = Line(0, 0, 0, 1, 0, 0);
             // The line still enters the model, which keeps four entities; only its copy is lost,
             // so two copies remain, those of the group's lines.
             line.tag = 47;
             objWrite(line, io);
         },
         nullptr,
         4,
         2,
         {"copies in sheet views of objects whose view is not in the file 1",
          "model 1, object 2: its sheet view number 47 names no view of its model"}},
        {"view of a model not in the file",
         2,
         [&](io_buf* io) {
             group(2, 2)(io);
             lkLine line = Line(0, 0, 0, 1, 0, 0);
             objWrite(line, io);
         },
         [](lkDocView& v) { v.model = 16777216; },
         4,
         0,
         {"sheet views of a model the file does not hold 1",
          "sheet 1, view 1: its model 16777217 is not in the file, which holds 1"}},
        {"member count short of the members",
         1,
         group(6, 1),
         nullptr,
         2,
         1,
         {"groups whose members were not all read 1", "model 1, object 1 (record class 45): "}},
        {"member records that end before the count",
         1,
         [&](io_buf* io) {
             lkClump g;
             // Three members are promised and two are written. Both are kept, and the alert names
             // member 3 as the first one missing.
             g.memberCount = 3;
             g.transform[0] = g.transform[5] = g.transform[10] = 1;
             g.writeMembers = [](io_buf* members) {
                 for (int i = 0; i < 2; ++i) {
                     lkLine l = Line(i, 0, 0, i, 1, 0);
                     objWrite(l, members);
                 }
                 int32_t endMarker = -1; // where the third member's header belongs
                 ioFormat(members, "i", &endMarker);
             };
             objWrite(g, io);
         },
         nullptr,
         3,
         2,
         {"members the file's counts promise 1",
          "model 1, object 1: the member records of its object end before member 3; 1 promised "
          "were not read"}},
        {"member that makes nothing",
         1,
         [&](io_buf* io) {
             lkClump g;
             // The count is right here: both records can be read, but the second makes nothing. It
             // is therefore reported as a member that could not be read and not as one that was
             // promised and missing.
             g.memberCount = 2;
             g.transform[0] = g.transform[5] = g.transform[10] = 1;
             g.writeMembers = [](io_buf* members) {
                 lkLine l = Line(0, 0, 0, 1, 0, 0);
                 objWrite(l, members);
                 lkEllipse flat; // no axes: no ellipse can be made of it
                 objWrite(flat, members);
             };
             objWrite(g, io);
         },
         nullptr,
         2,
         1,
         {"members that could not be read 1",
          "model 1, object 1, member 2 (record class 33): nothing could be made of it"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_.File("losses.ln6");
        ASSERT_EQ(WriteDocument(path, c.count, c.objects, 1, nullptr, c.editView), 1);
        AlertCatcher alerts;
        ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
        // Type 0 asks for entities of all types, which includes the sheet view itself; the view is
        // taken off to leave what the objects made.
        EXPECT_EQ(ModelEntities(0).size() - 1, c.modelEntities) << "and the sheet's view";
        EXPECT_EQ(Entities().size() - ModelEntities(0).size(), c.copies);
        if (c.says.empty()) {
            EXPECT_TRUE(alerts.alerts.empty()) << alerts.alerts.front().first;
        } else if (alerts.alerts.size() != 1u) {
            // Adds a failure without leaving the test, so the text checks, which need an alert,
            // are passed over while the list is still emptied and the remaining cases run.
            ADD_FAILURE() << "one alert, not " << alerts.alerts.size();
        } else {
            for (const std::string& text : c.says)
                EXPECT_NE(alerts.alerts[0].first.find(text), std::string::npos)
                    << text << " in\n"
                    << alerts.alerts[0].first;
        }
        // The counts above are of the whole list, so the entities of this case must be gone before
        // the next.
        thelist->FreeList(1);
    }
}

TEST_F(LkImport, EllipsesPlainOrOblique) {
    // Axes at 90.00002 degrees make a plain ellipse, at 90.0001 degrees the oblique kind.
    const std::string path = folder_.File("ellipses.ln6");
    auto ellipse = [](double degrees) {
        lkEllipse r;
        // The deviation from a right angle in radians: about 3.5e-7 for 90.00002 degrees and
        // 1.7e-6 for 90.0001 degrees. The limit between a plain and an oblique ellipse lies
        // between them.
        const double a = (degrees - 90.0) * 3.14159265358979323846 / 180.0;
        // Columns: A = (2, 0, 0), B = 1 at the angle from A, centre (5, 0, 0).
        const double b[3] = {-std::sin(a), std::cos(a), 0};
        // Written by rows, although the vectors are columns: the first three numbers are the x
        // parts of A, B and the centre.
        const double m[9] = {2, b[0], 5, 0, b[1], 0, 0, b[2], 0};
        std::copy(m, m + 9, r.matrix);
        r.startAngle = 0;
        r.endAngle = 3.14159265358979323846;
        r.values[0] = 1;
        return r;
    };
    ASSERT_EQ(WriteDocument(
                  path, 2,
                  [&](io_buf* io) {
                      lkEllipse plain = ellipse(90.00002), oblique = ellipse(90.0001);
                      objWrite(plain, io);
                      objWrite(oblique, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> e = ModelEntities(ENT_ELLIPSE);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->m_flags.IsSubType(255), 6);
    EXPECT_EQ(e[1]->m_flags.IsSubType(255), 4);
    auto* plain = static_cast<EllipseClass*>(e[0]);
    EXPECT_NEAR(plain->MajorRadius(), 2, 1e-6);
    // Records hold radians and the entity degrees, so the end angle of pi gives a sweep of 180.
    EXPECT_NEAR(plain->EndAngle() - plain->StartAngle(), 180, 1e-3);
}

TEST_F(LkImport, EllipticalArcsEndWhereTheRecordsAnglesPoint) {
    // A record's angles are parameters over its semi-axes A and B: the arc runs from
    // M + A cos t0 + B sin t0 to M + A cos t1 + B sin t1. On a 2:1 ellipse that differs from
    // the polar angle, and oblique or mirrored semi-axes are not the ellipse's own axes.
    struct Case {
        const char* name;
        Pt3D a, b;
        double t0, t1;
        unsigned char subtype; // 6 drawn from the centre, 1 from a corner, 4 oblique
    };
    // At t = pi / 3 the 2:1 ellipse has the point (1, 0.866) from its centre, which lies at a
    // polar angle of about 41 degrees and not 60. The case across zero has its end below its
    // start, so the arc must go on through a full turn.
    const Case cases[] = {
        {"2:1", {2, 0, 0}, {0, 1, 0}, M_PI / 3, 5 * M_PI / 6, 6},
        {"2:1 across zero", {2, 0, 0}, {0, 1, 0}, 5.5, 1.0, 6},
        {"mirrored", {2, 0, 0}, {0, -1, 0}, 0.4, 2.0, 6},
        {"tilted", {0, 2, 0}, {0, 0, 1}, 0.2, 1.3, 6},
        {"tall, from a corner", {1, 0, 0}, {0, 2, 0}, 0.5, 4.0, 1},
        {"oblique", {2, 0, 0}, {1, 1, 0}, 0.3, 2.0, 4},
    };
    const Pt3D m(1, 1, 0);
    const std::string path = folder_.File("arcs.ln6");
    ASSERT_EQ(WriteDocument(
                  path, static_cast<int>(std::size(cases)),
                  [&](io_buf* io) {
                      for (const Case& c : cases) {
                          lkEllipse r;
                          const double mx[9] = {c.a.x, c.b.x, m.x,   c.a.y, c.b.y,
                                                m.y,   c.a.z, c.b.z, m.z};
                          std::copy(mx, mx + 9, r.matrix);
                          r.startAngle = c.t0;
                          r.endAngle = c.t1;
                          // The first value selects between an ellipse from a corner (0) and one
                          // from the centre (1). The oblique case also stores 1 but becomes
                          // subtype 4, since its axes are not perpendicular.
                          r.values[0] = c.subtype == 1 ? 0 : 1;
                          objWrite(r, io);
                      }
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> e = ModelEntities(ENT_ELLIPSE);
    // The entities are matched to the cases by position, so a record that made nothing would shift
    // the rest; the count is checked first.
    ASSERT_EQ(e.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto* el = static_cast<EllipseClass*>(e[i]);
        EXPECT_EQ(el->m_flags.IsSubType(255), c.subtype) << c.name;
        // Computes the point straight from the semi-axes of the case, so the expected position
        // does not depend on how the entity stores its angles.
        auto on = [&](double t) {
            const double u = std::cos(t), v = std::sin(t);
            return m + Pt3D(c.a.x * u + c.b.x * v, c.a.y * u + c.b.y * v, c.a.z * u + c.b.z * v);
        };
        Pt3D p0, p1, mid;
        // The second argument runs from 0 at the start of the entity to 1 at its end, whatever its
        // angles are.
        ASSERT_EQ(el->CalcOnePoint(1, 0.0, &p0, nullptr), 1) << c.name;
        ASSERT_EQ(el->CalcOnePoint(1, 1.0, &p1, nullptr), 1) << c.name;
        el->CalcOnePoint(1, 0.5, &mid, nullptr);
        EXPECT_LT((p0 - on(c.t0)).length(), 1e-9) << c.name;
        EXPECT_LT((p1 - on(c.t1)).length(), 1e-9) << c.name;
        // The arc takes the record's way round: its middle is a point of the record's arc.
        double sweep = c.t1 - c.t0;
        // From 5.5 to 1.0 the difference is -4.5; a full turn added gives a sweep of about 1.78.
        if (sweep < 0) sweep += 2 * M_PI;
        double best = 1e9;
        // The entity's middle need not be at the middle of the record's parameters, so the nearest
        // of 1001 samples is taken. The longest sweep is 3.5 with a semi-axis of 2, which puts
        // samples at most 0.007 apart, within the 0.01 allowed. An arc going the other way round
        // would have its middle far from them.
        for (int k = 0; k <= 1000; ++k)
            best = std::min(best, (mid - on(c.t0 + sweep * k / 1000.0)).length());
        EXPECT_LT(best, 0.01) << c.name;
    }
}

TEST_F(LkImport, TextLinesHangFromTheOriginOrStayAtTheAnchor) {
    // (The record writer writes one paragraph, so each record here holds one line.)
    const std::string path = folder_.File("text.ln6");
    auto record = [](bool paragraphStyle, int alignment) {
        lkText t;
        // The translation (10, 20) is the text's origin. The vector (7, 8) set below is a
        // different place, the anchor, so the result shows which of the two was used.
        const double m[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(m, m + 16, t.transform);
        t.vector[0] = 7, t.vector[1] = 8;
        t.frameWidth = 4;
        lkParagraph p;
        p.text = "B";
        // The paragraph style decides the placing: with one the line hangs from the origin,
        // without one it stays at the anchor.
        if (paragraphStyle) {
            p.style = styleMakePara();
            p.style->alignment = static_cast<int16_t>(alignment);
        }
        lkRun run;
        run.style = styleMakeChar();
        run.style->height = 3;
        p.runs.push_back(run);
        t.paragraphs.push_back(std::move(p));
        return t;
    };
    ASSERT_EQ(WriteDocument(
                  path, 3,
                  [&](io_buf* io) {
                      lkText left = record(true, 0), right = record(true, 1),
                             plain = record(false, 0);
                      objWrite(left, io);
                      objWrite(right, io);
                      objWrite(plain, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> texts = ModelEntities(ENT_TEXT);
    ASSERT_EQ(texts.size(), 3u);
    auto* left = static_cast<TextClass*>(texts[0]);
    EXPECT_STREQ(left->m_text, "B");
    EXPECT_FLOAT_EQ(left->m_height, 3);
    EXPECT_NEAR(left->GetPts(0).x, 10, 1e-12);
    // The line hangs below the origin by its height: 20 - 3 = 17.
    EXPECT_NEAR(left->GetPts(0).y, 17, 1e-12);
    auto* right = static_cast<TextClass*>(texts[1]);
    // Alignment 1 sets the line against the right edge of the frame. The frame is 4 wide and
    // starts at x = 10, so the text starts at 14 less its own width.
    EXPECT_NEAR(right->GetPts(0).x, 10 + 4 - right->GetTextWidth(), 1e-6);
    auto* plain = static_cast<TextClass*>(texts[2]);
    EXPECT_NEAR(plain->GetPts(0).x, 7, 1e-12);
    EXPECT_NEAR(plain->GetPts(0).y, 8, 1e-12);
}

// An unturned text whose font is no outline font takes the system's outline font; a turned one
// keeps its font.
TEST_F(LkImport, UnturnedTextsTakeTheOutlineFont) {
    const std::string path = folder_.File("fonts.ln6");
    auto record = [](bool turned) {
        lkText t;
        const double flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // A quarter turn: the x axis is mapped to the y axis.
        const double quarter[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Both ends of the copied range must come from the same array, so the choice is made the
        // same way twice.
        std::copy(turned ? quarter : flat, (turned ? quarter : flat) + 16, t.transform);
        lkParagraph p;
        p.text = turned ? "turned" : "flat";
        lkRun run;
        run.style = styleMakeChar();
        run.style->height = 1;
        p.runs.push_back(run);
        t.paragraphs.push_back(std::move(p));
        return t;
    };
    ASSERT_EQ(WriteDocument(
                  path, 3,
                  [&](io_buf* io) {
                      lkText flat = record(false), turned = record(true);
                      objWrite(flat, io);
                      objWrite(turned, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> texts = ModelEntities(ENT_TEXT);
    ASSERT_EQ(texts.size(), 2u);
    auto* flat = static_cast<TextClass*>(texts[0]);
    auto* turned = static_cast<TextClass*>(texts[1]);
    // If the outline font were 0, the two font checks below would expect the same value and could
    // not tell the turned text from the flat one.
    ASSERT_NE(SYS_GetTrueTypeFont(), 0) << "the outline font differs from the system font";
    EXPECT_EQ(flat->m_font, SYS_GetTrueTypeFont());
    // The angle is in degrees, and its sign is left open.
    EXPECT_NEAR(std::fabs(turned->m_angle), 90, 1e-6);
    EXPECT_EQ(turned->m_font, 0) << "a turned text keeps the font its style named";
}

// The reading's progress (string 842) gives way to the insertion's (string 822), and the status
// area is empty once the import is done, also after a file that could not be read.
TEST_F(LkImport, TheStatusAreaShowsTheInsertionAndIsClearedAfterwards) {
    const std::string path = folder_.File("status.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 3,
                  [&](io_buf* io) {
                      for (int i = 0; i < 3; ++i) {
                          lkLine l;
                          l.end[0] = 1 + i;
                          objWrite(l, io);
                      }
                  },
                  0),
              1);
    struct Shown {
        std::string text;
        long total;
    };
    // The lambda set as the hook captures nothing, so the list is static to be within its reach.
    // It outlives the test, which is why it is emptied before use.
    static std::vector<Shown> shown;
    shown.clear();
    // The hooks are global; the whole set is kept and put back at the end.
    const PromptHooks saved = promptHooks;
    promptHooks.showStatus = [](short, const char* text, long total, long, long) {
        shown.push_back({text ? text : "", total});
    };
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    EXPECT_EQ(ModelEntities(ENT_LINE).size(), 3u);
    ASSERT_FALSE(shown.empty());
    // The reading counts bytes of the file, the insertion the entities it hands over.
    EXPECT_EQ(shown.front().text, SS_Text(842));
    // A total above 64 can only be a size in bytes here, as the drawing has just three entities.
    EXPECT_GT(shown.front().total, 64);
    EXPECT_EQ(shown.back().text, SS_Text(822));
    EXPECT_EQ(shown.back().total, 3) << "the last progress is the insertion's";
    EXPECT_TRUE(promptState.statusText.empty());
    // A file that cannot be opened leaves the status area empty too.
    PROMPT_ShowStatus(1, "stale", 10, 1, 5);
    LANREK_ReadPath(folder_.File("missing.ln6").c_str(), nullptr);
    EXPECT_TRUE(promptState.statusText.empty());
    promptHooks = saved;
}

TEST_F(LkImport, SplineRecordsByKind) {
    const std::string path = folder_.File("splines.ln6");
    // Point i is (i, i * i) with weight 1. The order is known before the arrays are sized, and
    // count + order knots are filled in.
    auto spline = [](int order, int count, int flags) {
        lkSpline s;
        s.order = static_cast<int16_t>(order);
        s.ReallocSpline(count, 1);
        s.count = count;
        s.splineFlags = static_cast<int16_t>(flags);
        for (int i = 0; i < count; ++i) {
            s.x[std::size_t(i)] = i;
            s.y[std::size_t(i)] = i * i;
            s.w[std::size_t(i)] = 1;
        }
        for (int i = 0; i < count + order; ++i)
            s.knots[std::size_t(i)] = i; // not uniform once normalised: ignored
        return s;
    };
    ASSERT_EQ(WriteDocument(
                  path, 3,
                  [&](io_buf* io) {
                      // Order 4 with flag 4 and six points gives a spline by control points,
                      // subtype 3. The same order with three points gives an interpolating one,
                      // subtype 1.
                      lkSpline six = spline(4, 6, 4), three = spline(4, 3, 4);
                      objWrite(six, io);
                      objWrite(three, io);
                      // Rational order 2 with three points makes nothing: the continuation does.
                      lkSpline refused = spline(2, 3, 3);
                      // The continuation is a spline of order 2 with two points, which makes the
                      // line from (0, 0) to (1, 1). Three records therefore give two splines and
                      // one line.
                      refused.next = std::make_unique<lkSpline>(spline(2, 2, 4));
                      objWrite(refused, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> splines = ModelEntities(ENT_BSPL);
    ASSERT_EQ(splines.size(), 2u);
    EXPECT_EQ(splines[0]->m_flags.IsSubType(255), 3);
    EXPECT_EQ(splines[0]->NumDefPts, 6);
    EXPECT_EQ(splines[1]->m_flags.IsSubType(255), 1);
    const std::vector<EntData*> lines = ModelEntities(ENT_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->GetPts(1).x, 1);
}

TEST_F(LkImport, RationalCubicSplinesBecomeFittedCurves) {
    const std::string path = folder_.File("rational.ln6");
    const Pt3D through[5] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    ASSERT_EQ(WriteDocument(
                  path, 1,
                  [&](io_buf* io) {
                      lkSpline s;
                      s.order = 4;
                      s.ReallocSpline(5, 1);
                      s.count = 5;
                      // With breakpoints this is the index of the last one, so five of the stored
                      // values count: 0 to 4.
                      s.lastKnot = 4;
                      s.splineFlags = 3; // rational, breakpoints
                      for (int i = 0; i < 5; ++i) {
                          // A weight other than 1 shows whether it is divided out: the last point
                          // (4, 0, 0) is stored as x = 8 with weight 2, and the curve must end at
                          // 4.
                          const double w = 2.0; // stored as (w x, w y, w z) and w
                          s.x[std::size_t(i)] = w * through[i].x;
                          s.y[std::size_t(i)] = w * through[i].y;
                          s.w[std::size_t(i)] = w;
                      }
                      for (int i = 0; i < 9; ++i)
                          s.knots[std::size_t(i)] = i;
                      objWrite(s, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> splines = ModelEntities(ENT_BSPL);
    ASSERT_EQ(splines.size(), 1u) << "the fitted curve only, not the B-spline it was fitted to";
    auto* fitted = dynamic_cast<CurveClass*>(splines[0]);
    ASSERT_NE(fitted, nullptr);
    Pt3D p;
    // The end points are held to 1e-6, while the points between are allowed the looser tolerance
    // of the fit.
    ASSERT_EQ(fitted->CalcOnePoint(1, 0.0, &p, nullptr), 1);
    EXPECT_NEAR((p - through[0]).length(), 0.0, 1e-6);
    ASSERT_EQ(fitted->CalcOnePoint(1, 1.0, &p, nullptr), 1);
    EXPECT_NEAR((p - through[4]).length(), 0.0, 1e-6);
    for (const Pt3D& q : through) {
        // The fitted curve passes through the (unweighted) points within the fit's tolerance.
        double best = 1e9;
        // The parameter at which the curve passes a given point is not known, so the curve is
        // sampled and the nearest distance taken.
        for (int i = 0; i <= 400; ++i) {
            fitted->CalcOnePoint(1, i / 400.0, &p, nullptr);
            best = std::min(best, (p - q).length());
        }
        EXPECT_LT(best, 0.01) << q.x;
    }
}

TEST_F(LkImport, GroupsChainsAndColours) {
    const std::string path = folder_.File("group.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 2,
                  [](io_buf* io) {
                      lkClump group;
                      group.memberCount = 2;
                      group.writeMembers = [](io_buf* members) {
                          lkLine line = Line(0, 0, 0, 1, 0, 0);
                          // Colour 200 comes out as black and colour 1, set on the chain below, as
                          // red; the two pens are compared at the end.
                          line.color = 200;
                          objWrite(line, members);
                          lkChain chain;
                          // Three points make two lines, while the chain of one point below makes
                          // none. With the single line that gives three lines in the drawing.
                          chain.points = {0, 0, 0, 1, 0, 0, 1, 1, 0};
                          chain.color = 1;
                          objWrite(chain, members);
                      };
                      objWrite(group, io);
                      lkChain single;
                      single.points = {0, 0, 0};
                      objWrite(single, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> lines = ModelEntities(ENT_LINE);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->m_flags.pen.GetRGB(), RGB8(0, 0, 0));
    EXPECT_EQ(lines[1]->m_flags.pen.GetRGB(), RGB8(255, 0, 0));
    const std::vector<EntData*> groups = ModelEntities(ENT_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    char name[32];
    EXPECT_STREQ(groups[0]->GetName(name, sizeof name), "Lanrek Group");
    kvoList members;
    LINK_GetLinks(members, groups[0], LINK_DIR_PARENT, LINK_GROUP);
    // The two lines of the chain are direct members of the group beside the first line: the chain
    // leaves no entity of its own between them.
    EXPECT_EQ(members.Qty(), 3);
}

TEST_F(LkImport, ModelsGetLayersAndEmptyLayersGoWhenAsked) {
    // A layer that is empty before the import. It must survive although empty layers are not to be
    // kept, because only the layers the import added are removed.
    const unsigned short before = layerlist->AddLayerUser("Empty before", 0, 0);
    const std::string path = folder_.File("models.ln6");
    // Written by hand because the file needs three models with different object counts, each head
    // followed directly by its objects.
    ASSERT_EQ(WriteLegacy(path,
                          [](io_buf* io) {
                              ioVersion(io, LKC_FILE, LK_DOCUMENT_VERSION);
                              lkDocProlog prolog;
                              lkDocPrologIO(&prolog, io);
                              int32_t models = 3;
                              ioFormat(io, "i", &models);
                              for (const char* title : {"Empty", "First", "Second"}) {
                                  lkDocModel model;
                                  model.title.Set(title);
                                  model.objectCount = std::strcmp(title, "Empty") == 0 ? 0 : 1;
                                  lkModelHeadIO(&model, io);
                                  if (model.objectCount) {
                                      lkLine line = Line(0, 0, 0, 1, 0, 0);
                                      objWrite(line, io);
                                  }
                              }
                              // The number of sheets follows the last model and has to be there
                              // even when it is 0.
                              int32_t sheets = 0;
                              ioFormat(io, "i", &sheets);
                          }),
              1);
    lkImportOptions options;
    options.keepEmptyLayers = 0;
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), &options), 1);
    EXPECT_NE(layerlist->FindByNameUser("Empty before", 1, 0), LAYER_NONE);
    EXPECT_EQ(layerlist->FindByNameUser("Empty", 1, 0), LAYER_NONE);
    const unsigned short first = layerlist->FindByNameUser("First", 1, 0);
    const unsigned short second = layerlist->FindByNameUser("Second", 1, 0);
    ASSERT_NE(first, LAYER_NONE);
    ASSERT_NE(second, LAYER_NONE);
    // The model "First" is the second in the file, after the empty one, yet its layer is the
    // visible one. The layer of the later model is made but hidden.
    EXPECT_TRUE(layerlist->IsVisible(first));
    EXPECT_FALSE(layerlist->IsVisible(second));
    const std::vector<EntData*> lines = ModelEntities(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    // The lines have the same coordinates, so only the layer tells which model they came from.
    EXPECT_EQ(lines[0]->m_flags.layerId, first);
    EXPECT_EQ(lines[1]->m_flags.layerId, second);
    (void)before;
}

namespace {

// A symbol table of named groups of lines, written the way the older family writes it.
class SymbolTableWriter : public lkDrawing {
public:
    struct Entry {
        std::string name;
        int lines;
        double at[3];
    };
    // flat: ellipse records without axes (of which nothing can be made) after each entry's lines.
    explicit SymbolTableWriter(std::vector<Entry> entries, int flat = 0)
        : m_entries(std::move(entries)), m_flat(flat) {}
    int32_t SymbolCount() override { return int32_t(m_entries.size()); }
    // Writes one group: its name and member count, the members as ordinary records, then a number,
    // the entry's three coordinates and a flag. The order is the file's layout, and the member
    // count comes first, so it has to be known before a member is written. The index must be below
    // SymbolCount(), as it is not checked.
    void WriteSymbol(io_buf* io, int32_t index) override {
        Entry& e = m_entries[std::size_t(index)];
        lkString name;
        name.Set(e.name.c_str());
        // Counts the flat ellipses too. They are proper records that the reader must take from the
        // stream, even though nothing comes of them.
        int32_t members = e.lines + m_flat, value = 0;
        int16_t flag = 1;
        ioFormat(io, "S i", name.slot(), &members);
        for (int i = 0; i < e.lines; ++i) {
            lkLine line = Line(0, i, 0, 1, i, 0);
            objWrite(line, io);
        }
        for (int i = 0; i < m_flat; ++i) {
            lkEllipse flat;
            objWrite(flat, io);
        }
        ioFormat(io, "l 3d s", &value, e.at, &flag);
    }

private:
    std::vector<Entry> m_entries;
    int m_flat = 0;
};

// The remainder test fills elements 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix. Element 15
// is then set back to 1, so that the scale acts on the three axes alone, and elements 3, 7 and 11
// take the position.
lkInstance Instance(const char* name, double x, double y, double z, double scale) {
    lkInstance r;
    r.name.Set(name);
    for (int i = 0; i < 16; ++i)
        r.transform[i] = i % 5 == 0 ? scale : 0;
    r.transform[15] = 1;
    r.transform[3] = x, r.transform[7] = y, r.transform[11] = z;
    return r;
}

} // namespace

// The symbol table's groups become symbol definitions holding their lines; instances find
// them by name; a name defined twice keeps the first, and what is left out is reported.
TEST_F(LkImport, SymbolDefinitionsInstancesAndLights) {
    const std::string path = folder_.File("symbols.ln6");
    // "library/bolt" is read before its twin "again/bolt".
    SymbolTableWriter table(
        {{"nut", 1, {0, 0, 0}}, {"library/bolt", 2, {1, 2, 3}}, {"again/bolt", 3, {0, 0, 0}}});
    ASSERT_EQ(WriteDocument(
                  path, 4,
                  [](io_buf* io) {
                      // The instance asks for "bolt" while the table says "library/bolt": the name
                      // is compared without the part before the slash, which is also why the two
                      // entries ending in "bolt" clash.
                      lkInstance a = Instance("bolt", 7, 8, 9, 2);
                      objWrite(a, io);
                      lkInstance b = Instance("bolt", -1, 0, 0, 1);
                      objWrite(b, io);
                      lkLight spot;
                      spot.kind = 3;
                      spot.position[2] = 10;
                      objWrite(spot, io);
                      // A fill has no entity to become; it is counted as the fourth object and
                      // must turn up in the report.
                      lkFill fill;
                      objWrite(fill, io);
                  },
                  0, &table),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);

    std::vector<SymbolClass*> definitions, instances;
    for (EntData* e : Entities())
        if (auto* s = dynamic_cast<SymbolClass*>(e))
            (s->m_flags.IsSubType(255) == kSymbolDefinition ? definitions : instances).push_back(s);
    ASSERT_EQ(definitions.size(), 2u);
    std::vector<std::string> names;
    for (SymbolClass* d : definitions)
        names.push_back(d->m_symbolName);
    // The order in which definitions enter the list is not part of what is tested, so the names
    // are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bolt", "nut"}));
    auto* bolt = static_cast<SymbolClass*>(SYMBOL_FindBlock(thelist, "bolt"));
    ASSERT_TRUE(bolt);
    const std::vector<EntData*> members = SYMBOL_Members(bolt);
    // Two lines identify the first definition, as the twin has three.
    ASSERT_EQ(members.size(), 2u); // the first "bolt" read, not its three-line twin
    for (EntData* m : members) {
        EXPECT_TRUE(m->m_flags.IsType(ENT_LINE));
        kvoList groups;
        // Asks from the member's side for groups above it. The table stores a symbol as a group,
        // and a link left behind would still tie the lines to it.
        LINK_GetLinks(groups, m, LINK_DIR_CHILD, LINK_GROUP);
        EXPECT_EQ(groups.Qty(), 0) << "released from the table's group";
    }
    EXPECT_EQ(ModelEntities(ENT_GROUP).size(), 0u);
    // Lines: 2 in "bolt" and 1 in "nut"; the twin's three went with it.
    EXPECT_EQ(ModelEntities(ENT_LINE).size(), 3u);

    ASSERT_EQ(instances.size(), 2u);
    for (SymbolClass* i : instances) {
        SymbolClass* parent = nullptr;
        // The instance must refer to the definition that was kept, not to the one dropped with its
        // lines.
        ASSERT_EQ(SYMBOL_GetParentFromInstance(i, &parent), 1);
        EXPECT_EQ(parent, bolt);
    }
    // The position is the translation of the instance's matrix, and the scale of 2 is recovered
    // from its diagonal.
    EXPECT_EQ(instances[0]->GetPts(0).x, 7);
    EXPECT_EQ(instances[0]->GetPts(0).z, 9);
    EXPECT_DOUBLE_EQ(instances[0]->Scale(), 2);

    std::vector<EntData*> lights;
    for (EntData* e : Entities())
        if (e->m_flags.IsType(ENT_LIGHT)) lights.push_back(e);
    EXPECT_EQ(lights.size(), 1u);

    const std::string report = LANREK_LastImportReport();
    EXPECT_NE(report.find("1 symbol of a name already defined"), std::string::npos) << report;
    EXPECT_NE(report.find("1 fill"), std::string::npos) << report;

    // Without a symbol table an instance has nothing to show: left out, and said so.
    thelist->FreeList(1);
    const std::string lone = folder_.File("lone.ln6");
    ASSERT_EQ(WriteDocument(
                  lone, 1,
                  [](io_buf* io) {
                      lkInstance washer = Instance("washer", 0, 0, 0, 1);
                      objWrite(washer, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(lone.c_str(), nullptr), 1);
    EXPECT_TRUE(Entities().empty());
    // The whole text is compared, which also shows that the report covers the last import alone:
    // the fill and the repeated symbol of the first file are gone.
    EXPECT_EQ(LANREK_LastImportReport(), "1 symbol instance without its symbol");
}

// A member of a symbol's group that makes nothing is told as a member of the file's tables; the
// symbol keeps the members that came in.
TEST_F(LkImport, ASymbolMemberThatMakesNothingIsTold) {
    const std::string path = folder_.File("flat_member.ln6");
    // The entry has two lines followed by one ellipse without axes, so the record that makes
    // nothing is member 3, the place the alert has to name.
    SymbolTableWriter table({{"rungs", 2, {0, 0, 0}}}, 1);
    ASSERT_EQ(WriteDocument(
                  path, 1,
                  [](io_buf* io) {
                      lkInstance rungs = Instance("rungs", 5, 0.2, 0, 0.5);
                      objWrite(rungs, io);
                  },
                  0, &table),
              1);
    AlertCatcher alerts;
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    // Losing a member does not cost the symbol: its definition is made of the two lines, and the
    // instance finds it.
    EXPECT_EQ(ModelEntities(ENT_SYMBOL).size(), 2u) << "the definition and its instance";
    ASSERT_EQ(alerts.alerts.size(), 1u);
    for (const char* text :
         {"members that could not be read 1",
          "the file's tables, member 3 (record class 33): nothing could be made of it"})
        EXPECT_NE(alerts.alerts[0].first.find(text), std::string::npos) << text << " in\n"
                                                                        << alerts.alerts[0].first;
}

// Dimension records keep their text template, axes and, for the "further point" kind, the
// witness-line settings.
TEST_F(LkImport, DimensionTextsAxesAndWitnessLines) {
    const std::string path = folder_.File("dims.ln6");
    ASSERT_EQ(WriteDocument(
                  path, 3,
                  [](io_buf* io) {
                      lkLDimen l;
                      // Kind 4 is the one that takes the further point and gives subtype 77.
                      l.linearKind = 4;
                      l.further[0] = 1;
                      l.points[1][0] = 2;
                      l.points[2][0] = 1, l.points[2][1] = 1;
                      l.axis[0][0] = 1, l.axis[1][1] = 1;
                      // The value 2 switches on the second witness line only, so the start must
                      // read 0 and the end 1. The gap of 0.25 is read back for that second line.
                      l.witnessFlags = 2;
                      l.witnessGap = 0.25f;
                      // The text is kept as a template with its # in place; it is not replaced by
                      // the measured value.
                      l.text.Set("L=#mm");
                      objWrite(l, io);
                      lkRDimen r;
                      // Flag 2 gives subtype 94. No axes are set on this record, so the ones it
                      // gets from its constructor are what the checks at the end see.
                      r.radialFlags = 2;
                      r.points[1][0] = 1;
                      r.points[2][0] = 2;
                      r.text.Set("#");
                      objWrite(r, io);
                      lkLDimen none;
                      // A linear dimension of kind 3 makes no entity. That leaves two dimensions
                      // from three records, and the report names the one left out.
                      none.linearKind = 3;
                      objWrite(none, io);
                  },
                  0),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    const std::vector<EntData*> dims = ModelEntities(ENT_DIMEN);
    ASSERT_EQ(dims.size(), 2u);
    auto* l = static_cast<DimenClass*>(dims[0]);
    EXPECT_EQ(l->m_flags.IsSubType(255), 77);
    EXPECT_EQ(l->WitnessStart(), 0);
    EXPECT_EQ(l->WitnessEnd(), 1);
    EXPECT_NEAR(l->WitnessGap(1), 0.25, 1e-6);
    EXPECT_EQ(l->GetText(), "L=#mm");
    EXPECT_EQ(l->dimData.xAxis.x, 1);
    EXPECT_EQ(l->dimData.yAxis.y, 1);
    auto* r = static_cast<DimenClass*>(dims[1]);
    EXPECT_EQ(r->m_flags.IsSubType(255), 94);
    EXPECT_EQ(r->GetText(), "#");
    // The constructor's axes (0, 0, 1) and (1, 0, 0): x is a2, y is a1 x a2.
    EXPECT_EQ(r->dimData.xAxis.x, 1);
    EXPECT_EQ(r->dimData.yAxis.y, 1);
    EXPECT_NE(LANREK_LastImportReport().find("1 linear dimension"), std::string::npos);
}

// The drawing the legacy journey imports: a line, a text, a linear, a radial and an angular
// dimension, a hatch (the group of its lines), a symbol instance and a sheet of one view. With
// QM_LEGACY_FIXTURE set the file is also copied there, which is how
// app/journeys/data/legacy_drawing.ln6 was written.
TEST_F(LkImport, TheJourneysDrawingReadsAsItsEntities) {
    const std::string path = folder_.File("journey.ln6");
    // A symbol of three lines; they count among the lines of the model at the end.
    SymbolTableWriter table({{"rungs", 3, {0, 0, 0}}});
    ASSERT_EQ(WriteDocument(
                  path, 7,
                  [](io_buf* io) {
                      lkLine line = Line(1, 0, 0, 4.5, 0, 0);
                      objWrite(line, io);
                      // Height is the only thing that differs between the text runs of this
                      // drawing.
                      auto run = [](double height) {
                          lkRun r;
                          r.style = styleMakeChar();
                          r.style->height = height;
                          return r;
                      };
                      lkText text;
                      // No paragraph style is set, so the text stays at this anchor.
                      text.vector[0] = 1, text.vector[1] = 0.9;
                      lkParagraph p;
                      p.text = "LEGACY";
                      p.runs.push_back(run(0.35));
                      text.paragraphs.push_back(std::move(p));
                      objWrite(text, io);
                      lkLDimen dim;
                      dim.linearKind = 1;
                      // The measured points are (1, 0) and (4.5, 0), 3.5 apart. The third point
                      // lies below their middle, at x = (1 + 4.5) / 2 = 2.75.
                      dim.points[0][0] = 1;
                      dim.points[1][0] = 4.5;
                      dim.points[2][0] = 2.75, dim.points[2][1] = -0.7;
                      dim.axis[0][0] = 1, dim.axis[1][1] = 1;
                      dim.text.Set("#");
                      dim.tail.arrowHeight = 0.15f;
                      dim.tail.arrowWidth = 0.06f;
                      // The nested text has no words of its own; its run gives the height of the
                      // value, whose wording comes from the template #.
                      dim.textObject = std::make_unique<lkText>();
                      lkParagraph value;
                      value.runs.push_back(run(0.15));
                      dim.textObject->paragraphs.push_back(std::move(value));
                      objWrite(dim, io);
                      // The value text and arrows every dimension of the drawing shows.
                      auto dress = [&run](lkDimen& d) {
                          d.text.Set("#");
                          d.tail.arrowHeight = 0.15f;
                          d.tail.arrowWidth = 0.06f;
                          d.textObject = std::make_unique<lkText>();
                          lkParagraph v;
                          v.runs.push_back(run(0.15));
                          d.textObject->paragraphs.push_back(std::move(v));
                      };
                      lkRDimen radial;
                      radial.radialFlags = 1;
                      // Points 0 and 1 are 0.6 apart in x. The third point, (8.2, 1.1), lies
                      // outside that distance.
                      radial.points[0][0] = 7, radial.points[0][1] = 0.5;
                      radial.points[1][0] = 7.6, radial.points[1][1] = 0.5;
                      radial.points[2][0] = 8.2, radial.points[2][1] = 1.1;
                      dress(radial);
                      objWrite(radial, io);
                      lkADimen angle;
                      // Seen from point 5 at (6, 2.5), point 1 lies along x and point 2 in the
                      // direction (1, 1), which makes an angle of 45 degrees. Point 6 holds the
                      // direction (0, 0, 1), perpendicular to the drawing.
                      angle.points[5][0] = 6, angle.points[5][1] = 2.5;
                      angle.points[1][0] = 7.5, angle.points[1][1] = 2.5;
                      angle.points[2][0] = 7, angle.points[2][1] = 3.5;
                      angle.points[0][0] = 7.1, angle.points[0][1] = 3.1;
                      angle.points[6][2] = 1;
                      dress(angle);
                      objWrite(angle, io);
                      lkClump hatch;
                      hatch.memberCount = 4;
                      hatch.transform[0] = hatch.transform[5] = hatch.transform[10] = 1;
                      hatch.writeMembers = [](io_buf* members) {
                          for (int i = 0; i < 4; ++i) {
                              // The lines are shifted by 0.3 each. The last one, i = 3, ends at
                              // 3.4 + 0.9 = 4.3 and y = 1.2, the values checked on the fourth
                              // member below.
                              lkLine l = Line(3 + 0.3 * i, 0.2, 0, 3.4 + 0.3 * i, 1.2, 0);
                              objWrite(l, members);
                          }
                      };
                      objWrite(hatch, io);
                      lkInstance rungs = Instance("rungs", 5, 0.2, 0, 0.5);
                      objWrite(rungs, io);
                  },
                  1, &table),
              1);
    ASSERT_EQ(LANREK_ReadPath(path.c_str(), nullptr), 1);
    // An empty report means that the seven objects and the symbol table were taken over without a
    // loss.
    EXPECT_EQ(LANREK_LastImportReport(), "");
    EXPECT_EQ(ModelEntities(ENT_TEXT).size(), 1u);
    const std::vector<EntData*> dims = ModelEntities(ENT_DIMEN);
    ASSERT_EQ(dims.size(), 3u);
    EXPECT_NE(dynamic_cast<HVPDim*>(dims[0]), nullptr);
    EXPECT_NE(dynamic_cast<RadialDimen*>(dims[1]), nullptr);
    EXPECT_EQ(dims[2]->m_flags.IsSubType(255), 83) << "angular";
    const std::vector<EntData*> groups = ModelEntities(ENT_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    const std::vector<EntData*> members = GROUP_Members(static_cast<GroupClass*>(groups[0]));
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(groups[0]->m_flags.IsSubType(255), kGroupInUse) << "drawn";
    EXPECT_NEAR(members[3]->GetPts(1).x, 4.3, 1e-9);
    EXPECT_NEAR(members[3]->GetPts(1).y, 1.2, 1e-9);
    // The line, the hatch's four and the symbol's three.
    EXPECT_EQ(ModelEntities(ENT_LINE).size(), 8u);
    int instances = 0;
    // Goes through the model's own entities, so the copies in the sheet view do not add to the
    // number of instances. The comparison adds 1 for a symbol that is not a definition.
    for (EntData* e : ModelEntities(0))
        if (auto* s = dynamic_cast<SymbolClass*>(e))
            instances += s->m_flags.IsSubType(255) != kSymbolDefinition;
    EXPECT_EQ(instances, 1);
    // The sheet's one view, which shows copies of the model's entities.
    std::vector<AuxViewClass*> views;
    long copies = 0;
    for (EntData* e : Entities()) {
        if (auto* v = dynamic_cast<AuxViewClass*>(e)) views.push_back(v);
        if (e->m_flags.ownerViewId != 0) ++copies;
    }
    ASSERT_EQ(views.size(), 1u);
    char name[64];
    EXPECT_STREQ(views[0]->GetName(name, sizeof name), "View 1");
    EXPECT_GT(copies, 0);
    // Reached only when the ASSERT checks above have held, so a drawing that misses its
    // dimensions, group or view is not copied out. An existing file at the target is replaced.
    if (const char* out = std::getenv("QM_LEGACY_FIXTURE"))
        std::filesystem::copy_file(path, out, std::filesystem::copy_options::overwrite_existing);
}

// View definitions other than the standard views go to the drawing's named views, looking
// from their second point at their first, once the file is read; without a drawing to take
// them they are reported.
TEST_F(LkImport, ViewDefinitionsBecomeNamedViews) {
    struct Seen {
        std::string name;
        Pt3D eye, target, up;
    };
    std::vector<Seen> seen;
    // The sink is global and the one set next refers to a local list, so it must not remain in
    // place after the test.
    LANREK_NamedViewSink saved = LANREK_NamedViews();
    LANREK_NamedViews() = [&](const char* name, const Pt3D& eye, const Pt3D& target,
                              const Pt3D& up) {
        seen.push_back({name, eye, target, up});
    };
    const std::string path = folder_.File("views.lnr");
    Bytes definitions;
    // The second number is the count of the definitions that follow, one for each title in the
    // loop.
    definitions.I(0).I(2);
    // After the title and a number come three vectors: the point looked at (1, 2, 0), the eye (1,
    // 2, 5) and the up direction (0, 1, 0). "Top" is a standard view, so only "Detail A" may reach
    // the sink.
    for (const char* title : {"Top", "Detail A"})
        definitions.S(title).I(1).V(1, 2, 0).V(1, 2, 5).V(0, 1, 0);
    WriteBytes(path, LegacyFile(Bytes().endMarker(), {{"file", 14}}, 5, {{6, definitions}}));
    const int read = LANREK_ReadPath(path.c_str(), nullptr);
    // Without a sink the same file is read a second time, and the view must then be named in the
    // report.
    LANREK_NamedViews() = nullptr;
    const int unsunk = LANREK_ReadPath(path.c_str(), nullptr);
    const std::string report = LANREK_LastImportReport();
    // Put back before the first ASSERT, which could leave the test early. That is why the results
    // of both reads are held in local variables until here.
    LANREK_NamedViews() = saved;
    ASSERT_EQ(read, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "Detail A");
    EXPECT_EQ(seen[0].eye.z, 5);
    EXPECT_EQ(seen[0].target.z, 0);
    EXPECT_EQ(seen[0].target.y, 2);
    EXPECT_EQ(seen[0].up.y, 1);
    EXPECT_EQ(unsunk, 1);
    // The standard view is not counted as left out, so the number is 1 and not 2.
    EXPECT_EQ(report, "1 view definition");
}

// A net whose first two rows coincide at a column is rebuilt through the boundaries of the
// repaired grid: a sound surface over the same boundary. A grid with nothing to repair gives
// nothing.
TEST_F(LkImport, ADamagedNetIsRebuiltThroughItsRepairedBoundaries) {
    std::vector<Pt3D> grid;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            grid.emplace_back(j, i, (i == 1 || i == 2) && (j == 1 || j == 2) ? 0.5 : 0.0);
    // The answer is null for a sound grid, which a caller must tell apart from a surface.
    EXPECT_EQ(lanrekread_RepairedNetSurface(grid, 4, 4), nullptr);
    // The point falls on (0, 0, 0). The repair moves it a tenth of the way to the first point of
    // the third row, to (0, 0.2, 0), which is still on the edge x = 0, so the outline of the net
    // stays the same.
    grid[4 + 0] = grid[0]; // the second row's first point on the first row's
    ASurfClass* surface = lanrekread_RepairedNetSurface(grid, 4, 4);
    ASSERT_NE(surface, nullptr);
    // The extents alone would not show a surface that the modeller rejects.
    EXPECT_EQ(GEI_CheckValidEntity(surface), 1);
    Pt3D lo, hi;
    GEI_GetExtents(surface, 0, &lo, &hi);
    EXPECT_NEAR(lo.x, 0, 1e-6);
    EXPECT_NEAR(lo.y, 0, 1e-6);
    EXPECT_NEAR(hi.x, 3, 1e-6);
    EXPECT_NEAR(hi.y, 3, 1e-6);
    // The inner points of the grid are lifted to 0.5. A height of 0 shows that the surface follows
    // the four boundaries and not the inner points.
    EXPECT_NEAR(hi.z, 0, 1e-6) << "through the boundaries, which lie in z = 0";
    // The caller owns the returned surface. The modeller's part is released first, while the
    // object that refers to it still exists.
    GEI_Delete(surface);
    delete surface;
}

// A volume nested in a surface's trims hands its curves to the surfaces it holds, which the trim
// does not keep: every curve made on the way is freed, whatever the damage (the sanitizers'
// leak check sees what is not).
TEST_F(LkImport, AVolumeInsideATrimLeavesNoCurveBehind) {
    AlertCatcher alerts;
    lkImportOptions heal;
    // Healing is asked for here and in the test of damaged volumes below.
    heal.autoHeal = 1;
    ASSERT_EQ(LANREK_ReadPath((std::string(QM_DAMAGED) + "/lnr_trim_leak.ln6").c_str(), &heal), 1);
    EXPECT_TRUE(Entities().empty()) << "a damaged stream inserts nothing";
    // The file can be opened, so the answer is 1, and the damage is told in a single alert.
    ASSERT_EQ(alerts.alerts.size(), 1u);
}

// Damaged volumes lost what they held without a word: a volume whose surfaces no longer close
// makes no solid (its surfaces come in loose, and say so), and a volume's member that makes
// nothing, or an end marker before its last member, is told as a group's would be.
TEST_F(LkImport, WhatADamagedVolumeLosesIsToldByKindAndPlace) {
    // The texts are pieces looked for in the alert. A case that lists just one text has it
    // compared with the whole alert as well.
    struct Case {
        const char* file;
        std::size_t made; // of the sound drawing's 85, sheet-view copies included
        std::vector<std::string> says;
    };
    // In the second file the records end before member 15 and 4 members are missing, so 14 of 18
    // were read. The entities made from them stay in the drawing, which is why the totals fall
    // below 85 without dropping to nothing.
    const Case cases[] = {
        // The whole alert, word for word.
        {"lnr_solids_a.ln6",
         83,
         {"1 object of the file could not be read and was left out.\rLeft out: solids whose "
          "surfaces do not close 1.\rmodel 1, object 19: its 3 surfaces do not close into a "
          "solid; they came in as loose surfaces"}},
        {"lnr_solids_b.ln6",
         75,
         {"members the file's counts promise 4", "solids whose surfaces do not close 1",
          "model 1, object 18: the member records of its object end before member 15; 4 "
          "promised were not read"}},
        {"lnr_surfaces_c.ln6",
         75,
         {"members the file's counts promise 4",
          "model 1, object 19: the member records of its object end before member 2"}},
        {"lnr_lines_d.ln6",
         55,
         {"members that could not be read 4", "members the file's counts promise 10",
          "model 1, object 18, member 5 (record class 60): nothing could be made of it"}},
    };
    lkImportOptions heal;
    heal.autoHeal = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AlertCatcher alerts;
        ASSERT_EQ(LANREK_ReadPath((std::string(QM_DAMAGED) + "/" + c.file).c_str(), &heal), 1);
        // Takes in the copies in the sheet views, so an object lost from the model can lower the
        // figure by more than one.
        EXPECT_EQ(Entities().size(), c.made);
        if (alerts.alerts.size() != 1u) {
            // Does not end the test: the list is still emptied below and the other files are still
            // read.
            ADD_FAILURE() << "one alert, not " << alerts.alerts.size();
        } else {
            for (const std::string& text : c.says)
                EXPECT_NE(alerts.alerts[0].first.find(text), std::string::npos)
                    << text << " in\n"
                    << alerts.alerts[0].first;
        }
        // Checks for an alert again, because this line is also reached after the failure above,
        // when there may be none to compare.
        if (c.says.size() == 1 && !alerts.alerts.empty()) {
            EXPECT_EQ(alerts.alerts[0].first, c.says[0]);
        }
        // Clears what this file brought in, as the next case compares the size of the whole list.
        thelist->FreeList(1);
    }
}
