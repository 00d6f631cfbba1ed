// Dimensions of curves through File > Export "*.DXF" in the running application, measured by
// ezdxf: the radius and diameter dimensions of one circle come back with the values the program
// shows, in the file's units (the radius also from its definition points); the angle of two
// crossing lines, placed in either sector, is the angle ezdxf's own two-line angular dimension
// measures in that sector.
#include "app/tests/filter_dialog_app.h"

#include "interaction/exchange/filefilter_dxf.h"
#include "interaction/ui/ctrllist.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimangular.h"
#include "model/dimensions/ndimradial.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/dwgkit/dwgwrite.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_windows.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fixture that sets the program's dimension values against those of an outside reader. A test
// builds entities directly in the list, drives the export dialog or writes a text file, and then
// compares its numbers or texts with the lines Oracle returns.
class CurveDimsDxfApp : public FilterDialogApp {
protected:
    // The oracle's lines for the mode and path.
    static std::vector<std::string> Oracle(const char* mode, const std::string& path) {
        std::vector<std::string> lines;
        const std::string cmd =
            std::string("/usr/bin/python3 ") + QM_DIMEN_ORACLE + " " + mode + " " + path;
        // Only standard output is read. If the command cannot start or prints nothing the result
        // is empty, so callers check the number of lines or their content before relying on them.
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, p)) {
                std::string s(line);
                // fgets keeps the newline, which would spoil whole-line comparisons; the last line
                // may come without one.
                if (!s.empty() && s.back() == '\n') s.pop_back();
                lines.push_back(s);
            }
            ::pclose(p);
        }
        return lines;
    }
    static DimenClass* Linked(DimenClass* d, EntData* parent, Pt3D const& at) {
        // The single point is the placement. What is measured comes from the linked parent, so the
        // link is made before Regen works out the dimension.
        d->AssignPts(&at, 1);
        LINK_AddPCLink(parent, d, kDimLinkRadial, 0, 1);
        thelist->Insert(d);
        d->Regen();
        return d;
    }
};

TEST_F(CurveDimsDxfApp, EzdxfMeasuresTheExportedRadiusAndDiameterAsTheProgramDoes) {
    script.waitForSteps = true;
    const std::string dxf = root + "docs/curvedims.dxf";
    double radius = 0, diameter = 0;
    Step([&] {
        auto* circle = new CircleClass(Pt3D(2, 2, 0), 2.0);
        thelist->Insert(circle);
        circle->Regen();
        // About 2.34 from the centre, so the text sits outside the circle of radius 2.
        DimenClass* r = Linked(new RadialDimen(), circle, Pt3D(3.5, 3.8, 0));
        auto* d = new RadialDimen();
        // Must come before Linked, which already regenerates the dimension and would otherwise do
        // so as a radius.
        d->m_flags.SetSubType(kDimSubDiameter);
        Linked(d, circle, Pt3D(0.2, 4.2, 0));
        radius = RadialDimen::GetRadialValue(*r);
        diameter = RadialDimen::GetRadialValue(*d);
        EXPECT_NEAR(radius, 2.0, 1e-9);
        EXPECT_NEAR(diameter, 4.0, 1e-9);
        WINDOW_SetFileChanged(0);
    });
    // The dialog opens from the posted pick, so it can be looked up only in the next step.
    Step([&] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 10)); });
    Step([&] {
        kvoImportExportDlgC* dlg = Open<kvoImportExportDlgC>();
        ASSERT_NE(dlg, nullptr) << "File > Export opens the dialog";
        ASSERT_TRUE(dlg->Choose("*.DXF"));
        // Null when the chosen format shows some other page; the version and unit controls exist
        // on this one.
        auto* page = dynamic_cast<kvoAutocadFilterC*>(dlg->Current());
        ASSERT_NE(page, nullptr);
        page->VersionControl()->SetCurItem(kDxf2000);
        page->ExportUnitsControl()->SetCurItem(2);
        // Answers the save dialog in place of a user. The path is captured by value, because the
        // responder is called after this step has returned.
        SYS_FileDialogResponder().saveFile = [dxf](short, FileNameSpec* f) {
            *f = FileNameSpec(dxf.c_str());
            return short(1);
        };
    });
    Step([this] { Click(kvoIdOK); });
    Step([&] {
        ASSERT_TRUE(std::filesystem::exists(dxf));
        const std::vector<std::string> lines = Oracle("file", dxf);
        ASSERT_FALSE(lines.empty()) << "ezdxf read the file";
        ASSERT_EQ(lines[0], "insunits 4") << "millimetres";
        // The model is in inches and the file in millimetres: the radius 2 must come back as 50.8
        // and the diameter 4 as 101.6.
        const double mm = 25.4;
        std::vector<std::pair<int, double>> measured, stored;
        for (size_t i = 1; i < lines.size(); ++i) {
            std::istringstream s(lines[i]);
            std::string tag;
            int type = 0;
            double value = 0, kept = 0;
            s >> tag >> type >> value >> kept;
            measured.emplace_back(type, value);
            stored.emplace_back(type, kept);
        }
        ASSERT_EQ(measured.size(), 2u);
        // ezdxf's types: 4 radius, 3 diameter.
        EXPECT_EQ(measured[0].first, 4);
        // The dimensions are expected in the order they were inserted, the radius first.
        EXPECT_EQ(measured[1].first, 3);
        EXPECT_NEAR(stored[0].second, radius * mm, 1e-6);
        EXPECT_NEAR(stored[1].second, diameter * mm, 1e-6);
        // Only the radius is also held to the measured value; the diameter is compared by its
        // stored one alone.
        EXPECT_NEAR(measured[0].second, radius * mm, 1e-6) << "from the definition points";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(CurveDimsDxfApp, TheAngleInEitherSectorIsEzdxfsTwoLineAngle) {
    Step([&] {
        const Pt3D o(2, 2, 0);
        // Both vectors are 2 long, and (1, 1.732) points 60 degrees above the x axis, so the four
        // sectors are 60, 120, 60 and 120 degrees.
        const Pt3D u(2, 0, 0), w(1, std::sqrt(3.0), 0); // 60 degrees apart
        struct Case {
            Pt3D place;   // where the dimension line goes
            Pt3D a, b;    // the rays' ends bounding that sector, counterclockwise
            double angle; // what a person reads there
        } cases[] = {
            {o + Pt3D(1.6, 0.9, 0), o + u, o + w, 60},
            {o + Pt3D(-0.9, 1.6, 0), o + w, o - u, 120},
            {o + Pt3D(-1.6, -0.9, 0), o - u, o - w, 60},
            {o + Pt3D(0.9, -1.6, 0), o - w, o + u, 120},
        };
        // Both lines run through o to either side, so the lines alone do not settle the angle; the
        // placement has to choose the sector.
        auto* a = new LineClass(o - u, o + u);
        auto* b = new LineClass(o - w, o + w);
        for (LineClass* l : {a, b}) {
            thelist->Insert(l);
            l->Regen();
        }
        const std::string in = root + "docs/angles.txt";
        std::vector<double> ours;
        {
            // The stream lives in this block only, so the file is written out and closed before
            // Oracle reads it.
            std::ofstream f(in);
            // Enough digits for a double to survive as text; fewer would make the two sides
            // measure slightly different rays.
            f.precision(17);
            for (Case const& c : cases) {
                auto* angle = new AngularDimen();
                // Four line ends, then the placement twice. The lines are the same in every case,
                // so the placement is all that varies.
                const Pt3D pts[6] = {a->GetPts(0), a->GetPts(1), b->GetPts(0),
                                     b->GetPts(1), c.place,      c.place};
                angle->AssignPts(pts, 6);
                LINK_AddPCLink(a, angle, kDimLinkRadial, 0, 1);
                LINK_AddPCLink(b, angle, kDimLinkRadial, 0, 1);
                thelist->Insert(angle);
                angle->Regen();
                Pt3D used[6];
                ours.push_back(AngularDimen::GetAngularValue(*angle, used));
                // One line of eight numbers for each case: the crossing, the two ray ends and the
                // placement, each as x and y.
                f << o.x << ' ' << o.y << ' ' << c.a.x << ' ' << c.a.y << ' ' << c.b.x << ' '
                  << c.b.y << ' ' << c.place.x << ' ' << c.place.y << '\n';
            }
        }
        const std::vector<std::string> lines = Oracle("angle", in);
        // The loop below indexes three lists together, so a missing answer has to stop the step
        // here.
        ASSERT_EQ(lines.size(), std::size(cases));
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            double theirs = 0;
            ASSERT_EQ(std::sscanf(lines[i].c_str(), "angle %lf", &theirs), 1);
            // First ezdxf is held to the angle known by hand, then the program to ezdxf, so the
            // two cannot agree on a wrong sector unnoticed.
            EXPECT_NEAR(theirs, cases[i].angle, 1e-6);
            EXPECT_NEAR(ours[i], theirs, 1e-6);
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// What a dimension shows: its text as the user edits it with the value item put for "#".
std::string Shown(DimenClass* d) {
    std::string s = d->GetText();
    TextClass* value = d->GetTextPtr(0);
    // Only the first "#" is replaced: "R #" with the value 5 gives "R 5". Text without one is
    // returned as it stands, and a missing value item counts as empty.
    if (const size_t at = s.find('#'); at != std::string::npos)
        s.replace(at, 1, value ? value->m_text : "");
    return s;
}

// A millimetre drawing's radius dimension made as the dimension tool makes it ("R #") and a
// right angle's dimension, exported as DXF in millimetres and imported again in the file's
// unit, show one R before 5 and "90" with the degree sign, in the drawing's unit; ezdxf reads
// the radius's text as the value alone, which peers draw with their own R.
TEST_F(CurveDimsDxfApp, AMillimetreRoundTripShowsTheRadiusAndTheAngleAsBefore) {
    script.waitForSteps = true;
    const std::string dxf = root + "docs/roundtrip.dxf";
    // The last two dimensions of the drawing: the ones made, then the ones imported.
    auto shown = [] {
        std::vector<std::pair<int, std::string>> out;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (auto* d = dynamic_cast<DimenClass*>(el->Data());
                d && !d->m_flags.deleted && !d->m_flags.membership)
                out.emplace_back(d->m_flags.subtype, Shown(d));
        // Before the import there are two dimensions and nothing is dropped. Afterwards the drawn
        // pair is still in the list, and erasing all but the last two leaves the imported pair.
        if (out.size() > 2) out.erase(out.begin(), out.end() - 2);
        return out;
    };
    // The byte A1 is the degree sign in the Mac Roman character set.
    const std::vector<std::pair<int, std::string>> drawn = {{kDimSubRadius, "R 5"},
                                                            {kDimSubAngular, "90\xA1"}};
    // Differs from the drawn pair only by the space after R: the exported text holds no prefix, so
    // the typed "R #" does not come back.
    const std::vector<std::pair<int, std::string>> read = {{kDimSubRadius, "R5"},
                                                           {kDimSubAngular, "90\xA1"}};
    Step([&] {
        // Set before any dimension is made, so that their texts are worked out in the drawing's
        // unit.
        prefs->m_units->m_unitType = 4;
        // Lengths are kept in inches, so 5 / 25.4 is a radius of 5 millimetres.
        auto* circle = new CircleClass(Pt3D(2, 2, 0), 5 / 25.4);
        thelist->Insert(circle);
        circle->Regen();
        DimenClass* radius = Linked(new RadialDimen(), circle, Pt3D(2.5, 2.5, 0));
        radius->SetText("R #");
        // Linked has already regenerated the dimension with its earlier text, so the new text
        // needs another pass before it shows.
        radius->Regen();
        // The two lines share the end (5, 0) and stand at a right angle; the placement (6, 1) lies
        // midway between them.
        auto* a = new LineClass(Pt3D(5, 0, 0), Pt3D(7, 0, 0));
        auto* b = new LineClass(Pt3D(5, 0, 0), Pt3D(5, 2, 0));
        for (LineClass* l : {a, b}) {
            thelist->Insert(l);
            l->Regen();
        }
        auto* angle = new AngularDimen();
        const Pt3D pts[6] = {a->GetPts(0), a->GetPts(1),  b->GetPts(0),
                             b->GetPts(1), Pt3D(6, 1, 0), Pt3D(6, 1, 0)};
        angle->AssignPts(pts, 6);
        LINK_AddPCLink(a, angle, kDimLinkRadial, 0, 1);
        LINK_AddPCLink(b, angle, kDimLinkRadial, 0, 1);
        thelist->Insert(angle);
        angle->Regen();
        EXPECT_EQ(shown(), drawn) << "as drawn";
        WINDOW_SetFileChanged(0);
    });
    Step([&] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 10)); });
    Step([&] {
        kvoImportExportDlgC* dlg = Open<kvoImportExportDlgC>();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->Choose("*.DXF"));
        auto* page = dynamic_cast<kvoAutocadFilterC*>(dlg->Current());
        ASSERT_NE(page, nullptr);
        page->VersionControl()->SetCurItem(kDxf2000);
        page->ExportUnitsControl()->SetCurItem(2);
        SYS_FileDialogResponder().saveFile = [dxf](short, FileNameSpec* f) {
            *f = FileNameSpec(dxf.c_str());
            return short(1);
        };
    });
    Step([this] { Click(kvoIdOK); });
    Step([&] {
        const std::vector<std::string> lines = Oracle("texts", dxf);
        // Compared as a whole list, so an extra dimension, another order or a prefix written into
        // the text would fail too.
        EXPECT_EQ(lines, (std::vector<std::string>{"dimtext 4 ''", "dimtext 5 ''"}))
            << "the values alone: peers draw the R and the degrees";
        // Supplies the path for the import before the steps below open its dialog.
        Answer(dxf);
    });
    Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 9)); });
    Step([this] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.DXF"));
        Click(kvoIdOK);
    });
    Step([&] {
        EXPECT_EQ(shown(), read) << "after the round trip: one R, as peers draw it";
        WINDOW_SetFileChanged(0);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
