#pragma once
// Operations on path texts in the system's own form, with "/" as the only separator.

#include <string>

class Path {
public:
    static inline const std::string DELIM = "/";

    // The text after the last "/" (the whole path when it has none; empty after a final "/").
    static std::string Name(const std::string& path);
    // The text after the last "." of Name(path); empty when the name has no ".".
    static std::string Ext(const std::string& path);
    // Name(path) up to its last "."; the whole name when it has none.
    static std::string Title(const std::string& path);
    // Whether both paths name the same file: components compared without regard to letter
    // case, each ".." removing the component before it. A trailing "/" is an empty last
    // component, so a/b/ and a/b differ. A ".." with nothing before it to remove stays.
    static bool Compare(const std::string& lhs, const std::string& rhs);
};
