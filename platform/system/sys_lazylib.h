#pragma once
// Libraries that only a few commands use (movies, PDF pages, printing), opened at their first
// use: linked into the program, they and the dozens they bring would be loaded and bound at
// every start.

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class SysLazyLibrary {
public:
    // The shared objects by their full names ("libz.so.1"), searched in this order.
    SysLazyLibrary(std::initializer_list<const char*> sonames);
    ~SysLazyLibrary();
    SysLazyLibrary(SysLazyLibrary const&) = delete;
    SysLazyLibrary& operator=(SysLazyLibrary const&) = delete;

    // Opens the libraries and fills each slot with its function, once; after a failure it
    // tries again at the next call. False, with `problem` naming the library or the function
    // missing, when they are not all there (the slots are then left empty).
    bool Bind(std::initializer_list<std::pair<const char*, void**>> functions,
              std::string* problem);

private:
    std::vector<std::string> sonames_;
    std::vector<void*> handles_;
    bool bound_ = false;
};

// When set, the libraries it answers true for are taken as missing, even when loaded (tests).
std::function<bool(const char* soname)>& SYS_LazyLibraryRefusal();
