#pragma once
// What Trelvane asks of the desktop through GLib and GIO (this file's .cpp is the only one that
// sees them): file URIs, the MD5 names of the thumbnail cache and the custom icon that the
// desktop's metadata store keeps for a file.

#include <string>

// The file URI of an absolute path, its bytes percent-encoded as needed ("file:///a%20b");
// empty for a relative path.
std::string TV_FileUri(const std::string& path);
// The path of a file URI; empty when the text is no local file URI.
std::string TV_PathOfUri(const std::string& uri);
// The cache name of a file's thumbnails: the MD5 of its URI in lower-case hex, then ".png".
std::string TV_ThumbnailName(const std::string& uri);

// Whether the desktop's metadata store takes attributes of the file (a metadata service
// answers for it).
bool TV_MetadataWritable(const std::string& path);
// Sets the file's custom icon to the picture at iconUri (an empty text takes it away); false
// when the store refuses.
bool TV_SetCustomIcon(const std::string& path, const std::string& iconUri);
// The URI of the file's custom icon; empty when none is set or no store answers.
std::string TV_CustomIcon(const std::string& path);
