// Writing and reading 10,000 bodiless solid records with 20 per-edge records each, against the
// same values written and read straight through the typed stream calls in the same run. The
// argument is the form (0 binary, 1 text).
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "model/modeler/gei_filedata.h"
#include "model/preferences/prefs.h"
#include "model/solids/solid.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr long kSolids = 10000;
constexpr long kRecords = 20;

struct Solids {
    // Solid i gets D1 = i + 0.5 and S1 = i modulo 7, so solid 9 holds 9.5 and 2 and the records
    // are not all alike.
    Solids() {
        PREFS_Init();
        for (long i = 0; i < kSolids; ++i) {
            auto s = std::make_unique<SolidClass>();
            s->data.D1 = 0.5 + i;
            s->data.S1 = short(i % 7);
            for (long r = 0; r < kRecords; ++r) {
                // The second argument runs from 1 to 20, and the three calls for one r share it.
                s->SetMiscClass(1, r + 1, 0, 0.25 * r);
                s->SetMiscClass(7, r + 1, r + 2, 0);
                s->SetMiscClass(14, r + 1, 0, 1.5 * r);
            }
            all.push_back(std::move(s));
        }
    }
    std::vector<std::unique_ptr<SolidClass>> all;
};

Solids& TheSolids() {
    // Built by whichever benchmark runs first, before its timed loop, and shared by all the runs.
    // Nothing here changes the solids afterwards, so both benchmarks write the same values.
    static Solids s;
    return s;
}

// Turns the benchmark argument into the stream mode: 0 gives 2 (binary), 1 gives 1 (text).
char ModeOf(benchmark::State const& state) {
    return state.range(0) == 0 ? 2 : 1;
}

void Pt(long f, char m, Pt3D const& p) {
    FILEIO_write_double(f, m, p.x);
    FILEIO_write_double(f, m, p.y);
    FILEIO_write_double(f, m, p.z);
}

// The values a current record of a bodiless solid holds, in its order, without the record.
void WriteRaw(SolidClass const& s, long f, char m) {
    // ReadRaw takes the values back by position alone, so any change of order, type or count here
    // must be made there too.
    const SolidStruct& d = s.data;
    FILEIO_write_long(f, m, 0); // size field
    FILEIO_write_short(f, m, 15);
    for (int i = 0; i < 3; ++i)
        FILEIO_write_long(f, m, 0);
    // The stream's long is written from 32 bits, so the wider members are narrowed explicitly.
    FILEIO_write_long(f, m, int32_t(d.RefId2));
    FILEIO_write_long(f, m, int32_t(d.RefId1));
    for (short v : {d.S1, d.S2, d.S3, d.S4})
        FILEIO_write_short(f, m, v);
    for (Pt3D const* p : {&d.XAxis, &d.YAxis, &d.P1, &d.P2, &d.P3, &d.P4})
        Pt(f, m, *p);
    FILEIO_write_short(f, m, d.S5);
    FILEIO_write_short(f, m, d.S6);
    FILEIO_write_long(f, m, int32_t(d.L1));
    FILEIO_write_long(f, m, int32_t(d.L2));
    FILEIO_write_short(f, m, 1);
    for (int i = 0; i < 3; ++i)
        FILEIO_write_char(f, m, 0);
    // Filler in the place of values a record holds; ReadRaw reads these and drops them.
    for (int i = 0; i < 3; ++i)
        FILEIO_write_double(f, m, 100.0);
    FILEIO_write_long(f, m, 0);
    for (double v : {d.D1, d.D2, d.D3, d.D4, d.D5, d.D6, d.D7})
        FILEIO_write_double(f, m, v);
    for (int i = 0; i < 3; ++i)
        FILEIO_write_char(f, m, 0);
    FILEIO_write_pointer(f, m, 0);
    FILEIO_write_pointer(f, m, 0);
    // The count goes ahead of the entries, so that the reader can size its vector before filling
    // it.
    FILEIO_write_long(f, m, int32_t(s.MiscCount()));
    for (long i = 0; i < s.MiscCount(); ++i) {
        SolidMiscClass const& r = *s.MiscAt(i);
        for (double v : {r.V1, r.V2, r.V3})
            FILEIO_write_double(f, m, v);
        for (long v : {r.Id, r.N1, r.N2, r.N3, r.N4})
            FILEIO_write_long(f, m, int32_t(v));
        FILEIO_write_char(f, m, char(r.F1));
        FILEIO_write_char(f, m, char(r.F2));
        FILEIO_write_double(f, m, r.V4);
        FILEIO_write_double(f, m, r.V5);
    }
    FILEIO_write_short(f, m, d.IsoU);
    FILEIO_write_short(f, m, d.IsoV);
    // Both lists are empty, so a zero stands for each and no ids follow.
    FILEIO_write_long(f, m, 0); // edge ids
    FILEIO_write_long(f, m, 0); // face ids
    FILEIO_write_char(f, m, char(d.Status));
    for (int i = 0; i < 3; ++i)
        FILEIO_write_long(f, m, 0); // clues, two texts
    FILEIO_write_short(f, m, short(d.MaterialId));
    FILEIO_write_double(f, m, d.Density);
    FILEIO_write_short(f, m, 0);
}

// Reads back what WriteRaw wrote, keeping the values.
void ReadRaw(long f, char m, SolidStruct& d, std::vector<SolidMiscClass>& misc) {
    // Values that are not kept must still be read: each call moves the stream on, and skipping one
    // would shift everything after it.
    FILEIO_read_long(f, m);
    FILEIO_read_short(f, m);
    for (int i = 0; i < 3; ++i)
        FILEIO_read_long(f, m);
    d.RefId2 = FILEIO_read_long(f, m);
    d.RefId1 = FILEIO_read_long(f, m);
    for (short* v : {&d.S1, &d.S2, &d.S3, &d.S4})
        *v = FILEIO_read_short(f, m);
    for (Pt3D* p : {&d.XAxis, &d.YAxis, &d.P1, &d.P2, &d.P3, &d.P4}) {
        p->x = FILEIO_read_double(f, m);
        p->y = FILEIO_read_double(f, m);
        p->z = FILEIO_read_double(f, m);
    }
    d.S5 = FILEIO_read_short(f, m);
    d.S6 = FILEIO_read_short(f, m);
    d.L1 = FILEIO_read_long(f, m);
    d.L2 = FILEIO_read_long(f, m);
    FILEIO_read_short(f, m);
    for (int i = 0; i < 3; ++i)
        FILEIO_read_char(f, m);
    for (int i = 0; i < 3; ++i)
        FILEIO_read_double(f, m);
    FILEIO_read_long(f, m);
    for (double* v : {&d.D1, &d.D2, &d.D3, &d.D4, &d.D5, &d.D6, &d.D7})
        *v = FILEIO_read_double(f, m);
    for (int i = 0; i < 3; ++i)
        FILEIO_read_char(f, m);
    FILEIO_read_pointer(f, m);
    FILEIO_read_pointer(f, m);
    const long n = FILEIO_read_long(f, m);
    // A negative count gives an empty vector; converted straight to size_t, -1 would ask for an
    // enormous one.
    misc.resize(size_t(n > 0 ? n : 0));
    for (SolidMiscClass& r : misc) {
        for (double* v : {&r.V1, &r.V2, &r.V3})
            *v = FILEIO_read_double(f, m);
        // The addresses are listed in the order WriteRaw writes the values: three doubles, five
        // longs, two chars, two doubles.
        for (long* v : {&r.Id, &r.N1, &r.N2, &r.N3, &r.N4})
            *v = FILEIO_read_long(f, m);
        r.F1 = FILEIO_read_char(f, m);
        r.F2 = FILEIO_read_char(f, m);
        r.V4 = FILEIO_read_double(f, m);
        r.V5 = FILEIO_read_double(f, m);
    }
    d.IsoU = FILEIO_read_short(f, m);
    d.IsoV = FILEIO_read_short(f, m);
    FILEIO_read_long(f, m);
    FILEIO_read_long(f, m);
    // Goes through unsigned char so that a status above 127 does not come back negative where char
    // is signed: 200 is read as -56 and becomes 200 again.
    d.Status = static_cast<unsigned char>(FILEIO_read_char(f, m));
    for (int i = 0; i < 3; ++i)
        FILEIO_read_long(f, m);
    // The same for 16 bits: an id of 40000 is written as the short -25536, and the cast restores
    // it.
    d.MaterialId = static_cast<uint16_t>(FILEIO_read_short(f, m));
    d.Density = FILEIO_read_double(f, m);
    FILEIO_read_short(f, m);
}

// One iteration writes all the solids to a new temporary file and reads them all back, so the time
// covers both directions and the file's creation and removal.
void BM_SolidRecords(benchmark::State& state) {
    Solids& solids = TheSolids();
    const char mode = ModeOf(state);
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        const long h = FILEIO_Handle(f);
        // This is global state of the stream code, not of the handle, so it is reset before the
        // writing and again before the reading.
        asc_Start = 0;
        for (auto const& s : solids.all)
            s->WriteOther(h, mode, 10);
        // Besides going back to the start, this is the repositioning C requires between writing to
        // a stream and reading from it.
        std::rewind(f);
        asc_Start = 0;
        for (long i = 0; i < kSolids; ++i) {
            // A new solid for each record, so nothing carries over from the one before; building
            // and destroying it is part of the time.
            SolidClass back;
            // 101 is the result taken as a good read; anything else turns the run into an error.
            if (back.ReadOther(h, mode) != 101) state.SkipWithError("a record did not read");
            benchmark::DoNotOptimize(back.data.D1);
        }
        std::fclose(f);
    }
    // Runs once after the timed loop, so it does not count in the result.
    GEI_ClearPlaceholders();
    state.SetItemsProcessed(state.iterations() * kSolids);
}

// Follows the same steps as BM_SolidRecords, file handling and resets included, so the difference
// between the two is the cost of the record code and the solid object.
void BM_RawValues(benchmark::State& state) {
    Solids& solids = TheSolids();
    const char mode = ModeOf(state);
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        const long h = FILEIO_Handle(f);
        asc_Start = 0;
        for (auto const& s : solids.all)
            WriteRaw(*s, h, mode);
        std::rewind(f);
        asc_Start = 0;
        for (long i = 0; i < kSolids; ++i) {
            // New for each record, like the solid in the other benchmark, so the vector's
            // allocation is timed here as well.
            SolidStruct back;
            std::vector<SolidMiscClass> misc;
            ReadRaw(h, mode, back, misc);
            benchmark::DoNotOptimize(back.D1);
        }
        std::fclose(f);
    }
    // One item is a solid both written and read, as in BM_SolidRecords.
    state.SetItemsProcessed(state.iterations() * kSolids);
}

// Each benchmark runs in both forms; compare results with the same argument.
BENCHMARK(BM_SolidRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
