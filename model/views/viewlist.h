#pragma once
// The views of a drawing: the list that owns them, the standard, work-plane, dynamic and named
// views, finding and making views current, identifying standard orientations, and the record
// of one view in the drawing file.

#include "model/views/view.h"

#include <memory>
#include <vector>

// View ids (the view's subtype).
inline constexpr unsigned char VIEW_ID_USER = 20;
inline constexpr unsigned char VIEW_ID_WORKPLANE = 200;

// The views of one drawing, in list order; the list owns them.
class ViewListClass {
public:
    ViewClass* Add(std::unique_ptr<ViewClass> view);
    // Removes and destroys the view; false when it is not in the list.
    bool Remove(ViewClass* view);
    long Qty() const { return static_cast<long>(views_.size()); }
    ViewClass* operator[](long i) const {
        return i >= 0 && i < Qty() ? views_[static_cast<size_t>(i)].get() : nullptr;
    }
    void Clear() { views_.clear(); }
    bool Contains(ViewClass const* view) const {
        for (auto const& v : views_)
            if (v.get() == view) return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<ViewClass>> views_;
};

// The current drawing's views; null with no drawing.
extern ViewListClass* viewlist;

// Menu and window refreshes the view list asks of the layers above it (each may stay null).
struct ViewListServices {
    // Checks the standard view of the id in the View menu (0: none).
    void (*checkStandard)(unsigned char id) = nullptr;
    // Lists the user views' names in the user-view menus.
    void (*userMenu)(std::vector<const char*> const& names) = nullptr;
    // Refreshes the window's document pointers, title and perspective tool after a change of
    // the current view.
    void (*viewChanged)() = nullptr;
    // Warns that the current view cannot be deleted.
    void (*cannotDeleteCurrent)() = nullptr;
    // Marks the drawing modified.
    void (*fileChanged)() = nullptr;
    // The work plane's normal and y axis, for the work-plane view.
    bool (*workPlane)(Pt3D* normal, Pt3D* yAxis) = nullptr;
};
void VIEW_SetListServices(ViewListServices const& services);

void VIEW_SetCurviewPtr(ViewClass* v);
ViewClass* VIEW_IdToClass(short id);
ViewClass* VIEW_FindViewName(const char* name);
short VIEW_SetCurview(short how, long id, const char* name);
short VIEW_SetViewByName(const char* name, short refresh);
void VIEW_Change(short item);
void VIEW_UpdateMenu();
void VIEW_UpdateUserMenu();
ViewClass* VIEW_AddNewView(Pt3D const& eye, Pt3D const& ref, Pt3D const& up, unsigned char subtype,
                           const char* name);
ViewClass* VIEW_AddNewView(unsigned char id, short aero, const char* name);
ViewClass* InitRightSideView(short aero);
ViewClass* InitFrontView(short aero);
ViewClass* InitTopView(short aero);
ViewClass* InitLeftSideView(short aero);
ViewClass* InitBackView(short aero);
ViewClass* InitBottomView(short aero);
ViewClass* InitIsometricView(short aero);
void VIEW_InitViews(short aero);
// Fills an empty list with the standard views of a drawing area (Top last, and current when
// the list is viewlist); the Top view.
ViewClass* VIEW_MakeStandardViews(ViewListClass& list, short left, short top, short right,
                                  short bottom, short aero);
// Deletes the user view of that name (the text of its item in the user-view menu); refuses the
// current view. 1 when one was deleted.
short VIEW_DeleteUserView(const char* name);
short VIEW_GetViewName(char* buf, unsigned char id);
short VIEW_GetViewIdName(Pt3D& eye, Pt3D& ref, Pt3D& up, short* id, char* name);
// The live user views, in list order.
std::vector<ViewClass*> VIEW_UserViews();
// The dynamic view that interactive rotations turn (a user view made on first use).
ViewClass* VIEW_GetDynamicView();
// Edits the current view with the view definition dialog; the drawing is marked modified when
// the dialog changed it. 1 when it did.
short VIEW_ModifyUserView(short unused);
void View_ConPlane();
void VIEW_ChangeAllSizes();
void VIEW_SetScale(short left, short right, short top, short bottom);
short VIEW_SetPerspective(short on);
void VIEW_NormalToView();
// Refresh the perspective tool after the current view changed: the view tools palette, once
// built, installs the refresh.
void VIEWUIO_UpdatePerspectiveTool();
inline void (*gViewToolsRefresh)() = nullptr;

// The view record: 101 written or read, 100 not read (stream mode 4 or another version), 102
// when the stream ran out or held a damaged value.
short VIEW_WriteRecord(ViewClass const& v, long file, char mode);
short VIEW_ReadRecord(ViewClass& v, long file, char mode);
