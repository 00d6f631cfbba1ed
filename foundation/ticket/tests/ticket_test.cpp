/*
 * Writes small ini files into a scratch folder, builds a Ticket from one section and checks which
 * entries and text lines arrive and where reading stops.
 */
#include "foundation/ticket/ticket.h"

#include "foundation/inicache/iniutils.h"

#include "foundation/basics/testing/scratchdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class TicketTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = folder_.File("Help.ini"); }
    void Write(const std::string& text) {
        // Binary mode keeps the \r\n pairs exactly as given. The stream closes on return, before a
        // test opens the file.
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }

    ScratchDir folder_{"ticket_"};
    std::string path_;
};

TEST_F(TicketTest, ReadsAddressSubjectAndLinesUpToTheFirstGap) {
    Write("[Support]\r\nEMailAddress=help@example.com\r\nTicketSubject=Problem report\r\n"
          "str1=Dear support,\r\nstr2= second line\r\nstr4=never read\r\n");
    IniFile file(path_, false);
    // The file has [Support], so this also checks that case does not matter in section names.
    Ticket ticket(file, "support");
    EXPECT_EQ(ticket.m_eMailAddress, "help@example.com");
    EXPECT_EQ(ticket.m_subject, "Problem report");
    EXPECT_EQ(ticket.m_body, "Dear support,\n second line\n");
    EXPECT_EQ(ticket.m_userName, "");
    EXPECT_EQ(ticket.m_videoDetail, "");
}

TEST_F(TicketTest, MissingEntriesAndLongLines) {
    Write("[Support]\r\nstr1=" + std::string(1500, 'x') + "\r\nstr2=\r\nstr3=after empty\r\n");
    IniFile file(path_, false);
    Ticket ticket(file, "Support");
    EXPECT_EQ(ticket.m_eMailAddress, "");
    EXPECT_EQ(ticket.m_subject, "");
    // 1023 is the line buffer of 1024 less its terminator. The empty str2 ends the body, so str3
    // is not read.
    EXPECT_EQ(ticket.m_body, std::string(1023, 'x') + "\n");

    Ticket none(file, "NoSuchSection");
    EXPECT_EQ(none.m_body, "");
}

} // namespace
