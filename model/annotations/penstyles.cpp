/*
 * Manages named pen styles in one list, built-in styles first and the user's behind them; pens
 * refer to them by a number counted from 1, with 0 for none. The constructor makes the built-ins
 * and then appends the user styles of an ini file, and the destructor writes the user styles back.
 * Choosing a style copies its colour, line font, scale and width into the pen, so a changed style
 * reaches a pen only when it is applied again. Drawings are written with just a version mark, but
 * a version 1 section that carries styles is merged into the list and the pens read with it are
 * renumbered.
 */
#include "model/annotations/penstyles.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "model/entities/entdata.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entselect.h"
#include "model/globals/globals.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The millimetres are converted in double precision and only then rounded to a float.
struct BuiltIn {
    // Stored positive; STYLE_BuiltInWeight negates it, since a physical width is kept as a
    // negative number in a style.
    float inch;
    double mm;
    unsigned char pattern;
    RGB8 colour;
};
// Row k - 1 belongs to built-in style k. The two weights are separate nominal values, not
// conversions of each other: 0.01 inch stands beside 0.35 mm in the first row and beside 0.18 mm
// in the seventh.
const BuiltIn kBuiltIns[9] = {
    {0.01f, 0.35, 0, {0, 0, 0}},      {0.02f, 0.7, 0, {0, 0, 0}},
    {0.016f, 0.5, 7, {255, 0, 0}},    {0.016f, 0.5, 4, {255, 255, 0}},
    {0.01f, 0.35, 2, {0, 255, 0}},    {0.01f, 0.35, 8, {0, 255, 255}},
    {0.01f, 0.18, 0, {0, 0, 255}},    {0.002f, 0.25, 0, {0, 0, 0}},
    {0.005f, 0.18, 6, {255, 0, 255}},
};
constexpr const char* kSection = "Styles";
// Short, name, colour, float, char, float, char, char, float, float in the binary form, after
// the 4-byte size.
constexpr long kStyleBytes = 4 + 2 + 64 + 3 + 4 + 1 + 4 + 1 + 1 + 4 + 4;

std::string Key(const char* base, long i) {
    return std::string(base) + std::to_string(i);
}

} // namespace

// Style 1 gives -0.01 when not metric. A number outside 1 to 9 gives 0, so callers must stay
// within the table to get a real weight.
float STYLE_BuiltInWeight(int k, bool metric) {
    if (k < 1 || k > 9) return 0;
    const BuiltIn& b = kBuiltIns[k - 1];
    return metric ? -static_cast<float>(UNIT_ConvertFrom(b.mm, 4)) : -b.inch;
}

bool classStyle::operator==(classStyle const& o) const {
    return std::memcmp(name, o.name, sizeof name) == 0 && (flag != 0) == (o.flag != 0) &&
           width == o.width && lineStyle == o.lineStyle && scale == o.scale &&
           arrowStart == o.arrowStart && arrowEnd == o.arrowEnd && arrowLength == o.arrowLength &&
           arrowWidth == o.arrowWidth;
}

// The pen's side of the styles, here with the manager it reads.
pwLineFont& pwLineFont::SetPenStyle(EntData* ent, unsigned char index) {
    // The index counts from 1, so one equal to Qty() is still the last style. Without a manager,
    // or with a larger index, the pen keeps both its style and its attributes.
    if (!StyleManager || index > StyleManager->Qty()) return *this;
    m_penStyle = index;
    ApplyPenStyle(ent);
    // Applying clears the index when something changed; the pen keeps naming its style.
    m_penStyle = index;
    return *this;
}

// Copies the style's values into the pen rather than linking to them. Index 0 changes nothing, so
// a pen without a style keeps its own attributes.
pwLineFont& pwLineFont::ApplyPenStyle(EntData*) {
    if (!StyleManager || m_penStyle == 0) return *this;
    const PenStyle* style = StyleManager->GetStyle(m_penStyle);
    if (!style) return *this;
    SetRGB(style->color);
    SetLineStyle(style->lineStyle);
    SetScale(style->scale);
    SetWidth(style->width);
    return *this;
}

// The whole array is cleared first because operator== compares all its bytes and Write stores them
// as a fixed field; leftovers behind a shorter name would make equal names differ. Null gives an
// empty name.
void classStyle::SetName(const char* text) {
    std::memset(name, 0, sizeof name);
    if (text) std::strncpy(name, text, sizeof name - 1);
}

// The field order and widths must match Read exactly. The position taken at the start is handed to
// FILEIO_SetDataSize at the end, once the extent of the record is known.
short classStyle::Write(long file, char mode, short version) const {
    (void)version;
    if (!file) return 0;
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_string(file, mode, name, 64);
    color.Write(file, mode);
    FILEIO_write_float(file, mode, width);
    FILEIO_write_char(file, mode, static_cast<char>(lineStyle));
    FILEIO_write_float(file, mode, scale);
    FILEIO_write_char(file, mode, static_cast<char>(arrowStart));
    FILEIO_write_char(file, mode, static_cast<char>(arrowEnd));
    FILEIO_write_float(file, mode, arrowLength);
    FILEIO_write_float(file, mode, arrowWidth);
    FILEIO_SetDataSize(file, mode, at);
    return 1;
}

short classStyle::Read(long file, char mode) {
    if (!file) return 0;
    // Taken before the size is read, because the size is counted from here when the rest of the
    // record is skipped.
    const long at = FILEIO_Tell(file);
    const long size = FILEIO_GetDataSize(file, mode);
    const short version = FILEIO_read_short(file, mode);
    short result = 0;
    if (version == 1 && !fileio_ReadFailed()) {
        // One byte more than the field, so a name that fills all 64 characters still ends in a
        // zero.
        char buffer[65] = {};
        const long got = FILEIO_read_string(file, mode, buffer, 64);
        if (got >= 0) buffer[std::min(got, 64L)] = '\0';
        SetName(buffer);
        color.Read(file, mode);
        width = FILEIO_read_float(file, mode);
        lineStyle = static_cast<unsigned char>(FILEIO_read_char(file, mode));
        scale = FILEIO_read_float(file, mode);
        arrowStart = static_cast<unsigned char>(FILEIO_read_char(file, mode));
        arrowEnd = static_cast<unsigned char>(FILEIO_read_char(file, mode));
        arrowLength = FILEIO_read_float(file, mode);
        arrowWidth = FILEIO_read_float(file, mode);
        // Older records kept small physical widths positive.
        if (width > 0 && width <= 0.02f) width = -width;
        result = fileio_ReadFailed() ? 0 : 1;
        // A record that broke off must not leave a usable name behind: StyleMgr::Read drops styles
        // that fail or have no name.
        if (!result) SetName(nullptr);
    }
    // Whatever the record held beyond what was read is skipped.
    if ((mode == 1 || mode == 2) && at >= 0 && size > 0 && FILEIO_File(file) &&
        !fileio_ReadFailed()) {
        const long here = FILEIO_Tell(file);
        if (here >= 0 && at + size > here) {
            if (at + size - here > ENTU_StreamRemaining(file))
                fileio_NoteReadFailure();
            else
                FILEIO_Seek(file, mode, at + size);
        }
    }
    return result;
}

// The order matters: MakeBuiltIns empties the list, and the user styles must come behind the
// built-ins for the numbering to hold.
StyleMgr::StyleMgr(std::string iniPath) : m_iniPath(std::move(iniPath)) {
    MakeBuiltIns();
    ReadAllStyles();
}

StyleMgr::~StyleMgr() {
    if (!m_iniPath.empty()) WriteAllStyles();
}

// A count set through SetBuiltIn wins, limited to the styles present. Otherwise the leading styles
// with a flag are counted, which gives 9 after MakeBuiltIns; the first style without a flag ends
// the run.
long StyleMgr::Qty_Static() const {
    if (m_builtIn >= 0) return std::min(m_builtIn, Qty());
    long n = 0;
    while (n < Qty() && m_styles[size_t(n)].flag)
        ++n;
    return n;
}

void StyleMgr::SetBuiltIn(long builtIn) {
    m_builtIn = builtIn;
}

// Also drops all user styles and any count set by SetBuiltIn. The names come from strings 4781 to
// 4789, with "Style 3" and the like standing in where a string is empty.
void StyleMgr::MakeBuiltIns() {
    m_styles.clear();
    m_builtIn = -1;
    const bool metric = UNIT_IsMetric(-1) != 0;
    for (int k = 1; k <= 9; ++k) {
        classStyle s;
        s.SetName(SS_Text(unsigned(4780 + k)).c_str());
        if (!s.name[0]) std::snprintf(s.name, sizeof s.name, "Style %d", k);
        s.flag = 1;
        s.color = kBuiltIns[k - 1].colour;
        s.lineStyle = kBuiltIns[k - 1].pattern;
        s.width = STYLE_BuiltInWeight(k, metric);
        m_styles.push_back(s);
    }
}

// Returns a number counted from 1, or 0 for none, ignoring case. The search stops after 255 styles
// because a pen holds its style number in an unsigned char. Among equal names the first wins.
long StyleMgr::GetStyleId(const char* name) const {
    if (!name) return 0;
    for (size_t i = 0; i < m_styles.size() && i < 255; ++i)
        if (strcasecmp(m_styles[i].name, name) == 0) return long(i + 1);
    return 0;
}

// Floats are compared exactly, so this finds a style only for values copied from it or computed in
// the same way.
long StyleMgr::GetStyleId(RGB8 const& colour, float width, short lineStyle, float scale) const {
    for (size_t i = 0; i < m_styles.size(); ++i) {
        const classStyle& s = m_styles[i];
        if (s.color == colour && s.width == width && s.lineStyle == lineStyle && s.scale == scale)
            return long(i + 1);
    }
    return 0;
}

// Appends without looking for a duplicate, so the numbers of the existing styles stay valid.
// AddUnique is the variant that reuses an equal style.
short StyleMgr::AddStyle(const char* name, RGB8 color, float weight, unsigned char pattern,
                         float scale) {
    classStyle s;
    s.SetName(name);
    s.color = color;
    s.width = weight;
    s.lineStyle = pattern;
    s.scale = scale;
    m_styles.push_back(s);
    if (STYLE_DocumentChangedHook) STYLE_DocumentChangedHook();
    return 1;
}

short StyleMgr::ModifyStyle(long n, const char* name, RGB8 color, float weight,
                            unsigned char pattern, float scale) {
    if (n <= 0 || n >= Qty() || n > Qty_User()) return 0;
    // Here n counts user styles from 1: with 9 built-ins, n = 1 is index 9, which a pen names as
    // style 10. The arrow fields are left as they were.
    classStyle& s = m_styles[size_t(Qty_Static() + n - 1)];
    s.SetName(name);
    s.color = color;
    s.width = weight;
    s.lineStyle = pattern;
    s.scale = scale;
    s.flag = 0;
    if (STYLE_DocumentChangedHook) STYLE_DocumentChangedHook();
    return 1;
}

// Built-ins cannot be reached, as n counts user styles from 1. The styles behind the deleted one
// move down a place: with 9 built-ins, deleting user style 1 turns style 11 into style 10.
short StyleMgr::DeleteStyle(long n) {
    if (n <= 0 || n > Qty_User()) return 0;
    m_styles.erase(m_styles.begin() + (Qty_Static() + n - 1));
    if (STYLE_DocumentChangedHook) STYLE_DocumentChangedHook();
    return 1;
}

// Returns an index counted from 0, one less than the number a pen uses. With 9 built-ins and two
// user styles, a new style gets index 11 and pens name it 12. Built-ins are not searched, so a
// style equal to one is still added.
long StyleMgr::AddUnique(classStyle const& style) {
    for (long i = Qty_Static(); i < Qty(); ++i)
        if (m_styles[size_t(i)] == style) return i;
    m_styles.push_back(style);
    return Qty() - 1;
}

namespace {
void TrimBlanks(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1])))
        text[--n] = '\0';
    size_t start = 0;
    while (start < n && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    // The extra byte moves the terminator along with the text; memmove is needed because source
    // and target overlap.
    if (start) std::memmove(text, text + start, n - start + 1);
}
} // namespace

void StyleMgr::ReadAllStyles() {
    if (m_iniPath.empty()) return;
    IniFile ini(m_iniPath, false);
    // A file without this entry gives 0, so no user styles are read and the built-ins stand alone.
    const unsigned short n = ini.GetUINT16(kSection, "numberofuserstyles", 0);
    for (unsigned short i = 1; i <= n; ++i) {
        classStyle s;
        // A count beyond the styles the file holds (a damaged file) ends at the first missing
        // one rather than making thousands of empty styles.
        bool missing = false;
        ini.GetStr(kSection, Key("name", i).c_str(), "", s.name, sizeof s.name, &missing);
        if (missing) break;
        // Blanks around a name do not survive the file (values are read trimmed): drop them here
        // too, so a style reads back as it was written.
        TrimBlanks(s.name);
        ini.GetRGB(kSection, Key("color", i).c_str(), &s.color.red, &s.color.green, &s.color.blue);
        s.width = ini.GetSFLOAT(kSection, Key("weight", i).c_str(), 0);
        s.scale = ini.GetSFLOAT(kSection, Key("scale", i).c_str(), 0);
        s.lineStyle =
            static_cast<unsigned char>(ini.GetUINT16(kSection, Key("pattern", i).c_str(), 0));
        s.arrowStart =
            static_cast<unsigned char>(ini.GetUINT16(kSection, Key("arrowStart", i).c_str(), 0));
        s.arrowEnd =
            static_cast<unsigned char>(ini.GetUINT16(kSection, Key("arrowEnd", i).c_str(), 0));
        s.arrowLength = ini.GetSFLOAT(kSection, Key("arrowLength", i).c_str(), 0);
        s.arrowWidth = ini.GetSFLOAT(kSection, Key("arrowWidth", i).c_str(), 0);
        s.flag = 0;
        m_styles.push_back(s);
    }
}

void StyleMgr::WriteAllStyles() const {
    if (m_iniPath.empty()) return;
    IniFile ini(m_iniPath, true);
    // Emptied first, since otherwise the numbered keys of styles deleted in the meantime would
    // stay in the file behind the new count.
    ini.PurgeSection(kSection);
    const long users = Qty_User();
    ini.PutUINT16(kSection, "numberofuserstyles", static_cast<unsigned short>(users));
    for (long i = 1; i <= users; ++i) {
        const classStyle& s = m_styles[size_t(Qty_Static() + i - 1)];
        ini.PutStr(kSection, Key("name", i).c_str(), s.name);
        ini.PutRGB(kSection, Key("color", i).c_str(), s.color.red, s.color.green, s.color.blue);
        ini.PutSFLOAT(kSection, Key("weight", i).c_str(), s.width);
        ini.PutSFLOAT(kSection, Key("scale", i).c_str(), s.scale);
        ini.PutUINT16(kSection, Key("pattern", i).c_str(), s.lineStyle);
        ini.PutUINT16(kSection, Key("arrowStart", i).c_str(), s.arrowStart);
        ini.PutUINT16(kSection, Key("arrowEnd", i).c_str(), s.arrowEnd);
        ini.PutSFLOAT(kSection, Key("arrowLength", i).c_str(), s.arrowLength);
        ini.PutSFLOAT(kSection, Key("arrowWidth", i).c_str(), s.arrowWidth);
    }
}

// Writes version 2, which holds no styles: the user styles live in the ini file, and Read accepts
// such a section without changing the list.
short StyleMgr::Write(long file, char mode, short version) const {
    (void)version;
    if (!file) return 0;
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 2);
    FILEIO_SetDataSize(file, mode, at);
    return 1;
}

short StyleMgr::Read(long file, char mode, EntData* first) {
    if (!file) return 0;
    const long at = FILEIO_Tell(file);
    const long size = FILEIO_GetDataSize(file, mode);
    const short version = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed()) return 0;
    short result = 0;
    if (version == 1) {
        const int32_t count = FILEIO_read_long(file, mode);
        // Keeps a damaged count from driving the loop: if a style needs at least 92 bytes and 920
        // remain, more than 10 styles are refused before any is read.
        const long each = ENTU_MinValueBytes(mode, kStyleBytes);
        if (!fileio_ReadFailed() && count >= 0 &&
            (each <= 0 || count <= ENTU_StreamRemaining(file) / each)) {
            if (count > 0) {
                // Set only when the section really brings styles; otherwise ReMapEnts returns at
                // once and the pens keep their numbers.
                m_renumber.clear();
                m_renumbering = true;
            }
            for (int32_t i = 0; i < count && !fileio_ReadFailed(); ++i) {
                classStyle s;
                s.SetName("");
                if (!s.Read(file, mode) || !s.name[0]) continue;
                // The pens that follow the style never name a font the table lacks.
                if (s.lineStyle >= LFM_GetTableSize()) s.lineStyle = 0;
                m_renumber.push_back(AddUnique(s));
            }
            // Must come after the loop, when every style the pens can name has its place in the
            // list.
            ReMapEnts(Qty_Static(), first);
            result = fileio_ReadFailed() ? 0 : 1;
        }
    } else {
        result = 1;
    }
    // Unlike in classStyle::Read, a size that points past the end of the stream is ignored here
    // and the position stays where the reading stopped.
    if ((mode == 1 || mode == 2) && at >= 0 && size > 0 && FILEIO_File(file) &&
        !fileio_ReadFailed()) {
        const long here = FILEIO_Tell(file);
        if (here >= 0 && at + size > here && at + size - here <= ENTU_StreamRemaining(file))
            FILEIO_Seek(file, mode, at + size);
    }
    return result;
}

void StyleMgr::ReMapEnts(long builtInCount, EntData* first) {
    if (!m_renumbering) return;
    for (EntListElement* el = thelist ? thelist->SetCurrent(first) : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        pwLineFont& pen = e->m_flags.pen;
        const long d = pen.GetPenStyle();
        // Built-in numbers mean the same style everywhere.
        if (d == 0 || d <= builtInCount) continue;
        // Turns the drawing's number into a position in m_renumber. With 9 built-ins, pen style 11
        // gives position 1; if AddUnique returned 14 for that style, the pen gets style 15.
        const long at = d - builtInCount - 1;
        if (at < long(m_renumber.size())) {
            pen.SetPenStyle(e, static_cast<unsigned char>(m_renumber[size_t(at)] + 1));
        } else {
            // A style the drawing does not carry: the pen keeps what it was read with.
            const RGB8 colour = pen.GetRGB();
            const float width = pen.GetWidth();
            const unsigned char font = pen.GetLineStyle();
            pen.SetPenStyle(nullptr, 0);
            pen.SetRGB(colour);
            pen.SetWidth(width);
            pen.SetLineStyle(font);
        }
    }
    // The map belongs to one drawing only; cleared here so that the next read cannot renumber pens
    // with it.
    m_renumber.clear();
    m_renumbering = false;
}

// The new weight must be stored before the pens are visited, as SetPenStyle copies it from the
// style. Applying a style also resets the pen's colour, line font and scale to the style's. The
// loop stops at 9 because STYLE_BuiltInWeight returns 0 beyond that.
long StyleMgr::ChangeUnits() {
    const bool metric = UNIT_IsMetric(-1) != 0;
    const long builtIn = Qty_Static();
    for (long k = 1; k <= builtIn && k <= 9; ++k) {
        m_styles[size_t(k - 1)].width = STYLE_BuiltInWeight(int(k), metric);
        for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next())
            if (EntData* e = el->Data(); e && e->m_flags.pen.GetPenStyle() == k)
                e->m_flags.pen.SetPenStyle(e, static_cast<unsigned char>(k));
        if (globals && globals->m_linePen.GetPenStyle() == k)
            globals->m_linePen.SetPenStyle(nullptr, static_cast<unsigned char>(k));
    }
    // The selection showed the old weights: it is let go rather than left stale.
    if (EntSelection* sel = ENTSEL_Current()) sel->DeSelect(1);
    return builtIn;
}

// A second call keeps the existing manager and ignores its path.
void InitStyleManager(const std::string& iniPath) {
    if (!StyleManager) StyleManager = new StyleMgr(iniPath);
}

// Deleting runs the destructor, which saves the user styles. The null pointer then makes the pen
// functions return early and lets InitStyleManager create a new manager.
void CleanUpStyleManager() {
    delete StyleManager;
    StyleManager = nullptr;
}

short STYLEMGR_Write(long stream, char mode, short flavour) {
    if (StyleManager) {
        StyleManager->Write(stream, mode, flavour);
        return 101;
    }
    // The section is written even without a manager, so the stream has the same layout either way.
    StyleMgr none;
    none.Write(stream, mode, flavour);
    return 101;
}

short STYLEMGR_Read(long stream, char mode, EntData* previousLast) {
    fileio_ClearReadFailure();
    // Stands in when there is no manager, so the section is still consumed from the stream. Styles
    // read into it are gone on return, and SetPenStyle leaves the pens alone while StyleManager is
    // null.
    StyleMgr none;
    StyleMgr* m = StyleManager ? StyleManager : &none;
    const short ok = m->Read(stream, mode, previousLast);
    // Success needs both the result of Read and a clear failure state, because skipping the rest
    // of a section can fail after its result was decided.
    return ok && !fileio_ReadFailed() ? 101 : 102;
}
