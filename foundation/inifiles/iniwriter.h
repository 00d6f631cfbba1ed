#pragma once
// Writes a profile to its file: BeginProfile, then for each section (the profile itself first)
// BeginSection, WriteParameter and WriteComment, EndSection; last EndProfile. Every line ends
// in CR LF and each section header follows an empty line.
//
// The text goes through the replacing writer (foundation/basics/replacefile.h), every write
// checked; EndProfile commits it over the target, so a failed write never leaves a
// half-written file in place of a good one. Failures are logged and thrown as ini_error.

#include <memory>
#include <string>

class FILE_ReplacingFile;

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
    // The file beside the target while the profile is written; committed at its end.
    std::unique_ptr<FILE_ReplacingFile> m_file;
    const Profile* m_profile = nullptr;
    const Section* m_section = nullptr;
};

} // namespace Ini
