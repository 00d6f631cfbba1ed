// Drawing 10,000 laid-out linear dimensions against drawing the plain lines and texts they
// explode into, in the same run: a dimension draws the same pieces from its own points, so the
// two should stay within a factor of two. Without a window the lines and arrowheads go to a sink
// that only reads their points; both sides pay the same for the texts.
#include "foundation/base/kvolist.h"
#include "foundation/entities/drawmodes.h"
#include "model/annotations/text.h"
#include "model/dimensions/ndimlinear.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kDimensions = 10000;

double gSink = 0;

void SinkLine(Pt3D const& a, Pt3D const& b, short) {
    gSink += a.x + b.y;
}
void SinkArrow(Pt3D const& tip, Pt3D const& from, Pt3D const&, double, double, short, short) {
    gSink += tip.x + from.y;
}

struct Drawing {
    Drawing() {
        DIMEN_ViewHooks().drawLine = SinkLine;
        DIMEN_ViewHooks().drawArrow = SinkArrow;
        for (int i = 0; i < kDimensions; ++i) {
            auto d = std::make_unique<DimenClass>();
            d->m_flags.SetSubType(kDimSubHorizontal);
            d->SetAxis(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            const double y = i * 2.0;
            const Pt3D pts[3] = {Pt3D(0, y, 0), Pt3D(4, y, 0), Pt3D(2, y + 1, 0)};
            d->AssignPts(pts, 3);
            d->dimData.valueInText = 1;
            d->dimData.toleranceType = 1;
            d->dimData.textPlacement = 1;
            d->dimData.textHeight = 0.2;
            d->dimData.witnessStart = d->dimData.witnessEnd = 1;
            d->dimData.witnessGap = 0.0625;
            d->dimData.witnessOver = 0.125;
            d->Regen();
            d->Explode(pieces);
            dims.push_back(std::move(d));
        }
    }
    ~Drawing() {
        for (long i = 0; i < pieces.Qty(); ++i)
            delete static_cast<EntData*>(pieces.Data(i));
        DIMEN_ViewHooks().drawLine = nullptr;
        DIMEN_ViewHooks().drawArrow = nullptr;
    }
    std::vector<std::unique_ptr<DimenClass>> dims;
    kvoList pieces;
};

Drawing& TheDrawing() {
    static Drawing drawing;
    return drawing;
}

void BM_LinearDimensionsDraw(benchmark::State& state) {
    Drawing& d = TheDrawing();
    for (auto _ : state) {
        for (auto& dim : d.dims)
            dim->Draw(kDrawNormal);
        benchmark::DoNotOptimize(gSink);
    }
}
BENCHMARK(BM_LinearDimensionsDraw)->Unit(benchmark::kMillisecond);

void BM_TheirExplodedPiecesDraw(benchmark::State& state) {
    Drawing& d = TheDrawing();
    for (auto _ : state) {
        for (long i = 0; i < d.pieces.Qty(); ++i)
            static_cast<EntData*>(d.pieces.Data(i))->Draw(kDrawNormal);
        benchmark::DoNotOptimize(gSink);
    }
}
BENCHMARK(BM_TheirExplodedPiecesDraw)->Unit(benchmark::kMillisecond);

} // namespace
