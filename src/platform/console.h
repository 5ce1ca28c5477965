#pragma once
// The console of the command-line face: standard output, a line at a time.
#include <string>

namespace vantor {

void ConsoleOpen(const std::string& title);  // sets the terminal title when on a tty
// Writes one line; an empty line is written as a line holding one space.
void ConsoleWriteLine(const std::string& line);
// Writes one line to standard error: the detail behind a failure, which
// scripts read apart from the fixed texts of standard output.
void ConsoleWriteError(const std::string& line);
// Whether standard error is a terminal: a person is watching it.
[[nodiscard]] bool ConsoleErrorIsTerminal();
void ConsoleWaitKey();                        // reads one byte of standard input
void ConsoleRelease();

}  // namespace vantor
