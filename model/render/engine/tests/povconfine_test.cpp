// The renderer's confinement and lifetime: the kernel keeps it to its files whatever the scene
// asks, textures come only from their folders (by a short name when their path is too long for
// the ray tracer), a renderer that hangs is stopped, and one whose parent was killed dies with
// it, its folder removed at the next start.
#include "foundation/basics/testing/scratchdir.h"
#include "model/render/engine/confine.h"
#include "model/render/engine/li.h"
#include "model/render/engine/povrun.h"
#include "model/render/engine/povscene.h"
#include "model/render/engine/workfolder.h"
#include "platform/system/sys_screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The processes whose parent is pid, or whose command line holds text; zombies are gone.
std::vector<pid_t> Processes(pid_t parent, const std::string& text = "") {
    std::vector<pid_t> found;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = Contents(e.path().string() + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size()) continue;
        const char state = stat[close + 2];
        if (state == 'Z' || state == 'X') continue;
        const pid_t ppid = pid_t(std::atol(stat.c_str() + close + 4));
        std::string command = Contents(e.path().string() + "/cmdline");
        for (char& c : command)
            if (c == '\0') c = ' ';
        if ((parent > 0 && ppid == parent) ||
            (!text.empty() && command.find(text) != std::string::npos))
            found.push_back(pid_t(std::atol(name.c_str())));
    }
    return found;
}

// Whether the process has ended (a zombie waiting for its parent counts as ended).
bool Gone(pid_t pid) {
    const std::string stat = Contents("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return stat.empty() || close == std::string::npos || close + 2 >= stat.size() ||
           stat[close + 2] == 'Z' || stat[close + 2] == 'X';
}

class PovConfine : public ::testing::Test {
protected:
    void SetUp() override {
        root = scratch.Path();
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        hadXdg = old != nullptr;
        oldXdg = old ? old : "";
        fs::create_directories(root + "run");
        setenv("XDG_RUNTIME_DIR", (root + "run").c_str(), 1);
        unsetenv("QM_POVRAY");
        fs::create_directories(textures());
    }
    void TearDown() override {
        if (hadXdg)
            setenv("XDG_RUNTIME_DIR", oldXdg.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        unsetenv("QM_POVRAY");
        LiSystemInitialise();
    }
    std::string textures() const { return root + "textures/"; }
    std::string privateFolder() const { return root + "run/quillmark/"; }
    // Entries the renders left in the private temporary folder.
    size_t LeftOver() const {
        std::error_code ec;
        size_t n = 0;
        for (fs::directory_iterator it(privateFolder(), ec), end; !ec && it != end;
             it.increment(ec))
            ++n;
        return n;
    }
    // A stand-in renderer: a shell script of the given body.
    std::string Script(const std::string& body) {
        const std::string path = root + "fake-renderer";
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }
    // A sphere in front of the camera in the colour the scene text before it declares as
    // QM_Colour.
    static std::string Scene(const std::string& before) {
        return "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n" + before +
               "\ncamera { location <0,0,-5> look_at <0,0,0> }\n"
               "sphere { 0, 2 pigment { rgb QM_Colour } finish { ambient 1 diffuse 0 } }\n";
    }
    static LtStatus RenderText(const std::string& text, LiRenderJob job, LiRenderOutput* out) {
        return LI_RunRenderer(
            job,
            [&](const std::string&, std::ostream& scene, LiSceneFiles&, std::string*) {
                scene << text;
                return true;
            },
            out);
    }
    static void WritePng(const std::string& path, uint32_t argb) {
        fs::create_directories(fs::path(path).parent_path());
        const uint32_t pixels[4] = {argb, argb, argb, argb};
        ASSERT_TRUE(SYS_WritePNG(path.c_str(), pixels, 2, 2));
    }

    ScratchDir scratch{"qm_povconfine_"};
    std::string root, oldXdg;
    bool hadXdg = false;
};

// A scene that opens files of its own: writing outside the work folder and reading a file
// outside the texture folders are refused by the kernel (the render fails, the file is not
// made), while the same scene writing in its work folder and reading a texture folder's file
// renders, what it read showing.
TEST_F(PovConfine, TheSceneCanNeitherWriteNorReadOutsideItsFolders) {
    ASSERT_EQ(LiSystemInitialise(), 0) << "POV-Ray (Debian povray) is a package of ours";
    if (LI_LandlockAbi() < 1) GTEST_SKIP() << "this kernel offers no Landlock";
    fs::create_directories(root + "outside");
    std::ofstream(root + "secret.txt") << "0.5\n";
    std::ofstream(textures() + "level.txt") << "1\n";
    const std::string written = root + "outside/written.txt";
    auto writes = [](const std::string& file) {
        return "#fopen Out \"" + file +
               "\" write\n#write (Out, \"escaped\\n\")\n#fclose Out\n#declare QM_Colour = 1;";
    };
    auto reads = [](const std::string& file) {
        return "#fopen In \"" + file + "\" read\n#read (In, QM_Colour)\n#fclose In";
    };
    // Opened and closed, nothing read: whatever the file holds, only the kernel can refuse it.
    auto opens = [](const std::string& file) {
        return "#fopen In \"" + file + "\" read\n#fclose In\n#declare QM_Colour = 1;";
    };
    const struct Case {
        const char* name;
        std::string before;
        bool renders;
    } cases[] = {
        {"writing outside", writes(written), false},
        {"writing where the system's own settings allow", writes("/var/tmp/qm-escaped.txt"), false},
        {"reading outside", reads(root + "secret.txt"), false},
        {"reading the system's files", reads("/etc/hostname"), false},
        // What the renderer may run is its program and the libraries it links, nothing else of
        // the folders they lie in.
        {"opening a file beside the system's libraries", opens("/usr/lib/os-release"), false},
        {"opening a program beside the renderer", opens("/usr/bin/env"), false},
        {"opening a file the renderer needs", opens(LI_RendererPath()), true},
        {"writing inside", writes("inside.txt"), true},
        {"reading a texture folder's file", reads(textures() + "level.txt"), true},
        {"the standard includes", "#include \"colors.inc\"\n#declare QM_Colour = White.red;", true},
    };
    // POV-Ray's include files are a package of their own (Debian povray-includes).
    std::error_code unfound;
    const fs::path renderer = fs::canonical(LI_RendererPath(), unfound);
    const bool includes = !unfound && fs::exists(renderer.parent_path().parent_path() /
                                                 "share/povray-3.7/include/colors.inc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "the standard includes" && !includes) continue;
        LiRenderJob job;
        job.width = job.height = 16;
        job.textureFolders = {textures()};
        LiRenderOutput out;
        const LtStatus status = RenderText(Scene(c.before), job, &out);
        EXPECT_EQ(status == 0, c.renders) << out.error;
        if (c.renders) {
            ASSERT_EQ(out.rgb.size(), 16u * 16 * 3);
            EXPECT_EQ(out.rgb[(8 * 16 + 8) * 3], 255) << "the sphere in the colour read";
        } else {
            EXPECT_NE(out.error, "");
        }
        EXPECT_EQ(LeftOver(), 0u);
    }
    EXPECT_FALSE(fs::exists(written));
    EXPECT_FALSE(fs::exists("/var/tmp/qm-escaped.txt"));
    std::error_code ec;
    fs::remove("/var/tmp/qm-escaped.txt", ec);
}

// What a program needs to start: itself, its loader and the libraries the loader maps (a
// script: its interpreter's), every one by its real path, and nothing for a file that is no
// program.
TEST_F(PovConfine, AProgramNeedsItsLoaderAndTheLibrariesItLinks) {
    std::ofstream(root + "notes.txt") << "not a program\n";
    const std::string script = Script("exit 0");
    const std::string sh = fs::canonical("/bin/sh").string();
    const std::string libc = fs::canonical("/lib/x86_64-linux-gnu/libc.so.6").string();
    const std::string loader = fs::canonical("/lib64/ld-linux-x86-64.so.2").string();
    const struct Case {
        std::string program;
        bool script;
        std::vector<std::string> holds;
    } cases[] = {
        {"/usr/bin/povray",
         false,
         {fs::canonical("/usr/bin/povray").string(), loader, libc,
          fs::canonical("/lib/x86_64-linux-gnu/libpng16.so.16").string()}},
        {script, true, {script, sh, loader, libc}},
        {root + "notes.txt", false, {}},
        {root + "missing", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const LiProgramFiles found = LI_ProgramFiles(c.program);
        EXPECT_EQ(found.script, c.script);
        if (c.holds.empty()) {
            EXPECT_TRUE(found.files.empty());
        }
        for (const std::string& f : c.holds)
            EXPECT_NE(std::find(found.files.begin(), found.files.end(), f), found.files.end()) << f;
        for (const std::string& f : found.files) {
            EXPECT_EQ(f, fs::canonical(f).string()) << "by its real path";
            EXPECT_EQ(f.find("os-release"), std::string::npos);
        }
    }
}

// A stand-in renderer is confined as the real one: what it tries outside its folders fails, in
// its work folder it may write.
TEST_F(PovConfine, AStandInRendererIsConfinedToo) {
    if (LI_LandlockAbi() < 1) GTEST_SKIP() << "this kernel offers no Landlock";
    std::ofstream(root + "secret.txt") << "secret";
    setenv("QM_POVRAY",
           Script("echo x > '" + root +
                  "escaped.txt' || echo 'no write outside'\n"
                  "cat '" +
                  root +
                  "secret.txt' || echo 'no read outside'\n"
                  "echo x > inside.txt && echo 'writes inside'\n"
                  "echo 'Parse Error: stand-in'; exit 1")
               .c_str(),
           1);
    ASSERT_EQ(LiSystemInitialise(), 0);
    LiRenderOutput out;
    EXPECT_EQ(RenderText(Scene("#declare QM_Colour = 1;"), LiRenderJob{}, &out), 1);
    EXPECT_EQ(out.error, "Parse Error: stand-in");
    EXPECT_FALSE(fs::exists(root + "escaped.txt"));
    EXPECT_EQ(LeftOver(), 0u);
}

// Texture names that leave the texture folders (a full path elsewhere, ".." climbing out, a link
// leading out) are refused and named; those that stay inside are found, and only the files the
// scene reads are noted for the renderer.
TEST_F(PovConfine, ATextureNameLeavingItsFoldersIsRefused) {
    WritePng(root + "secret.png", 0xFFFF0000u);
    WritePng(textures() + "wood.png", 0xFF00FF00u);
    WritePng(textures() + "sub/stone.png", 0xFF0000FFu);
    fs::create_symlink(root + "secret.png", textures() + "link.png");
    const struct Case {
        std::string name;
        bool found;
    } cases[] = {
        {root + "secret.png", false},
        {"../secret.png", false},
        {"sub/../../secret.png", false},
        {"link.png", false},
        {textures() + "link.png", false},
        {textures() + "wood.png", true},
        {"wood.png", true},
        {"sub/stone.png", true},
        {textures() + "sub/../wood.png", true},
        {"missing.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LtShader colour = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "wrapped image");
        LtValue v;
        v.type = LI_STRING;
        v.str = c.name.c_str();
        ASSERT_EQ(LiShaderSetArg(colour, "file name", &v), 0);
        LtMaterial m = LiMaterialCreate();
        LiMaterialSetShader(m, colour);
        LiScene scene;
        scene.spheres.push_back({{0, 0, 0}, 1, {m, "ball"}});
        LiSceneFiles files;
        std::ostringstream text;
        LI_WriteScene(scene, 8, 8, {textures()}, text, &files);
        EXPECT_EQ(text.str().find("image_map") != std::string::npos, c.found) << text.str();
        EXPECT_EQ(text.str().find("secret"), std::string::npos);
        const bool refused = !c.found && c.name != "missing.png";
        EXPECT_EQ(files.refused,
                  refused ? std::vector<std::string>{c.name} : std::vector<std::string>{});
        EXPECT_EQ(files.read.size(), c.found ? 1u : 0u);
        for (const std::string& f : files.read)
            EXPECT_EQ(f.rfind(textures(), 0), 0u) << f;
        LiMaterialDestroy(m);
        LiShaderDestroy(colour);
    }
}

// A texture whose full path is too long for the ray tracer's strings renders through a short
// name in the work folder, from a texture folder and from the drawing's own folder (of which the
// renderer reads only that file); a refused one renders as the base colour, the output naming it.
TEST_F(PovConfine, ATextureOfALongPathRendersThroughAShortName) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    std::string deep = textures();
    while (deep.size() < 300)
        deep += "a-folder-deep-down-in-the-texture-folders/";
    const std::string drawing = root + "drawings/";
    std::string drawingDeep = drawing;
    while (drawingDeep.size() < 300)
        drawingDeep += "textures-beside-the-drawing/";
    WritePng(deep + "red.png", 0xFFFF0000u);
    WritePng(drawingDeep + "green.png", 0xFF00FF00u);
    WritePng(drawing + "../secret.png", 0xFF0000FFu);
    const struct Case {
        const char* name;
        std::string file;
        int channel; // the one that shows; -1 the base colour (white)
        bool refused;
    } cases[] = {
        {"a deep texture folder", deep + "red.png", 0, false},
        {"the drawing's folder", drawingDeep + "green.png", 1, false},
        {"outside both", root + "secret.png", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refused) {
            ASSERT_GE(c.file.size(), 256u);
        }
        LtShader colour = LiShaderCreate(LI_SHADER_CLASS_BASE + 1, "wrapped image"),
                 refl = LiShaderCreate(LI_SHADER_CLASS_BASE + 2, "constant");
        LtValue v;
        v.type = LI_STRING;
        v.str = c.file.c_str();
        ASSERT_EQ(LiShaderSetArg(colour, "file name", &v), 0);
        LtMaterial m = LiMaterialCreate();
        LiMaterialSetShader(m, colour);
        LiMaterialSetShader(m, refl);
        LiScene scene;
        scene.spheres.push_back({{0, 0, 0}, 1, {m, "ball"}});
        scene.camera.eye = {0, -10, 0};
        scene.camera.ref = {0, 0, 0};
        scene.camera.perspective = false;
        scene.camera.fieldOfView = 1;
        LtShader ambient = LiShaderCreate(LI_SHADER_CLASS_BASE + 8, "ambient");
        scene.lights.push_back(ambient);
        LiRenderJob job;
        job.width = job.height = 8;
        job.textureFolders = {textures()};
        job.drawingFolder = drawing;
        LiRenderOutput out;
        ASSERT_EQ(LiRenderScene(scene, job, &out), 0) << out.error;
        ASSERT_EQ(out.rgb.size(), 8u * 8 * 3);
        const unsigned char* p = &out.rgb[(4 * 8 + 4) * 3];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p[k], c.channel < 0 || c.channel == k ? 255 : 0) << "channel " << k;
        EXPECT_EQ(out.warning.find(c.file) != std::string::npos, c.refused) << out.warning;
        EXPECT_EQ(LeftOver(), 0u);
        for (LtShader s : {colour, refl, ambient})
            LiShaderDestroy(s);
        LiMaterialDestroy(m);
    }
}

// Whether this kernel lets a process make a user and process namespace of its own.
bool OwnProcessNamespaces() {
    const pid_t pid = fork();
    if (pid == 0) _exit(unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0 ? 0 : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A renderer that hangs, with its output open or after closing it, is stopped by the interrupt
// and by the time limit, and nothing of it is left running.
TEST_F(PovConfine, AHangingRendererIsStoppedByTheInterruptAndByItsTimeLimit) {
    const struct Case {
        const char* name;
        const char* body;
        bool interrupt;
        double limit;
        LtStatus status;
        bool ownSession = false;
    } cases[] = {
        {"talking, interrupted", "echo Parsing; exec sleep 1000.25", true, 0, 64},
        {"silent, interrupted", "exec >/dev/null 2>&1; exec sleep 1000.25", true, 0, 64},
        {"talking, past its time", "echo Parsing; exec sleep 1000.25", false, 0.5, 3},
        {"silent, past its time", "exec >/dev/null 2>&1; exec sleep 1000.25", false, 0.5, 3},
        // A child of a session of its own, which its group's end does not reach.
        {"with a child of its own session, past its time",
         "setsid sleep 1000.25 >/dev/null 2>&1 & exec sleep 1000.25", false, 0.5, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a process namespace ends such a child, and some kernels give none.
        if (c.ownSession && !OwnProcessNamespaces()) continue;
        setenv("QM_POVRAY", Script(c.body).c_str(), 1);
        ASSERT_EQ(LiSystemInitialise(), 0);
        LiRenderJob job;
        int asked = 0;
        job.user = &asked;
        // Stops once the renderer is well under way.
        if (c.interrupt) job.interrupt = [](void* user) { return ++*static_cast<int*>(user) > 10; };
        job.timeLimit = c.limit;
        LiRenderOutput out;
        const auto start = std::chrono::steady_clock::now();
        // Run apart, so that a render that never ends fails the test instead of hanging it.
        std::packaged_task<LtStatus()> task([&] {
            return LI_RunRenderer(
                job, [](auto&&...) { return true; }, &out);
        });
        std::future<LtStatus> result = task.get_future();
        std::thread runner(std::move(task));
        const bool ended = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!ended)
            for (pid_t pid : Processes(0, "sleep 1000.25"))
                kill(pid, SIGKILL);
        runner.join();
        ASSERT_TRUE(ended) << "the render never ended";
        EXPECT_EQ(result.get(), c.status);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took.count(), 4);
        if (c.status == 3) {
            EXPECT_EQ(out.error, "The render took longer than 0.5 seconds and was stopped.");
        }
        EXPECT_TRUE(Processes(0, "sleep 1000.25").empty());
        EXPECT_EQ(LeftOver(), 0u);
    }
}

// Start-up removes the work folders of processes that are gone and keeps those of running ones,
// folders of other names, and whatever a link named like one leads to.
TEST_F(PovConfine, StartUpRemovesOnlyTheFoldersOfProcessesGone) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string base = privateFolder();
    const std::string dead = base + "render-" + std::to_string(gone) + "-abcdef",
                      mine = base + "render-" + std::to_string(getpid()) + "-abcdef",
                      first = base + "render-1-abcdef", old = base + "render-abcdef",
                      link = base + "render-" + std::to_string(gone) + "-link",
                      kept = root + "kept";
    for (const std::string& folder : {dead, mine, first, old, kept}) {
        fs::create_directories(folder + "/home");
        std::ofstream(folder + "/scene.pov") << "x";
    }
    fs::create_directory_symlink(kept, link);
    LiSystemInitialise();
    EXPECT_FALSE(fs::exists(dead));
    for (const std::string& folder : {mine, first, old, kept})
        EXPECT_TRUE(fs::exists(folder + "/scene.pov")) << folder;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(LI_SweepWorkFolders(base), 0) << "nothing more to remove";
}

// Killed during a render 30 times over, the program leaves no renderer running, and its work
// folder goes at the next start.
TEST_F(PovConfine, AKilledProgramLeavesNoRendererAndItsFolderGoesAtTheNextStart) {
    ASSERT_EQ(LiSystemInitialise(), 0);
    int clean = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t program = fork();
        if (program == 0) {
            // A render that takes long: many samples of a large picture.
            LiScene scene;
            scene.spheres.push_back({{0, 0, 0}, 1, {}});
            LiRenderJob job;
            job.width = 3000, job.height = 2000, job.antialias = 9;
            LiRenderOutput out;
            LiRenderScene(scene, job, &out);
            _exit(0);
        }
        ASSERT_GT(program, 0);
        // Killed as soon as its renderer runs.
        std::vector<pid_t> renderer;
        for (int i = 0; i < 500 && renderer.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            renderer = Processes(program);
        }
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        ASSERT_EQ(renderer.size(), 1u) << "round " << round << ": the renderer never started";
        bool ended = false;
        for (int i = 0; i < 300 && !(ended = Gone(renderer[0])); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(ended) << "round " << round << ": the renderer outlived its program";
        if (!ended) kill(renderer[0], SIGKILL);
        const size_t before = LeftOver();
        LiSystemInitialise();
        const bool swept = LeftOver() == 0;
        EXPECT_EQ(before, 1u) << "round " << round << ": its work folder stayed behind";
        EXPECT_TRUE(swept) << "round " << round;
        clean += ended && swept;
    }
    EXPECT_EQ(clean, 30);
    RecordProperty("clean_kills_of_30", clean);
}

} // namespace
