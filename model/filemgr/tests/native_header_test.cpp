// A one-line drawing through the writer and the reader: the bytes of the binary form, the text
// header, every export flavour, the refused versions and where the reader finds the magic.
#include "native_fixture.h"

namespace {

using NativeFile = NativeTest;

// The line is owned by the document's current list, and NewDocument drops that list. A caller that
// needs the values after a reopen has to copy them first, as the tests do with their local
// original.
TestLine* TheLine(NativeTest& t) {
    auto* line = t.Add<TestLine>(Pt3D(1, 2, 3), Pt3D(4.5, -6, 0.25));
    pwLineFont pen;
    pen.SetRGB(RGB8(200, 10, 30)).SetWidth(-0.02f).SetLineStyle(0);
    pen.SetArrowEnd(3);
    pen.ShowArrowEnd(1);
    line->m_flags.pen = pen;
    return line;
}

// The ASSERT checks here return from this helper only, so a null or wrongly typed entity ends the
// comparison while the calling test goes on.
void ExpectSameLine(EntData* read, TestLine const& original) {
    auto* line = dynamic_cast<TestLine*>(read);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->NumDefPts, 2);
    for (int i = 0; i < 2; ++i) {
        // Exact comparison works because 1, 2, 3, 4.5, -6 and 0.25 all have exact binary values,
        // so neither the binary nor the text form has a reason to round them.
        EXPECT_EQ(line->m_pts[i].x, original.m_pts[i].x);
        EXPECT_EQ(line->m_pts[i].y, original.m_pts[i].y);
        EXPECT_EQ(line->m_pts[i].z, original.m_pts[i].z);
    }
    // Compared with a literal, since original never went through a file. The 1 is also expected
    // for flavours 0 to 4, whose type word is a plain 9 and not 0x0901.
    EXPECT_EQ(line->m_flags.subtype, 1);
    pwLineFont const& a = line->m_flags.pen;
    pwLineFont const& b = original.m_flags.pen;
    EXPECT_EQ(a.GetRGB(), b.GetRGB());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetLineStyle(), b.GetLineStyle());
    EXPECT_EQ(a.GetArrowEndByte(), b.GetArrowEndByte());
    EXPECT_EQ(a.GetArrowLength(), b.GetArrowLength());
    // The length is checked against the points: (1, 2, 3) to (4.5, -6, 0.25) gives the square root
    // of 12.25 + 64 + 7.5625, about 9.155.
    EXPECT_DOUBLE_EQ(line->m_length, (original.m_pts[1] - original.m_pts[0]).length());
}

TEST_F(NativeFile, OneLineDrawingInTheCurrentBinaryForm) {
    TestLine* line = TheLine(*this);
    TestLine original(line->GetPts(0), line->GetPts(1));
    original.m_flags.pen = line->m_flags.pen;
    // Taken while the line is still in the list, to be matched against the same bytes inside the
    // saved file.
    const std::string record = RecordOf(*line, 2, 10);
    const std::string b = Save("line.vq3", 2);

    EXPECT_EQ(b.substr(0, 8), "Roridizu");
    EXPECT_EQ(b.substr(8, 7), std::string("\x01\x02\x04\x04\x08\x04\x04", 7));
    // Offsets here follow the layout behind kFirstTypeWord: 15 bytes of preamble, the header from
    // 15 to 110, the header records from 111 to 131, the first type word at 132.
    EXPECT_EQ(b.substr(15, 8), std::string("9.07\0\0\0\0", 8));
    // The explicit length keeps the four zero bytes in the expected string; without it the literal
    // would end after "9.07".
    EXPECT_EQ(b.substr(99, 11), "          4") << "four times the entities written";
    // 111 + 15 = 126, which lies inside the 21 bytes of header records.
    EXPECT_EQ(Be16(b, 111 + 4 + 1 + 4 + 2 + 2 + 2), 5) << "the Master Version record";
    EXPECT_EQ(b.substr(kFirstTypeWord, 2), std::string("\x09\x01", 2));
    EXPECT_EQ(b.substr(kFirstTypeWord + 2, record.size()), record);
    EXPECT_EQ(b.substr(kFirstTypeWord + 2 + record.size(), 2), "\xFF\xFF") << "the end marker";

    NewDocument();
    FileFlags flags;
    ASSERT_EQ(Open("line.vq3", 2, FILE_OPEN_NEW_WINDOW, 1, &flags), 1) << NATIVE_LastReadReport();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;
    EXPECT_EQ(flags.masterVersion, 5);
    const auto read = Entities();
    ASSERT_EQ(read.size(), 1u);
    ExpectSameLine(read[0], original);
    // ExpectSameLine compares with a copy of the written pen; these two checks tie the result to
    // the numbers given in TheLine.
    EXPECT_EQ(read[0]->m_flags.pen.GetRGB(), RGB8(200, 10, 30));
    EXPECT_FLOAT_EQ(read[0]->m_flags.pen.GetWidth(), -0.02f);
}

TEST_F(NativeFile, AnEmptyDrawingHasTheHeaderRecordsTheEndMarkerAndTheSections) {
    const std::string b = Save("empty.vq3", 2);
    EXPECT_EQ(b.substr(99, 11), "          0");
    EXPECT_EQ(b.substr(kFirstTypeWord, 2), "\xFF\xFF");
    EXPECT_EQ(b.substr(b.size() - 4), std::string("\x00\x01\x00\x00", 4))
        << "the variable relations end the file: no embedded modeler block in the current form";
    ASSERT_EQ(Open("empty.vq3", 2), 1) << NATIVE_LastReadReport();
    EXPECT_TRUE(Entities().empty());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(NativeFile, OneLineDrawingInTheTextForm) {
    TestLine* line = TheLine(*this);
    TestLine original(line->GetPts(0), line->GetPts(1));
    original.m_flags.pen = line->m_flags.pen;
    const std::string t = Save("line.txt", 1);
    std::istringstream in(t);
    std::string lines[6];
    for (auto& l : lines)
        std::getline(in, l);
    EXPECT_EQ(lines[0], "9.07");
    EXPECT_EQ(lines[1], "Solids");
    EXPECT_EQ(lines[2], "");
    // Only the length is compared, because the header's date differs between saves.
    EXPECT_EQ(lines[3].size(), 24u);
    EXPECT_EQ(lines[4], "MacOS");
    EXPECT_EQ(lines[5], "          4");
    EXPECT_NE(t.find("# Master Version\n5 \n#"), std::string::npos);
    EXPECT_NE(t.find("\n2305\n"), std::string::npos) << "type word 9 x 256 + 1";

    NewDocument();
    ASSERT_EQ(Open("line.txt", 1), 1) << NATIVE_LastReadReport();
    const auto read = Entities();
    ASSERT_EQ(read.size(), 1u);
    ExpectSameLine(read[0], original);
}

TEST_F(NativeFile, EveryFlavourWritesItsFormAndReadsItBack) {
    struct Row {
        short flavour;
        const char* version;
        const char* magic;
        short master;
        bool refused; // opens only as a template
    };
    // Acceptance does not simply follow the version number: 5.26 opens while the higher 6.15 and
    // 8.26 are refused. Flavours 6 and 7 have equal rows and differ only in the binarySAT flag
    // checked below.
    const Row rows[] = {
        {0, "9.07", "TARVEXLD", 0, false},  {1, "9.07", "TARVEXLD", 0, false},
        {2, "9.07", "TARVEXLD", 1, false},  {3, "3.07", "TARVEXLD", 1, true},
        {4, "3.31", "TARVEXLD", 1, true},   {5, "5.26", "TARVEXLD", 1, false},
        {6, "4.36", "TARVEXLD", 2, true},   {7, "4.36", "TARVEXLD", 2, true},
        {8, "6.15", "Roridizu", 2, true},   {9, "8.26", "Roridizu", 5, true},
        {10, "9.07", "Roridizu", 5, false},
    };
    for (const Row& r : rows) {
        for (char mode : {char(2), char(1)}) {
            NewDocument();
            TestLine* line = TheLine(*this);
            TestLine original(line->GetPts(0), line->GetPts(1));
            original.m_flags.pen = line->m_flags.pen;
            const std::string b = Save("f.vq3", mode, r.flavour);
            if (mode == 2) {
                EXPECT_EQ(b.substr(0, 8), r.magic) << r.flavour;
                // c_str() stops at the first zero byte, so the padding behind the version is not
                // compared here.
                EXPECT_STREQ(b.substr(15, 8).c_str(), r.version) << r.flavour;
                EXPECT_EQ(Be16(b, 111 + 4 + 1 + 4 + 2 + 2 + 2), r.master) << r.flavour;
                EXPECT_EQ(Be16(b, kFirstTypeWord), r.flavour <= 4 ? 9 : 0x0901) << r.flavour;
            } else {
                EXPECT_EQ(b.substr(0, b.find('\n')), r.version) << r.flavour;
            }
            NewDocument();
            boxes_.clear();
            // Has to be false before the first open, or a refused version would be let in as a
            // template.
            LayoutIsOpening = false;
            if (r.refused) {
                EXPECT_EQ(Open("f.vq3", mode), 0) << r.flavour;
                ASSERT_EQ(boxes_.size(), 1u) << r.flavour;
                EXPECT_NE(boxes_[0].text.find(" Unsupported File Version"), std::string::npos);
                EXPECT_TRUE(Entities().empty());
                // The refused open left the document empty, so the second open below can read into
                // it without another NewDocument.
                LayoutIsOpening = true;
            }
            FileFlags flags;
            ASSERT_EQ(Open("f.vq3", mode, FILE_OPEN_NEW_WINDOW, 1, &flags), 1)
                << "flavour " << r.flavour << " mode " << int(mode) << ": "
                << NATIVE_LastReadReport();
            // Tells something only for the refused rows; for the others the flag was false before
            // the read.
            EXPECT_FALSE(LayoutIsOpening) << "cleared by the read";
            EXPECT_EQ(flags.masterVersion, r.master) << r.flavour;
            EXPECT_EQ(flags.binarySAT, r.flavour == 6 ? 1 : 0);
            const auto read = Entities();
            ASSERT_EQ(read.size(), 1u) << r.flavour;
            ExpectSameLine(read[0], original);
            EXPECT_TRUE(NATIVE_LastReadReport().empty()) << NATIVE_LastReadReport();
        }
    }
}

TEST_F(NativeFile, UnsupportedVersionsAreRefusedBeforeAnyRecord) {
    TheLine(*this);
    const std::string b = Save("v.vq3", 2);
    struct Case {
        const char* version;
        const char* number;
    };
    // The expected 509 for 5.10 fits a version multiplied by 100 and cut to an integer: the double
    // nearest to 5.10 lies just below it, and the product is about 509.99999999999994. The last
    // case is one step above the 9.07 that the writer puts into current files.
    for (const Case& c : {Case{"5.19", "(519)"}, Case{"5.10", "(509)"}, Case{"9.08", "(908)"}}) {
        std::string damaged = b;
        // Four characters and four zero bytes replace exactly eight, so everything behind the
        // version keeps its offset.
        damaged.replace(15, 8, std::string(c.version) + std::string(4, '\0'));
        Put(Path("v.vq3"), damaged);
        boxes_.clear();
        const size_t before = Entities().size();
        // Inserting into the document that still holds the line shows that a refusal leaves its
        // entity count alone.
        EXPECT_EQ(Open("v.vq3", 2, FILE_OPEN_INSERT), 0) << c.version;
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, std::string(" Unsupported File Version ") + c.number);
        EXPECT_EQ(Entities().size(), before);
    }
}

TEST_F(NativeFile, MagicFoundBehindASATPrefixAndAtOffset128) {
    TheLine(*this);
    const std::string b = Save("m.vq3", 2);
    const std::string sat = "700 0 1 0\n16 Quillmark 9.07 24 Wed Jun 30 21:49:08 1993\n"
                            "End-of-ACIS-ASCII-data\n";
    // The magic is tried right behind the SAT text, at offset 128, and behind both together.
    for (const std::string& prefix : {sat, std::string(128, '#'), std::string(128, '#') + sat}) {
        Put(Path("p.vq3"), prefix + b);
        NewDocument();
        ASSERT_EQ(Open("p.vq3", 2), 1) << NATIVE_LastReadReport();
        EXPECT_EQ(Entities().size(), 1u);
    }
    // Without the magic the file is retried as plain bytes, which the reader refuses.
    Put(Path("p.vq3"), std::string(300, '#'));
    NewDocument();
    boxes_.clear();
    // 0 means that the retry got a stream and the reader turned it down; Open returns -1 when no
    // stream could be opened at all.
    EXPECT_EQ(Open("p.vq3", 2), 0);
    EXPECT_EQ(boxes_.size(), 1u) << "the file-error alert";
    EXPECT_TRUE(Entities().empty());
}

} // namespace
