// The translators' entity lists with their hand-over into the current drawing, the common
// attributes of entities and the layers by name.

#include "model/entities/pwapi.h"

#include "foundation/base/kvolist.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/mat.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/penstyles.h"
#include "model/annotations/symbol.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/ellipse.h"
#include "model/dimensions/ndim.h"
#include "model/entities/entdata.h"
#include "model/entities/entlist.h"
#include "model/entities/layers.h"
#include "model/entities/stringtext.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr long kListIncrement = 25;
constexpr unsigned kHandOverCaption = kStr822_AddingObjectsToDrawing;
// Marks "no layer" both when a search fails and when adding a layer fails. Seen as a short it is
// -1.
constexpr unsigned short kNoLayer = 0xFFFF;

// The handle is the list pointer itself held in a long, so 0 becomes null, which the callers test.
// Any other value must come from pw_createEntityList and still be alive.
kvoList* ListOf(long handle) {
    return reinterpret_cast<kvoList*>(handle);
}

// Reads the flags without a null test; callers check the entity first.
bool IsSymbolDefinition(EntData const* e) {
    return e->m_flags.type == ENT_SYMBOL && e->m_flags.subtype == 1;
}

// The user layer of that name (0xFFFF for none or a null name).
unsigned short UserLayer(char const* name) {
    // A missing layer list is reported like an unknown name. Callers that stop on 0xFFFF may
    // therefore use layerlist afterwards without testing it themselves.
    if (!name || !layerlist) return kNoLayer;
    return layerlist->FindByNameUser(name, 1, kNoLayer);
}

// A user layer under the root, visible and selectable.
unsigned short AddUserLayer(char const* name) {
    // Needs an existing layerlist, which callers must have checked.
    const unsigned short id = layerlist->AddLayerUser(name, 0, 1);
    if (id == kNoLayer) return id;
    layerlist->SetVisible(id, 1);
    layerlist->SetSelectable(id, 1);
    return id;
}

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand:
// "WALLS" with len 5 comes out as "WALL". It also pads short texts with zeros up to len - 1, so
// buf must really hold len bytes.
int CopyOut(char const* text, char* buf, short len) {
    if (!buf || len <= 0) return -1;
    std::strncpy(buf, text ? text : "", static_cast<size_t>(len - 1));
    buf[len - 1] = '\0';
    return 0;
}

} // namespace

int pw_createEntityList(long* handle) {
    if (!handle) return 1;
    auto* list = new (std::nothrow) kvoList;
    // One branch covers both failures: when the allocation itself failed, deleting the null
    // pointer does nothing.
    if (!list || !list->SetIncr(kListIncrement)) {
        delete list;
        *handle = 0;
        return -1;
    }
    *handle = reinterpret_cast<long>(list);
    return 0;
}

// Frees the entities still in the list and then the list. The handle is passed by value, so the
// caller's copy keeps the old number and must not be used again.
int pw_destroyEntityList(long handle) {
    kvoList* list = ListOf(handle);
    if (!list) return 1;
    for (long i = 0; i < list->Qty(); ++i)
        delete static_cast<EntData*>(list->Data(i));
    delete list;
    return 0;
}

int pw_addEntity(long handle, EntData* e) {
    kvoList* list = ListOf(handle);
    if (!list || !e) return 1;
    // An entity of type 0 is not taken into the list, and the result is still 0; it then stays
    // with the caller.
    if (e->m_flags.type != 0) list->Add(e);
    return 0;
}

int pw_removeEntity(long, EntData*) {
    return -1;
}

// Moves the entities out of the list into the drawing. The list itself survives and the handle
// stays valid, so the caller still has to pass it to pw_destroyEntityList.
int pw_addToCurWindow(long* handle, short showProgress, short hideMarked) {
    if (!handle) return 1;
    // Without a drawing nothing is touched, and the entities remain in the list.
    if (!thelist) return -1;
    kvoList* list = ListOf(*handle);
    if (!list) return 0;
    const long n = list->Qty();
    // The text is held in a string for the whole loop because each progress call uses its c_str
    // pointer.
    const std::string caption = showProgress ? ENTU_StringText(kHandOverCaption) : std::string();
    if (showProgress) {
        PROMPT_ClearStatus(1);
        PROMPT_ShowStatus(1, caption.c_str(), n, 1, 0);
    }
    for (long i = 0; i < n; ++i) {
        auto* e = static_cast<EntData*>(list->Data(i));
        if (showProgress) PROMPT_ShowStatus(1, caption.c_str(), n, 10, i);
        if (!e) continue;
        if (e->m_flags.type == ENT_VIEW) {
            // The drawing keeps no list of view entities: a view nobody takes is freed here.
            delete e;
            continue;
        }
        // The source id is read as two 16-bit halves, and the entity is marked only when both are
        // nonzero: 0x00030007 marks it, 0x00000007 does not. This has to come before the id is
        // cleared, which happens to each inserted entity whether or not marking was asked for.
        const uint32_t word = static_cast<uint32_t>(e->m_sourceId);
        if (hideMarked && (word & 0xFFFFu) && (word >> 16)) e->m_flags.membership = 1;
        e->m_sourceId = 0;
        // An entity the drawing cannot take would belong to no one.
        if (!thelist->Insert(e)) delete e;
    }
    // By now each entity belongs to the drawing or has been freed. The list has to let go of the
    // pointers, or destroying it later would delete entities the drawing uses.
    list->Reset();
    if (showProgress) PROMPT_ClearStatus(1);
    return 0;
}

int pw_Lock(EntData* e, short lock) {
    if (!e) return -1;
    // Only the low byte is stored, so values from 0 to 255 read back unchanged.
    e->m_flags.locked = static_cast<unsigned char>(lock & 0xFF);
    return 0;
}

int pw_Lock(EntData* e, short* lock) {
    if (!e || !lock) return -1;
    *lock = e->m_flags.locked;
    return 0;
}

int pw_ShowPoints(EntData* e, short show) {
    if (!e) return -1;
    // Only the one display bit changes; the other bits of the byte keep their values.
    if (show)
        e->m_flags.displayBits |= ENT_SHOW_POINTS;
    else
        e->m_flags.displayBits &= static_cast<unsigned char>(~ENT_SHOW_POINTS);
    return 0;
}

int pw_ShowPoints(EntData* e, short* show) {
    if (!e || !show) return -1;
    *show = (e->m_flags.displayBits & ENT_SHOW_POINTS) ? 1 : 0;
    return 0;
}

int pw_colorEntity(EntData* e, RGB8 const& colour) {
    if (!e) return -1;
    e->Color(colour);
    return 0;
}

// With a null entity the colour is still set to black, so the caller's variable is defined even
// after -1. A null colour pointer is accepted and skipped.
int pw_colorEntity(EntData const* e, RGB8* colour) {
    if (!e) {
        if (colour) *colour = RGB8(0, 0, 0);
        return -1;
    }
    if (colour) *colour = e->m_flags.pen.GetRGB();
    return 0;
}

int pw_layerEntity(EntData* e, char const* name) {
    if (!e) return -1;
    // A symbol definition goes on the layer SYMBOL_ConLayer gives, and the name passed in is
    // ignored.
    if (IsSymbolDefinition(e)) {
        const unsigned short id = SYMBOL_ConLayer();
        if (id != kNoLayer) e->m_flags.layerId = id;
        return 0;
    }
    if (!layerlist) return 0;
    // Looks the layer up first and adds it only when there is none, so repeated calls with one
    // name share a layer. If adding fails too, the entity keeps the layer it had.
    unsigned short id = UserLayer(name);
    if (id == kNoLayer) id = AddUserLayer(name);
    if (id != kNoLayer) e->m_flags.layerId = id;
    return 0;
}

int pw_layerEntity(EntData* e, char* buf, short len) {
    if (!e || !buf || len <= 0 || !layerlist || !layerlist->LayerExists(e->m_flags.layerId))
        return -1;
    // The name is fetched into a local buffer first and then cut to the caller's length by
    // CopyOut.
    char name[256] = {};
    layerlist->GetName(e->m_flags.layerId, name, sizeof name);
    return CopyOut(name, buf, len);
}

int pw_layerId(EntData* e, short id) {
    if (!e) return -1;
    if (!layerlist) return 0;
    if (IsSymbolDefinition(e)) {
        const unsigned short con = SYMBOL_ConLayer();
        if (con != kNoLayer) e->m_flags.layerId = con;
        return 0;
    }
    // The id is not looked up, so the caller must pass one that exists. Ids above 32767 arrive as
    // negative shorts, and the cast restores them: -25536 becomes 40000.
    e->m_flags.layerId = static_cast<unsigned short>(id);
    return 0;
}

int pw_ltypeEntity(EntData* e, char const* name) {
    if (!e) return -1;
    const short font = name ? LFM_FindFontId(name) : -1;
    // An unknown or null name still changes the entity: its line style becomes 0 and the result is
    // -1. If that differs from the old style, the pen also lets go of its named pen style.
    e->m_flags.pen.SetLineStyle(font >= 0 ? static_cast<unsigned char>(font & 0xFF) : 0);
    return font >= 0 ? 0 : -1;
}

int pw_ltypeEntity(EntData const* e, char* buf, short len) {
    if (!e || !buf || len <= 0) return -1;
    char name[32] = {};
    if (!LFM_FindFontName(e->m_flags.pen.GetLineStyle(), name)) return -1;
    return CopyOut(name, buf, len);
}

int pw_ltwidthEntity(EntData* e, float width) {
    if (!e) return -1;
    // Going through the setter matters: a new width also clears the pen's named style index, which
    // a direct write would leave standing.
    e->m_flags.pen.SetWidth(width);
    return 0;
}

int pw_ltwidthEntity(EntData* e, double width) {
    return pw_ltwidthEntity(e, static_cast<float>(width));
}

int pw_ltwidthEntity(EntData* e, float* width) {
    if (!e || !width) return -1;
    *width = e->m_flags.pen.GetWidth();
    return 0;
}

int pw_ltscaleEntity(EntData* e, float scale) {
    if (!e) return -1;
    e->m_flags.pen.SetScale(scale);
    return 0;
}

int pw_ltscaleEntity(EntData* e, double scale) {
    return pw_ltscaleEntity(e, static_cast<float>(scale));
}

int pw_ltscaleEntity(EntData* e, float* scale) {
    if (!e || !scale) return -1;
    *scale = e->m_flags.pen.GetScale();
    return 0;
}

int pw_nameEntity(EntData* e, char* name) {
    if (!e) return -1;
    e->SetName(name);
    return 0;
}

int pw_nameEntity(EntData* e, char* buf, short len) {
    if (!e || !buf || len <= 0) return -1;
    e->GetName(buf, len);
    return 0;
}

int pw_transformEntity(EntData*, Matrix4 const&) {
    return -1;
}

// Turns an entity drawn in the world axes into the frame that belongs to normal.
// GEOMU_AxisFromNormal supplies the two other axes, and the resulting matrix is applied with
// Modify.
int pw_transformEntity(EntData* e, Pt3D const& normal) {
    if (!e) return -1;
    Pt3D x, y;
    GEOMU_AxisFromNormal(normal, &x, &y);
    Matrix4 m;
    // True for a unit normal pointing straight down, within 1e-6 per component. The length counts:
    // (0, 0, -1) passes, while (0, 0, -2) does not because -2 + 1 is far from 0.
    const bool down = std::fabs(normal.x) < 1e-6 && std::fabs(normal.y) < 1e-6 &&
                      std::fabs(normal.z + 1.0) < 1e-6;
    // Type and cast must both agree; otherwise the pointer stays null and the entity takes the
    // general path below.
    auto* circle = e->m_flags.type == ENT_CIRCLE ? dynamic_cast<CircleClass*>(e) : nullptr;
    auto* ellipse = e->m_flags.type == ENT_ELLIPSE ? dynamic_cast<EllipseClass*>(e) : nullptr;
    if (down && circle) {
        // Circles and ellipses facing down get a mirror matrix built from their own centre and X
        // axis, instead of the frame change about the world origin.
        MAT_MirrorMat(&m, circle->Center(), circle->XAxis(), normal);
    } else if (down && ellipse) {
        MAT_MirrorMat(&m, ellipse->Center(), ellipse->XAxis(), normal);
    } else {
        Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        Pt3D frame[3] = {x, y, normal};
        // Both frames share the origin (0, 0, 0), so the matrix carries no shift of its own.
        MAT_BuildCoordXForm(Pt3D(0, 0, 0), world, Pt3D(0, 0, 0), frame, &m);
    }
    e->Modify(2, m, nullptr);
    return 0;
}

// Reads the normal back from texts, dimensions, circles and ellipses. For other types, or when the
// cast fails, the result is -1 and normal is left as it was.
int pw_transformEntity(EntData* e, Pt3D* normal) {
    if (!e || !normal) return -1;
    switch (e->m_flags.type) {
    case ENT_TEXT:
        if (auto* text = dynamic_cast<TextClass*>(e)) {
            *normal = text->m_normal;
            return 0;
        }
        break;
    // A dimension answers with the normal of its text 0, and fails when it has no such text.
    case ENT_DIMEN:
        if (auto* dim = dynamic_cast<DimenClass*>(e))
            if (TextClass* text = dim->GetTextPtr(0)) {
                *normal = text->m_normal;
                return 0;
            }
        break;
    case ENT_CIRCLE:
        if (auto* circle = dynamic_cast<CircleClass*>(e)) {
            *normal = circle->Normal();
            return 0;
        }
        break;
    case ENT_ELLIPSE:
        if (auto* ellipse = dynamic_cast<EllipseClass*>(e)) {
            *normal = ellipse->Normal();
            return 0;
        }
        break;
    default:
        break;
    }
    return -1;
}

int pw_layerId(char const* name, unsigned short* id) {
    if (!name || !id || !layerlist) return -1;
    *id = UserLayer(name);
    // When the name is unknown, the caller's id has already been set to 0xFFFF.
    return *id == kNoLayer ? -1 : 0;
}

int pw_layerId(char const* name, short* id) {
    if (!id) return -1;
    unsigned short found = kNoLayer;
    const int result = pw_layerId(name, &found);
    // Copies under the same conditions in which the other overload writes its result. An unknown
    // name therefore gives -1 in id, while a null name or missing layer list leaves id alone.
    if (name && layerlist) *id = static_cast<short>(found);
    return result;
}

int pw_layerDisplay(char const* name, short visible) {
    // A null name, a missing layer list and an unknown name all come back as 0xFFFF, so the one
    // test below covers them.
    const unsigned short id = UserLayer(name);
    if (id == kNoLayer) return -1;
    layerlist->SetVisible(id, visible ? 1 : 0);
    return 0;
}

int pw_layerLock(char const* name, short locked) {
    const unsigned short id = UserLayer(name);
    if (id == kNoLayer) return -1;
    layerlist->SetLocked(id, locked ? 1 : 0);
    return 0;
}

int pw_layerColor(char const* name, unsigned char colour) {
    const unsigned short id = UserLayer(name);
    if (id == kNoLayer) return -1;
    layerlist->SetColor(id, colour);
    return 0;
}

int pw_layerWork(char const* name) {
    const unsigned short id = UserLayer(name);
    if (id == kNoLayer) return -1;
    layerlist->SetWork(id);
    return 0;
}

namespace {

// One body serves both colour forms; the type of colour selects the SetColor overload.
template <class Colour>
int CreateLayer(char const* name, short visible, short locked, Colour colour) {
    if (!name || !layerlist) return -1;
    // An existing layer counts as success but keeps its own visibility, lock and colour; the
    // arguments apply only to a newly added one.
    if (UserLayer(name) != kNoLayer) return 0;
    const unsigned short id = AddUserLayer(name);
    if (id == kNoLayer) return -1;
    // Replaces the visible state that AddUserLayer has just switched on.
    layerlist->SetVisible(id, visible ? 1 : 0);
    layerlist->SetLocked(id, locked ? 1 : 0);
    layerlist->SetColor(id, colour);
    return 0;
}

} // namespace

int pw_layerCreate(char const* name, short visible, short locked, unsigned char colour) {
    return CreateLayer(name, visible, locked, colour);
}

int pw_layerCreate(char const* name, short visible, short locked, RGB8 colour) {
    return CreateLayer(name, visible, locked, colour);
}

int pw_layerSetFont(unsigned short id, pwLineFont const& pen) {
    if (!layerlist || !layerlist->LayerExists(id)) return -1;
    layerlist->SetFont(id, pen);
    return 0;
}

int pw_layerGetFont(unsigned short id, pwLineFont& pen) {
    if (!layerlist || !layerlist->LayerExists(id)) return -1;
    layerlist->GetFont(id, pen);
    return 0;
}

int pw_layerSetFont(char const* name, pwLineFont const& pen) {
    // An unknown name is passed on as 0xFFFF, so this relies on LayerExists answering no for that
    // id.
    return pw_layerSetFont(UserLayer(name), pen);
}

int pw_layerGetFont(char const* name, pwLineFont& pen) {
    return pw_layerGetFont(UserLayer(name), pen);
}
