#pragma once
// The database files named on the program's command line.

#include <string>
#include <vector>

// The arguments (without the program's name) that name files to open: what
// is left after the device options and their values, and after options the
// program does not know; after "--" every argument is a file.
std::vector<std::string> DatabaseFileArguments(std::vector<std::string> args);

// A name ending in ".dbf", letter case aside.
bool IsDatabaseFileName(const std::string& path);
