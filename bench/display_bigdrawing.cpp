// Painting a big drawing at a real display: the program started as a person starts it, on the X
// display named by DISPLAY with SDL's x11 driver (run the benchmark under
// xvfb-run -a -s "-screen 0 1600x1000x24", where Mesa paints), the drawing named on its command
// line, watched through the X server's screen and driven by X input only. For 10,000, 100,000
// and 1,000,000 lines and the one-third mix of lines, arcs and B-splines, reported beside a plain
// read() of the same file in the same run:
// - start_s: from starting the program to its drawing painted on the screen; start_empty_s the
//   same for the program started on an empty drawing
// - repaint_s (View > Redraw, Ctrl+R) and zoom_s (Zoom In, Ctrl+[): from the input to the
//   screen showing it done (the *_raw_s figures), less input_s, the time a pointer move takes to
//   show in the readouts with nothing else to do; pan_s (a page of the horizontal scroll bar):
//   from the button's press to the page shown (the median of three each)
// - select_all_s, delete_s, undo_s, redo_s (Ctrl+A, Delete, Ctrl+Z, then the redo key and the
//   undo again, of the whole drawing) and window_select_s (a window selection's release), with
//   the CPU of all but the first: from the input to the canvas showing it (for the other program
//   too); with QM_BENCH_EDITS_ONLY=1 these alone follow the start (for a profiler's run)
// - QM_BENCH_OURS=<program> starts that build of ours instead of the one built (a copy of an
//   earlier build beside it), for two builds compared in the same minutes
// - the *_cpu_s figures: the processor time the program's threads took for the same spans, which
//   a loaded machine's waits for a core do not lengthen (the X server's share is not in them)
// - rss_MB, and rss_per_entity against the program started on an empty drawing
// - idle_cpu_pct: the share of a core the program takes with nothing happening
// With QM_BENCH_PEER naming another CAD program (e.g. /usr/bin/librecad), BM_PeerBigDrawing opens
// the same entities written as DXF in it, at a 1600 x 1000 window, and reports its start_s (to
// the last change of the screen before it rests), wheel_zoom_s, wheel_pan_s (Shift+wheel), their
// CPU times, the edits and rss_MB, measured the same way, and its start and memory on no drawing
// (entities 0). At the end of such a run every figure both programs have is printed side by side,
// with the ratio, on standard error.
#include "app/journeys/cputicks.h"
#include "app/journeys/xscreen.h"
#include "bench/rawread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// A number from the process's status file ("VmRSS:" in kB), 0 when unknown.
long StatusKB(pid_t pid, const char* key) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0;
    char line[256];
    long value = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, std::strlen(key)) == 0)
            value = std::strtol(line + std::strlen(key), nullptr, 10);
    std::fclose(f);
    return value;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Environment {
    Environment() {
        root = "/tmp/qm-bench-display-" + std::to_string(getpid()) + "/";
        for (const char* folder : {"run", "data", "config", "cache", "docs"})
            std::filesystem::create_directories(root + folder);
        chmod((root + "run").c_str(), 0700);
    }
    ~Environment() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // The drawing's file, written once by the program's own writer.
    // With `dxf` the same entities as DXF, for another program.
    std::string const& File(int kind, long count, bool dxf = false) {
        std::string& path = files[{kind + (dxf ? 2 : 0), count}];
        if (!path.empty()) return path;
        path = root + "docs/big-" + std::to_string(kind) + "-" + std::to_string(count) +
               (dxf ? ".dxf" : ".vq3");
        const std::string make = "SDL_VIDEODRIVER=offscreen \"" QM_BENCH_BIGDRAWING "\" " +
                                 std::string(dxf ? "--dxf " : "") + "\"" + path + "\" " +
                                 std::to_string(count) + (kind ? " mix" : " lines");
        if (std::system(make.c_str()) != 0) path.clear();
        return path;
    }
    std::string root;
    std::map<std::pair<int, long>, std::string> files;
};

Environment& Env() {
    static Environment env;
    return env;
}

// Ours: the build's, or QM_BENCH_OURS naming another build of it (an earlier binary copied
// aside, its data folder beside it), so that two builds are compared in the same minutes.
std::string OurProgram() {
    const char* other = std::getenv("QM_BENCH_OURS");
    return other && *other ? other : QM_BENCH_PROGRAM;
}

// The program on the display, as a person starts it.
class Program {
public:
    // `program` empty: ours; else that program, with HOME in the scratch folder too.
    Program(XScreen& x, std::string const& file, std::string program = "")
        : x_(x), ours_(program.empty()) {
        const bool ours = ours_;
        if (ours) program = OurProgram();
        Environment& env = Env();
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) && std::strncmp(*e, "XDG_", 4) &&
                (ours || std::strncmp(*e, "HOME=", 5)))
                vars.push_back(*e);
        if (!ours) vars.push_back("HOME=" + env.root + "data");
        vars.push_back("SDL_VIDEODRIVER=x11");
        vars.push_back("XDG_RUNTIME_DIR=" + env.root + "run");
        vars.push_back("XDG_DATA_HOME=" + env.root + "data");
        vars.push_back("XDG_CONFIG_HOME=" + env.root + "config");
        vars.push_back("XDG_CACHE_HOME=" + env.root + "cache");
        std::vector<char*> envp;
        for (std::string& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string name = file;
        std::vector<char*> argv{program.data()};
        if (!name.empty()) argv.push_back(name.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = env.root + "program.out";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        started_ = Clock::now();
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                ForgetKeptWork();
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        ForgetKeptWork();
    }
    pid_t Pid() const { return pid_; }

    // Waits until the drawing window shows at least `ink` dark pixels in its canvas (0: until
    // it shows at all); the seconds since the start, or -1.
    double AwaitPainted(int ink) {
        const auto until = Clock::now() + 300s;
        while (Clock::now() < until && pid_ > 0) {
            const Shot s = x_.Grab();
            area_ = XSCREEN_WholeDrawingArea(s);
            if (!area_.Empty()) {
                // Right of the palettes and the trackball, above the pointer's readouts.
                canvas_ = {area_.x + 175, area_.y + 20, area_.w - 235, area_.h * 7 / 10};
                if (ink == 0 || s.Count(canvas_, Dark) > ink) {
                    const double seconds = Since(started_);
                    lastCpu_ = Cpu();
                    return seconds;
                }
            }
            std::this_thread::sleep_for(2ms);
        }
        return -1;
    }
    // The seconds from the start to `watch`'s last change before it rests for `quiet` with
    // something shown (a program whose painting the benchmark cannot tell by its look), or -1.
    // From then on the program is taken to be at rest when `watch` is (a text cursor may blink
    // elsewhere).
    double AwaitRest(const Rect& watch, std::chrono::milliseconds quiet) {
        still_ = watch;
        const auto until = Clock::now() + 300s;
        Shot last = x_.Grab(watch);
        auto changed = Clock::now(), quietFrom = changed;
        double cpuAtChange = 0;
        bool shown = false;
        while (Clock::now() < until && pid_ > 0) {
            std::this_thread::sleep_for(5ms);
            const Shot s = x_.Grab(watch);
            if (!s.Looks(last)) {
                changed = quietFrom = Clock::now();
                cpuAtChange = Cpu();
                last = s;
                shown = true;
            } else if (shown && Clock::now() - quietFrom >= quiet) {
                // A still splash screen over a busy program is no rest: a tenth of a core at most
                // over the last quiet span.
                const double busy = Cpu() - cpuAtChange;
                if (busy > 0.1 * std::chrono::duration<double>(Clock::now() - quietFrom).count()) {
                    quietFrom = Clock::now();
                    cpuAtChange = Cpu();
                    continue;
                }
                lastCpu_ = Cpu();
                return std::chrono::duration<double>(changed - started_).count();
            }
        }
        return -1;
    }
    // Where the drawing shows, for a program found by AwaitRest.
    void SetCanvas(const Rect& r) { area_ = canvas_ = r; }
    void Settle() {
        const Rect screen = still_.Empty() ? x_.Bounds() : still_;
        x_.WaitStill(screen, 700ms, 60s);
    }
    // The pointer at rest in the canvas, the readouts below the drawing following it.
    void Rest() {
        restX_ = canvas_.Right() - 40;
        restY_ = canvas_.Bottom() - 40;
        x_.Move(restX_, restY_);
        std::this_thread::sleep_for(100ms);
        Settle();
    }
    // The time from `input` to `watch` showing something else, with the pointer moved at the
    // end of the input so that the readouts show when everything sent was taken.
    double Shows(const std::function<void()>& input, const Rect& watch) {
        const Shot before = x_.Grab(watch);
        const auto t = Clock::now();
        const double cpu = Cpu();
        input();
        other_ = !other_;
        x_.Move(restX_ - (other_ ? 60 : 0), restY_);
        Shot now;
        if (!x_.WaitFor([&](const Shot& s) { return !s.SameAs(before, watch); }, 60s, &now, &watch))
            return -1;
        const double seconds = Since(t);
        lastCpu_ = Cpu() - cpu;
        Settle();
        return seconds;
    }
    // The time from `input` to `watch` showing something else, with nothing sent after it: a
    // frame that waits for the next event shows late here.
    double ShowsAlone(const std::function<void()>& input, const Rect& watch) {
        const Shot before = x_.Grab(watch);
        const auto t = Clock::now();
        const double cpu = Cpu();
        input();
        Shot now;
        if (!x_.WaitFor([&](const Shot& s) { return !s.SameAs(before, watch); }, 60s, &now, &watch))
            return -1;
        const double seconds = Since(t);
        lastCpu_ = Cpu() - cpu;
        Settle();
        return seconds;
    }
    // The time from pressing at (x, y) to `watch` showing something else, the button let go
    // as soon as it does: a page of the scroll bar shows while its button is held, and a whole
    // click's hold and rest would be timed with it.
    // The time from letting the button go at (toX, toY), after a drag from (fromX, fromY), to
    // `watch` showing something else: a window selection's release.
    double ReleaseShows(int fromX, int fromY, int toX, int toY, const Rect& watch) {
        x_.Move(fromX, fromY);
        x_.Press();
        x_.Move((fromX + toX) / 2, (fromY + toY) / 2);
        x_.Move(toX, toY);
        std::this_thread::sleep_for(100ms);
        Settle();
        const Shot before = x_.Grab(watch);
        const auto t = Clock::now();
        const double cpu = Cpu();
        x_.Release();
        Shot now;
        const bool shown =
            x_.WaitFor([&](const Shot& s) { return !s.SameAs(before, watch); }, 60s, &now, &watch);
        const double seconds = Since(t);
        lastCpu_ = Cpu() - cpu;
        Settle();
        x_.Move(restX_, restY_);
        Settle();
        return shown ? seconds : -1;
    }
    double PressShows(int x, int y, const Rect& watch) {
        x_.Move(x, y);
        std::this_thread::sleep_for(50ms);
        Settle();
        const Shot before = x_.Grab(watch);
        const auto t = Clock::now();
        const double cpu = Cpu();
        x_.Press();
        Shot now;
        const bool shown =
            x_.WaitFor([&](const Shot& s) { return !s.SameAs(before, watch); }, 60s, &now, &watch);
        const double seconds = Since(t);
        lastCpu_ = Cpu() - cpu;
        x_.Release();
        Settle();
        x_.Move(restX_, restY_);
        Settle();
        return shown ? seconds : -1;
    }
    Rect Readouts() const {
        const int top = area_.Bottom() + 20;
        return {0, top, x_.Bounds().w, x_.Bounds().h - top};
    }
    // The canvas, where a zoom or a pan shows wherever the drawing's lines lie.
    Rect Canvas() const { return canvas_; }
    Rect Area() const { return area_; }
    // The processor time of the span last timed (from the start for AwaitPainted).
    double LastCpu() const { return lastCpu_; }

    double Cpu() const { return double(CpuNanoseconds(pid_)) / 1e9; }

private:
    // Quit by SIGTERM, ours keeps the edited drawing as a backup and the next start would ask
    // whether to open it, a question nobody answers: the next row's program would never paint.
    void ForgetKeptWork() const {
        if (!ours_) return;
        std::error_code ignored;
        const std::string user = Env().root + "data/quillmark/";
        std::filesystem::remove(user + "Environ/Unclosed.ini", ignored);
        std::filesystem::remove_all(user + "Backup", ignored);
    }

    XScreen& x_;
    const bool ours_;
    pid_t pid_ = -1;
    Clock::time_point started_;
    Rect area_, canvas_, still_;
    int restX_ = 0, restY_ = 0;
    bool other_ = false;
    double lastCpu_ = 0;
};

// Every row's figures, ours beside the other program's, printed when the run ends (on standard
// error, apart from the benchmark's own report): one run gives the whole comparison.
class SideBySide {
public:
    void Note(bool ours, std::string const& row, benchmark::UserCounters const& counters) {
        for (auto const& [name, counter] : counters)
            Note(ours, row, name, counter.value);
    }
    void Note(bool ours, std::string const& row, std::string const& name, double value) {
        if (std::find(order_.begin(), order_.end(), row) == order_.end()) order_.push_back(row);
        (ours ? ours_ : peer_)[row][name] = value;
    }
    ~SideBySide() {
        if (peer_.empty() || ours_.empty()) return;
        std::fprintf(stderr, "\n| drawing | figure | ours | peer | ours / peer |\n"
                             "|---|---|---|---|---|\n");
        for (std::string const& row : order_) {
            const auto mine = ours_.find(row), other = peer_.find(row);
            if (mine == ours_.end() || other == peer_.end()) continue;
            for (auto const& [name, value] : mine->second) {
                const auto theirs = other->second.find(name);
                if (theirs == other->second.end() || name == "entities") continue;
                std::fprintf(stderr, "| %s | %s | %.4g | %.4g | %.2f |\n", row.c_str(),
                             name.c_str(), value, theirs->second,
                             theirs->second != 0 ? value / theirs->second : 0.0);
            }
        }
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::map<std::string, double>> ours_, peer_;
};

SideBySide& Table() {
    static SideBySide table;
    return table;
}

std::string RowName(int kind, long count) {
    if (count == 0) return "empty";
    const std::string size = count >= 1000000 ? std::to_string(count / 1000000) + "M"
                                              : std::to_string(count / 1000) + "k";
    return size + (kind ? " mixed" : " lines");
}

// The program on an empty drawing, measured once: its resident memory (kB) and the seconds from
// its start to its drawing window shown.
struct Empty {
    long kb = -1;
    double start = 0, cpu = 0;
};
Empty const& EmptyProgram(XScreen& x) {
    static Empty empty;
    if (empty.kb >= 0) return empty;
    Program p(x, "");
    empty.start = p.AwaitPainted(0);
    empty.cpu = p.LastCpu();
    if (empty.start < 0) return empty = Empty{0, 0, 0};
    p.Settle();
    empty.kb = StatusKB(p.Pid(), "VmRSS:");
    return empty;
}

bool EditsOnly() {
    const char* only = std::getenv("QM_BENCH_EDITS_ONLY");
    return only && *only && *only != '0';
}

// Edits of the whole drawing, three rounds, each leaving the drawing as it was: everything
// selected (Ctrl+A) and deleted, the delete undone, redone (`redoKey`) and undone again, then a
// window selection over `band` (by default the canvas less an eighth) let go. The medians, with
// the CPU of the delete, the undo, the redo and the release, go to `state`.
void EditRounds(benchmark::State& state, Program& p, XScreen& x, Rect const& canvas,
                const char* redoKey, Rect band = {}) {
    std::vector<double> alls, dels, delCpus, undos, undoCpus, redos, redoCpus, marquees,
        marqueeCpus;
    if (band.Empty()) band = canvas.Inset(std::min(canvas.w, canvas.h) / 8);
    const auto escape = [&] {
        x.Key("Escape");
        p.Settle();
    };
    for (int i = 0; i < 3; ++i) {
        alls.push_back(p.ShowsAlone([&] { x.Key("ctrl+a"); }, canvas));
        dels.push_back(p.ShowsAlone([&] { x.Key("Delete"); }, canvas));
        delCpus.push_back(p.LastCpu());
        undos.push_back(p.ShowsAlone([&] { x.Key("ctrl+z"); }, canvas));
        undoCpus.push_back(p.LastCpu());
        redos.push_back(p.ShowsAlone([&] { x.Key(redoKey); }, canvas));
        redoCpus.push_back(p.LastCpu());
        p.ShowsAlone([&] { x.Key("ctrl+z"); }, canvas);
        escape();
        marquees.push_back(p.ReleaseShows(band.x, band.y, band.Right(), band.Bottom(), canvas));
        marqueeCpus.push_back(p.LastCpu());
        escape();
    }
    state.counters["select_all_s"] = Median(alls);
    state.counters["delete_s"] = Median(dels);
    state.counters["delete_cpu_s"] = Median(delCpus);
    state.counters["undo_s"] = Median(undos);
    state.counters["undo_cpu_s"] = Median(undoCpus);
    state.counters["redo_s"] = Median(redos);
    state.counters["redo_cpu_s"] = Median(redoCpus);
    state.counters["window_select_s"] = Median(marquees);
    state.counters["window_select_cpu_s"] = Median(marqueeCpus);
}

void BM_DisplayBigDrawing(benchmark::State& state) {
    const int kind = int(state.range(0));
    const long count = state.range(1);
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display: run under xvfb-run -a -s \"-screen 0 1600x1000x24\"");
        return;
    }
    XScreen x;
    if (!x.Ready()) {
        state.SkipWithError(("the X display: " + x.Problem()).c_str());
        return;
    }
    std::string const path = Env().File(kind, count);
    if (path.empty()) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    const Empty& empty = EmptyProgram(x);
    const long emptyKB = empty.kb;
    double raw = 0, start = 0, input = 0, repaintRaw = 0, zoomRaw = 0, panRaw = 0, idle = 0;
    double startCpu = 0, inputCpu = 0, repaintCpu = 0, zoomCpu = 0, panCpu = 0;
    double wheel = 0, wheelCpu = 0, wheelPan = 0, wheelPanCpu = 0;
    long rss = 0;
    for (auto _ : state) {
        raw = RawRead(path);
        Program p(x, path);
        start = p.AwaitPainted(800);
        if (start < 0) {
            state.SkipWithError("the drawing was not painted");
            return;
        }
        startCpu = p.LastCpu();
        state.SetIterationTime(start);
        p.Settle();
        p.Rest();
        rss = StatusKB(p.Pid(), "VmRSS:");
        const Rect readouts = p.Readouts(), canvas = p.Canvas(), area = p.Area();
        std::vector<double> inputs, repaints, zooms, pans;
        std::vector<double> inputCpus, repaintCpus, zoomCpus, panCpus;
        std::vector<double> wheels, wheelCpus, wheelPans, wheelPanCpus;
        for (int i = 0; i < (EditsOnly() ? 0 : 3); ++i) {
            inputs.push_back(p.Shows([] {}, readouts));
            inputCpus.push_back(p.LastCpu());
            repaints.push_back(p.Shows([&] { x.Key("ctrl+r"); }, readouts));
            repaintCpus.push_back(p.LastCpu());
            zooms.push_back(p.ShowsAlone([&] { x.Key("ctrl+bracketleft"); }, canvas));
            zoomCpus.push_back(p.LastCpu());
            p.Shows([&] { x.Key("ctrl+bracketright"); }, canvas);
            // A page right in the horizontal scroll bar, then a page back.
            const int bar = area.Bottom() + 8;
            pans.push_back(p.PressShows(area.Right() - 60, bar, canvas));
            panCpus.push_back(p.LastCpu());
            p.PressShows(area.x + 60, bar, canvas);
            wheels.push_back(p.ShowsAlone([&] { x.Wheel(1); }, canvas));
            wheelCpus.push_back(p.LastCpu());
            p.ShowsAlone([&] { x.Wheel(-1); }, canvas);
            wheelPans.push_back(p.ShowsAlone([&] { x.Wheel(1, "shift"); }, canvas));
            wheelPanCpus.push_back(p.LastCpu());
            p.ShowsAlone([&] { x.Wheel(-1, "shift"); }, canvas);
        }
        inputCpu = Median(inputCpus);
        repaintCpu = Median(repaintCpus);
        zoomCpu = Median(zoomCpus);
        panCpu = Median(panCpus);
        input = Median(inputs);
        repaintRaw = Median(repaints);
        zoomRaw = Median(zooms);
        panRaw = Median(pans);
        wheel = Median(wheels);
        wheelCpu = Median(wheelCpus);
        wheelPan = Median(wheelPans);
        wheelPanCpu = Median(wheelPanCpus);
        EditRounds(state, p, x, canvas, "ctrl+y");
        if (EditsOnly()) continue;
        // Nothing happens for five seconds: the scheduler's count of every thread, which the
        // clock ticks (a fifth of a percent each over five seconds) could not tell from none.
        const long long before = CpuNanoseconds(p.Pid());
        const auto idleFrom = Clock::now();
        std::this_thread::sleep_for(5s);
        const long long after = CpuNanoseconds(p.Pid());
        idle = before < 0 || after < 0 ? -1 : double(after - before) / 1e9 / Since(idleFrom) * 100;
    }
    state.counters["entities"] = double(count);
    state.counters["raw_read_s"] = raw;
    state.counters["start_s"] = start;
    state.counters["start_empty_s"] = empty.start;
    state.counters["input_s"] = input;
    state.counters["repaint_s"] = repaintRaw - input;
    state.counters["zoom_s"] = zoomRaw - input;
    state.counters["pan_s"] = panRaw;
    state.counters["repaint_raw_s"] = repaintRaw;
    state.counters["zoom_raw_s"] = zoomRaw;
    state.counters["pan_raw_s"] = panRaw;
    state.counters["start_cpu_s"] = startCpu;
    state.counters["start_empty_cpu_s"] = empty.cpu;
    state.counters["input_cpu_s"] = inputCpu;
    state.counters["repaint_cpu_s"] = repaintCpu;
    state.counters["zoom_cpu_s"] = zoomCpu;
    state.counters["pan_cpu_s"] = panCpu;
    state.counters["wheel_zoom_s"] = wheel;
    state.counters["wheel_zoom_cpu_s"] = wheelCpu;
    state.counters["wheel_pan_s"] = wheelPan;
    state.counters["wheel_pan_cpu_s"] = wheelPanCpu;
    state.counters["rss_MB"] = double(rss) / 1024;
    state.counters["rss_per_entity"] = double(rss - emptyKB) * 1024 / double(count);
    state.counters["idle_cpu_pct"] = idle;
    Table().Note(true, RowName(kind, count), state.counters);
    Table().Note(true, "empty", "start_s", empty.start);
    Table().Note(true, "empty", "start_cpu_s", empty.cpu);
    Table().Note(true, "empty", "rss_MB", double(emptyKB) / 1024);
}
// kind (0 lines, 1 the mix), entities
BENCHMARK(BM_DisplayBigDrawing)
    ->Args({0, 10000})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Four million lines, for how a frame and the memory grow beside one million: only when asked,
// as the drawing alone takes about two gigabytes and its file a minute to write.
const bool kGrowthRegistered = [] {
    if (!std::getenv("QM_BENCH_GROWTH")) return false;
    benchmark::RegisterBenchmark("BM_DisplayBigDrawing", BM_DisplayBigDrawing)
        ->Args({0, 4000000})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

// Another program's settings for the benchmark: its first start's questions answered and its
// window the screen's size, so that it opens the drawing at once as it would for a person who
// has used it before.
void PrepareBenchmarkPeer(std::string const& program, XScreen& x) {
    if (program.find("librecad") == std::string::npos) return;
    const std::string folder = Env().root + "config/LibreCAD";
    std::filesystem::create_directories(folder);
    FILE* f = std::fopen((folder + "/LibreCAD.conf").c_str(), "w");
    if (!f) return;
    std::fprintf(f,
                 "[Appearance]\nLanguage=en\nLanguageCmd=en\n\n[Defaults]\nUnit=Millimeter\n\n"
                 "[Geometry]\nWindowX=0\nWindowY=0\nWindowWidth=%d\nWindowHeight=%d\n\n"
                 "[Startup]\nFirstLoad=0\n",
                 x.Bounds().w, x.Bounds().h);
    std::fclose(f);
}

void BM_PeerBigDrawing(benchmark::State& state) {
    const int kind = int(state.range(0));
    const long count = state.range(1);
    const char* peer = std::getenv("QM_BENCH_PEER");
    if (!peer || !std::getenv("DISPLAY")) {
        state.SkipWithError("QM_BENCH_PEER and an X display are needed");
        return;
    }
    XScreen x;
    if (!x.Ready()) {
        state.SkipWithError(("the X display: " + x.Problem()).c_str());
        return;
    }
    // A count of 0: the program started on no drawing, its start and memory alone.
    std::string const path = count ? Env().File(kind, count, true) : std::string();
    if (count && path.empty()) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    PrepareBenchmarkPeer(peer, x);
    double start = 0, startCpu = 0, wheel = 0, wheelCpu = 0, wheelPan = 0, wheelPanCpu = 0;
    long rss = 0;
    for (auto _ : state) {
        // The middle of the screen lies in its drawing area.
        const Rect screen = x.Bounds();
        const Rect canvas{screen.w / 4, screen.h / 4, screen.w / 2, screen.h / 2};
        Program p(x, path, peer);
        start = p.AwaitRest(canvas, 1500ms);
        if (start < 0) {
            state.SkipWithError("the peer showed nothing");
            return;
        }
        startCpu = p.LastCpu();
        state.SetIterationTime(start);
        p.SetCanvas(canvas);
        p.Rest();
        rss = StatusKB(p.Pid(), "VmRSS:");
        if (!count) continue;
        std::vector<double> wheels, wheelCpus, wheelPans, wheelPanCpus;
        for (int i = 0; i < (EditsOnly() ? 0 : 3); ++i) {
            wheels.push_back(p.ShowsAlone([&] { x.Wheel(1); }, canvas));
            wheelCpus.push_back(p.LastCpu());
            p.ShowsAlone([&] { x.Wheel(-1); }, canvas);
            wheelPans.push_back(p.ShowsAlone([&] { x.Wheel(1, "shift"); }, canvas));
            wheelPanCpus.push_back(p.LastCpu());
            p.ShowsAlone([&] { x.Wheel(-1, "shift"); }, canvas);
        }
        wheel = Median(wheels);
        wheelCpu = Median(wheelCpus);
        wheelPan = Median(wheelPans);
        wheelPanCpu = Median(wheelPanCpus);
        // Its keys go to its command line until the drawing is clicked: without the click the
        // edits' keys would edit the command line's text and the drawing would never change.
        x.Click(canvas.CentreX(), canvas.CentreY());
        x.Key("Escape");
        p.Rest();
        // The window selection goes round the lines it shows (light on its dark ground): a small
        // drawing fills only a strip of its canvas, and a window round none of it shows nothing.
        const Rect lines = x.Grab(canvas).Bounds(
            canvas, [](uint32_t c) { return Red(c) > 0xC0 && Green(c) > 0xC0 && Blue(c) > 0xC0; });
        const Rect band = lines.Empty() ? lines : lines.Inset(-4).Intersect(canvas);
        EditRounds(state, p, x, canvas, "ctrl+shift+z", band);
    }
    state.counters["entities"] = double(count);
    state.counters["start_s"] = start;
    state.counters["start_cpu_s"] = startCpu;
    state.counters["wheel_zoom_s"] = wheel;
    state.counters["wheel_zoom_cpu_s"] = wheelCpu;
    state.counters["wheel_pan_s"] = wheelPan;
    state.counters["wheel_pan_cpu_s"] = wheelPanCpu;
    state.counters["rss_MB"] = double(rss) / 1024;
    if (!count)
        for (const char* unmeasured :
             {"wheel_zoom_s", "wheel_zoom_cpu_s", "wheel_pan_s", "wheel_pan_cpu_s"})
            state.counters.erase(unmeasured);
    Table().Note(false, RowName(kind, count), state.counters);
}
// Registered only when a peer is named: without one there is nothing to compare with.
const bool kPeerRegistered = [] {
    if (!std::getenv("QM_BENCH_PEER")) return false;
    for (const long count : {0L, 10000L, 100000L, 1000000L})
        for (const int kind : {0, 1})
            if (kind == 0 || count > 10000)
                benchmark::RegisterBenchmark("BM_PeerBigDrawing", BM_PeerBigDrawing)
                    ->Args({kind, count})
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
