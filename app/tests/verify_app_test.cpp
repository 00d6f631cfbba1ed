// The Verify menu in the running application: Properties picked with the mouse opens the Mass
// Properties dialog on the selected solids (a material chosen, one added to the user's file,
// OK's points and axis lines in one undo command, the report written) and reports the
// selected curves' planar profile.
#include "app/tests/running_app.h"

#include "display/windows/window.h"
#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "interaction/dialogs/logs/msglogdlg.h"
#include "interaction/dialogs/massprop2ddlg.h"
#include "interaction/dialogs/massprop3ddlg.h"
#include "interaction/dialogs/verifydlgs.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrledit.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlistedit.h"
#include "model/solids/primitives.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// Drives the Verify menu through queued steps. Each test queues lambdas with Step and key presses
// with CommandKey, and Run then works through them in that order. Clicks, keys and menu picks are
// only posted to the script, so a step that posts input ends there and a later step checks what
// came of it. Locals of the test captured by reference carry entities and counts from step to
// step, while the helpers find open dialogs, operate their controls and count the drawing's
// entities.
class VerifyApp : public RunningApp {
protected:
    // Returns the first active dialog of type T that is managed, or null. The tests use both
    // answers: non-null shows that a command opened its dialog, null that OK or Cancel closed it.
    template <class T> static T* Open() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<T*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    // A click on a control of an open dialog, through the event seam.
    void Click(kvoDialog* d, unsigned id) {
        // A failed assertion here returns from Click only. The calling step goes on, with the
        // failure recorded and no mouse event posted.
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        // The click lands in the middle of the control's bounds: left 10 and right 50 give x 30.
        const short x = static_cast<short>((r.left + r.right) / 2);
        const short y = static_cast<short>((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Unlike Click, this does not go through the script: it sets the list's current item and hands
    // the dialog the drop-down event directly. The id must belong to a list control, since the
    // cast is not checked.
    static void Pick(kvoDialog* d, unsigned id, const char* text) {
        auto* list = static_cast<kvoBaseListControl*>(d->FindCtl(id));
        ASSERT_TRUE(list->SetCurItem(text)) << text;
        kvoEventDropDown e(0xE00, list);
        kvoDialog::SysDispatchEvent(d, id, e);
    }
    // Where a solid keeps its density: its history container, else itself.
    static SolidClass* Holder(SolidClass* s) {
        SolidClass* c = SOLIDU_GetHistoryContainer(s, 0);
        return c ? c : s;
    }
    // Entities flagged as deleted can still be in the list, so they are skipped. The count is of
    // what the drawing has now.
    long Count(EntType type) const {
        long n = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (el->Data()->m_flags.type == type && !el->Data()->m_flags.deleted) ++n;
        return n;
    }
};

TEST_F(VerifyApp, PropertiesOpenTheMassPropertiesDialogAndReportTheCurvesProfile) {
    // Dialogs stay open from one step to the next here, so a dialog with no input pending has to
    // wait for the following step.
    script.waitForSteps = true;
    std::vector<double> planarAreas;
    // Notes one entry for each dialog that reaches the responder: the area field of a planar
    // dialog, or -1 for another kind. The number of entries therefore also tells how many dialogs
    // came through.
    DLG_MeasureResponderSlot() = [&](kvoDialog& d) {
        double area = -1;
        if (dynamic_cast<kvoMassProp2DDlgC*>(&d)) d.GetControlText(104, &area);
        planarAreas.push_back(area);
        return short(0);
    };
    const std::string report = root + "docs/mass.log";
    // Answers the request for a report file name with a path under the test's root, so no file
    // dialog has to be operated.
    SYS_FileDialogResponder().saveFile = [&](short type, FileNameSpec* file) {
        EXPECT_EQ(type, 30);
        file->SetFullName(report.c_str());
        return short(1);
    };
    // Declared outside the steps because later steps compare against them. They are filled only
    // once Run reaches the first step.
    BlockClass *big = nullptr, *small = nullptr;
    long undoBefore = 0;
    Step([&] {
        const Pt3D c[4] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
        for (int i = 0; i < 4; ++i) {
            // The modulo closes the outline: for i = 3 the line runs from (0, 3) back to (0, 0).
            // The four lines enclose 2 x 3 = 6, the area expected from the planar dialog.
            auto* line = new LineClass(c[i], c[(i + 1) % 4]);
            thelist->Insert(line);
            line->Regen();
            gSelect->SelectOne(line, 0, 1, 0);
        }
        big = new BlockClass(Pt3D(10, 0, 0), 2, 3, 4);
        small = new BlockClass(Pt3D(20, 0, 0), 1, 1, 1);
        for (BlockClass* b : {big, small}) {
            thelist->Insert(b);
            b->Regen();
            gSelect->SelectOne(b, 0, 1, 0);
        }
        // Taken after the entities are inserted, so the later comparison measures only what the
        // dialog's OK adds.
        undoBefore = undo->UndoCount();
        ENTLIST_SetMenus(1); // as a selection by the mouse does
        PickFromMenu(script, 137, 9);
    });
    Step([&] {
        auto* d = Open<kvoMassProp3DDlgC>();
        ASSERT_NE(d, nullptr) << "Verify > Properties opens the Mass Properties dialog";
        // One group entry plus the two solids. The four selected lines are not listed here, as
        // they go to the planar dialog.
        ASSERT_EQ(d->ObjectCount(), 3);
        EXPECT_TRUE(d->Object(0)->IsGroup()) << "the group entry first";
        EXPECT_EQ(d->Object(1)->Solid(), big);
        // Steel is chosen for its category: the Add Material dialog opened next starts with the
        // current material's "Metals".
        Pick(d, kvoMassProp3DDlgC::kMaterials, "[Metals] Steel");
        Click(d, kvoMassProp3DDlgC::kAddMaterial);
    });
    Step([&] {
        auto* add = Open<kvoAddMaterialDlgC>();
        ASSERT_NE(add, nullptr) << "the add button opens the Add Material dialog";
        EXPECT_STREQ(add->category, "Metals") << "the current material's category";
        add->SetControlText(kvoAddMaterialDlgC::kNameEdit, "Bronze");
        add->SetControlText(kvoAddMaterialDlgC::kDensityEdit, "0.32");
        Click(add, kvoIdOK);
    });
    Step([&] {
        auto* d = Open<kvoMassProp3DDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->CurrentMaterial(), nullptr);
        EXPECT_STREQ(d->CurrentMaterial()->Name(0), "Bronze");
        // Reads the user's file while the Mass Properties dialog is still open, which shows that
        // adding a material writes it at once and does not wait for this dialog's OK.
        IniFile user(root + "user/Environ/Materials.ini", false);
        EXPECT_EQ(user.GetUINT16("Metals", "Bronze", 0), 7) << "one above Titanium's 6";
        // All three outputs are switched on before OK, and the next step looks for each: points,
        // axis lines and the report.
        for (unsigned id :
             {kvoMassProp3DDlgC::kCentroids, kvoMassProp3DDlgC::kAxes, kvoMassProp3DDlgC::kReport})
            static_cast<kvoCheckBtnControl*>(d->FindCtl(id))->SetChecked(1);
        Click(d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Open<kvoMassProp3DDlgC>(), nullptr) << "OK closed the dialog";
        EXPECT_EQ(Count(ENT_POINT), 3) << "the group's centroid and one per solid";
        // The group entry gets a centroid but no axes, so the sum is 4 + 2 x 3 = 10 lines, against
        // 1 + 2 = 3 points.
        EXPECT_EQ(Count(ENT_LINE), 4 + 6) << "the profile's four and three axes per solid";
        EXPECT_EQ(undo->UndoCount(), undoBefore + 1) << "one undo command";
        EXPECT_NEAR(Holder(big)->GetDensity(), 0.32, 1e-6);
        char name[64], category[32];
        MassPropGetName(small, name, category);
        EXPECT_STREQ(name, "Bronze");
        std::ifstream in(report);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Must come before the indexed checks below, which read the second and fifth lines.
        ASSERT_GT(lines.size(), 20u);
        EXPECT_EQ(lines[1], SS_Text(3468) + " " + SS_Text(4133));
        EXPECT_NE(lines[4].find("[Metals] Bronze"), std::string::npos) << lines[4];
        ASSERT_EQ(planarAreas.size(), 1u) << "the curves' profile in the planar dialog";
        EXPECT_NEAR(planarAreas[0], 6, 1e-6) << "the 2 x 3 profile's area";
    });
    // Queued between two steps, so the undo comes after the checks above and before those below.
    CommandKey('z');
    Step([&] {
        // One undo takes away the three points and six axis lines together. The four profile lines
        // stay, since they were inserted before the dialog's command.
        EXPECT_EQ(Count(ENT_POINT), 0);
        EXPECT_EQ(Count(ENT_LINE), 4);
        EXPECT_EQ(Holder(big)->GetDensity(), 0) << "Ctrl+Z restores the densities";
        EXPECT_EQ(Holder(big)->GetMaterialId(), kNoMaterialId);
        // Clears the changed mark so the application can end without unsaved work.
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    // The responder holds references to this test's locals, so it must not stay installed after
    // the test returns.
    DLG_MeasureResponderSlot() = nullptr;
}

// Yes to the question whether a material the user added before is replaced gives it the new
// density; Yes to removing it takes it out of the user's file and the material list.
TEST_F(VerifyApp, YesReplacesAndRemovesAUsersMaterial) {
    script.waitForSteps = true;
    DLG_MeasureResponderSlot() = [](kvoDialog&) { return short(0); };
    const std::string file = root + "user/Environ/Materials.ini";
    // Only queues two steps, one to open the Add Material dialog and one to fill it in. Nothing is
    // added until Run gets to them.
    auto addBronze = [&](const char* density) {
        Step([&] {
            auto* d = Open<kvoMassProp3DDlgC>();
            ASSERT_NE(d, nullptr);
            // Goes back to Steel each time, so the second round also starts from a material in
            // "Metals" and meets the Bronze already there.
            Pick(d, kvoMassProp3DDlgC::kMaterials, "[Metals] Steel");
            Click(d, kvoMassProp3DDlgC::kAddMaterial);
        });
        // The density is captured by value because addBronze has returned, and its parameter is
        // gone, by the time this step runs.
        Step([this, density] {
            auto* add = Open<kvoAddMaterialDlgC>();
            ASSERT_NE(add, nullptr);
            add->SetControlText(kvoAddMaterialDlgC::kNameEdit, "Bronze");
            add->SetControlText(kvoAddMaterialDlgC::kDensityEdit, density);
            Click(add, kvoIdOK);
        });
    };
    Step([&] {
        auto* b = new BlockClass(Pt3D(0, 0, 0), 1, 1, 1);
        thelist->Insert(b);
        b->Regen();
        gSelect->SelectOne(b, 0, 1, 0);
        ENTLIST_SetMenus(1);
        PickFromMenu(script, 137, 9);
    });
    addBronze("0.32");
    addBronze("0.5");
    Step([&] {
        // Exactly one box after two additions also shows that the first Bronze was added without a
        // question.
        ASSERT_EQ(boxes.size(), 1u) << "the second Bronze asks before it replaces";
        EXPECT_EQ(boxes[0].title, SS_Text(5780));
        auto* d = Open<kvoMassProp3DDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->CurrentMaterial(), nullptr);
        EXPECT_STREQ(d->CurrentMaterial()->Name(0), "Bronze");
        EXPECT_NEAR(d->CurrentMaterial()->Density(), 0.5, 1e-9);
        IniFile user(file, false);
        // The file keeps a material in two places: its number under "Metals" and its density in a
        // section of its own, "Metals.Bronze".
        EXPECT_NEAR(user.GetDFLOAT("Metals.Bronze", "Density", 0), 0.5, 1e-9);
        Click(d, kvoMassProp3DDlgC::kRemoveMaterial);
    });
    Step([&] {
        // The boxes add up over the whole test, so the question about removal is the second one,
        // at index 1.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].title, SS_Text(5778));
        auto* d = Open<kvoMassProp3DDlgC>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->CurrentMaterial(), nullptr);
        EXPECT_EQ(d->MaterialDB().FindMaterial("Bronze"), nullptr);
        auto* list = static_cast<kvoBaseListControl*>(d->FindCtl(kvoMassProp3DDlgC::kMaterials));
        EXPECT_FALSE(list->SetCurItem("[Metals] Bronze")) << "the list no longer offers it";
        IniFile user(file, false);
        // The default 0 comes back once the entry is gone. This is read before Cancel, so the
        // removal does not depend on how the dialog is closed.
        EXPECT_EQ(user.GetUINT16("Metals", "Bronze", 0), 0);
        Click(d, kvoIdCancel);
    });
    Step([&] { EXPECT_EQ(Open<kvoMassProp3DDlgC>(), nullptr); });
    EXPECT_EQ(Run(), 0);
    DLG_MeasureResponderSlot() = nullptr;
}

TEST_F(VerifyApp, TheMeasureItemsOpenTheirResultDialogs) {
    script.waitForSteps = true;
    PointClass *a = nullptr, *b = nullptr;
    // Starts from -999, so a field that yields no number fails the comparison instead of passing
    // by chance.
    auto value = [](kvoDialog* d, unsigned id) {
        double v = -999;
        d->GetControlText(id, &v);
        return v;
    };
    // Verify > Distance between the two selected points.
    Step([&] {
        // The points differ by 3 in X and 4 in Y, which makes the distance 5.
        a = new PointClass(Pt3D(1, 1, 0));
        b = new PointClass(Pt3D(4, 5, 0));
        for (PointClass* p : {a, b}) {
            thelist->Insert(p);
            p->Regen();
            gSelect->SelectOne(p, 0, 1, 0);
        }
        ENTLIST_SetMenus(1);
        PickFromMenu(script, 137, 4);
    });
    Step([&] {
        auto* d = Open<kvoDistanceDeltasDlgC>();
        ASSERT_NE(d, nullptr) << "Verify > Distance opens the distance dialog";
        EXPECT_NEAR(value(d, kvoDistanceDeltasDlgC::kDistance), 5, 1e-9);
        EXPECT_NEAR(value(d, kvoDistanceDeltasDlgC::kDX), 3, 1e-9);
        EXPECT_NEAR(value(d, kvoDistanceDeltasDlgC::kDY), 4, 1e-9);
        Click(d, kvoIdOK);
    });
    // Verify > Coordinates of the first point: Y typed, OK moves it in one undo step.
    Step([&] {
        EXPECT_EQ(Open<kvoDistanceDeltasDlgC>(), nullptr) << "OK closed it";
        // Both points are still selected from the distance check, and the coordinates are wanted
        // for the first one alone.
        gSelect->DeSelect(1);
        gSelect->SelectOne(a, 0, 1, 0);
        ENTLIST_SetMenus(1);
        PickFromMenu(script, 137, 1);
    });
    Step([&] {
        auto* d = Open<kvoVerifyXYZDlgC>();
        ASSERT_NE(d, nullptr) << "Verify > Coordinates opens the coordinates dialog";
        EXPECT_NEAR(value(d, kvoVerifyXYZDlgC::kX), 1, 1e-9);
        kvoControl* y = d->FindCtl(kvoVerifyXYZDlgC::kY);
        // Y is emptied first so that the typed 7 is the whole value and does not join the 1
        // already there.
        y->SetText("");
        y->ClrAPISetText();
        // The click comes before the key so that the 7 goes to the Y field.
        Click(d, kvoVerifyXYZDlgC::kY);
        script.PostKeyDown('7', 0);
        script.PostKeyUp('7', 0);
    });
    // OK has a step of its own so that the typed key is handled before the dialog closes. If the
    // dialog is not open, Click reports the null.
    Step([&] { Click(Open<kvoVerifyXYZDlgC>(), kvoIdOK); });
    Step([&] {
        EXPECT_EQ(Open<kvoVerifyXYZDlgC>(), nullptr);
        // Compared exactly, because OK must leave an unedited coordinate as it was and not write
        // back a converted one.
        EXPECT_EQ(a->m_pts[0].x, 1) << "X untouched";
        EXPECT_NEAR(a->m_pts[0].y, 7, 1e-12);
    });
    CommandKey('z');
    // Verify > Area of a full circle.
    Step([&] {
        EXPECT_NEAR(a->m_pts[0].y, 1, 1e-12) << "Ctrl+Z puts the point back";
        gSelect->DeSelect(1);
        auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
        thelist->Insert(circle);
        circle->Regen();
        gSelect->SelectOne(circle, 0, 1, 0);
        ENTLIST_SetMenus(1);
        PickFromMenu(script, 137, 7);
    });
    Step([&] {
        auto* d = Open<kvoVerifyAreaDlgC>();
        ASSERT_NE(d, nullptr) << "Verify > Area opens the area dialog";
        char unit[32] = {};
        d->GetControlText(kvoVerifyAreaDlgC::kUnit1, unit, sizeof unit);
        EXPECT_STREQ(unit, "in2");
        // A circle of radius 1 has area pi.
        EXPECT_NEAR(value(d, kvoVerifyAreaDlgC::kValue1), M_PI, 1e-3);
        Click(d, kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(Open<kvoVerifyAreaDlgC>(), nullptr);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(VerifyApp, TheMessageLogWindowShowsWarningsAndClears) {
    script.waitForSteps = true;
    Step([&] {
        ASSERT_NE(pDlg, nullptr) << "the shell attached the message log";
        // This line must not turn up later: the count of 1 below holds only if a warning sent
        // while the window is hidden is not kept.
        MSGLOG_AddWarningMsg("dropped while hidden", nullptr, -1);
        MSGLOG_ForceShow();
        ASSERT_TRUE(pDlg->IsManaged());
        MSGLOG_AddInfoMsg("below the threshold", nullptr, -1);
        // The tab is there to show that it reaches the window as a space.
        MSGLOG_AddWarningMsg("a warning\tshown", nullptr, -1);
        ASSERT_EQ(pDlg->LineCount(), 1u);
        EXPECT_NE(pDlg->Line(0).find("a warning shown"), std::string::npos) << pDlg->Line(0);
        Click(pDlg, kvoMsgLogDlgC::kClear);
    });
    Step([&] {
        EXPECT_EQ(pDlg->LineCount(), 0u) << "Clear empties the window";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
    // Can only be checked after Run, since the log stays attached for as long as the steps are
    // running.
    EXPECT_EQ(pDlg, nullptr) << "detached as the application ends";
}

// The drawing the inquiry journey opens: blocks 2 x 3 x 4 and 1 x 1 x 1 and a circle of radius 1,
// in view of the drawing window, kept in the source tree in the binary form (QM_UPDATE_GOLDEN
// writes it anew); the kept file must open with them.
TEST_F(VerifyApp, TheJourneysFixtureDrawingOpensWithItsBlocksAndCircle) {
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/inquiry.vq3";
        // The file is written only when the variable is set. Otherwise the step goes straight to
        // opening the kept one.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            const Pt3D at = Model(260, 200);
            // Rounding puts the base on whole coordinates near the chosen window position: a model
            // point of (4.3, 2.6) gives (4, 0, 0).
            const Pt3D base(std::round(at.x), std::round(at.y) - 3, 0);
            // The three stand at X offsets 0, 3 and 6 from the base, which keeps them apart for
            // picking.
            EntData* made[3] = {new BlockClass(base, 2, 3, 4),
                                new BlockClass(base + Pt3D(3, 0, 0), 1, 1, 1),
                                new CircleClass(base + Pt3D(6, 1.5, 0), 1)};
            for (EntData* e : made) {
                thelist->Insert(e);
                e->Regen();
            }
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        // Runs for a newly written file as well, so both cases pass the same checks. The exact
        // counts also need the reopened drawing to replace the entities just made, not add to
        // them.
        Reopen(kept, 2);
        EXPECT_EQ(Count(ENT_SOLID), 2);
        EXPECT_EQ(Count(ENT_CIRCLE), 1);
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
