// The design explorer's Objects page in the running application: a block with a hole and a
// fillet shown as its part with three steps, the rows' menu suppressing, reordering and removing
// steps, renaming, selecting and opening them, and the tree after saving and reopening; also the
// rows' pictures, suffixes, states and menus by kind, and the history edits' refusals.

#include "app/tests/running_app.h"

#include "foundation/base/entedithooks.h"
#include "foundation/kernel/kernapi.h"
#include "interaction/dialogs/deobjectspg.h"
#include "interaction/dialogs/entedit.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/annotations/dcmsketch.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/annotations/varequation.h"
#include "model/curves/circle.h"
#include "model/curves/point.h"
#include "model/dialogs/deobjects.h"
#include "model/dialogs/modeless.h"
#include "model/dimensions/ndim.h"
#include "model/entities/featutils.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_edge_lists.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/render/kvorendermaterial.h"
#include "model/render/kvorenderprops.h"
#include "model/solids/hole.h"
#include "model/solids/primitives.h"
#include "model/solids/solid.h"
#include "model/surfaces/ssurf.h"
#include "model/undo/undo.h"
#include "platform/system/sys_alert.h"
#include "platform/system/sys_clock.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_windows.h"
#include "platform/ui/menubar.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// Window titles are drawn with Cairo's text, whose font configuration keeps what it loaded
// until the process ends; some spline geometry of the bodies is not freed yet.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks for this function by name and takes each line of the string as one
    // pattern, matched against the names in a leak's stack. The literals are joined by the
    // compiler, so each entry needs its own line break, also at the end of a source line; without
    // it two patterns would run together and match nothing.
    return "leak:libfontconfig.so\nleak:Geom_BSplineSurface\nleak:Geom_BSplineCurve\n"
           "leak:Geom2d_BSplineCurve\nleak:Geom_Geometry::Transformed\n"
           "leak:NCollection_Array2\nleak:Standard_MMgrRaw::Allocate\n";
}

namespace {

// A solid without a closed volume gives -1, which no real solid has, so a comparison with an
// expected volume by EXPECT_NEAR fails instead of meeting an uninitialised number.
double VolumeOf(EntData* s) {
    double v = 0;
    return GEI_ClosedVolume(s, &v) ? v : -1;
}

// Finds an edge by the point halfway between its two ends, given in model coordinates. The block's
// vertical edge from (1, 1.5, 0) to (1, 1.5, 4) is found at (1, 1.5, 2). The halfway point lies on
// the edge itself only when the edge is straight. The result is null when the solid has no body or
// no edge fits, and the edge still belongs to the body.
EDGE* EdgeAt(EntData* solid, SPAposition p) {
    auto* b = static_cast<BODY*>(GEI_GetEntity(solid));
    if (!b) return nullptr;
    for (ENTITY* e : gei_test::Edges(b)) {
        auto* edge = static_cast<EDGE*>(e);
        const SPAposition s = edge->start_pos(), t = edge->end_pos();
        SPAposition m((s.x() + t.x()) / 2, (s.y() + t.y()) / 2, (s.z() + t.z()) / 2);
        // The ends are in the body's own coordinates; the body's transform, if it has one, takes
        // them to where the caller's point is.
        if (b->transform()) m = m * *b->transform();
        if (std::fabs(m.x() - p.x()) + std::fabs(m.y() - p.y()) + std::fabs(m.z() - p.z()) < 1e-6)
            return edge;
    }
    return nullptr;
}

// The entities of one built part. They go into the drawing's list, and this struct only points at
// them: copying or dropping a Part frees nothing.
struct Part {
    BlockClass* block = nullptr;
    HoleClass* hole = nullptr;
    PointClass* centre = nullptr;
    SolidClass* fillet = nullptr;
};

// One row: its label, picture, draw state and the shape below it.
struct RowShape {
    // Empty when the row has no label, so that two shapes can be compared without null checks.
    std::string label;
    // The picture of the closed row, so the value does not depend on whether the row is open.
    long image;
    // The row's draw option: 0 plain, 2 due, 3 suppressed or unsuppressing, 4 failed, as the test
    // of the draw states spells out.
    short state;
    std::vector<RowShape> children;
    // The default comparison goes through the members in order and so down into the children: two
    // shapes are equal only if every level has the same rows in the same order.
    bool operator==(RowShape const&) const = default;
};

// Copies a level of the tree and, by calling itself, all levels below it. A null level gives an
// empty list, which is how the recursion ends at rows without a subtree. The result holds no
// pointers into the tree, so it can be compared after the tree is rebuilt or the drawing reopened.
std::vector<RowShape> ShapeOf(kvoTree* level) {
    std::vector<RowShape> out;
    for (long i = 0; level && i < level->Qty(0); ++i) {
        kvoTreeItem* row = level->Data(i);
        const char* label = row->GetLabel();
        out.push_back({label ? label : "", row->GetClosedImgId(0), row->GetDrawOption(),
                       ShapeOf(row->SubTreeObject())});
    }
    return out;
}

// Writes one line for each row, two spaces deeper at each level, for the messages of failed
// checks. A plain hole row one level down reads "  Hole #1071 s0".
std::string Dump(std::vector<RowShape> const& rows, int depth = 0) {
    std::string s;
    for (RowShape const& r : rows)
        s += std::string(size_t(depth) * 2, ' ') + r.label + " #" + std::to_string(r.image) + " s" +
             std::to_string(r.state) + "\n" + Dump(r.children, depth + 1);
    return s;
}

// The tests queue their steps first and run them inside Run(). Mouse and key events posted in one
// step are handled before the next one looks at the result, which is why a click and its checks
// stand in separate steps. What the steps share lives in the test's locals, which stay alive until
// Run() returns.
class ObjectsApp : public RunningApp {
protected:
    // Both hooks are global and may hold lambdas that refer to a test's locals. They are cleared
    // here even if a failed assertion left a step before it could do so, and before the base class
    // shuts down, so nothing calls into a finished test.
    void TearDown() override {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        DLG_MessageBoxResponderSlot() = nullptr;
        RunningApp::TearDown();
    }
    // Null while the Objects page does not exist, which Shape() turns into an empty list.
    static kvoTreeControl* Tree() { return _pDEObjectsPg ? _pDEObjectsPg->Tree() : nullptr; }
    // Searches the table that pairs entities with rows and returns the first match, or null if the
    // entity has no row. The tests ask again in each step instead of keeping the pointer, since a
    // change of the selection or the history can rebuild the rows.
    static kvoDEObjsTreeItem* RowOf(EntData* e) {
        for (long i = 0; gEntTree && i < gEntQty; ++i)
            if (gEntTree[i].entity == e) return gEntTree[i].node;
        return nullptr;
    }
    static std::vector<RowShape> Shape() {
        return Tree() ? ShapeOf(&Tree()->TreeCtrlData()) : std::vector<RowShape>{};
    }
    // The Objects page shown with just e selected.
    static void ShowSelected(EntData* e) {
        DLG_DesExplorer(1, 1);
        ASSERT_NE(_pDEObjectsPg, nullptr);
        // The old selection goes first, so that the page is filled from e alone; the call after
        // the selection brings the page up to date with it.
        gSelect->DeSelect(0);
        gSelect->SelectOne(e, 1, 1, 0);
        FEAT_SetFromSelections(0);
        // Rows keep their open states by entity address, which a freed entity of an earlier
        // drawing may have had: every row open, as a new tree shows them.
        if (Tree() && Tree()->TreeCtrlData().OpenSubTrees(1, 1)) Tree()->InvalidateRect(1);
    }
    // A point on the row's text in screen coordinates, as the script's mouse events need it. The
    // row must be laid out in the tree, or the bounds cannot be had and the check reports the
    // sizes that matter.
    static kvoPoint LabelPoint(kvoTreeItem* row) {
        kvoRect bounds, client;
        EXPECT_TRUE(Tree()->GetItemBounds(row, bounds))
            << "sys " << Tree()->GetSysObj() << " client " << Tree()->GetClientBounds(client) << " "
            << client.left << "," << client.top << "," << client.right << "," << client.bottom
            << " tree rows " << Tree()->TreeCtrlData().Qty(0);
        kvoTreeControl::Zones z;
        Tree()->_CalcItemZoneRects(*row, bounds, z);
        // Four pixels inside the label's left edge and halfway down the row: on the text, clear of
        // the picture and the mark that opens the row. With the label at 40 and the row from 100
        // to 116, that is (44, 108) before the change to screen coordinates.
        kvoPoint p(static_cast<short>(z.label.left + 4),
                   static_cast<short>((bounds.top + bounds.bottom) / 2));
        _pTheDesExplDlg->ClientToScreen(p);
        return p;
    }
    // The point is worked out now but the events are handled later, so the row and the palette
    // must stay where they are in between. A test that moves the palette does so before this call.
    void ClickRow(kvoTreeItem* row, bool right = false) {
        const kvoPoint p = LabelPoint(row);
        script.PostMove(p.x, p.y);
        // Control with the button is the right button.
        const unsigned short mods = right ? kModControl : 0;
        script.PostMove(p.x, p.y, mods);
        script.PostMouseDown(p.x, p.y, mods);
        script.PostMouseUp(p.x, p.y, mods);
    }
    // Each text typed into the next field of the quick bar, then Return.
    void TypeIntoBar(std::vector<std::string> const& texts) {
        // The bar must already be open, because its fields are looked up here, before any of the
        // posted events is handled.
        ASSERT_TRUE(gQBar && gQBar->active);
        WindowRef status = SYS_WindowOfId(StatusWindowId);
        ASSERT_NE(status, nullptr);
        for (size_t i = 0; i < texts.size(); ++i) {
            SysTextBox* box = SYS_TextBox(gQBar->edits[i]);
            ASSERT_NE(box, nullptr);
            // The field's rectangle is relative to the status window's content, so both offsets
            // are added, and three pixels more to land inside the field: content at 10 and field
            // at 200 give 213.
            const short h = static_cast<short>(status->content.left + box->dest.left + 3);
            const short v = static_cast<short>(status->content.top + box->dest.top + 3);
            script.PostMouseDown(h, v);
            script.PostMouseUp(h, v);
            // The field is emptied at once while the clicks and keys are still waiting, so the
            // typed text replaces the number shown there instead of being added to it.
            SYS_SetEditBox(gQBar->edits[i], "", 10500);
            // Taken as unsigned so that a byte above 127 does not become a negative character
            // code.
            for (unsigned char c : texts[i]) {
                script.PostKeyDown(c, 0);
                script.PostKeyUp(c, 0);
            }
        }
        // One Return after the last field hands over all the texts together; none is applied on
        // its own.
        script.PostKeyDown('\r', 36);
        script.PostKeyUp('\r', 36);
    }
    // Block 2 x 3 x 4 on the origin, a hole of radius 0.25 in its +x face, then its vertical
    // edge at (1, 1.5) rounded by 0.5: three steps, the two before the last hidden.
    static Part Build() {
        Part p;
        p.block = new BlockClass(Pt3D(0, 0, 0), 2, 3, 4);
        thelist->Insert(p.block);
        EXPECT_EQ(p.block->Regen(), 1);
        p.hole = new HoleClass(212, 0);
        thelist->Insert(p.hole);
        // D1 is the radius and D2 the depth: pi x 0.25 x 0.25 x 0.5 gives the volume in kHole.
        p.hole->data.D1 = 0.25;
        p.hole->data.D2 = 0.5;
        p.centre = new PointClass(Pt3D(1, -0.5, 2));
        thelist->Insert(p.centre);
        // The link's class makes the difference: the feature link makes the hole the step after
        // the block, while the centre is tied by a normal link and is only an input. The hole's
        // row counts both as parents. The links must exist before the hole regenerates, since it
        // takes its solid and its position from them.
        LINK_AddPCLink(p.block, p.hole, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(p.centre, p.hole, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
        EXPECT_EQ(p.hole->Regen(), 1);
        p.fillet = new SolidClass;
        p.fillet->m_flags.SetSubType(235);
        thelist->Insert(p.fillet);
        LINK_AddPCLink(p.hole, p.fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        // The edge is taken from the hole's body and not from the block's, because the fillet
        // follows the hole and works on the solid as that step left it.
        EDGE* e = EdgeAt(p.hole, SPAposition(1, 1.5, 2));
        EXPECT_NE(e, nullptr);
        if (!e) return p;
        SolidMiscClass m;
        // The edge is recorded by its id together with the ids of the two faces beside it, not by
        // pointer, so the fillet can find it again after the solid before it has been rebuilt. V1
        // is the radius.
        m.Id = GEI_GetId(e);
        long f1 = -1, f2 = -1;
        EXPECT_EQ(FacesFromEdge(e, &f1, &f2), 1);
        m.N3 = f1;
        m.N4 = f2;
        m.V1 = 0.5;
        p.fillet->AddMisc(m);
        EXPECT_EQ(p.fillet->Regen(), 1);
        // Membership 1 hides an entity. Block and hole are earlier stages of the same solid, so
        // only the fillet shows; the centre point stays visible.
        p.block->m_flags.membership = 1;
        p.hole->m_flags.membership = 1;
        p.centre->m_flags.membership = 0;
        // These names become the labels of the rows, which the tests compare and which must
        // survive saving and reopening.
        p.block->SetName("Block");
        p.hole->SetName("Hole");
        p.fillet->SetName("Fillet");
        return p;
    }
};

// The block's volume, 2 x 3 x 4.
constexpr double kBlock = 24.0;
constexpr double kHole = 0.0981748; // pi r^2 depth

// Takes one part through the row menu: suppress and undo, a refused reorder, renaming, selecting,
// opening and removing. Each step starts from the state the one before left, so the order of the
// steps cannot be changed freely.
TEST_F(ObjectsApp, ThePartShowsItsStepsNewestFirstAndTheMenuEditsThem) {
    script.waitForSteps = true;
    Part p;
    std::vector<std::string> alerts;
    // Every message box is answered with 1 and its text kept, so no box holds up the script and
    // the refusal can be checked later.
    DLG_MessageBoxResponderSlot() = [&](const char* message, const char*, short) -> short {
        alerts.push_back(message ? message : "");
        return 1;
    };
    double withFillet = 0;
    long picked = 0;
    Step([&] {
        p = Build();
        ASSERT_NE(p.fillet, nullptr);
        withFillet = VolumeOf(p.fillet);
        // Rounding an edge of length 4 by 0.5 takes away (1 - pi/4) x 0.25 x 4, about 0.215, and
        // leaves about 23.69. The limit is about 23.90, so a fillet that did nothing would be
        // noticed.
        EXPECT_LT(withFillet, kBlock - kHole - 1e-3);
        ShowSelected(p.fillet);
        std::vector<RowShape> shape = Shape();
        ASSERT_EQ(shape.size(), 1u) << Dump(shape);
        EXPECT_EQ(shape[0].image, 297) << "the part's picture";
        ASSERT_EQ(shape[0].children.size(), 3u) << Dump(shape);
        const std::vector<RowShape>& steps = shape[0].children;
        EXPECT_EQ(steps[0].label, "Fillet");
        EXPECT_EQ(steps[0].image, 1083);
        EXPECT_EQ(steps[1].label, "Hole");
        EXPECT_EQ(steps[1].image, 1071);
        EXPECT_EQ(steps[2].label, "Block");
        EXPECT_EQ(steps[2].image, 5020);
        ASSERT_EQ(steps[1].children.size(), 1u) << "the hole's centre point under it";
        EXPECT_EQ(steps[1].children[0].image, 147);
        ASSERT_NE(RowOf(p.hole), nullptr);
        // Parents, children and feature children: the block and the centre above the hole, the
        // fillet below it, and that one is also a step of the history.
        EXPECT_STREQ(RowOf(p.hole)->GetLabelSuffix(), " [2/1/1]");
        // The fillet's menu: Suppress.
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 3; };
        ClickRow(RowOf(p.fillet), true);
    });
    Step([&] {
        EXPECT_EQ(p.fillet->data.Status, 1);
        // With the fillet suppressed the finished solid is the block less the hole, 24 - 0.0981748
        // = 23.9018252.
        EXPECT_NEAR(VolumeOf(SOLIDU_GetLastHistory(p.block, 0, 1, 0)), kBlock - kHole, 1e-5);
        ASSERT_NE(RowOf(p.fillet), nullptr);
        EXPECT_EQ(RowOf(p.fillet)->GetDrawOption(), 3) << "drawn as suppressed";
        // The chooser stays in force until it is replaced, so it is cleared as soon as its menu
        // has been used; otherwise a later menu would be answered with the same command.
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_EQ(p.fillet->data.Status, 0) << "undo takes the suppression back";
        // The undo has put the status back; the solids are rebuilt here before the volume is
        // measured.
        LINKUIO_RegenAll(1);
        EXPECT_NEAR(VolumeOf(p.fillet), withFillet, 1e-5);
        ShowSelected(p.fillet);
        // Reorder, then a click on the step it already follows.
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 4; };
        ClickRow(RowOf(p.fillet), true);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        ASSERT_NE(RowOf(p.hole), nullptr);
        // This left click does not just select: with the reorder waiting for its target, it names
        // the hole as the step to go after.
        ClickRow(RowOf(p.hole));
    });
    Step([&] {
        ASSERT_FALSE(alerts.empty());
        EXPECT_EQ(alerts.back(), SS_Text(4634));
        EntData* before = nullptr;
        LINK_GetFeatureParent(p.fillet, 1, &before);
        EXPECT_EQ(before, p.hole) << "nothing moved";
        // Renaming a row renames its entity.
        ShowSelected(p.fillet);
        ASSERT_NE(RowOf(p.fillet), nullptr);
        // Applies the new label straight to the row, without typing; the typed way has a test of
        // its own.
        RowOf(p.fillet)->DoEditApply("Round");
        char name[65] = {};
        p.fillet->GetName(name, sizeof name);
        EXPECT_STREQ(name, "Round");
        // A dimension's row takes its equation variable with the new name.
        auto* dim = new DimenClass();
        dim->m_flags.SetSubType(kDimSubTextOnly);
        const Pt3D at(5, 5, 0);
        dim->AssignPts(&at, 1);
        dim->SetTextStr(kDimTextValue, "2")->m_pts[0] = at;
        thelist->Insert(dim);
        dim->Regen();
        dim->SetName("d1");
        // The list of variables may not exist yet in a new drawing. It is created only then, and
        // it stays for the rest of the program.
        if (!varList) varList = new kvoList();
        auto* variable = new VarEquation(1);
        // The variable carries the dimension's old name, which is what ties the two together when
        // the row is renamed.
        std::snprintf(variable->name, sizeof variable->name, "%s", "d1");
        varList->Add(variable);
        ShowSelected(dim);
        ASSERT_NE(RowOf(dim), nullptr);
        RowOf(dim)->DoEditApply("Width");
        EXPECT_STREQ(dim->GetName(name, sizeof name), "Width");
        EXPECT_STREQ(variable->name, "Width");
        // Taken out of the list before it is deleted, so that the list does not keep a pointer to
        // freed memory.
        varList->Delete(static_cast<const void*>(variable));
        delete variable;
        ShowSelected(p.fillet);
    });
    Step([&] {
        // The picks are emptied first, so the number counted below can come only from the
        // selection made in this step.
        p.fillet->SetSelectPIds(0, nullptr, 1);
        ASSERT_NE(RowOf(p.fillet), nullptr);
        // The row's selection picks on the finished solid the edges the fillet made.
        PostSelectItem(RowOf(p.fillet));
        std::vector<long> mine, theirs;
        GetIds(p.fillet, mine);
        GetIds(p.hole, theirs);
        // As many picks as the fillet has ids beyond those of the hole before it: with 20 ids on
        // the fillet and 17 on the hole, 3 would be expected.
        EXPECT_EQ(p.fillet->m_numSelectPIds, long(mine.size() - theirs.size()));
        EXPECT_TRUE(gSelect->featureFacesSelected) << "with the faces it made";
        picked = p.fillet->m_numSelectPIds;
        // Everything the direct call selected is taken back, faces, edges and entity, so the real
        // click has to produce it all again to pass.
        gSelect->DEFeatureFaces.clear();
        p.fillet->SetSelectPIds(0, nullptr, 1);
        gSelect->featureFacesSelected = 0;
        gSelect->DeSelect(0);
        // And so does a real click on it, once the last press on this spot can no longer make
        // it a double click.
        SYS_Delay(SYS_DoubleClickTicks() + 1);
        ClickRow(RowOf(p.fillet));
    });
    Step([&] {
        ASSERT_GT(gSelect->count, 0);
        EXPECT_EQ(gSelect->records[0].entity, p.fillet);
        EXPECT_TRUE(p.fillet->m_flags.selected);
        EXPECT_EQ(p.fillet->m_numSelectPIds, picked) << "the click picks the same edges";
        EXPECT_TRUE(gSelect->featureFacesSelected);
        ASSERT_NE(RowOf(p.fillet), nullptr);
        // A double click opens the Edit Object palette: the second press two ticks later.
        ClickRow(RowOf(p.fillet));
    });
    Step([&] {
        SYS_Delay(2);
        ASSERT_NE(RowOf(p.fillet), nullptr);
        ClickRow(RowOf(p.fillet));
    });
    Step([&] {
        ASSERT_NE(pTheEntEditDlg, nullptr);
        EXPECT_TRUE(pTheEntEditDlg->IsManaged()) << "the Edit Object palette is open";
        DLG_EditEntity(-1);
        // Remove the newest step: the hole is the visible end again, on the fillet's layer.
        p.fillet->m_flags.layerId = 0;
        ShowSelected(p.fillet);
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 6; };
        ClickRow(RowOf(p.fillet), true);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        // Removing marks the fillet as deleted but does not free it, so its flags can still be
        // read here.
        EXPECT_NE(p.fillet->m_flags.deleted, 0);
        EXPECT_EQ(p.hole->m_flags.membership, 0) << "the hole shows again";
        EXPECT_EQ(p.hole->m_flags.layerId, 0);
        EXPECT_EQ(SOLIDU_GetLastHistory(p.block, 0, 1, 0), p.hole);
        // Each test ends by marking the drawing as unchanged, so that no unsaved work is left to
        // ask about when the program closes.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ObjectsApp, TheTreeComesBackAfterSavingBinaryAndText) {
    script.waitForSteps = true;
    const std::string dir = root + "docs/qm_objects_tree";
    std::filesystem::create_directories(dir);
    // Mode 2 writes the binary file and mode 1 the text file. Both passes queue their steps first
    // and run one after the other, so the second works in the drawing the first one reopened.
    for (char mode : {char(2), char(1)}) {
        // On the heap because the steps run after this pass of the loop has ended. They capture
        // the pointer by value, and the second step deletes the list after comparing.
        std::vector<RowShape>* before = new std::vector<RowShape>;
        Step([=] {
            Part p = Build();
            ASSERT_NE(p.fillet, nullptr);
            // The suppressed fillet gives its row a state other than plain, so the comparison also
            // shows whether states are saved.
            ASSERT_EQ(SuppressFeature(p.fillet), 1) << "a history edit before saving";
            ShowSelected(p.fillet);
            *before = Shape();
            ASSERT_EQ(before->size(), 1u);
            SaveAndReopen(dir + (mode == 2 ? "/part.vq3" : "/part.txt"), mode);
        });
        Step([=] {
            EntData* last = nullptr;
            // Reopening replaces the entities, so the pointers in Part no longer serve. The fillet
            // is found again by type and subtype, and the last match in the list is used.
            for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
                if (el->Data()->m_flags.type == ENT_SOLID && el->Data()->m_flags.subtype == 235)
                    last = el->Data();
            ASSERT_NE(last, nullptr);
            ShowSelected(last);
            EXPECT_EQ(Shape(), *before) << "before:\n"
                                        << Dump(*before) << "after:\n"
                                        << Dump(Shape());
            delete before;
            WINDOW_SetFileChanged(0);
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(ObjectsApp, RowsShowPicturesSuffixesAndStatesByKind) {
    script.waitForSteps = true;
    Step([] {
        struct Case {
            const char* what;
            EntData* e;
            short image;
        };
        // The three small makers below only allocate; their entities are not put into the
        // drawing's list, so the test deletes them itself.
        auto solid = [](unsigned char sub) {
            auto* s = new SolidClass;
            s->m_flags.SetSubType(sub);
            return s;
        };
        auto line = [](unsigned char sub) {
            auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
            l->m_flags.SetSubType(sub);
            return l;
        };
        auto point = [](unsigned char sub) {
            auto* p = new PointClass(Pt3D(0, 0, 0));
            p->m_flags.SetSubType(sub);
            return p;
        };
        // The same material either for the whole entity or for two of its faces. The two must give
        // different pictures, 6138 and 6147.
        auto props = [](bool onFaces) {
            auto* m = new kvoRenderMaterial;
            if (onFaces) {
                m->SetWholeEntity(0);
                m->FaceIds() = {3, 5};
            }
            return new kvoRenderProps(m, -1);
        };
        // The subtype alone chooses the picture within a kind of entity. Null and subtypes without
        // a picture of their own share 6129, so an unknown row still shows something.
        const Case cases[] = {
            {"body material", props(false), 6138},
            {"face material", props(true), 6147},
            {"null", nullptr, 6129},
            {"plain line", line(0), 400},
            {"line of 7", line(7), 127},
            {"point", point(0), 147},
            {"point 21", point(21), 148},
            {"point 99", point(99), 6129},
            {"block", solid(120), 5020},
            {"container", solid(53), 297},
            {"hole", solid(212), 1071},
            {"boss", solid(215), 1086},
            {"fillet", solid(235), 1083},
            {"instance", solid(220), 6134},
            {"array member", solid(248), 993},
            {"unknown solid", solid(7), 6129},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(GetImageId(c.e), c.image);
        }
        // The null entry needs no check, since deleting a null pointer does nothing.
        for (Case const& c : cases)
            delete c.e;

        // Draw states: due 2, suppressed and unsuppressing 3 over due, failed 4.
        struct State {
            unsigned char due, status;
            short state;
        };
        // The status outranks the due mark: due alone gives 2, but due with status 1 gives 3 and
        // due with status 3 gives 4. Status 2 gives 3 as well.
        for (State s :
             {State{0, 0, 0}, State{1, 0, 2}, State{1, 1, 3}, State{0, 2, 3}, State{1, 3, 4}}) {
            SolidClass e;
            LINK_SetDueMark(&e, s.due);
            e.data.Status = s.status;
            EXPECT_EQ(DEO_DrawState(&e), s.state) << int(s.due) << "/" << int(s.status);
        }

        // Suffix: parents, children, feature children; links to deleted entities not counted.
        auto* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        auto* b = solid(120);
        auto* c = solid(212);
        auto* gone = solid(235);
        for (EntData* e :
             {static_cast<EntData*>(b), static_cast<EntData*>(c), static_cast<EntData*>(gone)})
            thelist->Insert(e);
        LINK_AddPCLink(a, b, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
        LINK_AddPCLink(b, c, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(b, gone, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE);
        // Only the flag is set and the link stays, so the count itself has to leave the deleted
        // entity out.
        gone->m_flags.deleted = 1;
        EXPECT_EQ(DEO_LinkSuffix(a), " [0/1/0]");
        // One parent, the line; one child, the hole, which is also a feature. With the deleted
        // fillet counted it would read [1/2/2].
        EXPECT_EQ(DEO_LinkSuffix(b), " [1/1/1]");
        EXPECT_EQ(DEO_LinkSuffix(c), " [1/0/0]");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The mark is cleared on selected and unselected solids alike, and the view is redrawn only if a
// mark was really cleared and a redraw was asked for.
TEST_F(ObjectsApp, ASelectionChangeStopsEveryHiddenStepShowingAndRepaintsOnlyThen) {
    script.waitForSteps = true;
    Step([] {
        auto* shown = new SolidClass;
        auto* other = new SolidClass;
        thelist->Insert(shown);
        thelist->Insert(other);
        shown->m_flags.selected = 1;
        ASSERT_NE(curDrawView, nullptr);
        struct Case {
            const char* what;
            bool marked;
            short repaint;
            long repaints;
        };
        // The order matters: the second case sets no marks and relies on the first having left
        // both at 0.
        for (Case c : {Case{"marked steps", true, 1, 1}, Case{"nothing marked", false, 1, 0},
                       Case{"marked, no repaint asked", true, 0, 0}}) {
            SCOPED_TRACE(c.what);
            if (c.marked) {
                shown->data.ThroughHist = 1;
                other->data.ThroughHist = 1;
            }
            // The counter runs on from whatever was drawn before, so the difference is compared
            // and not the number itself.
            const long before = curDrawView->ChangeCount();
            DE_UpdateDExOpts(c.repaint);
            EXPECT_EQ(shown->data.ThroughHist, 0);
            EXPECT_EQ(other->data.ThroughHist, 0);
            EXPECT_EQ(curDrawView->ChangeCount() - before, c.repaints);
        }
        // The entry the rest of the system calls clears them too.
        other->data.ThroughHist = 1;
        FEAT_SetFromSelections(0);
        EXPECT_EQ(other->data.ThroughHist, 0);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The commands of a menu, in order (0 for a separator).
std::vector<unsigned> Commands(kvoPopupMenu& menu) {
    std::vector<unsigned> out;
    // Menu items are counted from 1, and the last one is CountItems() itself.
    for (short i = 1; i <= menu.CountItems(); ++i) {
        kvoMenuItem* it = menu.Menu()->ItemAt(i);
        // The low byte of the item's number is the command as the tests write it: 7687 % 256 is 7.
        // An item without a label counts as a separator.
        out.push_back(it && it->Label() && *it->Label() ? it->Cmd() % 256 : 0);
    }
    return out;
}

TEST_F(ObjectsApp, TheMenuOffersWhatTheRowsKindAllows) {
    script.waitForSteps = true;
    Step([] {
        Part p = Build();
        ASSERT_NE(p.fillet, nullptr);
        auto* lone = Line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
        struct Case {
            const char* what;
            EntData* e;
            std::vector<unsigned> commands;
        };
        // The root step lacks 3, 4 and 6, which suppress, reorder and remove, since the other
        // steps stand on it. The fillet has these, and the hole also has 5 to move it and 24 to
        // add centre points. The order and the separators count in the comparison, also one at the
        // end.
        const std::vector<Case> cases = {
            {"the root step", p.block, {20, 1, 7, 0}},
            {"a hole", p.hole, {20, 1, 7, 0, 3, 4, 6, 5, 24, 0, 9}},
            {"a fillet", p.fillet, {20, 1, 7, 0, 3, 4, 6, 0, 9}},
            {"a hole's centre", p.centre, {20, 1, 7, 25, 26, 0}},
            {"a curve used by nothing", lone, {20, 1, 7, 0}},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            // A new menu for each row, since building adds items and those of the row before would
            // still be there.
            kvoPopupMenu menu(30);
            BuildDEObjectsMenu(c.e, menu);
            EXPECT_EQ(Commands(menu), c.commands);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// A profile's menu turns its curves into a sketch on their plane: the curves become the
// sketch's members, the profile is set aside, and Undo brings it back.
TEST_F(ObjectsApp, AProfilesMenuTurnsItsCurvesIntoASketch) {
    script.waitForSteps = true;
    ASurfClass* profile = nullptr;
    std::vector<EntData*> sides;
    Step([&] {
        profile = new ASurfClass;
        profile->m_flags.SetSubType(36);
        thelist->Insert(profile);
        const Pt3D corners[4] = {Pt3D(0, 0, 2), Pt3D(3, 0, 2), Pt3D(3, 2, 2), Pt3D(0, 2, 2)};
        for (int i = 0; i < 4; ++i) {
            // The remainder closes the outline: the last side runs from corner 3 back to corner 0.
            // All four corners lie at z = 2, which gives the sketch its plane.
            sides.push_back(Line(corners[i], corners[(i + 1) % 4]));
            LINK_AddPCLink(sides.back(), profile, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
        }
        kvoPopupMenu menu(30);
        BuildDEObjectsMenu(profile, menu);
        const std::vector<unsigned> commands = Commands(menu);
        EXPECT_NE(std::find(commands.begin(), commands.end(), 27u), commands.end());
        ShowSelected(profile);
        ASSERT_NE(RowOf(profile), nullptr);
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 27; };
        ClickRow(RowOf(profile), true);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        EntData* sketch = DCM_GetSketchSurface(sides[0]);
        ASSERT_NE(sketch, nullptr) << "the curves are the sketch's members";
        EXPECT_EQ(sketch->m_flags.subtype, 237);
        for (EntData* side : sides)
            EXPECT_EQ(DCM_GetSketchSurface(side), sketch);
        Pt3D n, x, o;
        ASSERT_EQ(DCM_GetAxis(sketch, n, x, o), 1);
        // The normal may point up or down, depending on the way round the curves were taken; only
        // its direction along z is required.
        EXPECT_NEAR(std::abs(n.z), 1, 1e-9);
        EXPECT_NEAR(o.z, 2, 1e-9) << "on the profile's plane";
        // A profile set aside has the value 2 here and still exists, so Undo can bring it back by
        // setting the flag to 0.
        EXPECT_EQ(profile->m_flags.deleted, 2);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] { EXPECT_EQ(profile->m_flags.deleted, 0) << "undo brings the profile back"; });
    EXPECT_EQ(Run(), 0);
}

// One hole is moved by typing, put back by undo, moved by a pick on a face, and last left alone
// when the pick is broken off. The number of undo commands is followed all the way, since each
// move must add exactly one and a failed or ended one none.
TEST_F(ObjectsApp, AHoleMovesToATypedPointOrAPickOnAFaceAndUndoPutsItBack) {
    script.waitForSteps = true;
    Part p;
    double withFillet = 0;
    long commands = 0;
    auto near = [](Pt3D a, Pt3D b) { return (a - b).length() < 1e-6; };
    const Pt3D start(1, -0.5, 2), typed(1, 0.5, 2);
    Step([&] {
        // Run() starts the script afresh: the picks wait for the next step from here on.
        script.waitForSteps = true;
        p = Build();
        ASSERT_NE(p.fillet, nullptr);
        withFillet = VolumeOf(p.fillet);
        // Taken after the part is built, so that later counts show only what the moves add.
        commands = undo->UndoCount();
        ShowSelected(p.fillet);
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 5; };
        ClickRow(RowOf(p.hole), true);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        // The bar shows where the hole is; a field that does not read moves nothing.
        ASSERT_TRUE(gQBar && gQBar->active);
        EXPECT_EQ(gQBar->callback, &QBFeatureXYZ);
        EXPECT_EQ(gQBar->fieldCount, 3);
        // Field 1 is y, as the fields run x, y, z from 0.
        EXPECT_NEAR(gQBar->values[1], start.y, 1e-9);
        EXPECT_EQ(gNewHoleCenterSelected, 1) << "the face pick waits";
        boxes.clear();
        // The middle text is an unfinished expression. The other two can be read, yet they must
        // not move the hole on their own.
        TypeIntoBar({"1", "0.5*", "2"});
    });
    Step([&] {
        EXPECT_EQ(boxes.size(), 1u) << "the bad field is told";
        EXPECT_TRUE(near(p.hole->GetPts(0), start));
        EXPECT_EQ(undo->UndoCount(), commands);
        EXPECT_EQ(gNewHoleCenterSelected, 1) << "still picking";
        // The fields take expressions: 2/2 is 1, 0.25*2 is 0.5 and 1+1 is 2, the point in typed.
        TypeIntoBar({"2/2", "0.25*2", "1+1"});
    });
    Step([&] {
        EXPECT_EQ(gNewHoleCenterSelected, 0);
        EXPECT_FALSE(gQBar->active);
        EXPECT_TRUE(near(p.hole->GetPts(0), typed));
        // The hole is placed from its centre point on every rebuild. If only the hole had moved,
        // the next regeneration would put it back.
        EXPECT_TRUE(near(p.centre->GetPts(0), typed)) << "the centre it is rebuilt from";
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        // The hole only slides along the same face and ends at y = 0.75, short of the rounding
        // that begins at y = 1, so the volume stays the same.
        EXPECT_NEAR(VolumeOf(SOLIDU_GetLastHistory(p.block, 0, 1, 0)), withFillet, 1e-5);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        LINKUIO_RegenAll(1);
        EXPECT_TRUE(near(p.centre->GetPts(0), start)) << "undo puts the centre back";
        EXPECT_TRUE(near(p.hole->GetPts(0), start));
        // A pick on the block's top face moves the hole there.
        ShowSelected(p.fillet);
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 5; };
        ClickRow(RowOf(p.hole), true);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        ASSERT_EQ(gNewHoleCenterSelected, 1);
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(0.25, 0.5, 4), &x, &y);
        // ModToWin gives a point within the drawing window, while the script posts events in
        // screen coordinates.
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        // The palette stands over the block: out of the way first, as a user would drag it.
        _pTheDesExplDlg->Move(kvoPoint(740, 300), 1);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        EXPECT_EQ(gNewHoleCenterSelected, 0);
        // Where the view's ray first meets the block: x and y as clicked, on its top face (the
        // construction plane cuts the block, so a ray starting there met the bottom one).
        const Pt3D at = p.hole->GetPts(0);
        EXPECT_NEAR(at.x, 0.25, 1e-6);
        EXPECT_NEAR(at.y, 0.5, 1e-6);
        EXPECT_NEAR(at.z, 4, 1e-6);
        EXPECT_TRUE(near(p.centre->GetPts(0), at));
        EXPECT_NEAR(VolumeOf(SOLIDU_GetLastHistory(p.block, 0, 1, 0)), withFillet, 1e-5);
        // The undo took the count back to its start, so the pick's command makes it one more again
        // and not two.
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        // A click on a row while the pick waits ends it without change.
        ShowSelected(p.fillet);
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 5; };
        ClickRow(RowOf(p.hole), true);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        ASSERT_EQ(gNewHoleCenterSelected, 1);
        // The row is not a place for the hole, so this click must end the pick, close the bar and
        // leave both the hole and the undo list as they are.
        ClickRow(RowOf(p.block));
    });
    Step([&] {
        EXPECT_EQ(gNewHoleCenterSelected, 0);
        EXPECT_FALSE(gQBar->active);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        EXPECT_NEAR(p.hole->GetPts(0).x, 0.25, 1e-6);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ObjectsApp, RenameEditsTheRowInPlaceAndTheTypedNameRenamesTheEntity) {
    Part p;
    Step([&] {
        p = Build();
        ASSERT_NE(p.fillet, nullptr);
        ShowSelected(p.fillet);
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 1; };
        ClickRow(RowOf(p.hole), true);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        kvoEditControl* field = nullptr;
        ASSERT_TRUE(Tree()->InPlaceEditIsActive(&field)) << "the label is being edited";
        // The Return at the end of the text closes the field and applies the name; it is the one
        // key sent with its real key code.
        for (unsigned char c : std::string("Bore\r")) {
            script.PostKeyDown(c, c == '\r' ? 36 : 0);
            script.PostKeyUp(c, c == '\r' ? 36 : 0);
        }
    });
    Step([&] {
        char name[65] = {};
        EXPECT_STREQ(p.hole->GetName(name, sizeof name), "Bore");
        EXPECT_FALSE(Tree()->InPlaceEditIsActive());
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ObjectsApp, ACurveOfASymbolIsReplacedInsideItAsOneUndoStep) {
    SymbolClass* def = nullptr;
    SymbolClass* instance = nullptr;
    std::vector<EntData*> members;
    EntData* picked = nullptr;
    long commands = 0;
    // Reads the definition's members anew each time, in their order, so a comparison with the
    // first list also notices a changed order.
    auto live = [&] {
        std::vector<EntData*> out = SYMBOL_Members(def);
        return out;
    };
    Step([&] {
        script.waitForSteps = true;
        def = new SymbolClass;
        def->m_flags.SetSubType(kSymbolDefinition);
        const Pt3D base(0, 0, 0);
        def->AssignPts(&base, 1);
        std::snprintf(def->m_symbolName, sizeof def->m_symbolName, "%s", "Bolt");
        thelist->Insert(def);
        for (int i = 0; i < 2; ++i) {
            EntData* m = Line(Pt3D(0, i, 0), Pt3D(1, i, 0));
            // A member lies on the layer that stores symbols, as the definition does. The copy
            // that takes its place must land there too, which is checked after the pick.
            m->ChangeLayer(kSymbolStorageLayer, nullptr);
            SYMBOL_AddMember(def, m);
            members.push_back(m);
        }
        def->ChangeLayer(kSymbolStorageLayer, nullptr);
        def->m_flags.membership = 1;
        const Pt3D at(-3, -3, 0);
        instance =
            SYMBOL_CreateInstance(def, 1, const_cast<Pt3D*>(&at), 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
        thelist->Insert(instance);
        instance->Regen();
        // A line outside the symbol, from (-2, 1) to (-1, 2). The click in the next step goes to
        // its middle, (-1.5, 1.5).
        picked = Line(Pt3D(-2, 1, 0), Pt3D(-1, 2, 0));
        commands = undo->UndoCount();
        ShowSelected(instance);
        ASSERT_NE(RowOf(members[0]), nullptr) << Dump(Shape());
        // The palette is moved out of the way of the pick, and before ClickRow, which works out
        // the row's screen position at once.
        _pTheDesExplDlg->Move(kvoPoint(740, 300), 1);
        kvoDEObjectsCtlPgC::MenuChooser() = [](kvoPopupMenu&) { return 12; };
        ClickRow(RowOf(members[0]), true);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        // The pick waits for the replacement: a click on the loose line.
        short x = 0, y = 0;
        curDrawView->ModToWin(Pt3D(-1.5, 1.5, 0), &x, &y);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        std::vector<EntData*> now = live();
        ASSERT_EQ(now.size(), 2u);
        EXPECT_NE(members[0]->m_flags.deleted, 0) << "the clicked member is gone";
        // The remaining member moves up to the front, and the replacement joins at the end instead
        // of taking the old place.
        EXPECT_EQ(now[0], members[1]);
        EXPECT_NE(now[1], picked) << "a copy joins, the picked line stays loose";
        EXPECT_TRUE((now[1]->GetPts(0) - picked->GetPts(0)).length() < 1e-9);
        EXPECT_EQ(now[1]->m_flags.layerId, kSymbolStorageLayer);
        EXPECT_EQ(picked->m_flags.deleted, 0);
        // No link to the picked line as an input: the symbol uses the copy, so later changes to
        // the loose line do not reach it.
        EXPECT_EQ(LINK_CountLinks(picked, LINK_DIR_CHILD, LINK_ALL), 0);
        EXPECT_EQ(undo->UndoCount(), commands + 1) << "one undo step";
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_EQ(live(), members) << "undo gives the symbol its member back";
        EXPECT_EQ(undo->UndoCount(), commands);
        // A replacement the instances do not regenerate with is taken back at once.
        LINKUIO_failHook = [] { return true; };
        EXPECT_EQ(DEO_ReplaceSymbolMember(members[1], picked), 0);
        LINKUIO_failHook = nullptr;
        EXPECT_EQ(live(), members);
        EXPECT_EQ(undo->UndoCount(), commands);
        EXPECT_EQ(DEO_SymbolOfMember(picked), nullptr) << "a loose line is no member";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ObjectsApp, ANetTakesCurvesInEitherDirectionAndKeepsTwoADirection) {
    ASurfClass* net = nullptr;
    std::vector<EntData*> u, v;
    EntData* added = nullptr;
    long commands = 0;
    // The net's curves in the order of their links. The first m_s1 of them run in U and the rest
    // in V, so this order and that number together say what each curve is.
    auto inputs = [&] {
        std::vector<EntData*> out;
        for (SmartStruct* r = net->m_links; r; r = r->next)
            if (r->kind == LINK_SURFACE_NET && r->direction == LINK_DIR_PARENT)
                out.push_back(r->target);
        return out;
    };
    auto cat = [](std::vector<EntData*> a, std::vector<EntData*> const& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The selection is always the net, whichever of its curves is clicked, because the curves have
    // their rows under it.
    auto menuOn = [&](EntData* row, int command) {
        ShowSelected(net);
        _pTheDesExplDlg->Move(kvoPoint(740, 300), 1);
        ASSERT_NE(RowOf(row), nullptr) << Dump(Shape());
        kvoDEObjectsCtlPgC::MenuChooser() = [command](kvoPopupMenu&) { return command; };
        ClickRow(RowOf(row), true);
    };
    Step([&] {
        script.waitForSteps = true;
        // Three U lines across two V lines: a 2 x 2 square.
        for (int i = 0; i < 3; ++i)
            u.push_back(Line(Pt3D(0, i, 0), Pt3D(2, i, 0)));
        for (int i = 0; i < 2; ++i)
            v.push_back(Line(Pt3D(2 * i, 0, 0), Pt3D(2 * i, 2, 0)));
        added = Line(Pt3D(1, 0, 0), Pt3D(1, 2, 0));
        net = new ASurfClass;
        net->m_flags.SetSubType(251);
        net->m_s1 = 3;
        thelist->Insert(net);
        for (EntData* c : cat(u, v))
            LINK_AddPCLink(c, net, LINK_SURFACE_NET, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(net->Regen(), 1);
        commands = undo->UndoCount();
        menuOn(u[1], 14);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        // Taking out the middle U curve closes the gap in the order. The number of U curves must
        // fall from 3 to 2 with it, or the first V curve would be read as a U curve.
        EXPECT_EQ(inputs(), (std::vector<EntData*>{u[0], u[2], v[0], v[1]}));
        EXPECT_EQ(net->m_s1, 2) << "one U curve fewer";
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        // Two U curves and two V curves stay two.
        EXPECT_EQ(RemoveOneCurve(u[0]), 0);
        EXPECT_EQ(RemoveOneCurve(v[1]), 0);
        EXPECT_EQ(undo->UndoCount(), commands + 1);
        // A curve added to the first V curve, after it (the question answered No).
        boxes.clear();
        // The answer is laid down before the question comes up: 0 is No and puts the new curve
        // after the clicked one.
        answers.push_back(0);
        menuOn(v[0], 13);
    });
    Step([&] {
        kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
        short x = 0, y = 0;
        // A point on the line to be added, at x = 1, halfway between the U lines at y = 1 and y =
        // 2, so that no other curve is near.
        curDrawView->ModToWin(Pt3D(1, 1.5, 0), &x, &y);
        SYS_LocalToGlobal(globals->m_curWindow, &x, &y);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u) << boxes.back().text;
        EXPECT_EQ(boxes[0].text, SS_Text(4630));
        // The new curve stands after the two U curves, so with m_s1 still 2 it belongs to V, which
        // now has three.
        EXPECT_EQ(inputs(), (std::vector<EntData*>{u[0], u[2], v[0], added, v[1]}));
        EXPECT_EQ(net->m_s1, 2) << "the V direction grew";
        EXPECT_EQ(undo->UndoCount(), commands + 2);
        // Two undos, one for the added curve and one for the removed one.
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
        script.PostKeyDown('z', 6, kModCmd);
        script.PostKeyUp('z', 6, kModCmd);
    });
    Step([&] {
        EXPECT_EQ(inputs(), cat(u, v)) << "two undo steps give the net back";
        EXPECT_EQ(net->m_s1, 3);
        EXPECT_EQ(LINK_CountLinks(added, LINK_DIR_CHILD, LINK_ALL), 0);
        // Before the first U curve (Yes), in a net that then does not build: taken back at once.
        answers.push_back(1);
        LINKUIO_failHook = [] { return true; };
        EXPECT_EQ(DEO_AddCurve(u[0], added), 0);
        LINKUIO_failHook = nullptr;
        EXPECT_EQ(inputs(), cat(u, v));
        EXPECT_EQ(net->m_s1, 3);
        EXPECT_EQ(undo->UndoCount(), commands);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Each edit is asked for something it must turn down or take back. The undo count from the start
// is compared again and again, because a half-done edit would show there even if the geometry
// looked right.
TEST_F(ObjectsApp, HistoryEditsRefuseWhatTheyCannotDoAndChangeNothing) {
    script.waitForSteps = true;
    std::vector<std::string> alerts;
    DLG_MessageBoxResponderSlot() = [&](const char* message, const char*, short) -> short {
        alerts.push_back(message ? message : "");
        return 1;
    };
    Step([&] {
        Part p = Build();
        ASSERT_NE(p.fillet, nullptr);
        const long commands = undo->UndoCount();
        struct Refusal {
            const char* what;
            SolidClass* feature;
            EntData* target;
            unsigned message;
        };
        SolidClass* container = SOLIDU_GetHistoryContainer(p.block, 1);
        auto* curve = Line(Pt3D(9, 9, 0), Pt3D(10, 9, 0));
        const Refusal refusals[] = {
            {"onto the step it follows", p.fillet, p.hole, 4634},
            {"onto a curve", p.fillet, curve, 4632},
            {"onto the part", p.fillet, container, 4632},
        };
        for (Refusal const& r : refusals) {
            SCOPED_TRACE(r.what);
            alerts.clear();
            EXPECT_EQ(DEO_ReorderOnto(r.feature, r.target), 0);
            ASSERT_EQ(alerts.size(), 1u);
            // Finding the text at position 0 means that the message begins with it; more may
            // follow, so the whole string is not compared.
            EXPECT_EQ(alerts[0].rfind(SS_Text(r.message), 0), 0u) << alerts[0];
        }
        EXPECT_EQ(undo->UndoCount(), commands) << "a refusal records nothing";

        // A regeneration that fails takes the suppression back at once.
        LINKUIO_failHook = [] { return true; };
        SuppressFeature(p.fillet);
        LINKUIO_failHook = nullptr;
        EXPECT_EQ(p.hole->data.Status, 0);

        // An instance without the child it stands for: nothing changes.
        auto* instance = new SolidClass;
        instance->m_flags.SetSubType(248);
        thelist->Insert(instance);
        // The new array member has no links at all, so there is no child to suppress. The call
        // must return before it sets a status or opens a command.
        EXPECT_EQ(SuppressFeature(instance), 0);
        EXPECT_EQ(instance->data.Status, 0);
        EXPECT_EQ(undo->UndoCount(), commands);

        // The typed hole position: expressions, all three or nothing.
        const Pt3D at = p.hole->GetPts(0);
        EXPECT_EQ(DEO_MoveHoleTo(p.hole, "1", "2*", "3"), 0);
        EXPECT_EQ(p.hole->GetPts(0).x, at.x);
        EXPECT_EQ(DEO_MoveHoleTo(p.hole, "1", "abc", "3"), 0);
        EXPECT_EQ(p.hole->GetPts(0).y, at.y);
        // The expressions come to (1, -0.5, 2), where the hole already is. The call succeeds, yet
        // the undo count checked further down must still be the one from the start.
        ASSERT_EQ(DEO_MoveHoleTo(p.hole, "2/2", "-0.25*2", "1+1"), 1);
        EXPECT_EQ(p.hole->GetPts(0).x, 1.0);
        EXPECT_EQ(p.hole->GetPts(0).y, -0.5);
        EXPECT_EQ(p.hole->GetPts(0).z, 2.0);

        // A move that does not regenerate is told and taken back: no command is left.
        alerts.clear();
        LINKUIO_failHook = [] { return true; };
        // The hook makes the regeneration fail after the centre has been moved, so both the centre
        // point and the hole have to be put back and the command dropped.
        EXPECT_EQ(DEO_PlaceHole(p.hole, p.hole->GetPts(0), Pt3D(1, 0.5, 2), -1, 0, 0), 0);
        LINKUIO_failHook = nullptr;
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], SS_Text(1105));
        EXPECT_EQ(p.centre->GetPts(0).y, -0.5);
        EXPECT_EQ(p.hole->GetPts(0).y, -0.5);
        EXPECT_EQ(undo->UndoCount(), commands);

        // At most 1000 centres are written.
        for (int i = 0; i < 1005; ++i) {
            auto* pt = new PointClass(Pt3D(1, -0.5, 2));
            thelist->Insert(pt);
            LINK_AddPCLink(pt, p.hole, LINK_HOLE_CENTER, 0, LINK_CLASS_NORMAL);
        }
        DEO_SetHoleCenters(p.hole);
        EXPECT_EQ(p.hole->NumDefPts, 1000);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ObjectsApp, ANewParentGoesAtTheHeadAfterOrBeforeItsAnchor) {
    script.waitForSteps = true;
    Step([] {
        struct Case {
            const char* what;
            // 0 puts the new parent after the anchor, 1 at the head of the inputs and 2 before the
            // anchor.
            short where;
            int anchor; // index of the anchor among a, b, c; -1 one that is not an input
            std::vector<int> order; // the inputs afterwards (3 the new one); empty: refused
        };
        // The numbers are places in the list of lines, with 3 the new one: after b, the order a,
        // b, c becomes 0, 1, 3, 2. Going before the very first input is refused, as is an anchor
        // that is not an input.
        const Case cases[] = {
            {"at the head", 1, 0, {3, 0, 1, 2}}, {"after b", 0, 1, {0, 1, 3, 2}},
            {"after c", 0, 2, {0, 1, 2, 3}},     {"before b", 2, 1, {0, 3, 1, 2}},
            {"before the first", 2, 0, {}},      {"after a stranger", 0, -1, {}},
        };
        for (Case const& c : cases) {
            SCOPED_TRACE(c.what);
            // A new child for each case, so the links of one case do not show up in the next.
            auto* child = new SolidClass;
            child->m_flags.SetSubType(16);
            thelist->Insert(child);
            std::vector<EntData*> in;
            for (int i = 0; i < 4; ++i)
                in.push_back(Line(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
            for (int i = 0; i < 3; ++i)
                LINK_AddPCLink(in[size_t(i)], child, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
            EntData* anchor =
                c.anchor < 0 ? Line(Pt3D(8, 0, 0), Pt3D(8, 1, 0)) : in[size_t(c.anchor)];
            const short ok = InsertNewParentLink(child, LINK_PROFILE, anchor, in[3], c.where);
            std::vector<int> order;
            // Turns the child's links back into numbers so that the order can be compared with the
            // table. A target that is none of the four lines would be left out.
            for (SmartStruct* r = child->m_links; r; r = r->next)
                for (int i = 0; i < 4; ++i)
                    if (r->target == in[size_t(i)]) order.push_back(i);
            if (c.order.empty()) {
                EXPECT_EQ(ok, 0);
                // A refusal must leave the three old inputs in their order, and the new line
                // without a link.
                EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
                EXPECT_EQ(LINK_CountLinks(in[3], LINK_DIR_CHILD, LINK_ALL), 0);
            } else {
                EXPECT_EQ(ok, 1);
                EXPECT_EQ(order, c.order);
                EXPECT_EQ(LINK_CountLinks(in[3], LINK_DIR_CHILD, LINK_ALL), 1);
            }
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ObjectsApp, PickedInputsReplaceAProfileAndAHolesCentres) {
    script.waitForSteps = true;
    Step([] {
        // Two loose lines are no profile: the replacement's regeneration fails and its one
        // undo command is taken back at once.
        auto* surface = new ASurfClass;
        surface->m_flags.SetSubType(36);
        thelist->Insert(surface);
        std::vector<EntData*> old, picked;
        for (int i = 0; i < 2; ++i)
            old.push_back(Line(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
        for (int i = 0; i < 3; ++i)
            picked.push_back(Line(Pt3D(i, 5, 0), Pt3D(i, 6, 0)));
        for (EntData* o : old)
            LINK_AddPCLink(o, surface, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
        const long commands = undo->UndoCount();
        DEO_ReplaceProfile(surface, picked);
        std::vector<EntData*> now;
        for (SmartStruct* r = surface->m_links; r; r = r->next)
            if (r->kind == LINK_PROFILE && r->direction == LINK_DIR_PARENT)
                now.push_back(r->target);
        // Compares the order as well as the members, since taking a change back must put each
        // curve in its old place.
        EXPECT_EQ(now, old);
        for (EntData* n : picked)
            EXPECT_EQ(LINK_CountLinks(n, LINK_DIR_CHILD, LINK_ALL), 0);
        EXPECT_EQ(undo->UndoCount(), commands);

        // A hole's centre replaced by another point, then one more added: the hole's points
        // follow its centres in link order.
        Part p = Build();
        ASSERT_NE(p.fillet, nullptr);
        auto* moved = new PointClass(Pt3D(1, 0.5, 2));
        auto* added = new PointClass(Pt3D(1, -1, 1));
        thelist->Insert(moved);
        thelist->Insert(added);
        DEO_ReplaceHoleCenter(p.centre, moved);
        // The old centre is cut loose but stays in the drawing, which is why it can be tried again
        // below as a point that is no centre.
        EXPECT_EQ(LINK_CountLinks(p.centre, LINK_DIR_CHILD, LINK_ALL), 0);
        ASSERT_EQ(p.hole->NumDefPts, 1);
        EXPECT_EQ(p.hole->GetPts(0).y, 0.5);
        // The fillet in the list is a solid and must be passed over, so one centre is added and
        // the hole has two.
        DEO_AddHoleCenters(p.hole, {added, p.fillet});
        ASSERT_EQ(p.hole->NumDefPts, 2) << "only points become centres";
        EXPECT_EQ(p.hole->GetPts(1).z, 1.0);
        // Remove Center Point takes one back.
        EXPECT_EQ(Remove_Hole_Boss_Element(added), 1);
        EXPECT_EQ(p.hole->NumDefPts, 1);
        EXPECT_EQ(Remove_Hole_Boss_Element(p.centre), 0) << "a point that is no centre";

        // An added curve that does not regenerate is taken back too; one already an input,
        // or a surface without inputs, is refused without a command.
        const long before = undo->UndoCount();
        DEO_AddProfileCurve(surface, picked[0]);
        EXPECT_EQ(LINK_CountLinks(picked[0], LINK_DIR_CHILD, LINK_ALL), 0);
        EXPECT_EQ(DEO_AddProfileCurve(surface, old[0]), 0);
        auto* bare = new ASurfClass;
        thelist->Insert(bare);
        EXPECT_EQ(DEO_AddProfileCurve(bare, picked[0]), 0);
        // Adding a curve asks whether it goes before or after the anchor; the question is answered
        // Yes here so that the call can go on to the regeneration that fails.
        DLG_MessageBoxResponderSlot() = [](const char*, const char*, short) -> short { return 1; };
        DEO_AddCurve(old[0], picked[1]);
        DLG_MessageBoxResponderSlot() = nullptr;
        EXPECT_EQ(LINK_CountLinks(picked[1], LINK_DIR_CHILD, LINK_ALL), 0);
        EXPECT_EQ(DEO_AddCurve(picked[2], old[1]), 0) << "a curve that feeds nothing";
        EXPECT_EQ(undo->UndoCount(), before);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Three steps for each pick: start it from the menu, read its prompt and press Escape, then see
// that the prompt is gone and that links, centres and undo count are as before.
TEST_F(ObjectsApp, EachPickFromARowsMenuSaysWhatItWantsAndEscapeChangesNothing) {
    script.waitForSteps = true;
    ASurfClass* profile = nullptr;
    std::vector<EntData*> sides;
    Part part;
    long commands = 0;
    struct Case {
        const char* name;
        int command;
        int row; // 0 the profile, 1 its first side, 2 the hole
        unsigned prompt;
    };
    // The steps refer to these entries when they run, long after the loop that queues them, so the
    // table has to outlive it.
    static const Case kCases[] = {
        {"replace profile", 23, 0, 5773},   {"add profile curve", 22, 0, 4629},
        {"replace curve", 12, 1, 4003},     {"add curve", 13, 1, 4629},
        {"add centre points", 24, 2, 5830},
    };
    auto links = [&] {
        std::vector<EntData*> out;
        for (SmartStruct* r = profile->m_links; r; r = r->next)
            out.push_back(r->target);
        return out;
    };
    Step([&] {
        script.waitForSteps = true;
        profile = new ASurfClass;
        profile->m_flags.SetSubType(36);
        thelist->Insert(profile);
        const Pt3D corners[3] = {Pt3D(0, 0, 2), Pt3D(3, 0, 2), Pt3D(0, 2, 2)};
        for (int i = 0; i < 3; ++i) {
            sides.push_back(Line(corners[i], corners[(i + 1) % 3]));
            LINK_AddPCLink(sides.back(), profile, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
        }
        part = Build();
        ASSERT_NE(part.fillet, nullptr);
        commands = undo->UndoCount();
    });
    for (Case const& c : kCases) {
        Step([&] {
            SCOPED_TRACE(c.name);
            EntData* row = c.row == 0   ? static_cast<EntData*>(profile)
                           : c.row == 1 ? sides[0]
                                        : static_cast<EntData*>(part.hole);
            // For the hole the fillet is selected, the finished solid of the part, whose rows
            // include the earlier steps.
            ShowSelected(c.row == 2 ? static_cast<EntData*>(part.fillet) : profile);
            _pTheDesExplDlg->Move(kvoPoint(740, 300), 1);
            ASSERT_NE(RowOf(row), nullptr) << Dump(Shape());
            const int command = c.command;
            kvoDEObjectsCtlPgC::MenuChooser() = [command](kvoPopupMenu&) { return command; };
            ClickRow(RowOf(row), true);
        });
        Step([&] {
            SCOPED_TRACE(c.name);
            kvoDEObjectsCtlPgC::MenuChooser() = nullptr;
            ASSERT_NE(Prompt, nullptr);
            const std::string wanted = SS_Text(c.prompt);
            // An empty text would be found at the start of any prompt, and the check below would
            // pass without saying anything.
            ASSERT_FALSE(wanted.empty());
            EXPECT_EQ(std::string(Prompt->message).rfind(wanted, 0), 0u)
                << "the pick waits with: " << Prompt->message;
            // Escape, as the character 27 with its key code.
            script.PostKeyDown(27, 0x35);
            script.PostKeyUp(27, 0x35);
        });
        Step([&] {
            SCOPED_TRACE(c.name);
            EXPECT_NE(std::string(Prompt->message).rfind(SS_Text(c.prompt), 0), 0u)
                << "the pick's prompt goes with it";
            // The same three sides in the same order, with nothing added at either end.
            EXPECT_EQ(links(), (std::vector<EntData*>{sides[0], sides[1], sides[2]}));
            ASSERT_EQ(part.hole->NumDefPts, 1);
            EXPECT_EQ(undo->UndoCount(), commands) << "a cancelled pick opens no command";
        });
    }
    Step([] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
