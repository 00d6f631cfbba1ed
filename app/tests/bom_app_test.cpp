// Window > Attributes in the running application: the shipped "Parts" template attached to
// three equal lines and a polygon, the table placed with a click and rebuilt when a line changes,
// the tab-separated export read back by a spreadsheet and by python's csv reader, a file that
// cannot be written, balloons on the described entities, and rows and table saved and read back
// in both file forms, undo of attaching, copying and placing, and a solid's measured fields.
#include "app/attbomdlg.h"
#include "app/bomuio.h"
#include "app/tests/running_app.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/attbomsettings.h"
#include "model/dialogs/modeless.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_appflags.h"

#include "display/windows/window.h"
#include "foundation/ui/menuids.h"
#include "foundation/units/units.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/ctrllist.h"
#include "interaction/ui/snap/smartcursor.h"
#include "interaction/windows/winmenu.h"
#include "model/annotations/bom.h"
#include "model/annotations/poly.h"
#include "model/annotations/text.h"
#include "model/curves/line.h"
#include "model/dimensions/ndimballoon.h"
#include "model/drafting/auxview.h"
#include "model/entities/entlistmodify.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/solids/primitives.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// One-based row of the Window menu. The menu action is kWindowMenu * 256 + 22, while the flags of
// shown windows count from zero, so the same row is m_inputWinShown[21].
constexpr short kAttributesItem = 22;

// Each test queues its work with Step and then calls Run(), which carries the steps out in order.
// Mouse input is only posted, so the effect of a click is checked in the step after the one that
// made it. Locals that steps capture by reference must live in the test body until Run() returns.
class BomApp : public RunningApp {
protected:
    // Three lines of the same name and length and a square polygon, selected.
    void SelectedParts() {
        Step([this] {
            // The table waits for its click as a user would.
            script.waitForSteps = true;
            // Grid snapping is switched off so that the placing click is not pulled to a grid
            // point. The check of the table's corner against Model(200, 200) allows only 1e-6.
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            // Everything up to CloseList is gathered under one undo command, so the four entities
            // do not show up as separate commands in front of the ones the tests look at.
            undo->InitList("Parts", 1);
            for (int i = 0; i < 3; ++i) {
                // The lines lie at y = 0, 1 and 2, each from x = 0 to x = 2. With the same name
                // and the same length of 2 they are equal for the table and share a row.
                auto* line = new LineClass(Pt3D(0, i, 0), Pt3D(2, i, 0));
                line->SetName("rod");
                thelist->Insert(line);
                line->Regen();
                // Recorded after the insertion, so that undoing the command removes the line
                // again.
                line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                lines.push_back(line);
            }
            poly = new PolyClass();
            poly->m_flags.subtype = POLY_ARBITRARY;
            // A unit square, whose perimeter of 4 differs from the rods' length of 2. The plate
            // therefore has a measured value of its own as well as another name.
            const Pt3D corners[4] = {Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(6, 1, 0), Pt3D(5, 1, 0)};
            poly->AssignPts(corners, 4);
            poly->SetName("plate");
            thelist->Insert(poly);
            poly->Regen();
            poly->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
            undo->CloseList();
            // The lines are selected before the polygon, in the order in which the balloon numbers
            // are expected later.
            for (LineClass* l : lines)
                gSelect->SelectOne(l, 0, 1, 1);
            gSelect->SelectOne(poly, 0, 1, 1);
        });
    }
    // Window > Attributes with the "Parts" template chosen.
    void OpenPalette() {
        Step([] {
            EXPECT_TRUE(WINDOW_MenuRowBuilt(kAttributesItem)) << "the Window row is offered";
            // The menu action is called directly instead of clicking the menu. A result of 1 means
            // the row was handled.
            EXPECT_EQ(menuBar->Action(kWindowMenu * 256 + kAttributesItem), 1);
            ASSERT_NE(ATTBOM_Palette(), nullptr);
            EXPECT_TRUE(ATTBOM_Palette()->IsManaged());
            // The array counts from zero and the menu row from one, hence the subtraction.
            EXPECT_NE(globals->m_inputWinShown[kAttributesItem - 1], 0) << "the row is checked";
            auto* list = static_cast<kvoDropDownControl*>(
                ATTBOM_Palette()->FindCtl(kvoAttBomDlgC::kTemplates));
            ASSERT_NE(list, nullptr);
            // No change event is dispatched after SetCurItem here. The checks of Chosen() below
            // are what confirm that Parts is the template in use.
            ASSERT_TRUE(list->SetCurItem("Parts"));
            ASSERT_NE(ATTBOM_Palette()->Chosen(), nullptr);
            EXPECT_STREQ(ATTBOM_Palette()->Chosen()->TemplateName(), "Parts");
        });
    }
    // A click on a button of the palette.
    void Press(unsigned id) {
        // A failed ASSERT leaves only this helper, not the step that called it. The palette must
        // exist by now, since its pointer is used without a check.
        kvoControl* c = ATTBOM_Palette()->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        // The middle of the bounds is used, so the click hits the button whatever its size. The
        // three posted events are handled after the current step, so the caller cannot see their
        // effect at once.
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // Collects the entities of one type in list order, leaving out those flagged deleted, which is
    // how the tests see what undo has taken away. A negative subtype accepts every subtype. The
    // cast is unchecked, so T has to fit the type passed in.
    template <class T> static std::vector<T*> Live(EntType type, int subtype = -1) {
        std::vector<T*> out;
        for (EntListElement* e = thelist->GetFirst(); e; e = e->Next())
            if (EntData* d = e->Data(); d && !d->m_flags.deleted && d->m_flags.type == type &&
                                        (subtype < 0 || d->m_flags.subtype == subtype))
                out.push_back(static_cast<T*>(d));
        return out;
    }
    // The texts the table generated, in link order.
    static std::vector<std::string> TableTexts(AttributeClass* table) {
        // The generated entities are children of the table through LINK_ATT_BOM_TABLE links. Edges
        // are among them as well as texts, so the loop filters by type and also skips empty links
        // and deleted entities.
        kvoList children;
        LINK_GetLinks(children, table, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE);
        std::vector<std::string> out;
        for (long i = 0; i < children.Qty(); ++i) {
            auto* e = static_cast<EntData*>(children.Data(i));
            if (e && !e->m_flags.deleted && e->m_flags.type == ENT_TEXT)
                out.push_back(static_cast<TextClass*>(e)->m_text);
        }
        return out;
    }
    // Counts whole-string matches only: "2" does not match "2.000000", so a quantity is not
    // confused with a length.
    static long Count(std::vector<std::string> const& v, const char* s) {
        return long(std::count(v.begin(), v.end(), std::string(s)));
    }
    // Binary mode leaves the line ends as they are in the file, which the check for carriage
    // returns needs. A file that cannot be opened gives an empty string, so callers test for that
    // first.
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A length as the table shows it and as the spreadsheet writes it, in the display unit.
    static std::string Shown(double inches) {
        char b[64];
        // %lf writes six decimals, so a converted value of 2 becomes "2.000000". The expected text
        // follows the default unit instead of assuming inches.
        std::snprintf(b, sizeof b, "%lf", UNIT_ConvertTo(inches, UNIT_GetDefUnits()));
        return b;
    }
    static std::string Sheet(double inches) {
        char b[64];
        // %g drops trailing zeros, so a converted value of 2 becomes "2", the form in which the
        // spreadsheet writes the number back.
        std::snprintf(b, sizeof b, "%g", UNIT_ConvertTo(inches, UNIT_GetDefUnits()));
        return b;
    }
    // Clears the mark for unsaved changes and does nothing else. The tests call it in their last
    // step, before Run() returns.
    static void Quit() { WINDOW_SetFileChanged(0); }
    // Finds the settings dialog by its dynamic type among the active dialogs and accepts it only
    // while it is managed. The result is null when it is not up, and callers test for that.
    static kvoBOMOptsDlgC* Settings() {
        for (kvoDialog* d : DLGC_ActiveDialogs())
            if (auto* s = dynamic_cast<kvoBOMOptsDlgC*>(d); s && s->IsManaged()) return s;
        return nullptr;
    }
    // A real click on a control of a dialog.
    void ClickIn(kvoDialog* d, unsigned id) {
        // Null is turned into a test failure here, so callers can pass Settings() straight in
        // without checking it.
        ASSERT_NE(d, nullptr);
        kvoControl* c = d->FindCtl(id);
        ASSERT_NE(c, nullptr) << id;
        kvoRect r;
        ASSERT_TRUE(c->GetBounds(r, 0));
        const short x = short((r.left + r.right) / 2), y = short((r.top + r.bottom) / 2);
        script.PostMove(x, y);
        script.PostMouseDown(x, y);
        script.PostMouseUp(x, y);
    }
    // The settings the table asks for after its point, taken as offered.
    void AcceptSettings() {
        // Has to be queued between the step that clicks the table's point and the step that looks
        // for the table, because the table is looked for only once the dialog has been accepted.
        Step([this] {
            ASSERT_NE(Settings(), nullptr) << "the settings come after the point";
            ClickIn(Settings(), kvoBOMOptsDlgC::kOk);
        });
    }
    // Filled when the first step runs, not when SelectedParts() or SelectedLines() is called, so
    // it is still empty while the test body queues its steps.
    std::vector<LineClass*> lines;
    PolyClass* poly = nullptr;
};

TEST_F(BomApp, PartsTableRebuildsExportsForASpreadsheetAndNumbersTheLinesWithBalloons) {
    SelectedParts();
    OpenPalette();
    Step([this] { Press(kvoAttBomDlgC::kApply); });
    // The button was pressed in the step before, so the rows exist only now.
    Step([this] {
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Attach Attributes");
        for (LineClass* l : lines)
            ASSERT_EQ(BOM_Records(l).size(), 1u);
        // Checked with ASSERT because the lines below index the first record of each entity, which
        // would be invalid on an empty result.
        ASSERT_EQ(BOM_Records(poly).size(), 1u);
        // In the Parts template field 1 is the name and field 2 the length. Nothing was typed into
        // them, so both values have to come from the entity.
        AttributeClass* row = BOM_Records(lines[0])[0];
        EXPECT_STREQ(row->Text(1), "rod") << "the name field is filled from the line";
        EXPECT_DOUBLE_EQ(row->Value(2), 2.0);
        EXPECT_DOUBLE_EQ(BOM_Records(poly)[0]->Value(2), 4.0) << "the polygon's four edges";
        // The selection is emptied before the table is requested, and the table still has to cover
        // all four entities. It takes the rows attached under the template, not what is selected.
        gSelect->DeSelect(1);
        Press(kvoAttBomDlgC::kCreateBOM);
    });
    Step([this] {
        // The previous click went to the palette, so the drawing window is made current before a
        // point is clicked in it.
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(200, 200);
    });
    AcceptSettings();
    // Set in one step and used in later ones through capture by reference, so it is declared
    // outside them all.
    AttributeClass* table = nullptr;
    Step([&] {
        const std::vector<AttributeClass*> tables = Live<AttributeClass>(ENT_ATTRIBUTE, kAttTable);
        ASSERT_EQ(tables.size(), 1u);
        table = tables[0];
        ASSERT_NE(table, nullptr);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "BOM");
        // Setting 5 holds the number of rows: one for the rods with name "rod", length 2 and
        // quantity 3, and one for the plate with length 4 and quantity 1.
        EXPECT_EQ(table->Setting(5), 2) << "the rods' row and the plate's";
        const std::vector<std::string> texts = TableTexts(table);
        EXPECT_EQ(Count(texts, "rod"), 1) << "three equal lines make one row";
        // With two rows the indices are only 1 and 2, so a text of exactly "3" can come only from
        // the rods' quantity.
        EXPECT_EQ(Count(texts, "3"), 1) << "of quantity 3";
        EXPECT_EQ(Count(texts, "plate"), 1);
        EXPECT_EQ(Count(texts, "Qty"), 1) << "the header";
        // The table's upper-left corner is where the click was.
        const Pt3D at = Model(200, 200);
        // The first child link is an edge of the table, and its second point is the upper-left
        // corner. This relies on the order in which the table links what it generates.
        kvoList children;
        LINK_GetLinks(children, table, LINK_DIR_CHILD, LINK_ATT_BOM_TABLE);
        auto* edge = static_cast<EntData*>(children.Data(0));
        EXPECT_NEAR(edge->m_pts[1].x, at.x, 1e-6);
        EXPECT_NEAR(edge->m_pts[1].y, at.y, 1e-6);
        // One rod made longer: the table is due and Edit > Regenerate rebuilds it.
        lines[2]->Undo(UNDO_PTS, UNDO_FLG_NONE);
        lines[2]->m_pts[1] = Pt3D(3, 2, 0);
        lines[2]->Regen();
        // Regenerating the line alone does not rebuild the table. Marking what hangs on the line
        // as due sets the table's regenDue flag, and LINKUIO_RegenAll then does the rebuild.
        LINK_SetRegenDue(0, lines[2]);
        EXPECT_NE(table->m_flags.regenDue, 0);
        EXPECT_EQ(LINKUIO_RegenAll(0), 1);
    });
    Step([&] {
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->m_flags.regenDue, 0);
        const std::vector<std::string> texts = TableTexts(table);
        EXPECT_EQ(Count(texts, "rod"), 2) << "the longer rod is a row of its own";
        EXPECT_EQ(Count(texts, Shown(2).c_str()), 1);
        EXPECT_EQ(Count(texts, Shown(3).c_str()), 1) << "its length";
        // There are now three rows, with quantities 2, 1 and 1 and indices 1, 2 and 3. The text
        // "2" therefore occurs once as a quantity and once as an index.
        EXPECT_EQ(Count(texts, "2"), 2) << "the rods' quantity and the second index";
        // The export, as a spreadsheet and python's csv reader read it.
        const std::string path = root + "docs/parts.text";
        // This function answers in place of the save dialog. It runs after the step has ended,
        // when the click on Export is handled, so it captures the path by value; a reference would
        // point to a local that is gone.
        SYS_FileDialogResponder().saveFile = [path](short type, FileNameSpec* f) {
            EXPECT_EQ(type, 43);
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
        Press(kvoAttBomDlgC::kExportBOM);
    });
    Step([&] {
        const std::string path = root + "docs/parts.text";
        const std::string text = Slurp(path);
        // An absent export reads as an empty string. Stopping here keeps the checks below from
        // failing for a misleading reason.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find('\r'), std::string::npos) << "lines end with a line feed";
        // Every field is followed by a tab, the last one included, so a reader that splits at tabs
        // sees an empty seventh column after the six named ones.
        EXPECT_EQ(text.substr(0, text.find('\n')), "Part No\tName\tLength\tLayer\tQty\tItem\t");
        const std::string csv = root + "docs/parts.csv";
        // Needs ssconvert on the machine that runs the test. The file is imported as tab-separated
        // text and written as comma-separated text, so what is checked is how another program
        // understood the columns.
        const std::string convert = "ssconvert --import-type=Gnumeric_stf:stf_csvtab '" + path +
                                    "' '" + csv + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(convert.c_str()), 0) << "the spreadsheet opens it";
        const std::string sheet = Slurp(csv);
        // In the converted file the header "Part No" is quoted because it contains a space, while
        // the other headers stand bare.
        EXPECT_NE(sheet.find("\"Part No\",Name,Length,Layer,Qty,Item"), std::string::npos) << sheet;
        // The commas on both sides tie the name and the length to neighbouring columns and keep a
        // length such as 2 from matching the start of a longer number.
        EXPECT_NE(sheet.find(",rod," + Sheet(2) + ","), std::string::npos) << sheet;
        EXPECT_NE(sheet.find(",plate," + Sheet(4) + ","), std::string::npos) << sheet;
        // Expects four records, the header plus the rows for the two short rods, the long rod and
        // the plate. Each has seven fields: six values and the empty one after the trailing tab.
        const std::string py = "python3 -c \"import csv,sys; r=list(csv.reader(open(sys.argv[1]), "
                               "delimiter='\\t')); sys.exit(0 if len(r)==4 and r[0][:6]==['Part "
                               "No','Name','Length','Layer','Qty','Item'] and all(len(x)==7 for x "
                               "in r) else 1)\" '" +
                               path + "'";
        EXPECT_EQ(std::system(py.c_str()), 0) << "python's csv reader: a header and three rows";
        // A folder that does not exist: said so, nothing written.
        const std::string bad = root + "docs/missing/parts.text";
        // Replaces the first answer, which would otherwise write to the good path again. The
        // export itself has to discover that the folder is missing.
        SYS_FileDialogResponder().saveFile = [bad](short, FileNameSpec* f) {
            *f = FileNameSpec(bad.c_str());
            return short(1);
        };
        // Earlier messages are dropped so that the next step can demand exactly one, the one about
        // the failed export.
        boxes.clear();
        Press(kvoAttBomDlgC::kExportBOM);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("could not be written"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(root + "docs/missing/parts.text"));
        Press(kvoAttBomDlgC::kBalloons);
    });
    Step([&] {
        const std::vector<BalloonDim*> balloons = Live<BalloonDim>(ENT_DIMEN, 84);
        // Balloons are made per described entity, not per table row: three lines and a polygon
        // give four, although the table has three rows.
        ASSERT_EQ(balloons.size(), 4u);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "New Balloon");
        std::vector<std::string> numbers;
        for (BalloonDim* b : balloons) {
            // A balloon without text adds an empty string, so it shows up as a mismatch in the
            // comparison instead of a null access.
            TextClass* t = b->GetTextPtr(0);
            numbers.push_back(t ? t->m_text : "");
        }
        // The first two lines share row 1, the lengthened line is row 2 and the plate row 3. The
        // comparison also fixes the order of the balloons in the entity list, on which balloons[0]
        // below depends.
        EXPECT_EQ(numbers, (std::vector<std::string>{"1", "1", "2", "3"}));
        // Each line is the parent of its balloon, so that the balloon follows it.
        EntData* parent = nullptr;
        // Asks for the balloon's first parent through a dimension link, which is the link a
        // regeneration follows from the line to its balloon.
        EXPECT_EQ(LINK_GetPLink(balloons[0]->m_links, LINK_DIMENSION, 1, &parent), 1);
        EXPECT_EQ(parent, lines[0]);
        EXPECT_NEAR(balloons[0]->m_pts[0].y, 0, 1e-9) << "anchored on the line";
        // The line moved up by 5: its balloon follows.
        Matrix4 up;
        // A default Matrix4 is the identity, and element (3, 1) is the translation in y. The first
        // line thus moves from y = 0 to y = 5.
        up(3, 1) = 5;
        lines[0]->Undo(UNDO_PTS, UNDO_FLG_NONE);
        lines[0]->Modify(2, up, nullptr);
        lines[0]->Regen();
        // The balloon is brought along by the link, not by Modify. Without marking the line's
        // dependents as due, LINKUIO_RegenAll would have no reason to touch it.
        LINK_SetRegenDue(0, lines[0]);
        EXPECT_EQ(LINKUIO_RegenAll(0), 1);
        EXPECT_NEAR(balloons[0]->m_pts[0].y, 5, 1e-9) << "the balloon followed its line";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BomApp, AttachingAndPlacingAreCommandsThatUndoTakesBack) {
    SelectedParts();
    OpenPalette();
    Step([this] { Press(kvoAttBomDlgC::kApply); });
    Step([this] {
        // A copy of a line carries a copy of its row, and the copy's undo takes both back.
        ASSERT_EQ(Live<AttributeClass>(ENT_ATTRIBUTE).size(), 4u);
        kvoList made;
        // The copy and the row it carries are recorded between InitList and CloseList, so one undo
        // takes back both.
        undo->InitList("Copy", 1);
        SimpleCopy(lines[0], &made);
        undo->CloseList();
        ASSERT_EQ(made.Qty(), 1);
        auto* copy = static_cast<EntData*>(made.Data(0));
        ASSERT_EQ(BOM_Records(copy).size(), 1u);
        // The copy must own a different record. If both shared one, a value typed for the copy
        // would change the original too.
        EXPECT_NE(BOM_Records(copy)[0], BOM_Records(lines[0])[0]);
        EXPECT_EQ(Live<AttributeClass>(ENT_ATTRIBUTE).size(), 5u);
        UNDO_UndoCmd(0);
        EXPECT_EQ(Live<AttributeClass>(ENT_ATTRIBUTE).size(), 4u);
        gSelect->DeSelect(1);
        Press(kvoAttBomDlgC::kCreateBOM);
    });
    Step([this] {
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(200, 200);
    });
    AcceptSettings();
    Step([this] {
        ASSERT_EQ(Live<AttributeClass>(ENT_ATTRIBUTE, kAttTable).size(), 1u);
        // The lines and the polygon bring no texts, so all the texts in the drawing at this point
        // belong to the table.
        const size_t texts = Live<TextClass>(ENT_TEXT).size();
        EXPECT_GT(texts, 0u);
        // Undo works backwards: this call takes back placing the table and leaves the attached
        // rows, and the second call below takes back attaching them.
        UNDO_UndoCmd(0);
        EXPECT_TRUE(Live<AttributeClass>(ENT_ATTRIBUTE, kAttTable).empty());
        EXPECT_TRUE(Live<TextClass>(ENT_TEXT).empty()) << "the table's texts go with it";
        ASSERT_EQ(BOM_Records(lines[0]).size(), 1u);
        UNDO_UndoCmd(0);
        for (LineClass* l : lines)
            EXPECT_TRUE(BOM_Records(l).empty());
        EXPECT_TRUE(BOM_Records(poly).empty());
        EXPECT_TRUE(Live<AttributeClass>(ENT_ATTRIBUTE).empty());
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// Works on the template and row functions directly, without the palette. Each expected number can
// be derived from the size of the shape.
TEST_F(BomApp, SolidAndPolygonRowsMeasureTheirVolumeAreaWeightAndCentre) {
    Step([] {
        // A block of 1 by 2 by 3 has a volume of 6 and a surface of 2 * (1*2 + 1*3 + 2*3) = 22.
        auto* block = new BlockClass(Pt3D(0, 0, 0), 1, 2, 3);
        thelist->Insert(block);
        // The first line of the text is the template's name and each further line is a field
        // written as label,type. Fields are numbered from 0 in that order. The caller owns the
        // parsed template and frees it through the unique_ptr.
        std::unique_ptr<AttributeClass> t(
            BOM_ParseTemplate("Solids\nVol,volume\nArea,area\nDensity,density\nWeight,weight\nZ,"
                              "cgz\nLen,perimeter\n"));
        ASSERT_NE(t, nullptr);
        AttributeClass* row = BOM_AttachRow(t.get(), block);
        ASSERT_NE(row, nullptr);
        // Attaching the row is followed by an explicit update, which fills the fields whose values
        // are measured from the entity.
        BOM_UpdateEntityDrivenTypes(block);
        EXPECT_NEAR(row->Value(0), 6, 1e-6);
        EXPECT_NEAR(row->Value(1), 22, 1e-6);
        // The density is read from the block, so the weight check holds for whatever density a new
        // solid gets.
        const double density = block->GetDensity();
        EXPECT_NEAR(row->Value(2), density, 1e-12);
        EXPECT_NEAR(row->Value(3), 6 * density, 1e-6);
        EXPECT_NEAR(row->Value(4), 1.5, 1e-6) << "the centre of a block standing on the origin";
        EXPECT_EQ(row->Value(5), 0) << "a solid is no curve";
        // A square polygon: the area and centre of its planar surface.
        std::unique_ptr<AttributeClass> flat(
            BOM_ParseTemplate("Flat\nArea,area\nX,cgx\nVol,volume\n"));
        auto* square = new PolyClass();
        square->m_flags.subtype = POLY_ARBITRARY;
        // A rectangle of 2 by 1 from x = 5 to x = 7, so the area is 2 and the centre lies at x =
        // 6.
        const Pt3D corners[4] = {Pt3D(5, 0, 0), Pt3D(7, 0, 0), Pt3D(7, 1, 0), Pt3D(5, 1, 0)};
        square->AssignPts(corners, 4);
        thelist->Insert(square);
        square->Regen();
        AttributeClass* flatRow = BOM_AttachRow(flat.get(), square);
        // A recognisable value is stored before the update. If the update wrote 0 for the volume a
        // polygon lacks, the 9 would be gone.
        flatRow->SetValue(2, 9);
        BOM_UpdateEntityDrivenTypes(square);
        EXPECT_NEAR(flatRow->Value(0), 2, 1e-6);
        EXPECT_NEAR(flatRow->Value(1), 6, 1e-6);
        EXPECT_EQ(flatRow->Value(2), 9) << "a volume it cannot give is left alone";
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A solid's row belongs to the part: after a union the part is listed once, measured as the
// union, a drawing view being edited lists the model it shows, and a copy gets a row of its own.
TEST_F(BomApp, ASolidsRowStaysWithThePartThroughItsHistory) {
    Step([] {
        auto* a = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(a);
        std::unique_ptr<AttributeClass> t(BOM_ParseTemplate("Part\nVol,volume\nQty,qty\n"));
        ASSERT_NE(t, nullptr);
        AttributeClass* row = BOM_AttachRow(t.get(), a);
        ASSERT_NE(row, nullptr);
        // The blocks are centred on their points in x, so the first reaches from -1 to 1 and this
        // one from 0 to 2. They overlap in 1 * 2 * 2 = 4, which makes the union 8 + 8 - 4 = 12.
        auto* b = new BlockClass(Pt3D(1, 0, 0), 2, 2, 2);
        thelist->Insert(b);
        auto* united = new SolidClass;
        united->m_flags.SetSubType(200);
        thelist->Insert(united);
        // Both blocks become parents of the union, the first through a feature link and the second
        // through a normal one. The row was attached to the first block, and it is the one that
        // must be found for the whole part.
        LINK_AddPCLink(a, united, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(b, united, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(united->Regen(), 1);
        kvoList entities, rows;
        // Three solids are in the list, but they are steps of one part, so a single entity has to
        // come out. The template name selects which rows count.
        BOM_MakeEntityList("Part", entities, 0);
        ASSERT_EQ(entities.Qty(), 1) << "one part";
        BOM_MakeAttributeList(entities, "Part", rows);
        ASSERT_EQ(rows.Qty(), 1);
        EXPECT_EQ(rows.Data(0), static_cast<void*>(row));
        // The update is run on the entity the list returned, while the result is read from the row
        // attached to the first block. This shows that both belong to the same part.
        BOM_UpdateEntityDrivenTypes(static_cast<EntData*>(entities.Data(0)));
        EXPECT_NEAR(row->Value(0), 12, 1e-6) << "the union's volume";
        // The sheet shows the part through a drawing view only: the view being edited lists it,
        // another view does not.
        for (SolidClass* s : {static_cast<SolidClass*>(a), static_cast<SolidClass*>(b), united})
            s->m_flags.shown = 0;
        // With all three solids hidden, the part can be reached only through this view, which is a
        // child of the union.
        auto* view = new AuxViewClass;
        thelist->Insert(view);
        LINK_AddPCLink(united, view, LINK_AUXVIEW_PARENT, 0, 2);
        kvoList none;
        // With 1 as the last argument the hidden part is listed only while its view is the active
        // one. The same call is made twice, before and after setting m_activeAuxView, so that
        // variable alone makes the difference.
        BOM_MakeEntityList("Part", none, 1);
        EXPECT_EQ(none.Qty(), 0) << "no view is being edited";
        globals->m_activeAuxView = view;
        kvoList listed;
        BOM_MakeEntityList("Part", listed, 1);
        // The global is reset before the assertions, since a failed ASSERT would leave the step
        // with the view still set for whatever runs next.
        globals->m_activeAuxView = nullptr;
        ASSERT_EQ(listed.Qty(), 1) << "the model of the view being edited";
        EXPECT_EQ(listed.Data(0), entities.Data(0));
        united->m_flags.shown = 1;
        // A copy of the part carries a row of its own.
        EntData* copy = united->Copy(Matrix4());
        ASSERT_NE(copy, nullptr);
        thelist->Insert(copy);
        // Copy duplicates only the solid as far as this test is concerned. The row is given by
        // this separate call, made once the copy is in the entity list.
        BOM_CopyAttributes(united, copy, 1);
        EXPECT_EQ(BOM_Records(copy).size(), 1u);
        EXPECT_NE(BOM_Records(copy)[0], row);
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A solid's balloon points at the edge nearest its extents' far corner, with its row's number.
TEST_F(BomApp, ASolidsBalloonPointsAtItsNearestEdge) {
    Step([] {
        // The block is centred on the origin in x and y and stands on z = 0, so its extents run
        // from (-1, -1, 0) to (1, 1, 2). The far corner is the (1, 1, 2) expected below.
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(block);
        block->Regen();
        std::unique_ptr<AttributeClass> t(BOM_ParseTemplate("Numbered\nNo,index\n"));
        ASSERT_NE(BOM_AttachRow(t.get(), block), nullptr);
        // The return value is the number of balloons made, here one for the only entity with a row
        // of this template.
        ASSERT_EQ(BOM_AttachBalloons(t.get()), 1);
        std::vector<DimenClass*> balloons = Live<DimenClass>(ENT_DIMEN);
        ASSERT_EQ(balloons.size(), 1u);
        EXPECT_NEAR((balloons[0]->GetPts(0) - Pt3D(1, 1, 2)).length(), 0, 1e-6)
            << "the corner of the block, not the origin";
        // The text is checked for null before it is read. Its number is "1" because this single
        // row is the first.
        ASSERT_NE(balloons[0]->GetTextPtr(kDimTextValue), nullptr);
        EXPECT_STREQ(balloons[0]->GetTextPtr(kDimTextValue)->m_text, "1");
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(BomApp, RowsAndTheTableComeBackFromBothFileForms) {
    SelectedParts();
    OpenPalette();
    Step([this] { Press(kvoAttBomDlgC::kApply); });
    Step([this] {
        // A part number on one rod only makes it differ from the other two. The table then has
        // three rows: R-100, the remaining pair of rods and the plate.
        BOM_Records(lines[0])[0]->SetText(0, "R-100");
        gSelect->DeSelect(1);
        Press(kvoAttBomDlgC::kCreateBOM);
    });
    Step([this] {
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(200, 200);
    });
    AcceptSettings();
    // The second round saves the drawing that the first round reopened, so the data passes through
    // both file forms in turn.
    for (char mode : {char(2), char(1)}) {
        // The loop variable is captured by value because the step runs after the loop has ended.
        // The mode is a char but is converted to an int for the file name, giving "bom2.qm" and
        // "bom1.qm".
        Step([&, mode] {
            SCOPED_TRACE(int(mode));
            SaveAndReopen(root + "docs/bom" + std::to_string(mode) + ".qm", mode);
            // The entities are looked up afresh after the reopening. The pointers kept in the
            // fixture belong to the drawing before it and must not be used here.
            const std::vector<LineClass*> back = Live<LineClass>(ENT_LINE);
            long rowsOnLines = 0;
            bool typed = false;
            // The edges of the table are lines too and appear in this list, so the total of three
            // rows also shows that none were attached to them.
            for (LineClass* l : back)
                for (AttributeClass* a : BOM_Records(l)) {
                    ++rowsOnLines;
                    typed = typed || std::string(a->Text(0)) == "R-100";
                    EXPECT_STREQ(a->TemplateName(), "Parts");
                }
            EXPECT_EQ(rowsOnLines, 3) << "the table's own lines carry no rows";
            EXPECT_TRUE(typed);
            const std::vector<AttributeClass*> tables =
                Live<AttributeClass>(ENT_ATTRIBUTE, kAttTable);
            ASSERT_EQ(tables.size(), 1u);
            kvoList described;
            LINK_GetLinks(described, tables[0], LINK_DIR_PARENT, LINK_ATT_BOM_TABLE);
            // The table is still linked to everything it describes, the three lines and the
            // polygon, so it could be rebuilt after loading.
            EXPECT_EQ(described.Qty(), 4);
            EXPECT_EQ(tables[0]->Setting(5), 3) << "R-100 has a row of its own";
            EXPECT_EQ(Count(TableTexts(tables[0]), "R-100"), 1);
            Quit();
        });
    }
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The palette over templates of the user's "BOM" folder: a "Standard" one chosen first, its
// rows by kind, typed values attached once per entity under one undo command (a second Apply
// changes them), the selection shown, a table refused as a target, the table under "BOM", an
// export python's csv reader takes, and a template of 30 fields.
class BomPaletteApp : public BomApp {
protected:
    // Called straight from the test body, not inside a Step, so the templates are on disk before
    // Run() starts the first step.
    void WriteTemplates() {
        namespace fs = std::filesystem;
        fs::create_directories(root + "user/BOM");
        // The stream is a temporary and closes at the end of the statement, which leaves the file
        // complete.
        std::ofstream(root + "user/BOM/Bracket.bom")
            << "Standard Bracket\nPart No,string\nMass,float\nLength,perimeter\nQty,qty\n";
        std::ofstream wide(root + "user/BOM/Wide.bom");
        wide << "Wide\n";
        for (int i = 1; i <= 30; ++i)
            wide << "F" << i << ",string\n";
    }
    // Three lines of lengths 1, 2 and 3, selected.
    void SelectedLines() {
        Step([this] {
            script.waitForSteps = true;
            SmartCursor->SetFilterOption(SNAP_GRID, 0, 0);
            SmartCursor->UpdateInternalMasks();
            undo->InitList("Lines", 1);
            for (int i = 0; i < 3; ++i) {
                // The lines run from x = 0 to 1, 2 and 3. Their different lengths keep them in
                // separate table rows even when all the typed values are equal.
                auto* line = new LineClass(Pt3D(0, i, 0), Pt3D(i + 1, i, 0));
                thelist->Insert(line);
                line->Regen();
                line->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
                lines.push_back(line);
            }
            undo->CloseList();
            for (LineClass* l : lines)
                gSelect->SelectOne(l, 0, 1, 1);
        });
    }
    // The buffer starts zeroed, so a field that writes nothing reads as an empty string.
    static std::string ValueText(int row) {
        char text[256] = {};
        ATTBOM_Palette()->Value(row)->GetText(text, short(sizeof text));
        return text;
    }
    // Reads the state from the system's control record, so it tells whether the control really
    // accepts input and not just what the palette believes.
    static bool Active(kvoControl* c) { return SYS_ControlRecord(c->GetSysObj())->nativeActive; }
    // The visibility of the label stands for the whole row.
    static bool ShownRow(int row) {
        return SYS_IsVisible(ATTBOM_Palette()->Label(row)->GetSysObj());
    }
};

TEST_F(BomPaletteApp, RowsApplyOncePerEntityUnderUndoThenTableExportAndAWideTemplate) {
    WriteTemplates();
    SelectedLines();
    // Undo counts are compared with a count taken just before the action, so the test does not
    // depend on how many commands setting up the drawing took.
    long depth = 0;
    Step([&] {
        EXPECT_EQ(menuBar->Action(kWindowMenu * 256 + 22), 1);
        kvoAttBomDlgC* p = ATTBOM_Palette();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->TemplateCount(), 3) << "Parts, Standard Bracket and Wide";
        ASSERT_NE(p->Chosen(), nullptr);
        EXPECT_STREQ(p->Chosen()->TemplateName(), "Standard Bracket") << "the Standard one";
        struct RowCase {
            const char* label;
            unsigned kindItem;
            bool editable;
        };
        // Strings and floats are typed by the user, so their value fields are active. The length
        // and quantity are computed, so theirs are not. The number is the position of the field's
        // type in the Kind list.
        const RowCase rows[] = {
            {"Part No", 2, true}, {"Mass", 0, true}, {"Length", 4, false}, {"Qty", 7, false}};
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE(rows[r].label);
            char label[64] = {};
            p->Label(r)->GetText(label, short(sizeof label));
            EXPECT_STREQ(label, rows[r].label);
            // Starts at a value no case expects, so a GetCurItem that leaves it untouched fails
            // the comparison.
            unsigned item = 99;
            char text[64] = {};
            p->Kind(r)->GetCurItem(&item, text, short(sizeof text));
            EXPECT_EQ(item, rows[r].kindItem);
            EXPECT_FALSE(Active(p->Kind(r))) << "kinds are shown, not chosen";
            EXPECT_EQ(Active(p->Value(r)), rows[r].editable);
            EXPECT_TRUE(ShownRow(r));
        }
        for (int r = 4; r < kvoAttBomDlgC::kRows; ++r)
            EXPECT_FALSE(ShownRow(r)) << r;
        p->Value(0)->SetText("BR-7");
        p->Value(1)->SetText("2.5");
        depth = undo->UndoCount();
        Press(kvoAttBomDlgC::kApply);
    });
    Step([&] {
        // Three lines were changed, yet the count rises by one, because the whole Apply is a
        // single command.
        EXPECT_EQ(undo->UndoCount(), depth + 1) << "one undo command";
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "Attach Attributes");
        for (LineClass* l : lines) {
            ASSERT_EQ(BOM_Records(l).size(), 1u);
            EXPECT_STREQ(BOM_Records(l)[0]->Text(0), "BR-7");
            EXPECT_DOUBLE_EQ(BOM_Records(l)[0]->Value(1), 2.5) << "the typed float";
        }
        // The Mass field is left alone, so the second Apply changes the part number of the rows
        // already there.
        ATTBOM_Palette()->Value(0)->SetText("BR-8");
        Press(kvoAttBomDlgC::kApply);
    });
    Step([&] {
        EXPECT_EQ(undo->UndoCount(), depth + 2);
        for (LineClass* l : lines) {
            ASSERT_EQ(BOM_Records(l).size(), 1u) << "the same template's row is changed";
            EXPECT_STREQ(BOM_Records(l)[0]->Text(0), "BR-8");
        }
        // Only the second Apply is taken back: the rows remain and return to the first part
        // number.
        UNDO_UndoCmd(0);
        for (LineClass* l : lines)
            EXPECT_STREQ(BOM_Records(l)[0]->Text(0), "BR-7") << "undo takes the change back";
        // The selection shows the row of its first entity.
        gSelect->DeSelect(1);
        EXPECT_EQ(ValueText(0), "") << "nothing selected: the template, cleared";
        gSelect->SelectOne(lines[1], 0, 1, 1);
        EXPECT_EQ(ValueText(0), "BR-7");
        gSelect->DeSelect(1);
        Press(kvoAttBomDlgC::kCreateBOM);
    });
    Step([this] {
        SYS_SetCurrentWindow(CurrentId(), 0);
        ClickLocal(200, 200);
    });
    AcceptSettings();
    Step([&] {
        const auto tables = Live<AttributeClass>(ENT_ATTRIBUTE, kAttTable);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_STREQ(undo->TopUndoCmd()->Name(), "BOM");
        // Part number and mass are equal on all three lines, but the lengths 1, 2 and 3 differ, so
        // nothing is merged.
        EXPECT_EQ(tables[0]->Setting(5), 3) << "one row per line";
        // A table's entity is no target: refused with a message, nothing attached.
        kvoList generated;
        LINK_GetLinks(generated, tables[0], LINK_DIR_CHILD, LINK_ATT_BOM_TABLE);
        ASSERT_GT(generated.Qty(), 0);
        gSelect->DeSelect(1);
        gSelect->SelectOne(static_cast<EntData*>(generated.Data(0)), 0, 1, 1);
        boxes.clear();
        // Taken again because the undo above and the placed table have changed the count since the
        // start.
        depth = undo->UndoCount();
        Press(kvoAttBomDlgC::kApply);
    });
    Step([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("bill of materials table"), std::string::npos);
        // An unchanged count shows that the refused Apply does not leave even an empty command
        // behind.
        EXPECT_EQ(undo->UndoCount(), depth);
        gSelect->DeSelect(1);
        const std::string path = root + "docs/bracket.text";
        SYS_FileDialogResponder().saveFile = [path](short, FileNameSpec* f) {
            *f = FileNameSpec(path.c_str());
            return short(1);
        };
        Press(kvoAttBomDlgC::kExportBOM);
    });
    Step([&] {
        const std::string path = root + "docs/bracket.text";
        // Four records are the header and one row for each line. The first column must read BR-7
        // three times, the value that the undo restored, not BR-8.
        const std::string py = "/usr/bin/python3 -c \"import csv,sys; r=list(csv.reader(open("
                               "sys.argv[1]), delimiter='\\t')); sys.exit(0 if len(r)==4 and "
                               "r[0][:4]==['Part No','Mass','Length','Qty'] and "
                               "sorted(x[0] for x in r[1:])==['BR-7']*3 else 1)\" '" +
                               path + "'";
        EXPECT_EQ(std::system(py.c_str()), 0) << Slurp(path);
        // The template of 30 fields: the fields a record holds, in rows, the rest hidden.
        kvoAttBomDlgC* p = ATTBOM_Palette();
        // Selected first: the selection shows its own row's template, then Wide is chosen.
        gSelect->SelectOne(lines[0], 0, 1, 1);
        ASSERT_STREQ(p->Chosen()->TemplateName(), "Standard Bracket");
        auto* names = static_cast<kvoDropDownControl*>(p->FindCtl(kvoAttBomDlgC::kTemplates));
        ASSERT_TRUE(names->SetCurItem("Wide"));
        // SetCurItem only changes the list. The event is dispatched by hand so that the palette
        // handles the choice and rebuilds its rows.
        kvoEvent ev(0xE00, 0, names);
        kvoDialog::SysDispatchEvent(p, kvoAttBomDlgC::kTemplates, ev);
        ASSERT_STREQ(p->Chosen()->TemplateName(), "Wide");
        // The file names 30 fields, but the number is taken from the parsed template, which may
        // keep fewer. The test only demands that it is above zero and fits the palette's rows.
        const long fields = p->Chosen()->Count();
        EXPECT_GT(fields, 0);
        EXPECT_LE(fields, kvoAttBomDlgC::kRows);
        for (int r = 0; r < kvoAttBomDlgC::kRows; ++r)
            EXPECT_EQ(ShownRow(r), r < fields) << r;
        p->Value(0)->SetText("w");
        Press(kvoAttBomDlgC::kApply);
    });
    Step([&] {
        // Only the first line was selected. Apply changes a row of the same template but adds one
        // for a different template, so this line now has two, the newer at index 1.
        ASSERT_EQ(BOM_Records(lines[0]).size(), 2u) << "a second template's row beside the first";
        EXPECT_STREQ(BOM_Records(lines[0])[1]->TemplateName(), "Wide");
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// A solid stands for its part: two steps of one history selected take one row, on the part's
// history container, and any step selected later shows that row.
TEST_F(BomPaletteApp, TheStepsOfOnePartShareOneRowOnItsHistoryContainer) {
    WriteTemplates();
    SolidClass *first = nullptr, *united = nullptr;
    Step([&] {
        first = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        thelist->Insert(first);
        auto* tool = new BlockClass(Pt3D(1, 0, 0), 2, 2, 2);
        thelist->Insert(tool);
        united = new SolidClass;
        united->m_flags.SetSubType(200);
        thelist->Insert(united);
        LINK_AddPCLink(first, united, LINK_SOLID_UNION, 0, LINK_CLASS_FEATURE);
        LINK_AddPCLink(tool, united, LINK_SOLID_UNION, 0, LINK_CLASS_NORMAL);
        ASSERT_EQ(united->Regen(), 1);
        // Both a step and its result are selected. Treated as separate entities they would receive
        // two rows, so this is the case that has to end with one.
        gSelect->SelectOne(first, 0, 1, 1);
        gSelect->SelectOne(united, 0, 1, 1);
        EXPECT_EQ(menuBar->Action(kWindowMenu * 256 + 22), 1);
        ASSERT_NE(ATTBOM_Palette(), nullptr);
        ASSERT_STREQ(ATTBOM_Palette()->Chosen()->TemplateName(), "Standard Bracket");
        ATTBOM_Palette()->Value(0)->SetText("BR-9");
        Press(kvoAttBomDlgC::kApply);
    });
    Step([&] {
        // Asked for only after Apply, since that is what creates the container. Starting from
        // either step must lead to the same one.
        SolidClass* container = SOLIDU_GetHistoryContainer(united, 0);
        ASSERT_NE(container, nullptr) << "Apply made the part's container";
        EXPECT_EQ(SOLIDU_GetHistoryContainer(first, 0), container);
        kvoList own;
        EXPECT_EQ(LINK_GetLinks(own, container, LINK_DIR_CHILD, LINK_ATT_BOM), 1) << "one row";
        // The direct links of the steps are looked at, since a row found through the part would
        // not show where it is attached.
        for (SolidClass* step : {first, united}) {
            kvoList none;
            EXPECT_EQ(LINK_GetLinks(none, step, LINK_DIR_CHILD, LINK_ATT_BOM), 0)
                << "no row on the step itself";
        }
        ASSERT_EQ(Live<AttributeClass>(ENT_ATTRIBUTE).size(), 1u);
        EXPECT_STREQ(Live<AttributeClass>(ENT_ATTRIBUTE)[0]->Text(0), "BR-9");
        // The selection is emptied before each step is selected, and the field must go blank.
        // Otherwise the text of the previous selection could pass for a correct answer.
        for (SolidClass* step : {united, first}) {
            gSelect->DeSelect(1);
            EXPECT_EQ(ValueText(0), "");
            gSelect->SelectOne(step, 0, 1, 1);
            EXPECT_EQ(ValueText(0), "BR-9") << "any step shows the part's row";
        }
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// The table settings: the height accepted is offered next time; a height of 0 or below, or one
// that does not read, keeps the previous one; Cancel changes nothing; the radios give the corner.
TEST_F(BomApp, SettingsKeepTheLastGoodHeightAndCancelChangesNothing) {
    // The cases run in order and share the last accepted height: the first one sets it to 0.5 and
    // every later one must keep it. Moving the first case would change what the others expect.
    struct Case {
        const char* name;
        const char* typed;
        unsigned radio; // 0 none clicked
        unsigned button;
        short result;
        double height;
        short placement;
    };
    static const Case cases[] = {
        {"a height and the lower right corner", "0.5", kvoBOMOptsDlgC::kLowerRight,
         kvoBOMOptsDlgC::kOk, 1, 0.5, 3},
        {"zero keeps the last", "0", kvoBOMOptsDlgC::kLowerLeft, kvoBOMOptsDlgC::kOk, 1, 0.5, 4},
        {"below zero keeps the last", "-2", 0, kvoBOMOptsDlgC::kOk, 1, 0.5, 1},
        {"unreadable keeps the last", "abc", kvoBOMOptsDlgC::kUpperRight, kvoBOMOptsDlgC::kOk, 1,
         0.5, 2},
        {"cancel", "0.9", kvoBOMOptsDlgC::kLowerRight, kvoBOMOptsDlgC::kCancel, 0, 0.5, 1},
    };
    // A known starting height that differs from every height typed or expected below, so the first
    // case has to change it to pass.
    Step([] { gAttBomTextHeight = 0.2; });
    for (const Case& c : cases) {
        // This step stays inside the modal call while the next two fill in and close the dialog.
        // Its checks run after they have finished.
        Step([&c] {
            SCOPED_TRACE(c.name);
            // No valid height is negative, so -1 still being there after Cancel shows that the
            // output was not written. The placement starts at 1, which is what the cases without
            // an accepted radio expect.
            double height = -1;
            short first = 1, second = 0, placement = 1;
            // Modal: the next step runs inside it.
            const short r = DLG_AttBOMSettings(&height, &first, &second, &placement);
            EXPECT_EQ(r, c.result);
            EXPECT_DOUBLE_EQ(gAttBomTextHeight, c.height);
            EXPECT_EQ(placement, c.placement);
            if (r)
                EXPECT_DOUBLE_EQ(height, c.height);
            else
                EXPECT_DOUBLE_EQ(height, -1) << "cancel writes nothing back";
        });
        // The offered height is read before anything is typed, so each case also checks what the
        // case before it left behind.
        Step([this, &c] {
            kvoBOMOptsDlgC* d = Settings();
            ASSERT_NE(d, nullptr);
            double shown = 0;
            EXPECT_TRUE(d->GetControlText(kvoBOMOptsDlgC::kHeight, &shown));
            EXPECT_DOUBLE_EQ(shown, gAttBomTextHeight) << "the last accepted height is offered";
            d->SetControlText(kvoBOMOptsDlgC::kHeight, c.typed);
            if (c.radio) ClickIn(d, c.radio);
        });
        // The closing click has a step of its own, so that the posted click on the radio is
        // handled before the dialog goes away.
        Step([this, &c] { ClickIn(Settings(), c.button); });
    }
    Step([] { Quit(); });
    EXPECT_EQ(Run(), 0);
}

} // namespace

namespace {

// Start-up and shut-down: 100 stores whether the palette shows, 99 shows it again when it did.
TEST_F(BomApp, ThePaletteComesBackAtStartUpWhenItWasShownAtTheQuit) {
    Step([] {
        const std::string ini = FILE_BuildIniFile(2, 1);
        // Opens the file anew on each call, so the answer is what was stored in it and not a value
        // remembered from before.
        const auto stored = [&ini] {
            IniFile f(ini, false);
            return f.GetBool("AttBomDlg", "DisplayAtStartup", false);
        };
        DLG_AttBom(1);
        ASSERT_NE(ATTBOM_Palette(), nullptr);
        DLG_AttBom(100);
        EXPECT_TRUE(stored()) << "shown";
        // -1 hides the palette without destroying it. Storing again with 100 must then overwrite
        // the earlier true with false.
        DLG_AttBom(-1);
        DLG_AttBom(100);
        EXPECT_FALSE(stored()) << "hidden";
        DLG_AttBom(0);
        EXPECT_EQ(ATTBOM_Palette(), nullptr) << "0 destroys it";
        // The stored value is still false from the hidden state, so start-up must not create a
        // palette.
        DLG_AttBom(99);
        EXPECT_EQ(ATTBOM_Palette(), nullptr) << "not shown at the quit: stays away";
        {
            // The setting is written directly, as a session that quit with the palette shown would
            // have left it. The inner scope ends the file object's life before 99 reads the
            // setting.
            IniFile f(ini, true);
            f.PutBool("AttBomDlg", "DisplayAtStartup", true);
        }
        DLG_AttBom(99);
        ASSERT_NE(ATTBOM_Palette(), nullptr);
        EXPECT_TRUE(ATTBOM_Palette()->IsManaged());
        // Index 21 is Window row 22 counted from zero. Bringing the palette back at start-up has
        // to set the check mark just as choosing the row does.
        EXPECT_NE(globals->m_inputWinShown[21], 0) << "its Window row is checked";
        NewOption = 0;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
