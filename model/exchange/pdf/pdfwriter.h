#pragma once
// Drawing entities onto PDF pages: the document writer wrapped in a guarded calling order, model
// points mapped onto the page, lines with their dash patterns, curves as Bezier paths, polygons,
// texts in the fixed fonts, groups, hatches, dimensions, pictures and arrowheads. The caller gives
// the model-to-view mapping of the view it exports (the identity without one) and the display's
// arrowhead outlines, so this layer needs no display.

#include "foundation/geometry/pt3d.h"
#include "model/entities/pen.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class EntData;
class PictClass;
class FileNameSpec;
class pwLineFont;

namespace kvoPdf {

// One shaded facet: model corners and its lit colour (fractions 0..1).
struct PdfFacet {
    Pt3D p[3];
    double r = 0, g = 0, b = 0;
};

// What solids, surfaces and meshes need from the modeler and the display.
struct PdfSolidServices {
    // The entity's facets far to near in their lit colours; false draws nothing.
    std::function<bool(EntData*, std::vector<PdfFacet>&)> facets;
    // New curves (the caller's) of the entity's visible edges in that hidden-line mode.
    std::function<void(EntData*, short mode, std::vector<EntData*>&)> visible;
    // The entity's display curve lists (the entity's own curves).
    std::function<void(EntData*, std::vector<EntData*>&)> wire;
    // The colour shaded solids draw their edges in, from the pen's.
    std::function<RGB8(RGB8 pen)> edgeColor;
    // New modeler surfaces (the caller's), one per mesh facet; none when it cannot be made.
    std::function<void(EntData* mesh, std::vector<EntData*>&)> meshSurfaces;
};

struct PdfImageData {
    int id = -1;
    int width = 0;
    int height = 0;
};

// The alert text of a PDF document that could not be begun or committed: the file and the
// system's reason.
std::string PDF_WriteFailure();

class PDFWriter {
public:
    using ViewMapping = std::function<Pt3D(Pt3D const&)>;
    // The pen's arrowhead outline for the line's points (count of them in points, room in all);
    // count becomes the outline's size, closed 0 for an open one.
    using ArrowOutline =
        std::function<void(long& count, Pt3D* points, long room, pwLineFont* pen, short& closed)>;

    PDFWriter();
    ~PDFWriter();
    PDFWriter(const PDFWriter&) = delete;
    PDFWriter& operator=(const PDFWriter&) = delete;

    // Model to view coordinates (inches) of the exported view.
    void SetViewMapping(ViewMapping mapping) { _toView = std::move(mapping); }
    // Without one no arrowhead is drawn.
    void SetArrowOutline(ArrowOutline outline) { _arrowOutline = std::move(outline); }
    // The exported view's render mode decides how solids and surfaces are drawn.
    void SetRenderMode(unsigned char mode) { _renderMode = mode; }
    void SetSolidServices(PdfSolidServices services) { _solids = std::move(services); }

    bool BeginDocument(const FileNameSpec* file);
    bool BeginDocument(const std::string& path);
    bool AttachFile(const char* path, const char* key, const char* fileName);
    int LoadImage(const char* jpegPath, int width, int height, EntData* picture);
    // Every picture of the list as a JPEG image; other entities are skipped.
    void LoadImagesFromList(const std::vector<EntData*>& list);
    // The drawing's lower left corner (view inches) to the page origin.
    void UpdateOffsets(double minX, double minY);
    void BeginPage(double width, double height, double scale, double shiftX, double shiftY,
                   double marginTop, double marginBottom, double marginLeft, double marginRight);
    int DrawEntity(EntData* entity);
    void EndPage();
    // true when the whole document reached its file; false keeps the old file.
    bool EndDocument();

    // Page coordinates of a model point.
    Pt3D _ModToView(Pt3D const& p) const;
    // The pen's colour and width, then a saved graphics state.
    void _set_weight_color(EntData* entity);
    // One segment p to q (page points) in the dash list of the line style at the pen scale.
    void _dash(Pt3D const& p, Pt3D const& q, long style, double scale);
    // The text as the page shows it: escapes and the Western codes of the Mac Roman bytes.
    static std::string _pdf_text(const char* text);
    // The font code of a family and a style byte: family index x 4 + slot; 316 when unknown.
    static int _font_code(const char* family, unsigned char style);

private:
    int _DrawLine(EntData* e);
    int _DrawCurve(EntData* e);
    // The distance in model units that a twentieth of a point on the page stands for.
    double _CurveTolerance() const;
    int _DrawPolygon(EntData* e);
    int _DrawText(EntData* e);
    int _DrawGroup(EntData* e);
    int _DrawHatch(EntData* e);
    int _DrawDimension(EntData* e);
    int _DrawPicture(EntData* e);
    void _DrawArrows(EntData* e);
    void _DrawArrow(EntData* e, Pt3D const& a, Pt3D const& b);
    void _LoadPictClass(EntData* picture);
    void _LoadAuxViewImages(EntData* view);
    // Saves a picture as JPEG in a private folder and loads it for the entity given.
    void _LoadPictureAs(PictClass* picture, EntData* owner);
    int _DrawAuxView(EntData* view);
    // Draws the image recorded for owner inside the picture's corners, grown by grow points.
    int _DrawImageOf(EntData* owner, EntData* picture, int grow);
    int _DrawBody(EntData* e, bool surface);
    int _DrawMesh(EntData* e);
    int _draw_facetsList(EntData* e);
    // Each curve drawn, in colour when given; new curves are destroyed afterwards.
    int _DrawCurveList(std::vector<EntData*>& curves, const RGB8* colour, bool owned);

    bool _begun = false;
    bool _canAttach = false;
    bool _canLoadImage = false;
    bool _noPageOpen = true;
    bool _canBeginPage = false;
    bool _inPage = false;
    bool _pageWritten = false;
    float _offsetX = 0;
    float _offsetY = 0;
    std::map<EntData*, PdfImageData> _images;
    double _scale = 1.0;
    double _shiftX = 0;
    double _shiftY = 0;
    ViewMapping _toView;
    ArrowOutline _arrowOutline;
    unsigned char _renderMode = 1;
    PdfSolidServices _solids;
};

} // namespace kvoPdf
