// The facet file's reading: the lines into objects kept apart, refused by the line at fault.

#include "model/exchange/facfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Turns the text of a facet file into objects in one forward pass. Lines splits the text and keeps
// the reading position, ReadObject takes the lines of one object in their fixed order, and
// FAC_Parse repeats that up to the declared count. A broken rule at any depth throws this type,
// which FAC_Parse catches and turns into a result holding only the message, so callers see no
// exception from it and no half-read objects.
struct Refused {
    std::string message;
};

// The lines of the text, ended by CR, LF or CR LF; the line number of each read kept for the
// messages.
class Lines {
public:
    explicit Lines(const std::string& text) {
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) {
                m_lines.push_back(text.substr(at));
                break;
            }
            m_lines.push_back(text.substr(at, end - at));
            // CR LF counts as one ending and a blank line stays as an empty entry, so positions
            // match the line numbers an editor shows.
            at =
                end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        }
    }
    const std::string& Next(const char* what) {
        if (m_next >= m_lines.size()) Fail(what, "the file ends before it");
        return m_lines[m_next++];
    }
    size_t Left() const { return m_lines.size() - m_next; }
    [[noreturn]] void Fail(const char* what, const char* why) const {
        // m_next has already moved past the line last read, so it equals that line's number
        // counted from 1.
        throw Refused{"Line " + std::to_string(m_next) + " (" + what + "): " + why + "."};
    }
    // n integers at the start of the next line.
    std::vector<long> Numbers(int n, const char* what) {
        // Whatever follows the n numbers is ignored, so a vertex count line "8 0 0" read with n =
        // 1 gives 8.
        const std::string& line = Next(what);
        std::vector<long> out;
        const char* p = line.c_str();
        for (int i = 0; i < n; ++i) {
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an old value has
            // to go first.
            errno = 0;
            const long v = std::strtol(p, &end, 10);
            if (end == p) Fail(what, "a number is missing");
            // A clamped value would overflow the index arithmetic below.
            if (errno == ERANGE) Fail(what, "a number is out of range");
            out.push_back(v);
            p = end;
        }
        return out;
    }

private:
    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

FAC_Object ReadObject(Lines& lines) {
    FAC_Object object;
    lines.Next("object name");
    lines.Numbers(1, "type");
    const long nv = lines.Numbers(1, "vertex count")[0];
    // The empty vertex list is the signal FAC_Parse stops on; the rest of the object is not read.
    if (nv < 1) return object;
    // Each vertex needs its own line, so a huge count is refused here before memory is reserved
    // for it.
    if (size_t(nv) > lines.Left()) lines.Fail("vertex count", "the file cannot hold that many");
    object.vertices.reserve(size_t(nv));
    for (long i = 0; i < nv; ++i) {
        float x = 0, y = 0, z = 0;
        if (std::sscanf(lines.Next("vertex").c_str(), "%f %f %f", &x, &y, &z) != 3)
            lines.Fail("vertex", "three numbers are expected");
        object.vertices.emplace_back(x, y, z);
    }
    const long groups = lines.Numbers(1, "group count")[0];
    // A group takes at least two lines, its name and its counts.
    if (groups < 0 || size_t(groups) * 2 > lines.Left())
        lines.Fail("group count", "the file cannot hold that many");
    for (long g = 0; g < groups; ++g) {
        lines.Next("group name");
        const std::vector<long> head = lines.Numbers(2, "facet count and corners");
        const long count = head[0];
        // Any corner count other than 3 is read as four corners, which makes five numbers a row
        // with the colour index.
        const bool triangles = head[1] == 3;
        if (count < 0 || size_t(count) > lines.Left())
            lines.Fail("facet count", "the file cannot hold that many");
        for (long i = 0; i < count; ++i) {
            const std::vector<long> n = lines.Numbers(triangles ? 4 : 5, "facet");
            // A triangle row "1 2 3 7" becomes 0, 1, 2, -1 with colour 7. A four-corner row "1 2 3
            // 0 7" gives the same, because its fourth corner 0 also becomes -1.
            std::array<long, 4> f{n[0] - 1, n[1] - 1, n[2] - 1, triangles ? -1 : n[3] - 1};
            for (int k = 0; k < 4; ++k)
                if ((k < 3 || f[k] != -1) && (f[k] < 0 || f[k] >= nv))
                    lines.Fail("facet", "a corner lies outside the vertex list");
            // A group without facets adds no colour, so this list can be shorter than the number
            // of groups.
            if (i == 0) object.groupColours.push_back(n.back());
            object.facets.push_back(f);
        }
    }
    return object;
}

} // namespace

FAC_ReadResult FAC_Parse(const std::string& text) {
    FAC_ReadResult result;
    try {
        Lines lines(text);
        lines.Next("header");
        const long count = lines.Numbers(1, "object count")[0];
        // Stored before the loop, so the caller can tell how many objects are missing when reading
        // stops early.
        result.declared = count;
        for (long i = 0; i < count; ++i) {
            FAC_Object object = ReadObject(lines);
            // A vertex count below 1 ends the file.
            if (object.vertices.empty()) break;
            result.objects.push_back(std::move(object));
        }
        result.ok = true;
    } catch (const Refused& r) {
        result = FAC_ReadResult{};
        result.message = r.message;
    } catch (const std::bad_alloc&) {
        result = FAC_ReadResult{};
        result.message = "There is not enough memory to read the file.";
    }
    return result;
}
