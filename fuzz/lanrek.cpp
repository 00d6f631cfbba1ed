// Feeds random bytes as a legacy family file to the record reader: the sections through the
// open, then the document stream the way the import reads it (prolog, models with their object
// records, sheets with their views), then any records left. Every record handed over is
// written again into a second file, which is read once more: the writers must cope with
// anything the reader accepts.
#include "model/exchange/lanrek/lkannot.h"
#include "model/exchange/lanrek/lkdocument.h"
#include "model/exchange/lanrek/lkdrawing.h"
#include "model/exchange/lanrek/lkio.h"
#include "model/exchange/lanrek/lkobjects.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

class Rewriter : public lkDrawing {
public:
    io_buf* out = nullptr;
    int nextLayer = 1;

    int CreateLayer(const char*, short, unsigned char) override { return nextLayer++; }
    bool SetsWorkLayer() override { return true; }
    void Object(gobject& record) override {
        if (out) objWrite(record, out);
    }
    void EndMembers(gobject& record) override {
        if (!out) return;
        // Written without their members, which went their own way.
        switch (record.classId) {
        case LKC_CLUMP:
            static_cast<lkClump&>(record).memberCount = 0;
            break;
        case LKC_WALL:
            static_cast<lkWall&>(record).memberCount = 0;
            break;
        case LKC_VOLUME:
            static_cast<lkVolume&>(record).memberCount = 0;
            break;
        default:
            static_cast<lkHatch&>(record).memberCount = 0;
            break;
        }
        objWrite(record, out);
    }
};

std::string MemoryFile(const uint8_t* data, size_t size, int* fd) {
    *fd = memfd_create("lanrek", 0);
    if (*fd < 0) return std::string();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(*fd, data + done, size - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    return "/proc/self/fd/" + std::to_string(*fd);
}

// The records of a model, until its count or the end status.
bool ReadObjects(io_buf* io, long long count) {
    for (long long i = 0; i < count; ++i) {
        int status = 0;
        objRead(io, &status);
        if (status == -1) return false;
    }
    return true;
}

void ReadDocument(io_buf* io) {
    lkDocProlog prolog;
    if (lkDocPrologIO(&prolog, io) < 0) return;
    int32_t models = 0;
    if (ioFormat(io, "i", &models) < 0) return;
    for (int32_t m = 0; m < models; ++m) {
        lkDocModel model;
        if (lkModelHeadIO(&model, io) < 0 || !ReadObjects(io, model.objectCount)) return;
    }
    int32_t sheets = 0;
    if (ioFormat(io, "i", &sheets) < 0) return;
    for (int32_t s = 0; s < sheets; ++s) {
        lkDocSheet sheet;
        if (lkSheetHeadIO(&sheet, io) < 0) return;
        if (sheet.viewCount >= 1 && sheet.viewCount <= 99999) {
            for (int32_t v = 0; v < sheet.viewCount; ++v) {
                lkDocView view;
                if (lkViewIO(&view, io) < 0) return;
            }
        }
        if (lkSheetTailIO(&sheet, io) < 0) return;
    }
}

void ReadFile(const std::string& path, lkDrawing* drawing, bool document) {
    io_buf* io = nullptr;
    if (!ioOpen(&io, path.c_str(), int(path.size()), LK_OPEN_READ | 3, drawing)) return;
    if (document) ReadDocument(io);
    ReadObjects(io, 1LL << 40);
    ioClose(io);
}

std::string& ScratchFolder() {
    static std::string folder;
    return folder;
}

void RemoveScratch() {
    const std::string& folder = ScratchFolder();
    if (folder.empty()) return;
    unlink((folder + "/out.lnr").c_str());
    rmdir(folder.c_str());
}

std::string ScratchPath() {
    std::string& folder = ScratchFolder();
    if (folder.empty()) {
        // Memory-backed when there is one: the writer syncs every file it closes.
        std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        name += "/fuzz_lanrek-XXXXXX";
        if (!mkdtemp(name.data())) return std::string();
        folder = name;
        std::atexit(RemoveScratch);
    }
    return folder + "/out.lnr";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = -1;
    const std::string input = MemoryFile(data, size, &fd);
    if (input.empty()) return 0;
    const std::string output = ScratchPath();

    Rewriter rewriter;
    io_buf* out = nullptr;
    if (!output.empty() && ioOpen(&out, output.c_str(), int(output.size()), LK_OPEN_WRITE, nullptr))
        rewriter.out = out;
    // Once through the document stream, once as a plain series of records.
    ReadFile(input, &rewriter, true);
    ReadFile(input, &rewriter, false);
    close(fd);
    if (out && ioClose(out)) {
        lkDrawing plain;
        ReadFile(output, &plain, false);
    }
    return 0;
}
