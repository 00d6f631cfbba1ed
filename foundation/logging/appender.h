#pragma once
// Where formatted messages go. An appender writes a message only when its level is at least the
// appender's threshold.

#include "foundation/logging/layout.h"

#include <fstream>
#include <string>

namespace Log {

class IAppender {
public:
    virtual ~IAppender() = default;
    virtual void SetThreshold(Level::Value threshold) = 0;
    virtual void Append(ILayout& layout, const Message& message) = 0;
    // Whether Append would write a message of that level, asked before one is made: a message
    // that no appender takes costs no time stamp and no text. An appender that filters nothing
    // takes everything.
    virtual bool Takes(Level::Value level) const {
        (void)level;
        return true;
    }
};

// Writes to standard output.
class ConsoleAppender : public IAppender {
public:
    explicit ConsoleAppender(Level::Value threshold);
    ~ConsoleAppender() override = default;
    void SetThreshold(Level::Value threshold) override;
    void Append(ILayout& layout, const Message& message) override;
    bool Takes(Level::Value level) const override { return level >= threshold_; }

private:
    Level::Value threshold_;
};

// Writes to a file that it creates or empties when it opens.
class FileAppender : public IAppender {
public:
    // Stores both and opens the file.
    FileAppender(const std::string& path, Level::Value threshold);
    ~FileAppender() override;

    // Opens the path for writing, creating the file or emptying it. Returns IsOpen(); when the
    // file cannot be opened, OpenError() says why.
    bool Open();
    bool IsOpen() const;
    void Close();
    // Why the last Open() failed ("<path>: <reason>"); empty while the file is open.
    const std::string& OpenError() const { return openError_; }
    const std::string& GetPath() const { return path_; }

    void SetThreshold(Level::Value threshold) override;
    // Nothing is written while the file is not open.
    void Append(ILayout& layout, const Message& message) override;
    bool Takes(Level::Value level) const override;

private:
    std::string path_;
    std::ofstream stream_;
    Level::Value threshold_;
    std::string openError_;
};

} // namespace Log
