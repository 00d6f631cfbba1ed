#pragma once
// Named pen styles: a style is a set of pen properties that an entity's pen follows by number
// (0 none, n the n-th style: the nine built-in styles first, then the user's). The user styles
// live in "PenStyles.ini"; the manager made at start-up reads them and writes them back when it
// is destroyed.

#include "model/annotations/linefonts.h"
#include "model/entities/pen.h"

#include <string>
#include <vector>

class EntData;

// One pen style. The first four fields come first so that a style can be written as
// {colour, font, weight, scale}.
struct classStyle {
    RGB8 color;
    unsigned char lineStyle = 0; // line-font number ("pattern")
    float width = -0.01f;        // line weight ("weight"): 0 or below a width in inches
    float scale = 1.0f;
    short flag = 0;     // nonzero for a built-in style ("isStatic")
    char name[64] = {}; // at most 63 characters
    unsigned char arrowStart = 0;
    unsigned char arrowEnd = 0;
    float arrowLength = 0;
    float arrowWidth = 0;

    // Equal in everything but the colour.
    bool operator==(classStyle const& o) const;
    bool operator!=(classStyle const& o) const { return !(*this == o); }
    void SetName(const char* text);

    // The style record (version 1, framed). 0 for a null file; Read also 0 for another version.
    short Write(long file, char mode, short version) const;
    short Read(long file, char mode);
};
using PenStyle = classStyle;

class StyleMgr {
public:
    // An empty manager (the nine built-ins come with WithBuiltIns). A manager made with an
    // ini path reads the user styles from it and writes them back when destroyed.
    StyleMgr() = default;
    explicit StyleMgr(std::string iniPath);
    ~StyleMgr();
    StyleMgr(const StyleMgr&) = delete;
    StyleMgr& operator=(const StyleMgr&) = delete;

    long Qty() const { return static_cast<long>(m_styles.size()); }
    long Qty_Static() const;
    long Qty_User() const { return Qty() - Qty_Static(); }
    // Style n (1-based); null for 0 or a number beyond the list.
    const classStyle* GetStyle(long n) const {
        if (n <= 0 || n > Qty()) return nullptr;
        return &m_styles[size_t(n - 1)];
    }
    classStyle* GetStyle(long n) {
        if (n <= 0 || n > Qty()) return nullptr;
        return &m_styles[size_t(n - 1)];
    }
    // The first style of that name, ignoring case; 0 for none.
    long GetStyleId(const char* name) const;
    // The first style with exactly these values; 0 when none.
    long GetStyleId(RGB8 const& colour, float width, short lineStyle, float scale) const;

    void Add(classStyle const& style) { m_styles.push_back(style); }
    // The first builtIn styles count as built in (for lists filled by hand).
    void SetBuiltIn(long builtIn);
    // Replaces the list by the nine built-in styles for the current unit.
    void MakeBuiltIns();

    short AddStyle(const char* name, RGB8 color, float weight, unsigned char pattern, float scale);
    // n counts among the user styles from 1.
    short ModifyStyle(long n, const char* name, RGB8 color, float weight, unsigned char pattern,
                      float scale);
    short DeleteStyle(long n);
    // The 0-based index of a user style equal to style, appended when there is none.
    long AddUnique(classStyle const& style);

    void ReadAllStyles();
    void WriteAllStyles() const;

    // The drawing's pen-style record: version 2 written, version 1 read and mapped.
    short Write(long file, char mode, short version) const;
    short Read(long file, char mode, EntData* first);
    void ReMapEnts(long builtInCount, EntData* first);
    // The built-in weights for the current unit, re-applied to the pens that follow them.
    long ChangeUnits();

private:
    std::vector<classStyle> m_styles;
    long m_builtIn = -1; // -1: the leading styles with flag set
    std::string m_iniPath;
    std::vector<long> m_renumber;
    bool m_renumbering = false;
};

// The built-in style k (1 to 9) weight in inches for the current unit, stored negative.
float STYLE_BuiltInWeight(int k, bool metric);

// Marks the current drawing changed when the styles change; the window layer installs it.
inline void (*STYLE_DocumentChangedHook)() = nullptr;

// The pen-style manager; null until InitStyleManager.
inline StyleMgr* StyleManager = nullptr;
// Creates the manager once over the ini file at path; a second call does nothing.
void InitStyleManager(const std::string& iniPath);
// Destroys the manager, which writes the user styles.
void CleanUpStyleManager();

// The drawing's pen-style section, with or without a manager.
short STYLEMGR_Write(long stream, char mode, short flavour);
short STYLEMGR_Read(long stream, char mode, EntData* previousLast);
