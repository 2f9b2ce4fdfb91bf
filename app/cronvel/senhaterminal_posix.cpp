/*
 * POSIX implementation of lerSenhaTerminal, using termios to switch echo off while one line is
 * read from stdin.
 */
#include "senhaterminal.h"

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace cronvel::app {

std::optional<QString> lerSenhaTerminal(const QString& pergunta) {
    std::fputs(pergunta.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios antes{};
    // Echo is changed only when stdin is a terminal whose settings could be read; from a pipe the
    // line is read as it comes.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios semEco = antes;
        semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH discards input typed before the switch, so earlier keystrokes don't end up in
        // the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    std::string linha;
    bool lida = false;
    for (int c; (c = std::fgetc(stdin)) != EOF;) {
        // Any character read sets lida, so "\n" alone gives an empty string, while end of input
        // before any character gives nothing.
        lida = true;
        if (c == '\n')
            break;
        linha.push_back(static_cast<char>(c));
    }
    if (terminal) {
        // The saved settings are restored on every path, and the newline stands in for the
        // unechoed Enter.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fputc('\n', stderr);
    }
    if (!lida)
        return std::nullopt;
    // Drops the CR of a line that ended in CRLF.
    if (!linha.empty() && linha.back() == '\r')
        linha.pop_back();
    return QString::fromLocal8Bit(linha.data(), static_cast<qsizetype>(linha.size()));
}

} // namespace cronvel::app
