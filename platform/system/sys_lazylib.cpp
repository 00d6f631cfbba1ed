/*
 * Opens a list of shared objects on demand and looks up functions in them by name. Bind goes
 * through the refusal test, opening, lookup and filling of the slots in that order, and a failure
 * in any step ends the call with a message. Handles already opened are kept, so the next call
 * resumes at the library that failed.
 */
#include "platform/system/sys_lazylib.h"

#include <dlfcn.h>

std::function<bool(const char* soname)>& SYS_LazyLibraryRefusal() {
    static std::function<bool(const char*)> refusal;
    return refusal;
}

SysLazyLibrary::SysLazyLibrary(std::initializer_list<const char*> sonames)
    : sonames_(sonames.begin(), sonames.end()) {}

// The libraries stay loaded until the process ends: their functions may be in use by then.
SysLazyLibrary::~SysLazyLibrary() = default;

bool SysLazyLibrary::Bind(std::initializer_list<std::pair<const char*, void**>> functions,
                          std::string* problem) {
    const auto fail = [&](std::string text) {
        if (problem) *problem = std::move(text);
        return false;
    };
    // Asked before bound_, so that a test can make a library seem missing after it was bound.
    if (auto const& refused = SYS_LazyLibraryRefusal())
        for (std::string const& name : sonames_)
            if (refused(name.c_str())) return fail(name + ": cannot open shared object file");
    // Once bound, the list is not read again, so slots not passed in the first successful call
    // stay unfilled.
    if (bound_) return true;
    // The number of handles is also the index of the next library to open.
    while (handles_.size() < sonames_.size()) {
        void* handle = dlopen(sonames_[handles_.size()].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            return fail(why ? why : sonames_[handles_.size()] + ": cannot be opened");
        }
        handles_.push_back(handle);
    }
    std::vector<void*> found;
    for (auto const& [name, slot] : functions) {
        void* f = nullptr;
        for (void* handle : handles_)
            if ((f = dlsym(handle, name))) break;
        if (!f) return fail(std::string("the function ") + name + " is not in " + sonames_[0]);
        found.push_back(f);
    }
    // The slots are written only after every lookup has succeeded, so a failure leaves none half
    // filled.
    size_t i = 0;
    for (auto const& entry : functions)
        *entry.second = found[i++];
    bound_ = true;
    return true;
}
