// The update-timer dialog base and the false-colour dialogs on facet bodies: the periodic check,
// the layouts and colour tables, the mapping of values to bands, range edits, band marks and
// the curvature and draft values the bodies are coloured by.
#include "display/views/falsecolor.h"
#include "interaction/dialogs/falsecolordlg.h"
#include "interaction/ui/ctrlbtn.h"
#include "interaction/ui/testing/dialog_fixture.h"
#include "model/entities/surfanal.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/solids/solid.h"
#include "model/surfaces/surfutil.h"
#include "model/windows/drawsettings.h"

#include <cmath>
#include <limits>
#include <memory>

// A failed allocation, for the tests that need one: while gFailBytes is set, a block of exactly
// that size is refused. The sanitizers bring their own allocator.
#if !defined(__SANITIZE_ADDRESS__)
#define QM_FAILING_MALLOC 1
namespace {
// Zero means that nothing is refused. A test sets it just around the call that must fail and puts
// it back to zero, because it holds for the whole program.
size_t gFailBytes = 0;
}
extern "C" void* __libc_malloc(size_t);
// Replaces the C library's malloc for the whole test program. It must hand on to __libc_malloc,
// since a call to malloc here would call itself without end.
extern "C" void* malloc(size_t n) {
    // Only the exact size is refused, so a test must pick a size that no other block allocated in
    // the meantime has.
    if (gFailBytes != 0 && n == gFailBytes) return nullptr;
    return __libc_malloc(n);
}
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

// Takes temporaries, so the caller cannot ask afterwards whether the event was handled. Tests that
// need IsHandled build their own event and call DispatchEvent.
void Send(kvoDialog& d, unsigned id, kvoEvent&& e) {
    kvoDialog::SysDispatchEvent(&d, id, e);
}

// Sets the text, clears the API-set mark and then sends the edit event, in that order, so that the
// handler finds the new text as if it had been typed. The ASSERT leaves only this helper when the
// control is missing; the calling test goes on.
void TypeText(kvoDialog& d, unsigned id, const char* text) {
    kvoControl* c = d.FindCtl(id);
    ASSERT_NE(c, nullptr);
    c->SetText(text);
    c->ClrAPISetText();
    Send(d, id, kvoEventEdit(0x800, c));
}

// A timer dialog that counts its checks.
class Counting : public kvoUpdateTimerDlgC {
public:
    Counting() : kvoUpdateTimerDlgC(100, "t", kvoRect(0, 0, 50, 50), 1, "Counting", 0, 0) {}
    void CheckForUpdate(short repaint) override {
        ++checks;
        lastRepaint = repaint;
        // 150 units are two and a half periods of 60, so a timer that kept counting during the
        // check would have further checks due when it returns.
        if (slow) SYS_AdvanceManualClock(150); // longer than the period
    }
    int checks = 0;
    // Starts at -1 so that a check that never came differs from one called with 0 or 1.
    short lastRepaint = -1;
    bool slow = false;
};

// Moves the clock one unit at a time and serves the timers after each, so a test can tell the 59th
// unit from the 60th. A slow check adds its own 150 units, so n ticks may cover more than n units.
void Ticks(unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        SYS_AdvanceManualClock(1);
        kvoTimer::_Timers.TickTock();
    }
}

class UpdateTimerDlg : public DialogTest {};

TEST_F(UpdateTimerDlg, OnlyTheShownEventOfIdOneStartsTheTimer) {
    struct Case {
        unsigned id;
        short reason;
        bool enabled;
    };
    const Case cases[] = {{1, 257, true}, {100, 257, false}, {5, 257, false}, {1, 258, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.reason);
        // A new dialog for each row, since a timer started by the first row would stay enabled for
        // the others.
        Counting d;
        EXPECT_EQ(d.UpdateTimer().period, 60u);
        EXPECT_EQ(d.UpdateTimer().enabled, 0);
        kvoEventDlg e(c.reason);
        d.DispatchEvent(c.id, e);
        EXPECT_EQ(d.UpdateTimer().enabled != 0, c.enabled);
        EXPECT_EQ(e.IsHandled(), c.enabled);
    }
}

TEST_F(UpdateTimerDlg, ItChecksOnceAPeriodAndASlowCheckQueuesNoSecond) {
    Counting d;
    // 200 units would hold three periods of 60 if the timer were running.
    Ticks(200);
    EXPECT_EQ(d.checks, 0) << "never shown, never fires";
    kvoEventDlg shown(257);
    d.DispatchEvent(1, shown);
    Ticks(59);
    EXPECT_EQ(d.checks, 0);
    Ticks(1);
    EXPECT_EQ(d.checks, 1);
    EXPECT_EQ(d.lastRepaint, 1);
    // Two more periods, so the count goes from 1 to 3.
    Ticks(120);
    EXPECT_EQ(d.checks, 3);
    // Codes other than fired reach no check.
    for (unsigned code : {0u, 1u, 3u, 4u})
        d.UpdateTimer().Trigger(code);
    EXPECT_EQ(d.checks, 3);
    d.slow = true;
    // The 60th tick fires the check, which itself takes 150 units. 210 units go by, yet the count
    // rises by one.
    Ticks(60);
    EXPECT_EQ(d.checks, 4);
    // Counted from the start of the slow check, the next one would be overdue already and would
    // fire on the first of these ticks.
    Ticks(59);
    EXPECT_EQ(d.checks, 4) << "the next period counts from the end of the slow check";
    Ticks(1);
    EXPECT_EQ(d.checks, 5);
}

// ---------------------------------------------------------------------------------------------

// A body of one face: a grid over (u, v) with the given point and unit normal.
SolidClass* Grid(int nu, int nv, std::function<void(double, double, double*, double*)> at) {
    auto* s = new SolidClass;
    // Every vertex has a normal of its own, so both counts are the same: a 4 by 4 grid has 25
    // vertices, 16 facets and 25 normals.
    s->data.Facets.Prepare(1, (nu + 1) * (nv + 1), nu * nv, (nu + 1) * (nv + 1), false);
    // v is the outer loop and u the inner one, which gives vertex (i, j) the index j * (nu + 1) +
    // i. The facet loop below relies on that order.
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            double p[3], n[3];
            // Both parameters run from 0 to 1 with the ends included. nu and nv must be at least
            // 1, as 0 / 0 would give not-a-number coordinates.
            at(double(i) / nu, double(j) / nv, p, n);
            s->data.Facets.AddVertex(1, p[0], p[1], p[2]);
            s->data.Facets.AddNormal(1, n[0], n[1], n[2]);
        }
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const int32_t a = j * (nu + 1) + i;
            // The corners go round the cell rather than row by row: with nu = 4 the first cell is
            // 0, 1, 6, 5.
            const int32_t v[4] = {a, a + 1, a + nu + 2, a + nu + 1};
            // One list serves for vertices and normals, because they were added in step and share
            // their indices.
            s->data.Facets.AddFacet(1, v, v);
        }
    return s;
}

// A sphere about the origin with 25 x 13 = 325 vertices. The seam is there twice, at u = 0 and at
// u = 1, as separate vertices on the same points.
SolidClass* Sphere(double r) {
    return Grid(24, 12, [r](double u, double v, double* p, double* n) {
        // The latitude stops at 81 degrees either side of the equator. At a pole a whole row of
        // vertices would fall on one point and its facets would collapse.
        const double lon = u * 2 * kPi, lat = (v - 0.5) * 0.9 * kPi;
        n[0] = std::cos(lat) * std::cos(lon);
        n[1] = std::cos(lat) * std::sin(lon);
        n[2] = std::sin(lat);
        // With the centre at the origin a point is its outward unit normal times the radius.
        for (int k = 0; k < 3; ++k)
            p[k] = r * n[k];
    });
}

// Three square faces: the top (normal +z), a side (+x) and the bottom (-z), four vertices each.
SolidClass* ThreeFaces() {
    auto* body = new SolidClass;
    const double normals[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}};
    const double corners[3][4][3] = {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                                     {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
                                     {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}};
    for (int f = 0; f < 3; ++f) {
        // Faces are numbered from 1. Corners where two faces meet are stored once for each face,
        // so that each copy carries the normal, and later the colour, of its own face.
        body->data.Facets.Prepare(f + 1, 4, 1, 4, false);
        for (auto const& p : corners[f]) {
            body->data.Facets.AddVertex(f + 1, p[0], p[1], p[2]);
            body->data.Facets.AddNormal(f + 1, normals[f][0], normals[f][1], normals[f][2]);
        }
        // Indices count within the face, so they start at 0 again for each one.
        const int32_t v[4] = {0, 1, 2, 3};
        body->data.Facets.AddFacet(f + 1, v, v);
    }
    return body;
}

// Asks for the vertex count alone and passes null for the other results. The count stays 0 if the
// call sets none.
long Vertices(EntData* e) {
    long nv = 0;
    SURFU_GetFacetPtr(e, nullptr, &nv, nullptr, nullptr, nullptr, nullptr, 2);
    return nv;
}

class FalseColorDlg : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        doc.SetUp();
        WINDOW_SetCurrentSettings(&settings);
    }
    void TearDown() override {
        // Unhooked first, since the current settings point at a member of this fixture, which is
        // destroyed after the test.
        WINDOW_SetCurrentSettings(nullptr);
        doc.TearDown();
        DialogTest::TearDown();
    }
    // The entity fixture's document, without its own test body.
    struct Doc : EntityTest {
        // TestBody is pure virtual in the test base, so without this override the struct could not
        // be a member. The using lines make SetUp and TearDown public for the outer fixture to
        // call.
        void TestBody() override {}
        using EntityTest::SetUp;
        using EntityTest::TearDown;
    } doc;
    // Outlives the dialogs of a test, so what one dialog stores the next one finds. Each test gets
    // a new fixture and with it new settings.
    DrawingSettings settings;
    kvoList list;
};

TEST_F(FalseColorDlg, BothDialogsLayTheirBarOutAndFillTheirColourTables) {
    struct Case {
        const char* name;
        bool draft;
        kvoRect content, hist, bar;
        int bands;
        // Entries of the table: index and colour.
        std::vector<std::pair<int, RGB8>> entries;
    };
    // There is one band for each row of the bar, both ends included: 346 - 182 + 1 = 165 and 269 -
    // 94 + 1 = 176.
    const Case cases[] = {
        {"curvature",
         false,
         {8, 94, 92, 346},
         {8, 182, 26, 346},
         {28, 182, 37, 346},
         165,
         // 165 = 4 x 41 + 1: the first segment has 42 entries.
         {{0, RGB8(0, 0, 255)},
          {41, RGB8(0, 248, 255)},
          {42, RGB8(0, 255, 255)},
          {83, RGB8(0, 255, 0)},
          {124, RGB8(255, 255, 0)},
          {164, RGB8(255, 7, 0)}}},
        {"draft angle",
         true,
         {6, 6, 94, 269},
         {6, 94, 27, 269},
         {29, 94, 39, 269},
         176,
         // Reversed: index 0 holds the last entry made.
         {{0, RGB8(255, 6, 0)}, {43, RGB8(255, 255, 0)}, {175, RGB8(0, 0, 255)}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither dialog is shown or checked here, so the layout and the table must be complete
        // once the constructor returns.
        std::unique_ptr<kvoFalseColorDlgC> d;
        if (c.draft)
            d = std::make_unique<kvoDraftAnglePlotSettingsDlgC>(&list, 0, 0);
        else
            d = std::make_unique<kvoCrvPlotSettingsDlgC>(&list, 0, 0);
        EXPECT_EQ(d->ContentRect(), c.content);
        EXPECT_EQ(d->HistogramRect(), c.hist);
        EXPECT_EQ(d->BarRect(), c.bar);
        EXPECT_EQ(d->Bands(), c.bands);
        for (auto const& [index, colour] : c.entries)
            EXPECT_EQ(d->ColorTable()[size_t(index)], colour) << index;
    }
}

TEST_F(FalseColorDlg, ValuesMapToBandsAndOnlyInnerBandsSetTheScale) {
    kvoCrvPlotSettingsDlgC d(&list, 0, 0);
    const int last = d.Bands() - 1;
    const RGB8 grey(128, 128, 128);
    // Not-a-number fails every comparison, so it would slip past tests for below and beyond. It
    // needs the grey answer like an inverted range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double value, min, max;
        int band; // -1: grey and counted nowhere
    };
    // With last = 164 a quarter of the range lands in band 41. The range of width 1e-7 counts as
    // empty and gives the middle band, 82, instead of a quotient by almost nothing.
    const Case cases[] = {
        {"at the minimum", 0, 0, 1, 0},
        {"below", -5, 0, 1, 0},
        {"at the maximum", 1, 0, 1, last},
        {"beyond", 7, 0, 1, last},
        {"a quarter", 0.25, 0, 1, int(0.25 * last)},
        {"an empty range", 3, 2, 2 + 1e-7, last / 2},
        // An inverted range maps nothing, whichever end a value lies beyond.
        {"inside an inverted range", 0.5, 1, 0, -1},
        {"beyond an inverted range", 3, 1, 0, -1},
        {"below an inverted range", -3, 1, 0, -1},
        {"not a number", nan, 0, 1, -1},
        {"not a number in an empty range", nan, 2, 2, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, not a reference, as the mapping below changes the dialog's own counts.
        const std::vector<uint32_t> before = d.BandCounts();
        const RGB8 got = d.MapK2RGB(c.value, c.min, c.max);
        if (c.band < 0) {
            EXPECT_EQ(got, grey);
            EXPECT_EQ(d.BandCounts(), before);
        } else {
            EXPECT_EQ(got, d.ColorTable()[size_t(c.band)]);
            EXPECT_EQ(d.BandCounts()[size_t(c.band)], before[size_t(c.band)] + 1);
        }
    }
    // One dialog serves all rows, so the counts add up: bands 0 and 164 hold two each, bands 41
    // and 82 one each. Only the inner ones count for the largest.
    EXPECT_EQ(d.LargestCount(), 1) << "the end bands, with two each, set no scale";
    EXPECT_EQ(d.BandCounts()[size_t(last)], 2u) << "an inverted range counts nothing";
}

// The dialog on a sphere of radius 2 (Gaussian 1/4 everywhere) and a flat face (0).
class FalseColorBodies : public FalseColorDlg {
protected:
    void SetUp() override {
        FalseColorDlg::SetUp();
        sphere = Sphere(2.0);
        flat = Grid(4, 4, [](double u, double v, double* p, double* n) {
            p[0] = u * 4;
            p[1] = v * 4;
            p[2] = 0;
            n[0] = n[1] = 0;
            n[2] = 1;
        });
        // The bodies go into the document's list as well as the list handed to the dialogs.
        thelist->Insert(sphere);
        thelist->Insert(flat);
        list.Add(sphere);
        list.Add(flat);
    }
    SolidClass* sphere = nullptr;
    SolidClass* flat = nullptr;
};

TEST_F(FalseColorBodies, TheFirstCheckScansTheBodiesAndColoursThemByTheirCurvature) {
    kvoCrvPlotSettingsDlgC d(&list, 0, 0);
    // The check is called directly, so neither the timer nor a shown dialog is needed.
    d.CheckForUpdate(0);
    EXPECT_NEAR(d.ShownMax(), 0.25, 1e-3);
    EXPECT_NEAR(d.ShownMin(), 0.0, 1e-9);
    const RGB8 first = d.ColorTable().front(), last = d.ColorTable().back();
    const long ns = Vertices(sphere), nf = Vertices(flat);
    // The top two bands both pass. The mapping cuts to a whole band, so a vertex a trace below the
    // maximum falls one lower: 0.2499 / 0.25 x 164 = 163.9 gives band 163.
    long atTop = 0;
    for (long i = 0; i < ns; ++i)
        atTop +=
            sphere->data.Analysis.m_curvatureColors[i] == last ||
            sphere->data.Analysis.m_curvatureColors[i] == d.ColorTable()[size_t(d.Bands() - 2)];
    EXPECT_EQ(atTop, ns) << "the sphere at the top of the bar";
    for (long i = 0; i < nf; ++i)
        EXPECT_EQ(flat->data.Analysis.m_curvatureColors[i], first) << i;
    // Typed ranges: text that does not read, an infinite number and an inverted range change
    // nothing; a good maximum recolours.
    Send(d, 100, kvoEventDlg(257));
    struct Case {
        unsigned id;
        const char* text;
        double min, max;
    };
    const double max0 = d.ShownMax();
    // The rows build on one another: each refused text must leave 0 to max0 for the next. "1e999"
    // overflows a double, -1 lies below the minimum of 0, and 5 lies above the maximum of about
    // 0.25.
    const Case cases[] = {
        {kvoFalseColorDlgC::kMaxEdit, "abc", 0, max0},
        {kvoFalseColorDlgC::kMaxEdit, "1e999", 0, max0},
        {kvoFalseColorDlgC::kMaxEdit, "-1", 0, max0},
        {kvoFalseColorDlgC::kMinEdit, "5", 0, max0},
        {kvoFalseColorDlgC::kMaxEdit, "0.5", 0, 0.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        TypeText(d, c.id, c.text);
        EXPECT_DOUBLE_EQ(d.ShownMin(), c.min);
        EXPECT_DOUBLE_EQ(d.ShownMax(), c.max);
    }
    // The accepted maximum is the edit that calls for a repaint of the recoloured bodies.
    EXPECT_EQ(d.RepaintPending(), 1);
    // Gaussian 0.25 of 0.5: half way up the bar.
    const int half = int(0.25 / 0.5 * (d.Bands() - 1) + 1e-3);
    // 0.25 / 0.5 x 164 gives band 82. Band 81 passes too, for vertices whose curvature comes out a
    // trace under 0.25.
    long mid = 0;
    for (long i = 0; i < ns; ++i) {
        const RGB8 c = sphere->data.Analysis.m_curvatureColors[i];
        mid += c == d.ColorTable()[size_t(half)] || c == d.ColorTable()[size_t(half - 1)];
    }
    EXPECT_EQ(mid, ns);
}

TEST_F(FalseColorBodies, BandClicksMarkAndClearAndControlClicksNarrowTheRange) {
    kvoCrvPlotSettingsDlgC d(&list, 0, 0x8000000u);
    ASSERT_TRUE(d.Manage());
    Send(d, 100, kvoEventDlg(257)); // shown again: the first check ran already
    const kvoRect bar = d.BarRect();
    // Takes a point in the dialog's own coordinates, as BarRect gives them, and converts it
    // because the event carries a screen position. It returns whether the dialog handled the
    // click, which is how the test tells a click that did something from one that did not.
    auto click = [&](short x, short y, unsigned flags) {
        kvoPoint p(x, y);
        d.ClientToScreen(p);
        kvoEvent e(2, 0, nullptr);
        e.m_pos = p;
        e.m_metaFlags = flags;
        d.DispatchEvent(100, e);
        return e.IsHandled();
    };
    // The flat face sits in band 0, the bottom row of the bar.
    EXPECT_TRUE(click(short(bar.left + 2), bar.bottom, kvoEvtLeftDown));
    // The bottom row still belongs to the bar, as its rectangle includes both ends. Marking turns
    // the vertices of the band black.
    EXPECT_EQ(d.MarkedBand(), 0);
    for (long i = 0; i < Vertices(flat); ++i)
        EXPECT_EQ(flat->data.Analysis.m_curvatureColors[i], RGB8(0, 0, 0)) << i;
    EXPECT_FALSE(click(short(bar.left + 2), bar.bottom, kvoEvtLeftDown)) << "marked already";
    EXPECT_FALSE(click(short(bar.left + 2), bar.bottom, kvoEvtLeftDown | kvoEvtOnEdge));
    EXPECT_TRUE(click(2, 2 + bar.top, kvoEvtLeftDown)) << "outside the bar clears";
    EXPECT_EQ(d.MarkedBand(), -1);
    // Clearing the mark must also give the bodies their band colours back, not just reset the
    // number.
    EXPECT_EQ(flat->data.Analysis.m_curvatureColors[0], d.ColorTable().front());
    // Control-clicks: the upper quarter lowers the maximum, the lower quarter raises the
    // minimum.
    const int h = bar.bottom - bar.top + 1;
    // The bar has h = 165 rows. The upper click on row 41 takes 41/165 off the range, so a maximum
    // of 0.25 falls to about 0.188.
    const double min0 = d.ShownMin(), max0 = d.ShownMax();
    const short yUp = short(bar.top + h / 4 - 1), yDown = short(bar.top + 3 * h / 4 - 1);
    EXPECT_TRUE(click(short(bar.left + 1), yUp, kvoEvtRightDown));
    EXPECT_NEAR(d.ShownMax(), max0 - (max0 - min0) * (h / 4) / h, 1e-12);
    EXPECT_DOUBLE_EQ(d.ShownMin(), min0);
    // Read again because the first click changed the range. The lower click leaves 165 - 123 = 42
    // rows beneath it, so the minimum rises by 42/165 of the narrowed range, to about 0.048.
    const double min1 = d.ShownMin(), max1 = d.ShownMax();
    EXPECT_TRUE(click(short(bar.left + 1), yDown, kvoEvtRightDown));
    EXPECT_NEAR(d.ShownMin(), min1 + (max1 - min1) * (h - 3 * h / 4) / h, 1e-12);
    EXPECT_DOUBLE_EQ(d.ShownMax(), max1);
    d.Unmanage();
}

TEST_F(FalseColorBodies, RangesAndKindStayInTheWindowAndRecalculateAllClearsThem) {
    {
        kvoCrvPlotSettingsDlgC d(&list, 0, 0);
        d.CheckForUpdate(0);
        Send(d, 104, kvoEventRadioBtn(0x700, d.FindCtl(104))); // first principal
        EXPECT_EQ(d.Kind(), 2);
        // Each kind has a range of its own, index 0 for Gaussian and 2 for the first principal
        // curvature, which is 1/2 on a sphere of radius 2. Scanning the new kind must not
        // overwrite the old one's.
        EXPECT_NEAR(settings.surfAnal.maximum[0], 0.25, 1e-3) << "Gaussian kept";
        EXPECT_NEAR(d.ShownMax(), 0.5, 1e-3);
    }
    // Read after the dialog is gone: the kind and range live in the window's settings, where the
    // next dialog picks them up.
    EXPECT_EQ(settings.surfAnal.curvatureKind, 2);
    EXPECT_NEAR(settings.surfAnal.maximum[2], 0.5, 1e-3);
    {
        kvoCrvPlotSettingsDlgC d(&list, 0, 0);
        EXPECT_EQ(d.Kind(), 2);
        d.CheckForUpdate(0);
        Send(d, kvoFalseColorDlgC::kRecalcAll, kvoEventPushBtn(0x500, d.FindCtl(7)));
        // A minimum of 1e12 over a maximum of -1e12 stands for no range, and the first value
        // scanned replaces both. Kind 2 is left out because it is the one being shown.
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(settings.surfAnal.minimum[k], 1e12) << k;
            EXPECT_EQ(settings.surfAnal.maximum[k], -1e12) << k;
        }
    }
}

TEST_F(FalseColorDlg, TheDraftAngleRunsFromTheWorkPlanesNormal) {
    SolidClass* body = ThreeFaces();
    thelist->Insert(body);
    list.Add(body);
    struct Case {
        const char* name;
        double min, max;
        int top, side, bottom; // bands of the three faces; -1 the last band
    };
    // The faces stand at 90, 0 and -90 degrees, and the last band is 175. From 89 to 91 the top is
    // half way, 0.5 x 175 = 87.5, so band 87, while the side and the bottom lie below the range
    // and get band 0.
    const Case cases[] = {
        // Without a stored range: -1 to 1 degrees.
        {"no stored range", 1e12, -1e12, -1, 87, 0},
        {"-90 to 90", -90, 90, -1, 87, 0},
        {"around 90", 89, 91, 87, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before the dialog is made, so that the dialog starts from this range. Index 4 is
        // the draft angle's slot.
        settings.surfAnal.setMinMax(4, c.min, c.max);
        kvoDraftAnglePlotSettingsDlgC d(&list, 0, 0);
        d.CheckForUpdate(0);
        const RGB8* colours = body->data.Analysis.m_draftColors;
        ASSERT_NE(colours, nullptr);
        auto band = [&](int b) { return d.ColorTable()[size_t(b < 0 ? d.Bands() - 1 : b)]; };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(colours[i], band(c.top)) << i;
            // The colours of all faces lie in one array, four for each face: the side's at 4 to 7
            // and the bottom's at 8 to 11.
            EXPECT_EQ(colours[4 + i], band(c.side)) << i;
            EXPECT_EQ(colours[8 + i], band(c.bottom)) << i;
        }
    }
}

TEST_F(FalseColorDlg, AFailedAllocationLeavesThatBodyUncolouredUntilTheNextCheck) {
#if !defined(QM_FAILING_MALLOC)
    GTEST_SKIP() << "the sanitizers' allocator cannot be made to fail";
#else
    // 61 x 67 vertices: a colour buffer no other block of the check has the size of.
    SolidClass* plate = Grid(60, 66, [](double u, double v, double* p, double* n) {
        p[0] = u * 6;
        p[1] = v * 6;
        p[2] = 0;
        n[0] = n[1] = 0;
        n[2] = 1;
    });
    SolidClass* ball = Sphere(2.0);
    // The plate comes first in the list, so the ball shows that the check goes on to the next body
    // after a failure.
    for (SolidClass* s : {plate, ball}) {
        thelist->Insert(s);
        list.Add(s);
    }
    // The refused size is worked out from this count. With another count no allocation would fail
    // and the test would prove nothing.
    ASSERT_EQ(Vertices(plate), 61 * 67);
    {
        kvoCrvPlotSettingsDlgC d(&list, 0, 0);
        gFailBytes = size_t(61 * 67) * sizeof(RGB8);
        d.CheckForUpdate(0);
        // Cleared before the expectations, which may allocate memory themselves.
        gFailBytes = 0;
        EXPECT_EQ(plate->data.Analysis.m_curvatureColors, nullptr) << "left uncoloured";
        ASSERT_NE(ball->data.Analysis.m_curvatureColors, nullptr) << "the other body is coloured";
        const RGB8 top = ball->data.Analysis.m_curvatureColors[0];
        EXPECT_TRUE(top == d.ColorTable().back() || top == d.ColorTable()[size_t(d.Bands() - 2)]);
    }
    // The next colouring finds the memory.
    kvoCrvPlotSettingsDlgC d(&list, 0, 0);
    d.CheckForUpdate(0);
    ASSERT_NE(plate->data.Analysis.m_curvatureColors, nullptr);
    // The plate has curvature 0, the minimum of the range, hence the first colour.
    EXPECT_EQ(plate->data.Analysis.m_curvatureColors[0], d.ColorTable().front());
#endif
}

TEST_F(FalseColorDlg, BodiesWithoutFacetsAreSkipped) {
    auto* bare = new SolidClass;
    thelist->Insert(bare);
    list.Add(bare);
    kvoCrvPlotSettingsDlgC d(&list, 0, 0);
    d.CheckForUpdate(0);
    EXPECT_EQ(bare->data.Analysis.m_curvatureColors, nullptr);
    // 1e12 is the minimum of a range that no value has touched yet.
    EXPECT_EQ(d.ShownMin(), 1e12) << "nothing to scan: no range";
}

} // namespace
