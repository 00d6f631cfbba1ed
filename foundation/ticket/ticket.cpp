/*
 * Fills a ticket from one ini section, reading each key through a fixed-size buffer and joining
 * the numbered lines until one comes back empty.
 */
#include "foundation/ticket/ticket.h"

#include "foundation/basics/qm_assert.h"
#include "foundation/inicache/iniutils.h"

#include <string>

namespace {

constexpr int kLineSize = 1024;

std::string Entry(IniFile& file, const char* section, const char* key) {
    char text[kLineSize];
    file.GetStr(section, key, "", text, kLineSize);
    return text;
}

} // namespace

Ticket::Ticket(IniFile& file, const char* pSection) {
    QM_ASSERT(pSection != nullptr);
    m_eMailAddress = Entry(file, pSection, "EMailAddress");
    m_subject = Entry(file, pSection, "TicketSubject");
    for (unsigned long n = 1;; ++n) {
        // The temporary key string lives until the whole statement ends, so its c_str() stays
        // valid during the call.
        const std::string line = Entry(file, pSection, ("str" + std::to_string(n)).c_str());
        if (line.empty()) break;
        m_body += line;
        m_body += '\n';
    }
}

Ticket::~Ticket() = default;
