// SPDX-License-Identifier: GPL-2.0-or-later
// The error output, caught: what the code under test writes there while this lives.
#pragma once

#include <cstdio>
#include <string>
#include <unistd.h>

namespace ivok::test {

class TErrorOutput {
public:
    TErrorOutput() : File(std::tmpfile()), Saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(File), STDERR_FILENO);
    }
    ~TErrorOutput() {
        Restore();
        std::fclose(File);
    }
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(File);
        for (int c = std::fgetc(File); c != EOF; c = std::fgetc(File)) {
            text += static_cast<char>(c);
        }
        return text;
    }

private:
    void Restore() {
        if (Saved >= 0) {
            std::fflush(stderr);
            dup2(Saved, STDERR_FILENO);
            close(Saved);
            Saved = -1;
        }
    }
    std::FILE* File;
    int Saved;
};

} // namespace ivok::test
