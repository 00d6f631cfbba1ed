#pragma once
// The import log: a text file that an import writes notes into for the user to read afterwards.
// Messages are written exactly as given, with no separator or line end added.

#include <fstream>
#include <string>

class Logger : public std::fstream {
public:
    // Opens path for writing (an existing file is emptied). When it cannot be opened, throws
    // the std::string "File: " + path + "Cannot be opened for writing. Canceling logging...".
    explicit Logger(const std::string& path);
    ~Logger() override;

    // Writes the message and records that one was written; returns true.
    bool AddMessage(const std::string& message);
    bool HasMessages() const { return hasMessages_; }

private:
    bool hasMessages_ = false;
};
