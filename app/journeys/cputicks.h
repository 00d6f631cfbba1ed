#pragma once
// The processor time another process has used, read from /proc: what the journeys' idle checks and
// the display benchmark measure the program by.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/types.h>

// User and system time in clock ticks; -1 when unknown.
inline long CpuTicks(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // The name in parentheses may hold spaces: the fields count from the last ')'.
    const char* at = read ? std::strrchr(line, ')') : nullptr;
    unsigned long user = 0, system = 0;
    if (!at || std::sscanf(at + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                           &system) != 2)
        return -1;
    return long(user + system);
}

// The time all the process's threads have run, in nanoseconds (the scheduler's own count, finer
// than the clock ticks); -1 when unknown.
inline long long CpuNanoseconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(tasks.c_str());
    if (!d) return -1;
    long long total = 0;
    while (dirent* t = readdir(d)) {
        if (t->d_name[0] == '.') continue;
        FILE* f = std::fopen((tasks + "/" + t->d_name + "/schedstat").c_str(), "r");
        if (!f) continue;
        long long ran = 0;
        if (std::fscanf(f, "%lld", &ran) == 1) total += ran;
        std::fclose(f);
    }
    closedir(d);
    return total;
}
