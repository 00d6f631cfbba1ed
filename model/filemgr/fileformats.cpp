/*
 * Keeps the installed format functions in one map per function type, keyed by file-type id, and
 * hands them out by reference. The setters and getters for a type id are thin wrappers over shared
 * templates. The part-script reader and the modeler callback are single slots beside the maps.
 */
#include "model/filemgr/fileformats.h"

#include <map>

namespace {

// The function type alone picks the map: the three aliases differ in signature, and two with the
// same signature would share entries.
template <class F> std::map<short, F>& Table() {
    static std::map<short, F> table;
    return table;
}

template <class F> void Install(short type, F f) {
    if (f) {
        Table<F>()[type] = std::move(f);
    } else {
        Table<F>().erase(type);
    }
}

// Uses find, so asking for a type adds no entry; a miss refers to one shared empty function.
template <class F> F const& Lookup(short type) {
    static const F none;
    auto const& table = Table<F>();
    const auto it = table.find(type);
    return it == table.end() ? none : it->second;
}

FILE_PartScriptReader gPartScript;
void (*gModelerFileInfo)() = nullptr;

} // namespace

void FILE_SetFormatReader(short type, FILE_FormatReader reader) {
    Install(type, std::move(reader));
}
void FILE_SetFormatWriter(short type, FILE_FormatWriter writer) {
    Install(type, std::move(writer));
}
void FILE_SetFormatRecogniser(short type, FILE_FormatRecogniser recogniser) {
    Install(type, std::move(recogniser));
}

FILE_FormatReader const& FILE_GetFormatReader(short type) {
    return Lookup<FILE_FormatReader>(type);
}
FILE_FormatWriter const& FILE_GetFormatWriter(short type) {
    return Lookup<FILE_FormatWriter>(type);
}
FILE_FormatRecogniser const& FILE_GetFormatRecogniser(short type) {
    return Lookup<FILE_FormatRecogniser>(type);
}

void FILE_SetPartScriptReader(FILE_PartScriptReader reader) {
    gPartScript = std::move(reader);
}
FILE_PartScriptReader const& FILE_GetPartScriptReader() {
    return gPartScript;
}

void FILE_SetModelerFileInfo(void (*setFileInfo)()) {
    gModelerFileInfo = setFileInfo;
}
void FILE_CallModelerFileInfo() {
    if (gModelerFileInfo) gModelerFileInfo();
}
