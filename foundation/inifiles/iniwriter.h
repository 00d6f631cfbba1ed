#pragma once
// Writes a profile to its file: BeginProfile, then for each section (the profile itself first)
// BeginSection, WriteParameter and WriteComment, EndSection; last EndProfile. Every line ends
// in CR LF and each section header follows an empty line.
//
// The text goes to a temporary file beside the target, every write checked; EndProfile
// renames it over the target, so a failed write never leaves a half-written file in place of
// a good one. Failures are logged and thrown as ini_error.

#include <cstdio>
#include <string>

namespace Ini {

class Profile;
class Section;

class Writer {
public:
    // path must not be empty.
    explicit Writer(const std::string& path);
    // Must not be inside a section. An unfinished temporary file is removed.
    virtual ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    const std::string& GetPath() const { return m_path; }

    void BeginProfile(const Profile* profile);
    void EndProfile(const Profile* profile);
    void BeginSection(const Section* section);
    void EndSection(const Section* section);
    void WriteParameter(const std::string& key, const std::string& value);
    void WriteComment(const std::string& text);

private:
    [[noreturn]] void Fail(const std::string& what, int error);
    void Put(const std::string& text);
    void Discard();

    std::string m_path;
    std::FILE* m_file = nullptr;
    std::string m_target;   // the file replaced: m_path, or the file a link at m_path names
    std::string m_tempPath; // the temporary file while one is open or not yet renamed
    const Profile* m_profile = nullptr;
    const Section* m_section = nullptr;
};

} // namespace Ini
