#pragma once
// Settings files. Every IniFile opened on the same file shares one parsed copy of it; the copy
// is written back (CR LF lines, a blank line before each section header, comments kept) when
// the last of them is released, if one opened with write-back changed it. A copy whose file
// could not be read whole (a syntax error, an unreadable file) is never written back, so the
// part that was not read is not lost.
//
// On top of the string entries, typed access: numbers are read as expressions (2*0.5 where a
// number is expected), points, rectangles, colours and 3D values as comma-separated parts.
// Section and entry names are compared without regard to case.

#include <cstdint>
#include <list>
#include <string>

class IniFile {
public:
    // fileName must be a non-empty path.
    IniFile(const char* i_fn, bool writeBack);
    IniFile(std::string i_fn, bool writeBack);
    virtual ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Strings. A null text stores the empty string. GetStr copies at most size - 1 characters
    // of the value (or of pDefault when the section or entry is missing) and a terminator, and
    // returns the length copied; defaulted is false when the entry was found.
    void PutStr(const char* pSection, const char* pEntry, const char* text);
    int GetStr(const char* pSection, const char* pEntry, const char* pDefault, char* pValue,
               int size, bool* defaulted = nullptr) const;

    // "TRUE" or "FALSE", read without regard to case; any other text gives the default.
    void PutBool(const char* pSection, const char* pEntry, bool value);
    bool GetBool(const char* pSection, const char* pEntry, bool def,
                 bool* defaulted = nullptr) const;

    // Integers in decimal. A get evaluates the text as an expression, falling back to a plain
    // integer in C notation (0x10, 010); values outside the type's range are clamped to it.
    // defaulted is the opposite of read.
    void PutUINT16(const char* pSection, const char* pEntry, unsigned short value);
    void PutINT16(const char* pSection, const char* pEntry, short value);
    void PutINT32(const char* pSection, const char* pEntry, int32_t value);
    void PutUINT32(const char* pSection, const char* pEntry, uint32_t value);
    unsigned short GetUINT16(const char* pSection, const char* pEntry, unsigned short def,
                             bool* read = nullptr, bool* defaulted = nullptr) const;
    short GetINT16(const char* pSection, const char* pEntry, short def, bool* read = nullptr,
                   bool* defaulted = nullptr) const;
    int32_t GetINT32(const char* pSection, const char* pEntry, int32_t def, bool* read = nullptr,
                     bool* defaulted = nullptr) const;
    uint32_t GetUINT32(const char* pSection, const char* pEntry, uint32_t def, bool* read = nullptr,
                       bool* defaulted = nullptr) const;

    // Fixed-point text: 16 digits after the point for doubles, 8 for floats. A get evaluates
    // the text as an expression; the default when that fails.
    void PutDFLOAT(const char* pSection, const char* pEntry, double value);
    void PutSFLOAT(const char* pSection, const char* pEntry, float value);
    double GetDFLOAT(const char* pSection, const char* pEntry, double def,
                     bool* defaulted = nullptr) const;
    float GetSFLOAT(const char* pSection, const char* pEntry, float def,
                    bool* defaulted = nullptr) const;

    // Comma-separated values. A get sets its outputs and returns true only when every part
    // evaluates; the outputs are left alone otherwise.
    void PutPoint(const char* pSection, const char* pEntry, short x, short y);
    bool GetPoint(const char* pSection, const char* pEntry, short* pX, short* pY) const;
    void PutRect(const char* pSection, const char* pEntry, short left, short top, short right,
                 short bottom);
    bool GetRect(const char* pSection, const char* pEntry, short* pLeft, short* pTop, short* pRight,
                 short* pBottom) const;
    void PutDFLOAT3(const char* pSection, const char* pEntry, double x, double y, double z);
    bool GetDFLOAT3(const char* pSection, const char* pEntry, double* pX, double* pY,
                    double* pZ) const;
    // Colours are written as bytes; a part read from 0 to 1 is an intensity, a larger one is on
    // the 0-to-255 scale.
    void PutRGB(const char* pSection, const char* pEntry, unsigned char red, unsigned char green,
                unsigned char blue);
    bool GetRGB(const char* pSection, const char* pEntry, float* pRed, float* pGrn,
                float* pBlu) const;
    bool GetRGB(const char* pSection, const char* pEntry, unsigned char* red, unsigned char* green,
                unsigned char* blue) const;
    // major.minor.incr
    void PutVersion(const char* pSection, const char* pEntry, uint32_t major, uint32_t minor,
                    uint32_t incr);
    bool GetVersion(const char* pSection, const char* pEntry, uint32_t* pMajor, uint32_t* pMinor,
                    uint32_t* pIncr) const;

    // Whole sections and files.
    bool LookupSection(const char* pSection) const;
    void GetSections(std::list<std::string>& names) const;
    void GetSectionLVals(const char* pSection, std::list<std::string>& keys) const;
    // By name without regard to case; a changed order is written back like any change.
    void SortSections(bool ascending);
    void PurgeSection(const char* pSection);
    void PurgeEntry(const char* pSection, const char* pEntry);
    void PurgeFile();
    const std::string& GetFileName() const;
    // Adds what other has and this file lacks; a section added so gets "importded" = "true".
    void MergeWith(const IniFile& other);

    // One colour part as an intensity from 0 to 1.
    static float _Float2RGBFloat(float value);

private:
    struct IniFileDesc;

    // The descriptions in use, in the order of their making.
    static std::list<IniFileDesc*>& Cache();
    void Open(const std::string& fileName);
    void Changed();
    const std::string* Find(const char* pSection, const char* pEntry) const;
    std::string ContextName(const char* get, const char* pSection, const char* pEntry) const;

    IniFileDesc* m_desc;
    bool m_writeBack;
};
