#pragma once
// The undo record that keeps a whole copy of a render entity: the record holds a pointer to the
// copy, which is exchanged with the entity's state when it is undone, so the same record redoes.

#include "model/entities/entdata.h"
#include "model/entities/linkdue.h"
#include "model/undo/undo.h"

#include <cstring>
#include <new>

// KeepFlags: the entity's own flags (selection, deletion) stay as they are now.
template <class T, short Type, bool KeepFlags = false> struct WholeCopyUndo {
    static short Restore(EntData* e, long* data, long length) {
        if (!e || !data || e->m_flags.type != Type || length != long(sizeof(void*))) return 0;
        T* saved = nullptr;
        std::memcpy(&saved, data, sizeof saved);
        if (!saved) return 0;
        auto* entity = static_cast<T*>(e);
        auto* now = new (std::nothrow) T(*entity);
        if (!now) return 0;
        const FlagData flags = entity->m_flags;
        *entity = *saved;
        if (KeepFlags) entity->m_flags = flags;
        LINK_SetDueMark(entity, entity->m_flags.regenDue);
        delete saved;
        std::memcpy(data, &now, sizeof now);
        return 1;
    }
    static void Release(long* data) {
        if (!data) return;
        T* saved = nullptr;
        std::memcpy(&saved, data, sizeof saved);
        delete saved;
    }
    // Records the entity's state in the open undo command.
    static void Save(T* entity) {
        if (!undo || !entity) return;
        auto* copy = new (std::nothrow) T(*entity);
        if (!copy) return;
        if (!undo->SaveMiscData(entity, reinterpret_cast<long*>(&copy), long(sizeof copy), Restore,
                                Release, true))
            delete copy;
    }
};
