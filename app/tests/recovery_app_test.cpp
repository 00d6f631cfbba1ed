// Damaged drawings in the running application: a drawing of every kind of entity, saved in both
// file forms and cut short at every record's end (and a byte either side) and at points all
// through the file, opens with every entity wholly before the cut, in file order; what it leaves
// out (a hatch whose boundary's links were lost, a drawing view's curves whose links were cut)
// the alert counts, and it names the damaged record and how many records came before it.
#include "app/tests/running_app.h"

#include "foundation/filestream/asc_stream.h"
#include "model/entities/layers.h"
#include "model/entities/linkrecords.h"
#include "model/filemgr/native_writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

std::string Bytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One entity record as the file holds it: its type and where it ends.
struct Record {
    int type = 0;
    size_t end = 0;
};

class Recovery : public RunningApp {
protected:
    // The records of the current drawing in a file of it, found as the writer writes them.
    static std::vector<Record> Records(std::string const& file, char mode) {
        std::vector<Record> out;
        size_t at = std::string::npos;
        for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
            EntData* e = el->Data();
            if (!NATIVE_WritesEntity(e, false)) continue;
            e->m_flags.linkCount = short(LINK_CountWrittenLinks(e));
            std::FILE* f = std::tmpfile();
            const long stream = FILEIO_Handle(f);
            FILEIO_write_short(stream, mode, NATIVE_TypeWord(e, 10));
            e->WriteHeader(stream, mode, 10);
            std::fflush(f);
            std::string record;
            std::rewind(f);
            for (int c; (c = std::getc(f)) != EOF;)
                record += char(c);
            std::fclose(f);
            asc_Start = 0;
            if (at == std::string::npos) at = file.find(record);
            EXPECT_TRUE(at != std::string::npos && file.compare(at, record.size(), record) == 0)
                << "record " << out.size() + 1 << " of type " << e->m_flags.type;
            if (at == std::string::npos) return {};
            at += record.size();
            out.push_back({e->m_flags.type, at});
        }
        return out;
    }
    // The number a note of the alert gives, 0 without the note.
    static long Told(std::string const& report, std::string const& pattern) {
        std::smatch m;
        return std::regex_search(report, m, std::regex(pattern)) ? std::stol(m[1]) : 0;
    }
    // Opens the file at path in a window of its own as the open command does; the read's result.
    static short Open(std::string const& path, char mode) {
        EXPECT_EQ(WINDOW_AddDrawing(0), 1);
        double version = FILEIO_PROGRAM_VERSION;
        FileNameSpec spec(path.c_str());
        spec.stream = FILEIO_open_file(mode, FILEIO_READ, path.c_str(), &version, 1);
        if (!spec.stream) return -1;
        FileFlags flags;
        return readdatabase(spec, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1);
    }
};

TEST_F(Recovery, ADrawingOfEveryKindCutAnywhereOpensEveryRecordBeforeTheCut) {
    Step([this] {
        Reopen(std::string(QM_JOURNEY_DATA) + "/everykind.vq3", 2);
        kvoDrawWindowClass* source = WINDOW_CurDrawWindow();
        for (char mode : {char(2), char(1)}) {
            SCOPED_TRACE(mode == 2 ? "binary" : "text");
            const std::string path = root + "docs/whole.vq3";
            ASSERT_EQ(NATIVE_SaveDrawing(path.c_str(), mode, 0), 1);
            const std::string whole = Bytes(path);
            const std::vector<Record> records = Records(whole, mode);
            ASSERT_GE(records.size(), 20u);
            std::set<int> kinds;
            for (Record const& r : records)
                kinds.insert(r.type);
            ASSERT_GE(kinds.size(), 12u) << "a drawing of every kind";
            std::set<size_t> cuts;
            for (Record const& r : records)
                for (size_t d : {r.end - 1, r.end, r.end + 1})
                    cuts.insert(d);
            cuts.insert(whole.size() - 1);
            for (size_t k = 1; k < 80; ++k)
                cuts.insert(whole.size() * k / 80);
            const std::string cutPath = root + "docs/cut.vq3";
            for (size_t cut : cuts) {
                // A text cut that takes a line end alone takes no data: it is no damage.
                if (mode == 1 && whole[cut] == '\n' &&
                    (cut + 1 == whole.size() ||
                     std::any_of(records.begin(), records.end(),
                                 [cut](Record const& r) { return r.end == cut + 1; })))
                    continue;
                const std::string where =
                    "cut at " + std::to_string(cut) + " of " + std::to_string(whole.size());
                SCOPED_TRACE(where);
                std::ofstream(cutPath, std::ios::binary) << whole.substr(0, cut);
                boxes.clear();
                const short result = Open(cutPath, mode);
                size_t complete = 0;
                while (complete < records.size() && records[complete].end <= cut)
                    ++complete;
                // The end marker behind the records: all of them are there.
                const bool inRecords = cut < records.back().end + 2;
                if (complete == 0) {
                    EXPECT_EQ(result, 0) << "nothing to open";
                    EXPECT_EQ(boxes.size(), 1u);
                } else {
                    EXPECT_EQ(result, 1) << NATIVE_LastReadReport();
                    EXPECT_TRUE(NATIVE_LastReadRecovered());
                    ASSERT_EQ(boxes.size(), 1u) << "one alert";
                    const std::string told = boxes[0].text;
                    EXPECT_LE(told.size(), 255u) << "what a box can show: " << told;
                    // In file order, less only what the alert counts as left out.
                    std::vector<int> got;
                    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
                        got.push_back(el->Data()->m_flags.type);
                        // A symbol's own members stand on no layer of the table.
                        if (el->Data()->m_flags.membership == 0) {
                            EXPECT_TRUE(layerlist->LayerExists(el->Data()->m_flags.layerId))
                                << "type " << el->Data()->m_flags.type;
                        }
                    }
                    const std::string report = NATIVE_LastReadReport();
                    const long leftOut = Told(report, "(\\d+) objects? (?:was|were) left out") +
                                         Told(report, "(\\d+) hatch(?:es)? lost");
                    EXPECT_EQ(long(got.size()) + leftOut,
                              long(inRecords ? complete : records.size()))
                        << report;
                    size_t next = 0;
                    for (int type : got) {
                        while (next < records.size() && records[next].type != type)
                            ++next;
                        ASSERT_LT(next++, records.size()) << "an entity out of file order";
                    }
                    if (inRecords) {
                        EXPECT_NE(report.find("ecord " + std::to_string(complete + 1)),
                                  std::string::npos)
                            << report;
                        const std::string before =
                            complete == 1
                                ? std::string("The record before it was read")
                                : std::to_string(complete) + " records before it were read";
                        EXPECT_NE(report.find(before), std::string::npos) << report;
                    }
                }
                WINDOW_SetFileChanged(0);
                WINDOW_CloseWindow(CurrentId());
                source->UpdateGlobalPtrs(1);
            }
        }
        WINDOW_SetFileChanged(0);
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
