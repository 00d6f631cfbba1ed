// Saving never leaves a damaged file: the drawing goes into a new file beside the old one, which
// it replaces only when every write and the sync to the disk succeeded.
#include "native_fixture.h"

#include "model/filemgr/native_save.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using NativeSave = NativeTest;

// An entity whose own record cannot be written.
class Unwritable : public TestLine {
public:
    // Reporting failure here makes the save break off at this entity, after the ordinary line
    // added before it has had its turn.
    short WriteOther(long, char, short) override { return ENT_READ_FAILED; }
};

// Names are sorted because readdir promises no order. Names such as ".tmp" are listed, so a hidden
// leftover would show; "." and "..", and any other name that begins with two dots, are skipped. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> Listing(std::string const& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.'))
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(std::string const& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    // The mask drops the file type bits from st_mode, leaving a value that compares directly with
    // 0640.
    return st.st_mode & 07777;
}

TEST_F(NativeSave, ReplacesTheOldFileAndKeepsItsPermissions) {
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 2, 3));
    const std::string target = Path("drawing.vq3");
    Put(target, "an older drawing");
    chmod(target.c_str(), 0640);
    for (char mode : {char(2), char(1)}) {
        ASSERT_EQ(NATIVE_SaveDrawing(target.c_str(), mode, 0), 1);
        const std::string saved = Contents(target);
        // A binary file begins with an eight-letter word, a text file with its version on a line
        // of five characters. The second pass puts the text form over the binary one.
        EXPECT_EQ(saved.substr(0, mode == 2 ? 8 : 5), mode == 2 ? "Roridizu" : "9.07\n");
        EXPECT_EQ(ModeOf(target), 0640u);
        EXPECT_EQ(Listing(dir_), std::vector<std::string>{"drawing.vq3"})
            << "nothing left beside it";
        NewDocument();
        ASSERT_EQ(Open("drawing.vq3", mode), 1);
        EXPECT_EQ(Entities().size(), 1u);
    }
}

TEST_F(NativeSave, AFailedSaveLeavesTheOldFileAndTheDrawingAsTheyWere) {
    const std::string target = Path("keep.vq3");
    Put(target, "the good file");
    const unsigned short walls = layerlist->AddLayerUser("Walls", 0, 0);
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0))->ChangeLayer(walls, nullptr);
    Add<Unwritable>()->ChangeLayer(walls, nullptr);
    for (short flavour : {short(10), short(5)}) {
        FILE_SetExportFlavor(flavour);
        // The code is cleared on each pass, so the -34 found below comes from this save and not
        // from the one before.
        globals->m_errorCode = 0;
        EXPECT_EQ(NATIVE_SaveDrawing(target.c_str(), 2, 0), 0);
        FILE_SetExportFlavor(10);
        EXPECT_EQ(Contents(target), "the good file");
        EXPECT_EQ(Listing(dir_), std::vector<std::string>{"keep.vq3"});
        EXPECT_EQ(globals->m_errorCode, -34);
        for (EntData* e : Entities())
            EXPECT_EQ(e->m_flags.layerId, walls) << "the older layer numbering is taken back";
    }
}

TEST_F(NativeSave, WriteErrorsThatOnlyShowWhenTheFileIsFlushedFailTheSave) {
    // On Linux every write to /dev/full fails for lack of space. Buffered output can hide that
    // until the flush, so success of the single write calls is not enough to report a good save.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const long s = FILEIO_open_file(2, FILEIO_WRITE, "/dev/full", nullptr, 1);
    ASSERT_NE(s, 0);
    globals->m_errorCode = 0;
    EXPECT_EQ(writedatabase(nullptr, 0, s, 2), 0);
    EXPECT_EQ(globals->m_errorCode, -34);
    EXPECT_EQ(writedatabase(nullptr, 0, 0, 2), 0) << "no stream";
}

TEST_F(NativeSave, FoldersThatCannotTakeTheFile) {
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(NATIVE_SaveDrawing(Path("missing/x.vq3").c_str(), 2, 0), 0);
    EXPECT_EQ(globals->m_errorCode, -43);
    // Root may write into a folder whatever its permission bits say, so the refusal can be tested
    // only as another user.
    if (geteuid() != 0) {
        const std::string locked = Path("locked");
        mkdir(locked.c_str(), 0500);
        EXPECT_EQ(NATIVE_SaveDrawing((locked + "/x.vq3").c_str(), 2, 0), 0);
        EXPECT_EQ(globals->m_errorCode, -45);
        chmod(locked.c_str(), 0700);
    }
    EXPECT_EQ(NATIVE_SaveDrawing(nullptr, 2, 0), 0);
    // The other saves here use mode 1 for text and 2 for binary; mode 4 is neither and is refused.
    EXPECT_EQ(NATIVE_SaveDrawing(Path("x.vq3").c_str(), 4, 0), 0);
}

TEST_F(NativeSave, ASymbolicLinkStaysALink) {
    Add<TestLine>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const std::string real = Path("real.vq3");
    Put(real, "old");
    ASSERT_EQ(symlink(real.c_str(), Path("link.vq3").c_str()), 0);
    // Renaming a new file onto the link's own name would replace the link, so the save has to work
    // on the file it points to. lstat below looks at the link itself, where stat would follow it.
    ASSERT_EQ(NATIVE_SaveDrawing(Path("link.vq3").c_str(), 2, 0), 1);
    struct stat st {};
    ASSERT_EQ(lstat(Path("link.vq3").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Contents(real).substr(0, 8), "Roridizu");
}

} // namespace
