// Feeds random bytes as the render presets file ("RenderPresets.ini") to the preset reader the
// render settings apply presets with: every section is read, and read again after it is written
// back, with no crash, no loop and settings the dialog can show.
#include "foundation/inicache/iniutils.h"
#include "interaction/dialogs/rensettingsdlg.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_renderpresets-" + std::to_string(getpid()) + ".ini";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    {
        IniFile ini(path, false);
        std::list<std::string> sections;
        ini.GetSections(sections);
        sections.push_back("missing");
        for (const std::string& name : sections) {
            RenSettingsFields f;
            RENSET_ReadSection(ini, name.c_str(), f, 25);
            // What was read is written and read back the same.
            IniFile out(path + ".out", false);
            RENSET_WriteSection(out, "x", f);
            RenSettingsFields g;
            RENSET_ReadSection(out, "x", g, 25);
            if (g.max_ray_bounces != f.max_ray_bounces ||
                g.oversampling_level != f.oversampling_level ||
                g.ambient_light_color != f.ambient_light_color ||
                (std::isfinite(f.sample_cutoff) && std::fabs(g.sample_cutoff - f.sample_cutoff) >
                                                       1e-12 * (1 + std::fabs(f.sample_cutoff))))
                std::abort();
        }
    }
    std::remove((path + ".out").c_str());
    std::remove(path.c_str());
    return 0;
}
