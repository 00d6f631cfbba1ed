// The faces of an IGES file as plain modeler surfaces.

#include "modeling/files/iges/iges_read.h"

#include "modeling/acis/gei_binding.h"
#include "modeling/acis/kernel/api_iges.h"
#include "modeling/base/filemgr/filenamerec.h"
#include "modeling/base/kvolist.h"
#include "modeling/cad_entities/surfaces/ssurf.h"

#include <new>

// Makes one surface per face. A face whose surface cannot be allocated or bound is dropped and the
// loop goes on, so a partly usable file still counts as read. The result is a flag, not a count: 1
// for one surface or for twenty.
short IGES_ReadList(FileNameSpec const& file, kvoList& out) {
    char path[1024];
    file.FullName(path, sizeof path);
    ENTITY_LIST bodies;
    if (!api_read_iges_faces(path, bodies).ok()) return 0;
    short made = 0;
    for (int i = 0; i < bodies.count(); ++i) {
        auto* s = new (std::nothrow) ASurfClass();
        if (!s || !GEI_AssignBody(s, bodies[i], 0)) {
            delete s;
            continue;
        }
        s->m_flags.SetSubType(225);
        out.Add(s);
        made = 1;
    }
    return made;
}
