// A drawing saved in the text form opens again by every road a person takes (the command line,
// File > Open, Open Recent, the desktop, File > Revert), as binary drawings of either magic still
// do; a file that is no drawing, even one that has a drawing's binary header without its magic, is
// called so and the open drawing stays as it was.
#include "app/tests/running_app.h"

#include "interaction/filemgr/filesave.h"
#include "interaction/ui/instream.h"
#include "model/preferences/prefs.h"
#include "platform/system/sys_filedialogs.h"
#include "platform/system/sys_requests.h"
#include "platform/ui/menubar.h"

#include <fstream>
#include <sstream>

namespace {

std::string Bytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

short PositionOf(short menuId, short item) {
    kvoMenuItem* it = menuBar->Menu()->FindItem(unsigned(menuId) * 256 + unsigned(item));
    return it && it->Menu() ? short(it->Menu()->IndexOf(it)) : short(0);
}

class TextDrawing : public RunningApp {
protected:
    // Three lines saved by the application as docs/text.vq3 (the text form, as File > Save As
    // writes it), docs/binary.vq3, docs/older.vq3 (the older magic), docs/nomagic.vq3 (the binary
    // file without its magic and type sizes) and docs/notes.vq3 (plain text).
    void MakeDrawings() {
        Step([this] {
            short r[4];
            curDrawView->WinRect(r);
            for (int i = 1; i <= 3; ++i) {
                const short y = static_cast<short>(r[1] + (r[3] - r[1]) * i / 4);
                Line(Model(static_cast<short>(r[0] + 50), y),
                     Model(static_cast<short>(r[2] - 50), y));
            }
            FileNameSpec text((root + "docs").c_str(), "text.vq3");
            text.untitled = 0;
            ASSERT_EQ(FILE_WriteTheFile(text, 2, FILE_SAVE_AS), 1);
            ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/binary.vq3").c_str(), 2, 0), 1);
            FILE_SetExportFlavor(5);
            ASSERT_EQ(NATIVE_SaveDrawing((root + "docs/older.vq3").c_str(), 2, 0), 1);
            FILE_SetExportFlavor(10);
            WINDOW_SetFileChanged(0);
        });
        ASSERT_EQ(Run(), 0);
        ASSERT_EQ(Bytes(root + "docs/text.vq3").substr(0, 12), "9.07\nSolids\n");
        ASSERT_EQ(Bytes(root + "docs/older.vq3").substr(0, 8), "TARVEXLD");
        std::ofstream(root + "docs/nomagic.vq3", std::ios::binary)
            << Bytes(root + "docs/binary.vq3").substr(15);
        std::ofstream(root + "docs/notes.vq3") << "9.07\nshopping list\n";
        boxes.clear();
        script.steps.clear();
    }
    // The current drawing is the file's three lines, read without an alert.
    void ExpectOpened(std::string const& name) {
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
        EXPECT_EQ(Entities(), 3) << name;
        ASSERT_NE(WINDOW_CurDrawWindow(), nullptr);
        EXPECT_EQ(std::string(WINDOW_CurDrawWindow()->file.name), name);
        EXPECT_FALSE(WINDOW_CurDrawWindow()->file.untitled) << name;
    }
    // File > Open of a file in docs, as the open dialog answers it.
    void OpenFromTheMenu(std::string const& name) {
        Step([this, name] {
            SYS_FileDialogResponder().openFile = [this, name](FileNameSpec* f, short) {
                *f = FileNameSpec((root + "docs").c_str(), name.c_str());
                return short(1);
            };
        });
        CommandKey('o');
    }
};

TEST_F(TextDrawing, NamedAtStartEachFormOpensWithItsEntities) {
    MakeDrawings();
    for (const char* name : {"text.vq3", "binary.vq3", "older.vq3"}) {
        boxes.clear();
        onStarted = [this, name] {
            ExpectOpened(name);
            EXPECT_EQ(DrawingTitles().size(), 1u) << name;
        };
        EXPECT_EQ(Run({root + "docs/" + name}), 0) << name;
    }
}

TEST_F(TextDrawing, NoDrawingNamedAtStartIsCalledSo) {
    MakeDrawings();
    for (const char* name : {"nomagic.vq3", "notes.vq3"}) {
        boxes.clear();
        onStarted = [this, name] {
            ASSERT_EQ(boxes.size(), 1u) << name;
            EXPECT_EQ(boxes[0].text, "\"" + std::string(name) + "\" is not a Quillmark drawing.");
            EXPECT_EQ(DrawingTitles(), std::vector<std::string>{"Untitled 1--Top"});
        };
        EXPECT_EQ(Run({root + "docs/" + name}), 0) << name;
    }
}

TEST_F(TextDrawing, FileOpenReadsEachFormAndLeavesTheDrawingAloneForWhatIsNoDrawing) {
    MakeDrawings();
    OpenFromTheMenu("text.vq3");
    Step([this] { ExpectOpened("text.vq3"); });
    for (const char* name : {"binary.vq3", "older.vq3"}) {
        OpenFromTheMenu(name);
        Step([this, name] { ExpectOpened(name); });
    }
    std::vector<std::string> titles;
    Step([this, &titles] {
        titles = DrawingTitles();
        EXPECT_EQ(titles.size(), 3u) << "a window of its own for each drawing";
    });
    for (const char* name : {"nomagic.vq3", "notes.vq3"}) {
        OpenFromTheMenu(name);
        Step([this, name, &titles] {
            ASSERT_EQ(boxes.size(), 1u) << name;
            EXPECT_EQ(boxes[0].text, "\"" + std::string(name) + "\" is not a Quillmark drawing.");
            boxes.clear();
            EXPECT_EQ(DrawingTitles(), titles) << "no window is added or taken";
            ExpectOpened("older.vq3");
        });
    }
    EXPECT_EQ(Run(), 0);
}

TEST_F(TextDrawing, FromTheDesktopThenRevertedTheTextDrawingIsReadAgain) {
    MakeDrawings();
    const std::string before = Bytes(root + "docs/text.vq3");
    Step([this] { SYS_PostRequest(kAEOpenDocuments, {root + "docs/text.vq3"}); });
    Step([this] {
        ExpectOpened("text.vq3");
        EXPECT_EQ(DrawingTitles().size(), 1u) << "read into the empty drawing";
        Line(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
        WINDOW_SetFileChanged(1);
        EXPECT_EQ(Entities(), 4);
        SYS_FileDialogResponder().revertFile = [] { return short(1); };
        menuBar->EnableItem(129, 7, 1);
        PickFromMenu(script, 129, PositionOf(129, 7)); // Revert
    });
    Step([this] {
        ExpectOpened("text.vq3");
        EXPECT_EQ(WINDOW_fileChangedState, 0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Bytes(root + "docs/text.vq3"), before) << "reading never writes";
}

TEST_F(TextDrawing, OpenRecentReadsTheTextDrawing) {
    MakeDrawings();
    Step([this] {
        std::vector<std::string>& recent = prefs->m_filing->m_recentFiles;
        recent.insert(recent.begin(), root + "docs/text.vq3");
        instream_options(129, 24); // the first recent file
        ExpectOpened("text.vq3");
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
