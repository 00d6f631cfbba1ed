#pragma once
// A saved drawing's bytes with the header's save time masked, so that two saves of the same
// drawing a second apart compare equal.
#include <algorithm>
#include <regex>
#include <string>

inline std::string MaskSaveTime(std::string const& bytes) {
    // The header's date field: "Www Mmm dd hh:mm:ss yyyy".
    static const std::regex kDate("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
                                  "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
    const size_t head = std::min<size_t>(bytes.size(), 512);
    return std::regex_replace(bytes.substr(0, head), kDate, "<saved>",
                              std::regex_constants::format_first_only) +
           bytes.substr(head);
}
