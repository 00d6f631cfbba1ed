/*
 * Keeps the render items of one kind in memory, next to a separate sorted list of their category
 * names. Loading turns the usable files of the kind's folder into items through AllocSpec, the
 * hook by which a derived library picks the item class; saving writes a few entries per item back
 * to its file. The library owns its items, so adding takes a pointer over and deleting hands it
 * back. Searches and the duplicate test ignore case, but the order does not: "Wood" comes before
 * "metal".
 */
#include "model/render/renderlibrary.h"

#include "foundation/applog/msglog.h"
#include "foundation/inicache/iniutils.h"
#include "model/exchange/folder_c.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <unordered_set>

namespace {
constexpr const char* kSource = "modeling/photorender/renderlibrary";
}

kvoRenderSpecDB::kvoRenderSpecDB(short folderId, const char* name, unsigned caps, short load)
    : m_name(name ? std::string(name).substr(0, 31) : std::string()), m_folderId(folderId),
      m_caps(caps) {
    if (load) LoadDB(0);
}

std::unique_ptr<kvoRenderSpec> kvoRenderSpecDB::AllocSpec(const char* path) {
    return std::make_unique<kvoRenderSpec>(-1, path, nullptr);
}

// With all set each bit asked for must be present, otherwise one is enough: with m_caps 3 and bits
// 5 the common part is 1, so the answer is false with all and true without.
bool kvoRenderSpecDB::QryCaps(unsigned bits, short all) const {
    return all ? (m_caps & bits) == bits : (m_caps & bits) != 0;
}

void kvoRenderSpecDB::ResetDB() {
    while (!m_specs.empty())
        m_specs.pop_back();
    m_categories.clear();
}

void kvoRenderSpecDB::Sort() {
    std::stable_sort(m_specs.begin(), m_specs.end(), [](const auto& a, const auto& b) {
        const int c = std::strcmp(a->Category(), b->Category());
        return c != 0 ? c < 0 : std::strcmp(a->Name(), b->Name()) < 0;
    });
}

short kvoRenderSpecDB::LoadDB(short reset) {
    if (reset) ResetDB();
    kvoFolder folder(m_folderId, "", "", 1, 31);
    folder.Sort(1);
    short result = 0;
    std::string path;
    // Category and name folded to lower case: the duplicate test, once per file.
    std::unordered_set<std::string> seen;
    // The line break keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would
    // give the same key.
    auto key = [](const kvoRenderSpec& spec) {
        std::string k = std::string(spec.Category()) + '\n' + spec.Name();
        for (char& c : k)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    // Items already held count as seen, so a load without reset skips files that repeat them.
    for (const auto& s : m_specs)
        seen.insert(key(*s));
    for (long i = 0; folder.GetFullName(i, path); ++i) {
        std::unique_ptr<kvoRenderSpec> spec = AllocSpec(path.c_str());
        if (!spec) {
            MSGLOG_AddErrorMsg("new kvoRenderSpec failed", kSource, __LINE__);
            continue;
        }
        if (!spec->IsValidSpec()) {
            MSGLOG_AddErrorMsg("Invalid PWM file", kSource, __LINE__);
            MSGLOG_AddErrorMsg(path.c_str(), kSource, __LINE__);
            continue;
        }
        // insert tests and records in one step; the first file of a category and name wins, and
        // later ones are only logged.
        if (!seen.insert(key(*spec)).second) {
            MSGLOG_AddWarningMsg(path.c_str(), kSource, __LINE__);
            const std::string text =
                std::string("Skipped Duplicate Material (") + spec->FullName() + ")";
            MSGLOG_AddWarningMsg(text.c_str(), kSource, __LINE__);
            continue;
        }
        const bool noneCat = spec->IsNoneCat();
        const bool noneName = spec->IsNoneName();
        const std::string category = spec->Category();
        kvoRenderSpec* raw = spec.release();
        m_specs.emplace_back(raw);
        result = 1;
        // An item without a category stays only when it has no name either; a named one is taken
        // out again and destroyed.
        if (!noneCat)
            AddCategory(category.c_str());
        else if (!noneName)
            m_specs.pop_back();
    }
    // Sorted once, after the folder is read, rather than once per file.
    Sort();
    return result;
}

short kvoRenderSpecDB::WriteDB() {
    short result = 1;
    for (auto it = m_specs.rbegin(); it != m_specs.rend(); ++it) {
        kvoRenderSpec* spec = it->get();
        if (!spec) {
            MSGLOG_AddWarningMsg("WriteDB(NIL == pSpec)", kSource, __LINE__);
            continue;
        }
        if (spec->IsSysDefined()) continue;
        // One invalid item makes the result 0, but the rest are still written.
        if (!spec->IsValidSpec()) {
            result = 0;
            continue;
        }
        IniFile ini(spec->FileName(), true);
        ini.PutStr(spec->GetInfoSection(), "Category", spec->Category());
        ini.PutStr(spec->GetInfoSection(), "Name", spec->Name());
        ini.PurgeEntry(spec->GetInfoSection(), "SysDefined");
        if (spec->ImgAllowed())
            ini.PurgeEntry("Preview", "ImgAllowed");
        else
            ini.PutBool("Preview", "ImgAllowed", false);
    }
    return result;
}

// Takes ownership, so the pointer must not be in the library already. The category list is left
// alone: a new category needs its own AddCategory call.
short kvoRenderSpecDB::AddSpec(kvoRenderSpec* spec) {
    if (!spec) return 0;
    m_specs.emplace_back(spec);
    Sort();
    return 1;
}

short kvoRenderSpecDB::DeleteSpec(kvoRenderSpec* spec) {
    if (!spec) return 0;
    auto it = std::find_if(m_specs.begin(), m_specs.end(),
                           [spec](const auto& s) { return s.get() == spec; });
    if (it == m_specs.end()) return 0;
    // Released before the erase, which would otherwise destroy the item that is still read below
    // and handed back to the caller.
    it->release();
    m_specs.erase(it);
    bool left = false;
    for (const auto& s : m_specs)
        left = left || strcasecmp(s->Category(), spec->Category()) == 0;
    if (!left) DeleteCategory(spec->Category());
    return 1;
}

kvoRenderSpec* kvoRenderSpecDB::FindSpec(const char* category, const char* name,
                                         unsigned* index) const {
    if (!category || !name) return nullptr;
    for (size_t i = m_specs.size(); i-- > 0;) {
        kvoRenderSpec* s = m_specs[i].get();
        if (s && strcasecmp(s->Category(), category) == 0 && strcasecmp(s->Name(), name) == 0) {
            // Written only on a match; a later Sort can move the item to another index.
            if (index) *index = unsigned(i);
            return s;
        }
    }
    return nullptr;
}

bool kvoRenderSpecDB::IsCategory(const char* name) const {
    if (!name) return false;
    for (const std::string& c : m_categories)
        if (strcasecmp(c.c_str(), name) == 0) return true;
    return false;
}

short kvoRenderSpecDB::AddCategory(const char* name) {
    if (!name || IsCategory(name)) return 0;
    m_categories.push_back(std::string(name).substr(0, 31));
    std::sort(m_categories.begin(), m_categories.end());
    return 1;
}

// Removes the name only; items of that category stay in the library.
short kvoRenderSpecDB::DeleteCategory(const char* name) {
    if (!name) return 0;
    for (size_t i = m_categories.size(); i-- > 0;)
        if (strcasecmp(m_categories[i].c_str(), name) == 0) {
            m_categories.erase(m_categories.begin() + long(i));
            return 1;
        }
    return 0;
}

// The base gets load 0 because a virtual call from its constructor would not reach the override
// below; when LoadDB runs here, AllocSpec makes kvoMaterialSpec items.
kvoRenderMaterialDB::kvoRenderMaterialDB(short load) : kvoRenderSpecDB(11, "Materials", 3, 0) {
    if (load) LoadDB(0);
}

std::unique_ptr<kvoRenderSpec> kvoRenderMaterialDB::AllocSpec(const char* path) {
    return std::make_unique<kvoMaterialSpec>(path);
}
