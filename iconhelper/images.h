#pragma once
// Trelvane's pictures through FreeImage (this file's .cpp is the only one that sees it): decoded
// from bytes in memory, scaled, and encoded as PNG with text keys or as TIFF.

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TV_Picture {
public:
    TV_Picture();
    ~TV_Picture();
    TV_Picture(TV_Picture&&) noexcept;
    TV_Picture& operator=(TV_Picture&&) noexcept;

    // Decodes an image of any format FreeImage reads; false (and empty) when it is none.
    bool Decode(const std::string& bytes);
    bool Empty() const;
    int Width() const;
    int Height() const;
    // A copy whose longer side is longSide pixels, the shorter one in proportion (at least 1).
    TV_Picture Scaled(int longSide) const;
    // The PNG of the picture with the text keys in order; false when it cannot be encoded.
    bool EncodePNG(const std::vector<std::pair<std::string, std::string>>& keys,
                   std::string* out) const;
    bool EncodeTIFF(std::string* out) const;
    // The value of a PNG text key the decoded image carried; empty when it carried none.
    std::string TextKey(const std::string& key) const;

private:
    struct Bitmap;
    std::unique_ptr<Bitmap> m_bitmap;
};
