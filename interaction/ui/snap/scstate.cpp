// The snap engine's switches, enable levels, input points and per-document reset.

#include "foundation/geometry/geomu.h"
#include "interaction/selection/entsel.h"
#include "interaction/ui/snap/smartcursor.h"
#include "model/curves/line.h"
#include "model/dialogs/modeless.h"

#include <algorithm>
#include <cstring>

// Holds the settings that steer the search and the state it starts from. Two switch sets work
// together: userMask is the lasting choice, workMask is what most search stages read, and a change
// to userMask is copied over workMask. Snapping as a whole also needs both the tool level and the
// user level on. UpdateFile clears what belongs to one document but leaves the switches alone.
SCData* SmartCursor = nullptr;
std::vector<std::vector<short>> SCData::filterSettingsStack;

namespace {
// The hook reads the global at each call, so it may be installed before an engine exists and will
// find a later one.
EntSnapEngine* CurrentEngine() {
    return SmartCursor;
}
} // namespace

void SC_InstallEntityHooks() {
    ENTSNAP_engine = &CurrentEngine;
    ENTSNAP_drawAlignment = &SC_DrawAlignment;
}

namespace {
// Kinds 5 (faces) and 21 start switched off.
void DefaultMask(unsigned char* mask) {
    for (int k = 0; k < kSnapKinds; ++k)
        mask[k] = (k == SNAP_FACE || k == SNAP_UNUSED21) ? 0 : 1;
}
} // namespace

SCData::SCData() : pickInfo(std::make_unique<SelectInfoStruct>()) {
    // The record is set up here and released through ENTSEL_FreeRecord in the destructor, which
    // must happen before pickInfo deletes the structure itself.
    ENTSEL_NewRecord(pickInfo.get());
    DefaultMask(userMask);
    DefaultMask(savedMask);
    DefaultMask(workMask);
    drawn = cur;
    faceHit = cur;
    std::fill(std::begin(pickIds), std::end(pickIds), -1L);
    gPats = gPatsX;
    SC_InstallEntityHooks();
}

SCData::~SCData() {
    ENTSEL_FreeRecord(pickInfo.get());
    delete guideLine;
}

void SCData::EnableSnaps(short level, short on) {
    if (level == 0) {
        toolSnapsOn = on ? 1 : 0;
        return;
    }
    userSnapsOn = on ? 1 : 0;
    DLG_SnapFiltersUpdate();
}

short SCData::SnapsEnabled(short level) const {
    return level == 0 ? toolSnapsOn : userSnapsOn;
}

void SCData::DisableSnaps(short level) {
    if (level == 0) {
        toolSnapsOn = 0;
        return;
    }
    userSnapsOn = 0;
    DLG_SnapFiltersUpdate();
}

void SCData::ToggleSnaps(short level) {
    if (level == 0) {
        toolSnapsOn = toolSnapsOn ? 0 : 1;
        return;
    }
    userSnapsOn = userSnapsOn ? 0 : 1;
    DLG_SnapFiltersUpdate();
}

// Returns the previous value. A negative id changes workMask only: -4 switches intersections for
// the search and leaves the user's choice. Any accepted id from 0 up recopies userMask, even when
// the value is unchanged, so such work changes must be made after it.
short SCData::SetFilterOption(short id, short on, short refresh) {
    if (id > 22 || id < -22) return 0;
    const unsigned char value = on ? 1 : 0;
    if (id < 0) {
        const short old = workMask[-id];
        workMask[-id] = value;
        return old;
    }
    const short old = userMask[id];
    if (userMask[id] != value) {
        userMask[id] = value;
        if (refresh) DLG_SnapFiltersUpdate();
    }
    UpdateInternalMasks();
    return old;
}

short SCData::GetFilterOption(short id) const {
    if (id > 22 || id < -22) return 0;
    return id < 0 ? workMask[-id] : userMask[id];
}

void SCData::ToggleFilterOption(short id) {
    if (id < 0 || id > 22) return;
    userMask[id] = userMask[id] ? 0 : 1;
    DLG_SnapFiltersUpdate();
    UpdateInternalMasks();
}

// An id out of range would address bytes past the switch sets: it is refused.
short SCData::SetMaskOnOnly(short id, short refresh) {
    if (id < 0) {
        // Negating 0 gives 0, so kind 0 of the work set needs the separate id -100.
        const int kind = id == -100 ? 0 : -id;
        if (id != -100 && kind > 22) return 0;
        std::memset(workMask, 0, sizeof workMask);
        workMask[kind] = 1;
        return 1;
    }
    if (id > 22) return 0;
    std::memset(userMask, 0, sizeof userMask);
    userMask[id] = 1;
    if (refresh) DLG_SnapFiltersUpdate();
    UpdateInternalMasks();
    return 1;
}

void SCData::UpdateInternalMasks() {
    std::memcpy(workMask, userMask, sizeof workMask);
}

void SCData::pushFilterSettings() {
    filterSettingsStack.emplace_back(userMask, userMask + kSnapKinds);
}

// Restores the user switches one by one, which also resets workMask. An empty stack changes
// nothing.
void SCData::popFilterSettings() {
    if (filterSettingsStack.empty()) return;
    std::vector<short> top = std::move(filterSettingsStack.back());
    filterSettingsStack.pop_back();
    for (short k = 0; k < kSnapKinds && k < static_cast<short>(top.size()); ++k)
        SetFilterOption(k, top[k], 1);
}

short SCData::ProjectToWorkPlane(short v) {
    if (v != -1) {
        projectToWorkPlane = v;
        DLG_SnapFiltersUpdate();
    }
    return projectToWorkPlane;
}

short SCData::WorkPlaneOnly(short v) {
    if (v != -1) {
        workPlaneOnly = v;
        DLG_SnapFiltersUpdate();
    }
    return workPlaneOnly;
}

void SCData::SetPreviousPoint(Pt3D const& p, short valid) {
    prevPt = p;
    prevPtValid = valid ? 1 : 0;
}

void SCData::AssignInputPts(Pt3D* pts, long n) {
    if (!acceptInputPts) return;
    if (!pts || n <= 0) {
        inputCount = 0;
        return;
    }
    // The newest points are kept: of 20 given, the copy starts at index 5 and takes the last 15.
    const long keep = std::min<long>(n, 15);
    std::copy(pts + (n - keep), pts + n, inputPts);
    inputCount = keep;
}

short SCData::GetFaceAxis(Pt3D* axes) const {
    if (!axes || cur.kind != SNAP_FACE) return 0;
    axes[2] = cur.normal;
    GEOMU_AxisFromNormal(cur.normal, &axes[0], &axes[1]);
    return 1;
}

void SCData::UpdateFile() {
    inputCount = 0;
    InitDefaultInfo(pickInfo.get());
    pickIdCount = 0;
    // These pointers are not owned, so they are dropped before they could outlive the document's
    // entities.
    snapEntity = prevSnapEntity = snapCurve = snapCurve2 = nullptr;
    cur.winX = cur.winY = drawn.winX = drawn.winY = -1;
    align.segCount = 0;
}
