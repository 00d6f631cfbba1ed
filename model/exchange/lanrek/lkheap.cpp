// Heap strings and blocks of the legacy records, and the texts of the string tables.

#include "foundation/strings/istring.h"
#include "model/exchange/lanrek/lkprivate.h"

#include <cstdlib>
#include <cstring>

// The copy comes from malloc and must be released with free. Null comes back for null text and
// also when memory runs out.
char* strmake(const char* text) {
    if (!text) return nullptr;
    const std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

// The old block is freed even when the allocation fails, so its contents are then lost. Bytes
// beyond those kept are zero: keeping 8 of a new 12 leaves 4 zero bytes.
void* myRealloc(void* old, unsigned long newSize, unsigned long keep) {
    void* block = std::calloc(newSize ? newSize : 1, 1);
    if (block && old) std::memcpy(block, old, keep < newSize ? keep : newSize);
    std::free(old);
    return block;
}

lkString::lkString(const char* text) : m_text(strmake(text)) {}

lkString::lkString(const lkString& other) : m_text(strmake(other.m_text)) {}

lkString::lkString(lkString&& other) noexcept : m_text(other.m_text) {
    other.m_text = nullptr;
}

lkString& lkString::operator=(const lkString& other) {
    if (this != &other) Set(other.m_text);
    return *this;
}

lkString& lkString::operator=(lkString&& other) noexcept {
    // Without this test a self-move would free the text and lose it.
    if (this != &other) {
        std::free(m_text);
        m_text = other.m_text;
        other.m_text = nullptr;
    }
    return *this;
}

lkString::~lkString() {
    std::free(m_text);
}

void lkString::Set(const char* text) {
    // Copying before freeing allows text to point into the string's own buffer.
    char* copy = strmake(text);
    std::free(m_text);
    m_text = copy;
}

bool lkString::operator==(const lkString& other) const {
    // Null equals only null, so it differs from an empty text.
    if (!m_text || !other.m_text) return m_text == other.m_text;
    return std::strcmp(m_text, other.m_text) == 0;
}

std::string lkStringText(unsigned id) {
    if (!SS) return std::string();
    const char* text = SS->Str(id);
    if (!text) return std::string();
    // The text is copied before its id is released.
    std::string copy(text);
    SS->Release(id);
    return copy;
}
