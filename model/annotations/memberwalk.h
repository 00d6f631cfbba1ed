#pragma once
// The walks over members under way, shared by groups and symbols: a member chain that leads back
// to an entity already being walked (a damaged file) ends there instead of recursing for ever.

#include <algorithm>
#include <vector>

class EntData;

class WalkGuard {
public:
    explicit WalkGuard(const EntData* e)
        : entered(std::find(Walking().begin(), Walking().end(), e) == Walking().end()) {
        if (entered) Walking().push_back(e);
    }
    ~WalkGuard() {
        if (entered) Walking().pop_back();
    }
    WalkGuard(WalkGuard const&) = delete;
    WalkGuard& operator=(WalkGuard const&) = delete;
    // False when e's walk was already under way.
    bool entered;

private:
    static std::vector<const EntData*>& Walking() {
        static std::vector<const EntData*> walking;
        return walking;
    }
};
