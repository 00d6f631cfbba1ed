#pragma once
// The Symbols page of the design explorer: the folders below the symbols folder as a tree, the
// symbol files of the selected folder as a grid of icons dragged into a drawing, and the
// splitter between them; the symbol library control it uses.

#include "foundation/base/kvolist.h"
#include "foundation/geometry/pt3d.h"
#include "interaction/dialogs/desexplorer.h"
#include "platform/system/sys_quartz.h"

#include <string>

class EVT_DAClass;
class kvoSymbolLibraryDlgC;

class kvoSymbolLibraryItem {
public:
    kvoSymbolLibraryItem(long iconRef, const char* fileName);
    ~kvoSymbolLibraryItem();
    kvoSymbolLibraryItem(const kvoSymbolLibraryItem&) = delete;
    kvoSymbolLibraryItem& operator=(const kvoSymbolLibraryItem&) = delete;
    void SetFileName(const char* name);
    const char* GetFileName() const { return m_name; }
    long GetPictId() const { return m_icon; }

private:
    long m_icon;
    char* m_name = nullptr;
};

// Owns its items.
class kvoSymbolList : public kvoList {
public:
    ~kvoSymbolList() override { Reset(); }
    kvoSymbolLibraryItem* Add(kvoSymbolLibraryItem* item, short own);
    void Reset();
    long Qty() const { return kvoList::Qty(); }
    kvoSymbolLibraryItem* Data(long index) const {
        return static_cast<kvoSymbolLibraryItem*>(kvoList::Data(index));
    }
};

class kvoSymbolLibraryControl : public kvoOwnerDrawControl {
public:
    static constexpr int kPitch = 101;

    kvoSymbolLibraryControl(kvoDialog* dialog, unsigned id, unsigned flags, const kvoRect& rect);
    ~kvoSymbolLibraryControl() override = default;

    kvoSymbolLibraryItem* Add(kvoSymbolLibraryItem* item, short own);
    void Reset();
    short CalcCanvasSize(short& width, short& height, short& step);
    long Qty() const { return m_items.Qty(); }
    kvoSymbolLibraryItem* Item(long index) const { return m_items.Data(index); }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int CanvasHeight() const { return m_canvasHt; }
    int HoverIndex() const { return m_hover; }

    static short _TrackCB(EVT_DAClass* accumulator, Pt3D point, short code);
    // Reads the symbol file into the current drawing at a screen point, unless the point lies
    // on the palette; whether it was read.
    static short DropFile(kvoDialog* palette, const char* file, short x, short y);
    // The same from a drag's release point in the drawing window's pixels.
    static short DropAtTrackPoint(kvoDialog* palette, const char* file, Pt3D point);

protected:
    short _NotifyBounds(const kvoRect& r, short a, short b) override;
    short _OnPaint(kvoDialog*, kvoEventOwnerDraw& event) override;
    short _OnMouseMove(kvoDialog*, kvoEvent& event) override;
    short _OnMouseBtn(kvoDialog*, kvoEvent& event) override;
    short _QryCanvasInfo(kvoODCanvasInfo& info) override;

private:
    void _UpdateScrollValue();

    kvoSymbolList m_items;
    int m_columns = 1;
    int m_rows = 1;
    int m_canvasHt = kPitch + 5;
    int m_hover = -1;
};

class kvoDESymbolMgrCtlPgC : public kvoDesignExplCtlPg {
public:
    enum : unsigned { kTreeId = 0x10064, kLibraryId = 0x20064 };

    kvoDESymbolMgrCtlPgC(kvoDialog* dialog, const kvoRect& rect, unsigned flags);
    ~kvoDESymbolMgrCtlPgC() override;

    short Activate(short show, short focus) override;
    short Manage() override { return kvoCtlPage::Manage(); }
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    void Resize(kvoRect const& rect) override;

    // The selected folder's path (the root path without a selection).
    std::string _GetPath() const;
    // A folder row's path.
    std::string _GetPath(kvoTreeItem* item) const;
    // The "Symbol Library" window on a folder, made on first use and kept, hidden, when closed.
    kvoSymbolLibraryDlgC* OpenLibraryWindow(const std::string& folder);
    kvoSymbolLibraryDlgC* LibraryWindow() const { return m_window; }
    void LoadPreviewImages(std::string path);
    void _FillTree(const std::string& path, kvoTreeItem* parent);
    short SendMouseEvent(kvoEvent& event);
    void _DrawSplitter(int& delta);
    void _ResizeSubviews(int delta);
    void _DrawDot();

    kvoTreeControl* Tree() const { return m_tree; }
    kvoSymbolLibraryControl* Library() const { return m_library; }
    const std::string& RootPath() const { return m_root; }
    int SplitterPos() const { return m_splitter; }
    int DraggedPos() const { return m_dragged; }
    short Dragging() const { return m_dragging; }

private:
    void Layout(const kvoRect& rect);
    void Commit();
    short evtSubview1(kvoEvent& event);
    short evtSubview2(kvoEvent& event);

    std::string m_root;
    short m_lastX = -1, m_lastY = -1;
    int m_splitter = 0;
    int m_dragged = 0;
    short m_dragging = 0;
    kvoTreeControl* m_tree = nullptr;
    kvoSymbolLibraryControl* m_library = nullptr;
    kvoSymbolLibraryDlgC* m_window = nullptr;
};

// The picture of a symbol file: its own drawing fitted into a 96 x 96 image, cached by path and
// modification time; a file that cannot be read gets a plain document picture. 0 for no file.
long GetIconRefFromFile(const char* path);
// The image of an icon reference; null for an unknown one.
CGImageRef GetIconImage(long ref);
