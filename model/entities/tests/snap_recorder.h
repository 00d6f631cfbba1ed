// A snap engine for tests that only notes which entities had their snap points rebuilt, and
// installs itself as the engine while it lives.
#pragma once

#include "model/entities/entsnap.h"

#include <vector>

// Swaps ENTSNAP_engine for a function that returns this recorder, and puts the saved one back on
// destruction. UpdateEntity is the one override that stores anything; the others do nothing or
// return fixed values. The installed function finds the recorder through the static current_, so
// two recorders must not live at once.
class SnapRecorder : public EntSnapEngine {
public:
    SnapRecorder() : previous_(ENTSNAP_engine) {
        current_ = this;
        ENTSNAP_engine = [] { return static_cast<EntSnapEngine*>(current_); };
    }
    ~SnapRecorder() override {
        ENTSNAP_engine = previous_;
        current_ = nullptr;
    }
    SnapRecorder(const SnapRecorder&) = delete;
    SnapRecorder& operator=(const SnapRecorder&) = delete;

    void UpdateEntity(EntData* e) override { updated.push_back(e); }
    void FillCache(EntData*) override {}
    void InitCursor(short) override {}
    void UpdateFile() override {}
    short SnapsEnabled(short) const override { return 1; }
    void EnableSnaps(short, short) override {}
    short SetFilterOption(short, short, short) override { return 0; }
    void UpdateInternalMasks() override {}
    void pushFilterSettings() override {}
    void popFilterSettings() override {}
    short AddPerpTangents(Pt3D const&, Pt3D const&, Pt3D const&) override { return 0; }
    short AddEntAlignments(EntData*) override { return 0; }
    Pt3D GetCurSnap() const override { return Pt3D(); }
    EntData* GetSnapEntity() const override { return nullptr; }

    // Holds one entry for each UpdateEntity call, in call order, so an entity rebuilt twice
    // appears twice. The recorder does not own the entities.
    std::vector<EntData*> updated;

private:
    inline static SnapRecorder* current_ = nullptr;
    decltype(ENTSNAP_engine) previous_;
};
