// SPDX-License-Identifier: GPL-2.0-or-later
// An INI file engine with the rules of the old Windows private-profile functions: sections and
// keys without regard to case, the first of duplicates wins, lines it does not understand kept
// as they are. Every change is written through at once by replacing the whole file atomically,
// and every read first picks up what another handle may have written, so two handles on one
// path always agree. A file that exists but cannot be read is never written over: the handle
// then keeps its changes in memory only, for the rest of the run.
//
// Two programs may share one file: every change is made under an advisory lock (flock on
// "<file>.lock" beside it), on the file as it is on disk at that moment, so neither loses what
// the other wrote. A symbolic link in the file's place is written through, to its target.
//
// The file is held once in memory as it was read; each line is a small record that points into
// it, so a big file costs little more than its own size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

class IniFile {
public:
    explicit IniFile(std::string path);
    ~IniFile();
    IniFile(IniFile&& other) noexcept;
    IniFile& operator=(IniFile&&) = delete;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const std::string& Path() const { return FilePath; }

    // Why the file cannot be read ("Permission denied", "Is a directory"), or empty. Once a
    // handle has met such a file, it writes nothing to that path again in this run.
    const std::string& ReadRefusal();
    // Removes the copies that writes killed before their rename left beside the file: all of
    // them when no program holds the lock, else only those older than a minute. Every
    // successful write also does it.
    void RemoveLeftoverCopies();

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue);
    // The value, or nothing when the key or its section is missing.
    std::optional<std::string> ReadValue(std::string_view section, std::string_view key);
    bool SectionExists(std::string_view section);
    // Throws SettingsNameError for a name that cannot be stored and SettingsWriteError when the
    // system refuses the write.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Never reports an error.
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);
    // Removes every line of this key that the reader never sees: later copies in the section and
    // the key in later sections of the same name. The visible one stays.
    void RemoveHiddenCopies(std::string_view section, std::string_view key);
    // Writes the file if it holds changes that have not reached the disk.
    void UpdateFile();

    // Inside a batch, changes wait in memory for its end, so an operation of many keys replaces
    // the file once instead of once per key; the file is looked at once, at the batch's first
    // access, and again when the batch takes the lock, at its first change. The lock is held
    // from then to the end of the batch.
    void BeginBatch();
    // Ends a batch; the outermost end writes the file and lets the lock go.
    void EndBatch();
    // Takes the lock now, inside a batch, and looks at the file again: what the batch reads
    // from here on is what its writes will change.
    void HoldLock();

    // The line a value is written as, quotes added where the reader would otherwise strip
    // blanks or quotes that belong to the value.
    static std::string EncodeValue(std::string_view value);
    static std::string DecodeValue(std::string_view rawValue);

private:
    enum class Kind : std::uint8_t { Other, Section, Key, Gone };
    enum class Eol : std::uint8_t { None, Lf, CrLf, Cr };
    // One line: where its bytes are (the file as read, or the text added since), and what kind
    // of line it is; its name and value are cut from its bytes when asked for. Bytes are as in
    // the file; a line that is valid UTF-8 with characters beyond ASCII is turned into
    // Windows-1252 when it is read.
    struct Line {
        std::uint32_t Start = 0;
        std::uint32_t Length = 0;
        Kind Type = Kind::Other;
        Eol End = Eol::None;
        bool Added = false;
        bool Decode = false;
    };
    // The name (section or key, trimmed) and the value (trimmed) within a line's bytes.
    struct Parts {
        Kind Type = Kind::Other;
        std::string_view Name;
        std::string_view Value;
        // A key line without "=": it holds a name and no value, and reads as a missing key.
        bool NameOnly = false;
    };
    struct Stamp {
        bool Exists = false;
        std::uint64_t Device = 0, Inode = 0, Size = 0;
        std::int64_t ModSec = 0, ModNsec = 0;
        int Error = 0; // errno of a look that failed for another reason than a missing file
        bool operator==(const Stamp&) const = default;
    };
    class Change; // one change under the lock

    static Stamp StatFile(const std::string& path);
    static Parts Cut(std::string_view raw);
    static Line ParseLine(std::string_view raw);
    Line MakeLine(std::string_view text, Eol end);
    std::string_view RawOf(const Line& line) const;
    std::string TextOf(const Line& line) const;
    std::string NameOf(const Line& line) const;
    bool NameIs(const Line& line, std::string_view name) const;
    static bool IsBlankLine(std::string_view raw);

    void Refresh();
    bool Load(std::unique_ptr<char[]>& data, std::size_t& size);
    void Split();
    void Save();
    void Changed(); // write through
    void TakeLock();
    void ReleaseLock();
    // The file that is really written: the path with its symbolic links followed.
    std::string Target() const;

    std::size_t FindSection(std::string_view section);
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;
    std::size_t LastLive() const;
    Eol NewLineEnd() const;
    void Insert(std::size_t at, Line line);
    void Remove(std::size_t index);

    std::string FilePath;
    std::unique_ptr<char[]> Data; // the file as read
    std::size_t DataSize = 0;
    std::string Added; // lines made since
    std::vector<Line> Lines;
    Stamp Loaded;
    bool Valid = false; // Lines mirror the file as of Loaded
    bool Dirty = false;
    bool ByteOrderMark = false; // the file starts with a UTF-8 mark, kept when it is written
    std::string Refusal;        // not empty: the file could not be read, nothing is written
    int BatchDepth = 0;
    bool BatchLooked = false; // the file was looked at since the batch began
    bool LockHeld = false;
    int LockFd = -1;
    // The last section looked for and where its header stands (npos: missing).
    std::string CachedSection;
    std::size_t CachedHeader = 0;
    bool CacheValid = false;
};

// One store operation: the file is looked at once and written once, when the operation ends. An
// operation that stops on an error still writes what it changed before the error.
class IniBatch {
public:
    explicit IniBatch(IniFile& file) : File(file) { File.BeginBatch(); }
    ~IniBatch() {
        if (!Flushed) {
            try {
                File.EndBatch();
            } catch (...) {
                // Already unwinding from the error that stopped the operation.
            }
        }
    }
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

    // Ends the batch: the file is written now.
    void UpdateFile() {
        Flushed = true;
        File.EndBatch();
    }

private:
    IniFile& File;
    bool Flushed = false;
};

} // namespace ivok
