#pragma once
// The render library palette (Window > Render Library): the backgrounds, decals, foregrounds,
// materials and environment maps of the library as a grid of preview thumbnails, one kind at a
// time and filtered by category. A thumbnail dragged into the drawing applies its library item (a
// decal is laid on the face under the mouse); the grid's context menu creates, applies, deletes and
// re-previews library items. The palette owns the five libraries for the whole process: other
// dialogs reach them through its accessors, which make the palette, hidden, on first use.

#include "interaction/ui/dialogc.h"
#include "model/render/renderlibrary.h"
#include "model/render/scenelibs.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class EVT_DAClass;
class kvoTimer;
class EntData;
class kvoDropDownControl;
class kvoPopupMenu;
class kvoRenderMaterial;
class kvoSliderControl;

class kvoRenderLibraryDlgC : public kvoDialog {
public:
    enum : unsigned {
        kGridBox = 101,
        kTypeDD = 102,
        kCatDD = 103,
        kVBar = 104,
        kHBar = 105,
    };
    // Layouts: also the id of the scroll bar in use.
    enum : unsigned { kVertical = 104, kHorizontal = 105 };
    static constexpr int kPitch = 70;

    struct TypeEntry {
        kvoRenderSpecDB* db = nullptr;
        std::string category;
        short kind = 0;
    };
    struct Cell {
        std::string name;
        long index = -1;
    };
    struct ScrollLimits {
        long maximum = 1;
        long step = 0;
        long page = 0;
        bool enabled = false;
    };

    kvoRenderLibraryDlgC(unsigned value, unsigned style);
    ~kvoRenderLibraryDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;

    // 1 when the library item was added (the library then owns it); 0 leaves it with the caller.
    short AddSpec(kvoRenderSpec* spec);
    // 1 when the library item file was deleted and the library item left its library and was
    // destroyed. A file that cannot be deleted keeps the library item in its library: 0, and the
    // user is told why.
    short DeleteSpec(kvoRenderSpec* spec);
    // A user material or decal saved again under its category and name (the user said Yes to
    // replacing it): the new one takes the old one's place, and the old one's file goes unless
    // the new one was written over it.
    short ReplaceUserSpec(kvoRenderSpec* spec);
    short EditUserMaterial(kvoRenderSpec*) { return 0; }

    // Grid sizes for a proposed client size, snapped to whole cells.
    static void _CalcHtWdRowsCols(unsigned layout, short& height, short& width,
                                  unsigned short& rows, unsigned short& columns);
    // The same, switching the layout when the grid is of the wrong shape.
    static void _FitHtWdRowsCols(unsigned& layout, short& height, short& width,
                                 unsigned short& rows, unsigned short& columns);
    static ScrollLimits CalcScrollLimits(unsigned layout, unsigned short rows,
                                         unsigned short columns, long count);
    static long CellIndex(unsigned layout, long first, int row, int column, unsigned short rows,
                          unsigned short columns);

    void _HandleResize(short height, short width);
    bool _SpecIsCurCat(const kvoRenderSpec* spec) const;
    // The library item under a client point; false off the grid or past the cells.
    bool _MapMousePosToSpec(const kvoPoint& p, kvoRenderSpec** spec, long* index) const;
    short _CheckSpecUnderMouse(const kvoPoint& screenPoint);
    // Builds, shows and carries out the grid's context menu; the command's result, 0 for none.
    short _HandlePopupMenu(short kind, const kvoPoint& screenPoint, short extended);
    // The entries of the context menu for the current state, as labels ("-" a separator) with
    // their enabled flags.
    void _BuildPopupMenu(kvoPopupMenu& menu, short kind, short extended, std::vector<int>& what);
    void _TypeChange(bool force);
    void _CatChange(bool force);
    void _LoadCatDD();
    void _LoadCellItems();
    void _DoPaint();

    kvoRenderSpecDB* CurDB() const;
    kvoRenderSpecDB* DB(int type) const;
    // The library that holds items of the render item's kind.
    kvoRenderSpecDB* _DBOf(const kvoRenderSpec* spec) const;
    int CurType() const { return m_curType; }
    int CurCat() const { return m_curCat; }
    unsigned Layout() const { return m_layout; }
    unsigned short Rows() const { return m_rows; }
    unsigned short Columns() const { return m_columns; }
    const kvoRect& GridRect() const { return m_grid; }
    const std::vector<Cell>& Cells() const { return m_cells; }
    kvoRenderSpec* HotSpec() const { return m_hot; }
    long PreviewsShown() const { return m_previewsShown; }
    long PreviewsRendered() const { return m_previewsRendered; }
    // While the palette shows and a renderer is installed, the previews its visible cells lack
    // are rendered one at a time between events and kept in the library items' cache; each item
    // is tried once. 1 when one was rendered now, 0 when none was (none left, none can be, or
    // a render is under way: then it waits for the next turn).
    short _RenderAMissingPreview();
    long PreviewsMade() const { return m_previewsMade; }
    kvoDropDownControl* TypeDD() const { return m_typeDD; }
    kvoDropDownControl* CatDD() const { return m_catDD; }
    const std::vector<TypeEntry>& Types() const { return m_types; }
    long _CurScrollVal() const;
    // The thumbnail rectangle of a cell-list entry that is visible; false otherwise.
    bool CellRect(long entry, kvoRect& r) const;

    // Runs one drag of a library item into the drawing: mode 1 applies to the object under the
    // mouse on release, mode 2 lays a decal on the face under the mouse.
    static void HandleDragDrop(short mode, short (*track)(EVT_DAClass*, Pt3D, short),
                               kvoRenderSpec* spec);
    static short _ObjectTrackCB(EVT_DAClass* acc, Pt3D point, short phase);
    static short _DecalFaceTrackCB(EVT_DAClass* acc, Pt3D point, short phase);

private:
    short evtDLG_RenderLibrary(kvoEvent& event);
    short evtSB_Grid(kvoEvent& event);
    // The grid's tooltip (reason 0xD00 on the box): the hot library item's full name and what to
    // do with it; without one, on materials, the context menu's hint.
    short evtBOX_Grid(kvoEvent& event);
    void _ShowGridToolTip(const kvoPoint& screenPoint);
    short _OnMouse(kvoEvent& event);
    void _OnSizing(kvoEventDlg& event);
    void _SetScrollLimits();
    void _PaintCell(const kvoRect& rect, const kvoRenderImage& image);
    void _SetTitle(const std::string& title);
    short _Apply(kvoRenderSpec* spec, short kind);
    short _NewDecal();
    short _NewMaterial();
    void _UpdatePreviews(bool all);
    void _AfterDelete(kvoRenderSpec* spec);
    // Takes the library item out of its library and destroys it; its file is left alone.
    void _Forget(kvoRenderSpecDB* db, kvoRenderSpec* spec);

    kvoBackgroundSpecDB m_bgDB;
    kvoDecalSpecDB m_decalDB;
    kvoForegroundSpecDB m_fgDB;
    kvoRenderMaterialDB m_matDB;
    kvoEnvMapSpecDB m_envDB;
    std::vector<TypeEntry> m_types;
    kvoRect m_grid{0, 0, 100, 100};
    kvoPoint m_lastMouse{-1, -1};
    unsigned m_layout = kHorizontal;
    unsigned short m_rows = 0, m_columns = 0;
    kvoControl* m_box = nullptr;
    kvoDropDownControl* m_typeDD = nullptr;
    kvoDropDownControl* m_catDD = nullptr;
    kvoSliderControl* m_vBar = nullptr;
    kvoSliderControl* m_hBar = nullptr;
    int m_curType = -1;
    int m_curCat = -1;
    unsigned short m_lastRows = 0, m_lastColumns = 0;
    std::vector<Cell> m_cells;
    kvoRenderSpec* m_hot = nullptr;
    // Update all previews: the items the progress window named, and how many rendered.
    long m_previewsShown = 0;
    long m_previewsRendered = 0;
    std::string m_title;
    bool m_dragging = false;
    // The missing previews' turns: the timer, the items tried (by file) and how many made.
    std::unique_ptr<kvoTimer> m_previewTimer;
    std::set<std::string> m_previewsTried;
    bool m_noRenderer = false;
    long m_previewsMade = 0;
    // The visible cell's item that lacks a preview and has not been tried; null for none.
    kvoRenderSpec* _MissingPreview() const;
};

// The palette of the process; null until it is first made.
extern kvoRenderLibraryDlgC* RENLIBDLG_pDlg;

// The Window menu's entry: 0 makes the palette when missing and, unless createOnly, shows or
// hides it; 99 shows it when it was shown at the last quit, 100 stores whether it is shown.
short RENLIBDLG_MenuRenLibraryCB(unsigned command, unsigned createOnly);
kvoRenderSpecDB* RENLIBDLG_GetBgDB();
kvoRenderSpecDB* RENLIBDLG_GetDecalDB();
kvoRenderSpecDB* RENLIBDLG_GetFgDB();
kvoRenderSpecDB* RENLIBDLG_GetMatDB();
kvoRenderSpecDB* RENLIBDLG_GetEnvMapDB();
// 0 destroys the palette (shut-down); any other value does nothing.
short RENLIBDLG_Init(short starting);
short RENLIBDLG_ShowWindow(short show);
// Adds a copy of the material's library item to the library: 1 when added.
short RENLIBDLG_AddUserMaterial(kvoRenderMaterial& material);
// Installs the palette behind Window > Render Library and the library getters of the decal and
// environment-map dialogs.
void RENLIBDLG_Install();

// The picture shown where a library item or the material editor has no preview image.
struct SysImage;
SysImage* RENLIBDLG_NoPreviewPicture();
