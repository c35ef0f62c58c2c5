// SPDX-License-Identifier: GPL-2.0-or-later
#include "ini_file.h"

#include "cp1252.h"
#include "settings_error.h"
#include "temp_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace ivok {

namespace {

constexpr std::size_t npos = std::string::npos;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The temporary copy a write makes beside the file: "SETTINGS.OCF.saving-XXXXXX".
constexpr std::string_view kTempMarker = ".saving-";
// The lock every change is made under, beside the file: "SETTINGS.OCF.lock".
constexpr std::string_view kLockSuffix = ".lock";
// A change waits this long for another program's change to end; after that it goes ahead
// without the lock rather than hang the program (a program stopped in the middle of a write).
constexpr int kLockWaitMs = 10000;
// A copy this old is a leftover even while another program holds the lock.
constexpr int kLeftoverAgeSeconds = 60;
// What a write hands to the system at once.
constexpr std::size_t kWriteChunk = 1 << 20;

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

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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

std::string_view EolText(std::uint8_t end) {
    constexpr std::string_view texts[] = {"", "\n", "\r\n", "\r"};
    return texts[end];
}

// Waits for the lock, a little longer each time, up to kLockWaitMs.
bool LockWithin(int fd) {
    int waited = 0;
    for (int step = 1;; step = std::min(step * 2, 20)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (waited >= kLockWaitMs) {
            return false;
        }
        ::usleep(static_cast<useconds_t>(step) * 1000);
        waited += step;
    }
}

} // namespace

// One change to the file: the lock is taken and the file looked at again before the change is
// made. Outside a batch the lock goes when the change is written; inside one, at its end.
class IniFile::Change {
public:
    explicit Change(IniFile& file) : File(file) {
        File.Refresh();
        if (!File.Refusal.empty() || File.LockHeld) {
            return;
        }
        File.TakeLock();
        Owner = File.BatchDepth == 0;
    }
    ~Change() {
        if (Owner) {
            File.ReleaseLock();
        }
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

private:
    IniFile& File;
    bool Owner = false;
};

IniFile::IniFile(std::string path) : FilePath(std::move(path)) {}

IniFile::~IniFile() {
    if (LockFd >= 0) {
        ::close(LockFd);
    }
}

IniFile::IniFile(IniFile&& other) noexcept
    : FilePath(std::move(other.FilePath)), Data(std::move(other.Data)), DataSize(other.DataSize),
      Added(std::move(other.Added)), Lines(std::move(other.Lines)), Loaded(other.Loaded),
      Valid(other.Valid), Dirty(other.Dirty), ByteOrderMark(other.ByteOrderMark),
      Refusal(std::move(other.Refusal)), BatchDepth(other.BatchDepth),
      BatchLooked(other.BatchLooked), LockHeld(other.LockHeld), LockFd(other.LockFd) {
    other.LockFd = -1;
    other.LockHeld = false;
    other.Valid = false;
}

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

// The structure of a line is made of ASCII bytes (brackets, "=", blanks, ";" and "#"), which
// stand at the same places in the file's bytes as in their Windows-1252 reading: a UTF-8
// sequence becomes one byte that is none of them. So the line is cut where it lies.
IniFile::Parts IniFile::Cut(std::string_view raw) {
    Parts parts;
    const std::string_view t = Trim(raw);
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        return parts;
    }
    // NUL bytes in front of a header still leave a header.
    const std::size_t open = t.find_first_not_of(std::string_view(" \t\0", 3));
    if (open != npos && t[open] == '[') {
        // The name runs to the last "]" of the line: "[C_a]b]" is the section "C_a]b".
        const std::size_t close = t.rfind(']');
        if (close != npos && close > open) {
            parts.Type = Kind::Section;
            parts.Name = Trim(t.substr(open + 1, close - open - 1));
        }
        return parts;
    }
    // A line without "=" is a key that holds no value: reading it gives the caller's default,
    // and writing it gives it one in place.
    const std::size_t eq = t.find('=');
    parts.Name = Trim(t.substr(0, eq));
    if (parts.Name.empty()) {
        return parts;
    }
    parts.Type = Kind::Key;
    if (eq != npos) {
        parts.Value = Trim(t.substr(eq + 1));
    } else {
        parts.NameOnly = true;
    }
    return parts;
}

IniFile::Line IniFile::ParseLine(std::string_view raw) {
    Line line;
    line.Length = static_cast<std::uint32_t>(raw.size());
    line.Decode = !IsAscii(raw) && IsValidUtf8(raw);
    line.Type = Cut(raw).Type;
    return line;
}

IniFile::Line IniFile::MakeLine(std::string_view text, Eol end) {
    const std::string raw = Cp1252ToUtf8(text);
    Line line = ParseLine(raw);
    line.Start = static_cast<std::uint32_t>(Added.size());
    line.Added = true;
    line.End = end;
    Added += raw;
    return line;
}

std::string_view IniFile::RawOf(const Line& line) const {
    const std::string_view bytes =
        line.Added ? std::string_view(Added) : std::string_view(Data.get(), DataSize);
    return bytes.substr(line.Start, line.Length);
}

std::string IniFile::TextOf(const Line& line) const {
    const std::string_view raw = RawOf(line);
    return line.Decode ? Utf8ToCp1252(raw) : std::string(raw);
}

std::string IniFile::NameOf(const Line& line) const {
    const std::string_view name = Cut(RawOf(line)).Name;
    return line.Decode ? Utf8ToCp1252(name) : std::string(name);
}

bool IniFile::NameIs(const Line& line, std::string_view name) const {
    const std::string_view raw = Cut(RawOf(line)).Name;
    return line.Decode ? SameName(Utf8ToCp1252(raw), name) : SameName(raw, name);
}

bool IniFile::IsBlankLine(std::string_view raw) {
    return Trim(raw).empty();
}

const std::string& IniFile::ReadRefusal() {
    Refresh();
    return Refusal;
}

std::string IniFile::Target() const {
    return FollowLinks(FilePath);
}

void IniFile::RemoveLeftoverCopies() {
    const std::string target = Target();
    if (LockHeld) {
        RemoveLeftovers(target, kTempMarker, LockFd >= 0 ? 0 : kLeftoverAgeSeconds);
        return;
    }
    // While another program holds the lock, its copy may be one that it is writing now.
    const std::string lockPath = target + std::string(kLockSuffix);
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    RemoveLeftovers(target, kTempMarker, free ? 0 : kLeftoverAgeSeconds);
    if (fd >= 0) {
        ::close(fd);
    }
}

void IniFile::TakeLock() {
    LockHeld = true;
    BatchLooked = false; // what is read from now on must be what is on disk under the lock
    const std::string lockPath = Target() + std::string(kLockSuffix);
    LockFd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (LockFd >= 0 && !LockWithin(LockFd)) {
        ::close(LockFd);
        LockFd = -1;
    }
    Refresh();
}

void IniFile::ReleaseLock() {
    if (LockFd >= 0) {
        ::close(LockFd);
        LockFd = -1;
    }
    LockHeld = false;
}

void IniFile::BeginBatch() {
    if (BatchDepth++ == 0) {
        BatchLooked = false;
    }
}

void IniFile::EndBatch() {
    if (--BatchDepth > 0) {
        return;
    }
    struct Release {
        IniFile& File;
        ~Release() { File.ReleaseLock(); }
    } release{*this};
    UpdateFile();
}

void IniFile::HoldLock() {
    if (BatchDepth == 0) {
        return;
    }
    Refresh();
    if (Refusal.empty() && !LockHeld) {
        TakeLock();
    }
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
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    if (now.Exists && !Load(data, size)) {
        if (!Refusal.empty()) {
            return;
        }
        now = Stamp{}; // gone between the two looks: a missing file
    }
    Data = std::move(data);
    DataSize = size;
    Added.clear();
    Lines.clear();
    CacheValid = false;
    Dirty = false;
    Loaded = now;
    Valid = true;
    Split();
}

bool IniFile::Load(std::unique_ptr<char[]>& data, std::size_t& size) {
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
    // Lines are placed by 32-bit offsets.
    constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max() / 2;
    // Read into room that is not cleared first: a big file is touched once.
    std::size_t room = static_cast<std::size_t>(st.st_size);
    data = std::make_unique_for_overwrite<char[]>(room);
    size = 0;
    for (;;) {
        if (size == room) {
            // The file grew since it was looked at: take what came, in steps.
            char more[4096];
            const ssize_t n = ::read(fd, more, sizeof more);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                if (n < 0) {
                    const int error = errno;
                    ::close(fd);
                    return refuse(std::strerror(error));
                }
                break;
            }
            room = size + static_cast<std::size_t>(n) + size / 8 + 4096;
            auto bigger = std::make_unique_for_overwrite<char[]>(room);
            std::memcpy(bigger.get(), data.get(), size);
            std::memcpy(bigger.get() + size, more, static_cast<std::size_t>(n));
            data = std::move(bigger);
            size += static_cast<std::size_t>(n);
            continue;
        }
        const ssize_t n = ::read(fd, data.get() + size, room - size);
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
        size += static_cast<std::size_t>(n);
        if (size > kLargest) {
            ::close(fd);
            return refuse(std::strerror(EFBIG));
        }
    }
    ::close(fd);
    return true;
}

void IniFile::Split() {
    const std::string_view data(Data.get(), DataSize);
    std::size_t start = 0;
    ByteOrderMark = data.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (ByteOrderMark) {
        start = kByteOrderMark.size();
    }
    // A line ends at LF, CR LF or a CR alone, as the old reader had it. Counted first, so the
    // records take the room they need.
    std::size_t count =
        1 + static_cast<std::size_t>(
                std::count(data.begin() + static_cast<std::ptrdiff_t>(start), data.end(), '\n'));
    for (std::size_t cr = data.find('\r', start); cr != npos; cr = data.find('\r', cr + 1)) {
        count += (cr + 1 == data.size() || data[cr + 1] != '\n') ? 1 : 0;
    }
    // With room for the keys a run adds, so that adding one does not copy them all.
    Lines.reserve(count + count / 16 + 64);
    // The next LF and the next CR are each looked for only once they are passed, so a long file
    // is cut in one sweep.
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
        const std::size_t stop = end == npos ? data.size() : end;
        Line line = ParseLine(data.substr(start, stop - start));
        line.Start = static_cast<std::uint32_t>(start);
        if (end == npos) {
            Lines.push_back(line);
            break;
        }
        std::size_t eolSize = 1;
        line.End = Eol::Lf;
        if (data[end] == '\r') {
            const bool crlf = end + 1 < data.size() && data[end + 1] == '\n';
            line.End = crlf ? Eol::CrLf : Eol::Cr;
            eolSize = crlf ? 2 : 1;
        }
        Lines.push_back(line);
        start = end + eolSize;
    }
}

IniFile::Eol IniFile::NewLineEnd() const {
    // Follow the file's own convention, so a file from Windows keeps its CR LF.
    for (const Line& l : Lines) {
        if (l.End != Eol::None && l.Type != Kind::Gone) {
            return l.End;
        }
    }
    return Eol::Lf;
}

std::size_t IniFile::FindSection(std::string_view section) {
    section = Trim(section);
    if (section.empty()) {
        return npos;
    }
    // A store operation asks for one section many times: the answer is kept until the lines
    // move.
    if (CacheValid && SameName(CachedSection, section)) {
        return CachedHeader;
    }
    std::size_t found = npos;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].Type == Kind::Section && NameIs(Lines[i], section)) {
            found = i;
            break;
        }
    }
    CachedSection = std::string(section);
    CachedHeader = found;
    CacheValid = true;
    return found;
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
    for (std::size_t i = header + 1; i < Lines.size() && Lines[i].Type != Kind::Section; ++i) {
        if (Lines[i].Type == Kind::Key && NameIs(Lines[i], key)) {
            return i;
        }
    }
    return npos;
}

std::size_t IniFile::LastLive() const {
    for (std::size_t i = Lines.size(); i > 0; --i) {
        if (Lines[i - 1].Type != Kind::Gone) {
            return i - 1;
        }
    }
    return npos;
}

void IniFile::Insert(std::size_t at, Line line) {
    if (line.Type == Kind::Section) {
        CacheValid = false;
    } else if (CacheValid && CachedHeader != npos && at <= CachedHeader) {
        ++CachedHeader;
    }
    if (Lines.size() == Lines.capacity()) {
        Lines.reserve(Lines.size() + Lines.size() / 16 + 64);
    }
    Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

// A removed line stays as a gap until the file is written, so that removing many keys of a big
// file does not move the rest of it each time.
void IniFile::Remove(std::size_t index) {
    if (Lines[index].Type == Kind::Section) {
        CacheValid = false;
    }
    Lines[index].Type = Kind::Gone;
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

std::optional<std::string> IniFile::ReadValue(std::string_view section, std::string_view key) {
    Refresh();
    const std::size_t header = FindSection(section);
    if (header == npos) {
        return std::nullopt;
    }
    const std::size_t k = FindKey(header, key);
    if (k == npos) {
        return std::nullopt;
    }
    const Line& line = Lines[k];
    const Parts parts = Cut(RawOf(line));
    if (parts.NameOnly) {
        return std::nullopt;
    }
    return DecodeValue(line.Decode ? Utf8ToCp1252(parts.Value) : parts.Value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) {
    std::optional<std::string> value = ReadValue(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

bool IniFile::SectionExists(std::string_view section) {
    Refresh();
    return FindSection(section) != npos;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    CheckName(section, "section");
    CheckName(key, "key");
    const Change change(*this);
    std::string text = std::string(Trim(key)) + "=" + EncodeValue(value);
    const std::size_t header = FindSection(section);
    if (header == npos) {
        const Eol eol = NewLineEnd();
        if (const std::size_t last = LastLive(); last != npos && Lines[last].End == Eol::None) {
            Lines[last].End = eol;
        }
        std::string headerLine(1, '[');
        headerLine.append(Trim(section)).push_back(']');
        Insert(Lines.size(), MakeLine(headerLine, eol));
        Insert(Lines.size(), MakeLine(text, eol));
        Changed();
        return;
    }
    const std::size_t k = FindKey(header, key);
    if (k != npos) {
        // The key keeps the spelling it has in the file.
        text = NameOf(Lines[k]) + "=" + EncodeValue(value);
        if (TextOf(Lines[k]) == text) {
            return UpdateFile();
        }
        const Eol end = Lines[k].End == Eol::None ? NewLineEnd() : Lines[k].End;
        Lines[k] = MakeLine(text, end);
        Changed();
        return;
    }
    // After the last line of the section that is not blank.
    const std::size_t end = SectionEnd(header);
    std::size_t at = end;
    while (at > header + 1 &&
           (Lines[at - 1].Type == Kind::Gone || IsBlankLine(RawOf(Lines[at - 1])))) {
        --at;
    }
    const Eol eol = NewLineEnd();
    if (Lines[at - 1].End == Eol::None) {
        Lines[at - 1].End = eol;
    }
    // A gap left by a removed key takes the new one in its place.
    if (at < end && Lines[at].Type == Kind::Gone) {
        Lines[at] = MakeLine(text, eol);
    } else {
        Insert(at, MakeLine(text, eol));
    }
    Changed();
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    try {
        const Change change(*this);
        const std::size_t header = FindSection(section);
        if (header == npos) {
            return;
        }
        const std::size_t k = FindKey(header, key);
        if (k == npos) {
            return;
        }
        Remove(k);
        Changed();
    } catch (const SettingsWriteError&) {
        // Deleting never reports; the file keeps the key and the next read sees it again.
    }
}

void IniFile::EraseSection(std::string_view section) {
    const Change change(*this);
    const std::size_t header = FindSection(section);
    if (header == npos) {
        return;
    }
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header; i < end; ++i) {
        Remove(i);
    }
    Changed();
}

void IniFile::RemoveHiddenCopies(std::string_view section, std::string_view key) {
    const Change change(*this);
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
    for (std::size_t i = first; i < Lines.size(); ++i) {
        const Line& line = Lines[i];
        if (line.Type == Kind::Section) {
            inSection = NameIs(line, section);
        } else if (inSection && i != visible && line.Type == Kind::Key && NameIs(line, key)) {
            Remove(i);
            removed = true;
        }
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
    // Through a symbolic link to its target, so the link stays and the file it names changes.
    const std::string target = Target();
    const Stamp existing = StatFile(target);
    mode_t mode = 0;
    if (existing.Exists) {
        // A read-only settings file stays unwritten, as the old program behaved.
        if (::access(target.c_str(), W_OK) != 0) {
            throw SettingsWriteError(FilePath);
        }
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string temp;
    const int fd = CreateTempBeside(target, kTempMarker, temp);
    if (fd < 0) {
        throw SettingsWriteError(FilePath);
    }
    bool ok = ::fchmod(fd, mode) == 0;
    std::string chunk;
    chunk.reserve(kWriteChunk + 4096);
    const auto flush = [&ok, fd, &chunk] {
        std::size_t done = 0;
        while (ok && done < chunk.size()) {
            const ssize_t n = ::write(fd, chunk.data() + done, chunk.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        chunk.clear();
    };
    if (ByteOrderMark) {
        chunk += kByteOrderMark;
    }
    const std::size_t last = LastLive();
    const Eol newLine = NewLineEnd();
    for (std::size_t i = 0; ok && last != npos && i <= last; ++i) {
        const Line& line = Lines[i];
        if (line.Type == Kind::Gone) {
            continue;
        }
        const std::string_view raw = RawOf(line);
        if (raw.size() >= kWriteChunk) {
            flush();
            chunk.assign(raw);
        } else {
            chunk += raw;
        }
        chunk += EolText(
            static_cast<std::uint8_t>((line.End == Eol::None && i < last) ? newLine : line.End));
        if (chunk.size() >= kWriteChunk) {
            flush();
        }
    }
    flush();
    ok = ok && SyncFile(fd);
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    // The lock, which keeps other programs from taking the copy for a leftover, is held until
    // the copy has its final name.
    ::close(fd);
    if (!ok) {
        ::unlink(temp.c_str());
        throw SettingsWriteError(FilePath);
    }
    SyncFolderOf(target);
    // The gaps of removed lines are closed now that the file no longer holds them.
    std::erase_if(Lines, [](const Line& line) { return line.Type == Kind::Gone; });
    CacheValid = false;
    RemoveLeftoverCopies();
}

} // namespace ivok
