#include "foundation/curves/splinetext.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kLineText = 127; // characters of a text line
constexpr size_t kLawText = 254;  // characters of a law block's line

// Text lines of a file with the physical line they come from; a long line gives several text
// lines of the same number.
class LineReader {
public:
    explicit LineReader(FILE* f) : f_(f) {}

    // The next text line of at most `room` characters; false at the end of the file.
    bool Next(std::string& text, size_t room) {
        text.clear();
        if (!f_) return false;
        if (ended_) {
            ++line_;
            ended_ = false;
        }
        int c = std::fgetc(f_);
        if (c == EOF) return false;
        while (c != EOF) {
            if (c == '\r' || c == '\n') {
                if (c == '\r') {
                    const int n = std::fgetc(f_);
                    if (n != '\n' && n != EOF) std::ungetc(n, f_);
                }
                ended_ = true;
                return true;
            }
            text += static_cast<char>(c);
            if (text.size() >= room) {
                // The rest of a long line is the next text line, of the same line number.
                const int n = std::fgetc(f_);
                if (n == '\r') {
                    const int m = std::fgetc(f_);
                    if (m != '\n' && m != EOF) std::ungetc(m, f_);
                }
                if (n == EOF || n == '\r' || n == '\n')
                    ended_ = true;
                else
                    std::ungetc(n, f_);
                return true;
            }
            c = std::fgetc(f_);
        }
        ended_ = true;
        return true;
    }
    long Line() const { return line_; }

private:
    FILE* f_;
    long line_ = 1;
    bool ended_ = false;
};

// Reads one number as "%lf" would, in the C locale whatever the process locale: leading white
// space, an optional sign, a decimal number. Only finite values count.
bool ScanNumber(const char*& p, const char* end, double& value) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f'))
        ++p;
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) {
        negative = *q == '-';
        ++q;
    }
    if (q >= end || !(std::isdigit(static_cast<unsigned char>(*q)) || *q == '.')) return false;
    double v = 0.0;
    const auto r = std::from_chars(q, end, v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    value = negative ? -v : v;
    p = r.ptr;
    return true;
}

// How many of up to n numbers the text starts with, as sscanf with "%lf %lf %lf" counts them.
int ScanNumbers(const std::string& text, double* out, int n) {
    const char* p = text.data();
    const char* end = p + text.size();
    int got = 0;
    while (got < n && ScanNumber(p, end, out[got]))
        ++got;
    return got;
}

bool Has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

class Reader {
public:
    Reader(FILE* f, SplineTextSink& sink) : lines_(f), sink_(sink) {}

    long Run() {
        std::string text;
        while (lines_.Next(text, kLineText)) {
            if (text.size() < 2 || Has(text, "//")) continue;
            if (Has(text, "LAWSPLINE") || Has(text, "LAWSURFACE")) {
                Flush();
                if (Has(text, "LAWSPLINE"))
                    LawSpline();
                else
                    LawSurface();
            } else if (Has(text, "NEWSPLINE")) {
                Flush();
            } else if (Has(text, "THROUGHSPLINE")) {
                Flush();
                kind_ = kSplineThrough;
            } else if (Has(text, "THROUGHTOLERANCE")) {
                std::string next;
                double v = 0.0;
                if (lines_.Next(next, kLineText) && ScanNumbers(next, &v, 1) == 1) tolerance_ = v;
            } else if (Has(text, "VECTORSPLINE")) {
                Flush();
                kind_ = kSplineVector;
            } else if (Has(text, "POLYLINE")) {
                Flush();
                kind_ = kSplinePolyline;
            } else {
                Point(text);
            }
        }
        Flush();
        return sections_;
    }

private:
    void Point(const std::string& text) {
        double v[3] = {0, 0, 0};
        if (ScanNumbers(text, v, 3) < 2) {
            sink_.BadLine(lines_.Line(), text.c_str());
            return;
        }
        if (static_cast<long>(points_.size()) >= kSplineTextMaxPoints) {
            if (!overflowReported_) sink_.BadLine(lines_.Line(), text.c_str());
            overflowReported_ = true;
            return;
        }
        points_.emplace_back(v[0], v[1], v[2]);
    }
    void Flush() {
        if (points_.size() >= 2) {
            sink_.Section(points_.data(), static_cast<long>(points_.size()), kind_, tolerance_);
            ++sections_;
        }
        points_.clear();
        overflowReported_ = false;
    }
    // A block line holding one number; false (the line reported) when there is none.
    bool BlockNumber(double& v) {
        std::string text;
        if (!lines_.Next(text, kLawText)) return false;
        if (ScanNumbers(text, &v, 1) == 1) return true;
        sink_.BadLine(lines_.Line(), text.c_str());
        return false;
    }
    void LawSpline() {
        double start = 0, end = 0;
        std::string law;
        if (!BlockNumber(start) || !BlockNumber(end) || !lines_.Next(law, kLawText)) return;
        sink_.LawSpline(law.c_str(), start, end);
    }
    void LawSurface() {
        double v[4];
        std::string law;
        for (double& x : v)
            if (!BlockNumber(x)) return;
        if (!lines_.Next(law, kLawText)) return;
        sink_.LawSurface(law.c_str(), v);
    }

    LineReader lines_;
    SplineTextSink& sink_;
    std::vector<Pt3D> points_;
    short kind_ = kSplineThrough;
    double tolerance_ = 0.001;
    long sections_ = 0;
    bool overflowReported_ = false;
};

} // namespace

long SPLINE_ReadText(FILE* file, SplineTextSink& sink) {
    if (!file) return 0;
    return Reader(file, sink).Run();
}
