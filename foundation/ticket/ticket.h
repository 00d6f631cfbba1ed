#pragma once
// Everything a support e-mail needs: the address, subject and text lines from a section of the
// help menu file, then the user and product details (filled by the help command) and the
// system details (filled by the platform layer).

#include <string>

class IniFile;

class Ticket {
public:
    // Reads "EMailAddress", "TicketSubject" and the lines "str1", "str2", ... of the section
    // (each at most 1023 characters), stopping at the first line that is missing or empty.
    Ticket(IniFile& file, const char* pSection);
    ~Ticket();

    std::string m_eMailAddress;
    std::string m_subject;
    std::string m_body; // each line followed by a line feed
    std::string m_userName;
    std::string m_company;
    std::string m_productTitle;
    std::string m_productVersion;
    std::string m_platform;
    std::string m_processor;
    std::string m_totalMemory;
    std::string m_availableMemory;
    std::string m_video;
    std::string m_videoDetail;
};
