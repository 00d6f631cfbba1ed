#include "model/modeler/gei_debug.h"

void GEI_UpdateGEPtr(EntData*) {}

short GEI_FreeGEPtr(char*) {
    return 0;
}

void GEI_Dump(short, EntData*) {}

short GEI_AddDebug(long*, EntData*) {
    return 0;
}

void saveEntData(char*, EntData*, bool) {}
void saveENTITYinfo(char*, ENTITY*) {}
void saveENTITY(char*, ENTITY*, bool) {}
void saveEntityList(char*, ENTITY_LIST*, short) {}
void sketch_entity(ENTITY*, int, SPAtransf const&, int) {}

short GEI_ReadEntFromSAT(FileNameSpec*, SolidClass**) {
    return 0;
}
