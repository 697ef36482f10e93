// velosca-host: loads a VST 2.4 plug-in as a host would and exercises it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"

// The prefixed message goes to stderr, and 1 is returned so that main can pass it on as the exit
// status.
int failure(const std::string& message) {
    std::fprintf(stderr, "velosca-host: %s\n", message.c_str());
    return 1;
}

int usageError(const std::string& usage) { return failure("usage: velosca-host " + usage); }

int main(int argc, char** argv) {
    if (argc < 2) return usageError("COMMAND ... (commands: info, render, snapshot)");
    const std::string command = argv[1];
    // Only the words after the command name are handed to the command.
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "info") return runInfo(args);
    if (command == "render") return runRender(args);
    if (command == "snapshot") return runSnapshot(args);
    return failure("unknown command '" + command + "'");
}
