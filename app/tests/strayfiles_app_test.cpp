// What killed writes of earlier runs left, in the running application: start-up removes the
// temporary files whose writer is gone from beside the settings and the recent drawings, and
// keeps every other file; the STEP export's first write meets no other run's files in the
// private temporary folder and leaves none of its own there.
#include "app/tests/solidtools_app.h"

#include "foundation/basics/besidefile.h"
#include "foundation/filemgr/basefolders.h"
#include "model/exchange/iges/steprw.h"
#include "model/preferences/prefs.h"
#include "platform/filemgr/filenamerec.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended and been reaped.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// The writer part this process's temporary names carry, for a pid of choice.
std::string Writer(long pid) {
    const std::string mine = FILE_TemporaryBeside("x");
    const size_t at = mine.rfind('@');
    return ".qm" + std::to_string(pid) + mine.substr(at, mine.size() - at - 7) + ".a1B2c3";
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.insert(e.path().filename().string());
    return out;
}

class StrayFilesApp : public SolidToolsApp {};

TEST_F(StrayFilesApp, StartUpRemovesWhatGoneWritersLeftBesideTheSettingsAndTheRecentDrawings) {
    const pid_t gone = GonePid();
    fs::create_directories(root + "user/Environ");
    {
        std::ofstream user(root + "user/Environ/vq3Prefs.ini", std::ios::binary);
        user << "[RecentFiles]\r\nFilePath01=" << root << "docs/\r\nFileName01=a.vq3\r\n";
    }
    std::ofstream(root + "docs/a.vq3") << "drawing";
    struct Case {
        std::string path;
        bool removed;
    };
    const std::vector<Case> cases = {
        {root + "docs/.a.vq3" + Writer(gone), true},
        {root + "docs/.b.dxf" + Writer(gone), true},
        {root + "user/Environ/.RGB.txt" + Writer(gone), true},
        {root + "docs/.c.dxf" + Writer(getpid()), false}, // a live writer's
        {root + "docs/.d.dxf.qm" + std::to_string(gone) + "@another-host.a1B2c3", false},
        {root + "docs/.a.vq3.k1Lled", false}, // the older form: only its name's next write
        {root + "docs/.a.vq3.notes", false},
        {root + "docs/a.vq3.backup", false},
    };
    for (const Case& c : cases)
        std::ofstream(c.path) << "x";
    Step([&] {
        ASSERT_FALSE(prefs->m_filing->m_recentFiles.empty()) << "the recent drawing is listed";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            EXPECT_EQ(fs::exists(c.path), !c.removed);
        }
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(StrayFilesApp, AStepExportsFirstWriteMeetsNoOtherRunsFilesAndLeavesNoneOfItsOwn) {
    Step([&] {
        const std::string temp = FILE_BuildTempFile("");
        ASSERT_FALSE(temp.empty());
        // What another run's first write has there at this moment.
        for (const char* name : {"step_write.stp", "step_write.log"})
            std::ofstream(temp + name) << "theirs";
        const std::set<std::string> before = Entries(temp);
        AddBlock(Pt3D(0, 0, 0), 2, 3, 4);
        const std::string target = root + "docs/part.stp";
        ASSERT_EQ(STEP_Write(FileNameSpec(target.c_str()), 0, "part"), 1);
        EXPECT_TRUE(fs::exists(target));
        EXPECT_EQ(Entries(temp), before) << "nothing of the write is left";
        for (const char* name : {"step_write.stp", "step_write.log"}) {
            std::ifstream in(temp + name);
            std::string text;
            std::getline(in, text);
            EXPECT_EQ(text, "theirs") << name;
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
