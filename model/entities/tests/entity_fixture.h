#pragma once
// A document for entity tests: application state, preferences, a layer table with the default
// layers, an entity list and a current view mapping model x, y one to one onto window pixels
// (y downwards), all installed as the current globals and removed afterwards.

#include "display/views/rndfacets.h"
#include "foundation/basics/testing/scratchdir.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "interaction/ui/lowerhooks.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/appfolders.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/rgbtable.h"
#include "model/views/testing/pixelview.h"
#include "model/views/view.h"
#include "platform/views/renderoptions.h"

#include <gtest/gtest.h>

#include "interaction/selection/entsel.h"
#include <cstdio>

#include <memory>
#include <string>
#include <vector>

// The colour table of the built-ins and the grey ramp: made once, with no colour file to read.
inline RGBTableClass* TestColourTable() {
    static RGBTableClass* table = [] {
        const ScratchDir none("qm_entity_no_colours_");
        // The caller's folders (a dialog test's scratch folders) come back afterwards.
        const auto outer = FILE_OverrideBaseFolders(none.Path(), none.Path(), none.Path());
        auto* t = new RGBTableClass;
        FILE_OverrideBaseFolders(outer[0], outer[1], outer[2]);
        return t;
    }();
    return table;
}

// Tests never write the user's own settings (tests running at once would share them): the user
// folder is a scratch one of this program, unless the test has set folders of its own.
inline void TestUserFolder() {
    static ScratchDir dir("qm-entity-test-");
    auto outer = FILE_OverrideBaseFolders("", "", "");
    if (outer[0].empty()) outer[0] = dir.File("user/");
    FILE_OverrideBaseFolders(outer[0], outer[1], outer[2]);
}

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the shell installs into the entity model before anything else.
        UI_InstallLowerHooks();
        TestUserFolder();
        PREFS_Init();
        rgbTable = TestColourTable();
        app_ = std::make_unique<GlobalClass>();
        // A program-wide environment may have made its own; it comes back afterwards.
        outerGlobals_ = globals;
        globals = app_.get();
        list_ = std::make_unique<EntListClass>();
        thelist = list_.get();
        layers_ = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers_.get();
        curview = curDrawView = &view_;
        RenderOptions = RenderClass();
        // Faceted entities paint their facets through the shaded display, as in the program.
        RND_InstallFacetDrawing();
        ENTU_ResetCurId();
        ENTSEL_Startup();
    }
    void TearDown() override {
        ENTSEL_Shutdown();
        list_->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        layers_.reset();
        list_.reset();
        curview = curDrawView = nullptr;
        globals = outerGlobals_;
        app_.reset();
        rgbTable = nullptr;
        PREFS_CleanUp();
        asc_Start = 0;
    }

public:
    // A new entity of a type, owned by the list.
    template <class T = EntData> T* Add(EntType type, std::vector<Pt3D> const& pts = {}) {
        auto* e = new T;
        e->m_flags.SetType(type);
        if (!pts.empty()) e->AssignPts(pts.data(), static_cast<long>(pts.size()));
        thelist->Insert(e);
        return e;
    }

protected:
    std::unique_ptr<GlobalClass> app_;
    GlobalClass* outerGlobals_ = nullptr;
    std::unique_ptr<EntListClass> list_;
    std::unique_ptr<LayerClass> layers_;
    TestPixelView view_;
};

// A temporary file used as a stream of the file layer.
class TempStream {
public:
    TempStream() : f_(std::tmpfile()) { asc_Start = 0; }
    ~TempStream() {
        if (f_) std::fclose(f_);
        asc_Start = 0;
    }
    TempStream(TempStream const&) = delete;
    TempStream& operator=(TempStream const&) = delete;

    long Handle() const { return FILEIO_Handle(f_); }
    void Rewind() {
        std::fflush(f_);
        std::rewind(f_);
        asc_Start = 0;
    }
    std::vector<unsigned char> Bytes() {
        std::fflush(f_);
        long here = std::ftell(f_);
        std::rewind(f_);
        std::vector<unsigned char> out;
        for (int c; (c = std::getc(f_)) != EOF;)
            out.push_back(static_cast<unsigned char>(c));
        std::fseek(f_, here, SEEK_SET);
        return out;
    }
    // Replaces the contents.
    void SetBytes(std::vector<unsigned char> const& bytes) {
        std::fclose(f_);
        f_ = std::tmpfile();
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f_);
        Rewind();
    }

private:
    std::FILE* f_;
};

// Big-endian integers at an offset of a byte vector.
inline int Be16(std::vector<unsigned char> const& b, size_t at) {
    return static_cast<short>(b.at(at) << 8 | b.at(at + 1));
}
inline long Be32(std::vector<unsigned char> const& b, size_t at) {
    return static_cast<int32_t>(uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 |
                                uint32_t(b.at(at + 2)) << 8 | uint32_t(b.at(at + 3)));
}
