// The Symbols page of the design explorer and its symbol library control: the folder tree, the
// icons of one folder, the drag of a symbol into the drawing, and the splitter between them.

#include "interaction/dialogs/desymbols.h"

#include "foundation/base/strutil.h"
#include "interaction/dialogs/symlibdlg.h"
#include "interaction/filemgr/fileopen.h"
#include "interaction/ui/events/events.h"
#include "model/annotations/symbol.h"
#include "model/filemgr/appfolders.h"
#include "model/filemgr/native_reader.h"
#include "model/globals/globals.h"
#include "platform/system/sys_controls.h"
#include "platform/system/sys_cursor.h"
#include "platform/system/sys_draw2d.h"
#include "platform/system/sys_files.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_raster.h"
#include "platform/system/sys_windows.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// Record size handed to the kvoList objects that the directory and file listings fill with names.
constexpr long kNameRecord = 512;
// Side of the square icon in pixels. Both pictures below fill a buffer of 96 x 96 x 4 bytes, so a
// change here also needs new page coordinates in DocumentPicture.
constexpr int kIcon = 96;

// The palette and the item of the drag under way.
kvoDialog* g_dragPalette = nullptr;
// Both pointers are borrowed and set just for the duration of EVT_ActivateDragDrop in _OnMouseBtn.
// The static callback _TrackCB has no control to ask, so it finds the palette and the item here.
kvoSymbolLibraryItem* g_dragItem = nullptr;

// The icons made so far, by path: the file's modification time and the image.
struct CachedIcon {
    // Holds -1 for a path that stat could not read, so a file that turns up later compares as
    // changed and gets drawn.
    long long mtime = 0;
    CGImageRef image = nullptr;
};
// Every image made stands once in refs (an icon reference is its index + 1) and is released
// with the store at the end of the run.
struct IconStore {
    std::map<std::string, CachedIcon> cache;
    std::vector<CGImageRef> refs;
    ~IconStore() {
        for (CGImageRef image : refs)
            SYS_ReleaseImage(image);
    }
};
// The store is built on the first call and destroyed at program exit, when its destructor releases
// the images.
IconStore& Icons() {
    static IconStore store;
    return store;
}
std::map<std::string, CachedIcon>& IconCache() {
    return Icons().cache;
}
std::vector<CGImageRef>& IconRefs() {
    return Icons().refs;
}

// A plain document: a white page with a folded corner, framed in black.
CGImageRef DocumentPicture() {
    constexpr int n = kIcon;
    std::vector<unsigned char> px(static_cast<size_t>(n) * n * 4, 255);
    // Writes the three colour bytes and leaves the fourth at the 255 the buffer was filled with,
    // so the pixel stays opaque.
    auto set = [&](int x, int y, unsigned char v) {
        unsigned char* p = &px[(static_cast<size_t>(y) * n + x) * 4];
        p[0] = p[1] = p[2] = v;
    };
    // The page is 60 x 80 pixels, centred in the icon: 18 pixels stay free left and right (96 - 77
    // - 1 = 18), and 8 above and below.
    const int left = 18, right = 77, top = 8, bottom = 87, fold = 16;
    for (int y = top; y <= bottom; ++y) {
        set(left, y, 0);
        // The right edge starts at y = 24 and the top edge ends at x = 61, which leaves the corner
        // open for the fold.
        if (y >= top + fold) set(right, y, 0);
    }
    for (int x = left; x <= right; ++x) {
        set(x, bottom, 0);
        if (x <= right - fold) set(x, top, 0);
    }
    // Three strokes make the fold: the diagonal from (61, 8) to (77, 24), the vertical at x = 61
    // and the horizontal at y = 24.
    for (int i = 0; i <= fold; ++i) {
        set(right - fold + i, top + i, 0);
        set(right - fold, top + i, 0);
        set(right - fold + i, top + fold, 0);
    }
    return CreateCGImageFromRGBABitmap(n, n, px.data());
}

// The symbol file's own drawing: what it shows, seen from the top and fitted black on white into
// the icon. Read apart from the open document; null when the file has nothing to show or cannot
// be read whole.
CGImageRef DrawingPicture(const char* path) {
    const std::unique_ptr<NativePrivateDrawing> drawing = NATIVE_ReadPrivate(path);
    if (!drawing) return nullptr;
    // The box ends at 95, the last pixel index that the loop below reads from the mask.
    const auto segments = SYMBOL_PreviewSegments(drawing->Shown(), 0, 0, kIcon - 1, kIcon - 1);
    if (segments.empty()) return nullptr;
    RasterMask ink(RasterRect{0, 0, kIcon, kIcon});
    for (const auto& s : segments)
        RAS_Line(ink, s[0], s[1], s[2], s[3], 1, 1);
    std::vector<unsigned char> px(static_cast<size_t>(kIcon) * kIcon * 4, 255);
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
            unsigned char* p = &px[(static_cast<size_t>(y) * kIcon + x) * 4];
            // Turns ink coverage into grey: 255 gives black, 0 leaves the paper white, and values
            // between them give grey.
            p[0] = p[1] = p[2] = static_cast<unsigned char>(255 - ink.At(x, y));
        }
    return CreateCGImageFromRGBABitmap(kIcon, kIcon, px.data());
}

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// Copies the names out of the list in list order, skipping null entries, so the callers can loop
// over plain strings.
std::vector<std::string> Names(const kvoList& list) {
    std::vector<std::string> names;
    for (long i = 0; i < list.Qty(); ++i)
        if (const char* name = static_cast<const char*>(list.Data(i))) names.emplace_back(name);
    return names;
}

// Lets callers compute in int. The narrowing happens here, so each edge has to fit a short.
kvoRect MakeRect(int l, int t, int r, int b) {
    return kvoRect(static_cast<short>(l), static_cast<short>(t), static_cast<short>(r),
                   static_cast<short>(b));
}

// The symbols folder: the user's copy, else the all-users copy, else the application's.
std::string SymbolsFolder() {
    std::string folder;
    // The order decides: the first folder that exists wins, and the folders are not merged.
    for (const std::string& candidate :
         {_QueryFolderPath(34, _GetUserDirectory()), _QueryFolderPath(34, _GetAllUsersDirectory()),
          _QueryAppFolderPath(34)})
        if (_FolderExist(candidate)) {
            folder = candidate;
            break;
        }
    // With none of the three on disk the application's path is still returned. _FillTree then
    // fails its stat and leaves the tree empty.
    if (folder.empty()) folder = _QueryAppFolderPath(34);
    // _FillTree, _GetPath and LoadPreviewImages append names directly to this path, so it has to
    // end in a separator.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

// Returns a number that stands for the file's icon: its index in refs plus 1, so the third image
// made gives 3. 0 means no path or no image. The picture is made again when the modification time
// differs from the cached one; otherwise the cached image is found and its number returned.
long GetIconRefFromFile(const char* path) {
    if (!path || !*path) return 0;
    struct stat info;
    const long long mtime = stat(path, &info) == 0 ? static_cast<long long>(info.st_mtime) : -1;
    CachedIcon& cached = IconCache()[path];
    auto& refs = IconRefs();
    if (!cached.image || cached.mtime != mtime) {
        // A file that cannot be found is not read and gets the plain page at once. The page is
        // also the fallback when the drawing yields no picture.
        CGImageRef made = mtime >= 0 ? DrawingPicture(path) : nullptr;
        if (!made) made = DocumentPicture();
        if (!made) return 0;
        // A changed file's new picture takes its old one's reference, which rows may hold.
        for (CGImageRef& r : refs)
            if (cached.image && r == cached.image) r = made;
        // Comes after the loop above has swapped the old image out of refs. An image released here
        // but still listed there would be released again by the store's destructor.
        if (cached.image) SYS_ReleaseImage(cached.image);
        cached.image = made;
        cached.mtime = mtime;
    }
    // An image already in refs keeps its number, including one just swapped in for a changed file.
    // A first image for a path is appended below.
    for (size_t i = 0; i < refs.size(); ++i)
        if (refs[i] == cached.image) return static_cast<long>(i + 1);
    refs.push_back(cached.image);
    return static_cast<long>(refs.size());
}

// Returns null for 0, negative numbers and numbers past the end. The image still belongs to the
// store and is released when its file changes, so keep the number rather than the pointer.
CGImageRef GetIconImage(long ref) {
    auto& refs = IconRefs();
    return ref > 0 && static_cast<size_t>(ref) <= refs.size() ? refs[size_t(ref - 1)] : nullptr;
}

// ---- Items and list

kvoSymbolLibraryItem::kvoSymbolLibraryItem(long iconRef, const char* fileName) : m_icon(iconRef) {
    SetFileName(fileName);
}

kvoSymbolLibraryItem::~kvoSymbolLibraryItem() {
    delete[] m_name;
}

// Keeps its own copy of the name, which the destructor frees. Null leaves the item without a name.
void kvoSymbolLibraryItem::SetFileName(const char* name) {
    delete[] m_name;
    m_name = nullptr;
    if (!name) return;
    m_name = new char[std::strlen(name) + 1];
    std::strcpy(m_name, name);
}

// Once added, the item belongs to the list, whatever own says, since Reset deletes it. A nonzero
// own also hands over the failure case: a refused item is deleted here, so a caller can pass a
// fresh object without checking.
kvoSymbolLibraryItem* kvoSymbolList::Add(kvoSymbolLibraryItem* item, short own) {
    if (!item) return nullptr;
    if (!kvoList::Add(item)) {
        if (own) delete item;
        return nullptr;
    }
    return item;
}

// The items are deleted before the base empties the list, because their pointers are reached
// through it.
void kvoSymbolList::Reset() {
    for (long i = 0; i < Qty(); ++i)
        delete Data(i);
    kvoList::Reset();
}

// ---- The control

kvoSymbolLibraryControl::kvoSymbolLibraryControl(kvoDialog* dialog, unsigned id, unsigned flags,
                                                 const kvoRect& rect)
    : kvoOwnerDrawControl(dialog, id, flags, "", rect) {
    m_guiFlags |= kvoODVBarShown | kvoODNoHBar;
    _UpdateScrollValue();
}

void kvoSymbolLibraryControl::_UpdateScrollValue() {
    kvoRect r;
    GetBounds(r, 1);
    const long n = m_items.Qty();
    // At least one column, even in a very narrow control, because the division below and the hit
    // test depend on it.
    m_columns = std::max(1, (r.right - r.left - 16) / kPitch);
    // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows. Items that fit in one row, or
    // none at all, count as one row.
    m_rows = m_columns < n ? static_cast<int>((n + m_columns - 1) / m_columns) : 1;
    // The last row of cells ends at m_rows * kPitch, so the extra 5 pixels repeat the margin above
    // the first row.
    m_canvasHt = m_rows * kPitch + 5;
    UpdateScrollBars(1);
}

// Each item taken recomputes the rows and scrolls back to the top.
kvoSymbolLibraryItem* kvoSymbolLibraryControl::Add(kvoSymbolLibraryItem* item, short own) {
    kvoSymbolLibraryItem* taken = m_items.Add(item, own);
    if (taken) {
        _UpdateScrollValue();
        SetVScroll(0);
    }
    return taken;
}

// Deletes the items and recomputes the scroll range but does not repaint; the page calls
// InvalidateRect afterwards.
void kvoSymbolLibraryControl::Reset() {
    m_items.Reset();
    _UpdateScrollValue();
}

short kvoSymbolLibraryControl::CalcCanvasSize(short& width, short& height, short& step) {
    kvoRect r;
    GetBounds(r, 1);
    width = static_cast<short>(r.right - r.left);
    height = static_cast<short>(m_canvasHt);
    // One scroll step moves by one row of icons.
    step = kPitch;
    return 1;
}

short kvoSymbolLibraryControl::_QryCanvasInfo(kvoODCanvasInfo& info) {
    short step = 0;
    CalcCanvasSize(info.m_width, info.m_height, step);
    info.m_vStep = info.m_hStep = step;
    return 1;
}

// A new width can change the number of columns and so move items to other rows. The layout is
// therefore recomputed after the base has handled the new bounds, and the old scroll offset is
// dropped.
short kvoSymbolLibraryControl::_NotifyBounds(const kvoRect& r, short a, short b) {
    kvoOwnerDrawControl::_NotifyBounds(r, a, b);
    _UpdateScrollValue();
    SetVScroll(0);
    return 1;
}

short kvoSymbolLibraryControl::_OnPaint(kvoDialog*, kvoEventOwnerDraw& event) {
    kvoRect r;
    GetBounds(r, 1);
    if (event.m_erase) {
        G2D_setRGBcolor(RGB8(255, 255, 255));
        G2D_rect(2, r.left, r.top, static_cast<short>(r.right + 1),
                 static_cast<short>(r.bottom + 1), 1);
    }
    const int scroll = GetVScroll();
    G2D_setRGBcolor(RGB8(0, 0, 0));
    for (int row = 0; row < m_rows; ++row)
        for (int col = 0; col < m_columns; ++col) {
            kvoSymbolLibraryItem* item = m_items.Data(row * m_columns + col);
            // The last row may be only partly filled, so its remaining places have no item.
            if (!item) continue;
            // Cells repeat every kPitch pixels and are kPitch - 5 wide and high, which leaves a
            // gap of 5 between neighbours. The scroll offset is subtracted here and added back in
            // _OnMouseMove, so the two must stay in step.
            const kvoRect cell =
                MakeRect(r.left + 5 + kPitch * col, r.top + 5 + kPitch * row - scroll,
                         r.left + kPitch + kPitch * col, r.top + kPitch + kPitch * row - scroll);
            if (CGImageRef icon = GetIconImage(item->GetPictId())) G2D_DrawIcon(cell, icon);
            G2D_setRGBcolor(RGB8(0, 0, 0));
            G2D_rect(5, cell.left, cell.top, cell.right, cell.bottom, 1);
        }
    event.SetHandled();
    return 1;
}

short kvoSymbolLibraryControl::_OnMouseMove(kvoDialog* dialog, kvoEvent& event) {
    kvoPoint p = event.m_pos;
    if (dialog) dialog->ScreenToClient(p);
    // From here on p.y counts from the top of the whole canvas, not of its visible part.
    p.y = static_cast<short>(p.y + GetVScroll());
    kvoRect r;
    GetBounds(r, 1);
    // The index runs row by row, as in _OnPaint: with 3 columns, a point in the second row and
    // second column gives 1 * 3 + 1 = 4. A point outside the tested edges leaves the former
    // m_hover in place.
    if (p.x >= r.left && p.x <= r.right && p.y >= r.top)
        m_hover = ((p.y - r.top) / kPitch) * m_columns + (p.x - r.left) / kPitch;
    event.SetHandled();
    return 1;
}

short kvoSymbolLibraryControl::_OnMouseBtn(kvoDialog* dialog, kvoEvent& event) {
    if (event.m_metaFlags & kvoEvtLeftDown) {
        // Brings m_hover up to date with the position of the press, so the drag takes the item
        // under the pointer even if no move event came first.
        _OnMouseMove(dialog, event);
        g_dragPalette = dialog;
        g_dragItem = m_hover >= 0 ? m_items.Data(m_hover) : nullptr;
        SYS_SetCursor(114);
        EVT_ActivateDragDrop(1, &_TrackCB, 0);
        // Cleared as soon as the tracking call returns, so no pointer to an item outlives the
        // drag; the next folder load deletes the items.
        g_dragPalette = nullptr;
        g_dragItem = nullptr;
    }
    event.SetHandled();
    return 1;
}

// Codes 1 and 2 keep the drag cursor up, code 3 drops the file and restores the cursor, and other
// codes are ignored. The result of the drop is not passed on.
short kvoSymbolLibraryControl::_TrackCB(EVT_DAClass*, Pt3D point, short code) {
    if (code == 1 || code == 2) {
        SYS_SetCursor(114);
        return 1;
    }
    if (code != 3) return 1;
    if (g_dragItem) DropAtTrackPoint(g_dragPalette, g_dragItem->GetFileName(), point);
    SYS_SetCursor(0);
    return 1;
}

// Converts the point to screen coordinates for DropFile, which tests it against the palette and
// then converts it back for the window.
short kvoSymbolLibraryControl::DropAtTrackPoint(kvoDialog* palette, const char* file, Pt3D point) {
    // The release comes in the drawing window's pixels; the palette is tested on the screen.
    const short window = globals ? globals->m_curWindow : -1;
    short gx = static_cast<short>(point.x), gy = static_cast<short>(point.y);
    if (window > 0) SYS_SetCurrentWindow(window, 0);
    SYS_LocalToGlobal(window, &gx, &gy);
    return DropFile(palette, file, gx, gy);
}

// Takes screen coordinates and reads the file into the current drawing window. Returns 0 without
// reading when the point lies on the palette, edges included, or when there is no file or no
// window; otherwise returns the result of the read.
short kvoSymbolLibraryControl::DropFile(kvoDialog* palette, const char* file, short x, short y) {
    const short window = globals ? globals->m_curWindow : -1;
    kvoRect bounds;
    const bool overPalette = palette && palette->GetBounds(bounds, 0) && x >= bounds.left &&
                             x <= bounds.right && y >= bounds.top && y <= bounds.bottom;
    if (overPalette || !file || window <= 0) return 0;
    SYS_SetCurrentWindow(window, 0);
    short lx = x, ly = y;
    SYS_GlobalToLocal(window, &lx, &ly);
    // FILE_ReadExplicit has no parameter for a position, so the drop point is left in this global
    // before the call. IsImport is raised just for the length of the read.
    DropWinPt = Pt3D(lx, ly, 0);
    IsImport = true;
    FileNameSpec spec(file);
    const short read = FILE_ReadExplicit(spec, 1, FILE_OPEN_SYMBOL);
    IsImport = false;
    return read;
}

// ---- The page

kvoDESymbolMgrCtlPgC::kvoDESymbolMgrCtlPgC(kvoDialog* dialog, const kvoRect& rect, unsigned flags)
    : kvoDesignExplCtlPg(dialog, 3, "Symbols", rect, flags) {
    const int h = (rect.bottom - rect.top) / 2;
    m_splitter = m_dragged = h + 15;
    m_tree = new kvoTreeControl(dialog, kTreeId, 0x10000000,
                                MakeRect(rect.left + 5, rect.top + 5, rect.right - 5, h + 10));
    AddControl(m_tree, 0);
    // Set before the tree is filled and kept for _GetPath, which builds every folder path on it.
    m_root = SymbolsFolder();
    // The null parent marks the outermost call. Rows go into m_tree, so the control has to exist
    // by now.
    _FillTree(m_root, nullptr);
    m_library = new kvoSymbolLibraryControl(
        dialog, kLibraryId, 0x10000000,
        MakeRect(rect.left + 5, m_splitter + 5, rect.right - 5, rect.bottom - 5));
    AddControl(m_library, 0);
}

// Puts the bar back near the middle, so a position the user dragged it to is lost on a resize.
void kvoDESymbolMgrCtlPgC::Layout(const kvoRect& rect) {
    const int h = (rect.bottom - rect.top) / 2;
    // The bar has 5 pixels free on either side. For a rectangle from 20 to 320, h is 150 and the
    // bar is at 185; the tree ends at 180 and the library starts at 190.
    m_splitter = m_dragged = rect.top + h + 15;
    kvoRect t = MakeRect(rect.left + 5, rect.top + 5, rect.right - 5, rect.top + h + 10);
    kvoRect l = MakeRect(rect.left + 5, m_splitter + 5, rect.right - 5, rect.bottom - 5);
    if (m_tree) m_tree->SetBounds(t, 0, 0);
    if (m_library) m_library->SetBounds(l, 0, 0);
}

void kvoDESymbolMgrCtlPgC::Resize(kvoRect const& rect) {
    Layout(rect);
    _DrawDot();
}

short kvoDESymbolMgrCtlPgC::Activate(short show, short focus) {
    kvoDesignExplCtlPg::Activate(show, focus);
    if (m_tree) m_tree->Show(show);
    if (m_library) m_library->Show(show);
    return 1;
}

// Adds a row for each subfolder of path, which must end in a separator, and fills that row by
// recursion before attaching it. In the outermost call, where parent is null, the top row
// "Symbols" is made with the first subfolder found, so a folder without subfolders leaves the tree
// empty.
void kvoDESymbolMgrCtlPgC::_FillTree(const std::string& path, kvoTreeItem* parent) {
    if (path.empty()) return;
    // The folders on the way down, by device and inode: a link back to one of them would
    // recurse without end.
    static std::vector<std::pair<dev_t, ino_t>> onPath;
    struct stat here;
    if (stat(path.c_str(), &here) != 0) return;
    for (const auto& p : onPath)
        if (p.first == here.st_dev && p.second == here.st_ino) return;
    onPath.emplace_back(here.st_dev, here.st_ino);
    kvoList list(kNameRecord, 20);
    SYS_DirectoryBuildList(path.c_str(), list);
    kvoTreeItem* root = nullptr;
    for (const std::string& name : Names(list)) {
        // Matches anywhere in the name, so a folder called "old.svn-copy" is left out too.
        if (Contains(name, ".svn")) continue;
        const std::string sub = path + name + "/";
        struct stat info;
        // With the trailing separator, stat succeeds just for a directory or a link to one, so
        // plain files drop out here.
        if (stat(sub.c_str(), &info) != 0) continue;
        bool loop = false;
        for (const auto& p : onPath)
            loop = loop || (p.first == info.st_dev && p.second == info.st_ino);
        // Tested before the row is made. The recursive call would also stop at the loop, but an
        // empty row would remain in the tree.
        if (loop) continue;
        auto* item = new kvoTreeItem(name.c_str(), nullptr);
        _FillTree(sub, item);
        if (parent) {
            parent->AddToSubTree(item, 1);
            continue;
        }
        if (!root) {
            root = m_tree->Add(new kvoTreeItem("Symbols", nullptr), 1);
            if (!root) {
                // The row is in no tree yet, so it is freed here. The break, unlike a return,
                // still reaches the pop_back that keeps onPath balanced.
                delete item;
                break;
            }
        }
        root->AddToSubTree(item, 1);
    }
    onPath.pop_back();
}

// The page owns the library window that OpenLibraryWindow made; deleting null is harmless when
// none was opened.
kvoDESymbolMgrCtlPgC::~kvoDESymbolMgrCtlPgC() {
    delete m_window;
}

// Makes the window on first use and reuses it afterwards. If its system object could not be made,
// null is returned and m_window stays null, so the next call tries again.
kvoSymbolLibraryDlgC* kvoDESymbolMgrCtlPgC::OpenLibraryWindow(const std::string& folder) {
    if (!m_window) {
        auto* made = new kvoSymbolLibraryDlgC(0, 0x0C000008);
        if (!made->GetSysObj()) {
            delete made;
            return nullptr;
        }
        m_window = made;
    }
    if (!m_window->IsManaged()) m_window->Manage();
    // The folder is stored without its closing separator: the window adds one per file.
    std::string path = folder;
    // The size test keeps a lone "/" from becoming an empty path; "/a/b//" becomes "/a/b".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    m_window->LoadPreviewImages(path.c_str());
    return m_window;
}

std::string kvoDESymbolMgrCtlPgC::_GetPath() const {
    return _GetPath(m_tree ? m_tree->GetCurSelect() : nullptr);
}

std::string kvoDESymbolMgrCtlPgC::_GetPath(kvoTreeItem* sel) const {
    // The top row stands for the symbols folder itself.
    if (!sel || !sel->GetParentItem()) return m_root;
    std::string path = std::string(sel->GetLabel() ? sel->GetLabel() : "") + "/";
    // Climbs to the top row and stops before adding its label, since m_root already covers it. For
    // Symbols > Doors > Single the result is m_root + "Doors/Single/". The labels must therefore
    // stay equal to the folder names.
    for (kvoTreeItem* up = sel->GetParentItem(); up && up->GetParentItem();
         up = up->GetParentItem())
        path = std::string(up->GetLabel() ? up->GetLabel() : "") + "/" + path;
    return m_root + path;
}

// Replaces the icons with those of one folder. The path must end in a separator, because the file
// names are appended to it as they are.
void kvoDESymbolMgrCtlPgC::LoadPreviewImages(std::string path) {
    if (!m_library) return;
    m_library->Reset();
    kvoList list(kNameRecord, 20);
    SYS_FileBuildList(path.c_str(), "", list, false);
    for (const std::string& name : Names(list)) {
        // Found anywhere in the name, not just at its end, so "door.vq.bak" passes as well.
        if (!Contains(name, ".vq")) continue;
        const std::string full = path + name;
        m_library->Add(new kvoSymbolLibraryItem(GetIconRefFromFile(full.c_str()), full.c_str()), 1);
    }
    m_library->InvalidateRect(1);
}

// Reason 2 carries button events and reason 1 pointer moves, as in SendMouseEvent. A return of 0
// leaves the event unhandled, as for a single click on a row.
short kvoDESymbolMgrCtlPgC::evtSubview1(kvoEvent& event) {
    switch (event.m_reason) {
    case 2: {
        kvoRect row;
        kvoTreeItem* hit = m_tree->GetItemFromPoint(event.m_pos, &row, 1);
        if (hit && (event.m_metaFlags & kvoEvtDoubleClick) &&
            (event.m_metaFlags & kvoEvtLeftDown)) {
            OpenLibraryWindow(_GetPath(hit));
            event.SetHandled();
            return 1;
        }
        // A click beside the rows clears the selection and, with it, the icons that belonged to
        // the selected folder.
        if (!hit) {
            if (kvoTreeItem* sel = m_tree->GetCurSelect()) sel->SetSelected(0);
            m_tree->InvalidateRect(1);
            if (m_library) {
                m_library->Reset();
                m_library->InvalidateRect(1);
            }
        }
        return 0;
    }
    case 1:
        // While the bar is dragged the pointer passes over the tree, so its moves go to the
        // splitter code as well.
        return SendMouseEvent(event);
    // Brings the icons in line with the tree's current selection: no selected row empties the
    // library.
    case 0x0B00:
        if (!m_tree->GetCurSelect()) {
            m_library->Reset();
            m_library->InvalidateRect(1);
        } else {
            LoadPreviewImages(_GetPath());
        }
        return 1;
    case 0x0D01:
        event.SetHandled();
        return 1;
    default:
        return 0;
    }
}

short kvoDESymbolMgrCtlPgC::evtSubview2(kvoEvent& event) {
    // The library's moves matter to the splitter just during a drag; its other events are left
    // alone.
    if (event.m_reason == 1 && m_dragging) return SendMouseEvent(event);
    return 0;
}

short kvoDESymbolMgrCtlPgC::DispatchEvent(unsigned id, kvoEvent& event) {
    short r = 0;
    if (id == kTreeId)
        r = evtSubview1(event);
    else if (id == kLibraryId)
        r = evtSubview2(event);
    else if (id == 3)
        r = SendMouseEvent(event);
    return r;
}

// Ends a drag: the panes take their final bounds, m_splitter catches up with m_dragged and the
// cursor is restored. With the bar at 165 and m_dragged at 200, delta is 35, the tree ends at 195
// and the library starts at 205.
void kvoDESymbolMgrCtlPgC::Commit() {
    _ResizeSubviews(m_dragged - m_splitter);
    m_splitter = m_dragged;
    if (Dialog()) SYS_InvalidateRect(Dialog()->GetSysObj(), 1);
    if (m_tree) m_tree->InvalidateRect(1);
    if (m_library) {
        m_library->InvalidateRect(1);
        m_library->UpdateScrollBars(1);
    }
    m_dragging = 0;
    SYS_SetCursor(0);
}

// Runs the splitter drag from the events of the page and both panes. m_splitter is the last
// committed position and m_dragged the live one; m_lastX and m_lastY hold the previous pointer
// position in palette coordinates.
short kvoDESymbolMgrCtlPgC::SendMouseEvent(kvoEvent& event) {
    kvoPoint p = event.m_pos;
    if (Dialog()) Dialog()->ScreenToClient(p);
    if (event.m_reason == 2) {
        m_lastX = p.x;
        m_lastY = p.y;
        // The grab zone is the gap between the panes, 5 pixels either side of the committed bar.
        if (std::abs(p.y - m_splitter) <= 5) {
            if (event.m_metaFlags & kvoEvtLeftDown) {
                m_dragging = 1;
                m_dragged = m_splitter;
                SYS_SetCursor(114);
            } else if (event.m_metaFlags & kvoEvtButtonUp) {
                m_dragging = 0;
                SYS_SetCursor(0);
                if (Dialog()) SYS_InvalidateRect(Dialog()->GetSysObj(), 1);
            }
        }
        event.SetHandled();
        return 1;
    }
    if (event.m_reason == 1) {
        kvoRect bounds;
        const int height = Dialog() && Dialog()->GetBounds(bounds, 1) ? bounds.Height() : 10000;
        // A jump as large as the palette's height is not applied. The last position is updated all
        // the same, so the next move is measured from the new place.
        if (m_dragging && std::abs(p.y - m_lastY) < height) {
            int delta = p.y - m_lastY;
            // The call may set delta to 0 at a limit, so it has to come before delta is added to
            // m_dragged.
            _DrawSplitter(delta);
            m_dragged += delta;
        }
        m_lastX = p.x;
        m_lastY = p.y;
        // A move that carries the button-up flag finishes a drag still under way.
        if (event.m_metaFlags & kvoEvtButtonUp) {
            if (m_dragging)
                Commit();
            else
                m_splitter = m_dragged;
        }
        event.SetHandled();
        return 1;
    }
    return 0;
}

// Moves the panes along with the bar, or refuses the move by zeroing the caller's delta.
void kvoDESymbolMgrCtlPgC::_DrawSplitter(int& delta) {
    kvoRect t, l;
    if (!m_tree || !m_library || !m_tree->GetBounds(t, 1) || !m_library->GetBounds(l, 1)) return;
    const int next = m_dragged + delta;
    // Each pane keeps more than 40 pixels. With the tree's top at 25 and the library's bottom at
    // 315, positions 66 to 274 are accepted. Reaching a limit commits the last accepted position
    // and ends the drag, so the bar must be pressed again.
    if (t.top + 40 >= next || next >= l.bottom - 40) {
        delta = 0;
        Commit();
        return;
    }
    if (!m_dragging) return;
    // The panes follow the bar, so that the band and the grip stand in the gap between them
    // when the palette repaints; no picture of the screen is needed under it.
    _ResizeSubviews(next - m_splitter);
    if (Dialog()) SYS_InvalidateRect(Dialog()->GetSysObj(), 1);
}

// Here delta counts from m_splitter, which stands still during a drag, and not from the panes'
// present edges. Repeated calls therefore do not add up.
void kvoDESymbolMgrCtlPgC::_ResizeSubviews(int delta) {
    kvoRect t, l;
    if (!m_tree || !m_library || !m_tree->GetBounds(t, 1) || !m_library->GetBounds(l, 1)) return;
    t.bottom = static_cast<short>(m_splitter + delta - 5);
    l.top = static_cast<short>(m_splitter + delta + 5);
    m_tree->SetBounds(t, 0, 0);
    m_library->SetBounds(l, 0, 0);
}

void kvoDESymbolMgrCtlPgC::_DrawDot() {
    // Drawn with the palette's repaint, in the gap between the panes, before the controls.
    kvoDialog* palette = Dialog();
    kvoRect t, p;
    if (!palette || !m_tree || !m_tree->GetBounds(t, 1) || !palette->GetBounds(p, 1)) return;
    // Directs the drawing below to the palette, whichever port was current before.
    SYS_SetDialogPort(palette->GetSysObj());
    // The grey band fills the 10-pixel gap around the live position and is drawn just during a
    // drag; the grip below is drawn either way.
    if (m_dragging) {
        G2D_setRGBcolor(RGB8(220, 220, 220));
        G2D_rect(2, t.left, static_cast<short>(m_dragged - 5),
                 static_cast<short>(p.right - p.left - t.left), static_cast<short>(m_dragged + 5),
                 1);
    }
    // The 4 x 4 grip starts at the middle of the tree's width: for edges 5 and 245 it spans 125 to
    // 129.
    const short left = static_cast<short>(t.left + (t.right - t.left + 1) / 2);
    G2D_setRGBcolor(RGB8(160, 160, 160));
    G2D_rect(2, left, static_cast<short>(m_dragged - 2), static_cast<short>(left + 4),
             static_cast<short>(m_dragged + 2), 1);
}
