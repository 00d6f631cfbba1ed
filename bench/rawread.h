#pragma once
// The time the bare read of a file takes, the yardstick the big-drawing benchmarks report beside
// opening it.
#include <chrono>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// Seconds to read the whole file at path through a 1 MiB buffer.
inline double RawRead(std::string const& path) {
    const auto t = std::chrono::steady_clock::now();
    const int fd = open(path.c_str(), O_RDONLY);
    std::vector<char> buffer(1 << 20);
    if (fd >= 0) {
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
