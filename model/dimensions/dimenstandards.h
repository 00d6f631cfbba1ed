#pragma once
// The table of dimension standards: the nine built-in standards, the read-only extra standards
// of "SysDimen.ini" and the user's standards of "StdDimen.ini", in load order, each with an id
// given anew at every start (1 to 9 built in, 10 and up the others).

#include "foundation/base/kvolist.h"
#include "model/dimensions/dimenstruct.h"

#include <cstdint>

class IniFile;

// The ini ids of the standards files.
inline constexpr short kIniUserDimStandards = 21;   // "StdDimen.ini"
inline constexpr short kIniSystemDimStandards = 22; // "SysDimen.ini"

// One standard: its values, id (stdData.dimStandard) and name (stdData.dimStdLabel).
struct DimStdDefItem {
    int16_t editable = 0;
    DimenStruct stdData;
};

class DimStdDefs : public kvoList {
public:
    // Loads the built-in standards, then the extra standards of both files.
    DimStdDefs();
    ~DimStdDefs() override;

    // The item at a position, or null.
    DimStdDefItem* Data(long index) const;
    // The first item of that id, its position through index; null when none.
    DimStdDefItem* Data(unsigned short id, long* index) const;
    // The first item of that name, letter case ignored; null when none or for a null name.
    DimStdDefItem* Data(const char* name, long* index = nullptr) const;
    // The first item whose values match record by DIMEN_StandardCompare.
    DimStdDefItem* Data(const DimenStruct& record, long* index = nullptr) const;

    // The smallest id from the count plus one that no item carries.
    unsigned short _GetUID() const;

    // True when the item exists, is marked editable and is not built in.
    bool ItemIsEditable(const DimStdDefItem* item) const;
    bool ItemIsEditable(unsigned short id) const;
    bool ItemIsEditable(long index) const;

    // Appends a copy unchanged; false when the name is taken.
    bool _Add(const DimStdDefItem& item);
    // Gives item a new id (written back into item) and appends a copy; writes no file. False
    // when the name is taken or cannot name a section of the standards files.
    bool Add(DimStdDefItem& item);
    // Replaces the item at index and saves it to the user's file; true when both succeed.
    bool Set(long index, const DimStdDefItem& item);
    // Saves the item's section and its index entry to "StdDimen.ini"; false when the file
    // could not be written.
    bool WriteItemToIni(const DimStdDefItem& item);
    bool WriteItemToIni(long index);
    // Removes the standard from the user's file and from the table; false when there is none.
    bool Delete(long index);
    bool Delete(unsigned short id);

    // Whether name can name a standard: not empty, not "Index", without the characters that
    // the ini syntax gives a meaning, and without blanks at either end.
    static bool IsValidName(const char* name);

    // The file steps of loading and saving.
    static bool _ReadDimStdDefItem(IniFile& file, const char* section, DimStdDefItem& item,
                                   const char* label);
    bool _LoadIndexedStds(IniFile& file, short readOnly, unsigned* count);
    bool _AddDefaultStd(IniFile& file, unsigned short id, const char* label, const char* section);
    static void _WriteDimStdDefItem(IniFile& file, const DimStdDefItem& item);
};

// The table of the running program; null until the dimension tools create it.
extern DimStdDefs* gDimStdDefs;

// Whether b still carries the style of a's standard: equal ids, and for the ids other than the
// dual and fraction standards (6 to 9) equal arrows, extension lines, zeros, text offset and
// placement, tolerance text size and scale-with-text bit.
bool DIMEN_StandardCompare(const DimenStruct& a, const DimenStruct& b);
// The id of the first standard of gDimStdDefs the record matches; 0 when none or no table.
unsigned short DIMEN_GetStandard(const DimenStruct& record);
