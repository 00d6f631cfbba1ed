#pragma once
// The material database over "Materials.ini": categories of named materials with their
// densities in pounds per cubic inch. A solid names its material by a 16-bit id, the category
// number in the high byte and the material's index in the low byte; 0xFFFF is none.

#include "foundation/base/kvolist.h"

#include <functional>
#include <list>
#include <string>

class EntData;

inline constexpr unsigned short kNoMaterialId = 0xFFFF;

class kvoMaterialProps {
public:
    kvoMaterialProps(const char* category, const char* name, double density, unsigned short id);

    const char* Category(char* buf = nullptr, unsigned short len = 0) const;
    // With bracketed set, "[category] name" in one buffer shared by every record, valid until
    // the next bracketed call.
    const char* Name(short bracketed, char* buf = nullptr, unsigned short len = 0) const;
    double Density(double* out = nullptr) const;
    unsigned short Id(unsigned short* out = nullptr) const;

private:
    unsigned short m_id;
    char m_category[32];
    char m_name[64];
    double m_density;
};

// Owns its records (kvoMaterialProps*), in file order; records added later are appended.
class kvoMaterialDB : public kvoList {
public:
    // Loads the user's "Materials.ini"; a missing or unreadable file gives an empty database.
    kvoMaterialDB();
    // An empty database for the records of a file at path (tests and the shipped copy).
    explicit kvoMaterialDB(const char* path);
    ~kvoMaterialDB() override;
    kvoMaterialDB(const kvoMaterialDB&) = delete;
    kvoMaterialDB& operator=(const kvoMaterialDB&) = delete;

    // By name, ignoring case; "[anything] name" compares only the part after the first "] ".
    kvoMaterialProps* FindMaterial(const char* text, unsigned* index = nullptr) const;
    kvoMaterialProps* FindMaterial(unsigned short id, unsigned* index = nullptr) const;
    kvoMaterialProps* FindFirst(unsigned* cursor = nullptr);
    kvoMaterialProps* FindNext(unsigned* cursor = nullptr);
    kvoMaterialProps* FindPrev(unsigned* cursor = nullptr);
    short Add(kvoMaterialProps* record);
    kvoMaterialProps* Record(long i) const { return static_cast<kvoMaterialProps*>(Data(i)); }
    // Removes and destroys the record.
    void Remove(kvoMaterialProps* record);

private:
    void Load(const char* path);
    unsigned m_cursor = unsigned(-1);
};

// A category or material name the ini syntax keeps whole: not empty, no "[", "]", "=", ";" or
// line break, and no blank at either end (those are trimmed when the file is read).
bool MATDB_ValidName(const char* text);

// The categories of the user's file, in file order.
std::list<std::string> MATDB_Categories();

// Whether the application's copy of "Materials.ini" lists the material (a non-zero index).
bool MATDB_CameWithSystem(const char* category, const char* name);

enum class MatAddResult { Added, CameWithSystem, Declined, TooMany, Invalid };
// Adds a material to the user's file and appends its record to db. A new category gets one
// number above the largest in use (from 0), a new material one index above the largest of its
// category (from 1); numbers above 255 are refused (TooMany). A material the user added before
// is overwritten only when confirm answers true; its old record is removed from db.
MatAddResult MATDB_AddMaterial(kvoMaterialDB& db, const char* category, const char* name,
                               double density, const std::function<bool()>& confirm,
                               kvoMaterialProps** added);
// Removes the material from the user's file (its section entry, its density section, and the
// category when it was the last) and destroys its record. Other materials keep their numbers,
// so the ids solids store go on naming them.
void MATDB_RemoveMaterial(kvoMaterialDB& db, kvoMaterialProps* record);

// The process-wide database, built on first use.
extern kvoMaterialDB* gMatDB;
// The material name (64 characters) and category (32) of a solid; empty when it has none.
void MassPropGetName(EntData* entity, char* name, char* category);
