/*
 * Wraps GLib and GIO calls so that callers deal only in std::string and bool. Each function stands
 * alone, makes its own GFile where it needs one and releases it before returning. No GError is
 * requested, so a failure shows only as an empty string or false. The custom icon functions share
 * one attribute name, whose namespace is the one the writability test looks up.
 */
#include "iconhelper/desktop.h"

#include <gio/gio.h>

namespace {

const char kCustomIcon[] = "metadata::custom-icon";

// Takes ownership of a string GLib allocated: copies it, then frees it. Null, which GLib returns
// on failure, becomes an empty string.
std::string Taken(gchar* text) {
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

} // namespace

std::string TV_FileUri(const std::string& path) {
    if (path.empty() || path[0] != '/') return std::string();
    return Taken(g_filename_to_uri(path.c_str(), nullptr, nullptr));
}

std::string TV_PathOfUri(const std::string& uri) {
    return Taken(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
}

// The hash covers the exact bytes of the URI, so two spellings of one path, escaped differently,
// give different names. Pass the form TV_FileUri makes.
std::string TV_ThumbnailName(const std::string& uri) {
    return Taken(g_compute_checksum_for_data(
               G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(uri.data()), uri.size())) +
           ".png";
}

bool TV_MetadataWritable(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    // Null when the query fails, which counts as not writable.
    GFileAttributeInfoList* spaces = g_file_query_writable_namespaces(file, nullptr, nullptr);
    bool writable = false;
    if (spaces) {
        writable = g_file_attribute_info_list_lookup(spaces, "metadata") != nullptr;
        g_file_attribute_info_list_unref(spaces);
    }
    g_object_unref(file);
    return writable;
}

bool TV_SetCustomIcon(const std::string& path, const std::string& iconUri) {
    GFile* file = g_file_new_for_path(path.c_str());
    // Setting the attribute with the invalid type and no value removes it; storing an empty string
    // would leave it set.
    const gboolean ok =
        iconUri.empty() ? g_file_set_attribute(file, kCustomIcon, G_FILE_ATTRIBUTE_TYPE_INVALID,
                                               nullptr, G_FILE_QUERY_INFO_NONE, nullptr, nullptr)
                        : g_file_set_attribute_string(file, kCustomIcon, iconUri.c_str(),
                                                      G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    g_object_unref(file);
    return ok;
}

std::string TV_CustomIcon(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GFileInfo* info =
        g_file_query_info(file, kCustomIcon, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    std::string uri;
    if (info) {
        // The value belongs to info, so it is copied before info is released.
        if (const char* value = g_file_info_get_attribute_string(info, kCustomIcon)) uri = value;
        g_object_unref(info);
    }
    g_object_unref(file);
    return uri;
}
