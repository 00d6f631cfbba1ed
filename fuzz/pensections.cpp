// Feeds random bytes to the readers of a drawing's line-font and pen-style sections, behind four
// lines whose pens name fonts and styles of the writer's numbering. Whatever reads leaves every
// pen on a font of the table and a style of the manager; a section that reads is written again
// and read once more.
// Input: byte 0 picks the form (bit 0: binary) and the section (bit 1: pen styles); bytes 1 to 4
// are the four pens' font (low nibble) and style (high nibble) numbers; the rest is the file.
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/annotations/linefonts.h"
#include "model/annotations/penstyles.h"
#include "model/curves/line.h"
#include "model/entities/entlist.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A font is the one the pen was read with or one of the table.
void Check(EntListClass& list, std::vector<int> const& fonts, StyleMgr const& styles) {
    size_t i = 0;
    for (EntListElement* el = list.GetFirst(); el; el = el->Next(), ++i) {
        pwLineFont const& pen = el->Data()->m_flags.pen;
        const int font = pen.GetLineStyle();
        if (font != fonts[i] && font >= LFM_GetTableSize()) __builtin_trap();
        if (pen.GetPenStyle() > styles.Qty()) __builtin_trap();
    }
    if (LFM_GetTableSize() > kLineFontMax) __builtin_trap();
}

short ReadSection(bool styles, long stream, char mode) {
    asc_Start = 0;
    const short r = styles ? short(STYLEMGR_Read(stream, mode, nullptr) == 101)
                           : LFM_Read(stream, mode, nullptr);
    asc_Start = 0;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const char mode = (data[0] & 1) ? 2 : 1;
    const bool styles = (data[0] & 2) != 0;

    // A table of fonts and a manager with a few user styles, as a running program has.
    LFM_Table().resize(1);
    const double dash[] = {0.5, -0.25};
    // Nine, as the shipped file has: the built-in styles name fonts up to 8.
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I"})
        LFM_AddFont(name, "", 2, dash);
    StyleMgr manager;
    manager.MakeBuiltIns();
    manager.AddStyle("Mine", RGB8(1, 2, 3), -0.03f, 2, 1.0f);
    StyleMgr* savedManager = StyleManager;
    StyleManager = &manager;
    EntListClass list;
    EntListClass* savedList = thelist;
    thelist = &list;
    std::vector<int> fonts;
    for (int i = 0; i < 4; ++i) {
        fonts.push_back(data[1 + i] & 15);
        auto* l = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        l->m_flags.pen.SetLineStyle(data[1 + i] & 15);
        l->m_flags.pen.SetPenStyle(l, data[1 + i] >> 4);
        list.Insert(l);
    }

    std::vector<uint8_t> file(data + 5, data + size);
    std::FILE* f =
        file.empty() ? std::fopen("/dev/null", "r") : fmemopen(file.data(), file.size(), "r");
    if (f) {
        const short r = ReadSection(styles, FILEIO_Handle(f), mode);
        std::fclose(f);
        Check(list, fonts, manager);
        fonts.clear();
        for (EntListElement* el = list.GetFirst(); el; el = el->Next())
            fonts.push_back(el->Data()->m_flags.pen.GetLineStyle());
        if (r == 1) {
            if (std::FILE* out = std::tmpfile()) {
                asc_Start = 0;
                if (styles)
                    STYLEMGR_Write(FILEIO_Handle(out), mode, 10);
                else
                    LFM_Write(FILEIO_Handle(out), mode);
                asc_Start = 0;
                std::rewind(out);
                ReadSection(styles, FILEIO_Handle(out), mode);
                std::fclose(out);
                Check(list, fonts, manager);
            }
        }
    }
    list.FreeList(1);
    thelist = savedList;
    StyleManager = savedManager;
    return 0;
}
