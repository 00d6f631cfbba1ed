// The product binding's renderer: POV-Ray 3.7 as a child process on a scene file of ours, in a
// folder of its own inside the private temporary folder. The kernel confines it (it may read
// the scene, the texture files and what it needs to start, and write only into that folder);
// its own file-access restrictions are set as well, but it does not keep to them. The folder
// goes on every path out; the child dies with us, and a folder left by a process that died is
// removed at the next start.
#include "model/render/engine/povrun.h"

#include "foundation/applog/msglog.h"
#include "model/render/engine/confine.h"
#include "model/render/engine/povchild.h"
#include "model/render/engine/workfolder.h"
#include "platform/system/sys_screenshot.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kSource = "modeling/photorender/engine/povrun";

std::string& Renderer() {
    static std::string path;
    return path;
}

bool IsExecutable(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

struct FolderGuard {
    std::string path;
    ~FolderGuard() {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct RulesetGuard {
    int fd = -1;
    ~RulesetGuard() {
        if (fd >= 0) close(fd);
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

// Says once in the log what the kernel cannot refuse the renderer.
void NoteConfinement(const std::string& unconfined) {
    static bool noted = false;
    if (noted || unconfined.empty()) return;
    noted = true;
    const std::string text =
        unconfined == "everything"
            ? "The renderer runs unconfined: the kernel offers no Landlock file rules."
            : "The renderer runs confined by the kernel, but this kernel cannot keep it from " +
                  unconfined + ".";
    MSGLOG_AddWarningMsg(text.c_str(), kSource, __LINE__);
}

// The folder above the one the program lies in ("/usr" for "/usr/bin/povray").
std::string PrefixOf(const std::string& program) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(program, ec);
    return ec ? std::string() : real.parent_path().parent_path().string();
}

} // namespace

LiAccessRules LI_RendererRules(const std::string& program, const std::string& work,
                               const LiRenderJob& job, const LiSceneFiles& files) {
    LiAccessRules rules;
    const std::string prefix = PrefixOf(program);
    rules.write = {work};
    rules.readWrite = {"/dev/null"};
    rules.read = job.textureFolders;
    rules.read.insert(rules.read.end(), files.read.begin(), files.read.end());
    // Its configuration, include files and fonts; the loader's cache and the time zone.
    for (const std::string& p :
         {std::string("/etc/povray"), prefix + "/etc/povray", prefix + "/share/povray-3.7",
          std::string("/etc/ld.so.cache"), std::string("/etc/localtime")})
        rules.read.push_back(p);
    // The program, its loader and the libraries it maps, and no other file of the system's
    // folders. A stand-in renderer that is a script runs the system's programs too (those that
    // need no more than its interpreter's libraries): what it runs stays as confined as it is.
    const LiProgramFiles needs = LI_ProgramFiles(program);
    rules.run = needs.files;
    if (needs.script)
        for (const char* p : {"/usr/bin", "/bin"})
            rules.run.push_back(p);
    return rules;
}

const std::string& LI_RendererPath() {
    return Renderer();
}

std::string LI_FindRenderer(const char* configured, const char* path) {
    if (configured && configured[0]) return IsExecutable(configured) ? configured : "";
    std::string list = path ? path : "";
    size_t start = 0;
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
    // What renders of processes that died left behind.
    LI_SweepWorkFolders();
    Renderer() = LI_FindRenderer(std::getenv("QM_POVRAY"), std::getenv("PATH"));
    return Renderer().empty() ? 2 : 0;
}

LtStatus POV_RenderScene(const LiScene& scene, const LiRenderJob& job, LiRenderOutput* output) {
    return LI_RunRenderer(
        job,
        [&](const std::string& work, std::ostream& out, LiSceneFiles& files, std::string* error) {
            // The scene's pictures beside it, under their own names (which stay inside the
            // folder).
            for (const LiPicture& picture : scene.pictures) {
                const size_t n =
                    size_t(std::max(picture.width, 0)) * size_t(std::max(picture.height, 0));
                if (picture.name.empty() || picture.name.find('/') != std::string::npos ||
                    picture.name[0] == '.' || n == 0 || picture.rgb.size() != n * 3)
                    continue;
                std::vector<uint32_t> argb(n);
                for (size_t i = 0; i < n; ++i)
                    argb[i] = 0xFF000000u | uint32_t(picture.rgb[i * 3]) << 16 |
                              uint32_t(picture.rgb[i * 3 + 1]) << 8 | picture.rgb[i * 3 + 2];
                if (!SYS_WritePNG((work + picture.name).c_str(), argb.data(), picture.width,
                                  picture.height)) {
                    *error = "The scene's pictures cannot be written.";
                    return false;
                }
            }
            std::vector<std::string> folders{work};
            folders.insert(folders.end(), job.textureFolders.begin(), job.textureFolders.end());
            if (!job.drawingFolder.empty()) folders.push_back(job.drawingFolder);
            LI_WriteScene(scene, job.width, job.height, folders, out, &files);
            return true;
        },
        output);
}

LtStatus LI_RunRenderer(const LiRenderJob& job, const LiSceneWriter& write,
                        LiRenderOutput* output) {
    if (!output) return 1;
    *output = LiRenderOutput{};
    if (!IsExecutable(Renderer())) return 2;
    if (job.width < 1 || job.height < 1 || job.width > 16384 || job.height > 16384) {
        output->error = "The image size is out of range.";
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    FolderGuard work{LI_MakeWorkFolder()};
    if (work.path.empty()) {
        output->error = "The temporary folder cannot be used.";
        return 1;
    }
    const std::string scenePath = work.path + "scene.pov", imagePath = work.path + "image.png",
                      iniPath = work.path + "render.ini", home = work.path + "home/";
    LiSceneFiles files;
    files.workFolder = work.path;
    {
        std::ofstream out(scenePath, std::ios::binary);
        if (!write(work.path, out, files, &output->error)) return 1;
        if (!out.good()) {
            output->error = "The scene file cannot be written.";
            return 1;
        }
    }
    for (const std::string& name : files.refused) {
        const std::string text = "The texture \"" + name +
                                 "\" lies outside the texture folders and the drawing's folder: "
                                 "it is left out of the render.";
        MSGLOG_AddWarningMsg(text.c_str(), kSource, __LINE__);
        if (output->warning.empty()) output->warning = text;
        output->notice += (output->notice.empty() ? "" : "\r") + text;
    }
    std::error_code ec;
    // Files whose paths are too long for the renderer, by short names leading to them (the
    // kernel's rules follow a link to the file itself, which the renderer may read).
    if (!files.links.empty())
        std::filesystem::create_directory(work.path + LI_LONG_NAMES_FOLDER, ec);
    for (const auto& [shortName, file] : files.links)
        if (symlink(file.c_str(), (work.path + shortName).c_str()) != 0) {
            output->error = "The texture file " + file + " cannot be handed to the renderer.";
            return 1;
        }
    std::filesystem::create_directories(home + ".povray/3.7", ec);
    WriteConfig(home + ".povray/3.7/povray.conf", work.path, job.textureFolders);
    {
        std::ofstream ini(iniPath);
        ini << "Input_File_Name=scene.pov\nOutput_File_Name=image.png\nOutput_File_Type=N\n"
            << "Output_Alpha=off\nWidth=" << job.width << "\nHeight=" << job.height
            << "\nDisplay=off\nPause_When_Done=off\nVerbose=on\nFile_Gamma=1.0\n"
            << "Work_Threads=2\nWarning_Level=5\n";
        // This ini stands for POV-Ray's own, which names the folders of its standard includes.
        const std::string share = PrefixOf(Renderer()) + "/share/povray-3.7";
        for (const char* folder : {"", "/ini", "/include"})
            ini << "Library_Path=\"" << share << folder << "\"\n";
        if (job.crop) {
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

    LiChildStart start;
    start.program = Renderer();
    start.args = {"render.ini"};
    start.folder = work.path;
    // The child's environment: ours, with its home (where it reads its configuration) and its
    // start-up settings file in the work folder.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "POVINI=", 7) != 0)
            start.env.emplace_back(*e);
    start.env.push_back("HOME=" + home.substr(0, home.size() - 1));
    start.env.push_back("POVINI=" + iniPath);
    std::string unconfined;
    RulesetGuard ruleset{
        LI_MakeRuleset(LI_RendererRules(start.program, work.path, job, files), &unconfined)};
    NoteConfinement(unconfined);
    start.ruleset = ruleset.fd;
    LiChild child;
    if (!LI_StartChild(start, &child, &output->error)) return 1;

    // Asked whether to go on: false when the user stopped the render or it took too long (the
    // child ended, the answer in *status).
    auto goOn = [&](LtStatus* status) {
        if (job.interrupt && job.interrupt(job.user)) {
            LI_EndChild(child);
            *status = 64;
            return false;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (job.timeLimit > 0 && took.count() > job.timeLimit) {
            LI_EndChild(child);
            char text[160];
            std::snprintf(text, sizeof text,
                          "The render took longer than %g seconds and was stopped.", job.timeLimit);
            output->error = text;
            *status = 3;
            return false;
        }
        return true;
    };
    LtStatus stopped = 0;
    std::string pending, firstError, firstWarning, lastLine;
    bool open = true;
    while (open) {
        if (!goOn(&stopped)) return stopped;
        pollfd p{child.output, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(child.output, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            open = false;
            pending += '\n';
        } else {
            pending.append(buf, size_t(n));
        }
        size_t cut;
        while ((cut = pending.find_first_of("\r\n")) != std::string::npos) {
            std::string line = pending.substr(0, cut);
            pending.erase(0, cut + 1);
            if (line.empty()) continue;
            lastLine = line;
            if (firstError.empty() && IsErrorLine(line)) firstError = line;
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
    // Its output closed; it may still run (or hang) a while, and is still ours to stop.
    int status = 0;
    for (int tick = 1; !LI_ChildEnded(child, &status); ++tick) {
        if (tick % 5 == 0 && !goOn(&stopped)) return stopped;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    LI_EndChild(child);
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Read as the file holds it: the output is linear, as the shaded display's colours are, and
    // a decoder that honours the file's gamma would turn it for a screen.
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!exited || !SYS_ReadPNG(imagePath.c_str(), &pixels, &w, &h) || w != job.width ||
        h != job.height || pixels.size() != size_t(w) * size_t(h)) {
        output->error = !firstError.empty() ? firstError
                        : exited            ? "The renderer wrote no image of the size asked for."
                                 : (lastLine.empty() ? "The renderer failed." : lastLine);
        return 1;
    }
    output->width = w;
    output->height = h;
    if (output->warning.empty()) output->warning = firstWarning;
    output->rgb.resize(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        output->rgb[i * 3] = static_cast<unsigned char>((pixels[i] >> 16) & 0xFF);
        output->rgb[i * 3 + 1] = static_cast<unsigned char>((pixels[i] >> 8) & 0xFF);
        output->rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i] & 0xFF);
    }
    if (job.progress) job.progress(100, job.user);
    return 0;
}
