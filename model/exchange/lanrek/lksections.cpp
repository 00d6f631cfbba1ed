// The layer table, the symbol table, the document variables and the view definitions of the
// legacy format, with the 'G' and 'Y' format extensions.

#include "model/exchange/lanrek/lksections.h"

#include "model/exchange/lanrek/lkdrawing.h"
#include "model/exchange/lanrek/lkobjects.h"
#include "model/exchange/lanrek/lkprivate.h"
#include "model/preferences/prefs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Moves the layer table, symbol table, document variables and view definitions between the file
// stream and the drawing that io_buf holds. The section handlers choose a helper by operation, and
// the helpers pass the records through ioFormat strings. Reading layers and symbols leaves
// layerMap and symbols in io_buf as lookup tables; symbFormatIO takes its names from the second.
// When writing, LK_SECTION_BEFORE_WRITE has to run before LK_SECTION_WRITE, because it collects
// the user layers that writeLayers goes through. The release operations empty these tables again.
constexpr unsigned kMapMinimum = 512;
constexpr short kMillimetreUnit = 4;

lkDrawing& drawingOf(io_buf* io) {
    static lkDrawing none;
    return io->drawing ? *io->drawing : none;
}

bool writing(const io_buf* io) {
    return io->mode == 'w';
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

long position(io_buf* io) {
    return std::ftell(io->stream);
}

// The layer map made before writing: every user layer gets the number of its entry in the
// layer table that is written, so the layer numbers of the objects and the table agree.
void makeWriteMap(io_buf* io) {
    io->userLayers.clear();
    drawingOf(io).UserLayers(io->userLayers);
    // The map is indexed by layer id, so it must reach past the largest id: ids 5 and 700 give 701
    // entries, ids 5 and 9 the minimum of 512. The assign below leaves 0 for ids that no user
    // layer has.
    unsigned size = kMapMinimum;
    for (const lkLayerInfo& l : io->userLayers)
        size = std::max<unsigned>(size, unsigned(l.id) + 1);
    io->layerMap.assign(size, 0);
    for (std::size_t i = 0; i < io->userLayers.size(); ++i)
        io->layerMap[io->userLayers[i].id] = static_cast<uint16_t>(i);
}

void writeLayers(io_buf* io) {
    ioVersion(io, LKC_LAYRTBL, 1);
    int32_t count = static_cast<int32_t>(io->userLayers.size());
    ioFormat(io, "i", &count);
    for (const lkLayerInfo& l : io->userLayers) {
        lkString name(l.name.c_str());
        // A hidden layer with its own colour index 1 has flags 1 and code 7, which packs to
        // 0x01070000; readLayers takes the two bytes apart again.
        const int flags = (l.hidden ? 1 : 0) | (l.work ? 2 : 0);
        const int code = l.useColor ? lkLayerCodeFromColor(l.colorIndex) : 0;
        int32_t attributes = static_cast<int32_t>((uint32_t(flags) << 24) | (uint32_t(code) << 16));
        int16_t entities = static_cast<int16_t>(l.entityCount & 0xFFFF);
        ioFormat(io, "Sls", name.slot(), &attributes, &entities);
    }
}

void readLayers(io_buf* io) {
    lkDrawing& drawing = drawingOf(io);
    int32_t count = 0;
    if (ioFormat(io, "i", &count) < 0 || !ioCheckCount(io, count, 3)) return;
    // Entries that are not reached because an earlier record fails stay 0.
    io->layerMap.assign(std::size_t(count), 0);
    std::string work;
    std::string firstVisible;
    for (int32_t i = 0; i < count; ++i) {
        lkString name;
        int32_t attributes = 0;
        int16_t entities = 0;
        if (ioFormat(io, "Sls", name.slot(), &attributes, &entities) < 0) return;
        std::string text = name.c_str();
        // A name that begins with .tem creates no layer; its number maps to wherever the entry
        // before it went, or to 0 for the first entry. If entry 3 became layer 12, a .tem entry 4
        // also maps to 12.
        if (startsWith(text, ".tem")) {
            io->layerMap[std::size_t(i)] = i > 0 ? io->layerMap[std::size_t(i) - 1] : 0;
            continue;
        }
        if (startsWith(text, "construction") || startsWith(text, "dimension"))
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        const int flags = (static_cast<uint32_t>(attributes) >> 24) & 0xFF;
        const unsigned char color =
            lkLayerColorFromCode((static_cast<uint32_t>(attributes) >> 16) & 0xFF);
        const bool visible = !(flags & 1) || drawing.DisplayAllLayers();
        const int id = drawing.CreateLayer(text.c_str(), visible ? 1 : 0, color);
        io->layerMap[std::size_t(i)] = static_cast<uint16_t>(id < 0 ? 0 : id);
        // The first layer with flag 2 wins, hidden or not. The first visible one is kept as a
        // fallback for tables that mark none.
        if (work.empty() && (flags & 2)) work = text;
        if (firstVisible.empty() && visible) firstVisible = text;
    }
    if (drawing.SetsWorkLayer()) {
        if (!work.empty())
            drawing.WorkLayer(work.c_str());
        else if (!firstVisible.empty())
            drawing.WorkLayer(firstVisible.c_str());
    }
}

void readSymbols(io_buf* io) {
    lkDrawing& drawing = drawingOf(io);
    int32_t count = 0;
    if (ioFormat(io, "i", &count) < 0 || !ioCheckCount(io, count, 7)) return;
    io->symbols.assign(std::size_t(count), lkSymbolEntry());
    // The first symbol read is the table's last entry.
    for (int32_t i = count - 1; i >= 0; --i) {
        lkSymbolEntry& entry = io->symbols[std::size_t(i)];
        lkString name;
        EntData* group = nullptr;
        // While this is set, the 'G' in the format lets grpFormatIO create the symbol's members in
        // the drawing. It is cleared before r is tested, so that a failed read cannot leave the
        // drawing in this state.
        drawing.PartOfSymbol(true);
        const int r = ioFormat(io, "S G l 3d .s", name.slot(), &group, &entry.value, entry.point, 1,
                               &entry.flag);
        drawing.PartOfSymbol(false);
        if (r < 0) return;
        const char* path = name.c_str();
        const char* slash = std::strrchr(path, '/');
        entry.name = slash ? slash + 1 : path;
        entry.symbol = drawing.Symbol(entry, group);
    }
}

void writeVariables(io_buf* io) {
    static const double inches[8] = {0.002, 0.005, 0.01, 0.016, 0.02, 0.032, 0.04, 0.05};
    static const double millimetres[8] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
    const bool metric = prefs && prefs->m_units && prefs->m_units->m_unitType == kMillimetreUnit;
    double widths[8];
    // The widths go out in inches either way: the metric 0.25 becomes 0.25 / 25.4, about 0.00984.
    for (int i = 0; i < 8; ++i)
        widths[i] = metric ? millimetres[i] / 25.4 : inches[i];

    auto named = [io](const char* name) {
        uint16_t n = static_cast<uint16_t>(std::strlen(name));
        ioFormat(io, "C", &n, name);
    };
    ioPushBufA(io, 0);
    named("$PENWEIGHTS");
    int32_t eight = 8;
    ioFormat(io, "i *R", &eight, 8, widths);
    ioWriteBufA(io, 1);

    ioPushBufA(io, 0);
    named("$INTUNITS");
    int16_t zero = 0;
    ioFormat(io, "s", &zero);
    ioWriteBufA(io, 1);

    ioPushBufA(io, 0);
    named("$END");
    ioWriteBufA(io, 1);
}

bool isStandardView(const char* title) {
    static const char* const names[] = {"Right", "Front", "Top", "Isometric", "Trimetric"};
    for (const char* n : names)
        if (std::strcmp(title, n) == 0) return true;
    return false;
}

} // namespace

// Inverse of lkLayerCodeFromColor for codes 1 to 7. Code 0, which writeLayers writes for a layer
// without a colour of its own, and unknown codes give 255.
unsigned char lkLayerColorFromCode(int code) {
    switch (code) {
    case 1:
        return 2;
    case 2:
        return 8;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 3;
    case 6:
        return 7;
    case 7:
        return 1;
    default:
        return 255;
    }
}

// Seven indexes have a code: 8 becomes 2 and is read back as 8. Other indexes give 0, so index 6
// comes back as 255.
int lkLayerCodeFromColor(unsigned char index) {
    switch (index) {
    case 1:
        return 7;
    case 2:
        return 1;
    case 3:
        return 5;
    case 4:
        return 3;
    case 5:
        return 4;
    case 7:
        return 6;
    case 8:
        return 2;
    default:
        return 0;
    }
}

int layerTblIO(io_buf* io, int operation) {
    switch (operation) {
    case LK_SECTION_BEFORE_WRITE:
        makeWriteMap(io);
        return 1;
    case LK_SECTION_WRITE:
        writeLayers(io);
        return 1;
    case LK_SECTION_READ:
        readLayers(io);
        return 1;
    case LK_SECTION_RELEASE_READ:
    case LK_SECTION_RELEASE_WRITE:
        io->layerMap.clear();
        io->userLayers.clear();
        return 1;
    default:
        return 0;
    }
}

int symbTblIO(io_buf* io, int operation) {
    switch (operation) {
    case LK_SECTION_WRITE: {
        ioVersion(io, LKC_SYMBMAST, 2);
        // Without a drawing the count is 0, so the loop never touches the null pointer.
        int32_t count = io->drawing ? io->drawing->SymbolCount() : 0;
        ioFormat(io, "i", &count);
        for (int32_t i = 0; i < count; ++i)
            io->drawing->WriteSymbol(io, i);
        return 1;
    }
    case LK_SECTION_READ:
        readSymbols(io);
        return 1;
    case LK_SECTION_RELEASE_READ:
    case LK_SECTION_RELEASE_WRITE:
        io->symbols.clear();
        return 1;
    default:
        return 0;
    }
}

int docVarIO(io_buf* io, int operation) {
    if (operation != LK_SECTION_WRITE) return 0;
    writeVariables(io);
    return 1;
}

int lkViewDefIO(io_buf* io, int operation) {
    if (operation == LK_SECTION_WRITE || operation == LK_SECTION_READ) {
        lkDefListIO(io);
        return 1;
    }
    return 0;
}

int lkDefListIO(io_buf* io) {
    int32_t reserved = 0;
    int32_t count = 0;
    int r = ioFormat(io, "ii", &reserved, &count);
    // When writing, the two zeros are the whole list. When reading, a negative r ends the work
    // before count is used.
    if (writing(io) || r < 0) return r;
    if (!ioCheckCount(io, count, 11)) return -1;
    lkDrawing& drawing = drawingOf(io);
    for (int32_t i = 0; i < count; ++i) {
        lkViewDef definition;
        lkTitleIO(&definition.title, io);
        r = ioFormat(io, "i 3d 3d 3d", &definition.value, definition.points[0],
                     definition.points[1], definition.points[2]);
        if (r < 0) return r;
        // Standard views are read in full like the others, since the next definition starts right
        // behind them, and are then dropped.
        if (!isStandardView(definition.title.c_str())) drawing.ViewDefinition(definition);
    }
    return r;
}

int lkTitleIO(lkString* title, io_buf* io) {
    if (ioVersion(io, LKC_FILE, 0) >= 10) return ioFormat(io, "S", title->slot());
    char field[65] = {};
    if (writing(io)) {
        // strncpy fills the rest of the 64 bytes with zeros and cuts longer titles at 64 bytes.
        // The extra byte of field stays zero.
        std::strncpy(field, title->c_str(), 64);
        return ioFormat(io, "*c", 64, field);
    }
    const int r = ioFormat(io, "*c", 64, field);
    // A title that uses all 64 bytes has no terminator in the file, so the extra byte supplies it
    // for Set.
    field[64] = '\0';
    title->Set(field);
    return r;
}

// Writing puts out a member count of 0 for each group without looking at the pointers. Reading
// lets readMembers add the members between BeginGroup and EndGroup. Elements after a failed read
// keep the caller's value, so the caller has to initialise them, as readSymbols does with a null
// group.
int grpFormatIO(io_buf* io, int count, IoArgs& args) {
    EntData** groups = args.TakePointer<EntData*>(IoArg::Ptr);
    if (writing(io)) {
        int written = 0;
        for (int e = 0; e < count; ++e) {
            int32_t members = 0;
            written += std::max(0, ioFormat(io, "i", &members));
        }
        return written;
    }
    lkDrawing& drawing = drawingOf(io);
    const long before = position(io);
    for (int e = 0; e < count; ++e) {
        int32_t members = 0;
        if (ioFormat(io, "i", &members) < 0 || !ioCheckCount(io, members, 2)) break;
        EntData* group = drawing.BeginGroup();
        readMembers(io, members);
        drawing.EndGroup(group);
        groups[e] = group;
    }
    return static_cast<int>(position(io) - before);
}

int symbFormatIO(io_buf* io, int count, IoArgs& args) {
    char** names = args.TakePointer<char*>(IoArg::Str);
    const int version = ioVersion(io, LKC_SYMBMAST, io->version > 1 ? 2 : 1);
    if (writing(io)) {
        int written = 0;
        for (int e = 0; e < count; ++e) {
            int32_t attributes = 0;
            int32_t index = 0; // no entry of the (empty) symbol table written
            written += std::max(0, version > 0 ? ioFormat(io, "Sii", &names[e], &attributes, &index)
                                               : ioFormat(io, "Si", &names[e], &attributes));
        }
        return written;
    }
    const long before = position(io);
    for (int e = 0; e < count; ++e) {
        lkString name;
        int32_t attributes = 0;
        int32_t index = -1;
        const int r = version > 0 ? ioFormat(io, "Sii", name.slot(), &attributes, &index)
                                  : ioFormat(io, "Si", name.slot(), &attributes);
        if (r < 0) break;
        if (version > 0 && index >= 0 && std::size_t(index) < io->symbols.size()) {
            // The table's name takes precedence over the one stored here: if the entry is called
            // bolt, the result is bolt even when the stored name is parts/bolt. An entry that has
            // no name falls back to the stored one.
            const lkSymbolEntry& entry = io->symbols[std::size_t(index)];
            // names[e] must be null or memory that free accepts, as the old name is released
            // before the copy takes its place.
            std::free(names[e]);
            names[e] = strmake(entry.name.empty() ? name.get() : entry.name.c_str());
        }
        if (!ioCheckCount(io, attributes, 2)) break;
        // The attribute pairs are read just to move the stream past them; their values are
        // dropped.
        for (int32_t a = 0; a < attributes; ++a) {
            lkString text;
            double value = 0;
            if (ioFormat(io, "Sd", text.slot(), &value) < 0) break;
        }
    }
    return static_cast<int>(position(io) - before);
}
