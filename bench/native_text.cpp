// The typed stream's own cost in a drawing's text form: the values of 100,000 line records as
// the native reader takes them (named blocks, value lines, size fields), read through a drawing
// stream's window, each form against a plain read() of the same file in the same run. The
// entities themselves are left out, so the text form's share of a drawing's read shows alone.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr long kRecords = 100000;

// One line record's fields, in the reader's order: the header values, the flags and the pen in
// nested blocks, the end points, the links, the size-framed curve part.
template <class Io> void Record(Io& io, long i) {
    io.Short(2305);
    io.Short(5);
    io.Short(2);
    io.Short(0);
    io.Short(0);
    io.Start("FlagData");
    for (int k = 0; k < 17; ++k)
        io.Char(char(k == 9 ? i % 100 : k % 4));
    io.Start("pwLineFont");
    for (int k = 0; k < 5; ++k)
        io.Short(short(k % 2));
    io.Start("RGB8");
    for (int k = 0; k < 3; ++k)
        io.Char(0);
    io.End();
    for (float f : {1.0f, 1.0f, 0.25f, 0.1f})
        io.Float(f);
    io.End();
    io.Short(0);
    io.Short(0);
    io.End();
    const double x = double(i % 1000), y = double(i / 1000);
    for (double d : {x, y, 0.5 * double(i), x + 1.25, y - 0.5, 3.0})
        io.Double(d);
    io.Pointer(0);
    io.Pointer(0);
    io.Char(0);
    io.Sized([&] {
        io.Short(1);
        io.Start("CURVE");
        io.Start("Edge Id");
        io.Long(0);
        io.End();
        io.End();
        io.Long(0);
    });
}

struct Writer {
    long s;
    char mode;
    void Short(short v) { FILEIO_write_short(s, mode, v); }
    void Char(char v) { FILEIO_write_char(s, mode, v); }
    void Long(int32_t v) { FILEIO_write_long(s, mode, v); }
    void Float(float v) { FILEIO_write_float(s, mode, v); }
    void Double(double v) { FILEIO_write_double(s, mode, v); }
    void Pointer(uint32_t v) { FILEIO_write_pointer(s, mode, v); }
    void Start(const char* name) { FILEIO_write_start(s, mode, name); }
    void End() { FILEIO_write_end(s, mode); }
    template <class F> void Sized(F const& body) {
        const long at = FILEIO_GetDataPos(s, mode);
        body();
        FILEIO_SetDataSize(s, mode, at);
    }
};

struct Reader {
    long s;
    char mode;
    double sum = 0;
    void Short(short) { sum += FILEIO_read_short(s, mode); }
    void Char(char) { sum += FILEIO_read_char(s, mode); }
    void Long(int32_t) { sum += FILEIO_read_long(s, mode); }
    void Float(float) { sum += FILEIO_read_float(s, mode); }
    void Double(double) { sum += FILEIO_read_double(s, mode); }
    void Pointer(uint32_t) { sum += FILEIO_read_pointer(s, mode); }
    void Start(const char*) { FILEIO_read_start(s, mode); }
    void End() { FILEIO_read_end(s, mode); }
    template <class F> void Sized(F const& body) {
        long end;
        if (!FILEIO_ReadRecordEnd(s, mode, &end)) return;
        body();
    }
};

char ModeOf(benchmark::State const& state) {
    return state.range(0) == 0 ? 2 : 1;
}

// The file of each form, written once.
std::string const& FileOf(char mode) {
    static std::string paths[2];
    std::string& path = paths[mode == 2 ? 0 : 1];
    if (path.empty()) {
        path =
            "/tmp/qm-bench-native-text-" + std::to_string(getpid()) + (mode == 2 ? ".bin" : ".txt");
        std::FILE* f = std::fopen(path.c_str(), "w+");
        const long s = FILEIO_Handle(f);
        fileio_AttachBuffer(s, true);
        asc_Start = 0;
        Writer w{s, mode};
        for (long i = 0; i < kRecords; ++i)
            Record(w, i);
        fileio_DetachBuffer(s);
        std::fclose(f);
        std::atexit([] {
            for (std::string const& p : paths)
                if (!p.empty()) std::remove(p.c_str());
        });
    }
    return path;
}

long FileSize(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? long(info.st_size) : 0;
}

void BM_ReadValues(benchmark::State& state) {
    const char mode = ModeOf(state);
    std::string const& path = FileOf(mode);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        const long s = FILEIO_Handle(f);
        fileio_AttachBuffer(s, false);
        asc_Start = 0;
        fileio_ClearReadFailure();
        Reader r{s, mode};
        for (long i = 0; i < kRecords; ++i)
            Record(r, i);
        benchmark::DoNotOptimize(r.sum);
        if (fileio_ReadFailed()) state.SkipWithError("the values did not read back");
        fileio_DetachBuffer(s);
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// The plain read() of the same file's bytes: the floor the values are measured against.
void BM_PlainRead(benchmark::State& state) {
    std::string const& path = FileOf(ModeOf(state));
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY);
        for (ssize_t got; (got = read(fd, buffer.data(), buffer.size())) > 0;)
            benchmark::DoNotOptimize(buffer.data());
        close(fd);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// 0: binary, 1: text.
BENCHMARK(BM_PlainRead)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadValues)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace
