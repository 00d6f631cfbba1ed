// The solid's record in the native drawing file.

#include "modeling/cad_entities/solids/solid.h"

short SolidClass::WriteOther(long file, char mode, short level) {
    return EntData::WriteOther(file, mode, level);
}

short SolidClass::ReadOther(long file, char mode) {
    return EntData::ReadOther(file, mode);
}

short SolidClass::SaveACISData() {
    return 1;
}
