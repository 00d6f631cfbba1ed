#pragma once
// A document for the native drawing file tests: application state, preferences, layers with
// the default layers, an entity list, a view and a work plane installed as the current globals,
// a scratch folder, a message box responder that records every box, and helpers that save and
// open drawings through the file stream.

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "interaction/selection/entsel.h"
#include "model/curves/curve.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/filemgr/native_reader.h"
#include "model/filemgr/native_writer.h"
#include "model/filemgr/tests/native_test_entities.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/views/testing/pixelview.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// One shown message box.
struct ShownBox {
    std::string text;
    std::string title;
};

class NativeTest : public ::testing::Test {
protected:
    void SetUp() override {
        PREFS_Init();
        app_ = std::make_unique<GlobalClass>();
        globals = app_.get();
        ENTSEL_Startup();
        NewDocument();
        curview = curDrawView = &view_;
        cp = &plane_;
        plane_.m_flags.entityId = 0; // the same in every test, whatever ran before
        ENTU_ResetCurId();
        asc_Start = 0;
        FILE_SetExportFlavor(10);
        FILEIO_SetModelingVersion(FILEIO_PROGRAM_MODELING_VERSION);
        LayoutIsOpening = false;
        previousLine_ = NATIVE_SetEntityMaker(ENT_LINE, TestLine::Make);
        previousPoint_ = NATIVE_SetEntityMaker(ENT_POINT, TestPoint::Make);
        DLG_MessageBoxResponderSlot() = [this](const char* text, const char* title, short) {
            boxes_.push_back({text ? text : "", title ? title : ""});
            return short(1);
        };
        char pattern[] = "/tmp/qm-native-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        DLG_MessageBoxResponderSlot() = nullptr;
        NATIVE_SetEntityMaker(ENT_LINE, previousLine_);
        NATIVE_SetEntityMaker(ENT_POINT, previousPoint_);
        FILE_SetExportFlavor(10);
        LayoutIsOpening = false;
        DropDocument();
        curview = curDrawView = nullptr;
        cp = nullptr;
        ENTSEL_Shutdown();
        globals = nullptr;
        app_.reset();
        PREFS_CleanUp();
        asc_Start = 0;
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    // A fresh empty document (as a new drawing window has), replacing the current one.
    void NewDocument() {
        DropDocument();
        list_ = std::make_unique<EntListClass>();
        thelist = list_.get();
        layers_ = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers_.get();
    }
    void DropDocument() {
        if (list_) list_->FreeList(1);
        thelist = nullptr;
        layerlist = nullptr;
        layers_.reset();
        list_.reset();
    }

public:
    template <class T, class... Args> T* Add(Args&&... args) {
        auto* e = new T(std::forward<Args>(args)...);
        thelist->Insert(e);
        return e;
    }

    std::string Path(std::string const& name) const { return dir_ + "/" + name; }

    // Saves the current drawing in a flavour; the file's bytes.
    std::string Save(std::string const& name, char mode, short flavour = 10,
                     unsigned char selectionOnly = 0) {
        FILE_SetExportFlavor(flavour);
        FILEIO_SetModelingVersion(FILE_FlavorModelingVersion(flavour));
        const long s = FILEIO_open_file(mode, FILEIO_WRITE, Path(name).c_str(), nullptr, 1);
        EXPECT_NE(s, 0);
        EXPECT_EQ(writedatabase(nullptr, selectionOnly, s, mode), 1) << name;
        FILE_SetExportFlavor(10);
        FILEIO_SetModelingVersion(FILEIO_PROGRAM_MODELING_VERSION);
        return Contents(Path(name));
    }

    // Opens a drawing file into the current document as the file commands do: a binary file
    // without the magic is retried as a plain binary file.
    short Open(std::string const& name, char mode, short openMode = FILE_OPEN_NEW_WINDOW,
               short layerFlag = 1, FileFlags* flagsOut = nullptr) {
        double version = FILEIO_PROGRAM_VERSION;
        long s = FILEIO_open_file(mode, FILEIO_READ, Path(name).c_str(), &version, 1);
        if (!s && mode == 2) {
            mode = 4;
            s = FILEIO_open_file(4, FILEIO_READ, Path(name).c_str(), nullptr, 0);
        }
        if (!s) return -1;
        FileNameSpec spec(Path(name).c_str());
        spec.stream = s;
        FileFlags flags;
        const short result = readdatabase(spec, mode, flags, version, openMode, layerFlag);
        EXPECT_EQ(spec.stream, 0) << "the reader closes the stream";
        if (flagsOut) *flagsOut = flags;
        return result;
    }

    static std::string Contents(std::string const& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(std::string const& path, std::string const& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::vector<EntData*> Entities() const {
        std::vector<EntData*> out;
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            out.push_back(el->Data());
        return out;
    }

    std::unique_ptr<GlobalClass> app_;
    std::unique_ptr<EntListClass> list_;
    std::unique_ptr<LayerClass> layers_;
    TestPixelView view_;
    CPClass plane_;
    std::string dir_;
    std::vector<ShownBox> boxes_;
    NativeEntityMaker previousLine_ = nullptr;
    NativeEntityMaker previousPoint_ = nullptr;
};

// The bytes of one entity record as the writer writes it (without its type word).
inline std::string RecordOf(EntData& e, char mode, short flavour) {
    std::FILE* f = std::tmpfile();
    e.WriteHeader(FILEIO_Handle(f), mode, flavour);
    std::fflush(f);
    std::string out;
    std::rewind(f);
    for (int c; (c = std::getc(f)) != EOF;)
        out += char(c);
    std::fclose(f);
    asc_Start = 0;
    return out;
}

// An entity's record as the writer puts it into a drawing: its type word and the record.
inline std::string TypedRecordOf(EntData& e, char mode, short flavour) {
    std::FILE* f = std::tmpfile();
    FILEIO_write_short(FILEIO_Handle(f), mode, NATIVE_TypeWord(&e, flavour));
    std::fflush(f);
    std::string out;
    std::rewind(f);
    for (int c; (c = std::getc(f)) != EOF;)
        out += char(c);
    std::fclose(f);
    return out + RecordOf(e, mode, flavour);
}

// The file from behind its header (whose date differs between saves).
inline std::string Body(std::string const& file, char mode) {
    if (mode == 2) return file.substr(111);
    size_t at = 0;
    for (int line = 0; line < 6; ++line)
        at = file.find('\n', at) + 1;
    return file.substr(at);
}

// The offset of the first entity type word of a binary drawing without a SAT prefix: the
// preamble (15 bytes), the header (96) and the eight header records (21).
inline constexpr size_t kFirstTypeWord = 15 + 96 + 21;

inline int Byte(std::string const& b, size_t at) {
    return static_cast<unsigned char>(b.at(at));
}
inline int Be16(std::string const& b, size_t at) {
    return static_cast<short>(Byte(b, at) << 8 | Byte(b, at + 1));
}
