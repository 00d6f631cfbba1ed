/*
 * Writes formatted log lines to standard output or to a file, dropping messages below a threshold.
 * The file variant opens its path on construction, keeps the reason when that fails, and silently
 * drops messages while its stream is closed.
 */
#include "foundation/logging/appender.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>

namespace Log {

ConsoleAppender::ConsoleAppender(Level::Value threshold) : threshold_(threshold) {}

void ConsoleAppender::SetThreshold(Level::Value threshold) {
    threshold_ = threshold;
}

void ConsoleAppender::Append(ILayout& layout, const Message& message) {
    if (message.GetLevel() < threshold_) return;
    // The line is built apart and inserted as one string, so the layout's changes to fill and
    // width never touch the state of std::cout.
    std::ostringstream line;
    layout.Format(line, message);
    std::cout << line.str() << std::flush;
}

FileAppender::FileAppender(const std::string& path, Level::Value threshold)
    : path_(path), threshold_(threshold) {
    Open();
}

FileAppender::~FileAppender() {
    Close();
}

bool FileAppender::Open() {
    Close();
    openError_.clear();
    // Cleared first, so a nonzero value after a failed open is not left over from an earlier call.
    errno = 0;
    stream_.open(path_, std::ios::out | std::ios::trunc);
    if (!stream_.is_open()) {
        const int error = errno;
        openError_ =
            path_ + ": " + (error ? std::strerror(error) : "the file cannot be opened for writing");
        stream_.clear();
        return false;
    }
    stream_.seekp(0, std::ios::end);
    return true;
}

bool FileAppender::IsOpen() const {
    return stream_.is_open();
}

void FileAppender::Close() {
    if (stream_.is_open()) stream_.close();
    stream_.clear();
}

void FileAppender::SetThreshold(Level::Value threshold) {
    threshold_ = threshold;
}

bool FileAppender::Takes(Level::Value level) const {
    return stream_.is_open() && level >= threshold_;
}

void FileAppender::Append(ILayout& layout, const Message& message) {
    if (!Takes(message.GetLevel())) return;
    layout.Format(stream_, message);
}

} // namespace Log
