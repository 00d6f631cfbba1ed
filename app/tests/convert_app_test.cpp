// Edit > Change Type in the running application: the dialog over the selection, the curve,
// mesh, dimension and symbol conversions, their undo and the remembered choice.
#include "app/tests/running_app.h"

#include "foundation/entities/drawmodes.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/convert/convert.h"
#include "interaction/dialogs/meshparamsdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/instream.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/annotations/textdata.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlistedit.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/meshconvert.h"
#include "model/modeler/gei_booleans.h"
#include "model/modeler/gei_derived_curves.h"
#include "model/modeler/gei_facet_bodies.h"
#include "model/solids/primitives.h"
#include "model/solids/solidsubtypes.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surfsubtypes.h"
#include "model/undo/undo.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_windowobject.h"
#include "platform/system/sys_windows.h"
#include "platform/system/sys_winmgr.h"
#include "platform/ui/menubar.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// LeakSanitizer looks this hook up by its plain C name, so it needs extern "C" and this exact
// spelling. The result is a newline-separated list; the one entry drops leak reports whose stack
// passes through the fontconfig library, while leaks elsewhere still fail the run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// The tests put their work into steps and then call Run(), whose result must be 0. Within a step
// the order is fixed: build and insert the entities, select them, install the dialog's answer, and
// only then issue the command, because the dialog is answered while the command is still running.
class ConvertApp : public RunningApp {
protected:
    // The slot is reached by reference and outlives a test, and the closure in it may hold a
    // pointer to a Seen on a finished step's stack. Emptying it before the base class tears down
    // keeps a later dialog from calling into that dead frame.
    void TearDown() override {
        DLG_ConvertResponderSlot() = nullptr;
        RunningApp::TearDown();
    }
    // A deleted entity stays in the list with its flag set, so a plain walk would count converted
    // sources too. The flag test is what lets an empty result mean that a source is gone. The
    // result is in list order.
    static std::vector<EntData*> Live(int type) {
        std::vector<EntData*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == type)
                out.push_back(d);
        return out;
    }
    // The live entities of the drawing but those given and the deleted sources.
    static std::vector<EntData*> Made(std::vector<EntData*> const& except) {
        std::vector<EntData*> out;
        // Entries of type ENT_CPLANE and ENT_VIEW sit in the same list and are skipped, so the
        // size of the result can be compared with a number of converted entities. A source that
        // the conversion keeps must be named in except, or it counts as made.
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type != ENT_CPLANE &&
                                        d->m_flags.type != ENT_VIEW &&
                                        std::find(except.begin(), except.end(), d) == except.end())
                out.push_back(d);
        return out;
    }
    // Conversions may leave their results selected, so the old selection is dropped first;
    // otherwise a second conversion in the same step would also take the results of the first. An
    // empty list leaves nothing selected.
    static void SelectOnly(std::vector<EntData*> const& ents) {
        gSelect->DeSelect(1);
        for (EntData* e : ents)
            gSelect->SelectOne(e, 0, 1, 0);
    }
    // Answers the next dialog with a choice and the two boxes; what the dialog showed is kept.
    struct Seen {
        // The kind stays -1 when no dialog came up, so a comparison with an expected kind also
        // proves that the dialog was opened.
        short kind = -1;
        long sources = 0;
        std::string group;
        std::vector<std::string> captions;
        unsigned checked = 0;
    };
    // The closure copies its arguments, but seen is copied as a pointer, so the Seen must live
    // until the command returns. It stays installed until the next Answer or TearDown and answers
    // every convert dialog in between. A choice of 0 leaves the button the dialog checked by
    // itself, and a null seen records nothing.
    static void Answer(Seen* seen, unsigned choice, short deleteSources, short workLayer = 0) {
        DLG_ConvertResponderSlot() = [=](kvoConvertDlgC& d) {
            if (seen) {
                seen->kind = d.SourceKind();
                seen->sources = d.Sources().Qty();
                seen->group = d.Caption(kvoConvertDlgC::kGroup);
                // One Seen can serve two dialogs in a row, so the old captions go first. Choice n
                // then lands at index n - 102: choice 103 is captions[1] and choice 106 is
                // captions[4].
                seen->captions.clear();
                for (unsigned id = 102; id <= 106; ++id)
                    seen->captions.push_back(d.Caption(id));
                // Read before Choose below, so this is the button the dialog had checked on
                // opening and not the one the test picks. The test of the remembered choice
                // depends on this order.
                seen->checked = d.Chosen();
            }
            if (choice) d.Choose(choice);
            d.SetDeleteSources(deleteSources);
            d.SetWorkLayer(workLayer);
            kvoEventPushBtn ok(0x500);
            // OK goes through the dialog's event dispatch, so the dialog handles it as a pressed
            // button and reads back the choice and the boxes set just above.
            kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
            return short(1);
        };
    }
    static CircleClass* Arc() {
        // The radius is the model distance between two points given 60 apart to Model(), so the
        // arc follows the scale of the view instead of having a fixed model size.
        auto* arc = new CircleClass(Model(200, 200), Pt3D(0, 0, 1), Pt3D(1, 0, 0),
                                    (Model(260, 200) - Model(200, 200)).length(), 0, 120);
        thelist->Insert(arc);
        arc->Regen();
        arc->DrawAllWindows(kDrawNormal);
        return arc;
    }
};

TEST_F(ConvertApp, AnArcBecomesTheLinesOfItsDisplayPolylineAndOneUndoBringsItBack) {
    long segments = 0;
    Step([&] {
        CircleClass* arc = Arc();
        // A polyline of n points has n - 1 segments, so 25 display points would have to give 24
        // lines. The count is read from the arc itself before the conversion, because it depends
        // on how finely the arc was drawn.
        segments = arc->m_numDPts - 1;
        ASSERT_GT(segments, 2);
        SelectOnly({arc});
        Seen seen;
        Answer(&seen, 102, 1);
        // The command number holds the menu in the high part and the item in the low byte: 130 *
        // 256 + 16 = 33296. The other tests pass the same pair, 130 and 16, straight to
        // instream_options; here it goes through the menu bar.
        EXPECT_EQ(menuBar->Action(130 * 256 + 16), 1);
        EXPECT_EQ(seen.kind, 1);
        EXPECT_EQ(seen.group, "1 " + SS_Text(2167).substr(0, SS_Text(2167).size() - 1));
        EXPECT_EQ(seen.captions[0], SS_Text(2168));
        EXPECT_EQ(seen.captions[4], SS_Text(399));
        EXPECT_EQ(long(Live(ENT_LINE).size()), segments);
        EXPECT_TRUE(Live(ENT_CIRCLE).empty()) << "deleted with the sources";
        for (EntData* l : Live(ENT_LINE))
            EXPECT_TRUE(l->m_flags.selected);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(2927));
        // The keys are only posted here and take effect after this step has returned, so the
        // restored arc can be checked no earlier than in the next step.
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_TRUE(Live(ENT_LINE).empty());
        EXPECT_EQ(Live(ENT_CIRCLE).size(), 1u) << "one Ctrl+Z restores the arc";
        // Clears the changed mark left by the edits, so the drawing counts as unmodified when the
        // run ends.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Lines: subtype 2 as pairs (an odd last point ignored), a polyline per segment, a two-point
// line kept as it is; the polyline mode keeps the source's layer.
TEST_F(ConvertApp, LinesSplitByTheirKindAndShortOnesAreKept) {
    Step([&] {
        struct Case {
            const char* what;
            long points;
            unsigned char subtype;
            long lines; // made; 0 means kept
        };
        // Six points as pairs join 0-1, 2-3 and 4-5, which makes 3 lines; with five, point 4 has
        // no partner and 2 remain. Four points of a polyline join 0-1, 1-2 and 2-3, again 3. The
        // two-point line already is what the conversion would make.
        const Case cases[] = {
            {"pairs", 6, ENT_SUB_LINE_SEGMENTS, 3},
            {"pairs, odd", 5, ENT_SUB_LINE_SEGMENTS, 2},
            {"polyline", 4, 0, 3},
            {"two points", 2, 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<Pt3D> pts;
            // The points step 30 to the right and alternate between 120 and 150 in height, so no
            // segment has zero length and no two neighbours lie on one straight line.
            for (long i = 0; i < c.points; ++i)
                pts.push_back(Model(short(100 + 30 * i), short(i % 2 ? 150 : 120)));
            auto* line = new LineClass(pts.data(), c.points);
            line->m_flags.SetSubType(c.subtype);
            thelist->Insert(line);
            line->Regen();
            SelectOnly({line});
            Answer(nullptr, 102, 1);
            instream_options(130, 16);
            const std::vector<EntData*> lines = Live(ENT_LINE);
            // A kept source is itself a live line, so the list holds one entry and not zero here.
            // The pointer comparison tells the untouched source from an equal line made in its
            // place.
            if (c.lines == 0) {
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_EQ(lines[0], line) << "kept unchanged";
            } else {
                EXPECT_EQ(long(lines.size()), c.lines);
                EXPECT_TRUE(line->m_flags.deleted);
            }
            // The cases share one drawing. Marking the results deleted, and with them a kept
            // source, lets the next case count its lines from zero.
            for (EntData* l : lines)
                l->m_flags.deleted = 1;
        }
        // A curve drawn with no segment gives no line and is kept, not deleted for nothing.
        auto* bare = new CircleClass();
        thelist->Insert(bare);
        // The circle is inserted without Regen, so it has no display polyline. The assertion
        // guards that precondition: with two or more points the checks below would test an
        // ordinary conversion.
        ASSERT_LT(bare->m_numDPts, 2);
        SelectOnly({bare});
        Answer(nullptr, 102, 1);
        instream_options(130, 16);
        EXPECT_FALSE(bare->m_flags.deleted);
        EXPECT_TRUE(Live(ENT_LINE).empty());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Splines with delete sources: the source's dependants follow the new spline; without it the
// sources stay and undo removes the splines alone.
TEST_F(ConvertApp, SplinesTakeOverTheLinksOfDeletedSources) {
    Step([&] {
        CircleClass* arc = Arc();
        LineClass* dependant = Line(Model(100, 300), Model(200, 300));
        // The arc is the parent and the line its child. The link has to exist before the
        // conversion, since the test is about what happens to it when the parent is replaced.
        ASSERT_EQ(LINK_AddPCLink(arc, dependant, LINK_DATA, 0, LINK_CLASS_NORMAL), 1);
        SelectOnly({arc});
        Answer(nullptr, 104, 1);
        instream_options(130, 16);
        EXPECT_TRUE(arc->m_flags.deleted);
        // The arc is already filtered out as deleted, so only the dependant has to be excepted;
        // what remains must be the new spline alone.
        std::vector<EntData*> made = Made({dependant});
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->ClassType(), ENT_CLASS_CURVE);
        EXPECT_TRUE(made[0]->m_flags.selected);
        // Starting from a null link asks for the line's first link towards a parent, and the
        // entity at its other end comes back in parent. It must be the spline and no longer the
        // deleted arc.
        EntData* parent = nullptr;
        EXPECT_NE(LINK_GetNextLink(dependant, nullptr, LINK_DIR_PARENT, LINK_ALL, &parent),
                  nullptr);
        EXPECT_EQ(parent, made[0]) << "the link moved to the spline";
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(2928));

        // Kept sources: undo takes the splines away.
        CircleClass* other = Arc();
        SelectOnly({other});
        Answer(nullptr, 104, 0);
        instream_options(130, 16);
        EXPECT_FALSE(other->m_flags.deleted);
        // The spline of the first half is still live, so the count is 1 + 1 = 2. Undo must bring
        // it back to 1: a result of 0 would mean that it also removed the earlier spline, and 2
        // that it removed nothing.
        EXPECT_EQ(Made({dependant, other}).size(), 2u);
        UNDO_UndoCmd(0);
        EXPECT_EQ(Made({dependant, other}).size(), 1u);
        EXPECT_FALSE(other->m_flags.deleted);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The Bezier conversion keeps the whole curve, however many points it takes.
TEST_F(ConvertApp, ABezierSplineGoesThroughItsPointsThenItsHandles) {
    Step([&] {
        CircleClass* arc = Arc();
        SelectOnly({arc});
        Answer(nullptr, 106, 1);
        instream_options(130, 16);
        std::vector<EntData*> made = Live(ENT_BSPL);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_flags.subtype, 4);
        // With k through points there are k handles, 2k points in all, so the number is even. The
        // shortest curve has k = 2, which gives the lower limit of 4 below.
        EXPECT_EQ(made[0]->NumDefPts % 2, 0) << "through points, then as many handles";
        EXPECT_GE(made[0]->NumDefPts, 4);
        EXPECT_TRUE(arc->m_flags.deleted);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The dialog's captions, the kind from the first convertible entity in drawing order, the
// remembered choice by caption, the empty and the unconvertible selection.
TEST_F(ConvertApp, TheDialogOffersTheKindOfTheFirstEntityAndRemembersTheChoiceByCaption) {
    Step([&] {
        struct CaptionCase {
            short kind;
            long count;
            std::string expected;
        };
        const std::string curve = SS_Text(2167), poly = SS_Text(2172);
        // The kinds form their captions differently. The curve and polygon texts lose their last
        // character, and a curve count above one then adds an "s"; the dimension text only gains
        // an "s" for two; the mesh and symbol texts are used as they stand; the solid words are
        // literals that follow the count.
        const CaptionCase captions[] = {
            {1, 1, "1 " + curve.substr(0, curve.size() - 1)},
            {1, 3, "3 " + curve.substr(0, curve.size() - 1) + "s"},
            {ENT_POLY, 1, "1 " + poly.substr(0, poly.size() - 1)},
            {ENT_MESH, 2, "2 " + SS_Text(2175)},
            {ENT_DIMEN, 2, "2 " + SS_Text(480) + "s"},
            {ENT_SYMBOL, 1, "1 " + SS_Text(2180)},
            {ENT_SOLID, 2, "2 Solids"},
            {ENT_SOLID, 1, "1 Solid"},
        };
        for (const CaptionCase& c : captions)
            EXPECT_EQ(CONVERT_GroupCaption(c.kind, c.count), c.expected) << c.kind;

        // Nothing selected: the prompt says so.
        gSelect->DeSelect(1);
        instream_options(130, 16);
        EXPECT_EQ(promptState.text, SS_Text(696));

        // A circle, a line and an arc: one curve selection of three.
        CircleClass* circle = new CircleClass(Model(300, 300), 0.5, Pt3D(0, 0, 1));
        // The order of insertion matters, because the dialog takes its kind from the first
        // convertible entity in the drawing. Circle, line and arc all belong to the curve kind, so
        // all three count as sources.
        thelist->Insert(circle);
        LineClass* line = Line(Model(100, 100), Model(150, 100));
        CircleClass* arc = Arc();
        SelectOnly({circle, line, arc});
        Seen seen;
        // This run picks 106 but records 102, since the check is read before the pick. The sources
        // are kept so that the circle can be converted again below.
        Answer(&seen, 106, 0);
        instream_options(130, 16);
        EXPECT_EQ(seen.sources, 3);
        EXPECT_EQ(seen.checked, 102u) << "the first choice without a remembered one";
        // Choice 0 touches no button, so the 106 recorded next can only come from the choice
        // remembered in the run before.
        Answer(&seen, 0, 0);
        SelectOnly({circle});
        instream_options(130, 16);
        EXPECT_EQ(seen.checked, 106u) << "the fifth option again";

        // Remembered by caption: "Lines" for curves checks "Lines" of dimensions (a caption no
        // dimension choice shows would check 102 too).
        EXPECT_EQ(seen.captions[1], SS_Text(2169));

        // Only a group: the dialog closes at once.
        kvoList members;
        members.Add(line);
        SelectOnly({});
        auto* g = new GroupClass();
        thelist->Insert(g);
        g->m_flags.selected = 1;
        // Replaces the Answer still installed from above, which would otherwise close an
        // unexpected dialog quietly and let the test pass.
        DLG_ConvertResponderSlot() = [](kvoConvertDlgC&) {
            ADD_FAILURE() << "no dialog for an unconvertible selection";
            return short(0);
        };
        instream_options(130, 16);
        EXPECT_EQ(promptState.text, SS_Text(2939));
        // The flag was set by hand and not through gSelect, so it is also taken back by hand.
        g->m_flags.selected = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A mesh of several facets becomes single-facet meshes with the source's direction; a mesh of
// one facet from points is kept.
TEST_F(ConvertApp, AMeshBecomesOneMeshPerFacet) {
    Step([&] {
        auto* mesh = new MeshClass();
        // Four unit squares side by side along x, the last from 3 to 4. Neighbours share an edge,
        // so the conversion has to separate facets that are connected.
        for (int i = 0; i < 4; ++i) {
            const double x = i;
            mesh->AddFacet(Pt3D(x, 0, 0), Pt3D(x + 1, 0, 0), Pt3D(x + 1, 1, 0), Pt3D(x, 1, 0));
        }
        mesh->m_reversed = 1;
        thelist->Insert(mesh);
        mesh->Regen();
        // The number of facets is read back instead of assumed to be 4, as a four-cornered facet
        // may be stored as more than one. The comparison below holds either way.
        const long facets = mesh->NumFacets();
        ASSERT_GE(facets, 4);
        SelectOnly({mesh});
        Answer(nullptr, 102, 1);
        instream_options(130, 16);
        std::vector<EntData*> made = Live(ENT_MESH);
        ASSERT_EQ(long(made.size()), facets);
        for (EntData* m : made) {
            EXPECT_EQ(static_cast<MeshClass*>(m)->NumFacets(), 1);
            EXPECT_EQ(static_cast<MeshClass*>(m)->m_reversed, 1);
        }
        EXPECT_TRUE(mesh->m_flags.deleted);

        Pt3D tri[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
        // Called directly on a mesh that was never inserted. A return of 0 means that nothing was
        // converted, and a null mesh gets the same answer instead of a crash.
        MeshClass one(tri, 3);
        EXPECT_EQ(mesh_to_mesh(&one), 0) << "one facet of defining points";
        EXPECT_EQ(mesh_to_mesh(nullptr), 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A solid of three lumps becomes three plain solids; a one-piece solid stays, with a message.
TEST_F(ConvertApp, ASolidOfThreeLumpsBecomesThreeSolids) {
    Step([&] {
        // The blocks are one unit wide and start 3 apart, which leaves gaps of 2. They touch
        // nowhere, so their union is a single solid entity of three separate lumps.
        auto* a = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        auto* b = new BlockClass(Pt3D(3, 0, 0), 1, 1, 1);
        auto* c = new BlockClass(Pt3D(6, 0, 0), 1, 1, 1);
        kvoList tools;
        tools.Add(b);
        tools.Add(c);
        auto* three = new SolidClass();
        ASSERT_EQ(GEI_UnionSolid(a, &tools, three), 1);
        // The three blocks were never inserted in the drawing and still belong to the test. They
        // may go only after the union has read them; the result is a solid of its own.
        delete a;
        delete b;
        delete c;
        thelist->Insert(three);
        three->Regen();
        SelectOnly({three});
        Seen seen;
        Answer(&seen, 105, 1);
        instream_options(130, 16);
        EXPECT_EQ(seen.kind, ENT_SOLID);
        EXPECT_EQ(seen.captions[3], SS_Text(2177));
        std::vector<EntData*> made = Live(ENT_SOLID);
        ASSERT_EQ(made.size(), 3u);
        for (EntData* e : made)
            EXPECT_EQ(e->m_flags.subtype, kSolidPlain);
        EXPECT_TRUE(three->m_flags.deleted);

        SelectOnly({made[0]});
        // Boxes recorded earlier are dropped, so the single one expected below belongs to this
        // conversion. Deleting the sources is requested here, yet a solid that yields nothing new
        // has to survive.
        boxes.clear();
        Answer(nullptr, 105, 1);
        instream_options(130, 16);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(2943));
        EXPECT_FALSE(made[0]->m_flags.deleted) << "one lump is kept";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Two solids to meshes: one Mesh Parameters dialog, then the question whether the other takes
// the same values; Yes meshes it without asking again.
TEST_F(ConvertApp, TwoSolidsToMeshesAskOnceForTheirParameters) {
    Step([&] {
        auto* a = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        auto* b = new BlockClass(Pt3D(3, 0, 0), 1, 1, 1);
        for (SolidClass* s : {static_cast<SolidClass*>(a), static_cast<SolidClass*>(b)}) {
            thelist->Insert(s);
            s->Regen();
        }
        int asked = 0;
        // Stands in for the user in the Mesh Parameters dialog: it counts the openings, changes
        // one value and returns 1 to accept. With two solids, a count of 2 would show that the Yes
        // to the question was ignored.
        DLG_MeshParamsResponderSlot() = [&asked](MeshParamsValues& v) {
            ++asked;
            v.normalDeviation = 15;
            return short(1);
        };
        SelectOnly({a, b});
        boxes.clear();
        // The reply to the question about the other solid has to be waiting before the command
        // starts, because the box is answered in the middle of the conversion.
        answers = {1};
        Answer(nullptr, 104, 0);
        instream_options(130, 16);
        // The closure refers to the local counter asked, and TearDown empties only the slot of the
        // convert dialog, so this one must be emptied before the step ends.
        DLG_MeshParamsResponderSlot() = nullptr;
        EXPECT_EQ(asked, 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, SS_Text(2937));
        EXPECT_EQ(Live(ENT_MESH).size(), 2u);
        EXPECT_EQ(Live(ENT_SOLID).size(), 2u) << "kept without delete sources";
        EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), SS_Text(2932));
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Converted entities are ordinary ones: they survive binary and text files.
TEST_F(ConvertApp, ConversionsSurviveBinaryAndTextFiles) {
    Step([&] {
        CircleClass* arc = Arc();
        const long segments = arc->m_numDPts - 1;
        SelectOnly({arc});
        Answer(nullptr, 102, 1);
        instream_options(130, 16);
        ASSERT_EQ(long(Live(ENT_LINE).size()), segments);
        std::filesystem::create_directories(root + "docs");
        // The passes build on each other: the text file is written from the drawing read back from
        // the binary one. The lines are looked up afresh after each reopening, and no earlier
        // pointer is used again.
        for (auto [path, mode] : {std::pair<std::string, char>{root + "docs/convert.vq3", 2},
                                  {root + "docs/convert.asc", 1}}) {
            SCOPED_TRACE(path);
            // A failed ASSERT inside a helper leaves only that helper. This wrapper ends the step
            // as well, so the counts are not taken from a drawing that failed to load.
            ASSERT_NO_FATAL_FAILURE(SaveAndReopen(path, mode));
            EXPECT_EQ(long(Live(ENT_LINE).size()), segments);
            EXPECT_TRUE(Live(ENT_CIRCLE).empty());
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Facets to planar faces: a triangle and a planar quadrilateral give one face each, a
// quadrilateral whose fourth corner is 1e-12 off the plane of the others two triangles.
TEST_F(ConvertApp, MeshFacetsBecomeFacesAndBentQuadrilateralsTwoTriangles) {
    Step([&] {
        struct Case {
            const char* what;
            long corners;
            float lift; // of the fourth corner
            size_t faces;
        };
        const Case cases[] = {
            {"triangle", 3, 0, 1},
            {"planar quadrilateral", 4, 0, 1},
            {"bent quadrilateral", 4, 1e-12f, 2},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Pt3D pts[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
            Pt3D up(0, 0, 1);
            auto* mesh = new MeshClass(pts, c.corners, &up);
            ASSERT_EQ(mesh->NumFacets(), 1);
            // The mesh is built flat and bent afterwards, before Regen. The corner is kept among
            // the vertices and, when there are four defining points, in m_pts too, so both copies
            // move together. The triangle has a lift of 0, so index 3 is not touched where only
            // three corners exist.
            if (c.lift != 0 && mesh->NumDefPts == 4) mesh->m_pts[3].z = c.lift;
            if (c.lift != 0) mesh->m_vertices[3].z = c.lift;
            thelist->Insert(mesh);
            mesh->Regen();
            SelectOnly({mesh});
            Seen seen;
            Answer(&seen, 103, 1);
            instream_options(130, 16);
            EXPECT_EQ(seen.captions[1], SS_Text(2178));
            const std::vector<EntData*> faces = Live(ENT_ASURF);
            EXPECT_EQ(faces.size(), c.faces);
            EXPECT_TRUE(mesh->m_flags.deleted);
            // The faces are marked deleted so that the next case starts with none; otherwise its
            // count would include those of this one.
            for (EntData* f : faces) {
                EXPECT_FALSE(f->m_flags.selected) << "faces of a mesh are not selected";
                f->m_flags.deleted = 1;
            }
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Texts: a TrueType text to polygons (one per contour, not selected); a text in a font that is
// not TrueType to lines through the stroke font, kept with its own font.
TEST_F(ConvertApp, TextsBecomePolygonsOrLinesAndAKeptTextKeepsItsFont) {
    Step([&] {
        // The font, height and subtype are set before the text is inserted and regenerated, so its
        // display is built from the final values. Both halves of the test use the same string and
        // differ only in the font.
        auto make = [](short font) {
            auto* t = new TextClass(Pt3D(1, 2, 0));
            std::strcpy(t->m_text, "OB");
            t->SetTextType(font);
            t->SetHeight(0.5f, 1);
            t->m_flags.SetSubType(TEXT_SUB_PLANE);
            thelist->Insert(t);
            t->Regen();
            return t;
        };
        TextClass* tt = make(TEXT_DefaultFont());
        ASSERT_TRUE(tt->IsTrueType());
        SelectOnly({tt});
        Seen seen;
        Answer(&seen, 104, 1);
        instream_options(130, 16);
        EXPECT_EQ(seen.kind, ENT_TEXT);
        EXPECT_EQ(seen.captions[2], SS_Text(2172));
        const std::vector<EntData*> polys = Live(ENT_POLY);
        EXPECT_EQ(polys.size(), 5u) << "O has two contours, B three";
        EXPECT_TRUE(tt->m_flags.deleted);
        for (EntData* p : polys) {
            EXPECT_FALSE(p->m_flags.selected);
            EXPECT_EQ(p->m_flags.subtype, POLY_ARBITRARY);
            EXPECT_GT(p->NumDefPts, 2);
        }

        constexpr short kNotTrueType = 9999;
        TextClass* kept = make(kNotTrueType);
        // Makes sure that the number really selects a font that is not TrueType; otherwise the
        // conversion would take the outline path and the font check below would prove nothing.
        ASSERT_FALSE(kept->IsTrueType());
        SelectOnly({kept});
        Answer(nullptr, 102, 0);
        instream_options(130, 16);
        EXPECT_FALSE(kept->m_flags.deleted);
        EXPECT_EQ(kept->GetTextType(), kNotTrueType) << "the kept text has its own font back";
        EXPECT_EQ(kept->m_flags.subtype, TEXT_SUB_PLANE);
        EXPECT_GT(Live(ENT_LINE).size(), 4u) << "the strokes as segment pairs";
        for (EntData* l : Live(ENT_LINE)) {
            EXPECT_TRUE(l->m_flags.selected);
            EXPECT_FALSE(l->m_flags.pen.QryShowArrowStart());
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Edit > Change Type picked with the mouse; the menus follow the selection first, as after a
// pick with the selection tool.
void PickChangeType(ScriptedEvents& script) {
    // The item is looked up by its command number and its position is computed at run time, so the
    // pick still hits it when entries are added above. A failed ASSERT leaves only this helper,
    // and the caller goes on without a pick.
    ENTLIST_SetMenus(1);
    kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(kEditMenu) * 256 + 16u);
    ASSERT_TRUE(it && it->Menu());
    PickFromMenu(script, kEditMenu, short(it->Menu()->IndexOf(it)));
}

// A solid or surface to curves gives the iso curves it shows (its own counts) besides its
// edges and silhouettes; with counts 0 and 0 only the edges and silhouettes.
TEST_F(ConvertApp, BodiesToCurvesGiveTheIsoCurvesTheyShow) {
    script.waitForSteps = true;
    struct Case {
        const char* what;
        bool surface;
        short isoU, isoV;
    };
    const Case cases[] = {
        {"solid without iso curves", false, 0, 0},      {"solid of 2 by 3 iso curves", false, 2, 3},
        {"solid of iso curves in u only", false, 3, 0}, {"surface without iso curves", true, 0, 0},
        {"surface of 2 by 2 iso curves", true, 2, 2},
    };
    // Index 0 is for solids and 1 for surfaces, and -1 means not measured yet. The case with
    // counts 0 and 0 fills the entry, so it must come before the other cases of its kind. The
    // array stands outside the loop because the steps refer to it until Run() returns.
    long baseline[2] = {-1, -1};
    for (const Case& c : cases) {
        auto made = std::make_shared<std::vector<EntData*>>();
        // The steps of one case share these values and run after the loop has moved on, so they
        // hold them through copied shared pointers, with c copied as well. References to the
        // loop's own variables would dangle.
        auto before = std::make_shared<std::vector<EntData*>>();
        auto source = std::make_shared<EntData*>(nullptr);
        auto isos = std::make_shared<long>(0);
        Step([&, c, before, source, isos] {
            EntData* e = nullptr;
            if (c.surface) {
                auto* s = new ASurfClass();
                ASSERT_EQ(GEI_MeshToSurf(s, DPt3D(0, 0, 0), DPt3D(2, 0, 0), DPt3D(2, 1, 0),
                                         DPt3D(0, 1, 0)),
                          1);
                s->m_flags.SetSubType(kASurfNurbs);
                s->m_isoU = c.isoU;
                s->m_isoV = c.isoV;
                e = s;
            } else {
                auto* b = new BlockClass(Pt3D(0, 0, 0), 2, 1, 1);
                b->data.IsoU = c.isoU;
                b->data.IsoV = c.isoV;
                e = b;
            }
            thelist->Insert(e);
            e->Regen();
            kvoList expected;
            // Asks the modeler directly how many iso curves this body has with these counts. Only
            // the number is wanted: the curves never enter the drawing, so they are deleted right
            // away.
            ASSERT_EQ(GEI_CalcIsoCurves(e, c.isoU, c.isoV, &expected), 1);
            *isos = expected.Qty();
            for (long i = 0; i < expected.Qty(); ++i)
                delete static_cast<EntData*>(expected.Data(i));
            *source = e;
            *before = Made({});
            SelectOnly({e});
            Answer(nullptr, 102, 1);
        });
        // The pick is scripted mouse input, so it gets a step between the preparation and the
        // checks. The answer is already installed by then.
        Step([this] { PickChangeType(script); });
        Step([&, c, before, source, isos] {
            SCOPED_TRACE(c.what);
            // The snapshot was taken after the source was inserted, so what is left here came from
            // the conversion alone, whatever else the drawing holds.
            const std::vector<EntData*> made = Made(*before);
            EXPECT_TRUE((*source)->m_flags.deleted);
            long curves = 0;
            for (EntData* e : made)
                if (e->ClassType() == ENT_CLASS_CURVE) ++curves;
            EXPECT_EQ(curves, long(made.size()));
            long& base = baseline[c.surface ? 1 : 0];
            if (c.isoU == 0 && c.isoV == 0) {
                EXPECT_EQ(*isos, 0);
                EXPECT_GT(curves, 0) << "edges";
                base = curves;
            } else {
                EXPECT_GT(*isos, 0);
                ASSERT_GE(base, 0);
                // Edges and silhouettes do not depend on the iso counts, so the rest must be
                // exactly the iso curves: a baseline of 12 with 5 iso curves would require 17.
                EXPECT_EQ(curves, base + *isos);
            }
            for (EntData* e : made)
                e->m_flags.deleted = 1;
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// While the Mesh Parameters dialog of a solid-to-mesh conversion is open the solid is shown
// alone in the facet render mode with its facet outlines, and Update repaints it so; OK or
// Cancel, the drawing gets its shown states and render mode back. The dialog opens on the
// solid's own defaults.
TEST_F(ConvertApp, TheLinkQuestionGivesTheDrawingWindowBackWhateverTheAnswer) {
    script.waitForSteps = true;
    Step([] {
        LineClass* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        LineClass* b = Line(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
        // The child end of the link is what goes into the sources below. A source tied to a parent
        // is what makes OkToConvertDialog ask its question.
        LINK_AddPCLink(a, b, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
        kvoList sources;
        sources.Add(b);
        WindowRef drawing = SYS_WindowOfId(CurrentId());
        ASSERT_NE(drawing, nullptr);
        ASSERT_NE(SYS_WindowOfId(StatusWindowId), nullptr);
        for (short yes : {short(1), short(0)}) {
            SCOPED_TRACE(yes ? "Yes" : "No");
            int asked = 0;
            // A real box draws in its own port and may leave it there.
            DLG_MessageBoxResponderSlot() = [&](const char*, const char* title, short) -> short {
                ++asked;
                EXPECT_EQ(std::string(title), SS_Text(2938));
                // Leaves the current port on the status window, as a real box might. The check
                // after the call then shows that the drawing window is made current again, for Yes
                // as well as for No.
                SYS_SetCurrentWindow(StatusWindowId, 0);
                return yes;
            };
            EXPECT_EQ(OkToConvertDialog(sources, 1), yes);
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(WM_GetPort(), drawing);
        }
        // The closure refers to variables of the loop body, which are gone by now, so it must not
        // stay in the slot.
        DLG_MessageBoxResponderSlot() = nullptr;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ConvertApp, TheMeshParametersDialogShowsTheSolidAloneAndGivesTheDrawingBack) {
    script.waitForSteps = true;
    for (short ok : {short(1), short(0)}) {
        struct Seen {
            int aShown = -1, bShown = -1, lineShown = -1;
            int mode = -1, modeAfterUpdate = -1;
            bool outlines = false;
            unsigned long facets = 0;
            // The two start values differ on purpose: if the script never ran, the later
            // comparison of the shown value with the default would fail instead of matching two
            // untouched fields.
            double normal = -1, defaultNormal = -2;
        };
        auto seen = std::make_shared<Seen>();
        auto ents = std::make_shared<std::vector<EntData*>>();
        Step([&, ok, seen, ents] {
            auto* a = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
            auto* b = new BlockClass(Pt3D(3, 0, 0), 1, 1, 1);
            for (SolidClass* s : {static_cast<SolidClass*>(a), static_cast<SolidClass*>(b)}) {
                thelist->Insert(s);
                s->Regen();
            }
            LineClass* line = Line(Pt3D(0, 3, 0), Pt3D(2, 3, 0));
            *ents = {a, b, line};
            // Starts with the outlines off, so that seeing them on inside the dialog and off again
            // afterwards proves both the switch and its undoing.
            RenderOptions.facetEdges = false;
            // Unlike the responder slot, which gets only the values, this one receives the dialog
            // itself and can press its buttons. It runs in the next step, after these locals are
            // gone, so it captures the pointers and ok by value.
            DLG_MeshParamsScriptSlot() = [=](kvoMeshParamsDlgC& d) {
                seen->aShown = a->m_flags.shown;
                seen->bShown = b->m_flags.shown;
                seen->lineShown = line->m_flags.shown;
                seen->mode = RenderOptions.renderMode;
                seen->outlines = RenderOptions.facetEdges;
                seen->normal = d.GetMaxNormalDeviation();
                double ar = 0, el = 0, sd = 0;
                // Computes the defaults for the same solid independently of the dialog. Only the
                // normal deviation is compared; the other three results are discarded.
                kvoMeshParamsDlgC::CalcDefaultParams(*a, ar, el, sd, seen->defaultNormal);
                kvoEventPushBtn update(0x500, d.FindCtl(kvoMeshParamsDlgC::kUpdate));
                kvoDialog::SysDispatchEvent(&d, kvoMeshParamsDlgC::kUpdate, update);
                seen->modeAfterUpdate = RenderOptions.renderMode;
                seen->facets = d.Facets();
                return ok;
            };
            // Only the first block is selected. The second has the same type and must still be
            // hidden, which shows that the dialog isolates the solid being meshed and not solids
            // in general.
            SelectOnly({a});
            Answer(nullptr, 104, 0);
        });
        Step([this] { PickChangeType(script); });
        Step([&, ok, seen, ents] {
            SCOPED_TRACE(ok ? "OK" : "Cancel");
            DLG_MeshParamsScriptSlot() = nullptr;
            EXPECT_EQ(seen->aShown, 1);
            EXPECT_EQ(seen->bShown, 0);
            EXPECT_EQ(seen->lineShown, 0);
            EXPECT_EQ(seen->mode, 15);
            EXPECT_EQ(seen->modeAfterUpdate, 15) << "Update repaints in the facet mode";
            EXPECT_TRUE(seen->outlines);
            EXPECT_GT(seen->facets, 0u);
            EXPECT_EQ(seen->normal, seen->defaultNormal);
            for (EntData* e : *ents)
                EXPECT_EQ(e->m_flags.shown, 1);
            EXPECT_EQ(RenderOptions.renderMode, RenderOptions.staticMode);
            EXPECT_FALSE(RenderOptions.facetEdges);
            // OK makes one mesh and Cancel none. The solid itself survives both, as its deletion
            // was not requested.
            EXPECT_EQ(Live(ENT_MESH).size(), ok ? 1u : 0u);
            EXPECT_FALSE((*ents)[0]->m_flags.deleted);
            // Clears the drawing for the second pass. Without this the mesh made under OK would
            // still be live under Cancel, where none is expected.
            for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
                if (EntData* d = e->Data();
                    d && d->m_flags.type != ENT_CPLANE && d->m_flags.type != ENT_VIEW)
                    d->m_flags.deleted = 1;
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace
