#pragma once
// Debugging hooks that the solid and translator code calls at many places. They do nothing and
// write nothing.

class BODY;
class ENTITY;
class ENTITY_LIST;
class EntData;
class SolidClass;
class SPAtransf;
class FileNameSpec;

void GEI_UpdateGEPtr(EntData* entity);
short GEI_FreeGEPtr(char* pointer);
void GEI_Dump(short kind, EntData* entity);
short GEI_AddDebug(long* counter, EntData* entity);
void saveEntData(char* name, EntData* entity, bool text);
void saveENTITYinfo(char* name, ENTITY* entity);
void saveENTITY(char* name, ENTITY* entity, bool text);
void saveEntityList(char* name, ENTITY_LIST* list, short text);
void sketch_entity(ENTITY* entity, int colour, SPAtransf const& transf, int kind);
// The two-argument reader; 0. (The SAT import has its own four-argument form.)
short GEI_ReadEntFromSAT(FileNameSpec* file, SolidClass** solid);
