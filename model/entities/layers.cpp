/*
 * Keeps the layers of a drawing as a tree of LayerItem objects whose ids are their slots in the
 * LayerClass table that owns them. Lookups turn an id into its item, and searches and bulk changes
 * run over the id list that _Candidates takes from the tree. A layer keeps just its own attribute
 * bits; what its ancestors add is worked out on each query by climbing the parents. One layer at a
 * time is the work layer, and SetWork moves that role. Changes to layers and visibility end in
 * LAYER_NotifyChange, which brings entity extents, selection and dialogs up to date unless notices
 * are held.
 */
#include "model/entities/layers.h"
#include "foundation/entities/drawmodes.h"

#include "foundation/base/entedithooks.h"
#include "foundation/base/penhooks.h"
#include "foundation/base/strutil.h"
#include "foundation/basics/qm_assert.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"
#include "foundation/system/sys_beep.h"
#include "model/dialogs/layerdlgs.h"
#include "model/dialogs/selectmask.h"
#include "model/drafting/auxview.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entselect.h"
#include "model/globals/globals.h"
#include "model/views/rgbtable.h"
#include "model/views/view.h"
#include "platform/system/sys_deletelayer.h"
#include "platform/windows/windowhooks.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

// May be null, so SetWork and NotifyChange test it before use. SetWork takes the pens of the old
// and new work layers from here.
LayerClass* layerlist = nullptr;

namespace {

constexpr unsigned kDefaultPrefix = kStr2112_Layer;
constexpr unsigned kIsolateTitle = kStr3465_IsolateLayer;
constexpr uint32_t kNewLayerBits = LAYER_VISIBLE | LAYER_SELECTABLE;
constexpr short kNameBuffer = 256;

// A text of the string tables, copied; empty when there is none.
std::string TableText(unsigned id) {
    const char* text = SS ? SS->Str(id) : nullptr;
    std::string s = text ? text : "";
    // The text is already copied into the string at this point, so nothing here reads the table's
    // pointer after the release.
    if (text) SS->Release(id);
    return s;
}

// The prefix of generated layer names; the string tables name it, and until they hold it a
// plain word keeps the names readable.
std::string DefaultPrefix() {
    std::string p = TableText(kDefaultPrefix);
    return p.empty() ? std::string("Layer ") : p;
}

// Null and empty text both become null, so an unnamed layer has exactly one form and GetName can
// tell it by a null pointer. The caller owns the copy and frees it with delete[].
char* CopyText(const char* text) {
    if (!text || !*text) return nullptr;
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Without a buffer the text itself comes back and may be null; with one, null text becomes an
// empty string.
const char* CopyOut(const char* text, char* buffer, unsigned size) {
    if (!buffer || size == 0) return text;
    STR_NZCopy(buffer, text ? text : "", size);
    return buffer;
}

bool SameName(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

// ---- names ----

const char* LAYER_DefConLayerName() {
    return "Construction";
}

const char* LAYER_DefDimLayerName() {
    return "Dimension";
}

// The result sits in a static buffer that the next call overwrites, so callers copy it before
// making another name. A null prefix means the default one, and LAYER_NONE as number gives the
// prefix alone: "Wall-" with 3 makes "Wall-3", with LAYER_NONE just "Wall-".
const char* _MakeDefLayerName(const char* prefix, unsigned short n) {
    static char buffer[kNameBuffer];
    std::string p = prefix ? std::string(prefix) : DefaultPrefix();
    if (n == LAYER_NONE)
        std::snprintf(buffer, sizeof buffer, "%s", p.c_str());
    else
        std::snprintf(buffer, sizeof buffer, "%s%0*d", p.c_str(), 1, int(n));
    return buffer;
}

// ---- LayerItem ----

LayerItem::LayerItem(unsigned char type, const char* name, uint32_t attributes, short assignStyle,
                     const pwLineFont* pen, unsigned char kindFlags)
    : m_assignStyle(assignStyle), m_kindFlags(kindFlags) {
    // An unknown type falls back to a user layer. The type fills the low byte of m_attributes and
    // the attribute bits lie above it, so whatever the caller passes in the low byte of attributes
    // is dropped.
    if (!IsValidType(type)) type = LAYER_TYPE_USER;
    m_attributes = (attributes & ~0xFFu) | type;
    m_name = CopyText(name);
    if (pen)
        m_pen = *pen;
    else if (globals)
        m_pen = globals->m_linePen;
}

// Frees only the texts. Sub-layers are not deleted and the neighbours' links are not mended, so
// _DeleteBranch deals with both before it deletes an item.
LayerItem::~LayerItem() {
    delete[] m_name;
    delete[] m_secondText;
}

bool LayerItem::IsValidType(unsigned type) {
    return type == LAYER_TYPE_ROOT || type == LAYER_TYPE_SYMBOL || type == LAYER_TYPE_USER ||
           type == LAYER_TYPE_SKETCH;
}

bool LayerItem::IsValidAttrBit(uint32_t bit) {
    return bit == LAYER_USECOLOR || bit == LAYER_LOCKED || bit == LAYER_VISIBLE ||
           bit == LAYER_WORK;
}

void LayerItem::SetName(const char* name) {
    if (m_name && m_name[0] && name && STR_Compare(m_name, name, -1)) return;
    delete[] m_name;
    m_name = CopyText(name);
}

// An unnamed layer is named from its id: 1 and 2 get the two fixed names, and from 3 on the number
// is the id less 2, so id 3 gets number 1. The root, id 0, gets none. Without a buffer the pointer
// is either the layer's own text, good until it is renamed, or the static buffer of
// _MakeDefLayerName.
const char* LayerItem::GetName(char* buffer, unsigned size, short withDefault) const {
    const char* name = m_name;
    if (!name && withDefault) {
        if (m_id == 1)
            name = LAYER_DefConLayerName();
        else if (m_id == 2)
            name = LAYER_DefDimLayerName();
        else if (m_id >= 3 && m_id != LAYER_NONE)
            name = _MakeDefLayerName(nullptr, static_cast<unsigned short>(m_id - 2));
    }
    if (buffer && size > 0) return CopyOut(name, buffer, size);
    return name;
}

// Appends to what the buffer already holds, so a caller passing one must terminate it first, as
// LayerClass::GetFullName does. Ancestors write before the layer does: for B below A below the
// root with '/' as separator, the call for B first lets A write "A", then adds "/" and "B" to make
// "A/B".
const char* LayerItem::GetFullName(char* buffer, unsigned size, short withDefault,
                                   char separator) const {
    static char own[kNameBuffer];
    if (!buffer || size == 0) {
        own[0] = '\0';
        buffer = own;
        size = sizeof own;
    }
    if (Type() == LAYER_TYPE_ROOT || !m_parent) return buffer; // the root is never named
    // The recursion hands the same buffer on, so the static one is cleared only by the outermost
    // call.
    if (m_parent->Type() != LAYER_TYPE_ROOT && m_parent->m_parent)
        m_parent->GetFullName(buffer, size, withDefault, separator);
    if (buffer[0]) {
        const char sep[2] = {separator, '\0'};
        STR_NCat(buffer, sep, size);
    }
    char name[kNameBuffer];
    GetName(name, sizeof name, withDefault);
    STR_NCat(buffer, name, size);
    return buffer;
}

// Values below 256 would touch only the type byte and are refused, and in larger ones the low byte
// is masked out, so the type cannot change here. With several bits the answer is 1 only when all
// of them were set before.
short LayerItem::SetBit(short on, uint32_t bits) {
    if (bits < 256) return 0;
    const uint32_t mask = bits & ~0xFFu;
    const short before = (m_attributes & mask) == mask;
    if (on)
        m_attributes |= mask;
    else
        m_attributes &= ~mask;
    return before;
}

// Several bits move together instead of each flipping: if all were set they are cleared, otherwise
// all become set. With one of two bits on, both end up on.
short LayerItem::TogBit(uint32_t bits) {
    if (bits < 256) return 0;
    const uint32_t mask = bits & ~0xFFu;
    const short before = (m_attributes & mask) == mask;
    SetBit(before ? 0 : 1, mask);
    return before;
}

void LayerItem::SetColor(RGB8 const& c) {
    m_color = c;
    m_attributes |= LAYER_USECOLOR;
}

// 255 stops the layer from using its colour but keeps m_color, so the flag can be turned on again
// without losing it. 0 to 9 pick a table colour, and 10 to 254 change nothing.
void LayerItem::SetColor(unsigned char index) {
    if (index == 255) {
        m_attributes &= ~LAYER_USECOLOR;
    } else if (index <= 9) {
        m_attributes |= LAYER_USECOLOR;
        if (rgbTable) m_color = rgbTable->IndexToRGB(index, nullptr);
    }
}

// Looks at the stored colour alone, whether or not LAYER_USECOLOR is set. 255 stands for a colour
// that is not among the first ten of the table.
void LayerItem::GetColor(unsigned char& index) const {
    const long i = rgbTable ? rgbTable->RGBToIndex(m_color, -1, 0) : -1;
    index = i >= 0 && i < 10 ? static_cast<unsigned char>(i) : 255;
}

void LayerItem::SetFont(const pwLineFont* pen) {
    if (pen) m_pen = *pen;
}

// The whole word is copied, so the type in its low byte comes along with the bits. Name, pen and
// place in the tree stay.
void LayerItem::CopyAttributes(LayerItem const& other) {
    m_color = other.m_color;
    m_attributes = other.m_attributes;
}

// Moves a whole branch: the child leaves its old place first but keeps its own sub-layers. It must
// not be this layer or one of its ancestors, or the tree would close into a ring.
void LayerItem::AppendSubLayer(LayerItem& child) {
    child.IsolateBranch();
    child.m_parent = this;
    if (!m_child) {
        m_child = &child;
        return;
    }
    LayerItem* last = m_child;
    while (last->m_next)
        last = last->m_next;
    last->m_next = &child;
    child.m_prev = last;
}

// The item is unlinked before m_prev is read, because it may be the present neighbour. In MoveUp
// with A then B, A calls this for B: B leaves, A stands first with no previous sibling, so the
// parent's first child becomes B and the order is B, A.
void LayerItem::InsertSibBefore(LayerItem& item) {
    item.IsolateBranch();
    item.m_parent = m_parent;
    item.m_next = this;
    item.m_prev = m_prev;
    if (m_prev)
        m_prev->m_next = &item;
    else if (m_parent)
        m_parent->m_child = &item;
    m_prev = &item;
}

void LayerItem::InsertSibAfter(LayerItem& item) {
    item.IsolateBranch();
    item.m_parent = m_parent;
    item.m_prev = this;
    item.m_next = m_next;
    if (m_next) m_next->m_prev = &item;
    m_next = &item;
}

// Takes the layer out of its sibling chain with its sub-layers still attached. The table slot and
// the id are not touched, so the layer can still be found by id while it hangs nowhere.
void LayerItem::IsolateBranch() {
    if (m_prev)
        m_prev->m_next = m_next;
    else if (m_parent && m_parent->m_child == this)
        m_parent->m_child = m_next;
    if (m_next) m_next->m_prev = m_prev;
    m_parent = m_prev = m_next = nullptr;
}

long LayerItem::SubLayerCount(short recursive) const {
    long n = 0;
    for (LayerItem* c = m_child; c; c = c->m_next)
        n += 1 + (recursive ? c->SubLayerCount(1) : 0);
    return n;
}

// Includes the layer itself, so a layer with two siblings gives 3; one without a parent gives 0.
long LayerItem::SibCount() const {
    return m_parent ? m_parent->SubLayerCount(0) : 0;
}

// ---- LayerClass: table and tree ----

namespace {
// Every layer table alive, so that a window that remembers one can tell it went with its
// document.
std::set<const LayerClass*>& LiveTables() {
    // Being local to the function, the set is built on first use, so it exists even when a table
    // with static storage is constructed early.
    static std::set<const LayerClass*> tables;
    return tables;
}
} // namespace

// Compares addresses only and never reads through the pointer, so it may be asked about a table
// that is already gone.
bool LAYER_TableIsLive(const LayerClass* table) {
    return table && LiveTables().count(table) != 0;
}

LayerClass::LayerClass(short addDefaults, const char* name) {
    LiveTables().insert(this);
    Clear(addDefaults, name);
}

LayerClass::~LayerClass() {
    LiveTables().erase(this);
    // Slots are deleted one by one instead of through _DeleteBranch, so no entity is marked
    // deleted and no notice goes out. Emptied slots hold null, which delete ignores.
    for (long i = 0; i < m_table.Qty(); ++i)
        delete static_cast<LayerItem*>(m_table.Data(i));
    m_table.Reset();
}

// Deletes the tree through _DeleteBranch, so the entities on its layers are marked deleted or
// moved as well; the loop after it picks up layers that hang in no tree.
short LayerClass::Clear(short addDefaults, const char* name) {
    if (LayerItem* root = GetLayerItem(0)) _DeleteBranch(root);
    for (long i = 0; i < m_table.Qty(); ++i)
        delete static_cast<LayerItem*>(m_table.Data(i));
    m_table.Reset();
    m_work = LAYER_NONE;
    // The table is empty here, so the root lands in slot 0. Lookups, walks and DeleteLayer all
    // count on id 0 being the root.
    auto* root = new LayerItem(LAYER_TYPE_ROOT, "ROOT", kNewLayerBits, 0, nullptr, 0);
    _AddLayer(root);
    short result = 1;
    if (addDefaults) result = _AddDefaultLayers(name);
    LAYER_NotifyChange(1, 1);
    return result;
}

// Runs on a table that holds just the root, so the three layers get ids 1, 2 and 3 in this order.
// GetName depends on it when it names unnamed layers 1 and 2.
short LayerClass::_AddDefaultLayers(const char*) {
    const unsigned short con = AddLayerUser(LAYER_DefConLayerName(), 0, 0);
    const unsigned short dim = AddLayerUser(LAYER_DefDimLayerName(), 0, 0);
    const unsigned short work = AddLayerUser(nullptr, 0, 0);
    IsolateLayer(work, 20);
    // In symbol mode IsolateLayer returns before it changes anything, and this call then sets the
    // work layer. Otherwise the layer has that role already and nothing happens.
    SetWork(work);
    // Isolating hid every layer but the work layer, so the three are shown again.
    for (unsigned short id : {con, dim, work})
        if (LayerItem* item = GetLayerItem(id)) item->SetBit(1, LAYER_VISIBLE);
    return 0;
}

// The first empty slot is used again, so the id of a deleted layer can return for a new one: with
// slot 2 freed among 0 to 3, the next layer gets 2, not 4. The table stops growing before
// LAYER_NONE could become an id. On failure the item stays with the caller, who has to delete it.
unsigned short LayerClass::_AddLayer(LayerItem* item) {
    for (long i = 0; i < m_table.Qty(); ++i) {
        if (!m_table.Data(i)) {
            m_table.Set(i, item);
            item->m_id = static_cast<unsigned short>(i);
            return item->m_id;
        }
    }
    long index = 0;
    if (m_table.Qty() >= LAYER_NONE || !m_table.Add(item, &index)) return LAYER_NONE;
    item->m_id = static_cast<unsigned short>(index);
    return item->m_id;
}

// Finds or creates: a direct sub-layer of the same name and type is returned as it is, and the
// pen, style and flags passed are then ignored. LAYER_NONE means a bad type, a missing parent or a
// full table.
unsigned short LayerClass::AddLayer(unsigned char type, const char* name, unsigned short parent,
                                    short notify, short assignStyle, pwLineFont* pen,
                                    unsigned char kindFlags) {
    LayerItem* up = GetLayerItem(parent);
    if (!LayerItem::IsValidType(type) || !up) return LAYER_NONE;
    char generated[kNameBuffer];
    // Without a name one is made from the parent: below "Walls" the number 3 gives "Walls-3",
    // while below the root the default prefix is used. m_nextChild remembers where the numbering
    // stopped, so the search does not start over with each layer and the number of a deleted layer
    // is not taken up again at once.
    if (!name || !*name) {
        std::string prefix;
        const bool underRoot = up->Type() == LAYER_TYPE_ROOT;
        if (!underRoot) {
            char parentName[kNameBuffer];
            up->GetName(parentName, sizeof parentName, 1);
            prefix = std::string(parentName) + "-";
        }
        unsigned short next = 0;
        const char* unique =
            _MakeUniqueName(static_cast<unsigned short>(up->m_nextChild),
                            underRoot ? nullptr : prefix.c_str(), type, 0, parent, &next);
        STR_NZCopy(generated, unique, sizeof generated);
        up->m_nextChild = static_cast<short>(next);
        name = generated;
    }
    // Only the direct sub-layers of the parent are searched, so the same name may occur in other
    // branches or for another type.
    const unsigned short existing = FindByName(name, type, 0, parent);
    if (existing != LAYER_NONE) return existing;

    // A layer takes over the parent's kind flags when it is made; later changes to the parent do
    // not reach it.
    auto* item = new LayerItem(type, name, kNewLayerBits, assignStyle, pen,
                               static_cast<unsigned char>(up->m_kindFlags | kindFlags));
    // The slot comes before the link into the tree, so when the table is full only the unlinked
    // object has to be deleted.
    const unsigned short id = _AddLayer(item);
    if (id == LAYER_NONE) {
        delete item;
        return LAYER_NONE;
    }
    up->AppendSubLayer(*item);
    if (notify) LAYER_NotifyChange(1, 1);
    return id;
}

unsigned short LayerClass::AddLayerUser(const char* name, unsigned short parent, short notify,
                                        unsigned char kindFlags) {
    return AddLayer(LAYER_TYPE_USER, name, parent, notify, 0, nullptr, kindFlags);
}

unsigned short LayerClass::AddLayerSymbol(const char* name, unsigned short parent, short notify) {
    return AddLayer(LAYER_TYPE_SYMBOL, name, parent, notify, 0, nullptr, 0);
}

unsigned short LayerClass::AddLayerSketch(const char* name, unsigned short parent, short notify) {
    return AddLayer(LAYER_TYPE_SKETCH, name, parent, notify, 0, nullptr, 0);
}

short LayerClass::DeleteLayer(unsigned short id, short notify, short ask) {
    LayerItem* item = GetLayerItem(id);
    // The root holds the whole tree; it goes only with Clear.
    if (!item || id == 0 || item->GetBit(LAYER_WORK)) return 0;
    short direct = 0;
    // The question is asked only when there is something to lose: HasEntities also counts entities
    // on sub-layers, which go with the branch.
    if (ask && HasEntities(id, &direct) && !SYS_DeleteLayer()) return 0;
    _DeleteBranch(item);
    if (notify) {
        LAYER_NotifyChange(2, 1);
        AUXVIEW_DeActivate();
    }
    return 1;
}

// Each first sub-layer is put directly before the layer, so their order is kept: A, B, C below X
// become the siblings A, B, C, X. The loop ends because every move takes the first child away.
// Deleting the layer afterwards removes no sub-layers.
long LayerClass::LiftSubLayers(unsigned short id) {
    LayerItem* item = GetLayerItem(id);
    if (!item || !item->m_parent) return 0;
    long moved = 0;
    for (; item->m_child; ++moved)
        item->InsertSibBefore(*item->m_child);
    return moved;
}

// Goes bottom up. Every call unlinks its own item from the parent, which is what makes the loop
// over the first child end.
void LayerClass::_DeleteBranch(LayerItem* item) {
    while (item->m_child)
        _DeleteBranch(item->m_child);
    const unsigned short id = item->m_id;
    // Done while the slot is still filled, since SetWork looks the old layer up to clear its work
    // bit. If the work layer lies deep in the branch, the role climbs one level with each deletion
    // and ends at the parent of the branch; deleting the root leaves LAYER_NONE.
    if (m_work == id) SetWork(item->m_parent ? item->m_parent->m_id : LAYER_NONE);
    m_table.Set(id, nullptr);
    item->IsolateBranch();
    delete item;

    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.layerId != id || e->m_flags.deleted != 0) continue;
        // Linked entities that are members of something are kept and change to the work layer,
        // which by now is no longer the layer being deleted. If that one is an ancestor in the
        // same branch, they move on again when its turn comes.
        if (e->m_flags.membership != 0 && e->m_links) {
            e->m_flags.layerId = m_work;
            continue;
        }
        // The deletion is a flag change the undo list records, so that undoing the command
        // brings the entities back; the record applies the same change.
        e->Undo(UNDO_FLAG, UNDO_FLG_DELETE);
        e->SetSelectPIds(0, nullptr, ENT_PID_POINT);
        e->m_flags.selected = 0;
        e->m_flags.deleted = 2;
    }
}

short LayerClass::MoveUp(unsigned short id, short, short) {
    LayerItem* item = GetLayerItem(id);
    if (!item || !item->m_prev) return 0;
    item->m_prev->InsertSibBefore(*item);
    return 1;
}

short LayerClass::MoveDown(unsigned short id, short, short) {
    LayerItem* item = GetLayerItem(id);
    if (!item || !item->m_next) return 0;
    LayerItem* next = item->m_next;
    next->InsertSibAfter(*item);
    return 1;
}

// ---- lookup ----

LayerItem* LayerClass::GetLayerItem(unsigned short id) const {
    // Null covers three cases alike: LAYER_NONE, an id past the end of the table, and the emptied
    // slot of a deleted layer.
    if (id == LAYER_NONE || id >= m_table.Qty()) return nullptr;
    return static_cast<LayerItem*>(m_table.Data(id));
}

unsigned char LayerClass::GetType(unsigned short id) const {
    LayerItem* item = GetLayerItem(id);
    return item ? item->Type() : 0;
}

unsigned short LayerClass::GetParent(unsigned short id) const {
    LayerItem* item = GetLayerItem(id);
    return item && item->m_parent ? item->m_parent->m_id : LAYER_NONE;
}

// Depth 1 is the parent, and a layer is not its own ancestor. maxDepth 0 climbs to the top, while
// 2 tests parent and grandparent and then gives up. LAYER_NONE counts as an ancestor of
// everything, even of an id without a layer. On a 0 answer depth is left untouched.
short LayerClass::HasAncestor(unsigned short id, unsigned short ancestor, short maxDepth,
                              short* depth) const {
    if (ancestor == LAYER_NONE) {
        if (depth) *depth = 1;
        return 1;
    }
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    short level = 1;
    for (LayerItem* up = item->m_parent; up; up = up->m_parent, ++level) {
        if (up->m_id == ancestor) {
            if (depth) *depth = level;
            return 1;
        }
        if (maxDepth && level >= maxDepth) return 0;
    }
    return 0;
}

// Answers 1 when candidate is the given layer or lies anywhere below it. The climb stops before
// the root, so layer 0 never matches.
short LayerClass::IsDimension(unsigned short layer, unsigned short candidate) const {
    for (LayerItem* item = GetLayerItem(candidate); item && item->Type() != LAYER_TYPE_ROOT;
         item = item->m_parent)
        if (item->m_id == layer) return 1;
    return 0;
}

// ---- names ----

short LayerClass::SetName(unsigned short id, const char* name) {
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    item->SetName(name);
    return 1;
}

const char* LayerClass::GetName(unsigned short id, char* buffer, unsigned size) const {
    LayerItem* item = GetLayerItem(id);
    if (!item) {
        if (buffer && size) buffer[0] = '\0';
        return buffer && size ? buffer : nullptr;
    }
    return item->GetName(buffer, size, 1);
}

const char* LayerClass::GetFullName(unsigned short id, char* buffer, unsigned size,
                                    char separator) const {
    static char own[kNameBuffer];
    if (!buffer || size == 0) {
        buffer = own;
        size = sizeof own;
    }
    buffer[0] = '\0';
    if (LayerItem* item = GetLayerItem(id)) item->GetFullName(buffer, size, 1, separator);
    return buffer;
}

// Compares exactly, upper and lower case apart, and includes default names, so an unnamed layer is
// found by the name it is shown with. The first match in tree order wins.
unsigned short LayerClass::FindByName(const char* name, unsigned char typeMask, short recursive,
                                      unsigned short root) const {
    if (!name) return LAYER_NONE;
    for (unsigned short id : _Candidates(root, recursive)) {
        LayerItem* item = GetLayerItem(id);
        if (!(item->Type() & typeMask)) continue;
        char own[kNameBuffer];
        if (SameName(item->GetName(own, sizeof own, 1), name)) return id;
    }
    return LAYER_NONE;
}

// Counts up from start until no layer in the given range has the name. LAYER_NONE as start tries
// the bare prefix first: with "Wall" and "Wall0" taken the result is "Wall1", and next becomes 2.
// The tries are bounded by the number of values a 16-bit counter can take. The result lasts until
// the next call.
const char* LayerClass::_MakeUniqueName(unsigned short start, const char* prefix,
                                        unsigned char typeMask, short recursive,
                                        unsigned short root, unsigned short* next) const {
    static char unique[kNameBuffer];
    unsigned short n = start;
    for (long tries = 0; tries <= 65536; ++tries) {
        // Copied at once: looking names up makes default names in the same buffer.
        STR_NZCopy(unique, _MakeDefLayerName(prefix, n), sizeof unique);
        if (FindByName(unique, typeMask, recursive, root) == LAYER_NONE) break;
        n = n == LAYER_NONE ? 0 : static_cast<unsigned short>(n + 1);
    }
    if (next) *next = n == LAYER_NONE ? 0 : static_cast<unsigned short>(n + 1);
    return unique;
}

const char* LayerClass::MakeUniqueName(const char* prefix, unsigned char typeMask, short recursive,
                                       unsigned short root) const {
    return _MakeUniqueName(LAYER_NONE, prefix, typeMask, recursive, root, nullptr);
}

// ---- walking ----

std::vector<unsigned short> LayerClass::_Candidates(unsigned short root, short recursive) const {
    // Returns ids of the layers below root, without root itself; LAYER_NONE means the table's
    // root. The list is a copy of the order at this moment, and callers use GetLayerItem on it
    // without a null test, so a loop over it must not delete layers.
    std::vector<unsigned short> ids;
    LayerItem* top = GetLayerItem(root == LAYER_NONE ? 0 : root);
    if (!top) return ids;
    if (!recursive) {
        for (LayerItem* c = top->m_child; c; c = c->m_next)
            ids.push_back(c->m_id);
        return ids;
    }
    // Depth-first pre-order: a layer, its sub-layers, then its next sibling; a finished branch
    // climbs to the next sibling of the nearest ancestor inside the subtree.
    LayerItem* item = top->m_child;
    // For A with A1 and A2, followed by B, this gives A, A1, A2, B: A2 has no next sibling, so the
    // walk climbs to A and goes on to B. Stopping at top keeps the siblings of the start layer out
    // of the list.
    while (item) {
        ids.push_back(item->m_id);
        if (item->m_child) {
            item = item->m_child;
            continue;
        }
        while (item && item != top && !item->m_next)
            item = item->m_parent;
        if (!item || item == top) break;
        item = item->m_next;
    }
    return ids;
}

unsigned short LayerClass::FindFirst(unsigned char typeMask, short recursive,
                                     unsigned short root) const {
    if (root == LAYER_NONE) root = 0;
    return FindNext(root, typeMask, recursive, root);
}

// Passing the root itself as id means start from the beginning, which is how FindFirst works. An
// id outside the searched range gives LAYER_NONE, though the id's own type need not match the
// mask. The list is built anew on each call, so stepping through a large tree costs far more than
// one FindAll.
unsigned short LayerClass::FindNext(unsigned short id, unsigned char typeMask, short recursive,
                                    unsigned short root) const {
    const std::vector<unsigned short> ids = _Candidates(root, recursive);
    const unsigned short top = root == LAYER_NONE ? 0 : root;
    size_t start = 0;
    if (id != top && id != root) {
        size_t i = 0;
        while (i < ids.size() && ids[i] != id)
            ++i;
        if (i == ids.size()) return LAYER_NONE;
        start = i + 1;
    }
    for (size_t i = start; i < ids.size(); ++i)
        if (GetLayerItem(ids[i])->Type() & typeMask) return ids[i];
    return LAYER_NONE;
}

long LayerClass::FindAll(kvoList& list, unsigned char typeMask, short recursive,
                         unsigned short root) const {
    list.Reset();
    long count = 0;
    for (unsigned short id : _Candidates(root, recursive)) {
        if (!(GetLayerItem(id)->Type() & typeMask)) continue;
        // The list entries are the ids themselves stored as pointer values; they must be cast back
        // to an integer and never followed.
        list.Add(reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
        ++count;
    }
    return count;
}

long LayerClass::LayerQty(unsigned char typeMask, short recursive, unsigned short root) const {
    long count = 0;
    for (unsigned short id : _Candidates(root, recursive))
        if (GetLayerItem(id)->Type() & typeMask) ++count;
    return count;
}

// ---- attributes ----

short LayerClass::GetLayerBit(unsigned short id, uint32_t bits) const {
    LayerItem* item = GetLayerItem(id);
    return item ? item->GetBit(bits) : 0;
}

uint32_t LayerClass::GetLayerBitMask(unsigned short id, uint32_t bits) const {
    LayerItem* item = GetLayerItem(id);
    return item ? item->GetBitMask(bits) : 0;
}

// A mode of -1 toggles, 0 clears and other values set. The answer is the state before the change,
// and it is also 0 when there is no such layer.
short LayerClass::_SetLayerBit(unsigned short id, short mode, uint32_t bits) {
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    return mode == -1 ? item->TogBit(bits) : item->SetBit(mode, bits);
}

short LayerClass::SetVisible(unsigned short id, short on) {
    const short before = SetLayerBit(id, on, LAYER_VISIBLE);
    LAYER_NotifyChange(8, 0);
    AUXVIEW_DeActivate();
    return before;
}

short LayerClass::TogVisible(unsigned short id) {
    const short before = TogLayerBit(id, LAYER_VISIBLE);
    LAYER_NotifyChange(8, 0);
    AUXVIEW_DeActivate();
    return before;
}

short LayerClass::SetSelectable(unsigned short id, short on) {
    const short before = SetLayerBit(id, on, LAYER_SELECTABLE);
    LAYER_NotifyChange(512, 0);
    return before;
}

// A layer shows when its own bit and those of all ancestors below the root are set; the root's bit
// is not asked. byAncestor is set only when the layer's own bit is on and an ancestor hides it.
// The work layer always counts as visible, while own and byAncestor still report what the bits
// say.
short LayerClass::IsVisible(unsigned short id, short* own, short* byAncestor) const {
    if (own) *own = 0;
    if (byAncestor) *byAncestor = 0;
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    const short mine = item->GetBit(LAYER_VISIBLE);
    if (own) *own = mine;
    short visible = mine;
    if (mine) {
        for (LayerItem* up = item->m_parent; up && up->m_parent; up = up->m_parent) {
            if (!up->GetBit(LAYER_VISIBLE)) {
                if (byAncestor) *byAncestor = 1;
                visible = 0;
                break;
            }
        }
    }
    return id == m_work ? 1 : visible;
}

// A lock on any ancestor below the root locks the whole branch. own still gives the layer's bit,
// so a caller can tell an inherited lock from the layer's own.
short LayerClass::IsLocked(unsigned short id, short* own, short* byAncestor) const {
    if (own) *own = 0;
    if (byAncestor) *byAncestor = 0;
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    const short mine = item->GetBit(LAYER_LOCKED);
    if (own) *own = mine;
    if (item->m_parent && item->m_parent->Type() != LAYER_TYPE_ROOT &&
        IsLocked(item->m_parent->m_id)) {
        if (byAncestor) *byAncestor = 1;
        return 1;
    }
    return mine;
}

short LayerClass::IsUseColor(unsigned short id, short* own, short* byAncestor) const {
    if (own) *own = 0;
    if (byAncestor) *byAncestor = 0;
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    const short mine = item->GetBit(LAYER_USECOLOR);
    if (own) *own = mine;
    if (item->m_parent && item->m_parent->Type() != LAYER_TYPE_ROOT &&
        IsUseColor(item->m_parent->m_id)) {
        if (byAncestor) *byAncestor = 1;
        return 1;
    }
    return mine;
}

// Besides the work layer itself, each layer above it answers 1, the root included. byAncestor here
// means that this layer is an ancestor of the work layer, the opposite direction to IsVisible.
short LayerClass::IsWork(unsigned short id, short* own, short* byAncestor) const {
    if (own) *own = 0;
    if (byAncestor) *byAncestor = 0;
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    const short mine = item->GetBit(LAYER_WORK);
    if (own) *own = mine;
    if (mine) return 1;
    if (m_work != LAYER_NONE && HasAncestor(m_work, id)) {
        if (byAncestor) *byAncestor = 1;
        return 1;
    }
    return 0;
}

// ---- colour and pen ----

short LayerClass::SetColor(unsigned short id, RGB8 const& c) {
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    item->SetColor(c);
    return 1;
}

short LayerClass::SetColor(unsigned short id, unsigned char index) {
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    item->SetColor(index);
    return 1;
}

short LayerClass::GetColor(unsigned short id, RGB8& colour, RGB8* own, short* byAncestor) const {
    if (byAncestor) *byAncestor = 0;
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    // This is the stored colour even when the layer does not use it; IsUseColor tells whether a
    // colour applies at all.
    colour = item->GetColor();
    if (own) *own = colour;
    // Climbing upwards, so the topmost ancestor that uses its colour wins.
    for (LayerItem* up = item->m_parent; up && up->m_parent; up = up->m_parent) {
        if (up->GetBit(LAYER_USECOLOR)) {
            colour = up->GetColor();
            if (byAncestor) *byAncestor = 1;
        }
    }
    return 1;
}

short LayerClass::GetColor(unsigned short id, unsigned char& index, unsigned char* ownIndex,
                           short* byAncestor) const {
    if (byAncestor) *byAncestor = 0;
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    item->GetColor(index);
    if (ownIndex) *ownIndex = index;
    for (LayerItem* up = item->m_parent; up && up->m_parent; up = up->m_parent) {
        if (!up->GetBit(LAYER_USECOLOR)) continue;
        unsigned char i = 255;
        up->GetColor(i);
        // An ancestor whose colour is not among the first ten is passed over, unlike in the RGB
        // form. With parent colour 4 and a grandparent of some mixed colour, the index stays 4
        // while the RGB form gives the grandparent's colour.
        if (i <= 9) {
            index = i;
            if (byAncestor) *byAncestor = 1;
        }
    }
    return 1;
}

short LayerClass::GetFont(unsigned short id, pwLineFont& pen) const {
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    pen = item->GetFont();
    return 1;
}

pwLineFont const& LayerClass::GetFont(unsigned short id) const {
    LayerItem* item = GetLayerItem(id);
    // A reference leaves no way to report failure, so the id must name a layer; the other form of
    // GetFont answers 0 instead.
    QM_ASSERT(item);
    return item->GetFont();
}

short LayerClass::SetFont(unsigned short id, pwLineFont const& pen) {
    LayerItem* item = GetLayerItem(id);
    if (!item) return 0;
    item->SetFont(&pen);
    return 1;
}

void LayerClass::SetCurFont(pwLineFont const& pen) {
    LayerItem* item = GetLayerItem(m_work);
    QM_ASSERT(item);
    item->SetFont(&pen);
}

// ---- bulk changes ----

short LayerClass::SetAllLayerBit(short on, uint32_t bits, unsigned char typeMask, short recursive,
                                 unsigned short root) {
    // The answer tells whether any layer matched the mask, not whether a bit changed. The root is
    // not among the candidates and keeps its bits.
    short visited = 0;
    for (unsigned short id : _Candidates(root, recursive)) {
        LayerItem* item = GetLayerItem(id);
        if (!(item->Type() & typeMask)) continue;
        item->SetBit(on, bits);
        visited = 1;
    }
    return visited;
}

short LayerClass::SetAllUseColor(short on, unsigned char typeMask, short recursive,
                                 unsigned short root) {
    return SetAllLayerBit(on, LAYER_USECOLOR, typeMask, recursive, root);
}

short LayerClass::SetAllLocked(short on, unsigned char typeMask, short recursive,
                               unsigned short root) {
    const short r = SetAllLayerBit(on, LAYER_LOCKED, typeMask, recursive, root);
    LAYER_NotifyChange(on ? 16 : 32, 0);
    return r;
}

short LayerClass::SetAllVisible(short on, unsigned char typeMask, short recursive,
                                unsigned short root) {
    const short r = SetAllLayerBit(on, LAYER_VISIBLE, typeMask, recursive, root);
    // The work layer keeps its own visible bit, so hiding all does not leave it switched off once
    // another layer takes over the role.
    if (!on)
        if (LayerItem* work = GetLayerItem(m_work)) work->SetBit(1, LAYER_VISIBLE);
    LAYER_NotifyChange(8, 0);
    AUXVIEW_DeActivate();
    return r;
}

short LayerClass::SetAllSelectable(short on, unsigned char typeMask, short recursive,
                                   unsigned short root) {
    const short r = SetAllLayerBit(on, LAYER_SELECTABLE, typeMask, recursive, root);
    LAYER_NotifyChange(512, 0);
    return r;
}

// ---- the work layer ----

unsigned short LayerClass::SetWork(unsigned short id) {
    // The previous id is returned in every case, also when an unknown id is refused and nothing
    // changes. LAYER_NONE is accepted and leaves the table without a work layer.
    const unsigned short previous = m_work;
    if (id == previous) return previous;
    LayerItem* item = GetLayerItem(id);
    if (!item && id != LAYER_NONE) return previous;
    // The bit is taken from the old layer before the new one gets it, so that no two layers carry
    // LAYER_WORK. The new one is also made visible.
    if (LayerItem* old = GetLayerItem(previous)) old->SetBit(0, LAYER_WORK);
    if (item) item->SetBit(1, LAYER_WORK | LAYER_VISIBLE);
    auto real = [](unsigned short v) { return v >= 1 && v <= 0xFFFE; };
    // The current pen follows the work layer only on a change between two real layers, and not
    // when moving to ids 0 to 2. A new layer with an assigned style brings its own pen; failing
    // that, an old layer with one leaves its pen as the current one; otherwise the pen stays.
    if (layerlist && globals && real(previous) && real(id) && id > 2) {
        pwLineFont pen;
        LayerItem* next = layerlist->GetLayerItem(id);
        LayerItem* before = layerlist->GetLayerItem(previous);
        if (next && *next->AssignStyle() && layerlist->GetFont(id, pen)) {
            globals->m_linePen = pen;
            PEN_UpdateMenu(pen);
        } else if (before && *before->AssignStyle() && layerlist->GetFont(previous, pen)) {
            globals->m_linePen = pen;
            PEN_UpdateMenu(pen);
        }
    }
    m_work = id;
    return previous;
}

unsigned short LayerClass::_NextUserAfterWork() const {
    if (!GetLayerItem(m_work)) return FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE);
    return FindNext(m_work, LAYER_TYPE_USER, 1, LAYER_NONE);
}

unsigned short LayerClass::_UserBeforeWork() const {
    // A work layer of another type is returned itself, so DecrLayer stays where it is without a
    // beep. For user layers 1, 2, 3 with 3 at work the walk remembers 1, then 2, and returns 2;
    // with 1 at work nothing came before, and the answer is LAYER_NONE.
    if (GetType(m_work) != LAYER_TYPE_USER) return m_work;
    unsigned short before = LAYER_NONE;
    for (unsigned short id = FindFirst(LAYER_TYPE_USER, 1, LAYER_NONE); id != LAYER_NONE;
         id = FindNext(id, LAYER_TYPE_USER, 1, LAYER_NONE)) {
        if (id == m_work) return before;
        before = id;
    }
    return LAYER_NONE;
}

void LayerClass::_AfterWorkChange(int mode) {
    // Mode 1 shows the work layer alone among the user layers, and mode 3 leaves the others as
    // they are. The refresh below runs in both modes, even when no next layer was found.
    if (mode == 1) {
        ENTSEL_Current()->DeSelect(1);
        SetAllVisible(0, LAYER_TYPE_USER, 1, LAYER_NONE);
    }
    if (curDrawView) curDrawView->Change(1);
    WINDOW_DrawPopups();
    UpdateLayerExtents();
    ENTLIST_UpdateWindowExtents(1);
    LAYER_NotifyChange(8, 0);
    AUXVIEW_DeActivate();
    DELayerMgr_Update(0);
}

unsigned short LayerClass::IncrLayer(int mode) {
    if (globals && globals->m_symbolMode) return LAYER_NONE;
    if (mode != 1 && mode != 3) return LAYER_NONE;
    const unsigned short candidate = _NextUserAfterWork();
    if (candidate == LAYER_NONE)
        SYS_Beep(7);
    else
        SetWork(candidate);
    _AfterWorkChange(mode);
    return candidate;
}

unsigned short LayerClass::DecrLayer(int mode) {
    if (globals && globals->m_symbolMode) return LAYER_NONE;
    if (mode != 1 && mode != 3) return LAYER_NONE;
    const unsigned short candidate = _UserBeforeWork();
    if (candidate == LAYER_NONE)
        SYS_Beep(7);
    else
        SetWork(candidate);
    _AfterWorkChange(mode);
    return candidate;
}

// Mode 0 ignores the id passed and lets the user choose, starting from the work layer. Mode 20 is
// the quiet form for building a table: it leaves selection, view and window extents alone. Symbol
// mode, a cancelled dialog or an unknown id changes nothing.
short LayerClass::IsolateLayer(unsigned short id, int mode) {
    if (globals && globals->m_symbolMode) return 0;
    if (mode == 0) {
        id = m_work;
        std::string title = TableText(kIsolateTitle);
        if (!DLG_LayerChange(title.c_str(), &id)) return 0;
    }
    if (!GetLayerItem(id)) return 0;
    // The role must move before everything is hidden, because SetAllVisible spares whichever layer
    // is the work layer at that time. Its ancestors are hidden too, but IsVisible makes an
    // exception for the work layer.
    SetWork(id);
    SetAllVisible(0, LAYER_TYPE_ANY, 1, LAYER_NONE);
    UpdateLayerExtents();
    if (mode != 20) {
        ENTSEL_Current()->DeSelect(1);
        if (curDrawView) {
            if (mode == 1)
                curDrawView->Change(25);
            else if (mode == 0 || mode == 3)
                curDrawView->Change(1);
        }
        WINDOW_DrawPopups();
        ENTLIST_UpdateWindowExtents(1);
    }
    DELayerMgr_Update(0);
    return 1;
}

// ---- entities ----

long LayerClass::_GetLayerEntCount(unsigned short id, long* direct, bool stopEarly) const {
    // Counts entities on the layer and on all layers below it, leaving out deleted ones and
    // members of other entities. Two on a sub-layer and one on the layer itself give 3, with 1 in
    // direct.
    long count = 0, onLayer = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || e->m_flags.membership != 0 || e->m_flags.deleted != 0) continue;
        const unsigned short layer = e->m_flags.layerId;
        const bool here = layer == id;
        if (!here && !HasAncestor(layer, id)) continue;
        ++count;
        if (here) ++onLayer;
        // When direct is wanted, an entity on a sub-layer does not end the walk, because it does
        // not settle whether the layer itself holds any. Counts from an early stop only tell zero
        // from more.
        if (stopEarly && (here || !direct)) break;
    }
    if (direct) *direct = onLayer;
    return count;
}

short LayerClass::HasEntities(unsigned short id, short* direct) const {
    long onLayer = 0;
    const long count = _GetLayerEntCount(id, direct ? &onLayer : nullptr, true);
    if (direct) *direct = onLayer > 0;
    return count > 0;
}

long LayerClass::GetEntityCount(unsigned short id, long* direct) const {
    return _GetLayerEntCount(id, direct, false);
}

void LayerClass::UpdateSelection() {
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        // Visibility is asked for the layer with its ancestors, so hiding a parent also drops the
        // selection on its sub-layers.
        if (!e || !e->m_flags.selected || IsVisible(e->m_flags.layerId)) continue;
        ENTSEL_Current()->DeSelectOne(e, 1, 0, 1);
        e->DrawAllWindows(kDrawErase);
    }
}

// ---- free functions ----

void LAYER_Init() {}

namespace {
int gNoticeHolds = 0;
} // namespace

void LAYER_HoldNotices(bool hold) {
    // Holds nest: after two holds and one release, notices are still held. A release without a
    // hold leaves the counter at 0.
    gNoticeHolds += hold ? 1 : gNoticeHolds > 0 ? -1 : 0;
}

bool LAYER_NoticesHeld() {
    return gNoticeHolds > 0;
}

namespace {

void UpdateExtentsOf(EntData* e) {
    if (!e || !e->CheckFlags()) return;
    // A curve that has no display points yet gets them first, so that they are in place when its
    // extents are calculated.
    if (e->ClassType() == ENT_CLASS_CURVE && (!e->m_dpts || e->m_numDPts <= 0))
        e->CalcDisplayPts(1, 0);
    e->CalcExtents(17);
}

// Without current, every entity's extents are made again. notCurrent (when not -1) is how many of
// the added entities current is false for: past last, the walk ends when none is left.
void UpdateExtents(EntData const* last, bool (*current)(EntData const*), long notCurrent = -1) {
    // Entities up to and including last are all remade, and after it only those that current
    // refuses. With A, B, C, D, last B, and D alone refused with notCurrent 1: A and B are remade,
    // C is left, D is remade, and the count reaches 0 and ends the walk.
    bool added = !last;
    // Without current nothing would count down, and a count of 0 would end the walk at once, so
    // the count is switched off.
    if (!current) notCurrent = -1;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        if (added && notCurrent == 0) break;
        EntData* e = el->Data();
        if (!current || !added || !e) {
            UpdateExtentsOf(e);
        } else if (!current(e)) {
            UpdateExtentsOf(e);
            if (notCurrent > 0) --notCurrent;
        }
        // Set after the entity is handled, so last itself still belongs to the old part. If last
        // is not in the list, this never happens and every entity is remade.
        if (e && e == last) added = true;
    }
}

void NotifyChange(unsigned kind, short full, EntData const* last, bool (*current)(EntData const*),
                  long notCurrent = -1) {
    // A notice that arrives during a hold is dropped, not stored, so whoever releases the hold has
    // to send one for the changes made meanwhile.
    if (LAYER_NoticesHeld()) return;
    const unsigned m = full ? 8 : 0;
    switch (kind) {
    case 1:
        UpdateExtents(last, current, notCurrent);
        DLG_SelectMaskUpdate(m | 2);
        DLG_EntEditUpdate(1);
        WINDOW_SetFileChanged(1);
        break;
    case 2:
        UpdateExtents(last, current);
        DLG_SelectMaskUpdate(m | 7);
        DLG_EntEditUpdate(0);
        WINDOW_SetFileChanged(1);
        break;
    case 4:
        DLG_SelectMaskUpdate(m | 2);
        DLG_EntEditUpdate(1);
        WINDOW_SetFileChanged(1);
        break;
    case 8:
        // The selection goes first, so that entities on layers just hidden are deselected and
        // erased before the dialogs are updated.
        if (layerlist) layerlist->UpdateSelection();
        UpdateExtents(last, current);
        DLG_EntEditUpdate(0);
        DLG_SelectMaskUpdate(m | 7);
        WINDOW_SetFileChanged(1);
        break;
    case 16:
    case 32:
    case 64:
        DLG_SelectMaskUpdate(m | 7);
        WINDOW_SetFileChanged(1);
        break;
    // Other kinds, such as the 512 for selectability, update the mask dialog but do not mark the
    // file as changed.
    default:
        DLG_SelectMaskUpdate(m | 7);
        break;
    }
    if (globals) globals->m_extValid = 0;
    WINDOW_DrawPopups();
}

} // namespace

// Kinds 1, 2 and 8 walk the whole entity list here, so adding many layers is cheaper with notify 0
// and one notice at the end.
void LAYER_NotifyChange(unsigned kind, short full) {
    NotifyChange(kind, full, nullptr, nullptr);
}

// The cheaper notice after entities were appended: last is the final one from before, and current
// tells which of the new ones already have good extents. A wrong notCurrent would end the walk too
// early or too late; -1 means not known.
void LAYER_NotifyAdded(EntData const* last, bool (*current)(EntData const*), short full,
                       long notCurrent) {
    NotifyChange(1, full, last, current, notCurrent);
}

void UpdateLayerExtents() {
    UpdateExtents(nullptr, nullptr);
}
