// The skin solid over the modeler's skins, the covers of its end sections and healing.

#include "model/modeler/gei_skin_solid.h"

#include <vector>

#include "foundation/base/kvolist.h"
#include "foundation/kernel/api_skin.h"
#include "foundation/kernel/bracket.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/kernel/topology.h"
#include "model/modeler/gei_heal.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pipe_loft.h"
#include "model/modeler/gei_profile_values.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_surface_covers.h"
#include "model/modeler/gei_surface_util.h"

namespace {

using namespace gei_surface;
using gei_profile::Option;
using gei_profile::Param;

// Skins a sheet through the wires made from the profile sections, covers its first and last
// section, heals the three pieces into one body and gives that to the feature. GEI_SkinSolid makes
// and drops the curves; between those two steps Build reads the feature's parameters and options,
// picks one of four skinning calls and makes the body. The outcome shared by the two decides
// whether a failure is shown, since a quiet refusal leaves it ok. The feature gets its body as the
// last step, so a failed build does not change it.
constexpr long kMaxSections = 100;
constexpr long kMaxWires = 200;
constexpr double kInsideOut = 1e-14;

// The skin, its covers and the healing. 1 with the feature's new body; 0 with `why` set when
// the failure is one to show, untouched when nothing is shown.
short Build(std::vector<BODY*>& wires, ENTITY_LIST& guides, kvoList* sections, SolidClass* feature,
            outcome& why) {
    const bool arcLength = Whole(Param(feature, 1)) != 0;
    const bool noTwist = Whole(Param(feature, 2)) != 0;
    const bool align = Whole(Param(feature, 3)) != 0;
    const bool simplify = Whole(Param(feature, 4)) != 0;
    const bool drafted = Drafted(Param(feature, 5), Param(feature, 6));
    const bool perpendicular = Whole(Param(feature, 7)) != 0;
    // Value 4 asks for a skin that is closed and solid, value 2 for one that is just closed; other
    // values give 0.
    const int closed = Option(feature, 2) == 2 || Option(feature, 2) == 4 ? 2 : 0;
    const bool solid = Option(feature, 2) == 4;
    const int count = static_cast<int>(std::min<long>(long(wires.size()), kMaxWires));
    BODY* sheet = nullptr;
    {
        // Lives to the end of this block, so the covering and healing below run after it is gone.
        InterruptsOff quiet;
        API_BEGIN
        if (!perpendicular || closed != 0) {
            if (drafted) {
                // The draft angles are stored 360 too high: a stored 365 gives 5 degrees and a
                // stored 350 gives -10.
                result = api_skin_wires(count, wires.data(), (Param(feature, 5) - 360) * kDegrees,
                                        (Param(feature, 6) - 360) * kDegrees,
                                        Magnitude(feature->data.XAxis.x),
                                        Magnitude(feature->data.XAxis.y), sheet, arcLength, noTwist,
                                        align, simplify, solid);
            } else if (guides.count() > 0) {
                ENTITY_LIST list;
                for (BODY* w : wires)
                    list.add(w);
                ResabsAt loose(0.001);
                result = api_skin_wires(list, guides, sheet, arcLength, noTwist, align, simplify,
                                        closed, solid, Option(feature, 1) == 1);
            } else {
                CornersOff corners;
                result = api_skin_wires(count, wires.data(), nullptr, sheet, arcLength, noTwist,
                                        align, simplify, closed, solid);
            }
        } else {
            skin_options o;
            o.set_arc_length(arcLength);
            o.set_no_twist(noTwist);
            o.set_align(align);
            o.set_simplify(simplify);
            o.set_closed(0);
            o.set_solid(solid);
            o.set_periodic(false);
            result = api_skin_wires(count, wires.data(), sheet, skin_normal, &o);
            // A refused call is repeated once with the same arguments, and the second outcome is
            // the one that counts.
            if (!result.ok()) result = api_skin_wires(count, wires.data(), sheet, skin_normal, &o);
        }
        check_outcome(result);
        API_END
        if (!result.ok()) {
            why = result;
            return 0;
        }
    }
    BODY* body = nullptr;
    if (GEI_ClosedBody(sheet, 0)) {
        // A skin that closes itself (a solid skin) needs no covers.
        body = sheet;
    } else {
        auto* first = static_cast<EntData*>(sections->Data(0));
        // The index follows the limit given to SkinCurves::Make: with 150 sections the last one
        // used is index 99, not 149.
        auto* last = static_cast<EntData*>(
            sections->Data(std::min<long>(sections->Qty(), kMaxSections) - 1));
        // Open end sections give no caps: nothing to show, the feature keeps its body.
        if (!ClosedSection(first) || !ClosedSection(last)) {
            Drop(sheet);
            return 0;
        }
        kvoList one, other;
        one.Add(first);
        other.Add(last);
        BODY* caps[2] = {nullptr, nullptr};
        // A failed first cover skips the second. As with open ends, why stays ok and nothing is
        // shown.
        if (!GEI_CoverList(&one, &caps[0]) || !GEI_CoverList(&other, &caps[1])) {
            Drop(caps[0]);
            Drop(sheet);
            return 0;
        }
        api_body_to_2d(sheet);
        StitchOptions o;
        o.simplify = 0;
        o.stitchTolerance = 0.1;
        o.healTolerance = 0.1;
        o.makeTolerant = 1;
        o.split = 0;
        o.check = 1;
        ENTITY_LIST inputs, healed;
        inputs.add(sheet);
        inputs.add(caps[0]);
        inputs.add(caps[1]);
        const short r = GEI_HealBody(&inputs, &healed, o);
        // The inputs go whatever the healer answered; from here on the result is taken from healed
        // alone.
        Drop(sheet);
        Drop(caps[0]);
        Drop(caps[1]);
        if ((r != 1 && r != -1) || healed.count() == 0) {
            for (int i = 0; i < healed.count(); ++i)
                Drop(healed[i]);
            // Set by hand because the healer answers with a number, and without an outcome here
            // the failure would stay quiet.
            why = outcome(API_FAILED, "the skin and its caps do not heal into one body");
            return 0;
        }
        body = static_cast<BODY*>(healed[0]);
        for (int i = 1; i < healed.count(); ++i)
            Drop(healed[i]);
    }
    double volume = -1;
    // A volume of -250 means the faces point inwards, so the body is turned over; a failed
    // measurement is handled the same way.
    if (!ACISCalcVolume(body, &volume) || volume < kInsideOut) GEI_ReverseBody(body);
    GEI_AssignBody(feature, body, 0);
    return 1;
}

} // namespace

short GEI_SkinSolid(kvoList* sections, kvoList* guides, SolidClass* feature) {
    if (!sections || !feature) return 0;
    outcome why(API_FAILED);
    SkinCurves curves;
    if (!curves.Make(sections, kMaxSections, guides, kMaxSections)) return 0;
    short made = 0;
    if (curves.wires.size() >= 2) {
        // Starts ok so that Build's quiet refusals stay quiet. With fewer than two wires this is
        // skipped and the initial API_FAILED remains to be reported.
        why = outcome(0);
        made = Build(curves.wires, curves.guideEdges, sections, feature, why);
    }
    curves.DropAll();
    if (made) return 1;
    if (!why.ok() && Param(feature, 2) > 0.1 && !Stopped(why)) ReportError(why, feature, nullptr);
    return 0;
}
