// A drawing's stream read through its window and written through its buffer: the same bytes and
// the same values as a stream read and written through its FILE*, also where a record or a value
// crosses the end of the window, and the same clean failures on a file cut short.
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "foundation/filestream/stream_buffer.h"
#include "foundation/filestream/tests/stream_fixture.h"

#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

namespace {

using BufferedStream = StreamTest;

constexpr long kWindow = StreamBuffer::kWindow;

// The bytes a writer puts into a stream, through a buffer or straight into the FILE*.
std::string Written(std::function<void(long)> const& write, bool buffered) {
    ScratchStream stream;
    const long s = stream.handle();
    if (buffered) fileio_AttachBuffer(s, true);
    // asc_Start outlives a stream, so it is reset for each run; a value left by one case could
    // otherwise change the next.
    asc_Start = 0;
    write(s);
    // Must come before bytes(): it hands the pending bytes to the FILE*. In the unbuffered run it
    // finds no buffer and returns.
    fileio_DetachBuffer(s);
    return stream.bytes();
}

// A reader's account of a stream: what it read, where the stream was, what failed.
using Script = std::function<void(long, std::ostream&)>;

// Runs one script over the bytes and returns its account as text, so that two runs are compared as
// two strings. The tail adds the final position, the bytes left and the failure flag, which
// catches a reader that returns the right values but stops elsewhere.
std::string Replayed(std::string const& bytes, Script const& read, bool buffered) {
    ScratchStream stream(bytes);
    const long s = stream.handle();
    if (buffered) fileio_AttachBuffer(s, false);
    asc_Start = 0;
    fileio_ClearReadFailure();
    std::ostringstream out;
    // 17 significant digits tell any two doubles apart, so a difference in the last bit shows.
    out.precision(17);
    read(s, out);
    out << " | at " << FILEIO_Tell(s) << " left " << FILEIO_Remaining(s) << " failed "
        << fileio_ReadFailed();
    fileio_DetachBuffer(s);
    return out.str();
}

std::string Raw(long n, int seed) {
    std::string raw(size_t(n), '\0');
    // 131 is odd, so the pattern runs through 256 different values before it repeats and a shift
    // of up to 255 bytes shows. Raw(3, 1) is 1, 132 and 7, the last being 263 & 0xFF.
    for (long i = 0; i < n; ++i)
        raw[size_t(i)] = char((i * 131 + seed) & 0xFF);
    return raw;
}

// Values of every kind, in and out of blocks, inside nested size-framed records.
void WriteRecord(long s, char mode, int i) {
    // The outer frame is opened first and closed last; the inner one covers just the string and
    // the pointer. In mode 2 the inner size is 4 + 19 + 4 = 27, and record i takes 55 + i % 50
    // bytes in all.
    const long outer = FILEIO_GetDataPos(s, mode);
    FILEIO_write_short(s, mode, short(i));
    FILEIO_write_start(s, mode, "Record");
    FILEIO_write_char(s, mode, char(i));
    FILEIO_write_bool(s, mode, i % 2 == 0);
    FILEIO_write_double(s, mode, i / 7.0);
    FILEIO_write_float(s, mode, float(i) * 0.25f);
    const long inner = FILEIO_GetDataPos(s, mode);
    FILEIO_write_nstring(s, mode, "name with spaces");
    FILEIO_write_pointer(s, mode, uint32_t(0xF000000 + i));
    FILEIO_SetDataSize(s, mode, inner);
    FILEIO_write_end(s, mode);
    FILEIO_write_int(s, mode, -70000 - i);
    FILEIO_write_long(s, mode, i * 1000);
    const std::string raw = Raw(i % 50, i);
    FILEIO_write_rawdata(s, mode, raw.data(), long(raw.size()));
    FILEIO_SetDataSize(s, mode, outer);
}

void ReadRecord(long s, char mode, int i, std::ostream& out) {
    // Must mirror WriteRecord call for call. The reads can be chained in one expression because <<
    // evaluates its left side first since C++17.
    out << FILEIO_GetDataSize(s, mode) << ' ' << FILEIO_read_short(s, mode) << ' ';
    FILEIO_read_start(s, mode);
    out << int(FILEIO_read_char(s, mode)) << ' ' << FILEIO_read_bool(s, mode) << ' '
        << FILEIO_read_double(s, mode) << ' ' << FILEIO_read_float(s, mode) << ' '
        << FILEIO_GetDataSize(s, mode) << ' ';
    char name[32];
    FILEIO_read_nstring(s, mode, name, sizeof name);
    out << name << ' ' << FILEIO_read_pointer(s, mode) << ' ';
    FILEIO_read_end(s, mode);
    out << FILEIO_read_int(s, mode) << ' ' << FILEIO_read_long(s, mode) << ' ';
    std::string raw(size_t(i % 50), '\0');
    // Prints whether the bytes match, not the bytes, and the position after each record, so the
    // first record that drifts is the first line that differs.
    out << FILEIO_read_rawdata(s, mode, raw.data(), long(raw.size())) << ' '
        << (raw == Raw(i % 50, i)) << ' ' << FILEIO_Tell(s) << '\n';
}

// Enough records for several windows, around a raw block larger than one window.
void WriteDrawingLike(long s, char mode) {
    for (int i = 0; i < 3000; ++i)
        WriteRecord(s, mode, i);
    const long big = FILEIO_GetDataPos(s, mode);
    // Longer than a window, so that the first one, which ends at 262144, ends inside it: in mode 2
    // the 3000 records before it take 238500 bytes. The whole drawing comes to 740148.
    const std::string raw = Raw(kWindow + 1000, 7);
    FILEIO_write_rawdata(s, mode, raw.data(), long(raw.size()));
    FILEIO_SetDataSize(s, mode, big);
    for (int i = 0; i < 3000; ++i)
        WriteRecord(s, mode, i);
}

void ReadDrawingLike(long s, char mode, std::ostream& out) {
    for (int i = 0; i < 3000; ++i)
        ReadRecord(s, mode, i, out);
    out << FILEIO_GetDataSize(s, mode) << ' ';
    std::string raw(size_t(kWindow + 1000), '\0');
    out << FILEIO_read_rawdata(s, mode, raw.data(), long(raw.size())) << ' '
        << (raw == Raw(kWindow + 1000, 7)) << '\n';
    for (int i = 0; i < 3000; ++i)
        ReadRecord(s, mode, i, out);
}

TEST_F(BufferedStream, WritesTheBytesOfTheFileStream) {
    struct Case {
        const char* what;
        std::vector<char> modes;
        std::function<void(long, char)> write;
    };
    const Case cases[] = {
        {"records across several windows", {1, 2, 10, 11}, WriteDrawingLike},
        {"a size field that goes out before its record ends",
         {1, 2},
         [](long s, char mode) {
             // With three windows of data behind it, the field has left the buffer by the time its
             // size is known, so it has to be patched in the file.
             const long at = FILEIO_GetDataPos(s, mode);
             const std::string raw = Raw(3 * kWindow, 1);
             FILEIO_write_rawdata(s, mode, raw.data(), long(raw.size()));
             FILEIO_SetDataSize(s, mode, at);
         }},
        {"a size field split by the end of the buffer",
         {2},
         [](long s, char mode) {
             // Leaves two bytes of room for a four-byte field. Put and PutBits drain before a
             // value that does not fit, so a field written in a single call is not split but
             // starts the next buffer, at base_.
             const std::string raw = Raw(kWindow - 2, 2);
             FILEIO_write_rawdata(s, mode, raw.data(), long(raw.size()));
             const long at = FILEIO_GetDataPos(s, mode);
             FILEIO_write_double(s, mode, 1.5);
             FILEIO_SetDataSize(s, mode, at);
         }},
        {"a patch after a seek back",
         {1, 2},
         [](long s, char mode) {
             const long at = FILEIO_Tell(s);
             FILEIO_write_short(s, mode, 1);
             FILEIO_write_double(s, mode, 2.5);
             const long end = FILEIO_Tell(s);
             // The seek drains and flushes first, so the old 1 is in the file before the 7 is
             // written over it; the second seek goes back to the end to append. Both numbers have
             // one digit, so the text form keeps its width.
             FILEIO_Seek(s, mode, at);
             FILEIO_write_short(s, mode, 7);
             FILEIO_Seek(s, mode, end);
             FILEIO_write_short(s, mode, 3);
         }},
        {"numbers printed in full",
         {1},
         [](long s, char mode) {
             for (double v : {1e300, -1e-300, -0.0, 0.5, 2.0 / 3.0, 1e22, 123456789.125})
                 FILEIO_write_double(s, mode, v);
             for (float v : {3.4e38f, -1e-30f, 0.1f})
                 FILEIO_write_float(s, mode, v);
             for (int32_t v : {INT32_MIN, INT32_MAX, 0, -1})
                 FILEIO_write_long(s, mode, v);
             FILEIO_write_char(s, mode, char(-128));
             FILEIO_write_pointer(s, mode, 0xDEADBEEF);
         }},
    };
    for (Case const& c : cases) {
        for (char mode : c.modes) {
            SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(int(mode)));
            auto write = [&](long s) { c.write(s, mode); };
            const std::string direct = Written(write, false);
            // An empty result on both sides would compare equal and prove nothing.
            ASSERT_FALSE(direct.empty());
            // Compared inside EXPECT_TRUE, so a failure does not print two files of several
            // hundred kilobytes.
            EXPECT_TRUE(Written(write, true) == direct);
        }
    }
}

TEST_F(BufferedStream, ReadsWhatTheFileStreamReads) {
    struct Case {
        const char* what;
        std::string bytes;
        char mode;
        Script read;
    };
    std::vector<Case> cases;
    for (char mode : {char(1), char(2)}) {
        ScratchStream written;
        WriteDrawingLike(written.handle(), mode);
        // mode is captured by value because the script runs after this loop has ended.
        cases.push_back({"records across several windows", written.bytes(), mode,
                         [mode](long s, std::ostream& out) { ReadDrawingLike(s, mode, out); }});
    }
    // Values whose text the end of the window cuts: padding lines put each at another offset.
    std::string values;
    // Each line is 27 bytes. The first starts 500 bytes before the end of a window filled from
    // position 0, so 18 lines take 486 and the nineteenth is cut 14 bytes in, within its digits.
    for (int i = 0; i < 40; ++i)
        values += "       -0.1250000000000000\n";
    std::string padded(size_t(kWindow - 500), '\n');
    padded += values + "\n# Block\n" + values + "  7 8\n#\n";
    cases.push_back({"numbers across the end of the window", padded, 1, [](long s, auto& out) {
                         for (int i = 0; i < kWindow - 500; ++i)
                             out << FILEIO_read_string(s, 1, asc_buf, ASC_LINE_MAX) << ' ';
                         for (int i = 0; i < 40; ++i)
                             out << FILEIO_read_double(s, 1) << ' ';
                         FILEIO_read_start(s, 1);
                         for (int i = 0; i < 42; ++i)
                             out << FILEIO_read_double(s, 1) << ' ';
                         FILEIO_read_end(s, 1);
                     }});
    const std::string line200(200, 'x');
    cases.push_back({"line ends of every kind, long lines, the last line without an end",
                     "a\rb\r\nc\n\rd\n\n" + line200 + "\n" + line200 + "e\r\n12", 1,
                     [](long s, auto& out) {
                         char line[ASC_LINE_MAX + 1];
                         for (int i = 0; i < 8; ++i)
                             out << asc_ReadString(s, line, ASC_LINE_MAX) << '[' << line << "] ";
                         out << FILEIO_read_short(s, 1) << ' ' << FILEIO_read_short(s, 1);
                     }});
    cases.push_back({"values that do not parse, and blanks to the end of a block",
                     "abc\n+5\n0x1p3\n"
                     "99999999999999999999\n\n# B\n  1e999 x 3\n  \n",
                     1, [](long s, auto& out) {
                         // Twenty nines fit no 64-bit integer and 1e999 fits no double. The test
                         // fixes no expected values: it asks that both ways agree, also on a word,
                         // a plus sign and a hexadecimal form.
                         out << FILEIO_read_short(s, 1) << ' ' << FILEIO_read_long(s, 1) << ' '
                             << FILEIO_read_double(s, 1) << ' ' << FILEIO_read_long(s, 1) << ' ';
                         FILEIO_read_start(s, 1);
                         out << FILEIO_read_double(s, 1) << ' ' << fileio_ReadFailed() << ' '
                             << FILEIO_read_long(s, 1) << ' ' << fileio_ReadFailed();
                         // Cleared so that the flag in the tail tells of the last two reads alone.
                         fileio_ClearReadFailure();
                         out << FILEIO_read_long(s, 1) << ' ' << FILEIO_read_long(s, 1);
                     }});
    // The same with room behind them, where the window's quick readers take values in place.
    cases.push_back({"awkward value lines with the window's room behind them",
                     "abc\n+5\n0x1p3\n99999999999999999999\n\n \t\n5\n5 abc\n  -12\r\n3\n\r8\n" +
                         std::string(600, ' ') + "9\n" + std::string(200, '1') + "\n" +
                         "        2.5000000000000000\r" + "\n# B\n  1e999 4\n    -5\t6 \n#\n" +
                         std::string(2 * StreamBuffer::kLookahead, '\n'),
                     1, [](long s, auto& out) {
                         // The 8192 line ends behind the text keep more than kLookahead bytes
                         // ahead while these values are read. The flag is printed and cleared
                         // after each value, so a failure is tied to the read that caused it.
                         for (int i = 0; i < 13; ++i) {
                             out << FILEIO_read_long(s, 1) << ' ' << fileio_ReadFailed() << ' ';
                             fileio_ClearReadFailure();
                         }
                         out << FILEIO_read_double(s, 1) << ' ';
                         FILEIO_read_start(s, 1);
                         out << asc_buf << ' ' << FILEIO_read_double(s, 1) << ' ';
                         for (int i = 0; i < 3; ++i)
                             out << FILEIO_read_long(s, 1) << ' ';
                         FILEIO_read_end(s, 1);
                         out << asc_buf << ' ' << fileio_ReadFailed() << ' ' << asc_Start;
                     }});
    cases.push_back({"a binary file cut inside a value", std::string("\x00\x05\x01\x02\x03", 5), 2,
                     [](long s, auto& out) {
                         // The first two bytes are the short 5; the long wants four bytes and only
                         // three are left. The reads after it show whether both ways leave the
                         // stream in the same state after the failure.
                         out << FILEIO_read_short(s, 2) << ' ' << FILEIO_read_long(s, 2) << ' '
                             << fileio_ReadFailed() << ' ' << FILEIO_read_char(s, 2) << ' ';
                         char bytes[4];
                         out << FILEIO_read_rawdata(s, 2, bytes, 4) << ' '
                             << FILEIO_GetDataSize(s, 2);
                     }});
    cases.push_back(
        {"seeks inside, before and past the window", Raw(3 * kWindow, 3), 2, [](long s, auto& out) {
             // The list makes the window jump ahead, jump back to 20 and then stay for kWindow -
             // 2, where the four bytes read lie across offset kWindow. At 3 * kWindow - 3 only
             // three bytes are left, 3 * kWindow + 9 lies past the end, and -4 is refused, leaving
             // the position as it was.
             for (long at :
                  {10L, 2 * kWindow + 5, 20L, kWindow - 2, 3 * kWindow - 3, 3 * kWindow + 9, -4L}) {
                 out << FILEIO_Seek(s, 2, at) << ' ' << FILEIO_Tell(s) << ' ' << FILEIO_Remaining(s)
                     << ' ' << FILEIO_read_long(s, 2) << ' ';
                 // Both notes of a failure are cleared, so that one failed read does not show in
                 // the account of the next position.
                 fileio_ClearReadFailure();
                 FILEIO_ClearError(s);
             }
         }});
    // Fixed runs as the record readers take them: whole from the window where it holds them
    // (also across its end), value by value where it does not (a plain stream, the cut end).
    cases.push_back({"fixed runs across the end of the window and into a cut end",
                     Raw(kWindow + 1000, 5), 2, [](long s, auto& out) {
                         // Both readers offer the same calls, so one generic lambda serves either:
                         // 1 + 2 + 4 + 4 + 8 = 19 bytes, the length asked of FILEIO_TakeRun.
                         auto fields = [&out](auto& in) {
                             out << int(in.Char()) << ' ' << in.Short() << ' ' << in.Long() << ' '
                                 << in.Float() << ' ' << in.Double() << ' ';
                         };
                         // Run 13797, counted from 0, starts at 262143, the last byte of the first
                         // window. The file's 263144 bytes hold 13849 whole runs and 13 bytes
                         // more, so the last run but one is cut inside its double and the last
                         // finds nothing.
                         for (long at = 0; at < kWindow + 1000 + 19; at += 19) {
                             if (const unsigned char* run = FILEIO_TakeRun(s, 2, 19)) {
                                 FILEIO_RunReader in(run);
                                 fields(in);
                             } else {
                                 FILEIO_StreamReader in(s, 2);
                                 fields(in);
                             }
                         }
                     }});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string direct = Replayed(c.bytes, c.read, false);
        EXPECT_EQ(Replayed(c.bytes, c.read, true), direct);
    }
}

// Random texts of numbers in every form, blanks, line ends of every kind and block lines, read
// by random scripts: where the window has room behind the text (the quick readers take values
// in place) the values, failures and lines are those of a window without it (read the long way).
TEST_F(BufferedStream, QuickReadsMatchTheLongWayOnAnyText) {
    const char* const tokens[] = {"0",
                                  "7",
                                  "-12",
                                  "+5",
                                  "2305",
                                  "-0",
                                  "00000000",
                                  "DEADBEEF",
                                  "0x1F",
                                  "1e5",
                                  "5.",
                                  ".5",
                                  ".",
                                  "-",
                                  "1.5.2",
                                  "inf",
                                  "nan",
                                  "abc",
                                  "0.5",
                                  "-2.5E-3",
                                  "123456789012345678901",
                                  "9007199254740993",
                                  "-0.5080000000000000",
                                  "        7.0000000000000000",
                                  "       12.2500000000000000",
                                  "        0.10000000",
                                  "0.00000001000000000000000001",
                                  "1234567890123.0000000000000000"};
    const char* const gaps[] = {" ",       " ",     " ",        "  ",    "\t",        "\n",
                                "\n",      "\r\n",  "\n\r",     "\r",    "\n  ",      "\n\n",
                                "\n# B\n", "\n#\n", " \n  #\n", " \n\r", " \r\n#\r\n"};
    // mt19937 with a fixed seed gives the same numbers with every standard library, and % stands
    // in for a distribution, whose results may differ between them, so a failing trial can be
    // repeated.
    std::mt19937 random(46);
    auto pick = [&random](auto const& list) {
        return list[random() % (sizeof list / sizeof list[0])];
    };
    for (int trial = 0; trial < 3000; ++trial) {
        // Short enough for a window never to have room for the quick readers (512 bytes), with
        // more lines than the script can take.
        std::string text;
        // The loop ends at 315 characters at most: 279 plus a token of 30 and a gap of 6. The 60
        // lines added after it bring that to 435, under the 512 asserted below.
        while (text.size() < 280) {
            text += pick(tokens);
            text += pick(gaps);
        }
        for (int i = 0; i < 60; ++i)
            text += "\n1";
        ASSERT_LT(text.size(), 512u);
        std::vector<int> script(24);
        for (int& op : script)
            op = int(random() % 10);
        auto read = [&script](long s, std::ostream& out) {
            for (int op : script) {
                switch (op) {
                case 0:
                    out << FILEIO_read_long(s, 1);
                    break;
                case 1:
                    out << FILEIO_read_short(s, 1);
                    break;
                case 2:
                    out << int(FILEIO_read_char(s, 1));
                    break;
                case 3:
                    out << FILEIO_read_double(s, 1);
                    break;
                case 4:
                    out << FILEIO_read_float(s, 1);
                    break;
                case 5:
                    out << FILEIO_read_pointer(s, 1);
                    break;
                case 6:
                    FILEIO_read_start(s, 1);
                    out << '[' << asc_buf << ']';
                    break;
                case 7:
                    FILEIO_read_end(s, 1);
                    out << '[' << asc_buf << ']';
                    break;
                case 8:
                    out << FILEIO_GetDataSize(s, 1);
                    break;
                default:
                    char line[ASC_LINE_MAX + 1];
                    out << asc_ReadString(s, line, 20) << '[' << line << ']';
                }
                // The flag and asc_Start are printed after every call and the flag is cleared, so
                // a difference shows at the call that makes it.
                out << ' ' << fileio_ReadFailed() << int(asc_Start) << ' ';
                fileio_ClearReadFailure();
            }
        };
        // The same text with more than kLookahead bytes behind it. Both runs are buffered, so this
        // room is the only difference between them.
        const std::string roomy = text + std::string(2 * StreamBuffer::kLookahead, '\n');
        auto cut = [](std::string const& account) {
            // Leaves out the tail with the position and the bytes left: the two files differ in
            // length, so it cannot be expected to match.
            return account.substr(0, account.find(" | at"));
        };
        const std::string quick = cut(Replayed(roomy, read, true));
        const std::string longWay = cut(Replayed(text, read, true));
        if (quick != longWay) {
            ADD_FAILURE() << "text:\n"
                          << text << "\nquick:    " << quick << "\nlong way: " << longWay;
            break;
        }
    }
}

// A stream opened for a drawing gets its buffers; its bytes are those of the plain stream.
TEST_F(BufferedStream, DrawingStreamsAreBuffered) {
    const std::string path = ::testing::TempDir() + "buffered.vq3";
    const long w = FILEIO_open_file(2, FILEIO_WRITE, path.c_str(), nullptr, 1);
    ASSERT_NE(w, 0);
    ASSERT_NE(fileio_Buffer(w), nullptr);
    for (int i = 0; i < 10; ++i)
        WriteRecord(w, 2, i);
    // Stored before the close and picked up again by the opening call, which is why the count can
    // be asked below before a record is read.
    FILEIO_StoreEntityCount(w, 2, 10);
    FILEIO_close_file(w, 2);
    // The handle is only compared as a number here; the FILE* behind it is closed.
    EXPECT_EQ(fileio_Buffer(w), nullptr) << "closing drops the buffer";

    double version = 0;
    const long r = FILEIO_open_file(2, FILEIO_READ, path.c_str(), &version, 1);
    ASSERT_NE(r, 0);
    ASSERT_NE(fileio_Buffer(r), nullptr);
    EXPECT_EQ(FILEIO_GetEntityCount(), 10);
    fileio_ClearReadFailure();
    for (int i = 0; i < 10; ++i) {
        // Taken before the size field, which counts itself, so at + size is the start of the next
        // record: record 3 has 55 + 3 = 58 bytes. Only its short is read, and the seek skips the
        // rest.
        const long at = FILEIO_Tell(r);
        const long size = FILEIO_GetDataSize(r, 2);
        EXPECT_EQ(FILEIO_read_short(r, 2), i);
        EXPECT_EQ(FILEIO_Seek(r, 2, at + size), 0);
    }
    EXPECT_FALSE(fileio_ReadFailed());
    // Together with the shorts found at the starts, this shows that the ten patched sizes lead
    // exactly to the file's end.
    EXPECT_EQ(FILEIO_Remaining(r), 0);
    FILEIO_close_file(r, 2);
    std::remove(path.c_str());
}

} // namespace
