// Every child process the programs start: from an argument vector, never
// through a shell, in a working directory and environment of the caller's
// choice, waited for and reaped. While it runs, Ctrl-C and Ctrl-\ reach the
// child alone, and SIGTERM and SIGHUP sent to the program are passed on to
// it before the program ends as the signal would end it. No child outlives
// the program: one that loses its parent is sent SIGTERM by the kernel.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace orventa::process {

// Variables to set in the child's environment; as with SET, an empty value
// removes one.
using EnvChanges = std::map<std::string, std::string>;

// Where one of the child's standard streams goes.
struct StandardStream {
    enum class Kind {
        Inherited,
        DevNull,
        NewFile,      // hostPath, made afresh with mode 0600, never through a link
        SameAsOutput, // standard error only: wherever standard output goes
    };
    Kind kind = Kind::Inherited;
    std::string hostPath;
};

struct ProcessStart {
    std::vector<std::string> argv; // argv[0] is the program's absolute host path
    std::string hostCwd;           // empty: the caller's
    EnvChanges env;
    StandardStream input;
    StandardStream output;
    StandardStream errors;
};

// Runs one child at a time and returns its exit code (128 + the signal that
// ended it), or -1 with a one-line reason in errorText when it cannot be
// started. The kernel's guard follows the thread that starts the child, so
// this is called from one that lasts as long as the program.
int runProcess(const ProcessStart& start, std::string& errorText);

// The real host directory of the running executable (no trailing slash), so
// that a link to the program on PATH still leads to the files installed with
// it.
std::string ownDirectory();

} // namespace orventa::process
