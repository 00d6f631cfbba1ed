// File > Export "*.PDF" in the running application: the written file passes the PDF readers,
// holds the drawing's text and the drawing itself, and the drawing's title, changed state,
// recent files and layers are as before.

#include "app/tests/running_app.h"

#include "display/views/docwindow.h"
#include "foundation/basics/replacefile.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/kernapi.h"
#include "foundation/ui/menuids.h"
#include "foundation/ui/prompt.h"
#include "interaction/dialogs/drawwizdlg.h"
#include "interaction/dialogs/importexportdlg.h"
#include "interaction/dialogs/pdfoptionsdlg.h"
#include "interaction/exchange/filefilter_pdf.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/instream.h"
#include "interaction/ui/kvoevent.h"
#include "interaction/ui/treec.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/pict.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/dimensions/ndim.h"
#include "model/entities/layers.h"
#include "model/entities/mesh.h"
#include "model/exchange/pdf/testing/pdftools.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_primitives.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_launch.h"
#include "platform/views/renderoptions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace {

// The Layout menu's drawing wizard.
constexpr short kWizardItem = 13;

// Records what the export asks to open instead of starting a viewer.
class RecordingLauncher : public SysLauncher {
public:
    // Keeps the whole argument list of a launch, so a test can count the launches and read the
    // last argument, where the written file's path is expected. The -1 and the false from Running
    // mean that no process stands behind a launch.
    long Spawn(const std::vector<std::string>& argv) override {
        spawned.push_back(argv);
        return -1;
    }
    bool Running(long) override { return false; }
    std::vector<std::vector<std::string>> spawned;
};

// Drives the shown PDF options dialog through its events, as its controls send them.
namespace opts {
// Binds to a temporary event, which lives until the dispatch returns, so the helpers below can
// build their events in the call itself. The dispatch is called directly and does not pass through
// the posted mouse script that PdfApp::Click uses.
void Send(kvoPDFOptionsDlgC& d, unsigned id, kvoEvent&& e) {
    kvoDialog::SysDispatchEvent(&d, id, e);
}
void Press(kvoPDFOptionsDlgC& d, unsigned id) {
    Send(d, id, kvoEventPushBtn(0x500, d.FindCtl(id)));
}
void Radio(kvoPDFOptionsDlgC& d, unsigned id) {
    Send(d, id, kvoEventRadioBtn(0x700, d.FindCtl(id)));
}
// The control holds the new text before the edit event is sent, so whatever the dialog does on
// that event finds the typed value in place. The id must name a control of the dialog, since the
// result of FindCtl is used unchecked.
void Type(kvoPDFOptionsDlgC& d, unsigned id, const char* text) {
    kvoControl* c = d.FindCtl(id);
    c->SetText(text);
    c->ClrAPISetText();
    Send(d, id, kvoEventEdit(0x800, c));
}
// The index counts the list's entries from 0, so Pick(dialog, D::kPages, 1) chooses "Page 1". The
// cast is unchecked: the id must belong to a list control. As in Type, the choice is made first
// and the event sent after it.
void Pick(kvoPDFOptionsDlgC& d, unsigned id, unsigned index) {
    auto* c = static_cast<kvoBaseListControl*>(d.FindCtl(id));
    c->SetCurItem(index);
    Send(d, id, kvoEventDropDown(0xE00, c));
}
} // namespace opts

// Fixture for the PDF tests. A test queues its work with Step, and nothing queued happens before
// Run at the end of the test. Values that pass from one step to another therefore live in the
// test's own frame, which outlasts Run, and the steps capture them by reference.
class PdfApp : public RunningApp {
protected:
    void SetUp() override {
        RunningApp::SetUp();
        // The launcher is a member of this fixture and is handed over by address. TearDown takes
        // it back before the base class shuts down, so the system is not left with a pointer into
        // a destroyed fixture.
        SYS_SetLauncher(&launcher);
    }
    void TearDown() override {
        SYS_SetLauncher(nullptr);
        RunningApp::TearDown();
    }
    // Looks the dialog up afresh at each call, because it comes and goes between steps. A dialog
    // of the right type that is not managed is passed over, so nullptr means that none is up; the
    // first test uses this to see that OK closed it.
    static kvoImportExportDlgC* Dialog() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* p = dynamic_cast<kvoImportExportDlgC*>(d); p && p->IsManaged()) return p;
        return nullptr;
    }
    // Turns a menu item's number into its position in the menu. The item is found by menu number
    // times 256 plus item number, so item 10 of a menu numbered 3 would be 778. The position is
    // taken in the menu that holds the item, and 0 stands for an item that was not found.
    static short PositionOf(short menuId, short item) {
        kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
        return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
    }
    void ClickOK() { Click(kvoIdOK); }
    // Clicks a control with posted mouse events at the middle of its bounds: edges at 100 and 180
    // give x = 140. The dialog has to be up when the step runs, not when it is queued. A failed
    // assertion ends only this helper, before anything is posted.
    void Click(unsigned id) {
        kvoImportExportDlgC* d = Dialog();
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(id);
        ASSERT_NE(c, nullptr);
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // File > Export, "*.PDF", saved at path; with options, the options button first.
    void ExportPdf(const std::string& path, bool options = false) {
        Step([this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 10)); });
        // The path is captured by value, here and in the responder below, because the parameter is
        // gone by the time the step runs.
        Step([path] {
            kvoImportExportDlgC* d = Dialog();
            ASSERT_NE(d, nullptr) << "File > Export opens the dialog";
            ASSERT_TRUE(d->Choose("*.PDF"));
            // Answers the save dialog with the test's path. It is installed before the step that
            // clicks OK, so the answer is ready when the export asks for a file name.
            SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
                *f = FileNameSpec(path.c_str());
                return short(1);
            };
        });
        if (options) Step([this] { Click(kvoPDFFilterC::kOptions); });
        Step([this] { ClickOK(); });
    }
    RecordingLauncher launcher;
};

TEST_F(PdfApp, ExportWritesAReadablePdfAndLeavesTheDrawingAsItWas) {
    script.waitForSteps = true;
    const std::string pdf = root + "docs/drawing.pdf";
    // In Mac Roman, 0xA7 is the sharp s and 0xA1 the degree sign, so both must be converted on the
    // way to the page. The parentheses and the backslash have a meaning of their own inside a PDF
    // string and come out right only if they are escaped.
    const std::string typed = "Ma\xA7 20\xA1 (A)\\"; // Mac Roman
    std::string title, family;
    std::vector<std::string> recent;
    short changed = 0;
    unsigned short work = 0;
    Step([&] {
        LineClass* line = Line(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        line->Color(RGB8{255, 0, 0});
        auto* circle = new CircleClass(Pt3D(2, 2, 0), 1.0);
        thelist->Insert(circle);
        auto* poly = new PolyClass();
        poly->m_flags.subtype = POLY_ARBITRARY;
        const Pt3D corners[4] = {Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(6, 1, 0), Pt3D(5, 1, 0)};
        poly->AssignPts(corners, 4);
        poly->m_fillPattern = 1;
        poly->m_fillColor = RGB8{0, 0, 255};
        thelist->Insert(poly);
        auto* text = new TextClass(Pt3D(0, 3, 0), typed.c_str());
        text->SetTextType(TEXT_GetFontID("Arial"));
        text->SetStyle(2);
        thelist->Insert(text);
        // The family that the font id really leads to depends on the fonts of the machine. It is
        // kept so that the later step can expect the matching font name in the file: /F8 for
        // Arial, /F137 for another family.
        family = TEXT_GetFamilyName(text->GetTextType(), nullptr, 0);
        // The drawing is marked as changed before its title and state are noted. An export that
        // wrongly behaved like a save and cleared the mark would then show up in both comparisons.
        WINDOW_SetFileChanged(1);
        title = Title(CurrentId());
        changed = WINDOW_fileChangedState;
        recent = prefs->m_filing->m_recentFiles;
        work = layerlist->GetWork();
    });
    ExportPdf(pdf);
    Step([&] {
        EXPECT_EQ(Dialog(), nullptr) << "OK closes the dialog";
        ASSERT_TRUE(std::filesystem::exists(pdf)) << (boxes.empty() ? "" : boxes[0].text);
        EXPECT_EQ(Title(CurrentId()), title);
        EXPECT_EQ(WINDOW_fileChangedState, changed) << "the export is no save";
        EXPECT_EQ(prefs->m_filing->m_recentFiles, recent);
        EXPECT_EQ(layerlist->GetWork(), work);
        ASSERT_EQ(launcher.spawned.size(), 1u) << "the result is opened";
        EXPECT_EQ(launcher.spawned[0].back(), pdf);

        const std::string doc = pdftest::ReadFile(pdf);
        // These searches read the raw bytes of the file, so they rely on the page content being
        // written uncompressed. RG sets the stroke colour, c draws a Bezier curve, B fills and
        // strokes a path, and Q restores the graphics state.
        EXPECT_NE(doc.find("1.000000 0.000000 0.000000 RG"), std::string::npos) << "red line";
        EXPECT_NE(doc.find(" c\n"), std::string::npos) << "the circle as Bezier curves";
        EXPECT_NE(doc.find("B\nQ\n"), std::string::npos) << "the filled polygon";
        EXPECT_NE(doc.find(family == "Arial" ? "/F8 " : "/F137 "), std::string::npos) << family;
        if (pdftest::Have("qpdf")) {
            auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
            EXPECT_EQ(rc, 0) << out;
        }
        if (pdftest::Have("pdftotext")) {
            auto [rc, text] = pdftest::Shell("pdftotext '" + pdf + "' -");
            // The same text as typed above, now in UTF-8: the sharp s has become C3 9F and the
            // degree sign C2 B0, while the parentheses and the backslash are back without any
            // escapes.
            EXPECT_NE(text.find("Ma\xC3\x9F 20\xC2\xB0 (A)\\"), std::string::npos) << text;
        }
        if (pdftest::Have("pdfdetach")) {
            // The drawing's own file travels inside the PDF as the first attachment, under the
            // name that the current drawing window gives it.
            auto [rc, list] = pdftest::Shell("pdfdetach -list '" + pdf + "'");
            char name[kFileNameSpecText] = {};
            WINDOW_CurDrawWindow()->file.Name(name, sizeof name);
            EXPECT_NE(list.find(std::string("1: ") + name), std::string::npos) << list;
        }
        // The drawing still counts as changed here, because the export must leave that state
        // alone. An answer is therefore queued for the end of the run, where other tests set the
        // state to 0 instead.
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// A drawing of one text declares one font, a standard face that needs no embedding: pdffonts
// lists that font alone, mutool finds one font object, qpdf finds no fault.
TEST_F(PdfApp, ADrawingOfOneTextDeclaresOneStandardFont) {
    script.waitForSteps = true;
    const std::string pdf = root + "docs/onetext.pdf";
    Step([&] {
        auto* text = new TextClass(Pt3D(0, 3, 0), "One text");
        text->SetTextType(TEXT_GetFontID("Arial"));
        thelist->Insert(text);
    });
    ExportPdf(pdf);
    Step([&] {
        ASSERT_TRUE(std::filesystem::exists(pdf)) << (boxes.empty() ? "" : boxes[0].text);
        const std::string doc = pdftest::ReadFile(pdf);
        size_t declared = 0;
        // The line break in the pattern keeps longer type names such as /Type/FontDescriptor from
        // being counted as fonts. Starting again at at + 1 moves past the match just counted.
        for (size_t at = doc.find("/Type/Font\n"); at != std::string::npos;
             at = doc.find("/Type/Font\n", at + 1))
            ++declared;
        EXPECT_EQ(declared, 1u);
        if (pdftest::Have("qpdf")) {
            auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
            EXPECT_EQ(rc, 0) << out;
        }
        if (pdftest::Have("pdffonts")) {
            auto [rc, out] = pdftest::Shell("pdffonts '" + pdf + "'");
            EXPECT_EQ(rc, 0) << out;
            // A heading, a rule, then one line per font: "name type encoding emb sub uni ...".
            std::istringstream lines(out);
            std::vector<std::string> fonts;
            bool below = false;
            for (std::string line; std::getline(lines, line);) {
                // The line is judged before the flag is updated, so the rule itself is not taken
                // for a font. With a heading, a rule and one font line, the flag turns on at the
                // second line and only the third is stored.
                if (below && !line.empty()) fonts.push_back(line);
                below = below || line.rfind("----", 0) == 0;
            }
            ASSERT_EQ(fonts.size(), 1u) << out;
            // Searching backwards from position 0 tests for a prefix. The blank after the name
            // shuts out Helvetica-Bold and its like, and a subset tag in front of the name would
            // fail the test too.
            EXPECT_EQ(fonts[0].rfind("Helvetica ", 0), 0u) << "a standard face: " << fonts[0];
            EXPECT_NE(fonts[0].find("Type 1"), std::string::npos) << fonts[0];
        }
        if (pdftest::Have("mutool")) {
            auto [rc, out] = pdftest::Shell("mutool info -F '" + pdf + "'");
            EXPECT_EQ(rc, 0) << out;
            EXPECT_NE(out.find("Fonts (1):"), std::string::npos) << out;
            EXPECT_NE(out.find("Type1 'Helvetica'"), std::string::npos) << out;
        }
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PdfApp, OversizedDrawingsAskFirstAndFitTheLargestPage) {
    script.waitForSteps = true;
    struct Case {
        const char* what;
        short answer;
        const char* target;
    } cases[] = {
        {"scaled to the largest page", 1, "docs/wide.pdf"},
        {"cancelled: no file", 0, "docs/cancelled.pdf"},
    };
    unsigned short work = 0;
    Step([&] {
        // At 72 points to the inch, 300 inches come to 21600 points, more than the 14400 that the
        // page may measure. That is what makes the export ask before it writes.
        Line(Pt3D(0, 0, 0), Pt3D(300, 10, 0));
        work = layerlist->GetWork();
    });
    // The loop only queues the steps for both cases; they run later, one case after the other. The
    // reference c leads to an element of cases, which lives until Run has returned.
    for (const Case& c : cases) {
        Step([&] {
            // Boxes from the case before are dropped, so boxes[0] is this case's warning. The
            // answer is queued before the export starts, because the question comes up in the
            // middle of it.
            boxes.clear();
            answers.push_back(c.answer);
        });
        ExportPdf(root + c.target);
        Step([&] {
            SCOPED_TRACE(c.what);
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes[0].title, "Warning!");
            EXPECT_NE(boxes[0].text.find("exceed maximum allowed PDF page size"),
                      std::string::npos);
            // Pages are numbered from 0 in this text, and its lines end in a carriage return.
            EXPECT_NE(boxes[0].text.find("Page 0\r"), std::string::npos);
            EXPECT_EQ(layerlist->GetWork(), work);
            const std::string path = root + c.target;
            // One comparison covers both cases: with answer 1 the file must exist, with answer 0
            // it must not. The two cases write to different paths, so the first one's file cannot
            // be mistaken for the second's.
            EXPECT_EQ(std::filesystem::exists(path), c.answer != 0);
            if (c.answer && pdftest::Have("pdfinfo")) {
                auto [rc, info] = pdftest::Shell("pdfinfo '" + path + "'");
                // The long side is brought down from 21600 to exactly 14400 points, two thirds of
                // its size. The height is left out of the comparison.
                EXPECT_NE(info.find("Page size:       14400 x "), std::string::npos) << info;
            }
        });
    }
    Step([&] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

// The progress texts shown, passed on to the shell's own hook.
std::vector<std::string>& StatusTexts() {
    static std::vector<std::string> texts;
    return texts;
}
void (*shellShowStatus)(short, const char*, long, long, long) = nullptr;
// Stands in for the shell's status hook and hands each call on to it, so the application shows its
// progress as usual. A null text is recorded as an empty string, since a std::string must not be
// built from a null pointer.
void RecordStatus(short kind, const char* text, long total, long step, long current) {
    StatusTexts().push_back(text ? text : "");
    if (shellShowStatus) shellShowStatus(kind, text, total, step, current);
}

TEST_F(PdfApp, TheOptionsDialogMakesOnePagePerLayerSet) {
    script.waitForSteps = true;
    const std::string pdf = root + "docs/pages.pdf";
    unsigned short a = 0, b = 0, work = 0;
    SetID visible;
    std::vector<SetID> offered;
    // A start value that the dialog script overwrites. If it is still -9 afterwards, the script
    // never ran.
    int32_t offeredUnits = -9;
    Step([&] {
        work = layerlist->GetWork();
        a = layerlist->AddLayerUser("A", 0, 0);
        b = layerlist->AddLayerUser("B", 0, 0);
        // New entities are meant to land on the work layer, so it is switched before each group:
        // the line and one text for A, the circle and the other text for B. The old work layer is
        // put back at the end and compared again after the export.
        layerlist->SetWork(a);
        Line(Pt3D(0, 0, 0), Pt3D(4, 2, 0));
        thelist->Insert(new TextClass(Pt3D(0.5, 1, 0), "only on A"));
        layerlist->SetWork(b);
        thelist->Insert(new CircleClass(Pt3D(10, 10, 0), 1.0));
        thelist->Insert(new TextClass(Pt3D(10, 10, 0), "only on B"));
        layerlist->SetWork(work);
        // Notes the visible layers before the export. The same walk, with the same arguments, is
        // repeated afterwards to compare each layer's visibility with this set.
        for (unsigned short id = layerlist->FindFirst(2, 1, 0); id != LAYER_NONE;
             id = layerlist->FindNext(id, 2, 1, 0))
            if (layerlist->IsVisible(id)) visible.insert(id);
        // The script runs later, while the export has the options dialog up, and writes through
        // references into this test's variables. The slot must be emptied before the test ends,
        // which the step after the export does first of all.
        DLG_PDFOptionsScriptSlot() = [&](kvoPDFOptionsDlgC& dialog) {
            offered = dialog.GetLayersList();
            offeredUnits = dialog.GetUnits();
            char title[64] = {};
            dialog.GetText(title, sizeof title);
            EXPECT_STREQ(title, "PDF options");
            // Page 0 keeps A alone; page 1 is added with every layer and then keeps B.
            using D = kvoPDFOptionsDlgC;
            opts::Press(dialog, D::kCleanAll);
            // The added page becomes the one being edited, so the clearing and inverting that
            // follow act on page 1 and leave page 0 alone.
            opts::Press(dialog, D::kAddPage);
            EXPECT_EQ(dialog.PageNames(), (std::vector<std::string>{"Page 0", "Page 1"}));
            opts::Press(dialog, D::kCleanAll);
            opts::Press(dialog, D::kInvert);
            EXPECT_EQ(dialog.GetLayersList()[1].count(a), 1u) << "invert of none is all";
            dialog.SetPages({SetID{a}, dialog.GetLayersList()[1]});
            opts::Pick(dialog, D::kPages, 1);
            opts::Press(dialog, D::kCleanAll);
            opts::Press(dialog, D::kInvert);
            // GetLayersList is copied here, so changing pages[1] does not touch the dialog until
            // SetPages hands the whole list back.
            auto pages = dialog.GetLayersList();
            pages[1] = SetID{b};
            dialog.SetPages(pages);
            // Page 0: a custom 8.5 x 11 inch page with half-inch margins.
            opts::Pick(dialog, D::kUnits, kPdfInches);
            opts::Pick(dialog, D::kPages, 0);
            opts::Radio(dialog, D::kCustom);
            opts::Type(dialog, D::kWidth, "8.5");
            opts::Type(dialog, D::kHeight, "11");
            for (unsigned id : {D::kTop, D::kBottom, D::kLeft, D::kRight})
                opts::Type(dialog, id, "0.5");
            EXPECT_TRUE(dialog.IsSaveSettingsChecked()) << "checked to begin with";
            return short(1);
        };
        StatusTexts().clear();
        // The shell's hook is remembered before it is replaced, since RecordStatus calls it and
        // the step after the export puts it back. In the other order the recorder would remember
        // itself and call itself without end.
        shellShowStatus = promptHooks.showStatus;
        promptHooks.showStatus = RecordStatus;
    });
    ExportPdf(pdf, true);
    Step([&] {
        promptHooks.showStatus = shellShowStatus;
        DLG_PDFOptionsScriptSlot() = nullptr;
        const std::vector<std::string>& shown = StatusTexts();
        // The progress text counts pages from 1, while the dialog names them from 0: "Writing PDF
        // page 2..." belongs to "Page 1".
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Writing PDF page 2..."), shown.end());
        EXPECT_TRUE(promptState.statusText.empty()) << "the progress is cleared";
        ASSERT_EQ(offered.size(), 1u) << "one page of the visible layers to begin with";
        EXPECT_EQ(offered[0], visible);
        EXPECT_EQ(offeredUnits, kPdfInches) << "the drawing's inches";
        ASSERT_TRUE(std::filesystem::exists(pdf)) << (boxes.empty() ? "" : boxes[0].text);
        EXPECT_EQ(layerlist->GetWork(), work);
        // The export wrote one page with A alone and one with B alone. The drawing's own layers
        // must still be shown or hidden exactly as they were noted before it.
        for (unsigned short id = layerlist->FindFirst(2, 1, 0); id != LAYER_NONE;
             id = layerlist->FindNext(id, 2, 1, 0))
            EXPECT_EQ(layerlist->IsVisible(id) != 0, visible.count(id) != 0) << "layer " << id;
        DrawingSettings* stored = WINDOW_CurrentSettings();
        ASSERT_NE(stored, nullptr);
        // The pages arrive in the drawing's settings because the save-settings box was left
        // checked. The later test with the box unchecked expects an empty list instead.
        EXPECT_EQ(stored->pdfLayers, (std::vector<SetID>{SetID{a}, SetID{b}})) << "kept";
        EXPECT_EQ(stored->pdfUnits, kPdfInches);
        if (pdftest::Have("qpdf")) {
            auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
            EXPECT_EQ(rc, 0) << out;
        }
        if (pdftest::Have("pdfinfo")) {
            auto [rc, info] = pdftest::Shell("pdfinfo -f 1 -l 2 '" + pdf + "'");
            EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
            EXPECT_NE(info.find("Page    1 size:  612 x 792 pts"), std::string::npos) << info;
            // Fitted to the circle's 2 inches high and the widest pen.
            EXPECT_NE(info.find("Page    2 size:  "), std::string::npos) << info;
            // The circle of radius 1 is 2 inches high, which is 144 points, and the pen adds one
            // more. The width is not compared. The pattern can only match page 2, since page 1
            // ends in 792.
            EXPECT_NE(info.find(" x 145 pts\n"), std::string::npos) << info;
        }
        if (pdftest::Have("pdftotext")) {
            auto [rc1, one] = pdftest::Shell("pdftotext -f 1 -l 1 '" + pdf + "' -");
            EXPECT_NE(one.find("only on A"), std::string::npos) << one;
            EXPECT_EQ(one.find("only on B"), std::string::npos) << one;
            auto [rc2, two] = pdftest::Shell("pdftotext -f 2 -l 2 '" + pdf + "' -");
            EXPECT_EQ(two.find("only on A"), std::string::npos) << two;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The tree's item of a layer, as the options dialog shows it.
kvoTreeItemChecked* TreeItem(kvoPDFOptionsDlgC& d, const char* label) {
    auto* tree = static_cast<kvoTreeControl*>(d.FindCtl(kvoPDFOptionsDlgC::kLayers));
    kvoTree& top = tree->TreeCtrlData();
    for (long n = 0; n < top.Qty(0); ++n)
        if (std::string(top.Data(n)->GetLabel()) == label)
            return dynamic_cast<kvoTreeItemChecked*>(top.Data(n));
    return nullptr;
}
// A click on the item's check box: the tree toggles it and tells the dialog.
void Toggle(kvoPDFOptionsDlgC& d, const char* label) {
    kvoTreeItemChecked* item = TreeItem(d, label);
    ASSERT_NE(item, nullptr) << label;
    item->SetChecked(!item->IsChecked());
    opts::Send(d, kvoPDFOptionsDlgC::kLayers,
               kvoEventTreeSelChange(item, d.FindCtl(kvoPDFOptionsDlgC::kLayers)));
}

TEST_F(PdfApp, PagesOfTheirOwnSizesAndAConvertedDrawingAttached) {
    script.waitForSteps = true;
    const std::string pdf = root + "docs/sized.pdf";
    const std::string out = root + "docs/converted.dxf";
    unsigned short a = 0, b = 0, work = 0;
    Step([&] {
        work = layerlist->GetWork();
        a = layerlist->AddLayerUser("A", 0, 0);
        b = layerlist->AddLayerUser("B", 0, 0);
        layerlist->SetWork(a);
        Line(Pt3D(0, 0, 0), Pt3D(4, 2, 0));
        thelist->Insert(new TextClass(Pt3D(0.5, 1, 0), "only on A"));
        layerlist->SetWork(b);
        thelist->Insert(new TextClass(Pt3D(10, 10, 0), "only on B"));
        layerlist->SetWork(work);
        // Answers the dialog that asks for the format of the converted copy. If "*.DXF" is not on
        // offer the answer is 0, so no file is added and the check on the file list fails.
        DLG_AttachFileScriptSlot() = [](kvoImportExportDlgC& d) {
            return short(d.Choose("*.DXF") ? 1 : 0);
        };
        DLG_PDFOptionsScriptSlot() = [&](kvoPDFOptionsDlgC& dialog) {
            using D = kvoPDFOptionsDlgC;
            // Millimetres are set before the sizes are typed: 100 mm is 100 / 25.4 x 72 = 283.465
            // points. The A4 page of 210 x 297 mm comes to 595.276 x 841.89 points in the same
            // way.
            opts::Pick(dialog, D::kUnits, kPdfMillimetres);
            // Page 0: layer A on a custom 100 x 100 mm page.
            Toggle(dialog, "B");
            opts::Radio(dialog, D::kCustom);
            opts::Type(dialog, D::kWidth, "100");
            opts::Type(dialog, D::kHeight, "100");
            // Page 1: layer B on the first standard size, A4.
            opts::Press(dialog, D::kAddPage);
            // A page added here starts with every layer checked, so one click on A takes A away
            // and leaves B. Page 0 started from the visible layers and lost B in the same manner.
            Toggle(dialog, "A");
            opts::Radio(dialog, D::kStandard);
            opts::Press(dialog, D::kAddConverted);
            EXPECT_EQ(dialog.GetFilesList().size(), 1u);
            if (!dialog.GetFilesList().empty()) {
                const FPathDialog& entry = dialog.GetFilesList().back();
                EXPECT_NE(entry.converter, nullptr);
                // Everything from the first dot onward must be the new suffix. A name such as
                // plan.old.dxf would give ".old.dxf" and fail, so a former suffix may not stay in
                // front of the new one.
                EXPECT_EQ(entry.path.substr(entry.path.find('.')), ".dxf") << entry.path;
            }
            return short(1);
        };
    });
    ExportPdf(pdf, true);
    Step([&] {
        DLG_PDFOptionsScriptSlot() = nullptr;
        DLG_AttachFileScriptSlot() = nullptr;
        ASSERT_TRUE(std::filesystem::exists(pdf)) << (boxes.empty() ? "" : boxes[0].text);
        // No message is expected in this export. Each box that was answered becomes a failure of
        // its own, so the test's output holds all their texts.
        for (const AnsweredBox& box : boxes)
            ADD_FAILURE() << box.title << ": " << box.text;
        DrawingSettings* stored = WINDOW_CurrentSettings();
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(stored->pdfLayers.size(), 2u);
        EXPECT_EQ(stored->pdfLayers[0].count(a), 1u) << "the visible layers without B";
        EXPECT_EQ(stored->pdfLayers[0].count(b), 0u);
        EXPECT_EQ(stored->pdfLayers[1].count(b), 1u) << "every layer without A";
        EXPECT_EQ(stored->pdfLayers[1].count(a), 0u);
        ASSERT_EQ(stored->pdfPageSizes.size(), 2u);
        // The size is kept in the chosen units: 100 for millimetres, not the 283.465 points
        // written to the page.
        EXPECT_EQ(stored->pdfPageSizes[0].width, 100);
        EXPECT_TRUE(stored->pdfPageSizes[1].isStandard);
        EXPECT_EQ(stored->pdfUnits, kPdfMillimetres);
        if (pdftest::Have("qpdf")) {
            auto [rc, check] = pdftest::Shell("qpdf --check '" + pdf + "'");
            EXPECT_EQ(rc, 0) << check;
            auto [rc2, list] = pdftest::Shell("qpdf --list-attachments '" + pdf + "'");
            EXPECT_NE(list.find(".dxf"), std::string::npos) << list;
        }
        if (pdftest::Have("pdfinfo")) {
            auto [rc, info] = pdftest::Shell("pdfinfo -f 1 -l 2 '" + pdf + "'");
            EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
            EXPECT_NE(info.find("Page    1 size:  283.465 x 283.465 pts"), std::string::npos)
                << info;
            EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89 pts (A4)"), std::string::npos)
                << info;
        }
        if (pdftest::Have("pdftotext")) {
            auto [rc1, one] = pdftest::Shell("pdftotext -f 1 -l 1 '" + pdf + "' -");
            EXPECT_NE(one.find("only on A"), std::string::npos) << one;
            EXPECT_EQ(one.find("only on B"), std::string::npos) << one;
        }
        if (pdftest::Have("pdfdetach")) {
            auto [rc, list] = pdftest::Shell("pdfdetach -list '" + pdf + "'");
            // The drawing itself first, then the converted copy.
            EXPECT_NE(list.find("2 embedded files"), std::string::npos) << list;
            // Attachment 2 is the converted copy, since the drawing itself takes number 1. Saving
            // it to a file of its own lets an independent reader open it.
            auto [rc2, saved] = pdftest::Shell("pdfdetach -save 2 -o '" + out + "' '" + pdf + "'");
            EXPECT_EQ(rc2, 0) << saved;
            if (std::filesystem::exists("/usr/lib/python3/dist-packages/ezdxf")) {
                auto [rc3, read] = pdftest::Shell(
                    "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                    "print(len(d.modelspace()))\" '" +
                    out + "'");
                EXPECT_EQ(rc3, 0) << read;
                // The line and the two texts make at least three entities. If the script printed
                // something that is not a number, atoi gives 0 and the check fails.
                EXPECT_GE(std::atoi(read.c_str()), 3) << read;
            }
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PdfApp, TheOptionsStartFromTheDrawingsStoredPagesAndKeepThemAsAsked) {
    script.waitForSteps = true;
    // The stored options start as one page in millimetres in both cases. Cancelling must leave
    // them so; OK with the box unchecked must empty the page list and set the units to -1.
    struct Case {
        const char* what;
        short answer;
        bool save;
        size_t keptPages;
        int32_t keptUnits;
    } cases[] = {
        {"cancelled: the stored options stay", 0, false, 1, kPdfMillimetres},
        {"OK without save-settings: cleared", 1, false, 0, -1},
    };
    unsigned short a = 0;
    Step([&] {
        a = layerlist->AddLayerUser("A", 0, 0);
        Line(Pt3D(0, 0, 0), Pt3D(2, 1, 0));
    });
    // The steps run after this loop: what they share outlives it.
    std::vector<SetID> offered;
    int32_t units = -9;
    for (const Case& c : cases) {
        Step([&] {
            // Both values are reset for each case. Without this, the second case could pass on
            // what the first one's script had recorded.
            offered.clear();
            units = -9;
            DrawingSettings* stored = WINDOW_CurrentSettings();
            ASSERT_NE(stored, nullptr);
            // 4321 names no layer of the drawing.
            stored->pdfLayers = {SetID{a, 4321}};
            stored->pdfUnits = kPdfMillimetres;
            DLG_PDFOptionsScriptSlot() = [&](kvoPDFOptionsDlgC& dialog) {
                offered = dialog.GetLayersList();
                units = dialog.GetUnits();
                auto* save = static_cast<kvoCheckBtnControl*>(
                    dialog.FindCtl(kvoPDFOptionsDlgC::kSaveSettings));
                save->SetChecked(c.save ? 1 : 0);
                // Cancelling the options closes that dialog alone. The next step of ExportPdf
                // still clicks OK in the export dialog, and Click fails if that one is no longer
                // up.
                if (!c.answer) opts::Press(dialog, kvoIdCancel);
                return c.answer;
            };
        });
        ExportPdf(root + "docs/stored.pdf", true);
        Step([&] {
            SCOPED_TRACE(c.what);
            DLG_PDFOptionsScriptSlot() = nullptr;
            EXPECT_EQ(offered, (std::vector<SetID>{SetID{a}})) << "gone layers drop out";
            EXPECT_EQ(units, kPdfMillimetres);
            DrawingSettings* stored = WINDOW_CurrentSettings();
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->pdfLayers.size(), c.keptPages);
            EXPECT_EQ(stored->pdfUnits, c.keptUnits);
        });
    }
    Step([&] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PdfApp, FurtherFilesFromTheOptionsAreAttachedAndAMissingOneIsTold) {
    script.waitForSteps = true;
    const std::string pdf = root + "docs/attached.pdf";
    const std::string notes = root + "docs/notes.txt";
    Step([&] {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete when the export reads it.
        std::ofstream(notes) << "further notes";
        Line(Pt3D(0, 0, 0), Pt3D(2, 1, 0));
        DLG_PDFOptionsScriptSlot() = [&](kvoPDFOptionsDlgC& dialog) {
            // The counter belongs to the responder and lasts from one call to the next, which is
            // why the lambda is mutable. The first press of Add receives notes.txt, and the second
            // receives the path of a file that does not exist.
            SYS_FileDialogResponder().openFile = [&, n = 0](FileNameSpec* f, short) mutable {
                *f = FileNameSpec((n++ ? root + "docs/missing.txt" : notes).c_str());
                return short(1);
            };
            opts::Press(dialog, kvoPDFOptionsDlgC::kAdd);
            opts::Press(dialog, kvoPDFOptionsDlgC::kAdd);
            SYS_FileDialogResponder().openFile = nullptr;
            // The missing file still takes its place in the list. Its absence must be reported in
            // a box, and it must not keep the PDF from being written with the files that can be
            // read.
            EXPECT_EQ(dialog.GetFilesList().size(), 2u);
            return short(1);
        };
    });
    ExportPdf(pdf, true);
    Step([&] {
        DLG_PDFOptionsScriptSlot() = nullptr;
        ASSERT_TRUE(std::filesystem::exists(pdf));
        bool told = false;
        for (const AnsweredBox& b : boxes)
            told = told || (b.title == "Can't load file" &&
                            b.text.find("missing.txt'") != std::string::npos);
        EXPECT_TRUE(told);
        if (pdftest::Have("qpdf")) {
            auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
            EXPECT_EQ(rc, 0) << out;
        }
        if (pdftest::Have("pdfdetach")) {
            auto [rc, list] = pdftest::Shell("pdfdetach -list '" + pdf + "'");
            // The two are the drawing and notes.txt; the missing file leaves no empty entry
            // behind. Reading the second one back shows that its content went in unchanged, not
            // just its name.
            EXPECT_NE(list.find("2 embedded files"), std::string::npos) << list;
            EXPECT_NE(list.find("2: notes.txt"), std::string::npos) << list;
            const std::string out = root + "docs/notes.out";
            pdftest::Shell("pdfdetach -save 2 -o '" + out + "' '" + pdf + "'");
            EXPECT_EQ(pdftest::ReadFile(out), "further notes");
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// The pixels of the first page at 72 dpi that pass the test.
long Pixels(const std::string& pdf, const std::function<bool(int r, int g, int b)>& test) {
    const std::string base = pdf + ".page";
    auto [rc, out] =
        pdftest::Shell("pdftoppm -r 72 -f 1 -l 1 -singlefile '" + pdf + "' '" + base + "'");
    const std::string ppm = pdftest::ReadFile(base + ".ppm");
    int w = 0, h = 0, max = 0, used = 0;
    // The %n stores the length of the header read so far and is not counted in the result, so 3
    // means that all three numbers were found. One white-space byte follows the header: for "P6
    // 612 792 255" used is 14 and the pixels start at byte 15.
    if (rc != 0 || std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) < 3) return -1;
    long n = 0;
    // Takes three bytes a pixel and stops before an incomplete triple. The casts keep levels above
    // 127 from turning negative where char is signed.
    for (size_t i = size_t(used) + 1; i + 2 < ppm.size(); i += 3)
        n += test((unsigned char)ppm[i], (unsigned char)ppm[i + 1], (unsigned char)ppm[i + 2]);
    return n;
}

// The first page at dpi as grey levels, row by row; empty when it cannot be rendered.
struct GreyPage {
    int w = 0, h = 0;
    std::string grey;
    // Rows run from the top of the page downward: on a page 100 pixels wide, At(5, 2) reads byte
    // 205. There is no range check, so the caller must keep x and y on the page.
    int At(int x, int y) const { return (unsigned char)grey[size_t(y) * size_t(w) + size_t(x)]; }
};
// Works as Pixels does, but for the grey format with one byte a pixel. An empty page, with w and h
// at 0, stands for each failure.
GreyPage Render(const std::string& pdf, int dpi) {
    const std::string base = pdf + ".grey";
    auto [rc, out] = pdftest::Shell("pdftoppm -gray -r " + std::to_string(dpi) +
                                    " -f 1 -l 1 -singlefile '" + pdf + "' '" + base + "'");
    const std::string pgm = pdftest::ReadFile(base + ".pgm");
    GreyPage page;
    int max = 0, used = 0;
    if (rc != 0 || std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &page.w, &page.h, &max, &used) < 3)
        return {};
    page.grey = pgm.substr(size_t(used) + 1);
    // Image data shorter than the header promises is rejected, so that At cannot read past the end
    // for a point on the page.
    if (page.grey.size() < size_t(page.w) * size_t(page.h)) return {};
    return page;
}

// A thick outline lies whole on its fitted page: across each side, through the middle of the
// page, the stroke is as wide as its pen from the page's edge inward, not cut by it.
TEST_F(PdfApp, AThickOutlineLiesWholeOnItsFittedPage) {
    script.waitForSteps = true;
    // Negative widths are in inches: 0.1 x 72 = 7.2 points and 0.0625 x 72 = 4.5 points. The
    // positive width of 100 has to come out at 2 points. Width 0 is the thinnest pen and still has
    // to leave ink.
    struct Case {
        const char* what;
        float width;   // the pen's
        double points; // the stroke's width on the page
    } cases[] = {
        {"a tenth of an inch", -0.1f, 7.2},
        {"a sixteenth of an inch", -0.0625f, 4.5},
        {"two points given in the positive measure", 100.0f, 2.0},
        {"the thinnest pen, drawn a device pixel wide", 0.0f, 0.5},
    };
    for (const Case& c : cases) {
        // Each case writes a file of its own, thick0.pdf to thick3.pdf, numbered by its position
        // in the table.
        const std::string pdf = root + "docs/thick" + std::to_string(&c - cases) + ".pdf";
        Step([&] {
            // The outline of the case before is marked as deleted, so the page is fitted to the
            // new one and shows its pen alone.
            for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
                e->Data()->m_flags.deleted = 1;
            // A stroke is centred on its line, so half of it lies outside this 3 x 2 rectangle. A
            // page fitted to the bare corners would cut that half off.
            const Pt3D corners[] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 2, 0), Pt3D(0, 2, 0)};
            for (int i = 0; i < 4; ++i) {
                // The remainder closes the outline: the last side runs from corner 3 back to
                // corner 0.
                LineClass* side = Line(corners[i], corners[(i + 1) % 4]);
                side->m_flags.pen.SetWidth(c.width);
            }
        });
        ExportPdf(pdf);
        // The path is copied because it belongs to one turn of the loop, while the case is
        // captured by reference because the table outlives Run.
        Step([this, &c, pdf] {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(std::filesystem::exists(pdf)) << (boxes.empty() ? "" : boxes[0].text);
            if (!pdftest::Have("pdftoppm")) return;
            constexpr int kDpi = 144; // two pixels a point
            const GreyPage page = Render(pdf, kDpi);
            ASSERT_GT(page.w, 0);
            // Any ink: a reader draws the thinnest pen a faint pixel wide.
            const auto inked = [](int grey) { return grey < 250; };
            // The dark run from the page's edge inward along a row or column.
            const auto run = [&](int x, int y, int dx, int dy) {
                int n = 0;
                while (x >= 0 && y >= 0 && x < page.w && y < page.h && inked(page.At(x, y))) {
                    ++n;
                    x += dx;
                    y += dy;
                }
                return n;
            };
            // The four cases come to 14, 9, 4 and 1 pixels; 7.2 points, for example, give 14.4,
            // rounded to 14. The check below allows one pixel less for the reader's rounding. For
            // the thinnest pen that leaves 0, so there the margin check is the one that counts.
            const int expected = int(std::lround(c.points * kDpi / 72));
            // A row or column through the middle of the page meets each side at a right angle and
            // far from the corners, so the dark run measures the pen's width and nothing else.
            const int midX = page.w / 2, midY = page.h / 2;
            const struct {
                const char* side;
                int x, y, dx, dy;
            } sides[] = {{"left", 0, midY, 1, 0},
                         {"right", page.w - 1, midY, -1, 0},
                         {"top", midX, 0, 0, 1},
                         {"bottom", midX, page.h - 1, 0, -1}};
            for (const auto& s : sides) {
                // A stroke cut by the edge is half as wide, or starts a pixel in and has no run.
                int x = s.x, y = s.y, margin = 0;
                // Up to two light pixels at the edge are forgiven as rounding by the reader. A
                // third one ends the search and fails the check, and the run is then measured from
                // where the ink begins.
                while (margin < 3 && !inked(page.At(x, y))) {
                    ++margin;
                    x += s.dx;
                    y += s.dy;
                }
                EXPECT_LT(margin, 3) << s.side << ": the stroke keeps to the edge";
                EXPECT_GE(run(x, y, s.dx, s.dy), expected - 1)
                    << s.side << ": the stroke's whole width on the page (" << expected
                    << " pixels)";
            }
        });
    }
    Step([&] { WINDOW_SetFileChanged(0); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PdfApp, PicturesDimensionsArrowheadsAndShadedSolidsReachThePage) {
    script.waitForSteps = true;
    const std::string pdf = root + "docs/kinds.pdf";
    // The render mode is global to the application. It is noted here, before the steps run, and
    // put back as the first act of the checking step, so a failed assertion there cannot leave
    // shading on for later tests.
    const unsigned char mode = RenderOptions.renderMode;
    Step([&] {
        LineClass* arrowed = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        arrowed->m_flags.pen.ShowArrowEnd(1);
        auto* picture = new PictClass(255, 0, 0);
        // The corners go in opposite pairs, (0,1) with (1,2) and then (0,2) with (1,1), not round
        // the square.
        const Pt3D corners[] = {Pt3D(0, 1, 0), Pt3D(1, 2, 0), Pt3D(0, 2, 0), Pt3D(1, 1, 0)};
        picture->AssignPts(corners, 4);
        thelist->Insert(picture);
        auto* dimension = new DimenClass();
        dimension->m_flags.SetSubType(kDimSubTextOnly);
        const Pt3D at(2, 3, 0);
        dimension->AssignPts(&at, 1);
        // SetTextStr gives back the text it has set, and its point is placed at once, so the
        // dimension's text has a position before the entity joins the drawing.
        dimension->SetTextStr(0, "12.70")->m_pts[0] = at;
        thelist->Insert(dimension);
        auto* block = new SolidClass();
        block->m_flags.SetSubType(120);
        const Pt3D corner(6, 0, 0);
        block->AssignPts(&corner, 1);
        // The three sizes and the axes are filled in before GEI_BlockSolid, which is given nothing
        // but the solid and has to find its measures there. The block must be built before it is
        // regenerated and its extents are taken.
        for (int i = 0; i < 3; ++i)
            SOLIDU_Dim(block->data, i) = 2;
        block->data.XAxis = Pt3D(1, 0, 0);
        block->data.YAxis = Pt3D(0, 1, 0);
        ASSERT_EQ(GEI_BlockSolid(block), 1);
        thelist->Insert(block);
        block->Regen();
        block->CalcExtents(31);
        RenderOptions.renderMode = 3; // Gouraud
    });
    ExportPdf(pdf);
    Step([&] {
        RenderOptions.renderMode = mode;
        ASSERT_TRUE(std::filesystem::exists(pdf)) << (boxes.empty() ? "" : boxes[0].text);
        const std::string doc = pdftest::ReadFile(pdf);
        EXPECT_NE(doc.find("0.000000 0.000000 0.000000 rg\n"), std::string::npos)
            << "the arrowhead filled black";
        // Facets of the black block lit from its grey.
        const std::regex grey("([0-9.]+) \\1 \\1 rg\n[^B]*B\n");
        EXPECT_TRUE(std::regex_search(doc, grey)) << "grey facets";
        if (pdftest::Have("qpdf")) {
            auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
            EXPECT_EQ(rc, 0) << out;
        }
        if (pdftest::Have("pdfimages")) {
            auto [rc, list] = pdftest::Shell("pdfimages -list '" + pdf + "'");
            EXPECT_NE(list.find("jpeg"), std::string::npos) << list;
        }
        if (pdftest::Have("pdftotext")) {
            auto [rc, text] = pdftest::Shell("pdftotext '" + pdf + "' -");
            EXPECT_NE(text.find("12.70"), std::string::npos) << "the dimension's text: " << text;
        }
        if (pdftest::Have("pdftoppm")) {
            // An inch square holds 72 x 72 = 5184 pixels at this resolution. Fewer than half of
            // them are asked for, which leaves room for soft edges and JPEG colours, and a failed
            // rendering gives -1 and fails as well.
            const long red =
                Pixels(pdf, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; });
            EXPECT_GT(red, 2500) << "the red picture, an inch square";
            // The upper bound leaves out the white paper and the lower one the black lines and
            // text. Two inches square are 144 x 144 = 20736 pixels, well above the 12000 asked
            // for.
            const long shaded = Pixels(
                pdf, [](int r, int g, int b) { return r == g && g == b && r > 100 && r < 253; });
            EXPECT_GT(shaded, 12000) << "the block lit grey, two inches square";
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

// Drawing views reach the page as the lines they show: the wizard's sheet of a block, exported
// with its views shown and again with them hidden.
TEST_F(PdfApp, DrawingViewsReachThePageAsTheLinesTheyShow) {
    script.waitForSteps = true;
    const std::string with = root + "docs/views.pdf", without = root + "docs/noviews.pdf";
    std::vector<EntData*> views;
    Step([&] {
        BODY* body = nullptr;
        ASSERT_TRUE(api_make_cuboid(4, 2, 1, body).ok());
        auto* block = new SolidClass;
        GEI_AssignBody(block, body, 0);
        thelist->Insert(block);
        block->Regen();
        // The wizard is started from the menu like any other command, so the block is selected
        // beforehand for it to work on.
        gSelect->SelectOne(block, 1, 1, 0);
        // Plays the user's part in the wizard: the dialog is told that it is shown and then gets a
        // press of OK, so its own settings decide the sheet.
        DLG_DrawWizResponderSlot() = [](kvoDrawWizDlgC& d) {
            kvoEventDlg shown(257);
            kvoDialog::SysDispatchEvent(&d, kvoDrawWizDlgC::kDialog, shown);
            kvoEventPushBtn ok(0x500);
            kvoDialog::SysDispatchEvent(&d, kvoIdOK, ok);
            return short(1);
        };
        // The command has run to its end when this call returns. That is why the responder can be
        // removed right after it and the views can be collected in the same step.
        instream_options(kLayoutMenu, kWizardItem);
        DLG_DrawWizResponderSlot() = nullptr;
        block->m_flags.shown = 0; // the sheet shows the views only
        gSelect->DeSelect(1);
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (e->Data()->m_flags.type == ENT_AUXVIEW && !e->Data()->m_flags.deleted)
                views.push_back(e->Data());
        ASSERT_EQ(views.size(), 4u) << "front, top, right and isometric";
    });
    ExportPdf(with);
    Step([&] {
        // The same drawing is exported a second time without the views, so whatever else the page
        // carries is in both files and cancels out when the dark pixels are compared.
        for (EntData* v : views)
            v->m_flags.shown = 0;
    });
    ExportPdf(without);
    Step([&] {
        for (EntData* v : views)
            v->m_flags.shown = 1;
        ASSERT_TRUE(std::filesystem::exists(with));
        ASSERT_TRUE(std::filesystem::exists(without));
        if (pdftest::Have("qpdf")) {
            auto [rc, out] = pdftest::Shell("qpdf --check '" + with + "'");
            EXPECT_EQ(rc, 0) << out;
        }
        if (pdftest::Have("pdftoppm")) {
            const auto dark = [](int r, int g, int b) { return r < 128 && g < 128 && b < 128; };
            const long shown = Pixels(with, dark), hidden = Pixels(without, dark);
            // Pixels returns -1 when rendering fails. Without this check a failed second file
            // would look like a page with hardly any ink and make the comparison too easy to pass.
            ASSERT_GE(hidden, 0);
            // Four views of a 4 x 2 x 1 block: the ink that the hidden export lacks.
            EXPECT_GT(shown, hidden + 200)
                << shown << " dark pixels with the views, " << hidden << " without";
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PdfApp, AShadedMeshIsDrawnFacetByFacet) {
    script.waitForSteps = true;
    const std::string pdf = root + "docs/mesh.pdf";
    const unsigned char mode = RenderOptions.renderMode;
    size_t facets = 0;
    Step([&] {
        auto* mesh = new MeshClass();
        // A non-planar quadrilateral and a triangle.
        const DPt3D corners[] = {DPt3D(0, 0, 0), DPt3D(2, 0, 0), DPt3D(2, 2, 1), DPt3D(0, 2, 0),
                                 DPt3D(3, 0, 0)};
        for (const DPt3D& p : corners) {
            mesh->m_vertices.push_back(p);
            mesh->m_normals.push_back(DPt3D(0, 0, 1));
        }
        FacetStruct quad{{0, 1, 2, 3}, {0, 1, 2, 3}, 0};
        // A facet holds four vertex indices and four normal indices; -1 in the last place makes it
        // a triangle. The triangle shares vertices 1 and 2 with the quadrilateral.
        FacetStruct triangle{{1, 4, 2, -1}, {1, 4, 2, -1}, 0};
        mesh->m_facets = {quad, triangle};
        facets = mesh->m_facets.size();
        mesh->Color(RGB8{0, 0, 0});
        thelist->Insert(mesh);
        RenderOptions.renderMode = 3;
    });
    ExportPdf(pdf);
    Step([&] {
        RenderOptions.renderMode = mode;
        ASSERT_TRUE(std::filesystem::exists(pdf)) << (boxes.empty() ? "" : boxes[0].text);
        const std::string doc = pdftest::ReadFile(pdf);
        size_t filled = 0;
        // Each facet: its path, filled and stroked, in a state of its own.
        for (size_t at = doc.find(" l\nB\nQ\n"); at != std::string::npos;
             at = doc.find(" l\nB\nQ\n", at + 1))
            ++filled;
        // The mesh has 2 facets. The bent quadrilateral counts for two triangles and the other
        // facet for one, so at least 2 + 1 = 3 filled paths are expected.
        EXPECT_GE(filled, facets + 1) << "at least the quadrilateral's two triangles and one more";
        const std::regex grey("([0-9.]+) \\1 \\1 rg\n[^B]*B\n");
        EXPECT_TRUE(std::regex_search(doc, grey)) << "the black mesh lit grey";
        if (pdftest::Have("qpdf")) {
            auto [rc, out] = pdftest::Shell("qpdf --check '" + pdf + "'");
            EXPECT_EQ(rc, 0) << out;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(PdfApp, FailedWritesAreToldAndTheOldFileKept) {
    script.waitForSteps = true;
    // The first target lies under docs/plain, which the first step creates as an ordinary file, so
    // no file can be created below it. The second path can be written to, and there the write
    // itself is made to fail.
    struct Case {
        const char* what;
        std::string target;
        bool failWrites;
    } cases[] = {
        {"a folder that is a file", root + "docs/plain/old.pdf", false},
        {"a write that fails", root + "docs/old.pdf", true},
    };
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        std::ofstream(root + "docs/plain") << "not a folder";
        std::ofstream(root + "docs/old.pdf") << "old";
    });
    for (const Case& c : cases) {
        Step([&] {
            boxes.clear();
            // The probe refuses a write of whatever size. It is set for the second case only and
            // removed at the start of the checking step, so the writes of later steps are not
            // affected.
            if (c.failWrites) FILE_ReplacingWriteProbe() = [](size_t) { return false; };
        });
        ExportPdf(c.target);
        Step([&] {
            SCOPED_TRACE(c.what);
            FILE_ReplacingWriteProbe() = nullptr;
            bool told = false;
            for (const AnsweredBox& b : boxes)
                told = told || b.title == "Error creating PDF file";
            EXPECT_TRUE(told);
            // The launcher's record is not cleared between the cases, so an empty list after the
            // second one covers them both.
            EXPECT_TRUE(launcher.spawned.empty()) << "nothing written, nothing opened";
        });
    }
    Step([&] {
        // The failed write was aimed at a file that already existed, and its old content must
        // still be there in full. The plain file that blocked the first case must be untouched as
        // well.
        EXPECT_EQ(pdftest::ReadFile(root + "docs/old.pdf"), "old");
        EXPECT_EQ(pdftest::ReadFile(root + "docs/plain"), "not a folder");
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
