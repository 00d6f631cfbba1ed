// The product binding's renderer: POV-Ray 3.7 as a child process on a scene file of ours, in a
// folder of its own inside the private temporary folder, with its file-access restrictions on
// through a configuration of our own (it may read the scene and the texture folders and write
// only into that folder). The folder goes on every path out.
#include "kxbase/privatefolder.h"
#include "modeling/macfiles/sys_screenshot.h"
#include "modeling/photorender/engine/povscene.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Turns a scene into an RGB image by writing input files, running the renderer on them and reading
// its PNG back. POV_SystemInitialise has to run first, because it stores the executable's path in
// the static string that each render reads. POV_RenderScene then follows the child through one
// pipe, which carries progress, errors and warnings, and looks at the image only after the child
// has been reaped. It returns 0 when done, 2 without a usable renderer, 64 after an interrupt and
// 1 for other failures.
extern char** environ;

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files' statics are initialised.
std::string& Renderer() {
    static std::string path;
    return path;
}

// Directories can carry execute permission too, hence the regular-file test beside access().
bool IsExecutable(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// A folder of our own for one render; "" when none can be made.
std::string MakeWorkFolder() {
    std::string reason;
    const std::string base = FILE_PrivateTempFolder();
    if (!FILE_MakePrivateFolder(base, &reason)) return "";
    std::string pattern = base + "render-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    // The closing slash lets callers append file names directly.
    return std::string(buf.data()) + "/";
}

// Deletes the folder when the owner's scope ends. An empty path means none was made, and the
// error_code overload reports failure without throwing, which a destructor must not do.
struct FolderGuard {
    std::string path;
    ~FolderGuard() {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The ray tracer's configuration: restricted file access, no shell-outs, and the paths it may
// use. A path is written as it is: the format has no quoting, so a folder whose name holds a
// line break is left out.
void WriteConfig(const std::string& file, const std::string& work,
                 const std::vector<std::string>& readFolders) {
    std::ofstream out(file);
    out << "[File I/O Security]\nrestricted\n[Shellout Security]\nforbidden\n[Permitted Paths]\n";
    for (const std::string& folder : readFolders)
        if (!folder.empty() && folder.find_first_of("\r\n") == std::string::npos)
            out << "read* = " << folder << "\n";
    out << "read+write = " << work << "\n";
}

// "Rendered 1234 of 5678 pixels (21%)" and the like: the number before "%)", or -1.
double PercentOf(const std::string& line) {
    const size_t end = line.rfind("%)");
    if (end == std::string::npos) return -1;
    size_t start = end;
    while (start > 0 &&
           (std::isdigit(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '.'))
        --start;
    if (start == end) return -1;
    return std::atof(line.substr(start, end - start).c_str());
}

bool IsErrorLine(const std::string& line) {
    return line.find("Error") != std::string::npos || line.find("error") != std::string::npos;
}

// The child leads its own process group, so the negative pid also reaches processes it started. It
// gets 50 waits of 10 ms, about half a second, to end by itself before SIGKILL; the last waitpid
// blocks so that no zombie is left.
void EndChild(pid_t pid) {
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

} // namespace

const std::string& LI_RendererPath() {
    return Renderer();
}

// A non-empty configured path is final: if it is not executable the result is "", with no fall
// back to the search path. Empty entries in the search path are skipped, not read as the current
// folder.
std::string LI_FindRenderer(const char* configured, const char* path) {
    if (configured && configured[0]) return IsExecutable(configured) ? configured : "";
    std::string list = path ? path : "";
    size_t start = 0;
    // With end set to the list's size, the last entry moves start to size + 1 and ends the loop.
    // For "a:b" start takes the values 0, 2 and 4.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string folder = list.substr(start, end - start);
        if (!folder.empty()) {
            if (folder.back() != '/') folder += '/';
            if (IsExecutable(folder + "povray")) return folder + "povray";
        }
        start = end + 1;
    }
    return "";
}

LtStatus POV_SystemInitialise() {
    Renderer() = LI_FindRenderer(std::getenv("QM_POVRAY"), std::getenv("PATH"));
    return Renderer().empty() ? 2 : 0;
}

LtStatus POV_RenderScene(const LiScene& scene, const LiRenderJob& job, LiRenderOutput* output) {
    if (!output) return 1;
    *output = LiRenderOutput{};
    // Checked again for each render, since the file may have changed or gone after start-up.
    if (!IsExecutable(Renderer())) return 2;
    if (job.width < 1 || job.height < 1 || job.width > 16384 || job.height > 16384) {
        output->error = "The image size is out of range.";
        return 1;
    }
    // From here on each return removes the folder through this guard, so it must outlive all use
    // of the files below.
    FolderGuard work{MakeWorkFolder()};
    if (work.path.empty()) {
        output->error = "The temporary folder cannot be used.";
        return 1;
    }
    const std::string scenePath = work.path + "scene.pov", imagePath = work.path + "image.png",
                      iniPath = work.path + "render.ini", home = work.path + "home/";
    // The scene's pictures beside it, under their own names (which stay inside the folder).
    std::vector<std::string> folders{work.path};
    folders.insert(folders.end(), job.textureFolders.begin(), job.textureFolders.end());
    for (const LiPicture& picture : scene.pictures) {
        // Negative sizes become 0 and are skipped below. The factors are widened to size_t before
        // they are multiplied.
        const size_t n = size_t(std::max(picture.width, 0)) * size_t(std::max(picture.height, 0));
        if (picture.name.empty() || picture.name.find('/') != std::string::npos ||
            picture.name[0] == '.' || n == 0 || picture.rgb.size() != n * 3)
            continue;
        std::vector<uint32_t> argb(n);
        // Packs opaque ARGB: the bytes 10, 20, 30 become 0xFF0A141E.
        for (size_t i = 0; i < n; ++i)
            argb[i] = 0xFF000000u | uint32_t(picture.rgb[i * 3]) << 16 |
                      uint32_t(picture.rgb[i * 3 + 1]) << 8 | picture.rgb[i * 3 + 2];
        if (!SYS_WritePNG((work.path + picture.name).c_str(), argb.data(), picture.width,
                          picture.height)) {
            output->error = "The scene's pictures cannot be written.";
            return 1;
        }
    }
    {
        // The inner scope closes the file before the child opens it.
        std::ofstream out(scenePath, std::ios::binary);
        LI_WriteScene(scene, job.width, job.height, folders, out);
        if (!out.good()) {
            output->error = "The scene file cannot be written.";
            return 1;
        }
    }
    std::error_code ec;
    // An output stream does not create missing folders, so they must exist before WriteConfig
    // opens its file.
    std::filesystem::create_directories(home + ".povray/3.7", ec);
    WriteConfig(home + ".povray/3.7/povray.conf", work.path, job.textureFolders);
    {
        std::ofstream ini(iniPath);
        // The file names are relative because the child is started with the work folder as its
        // current directory.
        ini << "Input_File_Name=scene.pov\nOutput_File_Name=image.png\nOutput_File_Type=N\n"
            << "Output_Alpha=off\nWidth=" << job.width << "\nHeight=" << job.height
            << "\nDisplay=off\nPause_When_Done=off\nVerbose=on\nFile_Gamma=1.0\n"
            << "Work_Threads=2\nWarning_Level=5\n";
        if (job.crop) {
            // Crop bounds are zero-based and inclusive here and one-based in the file. With width
            // 100, a crop from -5 to 200 becomes 0 to 99, written as columns 1 to 100. Clamping
            // right against left, and bottom against top, keeps at least one pixel.
            const int l = std::clamp(job.cropLeft, 0, job.width - 1),
                      r = std::clamp(job.cropRight, l, job.width - 1),
                      t = std::clamp(job.cropTop, 0, job.height - 1),
                      b = std::clamp(job.cropBottom, t, job.height - 1);
            ini << "Start_Column=" << l + 1 << "\nEnd_Column=" << r + 1 << "\nStart_Row=" << t + 1
                << "\nEnd_Row=" << b + 1 << "\n";
        }
        if (job.antialias > 1)
            ini << "Antialias=on\nSampling_Method=2\nAntialias_Depth=" << std::min(job.antialias, 9)
                << "\nAntialias_Threshold=0.1\n";
        else
            ini << "Antialias=off\n";
    }

    int pipeFds[2];
    // Close-on-exec keeps the original pipe descriptors out of the renderer. The copies made by
    // dup2 on 1 and 2 do not inherit the flag and stay open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        output->error = "The renderer cannot be started.";
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With no input to read, the child cannot wait for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, work.path.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered by the child's own pid, which EndChild relies on.
    posix_spawnattr_setpgroup(&attr, 0);
    // The child's environment: ours, with its home (where it reads its configuration) and its
    // start-up settings file in the work folder.
    std::vector<std::string> env;
    // The old entries are dropped, not just followed by new ones, because with duplicates it would
    // be unclear which one the child finds.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "POVINI=", 7) != 0)
            env.emplace_back(*e);
    env.push_back("HOME=" + home.substr(0, home.size() - 1));
    env.push_back("POVINI=" + iniPath);
    // These pointers lead into the strings of env, so env must not change between here and the
    // spawn.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = Renderer(), iniArg = "render.ini";
    char* argv[] = {program.data(), iniArg.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // While the parent holds a write end, read would never report end of file and the loop below
    // would not finish.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        output->error = "The renderer cannot be started.";
        return 1;
    }

    std::string pending, firstError, firstWarning, lastLine;
    bool open = true;
    while (open) {
        // Asked before each wait, and a wait lasts at most 50 ms, so a silent renderer can still
        // be interrupted promptly.
        if (job.interrupt && job.interrupt(job.user)) {
            close(pipeFds[0]);
            EndChild(pid);
            return 64;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(pipeFds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            open = false;
            // The added line break sends an unterminated last line through the same splitting as
            // the rest.
            pending += '\n';
        } else {
            pending.append(buf, size_t(n));
        }
        size_t cut;
        // Progress may be rewritten in place with a bare carriage return, so either character ends
        // a line. The empty line that "\r\n" produces is skipped, and a partial line waits in
        // pending for the next read.
        while ((cut = pending.find_first_of("\r\n")) != std::string::npos) {
            std::string line = pending.substr(0, cut);
            pending.erase(0, cut + 1);
            if (line.empty()) continue;
            lastLine = line;
            if (firstError.empty() && IsErrorLine(line)) firstError = line;
            // The exclusions keep out text that merely names the warning stream or an option, such
            // as the Warning_Level written above.
            if (firstWarning.empty() && line.find("Warning") != std::string::npos &&
                line.find("Warning Stream") == std::string::npos &&
                line.find("Warning_") == std::string::npos)
                firstWarning = line;
            if (line.rfind("Rendered ", 0) == 0) {
                const double pct = PercentOf(line);
                if (pct >= 0 && job.progress) job.progress(pct, job.user);
            }
        }
    }
    close(pipeFds[0]);
    int status = 0;
    // A signal can interrupt the wait before the child has been reaped, so it is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Read as the file holds it: the output is linear, as the shaded display's colours are, and
    // a decoder that honours the file's gamma would turn it for a screen.
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    // The order matters: the image is read only after exit code 0, and its size is compared only
    // after a successful read.
    if (!exited || !SYS_ReadPNG(imagePath.c_str(), &pixels, &w, &h) || w != job.width ||
        h != job.height || pixels.size() != size_t(w) * size_t(h)) {
        // The first error line is preferred. Without one, a normal exit means the image was
        // unusable, and otherwise the last line printed is the best clue.
        output->error = !firstError.empty() ? firstError
                        : exited            ? "The renderer wrote no image of the size asked for."
                                 : (lastLine.empty() ? "The renderer failed." : lastLine);
        return 1;
    }
    output->width = w;
    output->height = h;
    output->warning = firstWarning;
    output->rgb.resize(pixels.size() * 3);
    // The reverse of the packing above, with alpha dropped: 0xFF0A141E gives 10, 20, 30.
    for (size_t i = 0; i < pixels.size(); ++i) {
        output->rgb[i * 3] = static_cast<unsigned char>((pixels[i] >> 16) & 0xFF);
        output->rgb[i * 3 + 1] = static_cast<unsigned char>((pixels[i] >> 8) & 0xFF);
        output->rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i] & 0xFF);
    }
    // Sent only on success, once the output is filled.
    if (job.progress) job.progress(100, job.user);
    return 0;
}
