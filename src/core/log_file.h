// SPDX-License-Identifier: GPL-2.0-or-later
// A session log file written beside its place and renamed over it at the end, as the settings
// file is: a write that fails (a full disk, a size limit) leaves the old file, or none, as it
// was, and no temporary file behind.
#pragma once

#include <string>
#include <string_view>

namespace ivok {

class TFileReplacement {
public:
    // `path` may be a symbolic link: the file it leads to is the one replaced. `append`: the new
    // file begins with the old file's bytes (none when there is no old file).
    TFileReplacement(const std::string& path, bool append);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Adds bytes; false once anything failed.
    bool Write(std::string_view bytes);
    // Puts the new file in place; false when it is not (the old file stays).
    bool Commit();
    // The system's error number of the first failure; 0 while none.
    int Error() const { return Failure; }

private:
    void Fail(int error);

    std::string Target;
    std::string Temp;
    int Fd = -1;
    int Failure = 0;
};

} // namespace ivok
