#pragma once
// What the surface constructions share: the Escape interrupt switched off around a modeler call
// (and put back as it was), the quiet refusal after a stop, and the common tail that gives a new
// sheet to its surface.

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/options.h"
#include "foundation/kernel/outcome.h"
#include "foundation/kernel/topology.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_surface_skins.h"

#include <vector>

namespace gei_surface {

constexpr short kStopped = 333;
constexpr double kDegrees = 0.017453292519943295;

// Escape cannot stop the modeler while one lives; the flag reads its earlier value afterwards.
class InterruptsOff {
public:
    InterruptsOff() : saved_(globals ? globals->m_interruptOn : 1) {
        if (globals) globals->m_interruptOn = 0;
    }
    ~InterruptsOff() {
        if (globals) globals->m_interruptOn = saved_;
    }
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

private:
    unsigned char saved_;
};

inline bool Stopped(const outcome& r) {
    return r.error_number() == USER_INTERRUPT ||
           (globals && globals->m_modelerInterrupt == kStopped);
}

// Shows the failure (unless the user stopped the work or report is 0) and answers 0.
inline short Refuse(const outcome& r, short report = 1, EntData* entity = nullptr,
                    const char* text = nullptr) {
    if (report && !Stopped(r)) ReportError(r, entity, text);
    return 0;
}

inline void Drop(ENTITY* e) {
    if (e) api_del_entity(e);
}

// The common tail: the sheet made double-sided (open to both sides) and given to the surface, which
// carries the ids of its previous body over.
inline short Install(EntData* surface, BODY* sheet) {
    api_body_to_2d(sheet);
    GEI_AssignBody(surface, sheet, 0);
    return 1;
}

// A flag kept in a construction value: its whole part.
inline int Whole(double v) {
    return static_cast<int>(v);
}

// The corner matching off for one skin call and back to what it was.
class CornersOff {
public:
    CornersOff() {
        api_get_int_option("align_corners", align_);
        api_get_int_option("match_corners", match_);
        SetCornerOption(0);
    }
    ~CornersOff() {
        api_set_int_option("align_corners", align_);
        api_set_int_option("match_corners", match_);
    }
    CornersOff(const CornersOff&) = delete;
    CornersOff& operator=(const CornersOff&) = delete;

private:
    int align_ = 1, match_ = 1;
};

// SPAresabs at a value for one call and back to what it was.
class ResabsAt {
public:
    explicit ResabsAt(double v) : saved_(SPAresabs) { SPAresabs = v; }
    ~ResabsAt() { SPAresabs = saved_; }
    ResabsAt(const ResabsAt&) = delete;
    ResabsAt& operator=(const ResabsAt&) = delete;

private:
    double saved_;
};

// A draft angle is stored as the angle plus 360: only values beyond +-180 hold one.
inline bool Drafted(double start, double end) {
    return (start < -180 || start > 180) && (end < -180 || end > 180);
}
inline double Magnitude(double m) {
    return std::fabs(m) < 1e-4 ? 1.0 : m;
}

// A skin's section wires and guide edges, made from the curves and dropped with this.
class SkinCurves {
public:
    SkinCurves() = default;
    ~SkinCurves() { DropAll(); }
    SkinCurves(const SkinCurves&) = delete;
    SkinCurves& operator=(const SkinCurves&) = delete;

    // The wires of up to maxSections sections and the edges of up to maxGuides guides; false
    // (with nothing kept) when a curve gives none.
    bool Make(kvoList* sections, long maxSections, kvoList* guides, long maxGuides) {
        for (long i = 0; i < sections->Qty() && i < maxSections; ++i) {
            BODY* w = nullptr;
            if (!GEI_KVOToWire(static_cast<EntData*>(sections->Data(i)), w) || !w) {
                DropAll();
                return false;
            }
            wires.push_back(w);
        }
        for (long i = 0; guides && i < guides->Qty() && i < maxGuides; ++i) {
            EDGE* e = nullptr;
            if (!GEI_KVOToEdge(static_cast<EntData*>(guides->Data(i)), e) || !e) {
                DropAll();
                return false;
            }
            guideEdges.add(e);
        }
        return true;
    }
    void DropAll() {
        for (BODY* w : wires)
            Drop(w);
        wires.clear();
        for (int i = 0; i < guideEdges.count(); ++i)
            Drop(guideEdges[i]);
        guideEdges.clear();
    }

    std::vector<BODY*> wires;
    ENTITY_LIST guideEdges;
};

} // namespace gei_surface
