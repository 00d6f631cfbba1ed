/*
 * Holds the table of dimension standards and keeps the user's ones in an ini file. The constructor
 * reads the preferred tolerance kind, adds the nine built-in standards, then those indexed in the
 * system file and last those in the user file; a later standard whose name is taken is not added.
 * In a file, the index section lists the names, and each name has a section with its values. Add
 * changes only the table, so a new standard lasts only after WriteItemToIni, while Set and Delete
 * also change the user file. Searches run from the front and return the first match.
 */
#include "model/dimensions/dimenstandards.h"

#include "foundation/base/strutil.h"
#include "foundation/geometry/mathu.h"
#include "foundation/inicache/iniutils.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/annotations/fonttable.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/ndim.h"
#include "model/filemgr/initable.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>

DimStdDefs* gDimStdDefs = nullptr;

namespace {

constexpr short kIniPreferences = 0;
constexpr short kSettingsFolder = 2;
constexpr char kIndexSection[] = "Index";
// Only the key in the index section matters; this value is written but nothing here evaluates it.
constexpr char kIndexValue[] = "dbg";
// The ids 1 to 9 belong to the built-in standards, and ItemIsEditable refuses them whatever their
// flag says.
constexpr unsigned short kBuiltInCount = 9;

// The built-in standards: the section each has in "SysDimen.ini" whatever the language, and the
// string of its display name (0: the section name is the display name).
struct BuiltInStd {
    const char* section;
    unsigned name;
};
const BuiltInStd kBuiltIns[kBuiltInCount] = {
    {"ANSI", kStr4117_ANSI},
    {"DIN", kStr4118_DIN},
    {"ISO", kStr4119_ISO},
    {"JIS", kStr4120_JIS},
    {"Architecture", kStr4121_Architecture},
    {"Dual Side", kStr4122_DualSide},
    {"Dual Stacked", kStr4123_DualStacked},
    {"Stacked Fraction", kStr4124_StackedFraction},
    // The string of this system's "Custom" label would name it; its own name is clearer.
    {"Fraction", 0},
};

// The arrow names the standards files use, kinds 1 to 8; an unknown name is kind 4.
const char* const kArrowNames[] = {"Filled Chevron", "Filled Triangle", "Frame Chevron",
                                   "{none}",         "Slash Right",     "Slash Left",
                                   "Filled Circle",  "Frame Circle"};
constexpr uint16_t kArrowNone = 4;

const char* ArrowName(uint16_t kind) {
    // Only the low byte is the kind: 0x0102 is named like kind 2.
    kind &= 0xFF;
    return kind >= 1 && kind <= 8 ? kArrowNames[kind - 1] : kArrowNames[kArrowNone - 1];
}

// STR_ICompare is nonzero for equal texts, the opposite sense of strcmp; the whole file relies on
// that.
uint16_t ArrowKind(const char* name) {
    for (uint16_t k = 1; k <= 8; ++k)
        if (STR_ICompare(kArrowNames[k - 1], name, -1)) return k;
    return kArrowNone;
}

// The text placement's name as the dimension names it; an unknown placement is 0's.
const char* PlacementName(uint8_t placement) {
    return DIMEN_TxtPlacement2Text(placement <= 4 ? placement : 0, nullptr, 0);
}

std::string DisplayName(const BuiltInStd& b) {
    const char* text = b.name && SS ? SS->Str(b.name) : nullptr;
    // Without a string table every name would be empty, and the table keeps no two alike.
    std::string name = text && text[0] ? text : b.section;
    // Released only now that name has its own copy of the characters.
    if (text) SS->Release(b.name);
    return name;
}

// The stroke font keeps its name whether or not the platform has filled the font table.
constexpr char kStrokeFontName[] = "Plotter";

// FontOf is the reverse. Both treat the stroke font apart, so it survives writing and reading
// without an entry in the font table.
void FontName(short fontId, char* name, unsigned size) {
    if (fontId == kDimStrokeFontId)
        std::snprintf(name, size, "%s", kStrokeFontName);
    else
        TEXT_GetFamilyName(fontId, name, size);
}

short FontOf(const char* name) {
    return STR_ICompare(name, kStrokeFontName, -1) ? kDimStrokeFontId : TEXT_GetFontID(name);
}

// A number of the file; a text that gives no finite number keeps the value.
double GetLength(IniFile& file, const char* section, const char* key, double value) {
    const double read = file.GetDFLOAT(section, key, value);
    return std::isfinite(read) ? read : value;
}

// Gives only 0 or 1. SameStoredValues compares most flags exactly, so an item should hold its
// flags in that form too.
int16_t GetFlag(IniFile& file, const char* section, const char* key, int16_t value) {
    return file.GetBool(section, key, value != 0) ? 1 : 0;
}

std::string UserFile() {
    return FILE_BuildIniFile(kSettingsFolder, kIniUserDimStandards);
}

// The fields that the standards files hold and read back as written (the font by its name).
bool SameStoredValues(const DimStdDefItem& a, const DimStdDefItem& b) {
    const DimenStruct &x = a.stdData, &y = b.stdData;
    const double xs[] = {x.textOffset,  x.witnessOver, x.nextOffset,     x.firstOffset,
                         x.arrowLeader, x.witnessGap,  x.arrowHeight,    x.arrowWidth,
                         x.tolUpper,    x.tolLower,    x.tolTextPercent, x.textHeight};
    const double ys[] = {y.textOffset,  y.witnessOver, y.nextOffset,     y.firstOffset,
                         y.arrowLeader, y.witnessGap,  y.arrowHeight,    y.arrowWidth,
                         y.tolUpper,    y.tolLower,    y.tolTextPercent, y.textHeight};
    // The lengths have been through a text file, so they are compared with MATHU_ValChanged and
    // not with ==.
    for (size_t i = 0; i < sizeof xs / sizeof xs[0]; ++i)
        if (MATHU_ValChanged(xs[i], ys[i])) return false;
    // Arrow and placement are compared by name because the name is what gets stored: arrow kind 12
    // is written as "{none}" and comes back as 4, which still counts as the same.
    return (a.editable != 0) == (b.editable != 0) && x.dimLeadingZeros == y.dimLeadingZeros &&
           x.dimTrailingZeros == y.dimTrailingZeros && x.tolLeadingZeros == y.tolLeadingZeros &&
           x.tolTrailingZeros == y.tolTrailingZeros && x.dimLineInside == y.dimLineInside &&
           std::strcmp(ArrowName(x.arrowType), ArrowName(y.arrowType)) == 0 &&
           std::strcmp(PlacementName(x.textPlacement), PlacementName(y.textPlacement)) == 0 &&
           x.witnessStart == y.witnessStart && x.witnessEnd == y.witnessEnd &&
           x.fontStyle == y.fontStyle && x.dimFlags == y.dimFlags;
}

} // namespace

DimStdDefs::DimStdDefs() : kvoList(sizeof(DimStdDefItem), 10) {
    {
        // Must come before any record is initialised, as ApplyColumn picks the sign of the lower
        // tolerance from this kind. A missing key leaves the kind as it was.
        IniFile prefsFile(FILE_BuildIniFile(kSettingsFolder, kIniPreferences), true);
        gDimenData.toleranceType = static_cast<int16_t>(prefsFile.GetUINT16(
            "DefaultDim", "DimLinearTextTol", static_cast<uint16_t>(gDimenData.toleranceType)));
    }
    {
        IniFile system(FILE_BuildIniFile(kSettingsFolder, kIniSystemDimStandards), true);
        // The built-in standards go in first, so with all nine in place the first indexed standard
        // gets id 10.
        for (unsigned short id = 1; id <= kBuiltInCount; ++id) {
            const BuiltInStd& b = kBuiltIns[id - 1];
            _AddDefaultStd(system, id, DisplayName(b).c_str(), b.section);
        }
        _LoadIndexedStds(system, 1, nullptr);
    }
    IniFile user(UserFile(), true);
    // Loaded last, so a user standard cannot displace a built-in or system standard of the same
    // name.
    _LoadIndexedStds(user, 0, nullptr);
}

DimStdDefs::~DimStdDefs() = default;

DimStdDefItem* DimStdDefs::Data(long index) const {
    return static_cast<DimStdDefItem*>(kvoList::Data(index));
}

// On a miss *index is left alone, which is why Set and Delete start theirs at -1. The searches by
// name and by record do the same.
DimStdDefItem* DimStdDefs::Data(unsigned short id, long* index) const {
    for (long i = 0; i < Qty(); ++i) {
        DimStdDefItem* item = Data(i);
        if (item->stdData.dimStandard != id) continue;
        if (index) *index = i;
        return item;
    }
    return nullptr;
}

DimStdDefItem* DimStdDefs::Data(const char* name, long* index) const {
    if (!name) return nullptr;
    for (long i = 0; i < Qty(); ++i) {
        DimStdDefItem* item = Data(i);
        if (!STR_ICompare(item->stdData.dimStdLabel, name, -1)) continue;
        if (index) *index = i;
        return item;
    }
    return nullptr;
}

// Matches by id and style together, so a record whose style was changed after applying a standard
// finds nothing.
DimStdDefItem* DimStdDefs::Data(const DimenStruct& record, long* index) const {
    for (long i = 0; i < Qty(); ++i) {
        DimStdDefItem* item = Data(i);
        if (!DIMEN_StandardCompare(item->stdData, record)) continue;
        if (index) *index = i;
        return item;
    }
    return nullptr;
}

// Starts above the item count and steps over ids in use. With ids 1 to 12 and 11 deleted there are
// 11 items: 12 is tried, is taken, and 13 is returned.
unsigned short DimStdDefs::_GetUID() const {
    unsigned id = static_cast<unsigned>(Qty()) + 1;
    while (id < 0xFFFF && Data(static_cast<unsigned short>(id), nullptr))
        ++id;
    return static_cast<unsigned short>(id);
}

// The flag is cleared for standards of the system file as well. Set and Delete do not ask this, so
// their callers have to.
bool DimStdDefs::ItemIsEditable(const DimStdDefItem* item) const {
    return item && item->editable && item->stdData.dimStandard > kBuiltInCount;
}

// The argument's type alone decides between id and position, here and in Delete: 3 as unsigned
// short is standard 3, as long it is the fourth item.
bool DimStdDefs::ItemIsEditable(unsigned short id) const {
    return ItemIsEditable(Data(id, nullptr));
}

bool DimStdDefs::ItemIsEditable(long index) const {
    return ItemIsEditable(Data(index));
}

// The name serves as a section header and as an index key, so characters with a meaning in ini
// syntax, blanks at the ends and the index section's own name are refused.
bool DimStdDefs::IsValidName(const char* name) {
    if (!name || !name[0] || STR_ICompare(name, kIndexSection, -1)) return false;
    const size_t n = std::strlen(name);
    if (name[0] == ' ' || name[n - 1] == ' ') return false;
    for (const char* p = name; *p; ++p) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // fail the test for control characters; accented letters are allowed.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || std::strchr("[]=;", c)) return false;
    }
    return true;
}

// Keeps the id the item already has, which the built-in standards need; Add assigns a new one.
bool DimStdDefs::_Add(const DimStdDefItem& item) {
    if (Data(item.stdData.dimStdLabel, nullptr)) return false;
    return kvoList::Add(&item) != 0;
}

bool DimStdDefs::Add(DimStdDefItem& item) {
    if (!IsValidName(item.stdData.dimStdLabel) || Data(item.stdData.dimStdLabel, nullptr))
        return false;
    // Written into the caller's item, which therefore knows its id afterwards.
    item.stdData.SetDimStandard(_GetUID());
    return _Add(item);
}

bool DimStdDefs::Set(long index, const DimStdDefItem& item) {
    long other = -1;
    if (!Data(index) || !IsValidName(item.stdData.dimStdLabel)) return false;
    // Finding the item itself is no conflict, so a standard can be saved under its unchanged name.
    if (Data(item.stdData.dimStdLabel, &other) && other != index) return false;
    // The table changes before the file does, so a false result can also mean that the new values
    // are in the table but were not confirmed in the file.
    kvoList::Set(index, &item);
    return WriteItemToIni(item);
}

bool DimStdDefs::WriteItemToIni(const DimStdDefItem& item) {
    const char* name = item.stdData.dimStdLabel;
    if (!IsValidName(name)) return false;
    const std::string path = UserFile();
    {
        IniFile file(path, true);
        _WriteDimStdDefItem(file, item);
        file.PutStr(kIndexSection, name, kIndexValue);
    }
    // The ini layer writes on release and reports nothing: read the file again to learn
    // whether the standard is in it.
    IniFile check(path, false);
    char value[8];
    bool missing = true;
    check.GetStr(kIndexSection, name, "", value, sizeof value, &missing);
    // Starts with default values, so a key that did not reach the file shows up as a difference
    // unless the item holds the default too.
    DimStdDefItem back;
    return !missing && _ReadDimStdDefItem(check, name, back, name) && SameStoredValues(item, back);
}

bool DimStdDefs::WriteItemToIni(long index) {
    const DimStdDefItem* item = Data(index);
    return item && WriteItemToIni(*item);
}

bool DimStdDefs::Delete(long index) {
    const DimStdDefItem* item = Data(index);
    if (!item) return false;
    {
        // The file comes first because the label is read through item, which must not be used once
        // the list has deleted its entry.
        IniFile file(UserFile(), true);
        file.PurgeEntry(kIndexSection, item->stdData.dimStdLabel);
        file.PurgeSection(item->stdData.dimStdLabel);
    }
    return kvoList::Delete(index) != 0;
}

bool DimStdDefs::Delete(unsigned short id) {
    long index = -1;
    return Data(id, &index) && Delete(index);
}

bool DimStdDefs::_ReadDimStdDefItem(IniFile& file, const char* section, DimStdDefItem& item,
                                    const char* label) {
    if (!section) return false;
    // Set before the section is looked up, so _AddDefaultStd gets its display name even when the
    // file has no such section.
    item.stdData.SetDimStdLabel(label ? label : section);
    if (!file.LookupSection(section)) return false;
    // Each key missing from the section keeps the value already in item, so whatever the caller
    // filled in beforehand acts as the default.
    DimenStruct& d = item.stdData;
    const char* s = section;
    item.editable = file.GetBool(s, "Editable", true) ? 1 : 0;
    d.textOffset = GetLength(file, s, "TextOffset", d.textOffset);
    d.witnessOver = GetLength(file, s, "ExtensionOver", d.witnessOver);
    d.nextOffset = GetLength(file, s, "NextOffset", d.nextOffset);
    d.firstOffset = GetLength(file, s, "FirstOffset", d.firstOffset);
    d.arrowLeader = GetLength(file, s, "ArrowLeader", d.arrowLeader);
    d.witnessGap = GetLength(file, s, "ExtensionGap", d.witnessGap);
    d.dimLeadingZeros = GetFlag(file, s, "DimLeadingZeros", d.dimLeadingZeros);
    d.dimTrailingZeros = GetFlag(file, s, "DimTrailingZeros", d.dimTrailingZeros);
    d.tolLeadingZeros = GetFlag(file, s, "TolLeadingZeros", d.tolLeadingZeros);
    d.tolTrailingZeros = GetFlag(file, s, "TolTrailingZeros", d.tolTrailingZeros);
    d.dimLineInside = GetFlag(file, s, "DimLineInside", d.dimLineInside);
    d.tolTextPercent = GetLength(file, s, "TolTextSizePct", d.tolTextPercent);
    char text[256];
    bool absent = true;
    // The absent flag separates a missing key, which keeps the arrow kind, from an unknown name,
    // which becomes kind 4.
    file.GetStr(s, "ArrowType", "", text, sizeof text, &absent);
    if (!absent) d.arrowType = ArrowKind(text);
    // The files call the arrow's width its length, and the witness lines extension lines; the
    // writer uses the same keys.
    d.arrowHeight = GetLength(file, s, "ArrowHeight", d.arrowHeight);
    d.arrowWidth = GetLength(file, s, "ArrowLength", d.arrowWidth);
    d.tolUpper = GetLength(file, s, "UpperTolerance", d.tolUpper);
    d.tolLower = GetLength(file, s, "LowerTolerance", d.tolLower);
    file.GetStr(s, "TextPlacement", "", text, sizeof text, &absent);
    if (!absent) d.textPlacement = DIMEN_Text2TxtPlacement(text);
    d.witnessStart = GetFlag(file, s, "WitnessStart", d.witnessStart);
    d.witnessEnd = GetFlag(file, s, "WitnessEnd", d.witnessEnd);
    file.GetStr(s, "FontName", "", text, sizeof text, &absent);
    if (!absent) d.fontId = FontOf(text);
    d.fontStyle = static_cast<uint8_t>(file.GetUINT16(s, "FontStyle", d.fontStyle) & 0xFF);
    d.textHeight = GetLength(file, s, "FontHeight", d.textHeight);
    d.dimFlags = file.GetUINT16(s, "DimFlags", d.dimFlags);
    return true;
}

// The label becomes the section name, so it must have passed IsValidName. A field added here also
// needs its key in _ReadDimStdDefItem and a comparison in SameStoredValues. Tolerance kind and
// decimals are not stored; after loading they are those of DIMEN_InitDimenStruct.
void DimStdDefs::_WriteDimStdDefItem(IniFile& file, const DimStdDefItem& item) {
    const DimenStruct& d = item.stdData;
    const char* s = d.dimStdLabel;
    file.PutBool(s, "Editable", item.editable != 0);
    file.PutDFLOAT(s, "TextOffset", d.textOffset);
    file.PutDFLOAT(s, "ExtensionOver", d.witnessOver);
    file.PutDFLOAT(s, "NextOffset", d.nextOffset);
    file.PutDFLOAT(s, "FirstOffset", d.firstOffset);
    file.PutDFLOAT(s, "ArrowLeader", d.arrowLeader);
    file.PutDFLOAT(s, "ExtensionGap", d.witnessGap);
    file.PutBool(s, "DimLeadingZeros", d.dimLeadingZeros != 0);
    file.PutBool(s, "DimTrailingZeros", d.dimTrailingZeros != 0);
    file.PutBool(s, "TolLeadingZeros", d.tolLeadingZeros != 0);
    file.PutBool(s, "TolTrailingZeros", d.tolTrailingZeros != 0);
    file.PutBool(s, "DimLineInside", d.dimLineInside != 0);
    file.PutDFLOAT(s, "TolTextSizePct", d.tolTextPercent);
    file.PutStr(s, "ArrowType", ArrowName(d.arrowType));
    file.PutDFLOAT(s, "ArrowHeight", d.arrowHeight);
    file.PutDFLOAT(s, "ArrowLength", d.arrowWidth);
    file.PutDFLOAT(s, "UpperTolerance", d.tolUpper);
    file.PutDFLOAT(s, "LowerTolerance", d.tolLower);
    file.PutStr(s, "TextPlacement", PlacementName(d.textPlacement));
    file.PutBool(s, "WitnessStart", d.witnessStart != 0);
    file.PutBool(s, "WitnessEnd", d.witnessEnd != 0);
    char family[256];
    FontName(d.fontId, family, sizeof family);
    file.PutStr(s, "FontName", family);
    file.PutUINT16(s, "FontStyle", d.fontStyle);
    file.PutDFLOAT(s, "FontHeight", d.textHeight);
    file.PutUINT16(s, "DimFlags", d.dimFlags);
}

bool DimStdDefs::_LoadIndexedStds(IniFile& file, short readOnly, unsigned* count) {
    // The names are collected first, so removing an index entry inside the loop does not disturb
    // the walk.
    std::list<std::string> names;
    file.GetSectionLVals(kIndexSection, names);
    unsigned added = 0;
    for (const std::string& name : names) {
        DimStdDefItem item;
        // Keys missing from a file standard take the ISO values. The id 3 is only temporary, as
        // Add replaces it.
        DIMEN_InitDimenStruct(&item.stdData, 3);
        if (!_ReadDimStdDefItem(file, name.c_str(), item, name.c_str())) {
            // An index entry without a section is removed from the file.
            file.PurgeEntry(kIndexSection, name.c_str());
            continue;
        }
        // Has to follow the read, which sets the flag from the file and takes a missing key as
        // editable.
        if (readOnly) item.editable = 0;
        if (Add(item)) ++added;
    }
    if (count) *count = added;
    return true;
}

bool DimStdDefs::_AddDefaultStd(IniFile& file, unsigned short id, const char* label,
                                const char* section) {
    DimStdDefItem item;
    DIMEN_InitDimenStruct(&item.stdData, id);
    // The result is not needed: without a section the compiled values stay, and the label is set
    // either way.
    _ReadDimStdDefItem(file, section, item, label);
    item.editable = 0;
    return _Add(item);
}

bool DIMEN_StandardCompare(const DimenStruct& a, const DimenStruct& b) {
    if (a.dimStandard != b.dimStandard) return false;
    // The dual and fraction standards match by id alone, whatever their style values.
    if (a.dimStandard >= 6 && a.dimStandard <= 9) return true;
    // Arrow sizes, the upper and lower tolerance, and the first and next offsets are not compared,
    // so a record may differ in them and still belong to its standard. Of the flags only scaling
    // with the text counts.
    return a.arrowType == b.arrowType && !MATHU_ValChanged(a.witnessOver, b.witnessOver) &&
           !MATHU_ValChanged(a.witnessGap, b.witnessGap) &&
           a.dimLeadingZeros == b.dimLeadingZeros && a.dimTrailingZeros == b.dimTrailingZeros &&
           a.tolLeadingZeros == b.tolLeadingZeros && a.tolTrailingZeros == b.tolTrailingZeros &&
           !MATHU_ValChanged(a.textOffset, b.textOffset) && a.textPlacement == b.textPlacement &&
           !MATHU_ValChanged(a.tolTextPercent, b.tolTextPercent) &&
           (a.dimFlags & kDimFlagScaleWithText) == (b.dimFlags & kDimFlagScaleWithText);
}

// Gives 0, "no standard", without a table and for a record that has left its standard, such as one
// with id 3 and a changed witness gap.
unsigned short DIMEN_GetStandard(const DimenStruct& record) {
    if (!gDimStdDefs) return 0;
    const DimStdDefItem* item = gDimStdDefs->Data(record, nullptr);
    return item ? item->stdData.dimStandard : 0;
}
