// The section tables the drawing takes part in: layers, symbols, document variables and view
// definitions, with the 'G' and 'Y' extensions.

#include "lkfixture.h"

#include "model/exchange/lanrek/lksections.h"
#include "model/preferences/prefs.h"

#include <cmath>

using namespace lktest;

namespace {

// Cuts out the bytes from the start of one section to the start of another. The file's words from
// index 2 on are read as section offsets, so slot 2 is word 4. nextSlot must name the section that
// lies next in the file, which need not be slot + 1: the document variables test passes 4 and then
// 3.
ByteVec Section(const ByteVec& file, int slot, int nextSlot) {
    const uint32_t from = WordAt(file, 2 + slot);
    const uint32_t to = WordAt(file, 2 + nextSlot);
    return ByteVec(file.begin() + from, file.begin() + to);
}

int OpenRead(const std::string& path, io_buf** io, lkDrawing* d) {
    return ioOpen(io, path.c_str(), int(path.size()), LK_OPEN_READ, d);
}

} // namespace

TEST(LkSections, LayerTableNumbersUserLayersAsWritten) {
    ScratchFolder folder;
    const std::string path = folder.File("layers.lnr");
    RecordingDrawing source;
    source.layersToWrite = {
        {3, "Base", false, true, true, 4, 12},
        {7, "Hidden", true, false, false, 2, 70000},
        {600, "Far", false, false, true, 6, 0},
    };
    io_buf* io = nullptr;
    ASSERT_EQ(ioOpen(&io, path.c_str(), int(path.size()), LK_OPEN_WRITE, &source), 1);
    // While writing, the map is indexed by the drawing's own layer number and gives the position
    // in the written table, so its size is the highest number plus one: 600 + 1.
    ASSERT_EQ(io->layerMap.size(), 601u);
    EXPECT_EQ(io->layerMap[3], 0);
    EXPECT_EQ(io->layerMap[7], 1);
    EXPECT_EQ(io->layerMap[600], 2);
    EXPECT_EQ(ioClose(io), 1);

    const ByteVec table = Section(ReadBytes(path), 2, 5);
    Bytes expected;
    // The table holds a count and then, per layer, a name, a flag word and a number. In the top
    // byte of the flag word 0x02 marks the work layer and 0x01 a hidden one, and the next byte is
    // the colour code, so Base gives 0x02030000. The colours of the other two layers are written
    // as code 0. The last number keeps its low 16 bits: 70000 becomes 4464. The numbers 3, 7 and
    // 600 are not stored.
    expected.I(3)
        .S("Base")
        .I(0x02030000)
        .I(12)
        .S("Hidden")
        .I(0x01000000)
        .I(int16_t(70000 & 0xFFFF))
        .S("Far")
        .I(0)
        .I(0);
    EXPECT_EQ(table, expected.b);

    // Read back: the colour code 3 is the colour-table index 4; the hidden layer is created
    // hidden; the work flag picks the work layer.
    RecordingDrawing d;
    d.setsWork = true;
    ASSERT_EQ(OpenRead(path, &io, &d), 1);
    // Code 0 names no colour and comes back as 255, so the colours 2 and 6 of the source do not
    // survive the round trip.
    EXPECT_EQ(d.layersMade, (std::vector<std::pair<std::string, int>>{
                                {"Base", 4}, {"Hidden", 255}, {"Far", 255}}));
    EXPECT_EQ(d.events, (std::vector<std::string>{"layer Base visible", "layer Hidden hidden",
                                                  "layer Far visible"}));
    EXPECT_EQ(d.workLayers, std::vector<std::string>{"Base"});
    // After reading, the map runs the other way: it is indexed by position in the file and gives
    // the number under which the drawing created the layer, here from 10 on.
    EXPECT_EQ(io->layerMap, (std::vector<uint16_t>{10, 11, 12}));
    ioClose(io);
}

TEST(LkSections, LayerTableReadingRules) {
    ScratchFolder folder;
    const std::string path = folder.File("a.lnr");
    Bytes layers;
    // Four layers that each meet a different rule: a hidden one with a colour code, one whose name
    // begins with a dot, the work layer, and a hidden one with a space in its name.
    layers.I(4)
        .S("construction")
        .I(0x01030000)
        .I(0)
        .S(".temporary")
        .I(0)
        .I(0)
        .S("other")
        .I(0x02000000)
        .I(0)
        .S("dimension lines")
        .I(0x01000000)
        .I(0);
    WriteBytes(path, LegacyFile(Bytes().endMarker(), {{"line", 3}}, 5, {{2, layers}}));

    for (bool showAll : {false, true}) {
        RecordingDrawing d;
        d.displayAll = showAll;
        d.setsWork = true;
        io_buf* io = nullptr;
        ASSERT_EQ(OpenRead(path, &io, &d), 1);
        // The names "construction" and "dimension lines" get a capital first letter while "other"
        // stays as it is, and ".temporary" creates no layer.
        EXPECT_EQ(d.layersMade,
                  (std::vector<std::pair<std::string, int>>{
                      {"Construction", 4}, {"other", 255}, {"Dimension lines", 255}}));
        // With displayAll set, the hidden flag 0x01 of the first layer is overruled.
        EXPECT_EQ(d.events[0],
                  showAll ? "layer Construction visible" : "layer Construction hidden");
        EXPECT_EQ(d.workLayers, std::vector<std::string>{"other"});
        // The skipped ".temporary" still needs an entry, or the positions after it would shift. It
        // shares the number 10 of the first layer, so objects on it land there.
        EXPECT_EQ(io->layerMap, (std::vector<uint16_t>{10, 10, 11, 12}));
        ioClose(io);
    }

    // Without a work flag, the first visible layer becomes the work layer.
    Bytes plain;
    // Layer "a" has the hidden flag and "b" has no flags, so the choice falls on "b" although it
    // comes second.
    plain.I(2).S("a").I(0x01000000).I(0).S("b").I(0).I(0);
    WriteBytes(path, LegacyFile(Bytes().endMarker(), {{"line", 3}}, 5, {{2, plain}}));
    RecordingDrawing d;
    d.setsWork = true;
    io_buf* io = nullptr;
    ASSERT_EQ(OpenRead(path, &io, &d), 1);
    EXPECT_EQ(d.workLayers, std::vector<std::string>{"b"});
    ioClose(io);
}

TEST(LkSections, LayerColourCodes) {
    for (int index = 0; index < 10; ++index) {
        const int code = lkLayerCodeFromColor(static_cast<unsigned char>(index));
        // A code of 0 means the colour cannot be written, so just the indexes that have a code are
        // checked for coming back unchanged.
        if (code) {
            EXPECT_EQ(lkLayerColorFromCode(code), index) << index;
        }
    }
    EXPECT_EQ(lkLayerCodeFromColor(6), 0);
    // Codes and indexes are different scales: index 6 has no code, yet code 6 is valid and stands
    // for index 7.
    EXPECT_EQ(lkLayerColorFromCode(6), 7);
    EXPECT_EQ(lkLayerColorFromCode(0), 255);
}

TEST(LkSections, SymbolTableAndInstanceNames) {
    ScratchFolder folder;
    const std::string path = folder.File("s.lnr");
    Bytes line;
    line.header().V(0, 0, 0).V(1, 0, 0).I(0).I(0);
    Bytes symbols;
    // A symbol is a name, the number of its objects, the object records, and then a value, a point
    // and a flag. "bolt" holds one line and "nut" holds nothing, so its value follows its count
    // directly.
    symbols.I(2)
        .S("library/bolt")
        .I(1)
        .record(0, line)
        .I(5)
        .V(1, 2, 3)
        .I(1)
        .S("nut")
        .I(0)
        .I(6)
        .V(4, 5, 6)
        .I(0);
    Bytes instance;
    // After the name come the number of attributes and the symbol index, then the attributes
    // themselves, 16 transform values and two strings. The second instance has 0 attributes, so
    // its transform follows the index -1 at once.
    instance.header().S("ignored").I(1).I(1).S("attr").R(2);
    for (int i = 0; i < 16; ++i)
        instance.R(i == 3 ? 7 : 0);
    instance.S("t1").S(nullptr);
    Bytes beyond;
    beyond.header().S("own").I(0).I(-1);
    for (int i = 0; i < 16; ++i)
        beyond.R(0);
    beyond.S(nullptr).S(nullptr);
    WriteBytes(path, LegacyFile(Bytes().record(1, instance).record(1, beyond).endMarker(),
                                {{"line", 3}, {"instanc2", 2}, {"symbmast", 2}, {"gobject", 3}}, 5,
                                {{3, symbols}}));
    RecordingDrawing d;
    io_buf* io = nullptr;
    ASSERT_EQ(OpenRead(path, &io, &d), 1);
    // The drawing hears of the symbols in file order and without the path before the last slash.
    // The io's own list below is the reverse: "nut", read last, is at 0 and "bolt" at 1.
    EXPECT_EQ(d.symbols, (std::vector<std::string>{"bolt", "nut"}));
    ASSERT_EQ(io->symbols.size(), 2u);
    EXPECT_EQ(io->symbols[1].name, "bolt");
    EXPECT_EQ(io->symbols[1].value, 5);
    ExpectPoint(io->symbols[1].point, 1, 2, 3);
    EXPECT_EQ(io->symbols[1].flag, 1);
    EXPECT_EQ(io->symbols[0].name, "nut");
    EXPECT_EQ(io->symbols[0].flag, 0);
    // The line inside "bolt" is delivered between its group begin and group end. An empty symbol
    // still opens and closes a group.
    EXPECT_EQ(d.events, (std::vector<std::string>{"symbol on", "group begin", "object 27",
                                                  "group end 1", "symbol off", "symbol on",
                                                  "group begin", "group end 2", "symbol off"}));
    d.io = io;
    int status = 0;
    EXPECT_EQ(objRead(io, &status), LKC_INSTANC2);
    EXPECT_EQ(objRead(io, &status), LKC_INSTANC2);
    // The symbol's line was recorded first, so the two instances are the objects 1 and 2.
    ASSERT_EQ(d.objects.size(), 3u);
    const lkInstance* named = d.Get<lkInstance>(1);
    // Index 1 picks "bolt" from the reversed list, and that name replaces the "ignored" stored in
    // the record itself.
    EXPECT_STREQ(named->name.get(), "bolt");
    EXPECT_EQ(named->transform[3], 7);
    EXPECT_STREQ(named->texts[0].get(), "t1");
    // A negative symbol index names nothing.
    EXPECT_TRUE(d.Get<lkInstance>(2)->name.IsNull());
    EXPECT_EQ(d.exact, (std::vector<bool>{true, true}));
    ioClose(io);
}

TEST(LkSections, DocumentVariablesWrittenAndIgnored) {
    PREFS_Init();
    // Unit type 4 writes the millimetre pen widths converted to inches, such as 0.5 / 25.4, while
    // type 1 writes inch widths such as 0.016.
    for (short unit : {short(1), short(4)}) {
        prefs->m_units->m_unitType = unit;
        ScratchFolder folder;
        const std::string path = folder.File("v.lnr");
        ASSERT_EQ(WriteLegacy(path, [](io_buf*) {}), 1);
        // The section of slot 3 follows that of slot 4 in the written file, so its start marks the
        // end of the variables.
        const ByteVec section = Section(ReadBytes(path), 4, 3);
        MemIO m(section);
        int32_t tag = -1, length = 0;
        ASSERT_EQ(ioFormat(&m.io, "il", &tag, &length), 0);
        EXPECT_EQ(tag, 0);
        char name[20] = {};
        // One byte less than the buffer, which leaves room for the closing null. The capacity is
        // passed by address, so it is set again before each further name.
        uint16_t capacity = 19;
        int32_t count = 0;
        double widths[8];
        ioFormat(&m.io, "C i 8R", &capacity, name, &count, widths);
        EXPECT_STREQ(name, "$PENWEIGHTS");
        EXPECT_EQ(count, 8);
        EXPECT_DOUBLE_EQ(widths[3], unit == 4 ? 0.5 / 25.4 : 0.016);
        EXPECT_DOUBLE_EQ(widths[7], unit == 4 ? 2.0 / 25.4 : 0.05);
        // Starts at a value other than the expected one, so that the check for 0 proves the
        // variable was really read.
        int16_t zero = 5;
        capacity = 19;
        ioFormat(&m.io, "il C s", &tag, &length, &capacity, name, &zero);
        EXPECT_STREQ(name, "$INTUNITS");
        EXPECT_EQ(zero, 0);
        capacity = 19;
        ioFormat(&m.io, "il C", &tag, &length, &capacity, name);
        EXPECT_STREQ(name, "$END");
        // "$END" must be the last thing in the section, with no bytes left over.
        EXPECT_EQ(m.Position(), static_cast<long>(section.size()));

        RecordingDrawing d;
        // Reading the same file back succeeds and sends the drawing no event: the variables are
        // stepped over.
        EXPECT_EQ(ReadRecords(path, &d), 0);
        EXPECT_TRUE(d.events.empty());
    }
    PREFS_CleanUp();
}

TEST(LkSections, ViewDefinitionsOtherThanStandardViews) {
    ScratchFolder folder;
    const std::string path = folder.File("v.lnr");
    Bytes views;
    views.I(0).I(3);
    for (const char* title : {"Top", "Detail A", "Front"})
        views.S(title).I(1).V(0, 0, 5).V(0, 0, 0).V(0, 1, 0);
    WriteBytes(path, LegacyFile(Bytes().endMarker(), {{"file", 14}}, 5, {{6, views}}));
    RecordingDrawing d;
    io_buf* io = nullptr;
    ASSERT_EQ(OpenRead(path, &io, &d), 1);
    // "Top" and "Front" are names of standard views and are passed over, so one of the three
    // definitions reaches the drawing.
    EXPECT_EQ(d.views, std::vector<std::string>{"Detail A"});
    ioClose(io);

    // Before document version 10 a title is a field of 64 bytes.
    Bytes old;
    old.I(0).I(1);
    std::string field = "Section B";
    // The old field has a fixed width, so the title is filled up with nulls to 64 bytes. With
    // fewer bytes the integer and the vectors after it would be read from the wrong place.
    field.resize(64, '\0');
    for (char c : field)
        old.raw({static_cast<unsigned char>(c)});
    old.I(1).V(0, 0, 5).V(0, 0, 0).V(0, 1, 0);
    WriteBytes(path, LegacyFile(Bytes().endMarker(), {{"file", 9}}, 5, {{6, old}}));
    RecordingDrawing o;
    ASSERT_EQ(OpenRead(path, &io, &o), 1);
    EXPECT_EQ(o.views, std::vector<std::string>{"Section B"});
    ioClose(io);
}
