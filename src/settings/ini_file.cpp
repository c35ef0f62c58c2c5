#include "ini_file.h"

#include "cp1252.h"
#include "settings_error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace ivok {

namespace {

constexpr std::size_t npos = std::string::npos;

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
    if (trimmed.front() == '[' || trimmed.front() == ';') {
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
    if (t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close != npos) {
            line.Type = Kind::Section;
            line.Name = std::string(Trim(t.substr(1, close - 1)));
        }
        return line;
    }
    const std::size_t eq = t.find('=');
    if (eq == npos) {
        return line;
    }
    const std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) {
        return line;
    }
    line.Type = Kind::Key;
    line.Name = std::string(key);
    line.Value = std::string(Trim(t.substr(eq + 1)));
    return line;
}

IniFile::Line IniFile::MakeLine(std::string text, std::string eol) {
    std::string raw = Cp1252ToUtf8(text);
    return ParseLine(std::move(raw), std::move(eol));
}

void IniFile::Refresh() {
    const Stamp now = StatFile(FilePath);
    if (Valid && now == Loaded) {
        return;
    }
    Lines.clear();
    Dirty = false;
    Loaded = now;
    Valid = true;
    if (!now.Exists) {
        return;
    }
    std::ifstream in(FilePath, std::ios::binary);
    if (!in) {
        // Unreadable: the defaults apply; try again next time.
        Valid = false;
        return;
    }
    std::ostringstream all;
    all << in.rdbuf();
    const std::string data = all.str();
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t lf = data.find('\n', start);
        if (lf == npos) {
            Lines.push_back(ParseLine(data.substr(start), ""));
            break;
        }
        std::size_t end = lf;
        const bool crlf = end > start && data[end - 1] == '\r';
        if (crlf) {
            --end;
        }
        Lines.push_back(ParseLine(data.substr(start, end - start), crlf ? "\r\n" : "\n"));
        start = lf + 1;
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

    std::string data;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        data += Lines[i].Raw;
        data += (Lines[i].Eol.empty() && i + 1 < Lines.size()) ? NewLineEnd() : Lines[i].Eol;
    }

    std::string temp = FilePath + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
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
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), FilePath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw SettingsWriteError(FilePath);
    }
}

} // namespace ivok
