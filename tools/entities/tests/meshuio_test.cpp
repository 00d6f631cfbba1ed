// The mesh tools driven through the platform's event seam: facets from clicked points, meshes
// through picked section curves and extruded profiles, and the quick-bar changes of them.

#include "interaction/ui/popup.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/entities/tests/edit_fixture.h"
#include "tools/entities/meshuio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Time passes between the events, so a press held while the pointer moves is a drag.
class TimedEvents : public ScriptedEvents {
public:
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        // The clock moves before the event is handed out, so successive events are 10 apart in the
        // manual clock's time.
        SYS_AdvanceManualClock(10);
        return ScriptedEvents::Next(e, sleepTicks);
    }
};

// Once the script runs dry, a value is typed in the quick bar while the tool still runs; then
// the user picks another tool.
class TypingEvents : public TimedEvents {
public:
    bool Next(EventRecord* e, unsigned sleepTicks) override {
        // Calls the queue directly instead of the parent's Next, so that this class decides what
        // happens when the script is empty.
        if (SysEventQueue::Next(e, sleepTicks)) {
            SYS_AdvanceManualClock(10);
            return true;
        }
        if (typing) {
            // The callback is moved out and cleared before it is called. It thus runs once, even
            // if what it does asks for events again.
            auto type = std::move(typing);
            typing = nullptr;
            type();
        }
        // The tool loops run while NewOption is 0, so this is what lets the tool under test
        // return.
        NewOption = 1;
        return false;
    }
    std::function<void()> typing;
};

class MeshTools : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        SYS_SetEventSource(&timed_);
        gQBar = new QuickBarClass();
        MESH_menu();
        ASSERT_NE(mesh_popup, nullptr);
        // The palette's window would lie over the drawing: only its options are used here.
        mesh_popup->DestroyWindow();
        // The count is a global that earlier tests change, so each test starts again from the same
        // value.
        gN = 25;
    }
    void TearDown() override {
        delete mesh_popup;
        mesh_popup = nullptr;
        // The active handler is dropped while the quick bar still exists; only then is the bar
        // deleted.
        QBAR_Activate(nullptr, 1);
        delete gQBar;
        gQBar = nullptr;
        EditTest::TearDown();
    }
    void TClick(double x, double y) {
        timed_.PostMove(At(x, y).h, At(x, y).v);
        timed_.PostMouseDown(At(x, y).h, At(x, y).v);
        timed_.PostMouseUp(At(x, y).h, At(x, y).v);
    }
    // A window drag; the pointer reports where it was pressed before it moves on.
    void Marquee(Pt3D from, Pt3D to) {
        timed_.PostMouseDown(At(from.x, from.y).h, At(from.x, from.y).v);
        timed_.PostMove(At(from.x, from.y).h, At(from.x, from.y).v);
        timed_.PostMove(At((from.x + to.x) / 2, (from.y + to.y) / 2).h,
                        At((from.x + to.x) / 2, (from.y + to.y) / 2).v);
        timed_.PostMouseUp(At(to.x, to.y).h, At(to.x, to.y).v);
    }
    static void Run(short option) {
        mesh_popup->SetCurSel(option);
        // A tool loop would not start with NewOption set. It is cleared again afterwards because
        // the end of the run leaves it set.
        NewOption = 0;
        MESH_uio();
        NewOption = 0;
    }
    std::vector<MeshClass*> Meshes() {
        std::vector<MeshClass*> out;
        // Meshes flagged as deleted are left out, since an undone creation may leave its mesh in
        // the list; this is what lets the tests expect an empty result after undo.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.type == ENT_MESH && !e->m_flags.deleted)
                out.push_back(static_cast<MeshClass*>(e));
        return out;
    }
    LineClass* Line(Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        return l;
    }
    static std::string TopUndo() {
        return undo && undo->TopUndoCmd() ? undo->TopUndoCmd()->Name() : "<none>";
    }
    // Counts the commands by walking down from the newest. Comparing the depth before and after a
    // change shows whether it was recorded as one command or several.
    static long UndoDepth() {
        long n = 0;
        for (UndoCmd* c = undo ? undo->TopUndoCmd() : nullptr; c; c = c->Next())
            ++n;
        return n;
    }
    // The quick bar's handler called as a Return in a field calls it.
    static void Type(QBAR_Callback handler, std::vector<std::string> const& texts) {
        // The array is zeroed, so a field without a text is empty and reads as 0. It holds ten
        // fields; pass no more texts than that. The last argument, storeOnly, is 0, so the
        // handlers also change meshes.
        char fields[10][255] = {};
        for (size_t i = 0; i < texts.size(); ++i)
            std::snprintf(fields[i], 255, "%s", texts[i].c_str());
        handler(fields, nullptr, 0, 0);
    }

    TimedEvents timed_;
    // The undo commands take their names from these strings, which is how TopUndo can tell the
    // tools apart.
    TestStrings strings_{{{1382, "Mesh Facet"},
                          {1383, "Change Extrusion"},
                          {1387, "Extrude Mesh"},
                          {1388, "Change Samples"},
                          {1391, "Mesh From Curves"}}};
};

TEST_F(MeshTools, ClickedPointsMakeOneFacetThatUndoTakesBack) {
    struct Case {
        const char* name;
        short option;
        std::vector<Pt3D> clicks;
        FacetStruct facet;
    } const cases[] = {
        {"3 Nodes",
         0,
         {Pt3D(100, 100, 0), Pt3D(200, 100, 0), Pt3D(150, 200, 0)},
         {{0, 1, 2, -1}, {0, 1, 2, -1}, 0, nullptr}},
        {"4 Nodes",
         1,
         {Pt3D(100, 100, 0), Pt3D(200, 100, 0), Pt3D(200, 200, 0), Pt3D(100, 200, 0)},
         {{0, 1, 2, 3}, {0, 1, 2, 0}, 0, nullptr}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The clicks are queued before the tool starts, because Run returns only when the tool has
        // ended.
        for (Pt3D const& p : c.clicks)
            TClick(p.x, p.y);
        Run(c.option);
        const std::vector<MeshClass*> meshes = Meshes();
        ASSERT_EQ(meshes.size(), 1u);
        MeshClass* m = meshes[0];
        EXPECT_EQ(m->m_flags.subtype, MESH_OWN);
        EXPECT_EQ(m->NumDefPts, long(c.clicks.size()));
        ASSERT_EQ(m->NumVertices(), long(c.clicks.size()));
        ASSERT_EQ(m->NumFacets(), 1);
        // All four slots are compared. A triangle marks its unused fourth vertex and normal with
        // -1, while a quadrilateral has vertex 3 there and normal 0.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(m->m_facets[0].vertex[k], c.facet.vertex[k]);
            EXPECT_EQ(m->m_facets[0].normal[k], c.facet.normal[k]);
        }
        // The clicks pass through window positions, so a picked point comes back close to the one
        // asked for, not equal to it.
        EXPECT_NEAR(m->m_vertices[1].x, c.clicks[1].x, 1.5);
        EXPECT_EQ(m->m_flags.selected, 1);
        EXPECT_EQ(TopUndo(), "Mesh Facet");
        // Also clears the drawing for the next case, which again expects exactly one mesh.
        UNDO_UndoCmd(0);
        EXPECT_TRUE(Meshes().empty());
    }
}

TEST_F(MeshTools, FromCurvesMakesAMeshThatTheSampleCountChanges) {
    Line(Pt3D(50, 100, 0), Pt3D(350, 100, 0));
    Line(Pt3D(50, 250, 0), Pt3D(350, 250, 0));
    gN = 10;
    TClick(200, 100);
    TClick(200, 250);
    Run(2);
    std::vector<MeshClass*> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 1u);
    MeshClass* m = meshes[0];
    EXPECT_EQ(m->m_flags.subtype, MESH_CURVES_LENGTH);
    EXPECT_EQ(m->m_spacingKind, 1);
    // Two curves with 10 samples each give 20 vertices, and the strip between them has 10 - 1 = 9
    // facets. With 4 samples below this becomes 8 and 3.
    EXPECT_EQ(m->NumVertices(), 20);
    EXPECT_EQ(m->NumFacets(), 9);
    EXPECT_EQ(TopUndo(), "Mesh From Curves");
    const long depth = UndoDepth();

    // Makes the mesh the one the quick bar edits, which is where QBSetN looks for its target.
    QBAR_Hilite(m);
    Type(QBSetN, {"4"});
    EXPECT_EQ(m->NumVertices(), 8);
    EXPECT_EQ(m->NumFacets(), 3);
    EXPECT_EQ(TopUndo(), "Change Samples");
    EXPECT_EQ(UndoDepth(), depth + 1) << "one command";
    UNDO_UndoCmd(0);
    EXPECT_EQ(m->NumVertices(), 20) << "undo brings the old samples back";

    struct Case {
        const char* typed;
        int32_t kept;
    } const cases[] = {{"-6", 6}, {"1.9", 6}, {"1e12", 6}, {"1000001", 6}, {"7.8", 7}};
    // The cases build on one another: -6 sets 6, the next three are refused and leave that 6 in
    // place, and 7.8 is cut to 7. The mesh has to follow each time.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(QBSetN, {c.typed});
        EXPECT_EQ(gN, c.kept);
        EXPECT_EQ(m->m_numSamples, c.kept);
    }
}

TEST_F(MeshTools, AnExtrudedProfileFollowsThePickedVector) {
    LineClass* line = Line(Pt3D(100, 100, 0), Pt3D(300, 100, 0));
    gN = 5;
    // The first click picks the line at its middle; the next two are the ends of the vector.
    TClick(200, 100);
    TClick(20, 20);
    TClick(20, 50); // the extrusion vector: 30 up
    Run(3);
    std::vector<MeshClass*> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 1u);
    MeshClass* m = meshes[0];
    EXPECT_EQ(m->m_flags.subtype, MESH_EXTRUDED);
    // Five samples along the vector divide the one strip above the line into four facets.
    EXPECT_EQ(m->NumFacets(), 4);
    EXPECT_NEAR(m->m_extrudeVector.y, 30, 1.5);
    EXPECT_EQ(m->m_flags.selected, 1) << "the meshes of the pass are selected";
    EntData* parent = nullptr;
    EXPECT_EQ(LINK_GetPLink(m->m_links, LINK_EXTRUDE_MESH, 1, &parent), 1);
    EXPECT_EQ(parent, line);
    EXPECT_EQ(TopUndo(), "Extrude Mesh");
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Meshes().empty());
}

TEST_F(MeshTools, AVectorTypedWhileTheToolRunsExtrudesTheLastPassAgain) {
    TypingEvents typed;
    SYS_SetEventSource(&typed);
    for (int i = 0; i < 3; ++i)
        Line(Pt3D(100, 100 + 50 * i, 0), Pt3D(300, 100 + 50 * i, 0));
    gN = 5;
    const auto click = [&](double x, double y, unsigned short mods) {
        typed.PostMove(At(x, y).h, At(x, y).v, mods);
        typed.PostMouseDown(At(x, y).h, At(x, y).v, mods);
        typed.PostMouseUp(At(x, y).h, At(x, y).v, mods);
    };
    // Three profiles picked with Shift held, Shift released, then the two points of the vector.
    for (int i = 0; i < 3; ++i)
        click(200, 100 + 50 * i, kModShift);
    // A move without modifiers tells the tool that Shift is up, so the next clicks count as points
    // and not as further picks.
    typed.PostMove(At(390, 390).h, At(390, 390).v);
    click(20, 20, 0);
    click(20, 50, 0); // 30 up
    long depth = 0;
    std::vector<MeshClass*> made;
    // Runs after the pass has made its meshes and before the tool returns, the only time QBExtrude
    // can reach them. The meshes and the undo depth are noted first, to compare with the state
    // after the change.
    typed.typing = [&] {
        made = Meshes();
        depth = UndoDepth();
        Type(QBExtrude, {"0", "0", "7", "3"});
    };
    Run(3);
    // The typing source is local to this test, so the fixture's source is put back before it goes
    // out of scope.
    SYS_SetEventSource(&timed_);
    ASSERT_EQ(made.size(), 3u) << "one mesh for each profile";
    for (MeshClass* m : made) {
        EXPECT_EQ(m->m_flags.subtype, MESH_EXTRUDED);
        EXPECT_EQ(m->m_extrudeVector.z, 7);
        EXPECT_EQ(m->NumFacets(), 2) << "three samples";
    }
    EXPECT_EQ(TopUndo(), "Change Extrusion");
    EXPECT_EQ(UndoDepth(), depth + 1) << "all three in one command";
    UNDO_UndoCmd(0);
    for (MeshClass* m : made)
        EXPECT_NEAR(m->m_extrudeVector.y, 30, 1.5) << "undo brings the picked vector back";
    EXPECT_EQ(TopUndo(), "Extrude Mesh");
    UNDO_UndoCmd(0);
    EXPECT_TRUE(Meshes().empty()) << "one command made all three";
}

TEST_F(MeshTools, TheExtrusionFieldsKeepOnlyCountsTheToolsTake) {
    struct Case {
        std::vector<std::string> typed;
        int32_t kept;
    } const cases[] = {{{"1", "2", "3", "9"}, 9},
                       {{"1", "2", "3", "1.5"}, 9},
                       {{"1", "2", "3", "1e12"}, 9},
                       {{"0", "0", "0", "-12"}, 12}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.typed[3]);
        // No tool is running, so there are no meshes to change and the handler only stores its
        // values. The counts 1.5 and 1e12 are refused and leave the 9 of the first case; the
        // vector is stored each time.
        Type(QBExtrude, c.typed);
        EXPECT_EQ(gN, c.kept);
        EXPECT_EQ(meshuio::gdX, std::stod(c.typed[0]));
        EXPECT_EQ(meshuio::gdZ, std::stod(c.typed[2]));
    }
}

} // namespace
