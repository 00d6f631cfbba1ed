#pragma once
// LEAST FORM of the names of instance and assembly solids, until instances name themselves and
// assemblies are built.

class SolidClass;

#include <string>

// The name of an instance (subtypes 220 and 248); empty until instances name themselves.
inline std::string SOLIDU_InstanceName(SolidClass* s) {
    (void)s;
    return {};
}

// The constraint type (1 to 6) of an assembly solid (subtype 45); 0 until assemblies exist.
inline short SOLIDU_AssemblyType(SolidClass* s) {
    (void)s;
    return 0;
}
