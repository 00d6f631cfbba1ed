// The trim, split and stitch tools in the running application, driven by clicks at the event
// seam: a plane splits a block into pieces under a hidden split, a curve or a surface trims a
// block keeping the side its arrows show (Alt flips it), and six faces stitch into a cube; each
// one undo command, and the results survive saving and reopening.
#include "app/tests/solidtools_app.h"

#include "display/windows/window.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/spa_transf.h"
#include "foundation/kernel/topology.h"
#include "foundation/strings/istring.h"
#include "foundation/toolstore/families.h"
#include "interaction/dialogs/stitchoptsdlg.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/group.h"
#include "model/curves/line.h"
#include "model/entities/entlistextents.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_save.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/primitives.h"
#include "model/solids/solidhist.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/surf.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_windows.h"
#include "tools/solids/solidmenus.h"
#include "tools/solids/solidtrimuio.h"

#include <cmath>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends; Open CASCADE's transform of the blocks' bodies loses some curve
// copies (as in the primitive tools' test).
extern "C" const char* __lsan_default_suppressions() {
    // The adjacent literals join into one string with one leak pattern per line. The break inside
    // Geom2d_TrimmedCurve falls between two literals, so the joined pattern is still whole, and
    // each pattern needs its own closing newline to stay apart from the next.
    return "leak:libfontconfig.so\nleak:BRepTools_GTrsfModification\n"
           "leak:Geom_TrimmedCurve::Geom_TrimmedCurve\nleak:Geom2d_TrimmedCurve::Geom2d_"
           "TrimmedCurve\n";
}

namespace {

// Fixture for the tests below. A test body only queues steps, and they execute when Run() is
// called at its end. Locals of the test body can therefore be captured by reference, while
// anything local to a helper or to another step has to be captured by value. Expected values are
// read inside steps too, because before Run() no scene exists yet.
class TrimSplitApp : public SolidToolsApp {
protected:
    // Entities put into the drawing and the view over the box.
    void Scene(std::function<void()> make, Pt3D low = Pt3D(-4, -4, -4), Pt3D high = Pt3D(8, 8, 8)) {
        // The closure and both corners are copied into the step, since Scene has returned by the
        // time the step runs. The view is set after the entities exist and before any later step
        // posts clicks, because the click helpers turn model points into pixels through this view.
        Step([make, low, high] {
            FreeSnapping();
            make();
            // Seen from the top.
            curDrawView->UpdateExtents(low, high);
            ENTLIST_UpdateWindowExtents(1);
        });
    }
    // The Utils palette's option, then the Solids palette's Utils button.
    void ChooseUtil(short item) { Choose(utils_popup, 3, item); }
    // Posts a click on the model point (called inside a step).
    void PostClick(Pt3D p, unsigned short mods = 0) {
        // The point goes from model to window to global coordinates, as the script posts global
        // positions. The conversion rounds to whole pixels, so a picked point comes back only
        // roughly equal to p. The modifiers go with the move, the press and the release alike.
        short x = 0, y = 0;
        curDrawView->ModToWin(p, &x, &y);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMove(x, y, mods);
        script.PostMouseDown(x, y, mods);
        script.PostMouseUp(x, y, mods);
    }
    // A marquee from one model point to another.
    void Drag(Pt3D a, Pt3D b) {
        // Both ends are converted before anything is posted, so the whole gesture uses one state
        // of the view.
        short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        curDrawView->ModToWin(a, &x0, &y0);
        curDrawView->ModToWin(b, &x1, &y1);
        SYS_LocalToGlobal(globals->m_curWindow, &x0, &y0);
        SYS_LocalToGlobal(globals->m_curWindow, &x1, &y1);
        script.PostMove(x0, y0);
        script.PostMouseDown(x0, y0);
        // The marquee starts where the mouse is once the press was read.
        script.PostMove(x0, y0);
        // The halfway move gives the marquee a position between its ends, so the pointer does not
        // jump straight from the press to the far corner.
        script.PostMove(short((x0 + x1) / 2), short((y0 + y1) / 2));
        script.PostMove(x1, y1);
        script.PostMouseUp(x1, y1);
    }
    // Alt pressed and released alone.
    void AltTap() {
        // Both moves stay at the current mouse position, so only the modifier changes and no
        // button is pressed. A tool sees Alt go down and come up without a pick in between.
        const Point at = script.Mouse();
        script.PostMove(at.h, at.v, kModOption);
        script.PostMove(at.h, at.v, 0);
    }
    static SurfClass* Plane(Pt3D at, Pt3D normal) {
        // The plane is given by one point and a normal. It belongs to no drawing until the caller
        // inserts it, and the point also serves as the place where a test can click it.
        auto* p = new SurfClass;
        p->m_flags.SetSubType(SurfClass::kPlane);
        p->AssignPts(&at, 1);
        p->normal = normal;
        return p;
    }
    // A modeler surface holding the body.
    static ASurfClass* Sheet(BODY* body) {
        // The body is handed to a new surface entity that is not yet in the drawing; the caller
        // inserts it.
        auto* s = new ASurfClass;
        GEI_AssignBody(s, body, 0);
        return s;
    }
    // Modeler surfaces of the six faces of a unit cube; with `lift` the last one moved up by it.
    static std::vector<ASurfClass*> CubeFaces(double lift = 0) {
        // Every face of the block becomes a sheet body of its own, wrapped in its own surface
        // entity. The results are not inserted into the drawing.
        BODY* cube = gei_test::Block(1, 1, 1);
        std::vector<ASurfClass*> out;
        for (ENTITY* f : gei_test::Faces(cube)) {
            FACE* face = static_cast<FACE*>(f);
            BODY* sheet = nullptr;
            EXPECT_TRUE(api_sheet_from_ff(1, &face, sheet).ok());
            out.push_back(Sheet(sheet));
        }
        // The cube goes only after the loop, because the face pointers being walked belong to it.
        // The sheets are used after this point.
        api_del_entity(cube);
        if (lift != 0) {
            // The face with the highest middle goes up.
            ASurfClass* top = out[0];
            // The comparison is strict, so a tie keeps the earlier face. In a cube just one face
            // has the highest middle, so the top is found whatever order the faces come in.
            for (ASurfClass* s : out)
                if (Middle(s).z > Middle(top).z) top = s;
            // The modeler body is moved directly. With a lift of 0.5 the top face hangs half a
            // unit above the side faces, and five faces stay where they were.
            ENTITY* body = GEI_GetEntity(top);
            EXPECT_TRUE(api_apply_transf(body, translate_transf(SPAvector(0, 0, lift))).ok());
        }
        return out;
    }
    // Asks for the entity's ids and evaluates the first one. An entity that yields no id gives
    // back the default point, so callers need entities that already have a body.
    static Pt3D Middle(EntData* e) {
        kvoList ids(long(sizeof(int32_t)), 10);
        GEI_GetEntityIds(e, 1, &ids);
        Pt3D p, n;
        if (ids.Qty() > 0)
            GEI_SolidPtNorm(e, *static_cast<int32_t*>(ids.Data(0)), 1000.5, 1000.5, &p, &n);
        return p;
    }
    // The live curves; with `red`, only the red ones.
    static long Curves(bool red = false) {
        // Deleted entities can still be in the list with their flag set, so they are skipped by
        // hand. Otherwise an undone curve would still count.
        long n = 0;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next()) {
            EntData* c = e->Data();
            if (!c || c->m_flags.deleted || c->ClassType() != ENT_CLASS_CURVE) continue;
            const RGB8 colour = c->Color();
            if (!red || (colour.red == 255 && colour.green == 0 && colour.blue == 0)) ++n;
        }
        return n;
    }
    static Pt3D Centre(SolidClass* s) { return s->GetCG(); }
    // The normal in the middle of the entity's first face.
    static Pt3D Normal(EntData* e) {
        // The same query as Middle, but returning the normal. Its sign matters: the surface cutter
        // test compares it before and after a trim to see that the sheet was not turned round.
        kvoList ids(long(sizeof(int32_t)), 10);
        GEI_GetEntityIds(e, 1, &ids);
        Pt3D p, n;
        if (ids.Qty() > 0)
            GEI_SolidPtNorm(e, *static_cast<int32_t*>(ids.Data(0)), 1000.5, 1000.5, &p, &n);
        return n;
    }
};

// Runs the split tool twice in one session, first with a plane that misses the block and then with
// one that cuts it. The miss has to leave the tool ready for a fresh pair of picks.
TEST_F(TrimSplitApp, APlaneThroughABlockSplitsItIntoTwoPiecesUnderAHiddenSplit) {
    BlockClass* block = nullptr;
    SurfClass* middle = nullptr;
    SurfClass* beside = nullptr;
    long commands = 0;
    Scene([&] {
        block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        // The block stands on the origin (x and y from -1 to 1). Planes x = 0 (through its
        // middle) and x = 5 (beside it), each picked at a point of its own away from it.
        middle = Plane(Pt3D(0, 5, 3), Pt3D(1, 0, 0));
        beside = Plane(Pt3D(5, 6, 1), Pt3D(1, 0, 0));
        thelist->Insert(middle);
        thelist->Insert(beside);
    });
    ChooseUtil(4);
    Step([&] {
        // Counted after the scene was built and the tool chosen, so that only commands made by the
        // picks show up in later comparisons.
        commands = undo->UndoCount();
        // The plane beside the block first: nothing is made and nothing recorded.
        PostClick(Pt3D(0, 0, 2));
        // The split tool takes the solid first and the cutter second. The plane x = 5 lies clear
        // of the block, which ends at x = 1, so there is nothing to cut.
        PostClick(Pt3D(5, 6, 1));
    });
    Step([&] {
        EXPECT_TRUE(Live(205).empty());
        EXPECT_TRUE(Live(204).empty());
        EXPECT_EQ(block->m_flags.membership, 0) << "the block stays shown";
        EXPECT_EQ(undo->UndoCount(), commands);
        // The block is clicked again because the failed attempt used up its pick. The plane is
        // clicked at (0, 5, 3), far outside the block, so the click cannot hit the block instead.
        PostClick(Pt3D(0, 0, 2));
        PostClick(Pt3D(0, 5, 3));
    });
    Step([&] {
        const std::vector<SolidClass*> splits = Live(205);
        const std::vector<SolidClass*> pieces = Live(204);
        ASSERT_EQ(splits.size(), 1u);
        ASSERT_EQ(pieces.size(), 2u);
        SolidClass* split = splits[0];
        EXPECT_EQ(split->m_flags.membership, 1) << "the split is hidden";
        EXPECT_EQ(split->data.S1, 1);
        EXPECT_EQ(block->m_flags.membership, 1) << "the block is hidden";
        // The links form a chain: block and plane are parents of the split, and the split is the
        // parent of both pieces. A rebuild of the split depends on finding its inputs this way.
        EXPECT_NE(LINK_GetLinkFromParent(block, split, LINK_SOLID_SPLIT), nullptr);
        EXPECT_NE(LINK_GetLinkFromParent(middle, split, LINK_SOLID_SPLIT), nullptr);
        for (SolidClass* p : pieces) {
            // The block holds 2 x 2 x 2 = 8, and x = 0 halves it, so each piece holds 4.
            EXPECT_NEAR(Volume(p), 4, 1e-6);
            EXPECT_EQ(p->m_flags.membership, 0);
            EXPECT_NE(LINK_GetLinkFromParent(split, p, LINK_SOLID_SPLIT), nullptr);
        }
        // One piece on either side of the plane.
        EXPECT_NEAR(Centre(pieces[0]).x + Centre(pieces[1]).x, 0, 1e-6);
        // The halves reach from -1 to 0 and from 0 to 1, with centres at x = -0.5 and 0.5. Their
        // sum is 0 and their distance 1, whichever piece comes first in the list.
        EXPECT_NEAR(std::fabs(Centre(pieces[0]).x - Centre(pieces[1]).x), 1, 1e-6);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1167));
        // Regenerating the split makes the same pieces again.
        LINK_SetDueMark(split, 1);
        // The split is marked as due before Regen. The count must stay at two afterwards: a
        // rebuild that added new pieces beside the old ones would give four.
        ASSERT_EQ(split->Regen(), 1);
        EXPECT_EQ(Live(204).size(), 2u);
        for (SolidClass* p : Live(204)) {
            EXPECT_NEAR(Volume(p), 4, 1e-6) << "cut along the plane's own normal";
            EXPECT_EQ(p->m_flags.membership, 0);
        }
    });
    Undo();
    Step([&] {
        // One undo must remove the split and both pieces together and show the block again, as all
        // of it was recorded as a single command.
        EXPECT_TRUE(Live(205).empty());
        EXPECT_TRUE(Live(204).empty());
        EXPECT_EQ(block->m_flags.membership, 0) << "Ctrl+Z shows the block again";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Here the cutter is itself a solid, and the outcome is then written and read in the binary and in
// the text form.
TEST_F(TrimSplitApp, ASolidCutterSplitsThroughItsHistoryAndThePiecesSurviveBothFileForms) {
    const std::string bin = root + "docs/split.vq3";
    const std::string text = root + "docs/split.asc";
    BlockClass* tool = nullptr;
    Scene([&] {
        // Two blocks overlapping by 1 in x: -1 to 1 and 0 to 2.
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        tool = new BlockClass(Pt3D(1, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        ASSERT_EQ(tool->Regen(), 1);
        thelist->Insert(block);
        thelist->Insert(tool);
    });
    ChooseUtil(4);
    Step([this] {
        // The overlap runs from x = 0 to 1, so each click lands where only one block lies: x =
        // -0.5 is in the first alone and x = 1.5 in the tool alone.
        PostClick(Pt3D(-0.5, 0, 2));
        PostClick(Pt3D(1.5, 0, 2));
    });
    Step([&] {
        // The block's pieces: the block less the tool and the common part; the tool's part
        // beyond the block is no piece of it.
        ASSERT_EQ(Live(204).size(), 2u);
        ASSERT_EQ(Live(205).size(), 1u);
        SolidClass* container = SOLIDU_GetHistoryContainer(tool, 0);
        ASSERT_NE(container, nullptr) << "the tool got a history container for the cut";
        // The split is linked to the tool's history container and not to the tool itself, unlike
        // the plane cutter, which is a direct parent.
        EXPECT_NE(LINK_GetLinkFromParent(container, Live(205)[0], LINK_SOLID_SPLIT), nullptr);
        // Mode 2 goes with the binary path and mode 1 with the text path. The same mode must be
        // used for saving, opening and reading. Every round opens another drawing, so the text
        // round carries on from the window the binary round opened.
        for (auto [path, mode] : {std::pair<std::string, char>{bin, 2}, {text, 1}}) {
            SCOPED_TRACE(path);
            ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), mode, 0), 1);
            WINDOW_SetFileChanged(0);
            ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            // The version is passed by address when the file is opened and by value to the reader
            // afterwards, so the opening has to come first.
            double version = FILEIO_PROGRAM_VERSION;
            FileNameSpec spec(path.c_str());
            spec.stream = FILEIO_open_file(mode, FILEIO_READ, path.c_str(), &version, 1);
            ASSERT_NE(spec.stream, 0);
            FileFlags flags;
            ASSERT_EQ(readdatabase(spec, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1), 1)
                << NATIVE_LastReadReport();
            const std::vector<SolidClass*> pieces = Live(204);
            ASSERT_EQ(pieces.size(), 2u);
            for (SolidClass* p : pieces) {
                // A piece can arrive from the file without a body, and its volume can only be
                // measured once Regen has built one.
                if (!p->data.Body) p->Regen();
                // The block less the tool spans x from -1 to 0 and the common part x from 0 to 1.
                // Each is 1 x 2 x 2 = 4.
                EXPECT_NEAR(Volume(p), 4, 1e-6);
                EXPECT_EQ(p->m_flags.membership, 0);
            }
            ASSERT_EQ(Live(205).size(), 1u);
            EXPECT_EQ(Live(205)[0]->m_flags.membership, 1);
            WINDOW_SetFileChanged(0);
        }
    });
    EXPECT_EQ(Run(), 0);
}

// Follows one trim through its creation, a flip, the undo of that flip and a flip that fails,
// checking the undo count at every stage.
TEST_F(TrimSplitApp, ATrimByACurveKeepsTheSideItsArrowsShowAndAltFlipsTheFinishedTrim) {
    BlockClass* block = nullptr;
    LineClass* line = nullptr;
    long commands = 0;
    Scene([&] {
        STORE_Families().solids.gTrimSweepOption = 0; // along world Z
        block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        // Along x at y = 0.5: its arrows, Z x X, point to +y.
        line = new LineClass(Pt3D(-4, 0.5, 1), Pt3D(4, 0.5, 1));
        thelist->Insert(line);
    });
    ChooseUtil(3);
    Step([&] {
        EXPECT_EQ(gQBar->deSelect, 0) << "the quick bar keeps the picks while the trim runs";
        commands = undo->UndoCount();
        // The trim tool takes the cutter first and the solid second, the reverse of the split
        // tool. The line is clicked at x = -3, clear of the block.
        PostClick(Pt3D(-3, 0.5, 1));
        PostClick(Pt3D(0, -0.5, 2));
    });
    SolidClass* trim = nullptr;
    Step([&] {
        const std::vector<SolidClass*> made = Live(228);
        ASSERT_EQ(made.size(), 1u);
        trim = made[0];
        EXPECT_EQ(trim->data.S1, 0);
        EXPECT_NEAR(trim->data.XAxis.z, 1, 1e-12);
        // The loose tolerance allows for the click being rounded to a whole pixel. The pick at y =
        // -0.5 lies in the part that is cut away, so the kept side follows the arrows and not the
        // place clicked.
        EXPECT_NEAR(trim->data.D4, -0.5, 0.05) << "the pick point";
        EXPECT_NEAR(Volume(trim), 1 * 2 * 0.5 * 2, 1e-6) << "the +y side, as the arrows show";
        EXPECT_GT(Centre(trim).y, 0.5);
        EXPECT_EQ(block->m_flags.membership, 1);
        EXPECT_NE(LINK_GetLinkFromParent(block, trim, LINK_SOLID_SHAVE), nullptr);
        EXPECT_NE(LINK_GetLinkFromParent(line, trim, LINK_SOLID_SHAVE), nullptr);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(4601));
        EXPECT_EQ(line->QryTrimArrowsOn(), 0) << "the arrows are taken off after the pass";
        // Alt released alone flips the finished trim the quick bar shows, while it is selected
        // (the tool starts again when the script ran dry, deselecting everything).
        gSelect->SelectOne(trim, 1, 1, 1);
        QBAR_Hilite(trim);
        AltTap();
    });
    Step([&] {
        EXPECT_EQ(trim->data.S1, 1);
        // The flipped trim keeps y from -1 to 0.5, which gives 2 x 1.5 x 2 = 6. Together with the
        // former 2 that is the whole block of 8.
        EXPECT_NEAR(Volume(trim), 2 * 1.5 * 2, 1e-6);
        EXPECT_LT(Centre(trim).y, 0.5);
        EXPECT_EQ(TopUndo(), SS_Text(4606));
        // The flip is a command of its own on top of the trim, so one undo takes back the flip and
        // leaves the trim standing.
        EXPECT_EQ(undo->UndoCount(), commands + 2);
        EXPECT_NEAR(line->GetPts(0).x, -4, 1e-12) << "the cutter stays as it was";
    });
    Undo();
    Step([&] {
        EXPECT_EQ(trim->data.S1, 0) << "Ctrl+Z takes the flip back";
        EXPECT_NEAR(Volume(trim), 2, 1e-6);
        // A flip whose rebuild fails is taken back at once: the cutter has shrunk to a point.
        const Pt3D end = line->GetPts(1);
        // The point is written straight into the line, outside any command, so the undo count does
        // not move. The old end is kept to put the line back afterwards.
        line->m_pts[1] = line->GetPts(0);
        gSelect->SelectOne(trim, 1, 1, 1);
        QBAR_Hilite(trim);
        const long before = undo->UndoCount();
        AltTap();
        // Queued from inside a running step, so it copies what it needs: end and before are locals
        // of the enclosing step and are gone when this one runs.
        Step([this, trim, line, end, before] {
            EXPECT_EQ(trim->data.S1, 0);
            EXPECT_EQ(undo->UndoCount(), before) << "no command is left";
            EXPECT_EQ(TopUndo(), SS_Text(4601));
            line->m_pts[1] = end;
        });
    });
    // Another tool: the quick bar deselects again.
    ChooseUtil(4);
    Step([] {
        // Leaving the trim tool must restore what it changed: the quick bar's deselecting is on
        // again and the tool's callback for option hits is cleared.
        EXPECT_EQ(gQBar->deSelect, 1);
        EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The flip comes between the two picks, when no trim exists yet. It must turn the pending
// direction while the cutter stays picked.
TEST_F(TrimSplitApp, AltBeforeTheSolidIsPickedTrimsTheOtherSide) {
    Scene([] {
        STORE_Families().solids.gTrimSweepOption = 0;
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        thelist->Insert(new LineClass(Pt3D(-4, 0.5, 1), Pt3D(4, 0.5, 1)));
    });
    ChooseUtil(3);
    Step([this] {
        PostClick(Pt3D(-3, 0.5, 1));
        AltTap();
        PostClick(Pt3D(0, -0.5, 2));
    });
    Step([] {
        const std::vector<SolidClass*> made = Live(228);
        ASSERT_EQ(made.size(), 1u) << "the Alt key took no pick away";
        EXPECT_EQ(made[0]->data.S1, 1);
        // The side below y = 0.5 is kept, 2 x 1.5 x 2 = 6, where the same picks without Alt give
        // 2.
        EXPECT_NEAR(Volume(made[0]), 6, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A surface has a direction of its own, which a trim could change by reversing it. The test
// watches the sheet's normal and reversed flag through a trim and a flip.
TEST_F(TrimSplitApp, ASurfaceCutterKeepsItsDirectionThroughTrimAndFlip) {
    BlockClass* block = nullptr;
    ASurfClass* sheet = nullptr;
    Pt3D normal0;
    Scene([&] {
        STORE_Families().solids.gTrimSweepOption = 0;
        block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        BODY* disk = nullptr;
        // A disk of radius 3 at half the block's height. The block's corners are about 1.41 from
        // the axis, so the disk cuts right through and sticks out far enough to be clicked beside
        // the block.
        ASSERT_TRUE(
            api_make_planar_disk(SPAposition(0, 0, 1), SPAunit_vector(0, 0, 1), 3, disk).ok());
        sheet = Sheet(disk);
        thelist->Insert(sheet);
        normal0 = Normal(sheet);
        // Either sign is accepted here; what counts is that the sign found now is the same later.
        ASSERT_NEAR(std::fabs(normal0.z), 1, 1e-9);
    });
    ChooseUtil(3);
    Step([&] {
        PostClick(Pt3D(2.5, 0, 1));
        PostClick(Pt3D(0, 0, 2));
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(228);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(Volume(made[0]), 4, 1e-6);
        const double z = Centre(made[0]).z;
        // Both halves hold 4, so the volume cannot tell them apart. The centre can: it is at z =
        // 0.5 for the lower half and 1.5 for the upper.
        EXPECT_NEAR(std::fabs(z - 1), 0.5, 1e-6);
        EXPECT_EQ(sheet->m_reversed, 0);
        EXPECT_NEAR(Normal(sheet).z, normal0.z, 1e-9);
        gSelect->SelectOne(made[0], 1, 1, 1);
        QBAR_Hilite(made[0]);
        AltTap();
        // z is copied because it is local to the enclosing step; sheet and normal0 belong to the
        // test body and can be referred to. The trim is looked up afresh for the same reason.
        Step([&, z] {
            SolidClass* trim = Live(228)[0];
            EXPECT_EQ(trim->data.S1, 1);
            // The centres of the two halves mirror each other about z = 1, so a trim at 1.5 must
            // move to 0.5 and the other way round.
            EXPECT_NEAR(Centre(trim).z, 2 - z, 1e-6) << "the flip keeps the other half";
            EXPECT_EQ(sheet->m_reversed, 0) << "the surface itself is never reversed";
            EXPECT_NEAR(Normal(sheet).z, normal0.z, 1e-9);
            EXPECT_EQ(sheet->m_flags.displayBits & ENT_SHOW_DIRECTION, 0)
                << "its direction display is as before the pick";
            WINDOW_SetFileChanged(0);
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(TrimSplitApp, PickingTheCutterAsTheSolidMakesNothing) {
    BlockClass* cutter = nullptr;
    Scene([&] {
        STORE_Families().solids.gTrimSweepOption = 0;
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        cutter = new BlockClass(Pt3D(5, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        ASSERT_EQ(cutter->Regen(), 1);
        thelist->Insert(block);
        thelist->Insert(cutter);
    });
    ChooseUtil(3);
    long commands = 0;
    Step([&] {
        commands = undo->UndoCount();
        // The same point is clicked twice, so the second pick, meant for the solid, finds the
        // block already chosen as cutter. Nothing may be made, recorded or hidden.
        PostClick(Pt3D(5, 0, 2));
        PostClick(Pt3D(5, 0, 2));
    });
    Step([&] {
        EXPECT_TRUE(Live(228).empty());
        EXPECT_EQ(undo->UndoCount(), commands);
        EXPECT_EQ(cutter->m_flags.membership, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Stitches a full set of faces with the default options, then checks what undo and leaving the
// tool restore.
TEST_F(TrimSplitApp, SixFacesOfACubeStitchIntoAClosedSolidThatHidesThem) {
    std::vector<ASurfClass*> faces;
    long commands = 0;
    Scene([&] {
        faces = CubeFaces();
        for (ASurfClass* f : faces)
            thelist->Insert(f);
    });
    ChooseUtil(5);
    Step([&] {
        EXPECT_EQ(globals->m_strokesOn, 0) << "mouse strokes are off while stitching";
        commands = undo->UndoCount();
        // The marquee spans 3 x 3 around a cube of side 1 seen from the top, so it encloses all
        // six faces in one drag.
        Drag(Pt3D(-1.5, -1.5, 0), Pt3D(1.5, 1.5, 0));
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(223);
        ASSERT_EQ(made.size(), 1u);
        SolidClass* s = made[0];
        EXPECT_EQ(s->data.S3, 1) << "closed";
        EXPECT_NEAR(Volume(s), 1, 1e-6);
        EXPECT_EQ(s->m_flags.membership, 0);
        // The default maximum gap is stored on the solid; the next test opens a gap of 0.5 to
        // exceed it.
        EXPECT_NEAR(s->data.D1, 0.1, 1e-12);
        EXPECT_EQ(s->data.D4, 0.0) << "the volume is checked";
        for (ASurfClass* f : faces) {
            EXPECT_EQ(f->m_flags.membership, 1) << "each face is hidden";
            EXPECT_NE(LINK_GetLinkFromParent(f, s, LINK_SOLID_SURFACE), nullptr);
        }
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_EQ(TopUndo(), SS_Text(1177));
        EXPECT_TRUE(boxes.empty());
    });
    Undo();
    Step([&] {
        EXPECT_TRUE(Live(223).empty());
        for (ASurfClass* f : faces)
            EXPECT_EQ(f->m_flags.membership, 0) << "Ctrl+Z shows the faces again";
    });
    ChooseUtil(4);
    Step([] {
        // Choosing another tool ends the stitching, and that is when the strokes are switched back
        // on and the callback cleared.
        EXPECT_EQ(globals->m_strokesOn, 1) << "and on again after it";
        EXPECT_EQ(globals->GetExecuteWhenOptionHit(), nullptr);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// One face is lifted by 0.5, five times the default maximum gap of 0.1. The same faces are
// stitched twice, with the question declined first and agreed to second.
TEST_F(TrimSplitApp, AGapAboveTheMaximumAsksAndLeavesNoStitchedSolidEitherWay) {
    std::vector<ASurfClass*> faces;
    long commands = 0;
    Scene([&] {
        faces = CubeFaces(0.5);
        for (ASurfClass* f : faces)
            thelist->Insert(f);
    });
    ChooseUtil(5);
    Step([&] {
        commands = undo->UndoCount();
        // The answer must be in place before the drag, because the question comes up while the
        // drag is being handled.
        answers = {0};
        Drag(Pt3D(-1.5, -1.5, 0), Pt3D(1.5, 1.5, 0));
    });
    long curves = 0;
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, 260) << "a question";
        EXPECT_EQ(boxes[0].text, SS_Text(4952));
        EXPECT_EQ(boxes[0].title, SS_Text(4953));
        EXPECT_TRUE(Live(223).empty()) << "declined: no solid";
        EXPECT_EQ(undo->UndoCount(), commands);
        for (ASurfClass* f : faces)
            EXPECT_EQ(f->m_flags.membership, 0);
        // The boxes are cleared so that the next step counts only those of the second attempt, and
        // the curves are counted now as the base for those it adds.
        boxes.clear();
        curves = Curves();
        // Agreeing brings a second box after the question, so two answers are needed.
        answers = {1, 1};
        Drag(Pt3D(-1.5, -1.5, 0), Pt3D(1.5, 1.5, 0));
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, SS_Text(4954));
        EXPECT_TRUE(Live(223).empty()) << "agreed: the open edges, still no solid";
        EXPECT_GT(Curves(), curves);
        // The number of red curves must equal the number of new ones, so every added edge is red
        // and no edge of another colour was added.
        EXPECT_EQ(Curves(true), Curves() - curves) << "the open edges are red";
        EXPECT_EQ(TopUndo(), SS_Text(3367));
        // Only the attempt that was agreed to left a command. The declined one added none, hence
        // one in total.
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        for (ASurfClass* f : faces)
            EXPECT_EQ(f->m_flags.membership, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The starting values of -1 cannot pass the later checks, so these also prove that the dialog was
// really reached.
TEST_F(TrimSplitApp, AltOpensTheStitchOptionsOnceAndTheirGapReachesTheSolid) {
    int opened = 0;
    short volumeShown = -1;
    double gapShown = -1;
    Scene([&] {
        for (ASurfClass* f : CubeFaces())
            thelist->Insert(f);
        // The responder acts in place of a person at the dialog: it notes the values offered,
        // changes two of them and returns 1. It writes to locals of this test, so it must not
        // outlive them.
        DLG_StitchOptsResponderSlot() = [&](kvoStitchOptsDlgC& d) -> short {
            ++opened;
            gapShown = d.GetMaxStitchGapSize();
            volumeShown = d.GetVolumeCheck();
            // Asking again while it is open does nothing.
            StitchOptions(0);
            d.SetMaxStitchGapSize(0.3);
            d.SetUseTolerantEdges(0);
            return 1;
        };
    });
    ChooseUtil(5);
    Step([&] {
        // The options are changed before the drag, as the solid takes its gap and edge setting
        // from them when it is made.
        AltTap();
        Drag(Pt3D(-1.5, -1.5, 0), Pt3D(1.5, 1.5, 0));
    });
    Step([&] {
        // The slot is shared beyond this test and still refers to its locals, so it is emptied
        // before anything else is checked.
        DLG_StitchOptsResponderSlot() = nullptr;
        // The count of one covers the nested call as well: had StitchOptions opened a second
        // dialog, the responder would have counted two.
        EXPECT_EQ(opened, 1);
        EXPECT_NEAR(gapShown, 0.1, 1e-12);
        EXPECT_EQ(volumeShown, 1);
        const std::vector<SolidClass*> made = Live(223);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(made[0]->data.D1, 0.3, 1e-12);
        EXPECT_EQ(made[0]->data.S4, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The cutter is a flat sheet off the middle, so the two pieces differ in size and a wrong cutting
// height would show.
TEST_F(TrimSplitApp, AModelerSurfaceSplitsABlockIntoBothSidesAndTheSplitRebuildsThem) {
    Scene([] {
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        BODY* disk = nullptr;
        ASSERT_TRUE(
            api_make_planar_disk(SPAposition(0, 0, 0.5), SPAunit_vector(0, 0, 1), 3, disk).ok());
        thelist->Insert(Sheet(disk));
    });
    ChooseUtil(4);
    Step([this] {
        PostClick(Pt3D(0, 0, 2));
        // The sheet is clicked at x = 2.5, inside its radius of 3 but outside the block, which
        // ends at x = 1.
        PostClick(Pt3D(2.5, 0, 0.5));
    });
    Step([this] {
        ASSERT_EQ(Live(205).size(), 1u);
        std::vector<SolidClass*> pieces = Live(204);
        ASSERT_EQ(pieces.size(), 2u);
        double total = 0;
        for (SolidClass* p : pieces)
            total += Volume(p);
        EXPECT_NEAR(total, 8, 1e-6);
        // Below z = 0.5 lies 2 x 2 x 0.5 = 2 and above it 2 x 2 x 1.5 = 6. Taking the smaller
        // volume makes the check independent of the pieces' order.
        EXPECT_NEAR(std::min(Volume(pieces[0]), Volume(pieces[1])), 2, 1e-6) << "cut at z = 0.5";
        SolidClass* split = Live(205)[0];
        LINK_SetDueMark(split, 1);
        ASSERT_EQ(split->Regen(), 1) << "a split by a surface rebuilds";
        // The pieces are fetched again after the rebuild, so the checks do not rest on the
        // pointers taken before it.
        pieces = Live(204);
        ASSERT_EQ(pieces.size(), 2u);
        for (SolidClass* p : pieces)
            EXPECT_EQ(p->m_flags.membership, 0);
        EXPECT_NEAR(Volume(pieces[0]) + Volume(pieces[1]), 8, 1e-6);
        EXPECT_TRUE(boxes.empty());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(TrimSplitApp, TwoPickedPointsGiveTheDirectionACurveCutsAlong) {
    Scene([] {
        // With this option the tool asks for two points before the cutter, which makes four clicks
        // in all. It is set in the scene, before the tool is chosen.
        STORE_Families().solids.gTrimSweepOption = 2;
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        // Along y at z = 1; swept along x it cuts at z = 1, its arrows (X x Y) pointing up.
        thelist->Insert(new LineClass(Pt3D(0, -4, 1), Pt3D(0, 4, 1)));
    });
    ChooseUtil(3);
    Step([this] {
        // The first two clicks give the direction from (-3, 3) to (-2, 3), which is +x. They lie
        // clear of both the block and the line. The cutter and the solid follow in the usual
        // order.
        PostClick(Pt3D(-3, 3, 0));
        PostClick(Pt3D(-2, 3, 0));
        PostClick(Pt3D(0, -3, 1));
        PostClick(Pt3D(0.5, 0.5, 2));
    });
    Step([this] {
        const std::vector<SolidClass*> made = Live(228);
        ASSERT_EQ(made.size(), 1u);
        // A copy is normalized, so the trim keeps its own vector, and the check is on direction
        // alone and not on length.
        Pt3D d = made[0]->data.XAxis;
        ASSERT_TRUE(d.normalize());
        EXPECT_NEAR(d.x, 1, 1e-6);
        EXPECT_NEAR(Volume(made[0]), 4, 1e-6);
        // The arrows point up, so the half from z = 1 to 2 is kept, with its centre at 1.5 and a
        // volume of 2 x 2 x 1 = 4.
        EXPECT_NEAR(Centre(made[0]).z, 1.5, 1e-6);
        // The sweep option lives in a store shared with the other tools, so it is put back to the
        // value the other tests use.
        STORE_Families().solids.gTrimSweepOption = 0;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The cutter is a group, so picking one member has to bring in the whole chain, and the arrows
// have to be cleared from each member.
TEST_F(TrimSplitApp, AGroupOfCurvesTrimsAsOneChainAndLosesItsArrowsAfterThePass) {
    std::vector<LineClass*> lines;
    Scene([&] {
        STORE_Families().solids.gTrimSweepOption = 0;
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        ASSERT_EQ(block->Regen(), 1);
        thelist->Insert(block);
        // Two lines head to tail along x at y = 0.5, shown through the group over them.
        lines = {new LineClass(Pt3D(-4, 0.5, 1), Pt3D(0, 0.5, 1)),
                 new LineClass(Pt3D(0, 0.5, 1), Pt3D(4, 0.5, 1))};
        kvoList members;
        for (LineClass* l : lines) {
            thelist->Insert(l);
            members.Add(l);
        }
        // The group is built from lines that are already in the drawing and is inserted after
        // them.
        thelist->Insert(GROUP_CreateFromList(&members));
    });
    ChooseUtil(3);
    Step([this] {
        // Only the first line is clicked. It ends at x = 0, halfway through the block, so a
        // complete cut needs the second line too.
        PostClick(Pt3D(-3, 0.5, 1));
        PostClick(Pt3D(0, -0.5, 2));
    });
    Step([&] {
        const std::vector<SolidClass*> made = Live(228);
        ASSERT_EQ(made.size(), 1u);
        // The chain keeps y from 0.5 to 1, which is 2 x 0.5 x 2 = 2, the same as a single line
        // along the whole length.
        EXPECT_NEAR(Volume(made[0]), 2, 1e-6) << "the side the chain's arrows show";
        for (LineClass* l : lines)
            EXPECT_EQ(l->QryTrimArrowsOn(), 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
