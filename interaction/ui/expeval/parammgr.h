#pragma once
// Parameters, constants and macros of the expression evaluator: one process-wide table of up
// to 200 named entries. A parameter is a number later definitions may change, a constant a
// number nothing changes once defined, a macro a text evaluated anew at every use. Names are
// compared whole and without regard to case, at most 32 characters. The table starts with the
// constants "pi", "screenWd" and "screenHt", is filled from the user's "UserMacros.ini" when
// the first expression is evaluated and written back at shut-down. Names beginning with "$"
// ("$cliWd", "$cliHt") are used during the run only and never written.

#include <memory>

inline constexpr int PARAM_NameMax = 32;
inline constexpr int PARAM_TableSize = 200;

// One entry; an empty name marks a free slot.
class _Param {
public:
    char name[PARAM_NameMax + 1] = {};
    double value = 0.0;           // in the units it was defined in
    std::unique_ptr<char[]> text; // the macro text, or none
    short constant = 0;

    // Name (none counts as empty, cut to 32 characters) and value; drops the text, keeps the
    // constant mark.
    void Set(const char* newName, double newValue);
    // Replaces the text with a copy (none when null).
    void SetVal(const char* newText);
    void Set(const char* newName, const char* newText);

    bool IsFree() const { return name[0] == '\0'; }
    bool IsMacro() const { return text != nullptr; }
};

class _ParamMgr {
public:
    // The three built-in constants.
    _ParamMgr();
    ~_ParamMgr();
    _ParamMgr(const _ParamMgr&) = delete;
    _ParamMgr& operator=(const _ParamMgr&) = delete;

    // All results: 1 success, 0 failure. An existing constant is never changed.
    short AddParam(const char* name, double value, bool overwrite);
    short AddParam(const char* name, const char* text, bool overwrite);
    short AddConst(const char* name, double value);
    short UpdateParam(const char* name, double value, bool create);
    short DeleteParam(const char* name);
    // The value, or for a macro the value of its text; no unit conversion.
    short GetParamVal(const char* name, double& value) const;
    // The value of the entry of that name, added as a parameter with 0 when missing; a spare
    // double when it cannot be added, and a copy for a constant, so a constant keeps its value.
    double& operator[](const char* name);

    // Reads the sections of an ini file (null or empty: "UserMacros.ini"; null sections:
    // "Params", "Macros", "Consts"; an empty section, EXPEVAL_RM_IgnoreSect, is skipped).
    void ReadUserMacros(const char* file, const char* paramsSection, const char* macrosSection,
                        const char* constsSection);
    // Writes every entry whose name does not begin with "$" to "UserMacros.ini".
    void WriteUserMacros() const;

private:
    const _Param* find(const char* name) const;
    _Param* find(const char* name);
    _Param* firstFree();

    _Param m_params[PARAM_TableSize];
};

// The process-wide table, made on first use (the screen constants then describe the screen the
// platform layer has opened).
_ParamMgr& EXPEVAL_PMgr();

// Given as a section name to EXPEVAL_ReadMacros, skips that section.
extern const char* const EXPEVAL_RM_IgnoreSect;

// The module's interface to the rest of the program; 0 for a null or empty name.
short EXPEVAL_AddParam(const char* name, double value);
short EXPEVAL_AddConst(const char* name, double value);
short EXPEVAL_AddMacro(const char* name, const char* text);
// 0 when file is null; otherwise reads its sections (ReadUserMacros) and answers 1.
short EXPEVAL_ReadMacros(const char* file, const char* paramsSection, const char* macrosSection,
                         const char* constsSection);
