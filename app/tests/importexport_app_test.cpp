// File > Import, Export and Convert Files in the running application: the filter lists of each
// direction, the remembered format, one file per object and a batch conversion of a folder tree
// that never writes over its inputs.

#include "app/tests/filter_dialog_app.h"

#include "display/views/docwindow.h"
#include "display/windows/statuswin.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/exchange/filefilter.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "model/curves/line.h"
#include "model/entities/layers.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_resdialogs.h"

#include <FreeImage.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Reads the platform's record of the control, not a flag kept by the dialog class, so it shows the
// state the native control really has. A null control, or one without a record, counts as not
// enabled.
bool ControlEnabled(const kvoControl* c) {
    const ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
    return r && r->nativeActive;
}

// Both flags must be set: a control the program means to show but whose native counterpart is
// hidden counts as not shown. A null control gives false too.
bool ControlShown(const kvoControl* c) {
    const ControlClass* r = c ? SYS_ControlRecord(c->GetSysObj()) : nullptr;
    return r && r->visible && r->nativeVisible;
}

// What an export must leave as it found it: the window's title and changed mark, the work layer,
// every layer's bits, the entities with their layers and selection, the drawing as a native
// file writes it, and the layer pop-up as the status bar shows it.
struct DrawingState {
    std::string title;
    // Raw value of the changed mark as read at the start of the capture, before the scratch save
    // can touch it.
    short changed = 0;
    unsigned short work = 0;
    // Pairs of layer id and attribute bits in the order the layer list walks them, so a layer
    // added, removed or moved shows as a difference as well as a changed bit.
    std::vector<std::pair<unsigned short, uint32_t>> layers;
    // One text per entity in list order, with type, layer, selected and deleted flags, so a failed
    // comparison prints which entity changed and how.
    std::vector<std::string> entities;
    // Bytes of a scratch save; stays empty when that save does not return 1.
    std::string native;
    // Pixels of the layer pop-up's rectangle, row after row, cut out of the status window's
    // picture.
    std::vector<uint32_t> layerPopup;
};

// Fixture of these tests: it adds helpers to FilterDialogApp for capturing the document's state,
// answering the save dialog and reading list rows and files. Tests queue their work with Step and
// FileMenu, and the queued lambdas run inside Run, so what they capture by reference has to live
// until Run returns.
class ImportExportApp : public FilterDialogApp {
protected:
    // The lines where two drawing files differ (at most three), the header's designer and time
    // (which every write stamps) left out.
    static std::string Differences(const std::string& a, const std::string& b) {
        // Compares by line number, not by alignment: one inserted line makes the lines after it
        // differ as well, which is why the report stops after three.
        std::istringstream sa(a), sb(b);
        std::string la, lb, out;
        int shown = 0;
        for (int n = 1; shown < 3; ++n) {
            const bool ra = bool(std::getline(sa, la)), rb = bool(std::getline(sb, lb));
            if (!ra && !rb) break;
            if (!ra) la = "<end>";
            if (!rb) lb = "<end>";
            // Lines are counted from 1; 3 and 4 are the two header lines that differ from one
            // write to the next even when the drawing is the same.
            if (la != lb && n != 3 && n != 4) {
                out += "line " + std::to_string(n) + ": " + la + " | " + lb + "\n";
                ++shown;
            }
        }
        return out;
    }
    // The PDF is not shown in a viewer; the raster picture, with the view kept, is taken of the
    // window as it is (without that the view zooms to the drawing, as that export is meant to).
    static void QuietExportSettings() {
        char path[1024] = {};
        // This dialog is constructed but not opened; it serves to find the ini file the real
        // export dialog will use, so the settings below reach the next export.
        kvoImportExportDlgC probe(nullptr, 0, 1, 0);
        IniFile ini(probe.QueryIniFolderFile(path, sizeof path), true);
        ini.PutBool("*.PDF", "OpenResult", false);
        ini.PutBool("SaveBMP", "ViewAreaOnly", true);
    }
    // Captures the document so that two captures can be compared field by field. The scratch file
    // is written to disk and stays there, so its name must not look like one of the files a test
    // checks.
    static DrawingState StateNow(const std::string& scratch) {
        DrawingState s;
        // Title, changed mark and work layer are read first, because the scratch save further down
        // could alter them.
        s.title = Title(CurrentId());
        s.changed = WINDOW_fileChangedState;
        s.work = layerlist->GetWork();
        for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_ANY, 1, LAYER_NONE);
             id != LAYER_NONE; id = layerlist->FindNext(id, LAYER_TYPE_ANY, 1, LAYER_NONE))
            s.layers.emplace_back(id, layerlist->GetLayerItem(id)->Attributes());
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data())
                s.entities.push_back(std::to_string(e->m_flags.type) + " layer " +
                                     std::to_string(e->m_flags.layerId) + " selected " +
                                     std::to_string(e->m_flags.selected) + " deleted " +
                                     std::to_string(e->m_flags.deleted));
        // Writing the state down is no save of the document; the repaint's marks, which any
        // redraw sets and clears, are left out.
        const short changed = WINDOW_fileChangedState;
        // Remembers each entity with its redraw mark, so that the marks can be cleared for the
        // save and put back afterwards; without this, two saves of the same drawing could differ
        // by a repaint in between.
        std::vector<std::pair<EntData*, unsigned char>> marks;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next())
            if (EntData* e = el->Data()) {
                marks.emplace_back(e, e->m_flags.redrawMark);
                e->m_flags.redrawMark = 0;
            }
        // The third-form difference matters here: this save passes 1 and gives text that
        // Differences can compare by lines, while the journey drawing below passes 2 for the
        // binary form.
        if (NATIVE_SaveDrawing(scratch.c_str(), 1, 0) == 1) s.native = Read(scratch);
        for (auto [e, mark] : marks)
            e->m_flags.redrawMark = mark;
        // Puts the mark back after the scratch save, so that taking a capture does not itself
        // change what the next capture or the export under test sees.
        WINDOW_fileChangedState = changed;
        int w = 0, h = 0;
        // The shot is one value per pixel in rows of w, so the pixel at x 5, y 3 in a picture 200
        // wide is at index 3 * 200 + 5 = 605.
        const std::vector<uint32_t> status = PresentedShot(StatusWindowId, &w, &h);
        const kvoRect r = WINDOW_StatusWidgets().layer;
        // The loops stop at the edge of the picture as well as of the rectangle, so a pop-up that
        // reaches past the right or bottom edge is cut off instead of being read beyond the end of
        // the vector.
        for (int y = r.top; y < r.bottom && y < h; ++y)
            for (int x = r.left; x < r.right && x < w; ++x)
                s.layerPopup.push_back(status[size_t(y) * size_t(w) + size_t(x)]);
        return s;
    }
    // Installs an answer for the save dialog. It stays in place for later dialogs until another is
    // set or it is cleared, and it holds its own copy of the path because it is called after this
    // method has returned.
    void SaveAs(const std::string& path) {
        SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
            *f = FileNameSpec(path.c_str());
            // Returns 1 together with the filled-in name, as the other save responders in these
            // tests do when a file is chosen.
            return short(1);
        };
    }
    // Reads the rows of a list control in display order. A missing control, a control of another
    // kind or a failed count gives an empty vector, so callers that index into the result assert
    // its size first.
    static std::vector<std::string> Items(kvoDialog* d, unsigned id) {
        std::vector<std::string> out;
        auto* list = dynamic_cast<kvoListControl*>(d->FindCtl(id));
        unsigned n = 0;
        if (!list || !list->GetItemCount(&n)) return out;
        for (unsigned i = 0; i < n; ++i) {
            // Cleared for each row, so a row the control does not fill in reads as empty and not
            // as the text of the row before it.
            char text[33] = {};
            list->GetItem(i, text, sizeof text);
            out.emplace_back(text);
        }
        return out;
    }
    static std::string Read(const std::string& path) {
        // Binary mode keeps carriage returns as they are, which the line-end checks depend on. A
        // file that cannot be opened reads as an empty string, so a test that expects certain
        // bytes fails instead of crashing.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Adds a horizontal line four units long at height y, named and marked selected by setting the
    // flag directly. Different heights keep the lines of one test apart.
    EntData* NamedLine(double y, const char* name) {
        auto* l = new LineClass(Pt3D(0, y, 0), Pt3D(4, y, 0));
        thelist->Insert(l);
        l->SetName(name);
        l->m_flags.selected = 1;
        return l;
    }
};

// Opens the dialog once for export and once for import, compares the rows on both tabs, and then
// builds the attach variant without showing it.
TEST_F(ImportExportApp, EachDirectionListsItsFiltersByFormatAndBySoftware) {
    script.waitForSteps = true;
    // Menu item 10 opens the export direction; item 9, used further down, opens the import
    // direction, and 101 in later tests opens the batch conversion.
    FileMenu(10);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        // The comparison covers order as well as content, so adding, removing or moving an export
        // filter means changing this list too.
        EXPECT_EQ(Items(d, kvoImportExportDlgC::kList),
                  (std::vector<std::string>{"*.VQ2, *.VQ3, *.VQM",
                                            "*.DXF",
                                            "*.IGS, *.IGES",
                                            "*.STP, *.STEP",
                                            "*.SAT",
                                            "*.EPS",
                                            "*.CGM",
                                            "*.PDF",
                                            "*.FAC",
                                            "*.WRL",
                                            "*.RAW",
                                            "Raster Image",
                                            "*.STL",
                                            "*.AI",
                                            "*.QM",
                                            "*.PICT",
                                            "*.TXT",
                                            "*.W3D",
                                            "*.LNR, *.LN6",
                                            "*.PW"}));
        const std::vector<std::string> soft = Items(d, kvoImportExportDlgC::kSoftwareList);
        // An assertion, not an expectation, because the next lines index into the vector and later
        // pick row 5 of the same list.
        ASSERT_EQ(soft.size(), 22u) << "every program but the four import-only ones";
        EXPECT_EQ(soft[3], "Adobe Acrobat");
        EXPECT_EQ(std::count(soft.begin(), soft.end(), "3D Studio"), 0);
        // "ArchiCAD" is a DXF filter of its own whose page names its format.
        auto* list = static_cast<kvoListControl*>(d->FindCtl(kvoImportExportDlgC::kSoftwareList));
        // Row 5 is set from code and the event for it is then dispatched by hand, so that the
        // dialog handles the pick as it would one made with the mouse.
        ASSERT_TRUE(list->SetCurItem(5u));
        kvoEvent pick(0xE00, 0, list);
        kvoDialog::SysDispatchEvent(d, kvoImportExportDlgC::kSoftwareList, pick);
        ASSERT_NE(d->Current(), nullptr);
        EXPECT_EQ(d->Current()->GetFileType(), 3);
        // The by-software row has the DXF file type 3 but is a different filter object from the
        // "*.DXF" row, so code must not take an equal file type for the same filter.
        EXPECT_NE(d->Current(), d->FindFilter("*.DXF"));
        char text[80] = {};
        d->FindCtl(kvoImportExportDlgC::kSoftwareNoOptions)->GetText(text, sizeof text);
        EXPECT_STREQ(text, "This format has no options (*.dxf)");
        Click(kvoIdCancel);
    });
    FileMenu(9);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        const std::vector<std::string> in = Items(d, kvoImportExportDlgC::kList);
        // Import has 20 rows like export, but not the same ones: PDF is missing here, so the count
        // alone would not tell the two directions apart.
        EXPECT_EQ(in.size(), 20u);
        EXPECT_EQ(std::count(in.begin(), in.end(), "*.PDF"), 0);
        EXPECT_EQ(std::count(in.begin(), in.end(), "Raster Image"), 1);
        EXPECT_EQ(Items(d, kvoImportExportDlgC::kSoftwareList).size(), 22u);
        Click(kvoIdCancel);
    });
    Step([&] {
        // The attach-file dialog offers no PDF.
        kvoImportExportDlgC attach(nullptr, 0, 1, 1);
        EXPECT_EQ(attach.FindFilter("*.PDF"), nullptr);
        EXPECT_EQ(attach.FindFilter2("Adobe Acrobat"), nullptr);
        // Queues a reply in the same queue that the read-only test fills with its answers to
        // message boxes; it is pushed in the last step so that no earlier question uses it up.
        answers.push_back(2);
    });
    // Here the queued steps run; until this call the test has only lined them up.
    EXPECT_EQ(Run(), 0);
}

TEST_F(ImportExportApp, OneFilePerObjectGivesSafeUniqueNamesAndTheNextExportOpensOnItsFormat) {
    script.waitForSteps = true;
    const std::string docs = root + "docs/";
    Step([&] {
        // Two lines share a name and the third has path separators in its name: the two cases
        // where building a file name from an object name could overwrite a file or leave the
        // folder.
        NamedLine(0, "A");
        NamedLine(1, "A");
        NamedLine(2, "../x/y");
        SaveAs(docs + "parts.dxf");
    });
    FileMenu(10);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.DXF"));
        // One file per object is offered after "selected only" has been ticked, so the control has
        // to be disabled at this point and enabled two steps later.
        EXPECT_FALSE(ControlEnabled(d->FindCtl(kvoImportExportDlgC::kPerObject)));
    });
    // The click has a step of its own so that the dialog has handled it before the next step looks
    // at the control it enables.
    Step([&] { Click(kvoImportExportDlgC::kSelectedOnly); });
    Step([&] {
        EXPECT_TRUE(
            ControlEnabled(Open<kvoImportExportDlgC>()->FindCtl(kvoImportExportDlgC::kPerObject)));
        Click(kvoImportExportDlgC::kPerObject);
    });
    Step([&] { ClickOK(); });
    // The dialog is opened a second time to see which format it starts on; the files of the first
    // export are checked in the same step, once that export is done.
    FileMenu(10);
    Step([&] {
        // The base name "parts" is joined to the object's name by an underscore. The second "A"
        // gets "_2", and "../x/y" becomes ".._x_y": the separators are replaced while the dots
        // stay.
        for (const char* name : {"parts_A.dxf", "parts_A_2.dxf", "parts_.._x_y.dxf"}) {
            const std::string text = Read(docs + name);
            EXPECT_NE(text.find("LINE\r\n"), std::string::npos) << name;
            // Two carriage returns in a row would mean that line ends were converted twice,
            // turning "\n" into "\r\n" and then into "\r\r\n".
            EXPECT_EQ(text.find("\r\r"), std::string::npos) << name;
        }
        // Used unchanged, "../x/y" would lead from docs/ up to root and into a folder x there.
        EXPECT_FALSE(fs::exists(root + "x")) << "no name leaves the chosen folder";
        // The outside reader (python3-ezdxf, which the test set-up installs).
        EXPECT_EQ(
            std::system(("/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                         "sys.exit(len(list(d.modelspace().query('LINE')))!=1)\" " +
                         docs + "parts_A_2.dxf")
                            .c_str()),
            0)
            << "ezdxf reads one line";
        // Writing one file per object has to end with the original selection in place, not with
        // just the last object selected.
        for (EntData* e : Live())
            EXPECT_EQ(e->m_flags.selected, 1u) << "all objects selected again";
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->Current(), nullptr) << "the saved CurFilter";
        EXPECT_STREQ(d->Current()->TagLine(), "*.DXF");
        Click(kvoIdCancel);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ImportExportApp, AnExportedFileCarriesItsFormatsExtensionOnce) {
    // The save dialog itself, as a person meets it: the proposal taken, or a name typed with or
    // without the extension, in any letter case.
    struct Case {
        // The format to choose, by its row in the by-format list.
        const char* tag;
        const char* typed; // none takes the proposal
        // What the name field must hold when the dialog appears, before anything is typed.
        const char* proposed;
        // The file expected in docs/: "part" gains ".dxf", while "Upper.DXF" already ends in the
        // extension in capitals and is kept letter for letter.
        const char* written;
    } cases[] = {
        {"*.DXF", nullptr, "d1.dxf", "d1.dxf"},        {"*.DXF", "part", "d1.dxf", "part.dxf"},
        {"*.DXF", "Upper.DXF", "d1.dxf", "Upper.DXF"}, {"*.PDF", nullptr, "d1.pdf", "d1.pdf"},
        {"*.PDF", "sheet.pdf", "d1.pdf", "sheet.pdf"}, {"*.QM", nullptr, "d1.qm", "d1.qm"}};
    const std::string docs = root + "docs/";
    Step([&] {
        // The save dialog waits for the next step as for a person.
        script.waitForSteps = true;
        QuietExportSettings();
        Line(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        WINDOW_SetFileChanged(1);
        // The drawing is first saved as d1.vq3; the proposals expected in the table, such as
        // d1.dxf and d1.pdf, take their stem from that name.
        SaveAs(docs + "d1.vq3");
    });
    CommandKey('s');
    // The steps hold c as a reference to an element of cases, not to a copy; the array stays alive
    // until Run has returned, so the reference is still good when the steps run.
    for (const Case& c : cases) {
        Step([&] {
            // With no responder set, the real save dialog appears and can be typed into. The
            // responder from the first save would otherwise answer in its place.
            SYS_FileDialogResponder().saveFile = nullptr;
            SYS_SetFileDialogFolder(docs);
        });
        FileMenu(10);
        Step([this, &c] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->Choose(c.tag));
            // The PDF is not opened in a viewer.
            ClickOK();
        });
        Step([this, &c] {
            SCOPED_TRACE(c.written);
            const uint32_t dialog = SYS_FrontFileDialog();
            ASSERT_NE(dialog, 0u) << "the save dialog";
            char name[256] = {};
            // The name is read before any key is posted, so it is the dialog's own proposal that
            // is compared.
            SYS_GetText(SYS_DialogItemHandle(dialog, kFileDlgName), name, sizeof name);
            EXPECT_STREQ(name, c.proposed);
            if (c.typed) {
                // Command-A selects the proposal so that the typed name replaces it instead of
                // being added to it.
                script.PostKeyDown('a', 0, kModCmd);
                script.PostKeyUp('a', 0, kModCmd);
                for (const char* t = c.typed; *t; ++t) {
                    // The cast keeps a character above 127 from being passed on as a negative key
                    // code.
                    script.PostKeyDown(static_cast<unsigned char>(*t), 0, 0);
                    script.PostKeyUp(static_cast<unsigned char>(*t), 0, 0);
                }
            }
            // Return, key code 13, confirms the dialog both for a typed name and for the proposal
            // left as it is.
            script.PostKeyDown(13, 0, 0);
            script.PostKeyUp(13, 0, 0);
        });
        Step([this, &c] {
            SCOPED_TRACE(c.written);
            EXPECT_EQ(SYS_FrontFileDialog(), 0u);
            EXPECT_TRUE(fs::exists(root + "docs/" + c.written));
        });
    }
    Step([&] {
        // Checking the whole folder also catches files that should not be there, such as a
        // "sheet.pdf.pdf" beside the expected name.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(docs))
            names.push_back(e.path().filename().string());
        // A directory is listed in no particular order. Sorting compares bytes, so the capital U
        // puts "Upper.DXF" ahead of the lower-case names.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Upper.DXF", "d1.dxf", "d1.pdf", "d1.qm",
                                                   "d1.vq3", "part.dxf", "sheet.pdf"}));
    });
    EXPECT_EQ(Run(), 0);
}

// A drawing exported as PICT is pictured as it is drawn, not as it is selected: the picture
// another reader sees holds the selected line alone, one pixel a column over the 10 pixels of
// margin each side, with no selection handles at its ends.
TEST_F(ImportExportApp, APictExportShowsTheSelectionUnhighlighted) {
    const std::string docs = root + "docs/";
    // Shared by the steps: the first one creates the line, and the last one looks at its selection
    // after the export.
    LineClass* line = nullptr;
    Step([&] {
        QuietExportSettings();
        line = new LineClass(Pt3D(0, 0, 0), Pt3D(4, 1, 0));
        thelist->Insert(line);
        line->Regen();
        gSelect->SelectOne(line, 1, 1, 1);
        // The name is given without an extension, so the check below looks for a file that starts
        // with "shot" and does not rely on what the export appends.
        SaveAs(docs + "shot");
    });
    FileMenu(10);
    Step([this] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.PICT"));
        ClickOK();
    });
    Step([&] {
        std::string written;
        for (const auto& e : fs::directory_iterator(docs))
            if (e.path().filename().string().rfind("shot", 0) == 0) written = e.path().string();
        ASSERT_FALSE(written.empty()) << "the PICT file";
        FIBITMAP* picture = FreeImage_Load(FIF_PICT, written.c_str(), 0);
        ASSERT_NE(picture, nullptr) << "FreeImage reads " << written;
        // FreeImage_GetPixelColor gives colours for high-colour bitmaps and not for palette ones,
        // so the picture is converted first. The conversion returns a new bitmap, so both have to
        // be unloaded.
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(picture);
        FreeImage_Unload(picture);
        ASSERT_NE(rgb, nullptr);
        const long width = long(FreeImage_GetWidth(rgb));
        long dark = 0;
        for (unsigned y = 0; y < FreeImage_GetHeight(rgb); ++y)
            for (unsigned x = 0; x < FreeImage_GetWidth(rgb); ++x) {
                RGBQUAD c;
                FreeImage_GetPixelColor(rgb, x, y, &c);
                // Adds 1 for a pixel with all three channels below 80, so black and very dark grey
                // count while lighter edge pixels do not.
                dark += c.rgbRed < 80 && c.rgbGreen < 80 && c.rgbBlue < 80;
            }
        FreeImage_Unload(rgb);
        // The line runs from (0,0) to (4,1), flatter than 45 degrees, so it has one dark pixel per
        // column. A picture 120 wide should give about 100, within 3; handles at the ends would
        // push the count above that.
        EXPECT_NEAR(dark, width - 20, 3) << "the line's own pixels";
        EXPECT_EQ(line->m_flags.selected, 1) << "the export gives the selection back";
    });
    EXPECT_EQ(Run(), 0);
}

// Each export of the list, one after the other: it leaves the drawing as it was, and the files it
// writes are made as any program makes them, 0666 less the umask.
TEST_F(ImportExportApp, EveryExportLeavesTheDrawingAsItWasAndWritesOrdinaryFiles) {
    const std::string docs = root + "docs/";
    // With this mask a file created with 0666 ends up as 0666 & ~027 = 0640, the value checked
    // below. The previous mask is kept because it belongs to the whole process and is put back at
    // the end.
    const mode_t mask = umask(027);
    // Filled from the dialog itself by a later step, so the test follows the list as the program
    // shows it.
    std::vector<std::string> formats;
    // Replaced before each export, so a change made by one format is reported for that format and
    // does not carry on into the ones after it.
    std::unique_ptr<DrawingState> before;
    Step([&] {
        QuietExportSettings();
        // Two layers shown besides the work layer, which is not the first of them; a hidden
        // layer and a layer shown in itself below a hidden one; a selected line.
        layerlist->SetVisible(1, 1);
        const unsigned short hidden = layerlist->AddLayerUser("Hidden", 0, 0);
        layerlist->SetVisible(hidden, 0);
        const unsigned short inner = layerlist->AddLayerUser("Inner", hidden, 0);
        layerlist->SetVisible(inner, 1);
        // The layer id also serves as the line's height, which keeps the four lines from lying on
        // top of each other.
        for (unsigned short layer : {(unsigned short)1, (unsigned short)3, hidden, inner}) {
            auto* l = new LineClass(Pt3D(0, layer, 0), Pt3D(4, layer + 1, 0));
            thelist->Insert(l);
            l->ChangeLayer(layer, nullptr);
            l->Regen();
        }
        // Just one of the four is selected, so an export that selects or deselects everything
        // shows up in the entity texts.
        Live().front()->m_flags.selected = 1;
        // Starts from an unchanged document, so an export that sets the changed mark is noticed.
        WINDOW_SetFileChanged(0);
        WINDOW_DrawPopups();
    });
    // This first opening serves only to read the list of formats and is cancelled.
    FileMenu(10);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        formats = Items(d, kvoImportExportDlgC::kList);
        Click(kvoIdCancel);
    });
    Step([&] {
        ASSERT_EQ(formats.size(), 20u);
        // The formats are known only once the dialog has been read, so the steps for them are
        // appended from inside a running step. Each format gets four: capture the state, pick the
        // menu item, choose the format and confirm, then compare.
        for (size_t i = 0; i < formats.size(); ++i) {
            const std::string tag = formats[i];
            // The path has no extension and the lambdas take copies of it and of the tag, since
            // these locals are gone by the time the steps run.
            const std::string path = docs + "out" + std::to_string(i);
            script.steps.emplace_back([this, path, docs, &before] {
                before = std::make_unique<DrawingState>(StateNow(docs + "state.vq3"));
                SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
                    *f = FileNameSpec(path.c_str());
                    return short(1);
                };
            });
            script.steps.emplace_back(
                [this] { PickFromMenu(script, kFileMenu, PositionOf(kFileMenu, 10)); });
            script.steps.emplace_back([this, tag] {
                kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
                ASSERT_NE(d, nullptr);
                ASSERT_TRUE(d->Choose(tag.c_str())) << tag;
                ClickOK();
            });
            script.steps.emplace_back([this, &before, docs, tag, i] {
                SCOPED_TRACE(tag);
                // The dialog must have closed; if it were still open, the export would not have
                // gone through, and the comparison below would prove little.
                EXPECT_EQ(Open<kvoImportExportDlgC>(), nullptr);
                const std::string stem = "out" + std::to_string(i);
                for (const auto& e : fs::directory_iterator(docs)) {
                    const std::string name = e.path().filename().string();
                    // Accepts "out1" itself and names that start with "out1.", so the files of
                    // format 1 are not mixed up with "out10" or "out12.dxf". It also passes over
                    // the scratch file "state.vq3".
                    if (name != stem && name.rfind(stem + ".", 0) != 0) continue;
                    EXPECT_EQ(unsigned(fs::status(e.path()).permissions() & fs::perms::all), 0640u)
                        << name;
                }
                // Uses the same scratch file as the capture before the export, which is fine
                // because that capture already holds its bytes in memory.
                const DrawingState after = StateNow(docs + "state.vq3");
                EXPECT_EQ(after.title, before->title);
                EXPECT_EQ(after.changed, before->changed) << "the changed mark";
                EXPECT_EQ(after.work, before->work) << "the work layer";
                EXPECT_EQ(after.layers, before->layers) << "every layer's bits";
                EXPECT_EQ(after.entities, before->entities);
                // Compared through Differences and not byte for byte, because the two stamped
                // header lines change with each write.
                EXPECT_EQ(Differences(after.native, before->native), "")
                    << "the drawing as it is saved";
                // A plain equality inside EXPECT_TRUE keeps a failure from printing two long lists
                // of pixel values.
                EXPECT_TRUE(after.layerPopup == before->layerPopup) << "the layer pop-up";
            });
        }
        // Appended here and not queued outside, so that it comes after the steps just added for
        // the formats.
        script.steps.emplace_back([this] { answers.push_back(2); });
    });
    EXPECT_EQ(Run(), 0);
    // A failed assertion inside a step returns from that lambda and not from the test, so this
    // line is still reached and later tests get the old mask.
    umask(mask);
}

// The drawing the PDF journey exports: a line on "Construction", shown, and one on the work
// layer "Layer1", which comes after it; saved unchanged, in the binary form (QM_UPDATE_GOLDEN
// writes it anew).
TEST_F(ImportExportApp, TheJourneysExportDrawingOpensWithConstructionShown) {
    Step([this] {
        const std::string kept = std::string(QM_JOURNEY_DATA) + "/export.vq3";
        // With the variable set the file is written anew and then goes through the same checks as
        // a kept one, so a badly written drawing is noticed at once.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            layerlist->SetVisible(1, 1);
            for (unsigned short layer : {(unsigned short)1, layerlist->GetWork()}) {
                // The height follows the layer id: on layer 1 the line runs from (-3, -1) to (3,
                // 1), and one on a higher layer lies above it.
                auto* l = new LineClass(Pt3D(-3, layer - 2.0, 0), Pt3D(3, layer, 0));
                thelist->Insert(l);
                l->ChangeLayer(layer, nullptr);
                l->Regen();
            }
            ASSERT_EQ(NATIVE_SaveDrawing(kept.c_str(), 2, 0), 1);
        }
        Reopen(kept, 2);
        char name[64] = {};
        EXPECT_STREQ(layerlist->GetName(layerlist->GetWork(), name, sizeof name), "Layer1");
        // Construction is layer 1, so a work layer above 1 shows that the work layer is not the
        // first in the list, which is the situation the drawing is made for.
        EXPECT_GT(layerlist->GetWork(), 1);
        EXPECT_TRUE(layerlist->IsVisible(1)) << "Construction";
        EXPECT_EQ(Live().size(), 2u);
        for (short s = 0; s < WINDOW_Count(); ++s)
            if (kvoWindowClass* w = WINDOW_AtSlot(s); w && w->kind == kWinDrawing) {
                // WINDOW_SetFileChanged takes no window, so each drawing window is made current
                // before its changed mark is cleared. A slot can be empty, hence the null test in
                // the loop's condition.
                WINDOW_SetCurrentWindow(w->id, 0);
                WINDOW_SetFileChanged(0);
            }
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ImportExportApp, AnIgesExportForcesCrLfAndGivesTheUsersLineEndBack) {
    script.waitForSteps = true;
    FileMenu(10);
    auto lineEnd = [](kvoImportExportDlgC* d) {
        // Starts at 9, which none of the checks expects, so a read that leaves the index alone
        // cannot pass for row 1 or 2.
        unsigned index = 9;
        char text[32];
        static_cast<kvoDropDownControl*>(d->FindCtl(kvoImportExportDlgC::kLineEnds))
            ->GetCurItem(&index, text, sizeof text);
        return index;
    };
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Choose("*.DXF"));
        // Row 2 stands for a bare line feed and row 1 for CR LF, as the checks of QryEOLChar show.
        static_cast<kvoDropDownControl*>(d->FindCtl(kvoImportExportDlgC::kLineEnds))
            ->SetCurItem(2u);
        EXPECT_STREQ(d->QryEOLChar(nullptr, 0), "\n");
        ASSERT_TRUE(d->Choose("*.IGS, *.IGES"));
        EXPECT_EQ(lineEnd(d), 1u);
        EXPECT_STREQ(d->QryEOLChar(nullptr, 0), "\r\n");
        // A binary format is chosen next on purpose: the user's row must come back when IGES is
        // left, even though the control is hidden for CGM.
        ASSERT_TRUE(d->Choose("*.CGM"));
        EXPECT_EQ(lineEnd(d), 2u) << "the user's line end back";
        EXPECT_FALSE(ControlShown(d->FindCtl(kvoImportExportDlgC::kLineEnds)))
            << "a binary format has no line ends";
        ASSERT_TRUE(d->Choose("*.TXT"));
        // Going back to a text format shows the control again, so hiding it was tied to the format
        // and not permanent.
        EXPECT_TRUE(ControlShown(d->FindCtl(kvoImportExportDlgC::kLineEnds)));
        Click(kvoIdCancel);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ImportExportApp, ASavedFormatPicksTheFirstByFormatRowContainingIt) {
    script.waitForSteps = true;
    // Writes the remembered import format straight into the ini file through an unopened import
    // dialog, as if an earlier run had saved it. It has to run in a step ahead of the one that
    // opens the dialog.
    auto saved = [](const char* label) {
        char path[1024] = {};
        kvoImportExportDlgC probe(nullptr, 1, 1, 0);
        IniFile ini(probe.QueryIniFolderFile(path, sizeof path), true);
        ini.PutStr("Import", "CurFilter", label);
    };
    Step([&] { saved("3D"); });
    FileMenu(9);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->Current(), nullptr);
        // The saved label is looked for inside the row texts: "3D" is contained in "*.3DM", so
        // that row is chosen even though the two are not equal.
        EXPECT_STREQ(d->Current()->TagLine(), "*.3DM") << "saved from the by-software tab";
        Click(kvoIdCancel);
    });
    Step([&] { saved("Cosmos"); });
    FileMenu(9);
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr);
        // "Cosmos" occurs in no by-format row, so the dialog opens without a format; the OK that
        // follows must then leave it open, which the next step checks.
        EXPECT_EQ(d->Current(), nullptr) << "no by-format row contains it";
        Click(kvoIdOK);
    });
    Step([&] {
        kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
        ASSERT_NE(d, nullptr) << "OK without a format keeps the dialog open";
        Click(kvoIdCancel);
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ImportExportApp, BatchConversionConvertsEachInputOnceAndNeverReplacesOne) {
    script.waitForSteps = true;
    const std::string in = root + "in/", out = root + "out/";
    // The bytes of each input before any conversion, keyed by path below in/; both batches are
    // checked against it.
    std::map<std::string, std::string> before;
    short windows = 0;
    Step([&] {
        fs::create_directories(in + "sub");
        fs::create_directories(out);
        Line(Pt3D(0, 0, 0), Pt3D(3, 1, 0));
    });
    // The sample input comes from the program's own DXF export, so it is known to be written in a
    // form the program produces.
    Through(10, "*.DXF", in + "a.dxf");
    Step([&] {
        // The copies cover an extension in capitals that leads to the same output name, a file in
        // a subfolder, another extension, and a name with two dots. The pair a.dxf and a.DXF needs
        // a file system that tells letter case apart.
        for (const char* copy : {"a.DXF", "sub/b.dxf", "c.dwg", "d.old.dxf"})
            fs::copy_file(in + "a.dxf", in + copy);
        // A damaged input: reported, and the window made for it goes again.
        std::ofstream(in + "e.dxf") << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n";
        // A link back to the top folder lists nothing twice.
        fs::create_directory_symlink(in, in + "sub/loop");
        for (const char* name : {"a.dxf", "a.DXF", "sub/b.dxf", "c.dwg", "d.old.dxf", "e.dxf"})
            before[name] = Read(in + name);
        windows = WINDOW_CountDrawings();
    });
    // Queues one whole batch run. The target is captured by value because the parameter is gone by
    // the time the steps run.
    auto convert = [&](const std::string& to) {
        FileMenu(101);
        Step([&] {
            kvoConvertFilesDlgC* d = Open<kvoConvertFilesDlgC>();
            ASSERT_NE(d, nullptr) << "File > Convert Files opens the dialog";
            ASSERT_TRUE(d->ChooseInput("*.DXF"));
            ASSERT_TRUE(d->ChooseOutput("*.DXF"));
            Click<kvoConvertFilesDlgC>(kvoConvertFilesDlgC::kBatch);
        });
        Step([&, to] {
            // The input folder, then the output folder.
            auto answers =
                std::make_shared<std::deque<std::string>>(std::deque<std::string>{in, to});
            CONVERT_FolderChooserSlot() = [answers] {
                std::string next = answers->empty() ? std::string() : answers->front();
                if (!answers->empty()) answers->pop_front();
                return next;
            };
            Click<kvoConvertFilesDlgC>(kvoIdOK);
        });
    };
    // Into the input folder: every output would replace an input.
    convert(in);
    Step([&] {
        ASSERT_FALSE(boxes.empty());
        // rfind with position 0 tests for a prefix, so the sentence may go on with the list of
        // files that were skipped.
        EXPECT_EQ(boxes.back().text.rfind("0 files converted.", 0), 0u) << boxes.back().text;
        EXPECT_NE(boxes.back().text.find("would replace an input"), std::string::npos);
        for (auto const& [name, bytes] : before)
            EXPECT_EQ(Read(in + name), bytes) << name << " unchanged";
    });
    // The second run goes to an empty folder, so what is still refused here is not due to an input
    // being in the way.
    convert(out);
    Step([&] {
        ASSERT_FALSE(boxes.empty());
        // Of the inputs, one of the two a files and sub/b.dxf are converted. The other a file
        // leads to an output name this batch has already written, so it is reported instead of
        // replacing the first result.
        EXPECT_EQ(boxes.back().text.rfind("2 files converted.", 0), 0u) << boxes.back().text;
        EXPECT_NE(boxes.back().text.find("already wrote"), std::string::npos);
        EXPECT_TRUE(fs::exists(out + "a.dxf"));
        EXPECT_TRUE(fs::exists(out + "sub/b.dxf"));
        EXPECT_FALSE(fs::exists(out + "d.old.dxf"));
        EXPECT_FALSE(fs::exists(out + "sub/loop"));
        EXPECT_FALSE(fs::exists(out + "e.dxf"));
        bool told = false;
        // Searches all the boxes shown so far, since the alert about the damaged file need not be
        // the last one.
        for (auto const& b : boxes)
            told = told || b.text.find("could not be converted:\re.dxf") != std::string::npos;
        EXPECT_TRUE(told) << "the damaged file is named";
        // Converting opens a drawing window for an input; the same count as before shows that
        // those windows, including the one for the damaged file, were closed again.
        EXPECT_EQ(WINDOW_CountDrawings(), windows) << "no drawing window left behind";
        for (auto const& [name, bytes] : before)
            EXPECT_EQ(Read(in + name), bytes) << name << " unchanged";
        // The slot is shared by the program and not part of the fixture, so it is cleared to keep
        // this chooser out of later tests.
        CONVERT_FolderChooserSlot() = nullptr;
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ImportExportApp, ABatchOfFacesBecomesStlFilesThatAssimpReads) {
    script.waitForSteps = true;
    const std::string in = root + "faces/", out = root + "stl/";
    Step([&] {
        fs::create_directories(in + "sub");
        fs::create_directories(out);
        // A DXF file is pairs of lines, a group code and then its value. The corners here are
        // (0,0,0), (10,0,0), (10,10,0) and (0,10,5); the fourth is lifted, so the face is not
        // flat.
        const std::string face =
            "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n"
            "10\n21\n0\n31\n0\n12\n10\n22\n10\n32\n0\n13\n0\n23\n10\n33\n5\n"
            "0\nENDSEC\n0\nEOF\n";
        for (const char* name : {"a.dxf", "a.DXF", "sub/b.dxf", "d.old.dxf"})
            std::ofstream(in + name) << face;
        // The first folder handed out is the input and the second the output. The chooser is set
        // before the dialog opens, and this local too hides the fixture's answers in this step.
        auto answers = std::make_shared<std::deque<std::string>>(std::deque<std::string>{in, out});
        CONVERT_FolderChooserSlot() = [answers] {
            std::string next = answers->empty() ? std::string() : answers->front();
            if (!answers->empty()) answers->pop_front();
            return next;
        };
    });
    FileMenu(101);
    Step([&] {
        kvoConvertFilesDlgC* d = Open<kvoConvertFilesDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->ChooseInput("*.DXF"));
        ASSERT_TRUE(d->ChooseOutput("*.STL"));
        Click<kvoConvertFilesDlgC>(kvoConvertFilesDlgC::kBatch);
    });
    Step([&] { Click<kvoConvertFilesDlgC>(kvoIdOK); });
    Step([&] {
        CONVERT_FolderChooserSlot() = nullptr;
        ASSERT_FALSE(boxes.empty());
        // Two of the four inputs count, as in the DXF batch: one of the a files and the one in the
        // subfolder.
        EXPECT_EQ(boxes.back().text.rfind("2 files converted.", 0), 0u) << boxes.back().text;
        for (const char* name : {"a.stl", "sub/b.stl"}) {
            ASSERT_TRUE(fs::exists(out + name)) << name;
            const std::string stl = Read(out + name);
            // Accepts both STL forms. The text form contains the word "facet"; the binary form has
            // 80 bytes of header, a 4-byte count and 50 bytes per triangle, so one triangle makes
            // at least 134 bytes.
            EXPECT_TRUE(stl.find("facet") != std::string::npos || stl.size() >= 84 + 50)
                << name << " holds a triangle";
            // assimp is optional: where the command is not found, this part is left out and the
            // size check above is what remains.
            if (std::system("command -v assimp >/dev/null 2>&1") == 0) {
                EXPECT_EQ(std::system(("assimp info '" + out + name + "' >/dev/null 2>&1").c_str()),
                          0)
                    << name << " reads in assimp";
            }
        }
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

// Bitmaps as most programs write them today (a version 5 header, 32-bit bit fields) convert in a
// batch; a damaged one is no import and gives no output file.
TEST_F(ImportExportApp, ABatchOfBitmapsConvertsTheVersionFiveOneAndNotTheDamagedOne) {
    script.waitForSteps = true;
    const std::string in = root + "bmps/", out = root + "dxfs/";
    Step([&] {
        fs::create_directories(in);
        fs::create_directories(out);
        // 2 x 2 pixels, BI_BITFIELDS in the 124-byte header, masks R G B A.
        std::string v5 = "BM";
        // Writes the low byte first, as bitmap files need: 0x00FF0000 goes out as 00 00 FF 00,
        // whatever the byte order of the machine.
        auto put32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                v5 += char((v >> (8 * i)) & 0xFF);
        };
        auto put16 = [&](unsigned v) {
            v5 += char(v & 0xFF);
            v5 += char((v >> 8) & 0xFF);
        };
        // The file header: the total size is 14 + 124 + 16 = 154 bytes, and the pixels begin at 14
        // + 124 = 138.
        put32(14 + 124 + 16), put32(0), put32(14 + 124);
        // Header size, width, height, one plane, 32 bits a pixel, compression 3 for bit fields,
        // and 16 bytes of pixels (four of 4 bytes each).
        put32(124), put32(2), put32(2), put16(1), put16(32), put32(3), put32(16);
        put32(2835), put32(2835), put32(0), put32(0);
        put32(0x00FF0000), put32(0x0000FF00), put32(0x000000FF), put32(0xFF000000);
        // The fields written so far take 24 + 16 + 16 = 56 bytes, so 68 zero bytes complete the
        // 124-byte header; with another count the pixels would not begin at the offset given
        // above.
        v5 += std::string(124 - 56, '\0');
        // Each value has alpha in the top byte, then red, green and blue, matching the masks. The
        // height is positive, so the first two pixels are the bottom row. Rows of 8 bytes need no
        // padding.
        for (uint32_t px : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu})
            put32(px);
        std::ofstream(in + "photo.bmp", std::ios::binary) << v5;
        // Starts with the right two letters, so it is the rest of the content that has to make the
        // reader refuse it.
        std::ofstream(in + "broken.bmp", std::ios::binary) << "BM not really a bitmap";
    });
    FileMenu(101);
    Step([&] {
        kvoConvertFilesDlgC* d = Open<kvoConvertFilesDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->ChooseInput("Raster Image"));
        ASSERT_TRUE(d->ChooseOutput("*.DXF"));
        Click<kvoConvertFilesDlgC>(kvoConvertFilesDlgC::kBatch);
    });
    Step([&] {
        auto folders = std::make_shared<std::deque<std::string>>(std::deque<std::string>{in, out});
        CONVERT_FolderChooserSlot() = [folders] {
            std::string next = folders->empty() ? std::string() : folders->front();
            if (!folders->empty()) folders->pop_front();
            return next;
        };
        Click<kvoConvertFilesDlgC>(kvoIdOK);
    });
    Step([&] {
        ASSERT_FALSE(boxes.empty());
        // The message uses the singular for one file, and the comparison depends on it.
        EXPECT_EQ(boxes.back().text.rfind("1 file converted.", 0), 0u) << boxes.back().text;
        EXPECT_TRUE(fs::exists(out + "photo.dxf")) << "the version 5 bitmap was read";
        EXPECT_FALSE(fs::exists(out + "broken.dxf")) << "a refused bitmap is no import";
        CONVERT_FolderChooserSlot() = nullptr;
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// Raster images to raster images in a batch: each image is converted directly, into the file
// the save dialog names for it, asked once for every image; a damaged image is reported.
TEST_F(ImportExportApp, ABatchOfImagesAsksForEachOutputAndConvertsThemDirectly) {
    script.waitForSteps = true;
    const std::string in = root + "imgs/", out = root + "pngs/";
    // Collects the name offered for each image, so its length is the number of times the save
    // dialog was asked for.
    std::vector<std::string> proposed;
    Step([&] {
        fs::create_directories(in);
        fs::create_directories(out);
        // A 2 x 1 bitmap of 24 bits a pixel (red, green), its row padded to four bytes.
        const std::string bmp(
            "\x42\x4d\x3e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00"
            "\x00\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x08\x00\x00\x00\x13\x0b\x00\x00"
            "\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\xff\x00\x00\x00",
            62);
        for (const char* name : {"one.bmp", "two.bmp"})
            std::ofstream(in + name, std::ios::binary) << bmp;
        std::ofstream(in + "broken.bmp", std::ios::binary) << "BM not really a bitmap";
        std::ofstream(in + "notes.txt") << "not an image";
        SYS_FileDialogResponder().saveFile = [&proposed, out](short, FileNameSpec* f) {
            proposed.push_back(f->name);
            // Cuts the offered name at its first dot, so an offer starting with "one." leads to
            // one.png in the output folder. The extension returned is what asks for a PNG.
            const std::string stem = proposed.back().substr(0, proposed.back().find('.'));
            *f = FileNameSpec((out + stem + ".png").c_str());
            return short(1);
        };
    });
    FileMenu(101);
    Step([&] {
        kvoConvertFilesDlgC* d = Open<kvoConvertFilesDlgC>();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->ChooseInput("Raster Image"));
        ASSERT_TRUE(d->ChooseOutput("Raster Image"));
        Click<kvoConvertFilesDlgC>(kvoConvertFilesDlgC::kBatch);
    });
    Step([&] {
        // The input folder only: the images need no output folder.
        CONVERT_FolderChooserSlot() = [in] { return in; };
        Click<kvoConvertFilesDlgC>(kvoIdOK);
    });
    Step([&] {
        CONVERT_FolderChooserSlot() = nullptr;
        std::string told;
        for (auto const& b : boxes)
            told += b.text + " | ";
        // One, two and broken: the damaged image is asked for as well, and then counts as a
        // failure and not as converted.
        ASSERT_EQ(proposed.size(), 3u)
            << "asked once for every image, not for the text file; " << told;
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text.rfind("2 files converted.", 0), 0u) << boxes.back().text;
        EXPECT_NE(told.find("broken.bmp"), std::string::npos) << "the damaged image is named";
        for (const char* name : {"one.png", "two.png"}) {
            const std::string png = Read(out + name);
            ASSERT_GT(png.size(), 8u) << name;
            // A PNG file starts with an 8-byte signature whose second to fourth bytes are the
            // letters PNG, so this proves a real conversion and not a bitmap under a new name.
            EXPECT_EQ(png.substr(1, 3), "PNG") << name;
        }
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// An export killed before its rename leaves its temporary file beside the target: the next
// export of that name takes it away, and the user's own files beside it stay.
TEST_F(ImportExportApp, TheNextExportOfANameRemovesWhatAKilledOneLeft) {
    script.waitForSteps = true;
    const std::string target = root + "docs/plan.dxf";
    // The leftovers are a dot, the target's name, another dot and six characters.
    const std::vector<std::string> leftovers = {root + "docs/.plan.dxf.k1Lled",
                                                root + "docs/.plan.dxf.Z9z9z9"};
    // The files to be kept each come close to that pattern: "plan.dxf.backup" ends in six letters
    // but has no leading dot, and ".plan.dxf.notes" has the dot but only five letters at the end.
    const std::vector<std::string> mine = {root + "docs/plan.dxf.backup",
                                           root + "docs/.plan.dxf.notes"};
    Step([&] {
        Line(Pt3D(0, 0, 0), Pt3D(3, 1, 0));
        for (const std::string& p : leftovers)
            std::ofstream(p) << std::string(4096, 'x');
        for (const std::string& p : mine)
            std::ofstream(p) << "mine";
    });
    Through(10, "*.DXF", target);
    Step([&] {
        EXPECT_NE(Read(target).find("LINE"), std::string::npos) << "the export";
        for (const std::string& p : leftovers)
            EXPECT_FALSE(fs::exists(p)) << p;
        for (const std::string& p : mine)
            EXPECT_EQ(Read(p), "mine") << p;
        answers.push_back(2);
    });
    EXPECT_EQ(Run(), 0);
}

// An export over a file made read-only asks as Save does: No to both questions writes nothing, a
// copy goes to the name chosen next, and Write Over replaces the file.
TEST_F(ImportExportApp, AnExportOverAReadOnlyFileAsksAsSaveDoes) {
    script.waitForSteps = true;
    const std::string target = root + "docs/plan.dxf", copy = root + "docs/copy.dxf";
    struct Case {
        const char* what;
        // Replies in the order of the questions: first whether to save a copy, then whether to
        // write over the file; 0 says no and 1 says yes. A yes to the first leaves no second
        // question.
        std::deque<short> answers;
        bool replaced, copied;
    };
    const Case cases[] = {
        {"no to both", {0, 0}, false, false},
        {"a copy under another name", {1}, false, true},
        {"written over", {0, 1}, true, false},
    };
    Step([] { Line(Pt3D(0, 0, 0), Pt3D(3, 1, 0)); });
    for (const Case& c : cases) {
        // Counts the save dialogs of one case. It is shared because the steps and the responder
        // use it after this pass of the loop has ended.
        std::shared_ptr<int> asked = std::make_shared<int>(0);
        Step([&, asked] {
            // In the later cases the file is still there from the case before, read-only and
            // holding "old". A write that is refused then leaves the same content, so each case
            // starts out alike.
            std::ofstream(target) << "old";
            fs::permissions(target,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            fs::remove(copy);
            boxes.clear();
            answers = c.answers;
            SYS_FileDialogResponder().saveFile = [&, asked](short, FileNameSpec* f) {
                *f = FileNameSpec((++*asked == 1 ? target : copy).c_str());
                return short(1);
            };
        });
        FileMenu(10);
        Step([this] {
            kvoImportExportDlgC* d = Open<kvoImportExportDlgC>();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->Choose("*.DXF"));
        });
        Step([this] { ClickOK(); });
        Step([&, asked] {
            SCOPED_TRACE(c.what);
            ASSERT_GE(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "The file is read-only.\n\nSave a copy under another name?");
            EXPECT_EQ(boxes[0].title, "Save");
            // The second question is expected just where the case lists a second reply, that is,
            // after a no to the first.
            if (c.answers.size() > 1) {
                ASSERT_GE(boxes.size(), 2u);
                EXPECT_EQ(boxes[1].text, "The file is read-only.\n\nWrite over it anyway?");
            }
            EXPECT_EQ(*asked, c.copied ? 2 : 1) << "the save dialog again for a copy";
            const bool writable =
                (fs::status(target).permissions() & fs::perms::owner_write) != fs::perms::none;
            if (c.replaced) {
                EXPECT_NE(Read(target).find("LINE"), std::string::npos);
                // A file that was written over also has to be writable for its owner again, while
                // a refused export leaves the read-only mode as it was.
                EXPECT_TRUE(writable);
            } else {
                EXPECT_EQ(Read(target), "old");
                EXPECT_FALSE(writable);
            }
            EXPECT_EQ(fs::exists(copy), c.copied);
            SYS_FileDialogResponder().saveFile = nullptr;
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

namespace {

// An export into a folder that does not exist writes nothing and says so in one alert that
// names the file and gives the system's reason, whatever the format.
TEST_F(ImportExportApp, AnExportThatCannotBeWrittenNamesTheFileAndTheSystemsReason) {
    script.waitForSteps = true;
    const struct Case {
        const char* tag;
        const char* name;
    } cases[] = {
        {"*.EPS", "plan.eps"}, {"*.CGM", "plan.cgm"},        {"*.FAC", "plan.fac"},
        {"*.WRL", "plan.wrl"}, {"*.AI", "plan.ai"},          {"*.TXT", "plan.txt"},
        {"*.QM", "plan.qm"},   {"*.LNR, *.LN6", "plan.ln6"}, {"*.IGS, *.IGES", "plan.igs"},
        {"*.DXF", "plan.dxf"}, {"*.PDF", "plan.pdf"},
    };
    Step([] { Line(Pt3D(0, 0, 0), Pt3D(3, 1, 0)); });
    for (const Case& c : cases) {
        // The folder "gone" is not created, so opening the output file fails the same way for each
        // format. The string is copied into the checking step because it ends with this pass of
        // the loop.
        const std::string target = root + "docs/gone/" + c.name;
        // Emptied before the export, so an alert from the format before cannot satisfy the check
        // for this one.
        Step([this] { boxes.clear(); });
        Through(10, c.tag, target);
        Step([&, target] {
            SCOPED_TRACE(c.tag);
            std::string told;
            // The full path and the system's text must appear in the same box; two boxes with one
            // part each would not do.
            for (auto const& b : boxes)
                if (b.text.find(target) != std::string::npos &&
                    b.text.find("No such file or directory") != std::string::npos)
                    told = b.text;
            EXPECT_NE(told, "") << (boxes.empty() ? "no alert" : boxes.back().text);
            // The export must not create the missing folder on its own, and a folder made here
            // would also let the remaining formats succeed.
            EXPECT_FALSE(fs::exists(root + "docs/gone"));
        });
    }
    Step([&] { answers.push_back(2); });
    EXPECT_EQ(Run(), 0);
}

} // namespace
