// The mass properties of solids singly and as a group (closed forms of blocks, the group taken
// about its own centre of gravity), and the Mass Properties dialog: the group shown first, a
// material chosen, the user's material added, OK's points and axis lines in one undo command,
// and the report read back.

#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "interaction/dialogs/massprop3ddlg.h"
#include "interaction/dialogs/tests/inquiry_fixture.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/initable.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_measure.h"
#include "model/preferences/prefs.h"
#include "model/solids/primitives.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"
#include "model/views/testing/pixelview.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test a known materials file and recorded message boxes. Solids made by Block go
// through the entity list and the selection, and the dialog tests pass them on in a kvoList.
class MassProps : public InquiryTest {
protected:
    void SetUp() override {
        InquiryTest::SetUp();
        // The stream below creates no directories, so the folder has to be there first.
        std::filesystem::create_directories(
            std::filesystem::path(FILE_BuildAppFile(2, "Materials.ini")).parent_path());
        // Steel has index 1 in category 0 and Aluminum index 2. An id holds the category in its
        // high byte and the index in its low byte, so Steel is 0x0001.
        std::ofstream(FILE_BuildAppFile(2, "Materials.ini"), std::ios::binary)
            << "[_Categories]\nMetals=0\n[Metals]\nSteel=1\nAluminum=2\n[Metals.Steel]\n"
               "Density=0.2836\n[Metals.Aluminum]\nDensity=0.0975\n";
        // Removes the user's copy, so that materials added by an earlier test do not shift the
        // numbers expected here.
        std::filesystem::remove(FILE_BuildIniFile(2, 5));
        // Each message box is answered with 1 and its text kept. A null text is stored as an empty
        // string, because a string cannot be built from null.
        DLG_MessageBoxResponderSlot() = [this](const char* m, const char*, short) {
            boxes.push_back(m ? m : "");
            return short(1);
        };
    }
    void TearDown() override {
        // The save responders capture a test's locals by reference and must not outlive it.
        SYS_FileDialogResponder() = SysFileDialogResponder{};
        InquiryTest::TearDown();
    }
    // The solid is listed and regenerated before it gets its density, then added to the selection.
    // A density of 0 is used by tests that do not need a weight.
    BlockClass* Block(Pt3D base, double l, double w, double h, double density) {
        auto* b = new BlockClass(base, l, w, h);
        thelist->Insert(b);
        b->Regen();
        b->SetDensity(density);
        gSelect->SelectOne(b, 0, 1, 0);
        return b;
    }
    // Where a solid keeps its density: its history container, else itself.
    static SolidClass* Holder(SolidClass* s) {
        SolidClass* c = SOLIDU_GetHistoryContainer(s, 0);
        return c ? c : s;
    }
    static void Click(kvoDialog& d, unsigned id) { Send(d, id, kvoEventPushBtn(0x500)); }
    // Choosing the entry changes only the control, and the event sent afterwards makes the dialog
    // act on it. A failed ASSERT here leaves just this helper, and the test goes on.
    static void Pick(kvoMassProp3DDlgC& d, unsigned id, const char* text) {
        auto* list = static_cast<kvoBaseListControl*>(d.FindCtl(id));
        ASSERT_TRUE(list->SetCurItem(text)) << text;
        Send(d, id, kvoEventDropDown(0xE00, list));
    }
    // Sends no event, so the dialog has to read the box itself when OK is pressed.
    static void Check(kvoMassProp3DDlgC& d, unsigned id) {
        static_cast<kvoCheckBtnControl*>(d.FindCtl(id))->SetChecked(1);
    }
    // Starts from an unlikely value, so that a number the call did not write cannot pass for a
    // plausible 0.
    static double Field(kvoDialog& d, unsigned id) {
        double v = -12345;
        d.GetControlText(id, &v);
        return v;
    }

    std::vector<std::string> boxes;
};

// Closed forms of a block of sides a, b, c about its centre: Ixx = m (b^2 + c^2) / 12.
struct BlockForm {
    Pt3D centre;
    double a, b, c, density;
    double Mass() const { return a * b * c * density; }
    // The remainders pick the two sides across the axis: axis 0 takes b and c, axis 2 takes a and
    // b. For 2 by 3 by 4 at 0.2836 the mass is 6.8064, and I(0) is 6.8064 * (9 + 16) / 12 = 14.18.
    double I(int axis) const {
        const double s[3] = {a, b, c};
        return Mass() *
               (s[(axis + 1) % 3] * s[(axis + 1) % 3] + s[(axis + 2) % 3] * s[(axis + 2) % 3]) / 12;
    }
};

// The tolerance is one millionth of the expected value, but not below 1e-6, so that an expected 0
// can still be met.
void ExpectRel(double got, double want, const char* what) {
    EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want))) << what;
}

TEST_F(MassProps, SingleBlocksAndTheirGroupMatchTheClosedForms) {
    BlockClass* big = Block(Pt3D(0, 0, 0), 2, 3, 4, 0.2836);
    BlockClass* small = Block(Pt3D(5, 1, 0), 1, 1, 1, 0.0975);
    CMassPropObj one(big), two(small), group(nullptr);
    group.MergeMPObj(&one);
    group.MergeMPObj(&two);
    // A repeated merge must not count the block twice. The group's weight below would otherwise be
    // too large by 6.8064.
    group.MergeMPObj(&one); // listed once
    ASSERT_TRUE(group.IsGroup());
    // Entries 1 to 3 of this array are the centre of gravity. The forms take their centres from
    // the objects, so the loop checks the moments about those centres and not the centres
    // themselves.
    const double* p = one.MassProps();
    const BlockForm forms[2] = {{Pt3D(p[1], p[2], p[3]), 2, 3, 4, 0.2836},
                                {two.CofG(0), 1, 1, 1, 0.0975}};
    const CMassPropObj* objs[2] = {&one, &two};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const BlockForm& f = forms[k];
        ExpectRel(objs[k]->Volume(0), f.a * f.b * f.c, "volume");
        ExpectRel(objs[k]->Weight(0), f.Mass(), "weight");
        ExpectRel(objs[k]->IxIyIzX(0), f.I(0), "Ixx");
        ExpectRel(objs[k]->IxIyIzY(0), f.I(1), "Iyy");
        ExpectRel(objs[k]->IxIyIzZ(0), f.I(2), "Izz");
        // Adding 1 to both sides lets the product of inertia, which is zero for a block square to
        // the axes, be compared within 1e-6.
        ExpectRel(objs[k]->IyzIzxIxyX(0) + 1, 1, "Iyz");
        double pr[3] = {objs[k]->PrIX(0), objs[k]->PrIY(0), objs[k]->PrIZ(0)};
        double cf[3] = {f.I(0), f.I(1), f.I(2)};
        // Which principal moment belongs to which axis is not fixed, so both sets are sorted and
        // compared by size.
        std::sort(pr, pr + 3);
        std::sort(cf, cf + 3);
        for (int i = 0; i < 3; ++i)
            ExpectRel(pr[i], cf[i], "principal");
    }
    // The group about its own centre of gravity: each member's moments plus m d^2 terms.
    const double m0 = forms[0].Mass(), m1 = forms[1].Mass(), m = m0 + m1;
    const Pt3D c0 = forms[0].centre, c1 = forms[1].centre;
    // The centre is the mean of the members' centres weighted by mass, so the heavier block pulls
    // it towards itself.
    const Pt3D g((c0.x * m0 + c1.x * m1) / m, (c0.y * m0 + c1.y * m1) / m,
                 (c0.z * m0 + c1.z * m1) / m);
    ExpectRel(group.Weight(0), m, "group weight");
    ExpectRel(group.CofGX(0), g.x, "group x");
    ExpectRel(group.CofGY(0), g.y, "group y");
    const Pt3D d0(c0.x - g.x, c0.y - g.y, c0.z - g.z), d1(c1.x - g.x, c1.y - g.y, c1.z - g.z);
    // The parallel axis rule: the distance from the X axis is made of the y and z offsets, from
    // the Z axis of x and y. Leaving out the offset terms would give only the sum of the members'
    // own moments.
    ExpectRel(group.IxIyIzX(0),
              forms[0].I(0) + m0 * (d0.y * d0.y + d0.z * d0.z) + forms[1].I(0) +
                  m1 * (d1.y * d1.y + d1.z * d1.z),
              "group Ixx");
    ExpectRel(group.IxIyIzZ(0),
              forms[0].I(2) + m0 * (d0.x * d0.x + d0.y * d0.y) + forms[1].I(2) +
                  m1 * (d1.x * d1.x + d1.y * d1.y),
              "group Izz");
    // The blocks' own products are zero, so only the offsets contribute. The minus sign belongs to
    // the convention of the inertia matrix, where the off-diagonal terms are negated.
    ExpectRel(group.IyzIzxIxyZ(0), -(m0 * d0.x * d0.y + m1 * d1.x * d1.y), "group Ixy");
    // A group gives no principal moments or axes and reports zeros for them. The dialog test below
    // relies on this in its count of lines.
    EXPECT_EQ(group.PrIX(0), 0);
    EXPECT_EQ(group.XAxis().x, 0);
    // Members of different densities have no common value, so the result is 0 and the flag tells
    // it apart from a real density of 0.
    short mixed = 0;
    EXPECT_EQ(group.Density(0, &mixed), 0);
    EXPECT_EQ(mixed, 1);
    group.SetDensity(0.5);
    EXPECT_NEAR(group.Density(0, &mixed), 0.5, 1e-12);
    EXPECT_EQ(mixed, 0);
    // Setting the group's density is passed down to its members, and each one notes that its
    // material changed.
    EXPECT_EQ(one.QryMaterialChanged(), 1);
    group.SetDensity(0);
    EXPECT_EQ(group.Weight(0), 0);
    EXPECT_EQ(group.CofGX(0), 0) << "no weight: the centre is the origin";
}

TEST_F(MassProps, TheDialogAppliesAMaterialMakesNineEntitiesInOneUndoAndWritesTheReport) {
    // Both blocks start at 0.1, a density that no material in the file has, so the value found
    // after the undo can only be the restored one.
    BlockClass* big = Block(Pt3D(0, 0, 0), 2, 3, 4, 0.1);
    BlockClass* small = Block(Pt3D(5, 0, 0), 1, 1, 1, 0.1);
    const long undoBefore = undoList_.UndoCount();
    kvoList solids;
    solids.Add(big);
    solids.Add(small);
    const std::string report = DLGTEST_Folders().File("mass.log");
    // Stands in for the user's choice in the save dialog: it fills in the path and returns 1 for
    // accepted.
    SYS_FileDialogResponder().saveFile = [&](short type, FileNameSpec* file) {
        EXPECT_EQ(type, 30);
        file->SetFullName(report.c_str());
        return short(1);
    };
    {
        // The dialog lives in an inner block, so it is gone before its entities, the report and
        // the undo are examined.
        kvoMassProp3DDlgC d(solids, 0, 0);
        Send(d, kvoIdDialog, kvoEventDlg(257));
        // Two solids and the group made of them.
        ASSERT_EQ(d.ObjectCount(), 3);
        EXPECT_TRUE(d.Object(0)->IsGroup()) << "the group first";
        EXPECT_EQ(d.Current(), d.Object(0));
        EXPECT_EQ(undoList_.UndoCount(), undoBefore) << "opening changes nothing";

        Pick(d, kvoMassProp3DDlgC::kMaterials, "[Metals] Steel");
        ASSERT_NE(d.CurrentMaterial(), nullptr);
        // The volumes are 24 and 1, so the weight is 25 * 0.2836 = 7.09. The wide tolerance allows
        // for the rounding of the text in the field.
        EXPECT_NEAR(Field(d, kvoMassProp3DDlgC::kWeight), 25 * 0.2836, 1e-3);

        // A density that is no number leaves the values and says so in the weight field.
        d.FindCtl(kvoMassProp3DDlgC::kDensity)->SetText("abc");
        d.FindCtl(kvoMassProp3DDlgC::kDensity)->ClrAPISetText();
        Send(d, kvoMassProp3DDlgC::kDensity, kvoEventEdit(0x800));
        EXPECT_NEAR(d.Current()->Density(0), 0.2836, 1e-9);

        Check(d, kvoMassProp3DDlgC::kCentroids);
        Check(d, kvoMassProp3DDlgC::kAxes);
        Check(d, kvoMassProp3DDlgC::kReport);
        Click(d, kvoIdOK);
        EXPECT_EQ(d.Result(), 1);
    }
    // One point for each of the three objects. The group has no principal axes, so the six lines
    // are three for each of the two solids.
    EXPECT_EQ(Count(ENT_POINT), 3);
    EXPECT_EQ(Count(ENT_LINE), 6);
    EXPECT_EQ(undoList_.UndoCount(), undoBefore + 1) << "one undo command";
    EXPECT_NEAR(Holder(big)->GetDensity(), 0.2836, 1e-6);
    // Category 0 and index 1, as Steel is numbered in the file written by SetUp.
    EXPECT_EQ(Holder(big)->GetMaterialId(), 0x0001);
    char name[64], category[32];
    MassPropGetName(big, name, category);
    EXPECT_STREQ(name, "Steel");
    EXPECT_STREQ(category, "Metals");

    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // An ASSERT, since the checks after it index into the lines and must not run on a short
    // report.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], std::string(59, '-'));
    EXPECT_EQ(lines[1], SS_Text(3468) + " " + SS_Text(4133));
    EXPECT_NE(lines[4].find("@ 0.283600"), std::string::npos) << lines[4];
    EXPECT_NE(lines[4].find("[Metals] Steel"), std::string::npos) << lines[4];
    EXPECT_EQ(lines[6], "") << "a format ending in a line feed leaves an empty line";

    // One undo has to take away the nine entities and also restore the density and the missing
    // material id.
    UNDO_UndoCmd(0);
    EXPECT_EQ(Count(ENT_POINT), 0);
    EXPECT_EQ(Count(ENT_LINE), 0);
    EXPECT_NEAR(Holder(big)->GetDensity(), 0.1, 1e-6) << "undo restores the density";
    EXPECT_EQ(Holder(big)->GetMaterialId(), kNoMaterialId);
}

TEST_F(MassProps, AddedMaterialsGoToTheUsersFileAndAnUnwritableReportIsTold) {
    BlockClass* b = Block(Pt3D(0, 0, 0), 1, 1, 1, 0);
    kvoList solids;
    solids.Add(b);
    kvoMassProp3DDlgC d(solids, 0, 0);
    Send(d, kvoIdDialog, kvoEventDlg(257));
    const ControlClass* objects =
        SYS_ControlRecord(d.FindCtl(kvoMassProp3DDlgC::kObjects)->GetSysObj());
    // The native control record is looked up and may be null, so this check comes before the
    // record is read.
    ASSERT_NE(objects, nullptr);
    EXPECT_FALSE(objects->nativeActive) << "one solid: the object drop-down is disabled";
    kvoMaterialProps* added = nullptr;
    ASSERT_EQ(MATDB_AddMaterial(d.MaterialDB(), "Metals", "Unobtainium", 0.5, nullptr, &added),
              MatAddResult::Added);
    IniFile user(FILE_BuildIniFile(2, 5), false);
    // Metals already uses 1 and 2, so the new material gets 3. A fresh IniFile shows that the
    // number reached the disk and not just the database in memory.
    EXPECT_EQ(user.GetUINT16("Metals", "Unobtainium", 0), 3);
    // This asks the application's copy, which the addition must leave alone.
    EXPECT_FALSE(MATDB_CameWithSystem("Metals", "Unobtainium"));

    SYS_FileDialogResponder().saveFile = [&](short, FileNameSpec* file) {
        // The folder does not exist, so the file cannot be opened. The choice itself is still
        // accepted, so the failure comes from the writing.
        file->SetFullName("/nonexistent-folder/x/report.log");
        return short(1);
    };
    EXPECT_EQ(DLG_WriteTextReport({"a", "b"}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(SS_Text(4137)), std::string::npos);
}

TEST_F(MassProps, AddMaterialEnablesOkOnlyForTextTheFileCanHold) {
    BlockClass* b = Block(Pt3D(0, 0, 0), 1, 1, 1, 0);
    kvoList solids;
    solids.Add(b);
    kvoMassProp3DDlgC parent(solids, 0, 0);
    // Passed as the current material, from which the dialog takes its starting category.
    kvoMaterialProps steel("Metals", "Steel", 0.2836, 1);
    kvoAddMaterialDlgC d(&parent, 0, 0, &steel);
    EXPECT_STREQ(d.category, "Metals") << "the current material's category";
    // Setting the text alone does not make the dialog check it. The edit event sent afterwards
    // does.
    auto type = [&](unsigned id, const char* text) {
        kvoControl* c = d.FindCtl(id);
        c->SetText(text);
        c->ClrAPISetText();
        Send(d, id, kvoEventEdit(0x800, c));
    };
    auto okOn = [&] {
        const ControlClass* ok = SYS_ControlRecord(d.FindCtl(kvoIdOK)->GetSysObj());
        return ok && ok->nativeActive;
    };
    EXPECT_FALSE(okOn()) << "no name yet";
    // A bracket, an equals sign or a semicolon has a meaning in the file format, and a leading
    // space would not survive reading. A negative density is refused, whereas text that is no
    // number leaves OK on.
    struct Case {
        const char* category;
        const char* name;
        const char* density;
        bool ok;
    } cases[] = {{"Metals", "Bronze", "0.32", true}, {"Metals", "Bronze", "-1", false},
                 {"Metals", "Bronze", "abc", true},  {"Met]als", "Bronze", "1", false},
                 {"Metals", "a=b", "1", false},      {"Metals", "a;b", "1", false},
                 {"Metals", " Bronze", "1", false},  {"", "Bronze", "1", false}};
    // All cases run in one dialog, so OK must also come back on after a refusal, as it does from
    // "-1" to "abc". The three fields are typed again each time, so no case inherits text from the
    // one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "|" + c.name + "|" + c.density);
        type(kvoAddMaterialDlgC::kCategoryEdit, c.category);
        type(kvoAddMaterialDlgC::kNameEdit, c.name);
        type(kvoAddMaterialDlgC::kDensityEdit, c.density);
        EXPECT_EQ(okOn(), c.ok);
    }
}

} // namespace
