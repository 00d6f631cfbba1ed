// Tolerance callouts and section line labels in the running application: the fixture drawing
// opened with File > Open shows the callout's frame, symbols and size callout and the label's
// legs and letters (an application screenshot), and what they draw is drawn by their exploded
// pieces; the select tool slides the label's end along its line in one undo step, a flipped
// label turns legs and letters over, the transform palette moves the callout and undoes; the
// file versions keep or leave out the callout; the label's section view comes back linked and
// named after the letter; printing puts the callout's texts and frame on the page, and the
// exported PDF holds the callout's and the label's texts.
#include "app/tests/filter_dialog_app.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"

#include "display/views/docwindow.h"
#include "display/views/viewrepaint.h"
#include "foundation/base/kvolist.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/popup.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndimgdt.h"
#include "model/dimensions/ndimsection.h"
#include "model/drafting/auxview.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/pdf/testing/pdftools.h"
#include "model/filemgr/native_writer.h"
#include "model/undo/undo.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_fontreg.h"
#include "platform/system/sys_gdtfont.h"
#include "platform/system/sys_launch.h"
#include "platform/system/sys_printing.h"
#include "platform/system/sys_windows.h"
#include "platform/system/testing/pdf_pixels.h"
#include "tools/transform/xform.h"
#include "tools/transform/xformtools.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

std::string Kept() {
    return std::string(QM_JOURNEY_DATA) + "/gdt.vq3";
}

class GDTApp : public FilterDialogApp {
protected:
    static std::vector<DimenClass*> Dimensions() {
        std::vector<DimenClass*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data() && !e->Data()->m_flags.deleted && e->Data()->m_flags.type == ENT_DIMEN)
                out.push_back(static_cast<DimenClass*>(e->Data()));
        return out;
    }
    static DimenClass* Kind(unsigned char sub) {
        for (DimenClass* d : Dimensions())
            if (d->m_flags.IsSubType(255) == sub) return d;
        return nullptr;
    }
    // The fixture through the entity API: a position callout with its size callout left of a
    // vertical section label "A".
    // The callout of the fixture: arrow point p0, knee p1, sizes in units of unit.
    static GDTDim* Callout(Pt3D const& p0, Pt3D const& p1, double unit) {
        auto* callout = new GDTDim();
        GDTDimData& g = *callout->dimData.gdtData;
        g.tolFormat = 2, g.repeatQty = 2, g.feature = 1, g.sizeValue1 = 10, g.sizeValue2 = 0.02;
        GDTFeatureData& f = g.features[0];
        f.geomCharac = 8, f.tolShape = 1, f.tolValue = 0.05, f.matCond = 1;
        for (int k = 0; k < 3; ++k) {
            f.datums[k].layout = 1;
            f.datums[k].ref1[0] = char('A' + k);
        }
        callout->ToleranceType(2);
        callout->DimNumDecimals(2);
        callout->DimTrailingZeros(1);
        callout->TolTrailingZeros(1);
        callout->SetFont(globals->TextFontType());
        callout->TextHeight(0.2 * unit, 1);
        callout->dimData.arrowLeader = 0.4 * unit;
        callout->ArrowWidth(0.15 * unit, 1);
        callout->ArrowHeight(0.06 * unit, 1);
        const Pt3D pts[2] = {p0, p1};
        callout->AssignPts(pts, 2);
        thelist->Insert(callout);
        callout->Regen();
        return callout;
    }
    // The fixture through the entity API: a position callout with its size callout left of a
    // vertical section label "A" linked to its section view.
    static void BuildFixture(bool withView = true) {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        const double unit = (Model(172, 100) - Model(100, 100)).length();
        Callout(Model(170, 300), Model(230, 220), unit);
        auto* label = new SectionDimen();
        label->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        label->SetFont(globals->TextFontType());
        label->TextHeight(0.3 * unit, 1);
        label->dimData.firstOffset = 0.5 * unit;
        label->ArrowWidth(0.2 * unit, 1);
        label->ArrowHeight(0.08 * unit, 1);
        const Pt3D a = Model(560, 140), b = Model(560, 330);
        const Pt3D line[3] = {a, (a + b) * 0.5, b};
        label->AssignPts(line, 3);
        label->SetTextStr(0, "A");
        label->SetTextStr(1, "A");
        thelist->Insert(label);
        if (withView) {
            // The section view the label names, right of it; without frame or name the sheet
            // shows the label alone.
            Pt3D corners[2] = {Model(640, 140), Model(760, 330)};
            corners[0].z = corners[1].z = 0;
            auto* view = new AuxViewClass(curDrawView, corners, 1.0);
            view->m_flags.SetSubType(kAuxViewSection);
            thelist->Insert(view);
            ASSERT_EQ(LINK_AddPCLink(label, view, LINK_AUXVIEW_DIMENSION, 0, 1), 1);
        }
        for (DimenClass* d : Dimensions())
            ASSERT_EQ(d->Regen(), 1);
    }
    // The drawing view the section label names, linked below it; null without one.
    static AuxViewClass* LinkedView() {
        DimenClass* label = Kind(kDimSubSectionLine + 1);
        EntData* view = nullptr;
        if (!label || !LINK_GetCLink(label->m_links, LINK_AUXVIEW_DIMENSION, 1, &view))
            return nullptr;
        return AUXVIEW_Cast(view);
    }
    static std::string NameOf(EntData* e) {
        char name[256] = {};
        e->GetName(name, sizeof name);
        return name;
    }
    // Opens the kept fixture with File > Open (written anew with QM_UPDATE_GOLDEN set).
    void OpenFixture() {
        Step([this] {
            if (std::getenv("QM_UPDATE_GOLDEN")) {
                BuildFixture();
                ASSERT_EQ(NATIVE_SaveDrawing(Kept().c_str(), 2, 0), 1);
            }
            WINDOW_SetFileChanged(0);
            Answer(Kept());
        });
        CommandKey('o');
    }
    void TearDown() override {
        SYS_FileDialogResponder() = {};
        RunningApp::TearDown();
    }
    static bool Dark(uint32_t p) {
        return ((p >> 16) & 0xFF) < 160 && ((p >> 8) & 0xFF) < 160 && (p & 0xFF) < 160;
    }
};

TEST_F(GDTApp, TheFixtureOpensWithItsCalloutAndLabelAndExplodesIntoWhatItDraws) {
    script.waitForSteps = true;
    OpenFixture();
    std::vector<uint32_t> drawn;
    int w = 0, h = 0;
    Step([&] {
        ASSERT_EQ(Dimensions().size(), 2u) << NATIVE_LastReadReport();
        DimenClass* callout = Kind(kDimSubGDT);
        ASSERT_NE(callout, nullptr);
        ASSERT_NE(callout->dimData.gdtData, nullptr);
        ASSERT_EQ(callout->Regen(), 1);
        EXPECT_STREQ(callout->GetTextPtr(0)->m_text, "2X ");
        EXPECT_STREQ(callout->GetTextPtr(2)->m_text, "10.00");
        EXPECT_STREQ(callout->GetTextPtr(3)->m_text, "\xB1"
                                                     "0.02");
        EXPECT_STREQ(callout->GetTextPtr(15)->m_text, "A");
        EXPECT_STREQ(callout->GetTextPtr(19)->m_text, "B");
        EXPECT_STREQ(callout->GetTextPtr(23)->m_text, "C");
        // The symbols are glyphs of the program's own family at the codes of "gdt.ini".
        EXPECT_EQ(GDTDim::GetFontId(), SYS_FontNumberOf(kSysGDTFamily));
        EXPECT_GE(GDTDim::GetFontId(), kFirstFamilyNumber);
        for (short id = 0; id < kSysGDTGlyphs; ++id)
            ASSERT_EQ(static_cast<unsigned char>(GDTDim::CharId2Str(id)[0]), SYS_GDTSymbolCode(id))
                << id;
        EXPECT_EQ(callout->GetTextPtr(8)->GetTextType(), GDTDim::GetFontId());
        EXPECT_STREQ(callout->GetTextPtr(8)->m_text, GDTDim::CharId2Str(27));
        DimenClass* label = Kind(kDimSubSectionLine + 1);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->m_numDPts, 6);
    });
    Step([&] {
        drawn = WindowShot(&w, &h);
        ASSERT_FALSE(drawn.empty());
        ExpectGoldenImage(drawn, w, h, "gdt_callout.png");
        // The exploded pieces in place of the two.
        for (DimenClass* d : Dimensions()) {
            kvoList pieces;
            d->Explode(pieces);
            ASSERT_GT(pieces.Qty(), 5);
            for (long i = 0; i < pieces.Qty(); ++i)
                thelist->Insert(static_cast<EntData*>(pieces.Data(i)));
            d->m_flags.SetDeleted(1);
        }
        WINDOW_Update(CurrentId(), 1);
    });
    Step([&] {
        int w2 = 0, h2 = 0;
        const std::vector<uint32_t> pieces = WindowShot(&w2, &h2);
        ASSERT_EQ(w2, w);
        ASSERT_EQ(h2, h);
        short r[4];
        curDrawView->WinRect(r);
        long missing = 0, inked = 0;
        // Inside the drawing area, clear of the palettes on the left.
        for (int y = r[1] + 2; y < r[3] - 2; ++y)
            for (int x = std::max<int>(r[0] + 160, 1); x < r[2] - 2; ++x) {
                if (!Dark(drawn[size_t(y) * size_t(w) + size_t(x)])) continue;
                ++inked;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = Dark(pieces[size_t(y + dy) * size_t(w) + size_t(x + dx)]);
                missing += !near;
            }
        EXPECT_GT(inked, 400);
        EXPECT_LE(missing, inked / 200) << missing << " of " << inked << " pixels";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(GDTApp, TheLabelsEndSlidesAlongItsLineTheLabelFlipsAndTheCalloutMovesAndUndoes) {
    script.waitForSteps = true;
    OpenFixture();
    Pt3D p0, p2;
    // The select tool drags the label's end, picked as its point, across and up its line.
    PickTool(0);
    Step([&] {
        SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
        SmartCursor->UpdateInternalMasks();
        DimenClass* label = Kind(kDimSubSectionLine + 1);
        ASSERT_NE(label, nullptr);
        p0 = label->GetPts(0), p2 = label->GetPts(2);
        if (undo) undo->ClearUndo();
        gSelect->DeSelect(1);
        gSelect->SelectOne(label, 1, 1, 1);
        long zero = 0;
        ENTSEL_AddSelectIds(label, 1, &zero, 0);
        short x = 0, y = 0;
        curview->ModToWin(p0, &x, &y);
        short tx = short(x + 40), ty = short(y - 30);
        SYS_SetCurrentWindow(CurrentId(), 0);
        SYS_LocalToGlobal(CurrentId(), &x, &y);
        SYS_LocalToGlobal(CurrentId(), &tx, &ty);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        for (int i = 1; i <= 4; ++i)
            script.PostMove(short(x + (tx - x) * i / 4), short(y + (ty - y) * i / 4));
        script.PostMouseUp(tx, ty);
    });
    Step([&] {
        DimenClass* label = Kind(kDimSubSectionLine + 1);
        const Pt3D now = label->GetPts(0);
        EXPECT_NEAR(now.x, p0.x, 1e-9) << "the end stays on its vertical line";
        EXPECT_GT(now.y, p0.y) << "and slid up it";
        EXPECT_NEAR(label->GetPts(2).y, p2.y, 1e-9);
        ASSERT_NE(undo->TopUndoCmd(), nullptr);
        EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo step";
    });
    CommandKey('z');
    Step([&] {
        DimenClass* label = Kind(kDimSubSectionLine + 1);
        EXPECT_NEAR(label->GetPts(0).y, p0.y, 1e-9) << "undone";
        // Flipped, legs and letters lie on the other side of the line.
        const double legBefore = label->m_dpts[0].x - p0.x;
        const double letterBefore = label->GetTextPtr(0)->m_pts[0].x - p0.x;
        SectionDimen::SetFlipDirection(*label, 1);
        ASSERT_EQ(label->Regen(), 1);
        EXPECT_LT((label->m_dpts[0].x - p0.x) * legBefore, 0);
        Pt3D c[5];
        TextClass* t = label->GetTextPtr(0);
        t->GetCornerPoints(0, t->m_pts[0], c);
        const double letterMiddle = (c[0].x + c[2].x) / 2 - p0.x;
        EXPECT_LT(letterMiddle * (letterBefore + 1e-12), 0.0 + 1e-12);
        WINDOW_SetFileChanged(0);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(GDTApp, ASectionLabelNamesItsSectionViewAfterItsLetter) {
    Step([&] {
        BuildFixture(false);
        DimenClass* label = Kind(kDimSubSectionLine + 1);
        ASSERT_NE(label, nullptr);
        auto* view = new AuxViewClass();
        view->m_flags.SetSubType(kAuxViewSection);
        thelist->Insert(view);
        ASSERT_EQ(LINK_AddPCLink(label, view, LINK_AUXVIEW_DIMENSION, 0, 1), 1);
        char name[256] = {};
        view->GetName(name, sizeof name);
        EXPECT_EQ(std::strstr(name, "A-A"), nullptr) << name;
        ASSERT_EQ(label->Regen(), 1);
        view->GetName(name, sizeof name);
        EXPECT_NE(std::strstr(name, "A-A"), nullptr) << "named after the label's letter: " << name;
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The fixture's label and its section view come back linked from File > Open; a new letter
// renames the view, and File > Save As and reopening keep the link and the name.
TEST_F(GDTApp, TheLabelsSectionViewIsStoredLinkedAndNamedAfterItsLetter) {
    script.waitForSteps = true;
    OpenFixture();
    const std::string path = root + "docs/gdt_view.vq3";
    std::string section;
    Step([&] {
        section = SS_Text(kStr4024_Section);
        AuxViewClass* view = LinkedView();
        ASSERT_NE(view, nullptr) << "the label keeps its view: " << NATIVE_LastReadReport();
        EXPECT_EQ(view->m_flags.subtype, kAuxViewSection);
        EXPECT_EQ(NameOf(view), section + " A-A");
        kvoList parents;
        view->GetParents(LINK_AUXVIEW_DIMENSION, &parents);
        ASSERT_EQ(parents.Qty(), 1);
        EXPECT_EQ(parents.Data(0), Kind(kDimSubSectionLine + 1));
        DimenClass* label = Kind(kDimSubSectionLine + 1);
        label->SetTextStr(0, "B");
        label->SetTextStr(1, "B");
        ASSERT_EQ(label->Regen(), 1);
        EXPECT_EQ(NameOf(view), section + " B-B");
        SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
    });
    FileMenu(6);
    Step([&] {
        Reopen(path, 2);
        AuxViewClass* view = LinkedView();
        ASSERT_NE(view, nullptr) << "the link survives the save: " << NATIVE_LastReadReport();
        EXPECT_EQ(view->m_flags.subtype, kAuxViewSection);
        EXPECT_EQ(NameOf(view), section + " B-B");
        EXPECT_STREQ(Kind(kDimSubSectionLine + 1)->GetTextPtr(0)->m_text, "B");
        WINDOW_SetFileChanged(0);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(GDTApp, TheCalloutMovesWithTheTransformPaletteAndUndoes) {
    Pt3D before, frame;
    Step([&] {
        BuildFixture();
        DimenClass* callout = Kind(kDimSubGDT);
        before = callout->GetPts(0);
        frame = callout->dimData.gdtData->cellOrigin;
        if (undo) undo->ClearUndo();
        gSelect->DeSelect(1);
        gSelect->SelectOne(callout, 1, 1, 1);
    });
    // The transform palette's move: two clicks.
    Step([&] {
        ASSERT_NE(xform_popup, nullptr);
        POPUP_SetCurOption(xform_popup->GetMenuID(), 0);
        script.PostMouseDown(2 + 17, short(76 + 12 * 24 + 12));
        script.PostMouseUp(2 + 17, short(76 + 12 * 24 + 12));
    });
    Step([&] {
        EXPECT_EQ(globals->m_menuItem, 12) << "the transform tool";
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(300, 400);
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(340, 380);
    });
    Step([&] {
        const Pt3D delta = Model(340, 380) - Model(300, 400);
        DimenClass* callout = Kind(kDimSubGDT);
        // Within a pixel: the clicks snap to the drawing's points.
        const double px = (Model(301, 400) - Model(300, 400)).length();
        const Pt3D moved = callout->GetPts(0) - before;
        EXPECT_NEAR(moved.x, delta.x, px);
        EXPECT_NEAR(moved.y, delta.y, px);
        const Pt3D frameMoved = callout->dimData.gdtData->cellOrigin - frame;
        EXPECT_NEAR(frameMoved.x, moved.x, 1e-9) << "the frame goes with it";
        EXPECT_NEAR(frameMoved.y, moved.y, 1e-9);
    });
    CommandKey('z');
    Step([&] {
        EXPECT_NEAR(Kind(kDimSubGDT)->GetPts(0).x, before.x, 1e-6) << "the move undone";
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(GDTApp, OlderFileVersionsLeaveTheCalloutOutAndNewerOnesKeepIt) {
    script.waitForSteps = true;
    Step([&] { BuildFixture(); });
    struct Case {
        short version;
        char mode;
        size_t dims;
    };
    const Case cases[] = {{3, 2, 1}, {4, 2, 2}, {4, 1, 2}, {10, 2, 2}, {10, 1, 2}};
    for (Case const& c : cases) {
        Step([&, c] {
            SCOPED_TRACE(testing::Message() << c.version << " " << int(c.mode));
            // Saved from the fixture's window each time.
            FILE_SetExportFlavor(c.version);
            const std::string path = root + "docs/gdt_" + std::to_string(c.version) + "_" +
                                     std::to_string(int(c.mode)) + ".vq3";
            ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), c.mode, 0), 1);
            FILE_SetExportFlavor(10);
            EXPECT_EQ(NATIVE_LastWriteLeftOut(), c.version <= 3 ? 1 : 0);
            if (c.version <= 3) {
                EXPECT_NE(NATIVE_LastWriteReport().find("left out"), std::string::npos);
            }
            Reopen(path, c.mode);
            ASSERT_EQ(Dimensions().size(), c.dims) << NATIVE_LastReadReport();
            EXPECT_NE(Kind(kDimSubSectionLine + 1), nullptr) << "everything else is saved";
            if (c.dims == 2) {
                DimenClass* d = Kind(kDimSubGDT);
                ASSERT_NE(d, nullptr);
                ASSERT_NE(d->dimData.gdtData, nullptr);
                GDTDimData const& g = *d->dimData.gdtData;
                EXPECT_EQ(g.repeatQty, 2);
                EXPECT_EQ(g.feature, 1);
                EXPECT_DOUBLE_EQ(g.sizeValue2, 0.02);
                EXPECT_EQ(g.features[0].geomCharac, 8);
                EXPECT_EQ(g.features[0].matCond, 1);
                EXPECT_STREQ(g.features[0].datums[2].ref1, "C");
            }
            // The next case saves a fresh fixture of its own.
            WINDOW_SetFileChanged(0);
            ASSERT_EQ(WINDOW_AddDrawing(0), 1);
            BuildFixture();
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

// Stands in for the viewer File > Export opens the PDF in.
class NoViewer : public SysLauncher {
public:
    long Spawn(const std::vector<std::string>&) override { return -1; }
    bool Running(long) override { return false; }
};

class GDTPdf : public GDTApp {
protected:
    void SetUp() override {
        GDTApp::SetUp();
        SYS_SetLauncher(&viewer);
    }
    void TearDown() override {
        SYS_SetLauncher(nullptr);
        GDTApp::TearDown();
    }
    NoViewer viewer;
};

// File > Export "*.PDF" of the fixture: qpdf finds the file sound, and poppler reads back the
// callout's size, value, tolerances and datum letters and the label's two letters, which stand
// right of the callout, and no symbol as text.
TEST_F(GDTPdf, TheExportedPdfHoldsTheCalloutsAndTheLabelsTexts) {
    script.waitForSteps = true;
    OpenFixture();
    const std::string pdf = root + "docs/gdt_export.pdf";
    Through(10, "*.PDF", pdf);
    Step([&] {
        ASSERT_TRUE(std::filesystem::exists(pdf)) << (boxes.empty() ? "" : boxes[0].text);
        ASSERT_TRUE(pdftest::Have("qpdf") && pdftest::Have("pdftotext")) << "poppler-utils, qpdf";
        auto [rc, check] = pdftest::Shell("qpdf --check '" + pdf + "'");
        EXPECT_EQ(rc, 0) << check;
        auto [rt, page] = pdftest::Shell("pdftotext -bbox '" + pdf + "' -");
        ASSERT_EQ(rt, 0) << page;
        // Each word with its left edge on the page.
        std::multimap<std::string, double> words;
        const std::regex word("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
        for (std::sregex_iterator i(page.begin(), page.end(), word), end; i != end; ++i)
            words.emplace((*i)[2].str(), std::stod((*i)[1].str()));
        for (const char* w : {"2X", "10.00",
                              "\xC2\xB1"
                              "0.02",
                              "0.05", "B", "C"})
            EXPECT_EQ(words.count(w), 1u) << w << "\n" << page;
        ASSERT_EQ(words.count("A"), 3u) << "datum A and the label's two letters\n" << page;
        // The symbols are curves: their codes, letters of our own face, are no text.
        EXPECT_EQ(words.size(), 9u) << page;
        const double datumC = words.find("C")->second;
        int right = 0;
        for (auto [a, end] = words.equal_range("A"); a != end; ++a)
            right += a->second > datumC;
        EXPECT_EQ(right, 2) << "the section letters right of the frame\n" << page;
        WINDOW_SetFileChanged(0);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

class GDTPrint : public GDTApp {
protected:
    void SetUp() override {
        GDTApp::SetUp();
        onStarted = [] { VIEW_InstallServices(); };
        SYS_ResetPrinting();
        pdf = root + "docs/gdt.pdf";
        SysPrintDestination file;
        file.pdfPath = pdf;
        SYS_SetPrintDestination(file);
        SYS_PrintDialogResponder().print = [](SysPrintSettings&) { return short(1); };
    }
    void TearDown() override {
        SYS_PrintDialogResponder() = {};
        SYS_ResetPrinting();
        GDTApp::TearDown();
    }
    std::string pdf;
};

TEST_F(GDTPrint, ThePrintedPageHoldsTheCalloutsTextsAndFrame) {
    Pt3D corner;
    double width = 0, height = 0;
    std::vector<Pt3D> texts;
    Step([&] {
        // On the page: a model inch is an inch on paper at scale 1.
        GDTDimData const& g = *Callout(Pt3D(1, 1, 0), Pt3D(1.5, 1.6, 0), 1.0)->dimData.gdtData;
        corner = g.cellOrigin;
        for (double c : g.cellWidth)
            width += c;
        height = g.rowHeight;
        // The middles of "2X ", "10.00" and the datum letters.
        DimenClass* d = Kind(kDimSubGDT);
        for (short i : {0, 2, 15, 19, 23})
            texts.push_back(d->GetTextPtr(i)->m_pts[0] + Pt3D(0.05, 0.06, 0));
        WINDOW_SetFileChanged(0);
    });
    CommandKey('p');
    Step([&] { answers.push_back(2); });
    ASSERT_EQ(Run(), 0);
    // The print path paints texts as glyph coverage, which leaves no text for a reader to
    // extract: the texts are checked by their ink where they stand.
    // The frame's top edge is drawn: ink along it on the rendered page.
    SysTestPdfPage shot;
    ASSERT_TRUE(SYSTEST_RenderPdf(pdf, 4, &shot, 0));
    long on = 0, all = 0;
    for (double t = 0.1; t < 0.9; t += 0.05, ++all) {
        const Pt3D p = corner + Pt3D(width * t, 0, 0);
        on += shot.InkNear(18 + 72 * p.x, 792 - 18 - 72 * p.y, 2);
    }
    EXPECT_GE(on, all - 1) << "the frame's top edge";
    for (Pt3D const& p : texts) {
        EXPECT_TRUE(shot.InkNear(18 + 72 * p.x, 792 - 18 - 72 * p.y, 4)) << p.x << " " << p.y;
    }
    (void)height;
}

} // namespace
