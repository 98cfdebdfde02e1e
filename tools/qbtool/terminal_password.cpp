/*
 * Reads one line from standard input with the terminal's echo switched off, then puts the saved
 * settings back; the prompt goes to standard error, which keeps it out of a verb's output.
 */
#include "terminal_password.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace qbtool {

std::optional<std::string> askPasswordOnTerminal() {
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::cerr << "Enter the password: " << std::flush;
    std::string password;
    std::getline(std::cin, password);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << "\n";
    if (password.empty()) return std::nullopt;
    return password;
}

}  // namespace qbtool
