#pragma once
// A library of render library items of one kind, loaded from its folder (user, all users,
// application), sorted by category and name, one library item per category and name without regard
// to case.

#include "model/render/renderlibitem.h"

#include <memory>
#include <string>
#include <vector>

class kvoRenderSpecDB {
public:
    kvoRenderSpecDB(short folderId, const char* name, unsigned caps, short load);
    virtual ~kvoRenderSpecDB() = default;
    kvoRenderSpecDB(const kvoRenderSpecDB&) = delete;
    kvoRenderSpecDB& operator=(const kvoRenderSpecDB&) = delete;

    virtual std::unique_ptr<kvoRenderSpec> AllocSpec(const char* path);

    bool QryCaps(unsigned bits, short all) const;
    const char* GetName() const { return m_name.c_str(); }
    void ResetDB();
    short LoadDB(short reset);
    // Writes every user library item back: its info section and preview flag only, so that nothing
    // else of the file is lost.
    short WriteDB();
    short AddSpec(kvoRenderSpec* spec);
    // The library item goes back to the caller.
    short DeleteSpec(kvoRenderSpec* spec);
    kvoRenderSpec* FindSpec(const char* category, const char* name,
                            unsigned* index = nullptr) const;
    long Qty() const { return long(m_specs.size()); }
    kvoRenderSpec* Spec(long i) const {
        return i >= 0 && i < Qty() ? m_specs[size_t(i)].get() : nullptr;
    }
    bool IsCategory(const char* name) const;
    short AddCategory(const char* name);
    short DeleteCategory(const char* name);
    const std::vector<std::string>& Categories() const { return m_categories; }

protected:
    std::string m_name;
    short m_folderId;
    unsigned m_caps;

private:
    void Sort();
    std::vector<std::unique_ptr<kvoRenderSpec>> m_specs;
    std::vector<std::string> m_categories;
};

class kvoRenderMaterialDB : public kvoRenderSpecDB {
public:
    explicit kvoRenderMaterialDB(short load);
    ~kvoRenderMaterialDB() override { ResetDB(); }
    std::unique_ptr<kvoRenderSpec> AllocSpec(const char* path) override;
};
