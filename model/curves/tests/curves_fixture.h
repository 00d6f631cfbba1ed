/*
 * Builds the global state that curve entities read and takes it down after each test. The base
 * class starts the modeler session; SetUp then points the global list, layers and views at objects
 * the fixture holds. Tests pass entities made outside the drawing to Own, and TearDown deletes
 * them while those globals are still set. Two helpers work on globals as well: one swaps a
 * selection service for a counter during its lifetime, the other resets the stream start whenever
 * it opens, rewinds or closes its scratch file.
 */
#pragma once
// The state the curve entity tests run in: a modeler session (for the shadow edges), a drawing
// list, layers and a view, and a scratch stream for the file records.

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "interaction/selection/entsel.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/views/testing/pixelview.h"
#include "model/views/view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

// The point expression is evaluated once, into p_, so a call with side effects may be passed. The
// do-while makes the macro a single statement.
#define EXPECT_PT_NEAR(p, x_, y_, z_, tol)                                                         \
    do {                                                                                           \
        const Pt3D p_ = (p);                                                                       \
        EXPECT_NEAR(p_.x, (x_), (tol));                                                            \
        EXPECT_NEAR(p_.y, (y_), (tol));                                                            \
        EXPECT_NEAR(p_.z, (z_), (tol));                                                            \
    } while (0)

class CurveEntityTest : public gei_test::GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        list_ = std::make_unique<EntListClass>();
        thelist = list_.get();
        ENTSEL_Startup();
        layers_ = std::make_unique<LayerClass>(1, nullptr);
        layerlist = layers_.get();
        curview = curDrawView = &view_;
        EntList[0] = EntList[1] = nullptr;
    }
    void TearDown() override {
        for (EntData* e : owned_)
            delete e;
        owned_.clear();
        // Entities that a test inserted into the drawing list are left to this call, so they must
        // not be in owned_ too.
        list_->FreeList(1);
        ENTSEL_Shutdown();
        // The globals are cleared before the objects behind them go, so none is left dangling.
        thelist = nullptr;
        layerlist = nullptr;
        layers_.reset();
        list_.reset();
        curview = curDrawView = nullptr;
        EntList[0] = EntList[1] = nullptr;
        asc_Start = 0;
        GeiTest::TearDown();
    }

    // The test owns the entity (not in the list).
    template <class T> T* Own(T* e) {
        // Null is let through, so the result of a call that may fail can be wrapped directly.
        // Owning an entity twice would delete it twice.
        if (e) owned_.push_back(e);
        return e;
    }
    CircleClass* Arc3(Pt3D a, Pt3D b, Pt3D c) {
        return Own(new CircleClass(8, b, Pt3D(), a, c, Pt3D(0, 0, 1)));
    }

    std::unique_ptr<EntListClass> list_;
    std::unique_ptr<LayerClass> layers_;
    TestPixelView view_;
    std::vector<EntData*> owned_;
};

// Counts the selection handles drawn while it lives, in place of the selection's own drawing.
class DrawEndsCounter {
public:
    // The services are copied before the body replaces drawEnds; the destructor puts the whole
    // copy back.
    DrawEndsCounter() : saved_(ENTSEL_Services()) {
        count = 0;
        ENTSEL_Services().drawEnds = [](EntData*, short) { ++count; };
    }
    ~DrawEndsCounter() { ENTSEL_Services() = saved_; }
    DrawEndsCounter(DrawEndsCounter const&) = delete;
    DrawEndsCounter& operator=(DrawEndsCounter const&) = delete;
    static inline int count = 0;

private:
    EntSelectServices saved_;
};

// A scratch file for records.
class ScratchStream {
public:
    ScratchStream() : f_(std::tmpfile()) { asc_Start = 0; }
    ~ScratchStream() {
        if (f_) std::fclose(f_);
        asc_Start = 0;
    }
    ScratchStream(ScratchStream const&) = delete;
    ScratchStream& operator=(ScratchStream const&) = delete;
    long Handle() const { return FILEIO_Handle(f_); }
    void Rewind() {
        std::fflush(f_);
        std::rewind(f_);
        asc_Start = 0;
    }
    // Reads the file from its start and then returns to the former position, so a test can look at
    // the bytes between two writes. The flush is needed before reading after a write.
    std::vector<unsigned char> Bytes() {
        std::fflush(f_);
        const long here = std::ftell(f_);
        std::rewind(f_);
        std::vector<unsigned char> out;
        // An int keeps the byte 255 apart from EOF.
        for (int c; (c = std::getc(f_)) != EOF;)
            out.push_back(static_cast<unsigned char>(c));
        std::fseek(f_, here, SEEK_SET);
        return out;
    }
    long Tell() const { return std::ftell(f_); }

private:
    std::FILE* f_;
};
