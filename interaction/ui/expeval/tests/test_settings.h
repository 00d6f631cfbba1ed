#pragma once
// The tests run with a private settings folder holding a known "UserMacros.ini", set up before
// the first expression of the process is evaluated.

#include <string>

// The path of that "UserMacros.ini".
const std::string& TestUserMacrosPath();
