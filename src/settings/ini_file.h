// SPDX-License-Identifier: GPL-2.0-or-later
// An INI file engine with the rules of the old Windows private-profile functions: sections and
// keys without regard to case, the first of duplicates wins, lines it does not understand kept
// as they are. Every change is written through at once by replacing the whole file atomically,
// and every read first picks up what another handle may have written, so two handles on one
// path always agree. A file that exists but cannot be read is never written over: the handle
// then keeps its changes in memory only, for the rest of the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ivok {

class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& Path() const { return FilePath; }

    // Why the file cannot be read ("Permission denied", "Is a directory"), or empty. Once a
    // handle has met such a file, it writes nothing to that path again in this run.
    const std::string& ReadRefusal();
    // Removes the copies that writes killed before their rename left beside the file. Every
    // successful write also does it.
    void RemoveLeftoverCopies() const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue);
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

    // Inside a batch, changes wait in memory for UpdateFile, so an operation of many keys
    // replaces the file once instead of once per key; and the file is looked at once, at the
    // batch's first access, since no other handle runs in the middle of one store operation.
    void BeginBatch() {
        if (BatchDepth++ == 0) {
            BatchLooked = false;
        }
    }
    void EndBatch() { --BatchDepth; }

    // The line a value is written as, quotes added where the reader would otherwise strip
    // blanks or quotes that belong to the value.
    static std::string EncodeValue(std::string_view value);
    static std::string DecodeValue(std::string_view rawValue);

private:
    enum class Kind : std::uint8_t { Other, Section, Key };
    struct Line {
        std::string Raw;  // bytes as in the file, line end excluded
        std::string Text; // Windows-1252
        std::string Eol;  // "\n", "\r\n", "\r" or "" for a last line without end
        Kind Type = Kind::Other;
        std::string Name;  // section name or key, trimmed
        std::string Value; // key lines: trimmed, not yet unquoted
    };
    struct Stamp {
        bool Exists = false;
        std::uint64_t Device = 0, Inode = 0, Size = 0;
        std::int64_t ModSec = 0, ModNsec = 0;
        int Error = 0; // errno of a look that failed for another reason than a missing file
        bool operator==(const Stamp&) const = default;
    };

    static Stamp StatFile(const std::string& path);
    static Line ParseLine(std::string raw, std::string eol);
    static Line MakeLine(std::string text, std::string eol);
    void Refresh();
    // Reads the whole file into `data`; on failure sets Refusal.
    bool Load(std::string& data);
    void Split(const std::string& data);
    void Save();
    void Changed(); // write through
    // Index of the first section header with this name, or npos.
    std::size_t FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;
    std::string NewLineEnd() const;

    std::string FilePath;
    std::vector<Line> Lines;
    Stamp Loaded;
    bool Valid = false; // Lines mirror the file as of Loaded
    bool Dirty = false;
    bool ByteOrderMark = false; // the file starts with a UTF-8 mark, kept when it is written
    std::string Refusal;        // not empty: the file could not be read, nothing is written
    int BatchDepth = 0;
    bool BatchLooked = false; // the file was looked at since the batch began
};

// One store operation: the file is looked at once and written once, when the operation ends. An
// operation that stops on an error still writes what it changed before the error.
class IniBatch {
public:
    explicit IniBatch(IniFile& file) : File(file) { File.BeginBatch(); }
    ~IniBatch() {
        if (!Flushed) {
            File.EndBatch();
            try {
                File.UpdateFile();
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
        File.UpdateFile();
    }

private:
    IniFile& File;
    bool Flushed = false;
};

} // namespace ivok
