#pragma once
// A 2D output for tests of the display primitives: records what they draw, in window pixels,
// instead of drawing it. Installed for the life of the object.

#include "modeling/cad_entities/core/pen.h"
#include "modeling/display/dsp.h"

#include <vector>

class RecordingOutput final : public DspOutput {
public:
    struct Segment {
        short x1, y1, x2, y2;
        bool operator==(Segment const& o) const {
            return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
        }
    };
    struct Shape {
        char kind; // 'P' polygon, 'T' triangle, 'O' oval, 'S' show point, 'H' hilite point
        std::vector<short> xs, ys;
        short mode = 0;
    };

    RecordingOutput() { previous_ = DSP_SetOutput(this); }
    ~RecordingOutput() override { DSP_SetOutput(previous_); }
    RecordingOutput(RecordingOutput const&) = delete;
    RecordingOutput& operator=(RecordingOutput const&) = delete;

    void MoveTo(short x, short y) override {
        penX = x;
        penY = y;
        ++moves;
    }
    void LineTo(short x, short y) override {
        segments.push_back({penX, penY, x, y});
        penX = x;
        penY = y;
    }
    void Poly(short n, const short* xs, const short* ys, short mode) override {
        shapes.push_back(
            {'P', std::vector<short>(xs, xs + n), std::vector<short>(ys, ys + n), mode});
    }
    void Triangle(RGB8 const&, short x1, short y1, short x2, short y2, short x3,
                  short y3) override {
        shapes.push_back({'T', {x1, x2, x3}, {y1, y2, y3}, 0});
    }
    void Oval(short kind, short x1, short y1, short x2, short y2) override {
        shapes.push_back({'O', {x1, x2}, {y1, y2}, kind});
    }
    void ShowPoint(short x, short y) override { shapes.push_back({'S', {x}, {y}, 0}); }
    void HilitePoint(short x, short y, short mode) override {
        shapes.push_back({'H', {x}, {y}, mode});
    }
    void Clear() {
        segments.clear();
        shapes.clear();
        moves = 0;
    }

    std::vector<Segment> segments;
    std::vector<Shape> shapes;
    short penX = 0, penY = 0;
    int moves = 0;

private:
    DspOutput* previous_ = nullptr;
};
