/*
 * Holds the process-wide save settings in three file-local variables and gives out the fixed
 * version numbers. The setters check their input inside run_api and assign only after the checks
 * pass, while the getters read the variables directly. The restore path bypasses the
 * positive-units check on purpose, because a header's value is recorded and not judged.
 */
#include "foundation/kernel/file_info.h"

#include <cmath>

#include <Standard_Version.hxx>

#include "foundation/kernel/occ_operation.h"

namespace {

constexpr int kMajorVersion = 13;
constexpr int kMinorVersion = 0;

int g_save_major = kMajorVersion;
int g_save_minor = kMinorVersion;
FileInfo g_info;

} // namespace

int get_major_version() {
    return kMajorVersion;
}
int get_minor_version() {
    return kMinorVersion;
}

void get_library_version(int& major, int& minor, int& maintenance) {
    major = OCC_VERSION_MAJOR;
    minor = OCC_VERSION_MINOR;
    maintenance = OCC_VERSION_MAINTENANCE;
}

outcome api_save_version(int major, int minor) {
    return kernel::run_api("api_save_version", [&] {
        // With the layer at 13.0, 12.9 passes through the smaller major, while 13.1 fails because
        // its minor exceeds 0.
        const bool known =
            major >= 1 && minor >= 0 && minor <= 9 &&
            (major < kMajorVersion || (major == kMajorVersion && minor <= kMinorVersion));
        if (!known) kernel::fail(BAD_ARGUMENT, "no such save version");
        g_save_major = major;
        g_save_minor = minor;
    });
}

void get_save_version(int& major, int& minor) {
    major = g_save_major;
    minor = g_save_minor;
}

outcome api_get_file_info(FileInfo& info) {
    return kernel::run_api("api_get_file_info", [&] { info = g_info; });
}

outcome api_set_file_info(unsigned long fields, const FileInfo& info) {
    return kernel::run_api("api_set_file_info", [&] {
        // Tested before either field is assigned, so refused units leave the product id untouched
        // too.
        if ((fields & FileUnits) && !(std::isfinite(info.units()) && info.units() > 0.0)) {
            kernel::fail(BAD_ARGUMENT, "the units must be positive");
        }
        if (fields & FileIdent) g_info.set_product_id(info.product_id());
        if (fields & FileUnits) g_info.set_units(info.units());
    });
}

const FileInfo& get_file_info() {
    return g_info;
}

void set_restored_units(double mm) {
    g_info.set_units(std::isfinite(mm) ? mm : -1.0);
}
