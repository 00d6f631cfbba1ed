#pragma once
// The layer tree of a document. Each entity names its layer by a 16-bit id; a layer carries a
// name, a colour, a default pen and attribute bits, of which visibility, lock and colour are
// inherited down the tree. Exactly one layer is the work layer, on which new entities are
// placed; it is always visible. LayerClass is one document's table of layers (the id is the
// slot), LayerItem one layer.

#include "foundation/base/kvolist.h"
#include "model/entities/pen.h"

#include <cstdint>
#include <vector>

// Layer types (the low byte of the attribute word) and type masks.
inline constexpr unsigned char LAYER_TYPE_ROOT = 0;
inline constexpr unsigned char LAYER_TYPE_SYMBOL = 1;
inline constexpr unsigned char LAYER_TYPE_USER = 2;
inline constexpr unsigned char LAYER_TYPE_SKETCH = 4;
inline constexpr unsigned char LAYER_TYPE_ANY = 255;

// Attribute bits.
inline constexpr uint32_t LAYER_USECOLOR = 0x80000000u;
inline constexpr uint32_t LAYER_LOCKED = 0x40000000u;
inline constexpr uint32_t LAYER_VISIBLE = 0x20000000u;
inline constexpr uint32_t LAYER_WORK = 0x10000000u;
inline constexpr uint32_t LAYER_SELECTABLE = 0x08000000u;

inline constexpr unsigned short LAYER_NONE = 0xFFFF;
// The layer that holds symbol definitions and their members outside editing: it has no entry in
// the layer tree, and what lies on it is neither drawn nor picked on its own.
inline constexpr unsigned short kSymbolStorageLayer = 30000;

class EntData;
class IdMapper;
class LayerClass;

class LayerItem {
public:
    // An invalid type becomes a user layer; a null pen takes the current pen.
    LayerItem(unsigned char type, const char* name, uint32_t attributes, short assignStyle,
              const pwLineFont* pen, unsigned char kindFlags);
    ~LayerItem();
    LayerItem(LayerItem const&) = delete;
    LayerItem& operator=(LayerItem const&) = delete;

    static bool IsValidType(unsigned type);
    static bool IsValidAttrBit(uint32_t bit);

    unsigned char Type() const { return static_cast<unsigned char>(m_attributes & 0xFF); }
    unsigned short Id() const { return m_id; }

    // Setting the name the layer has changes nothing; null or empty leaves it unnamed.
    void SetName(const char* name);
    // With withDefault the default names of unnamed layers; copied into buffer when given.
    const char* GetName(char* buffer, unsigned size, short withDefault) const;
    // Appends the names from the topmost layer below the root down to this one, joined by the
    // separator; without a buffer the result is built in a buffer of the function.
    const char* GetFullName(char* buffer, unsigned size, short withDefault, char separator) const;

    // All given bits set.
    bool GetBit(uint32_t bits) const { return (m_attributes & bits) == bits; }
    uint32_t GetBitMask(uint32_t bits) const { return m_attributes & bits; }
    // Bits below 256 are refused (0); otherwise sets or clears the bits above the type byte and
    // answers whether all of them were set before.
    short SetBit(short on, uint32_t bits);
    short TogBit(uint32_t bits);
    uint32_t Attributes() const { return m_attributes; }

    void SetColor(RGB8 const& c);
    // 255 stops using the colour; 0 to 9 use that colour of the colour table.
    void SetColor(unsigned char index);
    RGB8 GetColor() const { return m_color; }
    // The colour's index in the colour table when below 10, else 255.
    void GetColor(unsigned char& index) const;

    void SetFont(const pwLineFont* pen);
    pwLineFont const& GetFont() const { return m_pen; }
    void CopyAttributes(LayerItem const& other);
    short* AssignStyle() { return &m_assignStyle; }
    unsigned char KindFlags() const { return m_kindFlags; }

    // Tree.
    void AppendSubLayer(LayerItem& child);
    void InsertSibBefore(LayerItem& item);
    void InsertSibAfter(LayerItem& item);
    void IsolateBranch();
    long SubLayerCount(short recursive) const;
    long SibCount() const;
    LayerItem* Parent() const { return m_parent; }
    LayerItem* PrevSib() const { return m_prev; }
    LayerItem* NextSib() const { return m_next; }
    LayerItem* FirstChild() const { return m_child; }

    // The file records (layerrecords.cpp). ReadInfo tells which tree links of a record read
    // were set.
    struct ReadInfo {
        bool parent = false;
        bool prevSib = false;
        bool nextSib = false;
        bool firstChild = false;
    };
    // The layer's record, then WriteTree. 1; 0 without a stream.
    short Write(long stream, char mode, short fileVersion) const;
    // The records of the first child's subtree, then those of the next sibling's.
    short WriteTree(long stream, char mode, short fileVersion) const;
    // Reads a record into this layer (its id is the id in the file, its tree links are
    // cleared); 1 for a record of version 1 or more, else 0.
    short Read(long stream, char mode, ReadInfo& info);
    // Reads records as sub-layers of this layer until one has no next sibling; 0 on failure.
    short ReadSubTree(long stream, char mode, LayerClass& table, IdMapper& mapper);

private:
    friend class LayerClass;

    LayerItem* m_parent = nullptr;
    LayerItem* m_prev = nullptr;
    LayerItem* m_next = nullptr;
    LayerItem* m_child = nullptr;
    unsigned short m_id = LAYER_NONE;
    char* m_name = nullptr;
    RGB8 m_color;
    uint32_t m_attributes = 0;
    char* m_secondText = nullptr;
    short m_nextChild = 1;
    pwLineFont m_pen;
    short m_assignStyle = 0;
    unsigned char m_kindFlags = 0;
};

class LayerClass {
public:
    LayerClass(short addDefaults, const char* name);
    virtual ~LayerClass();
    LayerClass(LayerClass const&) = delete;
    LayerClass& operator=(LayerClass const&) = delete;

    // Rebuilds the table: deletes the tree (with the entity handling of DeleteLayer), adds the
    // root and, with addDefaults, the default layers. The name has no effect.
    short Clear(short addDefaults, const char* name);
    // "Construction", "Dimension" and a generated work layer, isolated.
    virtual short _AddDefaultLayers(const char* name);

    unsigned short AddLayer(unsigned char type, const char* name, unsigned short parent,
                            short notify, short assignStyle, pwLineFont* pen,
                            unsigned char kindFlags);
    unsigned short AddLayerUser(const char* name, unsigned short parent, short notify,
                                unsigned char kindFlags = 0);
    unsigned short AddLayerSymbol(const char* name, unsigned short parent, short notify);
    unsigned short AddLayerSketch(const char* name, unsigned short parent, short notify);
    // Refuses the root, the work layer and, with ask, a branch holding entities that the user
    // does not agree to delete.
    short DeleteLayer(unsigned short id, short notify, short ask);
    // Moves the layer's sub-layers, with their branches and in their order, up beside it (just
    // before it); the number moved.
    long LiftSubLayers(unsigned short id);
    short MoveUp(unsigned short id, short = 0, short = 0);
    short MoveDown(unsigned short id, short = 0, short = 0);

    // Lookup.
    LayerItem* GetLayerItem(unsigned short id) const;
    bool LayerExists(unsigned short id) const { return GetLayerItem(id) != nullptr; }
    unsigned char GetType(unsigned short id) const;
    bool IsTypeUser(unsigned short id) const {
        return LayerExists(id) && GetType(id) == LAYER_TYPE_USER;
    }
    bool IsTypeSymbol(unsigned short id) const {
        return LayerExists(id) && GetType(id) == LAYER_TYPE_SYMBOL;
    }
    bool IsTypeSketch(unsigned short id) const {
        return LayerExists(id) && GetType(id) == LAYER_TYPE_SKETCH;
    }
    unsigned short GetParent(unsigned short id) const;
    short HasAncestor(unsigned short id, unsigned short ancestor, short maxDepth = 0,
                      short* depth = nullptr) const;
    short IsDimension(unsigned short layer, unsigned short candidate) const;

    // Names.
    short SetName(unsigned short id, const char* name);
    const char* GetName(unsigned short id, char* buffer, unsigned size) const;
    const char* GetFullName(unsigned short id, char* buffer, unsigned size,
                            char separator = '/') const;
    unsigned short FindByName(const char* name, unsigned char typeMask, short recursive,
                              unsigned short root) const;
    unsigned short FindByNameUser(const char* name, short recursive, unsigned short root) const {
        return FindByName(name, LAYER_TYPE_USER, recursive, root);
    }
    unsigned short FindByNameSymbol(const char* name, short recursive, unsigned short root) const {
        return FindByName(name, LAYER_TYPE_SYMBOL, recursive, root);
    }
    unsigned short FindByNameSketch(const char* name, short recursive, unsigned short root) const {
        return FindByName(name, LAYER_TYPE_SKETCH, recursive, root);
    }
    const char* MakeUniqueName(const char* prefix, unsigned char typeMask, short recursive,
                               unsigned short root) const;
    const char* MakeUniqueNameUser(const char* prefix, short recursive, unsigned short root) const {
        return MakeUniqueName(prefix, LAYER_TYPE_USER, recursive, root);
    }
    const char* MakeUniqueNameSymbol(const char* prefix, short recursive,
                                     unsigned short root) const {
        return MakeUniqueName(prefix, LAYER_TYPE_SYMBOL, recursive, root);
    }
    const char* MakeUniqueNameSketch(const char* prefix, short recursive,
                                     unsigned short root) const {
        return MakeUniqueName(prefix, LAYER_TYPE_SKETCH, recursive, root);
    }
    unsigned short FindByFullName(const char*, char = '/') const { return LAYER_NONE; }
    unsigned short SetParent(unsigned short, unsigned short) { return LAYER_NONE; }

    // Walking: the layers below root (its children, or with recursive its subtree in pre-order;
    // 0xFFFF is the whole tree) whose type is in the mask.
    unsigned short FindFirst(unsigned char typeMask, short recursive, unsigned short root) const;
    unsigned short FindNext(unsigned short id, unsigned char typeMask, short recursive,
                            unsigned short root) const;
    long FindAll(kvoList& ids, unsigned char typeMask, short recursive, unsigned short root) const;
    long LayerQty(unsigned char typeMask, short recursive, unsigned short root) const;
    long LayerQtyUser(short recursive, unsigned short root) const {
        return LayerQty(LAYER_TYPE_USER, recursive, root);
    }
    long LayerQtySymbol(short recursive, unsigned short root) const {
        return LayerQty(LAYER_TYPE_SYMBOL, recursive, root);
    }
    long LayerQtySketch(short recursive, unsigned short root) const {
        return LayerQty(LAYER_TYPE_SKETCH, recursive, root);
    }

    // Attributes; the setters answer the previous state.
    short GetLayerBit(unsigned short id, uint32_t bits) const;
    uint32_t GetLayerBitMask(unsigned short id, uint32_t bits) const;
    short SetLayerBit(unsigned short id, short on, uint32_t bits) {
        return _SetLayerBit(id, on ? 1 : 0, bits);
    }
    short TogLayerBit(unsigned short id, uint32_t bits) { return _SetLayerBit(id, -1, bits); }
    short SetUseColor(unsigned short id, short on) { return SetLayerBit(id, on, LAYER_USECOLOR); }
    short TogUseColor(unsigned short id) { return TogLayerBit(id, LAYER_USECOLOR); }
    short SetLocked(unsigned short id, short on) { return SetLayerBit(id, on, LAYER_LOCKED); }
    short TogLocked(unsigned short id) { return TogLayerBit(id, LAYER_LOCKED); }
    short SetVisible(unsigned short id, short on);
    short TogVisible(unsigned short id);
    short SetSelectable(unsigned short id, short on);
    short IsSelectable(unsigned short id) const { return GetLayerBit(id, LAYER_SELECTABLE); }

    // Inherited queries, with the layer's own bit and whether an ancestor decided.
    short IsVisible(unsigned short id, short* own = nullptr, short* byAncestor = nullptr) const;
    short IsLocked(unsigned short id, short* own = nullptr, short* byAncestor = nullptr) const;
    short IsUseColor(unsigned short id, short* own = nullptr, short* byAncestor = nullptr) const;
    short IsWork(unsigned short id, short* own = nullptr, short* byAncestor = nullptr) const;

    // Colour.
    short SetColor(unsigned short id, RGB8 const& c);
    short SetColor(unsigned short id, unsigned char index);
    short GetColor(unsigned short id, RGB8& colour, RGB8* own = nullptr,
                   short* byAncestor = nullptr) const;
    short GetColor(unsigned short id, unsigned char& index, unsigned char* ownIndex = nullptr,
                   short* byAncestor = nullptr) const;

    // Pen. GetFont(id) and SetCurFont need an existing layer.
    short GetFont(unsigned short id, pwLineFont& pen) const;
    pwLineFont const& GetFont(unsigned short id) const;
    short SetFont(unsigned short id, pwLineFont const& pen);
    void SetCurFont(pwLineFont const& pen);

    // Bulk changes.
    short SetAllLayerBit(short on, uint32_t bits, unsigned char typeMask, short recursive,
                         unsigned short root);
    short SetAllUseColor(short on, unsigned char typeMask, short recursive, unsigned short root);
    short SetAllLocked(short on, unsigned char typeMask, short recursive, unsigned short root);
    short SetAllVisible(short on, unsigned char typeMask, short recursive, unsigned short root);
    short SetAllSelectable(short on, unsigned char typeMask, short recursive, unsigned short root);

    // The work layer.
    unsigned short GetWork() const { return m_work; }
    unsigned short SetWork(unsigned short id);
    unsigned short IncrLayer(int mode);
    unsigned short DecrLayer(int mode);
    short IsolateLayer(unsigned short id, int mode);

    unsigned short GetDimLayer() const { return m_dimLayer; }
    void SetDimLayer(unsigned short id) { m_dimLayer = id; }

    // Entities of thelist on a layer's branch (free-standing and not deleted); direct counts
    // those on the layer itself.
    short HasEntities(unsigned short id, short* direct) const;
    long GetEntityCount(unsigned short id, long* direct) const;
    // Deselects and erases the selected entities of thelist on invisible layers.
    void UpdateSelection();

    // The layer records of a drawing file (layerrecords.cpp). File versions 6 and later hold the
    // tree, older ones the table of 256 rows: a call without a stream in mode 0, before the
    // entities are written, numbers the entities by row until the call with a stream (after
    // them) writes the table and gives the entities their layers back.
    short WriteLayers(long stream, char mode, short fileVersion);
    // Reads the layers of a file (below a new layer named after insertName when given) and, with
    // remap, moves the entities read after lastBefore from the file's layer ids to the table's
    // (without remap to the work layer). 1, or 0 when the records could not be read (the
    // entities are then not moved).
    short ReadLayers(long stream, char mode, EntData* lastBefore, short fileVersion,
                     const char* insertName, short remap);

private:
    short _SetLayerBit(unsigned short id, short mode, uint32_t bits);
    unsigned short _AddLayer(LayerItem* item);
    void _DeleteBranch(LayerItem* item);
    // The layers below root in walk order (root 0xFFFF: the whole tree).
    std::vector<unsigned short> _Candidates(unsigned short root, short recursive) const;
    long _GetLayerEntCount(unsigned short id, long* direct, bool stopEarly) const;
    unsigned short _NextUserAfterWork() const;
    unsigned short _UserBeforeWork() const;
    void _AfterWorkChange(int mode);
    const char* _MakeUniqueName(unsigned short start, const char* prefix, unsigned char typeMask,
                                short recursive, unsigned short root, unsigned short* next) const;

    kvoList m_table; // LayerItem pointers; the index is the layer id, a deleted layer's slot null
    unsigned short m_work = LAYER_NONE;
    unsigned short m_dimLayer = LAYER_NONE;
};

// The current document's layers; null when no drawing is open.
extern LayerClass* layerlist;

// The names of unnamed layers 1 and 2.
const char* LAYER_DefConLayerName();
const char* LAYER_DefDimLayerName();
// prefix (string 2112 when null) followed by n, or the prefix alone for n = 0xFFFF; the result
// lives in a buffer of the function.
const char* _MakeDefLayerName(const char* prefix, unsigned short n);

void LAYER_Init();
// Whether the table still exists (it goes with its document).
bool LAYER_TableIsLive(const LayerClass* table);
// Informs the rest of the system after a layer change of a kind (1 added, 2 deleted, 8
// visibility, 16/32/64 lock, 512 selectable, ...).
void LAYER_NotifyChange(unsigned kind, short full);
// While notices are held (the holds are counted), layer changes and layer reads tell no one: a
// table read apart from the document's (for a symbol file's picture) is nobody else's business.
void LAYER_HoldNotices(bool hold);
bool LAYER_NoticesHeld();
// LAYER_NotifyChange(1, full) after entities were added to thelist behind last (all of it for a
// null last) and had their display points and extents made: of those, only the ones for which
// current is false are done again. A caller that counted those passes their number as notCurrent
// (-1: not counted), and the walk ends once they are done.
void LAYER_NotifyAdded(EntData const* last, bool (*current)(EntData const*), short full,
                       long notCurrent = -1);
// Display points and extents of the drawable entities of thelist.
void UpdateLayerExtents();
