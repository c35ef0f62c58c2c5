// SPDX-License-Identifier: GPL-2.0-or-later
#include "ini_file.h"

#include "cp1252.h"
#include "settings_error.h"
#include "temp_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace ivok {

namespace {

constexpr std::size_t npos = std::string::npos;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The temporary copy a write makes beside the file: "SETTINGS.OCF.saving-XXXXXX".
constexpr std::string_view kTempMarker = ".saving-";

// Paths found unreadable in this run, with the reason: every handle on such a path, also one
// opened later, leaves the file alone.
std::map<std::string, std::string>& RefusedPaths() {
    static std::map<std::string, std::string> paths;
    return paths;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

void CheckName(std::string_view name, const char* what) {
    const std::string_view trimmed = Trim(name);
    if (trimmed.empty()) {
        throw SettingsNameError(std::string("The settings file cannot hold an empty ") + what +
                                " name");
    }
    for (char c : trimmed) {
        if (c == ']' || c == '=' || c == '\r' || c == '\n') {
            throw SettingsNameError(std::string("The settings file cannot hold the ") + what +
                                    " name \"" + std::string(trimmed) +
                                    "\": it contains ']', '=' or a line break");
        }
    }
    // A line that starts with one of these is a section header or a comment.
    if (trimmed.front() == '[' || trimmed.front() == ';' || trimmed.front() == '#') {
        throw SettingsNameError(std::string("The settings file cannot hold the ") + what +
                                " name \"" + std::string(trimmed) + "\": it starts with '" +
                                trimmed.front() + "'");
    }
}

} // namespace

IniFile::IniFile(std::string path) : FilePath(std::move(path)) {}

IniFile::Stamp IniFile::StatFile(const std::string& path) {
    struct stat st {};
    Stamp s;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            s.Error = errno;
        }
        return s;
    }
    s.Exists = true;
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
    s.Size = static_cast<std::uint64_t>(st.st_size);
    s.ModSec = st.st_mtim.tv_sec;
    s.ModNsec = st.st_mtim.tv_nsec;
    return s;
}

IniFile::Line IniFile::ParseLine(std::string raw, std::string eol) {
    Line line;
    line.Text = IsValidUtf8(raw) ? Utf8ToCp1252(raw) : raw;
    line.Raw = std::move(raw);
    line.Eol = std::move(eol);
    const std::string_view t = Trim(line.Text);
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        return line;
    }
    // NUL bytes in front of a header still leave a header.
    const std::size_t open = t.find_first_not_of(std::string_view(" \t\0", 3));
    if (open != npos && t[open] == '[') {
        // The name runs to the last "]" of the line: "[C_a]b]" is the section "C_a]b".
        const std::size_t close = t.rfind(']');
        if (close != npos && close > open) {
            line.Type = Kind::Section;
            line.Name = std::string(Trim(t.substr(open + 1, close - open - 1)));
        }
        return line;
    }
    // A line without "=" is a key with an empty value.
    const std::size_t eq = t.find('=');
    const std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) {
        return line;
    }
    line.Type = Kind::Key;
    line.Name = std::string(key);
    if (eq != npos) {
        line.Value = std::string(Trim(t.substr(eq + 1)));
    }
    return line;
}

IniFile::Line IniFile::MakeLine(std::string text, std::string eol) {
    std::string raw = Cp1252ToUtf8(text);
    return ParseLine(std::move(raw), std::move(eol));
}

const std::string& IniFile::ReadRefusal() {
    Refresh();
    return Refusal;
}

void IniFile::RemoveLeftoverCopies() const {
    RemoveLeftovers(FilePath, kTempMarker);
}

void IniFile::Refresh() {
    if (Refusal.empty()) {
        if (const auto known = RefusedPaths().find(FilePath); known != RefusedPaths().end()) {
            Refusal = known->second;
        }
    }
    // A refused file is never read again: the handle lives on what it holds in memory.
    if (!Refusal.empty()) {
        return;
    }
    if (BatchDepth > 0 && BatchLooked && Valid) {
        return;
    }
    BatchLooked = BatchDepth > 0;
    Stamp now = StatFile(FilePath);
    if (now.Error != 0) {
        Refusal = std::strerror(now.Error);
        RefusedPaths()[FilePath] = Refusal;
        return;
    }
    if (Valid && now == Loaded) {
        return;
    }
    std::string data;
    if (now.Exists && !Load(data)) {
        if (!Refusal.empty()) {
            return;
        }
        now = Stamp{}; // gone between the two looks: a missing file
    }
    Lines.clear();
    Dirty = false;
    Loaded = now;
    Valid = true;
    Split(data);
}

bool IniFile::Load(std::string& data) {
    const auto refuse = [this](std::string reason) {
        Refusal = std::move(reason);
        RefusedPaths()[FilePath] = Refusal;
        return false;
    };
    // Non-blocking, so that a named pipe in the file's place cannot hang the program.
    const int fd = ::open(FilePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? false : refuse(std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return refuse(std::strerror(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
    }
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            data.resize(got + 4096 + got / 2);
        }
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return refuse(std::strerror(error));
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return true;
}

void IniFile::Split(const std::string& data) {
    std::size_t start = 0;
    ByteOrderMark = data.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
    if (ByteOrderMark) {
        start = kByteOrderMark.size();
    }
    // A line ends at LF, CR LF or a CR alone, as the old reader had it. The next LF and the next
    // CR are each looked for only once they are passed, so a long file is cut in one sweep.
    std::size_t nextLf = data.find('\n', start);
    std::size_t nextCr = data.find('\r', start);
    while (start < data.size()) {
        if (nextLf != npos && nextLf < start) {
            nextLf = data.find('\n', start);
        }
        if (nextCr != npos && nextCr < start) {
            nextCr = data.find('\r', start);
        }
        const std::size_t end = std::min(nextLf, nextCr);
        if (end == npos) {
            Lines.push_back(ParseLine(data.substr(start), ""));
            break;
        }
        std::string eol = "\n";
        if (data[end] == '\r') {
            eol = end + 1 < data.size() && data[end + 1] == '\n' ? "\r\n" : "\r";
        }
        Lines.push_back(ParseLine(data.substr(start, end - start), eol));
        start = end + eol.size();
    }
}

std::string IniFile::NewLineEnd() const {
    // Follow the file's own convention, so a file from Windows keeps its CR LF.
    for (const Line& l : Lines) {
        if (!l.Eol.empty()) {
            return l.Eol;
        }
    }
    return "\n";
}

std::size_t IniFile::FindSection(std::string_view section) const {
    section = Trim(section);
    if (section.empty()) {
        return npos;
    }
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].Type == Kind::Section && SameName(Lines[i].Name, section)) {
            return i;
        }
    }
    return npos;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < Lines.size() && Lines[i].Type != Kind::Section) {
        ++i;
    }
    return i;
}

std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
    key = Trim(key);
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (Lines[i].Type == Kind::Key && SameName(Lines[i].Name, key)) {
            return i;
        }
    }
    return npos;
}

std::string IniFile::DecodeValue(std::string_view v) {
    v = Trim(v);
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) {
        return std::string(v.substr(1, v.size() - 2));
    }
    return std::string(v);
}

std::string IniFile::EncodeValue(std::string_view value) {
    std::string v(value);
    for (char& c : v) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    // Quote only what the reader would otherwise change: outer blanks, or a value that is
    // itself enclosed in a pair of quotes.
    const bool needsQuotes =
        !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()) ||
                       (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()));
    if (needsQuotes) {
        return '"' + v + '"';
    }
    return v;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) {
    Refresh();
    const std::size_t header = FindSection(section);
    if (header == npos) {
        return std::string(defaultValue);
    }
    const std::size_t k = FindKey(header, key);
    if (k == npos) {
        return std::string(defaultValue);
    }
    return DecodeValue(Lines[k].Value);
}

bool IniFile::SectionExists(std::string_view section) {
    Refresh();
    return FindSection(section) != npos;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    CheckName(section, "section");
    CheckName(key, "key");
    Refresh();
    const std::string text = std::string(Trim(key)) + "=" + EncodeValue(value);
    std::size_t header = FindSection(section);
    if (header == npos) {
        if (!Lines.empty() && Lines.back().Eol.empty()) {
            Lines.back().Eol = NewLineEnd();
        }
        const std::string eol = NewLineEnd();
        std::string headerLine(1, '[');
        headerLine.append(Trim(section)).push_back(']');
        Lines.push_back(MakeLine(std::move(headerLine), eol));
        Lines.push_back(MakeLine(text, eol));
        Changed();
        return;
    }
    const std::size_t k = FindKey(header, key);
    if (k != npos) {
        // The key keeps the spelling it has in the file.
        const std::string replaced = Lines[k].Name + "=" + EncodeValue(value);
        if (Lines[k].Text == replaced) {
            return UpdateFile();
        }
        Lines[k] = MakeLine(replaced, Lines[k].Eol.empty() ? NewLineEnd() : Lines[k].Eol);
        Changed();
        return;
    }
    // After the last line of the section that is not blank.
    std::size_t at = SectionEnd(header);
    while (at > header + 1 && Trim(Lines[at - 1].Text).empty()) {
        --at;
    }
    if (Lines[at - 1].Eol.empty()) {
        Lines[at - 1].Eol = NewLineEnd();
    }
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(at), MakeLine(text, NewLineEnd()));
    Changed();
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    try {
        Refresh();
        const std::size_t header = FindSection(section);
        if (header == npos) {
            return;
        }
        const std::size_t k = FindKey(header, key);
        if (k == npos) {
            return;
        }
        Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(k));
        Changed();
    } catch (const SettingsWriteError&) {
        // Deleting never reports; the file keeps the key and the next read sees it again.
    }
}

void IniFile::EraseSection(std::string_view section) {
    Refresh();
    const std::size_t header = FindSection(section);
    if (header == npos) {
        return;
    }
    const std::size_t end = SectionEnd(header);
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(header),
                Lines.begin() + static_cast<std::ptrdiff_t>(end));
    Changed();
}

void IniFile::RemoveHiddenCopies(std::string_view section, std::string_view key) {
    Refresh();
    const std::size_t first = FindSection(section);
    if (first == npos) {
        return;
    }
    section = Trim(section);
    key = Trim(key);
    // The visible copy is the first of the first section, so nothing before it is removed.
    const std::size_t visible = FindKey(first, key);
    bool inSection = false;
    bool removed = false;
    for (std::size_t i = first; i < Lines.size();) {
        const Line& line = Lines[i];
        if (line.Type == Kind::Section) {
            inSection = SameName(line.Name, section);
        } else if (inSection && i != visible && line.Type == Kind::Key &&
                   SameName(line.Name, key)) {
            Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            continue;
        }
        ++i;
    }
    if (removed) {
        Changed();
    }
}

void IniFile::Changed() {
    Dirty = true;
    if (BatchDepth == 0) {
        UpdateFile();
    }
}

void IniFile::UpdateFile() {
    if (!Dirty || BatchDepth > 0) {
        return;
    }
    if (!Refusal.empty()) {
        Dirty = false; // the change lives in memory only
        return;
    }
    try {
        Save();
    } catch (...) {
        // Forget the change that did not reach the disk: the next operation reloads the file.
        Valid = false;
        Dirty = false;
        throw;
    }
    Dirty = false;
    Loaded = StatFile(FilePath);
}

void IniFile::Save() {
    const Stamp existing = StatFile(FilePath);
    mode_t mode = 0;
    if (existing.Exists) {
        // A read-only settings file stays unwritten, as the old program behaved.
        if (::access(FilePath.c_str(), W_OK) != 0) {
            throw SettingsWriteError(FilePath);
        }
        struct stat st {};
        if (::stat(FilePath.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string data(ByteOrderMark ? kByteOrderMark : std::string_view());
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        data += Lines[i].Raw;
        data += (Lines[i].Eol.empty() && i + 1 < Lines.size()) ? NewLineEnd() : Lines[i].Eol;
    }

    std::string temp;
    const int fd = CreateTempBeside(FilePath, kTempMarker, temp);
    if (fd < 0) {
        throw SettingsWriteError(FilePath);
    }
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ok = ok && SyncFile(fd);
    ok = ok && ::rename(temp.c_str(), FilePath.c_str()) == 0;
    // The lock, which keeps other programs from taking the copy for a leftover, is held until
    // the copy has its final name.
    ::close(fd);
    if (!ok) {
        ::unlink(temp.c_str());
        throw SettingsWriteError(FilePath);
    }
    SyncFolderOf(FilePath);
    RemoveLeftoverCopies();
}

} // namespace ivok
