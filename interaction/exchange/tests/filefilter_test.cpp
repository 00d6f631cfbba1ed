// The filter base and the native, older-version and legacy filters.

#include "foundation/basics/replacefile.h"
#include "interaction/exchange/filefilter_native.h"
#include "interaction/exchange/tests/filter_fixture.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/kvoevent.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "model/exchange/lanrek/lkexport.h"
#include "model/filemgr/fileformats.h"
#include "model/views/view.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Filters = FilterTest;

TEST_F(Filters, TextFieldsAreCutAndTheSectionIsTheTagLine) {
    struct Case {
        const char *tag, *postfix, *storedTag, *storedPostfix;
    };
    // Both strings are longer than the filter's fields, which keep only their beginnings. They are
    // named locals because the cases hold bare pointers into them.
    const std::string tag40(40, 'T'), post20(20, 'p');
    for (const Case c : {Case{tag40.c_str(), post20.c_str(), "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
                              "pppppppppppppppp"},
                         Case{nullptr, nullptr, "", ""}, Case{"*.FAC", "fac", "*.FAC", "fac"}}) {
        SCOPED_TRACE(c.storedTag);
        kvoFileFilterC f(nullptr, 7, c.tag, c.postfix, 1, 1, 1);
        // A null tag or postfix reads back as an empty string, not as a null pointer.
        EXPECT_STREQ(f.TagLine(), c.storedTag);
        EXPECT_STREQ(f.PostFix(), c.storedPostfix);
    }
}

TEST_F(Filters, TheTagLineIsListedOnlyForTheDirectionsServed) {
    struct Case {
        short canImport, canExport;
        bool listedForImport, listedForExport;
    };
    for (const Case c : {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{1, 1, true, true},
                         Case{0, 0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.canImport << c.canExport);
        kvoFileFilterC f(nullptr, 31, "*.RAW", "raw", c.canImport, c.canExport, 1);
        // The argument 1 asks for the import list and 0 for the export list; a null answer means
        // the filter is not offered in that direction.
        EXPECT_EQ(f.QueryTagLine(1) != nullptr, c.listedForImport);
        EXPECT_EQ(f.QueryTagLine(0) != nullptr, c.listedForExport);
        // Null is the expected answer when canExport is 0, and it must not reach the string
        // comparison.
        if (f.QueryTagLine(0)) {
            EXPECT_STREQ(f.QueryTagLine(0), "*.RAW");
        }
    }
}

TEST_F(Filters, PostAsciiRewritesEveryLineEnd) {
    struct Case {
        const char* what;
        short type;
        std::string in;
        const char* end;
        std::string out;
    };
    const std::string longLine(100000, 'x');
    // The filter's type decides about empty lines: type 43 keeps the one between b and c, while
    // type 6 turns S1, two empty lines and G2 into S1 and G2. A last line without an end gains
    // one, but an empty file stays empty. CR LF counts as one end, so it must not produce an extra
    // line.
    for (const Case& c : {
             Case{"LF to CR LF", 43, "a\nb\n\nc\n", "\r\n", "a\r\nb\r\n\r\nc\r\n"},
             Case{"CR to LF", 43, "a\rb\r", "\n", "a\nb\n"},
             Case{"CR LF to CR", 43, "a\r\nb\r\n", "\r", "a\rb\r"},
             Case{"mixed ends", 7, "a\r\nb\rc\n", "\n", "a\nb\nc\n"},
             Case{"no last line end", 43, "a\nlast", "\r\n", "a\r\nlast\r\n"},
             Case{"IGES drops empty lines", 6, "S1\n\n\r\nG2\n", "\n", "S1\nG2\n"},
             Case{"a long line stays whole", 43, longLine + "\nb", "\n", longLine + "\nb\n"},
             Case{"empty file", 43, "", "\n", ""},
         }) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("out.txt");
        WriteBytes(path, c.in);
        kvoFileFilterC f(nullptr, c.type, "*.TXT", "txt", 1, 1, 1);
        EXPECT_EQ(f.PostAscii(path.c_str(), c.end, 0), 1);
        EXPECT_EQ(Read(path), c.out);
    }
}

TEST_F(Filters, PostAsciiLeavesOtherFilesAloneAndTheWrittenFileWholeOnFailure) {
    const std::string path = Path("out.txt");
    WriteBytes(path, "a\nb\n");
    // A user's file named like the old temporary.
    WriteBytes(path + "B", "keep me");
    kvoFileFilterC f(nullptr, 43, "*.TXT", "txt", 1, 1, 1);
    // The probe makes the replacing writer's writes fail. PostAscii then has to answer 0 with the
    // source untouched, which works only if the new text goes elsewhere until it is complete.
    FILE_ReplacingWriteProbe() = [](size_t) { return false; };
    EXPECT_EQ(f.PostAscii(path.c_str(), "\r\n", 0), 0);
    // The probe is shared by all replacing writers, so it has to go before the successful run
    // below.
    FILE_ReplacingWriteProbe() = nullptr;
    EXPECT_EQ(Read(path), "a\nb\n");
    // A missing source also answers 0, and the count at the end shows that no file was created for
    // it.
    EXPECT_EQ(f.PostAscii(Path("missing.txt").c_str(), "\r\n", 0), 0);
    EXPECT_EQ(f.PostAscii(path.c_str(), "\r\n", 0), 1);
    EXPECT_EQ(Read(path), "a\r\nb\r\n");
    EXPECT_EQ(Read(path + "B"), "keep me");
    // The two files expected are out.txt and the user's out.txtB, after one failed, one missing
    // and one successful run.
    long files = 0;
    for (auto const& entry : std::filesystem::directory_iterator(docs)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2) << "no temporary is left behind";
}

TEST_F(Filters, GenericExportWritesTheModesSelectionRestoresItAndPassesTheResultOn) {
    TestLine* picked = AddLine(0);
    TestLine* other = AddLine(1);
    // Only one of the two lines starts out selected, so both a lost and a widened selection show
    // up after the export.
    picked->m_flags.selected = 1;
    // The failing answer is tried too, because the selection must come back whether or not the
    // writer succeeds.
    for (short answer : {short(1), short(0)})
        for (short selectedOnly : {short(0), short(1)}) {
            SCOPED_TRACE(testing::Message() << "answer " << answer << " selected " << selectedOnly);
            // The value -99 is neither of the expected kinds, so a writer that was not called
            // fails the check.
            short seenKind = -99;
            bool otherSelected = false;
            // The writer looks at the selection while the export runs; once Export returns, the
            // old selection is back and the temporary one can no longer be seen.
            FILE_SetFormatWriter(43, [&](FileNameSpec&, short kind) {
                seenKind = kind;
                otherSelected = other->m_flags.selected != 0;
                return answer;
            });
            kvoFileFilterC f(nullptr, 43, "*.TXT", "txt", 1, 1, 1);
            f._useSelection = selectedOnly;
            FileNameSpec target(Path("t.txt").c_str());
            EXPECT_EQ(f.Export(target), answer);
            // Kind 3 reaches the writer for a selected-only export and -1 for the whole drawing.
            EXPECT_EQ(seenKind, selectedOnly ? 3 : -1);
            EXPECT_EQ(otherSelected, !selectedOnly) << "every entity unless selected only";
            EXPECT_EQ(picked->m_flags.selected, 1);
            EXPECT_EQ(other->m_flags.selected, 0) << "the selection comes back";
        }
    // The registered writer holds references to loop variables that are gone by now, so it must be
    // removed before type 43 is written again.
    FILE_SetFormatWriter(43, {});
}

TEST_F(Filters, TheFileLayerAnswersWhatTheWriterAnswers) {
    for (short type : {short(5), short(7), short(32), short(36), short(43)})
        for (short answer : {short(0), short(1)}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " answer " << answer);
            // This writer creates no file, so the result can come only from its answer and not
            // from a look at the disk.
            FILE_SetFormatWriter(type, [answer](FileNameSpec&, short) { return answer; });
            EXPECT_EQ(FILE_WriteTheFile(FileNameSpec(Path("w.out").c_str()), type, 2), answer);
            FILE_SetFormatWriter(type, {});
        }
}

TEST_F(Filters, GenericImportOfANativeDrawingNewWindowOrOneUndoStep) {
    AddLine(0);
    AddLine(1);
    const std::string file = Path("fixture.vq3");
    // The fixture file is made from the current drawing and so holds the two lines just added.
    WriteDirect(file);
    kvoFileFilterC f(nullptr, 1, "*.VQ3", "vq3", 1, 1, 0);
    FileNameSpec record(file.c_str());

    const short before = WINDOW_CountDrawings();
    f._useSelection = 0;
    ASSERT_EQ(f.Import(&record), 1);
    EXPECT_EQ(WINDOW_CountDrawings(), before + 1) << "mode 101 reads into a new window";
    // The count walks the current list, which now belongs to the new window: two entities, not the
    // four that adding to the old drawing would give.
    EXPECT_EQ(CountEntities(), 2);

    f._useSelection = 1;
    // With the undo list emptied, the import's command is the only one, and a null Next proves
    // that it was not split into several.
    undo->ClearUndo();
    ASSERT_EQ(f.Import(&record), 1);
    EXPECT_EQ(WINDOW_CountDrawings(), before + 1) << "mode 102 reads into the current drawing";
    // The two entities of the first import plus two more from the same file.
    EXPECT_EQ(CountEntities(), 4);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr) << "one undo command";
    undo->PerformUndo(0);
    // Counting live entities leaves out those that undo has only marked as deleted: 4 go back to
    // 2.
    EXPECT_EQ(CountLive(), 2) << "undo removes exactly the imported entities";

    // Without a record Import has to ask for a file, and the scripted dialog answers 0, as on
    // cancel.
    SYS_FileDialogResponder().openFile = [](FileNameSpec*, short) { return short(0); };
    EXPECT_EQ(f.Import(nullptr), 0) << "a cancelled open dialog";
}

TEST_F(Filters, OlderVersionFlavoursAndTheResetAfterEveryExport) {
    kvoPWFilterC pw(nullptr, 0, nullptr, "*.PW");
    kvoFennicFilterC native(nullptr, 0, nullptr, "*.FN");
    struct Case {
        kvoFlavorFilterC* filter;
        int32_t index;
        short flavour;
    };
    // For the PW filter, indexes 0 to 4 give flavour 4 minus the index, so 1 gives 3; an index
    // outside the list, such as 7 or -1, gives 10. The native filter maps 0 to 10 and 1 to 5.
    for (const Case c :
         {Case{&pw, 0, 4}, Case{&pw, 1, 3}, Case{&pw, 2, 2}, Case{&pw, 3, 1}, Case{&pw, 4, 0},
          Case{&pw, 7, 10}, Case{&pw, -1, 10}, Case{&native, 0, 10}, Case{&native, 1, 5}}) {
        SCOPED_TRACE(testing::Message() << c.filter->TagLine() << " index " << c.index);
        EXPECT_EQ(c.filter->FlavorOf(c.index), c.flavour);
        c.filter->FlavorIndex = c.index;
        FileNameSpec target(Path("v.pw").c_str());
        // The result is ignored here: only the flavour left behind matters. For index 0 a missing
        // reset would leave 4 instead of 10.
        c.filter->Export(target);
        EXPECT_EQ(FILE_GetExportFlavor(), 10);
    }
    // The export into a folder that is not there fails and still resets the flavour.
    pw.FlavorIndex = 2;
    FileNameSpec nowhere(Path("none/v.pw").c_str());
    EXPECT_EQ(pw.Export(nowhere), 0);
    EXPECT_EQ(FILE_GetExportFlavor(), 10);
}

TEST_F(Filters, LegacyImportAnswersTheReadersResultAndClosesAFailedWindow) {
    kvoLNRFilterC lnr(nullptr, 0, nullptr, "*.LNR, *.LN6");
    FileNameSpec record(Path("legacy.ln6").c_str());
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        const short before = WINDOW_CountDrawings();
        FILTER_LegacyReader() = [this, answer](const FileNameSpec&, const lkImportOptions*) {
            if (answer) AddLine(5);
            return answer;
        };
        lnr._useSelection = 0;
        EXPECT_EQ(lnr.Import(&record), answer);
        // The answer doubles as the expected number of new windows: a successful read leaves one
        // more open, a failed one leaves the count as it was.
        EXPECT_EQ(WINDOW_CountDrawings(), before + answer);
    }

    lnr._useSelection = 1;
    // This line is in the drawing before the import and outside its undo step, so undo must leave
    // it alone.
    AddLine(0);
    undo->ClearUndo();
    FILTER_LegacyReader() = [this](const FileNameSpec&, const lkImportOptions*) {
        AddLine(7);
        AddLine(8);
        return 1;
    };
    EXPECT_EQ(lnr.Import(&record), 1);
    ASSERT_NE(undo->TopUndoCmd(), nullptr);
    EXPECT_EQ(undo->TopUndoCmd()->Next(), nullptr);
    EXPECT_EQ(std::string(undo->TopUndoCmd()->Name()), FILTER_ImportUndoName("legacy.ln6"));
    // The command name is limited to 17 characters, whatever the length of the file name.
    EXPECT_LE(std::string(undo->TopUndoCmd()->Name()).size(), 17u);
    const long live = CountLive();
    undo->PerformUndo(0);
    // Exactly the reader's two lines go; the line added beforehand stays.
    EXPECT_EQ(CountLive(), live - 2);
    // The hook outlives the test, while the reader above holds this fixture. Forwarding to
    // LANREK_Read again keeps later imports from calling into a destroyed object.
    FILTER_LegacyReader() = [](const FileNameSpec& f, const lkImportOptions* o) {
        return LANREK_Read(f, o);
    };
}

// The 2D drawing filter writes the legacy writer's 2D variant, the legacy filter its 3D one.
TEST_F(Filters, TheDraftFilterWritesWhatTheViewShowsAndTheLegacyFilterTheModel) {
    // The line climbs out of the XY plane, so flattening it changes its end point; a line lying in
    // that plane could not tell the two variants apart.
    auto* rising = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 1));
    thelist->Insert(rising);
    ViewClass top;
    ViewClass* saved = curview;
    // The draft filter draws on the current view, so the test puts its own there. It lives on the
    // stack, and the old pointer must return before it goes out of scope.
    curview = &top;
    // The file names itself: every write goes to the one path.
    const std::string path = Path("legacy.ln6");
    auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    kvoLNRFilterC model(nullptr, 0, nullptr, "*.LNR, *.LN6");
    kvoDraftFilterC draft(nullptr, 0, nullptr, "*.LNR, *.LN6");
    FileNameSpec file(path.c_str());
    EXPECT_EQ(model.Export(file), 1);
    // Each result is read back at once, because the next write replaces the file.
    const std::string fromModel = bytes();
    EXPECT_EQ(draft.Export(file), 1);
    const std::string fromDraft = bytes();
    // The last argument chooses the variant: 1 writes the 2D one, 0 the 3D one. These direct
    // writes are the references for the two filters.
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 1), 1);
    const std::string plain2d = bytes();
    ASSERT_EQ(LANREK_WritePath(path.c_str(), 2, 0), 1);
    const std::string plain3d = bytes();
    curview = saved;
    // The 2D variant numbers the curves it makes for the write: the sizes tell the variant.
    EXPECT_EQ(fromDraft.size(), plain2d.size());
    EXPECT_EQ(fromModel, plain3d);
    EXPECT_NE(fromDraft, fromModel) << "the line is flattened";
}

TEST_F(Filters, LegacyOptionsIgnoreTheLayerChoicesWithoutCreateLayers) {
    kvoLNRFilterC lnr(nullptr, 0, nullptr, "*.LNR, *.LN6");
    lnr.KeepEmptyLayers = 1;
    lnr.DisplayAllLayers = 0;
    lnr.CreateLayers = 0;
    const lkImportOptions off = lnr.Options();
    // Comparing with a default-constructed object keeps the test independent of what the default
    // values are.
    const lkImportOptions defaults;
    EXPECT_EQ(off.createLayers, 0);
    EXPECT_EQ(off.keepEmptyLayers, defaults.keepEmptyLayers);
    EXPECT_EQ(off.displayAllLayers, defaults.displayAllLayers);
    // The same stored choices now come through, so the earlier call only ignored them and did not
    // clear them in the filter.
    lnr.CreateLayers = 1;
    const lkImportOptions on = lnr.Options();
    EXPECT_EQ(on.keepEmptyLayers, 1);
    EXPECT_EQ(on.displayAllLayers, 0);
}

TEST_F(Filters, LegacyPageEnablesTheLayerBoxesWithCreateLayersAndKeepsItsSettings) {
    {
        // The inner block ends the first filter before the second one is built, so the settings
        // can pass between them only through SaveSettings.
        kvoLNRFilterC lnr(dialog.get(), 0, page.get(), "*.LNR, *.LN6");
        EXPECT_EQ(lnr.Activate(0), 0) << "no export page";
        ASSERT_EQ(lnr.Activate(1), 1);
        EXPECT_EQ(lnr.CreateLayers, 1) << "fresh settings take the defaults";
        EXPECT_EQ(lnr.AutoFeatRec, 1);
        auto* create = static_cast<kvoCheckBtnControl*>(page->FindControl(1602));
        ASSERT_NE(create, nullptr);
        ASSERT_NE(page->FindControl(1606), nullptr);
        EXPECT_FALSE(page->FindControl(1606)->IsVisible());
        create->SetChecked(0);
        // SetChecked changes the button alone; the dispatched event is what makes the filter
        // disable the two dependent boxes.
        kvoEvent check = Event(0x600);
        lnr.DispatchEvent(1602, check);
        EXPECT_TRUE(check.IsHandled());
        EXPECT_FALSE(Enabled(page->FindControl(1603)));
        EXPECT_FALSE(Enabled(page->FindControl(1604)));
        kvoEvent ok = Event(0x500);
        // OK moves the controls' states into the members. AutoFeatRec therefore drops from its
        // default 1 to 0: its box is hidden and unchecked.
        lnr.DispatchEvent(98, ok);
        EXPECT_EQ(lnr.CreateLayers, 0);
        EXPECT_EQ(lnr.AutoFeatRec, 0) << "the hidden box is never checked";
        lnr.SaveSettings();
    }
    // A new page on the same dialog has fresh controls but the same settings file, so CreateLayers
    // reads back as 0.
    kvoCtlPage second(dialog.get(), 2, "again", 0);
    kvoLNRFilterC again(dialog.get(), 0, &second, "*.LNR, *.LN6");
    ASSERT_EQ(again.Activate(1), 1);
    EXPECT_EQ(again.CreateLayers, 0);
    EXPECT_FALSE(Enabled(second.FindControl(1603))) << "disabled when shown";
}

} // namespace
