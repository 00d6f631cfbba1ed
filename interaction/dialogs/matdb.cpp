// The material database and its file.

#include "interaction/dialogs/matdb.h"

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "model/filemgr/initable.h"
#include "model/solids/solid.h"
#include "model/solids/solidhist.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

// Keeps a list of material records in step with the user's ini file. Load reads categories, then
// the materials of each, and packs both numbers into the id that solids store. MATDB_AddMaterial
// and MATDB_RemoveMaterial open the file anew, change it, then make the same change to the list
// they are given, so file and list must be changed through them together. MassPropGetName goes the
// other way, from a solid's id through the shared gMatDB to the text.
kvoMaterialDB* gMatDB = nullptr;

namespace {

constexpr const char* kCategories = "_Categories";
constexpr const char* kDensity = "Density";

// Text that does not fit is cut at size - 1 characters and still terminated; a null source gives
// an empty string.
void CopyCut(char* to, size_t size, const char* from) {
    std::snprintf(to, size, "%s", from ? from : "");
}

bool SameNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter string, so a mere prefix ("Steel" against "Steel
    // 304") fails here.
    return *a == *b;
}

// The density sits in a section of its own, "Metals.Steel" for Steel in Metals. The cut to 255
// characters must be the same for reading, writing and purging, which is why they all build the
// name here.
std::string DensitySection(const std::string& category, const std::string& name) {
    return (category + "." + name.substr(0, 254)).substr(0, 255);
}

std::string UserFile() {
    return FILE_BuildIniFile(2, 5);
}

// The keys of a section that name something: the mark the merge with the application's copy
// leaves in the sections it adds is none.
std::list<std::string> Keys(const IniFile& ini, const char* section) {
    std::list<std::string> keys;
    ini.GetSectionLVals(section, keys);
    keys.remove_if([](const std::string& k) { return SameNoCase(k.c_str(), "importded"); });
    return keys;
}

bool Lists(const std::list<std::string>& keys, const std::string& key) {
    for (const std::string& k : keys)
        if (k == key) return true;
    return false;
}

// One above the largest number the keys of the section hold (first when there is none).
unsigned NextNumber(IniFile& ini, const char* section, unsigned first) {
    unsigned next = first;
    for (const std::string& k : Keys(ini, section)) {
        const unsigned n = ini.GetUINT16(section, k.c_str(), 0);
        // An unreadable entry counts as 0. With entries 0, 1 and 4 the result is 5; the gaps at 2
        // and 3 are not filled, so a number freed below the largest is not handed to another
        // material.
        if (n + 1 > next) next = n + 1;
    }
    return next;
}

} // namespace

// ---- the record

kvoMaterialProps::kvoMaterialProps(const char* category, const char* name, double density,
                                   unsigned short id)
    : m_id(id), m_density(density) {
    // Members hold at most 31 characters of category and 63 of name; longer text is cut.
    CopyCut(m_category, sizeof m_category, category);
    CopyCut(m_name, sizeof m_name, name);
}

const char* kvoMaterialProps::Category(char* buf, unsigned short len) const {
    if (!buf || !len) return m_category;
    CopyCut(buf, len, m_category);
    return buf;
}

const char* kvoMaterialProps::Name(short bracketed, char* buf, unsigned short len) const {
    static char shared[100];
    const char* text = m_name;
    if (bracketed) {
        // The longest result is 31 + 63 characters plus "[", "]" and a blank, 97 in all, so the
        // 100 bytes of shared hold it uncut.
        std::snprintf(shared, sizeof shared, "[%s] %s", m_category, m_name);
        text = shared;
    }
    // Without a buffer the caller gets a pointer into the record or into shared, not a copy; the
    // plain name is gone once the record is destroyed.
    if (!buf || !len) return text;
    CopyCut(buf, len, text);
    return buf;
}

double kvoMaterialProps::Density(double* out) const {
    if (out) *out = m_density;
    return m_density;
}

unsigned short kvoMaterialProps::Id(unsigned short* out) const {
    if (out) *out = m_id;
    return m_id;
}

// ---- the database

kvoMaterialDB::kvoMaterialDB() {
    Load(UserFile().c_str());
}

kvoMaterialDB::kvoMaterialDB(const char* path) {
    if (path) Load(path);
}

kvoMaterialDB::~kvoMaterialDB() {
    for (long i = Qty() - 1; i >= 0; --i)
        delete Record(i);
}

// Fills the list from the file. Entries that cannot form an id are skipped with a warning, and of
// materials with the same name, in whatever category, the first one read stays.
void kvoMaterialDB::Load(const char* path) {
    if (!path || !*path) return;
    IniFile ini(path, true);
    for (const std::string& a : Keys(ini, kCategories)) {
        bool read = false;
        const unsigned number = ini.GetUINT16(kCategories, a.c_str(), 0, &read);
        // 0 is a valid category number, so the default value cannot show a failed read; the flag
        // does.
        if (!read) continue;
        if (number > 255) {
            MSGLOG_AddWarningMsg(
                ("Materials.ini: category numbered above 255 skipped: " + a).c_str(), __FILE__,
                __LINE__);
            continue;
        }
        for (const std::string& b : Keys(ini, a.c_str())) {
            const unsigned index = ini.GetUINT16(a.c_str(), b.c_str(), 0);
            if (index > 255) {
                MSGLOG_AddWarningMsg(
                    ("Materials.ini: material index above 255 skipped: " + a + "." + b).c_str(),
                    __FILE__, __LINE__);
                continue;
            }
            if (FindMaterial(b.c_str())) continue;
            // Both numbers were checked to fit a byte, so they cannot run into each other:
            // category 2, index 3 gives 2 * 256 + 3 = 515.
            const auto id = static_cast<unsigned short>(number << 8 | index);
            if (FindMaterial(id)) continue;
            const double density = ini.GetDFLOAT(DensitySection(a, b).c_str(), kDensity, 0);
            Add(new kvoMaterialProps(a.c_str(), b.c_str(), density, id));
        }
    }
}

kvoMaterialProps* kvoMaterialDB::FindMaterial(const char* text, unsigned* index) const {
    if (!text) return nullptr;
    // "[Metals] Steel" is compared as "Steel"; a text that opens with "[" but has no "] " is
    // compared whole.
    if (text[0] == '[')
        if (const char* close = std::strstr(text, "] ")) text = close + 2;
    // The search runs from the end, so of two records that match, the one added later is found.
    // index is written only on a match.
    for (long i = Qty() - 1; i >= 0; --i)
        if (SameNoCase(Record(i)->Name(0), text)) {
            if (index) *index = unsigned(i);
            return Record(i);
        }
    return nullptr;
}

kvoMaterialProps* kvoMaterialDB::FindMaterial(unsigned short id, unsigned* index) const {
    for (long i = Qty() - 1; i >= 0; --i)
        if (Record(i)->Id() == id) {
            if (index) *index = unsigned(i);
            return Record(i);
        }
    return nullptr;
}

kvoMaterialProps* kvoMaterialDB::FindFirst(unsigned* cursor) {
    unsigned& c = cursor ? *cursor : m_cursor;
    // One before the first: the increment in FindNext wraps it to 0. A null cursor selects
    // m_cursor, which all walks without a cursor of their own share, so nested walks need their
    // own.
    c = unsigned(-1);
    return FindNext(cursor);
}

kvoMaterialProps* kvoMaterialDB::FindNext(unsigned* cursor) {
    unsigned& c = cursor ? *cursor : m_cursor;
    ++c;
    // At the end the cursor rests at Qty(), from where FindPrev steps back to the last record.
    return long(c) < Qty() ? Record(long(c)) : nullptr;
}

kvoMaterialProps* kvoMaterialDB::FindPrev(unsigned* cursor) {
    unsigned& c = cursor ? *cursor : m_cursor;
    if (c == 0) return nullptr;
    --c;
    return long(c) < Qty() ? Record(long(c)) : nullptr;
}

// The list takes over the record; the caller must not delete it. Returns its position.
short kvoMaterialDB::Add(kvoMaterialProps* record) {
    if (!record) return 0;
    long at = 0;
    kvoList::Add(record, &at);
    return short(at);
}

void kvoMaterialDB::Remove(kvoMaterialProps* record) {
    if (!record) return;
    long at = 0;
    // A pointer the list does not hold is neither removed nor deleted.
    if (!kvoList::Find(record, &at)) return;
    kvoList::Delete(at);
    delete record;
}

// ---- the file

bool MATDB_ValidName(const char* text) {
    if (!text || !*text) return false;
    // isspace needs a value in the range of unsigned char; a plain negative char would be
    // undefined behaviour.
    if (std::isspace(static_cast<unsigned char>(text[0])) ||
        std::isspace(static_cast<unsigned char>(text[std::strlen(text) - 1])))
        return false;
    return std::strpbrk(text, "[]=;\r\n") == nullptr;
}

std::list<std::string> MATDB_Categories() {
    IniFile ini(UserFile(), true);
    return Keys(ini, kCategories);
}

bool MATDB_CameWithSystem(const char* category, const char* name) {
    if (!category || !name) return false;
    IniFile app(FILE_BuildAppFile(2, "Materials.ini"), false);
    // Works because material indexes are given out from 1, so 0 can stand for "not listed".
    return app.GetUINT16(category, name, 0) != 0;
}

MatAddResult MATDB_AddMaterial(kvoMaterialDB& db, const char* category, const char* name,
                               double density, const std::function<bool()>& confirm,
                               kvoMaterialProps** added) {
    if (added) *added = nullptr;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with negative densities.
    if (!MATDB_ValidName(category) || !MATDB_ValidName(name) || !(density >= 0))
        return MatAddResult::Invalid;
    IniFile ini(UserFile(), true);
    const std::string a = category, b = name;
    const std::list<std::string> categories = Keys(ini, kCategories);
    const std::string densitySection = DensitySection(a, b);
    // Names are matched here with their case, unlike in FindMaterial.
    if (!Lists(categories, a)) {
        const unsigned n = NextNumber(ini, kCategories, 0);
        // The limit is tested before the first write, so a refusal leaves the file as it was.
        if (n > 255) return MatAddResult::TooMany;
        ini.PutUINT16(kCategories, a.c_str(), static_cast<unsigned short>(n));
        ini.PutUINT16(a.c_str(), b.c_str(), 1);
        ini.PutDFLOAT(densitySection.c_str(), kDensity, density);
    } else {
        if (!Lists(Keys(ini, a.c_str()), b)) {
            const unsigned i = NextNumber(ini, a.c_str(), 1);
            if (i > 255) return MatAddResult::TooMany;
            ini.PutUINT16(a.c_str(), b.c_str(), static_cast<unsigned short>(i));
            ini.PutDFLOAT(densitySection.c_str(), kDensity, density);
        } else if (MATDB_CameWithSystem(category, name)) {
            return MatAddResult::CameWithSystem;
        } else {
            // An empty confirm counts as a no.
            if (!confirm || !confirm()) return MatAddResult::Declined;
            ini.PutDFLOAT(densitySection.c_str(), kDensity, density);
            // The old record goes because a new one with the same id is appended below; without
            // this the list would hold both.
            db.Remove(db.FindMaterial(name));
        }
    }
    // Read back from the file so that one piece of code serves a new category, a new material and
    // an overwrite, which keeps its old numbers.
    const unsigned n = ini.GetUINT16(kCategories, a.c_str(), 0);
    const unsigned i = ini.GetUINT16(a.c_str(), b.c_str(), 0);
    auto* record =
        new kvoMaterialProps(category, name, density, static_cast<unsigned short>(n << 8 | i));
    db.Add(record);
    ini.SortSections(true);
    if (added) *added = record;
    return MatAddResult::Added;
}

void MATDB_RemoveMaterial(kvoMaterialDB& db, kvoMaterialProps* record) {
    if (!record) return;
    {
        IniFile ini(UserFile(), true);
        const std::string a = record->Category(), b = record->Name(0);
        const std::list<std::string> names = Keys(ini, a.c_str());
        if (Lists(names, b)) {
            // The last material takes its category along, both the entry in the category list and
            // the section.
            if (names.size() == 1) {
                ini.PurgeEntry(kCategories, a.c_str());
                ini.PurgeSection(a.c_str());
            } else {
                ini.PurgeEntry(a.c_str(), b.c_str());
            }
            ini.PurgeSection(DensitySection(a, b).c_str());
            ini.SortSections(true);
        }
    }
    // Comes last because the record's own texts name the entries to purge. It also runs when the
    // file does not list the material.
    db.Remove(record);
}

void MassPropGetName(EntData* entity, char* name, char* category) {
    // Cleared before the checks, so every early return and an unknown id leave empty strings.
    if (name) *name = 0;
    if (category) *category = 0;
    if (!entity || entity->m_flags.type != ENT_SOLID) return;
    auto* solid = static_cast<SolidClass*>(entity);
    SolidClass* holder = SOLIDU_GetHistoryContainer(solid, 0);
    // The material is taken from the history container when the solid has one, otherwise from the
    // solid itself.
    if (!holder) holder = solid;
    if (!gMatDB) gMatDB = new kvoMaterialDB();
    if (const kvoMaterialProps* m = gMatDB->FindMaterial(holder->GetMaterialId())) {
        if (category) m->Category(category, 32);
        if (name) m->Name(0, name, 64);
    }
}
