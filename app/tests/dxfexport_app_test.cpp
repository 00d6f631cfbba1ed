// File > Export "*.DXF" in the running application: a drawing of lines, arcs, a text with a
// degree sign, a square polygon, a group, a dimension and a block solid written as DXF 2000 in
// millimetres opens in ezdxf with a clean audit, in the millimetre scale, and reads back through
// our import; the export leaves the drawing unchanged. Only the import lists offer DWG.

#include "app/tests/filter_dialog_app.h"

#include "display/views/docwindow.h"
#include "foundation/strings/istring.h"
#include "foundation/ui/menuids.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimlinear.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/linkmgr.h"
#include "model/entities/pwapi.h"
#include "model/exchange/dwgkit/dwgwrite.h"
#include "model/exchange/dxfread.h"
#include "model/exchange/dxfwrite.h"
#include "model/exchange/tests/hatchedplate.h"
#include "model/filemgr/appfolders.h"
#include "model/modeler/gei_primitives.h"
#include "model/solids/solid.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// Adds to the dialog fixture a way to queue an export and to read an outside program's findings on
// the written file. Export only queues steps, so a test queues its drawing before calling it and
// its checks after it. Audit and Fact work at once and belong inside a step that runs after the
// export.
class DxfExportApp : public FilterDialogApp {
protected:
    // File > Export with the filter, the version and unit chosen on its page, saved at path.
    void Export(const char* filter, const std::string& path, unsigned version, unsigned units) {
        Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 10)); });
        // The step runs after Export has returned, so it works on copies. The path is copied as a
        // string, but the filter only as a pointer, so callers must pass text that outlives the
        // run, such as a literal.
        Step([=] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr) << "File > Export opens the dialog";
            ASSERT_TRUE(d->Choose(filter));
            auto* page = dynamic_cast<kvoAutocadFilterC*>(d->Current());
            ASSERT_NE(page, nullptr);
            kvoDropDownControl* v = page->VersionControl();
            kvoDropDownControl* u = page->ExportUnitsControl();
            ASSERT_NE(v, nullptr) << "the version drop-down";
            ASSERT_NE(u, nullptr) << "the units drop-down";
            v->SetCurItem(version);
            // The version is both the item of the drop-down and the index here, so it must lie in
            // 0 to 5 and this table must keep the order of the drop-down.
            static const char* const kShown[] = {"R12", "R13", "R14", "2000", "2004", "2007"};
            char text[64] = {};
            unsigned item = 99;
            // Reading the text back catches a list whose order has shifted; the item number alone
            // would still look right.
            ASSERT_TRUE(v->GetCurItem(&item, text, short(sizeof text)));
            EXPECT_STREQ(text, kShown[version]) << "the version's text";
            u->SetCurItem(units);
            // The answer to the file dialog must be in place before OK is clicked in the next
            // step. It holds its own copy of the path because it is called after this step has
            // ended.
            SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
                *f = FileNameSpec(path.c_str());
                return short(1);
            };
        });
        Step([this] { Click(kvoIdOK); });
    }
    static std::multimap<std::string, std::string> Audit(const std::string& path) {
        std::multimap<std::string, std::string> facts;
        const std::string cmd = std::string("/usr/bin/python3 ") + QM_DXF_AUDIT + " " + path;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char line[1024];
            while (std::fgets(line, sizeof line, p)) {
                std::string s(line);
                if (!s.empty() && s.back() == '\n') s.pop_back();
                const size_t sp = s.find(' ');
                // With no space in the line, npos + 1 would wrap to 0 and give the whole line as
                // its own value, so that case is given an empty value instead.
                facts.emplace(s.substr(0, sp), sp == std::string::npos ? "" : s.substr(sp + 1));
            }
            ::pclose(p);
        }
        return facts;
    }
    static std::string Fact(const std::multimap<std::string, std::string>& f, const char* key) {
        auto it = f.find(key);
        return it == f.end() ? std::string("<none>") : it->second;
    }
};

// The steps build the drawing in inches, export it, audit the file, import it and compare. The
// locals declared before the steps carry state from one to the next by reference, so they must
// live until Run has returned.
TEST_F(DxfExportApp, ExportWritesAnAuditCleanMillimetreFileAndLeavesTheDrawing) {
    script.waitForSteps = true;
    const std::string dxf = root + "docs/drawing.dxf";
    short changed = 0;
    long live = 0;
    // What the progress window was told, forwarded to the application's own window.
    struct Watch : DxfProgress {
        std::vector<std::string>& seen;
        std::unique_ptr<DxfProgress> real;
        explicit Watch(std::vector<std::string>& s) : seen(s) {}
        void SetLabel1(const std::string& t) override {
            seen.push_back(t);
            if (real) real->SetLabel1(t);
        }
        // Both labels go into the one list in the order of the calls, so the later comparison also
        // fixes how they follow each other. The progress values are passed on but not recorded.
        void SetLabel2(const std::string& t) override {
            seen.push_back(t);
            if (real) real->SetLabel2(t);
        }
        void SetProgressVal1(double v) override {
            if (real) real->SetProgressVal1(v);
        }
        void SetProgressVal2(double v) override {
            if (real) real->SetProgressVal2(v);
        }
    };
    std::vector<std::string> progress;
    std::function<std::unique_ptr<DxfProgress>()> restore;
    Step([&] {
        // Lengths are in inches here, so this line of 4 must appear in the file as 4 x 25.4 =
        // 101.6.
        Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        thelist->Insert(new CircleClass(Pt3D(2, 2, 0), 1.0));
        // The quarter arc has a centre of its own, so the check after the import can tell it from
        // the full circle at (2, 2).
        thelist->Insert(new CircleClass(Pt3D(8, 2, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, 0, 90));
        // The single byte 0xA1 is the degree sign in the drawing's text. The file must carry it as
        // %%D, and the import must turn it back into this byte.
        thelist->Insert(new TextClass(Pt3D(0, 3, 0), "45\xA1"));
        auto* poly = new PolyClass();
        poly->m_flags.subtype = POLY_ARBITRARY;
        const Pt3D corners[4] = {Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(6, 1, 0), Pt3D(5, 1, 0)};
        poly->AssignPts(corners, 4);
        thelist->Insert(poly);
        GroupClass* group = nullptr;
        // Success is 0 here, whereas Regen and GEI_BlockSolid below answer 1.
        ASSERT_EQ(pw_Group(nullptr, &group), 0);
        for (double y : {6.0, 7.0}) {
            LineClass* member = Line(Pt3D(0, y, 0), Pt3D(1, y, 0));
            pw_GroupAdd(member, group);
        }
        thelist->Insert(group);
        auto* dimension = new DimenClass();
        dimension->m_flags.SetSubType(kDimSubTextOnly);
        const Pt3D at(2, 9, 0);
        dimension->AssignPts(&at, 1);
        dimension->SetTextStr(0, "12.70")->m_pts[0] = at;
        thelist->Insert(dimension);
        // A linear dimension of the 4 inch line and a diameter dimension of the circle.
        auto* linear = new HVPDim(&gDimenData, kDimSubHorizontal);
        const Pt3D lpts[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(2, -1, 0)};
        auto* diameter = new RadialDimen(&gDimenData);
        diameter->m_flags.SetSubType(kDimSubDiameter);
        diameter->SetText(gDiaDimStr);
        // The centre, a point on the rim 1 inch away and a place outside the circle: the diameter
        // is 2, which the file must give as 2 x 25.4 = 50.8.
        const Pt3D dpts[3] = {Pt3D(2, 2, 0), Pt3D(3, 2, 0), Pt3D(4, 3, 0)};
        for (auto [d, pts] :
             {std::pair<DimenClass*, const Pt3D*>{linear, lpts}, {diameter, dpts}}) {
            d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            if (d == linear) d->SetText("#");
            d->AssignPts(pts, 3);
            thelist->Insert(d);
            ASSERT_EQ(d->Regen(), 1);
        }
        // The window the filter shows while the drawing is gathered, watched on its way.
        const auto installed = DXF_ProgressWindow();
        // The wrapper below calls this function, and calling an empty std::function throws.
        ASSERT_TRUE(installed) << "the filter installs the export's progress window";
        // The wrapper holds the installed function by value because it is called after this step
        // has ended. The list it refers to is a local of the test, which is why the old function
        // is put back later.
        DXF_ProgressWindow() = [installed, &progress] {
            auto w = std::make_unique<Watch>(progress);
            w->real = installed();
            return w;
        };
        restore = installed;
        auto* block = new SolidClass();
        block->m_flags.SetSubType(120);
        const Pt3D corner(10, 0, 0);
        block->AssignPts(&corner, 1);
        for (int i = 0; i < 3; ++i)
            SOLIDU_Dim(block->data, i) = 2;
        block->data.XAxis = Pt3D(1, 0, 0);
        block->data.YAxis = Pt3D(0, 1, 0);
        // The block is built from its data, so the three sizes and both axes are set before this
        // call.
        ASSERT_EQ(GEI_BlockSolid(block), 1);
        thelist->Insert(block);
        block->Regen();
        // Building the drawing may have marked it as changed. With the mark cleared first, a
        // change made by the export shows up against the state noted here.
        WINDOW_SetFileChanged(0);
        changed = WINDOW_fileChangedState;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            live += el->Data() && !el->Data()->m_flags.deleted;
    });
    // Item 2 of the units list is millimetres, which a DXF header states as $INSUNITS 4.
    Export("*.DXF", dxf, kDxf2000, 2);
    Step([&] {
        EXPECT_EQ(Open<kvoImportExportDlgC>(), nullptr) << "OK closes the dialog";
        ASSERT_TRUE(std::filesystem::exists(dxf)) << (boxes.empty() ? "" : boxes[0].text);
        EXPECT_EQ(WINDOW_fileChangedState, changed) << "the export changes nothing";
        long now = 0;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            now += el->Data() && !el->Data()->m_flags.deleted;
        EXPECT_EQ(now, live);
        const auto f = Audit(dxf);
        // AC1015 is the version mark of DXF 2000.
        EXPECT_EQ(Fact(f, "acadver"), "AC1015");
        EXPECT_EQ(Fact(f, "errors"), "0") << Fact(f, "error");
        EXPECT_EQ(Fact(f, "insunits"), "4");
        bool scaled = false;
        // The lines of the group are reported under the same key, so one match among them is
        // enough.
        for (auto [it, end] = f.equal_range("line"); it != end; ++it)
            scaled = scaled || it->second == "0 0 101.6 0";
        EXPECT_TRUE(scaled) << "the 4 inch line is 101.6 mm long";
        bool degrees = false;
        for (auto [it, end] = f.equal_range("text"); it != end; ++it)
            degrees = degrees || it->second == "45%%D";
        EXPECT_TRUE(degrees);
        for (auto [it, end] = f.equal_range("dimblock"); it != end; ++it)
            EXPECT_EQ(it->second.substr(it->second.size() - 4), "True") << it->second;
        // The loop above also passes when there is nothing to loop over, so at least one such fact
        // is demanded here.
        EXPECT_NE(f.find("dimblock"), f.end()) << "the dimension and its block";
        // The slot outlives the test while the list does not, so the original function goes back
        // before the test ends; the import in the later steps then runs unwatched.
        DXF_ProgressWindow() = restore;
        EXPECT_EQ(progress, (std::vector<std::string>{SS_Text(5803), SS_Text(5804), SS_Text(5805),
                                                      SS_Text(5806), SS_Text(5807)}));
        // A text that could not be found would be empty on both sides of the comparison above and
        // still match, so one of them is checked to hold something.
        EXPECT_FALSE(SS_Text(5803).empty());
        // ezdxf measures the linear and the diameter dimension in millimetres.
        std::multiset<std::string> kinds, values;
        // DXF gives linear dimensions the type 0 and diameter dimensions the type 3.
        for (auto [it, end] = f.equal_range("dimtype"); it != end; ++it)
            kinds.insert(it->second);
        for (auto [it, end] = f.equal_range("dimvalue"); it != end; ++it)
            values.insert(it->second);
        EXPECT_EQ(kinds.count("0"), 2u) << "the text-only one and the linear one";
        EXPECT_EQ(kinds.count("3"), 1u);
        EXPECT_EQ(values.count("101.6"), 1u);
        EXPECT_EQ(values.count("50.8"), 1u);
        // The block solid as SAT 7.0 text, which ezdxf deciphers.
        const std::string acis = Fact(f, "acis");
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(acis.rfind("3DSOLID ", 0), 0u) << acis;
        EXPECT_NE(acis.find(" 700 "), std::string::npos) << acis;
        // The SAT text went through a temporary file that is gone.
        const std::filesystem::path temp =
            std::filesystem::path(FILE_BuildTempFile("x")).parent_path();
        // The folder need not exist, and iterating over a missing one would throw.
        if (std::filesystem::exists(temp)) {
            for (auto& entry : std::filesystem::directory_iterator(temp))
                EXPECT_NE(entry.path().filename().string().rfind("DxfWriter", 0), 0u)
                    << entry.path();
        }
        auto db = DXF_ReadFile(dxf);
        EXPECT_EQ(db->insunits(), 4);
        // File > Import of it in the file's own unit: the drawing at its size again.
        SYS_FileDialogResponder().openFile = [dxf](FileNameSpec* file, short) {
            *file = FileNameSpec(dxf.c_str());
            return short(1);
        };
    });
    Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 9)); });
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr) << "File > Import opens the dialog";
        ASSERT_TRUE(d->Choose("*.DXF"));
        Click(kvoIdOK);
    });
    Step([&] {
        // The sizes went from inches to millimetres and back, so they are compared with a small
        // tolerance for rounding and not for equality.
        auto near = [](const Pt3D& a, const Pt3D& b) {
            return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 &&
                   std::fabs(a.z - b.z) < 1e-9;
        };
        bool line = false, circle = false, arc = false, text = false;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!e || e->m_flags.deleted) continue;
            // The number of points is checked before the second one is read. The ends must also
            // come back in their original order.
            if (e->m_flags.type == ENT_LINE && e->GetNumDefPts() == 2)
                line =
                    line || (near(e->m_pts[0], Pt3D(0, 0, 0)) && near(e->m_pts[1], Pt3D(4, 0, 0)));
            if (auto* c = dynamic_cast<CircleClass*>(e)) {
                circle = circle ||
                         (near(c->Center(), Pt3D(2, 2, 0)) && std::fabs(c->Radius() - 1) < 1e-9);
                // The sign of the angle gives only the direction of the sweep, so 90 and -90 both
                // pass.
                arc = arc || (near(c->Center(), Pt3D(8, 2, 0)) &&
                              std::fabs(std::fabs(c->Angle()) - 90) < 1e-9);
            }
            if (auto* t = dynamic_cast<TextClass*>(e))
                text = text ||
                       (std::string(t->m_text) == "45\xA1" && near(t->m_pts[0], Pt3D(0, 3, 0)));
        }
        // The two dimensions back as dimensions, measuring what they measured.
        std::map<int, double> dims;
        // Dimensions that are members of something else are passed over. The values are kept by
        // subtype, so a later dimension of the same subtype replaces an earlier one.
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* d = dynamic_cast<DimenClass*>(el->Data());
                d && !d->m_flags.deleted && !d->m_flags.membership && d->GetDimValue() > 1)
                dims[d->m_flags.subtype] = d->GetDimValue();
        // A dimension that did not come back has no entry, and the map then yields 0, which fails
        // the comparison.
        EXPECT_NEAR(dims[kDimSubHorizontal], 4, 1e-9);
        EXPECT_NEAR(dims[kDimSubDiameter], 2, 1e-9);
        EXPECT_TRUE(line);
        EXPECT_TRUE(circle);
        EXPECT_TRUE(arc);
        EXPECT_TRUE(text);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// Nothing writes DWG: File > Export lists no "*.DWG" (the AutoCAD program's entry writes DXF),
// while File > Import still lists it.
TEST_F(DxfExportApp, OnlyTheImportListsOfferDwg) {
    script.waitForSteps = true;
    for (short item : {short(10), short(9)}) {
        // The steps run after the loop has ended, so each keeps its own copy of the item.
        Step([this, item] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, item)); });
        Step([this, item] {
            SCOPED_TRACE(item == 10 ? "export" : "import");
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr);
            // One comparison covers both directions: the filter must be found for item 9, the
            // import, and must be missing for item 10, the export.
            EXPECT_EQ(d->FindFilter("*.DWG") != nullptr, item == 9);
            kvoFileFilterC* autocad = d->FindFilter2("Autodesk AutoCAD");
            ASSERT_NE(autocad, nullptr);
            if (item == 10) {
                EXPECT_STREQ(autocad->PostFix(), "dxf") << "it writes DXF";
            }
            // The dialog has to close before the next pass can pick from the menu.
            Click(kvoIdCancel);
            answers.push_back(2);
        });
    }
    EXPECT_EQ(Run(), 0);
}

// The drawing the DXF hatch journey opens: a 4 x 2 plate of four lines with a slot of two lines
// and two arcs in it, hatched Iron through links to its curves. Built here and kept in the source
// tree in the binary form (QM_UPDATE_GOLDEN writes it anew); the kept file must open with its
// hatch filling the plate less the slot.
TEST_F(DxfExportApp, TheHatchJourneysPlateOpensHatchedLessItsSlot) {
    Step([&] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/hatchedplate.vq3";
        // The variable counts as set whatever its value. After writing the file the test goes on
        // to open it, so a new file is checked in the same run.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            HatchClass* hatch = MakeHatchedPlate();
            ASSERT_TRUE(hatch->Regen());
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        // Reopening replaces the drawing, so the hatch is looked up again in the list and no
        // earlier pointer is used.
        HatchClass* hatch = nullptr;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* h = dynamic_cast<HatchClass*>(el->Data()); h && !h->m_flags.deleted)
                hatch = h;
        ASSERT_NE(hatch, nullptr);
        ASSERT_TRUE(hatch->Regen());
        // The whole plate is 4 x 2 = 8, so a hatch that also filled the slot would exceed the
        // expected area by the area of the slot.
        EXPECT_NEAR(HatchedArea(hatch), HatchedPlateArea(), 0.05);
        WINDOW_SetFileChanged(0);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
