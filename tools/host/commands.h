// The host program's commands and its shared error reporting.
#pragma once

#include <string>
#include <vector>

int runInfo(const std::vector<std::string>& args);
int runRender(const std::vector<std::string>& args);
int runSnapshot(const std::vector<std::string>& args);

// One line on stderr; the exit status to return.
int failure(const std::string& message);
int usageError(const std::string& usage);
