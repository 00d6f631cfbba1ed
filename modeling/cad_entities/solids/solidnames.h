#pragma once
// LEAST FORM of the names of instance solids, until instances name themselves; with the
// constraint type of assembly solids.

#include "modeling/cad_entities/solids/solidsubtypes.h"

#include <string>

class SolidClass;

// The name of an instance (subtypes 220 and 248); empty until instances name themselves.
inline std::string SOLIDU_InstanceName(SolidClass* s) {
    (void)s;
    return {};
}

// The constraint type (1 to 6) of an assembly solid (subtype 45); 0 for any other solid.
inline short SOLIDU_AssemblyType(SolidClass* s) {
    if (!s || s->m_flags.subtype != kSolidAssembly) return 0;
    return s->data.S1 >= 1 && s->data.S1 <= 6 ? s->data.S1 : 0;
}
