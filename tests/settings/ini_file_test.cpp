// SPDX-License-Identifier: GPL-2.0-or-later
#include "child_process.h"
#include "ini_file.h"
#include "settings_error.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace ivok {
namespace {

// Exercises an INI reader and writer against real files in a temporary folder. Most tests write a
// file's exact bytes, act through a handle and compare either the value read or the whole file
// afterwards. A write reaches the disk within the call, so the file can be checked at once and
// other handles see the change. The later tests cover what surrounds a write: the lock file, the
// temporary copy, links, failures and damaged input.
class IniFileTest : public ::testing::Test {
protected:
    test::TempDir Tmp;
    std::string PathOf() const { return Tmp.File("SETTINGS.OCF"); }
    // Replaces whatever the file held before, so the cases of one test can call it in turn on the
    // same path.
    IniFile Open(const std::string& content) {
        Tmp.Write("SETTINGS.OCF", content);
        return IniFile(PathOf());
    }
    std::string Content() const { return Tmp.Read("SETTINGS.OCF"); }
    // Lists every regular file, the lock included, so that a forgotten temporary copy shows up as
    // an extra name.
    std::set<std::string> FileNames() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Tmp.Path())) {
            if (entry.is_regular_file()) {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    }
};

TEST_F(IniFileTest, ReadingFollowsTheProfileRules) {
    struct Case {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        std::string expected;
    };
    // "DEF" stands for "not found", which keeps an empty value apart from a missing one. Lookup
    // stops at the first section and the first key of a name, so a key that is just in a second
    // [Main] is missing. A line without = still counts as its key: it reads as the default and
    // hides a later copy. Values come out as Windows-1252 whichever encoding the line has. Texts
    // with a NUL carry their length, 15 for "[Main]", "key=a", NUL, "b" and the two line ends.
    const Case cases[] = {
        {"plain", "[Main]\nkey=value\n", "Main", "key", "value"},
        {"section case", "[MAIN]\nkey=value\n", "main", "key", "value"},
        {"key case", "[Main]\nKeY=value\n", "Main", "kEy", "value"},
        {"missing key", "[Main]\nother=1\n", "Main", "key", "DEF"},
        {"missing section", "[Other]\nkey=1\n", "Main", "key", "DEF"},
        {"empty value is not the default", "[Main]\nkey=\n", "Main", "key", ""},
        {"blanks around", "[ Main ]\n  key  =  a b  \n", "Main", "key", "a b"},
        {"double quotes", "[Main]\nkey=\" a \"\n", "Main", "key", " a "},
        {"single quotes", "[Main]\nkey='x'\n", "Main", "key", "x"},
        {"mixed quotes kept", "[Main]\nkey='x\"\n", "Main", "key", "'x\""},
        {"one quote kept", "[Main]\nkey=\"\n", "Main", "key", "\""},
        {"inner quotes kept", "[Main]\nkey=a\"b\"\n", "Main", "key", "a\"b\""},
        {"value with =", "[Main]\nkey=a=b\n", "Main", "key", "a=b"},
        {"first duplicate section", "[Main]\nkey=1\n[main]\nkey=2\n", "Main", "key", "1"},
        {"first duplicate key", "[Main]\nkey=1\nKEY=2\n", "Main", "key", "1"},
        {"key only in second duplicate section", "[Main]\na=1\n[Main]\nkey=2\n", "Main", "key",
         "DEF"},
        {"key before any section", "key=1\n[Main]\n", "Main", "key", "DEF"},
        {"CR LF", "[Main]\r\nkey=value\r\n", "Main", "key", "value"},
        {"no final line end", "[Main]\nkey=value", "Main", "key", "value"},
        {"comment is no key", "[Main]\n;key=1\n", "Main", "key", "DEF"},
        {"empty section name never exists", "[]\nkey=1\n", "", "key", "DEF"},
        {"Windows-1252 line", "[Main]\nkey=\xE9t\xE9\n", "Main", "key", "\xE9t\xE9"},
        {"UTF-8 line", "[Main]\nkey=\xC3\xA9t\xC3\xA9\n", "Main", "key", "\xE9t\xE9"},
        {"NUL inside a value", std::string("[Main]\nkey=a\0b\n", 15), "Main", "key",
         std::string("a\0b", 3)},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[Main]\nkey=value\n", "Main", "key", "value"},
        {"CR-only line ends", "[Main]\rother=1\rkey=value\r", "Main", "key", "value"},
        {"lone CR in a CR LF file ends the line", "[Main]\r\nServer=h\rPort=1\r\n", "Main",
         "Server", "h"},
        {"line after a lone CR", "[Main]\r\nServer=h\rPort=1\r\n", "Main", "Port", "1"},
        {"header name runs to the last ]", "[C_a]b]\nkey=v\n", "C_a]b", "key", "v"},
        {"header cut at its first ] is another section", "[C_a]b]\nkey=v\n", "C_a", "key", "DEF"},
        {"line without = reads as no key", "[Main]\nJustAName\n", "Main", "JustAName", "DEF"},
        {"line without = hides a later copy", "[Main]\nJustAName\nJustAName=x\n", "Main",
         "JustAName", "DEF"},
        {"line ending in = is an empty value", "[Main]\nJustAName=\n", "Main", "JustAName", ""},
        {"line without = is no other key", "[Main]\nJustAName\nkey=v\n", "Main", "key", "v"},
        {"header after NUL bytes", std::string("\0\0[Main]\nkey=v\n", 15), "Main", "key", "v"},
        {"# starts a comment", "[Main]\n#key=1\n", "Main", "#key", "DEF"},
    };
    for (const Case& c : cases) {
        IniFile f = Open(c.file);
        EXPECT_EQ(f.ReadString(c.section, c.key, "DEF"), c.expected) << c.what;
    }
}

TEST_F(IniFileTest, WritingKeepsTheRestOfTheFile) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
        // Null means the value reads back unchanged. The one exception is the value with line
        // breaks, where CR and LF each become a blank.
        const char* readBack = nullptr;
    };
    // A new key goes after the last filled line of its section, before the blank lines that
    // separate it from the next. Added lines take the file's own line end. Outer blanks are quoted
    // because reading trims them, and a value that has quotes gets a second pair because reading
    // strips one: 'x' is stored as "'x'" and reads as 'x'. Untouched lines keep their bytes, even
    // Windows-1252 ones in a file that gains UTF-8 lines.
    const Case cases[] = {
        {"new file", "", "Main", "a", "1", "[Main]\na=1\n"},
        {"replace in place, spelling kept", "[Main]\na=1\nb=2\n", "main", "A", "9",
         "[Main]\na=9\nb=2\n"},
        {"add at the end of its section", "[Main]\na=1\n\n[Other]\nx=1\n", "Main", "b", "2",
         "[Main]\na=1\nb=2\n\n[Other]\nx=1\n"},
        {"add a missing section at the end", "; top\n[Main]\na=1\n", "New", "k", "v",
         "; top\n[Main]\na=1\n[New]\nk=v\n"},
        {"unknown lines survive", "garbage\n[Main]\n; comment\nno equals\n\na=1\n", "Main", "a",
         "2", "garbage\n[Main]\n; comment\nno equals\n\na=2\n"},
        {"first duplicate replaced", "[Main]\na=1\na=2\n", "Main", "a", "3", "[Main]\na=3\na=2\n"},
        {"CR LF kept", "[Main]\r\na=1\r\n", "Main", "b", "2", "[Main]\r\na=1\r\nb=2\r\n"},
        {"no final line end", "[Main]\na=1", "Main", "b", "2", "[Main]\na=1\nb=2\n"},
        {"line breaks in a value become blanks", "", "S", "k", "a\r\nb", "[S]\nk=a  b\n", "a  b"},
        {"outer blanks are quoted", "", "S", "k", " a ", "[S]\nk=\" a \"\n"},
        {"quoted value is quoted again", "", "S", "k", "'x'", "[S]\nk=\"'x'\"\n"},
        {"Windows-1252 written as UTF-8", "", "S", "k", "\xE9", "[S]\nk=\xC3\xA9\n"},
        {"Windows-1252 line kept as it was", "[S]\nold=\xE9\n", "S", "k", "1",
         "[S]\nold=\xE9\nk=1\n"},
        {"trailing blank only is quoted", "", "S", "k", "a ", "[S]\nk=\"a \"\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[Main]\na=1\n", "Main", "b", "2",
         "\xEF\xBB\xBF[Main]\na=1\nb=2\n"},
        {"byte order mark section written in place", "\xEF\xBB\xBF[Main]\na=1\n", "Main", "a", "2",
         "\xEF\xBB\xBF[Main]\na=2\n"},
        {"CR-only line ends kept", "[Main]\ra=1\r", "Main", "b", "2", "[Main]\ra=1\rb=2\r"},
        {"lone CR line replaced alone", "[Main]\r\nServer=h\rPort=1\r\n", "Main", "Server", "x",
         "[Main]\r\nServer=x\rPort=1\r\n"},
        {"line without = replaced in place", "[Main]\nJustAName\nz=1\n", "Main", "justaname", "v",
         "[Main]\nJustAName=v\nz=1\n"},
        {"header after NUL bytes gets the key", std::string("\0\0[Main]\na=1\n", 13), "Main", "a",
         "2", std::string("\0\0[Main]\na=2\n", 13)},
    };
    for (const Case& c : cases) {
        IniFile f = Open(c.before);
        f.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(Content(), c.after) << c.what;
        const std::string readBack = c.readBack ? c.readBack : c.value;
        // A new handle is used so that the value comes from the disk and not from what the writing
        // handle remembers.
        EXPECT_EQ(IniFile(PathOf()).ReadString(c.section, c.key, "DEF"), readBack) << c.what;
    }
}

TEST_F(IniFileTest, DeleteKeyAndEraseSectionActOnTheFirst) {
    IniFile f = Open("[A]\nk=1\nk=2\nz=3\n[B]\nk=1\n[A]\nk=4\n");
    // Names match without regard to case, and one call removes one line: k=2 stays and is now the
    // first.
    f.DeleteKey("a", "K");
    EXPECT_EQ(Content(), "[A]\nk=2\nz=3\n[B]\nk=1\n[A]\nk=4\n");
    // The section ends at the next header, so [B] and the second [A] are left alone.
    f.EraseSection("A");
    EXPECT_EQ(Content(), "[B]\nk=1\n[A]\nk=4\n");
    // Deleting what does not exist is no error and leaves the file as it was.
    f.DeleteKey("Missing", "k");
    f.EraseSection("Missing");
    EXPECT_EQ(Content(), "[B]\nk=1\n[A]\nk=4\n");
}

TEST_F(IniFileTest, TwoHandlesOnOnePathAgree) {
    IniFile a = Open("[Main]\nx=1\n");
    // Opened before the first write, so b has to notice a change made after it was created.
    IniFile b(PathOf());
    EXPECT_EQ(b.ReadString("Main", "x", ""), "1");
    a.WriteString("Main", "x", "2");
    EXPECT_EQ(b.ReadString("Main", "x", ""), "2");
    b.WriteString("Main", "y", "3");
    EXPECT_EQ(a.ReadString("Main", "y", ""), "3");
    // The handle must take in y=3, written through b, before it writes; saving its older view
    // would lose that line.
    a.WriteString("Main", "z", "4");
    EXPECT_EQ(Content(), "[Main]\nx=2\ny=3\nz=4\n");
}

TEST_F(IniFileTest, BadNamesAreRefusedAndTheFileIsUntouched) {
    IniFile f = Open("[Main]\na=1\n");
    // Written as they are, these names would read back as something else: "k=v" would be key k,
    // "[k" could pass for a header, ";k" and "#k" would be comments, a line break would start
    // another line, and a blank name would be trimmed to nothing.
    const std::pair<const char*, const char*> bad[] = {
        {"Ma]in", "k"}, {"Main", "k=v"}, {"Ma\nin", "k"}, {"Main", "k\r"}, {"", "k"},
        {"Main", " "},  {"Main", "[k"},  {"Main", ";k"},  {"Main", "#k"},  {"#Main", "k"},
    };
    for (const auto& [section, key] : bad) {
        // The names are printed on failure because the loop has no other label for its entries.
        EXPECT_THROW(f.WriteString(section, key, "v"), SettingsNameError) << section << key;
    }
    EXPECT_EQ(Content(), "[Main]\na=1\n");
}

TEST_F(IniFileTest, RefusedWriteRaisesUnableToWrite) {
    // The folder does not exist, so the lock and the copy cannot be created. Opening such a path
    // is no error; the write is what throws.
    const std::string path = Tmp.File("missing-dir/SETTINGS.OCF");
    IniFile f(path);
    try {
        f.WriteString("Main", "a", "1");
        FAIL() << "no error";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    // The failed value must not linger in the handle, which still reads the default.
    EXPECT_EQ(f.ReadString("Main", "a", "DEF"), "DEF");
    // No temporary file is left behind by a write.
    IniFile ok = Open("[Main]\n");
    ok.WriteString("Main", "a", "1");
    // The lock file stays after a write, so it is expected here; a temporary copy would be a third
    // name.
    EXPECT_EQ(FileNames(), (std::set<std::string>{"SETTINGS.OCF", "SETTINGS.OCF.lock"}));
}

// The write fails once its copy exists: the file-size limit stops it (for root too).
TEST_F(IniFileTest, AWriteThatFailsHalfwayLeavesNoCopyAndTheFileWhole) {
    const std::string before = "[Main]\na=1\n[C_a]\nServer=far\n";
    Tmp.Write("SETTINGS.OCF", before);
    // The limit and the signal setting apply to a whole process, and a lowered hard limit cannot
    // be raised again by an ordinary user. A child keeps both away from the other tests.
    EXPECT_TRUE(test::InChild([this] {
        // By default this signal kills the process when a write passes the limit. Ignored, the
        // write call returns an error that the code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        IniFile f(PathOf());
        // 64 KiB is sixteen times the limit of 4096, so the write breaks off partway through the
        // copy.
        EXPECT_THROW(f.WriteString("Main", "big", std::string(64 * 1024, 'x')), SettingsWriteError);
        // What the handle holds is the file, not the change that failed.
        EXPECT_EQ(f.ReadString("Main", "big", "DEF"), "DEF");
        EXPECT_EQ(f.ReadString("C_a", "Server", "DEF"), "far");
    }));
    // Checked in the parent after the child has ended, so this is what is left on disk.
    EXPECT_EQ(Content(), before);
    EXPECT_EQ(FileNames(), (std::set<std::string>{"SETTINGS.OCF", "SETTINGS.OCF.lock"}));
}

TEST_F(IniFileTest, ALinkIsWrittenThroughToItsTarget) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        std::string target;                                     // relative to the folder
        bool targetExists = true;
    };
    const Case cases[] = {
        {"relative link", {{"SETTINGS.OCF", "real/kept.ocf"}}, "real/kept.ocf"},
        {"absolute link", {{"SETTINGS.OCF", "{dir}/real/kept.ocf"}}, "real/kept.ocf"},
        {"link to a link",
         {{"SETTINGS.OCF", "middle"}, {"middle", "real/kept.ocf"}},
         "real/kept.ocf"},
        {"link to a file not made yet", {{"SETTINGS.OCF", "real/new.ocf"}}, "real/new.ocf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, since the links of one case would be in the way of
        // the next.
        test::TempDir tmp;
        std::filesystem::create_directory(tmp.File("real"));
        if (c.targetExists) {
            tmp.Write(c.target, "[Main]\na=1\n");
        }
        // The pairs are copied because the target may be changed below.
        for (auto [name, to] : c.links) {
            // The folder's path is known just at run time, so "{dir}" marks its place; rfind from
            // position 0 tests for a prefix, and 5 is the mark's length.
            if (to.rfind("{dir}", 0) == 0) {
                to.replace(0, 5, tmp.Path());
            }
            std::filesystem::create_symlink(to, tmp.File(name));
        }
        IniFile f(tmp.File("SETTINGS.OCF"));
        f.WriteString("Main", "b", "2");
        // Renaming a new file onto the link itself would replace it with a plain file and leave
        // the target old.
        EXPECT_TRUE(std::filesystem::is_symlink(tmp.File("SETTINGS.OCF")));
        // A target that did not exist is created with just the new section and key.
        EXPECT_EQ(tmp.Read(c.target), c.targetExists ? "[Main]\na=1\nb=2\n" : "[Main]\nb=2\n");
        EXPECT_EQ(IniFile(tmp.File("SETTINGS.OCF")).ReadString("Main", "b", "DEF"), "2");
        std::set<std::string> besideTarget;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.File("real"))) {
            besideTarget.insert(entry.path().filename().string());
        }
        const std::string name = std::filesystem::path(c.target).filename().string();
        // The lock lies beside the target and not beside the link, so different links to one file
        // share it. The exact set also shows that no copy is left there.
        EXPECT_EQ(besideTarget, (std::set<std::string>{name, name + ".lock"}));
    }
}

TEST_F(IniFileTest, LeftoverCopiesAreRemovedByTheNextWrite) {
    IniFile f = Open("[Main]\na=1\n");
    // What a write killed before its rename left behind.
    Tmp.Write("SETTINGS.OCF.saving-Ab12Cd", "[Main]\na=0\n");
    // Names that are not ours.
    Tmp.Write("SETTINGS.OCF.backup", "mine");
    // Seven characters follow "saving-" where the leftover has six, so this name must not match.
    Tmp.Write("SETTINGS.OCF.saving-Ab12Cde", "mine too");
    // The copy another IVOK is writing at this moment: it holds the lock.
    Tmp.Write("SETTINGS.OCF.saving-Busy00", "");
    // A flock belongs to the opened file, not to the process, so a second open of the same file
    // meets it even here. That lets one process play both programs.
    const int busy = ::open(Tmp.File("SETTINGS.OCF.saving-Busy00").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    // The lock is still held during this write. Busy00 has the form of a leftover, and the lock is
    // what saves it from removal.
    f.WriteString("Main", "a", "2");
    ::close(busy);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Tmp.Path())) {
        if (entry.is_regular_file()) {
            names.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(names,
              (std::set<std::string>{"SETTINGS.OCF", "SETTINGS.OCF.backup", "SETTINGS.OCF.lock",
                                     "SETTINGS.OCF.saving-Ab12Cde", "SETTINGS.OCF.saving-Busy00"}));
    // The values inside the copies must not find their way into the file: the result is the new 2,
    // not the leftover's 0.
    EXPECT_EQ(Content(), "[Main]\na=2\n");
}

TEST_F(IniFileTest, BadFilesLoadWithoutCrashing) {
    std::string garbage;
    for (int i = 0; i < 5000; ++i) {
        // The bytes are the same on each run. The factor is odd, so every 256 steps go through all
        // byte values, and 5000 bytes contain each of them many times.
        garbage += static_cast<char>((i * 7919) % 256);
    }
    struct Case {
        const char* what;
        std::string file;
        std::string key; // what "key" of "Main" reads, before and after a write
    };
    // "[Main" without its bracket is no header, so the key below it belongs to no section. The
    // write then adds a real [Main], and the key must still read as missing.
    const Case cases[] = {
        {"garbage", garbage, "DEF"},
        {"1 MiB line before the section", std::string(1 << 20, 'x') + "\n[Main]\nkey=v\n", "v"},
        {"1 MiB value", "[Main]\nkey=" + std::string(1 << 20, 'v') + "\n",
         std::string(1 << 20, 'v')},
        {"NUL bytes around the header", std::string("\0\0[Main]\0\nkey=v\n", 16), "v"},
        {"header without ]", "[Main\nkey=v\n", "DEF"},
        {"blank lines", "\n\n\n", "DEF"},
    };
    for (const Case& c : cases) {
        IniFile f = Open(c.file);
        EXPECT_EQ(f.ReadString("Main", "key", "DEF"), c.key) << c.what;
        f.WriteString("Main", "written", "yes");
        // A new handle parses the file as written, which shows that the odd content survived the
        // write and did not swallow the added key.
        IniFile again(PathOf());
        EXPECT_EQ(again.ReadString("Main", "written", ""), "yes") << c.what;
        EXPECT_EQ(again.ReadString("Main", "key", "DEF"), c.key) << c.what;
    }
}

} // namespace
} // namespace ivok
