/*
 * Thin wrappers over standard output, standard error and the terminal. Each write is flushed at
 * once, and the key wait switches the terminal to byte-at-a-time input just for one read.
 */
#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace vantor {

void ConsoleOpen(const std::string& title) {
    if (isatty(STDOUT_FILENO)) {
        // The xterm title sequence; it is skipped when output is redirected, so no control bytes
        // reach a file.
        std::printf("\033]0;%s\007", title.c_str());
        std::fflush(stdout);
    }
}

void ConsoleWriteLine(const std::string& line) {
    std::fputs(line.empty() ? " " : line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void ConsoleWriteError(const std::string& line) {
    std::fflush(stdout);  // keeps the two streams in order on a terminal
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool ConsoleErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

void ConsoleWaitKey() {
    std::fflush(stdout);
    termios saved {};
    bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios raw = saved;
        // Without canonical mode and echo, one key press returns without Enter and is not shown.
        // The saved settings are restored after the read.
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    char c;
    (void)!read(STDIN_FILENO, &c, 1);
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void ConsoleRelease() { std::fflush(stdout); }

}  // namespace vantor
