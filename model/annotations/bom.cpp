/*
 * Reads attribute templates, hangs copies of them as rows on drawing entities, and works out the
 * rows' values for a bill of materials. A template's text becomes an AttributeClass, BOM_AttachRow
 * links a copy to an entity or to its solid's history container, and BOM_UpdateEntityDrivenTypes
 * fills in the measured fields through the hooks in gMeasure. For a table, BOM_MakeEntityList
 * finds the entities that carry a template and BOM_MakeAttributeList gathers their rows. The
 * quantities come next: BOM_UpdateSumField runs BOM_UpdateQtyField itself, and
 * BOM_UpdateIndexField needs the duplicate marks which that leaves. The same class, with another
 * subtype, serves as the table and keeps its settings behind its last template field.
 */
#include "model/annotations/bom.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/strings/istring.h"
#include "foundation/units/units.h"
#include "model/annotations/group.h"
#include "model/annotations/poly.h"
#include "model/curves/curve.h"
#include "model/drafting/auxview.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entutil.h"
#include "model/entities/layers.h"
#include "model/entities/linkdue.h"
#include "model/entities/linkmgr.h"
#include "model/exchange/folder_c.h"
#include "model/globals/globals.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"
#include "model/undo/undo.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <strings.h>

namespace {

constexpr unsigned kStrAttribute = 4696;
constexpr unsigned kStrBillOfMaterials = 5222;
// A damaged count: no record of ours holds this many fields.
constexpr long kMaxStoredFields = 4096;
constexpr size_t kTemplateLine = 254;
constexpr size_t kTemplateWord = 79;
constexpr int kTemplateWords = 16;

// Ties a template's keyword to a field kind; BOM_KindOfKeyword compares without regard to case.
struct Keyword {
    const char* word;
    short kind;
};
constexpr Keyword kKeywords[] = {
    {"perimeter", kAttPerimeter},
    {"area", kAttArea},
    {"cgx", kAttCgX},
    {"volume", kAttVolume},
    {"float", kAttFloat},
    {"integer", kAttInteger},
    {"string", kAttString},
    {"weight", kAttWeight},
    {"density", kAttDensity},
    {"sum", kAttSum},
    {"qty", kAttQty},
    {"index", kAttIndex},
    {"layer", kAttLayer},
    {"cgy", kAttCgY},
    {"cgz", kAttCgZ},
    {"name", kAttName},
    {"material", kAttMaterial},
};

bool SameText(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Reads a short-counted string of at most limit characters (the count includes the zero); false
// for a count the record cannot hold.
bool ReadCounted(long file, char mode, size_t limit, std::string* out) {
    // The count is checked before the buffer is made, so a damaged one can neither size it nor
    // start a read.
    const short n = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed() || n < 0 || size_t(n) > limit) return false;
    out->clear();
    // A count of 0 is an empty string with no bytes after it, not even the zero.
    if (n == 0) return true;
    // One byte more than the count, kept at zero, ends the text even if the stored string lacks
    // its own zero.
    std::vector<char> buffer(size_t(n) + 1, '\0');
    if (FILEIO_read_string(file, mode, buffer.data(), n) < 0 || fileio_ReadFailed()) return false;
    buffer[size_t(n)] = '\0';
    *out = buffer.data();
    return true;
}

void WriteCounted(long file, char mode, const std::string& text) {
    // The count includes the zero: "Bolt" is written as 5 and then five bytes. Add and SetText cut
    // at kTextSize - 1, so the count stays within the limit that ReadOther passes to ReadCounted.
    FILEIO_write_short(file, mode, short(text.size() + 1));
    FILEIO_write_string(file, mode, text.c_str(), long(text.size() + 1));
}

// Lines end at a line feed, a carriage return or both; a longer line goes on as the next one.
std::vector<std::string> TemplateLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            // The line feed of a pair is skipped here, so "A\r\nB" gives two lines and not an
            // empty one between them. Blank lines in the text itself are kept.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(line);
            line.clear();
            continue;
        }
        line += c;
        // A line of 300 characters gives one of 254 and one of 46.
        if (line.size() == kTemplateLine) {
            lines.push_back(line);
            line.clear();
        }
    }
    // A last line without a line end still counts, and a text that ends with one adds no empty
    // line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Words split at commas, runs of commas counting as one; a word is cut at its limit and a line
// of too many words stops there.
std::vector<std::string> Words(const std::string& line) {
    // "a,,b" gives "a" and "b". Spaces are kept, so "Size, area" gives " area", which matches no
    // keyword.
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ',') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (int(words.size()) >= kTemplateWords) return words;
            continue;
        }
        if (word.size() < kTemplateWord) word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Shared by all measuring here and replaced through BOM_SetMeasureHooks. Each hook is tested
// before it is called, so one that is not set just yields no measure.
BomMeasureHooks gMeasure;

bool IsSolid(EntData const* e) {
    return e->m_flags.type == ENT_SOLID;
}

// Where an entity's rows live: a solid's on the container of its history, so that they stay
// with the part as features are added; create makes the container when there is none.
EntData* RecordHolder(EntData* e, bool create) {
    // For an entity that is not null the result is not null either: without a container the solid
    // itself holds the rows.
    if (!e || !IsSolid(e)) return e;
    SolidClass* container = SOLIDU_GetHistoryContainer(static_cast<SolidClass*>(e), create);
    return container ? container : e;
}

AttributeClass* AsRecord(EntData* e) {
    return e && e->m_flags.type == ENT_ATTRIBUTE ? static_cast<AttributeClass*>(e) : nullptr;
}

bool HasRecordOf(EntData* e, const char* name) {
    // Deleted rows and tables do not count, and the template's name is compared without regard to
    // case.
    for (AttributeClass* a : BOM_Records(e))
        if (a->m_flags.subtype == kAttRow && strcasecmp(a->TemplateName(), name) == 0) return true;
    return false;
}

// The curves an entity's perimeter sums: itself, a group's members, a polygon's edges (made for
// the purpose and freed by the caller through owned).
void PerimeterCurves(EntData* e, kvoList& curves, std::vector<EntData*>& owned) {
    if (e->m_flags.type == ENT_GROUP) {
        // The members still belong to the drawing, so they are not put in owned and must not be
        // freed.
        GROUP_Expand(e, &curves, 1, nullptr);
        return;
    }
    if (e->m_flags.type == ENT_POLY) {
        kvoList edges;
        static_cast<PolyClass*>(e)->Explode(edges);
        for (long i = 0; i < edges.Qty(); ++i)
            if (auto* c = static_cast<EntData*>(edges.Data(i))) {
                // The edges are copies made by Explode: they go in both lists, one for measuring
                // and one for freeing.
                curves.Add(c);
                owned.push_back(c);
            }
        return;
    }
    curves.Add(e);
}

double Perimeter(EntData* e) {
    kvoList curves;
    std::vector<EntData*> owned;
    PerimeterCurves(e, curves, owned);
    double sum = 0;
    for (long i = 0; i < curves.Qty(); ++i) {
        auto* c = static_cast<EntData*>(curves.Data(i));
        // Deleted members and those that are not curves, such as a text in a group, add nothing.
        if (c && !c->m_flags.deleted && c->ClassType() == ENT_CLASS_CURVE)
            sum += static_cast<CurveClass*>(c)->GetCurveLength(0, 1);
    }
    // A polygon's outline may leave its closing edge implied.
    if (e->m_flags.type == ENT_POLY && owned.size() > 1) {
        EntData* first = owned.front();
        EntData* last = owned.back();
        // Adds the distance from the end of the last edge to the start of the first. A square of
        // side 10 stored as three edges sums to 30 and gets the missing 10; a closed outline gets
        // 0.
        if (first->m_pts && last->m_pts && last->NumDefPts > 1) {
            const Pt3D a = last->m_pts[last->NumDefPts - 1], b = first->m_pts[0];
            sum += (a - b).length();
        }
    }
    // The edges are freed after the closing distance has been read from their points.
    for (EntData* c : owned)
        delete c;
    return sum;
}

} // namespace

// ---- the record

AttributeClass::AttributeClass() : m_fields(kEntries) {
    // A new record is a row by default. It starts with kEntries empty fields, of which m_count
    // tells how many are in use.
    m_flags.SetType(ENT_ATTRIBUTE);
    m_flags.SetSubType(kAttRow);
    m_flags.membership = 1;
}

void AttributeClass::SetTemplateName(const char* name) {
    std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
}

void AttributeClass::SetText(long i, const char* t) {
    // The limit is the number of fields that exist, not m_count, so a text can be set in a field
    // not yet in use.
    if (i < 0 || i >= long(m_fields.size())) return;
    m_fields[size_t(i)].text = std::string(t ? t : "").substr(0, kTextSize - 1);
}

short AttributeClass::Add(const char* label, short kind) {
    // One place of the capacity stays free: a capacity of 10 takes 9 fields. A refused field
    // returns 0 and changes nothing.
    if (m_count + 1 >= m_capacity || m_count >= long(m_fields.size())) return 0;
    Field& f = m_fields[size_t(m_count)];
    f.label = std::string(label ? label : "").substr(0, kTextSize - 1);
    f.kind = kind;
    // The field may hold what an earlier use left, so value and text are reset along with the
    // label.
    f.value = 0;
    f.text.clear();
    ++m_count;
    return 1;
}

void AttributeClass::Copy(AttributeClass const* source) {
    if (!source || source == this) return;
    // The list grows but does not shrink; fields past the source's stay and are hidden by m_count.
    // Entity flags and links are not copied here, which lets the undo put a record back without
    // touching them.
    if (source->m_fields.size() > m_fields.size()) m_fields.resize(source->m_fields.size());
    m_count = source->m_count;
    m_capacity = source->m_capacity;
    std::memcpy(m_name, source->m_name, sizeof m_name);
    for (size_t i = 0; i < source->m_fields.size(); ++i)
        m_fields[i] = source->m_fields[i];
}

short AttributeClass::CompareSame(AttributeClass const* other) const {
    // Two rows are the same when name, size and the fields agree, texts without regard to case and
    // values exactly. Differing measures therefore keep rows apart in the quantity count.
    if (!other || m_count != other->m_count || m_capacity != other->m_capacity) return 0;
    if (strcasecmp(m_name, other->m_name) != 0) return 0;
    for (long i = 0; i < m_count; ++i) {
        Field const& a = m_fields[size_t(i)];
        Field const& b = other->m_fields[size_t(i)];
        if (!SameText(a.label, b.label) || a.kind != b.kind || !SameText(a.text, b.text)) return 0;
        // Sum, quantity and index are worked out from this very comparison, so their values are
        // left out; otherwise rows would stop matching once they had been filled in.
        if (a.kind != kAttSum && a.kind != kAttQty && a.kind != kAttIndex && a.value != b.value)
            return 0;
    }
    return 1;
}

double AttributeClass::GetIndexValue(long i, short convert) const {
    if (i < 0 || i >= m_count) return 0;
    Field const& f = m_fields[size_t(i)];
    // Without convert the stored value is returned for any kind, the index included; with it, the
    // kinds that hold text and the index give 0.
    if (!convert) return f.value;
    const short unit = UNIT_GetDefUnits();
    switch (f.kind) {
    case kAttPerimeter:
    case kAttCgX:
    case kAttCgY:
    case kAttCgZ:
        return UNIT_ConvertTo(f.value, unit);
    case kAttArea:
        return UNIT_ConvertToArea(f.value, unit);
    case kAttVolume:
        return UNIT_ConvertToVolume(f.value, unit);
    case kAttWeight:
        // A weight is stored as volume times density, so it is scaled by both units' factors: the
        // factors for 1 are multiplied in place of converting the two parts.
        return f.value * UNIT_ConvertToVolume(1, unit) * UNIT_ConvertToDensity(1, unit);
    case kAttDensity:
        return UNIT_ConvertToDensity(f.value, unit);
    case kAttFloat:
    case kAttInteger:
    case kAttSum:
    case kAttQty:
        return f.value;
    default:
        return 0;
    }
}

short AttributeClass::GetString(long row, long i, char* buffer, int size) const {
    // An index outside the fields in use, or a field without a known kind, returns 0 and leaves
    // the buffer alone.
    if (!buffer || size <= 0 || i < 0 || i >= m_count) return 0;
    Field const& f = m_fields[size_t(i)];
    switch (f.kind) {
    case kAttPerimeter:
    case kAttArea:
    case kAttCgX:
    case kAttVolume:
    case kAttFloat:
    case kAttWeight:
    case kAttDensity:
    case kAttSum:
    case kAttCgY:
    case kAttCgZ:
        // Converted to the default units and printed with six decimals, so 2.5 becomes "2.500000".
        std::snprintf(buffer, size_t(size), "%lf", GetIndexValue(i, 1));
        return 1;
    case kAttInteger:
    case kAttQty:
        // Whole numbers drop their fraction: 3.9 prints as "3".
        std::snprintf(buffer, size_t(size), "%hd", short(f.value));
        return 1;
    case kAttString:
    case kAttLayer:
    case kAttName:
    case kAttMaterial:
        std::snprintf(buffer, size_t(size), "%s", f.text.c_str());
        return 1;
    case kAttIndex:
        // Prints the row number the caller gives, not the value that BOM_UpdateIndexField stored.
        std::snprintf(buffer, size_t(size), "%ld", row);
        return 1;
    default:
        return 0;
    }
}

char* AttributeClass::GetSubName(char* dst, short len, short withId) {
    // Used when the caller brings no buffer; the next such call overwrites it, so the result has
    // to be used or copied before that.
    static char shared[400];
    if (!m_name[0]) return EntData::GetSubName(dst, len, withId);
    std::string name = m_name;
    if (m_flags.subtype == kAttRow) name += " " + SS_Text(kStrAttribute);
    if (m_flags.subtype == kAttTable) name += " " + SS_Text(kStrBillOfMaterials);
    if (withId) name += "_" + std::to_string(long(m_flags.entityId));
    char* out = dst && len > 0 ? dst : shared;
    const size_t room = dst && len > 0 ? size_t(len) : sizeof shared;
    std::snprintf(out, room, "%s", name.c_str());
    return out;
}

void AttributeClass::AppendTableSettings(long rows, short corner, double height, double firstWidth,
                                         short order) {
    // Setting reads these back by their distance from the end: 1 is order, 2 firstWidth, 3 height,
    // 4 corner and 5 rows. A new setting has to keep those distances, also for tables already
    // stored.
    const double values[kTableSettings] = {
        0, 0, 0, double(rows), double(corner), height, firstWidth, double(order)};
    if (m_count + kTableSettings > long(m_fields.size())) m_fields.resize(size_t(m_count) + 8);
    for (double v : values) {
        Field& f = m_fields[size_t(m_count++)];
        f = Field{};
        f.value = v;
    }
    // Keeps the capacity above the count, as Add expects.
    if (m_capacity <= m_count) m_capacity = m_count + 1;
}

long AttributeClass::TemplateCount() const {
    // In a table the last kTableSettings fields are settings and not columns: 3 template fields
    // and 8 settings make a count of 11 and give 3 here. A row has no settings, so its whole count
    // is returned.
    if (m_flags.subtype != kAttTable) return m_count;
    return m_count >= kTableSettings ? m_count - kTableSettings : 0;
}

double AttributeClass::Setting(int fromEnd) const {
    // Asking a row, a distance out of range or a table without its settings gives 0, so 0 can also
    // mean that nothing is stored.
    if (m_flags.subtype != kAttTable || fromEnd < 1 || fromEnd > kTableSettings ||
        m_count < kTableSettings)
        return 0;
    return m_fields[size_t(m_count - fromEnd)].value;
}

short AttributeClass::WriteOther(long file, char mode, short) {
    if (!file) return ENT_READ_FAILED;
    // The start of the record is remembered because its size is known just after the last field
    // has been written.
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    const std::string name = m_name;
    FILEIO_write_short(file, mode, short(name.size() + 1));
    FILEIO_write_string(file, mode, name.c_str(), long(name.size() + 1));
    // Capacity, count and then label, kind, value and text of each field: ReadOther reads in this
    // same order, so the two have to change together.
    FILEIO_write_long(file, mode, int32_t(m_capacity));
    FILEIO_write_long(file, mode, int32_t(m_count));
    for (long i = 0; i < m_count; ++i) {
        Field const& f = m_fields[size_t(i)];
        WriteCounted(file, mode, f.label);
        FILEIO_write_short(file, mode, f.kind);
        FILEIO_write_double(file, mode, f.value);
        WriteCounted(file, mode, f.text);
    }
    FILEIO_SetDataSize(file, mode, at);
    return ENT_READ_KEEP;
}

short AttributeClass::ReadOther(long file, char mode) {
    long end = -1;
    short version = 0;
    // A result other than 0 already says what to do with the record, so it is handed on and
    // nothing more is read.
    if (const short r = ENTU_ReadRecordStart(file, mode, 1, 1, &end, &version)) return r;
    // Read into copies, so that a damaged record leaves this one as it was.
    auto damaged = [&] { return ENTU_DropDamagedRecord(file, mode, end); };
    std::string name;
    // A name longer than the record keeps is cut, not refused.
    if (!ReadCounted(file, mode, kTextSize, &name)) return damaged();
    const long capacity = FILEIO_read_long(file, mode);
    const long count = FILEIO_read_long(file, mode);
    // Both numbers are checked before the loop, so a damaged count cannot keep it reading.
    if (fileio_ReadFailed() || count < 0 || count > kMaxStoredFields || capacity < 0 ||
        capacity > kMaxStoredFields)
        return damaged();
    std::vector<Field> fields(kEntries);
    for (long i = 0; i < count; ++i) {
        Field f;
        if (!ReadCounted(file, mode, kTextSize, &f.label)) return damaged();
        f.kind = FILEIO_read_short(file, mode);
        f.value = FILEIO_read_double(file, mode);
        if (fileio_ReadFailed() || !ReadCounted(file, mode, kTextSize, &f.text)) return damaged();
        // A stored string that lacks its zero can be kTextSize characters long, one more than a
        // field holds.
        f.label = f.label.substr(0, kTextSize - 1);
        f.text = f.text.substr(0, kTextSize - 1);
        // Fields beyond what the record holds are read past.
        if (i < kEntries) fields[size_t(i)] = f;
    }
    // When the end of the record is known, having read beyond it means failure. Stopping short of
    // it is allowed: the rest is skipped, so that the next record starts in the right place.
    if (end >= 0) {
        const long now = FILEIO_Tell(file);
        if (now < 0 || now > end) return ENT_READ_FAILED;
        FILEIO_Seek(file, mode, end);
    }
    SetTemplateName(name.c_str());
    m_count = count < kEntries ? count : kEntries;
    m_capacity = capacity < kEntries ? capacity : kEntries;
    // A stored capacity of 0 is raised to 1.
    if (m_capacity < 1) m_capacity = 1;
    m_fields = fields;
    return ENT_READ_KEEP;
}

namespace {

// The fields' unit for undo: a copy of the record, put back over it.
void ReleaseFields(long* data);

// A restore uses its record up: the undo list frees only the record's bytes afterwards.
short RestoreFields(EntData* e, long* data, long length) {
    // The saved data is a pointer to a record and not the record's contents, so its length must be
    // that of a pointer.
    if (!e || !data || e->m_flags.type != ENT_ATTRIBUTE || length != long(sizeof(AttributeClass*)))
        return 0;
    AttributeClass* saved = nullptr;
    // Copied by bytes, since the storage is typed as long and not as a pointer.
    std::memcpy(&saved, data, sizeof saved);
    if (!saved) return 0;
    static_cast<AttributeClass*>(e)->Copy(saved);
    ReleaseFields(data);
    // The pointer is cleared after the record is gone, so a later ReleaseFields finds null and
    // deletes nothing twice.
    std::memset(data, 0, sizeof saved);
    return 1;
}

void ReleaseFields(long* data) {
    if (!data) return;
    AttributeClass* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    delete saved;
}

} // namespace

void AttributeClass::Undo(UndoActionType action, UndoFlagType flag) {
    if (!UndoActionInRange(action, __FILE__, __LINE__)) return;
    switch (action) {
    case UNDO_MISC_DATA: {
        if (!undo) return;
        auto* copy = new (std::nothrow) AttributeClass;
        if (!copy) return;
        copy->Copy(this);
        // What is saved is the address of the copy. Once accepted, the copy belongs to the undo
        // list, which frees it through ReleaseFields; if it is refused it is freed here.
        if (!undo->SaveMiscData(this, reinterpret_cast<long*>(&copy), long(sizeof copy),
                                RestoreFields, ReleaseFields, false))
            delete copy;
        break;
    }
    case UNDO_PTS:
    case UNDO_FLAGS:
    case UNDO_REMOVE:
    case UNDO_FLAG:
        EntData::Undo(action, flag);
        break;
    default:
        break;
    }
}

// The matrix is not used, since a record has no geometry to move. The copy is neither in the
// drawing's list nor linked to an entity; the caller does both, as BOM_CopyAttributes shows.
EntData* AttributeClass::Copy(Matrix4 const&) {
    auto* c = new (std::nothrow) AttributeClass;
    if (!c) return nullptr;
    c->m_flags = ENTU_CopyFlags(&m_flags);
    c->m_flags.selected = 0;
    c->Copy(this);
    return c;
}

short AttributeClass::Regen() {
    // Just a table is rebuilt; a row has nothing to make anew and merely has its marks cleared.
    if (m_flags.subtype == kAttTable) BOM_RegenBOM(this);
    LINK_SetDueMark(this, 0);
    LINK_SetRegenDue(0, this);
    LINK_SetDueMark(this, 0);
    return 1;
}

// ---- templates

short BOM_KindOfKeyword(const std::string& word) {
    for (Keyword const& k : kKeywords)
        if (SameText(word, k.word)) return k.kind;
    // An unknown word is no error: BOM_ParseTemplate keeps the field, with a kind that GetString
    // prints nothing for.
    return kAttNone;
}

AttributeClass* BOM_ParseTemplate(const std::string& text) {
    const std::vector<std::string> lines = TemplateLines(text);
    auto* t = new (std::nothrow) AttributeClass;
    if (!t) return nullptr;
    // The first line is the template's name. "Parts", "Item,index" and "Count,qty" on three lines
    // give a template Parts with two fields.
    if (!lines.empty())
        t->SetTemplateName(lines[0].substr(0, AttributeClass::kNameSize - 1).c_str());
    bool anyField = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> words = Words(lines[i]);
        // A field is a label and a keyword; lines with fewer or more words, blank ones included,
        // are passed over.
        if (words.size() != 2) continue;
        anyField = true;
        t->Add(words[0].c_str(), BOM_KindOfKeyword(words[1]));
    }
    // A text without any field line is not a template and gives null. Otherwise the caller owns
    // the result.
    if (!anyField) {
        delete t;
        return nullptr;
    }
    return t;
}

void BOM_FreeList(kvoList& templates) {
    // The list owns its templates, so it must not hold records that are also in the drawing.
    for (long i = 0; i < templates.Qty(); ++i)
        delete static_cast<AttributeClass*>(templates.Data(i));
    templates.Reset();
}

void BOM_InitDefaultList(kvoList& templates) {
    // The old templates go first, so loading again does not list them twice.
    BOM_FreeList(templates);
    kvoFolder folder(26, "", "", 1, 31);
    folder.Sort(1);
    for (int i = 0; i < folder.Qty(); ++i) {
        std::string name, full;
        // ".bom" may stand anywhere but at the start: "parts.bom" and "parts.bom.txt" are read, a
        // file named just ".bom" is not.
        if (!folder.GetName(i, name) || name.find(".bom") == std::string::npos ||
            name.rfind(".bom", 0) == 0 || !folder.GetFullName(i, full))
            continue;
        // Opened as binary so that line ends reach TemplateLines as they are stored.
        std::ifstream in(full, std::ios::binary);
        if (!in) {
            // A template that cannot be opened is still listed, empty and nameless.
            if (auto* empty = new (std::nothrow) AttributeClass) templates.Add(empty);
            continue;
        }
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (AttributeClass* t = BOM_ParseTemplate(text)) templates.Add(t);
    }
}

// ---- rows

std::vector<AttributeClass*> BOM_Records(EntData* e, bool withDeleted) {
    std::vector<AttributeClass*> out;
    if (!e) return out;
    // A solid's rows are its container's; rows linked to the solid itself still count.
    EntData* holder = RecordHolder(e, false);
    // The container's rows come first and the solid's own after them; when both are the same
    // entity it is visited once.
    for (EntData* owner : {holder, holder == e ? nullptr : e}) {
        if (!owner || !owner->m_links) continue;
        kvoList linked;
        LINK_GetLinks(linked, owner, LINK_DIR_CHILD, LINK_ATT_BOM);
        for (long i = 0; i < linked.Qty(); ++i)
            if (AttributeClass* a = AsRecord(static_cast<EntData*>(linked.Data(i))))
                if (withDeleted || !a->m_flags.deleted) out.push_back(a);
    }
    return out;
}

AttributeClass* BOM_AttachRow(AttributeClass const* templ, EntData* e) {
    if (!templ || !e || !thelist) return nullptr;
    // From here on e may be the history container, made now if there was none, so the row takes
    // its layer and its link from that.
    e = RecordHolder(e, true);
    auto* row = new (std::nothrow) AttributeClass;
    if (!row) return nullptr;
    // The row starts with the template's values; BOM_UpdateEntityDrivenTypes puts in those of the
    // entity.
    row->Copy(templ);
    row->m_flags.layerId = e->m_flags.layerId;
    thelist->Insert(row);
    LINK_AddPCLink(e, row, LINK_ATT_BOM, 0, LINK_CLASS_NORMAL);
    return row;
}

void BOM_SetMeasureHooks(BomMeasureHooks const& hooks) {
    // The whole set is replaced, so a hook left empty in the new one switches its measure off.
    gMeasure = hooks;
}

void BOM_UpdateEntityDrivenTypes(EntData* records) {
    if (!records) return;
    // A line a drawing view generated is measured on the model it stands for.
    EntData* entity = records;
    if (records->m_flags.ownerViewId != 0)
        if (EntData* model = AUXVIEW_FindParentFeature(records)) entity = model;
    // The rows are still those of records; entity is just what they are measured on, and the two
    // differ for a line of a drawing view.
    const bool solid = IsSolid(entity);
    const bool body = solid || entity->m_flags.type == ENT_ASURF;
    for (AttributeClass* a : BOM_Records(records)) {
        for (long i = 0; i < a->Count(); ++i) {
            // Fresh for each field, so a measure that fails cannot pass on the number of the field
            // before.
            double v = 0;
            Pt3D c(0, 0, 0);
            switch (a->Kind(i)) {
            case kAttPerimeter:
                a->SetValue(i, Perimeter(entity));
                break;
            case kAttArea:
                // What cannot be made is 0.
                if (body)
                    a->SetValue(i, gMeasure.area && gMeasure.area(entity, &v) ? v : 0);
                else
                    a->SetValue(i, gMeasure.planar && gMeasure.planar(entity, &v, &c) ? v : 0);
                break;
            case kAttCgX:
            case kAttCgY:
            case kAttCgZ:
                if (solid) {
                    // Set back to the origin on failure, because the hook may have written part of
                    // the point.
                    if (!(gMeasure.centre && gMeasure.centre(entity, &c))) c = Pt3D(0, 0, 0);
                } else if (!(gMeasure.planar && gMeasure.planar(entity, &v, &c))) {
                    c = Pt3D(0, 0, 0);
                }
                a->SetValue(i, a->Kind(i) == kAttCgX ? c.x : a->Kind(i) == kAttCgY ? c.y : c.z);
                break;
            case kAttVolume:
                // Unlike an area, a volume that cannot be had leaves the stored value as it is;
                // weight, density and material do the same.
                if (solid && gMeasure.volume && gMeasure.volume(entity, &v)) a->SetValue(i, v);
                break;
            case kAttWeight: {
                double d = 0;
                // Both measures must succeed: a volume of 2 and a density of 7.5 give 15.
                if (solid && gMeasure.volume && gMeasure.density && gMeasure.volume(entity, &v) &&
                    gMeasure.density(entity, &d))
                    a->SetValue(i, v * d);
                break;
            }
            case kAttDensity:
                if (solid && gMeasure.density && gMeasure.density(entity, &v)) a->SetValue(i, v);
                break;
            case kAttLayer: {
                char name[256] = {};
                // Without a layer list the name stays empty and so clears the text.
                if (layerlist) layerlist->GetName(entity->m_flags.layerId, name, sizeof name);
                a->SetText(i, name);
                break;
            }
            case kAttName:
                a->SetText(i, entity->StoredName() ? entity->StoredName() : "");
                break;
            case kAttMaterial: {
                char name[80] = {};
                // An entity without a material keeps the text already in the row, which may come
                // from the template.
                if (gMeasure.material && gMeasure.material(entity, name) && name[0])
                    a->SetText(i, name);
                break;
            }
            default:
                break;
            }
        }
    }
}

void BOM_CopyAttributes(EntData* from, EntData* to, short) {
    if (!from || !to || !thelist) return;
    to = RecordHolder(to, true);
    // BOM_Records returns its own list, so the links added in the loop do not disturb it.
    for (AttributeClass* a : BOM_Records(from)) {
        if (a->m_flags.subtype != kAttRow) continue;
        EntData* c = a->Copy(Matrix4());
        if (!c) continue;
        thelist->Insert(c);
        LINK_AddPCLink(to, c, LINK_ATT_BOM, 0, LINK_CLASS_NORMAL);
        // Recorded with the copy's command, so that its undo takes the rows back as well.
        c->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    }
}

void AddUnique(EntData* e, kvoList& list) {
    if (!e) return;
    // Compares addresses. The same holder can be reached through a view and through the model
    // itself, and listing it twice would count its rows twice.
    for (long i = 0; i < list.Qty(); ++i)
        if (list.Data(i) == e) return;
    list.Add(e);
}

void BOM_MakeEntityList(const char* templateName, kvoList& entities, short flag) {
    if (!thelist || !templateName) return;
    AuxViewClass* active = globals ? globals->m_activeAuxView : nullptr;
    for (EntListElement* el = thelist->GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        // The records are entities of the drawing too, so they are passed over here and reached
        // through the entities they hang on.
        if (!e || e->m_flags.deleted || !e->CheckFlags() || e->m_flags.type == ENT_ATTRIBUTE)
            continue;
        if (e->m_flags.type == ENT_AUXVIEW) {
            // A drawing view lists the model it was made from: the one being edited, or every
            // one when none is and the caller asks for the whole sheet (flag 0).
            if (active ? static_cast<EntData*>(active) != e : flag != 0) continue;
            EntData* model = nullptr;
            // Parent links are numbered from 1, and the first number without a link ends the loop.
            for (long n = 1; LINK_GetPLink(e->m_links, LINK_AUXVIEW_PARENT, short(n), &model);
                 ++n) {
                EntData* holder = RecordHolder(model, false);
                if (holder && HasRecordOf(holder, templateName)) AddUnique(holder, entities);
            }
            continue;
        }
        // For a solid the container is listed in its place; an entity that holds its own rows is
        // its own holder.
        EntData* holder = RecordHolder(e, false);
        if (HasRecordOf(holder, templateName))
            AddUnique(holder, entities);
        else if (holder != e && HasRecordOf(e, templateName))
            AddUnique(e, entities); // rows linked to the solid itself
    }
}

void BOM_MakeAttributeList(kvoList& entities, const char* templateName, kvoList& rows) {
    if (!templateName) return;
    // Rows are added in the order of the entities, which later decides which of several equal rows
    // counts as the first. They still belong to the drawing.
    for (long i = 0; i < entities.Qty(); ++i)
        for (AttributeClass* a : BOM_Records(static_cast<EntData*>(entities.Data(i))))
            if (a->m_flags.subtype == kAttRow && strcasecmp(a->TemplateName(), templateName) == 0)
                rows.Add(a);
}

short FindSame(AttributeClass* row, kvoList& rows, AttributeClass** first) {
    // Starts at 1 for the row itself, which is then left out of the count: one of three equal rows
    // gives 3.
    short n = 1;
    for (long i = 0; i < rows.Qty(); ++i) {
        auto* other = static_cast<AttributeClass*>(rows.Data(i));
        if (!other || !row->CompareSame(other)) continue;
        // Takes the earliest equal row, which can be row itself. The caller has to set *first to
        // null beforehand.
        if (first && !*first) *first = other;
        if (other != row) ++n;
    }
    return n;
}

void BOM_UpdateQtyField(kvoList& rows) {
    bool anyQty = false;
    for (long r = 0; r < rows.Qty(); ++r) {
        auto* row = static_cast<AttributeClass*>(rows.Data(r));
        // Marks of an earlier run are cleared before anything is counted, since the rows may have
        // changed.
        row->SetDuplicate(false);
        for (long i = 0; i < row->Count(); ++i)
            if (row->Kind(i) == kAttQty) {
                anyQty = true;
                // Writing here does not disturb the rows still to be counted, because CompareSame
                // ignores quantities.
                row->SetValue(i, FindSame(row, rows, nullptr));
            }
    }
    // Without a quantity field equal rows are not merged, so none is marked as a duplicate.
    if (!anyQty) return;
    for (long r = 0; r < rows.Qty(); ++r) {
        auto* row = static_cast<AttributeClass*>(rows.Data(r));
        // Just earlier rows are compared, so the first of equal rows stays unmarked. Rows A, B, A
        // get quantities 2, 1, 2 and the third one is the duplicate.
        for (long e = 0; e < r; ++e)
            if (row->CompareSame(static_cast<AttributeClass*>(rows.Data(e)))) {
                row->SetDuplicate(true);
                break;
            }
    }
}

void BOM_UpdateSumField(kvoList& rows) {
    // The quantities have to be up to date before they are multiplied.
    BOM_UpdateQtyField(rows);
    for (long r = 0; r < rows.Qty(); ++r) {
        auto* row = static_cast<AttributeClass*>(rows.Data(r));
        // The first quantity field counts; a row without one gets sums of 0.
        double q = 0;
        for (long i = 0; i < row->Count(); ++i)
            if (row->Kind(i) == kAttQty) {
                q = short(row->Value(i));
                break;
            }
        // A sum multiplies the field just before it, hence the start at 1: a weight of 2.5
        // followed by a sum, with quantity 4, gives 10.
        for (long i = 1; i < row->Count(); ++i)
            if (row->Kind(i) == kAttSum) row->SetValue(i, q * row->Value(i - 1));
    }
}

void BOM_UpdateIndexField(kvoList& rows) {
    double counter = 1;
    for (long r = 0; r < rows.Qty(); ++r) {
        auto* row = static_cast<AttributeClass*>(rows.Data(r));
        double value = counter;
        // Relies on the marks set by BOM_UpdateQtyField. Rows A, B, A are numbered 1, 2, 1: a
        // duplicate takes the number of its first row, which stands earlier and is already
        // numbered.
        if (row->Duplicate()) {
            AttributeClass* first = nullptr;
            FindSame(row, rows, &first);
            value = 0;
            if (first)
                for (long i = 0; i < first->Count(); ++i)
                    if (first->Kind(i) == kAttIndex) value = first->Value(i);
            // The first row has no index to share, so this one is left as it is.
            if (value == 0) continue;
        } else {
            // Duplicates do not use up a number, so the indexes of the remaining rows have no
            // gaps.
            counter += 1;
        }
        for (long i = 0; i < row->Count(); ++i)
            if (row->Kind(i) == kAttIndex) row->SetValue(i, value);
    }
}
