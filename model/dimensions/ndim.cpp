/*
 * Creates, frees, restyles and rescales dimension entities, finds the parents they measure, and
 * picks the layer for a new one. Nearly everything works on the embedded dimData record, whose
 * text and tolerance-frame pointers are owned by the dimension, so code that replaces the record
 * must first decide who keeps those pointers. Style setters write the record and then push the
 * same value into the text items that exist, because each item holds its own font and height.
 * Lengths are stored without the entity's base scale, and a non-zero raw argument bypasses the
 * conversion.
 */
#include "model/dimensions/ndim.h"
#include "model/dimensions/ndimgdtdata.h"

#include "foundation/units/units.h"
#include "model/annotations/dcmuio.h"
#include "model/annotations/text.h"
#include "model/dimensions/dimendefaults.h"
#include "model/dimensions/dimenformat.h"
#include "model/dimensions/dimenstandards.h"
#include "model/dimensions/ndimdrawhooks.h"
#include "model/entities/entutil.h"
#include "model/entities/featclues.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/globals/globals.h"

#include <cmath>
#include <cstring>

namespace {

double Dot(Pt3D const& a, Pt3D const& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

DimenViewHooks& DIMEN_ViewHooks() {
    // Built on the first call, so code that installs hooks during start-up does not depend on
    // static initialisation order.
    static DimenViewHooks hooks;
    return hooks;
}

DimenClass::DimenClass() {
    m_flags.SetType(ENT_DIMEN);
    if (globals) m_flags.pen = globals->m_dimPen;
    DIMEN_InitDimenStruct(&dimData, 3);
    for (TextClass*& t : dimData.textPtr)
        t = nullptr;
    dimData.gdtData = nullptr;
}

// Delegating first leaves a valid default dimension when data is null.
DimenClass::DimenClass(DimenStruct const* data) : DimenClass() {
    if (!data) return;
    // This is a shallow copy, so the owned pointers must be cleared straight after it; otherwise
    // two owners would delete the same texts.
    dimData = *data;
    // A template's texts and frame data stay the template's.
    for (TextClass*& t : dimData.textPtr)
        t = nullptr;
    dimData.gdtData = nullptr;
}

DimenClass::~DimenClass() {
    FreeOwned();
    delete parentClue1;
    delete parentClue2;
}

// Slots are nulled as they are freed, so a second call is harmless and the record can be refilled
// afterwards.
void DimenClass::FreeOwned() {
    for (TextClass*& t : dimData.textPtr) {
        delete t;
        t = nullptr;
    }
    delete dimData.gdtData;
    dimData.gdtData = nullptr;
}

double DimenClass::BaseScale(short raw) const {
    if (raw) return 1.0;
    const double b = ENTU_GetBaseScale(this, nullptr);
    // A zero, negative or NaN scale falls back to 1, which keeps the division in Unscaled defined.
    return b > 1e-12 ? b : 1.0;
}

bool DimenClass::TextHeight(double height, short noBaseScale) {
    // Written as a negated comparison so that NaN is refused along with zero and negative heights.
    if (!(height > 0.0) || !std::isfinite(height)) return false;
    const double old = dimData.textHeight;
    dimData.textHeight = height / BaseScale(noBaseScale);
    for (TextClass* t : dimData.textPtr)
        if (t) t->SetHeight(float(dimData.textHeight), 1);
    // Without a usable old height there is no ratio to apply, so only the text height changes.
    if (!GetScaleWithText() || !(old > 1e-9)) return true;
    // With base scale 2, a height of 0.5 is stored as 0.25; if 0.125 was stored before, r is 2 and
    // the raw arrow sizes double.
    const double r = dimData.textHeight / old;
    const unsigned char sub = m_flags.IsSubType(255);
    const bool balloon = DIMEN_IsBalloonKind(sub);
    const bool radial = DIMEN_IsRadialKind(sub);
    ArrowWidth(ArrowWidth(1) * r, 1);
    ArrowHeight(ArrowHeight(1) * r, 1);
    if (!balloon) ArrowLeader(ArrowLeader(1) * r, 1);
    WitnessGap(WitnessGap(1) * r, 1);
    WitnessOver(WitnessOver(1) * r, 1);
    TextOffset(TextOffset(1) * r, 1);
    // Linear kinds keep their first offset, and radial kinds keep both the first and the next
    // offset.
    if (!DIMEN_IsLinearKind(sub) && !radial) dimData.firstOffset *= r;
    if (!radial) NextOffset(NextOffset(1) * r, 1);
    return true;
}

short DimenClass::GetDisplayUnits(short resolve) const {
    if (resolve && dimData.displayUnits == -1) return UNIT_GetDefUnits();
    return dimData.displayUnits;
}

void DimenClass::SetFont(short font) {
    dimData.fontId = font;
    for (TextClass* t : dimData.textPtr)
        if (t) t->SetTextType(font);
}

void DimenClass::SetStyle(short style) {
    dimData.fontStyle = static_cast<uint8_t>(style);
    for (TextClass* t : dimData.textPtr)
        if (t) t->SetStyle(static_cast<unsigned char>(style));
}

void DimenClass::StackedFraction(short on) {
    if (on)
        dimData.dimFlags |= kDimFlagStackedFraction;
    else
        dimData.dimFlags &= static_cast<uint16_t>(~kDimFlagStackedFraction);
}

void DimenClass::SetScaleWithText(short on) {
    if (on) {
        // The entity bit and the record bit must change together: GetScaleWithText reads only the
        // entity bit, while copies of the record carry only the other.
        m_flags.SetBitFlag(kDimEntScaleWithText);
        dimData.dimFlags |= kDimFlagScaleWithText;
    } else {
        m_flags.bitFlags &= ~kDimEntScaleWithText;
        dimData.dimFlags &= static_cast<uint16_t>(~kDimFlagScaleWithText);
    }
}

TextClass* DimenClass::GetTextPtr(short index) const {
    return index >= 0 && index < kDimTextSlots ? dimData.textPtr[index] : nullptr;
}

void DimenClass::SetTextPtr(short index, TextClass* text) {
    if (index >= 0 && index < kDimTextSlots) dimData.textPtr[index] = text;
}

void DimenClass::CopyData(DimenStruct const& data) {
    // Copying a record onto itself would free the texts and then keep using them.
    if (&data == &dimData) return;
    FreeOwned();
    dimData = data;
}

void DimenClass::CopyStyle(DimenStruct const& from) {
    TextClass* texts[kDimTextSlots];
    // The whole record is overwritten below, so the texts, frame data and axes are set aside first
    // and put back afterwards.
    std::memcpy(texts, dimData.textPtr, sizeof texts);
    GDTDimData* gdt = dimData.gdtData;
    const Pt3D x = dimData.xAxis, y = dimData.yAxis, z = dimData.zAxis;
    dimData = from;
    dimData.xAxis = x, dimData.yAxis = y, dimData.zAxis = z;
    std::memcpy(dimData.textPtr, texts, sizeof texts);
    dimData.gdtData = gdt;
    for (TextClass* t : dimData.textPtr)
        if (t) {
            t->SetTextType(dimData.fontId);
            t->SetStyle(dimData.fontStyle);
        }
}

void DimenClass::SetAxis(Pt3D const& x, Pt3D const& y) {
    dimData.xAxis = x;
    dimData.yAxis = y;
    // The normal is derived here so that it stays consistent with the two axes; nothing is
    // normalised.
    dimData.zAxis = x ^ y;
}

bool DimenClass::IsStickFont() const {
    TextClass const* t = dimData.textPtr[0];
    return t && m_flags.IsSubType(255) != kDimSubGDT && t->GetTextType() == kDimStrokeFontId;
}

void DimenClass::ScaleValues(double f, short firstOffsetToo, short textsToo) {
    dimData.arrowHeight *= f;
    dimData.arrowWidth *= f;
    dimData.arrowLeader *= f;
    dimData.witnessOver *= f;
    dimData.witnessGap *= f;
    dimData.textOffset *= f;
    dimData.nextOffset *= f;
    dimData.textHeight *= f;
    // Goes through the accessor, not a plain multiplication, because that also re-places the
    // dimension line of a 3-point linear dimension.
    if (firstOffsetToo) FirstOffset(f * dimData.firstOffset, 1);
    if (textsToo)
        for (TextClass* t : dimData.textPtr)
            if (t) t->SetHeight(float(t->GetHeight(nullptr, 1) * f), 1);
}

short DimenClass::ApplyInverseScale(double viewScale, double reference) {
    double ratio = 1.0;
    // When no ratio can be computed, the dimension is left untouched and 0 is returned.
    if (!ENTU_CalcScaleRatio(ratio, viewScale, reference)) return 0;
    dimData.scale = viewScale;
    ScaleValues(ratio, 1, 1);
    return 1;
}

void DimenClass::GetDimParents(EntData** first, EntData** second) const {
    EntData* found[2] = {nullptr, nullptr};
    const unsigned char sub = m_flags.IsSubType(255);
    // Angular dimensions share the radial link kind, so searching by the linear kind would miss
    // their parents.
    const short kind =
        sub == kDimSubAngular || DIMEN_IsRadialKind(sub) ? kDimLinkRadial : kDimLinkLinear;
    int n = 0;
    for (SmartStruct const* s = m_links; s && n < 2; s = s->next) {
        if (s->kind != kind || s->direction != LINK_DIR_PARENT || !s->target) continue;
        // Deleted targets are skipped without using up a place, so a later live parent can become
        // the first one.
        if (s->target->m_flags.deleted) continue;
        found[n++] = s->target;
    }
    if (first) *first = found[0];
    if (second) *second = found[1];
}

short DIMEN_IsSketchDimension(EntData* e) {
    auto* d = e && e->m_flags.type == ENT_DIMEN ? dynamic_cast<DimenClass*>(e) : nullptr;
    return d && (d->dimData.dimFlags & kDimFlagSketch) ? 1 : 0;
}

void DIMSetDimensionLayer(DimenClass* dim) {
    if (!dim || !layerlist) return;
    unsigned short layer = layerlist->GetDimLayer();
    if (DCMUIO_IsSketchActive() || (globals && globals->m_activeAuxView)) {
        // A sketch or an edited drawing view takes the last shown layer named for dimensions.
        char name[256];
        // There is no break: each visible match replaces the one before, and the configured
        // dimension layer stands if none matches.
        for (unsigned short id = layerlist->FindFirst(LAYER_TYPE_USER, 1, 0); id != LAYER_NONE;
             id = layerlist->FindNext(id, LAYER_TYPE_USER, 1, 0))
            if (layerlist->IsVisible(id) &&
                std::strstr(layerlist->GetName(id, name, sizeof name), "Dimension"))
                layer = id;
    } else if (!layerlist->LayerExists(layer)) {
        layer = layerlist->FindByNameUser("Dimension", 1, LAYER_NONE);
        // The result of the name search is remembered as the dimension layer, even when it is
        // LAYER_NONE.
        layerlist->SetDimLayer(layer);
    }
    // A level text seen at an angle would lie across its dimension: it follows the dimension.
    Pt3D view;
    if (dim->dimData.textPlacement == 1 && DIMEN_KindDrawHooks().viewDir &&
        DIMEN_KindDrawHooks().viewDir(&view)) {
        Pt3D z = dim->dimData.zAxis;
        // The limit 0.999 is the cosine of about 2.6 degrees; the absolute value makes a view from
        // behind count as face-on. Both vectors are local copies, so normalising them leaves the
        // dimension's axis alone.
        if (z.normalize() && view.normalize() && std::fabs(Dot(z, view)) < 0.999)
            dim->dimData.dimFlags |= kDimFlagAlignedText;
    }
    // A missing or hidden layer gives way to the work layer, so the new dimension does not vanish
    // on a layer that is switched off.
    dim->m_flags.layerId =
        layer != LAYER_NONE && layerlist->LayerExists(layer) && layerlist->IsVisible(layer)
            ? layer
            : layerlist->GetWork();
}

void DIMEN_StandardName(unsigned short index, char* out, unsigned size) {
    if (!out || !size) return;
    // Cleared before the lookup, so an unknown index or an absent table yields an empty name.
    out[0] = '\0';
    DimStdDefItem const* item = gDimStdDefs ? gDimStdDefs->Data(index, nullptr) : nullptr;
    if (item) item->stdData.GetDimStdLabel(out, size);
}

int DIMEN_StandardIndex(char const* name) {
    DimStdDefItem const* item = gDimStdDefs && name ? gDimStdDefs->Data(name) : nullptr;
    return item ? item->stdData.dimStandard : 0;
}

short DimenClass::GetStandard() const {
    return static_cast<short>(DIMEN_GetStandard(dimData));
}

void DimenClass::SetStandard(unsigned short index) {
    DIMEN_StandardInitData(&dimData, index, 1);
}

bool DIMEN_GetStrFromValue(DimenClass* dim, double value, char* out) {
    if (!dim || !out) return true;
    DimenStruct const& d = dim->dimData;
    // Units are resolved first, so the formatter receives the drawing's default unit in place of a
    // stored -1.
    DIMEN_ValueToString(dim->GetDisplayUnits(1), 0, value, kDimValueLinear, d.dimNumDecimals, out,
                        d.dimLeadingZeros, d.dimTrailingZeros);
    return true;
}
