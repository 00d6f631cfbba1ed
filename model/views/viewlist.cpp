// The drawing's view list: standard, work-plane, dynamic and named views, making them current,
// identifying orientations, and the view record.
#include "model/views/viewlist.h"
#include "model/views/viewdialogs.h"

#include "foundation/base/strutil.h"
#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/strings/istring.h"
#include "foundation/strings/stringids.h"

#include <cmath>
#include <cstring>
#include <string>

// Keeps a drawing's views in one owning list and switches between them through two shared
// pointers, curDrawView for the drawing window and curview for drawing and picking. Lookups by id
// or name end in VIEW_SetCurviewPtr, which moves both pointers together unless curview is a
// drawing view's own view. New views are oriented first, then given a window rectangle and a home
// scale, then added and made current. What the layers above must do (menus, change marks, the work
// plane) goes through installed callbacks that are tested before use. The record functions at the
// end write and read one view as a fixed sequence of fields.
ViewListClass* viewlist = nullptr;

namespace {

ViewListServices gList;

// UI string text, "" without the string table.
std::string UiText(unsigned id) {
    return SS_Text(id);
}

// Compares at most n characters without regard to case and stops early at a common terminator, so
// "Top" equals "TOP". When n characters match before a terminator is reached the names count as
// equal, so n also limits how much of a long name matters.
bool ICompare(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        // Only a to z are folded; other bytes, such as accented letters, must match exactly.
        const auto up = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
        if (up(ca) != up(cb)) return false;
        if (!ca) return true;
    }
    return true;
}

void MarkChanged() {
    if (VIEW_Services().markChanged) VIEW_Services().markChanged();
}

void ViewChanged() {
    if (gList.viewChanged) gList.viewChanged();
}

// Without a preference service new views start at scale 1.0.
double HomeScale() {
    return VIEW_Services().homeScale ? VIEW_Services().homeScale() : 1.0;
}

struct StandardName {
    unsigned char id;
    unsigned ui;
};
// Pairs a view id with the number of the UI string that names it. InitStandard searches by these
// names as well as by id, so changing a string number makes it miss views stored under the old
// name and add new ones.
constexpr StandardName kStandardNames[] = {{1, 4013}, {2, 566},  {3, 565}, {4, 4012},
                                           {5, 4014}, {6, 2139}, {7, 567}, {8, 568}};
// Names for the orientations that only VIEW_GetViewName looks up. There is no entry for 38, so
// that id gets no name.
constexpr StandardName kOrientationNames[] = {{30, 4016}, {31, 4015}, {32, 4018},
                                              {33, 4017}, {34, 4020}, {35, 4019},
                                              {36, 4021}, {37, 4022}, {39, 568}};

// Returns 0 for an id outside 1 to 8, which VIEW_GetViewName takes as "no name".
unsigned StandardUi(unsigned char id) {
    for (const StandardName& s : kStandardNames)
        if (s.id == id) return s.ui;
    return 0;
}

// Reuses a live view with the same subtype and name and only turns it back to its standard
// orientation, leaving both current-view pointers alone. Otherwise it adds one.
ViewClass* InitStandard(unsigned char id, short aero) {
    // Found by its name; a view of another kind that carries the name does not count.
    const std::string name = UiText(StandardUi(id));
    for (long i = 0; viewlist && i < viewlist->Qty(); ++i) {
        ViewClass* v = (*viewlist)[i];
        if (v->IsLive() && v->IsSubType(255) == id &&
            ICompare(v->name, name.c_str(), VIEW_NAME_SIZE) &&
            std::strlen(v->name) == name.size()) {
            v->MakeView(id, aero);
            return v;
        }
    }
    // Adding a view makes it current, so curview is remembered and put back; the new view keeps
    // curview only when there was none before. curDrawView is not restored and stays on the added
    // view.
    ViewClass* saved = curview;
    ViewClass* v = VIEW_AddNewView(id, aero, name.c_str());
    if (v) curview = saved ? saved : v;
    return v;
}

} // namespace

// The list takes ownership. The returned pointer stays valid while the list grows, because the
// list moves the owning pointers and not the views themselves.
ViewClass* ViewListClass::Add(std::unique_ptr<ViewClass> view) {
    if (!view) return nullptr;
    views_.push_back(std::move(view));
    return views_.back().get();
}

// Erasing destroys the view, so pointers to it, curview and curDrawView included, must be moved
// elsewhere before the call.
bool ViewListClass::Remove(ViewClass* view) {
    for (auto it = views_.begin(); it != views_.end(); ++it) {
        if (it->get() == view) {
            views_.erase(it);
            return true;
        }
    }
    return false;
}

void VIEW_SetListServices(ViewListServices const& services) {
    gList = services;
}

// While curview is a drawing view's own view (auxView set), only curDrawView moves. After this
// call the two pointers can therefore differ, and code that means the window's view must use
// curDrawView.
void VIEW_SetCurviewPtr(ViewClass* v) {
    curDrawView = v;
    if (!curview || !curview->auxView) curview = v;
}

// Returns the first live view in list order with this subtype. IsSubType(255) yields the stored
// subtype itself rather than a match result.
ViewClass* VIEW_IdToClass(short id) {
    if (!viewlist) return nullptr;
    for (long i = 0; i < viewlist->Qty(); ++i) {
        ViewClass* v = (*viewlist)[i];
        if (v->IsLive() && v->IsSubType(255) == id) return v;
    }
    return nullptr;
}

ViewClass* VIEW_FindViewName(const char* name) {
    if (!viewlist || !name) return nullptr;
    for (long i = 0; i < viewlist->Qty(); ++i) {
        ViewClass* v = (*viewlist)[i];
        if (v->IsLive() && std::strlen(v->name) == std::strlen(name) &&
            ICompare(v->name, name, VIEW_NAME_SIZE)) {
            // The sign of eyeDistance switches perspective and its magnitude is the focal length,
            // so 0 carries neither. It is replaced by the default: parallel, focal length 100.
            if (v->eyeDistance == 0) v->eyeDistance = -100;
            return v;
        }
    }
    return nullptr;
}

// Selects by id for how 1 and 3 and by name for how 2. With 3 the extents are still marked stale,
// but the view-changed callback and the menu update are left out. When nothing matches, the
// current view stays and 0 is returned; otherwise the result is the view's subtype.
short VIEW_SetCurview(short how, long id, const char* name) {
    ViewClass* v = nullptr;
    if (how == 1 || how == 3)
        v = VIEW_IdToClass(static_cast<short>(id));
    else if (how == 2)
        v = VIEW_FindViewName(name);
    if (!v) return 0;
    VIEW_SetCurviewPtr(v);
    MarkChanged();
    if (how != 3) {
        ViewChanged();
        VIEW_UpdateMenu();
    }
    return v->IsSubType(255);
}

// Differs from VIEW_FindViewName in two ways: hidden views match too, since only deleted ones are
// skipped, and only the first 200 characters are compared. With refresh 0 it just moves the
// pointers and leaves redrawing and notification to the caller.
short VIEW_SetViewByName(const char* name, short refresh) {
    if (!name || !viewlist) return 0;
    for (long i = 0; i < viewlist->Qty(); ++i) {
        ViewClass* v = (*viewlist)[i];
        if (v->deleted || !ICompare(v->name, name, 200)) continue;
        VIEW_SetCurviewPtr(v);
        if (refresh) {
            curview->Change(1001);
            ViewChanged();
            MarkChanged();
            VIEW_UpdateMenu();
        }
        return 1;
    }
    return 0;
}

// Translates a menu item into a view. Negative items count the user views from 1, so -2 is the
// second entry of VIEW_UserViews; items 3 to 15 are ids 1 to 13, so item 5 selects id 3, the top
// view. Other items keep the current view but still run the refresh below.
void VIEW_Change(short item) {
    if (item < 0) {
        const std::vector<ViewClass*> users = VIEW_UserViews();
        const size_t n = static_cast<size_t>(-static_cast<int>(item));
        VIEW_SetCurview(2, 0, n >= 1 && n <= users.size() ? users[n - 1]->name : "");
    } else if (item >= 3 && item <= 15) {
        VIEW_SetCurview(1, item - 2, nullptr);
    }
    if (curDrawView) {
        curDrawView->Change(1001);
        curDrawView->UpdateScrollValues();
    }
    MarkChanged();
    VIEWUIO_UpdatePerspectiveTool();
}

void VIEW_UpdateMenu() {
    if (!curDrawView) return;
    const unsigned char id = curDrawView->IsSubType(255);
    // A named, work-plane or other non-standard view reports 0, so no standard entry stands for
    // it.
    if (gList.checkStandard) gList.checkStandard(id >= 1 && id <= 8 ? id : 0);
    curDrawView->UpdateScrollValues();
}

// Live user views in list order. VIEW_UpdateUserMenu fills the menu from this list and VIEW_Change
// indexes into it, so the order must stay the same for both or a menu entry would select the wrong
// view.
std::vector<ViewClass*> VIEW_UserViews() {
    std::vector<ViewClass*> out;
    if (!viewlist) return out;
    for (long i = 0; i < viewlist->Qty(); ++i) {
        ViewClass* v = (*viewlist)[i];
        if (v->IsLive() && v->IsSubType(VIEW_ID_USER)) out.push_back(v);
    }
    return out;
}

void VIEW_UpdateUserMenu() {
    if (!gList.userMenu) return;
    // The pointers refer to the name buffers inside the views, so they hold only as long as those
    // views exist and keep their names.
    std::vector<const char*> names;
    for (ViewClass* v : VIEW_UserViews())
        names.push_back(v->name);
    gList.userMenu(names);
}

namespace {

// Shared tail of both VIEW_AddNewView forms: takes an oriented view, gives it a window and a home
// scale, adds it and makes it current. Without a list it returns null and the view is destroyed
// with its pointer.
ViewClass* AddView(std::unique_ptr<ViewClass> v, unsigned char subtype) {
    if (!viewlist) return nullptr;
    // The rectangle comes from the drawing window if there is one, else from the current drawing
    // view; with neither, the view keeps its default of zeros.
    short l = 0, t = 0, r = 0, b = 0;
    if (VIEW_Services().drawLimits && VIEW_Services().drawLimits(&l, &t, &r, &b))
        v->SetWinLimits(l, t, r, b);
    else if (curDrawView)
        v->SetWinLimits(curDrawView->SMinX, curDrawView->SMinY, curDrawView->SMaxX,
                        curDrawView->SMaxY);
    v->Home(HomeScale());
    ViewClass* added = viewlist->Add(std::move(v));
    VIEW_SetCurviewPtr(added);
    // Only user views change the file and the user menu here; standard and work-plane views are
    // added without either notice.
    if (subtype == VIEW_ID_USER) {
        if (gList.fileChanged) gList.fileChanged();
        VIEW_UpdateUserMenu();
    }
    return added;
}

} // namespace

ViewClass* VIEW_AddNewView(Pt3D const& eye, Pt3D const& ref, Pt3D const& up, unsigned char subtype,
                           const char* name) {
    auto v = std::make_unique<ViewClass>();
    v->SetSubType(subtype);
    v->SetName(name);
    v->MakeView(eye, ref, up);
    return AddView(std::move(v), subtype);
}

ViewClass* VIEW_AddNewView(unsigned char id, short aero, const char* name) {
    auto v = std::make_unique<ViewClass>();
    v->SetSubType(id);
    v->SetName(name);
    // An id that MakeView does not know is rejected before anything is added, so the list and the
    // current view stay as they were.
    if (!v->MakeView(id, aero)) return nullptr;
    return AddView(std::move(v), id);
}

ViewClass* InitRightSideView(short aero) {
    return InitStandard(1, aero);
}
ViewClass* InitFrontView(short aero) {
    return InitStandard(2, aero);
}
ViewClass* InitTopView(short aero) {
    return InitStandard(3, aero);
}
ViewClass* InitLeftSideView(short aero) {
    return InitStandard(4, aero);
}
ViewClass* InitBackView(short aero) {
    return InitStandard(5, aero);
}
ViewClass* InitBottomView(short aero) {
    return InitStandard(6, aero);
}
ViewClass* InitIsometricView(short aero) {
    return InitStandard(7, aero);
}

// The top view comes last: adding a view moves curDrawView to it, so a freshly built set leaves
// the drawing window on the top view.
void VIEW_InitViews(short aero) {
    InitRightSideView(aero);
    InitFrontView(aero);
    InitLeftSideView(aero);
    InitBackView(aero);
    InitBottomView(aero);
    InitIsometricView(aero);
    InitStandard(8, aero);
    InitTopView(aero);
}

// Fills the given list with the eight standard views without looking for existing ones, so a
// second call on the same list adds duplicates. The top view (id 3) is made last and is the one
// returned.
ViewClass* VIEW_MakeStandardViews(ViewListClass& list, short left, short top, short right,
                                  short bottom, short aero) {
    ViewClass* made = nullptr;
    for (unsigned char id : {1, 2, 4, 5, 6, 7, 8, 3}) {
        auto v = std::make_unique<ViewClass>();
        v->SetSubType(id);
        v->SetName(UiText(StandardUi(id)).c_str());
        v->MakeView(id, aero);
        v->SetWinLimits(left, top, right, bottom);
        v->Home(HomeScale());
        made = list.Add(std::move(v));
    }
    // The current-view pointers move only when the list is the active one; a list built on the
    // side leaves the open drawing's view in place.
    if (viewlist == &list) VIEW_SetCurviewPtr(made);
    return made;
}

// Deletes the first live view with exactly this name; unlike in the lookups, case counts. The
// subtype is not checked, so a standard view can be deleted by its name as well.
short VIEW_DeleteUserView(const char* name) {
    if (!viewlist || !name) return 0;
    for (long i = 0; i < viewlist->Qty(); ++i) {
        ViewClass* v = (*viewlist)[i];
        if (!v->IsLive() || std::strcmp(v->name, name) != 0) continue;
        // The current view is recognised by its name, not its address, so another view sharing
        // that name is refused too. This also guarantees that curDrawView does not point at the
        // view removed below.
        if (curDrawView && std::strcmp(curDrawView->name, v->name) == 0) {
            if (gList.cannotDeleteCurrent) gList.cannotDeleteCurrent();
            continue;
        }
        // curview must leave the view before Remove destroys it. The name argument is not read
        // after that, so it may be the view's own name buffer.
        if (curview == v) curview = curDrawView;
        viewlist->Remove(v);
        VIEW_UpdateUserMenu();
        if (gList.fileChanged) gList.fileChanged();
        return 1;
    }
    return 0;
}

// buf must have room for VIEW_NAME_SIZE characters: the text is cut to 255 and a terminator
// follows. Id 2 uses a different string here than the one InitStandard names the view with.
short VIEW_GetViewName(char* buf, unsigned char id) {
    unsigned ui = id == 2 ? 1757 : StandardUi(id);
    for (const StandardName& s : kOrientationNames)
        if (s.id == id) ui = s.ui;
    if (!ui || !buf) return 0;
    std::strcpy(buf, UiText(ui).substr(0, VIEW_NAME_SIZE - 1).c_str());
    return 1;
}

// Identifies the orientation from the direction towards the eye (L) and the up direction (U). All
// three arguments are points, up included, so up is taken relative to ref. Eye (100,0,0), ref
// (0,0,0) and up (0,0,1) give L = (1,0,0) and U.z = 1, hence id 1. An unmatched orientation sets
// id to -1 and a fallback name, and the result is still 1.
short VIEW_GetViewIdName(Pt3D& eye, Pt3D& ref, Pt3D& up, short* id, char* name) {
    // A zero vector is returned unchanged, which avoids dividing by zero when eye and ref
    // coincide; it then matches no orientation.
    auto unit = [](Pt3D v) {
        const double l = v.length();
        return l > 0 ? Pt3D(v.x / l, v.y / l, v.z / l) : v;
    };
    const Pt3D L = unit(eye - ref), U = unit(up - ref);
    short found = -1;
    // The axis tests are exact, so a direction even slightly off an axis is not taken for a
    // standard view.
    if (U.z == 1) {
        if (L.x == -1) found = 4;
        if (L.x == 1) found = 1;
        if (L.y == -1) found = 2;
        if (L.y == 1) found = 5;
        struct Corner {
            Pt3D d;
            short id;
        };
        const Corner corners[] = {{Pt3D(500, -500, 500), 31},
                                  {Pt3D(500, 500, 500), 30},
                                  {Pt3D(500, -500, -500), 33},
                                  {Pt3D(500, 500, -500), 32},
                                  {Pt3D(-500, -500, 500), 35},
                                  {Pt3D(-500, 500, 500), 34},
                                  {Pt3D(-500, 500, -500), 36},
                                  {Pt3D(-500, -500, -500), 37},
                                  {Pt3D(0.764351, -0.5124, 0.391424), 39}};
        // Corner directions are not exact after normalising, so they are compared within 1e-6 per
        // component. Eye (200,-200,200) seen from the origin gives about (0.577,-0.577,0.577), the
        // same as the entry for 31.
        for (const Corner& c : corners) {
            const Pt3D u = unit(c.d);
            if (std::fabs(u.x - L.x) < 1e-6 && std::fabs(u.y - L.y) < 1e-6 &&
                std::fabs(u.z - L.z) < 1e-6)
                found = c.id;
        }
    } else if (U.y == 1 || U.y == -1) {
        if (L.z == 1)
            found = 3;
        else if (L.z == -1)
            found = 6;
        else if (L.x == 1)
            found = 1;
        else if (L.x == -1)
            found = 4;
        else if (L.y == 1)
            found = 2;
        else if (L.y == -1)
            found = 5;
    } else {
        // With any other up direction only looking straight down or up is recognised, so a top
        // view turned about z still counts as id 3.
        if (L.z == 1) found = 3;
        if (L.z == -1) found = 6;
    }
    if (id) *id = found;
    if (name && (found < 0 || !VIEW_GetViewName(name, static_cast<unsigned char>(found))))
        std::strcpy(name, UiText(kStr745_UnknownLayers).substr(0, VIEW_NAME_SIZE - 1).c_str());
    return 1;
}

// The one view every interactive rotation turns, so rotating never changes a standard or named
// view: made (once) from the drawing window's view, or reset to it, and made current with its
// window.
ViewClass* VIEW_GetDynamicView() {
    if (!viewlist || !curDrawView) return nullptr;
    ViewClass* from = curDrawView;
    // Camera and view window are copied first because the current view may already be the dynamic
    // one; MakeView would then be changing the values still to be read.
    const Pt3D eye = from->eyePt, ref = from->refPt, up = from->upPt;
    const Pt3D lo = from->viewMin, hi = from->viewMax;
    const std::string name = UiText(kStr586_DynamicView);
    ViewClass* dyn = nullptr;
    for (long i = 0; i < viewlist->Qty() && !dyn; ++i) {
        ViewClass* v = (*viewlist)[i];
        if (v->IsLive() && v->IsSubType(VIEW_ID_USER) && name == v->name) dyn = v;
    }
    if (dyn) {
        dyn->MakeView(eye, ref, up);
        VIEW_SetCurviewPtr(dyn);
    } else {
        // Built here rather than through AddView, so no home scale is applied and the file is not
        // reported as changed. Its subtype is the user one, so the user menu must be refreshed.
        auto v = std::make_unique<ViewClass>();
        v->SetSubType(VIEW_ID_USER);
        v->SetName(name.c_str());
        v->MakeView(eye, ref, up);
        v->SetWinLimits(from->SMinX, from->SMinY, from->SMaxX, from->SMaxY);
        v->eyeDistance = from->eyeDistance;
        dyn = viewlist->Add(std::move(v));
        VIEW_SetCurviewPtr(dyn);
        VIEW_UpdateUserMenu();
        VIEW_UpdateMenu();
    }
    // Puts back the source's x and y window, so that rotation starts from the same picture.
    dyn->SetViewLimits(lo.x, lo.y, 0, hi.x, hi.y, 0, 0);
    ViewChanged();
    // This is the dynamic view unless a drawing view's own view was current, in which case that
    // one stays in curview and is returned.
    return curview;
}

// Looks at the work plane along its normal, with the plane's y axis up. The work-plane view is
// found by name and turned, or added the first time; without a work-plane service the xy plane is
// used.
void View_ConPlane() {
    Pt3D normal(0, 0, 1), yAxis(0, 1, 0);
    if (gList.workPlane) gList.workPlane(&normal, &yAxis);
    const double l = normal.length();
    // The eye lies 100 units along the normal whatever its length: (3,0,4) has length 5 and gives
    // (60,0,80). A zero normal falls back to looking down z.
    const Pt3D eye =
        l > 0 ? Pt3D(normal.x * 100 / l, normal.y * 100 / l, normal.z * 100 / l) : Pt3D(0, 0, 100);
    const std::string name = UiText(kStr576_WorkPlaneView);
    if (VIEW_SetCurview(2, -1, name.c_str()) && curDrawView)
        curDrawView->MakeView(eye, Pt3D(0, 0, 0), yAxis);
    else
        VIEW_AddNewView(eye, Pt3D(0, 0, 0), yAxis, VIEW_ID_WORKPLANE, name.c_str());
    ViewChanged();
    if (curDrawView) curDrawView->Repaint(1, 1, 1, nullptr);
}

// The runner lives inside the function and is built on first use, so it can be installed during
// start-up regardless of the order in which files are initialised.
DLG_ViewDefinitionRunner& DLG_ViewDefinitionSlot() {
    static DLG_ViewDefinitionRunner runner;
    return runner;
}

short DLG_ViewDefinition(short asNew, ViewClass* view) {
    DLG_ViewDefinitionRunner& runner = DLG_ViewDefinitionSlot();
    // With no dialog installed the result is 0, the same as Cancel, so callers need no separate
    // case.
    return runner ? runner(asNew, view) : 0;
}

VIEWUIO_PerspectiveDistRunner& VIEWUIO_PerspectiveDistSlot() {
    static VIEWUIO_PerspectiveDistRunner runner;
    return runner;
}

// Edits curview whatever its kind; the file is marked changed only after OK.
short VIEW_ModifyUserView(short) {
    if (!curview || !DLG_ViewDefinition(0, curview)) return 0;
    if (gList.fileChanged) gList.fileChanged();
    return 1;
}

// Hidden and deleted views are resized too, so one that is shown again later already fits the
// window.
void VIEW_ChangeAllSizes() {
    if (!viewlist) return;
    for (long i = 0; i < viewlist->Qty(); ++i)
        (*viewlist)[i]->ChangeSize();
}

// The arguments come as left, right, top, bottom, while SetWinLimits takes left, top, right,
// bottom. The view window is then applied again, so that it is worked out against the new
// rectangle.
void VIEW_SetScale(short left, short right, short top, short bottom) {
    if (!curDrawView) return;
    curDrawView->SetWinLimits(left, top, right, bottom);
    curDrawView->UpdateExtents(curDrawView->viewMin, curDrawView->viewMax);
}

short VIEW_SetPerspective(short on) {
    if (!curview) return 1;
    curview->Perspective(on);
    MarkChanged();
    curview->UpdateExtents(curview->viewMin, curview->viewMax);
    MarkChanged();
    return 1;
}

void VIEW_NormalToView() {
    if (curDrawView) curDrawView->Change(13);
}

void VIEWUIO_UpdatePerspectiveTool() {
    if (gViewToolsRefresh) gViewToolsRefresh();
}

// ---- The view record

short VIEW_WriteRecord(ViewClass const& v, long file, char mode) {
    // The position is taken before the first field so that FILEIO_SetDataSize can fill in the
    // record's size once everything is written.
    const long pos = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 1);
    FILEIO_write_start(file, mode, "View");
    // The stored length includes the terminator: "Top" is written as 4.
    const short n = static_cast<short>(std::strlen(v.name) + 1);
    FILEIO_write_short(file, mode, n);
    FILEIO_write_string(file, mode, v.name, n);
    v.viewMatrix.Write(file, mode, "View matrix");
    v.viewMatrixInverse.Write(file, mode, "View matrix Inverse");
    FILEIO_write_short(file, mode, v.reserved1);
    FILEIO_write_short(file, mode, v.reserved2);
    v.eyePt.Write(file, mode, "Eye Pt");
    v.refPt.Write(file, mode, "Ref Pt");
    v.upPt.Write(file, mode, "Up Pt");
    v.viewNorm.Write(file, mode, "View Norm");
    auto triple = [&](const char* tag, double a, double b, double c) {
        FILEIO_write_start(file, mode, tag);
        FILEIO_write_double(file, mode, a);
        FILEIO_write_double(file, mode, b);
        FILEIO_write_double(file, mode, c);
        FILEIO_write_end(file, mode);
    };
    triple("View Min", v.viewMin.x, v.viewMin.y, v.viewMin.z);
    triple("View Max", v.viewMax.x, v.viewMax.y, v.viewMax.z);
    FILEIO_write_start(file, mode, "SMinX, SMaxX, SMinY, SMaxY");
    FILEIO_write_short(file, mode, v.SMinX);
    FILEIO_write_short(file, mode, v.SMaxX);
    FILEIO_write_short(file, mode, v.SMinY);
    FILEIO_write_short(file, mode, v.SMaxY);
    FILEIO_write_end(file, mode);
    triple("X-Scale, Y-Scale, Depth", v.xScale, v.yScale, v.depth);
    // Of the eight previous views only ring slot 0 is stored; the reader copies it into all eight.
    triple("Old View Min", v.oldViewMinX[0], v.oldViewMinY[0], v.oldViewMinZ[0]);
    triple("Old View Max", v.oldViewMaxX[0], v.oldViewMaxY[0], v.oldViewMaxZ[0]);
    FILEIO_write_double(file, mode, v.fitMinZ);
    FILEIO_write_double(file, mode, v.fitMaxZ);
    FILEIO_write_double(file, mode, v.fieldOfView);
    FILEIO_write_double(file, mode, v.eyeDistance);
    FILEIO_write_end(file, mode);
    FILEIO_SetDataSize(file, mode, pos);
    return 101;
}

// Returns 101 when the view was read, 100 when the mode or version is not handled and 102 when the
// data is damaged. The view changes only with 101.
short VIEW_ReadRecord(ViewClass& v, long file, char mode) {
    if (mode == 4) return 100;
    // Clears a failure left by earlier reading, which would otherwise make this record look
    // damaged.
    fileio_ClearReadFailure();
    FILEIO_GetDataSize(file, mode);
    const short version = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed()) return 102;
    if (version != 1) return 100;
    // Read into a copy so a damaged record leaves the view as it was.
    ViewClass r(v);
    FILEIO_read_start(file, mode);
    // The length is checked for failure and sign before it becomes a buffer size; a negative short
    // would turn into a huge one.
    const short n = FILEIO_read_short(file, mode);
    if (fileio_ReadFailed() || n < 0) return 102;
    std::memset(r.name, 0, sizeof r.name);
    if (n > 0) {
        // A longer stored name keeps its first 255 characters; the rest is read and dropped
        // so the stream stays in step.
        std::string buffer(static_cast<size_t>(n) + 1, '\0');
        // In text the characters follow the length on its line, after one separator.
        if (mode == 1 && asc_Start > 0)
            if (std::FILE* f = FILEIO_File(file)) std::getc(f);
        if (FILEIO_read_string(file, mode, buffer.data(), n) < 0) return 102;
        std::strncpy(r.name, buffer.c_str(), VIEW_NAME_SIZE - 1);
    }
    r.viewMatrix.Read(file, mode, "View matrix");
    r.viewMatrixInverse.Read(file, mode, "View matrix Inverse");
    r.reserved1 = FILEIO_read_short(file, mode);
    r.reserved2 = FILEIO_read_short(file, mode);
    r.eyePt.Read(file, mode, "Eye Pt");
    r.refPt.Read(file, mode, "Ref Pt");
    r.upPt.Read(file, mode, "Up Pt");
    r.viewNorm.Read(file, mode, "View Norm");
    auto triple = [&](double& a, double& b, double& c) {
        FILEIO_read_start(file, mode);
        a = FILEIO_read_double(file, mode);
        b = FILEIO_read_double(file, mode);
        c = FILEIO_read_double(file, mode);
        FILEIO_read_end(file, mode);
    };
    triple(r.viewMin.x, r.viewMin.y, r.viewMin.z);
    triple(r.viewMax.x, r.viewMax.y, r.viewMax.z);
    FILEIO_read_start(file, mode);
    r.SMinX = FILEIO_read_short(file, mode);
    r.SMaxX = FILEIO_read_short(file, mode);
    r.SMinY = FILEIO_read_short(file, mode);
    r.SMaxY = FILEIO_read_short(file, mode);
    FILEIO_read_end(file, mode);
    triple(r.xScale, r.yScale, r.depth);
    double lo[3], hi[3];
    triple(lo[0], lo[1], lo[2]);
    triple(hi[0], hi[1], hi[2]);
    // Filling the whole ring means that going back finds the stored window whatever prevIndex the
    // view had before.
    for (int i = 0; i < 8; ++i) {
        r.oldViewMinX[i] = lo[0];
        r.oldViewMinY[i] = lo[1];
        r.oldViewMinZ[i] = lo[2];
        r.oldViewMaxX[i] = hi[0];
        r.oldViewMaxY[i] = hi[1];
        r.oldViewMaxZ[i] = hi[2];
    }
    r.fitMinZ = FILEIO_read_double(file, mode);
    r.fitMaxZ = FILEIO_read_double(file, mode);
    r.fieldOfView = FILEIO_read_double(file, mode);
    r.eyeDistance = FILEIO_read_double(file, mode);
    FILEIO_read_end(file, mode);
    // One check covers the reads since the name, because their values have gone only into the
    // copy.
    if (fileio_ReadFailed()) return 102;
    // Written as a negated range test so that NaN, which fails both comparisons, also becomes 60
    // degrees.
    if (!(r.fieldOfView >= 1e-6 && r.fieldOfView <= 180)) r.fieldOfView = 60;
    // A bad angle has a usable default, but an infinite or NaN scale would spoil the mapping to
    // pixels, so the record is refused.
    if (!std::isfinite(r.xScale) || !std::isfinite(r.yScale)) return 102;
    // The copy started from v, so members outside the record, such as the subtype and entityId,
    // keep their values.
    v = r;
    return 101;
}
