/*
 * Keeps named numbers and macro texts in a fixed array of entries and moves them to and from an
 * ini file. Lookups go through find, which cuts a name to the length that Set stores, so adding,
 * changing, deleting and reading agree on which entry a name means. An entry with a text is a
 * macro: reading it hands the text to the evaluator, which may come back here for the names in it.
 * The EXPEVAL_ functions at the end work on one static table; other tables have their own entries
 * and share only the spare double.
 */
#include "interaction/ui/expeval/parammgr.h"

#include "foundation/base/strutil.h"
#include "foundation/inicache/iniutils.h"
#include "interaction/ui/expeval/expeval_inner.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_screen.h"

#include <cstring>
#include <list>
#include <string>

const char* const EXPEVAL_RM_IgnoreSect = "";

namespace {

constexpr short kSettingsFolder = 2;
constexpr short kUserMacrosIni = 23;
const char kParamsSection[] = "Params";
const char kMacrosSection[] = "Macros";
const char kConstsSection[] = "Consts";
// Macro texts are read up to 254 characters.
constexpr int kMacroTextSize = 255;
constexpr int kValueTextSize = 1024;

// What operator[] refers to when there is no entry to change. One double serves all tables, so
// what it holds lasts only until the next such use.
double dummyDbl = 0.0;

// Lookups use the name as it would be stored, so a long name finds its cut entry.
std::string storedName(const char* name) {
    std::string s = name ? name : "";
    if (s.size() > PARAM_NameMax) s.resize(PARAM_NameMax);
    return s;
}

bool isEmpty(const char* name) {
    return !name || !name[0];
}

} // namespace

void _Param::Set(const char* newName, double newValue) {
    // Clearing all 33 bytes also sets the terminator: at most 32 are copied below, so the last one
    // stays 0.
    std::memset(name, 0, sizeof name);
    if (newName) {
        std::size_t n = std::strlen(newName);
        if (n > PARAM_NameMax) n = PARAM_NameMax;
        std::memcpy(name, newName, n);
    }
    value = newValue;
    text.reset();
}

void _Param::SetVal(const char* newText) {
    // The old text is released before the copy is made, so newText must not point into this
    // entry's own text.
    text.reset();
    if (newText) {
        std::size_t n = std::strlen(newText) + 1;
        text = std::make_unique<char[]>(n);
        std::memcpy(text.get(), newText, n);
    }
}

void _Param::Set(const char* newName, const char* newText) {
    Set(newName, 0.0);
    SetVal(newText);
}

_ParamMgr::_ParamMgr() {
    // The slots must be free before the constants below look for one.
    for (_Param& p : m_params) {
        p.Set(nullptr, 0.0);
        p.constant = 0;
    }
    AddConst("pi", 3.141592653589793);
    short left = 0, top = 0, right = 0, bottom = 0, count = 0;
    SYS_GetScreenSize(left, top, right, bottom, count, 2, 0);
    AddConst("screenWd", right - left);
    AddConst("screenHt", bottom - top);
}

_ParamMgr::~_ParamMgr() {
    for (int i = PARAM_TableSize - 1; i >= 0; --i) {
        m_params[i].Set(nullptr, 0.0);
        m_params[i].constant = 0;
    }
}

const _Param* _ParamMgr::find(const char* name) const {
    // Free slots have empty names, so an empty name must not reach the comparison.
    if (isEmpty(name)) return nullptr;
    std::string key = storedName(name);
    for (const _Param& p : m_params)
        if (!p.IsFree() && STR_ICompare(key.c_str(), p.name, -1)) return &p;
    return nullptr;
}

_Param* _ParamMgr::find(const char* name) {
    return const_cast<_Param*>(static_cast<const _ParamMgr*>(this)->find(name));
}

_Param* _ParamMgr::firstFree() {
    for (_Param& p : m_params)
        if (p.IsFree()) return &p;
    return nullptr;
}

short _ParamMgr::AddParam(const char* name, double value, bool overwrite) {
    if (_Param* p = find(name)) {
        // An existing name is refused without overwrite, and a constant even with it. With Width=2
        // stored, adding WIDTH=3 answers 0 when overwrite is false and changes the same entry when
        // it is true.
        if (!overwrite || p->constant) return 0;
        p->value = value;
        p->text.reset();
        return 1;
    }
    _Param* slot = firstFree();
    if (!slot) return 0;
    // An empty name leaves the slot free.
    slot->Set(name, value);
    return 1;
}

short _ParamMgr::AddParam(const char* name, const char* text, bool overwrite) {
    if (_Param* p = find(name)) {
        if (!overwrite || p->constant) return 0;
        // Only the text changes. The old number stays in value, where GetParamVal ignores it as
        // long as there is a text.
        p->SetVal(text);
        return 1;
    }
    _Param* slot = firstFree();
    if (!slot) return 0;
    // A free slot holds no text, so a macro without a name is not kept.
    if (!isEmpty(name)) slot->Set(name, text);
    return 1;
}

short _ParamMgr::AddConst(const char* name, double value) {
    // The empty name has to be refused here: AddParam answers 1 for it without storing anything,
    // and the find below would then give null.
    if (isEmpty(name) || find(name)) return 0;
    if (!AddParam(name, value, false)) return 0;
    find(name)->constant = 1;
    return 1;
}

// Unlike AddParam, this changes an existing parameter without being asked to overwrite; create
// matters only for a missing name.
short _ParamMgr::UpdateParam(const char* name, double value, bool create) {
    if (_Param* p = find(name)) {
        if (p->constant) return 0;
        p->value = value;
        p->text.reset();
        return 1;
    }
    return create ? AddParam(name, value, false) : 0;
}

short _ParamMgr::DeleteParam(const char* name) {
    _Param* p = find(name);
    if (!p) return 0;
    p->Set(nullptr, 0.0);
    // Set keeps the constant mark, so without this line the next name put into the slot would be a
    // constant. Constants can be deleted too, the built-in ones included.
    p->constant = 0;
    return 1;
}

short _ParamMgr::GetParamVal(const char* name, double& value) const {
    const _Param* p = find(name);
    if (!p) return 0;
    // The text comes first because a macro's value may be a leftover from its time as a parameter.
    if (p->IsMacro()) return EXPEVAL_EvaluateWhole(p->text.get(), value);
    value = p->value;
    return 1;
}

double& _ParamMgr::operator[](const char* name) {
    _Param* p = find(name);
    if (!p && AddParam(name, 0.0, false)) p = find(name);
    if (!p) return dummyDbl;
    if (p->constant) {
        // The caller gets a copy, so an assignment through the reference is lost and the constant
        // stays as it is.
        dummyDbl = p->value;
        return dummyDbl;
    }
    return p->value;
}

void _ParamMgr::ReadUserMacros(const char* file, const char* paramsSection,
                               const char* macrosSection, const char* constsSection) {
    std::string path = isEmpty(file) ? FILE_BuildIniFile(kSettingsFolder, kUserMacrosIni) : file;
    if (!paramsSection) paramsSection = kParamsSection;
    if (!macrosSection) macrosSection = kMacrosSection;
    if (!constsSection) constsSection = kConstsSection;
    IniFile ini(path.c_str(), false);
    std::list<std::string> keys;

    // Macros are stored unevaluated, so they may name entries read later. Constants come before
    // parameters, so a parameter's expression can use them. A name in both sections stays a
    // constant, since AddParam refuses to change one.
    if (macrosSection[0]) {
        ini.GetSectionLVals(macrosSection, keys);
        char text[kMacroTextSize];
        for (const std::string& key : keys) {
            ini.GetStr(macrosSection, key.c_str(), "", text, sizeof text, nullptr);
            AddParam(key.c_str(), text, true);
        }
    }
    // Numbers are read as expressions; one that does not evaluate is skipped.
    auto readNumbers = [&](const char* section, bool constants) {
        if (!section[0]) return;
        ini.GetSectionLVals(section, keys);
        char text[kValueTextSize];
        for (const std::string& key : keys) {
            ini.GetStr(section, key.c_str(), "", text, sizeof text, nullptr);
            double v;
            // Each number is stored before the next one is evaluated, so a later line can use an
            // earlier name.
            if (!EXPEVAL_EvaluateWhole(text, v)) continue;
            if (constants)
                AddConst(key.c_str(), v);
            else
                AddParam(key.c_str(), v, true);
        }
    };
    readNumbers(constsSection, true);
    readNumbers(paramsSection, false);
}

void _ParamMgr::WriteUserMacros() const {
    IniFile ini(FILE_BuildIniFile(kSettingsFolder, kUserMacrosIni).c_str(), true);
    // Emptying the sections first removes names that the table no longer holds.
    ini.PurgeSection(kMacrosSection);
    ini.PurgeSection(kConstsSection);
    ini.PurgeSection(kParamsSection);
    for (const _Param& p : m_params) {
        if (p.IsFree() || p.name[0] == '$') continue;
        // Built-in constants are written as well. Reading them back does no harm to the new run's
        // values, because AddConst refuses a name that already exists.
        if (p.constant)
            ini.PutDFLOAT(kConstsSection, p.name, p.value);
        else if (p.IsMacro())
            ini.PutStr(kMacrosSection, p.name, p.text.get());
        else
            ini.PutDFLOAT(kParamsSection, p.name, p.value);
    }
}

_ParamMgr& EXPEVAL_PMgr() {
    static _ParamMgr table;
    return table;
}

short EXPEVAL_AddParam(const char* name, double value) {
    // Needed for the promised 0, since the table's own AddParam answers 1 for an empty name.
    if (isEmpty(name)) return 0;
    return EXPEVAL_PMgr().AddParam(name, value, true);
}

short EXPEVAL_AddConst(const char* name, double value) {
    if (isEmpty(name)) return 0;
    return EXPEVAL_PMgr().AddConst(name, value);
}

short EXPEVAL_AddMacro(const char* name, const char* text) {
    if (isEmpty(name)) return 0;
    return EXPEVAL_PMgr().AddParam(name, text, true);
}

short EXPEVAL_ReadMacros(const char* file, const char* paramsSection, const char* macrosSection,
                         const char* constsSection) {
    // ReadUserMacros would take null as the user's own file; here that is refused. The answer 1
    // does not tell whether the file was there or held anything.
    if (!file) return 0;
    EXPEVAL_PMgr().ReadUserMacros(file, paramsSection, macrosSection, constsSection);
    return 1;
}
