// The native drawing reader.
#include "model/filemgr/native_reader.h"

#include "foundation/applog/msglog.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/geometry/mathu.h"
#include "foundation/strings/stringids.h"
#include "foundation/ui/prompt.h"
#include "model/annotations/dcmclass.h"
#include "model/annotations/group.h"
#include "model/annotations/hatch.h"
#include "model/annotations/penstyles.h"
#include "model/curves/acurve.h"
#include "model/curves/bspline.h"
#include "model/curves/circle.h"
#include "model/curves/conic.h"
#include "model/curves/ellipse.h"
#include "model/curves/line.h"
#include "model/curves/point.h"
#include "model/curves/spline.h"
#include "model/dimensions/ndim.h"
#include "model/entities/cplane.h"
#include "model/entities/entdata.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"
#include "model/entities/entlistdelete.h"
#include "model/entities/entlistextents.h"
#include "model/entities/entlistrebuild.h"
#include "model/entities/entprefetch.h"
#include "model/entities/generic.h"
#include "model/entities/layers.h"
#include "model/entities/linkmgr.h"
#include "model/entities/mesh.h"
#include "model/filemgr/native_modeler.h"
#include "model/filemgr/native_sections.h"
#include "model/filemgr/native_strings.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/render/texturecheck.h"
#include "model/solids/solid.h"
#include "model/undo/undo.h"
#include "model/views/light.h"
#include "model/views/material.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/filemgr/filenamerec.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_resdialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr short kTypeLimit = 42; // type words name types below this
constexpr short kEndOfEntities = -1;
constexpr short kEmbeddedModelerData = 2000;
constexpr short kNoModelerData = -2000;
constexpr unsigned short kOldFormLayer = 30000;
constexpr uint32_t kAttributeBits = 0xFFFFFF00u;
constexpr long kStatusEvery = 512;
constexpr unsigned kRecoveredLayerText = kStr3761_Recovered;

std::string gReport;
bool gRecovered = false;

template <class T> EntData* Make() {
    return new (std::nothrow) T();
}

// The classes the reader knows from the start: every kind of curve is read as itself without
// anyone having to register it.
NativeEntityMaker* Makers() {
    static NativeEntityMaker makers[kTypeLimit] = {};
    static bool filled = [] {
        makers[ENT_BASE] = Make<EntData>;
        makers[ENT_POINT] = Make<PointClass>;
        makers[ENT_LINE] = Make<LineClass>;
        makers[ENT_CIRCLE] = Make<CircleClass>;
        makers[ENT_CONIC] = Make<ConicClass>;
        makers[ENT_SPLINE] = Make<SplineClass>;
        makers[ENT_ELLIPSE] = Make<EllipseClass>;
        makers[ENT_ACURVE] = Make<ACurveClass>;
        makers[ENT_BSPL] = Make<BSplClass>;
        makers[ENT_CPLANE] = Make<CPClass>;
        makers[ENT_LIGHT] = Make<LightClass>;
        makers[ENT_MATERIAL] = Make<MaterialClass>;
        makers[ENT_SOLID] = Make<SolidClass>;
        makers[ENT_MESH] = Make<MeshClass>;
        makers[ENT_GROUP] = Make<GroupClass>;
        makers[ENT_DCM] = Make<DCMClass>;
        return true;
    }();
    (void)filled;
    return makers;
}

// What a record of a type holds, as the alert names it.
const char* KindOf(short type) {
    switch (type) {
    case ENT_SURF:
    case ENT_ASURF:
        return "a surface";
    case ENT_MESH:
        return "a mesh";
    case ENT_SOLID:
        return "a solid";
    case ENT_TEXT:
        return "a text";
    case ENT_POLY:
        return "a polygon";
    case ENT_POINT:
        return "a point";
    case ENT_LINE:
        return "a line";
    case ENT_CIRCLE:
        return "a circle";
    case ENT_CONIC:
        return "a conic";
    case ENT_SPLINE:
    case ENT_ACURVE:
    case ENT_BSPL:
        return "a curve";
    case ENT_ELLIPSE:
        return "an ellipse";
    case ENT_MATERIAL:
        return "a material";
    case ENT_SYMBOL:
        return "a symbol definition";
    case ENT_GROUP:
        return "a group";
    case ENT_CPLANE:
        return "a work plane";
    case ENT_LIGHT:
        return "a light";
    case ENT_PICT:
        return "a picture";
    case ENT_DIMEN:
        return "a dimension";
    case ENT_HATCH:
        return "a hatch";
    case ENT_AUXVIEW:
        return "a drawing view";
    case ENT_RENDERPROPS:
    case ENT_MODELRENDERPROPS:
        return "render settings";
    case ENT_DECAL:
        return "a decal";
    default:
        return "an object";
    }
}

enum class Group { direct, annotation, misc, generic };

Group GroupOf(short type) {
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 34: // render properties, the drawing's render settings and decals, when their
    case 35: // readers are installed
    case 36:
    case 37:
        return Group::direct;
    case 5:
    case 6:
    case 26:
    case 28:
    case 29:
    case 33:
    case 38:
        return Group::annotation;
    case 14:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 27:
    case 31:
    case 39:
    case 40:
        return Group::misc;
    default:
        return Group::generic;
    }
}

// Inside the drawing's range: a point beyond it (or no number at all) comes only from damage.
bool InRange(Pt3D const& p) {
    return std::fabs(p.x) <= MATHU_MODEL_LIMIT && std::fabs(p.y) <= MATHU_MODEL_LIMIT &&
           std::fabs(p.z) <= MATHU_MODEL_LIMIT;
}

// Whether a circle's stored radius is the distance from its centre to the defining points that
// lie on it: every regeneration takes the radius from those points, so a sound record agrees
// with itself, and a radius that disagrees was damaged (or the points were).
bool OnItsCircle(CircleClass& c) {
    const Pt3D* p = c.m_pts;
    const long n = p ? c.NumDefPts : 0;
    std::vector<long> on;
    switch (c.m_flags.subtype) {
    case 2:
    case 5:
        on = {1};
        break;
    case 6:
    case 9:
        on = {1, 2};
        break;
    case 3:
    case 4:
    case 8:
        on = {0, 1, 2};
        break;
    case 7:
    case 10:
        on = {0};
        break;
    default:
        return true;
    }
    const double r = c.Radius();
    for (long i : on) {
        if (i >= n) return true;
        if (std::fabs((p[i] - c.Center()).length() - r) > 1e-6 * std::max(1.0, r)) return false;
    }
    return true;
}

// What a record that read to its end still has wrong, in words (empty when nothing): damage
// that its fields' reads cannot see, which would leave the object, or what it bounds, unshown.
std::string Unsound(EntData& e) {
    for (long i = 0; e.m_pts && i < e.NumDefPts; ++i)
        if (!InRange(e.m_pts[i])) return "its points lie outside the drawing's range";
    // A circle is drawn from its own centre, axes and radius, not from its points.
    if (auto* c = e.m_flags.type == ENT_CIRCLE ? dynamic_cast<CircleClass*>(&e) : nullptr) {
        const Pt3D radius(c->Radius(), 0, 0);
        for (Pt3D const& p : {c->Center(), c->Normal(), c->XAxis(), radius})
            if (!InRange(p)) return "its points lie outside the drawing's range";
        if (!OnItsCircle(*c)) return "its radius disagrees with its points";
    }
    if (auto* hatch = e.m_flags.type == ENT_HATCH ? dynamic_cast<HatchClass*>(&e) : nullptr) {
        HatchClass::HatchStruct const& d = hatch->Settings();
        for (HatchLayer const& layer : d.layers) {
            if (!d.Drawable(layer)) return "its pattern's lines have no length or distance apart";
            // Too many lines, or lines on one another, and the hatch draws nothing.
            if (!layer.LinesApart()) return "its pattern's count of lines is damaged";
        }
    }
    return {};
}

// A record read by the class of its type: 101 with the entity in *out, 100 when there is no
// class for the type yet or the class declines the record. A record that fails hands back in
// *out, when out is given, an empty entity of its class with the flags its header read (its id
// and link count), to keep its place; the caller owns it.
short ReadByClass(long stream, char mode, short type, EntData** out) {
    NativeEntityMaker maker = type >= 0 && type < kTypeLimit ? Makers()[type] : nullptr;
    if (!maker) return ENT_READ_DROP;
    EntData* e = maker();
    if (!e) return ENT_READ_FAILED;
    const short result = e->ReadHeader(stream, mode);
    if (result == ENT_READ_KEEP && out) return *out = e, result;
    if (result != ENT_READ_KEEP && result != ENT_READ_DROP && out)
        if ((*out = maker())) (*out)->m_flags = e->m_flags;
    delete e;
    return result == ENT_READ_KEEP || result == ENT_READ_DROP ? result : ENT_READ_FAILED;
}

std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool NearVersion(double v, double w) {
    return std::fabs(v - w) < 1e-5;
}

bool ReadHeaderRecords(long stream, char mode, FileFlags& flags) {
    fileio_ClearReadFailure();
    FILEIO_read_start(stream, mode);
    flags.backgroundStored = FILEIO_read_char(stream, mode);
    flags.red = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    flags.green = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    flags.blue = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
    FILEIO_read_end(stream, mode);
    FILEIO_read_start(stream, mode);
    flags.zoomExtents = FILEIO_read_char(stream, mode);
    FILEIO_read_end(stream, mode);
    FILEIO_read_start(stream, mode);
    flags.windowWidth = FILEIO_read_short(stream, mode);
    flags.windowHeight = FILEIO_read_short(stream, mode);
    FILEIO_read_end(stream, mode);
    FILEIO_read_start(stream, mode);
    flags.autoSpin = FILEIO_read_short(stream, mode);
    FILEIO_read_end(stream, mode);
    FILEIO_read_start(stream, mode);
    flags.binarySAT = FILEIO_read_short(stream, mode);
    FILEIO_read_end(stream, mode);
    FILEIO_read_start(stream, mode);
    flags.tutorial = FILEIO_read_short(stream, mode);
    FILEIO_read_end(stream, mode);
    FILEIO_read_start(stream, mode);
    flags.masterVersion = FILEIO_read_short(stream, mode);
    FILEIO_read_end(stream, mode);
    FILEIO_read_start(stream, mode);
    flags.future[0] = FILEIO_read_short(stream, mode);
    flags.future[1] = FILEIO_read_short(stream, mode);
    FILEIO_read_end(stream, mode);
    return !fileio_ReadFailed();
}

// A private read's silence: while it lasts, the prompt bar, the status and the message boxes hear
// nothing and the layer tables' notices are held, and what the reading sets of the process's
// state is put back when it ends, on every path.
class QuietRead {
public:
    QuietRead()
        : hooks_(promptHooks), state_(promptState), status_(promptStatus),
          responder_(std::move(DLG_MessageBoxResponderSlot())), curId_(CurId),
          fonts_(LFM_Table().size()), version_(FILE_OpenedLastBuildVer), fix_(Fix_805_806),
          layoutOpening_(LayoutIsOpening), ascStart_(asc_Start) {
        if (globals) {
            extValid_ = globals->m_extValid;
            extMin_ = globals->m_extMin;
            extMax_ = globals->m_extMax;
        }
        promptHooks = PromptHooks{};
        promptStatus.enabled = 0;
        // A box that a reader below would show answers as if closed.
        DLG_MessageBoxResponderSlot() = [](const char*, const char*, short) { return short(0); };
        LAYER_HoldNotices(true);
    }
    ~QuietRead() {
        promptHooks = hooks_;
        promptState = state_;
        promptStatus = status_;
        DLG_MessageBoxResponderSlot() = std::move(responder_);
        LAYER_HoldNotices(false);
        CurId = curId_;
        if (LFM_Table().size() > fonts_) LFM_Table().resize(fonts_);
        FILE_OpenedLastBuildVer = version_;
        Fix_805_806 = fix_;
        LayoutIsOpening = layoutOpening_;
        asc_Start = ascStart_;
        if (globals) {
            globals->m_extValid = extValid_;
            globals->m_extMin = extMin_;
            globals->m_extMax = extMax_;
        }
    }
    QuietRead(const QuietRead&) = delete;
    QuietRead& operator=(const QuietRead&) = delete;

private:
    PromptHooks hooks_;
    PromptState state_;
    PromptStatusState status_;
    DLG_MessageBoxResponder responder_;
    int32_t curId_;
    size_t fonts_;
    double version_;
    bool fix_;
    bool layoutOpening_;
    int8_t ascStart_;
    unsigned char extValid_ = 0;
    Pt3D extMin_, extMax_;
};

// The named views block read past without keeping a view: the open document's views are not
// the file's to change.
bool SkipViews(long stream, char mode) {
    fileio_ClearReadFailure();
    const auto count = static_cast<unsigned short>(FILEIO_read_short(stream, mode));
    if (fileio_ReadFailed() || count > 10000) return false;
    for (unsigned i = 0; i < count; ++i)
        if (!VIEW_ReadViewEntity(stream, mode)) return false;
    return true;
}

// The layers of the document before a read, so that a failed read can take back what it added
// or changed.
class LayerSnapshot {
public:
    explicit LayerSnapshot(LayerClass* layers) : layers_(layers) {
        if (!layers_) return;
        work_ = layers_->GetWork();
        dim_ = layers_->GetDimLayer();
        for (unsigned short id = layers_->FindFirst(LAYER_TYPE_ANY, 1, LAYER_NONE);
             id != LAYER_NONE; id = layers_->FindNext(id, LAYER_TYPE_ANY, 1, LAYER_NONE)) {
            LayerItem const* item = layers_->GetLayerItem(id);
            if (item) saved_.push_back({id, item->Attributes(), item->GetColor(), item->GetFont()});
        }
    }

    bool Existed(unsigned short id) const {
        for (Saved const& s : saved_)
            if (s.id == id) return true;
        return false;
    }

    // Deletes the layers that did not exist before, the work layer given back first when it is
    // one of them (the work layer cannot be deleted). What stands on them goes with them, group
    // members to the work layer.
    void DropAdded(short notify) {
        if (!layers_) return;
        if (!Existed(layers_->GetWork()) && layers_->LayerExists(work_)) layers_->SetWork(work_);
        std::vector<unsigned short> added;
        for (unsigned short id = layers_->FindFirst(LAYER_TYPE_ANY, 1, LAYER_NONE);
             id != LAYER_NONE; id = layers_->FindNext(id, LAYER_TYPE_ANY, 1, LAYER_NONE))
            if (!Existed(id)) added.push_back(id);
        for (unsigned short id : added)
            if (layers_->LayerExists(id)) layers_->DeleteLayer(id, notify, 0);
    }

    void Restore() {
        if (!layers_) return;
        if (layers_->LayerExists(work_)) layers_->SetWork(work_);
        layers_->SetDimLayer(dim_);
        DropAdded(0);
        for (Saved const& s : saved_) {
            LayerItem* item = layers_->GetLayerItem(s.id);
            if (!item) continue;
            // The colour first: setting it marks the layer as using it.
            item->SetColor(s.colour);
            item->SetFont(&s.pen);
            const uint32_t bits = kAttributeBits & ~LAYER_WORK;
            item->SetBit(0, bits);
            if (s.attributes & bits) item->SetBit(1, s.attributes & bits);
        }
    }

private:
    struct Saved {
        unsigned short id;
        uint32_t attributes;
        RGB8 colour;
        pwLineFont pen;
    };
    LayerClass* layers_;
    unsigned short work_ = LAYER_NONE;
    unsigned short dim_ = LAYER_NONE;
    std::vector<Saved> saved_;
};

// One read of a drawing. The entities are read into a list of their own, installed as the
// current list while the file is read, so that the section readers see the entities of this
// file behind their previous last entity; when the document already holds entities, a plain
// stand-in for them heads the list. Only a complete read moves the entities into the document.
class DrawingReader {
public:
    DrawingReader(FileNameSpec& file, long stream, char mode, FileFlags& flags, double version,
                  short openMode, short layerFlag)
        : file_(file), stream_(stream), mode_(mode), flags_(flags), version_(version),
          openMode_(openMode), layerFlag_(layerFlag) {}

    short Run();
    // The read of a private drawing: its entities end in into's list; false (nothing kept) when
    // any of it could not be read.
    bool RunPrivate(NativePrivateDrawing& into);

private:
    enum class Section { done, soft, hard };
    // The entity records all read; read up to a damaged one (or the file's end inside them),
    // which ends the read there with what came before it; or failed with nothing kept.
    enum class Records { complete, damaged, failed };

    Records ReadEntities();
    // Whether a damaged file gives what it holds before the damage: an open does, as a
    // recovered copy; an insert into a drawing and a private read take the file whole or not
    // at all.
    bool Recovers() const { return !private_ && openMode_ != FILE_OPEN_INSERT; }
    short ReadRecord(short type);
    // The drawing-wide sections. A section whose failure the format tolerates ends the sections
    // with the read done (soft); the others fail it (hard).
    Section ReadSections();
    Section ReadModelerData(EntData* previousLast);
    void NoteMissing(size_t from);
    // The entities read live, before the checks of the sections may drop some.
    void NoteLive();
    // The entities behind previousLast (all, when null) not deleted.
    static long LiveAfter(EntData* previousLast);
    long CountDropped() const;
    // Without the links a hatch that follows its boundary has none: it would draw nothing and
    // could not be picked, so it is left out (and told). How many.
    long DropBoundlessHatches();
    // A drawing view's copy of the model names its view by the view's id: one whose view the
    // file does not hold (a damaged id) is shown nowhere, so it is left out, and told.
    void DropViewless();
    // Without the file's layers, the layer ids of the entities read name nothing here: they go
    // onto a layer made for them, which is also the work layer when the drawing has none.
    void PutOnRecoveredLayer();
    // The left-out records leave what they were linked to as it is: their partners forget
    // them, so that the purge of the deleted does not take a group's other members, or a
    // parent's other children, with them.
    void UnlinkPlaces();
    // The hatches shown whose boundary holds a curve that closes no loop: the hatch leaves it
    // unfilled, which no one would see for what it is (a damaged end point makes one).
    void NoteOpenHatches();
    // The one alert for everything the drawing lacks.
    void Tell(long unreadable, long dropped, long boundless);
    void HandOver();
    // Answers how many of the entities it went over it left to LAYER_NotifyAdded. With
    // extents, each entity joins the drawing's extents once prepared (see
    // ENTLIST_AddDrawingExtents).
    long PrepareDisplay(EntData* previousLast, bool* extents);
    // The entities read become one symbol named after the file, and the layers they brought go.
    void MakeSymbol();
    short Fail(std::string const& reason);
    void CloseStream();
    void Begin();
    void End();

    FileNameSpec& file_;
    long stream_;
    char mode_;
    FileFlags& flags_;
    double version_;
    short openMode_;
    short layerFlag_;
    // The file is inserted as one symbol (read as an insert).
    bool symbol_ = false;

    EntListClass* document_ = nullptr;
    LayerClass* documentLayers_ = nullptr;
    NativePrivateDrawing* private_ = nullptr;
    EntData* documentLast_ = nullptr;
    EntListClass staging_;
    EntData* standIn_ = nullptr;
    std::optional<LayerSnapshot> layers_;
    int32_t curId_ = 0;
    long fontCount_ = 0;
    unsigned char repaint_ = 1;
    bool layersRead_ = false;
    bool linksLost_ = false;
    std::vector<const char*> sections_;
    std::string missing_;
    std::vector<EntData*> live_;
    // Entities whose deleted byte holds none of its values.
    long misflagged_ = 0;
    // The damaged records passed over whole, and their numbers; the last record's damage.
    std::vector<ENTU_Damage> leftOut_;
    std::vector<long> leftOutAt_;
    // The deleted objects that keep the left-out records' places in the list.
    std::vector<EntData*> places_;
    // The records of a known kind their class declined, kept as they stand: types and numbers.
    std::vector<short> declined_;
    std::vector<long> declinedAt_;
    // The records their class reads in no version or form they have (a later program's, or a
    // damaged version field), kept as they stand and written back so: types and numbers.
    std::vector<short> otherForm_;
    std::vector<long> otherFormAt_;
    // The last record's entity as its class read it, and the hatches read with their records'
    // numbers (the addresses are only compared: a hatch left out may be gone).
    EntData* lastRead_ = nullptr;
    std::vector<std::pair<const EntData*, long>> hatchesAt_;
    std::vector<long> openHatchesAt_;
    // The solids kept whose numbers are not all finite: their records' numbers. The last
    // record read was such a solid.
    std::vector<long> notFiniteAt_;
    bool notFinite_ = false;
    // The solids whose damaged state was set live again: their records' numbers. The last
    // record read was such a solid.
    std::vector<long> restatedAt_;
    bool restated_ = false;
    // The link records whose target the file does not hold.
    long missingTargets_ = 0;
    ENTU_Damage damage_;
    // The record the entities were damaged at (0 when they were read whole), what is wrong
    // with it, and how many records before it were read.
    long damagedAt_ = 0;
    std::string damagedWhy_;
    long recordsKept_ = 0;
    long rescued_ = 0;
    std::string recoveredLayer_;
};

void DrawingReader::CloseStream() {
    if (!stream_) return;
    FILEIO_close_file(stream_, mode_);
    stream_ = 0;
}

void DrawingReader::Begin() {
    document_ = thelist;
    documentLayers_ = layerlist;
    // A private drawing has its own layers and nothing before its entities.
    if (private_) layerlist = &private_->Layers();
    documentLast_ = document_ && !private_ ? document_->GetLastData() : nullptr;
    for (EntListElement* el = documentLast_ ? document_->GetFirst() : nullptr; el; el = el->Next())
        if (el->Data()) el->Data()->m_flags.linkCount = 0;
    curId_ = CurId;
    fontCount_ = LFM_GetTableSize();
    if (!private_) layers_.emplace(layerlist);
    if (documentLast_) {
        standIn_ = new (std::nothrow) EntData;
        if (standIn_) {
            standIn_->m_flags.SetType(ENT_BASE);
            staging_.Insert(standIn_);
        }
    }
    thelist = &staging_;
    // Only what this read sets unreadable counts.
    if (NativeModelerHooks const& modeler = NATIVE_ModelerHooks(); modeler.takeUnreadable)
        modeler.takeUnreadable(standIn_);
    if (globals) {
        repaint_ = globals->m_repaintOn;
        globals->m_repaintOn = 0;
    }
}

void DrawingReader::End() {
    thelist = document_;
    layerlist = documentLayers_;
    if (globals) globals->m_repaintOn = repaint_;
    if (NativeModelerHooks const& modeler = NATIVE_ModelerHooks(); modeler.readDone)
        modeler.readDone();
}

void DrawingReader::MakeSymbol() {
    std::vector<EntData*> read;
    for (EntListElement* el = thelist->SetCurrent(documentLast_); el; el = el->Next())
        if (el->Data()) read.push_back(el->Data());
    std::string name = file_.name;
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    // Everything read is new to the insert's undo command, which records the creation of all
    // of it afterwards, the symbol too: what the members were before they joined it is no state
    // to go back to (undone last, it would bring them back on their own).
    UndoList* const recording = undo;
    undo = nullptr;
    ENTLIST_CreateVQSymbol(read, name);
    if (layers_) layers_->DropAdded(1);
    undo = recording;
    // What stood on those layers outside the symbol went with them: it never was in the
    // drawing, so nothing could bring it back.
    ENTLIST_CompactPart(1, documentLast_);
}

short DrawingReader::Fail(std::string const& reason) {
    CloseStream();
    // Everything this file brought goes again; the entities first, while their list is current.
    staging_.FreeList(1);
    standIn_ = nullptr;
    End();
    // A private read's quiet scope puts back the rest, and no one is told.
    if (private_) return 0;
    if (layers_) layers_->Restore();
    CurId = curId_;
    if (LFM_Table().size() > size_t(fontCount_)) LFM_Table().resize(size_t(fontCount_));
    CP_DiscardReadPlane();
    gReport = reason;
    MSGLOG_AddErrorMsg(("The drawing could not be read: " + reason).c_str(), __FILE__, __LINE__);
    // An insert that fails says so as an open does: nothing of the file arrived.
    const std::string text = NATIVE_String(3766, "The file could not be read.") + "\r" + reason;
    // The progress goes before the alert comes.
    PROMPT_ClearStatus(1);
    PROMPT_Message(5, 0, nullptr);
    DLG_MessageBox(text.c_str(), NATIVE_String(3765, "File error").c_str(), 1);
    return 0;
}

short DrawingReader::ReadRecord(short type) {
    ENTU_TakeDamage();
    damage_ = ENTU_Damage{};
    const long at = FILEIO_Tell(stream_);
    const int8_t level = asc_Start;
    EntData* e = nullptr;
    short result = ENT_READ_DROP;
    switch (GroupOf(type)) {
    case Group::generic:
        return ReadGenerics(stream_, mode_);
    case Group::direct:
        result = ReadByClass(stream_, mode_, type, &e);
        break;
    case Group::annotation:
        result = ReadAnnotations(stream_, mode_, type, &e);
        break;
    case Group::misc:
        result = ReadMisc(stream_, mode_, type, &e);
        break;
    }
    if (result == ENT_READ_KEEP) {
        // A solid is live, suppressed (1, 2) or failed (3): any other state is damage, which
        // would leave it waiting for a parent's body it never gets. It is rebuilt from its own
        // inputs as a live solid, and told.
        if (auto* s = type == ENT_SOLID ? dynamic_cast<SolidClass*>(e) : nullptr;
            s && s->data.Status > 3) {
            s->data.Status = 0;
            restated_ = true;
        }
        bool leftOut = false;
        if (const std::string why = Unsound(*e); !why.empty()) {
            // A solid keeps its history and its modeler data, which may be whole: it stays,
            // and is named. Anything else is left out; it keeps its place in the list as a
            // deleted object, so that the link section's records still fall to the objects they
            // were written for.
            if (type == ENT_SOLID && e->m_flags.type == ENT_SOLID) {
                notFinite_ = true;
            } else {
                e->m_flags.SetDeleted(1);
                leftOut_.push_back(ENTU_Damage{true, KindOf(type), why});
                leftOut = true;
            }
        }
        if (!thelist->Insert(e)) {
            delete e;
            return ENT_READ_FAILED;
        }
        if (leftOut)
            places_.push_back(e);
        else
            lastRead_ = e;
        return ENT_READ_KEEP;
    }
    if (result != ENT_READ_DROP) {
        std::unique_ptr<EntData> place(e);
        damage_ = ENTU_TakeDamage();
        if (!damage_.passedOver) return ENT_READ_FAILED;
        // A damaged record its reader passed over whole costs that record only. It keeps its
        // place as a deleted object, as a record left out above does.
        leftOut_.push_back(damage_);
        if (!place) return ENT_READ_KEEP;
        place->m_flags.SetDeleted(1);
        if (thelist->Insert(place.get())) places_.push_back(place.release());
        return ENT_READ_KEEP;
    }
    // Declined: the record is kept as it stands in the file and shows nothing, so it is told.
    // One its class found damaged makes the drawing a recovered copy; one of another version
    // (or form) is written back as it came, so the drawing keeps its name. A kind without a
    // class is kept unread, as the kinds the program never reads are.
    const ENTU_Damage declined = ENTU_TakeDamage();
    if (declined.declined)
        declined_.push_back(type);
    else if (type >= 0 && type < kTypeLimit && Makers()[type])
        otherForm_.push_back(type);
    if (at < 0) return ENT_READ_FAILED;
    FILEIO_ClearError(stream_);
    FILEIO_Seek(stream_, mode_, at);
    asc_Start = level;
    return ReadGenerics(stream_, mode_, declined.fieldsEnd);
}

DrawingReader::Records DrawingReader::ReadEntities() {
    const std::string status = NATIVE_String(3763);
    const long total = 3 * FILEIO_GetEntityCount();
    // A damaged record ends the records: what comes after it cannot be told apart from its
    // damage. An open keeps every record before it; otherwise the read fails.
    auto damaged = [this](long record, std::string const& why) {
        if (!Recovers() || record <= 1) {
            Fail(why);
            return Records::failed;
        }
        damagedAt_ = record;
        damagedWhy_ = why;
        recordsKept_ = record - 1;
        MSGLOG_AddErrorMsg(("The drawing is damaged: " + why).c_str(), __FILE__, __LINE__);
        return Records::damaged;
    };
    for (long index = 0;; ++index) {
        // The status moves every few hundred records: once per record costs more than a record.
        if (index % kStatusEvery == 0) PROMPT_ShowStatus(1, status.c_str(), total, 10, index);
        fileio_ClearReadFailure();
        const short word = FILEIO_read_short(stream_, mode_);
        if (fileio_ReadFailed())
            return damaged(index + 1, Format("The file ends before the end of its entities "
                                             "(record %ld).",
                                             index + 1));
        if (word == kEndOfEntities) return Records::complete;
        const auto bits = static_cast<uint16_t>(word);
        const short type = static_cast<short>(bits >> 8 ? bits >> 8 : bits & 0xFF);
        if (type >= kTypeLimit)
            return damaged(index + 1,
                           Format("Record %ld has the unknown entity type %d.", index + 1, type));
        const size_t leftOut = leftOut_.size(), declined = declined_.size(),
                     otherForm = otherForm_.size();
        lastRead_ = nullptr;
        if (ReadRecord(type) == ENT_READ_FAILED) {
            if (damage_.kind.empty())
                return damaged(index + 1, Format("Record %ld (entity type %d) is damaged or cut "
                                                 "short.",
                                                 index + 1, type));
            return damaged(index + 1, Format("Record %ld, %s, is damaged: %s.", index + 1,
                                             damage_.kind.c_str(), damage_.why.c_str()));
        }
        if (leftOut_.size() > leftOut) leftOutAt_.push_back(index + 1);
        if (std::exchange(notFinite_, false)) notFiniteAt_.push_back(index + 1);
        if (std::exchange(restated_, false)) restatedAt_.push_back(index + 1);
        if (declined_.size() > declined) declinedAt_.push_back(index + 1);
        if (otherForm_.size() > otherForm) otherFormAt_.push_back(index + 1);
        if (lastRead_ && lastRead_->m_flags.type == ENT_HATCH)
            hatchesAt_.emplace_back(lastRead_, index + 1);
    }
}

void DrawingReader::NoteMissing(size_t from) {
    for (size_t i = from; i < sections_.size(); ++i) {
        if (!missing_.empty()) missing_ += ", ";
        missing_ += sections_[i];
        if (std::string_view(sections_[i]) == "links") linksLost_ = true;
    }
}

DrawingReader::Section DrawingReader::ReadModelerData(EntData* previousLast) {
    fileio_ClearReadFailure();
    const short marker = FILEIO_read_short(stream_, mode_);
    if (fileio_ReadFailed()) return Section::soft;
    if (marker == kNoModelerData) return Section::done;
    if (marker != kEmbeddedModelerData) return Section::hard;
    const long at = FILEIO_Tell(stream_);
    const long size = FILEIO_GetDataSize(stream_, mode_);
    if (fileio_ReadFailed() || at < 0) return Section::soft;
    NativeModelerHooks const& modeler = NATIVE_ModelerHooks();
    if (modeler.readEmbedded)
        return modeler.readEmbedded(file_, stream_, mode_, flags_.binarySAT == 0 ? 1 : 0,
                                    previousLast, size)
                   ? Section::done
                   : Section::soft;
    // No binding yet: the block is passed over by its size.
    const long end = FILEIO_Tell(stream_) + FILEIO_Remaining(stream_);
    if (size < 0 || at + size > end) return Section::soft;
    FILEIO_Seek(stream_, mode_, at + size);
    return Section::done;
}

DrawingReader::Section DrawingReader::ReadSections() {
    const short m = flags_.masterVersion;
    EntData* previousLast = standIn_;
    char layerName[kFileNameSpecText] = "";
    const char* newLayerName = nullptr;
    if (openMode_ == FILE_OPEN_INSERT)
        newLayerName = BuildImportLayerName(file_, layerName, sizeof layerName);

    // Each step: its name for the report, whether it applies, and how it is read.
    struct Step {
        const char* name;
        bool applies;
        bool hard;
        std::function<bool()> read;
    };
    const long s = stream_;
    const char mode = mode_;
    std::vector<Step> steps = {
        {"links", true, false,
         [&] {
             const short read = LINK_ReadLinks(s, mode, previousLast, m, version_);
             missingTargets_ = LINK_LastMissingTargets();
             return read != 0;
         }},
        {"named views", true, false,
         [&] {
             return private_ ? SkipViews(s, mode) : VIEW_ReadViews(s, mode, IsImport ? 0 : 1) == 1;
         }},
        {"layers", true, true,
         [&] {
             layersRead_ = layerlist && layerlist->ReadLayers(s, mode, previousLast, m,
                                                              newLayerName, layerFlag_) != 0;
             return layersRead_;
         }},
        {"PDF options", m > 3, false, [&] { return WINDOW_ReadPdfOpts(s, mode) != 0; }},
        {"surface-analysis options", m > 4, true,
         [&] { return WINDOW_ReadSurfAnalsOpts(s, mode) != 0; }},
        {"line fonts", true, true, [&] { return LFM_Read(s, mode, previousLast) == 1; }},
        {"work planes", true, true, [&] { return CP_Read(s, mode) == 1; }},
        {"page properties", m > 0, false,
         [&] { return DRAWSIZE_ReadFile(s, mode) != ENT_READ_FAILED; }},
        {"pen styles", m > 1, false,
         [&] { return STYLEMGR_Read(s, mode, previousLast) == ENT_READ_KEEP; }},
        {"equations", m > 1, false,
         [&] { return DCM_ReadEquations(s, mode, previousLast) == ENT_READ_KEEP; }},
        {"variable relations", m > 2, false,
         [&] { return DLG_EQU_ReadVarRelations(s, mode) >= 0; }},
    };
    // A private drawing needs no more than its layers.
    if (private_) steps.resize(3);
    std::erase_if(steps, [](Step const& step) { return !step.applies; });
    for (Step const& step : steps)
        sections_.push_back(step.name);
    if (m <= 1) sections_.push_back("modeler data");

    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].read()) continue;
        // A section that holds wrong data fails an insert; an open, and a file that merely ends
        // inside one (cut short by a copy or a save that did not finish), keep every entity and
        // every section before it.
        if (steps[i].hard && FILEIO_Remaining(stream_) > 0 && !Recovers()) {
            missing_ = steps[i].name;
            return Section::hard;
        }
        NoteMissing(i);
        return Section::soft;
    }
    if (m > 1 || private_) return Section::done;
    const Section modeler = ReadModelerData(previousLast);
    if (modeler == Section::soft) NoteMissing(sections_.size() - 1);
    if (modeler == Section::hard) missing_ = "modeler data";
    return modeler;
}

long DrawingReader::LiveAfter(EntData* previousLast) {
    long n = 0;
    for (EntListElement* el = thelist->SetCurrent(previousLast); el; el = el->Next())
        if (EntData* e = el->Data(); e && e->m_flags.deleted == 0) ++n;
    return n;
}

void DrawingReader::NoteLive() {
    for (EntListElement* el = staging_.SetCurrent(standIn_); el; el = el->Next()) {
        EntData* e = el->Data();
        if (e && e->m_flags.deleted == 0) live_.push_back(e);
        // Live, deleted and pending are all a record can say: any other value is damage, and
        // the object goes as a deleted one does.
        if (e && e->m_flags.deleted > 2) ++misflagged_;
        // So is a membership beyond the four kinds (free, held, an instance's member, a split
        // piece in waiting): the object, shown nowhere, goes as a deleted one does.
        if (e && e->m_flags.deleted == 0 && e->m_flags.membership > 3) e->m_flags.SetDeleted(1);
    }
}

long DrawingReader::CountDropped() const {
    return static_cast<long>(
        std::count_if(live_.begin(), live_.end(), [](EntData* e) { return e->m_flags.deleted; }));
}

long DrawingReader::DropBoundlessHatches() {
    if (!linksLost_) return 0;
    long dropped = 0;
    for (EntData* e : live_) {
        auto* hatch = e && e->m_flags.type == ENT_HATCH && !e->m_flags.deleted
                          ? dynamic_cast<HatchClass*>(e)
                          : nullptr;
        // A fixed hatch carries its own lines.
        if (!hatch || hatch->m_flags.subtype == HATCH_FIXED || (hatch->m_pts && hatch->NumDefPts))
            continue;
        std::vector<EntData*> boundary;
        if (hatch->LoadCrvList(boundary)) continue;
        hatch->m_flags.SetDeleted(1);
        ++dropped;
    }
    return dropped;
}

void DrawingReader::DropViewless() {
    // An insert moves the ids it reads.
    if (documentLast_) return;
    std::vector<int32_t> views;
    for (EntData* e : live_)
        if (e->m_flags.type == ENT_AUXVIEW) views.push_back(e->m_flags.entityId);
    for (EntData* e : live_) {
        const int32_t view = e->m_flags.ownerViewId;
        if (view != 0 && std::find(views.begin(), views.end(), view) == views.end())
            e->m_flags.SetDeleted(1);
    }
}

void DrawingReader::UnlinkPlaces() {
    for (EntData* place : places_) {
        std::unordered_set<const EntData*> partners;
        for (SmartStruct const* r = place->m_links; r; r = r->next)
            if (r->target) partners.insert(r->target);
        const std::unordered_set<const EntData*> gone = {place};
        for (const EntData* partner : partners)
            LINK_DropRecordsToAny(const_cast<EntData*>(partner), gone);
        LINK_DropRecordsToAny(place, partners);
    }
}

void DrawingReader::NoteOpenHatches() {
    for (EntListElement* el = thelist->SetCurrent(documentLast_); el; el = el->Next()) {
        EntData* e = el->Data();
        // A section view's hatch is bounded by the cut curves the file holds, which are not
        // made again on opening, so a damaged end opens it as a picked boundary's would. A
        // section hatch of old files is bounded by every curve of its view, open ones among
        // them by nature: a curve there that closes no loop is no sign of damage.
        auto* hatch =
            e && e->m_flags.type == ENT_HATCH && !e->m_flags.deleted &&
                    (e->m_flags.subtype == HATCH_LINKED || e->m_flags.subtype == HATCH_VIEW)
                ? dynamic_cast<HatchClass*>(e)
                : nullptr;
        if (!hatch || hatch->OpenBoundaryCurves() == 0) continue;
        const auto at = std::find_if(hatchesAt_.begin(), hatchesAt_.end(),
                                     [e](auto const& read) { return read.first == e; });
        if (at != hatchesAt_.end()) openHatchesAt_.push_back(at->second);
    }
}

void DrawingReader::PutOnRecoveredLayer() {
    if (layersRead_ || !layerlist) return;
    EntListElement* first = staging_.SetCurrent(standIn_);
    // The entities' layer ids are the file's, naming nothing here. Layers that a layer section
    // cut short had added hold nothing and go again, and must not take the entities read with
    // them.
    for (EntListElement* el = first; el; el = el->Next())
        if (EntData* e = el->Data()) e->m_flags.layerId = LAYER_NONE;
    if (layers_) layers_->Restore();
    const bool noWork = !layerlist->LayerExists(layerlist->GetWork());
    if (!first && !noWork) return;
    const std::string prefix = NATIVE_String(kRecoveredLayerText, "Recovered");
    recoveredLayer_ = layerlist->MakeUniqueNameUser(prefix.c_str(), 1, 0);
    unsigned short layer = layerlist->AddLayerUser(recoveredLayer_.c_str(), 0, 0);
    if (layer == LAYER_NONE) {
        recoveredLayer_.clear();
        layer = layerlist->GetWork();
    } else {
        if (LayerItem* item = layerlist->GetLayerItem(layer)) item->SetBit(1, LAYER_VISIBLE);
        if (noWork) layerlist->SetWork(layer);
    }
    for (EntListElement* el = first; el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        e->ChangeLayer(layer, nullptr);
        if (!recoveredLayer_.empty() && e->m_flags.deleted == 0 && e->m_flags.membership == 0)
            ++rescued_;
    }
}

void DrawingReader::HandOver() {
    if (standIn_) {
        staging_.Remove(standIn_);
        delete standIn_;
        standIn_ = nullptr;
    }
    End();
    // The elements move as they are (Run does not start without a document): nothing is
    // allocated, so nothing can be lost.
    document_->TakeAll(staging_);
}

// Whether PrepareDisplay made the display points and extents of a shown entity.
bool PreparedForDisplay(EntData const* e) {
    return e->m_flags.layerId != kOldFormLayer;
}

// What a kind needs once it is read, shown or not. A dimension's line is placed again by its
// stored offset and its layout made once while it counts as deleted, so that nothing its layout
// reaches (its links, the snap search, a repaint) takes it for a live entity yet. A solid whose
// record carried no edge and face ids (the older forms) takes them from its body, which the
// feature history and the face picks name them by.
void PrepareKind(EntData* e) {
    if (e->m_flags.type == ENT_DIMEN) {
        if (auto* d = dynamic_cast<DimenClass*>(e)) {
            const unsigned char deleted = d->m_flags.deleted;
            d->m_flags.deleted = 1;
            d->FirstOffset(d->FirstOffset(1), 1);
            d->CalcDisplayPts(1, 0.0);
            d->m_flags.deleted = deleted;
        }
    } else if (e->m_flags.type == ENT_SOLID) {
        auto* s = dynamic_cast<SolidClass*>(e);
        auto empty = [](kvoList const* ids) { return !ids || ids->Qty() == 0; };
        if (s && s->data.Body && empty(s->data.FaceIds) && empty(s->data.EdgeIds))
            s->SetEdgeFaceIds(0);
    }
}

long DrawingReader::PrepareDisplay(EntData* previousLast, bool* extents) {
    if (!thelist) return -1;
    const std::string status = NATIVE_String(3605);
    const std::string progress = NATIVE_String(3604);
    PROMPT_Message(4, 0, status.c_str());
    const long count = FILEIO_GetEntityCount();
    const long step = std::max<long>(10, long(count * 0.1));
    long done = 0;
    long nextStatus = 1;
    std::string text;
    long left = 0;
    EntListElement* first = thelist->SetCurrent(previousLast);
    EntPrefetcher ahead(first);
    for (EntListElement* el = first; el; el = el->Next()) {
        ahead.Step();
        EntData* e = el->Data();
        if (!e) continue;
        if (!PreparedForDisplay(e)) ++left;
        if (!e->m_flags.deleted) {
            // The progress text changes only where the display is redrawn: at the first entity
            // and every step after it (a countdown, not a division per entity).
            if (++done == nextStatus) {
                nextStatus += step;
                text = Format("%s (%ld/%ld)\n", progress.c_str(), done, count);
                PROMPT_ShowStatus(1, text.c_str(), count, step, done);
            }
            if (PreparedForDisplay(e)) PrepareKind(e);
            if (PreparedForDisplay(e) &&
                (e->CheckFlags() || e->m_flags.type == ENT_TEXT || e->m_flags.type == ENT_POINT)) {
                // The snap points are made when the snap search first comes near.
                e->CalcDisplayPts(1, 0.0);
                e->CalcExtents(17);
            }
        }
        if (extents) ENTLIST_AddDrawingExtents(e, *extents);
    }
    return left;
}

void DrawingReader::Tell(long unreadable, long dropped, long boundless) {
    // A box shows at most 255 characters: the notes are short, the most important first.
    std::vector<std::string> notes;
    if (damagedAt_ > 0) {
        notes.push_back(damagedWhy_);
        notes.push_back(Format(recordsKept_ == 1
                                   ? "The record before it was read; the rest of the file is lost."
                                   : "The %ld records before it were read; the rest of the file "
                                     "is lost.",
                               recordsKept_));
    }
    if (!missing_.empty())
        notes.push_back("These parts of the file are missing: " + missing_ + ".");
    if (rescued_ > 0)
        notes.push_back(Format(rescued_ == 1 ? "%ld object is on the new layer \"%s\"."
                                             : "%ld objects are on the new layer \"%s\".",
                               rescued_, recoveredLayer_.c_str()));
    if (!leftOut_.empty()) {
        ENTU_Damage const& first = leftOut_.front();
        notes.push_back(Format("Record %ld, %s, was left out: %s.", leftOutAt_.front(),
                               first.kind.c_str(), first.why.c_str()));
        if (leftOut_.size() > 1)
            notes.push_back(Format("%ld more damaged records were left out.",
                                   static_cast<long>(leftOut_.size() - 1)));
    }
    if (!declined_.empty()) {
        notes.push_back(Format("Record %ld, %s, could not be read: it is kept as it stands in "
                               "the file and shows nothing.",
                               declinedAt_.front(), KindOf(declined_.front())));
        if (declined_.size() > 1)
            notes.push_back(Format("%ld more records could not be read and are kept as they "
                                   "stand.",
                                   static_cast<long>(declined_.size() - 1)));
    }
    if (!otherForm_.empty()) {
        notes.push_back(Format("Record %ld, %s, is of a version this program does not read: it "
                               "is kept as it stands in the file and shows nothing.",
                               otherFormAt_.front(), KindOf(otherForm_.front())));
        if (otherForm_.size() > 1)
            notes.push_back(Format("%ld more records of other versions are kept as they stand.",
                                   static_cast<long>(otherForm_.size() - 1)));
    }
    if (!openHatchesAt_.empty())
        notes.push_back(Format(openHatchesAt_.size() == 1
                                   ? "Record %ld, a hatch, has a boundary that does not close: "
                                     "that part is not filled."
                                   : "Record %ld and %ld more, hatches, have boundaries that do "
                                     "not close: those parts are not filled.",
                               openHatchesAt_.front(),
                               static_cast<long>(openHatchesAt_.size() - 1)));
    if (!notFiniteAt_.empty())
        notes.push_back(Format(notFiniteAt_.size() == 1
                                   ? "Record %ld, a solid, holds points outside the drawing's "
                                     "range: it stays, drawn only in part."
                                   : "Record %ld and %ld more, solids, hold points outside the "
                                     "drawing's range: they stay, drawn only in part.",
                               notFiniteAt_.front(), static_cast<long>(notFiniteAt_.size() - 1)));
    if (!restatedAt_.empty())
        notes.push_back(Format(restatedAt_.size() == 1
                                   ? "Record %ld, a solid, had a damaged state: it was rebuilt "
                                     "from its own data."
                                   : "Record %ld and %ld more, solids, had a damaged state: they "
                                     "were rebuilt from their own data.",
                               restatedAt_.front(), static_cast<long>(restatedAt_.size() - 1)));
    if (missingTargets_ > 0)
        notes.push_back(Format(missingTargets_ == 1
                                   ? "%ld link names an object the file does not hold: what it "
                                     "joined is incomplete."
                                   : "%ld links name objects the file does not hold: what they "
                                     "joined is incomplete.",
                               missingTargets_));
    if (dropped > 0)
        notes.push_back(Format(
            dropped == 1 ? "%ld object was left out." : "%ld objects were left out.", dropped));
    if (boundless > 0)
        notes.push_back(Format(boundless == 1
                                   ? "%ld hatch lost its boundary and was left out."
                                   : "%ld hatches lost their boundaries and were left out.",
                               boundless));
    if (unreadable > 0)
        notes.push_back(Format(unreadable == 1
                                   ? "%ld object's modeler data could not be read: it stays, "
                                     "marked unreadable."
                                   : "%ld objects' modeler data could not be read: they stay, "
                                     "marked unreadable.",
                               unreadable));
    std::string text;
    for (std::string const& note : notes) {
        text += (text.empty() ? "" : "\r") + note;
        gReport += (gReport.empty() ? "" : " ") + note;
    }
    MSGLOG_AddErrorMsg(("The drawing was read incompletely. " + gReport).c_str(), __FILE__,
                       __LINE__);
    DLG_MessageBox(text.c_str(), NATIVE_String(3765, "File error").c_str(), 1);
}

short DrawingReader::Run() {
    if (!stream_) {
        gReport = "No file is open.";
        return 0;
    }
    if (!thelist || !layerlist) {
        CloseStream();
        gReport = "No drawing is open to read the file into.";
        return 0;
    }
    if (mode_ != 1 && mode_ != 2) {
        CloseStream();
        gReport = NATIVE_NotADrawing(file_.name);
        SYS_FileErrorDialog(gReport.c_str());
        return 0;
    }
    if (openMode_ == FILE_OPEN_SYMBOL) {
        symbol_ = true;
        openMode_ = FILE_OPEN_INSERT;
    }
    char refused[128];
    if (!FILE_VersionAccepted(version_, LayoutIsOpening, refused, sizeof refused)) {
        CloseStream();
        gReport = refused;
        SYS_FileErrorDialog(refused);
        return 0;
    }
    LayoutIsOpening = false;
    Fix_805_806 = NearVersion(version_, 8.05) || NearVersion(version_, 8.06);
    FILE_OpenedLastBuildVer = version_;

    Begin();
    if (documentLast_ && !standIn_) return Fail("There is not enough memory to read the file.");
    if (!ReadHeaderRecords(stream_, mode_, flags_)) return Fail("The file ends inside its header.");
    PROMPT_Message(4, 0, NATIVE_String(3763).c_str());
    const Records records = ReadEntities();
    if (records == Records::failed) return 0;
    NoteLive();
    if (records == Records::complete) {
        if (ReadSections() == Section::hard)
            return Fail(Format("Its %s could not be read.", missing_.c_str()));
    } else {
        // Nothing behind the damaged record was read: the links, the layers, the views and
        // the settings are all missing.
        linksLost_ = true;
    }
    CloseStream();
    long unreadable = 0;
    if (NativeModelerHooks const& modeler = NATIVE_ModelerHooks(); modeler.takeUnreadable)
        unreadable = modeler.takeUnreadable(standIn_);
    DropViewless();
    const long boundless = DropBoundlessHatches();
    long dropped = CountDropped() - boundless + misflagged_;
    PutOnRecoveredLayer();
    HandOver();

    if (globals) globals->m_extValid = 0;
    // What the file held delete-pending has no undo here to bring it back: it goes for good.
    // So do members whose owner the file does not hold (a damaged membership byte makes one of
    // an object): they were live objects, so they are told as left out.
    UnlinkPlaces();
    const long live = LiveAfter(documentLast_);
    ENTLIST_CompactPart(1, documentLast_);
    dropped += live - LiveAfter(documentLast_);
    // The drawing's extents are gathered on the way, the entities before documentLast_ first,
    // unless stale extents are to be made again first.
    bool first = true;
    const bool gather = !(globals && globals->m_extentsStale);
    if (gather) {
        ENTLIST_BeginDrawingExtents(first);
        for (EntListElement* el = documentLast_ ? thelist->GetFirst() : nullptr; el;
             el = el->Next()) {
            ENTLIST_AddDrawingExtents(el->Data(), first);
            if (el->Data() == documentLast_) break;
        }
    }
    const long left = PrepareDisplay(documentLast_, gather ? &first : nullptr);
    PROMPT_Message(5, 0, nullptr);
    NoteOpenHatches();
    if (symbol_) MakeSymbol();
    double box[6];
    // Stale extents are made again on the way, in the drawing's view: then all are redone; so
    // are they after a symbol moved what was read to its place.
    const bool stale = (globals && globals->m_extentsStale) || symbol_;
    if (!gather || stale)
        ENTLIST_Extents(1, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
    if (stale)
        LAYER_NotifyChange(1, 1);
    else
        LAYER_NotifyAdded(documentLast_, PreparedForDisplay, 1, left);
    CP_DoAfterReadFile();
    PROMPT_ClearStatus(1);
    // What is missing, or was left out, makes the drawing a recovered copy of the file: the
    // commands do not let a Save write it over the damaged file.
    gRecovered = !missing_.empty() || dropped > 0 || !leftOut_.empty() || !declined_.empty() ||
                 boundless > 0 || damagedAt_ > 0 || !notFiniteAt_.empty() || !restatedAt_.empty() ||
                 missingTargets_ > 0;
    // Without the file's named views the window keeps a view of its own, which may show none of
    // what was read: the caller zooms to the drawing's extents.
    if (openMode_ != FILE_OPEN_INSERT &&
        (damagedAt_ > 0 || missing_.find("named views") != std::string::npos))
        flags_.zoomExtents = 1;
    // What is kept but not shown is told, though nothing of the file is lost.
    if (!gRecovered && unreadable == 0 && otherForm_.empty() && openHatchesAt_.empty()) return 1;
    Tell(unreadable, dropped, boundless);
    return 1;
}

bool DrawingReader::RunPrivate(NativePrivateDrawing& into) {
    private_ = &into;
    char refused[128];
    if (!stream_ || (mode_ != 1 && mode_ != 2) ||
        !FILE_VersionAccepted(version_, false, refused, sizeof refused)) {
        CloseStream();
        return false;
    }
    Fix_805_806 = NearVersion(version_, 8.05) || NearVersion(version_, 8.06);
    FILE_OpenedLastBuildVer = version_;
    Begin();
    if (!ReadHeaderRecords(stream_, mode_, flags_)) return Fail({}) != 0;
    if (ReadEntities() != Records::complete) return false;
    NoteLive();
    // Anything missing or left out is a damaged file, which has no picture.
    if (ReadSections() != Section::done || CountDropped() > 0 || misflagged_ > 0 ||
        !leftOut_.empty() || !declined_.empty() || !notFiniteAt_.empty() || missingTargets_ > 0)
        return Fail({}) != 0;
    CloseStream();
    if (NativeModelerHooks const& modeler = NATIVE_ModelerHooks(); modeler.takeUnreadable)
        modeler.takeUnreadable(nullptr);
    End();
    into.Entities().TakeAll(staging_);
    return true;
}

// Makes the given list and layers current for as long as it lives.
class CurrentDrawing {
public:
    CurrentDrawing(EntListClass* list, LayerClass* layers) : list_(thelist), layers_(layerlist) {
        thelist = list;
        layerlist = layers;
    }
    ~CurrentDrawing() {
        thelist = list_;
        layerlist = layers_;
    }
    CurrentDrawing(const CurrentDrawing&) = delete;
    CurrentDrawing& operator=(const CurrentDrawing&) = delete;

private:
    EntListClass* list_;
    LayerClass* layers_;
};

} // namespace

NativePrivateDrawing::NativePrivateDrawing() : entities_(std::make_unique<EntListClass>()) {
    // A new table tells the current list about itself: this one's, which is empty.
    CurrentDrawing current(entities_.get(), nullptr);
    layers_ = std::make_unique<LayerClass>(0, nullptr);
}

NativePrivateDrawing::~NativePrivateDrawing() {
    CurrentDrawing current(entities_.get(), layers_.get());
    shown_.clear();
    entities_.reset();
    layers_.reset();
}

std::unique_ptr<NativePrivateDrawing> NATIVE_ReadPrivate(const char* path) {
    if (!path || !*path) return nullptr;
    QuietRead quiet;
    // The form is told by the content, as every open of a drawing tells it.
    const char mode = FILEIO_IsTextDrawing(path) ? 1 : 2;
    double version = FILEIO_PROGRAM_VERSION;
    const long stream = FILEIO_open_file(mode, FILEIO_READ, path, &version, 1);
    if (!stream) return nullptr;
    std::unique_ptr<NativePrivateDrawing> drawing(new NativePrivateDrawing);
    FileNameSpec file(path);
    FileFlags flags;
    DrawingReader reader(file, stream, mode, flags, version, FILE_OPEN_NEW_WINDOW, 1);
    if (!reader.RunPrivate(*drawing)) return nullptr;
    // Only live entities make the picture: members of groups too, which the drawing shows.
    CurrentDrawing current(&drawing->Entities(), &drawing->Layers());
    for (EntListElement* el = drawing->Entities().GetFirst(); el; el = el->Next()) {
        EntData* e = el->Data();
        if (!e || !e->m_flags.shown || e->m_flags.deleted ||
            !drawing->Layers().IsVisible(e->m_flags.layerId))
            continue;
        e->CalcDisplayPts(1, 0.0);
        drawing->shown_.push_back(e);
    }
    return drawing;
}

bool IsImport = false;

short readdatabase(FileNameSpec& file, char mode, FileFlags& flags, double version, short openMode,
                   short layerFlag) {
    gReport.clear();
    gRecovered = false;
    const long stream = file.stream;
    file.stream = 0;
    DrawingReader reader(file, stream, mode, flags, version, openMode, layerFlag);
    const short result = reader.Run();
    // The next drawing asks again about the images it misses.
    TEXTURE_DrawingReadEnded();
    return result;
}

short ReadAnnotations(long stream, char mode, short type, EntData** out) {
    if (GroupOf(type) != Group::annotation) return ENT_READ_FAILED;
    if (type == ENT_OLDDIMEN) return ENT_READ_DROP;
    return ReadByClass(stream, mode, type, out);
}

short ReadMisc(long stream, char mode, short type, EntData** out) {
    if (GroupOf(type) != Group::misc) return ENT_READ_FAILED;
    return ReadByClass(stream, mode, type, out);
}

short ReadGenerics(long stream, char mode, long fieldsEnd) {
    auto* kept = new (std::nothrow) GenericClass;
    if (!kept) return ENT_READ_FAILED;
    kept->m_fieldsEnd = fieldsEnd;
    const short result = kept->ReadHeader(stream, mode);
    if (result == ENT_READ_KEEP && thelist && thelist->Insert(kept)) return ENT_READ_KEEP;
    delete kept;
    return result == ENT_READ_DROP ? ENT_READ_DROP : ENT_READ_FAILED;
}

NativeEntityMaker NATIVE_SetEntityMaker(short type, NativeEntityMaker maker) {
    if (type < 0 || type >= kTypeLimit) return nullptr;
    NativeEntityMaker previous = Makers()[type];
    Makers()[type] = maker;
    return previous;
}

std::string const& NATIVE_LastReadReport() {
    return gReport;
}

bool NATIVE_LastReadRecovered() {
    return gRecovered;
}

void FileFlags::ProcessFlags() {
    const short window = globals ? globals->m_curWindow : -1;
    if (backgroundStored && prefs && prefs->m_color) {
        prefs->m_color->m_background = RGB8(red, green, blue);
        G2D_SetBackGroundColor(window, prefs->m_color->m_background);
    }
    if (zoomExtents && curview) curview->Change(25);
    if (autoSpin == 1 && VIEW_Services().autoSpin) VIEW_Services().autoSpin();
    if (autoSpin == 3 && prefs && prefs->m_color) {
        // The drawing asks for the other view convention, white on black.
        if (prefs->m_general && prefs->m_general->m_aerospaceViewDefs) {
            prefs->m_general->m_aerospaceViewDefs = 0;
            if (auto& slot = PREFS_ViewDefsChangedSlot()) slot(0);
        }
        prefs->m_color->m_background = RGB8(0, 0, 0);
        prefs->m_color->m_foreground = RGB8(255, 255, 255);
        G2D_SetBackGroundColor(window, prefs->m_color->m_background);
    }
}
