// An instance's source, transform and name, read from its LINK_COPY record.
#include "model/instances/instname.h"

#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "model/entities/entdata.h"
#include "model/entities/linkmgr.h"

#include <cstring>

namespace {

// Each reader here starts from the first parent link of kind LINK_COPY, so having that record is
// what counts, not the entity's subtype. The matrix is read from the record, and its kind picks
// the string for the name.
SmartStruct const* SourceRecord(EntData const* inst) {
    for (SmartStruct const* r = inst ? inst->m_links : nullptr; r; r = r->next)
        if (r->direction == LINK_DIR_PARENT && r->kind == LINK_COPY) return r;
    return nullptr;
}

} // namespace

short INST_GetXFormType(EntData const* inst, Matrix4* matrix, EntData** source) {
    SmartStruct const* r = SourceRecord(inst);
    Matrix4 m;
    // Both outputs are written only once record, target and matrix are found; on 0 the caller's
    // variables keep what they held.
    if (!r || !r->target || !LINK_GetMatrix(r, &m)) return 0;
    if (matrix) *matrix = m;
    if (source) *source = r->target;
    return m.Type();
}

Matrix4 INST_GetInstanceMatrix(EntData* inst) {
    Matrix4 m;
    // The result is ignored: on failure m stays default-constructed and is returned so.
    INST_GetXFormType(inst, &m, nullptr);
    return m;
}

short INST_GetInstanceMatType(EntData* inst) {
    SmartStruct const* r = SourceRecord(inst);
    Matrix4 m;
    // Unlike INST_GetXFormType, a record without a target still answers.
    if (!r || !LINK_GetMatrix(r, &m)) return -1;
    return m.Type();
}

void INST_GetInstanceName(EntData* inst, char* out) {
    if (!inst || !out) return;
    // Identity, unlisted kinds and -1 keep this general name.
    unsigned id = kStr3975_Instance;
    switch (INST_GetInstanceMatType(inst)) {
    case MAT_TYPE_TRANSLATE:
        id = kStr3970_TranslatedInstance;
        break;
    case MAT_TYPE_ROTATE:
        id = kStr3972_RotatedInstance;
        break;
    case MAT_TYPE_SCALE:
        id = kStr3971_ScaledInstance;
        break;
    case MAT_TYPE_MIRROR:
        id = kStr3973_MirroredInstance;
        break;
    case MAT_TYPE_ROTATE3:
        id = kStr3974_TransformedInstance;
        break;
    default:
        break;
    }
    std::strcpy(out, SS_Text(id).c_str());
}
