// The material library loaded from a folder of 5,000 library files, against parsing the same files
// with the ini reader and reading "Category" and "Name" from each, in the same run.
#include "foundation/inicache/iniutils.h"
#include "model/exchange/folder_c.h"
#include "model/filemgr/appfolders.h"
#include "model/render/renderlibrary.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSpecs = 5000;

// Files() holds the one instance, so the files are written on the first call and removed when the
// program exits. The process id in the root keeps two runs at once out of each other's folder.
struct Library {
    std::string root;
    std::vector<std::string> files;
    Library() {
        root = "/tmp/qm_bench_materials_" + std::to_string(getpid()) + "/";
        const std::string folder = root + "user/PhotoRender/Materials/";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kSpecs; ++i) {
            const std::string path = folder + "Material" + std::to_string(i) + ".pwm";
            // The stream is a temporary, closed at the end of the statement, so each file is
            // complete before the next is begun. The 40 categories get 125 files each; file 83
            // goes to Cat3.
            std::ofstream(path) << "[Material]\nCategory=Cat" << i % 40 << "\nName=Material" << i
                                << "\n[Color]\nClass=Color\nType=plain\ncolour=150,100,50\n"
                                   "[Reflectance]\nClass=Reflectance\nType=mirror\n"
                                   "mirror factor=0.2\n";
            files.push_back(path);
        }
        FILE_OverrideBaseFolders(root + "user/", root + "all/", root + "app/");
    }
    ~Library() {
        FILE_OverrideBaseFolders("", "", "");
        // The overload taking an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

Library& Files() {
    static Library library;
    return library;
}

void BM_IniCategoryAndName(benchmark::State& state) {
    Library& lib = Files();
    for (auto _ : state) {
        long n = 0;
        for (const std::string& f : lib.files) {
            IniFile ini(f, false);
            char category[32], name[64];
            ini.GetStr("Material", "Category", "", category, sizeof category);
            ini.GetStr("Material", "Name", "", name, sizeof name);
            // Adds 1 only when both values came back non-empty.
            n += category[0] && name[0];
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_IniCategoryAndName)->Unit(benchmark::kMillisecond);

void BM_MaterialDB(benchmark::State& state) {
    // Called for its effect alone: the folders must be set even when this benchmark runs by
    // itself.
    Files();
    for (auto _ : state) {
        kvoRenderMaterialDB db(1);
        benchmark::DoNotOptimize(db.Qty());
    }
}
BENCHMARK(BM_MaterialDB)->Unit(benchmark::kMillisecond);

} // namespace
