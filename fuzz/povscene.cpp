// Feeds random text as the name of a material in a scene: whatever the name, the scene file
// with its string literals taken out is the scene file of an unnamed material, and the literal
// reads back as the name (less its control characters).
#include "model/render/engine/povscene.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The text outside string literals, and the literals' contents unescaped.
void Split(const std::string& text, std::string* outside, std::string* literals) {
    bool in = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!in) {
            if (c == '"') in = true;
            *outside += c;
        } else if (c == '\\' && i + 1 < text.size()) {
            *literals += text[++i];
        } else if (c == '"') {
            in = false;
            *outside += c;
            *literals += '\n';
        } else {
            *literals += c;
        }
    }
    if (in) std::abort(); // a literal left open
}

std::string Scene(const std::string& name) {
    LiScene scene;
    scene.spheres.push_back({{0, 0, 0}, 1, {nullptr, name}});
    std::ostringstream out;
    LI_WriteScene(scene, 64, 48, {}, out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    std::string outside, literals, plainOutside, plainLiterals;
    Split(Scene(name), &outside, &literals);
    Split(Scene(""), &plainOutside, &plainLiterals);
    if (outside != plainOutside) std::abort();
    std::string kept;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    if (literals != kept + "\n") std::abort();
    return 0;
}
