// The alert for a failed modeler call.

#include <string>
#include <utility>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/entity_list.h"
#include "foundation/strings/stringids.h"
#include "model/globals/globals.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_session.h"
#include "model/modeler/gei_strings.h"
#include "model/solids/solid.h"
#include "platform/dialogs/msgbox.h"

namespace {

constexpr size_t kMessageSize = 255; // the alert's buffer, terminator included
constexpr unsigned kStrTitle = kStr1_Extrude;
constexpr unsigned kStrFeature = kStr5000_MadeByFeature;

// A failure of a solid or surface is shown under the name of its kind (the feature the command
// makes, "Shell", "Fillet"); anything else under the modeler's own title.
std::string title_of(EntData* e) {
    if (e && (e->m_flags.IsType(ENT_SOLID) || e->m_flags.IsType(ENT_ASURF))) {
        char buf[256] = {0};
        const char* kind = e->GetSubName(buf, static_cast<short>(sizeof buf), 0);
        if (kind && kind[0]) return kind;
    }
    return GEI_String(kStrTitle);
}

std::string name_of(EntData* e) {
    char buf[256] = {0};
    const char* name = e->GetName(buf, static_cast<short>(sizeof buf));
    return name ? name : "";
}

// The feature solid that made the failing entity's first edge, when it is another solid than
// the one reported.
SolidClass* feature_of(SolidClass* solid, const outcome& result) {
    const standard_error_info* info = result.get_error_info();
    if (!info || !info->entity()) return nullptr;
    ENTITY_LIST edges;
    if (!api_get_edges(info->entity(), edges).ok() || edges.count() < 1) return nullptr;
    const long id = GEI_GetId(edges[0]);
    if (id == -1) return nullptr;
    SolidClass* parent = nullptr;
    if (!SOLIDU_GetFeatureParent(solid, id, &parent, 2, 1) || !parent || parent == solid) {
        return nullptr;
    }
    return parent;
}

// The name of the running command's scope; empty outside every scope.
std::string& ScopeTitle() {
    static std::string title;
    return title;
}

} // namespace

GEI_ReportTitleScope::GEI_ReportTitleScope(std::string title) : previous_(std::move(ScopeTitle())) {
    ScopeTitle() = std::move(title);
}

GEI_ReportTitleScope::~GEI_ReportTitleScope() {
    ScopeTitle() = std::move(previous_);
}

void GEI_SetShowErrorDialog(short on) {
    gShowErrorDlg = on;
}

void ReportError(const outcome& result, EntData* entity, const char* text, const char* title) {
    if (!gShowErrorDlg || errorDlgIsBusy) return;
    std::string message = text ? text : find_err_mess(result.error_number());
    // What the modeler cannot do is named, so the user learns why every fallback gave up.
    if (!text && result.error_number() == NOT_SUPPORTED && !result.detail().empty())
        message += " (" + result.detail() + ")";
    unsigned char membership = 0;
    if (entity) {
        message += ":" + name_of(entity);
        auto* solid = dynamic_cast<SolidClass*>(entity);
        if (solid && entity->m_flags.IsType(ENT_SOLID)) {
            if (SolidClass* parent = feature_of(solid, result)) {
                message += ": " + GEI_String(kStrFeature) + " " + name_of(parent);
            }
        }
        // Shown as an internal entity while the alert is up.
        membership = entity->m_flags.membership;
        entity->m_flags.membership = 1;
    }
    if (message.size() >= kMessageSize) message.resize(kMessageSize - 1);

    errorDlgIsBusy = 1;
    if (globals) globals->m_modelerDisplay = 0;
    // The title given, the running command's, the failing feature's kind, else the modeler's.
    const std::string shown = title                   ? std::string(title)
                              : !ScopeTitle().empty() ? ScopeTitle()
                                                      : title_of(entity);
    SYS_AlertDialog(3, message.c_str(), shown.c_str());
    if (globals) globals->m_modelerDisplay = 1;
    errorDlgIsBusy = 0;
    if (entity) entity->m_flags.membership = membership;
}
