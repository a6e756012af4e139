// Starting a program with an argument vector, never through a shell, and
// waiting for it. The child starts in a given host directory, with the
// default dispositions of the signals the launcher ignores while it waits.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace orventa::launcher {

// Variables to set in the child's environment; an empty value removes one.
using EnvChanges = std::map<std::string, std::string>;

// Runs program (an absolute host path) with args (argv[1] on) in hostCwd and
// returns its exit code (128 + the signal that ended it), or -1 with a
// message when it cannot be started. Ctrl-C and Ctrl-\ reach the child
// alone while it runs; SIGTERM and SIGHUP sent to the launcher are passed on.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& hostCwd, const EnvChanges& env, std::string& errorText);

// The directory of the running executable (no trailing slash).
std::string ownDirectory();

} // namespace orventa::launcher
