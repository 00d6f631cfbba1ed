#pragma once
// The entities a surface routine makes on the way that no result keeps, deleted on every way out.

#include "model/entities/entdata.h"

#include <vector>

class SurfScratch {
public:
    SurfScratch() = default;
    SurfScratch(SurfScratch const&) = delete;
    SurfScratch& operator=(SurfScratch const&) = delete;
    ~SurfScratch() {
        for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
            delete *it;
    }
    template <class T> T* Keep(T* e) {
        if (e) owned_.push_back(e);
        return e;
    }
    // A kept entity that a result took after all.
    void Forget(EntData* e) {
        for (EntData*& o : owned_)
            if (o == e) o = nullptr;
    }

private:
    std::vector<EntData*> owned_;
};
