/*
 * Takes path texts apart by string search alone, without asking the disk, so symbolic links and
 * the working folder play no part. Ext and Title start from Name, which keeps a dot in a folder
 * name from counting as an extension. Compare resolves both paths into components first and then
 * matches them pairwise.
 */
#include "foundation/basics/path.h"

#include "foundation/base/strutil.h"

#include <vector>

namespace {

// The components of a path with its ".." components resolved.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        // A leading "/" gives an empty first component, which ".." must not remove: "/../a" stays
        // "", "..", "a", while "a/../b" becomes "b".
        bool atRoot = parts.size() == 1 && parts[0].empty();
        if (part == ".." && !parts.empty() && parts.back() != ".." && !atRoot) {
            parts.pop_back();
        } else {
            parts.push_back(std::move(part));
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

} // namespace

std::string Path::Name(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Path::Ext(const std::string& path) {
    std::string name = Name(path);
    // A leading dot counts too: ".profile" has the extension "profile" and an empty title.
    std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string Path::Title(const std::string& path) {
    std::string name = Name(path);
    std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool Path::Compare(const std::string& lhs, const std::string& rhs) {
    std::vector<std::string> a = Components(lhs);
    std::vector<std::string> b = Components(rhs);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (stricmp(a[i].c_str(), b[i].c_str()) != 0) return false;
    }
    return true;
}
