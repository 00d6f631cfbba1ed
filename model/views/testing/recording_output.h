#pragma once
// An output for tests of the display primitives: records what they draw (2D in window pixels
// with the pen colour of the moment, 3D in model points) instead of drawing it. Installed for
// the life of the object.

#include "model/entities/pen.h"
#include "model/views/dsp.h"

#include <vector>

// The pen colour as the recorder keeps it: a colour table entry, or a colour.
struct RecordedColour {
    short index = -1; // -1: the colour below
    RGB8 rgb;
    bool operator==(RecordedColour const& o) const {
        return index == o.index && (index >= 0 || rgb == o.rgb);
    }
};

class RecordingOutput final : public DspOutput {
public:
    struct Segment {
        short x1, y1, x2, y2;
        RecordedColour colour = {};
        bool operator==(Segment const& o) const {
            return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
        }
    };
    struct Shape {
        char kind; // 'P' polygon, 'T' triangle, 'O' oval, 'S' show point, 'H' hilite point
        std::vector<short> xs, ys;
        short mode = 0;
        RecordedColour colour = {};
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
        segments.push_back({penX, penY, x, y, colour});
        penX = x;
        penY = y;
    }
    void Poly(short n, const short* xs, const short* ys, short mode) override {
        shapes.push_back(
            {'P', std::vector<short>(xs, xs + n), std::vector<short>(ys, ys + n), mode, colour});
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
    void Colour(RGB8 const& c) override { colour = {-1, c}; }
    void ColourIndex(short index) override { colour = {index, RGB8()}; }
    void Line3D(const Pt3D* pts, long count) override { lines3D.emplace_back(pts, pts + count); }
    void Point3D(short size, Pt3D const& p) override { points3D.push_back({size, p}); }
    void Clear() {
        segments.clear();
        shapes.clear();
        lines3D.clear();
        points3D.clear();
        moves = 0;
    }

    std::vector<Segment> segments;
    std::vector<Shape> shapes;
    std::vector<std::vector<Pt3D>> lines3D;
    struct Point {
        short size;
        Pt3D p;
    };
    std::vector<Point> points3D;
    RecordedColour colour;
    short penX = 0, penY = 0;
    int moves = 0;

private:
    DspOutput* previous_ = nullptr;
};
