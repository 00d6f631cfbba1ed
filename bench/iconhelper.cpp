// One "SET_ICON" round trip of the icon helper (spawn, both thumbnails, wait file) against its
// floor: spawning a program that only exits, plus FreeImage's rescale and PNG write of the same
// picture at both sizes.
#include "foundation/basics/testing/scratchdir.h"
#include "iconhelper/images.h"

#include <FreeImage.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

// A drawing window's capture: 800 x 600 in stripes.
std::string Capture() {
    FIBITMAP* bits = FreeImage_Allocate(800, 600, 24);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            RGBQUAD c{};
            // The cast keeps the low byte, so the red ramp starts over about every 37 pixels: x =
            // 36 gives 252, x = 37 gives 259 - 256 = 3.
            c.rgbRed = BYTE(x * 7);
            c.rgbGreen = BYTE(y * 3);
            c.rgbBlue = BYTE((x + y) & 0xFF);
            FreeImage_SetPixelColor(bits, x, y, &c);
        }
    FIMEMORY* stream = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_BMP, bits, stream, 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(stream, &data, &size);
    // The acquired pointer belongs to the memory stream, so the bytes are copied out before the
    // stream is closed.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FreeImage_CloseMemory(stream);
    FreeImage_Unload(bits);
    return bytes;
}

// A throwaway home folder with the files the helper reads, and an environment that points into it.
// It must not be copied: envp holds pointers into the strings of its own env.
struct Home {
    Home() {
        for (const char* folder : {"cache", "data", "run"})
            mkdir(scratch.File(folder).c_str(), 0700);
        // Lies inside "run", which the loop above has to make first, as mkdir makes one level
        // only.
        mkdir(Temp().c_str(), 0700);
        std::ofstream(Temp() + "iconFile.bmp", std::ios::binary) << Capture();
        std::ofstream(scratch.File("plate.vq3")) << "drawing";
        // Four lines: the drawing, its picture, the wait file and the command. The wait file is
        // only named here; it has to come from the helper.
        std::ofstream(Temp() + "fileParams.tmp") << scratch.File("plate.vq3") << "\n"
                                                 << Temp() << "iconFile.bmp\n"
                                                 << Temp() << "waitFile.tmp\nSET_ICON\n";
        env = {"HOME=" + scratch.Path(), "XDG_CACHE_HOME=" + scratch.File("cache"),
               "XDG_DATA_HOME=" + scratch.File("data"), "XDG_RUNTIME_DIR=" + scratch.File("run")};
        // Taken once env is complete, since a vector that grows moves its strings and would leave
        // these pointers dangling. The list must end in a null pointer.
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    std::string Temp() const { return scratch.File("run/quillmark/"); }
    // Takes a path, as posix_spawn does not search PATH, and passes on only the four variables
    // above. It blocks until the child ends, and is true only for a normal exit with code 0.
    bool Spawn(const char* program) {
        char* argv[] = {const_cast<char*>(program), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()) != 0) return false;
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ScratchDir scratch{"trelvane_bench_"};
    std::vector<std::string> env;
    std::vector<char*> envp;
};

void BM_SetIconRoundTrip(benchmark::State& state) {
    Home home;
    const std::string wait = home.Temp() + "waitFile.tmp";
    for (auto _ : state) {
        // Without this, the file from the previous iteration would satisfy the check below even if
        // the helper wrote none.
        std::remove(wait.c_str());
        if (!home.Spawn(QM_TRELVANE)) state.SkipWithError("the helper failed");
        struct stat info;
        if (stat(wait.c_str(), &info) != 0) state.SkipWithError("no wait file");
    }
}
BENCHMARK(BM_SetIconRoundTrip)->Unit(benchmark::kMillisecond);

void BM_SpawnAndScaleFloor(benchmark::State& state) {
    Home home;
    std::ifstream in(home.Temp() + "iconFile.bmp", std::ios::binary);
    // Read once before the loop, so the floor holds no file reading; decoding is timed with the
    // scaling and the PNG writing.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        if (!home.Spawn("/bin/true")) state.SkipWithError("/bin/true failed");
        TV_Picture picture;
        picture.Decode(bytes);
        for (int side : {128, 256}) {
            std::string png;
            picture.Scaled(side).EncodePNG({}, &png);
            benchmark::DoNotOptimize(png);
        }
    }
}
BENCHMARK(BM_SpawnAndScaleFloor)->Unit(benchmark::kMillisecond);

} // namespace
