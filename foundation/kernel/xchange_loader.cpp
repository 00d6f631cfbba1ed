// The IGES and STEP calls of the layer, through the translators' module opened at the first of
// them. A module that cannot be opened fails each call with its reason; nothing else changes.
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/xchange_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

void xchg_delete_items(std::vector<xchg_item>& items) {
    for (xchg_item& i : items)
        if (i.entity) api_del_entity(i.entity);
    items.clear();
}

namespace {

using kernel::xchange::Entries;

struct Loaded {
    const Entries* entries = nullptr;
    std::string problem;
};

// A program that links the module has it loaded already; the program itself finds it beside
// its executable, the tests and tools of the build tree in the program's folder there.
void* OpenModule(std::string& problem) {
    namespace x = kernel::xchange;
    std::vector<std::string> names{x::kModuleName};
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) names.push_back((self.parent_path() / x::kModuleName).string());
#ifdef QM_XCHANGE_BUILD_DIR
    names.push_back(std::string(QM_XCHANGE_BUILD_DIR) + "/" + x::kModuleName);
#endif
    for (std::string const& name : names) {
        if (void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
        // The first reason that is not a missing file says the most.
        const char* why = dlerror();
        const std::string text = why ? why : name + ": cannot be opened";
        if (problem.empty() || problem.find("No such file") != std::string::npos) problem = text;
    }
    return nullptr;
}

// Opened once; the module stays loaded until the process ends.
const Loaded& Module() {
    static const Loaded loaded = [] {
        Loaded l;
        void* h = OpenModule(l.problem);
        if (!h) return l;
        using Get = const Entries* (*)();
        auto get = reinterpret_cast<Get>(dlsym(h, kernel::xchange::kEntriesSymbol));
        const Entries* e = get ? get() : nullptr;
        if (!e || e->version != kernel::xchange::kEntriesVersion)
            l.problem = std::string(kernel::xchange::kModuleName) + " is of another build";
        else
            l.entries = e;
        return l;
    }();
    return loaded;
}

outcome Missing() {
    return outcome(NOT_SUPPORTED,
                   "the IGES and STEP translators could not be loaded: " + Module().problem);
}

} // namespace

outcome api_read_iges_faces(const char* path, ENTITY_LIST& bodies) {
    const Entries* e = Module().entries;
    return e ? e->read_iges_faces(path, bodies) : Missing();
}

outcome api_xiges_read(const char* path, const iges_read_options& options,
                       std::vector<xchg_item>& items) {
    const Entries* e = Module().entries;
    return e ? e->xiges_read(path, options, items) : Missing();
}

outcome api_xiges_write(const std::vector<xchg_item>& items, const char* path,
                        const iges_write_options& options) {
    const Entries* e = Module().entries;
    return e ? e->xiges_write(items, path, options) : Missing();
}

int32_t (&xiges_conv_statistics())[11] {
    static int32_t none[11] = {};
    const Entries* e = Module().entries;
    return e ? e->iges_conv_statistics() : none;
}

void xiges_get_conv_statistics(int32_t& c1, int32_t& c2, int32_t& c3, int32_t& c4, int32_t& c5,
                               int32_t& c6, int32_t& c7, int32_t& c8, int32_t& c9, int32_t& c10,
                               int32_t& c11) {
    int32_t* out[11] = {&c1, &c2, &c3, &c4, &c5, &c6, &c7, &c8, &c9, &c10, &c11};
    for (int i = 0; i < 11; ++i)
        *out[i] = xiges_conv_statistics()[i];
}

const xiges_read_tally& xiges_last_read_tally() {
    static const xiges_read_tally none;
    const Entries* e = Module().entries;
    return e ? e->last_iges_tally() : none;
}

outcome api_xstep_read(const char* path, std::vector<xchg_item>& items) {
    const Entries* e = Module().entries;
    return e ? e->xstep_read(path, items) : Missing();
}

outcome api_xstep_write(const std::vector<xchg_item>& items, const char* path,
                        const step_header& header) {
    const Entries* e = Module().entries;
    return e ? e->xstep_write(items, path, header) : Missing();
}
