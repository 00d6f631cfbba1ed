#pragma once
// The solid quick bar: the fields of a selected solid's feature, the solid the feature callbacks
// edit, and the change every solid quick-bar callback makes (one undo step, undone at once when
// the solid does not regenerate).

class EntData;
class EntListClass;
class SolidClass;

// The solid the feature callbacks edit. It does not own the solid and never hands out one that
// is no longer a live entity of the current drawing (deleted, purged, or of another window's
// drawing): the answer is null then.
class QBarEntRef {
public:
    QBarEntRef& operator=(SolidClass* s);
    SolidClass* get() const;
    operator SolidClass*() const { return get(); }
    SolidClass* operator->() const { return get(); }

private:
    SolidClass* m_solid = nullptr;
    EntListClass* m_list = nullptr;
    long m_entityId = 0;
};
extern QBarEntRef gQBarEnt;

// Loads the quick bar for the selected solid ent: the fields of the feature that made the picked
// face, or of the solid itself, by subtype. Subtypes whose tools show no fields leave the bar
// empty.
void SOLIDUIO_Quickbar(EntData* ent);

// The loaders of the feature tools: for one subtype, the fields, the callback and the field the
// focus goes to; feature subtypes (211 to 214, 235) set gQBarEnt before their loader runs.
using SOLIDUIO_QuickbarLoader = void (*)(SolidClass* solid);
void SOLIDUIO_SetQuickbarLoader(unsigned char subtype, SOLIDUIO_QuickbarLoader loader);

// The confirmed change of a callback: erases the solid, records it (undo action 6) as one
// command named by the string id, lets write put the new values in, regenerates (and what
// follows a hidden history step), draws it again; a failed regeneration undoes the command at
// once. 1 when the solid regenerated.
short SOLIDUIO_ChangeSolid(SolidClass* solid, short undoName, void (*write)(SolidClass*, void*),
                           void* data);
