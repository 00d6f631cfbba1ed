// The sphere, torus, pyramid and slab tools: a mode loop on the prompt bar's mode buttons, point
// passes that make a solid per click (or per box), and quick-bar handlers that change the last
// clicked solid or make a new one, each change one undo command taken back when it fails.
#include "tools/solids/soliduio_primitives.h"
#include "foundation/entities/drawmodes.h"
#include "foundation/strings/stringids.h"

#include "display/windows/window.h"
#include "foundation/geometry/geomu.h"
#include "foundation/geometry/v3.h"
#include "foundation/system/sys_beep.h"
#include "foundation/toolstore/families.h"
#include "foundation/toolstore/tooloptions.h"
#include "foundation/ui/prompt.h"
#include "foundation/units/units.h"
#include "interaction/ui/events/events.h"
#include "interaction/ui/promptbar.h"
#include "interaction/ui/quickbar/quickbar.h"
#include "model/entities/cplane.h"
#include "model/entities/entlist.h"
#include "model/geometry/pointlist.h"
#include "model/globals/globals.h"
#include "model/preferences/prefs.h"
#include "model/solids/pyramid.h"
#include "model/solids/slab.h"
#include "model/solids/solidsubtypes.h"
#include "model/solids/sphere.h"
#include "model/solids/torus.h"
#include "model/undo/undo.h"
#include "model/views/view.h"
#include "platform/dialogs/msgbox.h"
#include "platform/system/sys_eventsource.h"
#include "tools/solids/primitiveuio.h"
#include "tools/solids/soliduio_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace sphereuio {
// A reference into the solid family's record, not a copy: a size written by a handler or a click
// pass is what the next pass builds with and the next field load shows.
SphereSizes& kept = STORE_Families().solids.sphere;
} // namespace sphereuio
namespace torusuio {
TorusSizes& kept = STORE_Families().solids.torus;
} // namespace torusuio
namespace pyramiduio {
PyramidSizes& kept = STORE_Families().solids.pyramid;
} // namespace pyramiduio
namespace slabuio {
SlabSizes& kept = STORE_Families().solids.slab;
} // namespace slabuio

namespace {

using Fields = char[][255];

// Kinds for the type tables below. Labels, values and types are parallel arrays, and the handlers
// read fields[i] by the same position, so moving a field means changing its loader, its handler
// and the field numbers used for the caret.
constexpr unsigned char kX = QB_POINT_X, kY = QB_POINT_Y, kZ = QB_POINT_Z, kVX = QB_VECTOR_X,
                        kVY = QB_VECTOR_Y, kVZ = QB_VECTOR_Z, kLen = QB_LENGTH, kInt = QB_INTEGER,
                        kAngle = QB_ANGLE;

using primuio::Text;

// Reads the leading number and ignores what follows, so "12abc" gives 12. Null or unreadable text
// gives 0, which the handlers' tests for zero sizes then catch.
double Parse(const char* text) {
    double v = 0.0;
    if (text) std::sscanf(text, "%lf", &v);
    return v;
}

// Without an event source the answer is false, so a loop that asks this goes on waiting for input.
bool SourceDry() {
    SysEventSource* source = SYS_EventSource();
    return source && source->Exhausted();
}

// The first run of a tool after start-up puts its lengths into the preferred metric unit.
bool MetricFirst(short& first, double* length) {
    if (!first) return false;
    // Cleared before the unit is looked at, so the chance is used up even when the preferred unit
    // leaves the length as it was.
    first = 0;
    // Missing preferences count as unit 1, which takes the false path below. On that path *length
    // is untouched, so a caller may pass a kept size directly.
    const short unit = prefs && prefs->m_units ? prefs->m_units->m_unitType : 1;
    if (unit == 4)
        *length = UNIT_ConvertFrom(10, 4);
    else if (unit == 5)
        *length = UNIT_ConvertFrom(1, 5);
    else
        return false;
    return true;
}

void Load(short n, short const* labelIds, double const* values, unsigned char const* types) {
    // Room for ten labels; the largest caller loads eight. The loop stops at ten, but n goes on to
    // the bar unchanged, so a longer field set needs a bigger table as well. A long label is cut
    // to 254 characters and its terminator.
    char labels[10][255] = {};
    for (short i = 0; i < n && i < 10; ++i)
        std::snprintf(labels[i], 255, "%s", Text(labelIds[i]).c_str());
    QBAR_Load(static_cast<unsigned char>(n), labels, values, types);
}

void Alert(short message, short title) {
    SYS_AlertDialog(1, Text(message).c_str(), Text(title).c_str());
}

// Success needs both a positive result and a body afterwards; either one alone counts as a failure
// and makes the callers take the change back.
bool Regenerated(SolidClass* s) {
    return s->Regen() > 0 && s->data.Body;
}

// The entry stored for a creation is a removal, so undoing it takes the solid out again. The
// callers insert the solid into the list before they record it.
void RecordNew(SolidClass* s, short name) {
    if (!undo) return;
    undo->InitList(Text(name).c_str(), 1);
    s->Undo(UNDO_REMOVE, UNDO_FLG_NONE);
    undo->CloseList();
}

// The shared "apply" of the handlers: the bar's solid is recorded and changed, or a new solid
// of the mode is made; a failed regeneration takes the command back at once. The solid that
// stands afterwards (null when a new one was taken back).
SolidClass* Apply(short changeName, short createName, std::function<SolidClass*()> const& make,
                  std::function<void(SolidClass*)> const& write, short eraseMode = 4) {
    if (!thelist) return nullptr;
    // The cast gives null when the bar has no entity or one that is not a solid, and both cases
    // lead to a new solid.
    auto* s = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    // Remembered so that the code below can tell whether this call really added a command to the
    // undo list.
    UndoCmd* before = undo ? undo->TopUndoCmd() : nullptr;
    bool made = false;
    if (s) {
        // Drawn in the erase mode while the solid still has its old shape; after the write the old
        // outline could no longer be drawn.
        s->DrawAllWindows(eraseMode);
        if (undo) {
            undo->InitList(Text(changeName).c_str(), 1);
            // The old data must be recorded before write() changes it, or undo would store the new
            // values.
            s->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
            undo->CloseList();
        }
    } else {
        s = make();
        if (!s) return nullptr;
        thelist->Insert(s);
        RecordNew(s, createName);
        made = true;
    }
    // Stays null when there is no undo list or when the top command did not move. The failure path
    // then leaves the undo list alone and does not take back an earlier, unrelated command.
    UndoCmd* recorded = undo && undo->TopUndoCmd() != before ? undo->TopUndoCmd() : nullptr;
    write(s);
    if (Regenerated(s)) {
        s->DrawAllWindows(kDrawNormal);
        return s;
    }
    // Compares the top once more, so that the one command taken back is the one recorded here. For
    // a changed solid this brings back the old data, for a new one it is the removal.
    if (recorded && undo->TopUndoCmd() == recorded) UNDO_UndoCmd(1);
    // Nothing recorded the new solid: it goes without the undo list.
    if (made && !recorded) {
        // Out of the list first, then deleted, so the list does not keep a pointer to freed
        // memory.
        thelist->Remove(s);
        delete s;
    }
    // A new solid is gone by now, so its pointer must not be handed out. A changed solid still
    // stands after a failure, and callers can reload the bar from it.
    return made ? nullptr : s;
}

// Inserts a clicked solid, or drops one that has no body.
bool Place(SolidClass* s, short undoName, void (*reload)(SolidClass*)) {
    // Takes ownership: the solid ends up in the list or is deleted here, so a caller must not use
    // its pointer after a false result.
    if (!s) return false;
    if (!s->data.Body || !thelist) {
        delete s;
        return false;
    }
    thelist->Insert(s);
    s->DrawAllWindows(kDrawNormal);
    if (reload) reload(s);
    // Makes the clicked solid the bar's entity, so values typed next change it through Apply
    // instead of making another.
    QBAR_Hilite(s);
    RecordNew(s, undoName);
    return true;
}

// Clicks: the number the mode needs every pass; answers how many came (0 also when the input
// ended without a point).
long GetPoints(Pt3D* pts, long needed) {
    // Goes in as the number wanted and comes back as the number received.
    long n = needed;
    short button = 0;
    EVT_GetModelPts(&n, pts, 1, &button, 0, nullptr);
    // A tool or mode chosen during the input cancels the clicks already given, so a half-finished
    // pass cannot make a solid.
    return NewOption ? 0 : n;
}

// The mode's full count of clicks; false when the pass makes nothing. An input ended without a
// point ends the tool.
bool AllPoints(Pt3D* pts, long needed) {
    const long got = GetPoints(pts, needed);
    if (NewOption) return false;
    if (got <= 0) {
        NewOption = 1;
        return false;
    }
    // One click where two are needed gives false without setting NewOption, so the tool stays and
    // asks again from the first point.
    return got >= needed;
}

// The box input; false when the pass makes nothing. An ended input ends the tool.
bool Box(short prompt, Pt3D* pts, double* height, Pt3D* axes) {
    // The callers pass the address of a kept size as height, so the input works on the stored
    // value itself.
    const short got = SOLIDU_Get3Pts(Text(prompt).c_str(), pts, height, axes);
    if (NewOption) return false;
    if (!got) {
        NewOption = 1;
        return false;
    }
    return true;
}

// What differs between the three-mode tools. last points at the stored mode, which outlives the
// run; startMode runs once on entering a mode and loads the bar; pass runs repeatedly, one input
// at a time, until NewOption is set.
struct ModeTool {
    unsigned char* last;
    short pictures[3], helps[3];
    void (*startMode)(short mode);
    void (*pass)(short mode);
};

void RunModes(ModeTool const& t) {
    if (Prompt) {
        Prompt->Open();
        Prompt->selected = *t.last;
        // The button's index is the mode number itself, so the order of pictures and helps must
        // follow the modes as the start and pass functions number them.
        for (unsigned char i = 0; i < 3; ++i)
            Prompt->Add(kPromptMode, i, 1, t.pictures[i], 0, "", Text(t.helps[i]).c_str());
        Prompt->selected = *t.last;
        Prompt->Close();
        Prompt->Draw();
    }
    for (;;) {
        // A stored value above 2 falls back to the first mode, because the passes use mode as an
        // index into tables of three.
        const short mode = *t.last <= 2 ? *t.last : 0;
        // Each mode pass starts without a solid: values typed first make a new one.
        QBAR_Hilite(static_cast<EntData*>(nullptr));
        t.startMode(mode);
        while (!NewOption)
            t.pass(mode);
        // Disconnects the mode's handler before another mode loads a different field set, whose
        // positions the old handler would misread.
        QBAR_Activate(nullptr, 1);
        // A press on a mode button ends the passes like any other choice; the selection read here
        // is the mode for the next round.
        if (Prompt) *t.last = Prompt->selected;
        PromptMenuClass::CheckNewOption();
        // The passes end with NewOption set, so the loop comes round again only if the check has
        // cleared it. If it is still set, the tool leaves.
        if (NewOption) break;
    }
    if (Prompt) Prompt->Remove();
}

// ---- Sphere

constexpr short kPointLabels[3] = {134, 135, 136};

// Field order for the one-point handler: centre in 0 to 2, diameter in 3.
void SphereFields1(Pt3D const& c, double diameter) {
    const short labels[4] = {134, 135, 136, 137};
    const double v[4] = {c.x, c.y, c.z, diameter};
    const unsigned char types[4] = {kX, kY, kZ, kLen};
    Load(4, labels, v, types);
}
// A point in fields 0 to 2 and the vector from it in 3 to 5. Sphere and torus share this layout;
// thirdLabel lets the torus box mode name its last field differently.
void VectorFields(Pt3D const& p0, Pt3D const& d, short thirdLabel = 152) {
    const short labels[6] = {134, 135, 136, 150, 151, thirdLabel};
    const double v[6] = {p0.x, p0.y, p0.z, d.x, d.y, d.z};
    const unsigned char types[6] = {kX, kY, kZ, kVX, kVY, kVZ};
    Load(6, labels, v, types);
}

void SphereStart(short mode) {
    if (mode == 0) {
        SphereFields1(primuio::Origin(), sphereuio::kept.gDiam);
        // The caret starts on the diameter, since the centre is normally given by a click.
        QBAR_SetCurrentEdit(3);
        QBAR_Activate(&sphereuio_QBCreate1PtSphere, 1);
    } else {
        VectorFields(primuio::Origin(), Pt3D(0, 0, 0));
        QBAR_SetCurrentEdit(0);
        QBAR_Activate(mode == 1 ? &sphereuio_QBCreate2PtSphere : &sphereuio_QBCreateDiagSphere, 1);
    }
}

void SphereReload(SolidClass* s) {
    if (!s->m_pts || s->NumDefPts < 1) return;
    // The subtype decides which field set fits. The kept diameter is right for a one-point sphere,
    // because the pass has just built it from half that value.
    if (s->m_flags.subtype == kSolidSphere)
        SphereFields1(s->m_pts[0], sphereuio::kept.gDiam);
    else if (s->NumDefPts >= 2)
        VectorFields(s->m_pts[0], s->m_pts[1] - s->m_pts[0]);
}

void SpherePass(short mode) {
    static constexpr short kMessages[3] = {1351, 1352, 1353};
    PROMPT_Message(1, 0, Text(kMessages[mode]).c_str());
    if (curDrawView) curDrawView->Change(1);
    Pt3D p[2];
    // The one-point mode takes its size from the bar, so a single click is enough; the other two
    // measure it from a second point.
    const long needed = mode == 0 ? 1 : 2;
    const long got = GetPoints(p, needed);
    if (NewOption) return;
    if (got <= 0) {
        // The sphere tool asks again; a script that ran dry is a user who chose another tool.
        if (SourceDry()) NewOption = 1;
        return;
    }
    if (got < needed) return; // a short input makes nothing
    SolidClass* s = nullptr;
    // The constructor arguments select the kind of sphere: a point and a radius, a point and three
    // offsets, or two points. Swapping the last two forms would build a different sphere from the
    // same clicks.
    if (mode == 0)
        s = new SphereClass(p[0], sphereuio::kept.gDiam / 2);
    else if (mode == 1)
        s = new SphereClass(p[0], p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z);
    else
        s = new SphereClass(p[0], p[1]);
    Place(s, 1350, &SphereReload);
}

void SphereVectorHandler(Fields fields, short live, short change, short create,
                         unsigned char subtype) {
    // Nothing is kept from a vector while it is being typed; the values are read again on Return.
    if (live) return;
    const Pt3D p0(Parse(fields[0]), Parse(fields[1]), Parse(fields[2]));
    const Pt3D d(Parse(fields[3]), Parse(fields[4]), Parse(fields[5]));
    // A vector without length gives the sphere no size, so the request is dropped before anything
    // is recorded.
    if (std::fabs(d.x) < 1e-6 && std::fabs(d.y) < 1e-6 && std::fabs(d.z) < 1e-6) return;
    SolidClass* s = Apply(
        change, create, [subtype] { return new SphereClass(subtype); },
        [&](SolidClass* solid) {
            const Pt3D pts[2] = {p0, p0 + d};
            solid->AssignPts(pts, 2);
        });
    if (curDrawView) curDrawView->Change(1);
    // Reloaded from the solid's own points, so after a change that was taken back the bar shows
    // the solid that stands. When no solid is left, the typed text remains.
    if (s && s->m_pts && s->NumDefPts >= 2) VectorFields(s->m_pts[0], s->m_pts[1] - s->m_pts[0]);
}

// ---- Torus

void TorusFields1(Pt3D const& c) {
    const short labels[5] = {134, 135, 136, 1364, 1365};
    // The record holds radii but the bar shows diameters: a kept 1.5 appears as 3, and the
    // handlers halve it again.
    const double v[5] = {c.x, c.y, c.z, 2 * torusuio::kept.gRadius, 2 * torusuio::kept.gRadius2};
    const unsigned char types[5] = {kX, kY, kZ, kLen, kLen};
    Load(5, labels, v, types);
}
void TorusFields2(Pt3D const& c, Pt3D const& d) {
    // The two-point handler depends on this order: it treats edits in fields 3 to 5 as vector
    // edits and the rest as diameter edits.
    const short labels[8] = {134, 135, 136, 150, 151, 152, 1364, 1365};
    const double v[8] = {
        c.x, c.y, c.z, d.x, d.y, d.z, 2 * torusuio::kept.gRadius, 2 * torusuio::kept.gRadius2};
    const unsigned char types[8] = {kX, kY, kZ, kVX, kVY, kVZ, kLen, kLen};
    Load(8, labels, v, types);
}

void TorusStart(short mode) {
    if (mode == 0) {
        TorusFields1(primuio::Origin());
        QBAR_SetCurrentEdit(3);
        QBAR_Activate(&torusuio_QBCreate1PtTorus, 1);
    } else if (mode == 1) {
        TorusFields2(primuio::Origin(), Pt3D(0, 0, 0));
        // Starts on the first diameter, after the six fields of point and vector.
        QBAR_SetCurrentEdit(6);
        QBAR_Activate(&torusuio_QBCreate2PtTorus, 1);
    } else {
        VectorFields(primuio::Origin(), Pt3D(0, 0, 0), 3371);
        QBAR_SetCurrentEdit(5);
        QBAR_Activate(&torusuio_QBCreateDiagTorus, 1);
    }
}

void TorusReload(SolidClass* s) {
    if (!s->m_pts || s->NumDefPts < 1) return;
    const Pt3D p0 = s->m_pts[0];
    const unsigned char sub = s->m_flags.subtype;
    if (sub == 150) {
        TorusFields1(p0);
    } else if (sub == 151 && s->NumDefPts >= 2) {
        // In this mode the clicks set the major radius, so the sizes are read back from the solid;
        // otherwise the diameter fields would show those of an earlier torus.
        torusuio::kept.gRadius = s->data.D1;
        torusuio::kept.gRadius2 = s->data.D2;
        TorusFields2(p0, s->m_pts[1] - p0);
    } else if (sub == 152 && s->NumDefPts >= 3) {
        const Pt3D d = s->m_pts[2] - p0;
        // The diagonal is turned into local axes before its extents are used as sizes. A local
        // (4,3,1) gives 3, the smaller of the first two, as gRadius and 1 as gRadius2.
        const Pt3D v = primuio::ToLocalVec(d);
        torusuio::kept.gRadius = std::min(v.x, v.y);
        torusuio::kept.gRadius2 = v.z;
        VectorFields(p0, d, 3371);
    }
}

void TorusPass(short mode) {
    static constexpr short kMessages[3] = {1366, 1367, 1368};
    PROMPT_Message(1, 0, Text(kMessages[mode]).c_str());
    Pt3D p[3];
    Pt3D axes[3];
    if (mode == 2) {
        // The third extent of the box goes straight into gRadius2, which the constructor below
        // then reads.
        if (!Box(1369, p, &torusuio::kept.gRadius2, axes)) return;
        Place(new TorusClass(p[0], p[1], torusuio::kept.gRadius2, axes[0], axes[1]), 1363,
              &TorusReload);
        return;
    }
    // Every pass asks for the mode's full count; a short input makes nothing.
    if (!AllPoints(p, mode + 1)) return;
    SolidClass* s = nullptr;
    if (mode == 0) {
        s = new TorusClass(p[0], torusuio::kept.gRadius, torusuio::kept.gRadius2);
        // Only the one-click torus needs this step, as a single point gives no direction; the
        // other modes get theirs from the second point or the box axes.
        primuio::StandOnFace(s);
    } else {
        s = new TorusClass(p[0], p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z);
        // This constructor takes no minor radius, so it is set afterwards and the solid
        // regenerated; without the second Regen the body would not follow the kept value.
        s->data.D2 = torusuio::kept.gRadius2;
        s->Regen();
    }
    Place(s, 1363, &TorusReload);
}

// ---- Pyramid

void PyramidFields1(Pt3D const& c) {
    const short labels[6] = {134, 135, 136, 137, 648, 1110};
    const double v[6] = {c.x,
                         c.y,
                         c.z,
                         2 * pyramiduio::kept.gMajorRadius,
                         pyramiduio::kept.gHeight,
                         double(pyramiduio::kept.gNumSides)};
    const unsigned char types[6] = {kX, kY, kZ, kLen, kLen, kInt};
    Load(6, labels, v, types);
}
// There is no height field here, because the height is the length of the vector.
void PyramidFields2(Pt3D const& c, Pt3D const& d) {
    const short labels[8] = {134, 135, 136, 150, 151, 152, 137, 1110};
    const double v[8] = {c.x,
                         c.y,
                         c.z,
                         d.x,
                         d.y,
                         d.z,
                         2 * pyramiduio::kept.gMajorRadius,
                         double(pyramiduio::kept.gNumSides)};
    const unsigned char types[8] = {kX, kY, kZ, kVX, kVY, kVZ, kLen, kInt};
    Load(8, labels, v, types);
}
// The number of sides is a parameter and not read from the kept sizes, so the handler can show a
// typed value that it has refused.
void PyramidFields3(Pt3D const& c, Pt3D const& d, double sides) {
    const short labels[7] = {134, 135, 136, 150, 151, 648, 1110};
    const double v[7] = {c.x, c.y, c.z, d.x, d.y, d.z, sides};
    const unsigned char types[7] = {kX, kY, kZ, kVX, kVY, kVZ, kInt};
    Load(7, labels, v, types);
}

void PyramidStart(short mode) {
    if (mode == 0) {
        PyramidFields1(primuio::Origin());
        QBAR_SetCurrentEdit(4);
        QBAR_Activate(&pyramiduio_QBCreate1PtPyramid, 1);
    } else if (mode == 1) {
        PyramidFields2(primuio::Origin(), Pt3D(0, 0, 0));
        QBAR_SetCurrentEdit(6);
        QBAR_Activate(&pyramiduio_QBCreate2PtPyramid, 1);
    } else {
        PyramidFields3(
            primuio::Origin(),
            primuio::ToModelVec(Pt3D(2 * pyramiduio::kept.gMajorRadius,
                                     2 * pyramiduio::kept.gMinorRadius, pyramiduio::kept.gHeight)),
            pyramiduio::kept.gNumSides);
        QBAR_SetCurrentEdit(5);
        QBAR_Activate(&pyramiduio_QBCreateDiagPyramid, 1);
    }
}

void PyramidReload(SolidClass* s) {
    if (!s->m_pts || s->NumDefPts < 1) return;
    const Pt3D p0 = s->m_pts[0];
    const unsigned char sub = s->m_flags.subtype;
    if (sub == 130) {
        PyramidFields1(p0);
    } else if (sub == 131 && s->NumDefPts >= 2) {
        PyramidFields2(p0, s->m_pts[1] - p0);
    } else if (sub == 132 && s->NumDefPts >= 3) {
        const Pt3D d = s->m_pts[2] - p0;
        // The vector may lie obliquely in model space, so the height is taken from its local z and
        // not from d.z.
        pyramiduio::kept.gHeight = primuio::ToLocalVec(d).z;
        PyramidFields3(p0, d, pyramiduio::kept.gNumSides);
    }
}

void PyramidPass(short mode) {
    static constexpr short kMessages[3] = {1130, 1131, 1132};
    PROMPT_Message(1, 0, Text(kMessages[mode]).c_str());
    Pt3D p[3];
    Pt3D axes[3];
    if (mode == 2) {
        // The box input works directly on the kept height, so the old value has to be copied
        // before the call.
        const double held = pyramiduio::kept.gHeight;
        if (!Box(1133, p, &pyramiduio::kept.gHeight, axes)) return;
        // A box of no height: the height held before the box input.
        if (std::fabs(pyramiduio::kept.gHeight) < 1e-6) pyramiduio::kept.gHeight = held;
        Place(new PyramidClass(p[0], p[1], pyramiduio::kept.gHeight, axes[0], axes[1],
                               pyramiduio::kept.gNumSides),
              1129, &PyramidReload);
        return;
    }
    if (!AllPoints(p, mode + 1)) return;
    SolidClass* s = nullptr;
    if (mode == 0) {
        s = new PyramidClass(p[0], pyramiduio::kept.gMajorRadius, pyramiduio::kept.gHeight,
                             pyramiduio::kept.gNumSides);
        primuio::StandOnFace(s);
    } else {
        // The distance between the clicks becomes the kept height: (0,0,0) to (3,4,0) gives 5. A
        // later typed change then starts from the height of this solid.
        pyramiduio::kept.gHeight = (p[1] - p[0]).length();
        s = new PyramidClass(p[0], p[1], pyramiduio::kept.gMajorRadius, pyramiduio::kept.gNumSides);
    }
    Place(s, 1129, &PyramidReload);
}

// Copies the kept sizes, not values from the solid, so a handler must update them before Apply
// runs its write function. D2 receives the major radius alone, also for a box pyramid.
void PyramidDims(SolidClass* s) {
    s->data.S1 = pyramiduio::kept.gNumSides;
    s->data.D1 = pyramiduio::kept.gHeight;
    s->data.D2 = pyramiduio::kept.gMajorRadius;
    s->data.D3 = 1.0;
    s->data.D4 = 0.0;
}

// Drops the fraction, so 5.9 becomes 5. The clamp comes before the cast because converting a
// double outside the range of short is undefined; 40000 becomes 32767. Unreadable text gives 0,
// which the callers refuse as fewer than 3.
short Sides(const char* text) {
    const double n = std::trunc(Parse(text));
    return static_cast<short>(std::clamp(n, -32768.0, 32767.0));
}

// The box vector of the three-point handlers: p1 is the far corner on the work plane; a zero
// extent names its message and field (0 when there is none).
struct DiagInput {
    // p0 is the typed corner, p2 the opposite one, p1 its projection onto the plane, and v the
    // diagonal in local axes.
    Pt3D p0, p1, p2, v;
    short message = 0, field = -1;
};
DiagInput ReadDiag(Fields fields, short zMessage) {
    DiagInput in;
    in.p0 = Pt3D(Parse(fields[0]), Parse(fields[1]), Parse(fields[2]));
    in.p2 = in.p0 + Pt3D(Parse(fields[3]), Parse(fields[4]), Parse(fields[5]));
    // Without a work plane the model z direction serves as the normal.
    const Pt3D n = cp ? cp->CurNormal() : Pt3D(0, 0, 1);
    // With a level plane through zero, a corner (1,1,0) and a vector (4,3,2) give p2 (5,4,2) and
    // p1 (5,4,0).
    in.p1 = V3ProjPtPlane(in.p2, n, primuio::Origin());
    in.v = primuio::ToLocalVec(in.p2 - in.p0);
    // The local extents are tested, as a vector with three nonzero model components can still be
    // flat in a turned plane. The first zero in the order x, y, z is the one reported.
    if (std::fabs(in.v.x) < 1e-6) {
        in.message = 3356;
        in.field = 3;
    } else if (std::fabs(in.v.y) < 1e-6) {
        in.message = 3357;
        in.field = 4;
    } else if (std::fabs(in.v.z) < 1e-6) {
        in.message = zMessage;
        in.field = 5;
    }
    return in;
}

// ---- Slab

void SlabFields(double thickness, double draft) {
    const short labels[2] = {1139, 1030};
    const double v[2] = {thickness, draft};
    const unsigned char types[2] = {kLen, kAngle};
    Load(2, labels, v, types);
}

} // namespace

// ---- Tool loops

void SPHEREUIO_uio() {
    // The kept diameter can be passed directly, since it stays as it was when no metric unit
    // applies.
    MetricFirst(sphereuio::kept.first, &sphereuio::kept.gDiam);
    RunModes({&STORE_Families().solids.LastSphereSelect,
              {5000, 5001, 5002},
              {1354, 1355, 1356},
              &SphereStart,
              &SpherePass});
}

void TORUSUIO_uio() {
    // A local takes the result because one length goes to both radii; it is used only when
    // MetricFirst answers true.
    double length = 0;
    if (MetricFirst(torusuio::kept.first, &length))
        torusuio::kept.gRadius = torusuio::kept.gRadius2 = length;
    RunModes({&STORE_Families().solids.LastTorusSelect,
              {5026, 5027, 5028},
              {1370, 1371, 1372},
              &TorusStart,
              &TorusPass});
}

void PYRAMIDUIO_uio() {
    double length = 0;
    // The same length for both radii and the height gives equal starting proportions.
    if (MetricFirst(pyramiduio::kept.first, &length))
        pyramiduio::kept.gMajorRadius = pyramiduio::kept.gMinorRadius = pyramiduio::kept.gHeight =
            length;
    RunModes({&STORE_Families().solids.LastPyramidSelect,
              {5033, 5034, 5035},
              {1134, 1135, 1136},
              &PyramidStart,
              &PyramidPass});
}

void SLABUIO_uio() {
    MetricFirst(slabuio::kept.first, &slabuio::kept.gHeight);
    // Starts without a solid, so values typed before the first outline set the sizes for it and do
    // not change an older solid.
    QBAR_Hilite(static_cast<EntData*>(nullptr));
    SlabFields(slabuio::kept.gHeight, slabuio::kept.gDraftAngle);
    QBAR_Activate(&slabuio_QBCreate, 1);
    // The double-click action belongs to the whole program. It is replaced so that a double click
    // ends the outline, and must be put back when the loop ends.
    auto* previous = globals ? globals->GetExecuteWinDblClick() : nullptr;
    if (globals) globals->SetExecuteWinDblClick(&EVT_EndInput);
    while (!NewOption) {
        PROMPT_Message(1, 0, Text(kStr1140_ClickOutlineOfSlab).c_str());
        // Built anew in each pass, so an outline does not inherit points from the one before.
        EVT_DAClass acc(3, 500);
        acc.rightButtonEnds = 1;
        acc.GetPlanarPoints(2);
        long count = acc.count;
        Pt3D* pts = acc.AccessPts(-99);
        // Repeated points are removed first and count lowered, because both the normal test and
        // the slab below work with count.
        if (count > 0 && !NewOption && pts) GEOMU_RemoveDuplicates(pts, acc.count, &count);
        Pt3D normal;
        // The normal itself is not used further; the call serves as a test that the outline
        // defines a plane.
        if (!NewOption && pts && GEOMU_NormFromPts(pts, count, &normal)) {
            auto* slab =
                new SlabClass(count, pts, slabuio::kept.gHeight, slabuio::kept.gDraftAngle);
            if (!slab->data.Body || !thelist) {
                delete slab;
            } else {
                thelist->Insert(slab);
                slab->DrawAllWindows(kDrawNormal);
                RecordNew(slab, 1138);
                // The slab handler can only change an existing solid, so this is what lets a
                // thickness typed next reach the new slab.
                QBAR_Hilite(slab);
            }
        }
        // An empty outline alone does not end the tool, it just asks again. Without this test a
        // script that has run out of input would loop forever.
        if (!NewOption && count == 0 && SourceDry()) NewOption = 1;
    }
    QBAR_Activate(nullptr, 1);
    if (globals) globals->SetExecuteWinDblClick(previous);
}

// ---- Sphere handlers

void sphereuio_QBCreate1PtSphere(char fields[][255], const unsigned char*, unsigned char,
                                 short live) {
    const Pt3D c(Parse(fields[0]), Parse(fields[1]), Parse(fields[2]));
    // The sign is dropped, so -3 is taken as a diameter of 3.
    const double d = std::fabs(Parse(fields[3]));
    if (d < 1e-6) {
        // The bar gets a usable value before the alert, while the kept diameter stays as it was.
        // This runs during typing too, as it comes before the live test.
        SphereFields1(c, 1.0);
        Alert(5299, 752);
        return;
    }
    // Kept even while typing, so a click made before Return already uses the new diameter.
    sphereuio::kept.gDiam = d;
    if (live) return;
    Apply(
        1344, 1345, [] { return new SphereClass(100); },
        [&](SolidClass* s) {
            s->AssignPts(&c, 1);
            // The solid stores a radius: a typed 5 becomes 2.5.
            s->data.D1 = sphereuio::kept.gDiam / 2;
        });
    if (curDrawView) curDrawView->Change(1);
    SphereFields1(c, sphereuio::kept.gDiam);
}

void sphereuio_QBCreate2PtSphere(char fields[][255], const unsigned char*, unsigned char,
                                 short live) {
    SphereVectorHandler(fields, live, 1346, 1347, 101);
}

void sphereuio_QBCreateDiagSphere(char fields[][255], const unsigned char*, unsigned char,
                                  short live) {
    SphereVectorHandler(fields, live, 1348, 1349, 102);
}

// ---- Torus handlers

void torusuio_QBCreate1PtTorus(char fields[][255], const unsigned char*, unsigned char,
                               short live) {
    const Pt3D c(Parse(fields[0]), Parse(fields[1]), Parse(fields[2]));
    const double major = std::fabs(Parse(fields[3])), minor = std::fabs(Parse(fields[4]));
    // The tube must be thinner than the ring. Diameters 4 and 1 are kept as radii 2 and 0.5, while
    // 4 and 4 are dropped with the old sizes unchanged.
    if (major < 1e-6 || minor < 1e-6 || minor >= major) return;
    torusuio::kept.gRadius = major / 2;
    torusuio::kept.gRadius2 = minor / 2;
    if (live) return;
    Apply(
        1357, 1358, [] { return new TorusClass(150); },
        [&](SolidClass* s) {
            s->AssignPts(&c, 1);
            s->data.D1 = torusuio::kept.gRadius;
            s->data.D2 = torusuio::kept.gRadius2;
        },
        0);
    TorusFields1(c);
}

void torusuio_QBCreate2PtTorus(char fields[][255], const unsigned char*, unsigned char edited,
                               short live) {
    const Pt3D p0(Parse(fields[0]), Parse(fields[1]), Parse(fields[2]));
    const Pt3D d(Parse(fields[3]), Parse(fields[4]), Parse(fields[5]));
    const double major = Parse(fields[6]), minor = Parse(fields[7]);
    // Vector and major diameter describe the same length, so the group edited last decides and the
    // other is derived from it.
    const bool vectorEdit = edited >= 3 && edited <= 5;
    // A zero is refused only in the group that decides, but a minor diameter not below the major
    // one is refused in both cases.
    if ((vectorEdit && d.x == 0 && d.y == 0 && d.z == 0) ||
        (!vectorEdit && (major == 0 || minor == 0)) || minor >= major) {
        SYS_Beep(1);
        return;
    }
    Pt3D p1 = p0 + d;
    if (vectorEdit) {
        const double distance = d.length();
        const double previous = torusuio::kept.gRadius2;
        torusuio::kept.gRadius = distance;
        // The vector length becomes the major radius, and the minor one must stay below it. With a
        // previous minor radius of 0.5 and a typed minor diameter of 1, a length of 2 keeps 0.5,
        // while a length of 0.4 falls back to a quarter, 0.1.
        torusuio::kept.gRadius2 = distance > previous ? minor / 2 : distance / 4;
    } else {
        torusuio::kept.gRadius = major / 2;
        torusuio::kept.gRadius2 = minor / 2;
    }
    if (live) return;
    SolidClass* s = Apply(
        1359, 1360, [] { return new TorusClass(151); },
        [&](SolidClass* solid) {
            if (!vectorEdit) {
                // A typed diameter gives no direction, so the second point is placed along the
                // solid's own x axis. It is normalized first so that the distance is exactly the
                // radius: a diameter of 6 puts p1 3 from p0.
                Pt3D x = solid->data.XAxis;
                x.normalize();
                p1 = p0 + x * (major / 2);
            }
            const Pt3D pts[2] = {p0, p1};
            solid->AssignPts(pts, 2);
            solid->data.D1 = torusuio::kept.gRadius;
            solid->data.D2 = torusuio::kept.gRadius2;
        });
    if (s) {
        // Read back from the solid that stands, so after a change was taken back the kept sizes
        // follow it and not the refused input.
        torusuio::kept.gRadius = s->data.D1;
        torusuio::kept.gRadius2 = s->data.D2;
    }
    // p1 was captured by reference, so after a diameter edit the vector fields show the point
    // computed inside the write function.
    TorusFields2(p0, p1 - p0);
}

void torusuio_QBCreateDiagTorus(char fields[][255], const unsigned char*, unsigned char,
                                short live) {
    const DiagInput in = ReadDiag(fields, 3370);
    if (!in.message) {
        // Valid input waits for Return. A zero extent skips this test and is reported even during
        // typing.
        if (live) return;
        SolidClass* s = Apply(
            1361, 1362, [] { return new TorusClass(152); },
            [&](SolidClass* solid) {
                const Pt3D pts[3] = {in.p0, in.p1, in.p2};
                solid->AssignPts(pts, 3);
            },
            4);
        if (s && s->data.Body) {
            torusuio::kept.gRadius = s->data.D1;
            torusuio::kept.gRadius2 = s->data.D2;
        }
    }
    VectorFields(in.p0, in.p2 - in.p0, 3371);
    if (in.message) {
        // Set after the fields are reloaded and before the alert, so the user returns to the field
        // that has to be corrected.
        QBAR_SetCurrentEdit(in.field);
        Alert(in.message, 2388);
    }
}

// ---- Pyramid handlers

void pyramiduio_QBCreate1PtPyramid(char fields[][255], const unsigned char*, unsigned char,
                                   short live) {
    const Pt3D c(Parse(fields[0]), Parse(fields[1]), Parse(fields[2]));
    const double d = Parse(fields[3]), h = Parse(fields[4]);
    const short n = Sides(fields[5]);
    // Too small a size or fewer than three sides ends the handler without a message and before any
    // kept size changes. The signs of diameter and height are left as typed.
    if (std::fabs(d) < 1e-6 || std::fabs(h) < 1e-6 || n < 3) return;
    // One diameter describes the base here, so both radii get the same half; the box handler sets
    // them separately.
    pyramiduio::kept.gMajorRadius = pyramiduio::kept.gMinorRadius = d / 2;
    pyramiduio::kept.gHeight = h;
    pyramiduio::kept.gNumSides = n;
    if (live) return;
    Apply(
        1123, 1124, [] { return new PyramidClass(130); },
        [&](SolidClass* s) {
            s->AssignPts(&c, 1);
            PyramidDims(s);
        });
    PyramidFields1(c);
}

void pyramiduio_QBCreate2PtPyramid(char fields[][255], const unsigned char*, unsigned char,
                                   short live) {
    const Pt3D p0(Parse(fields[0]), Parse(fields[1]), Parse(fields[2]));
    const Pt3D v(Parse(fields[3]), Parse(fields[4]), Parse(fields[5]));
    const double d = Parse(fields[6]);
    const short n = Sides(fields[7]);
    if (std::fabs(d) < 1e-6 || n < 3 || v.length() < 1e-6) return;
    pyramiduio::kept.gMajorRadius = pyramiduio::kept.gMinorRadius = d / 2;
    // A vector (0,3,4) gives height 5; the sign of a component affects the direction but not the
    // height.
    pyramiduio::kept.gHeight = v.length();
    pyramiduio::kept.gNumSides = n;
    if (live) return;
    Apply(
        1125, 1126, [] { return new PyramidClass(131); },
        [&](SolidClass* s) {
            const Pt3D pts[2] = {p0, p0 + v};
            s->AssignPts(pts, 2);
            PyramidDims(s);
        });
    PyramidFields2(p0, v);
}

void pyramiduio_QBCreateDiagPyramid(char fields[][255], const unsigned char*, unsigned char,
                                    short live) {
    DiagInput in = ReadDiag(fields, 3358);
    const short n = Sides(fields[6]);
    // Checked after the extents, so a flat box is reported before a wrong number of sides.
    if (!in.message && n < 3) {
        in.message = 3361;
        in.field = 6;
    }
    if (!in.message) {
        // Extents (4,3,2) give height 2 and radii 2 and 1.5. Signs are kept, so a box drawn
        // downwards has a negative height.
        pyramiduio::kept.gHeight = in.v.z;
        pyramiduio::kept.gMajorRadius = in.v.x / 2;
        pyramiduio::kept.gMinorRadius = in.v.y / 2;
        pyramiduio::kept.gNumSides = n;
        if (live) return;
        Apply(
            1127, 1128,
            [] {
                auto* p = new PyramidClass(132);
                // A new pyramid takes its axes from the work plane before its points are assigned.
                // This function runs only for a creation, so a changed pyramid is not turned to
                // the current plane.
                if (cp) {
                    p->data.XAxis = cp->CurXAxis();
                    p->data.YAxis = cp->CurYAxis();
                }
                return p;
            },
            [&](SolidClass* s) {
                const Pt3D pts[3] = {in.p0, in.p1, in.p2};
                s->AssignPts(pts, 3);
                PyramidDims(s);
            });
    }
    // Shows the typed number of sides, not the kept one, so a refused entry stays visible while
    // the caret is placed on it.
    PyramidFields3(in.p0, in.p2 - in.p0, Parse(fields[6]));
    if (in.message) {
        QBAR_SetCurrentEdit(in.field);
        Alert(in.message, 2388);
    }
}

// ---- Slab handler

void slabuio_QBCreate(char fields[][255], const unsigned char*, unsigned char, short live) {
    // Stored before the live test, so an outline finished while the user is still typing gets the
    // new thickness and draft.
    slabuio::kept.gHeight = Parse(fields[0]);
    slabuio::kept.gDraftAngle = Parse(fields[1]);
    if (live) return;
    auto* slab = dynamic_cast<SolidClass*>(QBAR_ModifyEnt(1));
    // Typed values cannot make a slab without an outline; they stay kept for the next one clicked.
    // That is why Apply, which would create a solid, is not used here.
    if (!slab) return;
    slab->DrawAllWindows(kDrawEraseOutline);
    // The same bookkeeping as in Apply: note the top command, record the old data, then write, so
    // a failed regeneration takes back this change and no earlier one.
    UndoCmd* before = undo ? undo->TopUndoCmd() : nullptr;
    if (undo) {
        undo->InitList(Text(kStr1137_ChangeSlab).c_str(), 1);
        slab->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
        undo->CloseList();
    }
    UndoCmd* recorded = undo && undo->TopUndoCmd() != before ? undo->TopUndoCmd() : nullptr;
    slab->data.D1 = slabuio::kept.gHeight;
    slab->data.D2 = slabuio::kept.gDraftAngle;
    if (Regenerated(slab))
        slab->DrawAllWindows(kDrawNormal);
    else if (recorded && undo->TopUndoCmd() == recorded)
        UNDO_UndoCmd(1);
    // Read from the slab and not from the kept sizes, so after a change was taken back the bar
    // shows the values of the slab that stands.
    SlabFields(slab->data.D1, slab->data.D2);
}
