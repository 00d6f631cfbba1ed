// Feeds random bytes to the spline text reader as a file, and every law text it finds to the
// law expression parser and evaluator. Nothing may crash, hang or read out of bounds.
#include "foundation/curves/splinetext.h"
#include "foundation/kernel/law_expr.h"

#include <cstdint>
#include <cstdio>

namespace {

class Sink : public SplineTextSink {
public:
    void Section(const Pt3D* points, long count, short, double) override {
        // Touch every point, so that a wrong count shows.
        for (long i = 0; i < count; ++i)
            sum += points[i].x + points[i].y + points[i].z;
    }
    void LawSpline(const char* law, double start, double end) override { Law(law, start, end); }
    void LawSurface(const char* law, const double v[4]) override { Law(law, v[0], v[1]); }
    void BadLine(long, const char* text) override {
        for (const char* p = text; *p; ++p)
            sum += *p;
    }
    double sum = 0;

private:
    void Law(const char* text, double a, double b) {
        const auto law = law_expression::parse(text);
        if (!law) return;
        double p[3];
        for (double x : {a, b, 0.5 * (a + b)})
            if (law->evaluate(x, p)) sum += p[0];
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    Sink sink;
    SPLINE_ReadText(f, sink);
    std::fclose(f);
    // The whole input as a law too.
    const auto law =
        law_expression::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    double p[3];
    if (law) law->evaluate(1.0, p);
    return 0;
}
