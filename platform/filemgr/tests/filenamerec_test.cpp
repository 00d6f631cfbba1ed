/*
 * Checks the file name record from its initial values through splitting, joining, copying and
 * length limits to real files on disk. The text cases compare whole results and, where a call must
 * refuse, also what it leaves behind in the record or buffer. Several buffers are sized to the
 * exact byte at which a call starts to fail. The last test uses a scratch folder fixture, because
 * existence and write protection need an actual file.
 */
#include "platform/filemgr/filenamerec.h"

#include "model/filemgr/tests/scratchfolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

using testfolders::WriteText;

namespace {

// The argument what labels a failure, since several cases share this helper. It leaves out refNum,
// stream and readOnly, which InitialValues checks separately.
void ExpectEmpty(const FileNameSpec& spec, const char* what) {
    EXPECT_STREQ(spec.name, "") << what;
    EXPECT_STREQ(spec.path, "") << what;
    EXPECT_EQ(spec.volume, -255) << what;
    EXPECT_EQ(spec.dirID, -255) << what;
    EXPECT_EQ(spec.untitled, 1) << what;
}

} // namespace

TEST(FileNameSpec, InitialValues) {
    FileNameSpec spec;
    // The constructor has already set the initial values, so each of these fields is changed
    // first; otherwise an init that skipped one would still pass.
    spec.refNum = 3;
    spec.stream = 9;
    spec.readOnly = 1;
    spec.untitled = 0;
    FileNameSpecInit(&spec);
    ExpectEmpty(spec, "init");
    EXPECT_EQ(spec.refNum, 0);
    EXPECT_EQ(spec.stream, 0);
    EXPECT_EQ(spec.readOnly, 0);
}

TEST(FileNameSpec, SplittingAndJoining) {
    struct Case {
        const char* full;
        const char* path;
        const char* name;
    } cases[] = {
        {"/Users/a/b.dwg", "/Users/a/", "b.dwg"},
        {"b.dwg", "", "b.dwg"},
        {"/Users/a/", "/Users/a/", ""},
        {"/x", "/", "x"},
        {"", "", ""},
    };
    // The cases include a path that ends in a slash, which gives a folder with an empty name, and
    // "/x", whose folder is the slash alone.
    for (const Case& c : cases) {
        FileNameSpec spec(c.full);
        EXPECT_STREQ(spec.path, c.path) << c.full;
        EXPECT_STREQ(spec.name, c.name) << c.full;
    }

    FileNameSpec joined("/tmp", "x.vq3");
    EXPECT_STREQ(joined.path, "/tmp/");
    EXPECT_STREQ(joined.name, "x.vq3");
    // Called without a buffer, so this also goes through the module-wide one.
    EXPECT_STREQ(joined.FullName(), "/tmp/x.vq3");
    EXPECT_NE(joined.volume, -255); // /tmp has a location
    EXPECT_NE(joined.dirID, -255);
    // A folder that already ends in a slash must not receive a second one.
    EXPECT_STREQ(FileNameSpec("/tmp/", "x").path, "/tmp/");
    EXPECT_STREQ(FileNameSpec(nullptr, "x").path, "");
    ExpectEmpty(FileNameSpec("/tmp", "a/b"), "name with a slash");
    ExpectEmpty(FileNameSpec("/tmp", nullptr), "null name");
    ExpectEmpty(FileNameSpec(static_cast<const char*>(nullptr)), "null full path");

    // A folder without a location keeps its text.
    FileNameSpec missing("/no/such/folder/f.vq3");
    // The path is kept although the lookup fails, so a record can name a folder that does not
    // exist yet.
    EXPECT_STREQ(missing.path, "/no/such/folder/");
    EXPECT_EQ(missing.volume, -255);
    EXPECT_FALSE(missing.SyncLocation());
}

TEST(FileNameSpec, OverlongTextsAreNotCut) {
    const std::string name254(254, 'n');
    // One slash and 252 letters make 253 characters, leaving room for exactly the slash that the
    // constructor adds.
    const std::string folder253 = "/" + std::string(252, 'f');
    FileNameSpec fits(folder253.c_str(), name254.c_str());
    EXPECT_EQ(std::string(fits.path), folder253 + "/");
    EXPECT_EQ(std::string(fits.name), name254);
    EXPECT_EQ(fits.FullName(), nullptr); // 508 characters do not fit the module buffer
    // Any size from 509 bytes up would do: 508 characters and the zero.
    char big[600];
    EXPECT_EQ(std::string(fits.FullName(big, sizeof big)), folder253 + "/" + name254);

    // Cutting would name another file: such records stay empty.
    ExpectEmpty(FileNameSpec("/tmp", (name254 + "x").c_str()), "long name");
    // 254 characters would fit by themselves, but the added slash makes 255.
    ExpectEmpty(FileNameSpec((folder253 + "x").c_str(), "a"), "folder without room for its /");
    ExpectEmpty(FileNameSpec(("/tmp/" + name254 + "x").c_str()), "long name in a full path");
    // The folder part, with its closing slash, is 256 characters long, while the name "a" would
    // fit: one overlong part empties both.
    ExpectEmpty(FileNameSpec((folder253 + "xy/a").c_str()), "long folder in a full path");
}

TEST(FileNameSpec, CopiesKeepEveryField) {
    FileNameSpec source("/tmp/", "a.vq3");
    // These four values differ from the initial ones, so a field missed in copying would show up
    // below.
    source.readOnly = 1;
    source.untitled = 0;
    source.refNum = 12;
    source.stream = 34;
    FileNameSpec copy(source);
    FileNameSpec assigned;
    assigned = source;
    // Construction and assignment are checked alike, as the copy constructor works through the
    // assignment operator.
    for (const FileNameSpec* spec : {&copy, &assigned}) {
        EXPECT_STREQ(spec->name, "a.vq3");
        EXPECT_STREQ(spec->path, "/tmp/");
        EXPECT_EQ(spec->volume, source.volume);
        EXPECT_EQ(spec->dirID, source.dirID);
        EXPECT_EQ(spec->readOnly, 1);
        EXPECT_EQ(spec->untitled, 0);
        EXPECT_EQ(spec->refNum, 12);
        EXPECT_EQ(spec->stream, 34);
    }
}

TEST(FileNameSpec, NamesAndBuffers) {
    FileNameSpec spec("/Users/a/plan.vq3");
    char small[5];
    EXPECT_EQ(spec.Name(small, sizeof small), small);
    // Five bytes hold four characters and the zero, so "plan.vq3" is cut to "plan"; unlike the
    // record's own fields, a caller's buffer may receive a shortened text.
    EXPECT_STREQ(small, "plan");
    EXPECT_STREQ(spec.Name(), "plan.vq3");
    EXPECT_STREQ(spec.Path(small, sizeof small), "/Use");
    EXPECT_STREQ(spec.Path(), "/Users/a/");

    // Without string tables the untitled name is the extension alone.
    FileNameSpec untitled("/Users/a/");
    EXPECT_STREQ(untitled.Name(), ".vq3");
    // The substitute text is only returned, never stored, so the record still counts as untitled.
    EXPECT_STREQ(untitled.name, "");
    char layer[64];
    // The name here is ".vq3", and cutting at its only dot leaves nothing.
    EXPECT_STREQ(BuildImportLayerName(untitled, layer, sizeof layer), "");
    EXPECT_STREQ(BuildImportLayerName(spec, layer, sizeof layer), "plan");
    FileNameSpec dotted("/a/my.plan.vq3");
    // Only the last dot is cut, so earlier ones stay part of the layer name.
    EXPECT_STREQ(BuildImportLayerName(dotted, layer, sizeof layer), "my.plan");
    EXPECT_EQ(BuildImportLayerName(spec, nullptr, 10), nullptr);
    EXPECT_EQ(BuildImportLayerName(spec, layer, 0), nullptr);
}

TEST(FileNameSpec, FullNameBounds) {
    FileNameSpec spec("/abc/", "defgh"); // ten characters
    char buf[11];
    // The filler makes it visible which bytes a refused call has written.
    std::memset(buf, 'z', sizeof buf);
    // Ten characters need eleven bytes, so 10 fails by the zero alone and 11 succeeds.
    EXPECT_EQ(FILE_FullNameFromSpec(spec, buf, 10), nullptr);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'z'); // nothing else written
    EXPECT_EQ(FILE_FullNameFromSpec(spec, buf, 11), buf);
    EXPECT_STREQ(buf, "/abc/defgh");
    // A buffer below two bytes selects the module's.
    char* shared = FILE_FullNameFromSpec(spec, buf, 1);
    EXPECT_NE(shared, buf);
    EXPECT_STREQ(shared, "/abc/defgh");
}

TEST(FileNameSpec, CheckAndAddFileExt) {
    struct Case {
        const char* name;
        const char* result;
    } cases[] = {
        {"plan", "plan.vq3"}, {"plan.vq3", "plan.vq3"},     {"plan.vq3.bak", "plan.vq3.bak.vq3"},
        {"", ".vq3"},         {"plan.VQ3", "plan.VQ3.vq3"},
    };
    for (const Case& c : cases) {
        char name[32];
        // The array is passed directly, so the template overload supplies its size of 32.
        std::strcpy(name, c.name);
        EXPECT_EQ(CheckAndAddFileExt(name, ".vq3"), 1) << c.name;
        EXPECT_STREQ(name, c.result) << c.name;
    }
    char name[9] = "abcd";
    // 4 + 4 characters and the zero make 9 bytes; with "abcde" in the next case it would be 10.
    EXPECT_EQ(CheckAndAddFileExt(name, ".vq3"), 1); // exactly fills the buffer
    EXPECT_STREQ(name, "abcd.vq3");
    char tight[9] = "abcde";
    EXPECT_EQ(CheckAndAddFileExt(tight, ".vq3"), 0); // would not fit: unchanged
    EXPECT_STREQ(tight, "abcde");
    // An empty extension counts as present, even in a buffer with little room left.
    EXPECT_EQ(CheckAndAddFileExt(tight, ""), 1);
    EXPECT_STREQ(tight, "abcde");
    EXPECT_EQ(CheckAndAddFileExt(nullptr, ".vq3", 10), 0);
    EXPECT_EQ(CheckAndAddFileExt(tight, nullptr), 0);
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    // No zero is found within the 4 bytes, so the call returns before anything is appended.
    EXPECT_EQ(CheckAndAddFileExt(unterminated, ".x", sizeof unterminated), 0);
}

TEST(FileNameSpec, AppendPathAndParent) {
    FileNameSpec folder("/data/models/", "part.vq3");
    char out[32];
    EXPECT_EQ(FILE_AppendPath(folder, "part.sat", out, sizeof out), 1);
    EXPECT_STREQ(out, "/data/models/part.sat");
    // The joined text has 13 + 8 = 21 characters, so this buffer is one byte short.
    char small[21];
    EXPECT_EQ(FILE_AppendPath(folder, "part.sat", small, sizeof small), 0);
    // A refused call must leave an empty text rather than the folder alone.
    EXPECT_STREQ(small, "");

    struct Case {
        const char* src;
        const char* parent;
    } cases[] = {
        {"/a/b/c", "/a/b/"},
        {"/a/b/", "/a/"},
        {"/a", "/"},
        {"/", "/"},
        {"Disk:Folder:File", "Disk:Folder:"},
        {"C:\\dir\\file", "C:\\dir\\"},
        {"mixed/one\\two", "mixed/one\\"},
        {"name", "n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char dst[32];
        // With the filler in place, a missing terminator would show as trailing "z" characters.
        std::memset(dst, 'z', sizeof dst);
        FILE_GetParentDirectory(c.src, dst);
        EXPECT_STREQ(dst, c.parent) << c.src;
    }
}

using FileNameSpecFiles = testfolders::ScratchFolders;

TEST_F(FileNameSpecFiles, ExistsAndReadOnly) {
    const std::string path = root + "plan.vq3";
    FileNameSpec spec(path.c_str());
    short locked = 7;
    EXPECT_FALSE(spec.Exists(&locked));
    // The 7 must survive: for a missing file, locked is not written.
    EXPECT_EQ(locked, 7);
    EXPECT_FALSE(spec.SetReadOnly(1));

    WriteText(path, "drawing");
    EXPECT_TRUE(FILE_Exists(spec, &locked));
    EXPECT_EQ(locked, 0);
    EXPECT_TRUE(FILE_SetReadOnly(spec, 1));
    EXPECT_TRUE(spec.Exists(&locked));
    EXPECT_EQ(locked, 1);
    // Unlocking is tested as well, so the file is writable again at the end.
    EXPECT_TRUE(spec.SetReadOnly(0));
    EXPECT_TRUE(spec.Exists(&locked));
    EXPECT_EQ(locked, 0);

    // An untitled record is never its folder.
    FileNameSpec untitled(root.c_str());
    // The folder itself exists, so only the test for an empty name makes this false.
    EXPECT_FALSE(untitled.Exists(nullptr));
    EXPECT_FALSE(untitled.SetReadOnly(1));
    struct stat info;
    ASSERT_EQ(stat(root.c_str(), &info), 0);
    // Confirms on disk that the refused call did not take the owner's write permission from the
    // folder.
    EXPECT_TRUE(info.st_mode & S_IWUSR);
}
