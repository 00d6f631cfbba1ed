/*
 * Opens the file through the std::fstream base and throws when that fails, so a fully constructed
 * Logger started with an open file.
 */
#include "foundation/applog/logger.h"

Logger::Logger(const std::string& path) : std::fstream(path, std::ios::out) {
    if (fail() || !is_open())
        throw std::string("File: ") + path + "Cannot be opened for writing. Canceling logging...";
}

Logger::~Logger() {
    if (is_open()) close();
}

bool Logger::AddMessage(const std::string& message) {
    *this << message;
    hasMessages_ = true;
    return true;
}
