// Which frames make the GL context: a wireframe of lines alone is painted through the 2D path,
// with the pixels the GL frame paints for it, until a frame needs 3D.
#include "display/views/plainframe.h"
#include "display/views/testing/gl_window_fixture.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"
#include "platform/system/sys_backend_headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PlainFrame : public GLWindowTest {
protected:
    void SetUp() override {
        GLWindowTest::SetUp();
        backend_ = dynamic_cast<SysHeadlessBackend*>(SYS_Backend());
        ASSERT_NE(backend_, nullptr);
        Restart();
    }
    // The 3D layer as a program starts it: offered, its context not made.
    void Restart() {
        globals->m_has3D = SYS_3DLibInit(Sys3DCamera{});
        ASSERT_EQ(globals->m_has3D, 1);
        ASSERT_FALSE(SYS_3DContextMade());
        calls_ = backend_->glCurrentCalls;
    }
    bool ContextAsked() const { return backend_->glCurrentCalls != calls_; }
    // Lines of three widths and many colours over the view, some leaving it.
    void Lines() {
        unsigned seed = 11;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return double((seed >> 8) & 0xFFFF) / 65535.0;
        };
        for (int i = 0; i < 200; ++i) {
            auto* l = new LineClass(Pt3D(next() * 12 - 4, next() * 10 - 4, next() * 4 - 2),
                                    Pt3D(next() * 12 - 4, next() * 10 - 4, next() * 4 - 2));
            l->m_flags.pen.SetWidth(i % 7 == 0 ? 3.0f : i % 5 == 0 ? 2.0f : 1.0f);
            l->Color(RGB8((unsigned char)(i * 37), (unsigned char)(i * 11), 90));
            thelist->Insert(l);
            l->Regen();
        }
        VIEW_SetCurview(1, 7, nullptr);
        curDrawView->UpdateExtents(Pt3D(-2, -2, -1), Pt3D(4, 3, 1));
    }
    std::vector<uint32_t> Status() {
        int w = 0, h = 0;
        curDrawView->Repaint(1, 1, 1, nullptr);
        return TEST_ViewPixels(window_->id, &w, &h, 0xFF000000u);
    }
    SysHeadlessBackend* backend_ = nullptr;
    int calls_ = 0;
};

TEST_F(PlainFrame, LinesAlonePaintTheGLFramesPixelsWithoutTheContext) {
    Lines();
    const std::vector<uint32_t> plain = Status();
    EXPECT_FALSE(ContextAsked()) << "the lines' wireframe went through the 2D path";
    EXPECT_EQ(RenderOptions.renderMode, 16);
    // The same frame once the context is there goes through GL, and shows the same pixels.
    ASSERT_EQ(SYS_3DAvailable(), 1);
    const std::vector<uint32_t> gl = Status();
    EXPECT_TRUE(SYS_3DContextMade());
    ASSERT_EQ(plain.size(), gl.size());
    long inked = 0, differ = 0;
    for (size_t k = 0; k < plain.size(); ++k) {
        inked += (plain[k] & 0xFFFFFF) != 0xFFFFFF;
        differ += plain[k] != gl[k];
    }
    EXPECT_GT(inked, 3000) << "lines are painted";
    EXPECT_EQ(differ, 0);
}

TEST_F(PlainFrame, TheFirstFrameThatNeedsThe3DLayerMakesTheContext) {
    Lines();
    auto* circle = new CircleClass(Pt3D(1, 1, 0), 0.7);
    thelist->Insert(circle);
    circle->Regen();
    struct Case {
        const char* name;
        bool circleDeleted;
        short mode;
        bool smooth; // the render options smooth 3D lines
        bool needs3D;
    } cases[] = {
        {"lines and a deleted circle", true, 1, false, false},
        {"lines and a circle", false, 1, false, true},
        {"lines, shaded", true, 3, false, true},
        {"lines, smoothed", true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        circle->m_flags.deleted = c.circleDeleted ? 1 : 0;
        RenderOptions.antiAlias = c.smooth ? 1 : 0;
        curDrawView->Repaint(c.mode, 1, 1, nullptr);
        EXPECT_EQ(SYS_3DContextMade(), c.needs3D);
        EXPECT_EQ(ContextAsked(), c.needs3D);
        EXPECT_EQ(globals->m_has3D, 1);
    }
    RenderOptions.antiAlias = 0;
    // Once made, every frame goes through GL: the lines alone too.
    circle->m_flags.deleted = 1;
    EXPECT_TRUE(VIEW_FrameNeeds3D(curDrawView, 16));
}

// A big drawing of lines alone keeps its screen in GL's buffers, where a zoom or pan is a few draw
// calls; the count is of live lines.
TEST_F(PlainFrame, ABigDrawingOfLinesGoesThroughTheGLBuffers) {
    Lines();
    std::vector<LineClass*> more;
    for (int i = 0; i < 24800; ++i) {
        auto* l = new LineClass(Pt3D(i * 1e-4, 0, 0), Pt3D(i * 1e-4, 1, 0));
        thelist->Insert(l);
        more.push_back(l);
    }
    EXPECT_FALSE(VIEW_FrameNeeds3D(curDrawView, 16)) << "25,000 lines";
    auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    thelist->Insert(l);
    EXPECT_TRUE(VIEW_FrameNeeds3D(curDrawView, 16)) << "25,001 lines";
    l->m_flags.deleted = 1;
    EXPECT_FALSE(VIEW_FrameNeeds3D(curDrawView, 16)) << "25,001 lines, one deleted";
    EXPECT_FALSE(ContextAsked());
}

// A frame that needs the 3D layer on a machine whose GL context cannot be made after all is
// painted through the 2D path, and 3D is off from then on.
TEST_F(PlainFrame, AContextThatCannotBeMadeLeavesTheFrameTo2D) {
    Lines();
    auto* circle = new CircleClass(Pt3D(1, 1, 0), 0.7);
    thelist->Insert(circle);
    circle->Regen();
    int w = 0, h = 0;
    curDrawView->Repaint(1, 1, 0, nullptr);
    const std::vector<uint32_t> plain = TEST_ViewPixels(window_->id, &w, &h, 0xFF000000u);
    backend_->glEnabled = false;
    const std::vector<uint32_t> status = Status();
    backend_->glEnabled = true;
    EXPECT_TRUE(ContextAsked());
    EXPECT_FALSE(SYS_3DContextMade());
    EXPECT_EQ(globals->m_has3D, 0);
    EXPECT_EQ(status, plain) << "the status repaint without the 3D layer";
}

} // namespace
