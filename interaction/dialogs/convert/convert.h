#pragma once
// Change Type: the conversions of selected entities into entities of another type, and the modal
// dialog that offers those fitting the selection. Each conversion is one undo command over the
// dialog's source list.

#include "foundation/base/kvolist.h"
#include "interaction/ui/dialogc.h"

#include <functional>

class EntData;
class TextClass;
class kvoConvertDlgC;

// When set, every new entity goes to the work layer; else to its source's layer. The dialog's
// OK sets it from its second check box.
extern short fUseConstLayer;
// When set, the solid-to-mesh conversion uses the last facet tolerances without asking.
extern short bApplyValuesToAll;

// 1 to go on: always without deleteSources, else when no source is linked or the person agrees
// to lose the links.
short OkToConvertDialog(kvoList& list, short deleteSources);
// Deletes a converted source undoably (its links first) when deleteSources is set.
void handle_delete(EntData* entity, short deleteSources);
// A curve fitted through curve (kind 1) or the modeler NURBS curve of its edge (kind 2); null
// when none can be made.
EntData* MakeSpline(EntData* curve, short kind);
// One planar face per facet of a mesh (a quadrilateral off its plane as two triangles),
// inserted and recorded; 1 when a facet gave its face.
short CONVERT_MeshToFaces(EntData* mesh);
// A text's character outlines: mode 0 polygons (inserted), mode 1 lines (selected, without
// arrows; into list when given, else inserted), all recorded for undo. The text keeps its font
// and subtype. 0 when a point buffer cannot be had.
short CONVERT_TextOutlines(TextClass* text, short mode, kvoList* list);
// Mode 0 shows the entity alone in the facet render mode (the drawing's shown states saved);
// mode 1 gives the drawing its shown states and base render mode back. Both repaint the view.
void SetDrawFacetsMode(short mode, EntData* entity);
// The Edit > Change Type command.
void CONVERT_Entity();

// A test's script in place of the modal loop: handed the shown dialog, it may dispatch events
// to it; its answer is the dialog's result when the dialog has not ended itself.
using DLG_ConvertResponder = std::function<short(kvoConvertDlgC& dialog)>;
DLG_ConvertResponder& DLG_ConvertResponderSlot();

class kvoConvertDlgC : public kvoDialog {
public:
    enum : unsigned {
        kGroup = 101,
        kFirstChoice = 102,
        kLastChoice = 106,
        kDeleteSources = 107,
        kWorkLayer = 108,
    };
    kvoConvertDlgC(unsigned flags, unsigned style);
    ~kvoConvertDlgC() override;
    short DispatchEvent(unsigned id, kvoEvent& event) override;
    short Manage() override;

    short SourceKind() const { return m_kind; }
    kvoList& Sources() { return m_sources; }
    // The caption of the group or of a choice as shown; empty for a hidden choice.
    std::string Caption(unsigned id) const;
    // Checks one choice (102 to 106) alone.
    void Choose(unsigned id);
    unsigned Chosen() const;
    void SetDeleteSources(short on);
    void SetWorkLayer(short on);

    // The conversions, over the source list.
    void _toLines(short deleteSources, short mode);
    void _toSplines(short deleteSources, short kind);
    void _toBezierSpline(short deleteSources);
    void _toPolygons(short deleteSources);
    void _toCurves(short deleteSources);
    void _toFaces(short deleteSources);
    void _toMesh(short deleteSources);
    void _toSolid(short deleteSources);
    void _dimToEntities(short deleteSources);
    void _toEntities(short deleteSources);

private:
    void Shown();
    void Ok();
    void Run(unsigned choice, short deleteSources);

    kvoList m_sources;
    short m_kind = 0;
    unsigned m_captions[5] = {};
};

// The caption of the group box: the count, a blank and the kind name, with the plural rule of
// the kind. Exposed for the tests.
std::string CONVERT_GroupCaption(short kind, long count);
