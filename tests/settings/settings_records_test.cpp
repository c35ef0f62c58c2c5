// SPDX-License-Identifier: GPL-2.0-or-later
#include "password_vault.h"
#include "settings.h"
#include "settings_error.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ivok {
namespace {

// Exercises the session, style and button records of the settings store by checking both the exact
// text left in the file and the values read back. A test seeds the file directly or through a
// write call, then compares Content() or a record filled by a later read, so key order, spelling
// and round trips are all pinned. Reads fill a record the caller passes in, with defaults for what
// the file lacks. Passwords are sealed with a key kept in a separate file, so a sealed value reads
// back only while that key stays the same.
class RecordsTest : public test::SettingsFileTest {};

// Each field starts as "x" so that a field the read failed to set would show up in the comparison.
// Section takes the requested name even though the file has no such section, and an empty name is
// handled the same way.
TEST_F(RecordsTest, MissingSessionGivesDefaultsAndKeepsItsName) {
    TConfigParam c{"x", "x", "x", "x", "x", "x", "x"};
    Store.ReadConfigParam(c, "C_Nowhere");
    EXPECT_EQ(c, (TConfigParam{"C_Nowhere", "localhost", "4000", "", "", "S_Default", ""}));
    Store.ReadConfigParam(c, "");
    EXPECT_EQ(c.Section, "");
    EXPECT_EQ(c.Port, "4000");
}

TEST_F(RecordsTest, SessionRoundTripWithAProtectedPassword) {
    // The first field is not used for writing, because the section name comes from the argument.
    // The blanks after the style and the boot command are there to be lost: "S_Plain \t" comes
    // back as "S_Plain".
    const TConfigParam c{"ignored",
                         "chat.example",
                         "",
                         "bob",
                         "s3cret, \"x\"",
                         "S_Plain \t",
                         "join here\\nsay hi $LOGIN  "};
    Store.WriteConfigParam("C_Home", c);
    const std::string file = Content();
    EXPECT_EQ(file.find("s3cret"), std::string::npos);
    // The empty port is still written as "Port=". That keeps it apart from a missing key: an empty
    // value reads back as empty, while a missing one gives "4000".
    EXPECT_NE(file.find("[C_Home]\nServer=chat.example\nPort=\nLogin=bob\nPassword=ivok-sb1:"),
              std::string::npos);
    EXPECT_NE(file.find("\nStyle=S_Plain\nBootCmd=join here\\nsay hi $LOGIN\n"), std::string::npos);

    TConfigParam back;
    // Section names match without regard to case, and the record keeps the caller's spelling,
    // "c_home", not the one in the file.
    Store.ReadConfigParam(back, "c_home");
    EXPECT_EQ(back, (TConfigParam{"c_home", "chat.example", "", "bob", "s3cret, \"x\"", "S_Plain",
                                  "join here\\nsay hi $LOGIN"}));
}

TEST_F(RecordsTest, PasswordValues) {
    struct Case {
        const char* what;
        std::string stored;
        std::string expected;
    };
    // The prefix decides how a value is read. Without "ivok-sb1:" it is taken as clear text; with
    // it, a value that cannot be opened gives an empty password, never the raw text or an error.
    const Case cases[] = {
        {"clear text is accepted", "plain", "plain"},
        {"empty", "", ""},
        {"damaged", "ivok-sb1:AAAA", ""},
        {"not base64", "ivok-sb1:!!!", ""},
        {"prefix alone", "ivok-sb1:", ""},
    };
    for (const Case& c : cases) {
        WriteFile("[C_a]\nPassword=" + c.stored + "\n");
        TConfigParam p;
        Store.ReadConfigParam(p, "C_a");
        EXPECT_EQ(p.Password, c.expected) << c.what;
    }
}

TEST_F(RecordsTest, ClearPasswordIsProtectedAtTheNextSave) {
    WriteFile("[C_a]\nLogin=bob\nPassword=plain\n");
    TConfigParam p;
    Store.ReadConfigParam(p, "C_a");
    Store.WriteConfigParam("C_a", p);
    EXPECT_EQ(Content().find("plain"), std::string::npos);
    TConfigParam back;
    Store.ReadConfigParam(back, "C_a");
    EXPECT_EQ(back.Password, "plain");
}

TEST_F(RecordsTest, NoClearTextCopyOfThePasswordOutlivesASave) {
    struct Case {
        const char* what;
        std::string file;
        std::string after; // the file with the sealed value shown as <sealed>
    };
    // Key and section names match in any case, so "password" and "[c_a]" count as duplicates. A
    // save keeps the first place of each key, adds missing keys at the end of the first section
    // and drops further Password lines. Other duplicate keys stay, as Login=old shows.
    const Case cases[] = {
        {"second Password key", "[C_a]\nPassword=\nLogin=bob\npassword=plain\n",
         "[C_a]\nPassword=<sealed>\nLogin=bob\nServer=h\nPort=1\nStyle=S_x\nBootCmd=\n"},
        {"duplicate section",
         "[C_a]\nLogin=bob\n[C_b]\nPassword=other\n[c_a]\nPassword=plain\nLogin=old\n",
         "[C_a]\nLogin=bob\nServer=h\nPort=1\nPassword=<sealed>\nStyle=S_x\nBootCmd=\n"
         "[C_b]\nPassword=other\n[c_a]\nLogin=old\n"},
    };
    for (const Case& c : cases) {
        WriteFile(c.file);
        Store.WriteConfigParam("C_a", TConfigParam{"", "h", "1", "bob", "new", "S_x", ""});
        std::string file = Content();
        const std::size_t sealed = file.find("ivok-sb1:");
        ASSERT_NE(sealed, std::string::npos) << c.what;
        // The sealed text depends on the key, so everything from the prefix to the line end gives
        // way to a fixed marker before the whole file is compared.
        file.replace(sealed, file.find('\n', sealed) - sealed, "<sealed>");
        EXPECT_EQ(file, c.after) << c.what;
        // Erasing the session leaves no copy to come back.
        Store.EraseConfigParam("C_a");
        TConfigParam back;
        Store.ReadConfigParam(back, "C_a");
        EXPECT_EQ(back.Password, "") << c.what;
    }
}

TEST_F(RecordsTest, ChangedKeyMakesThePasswordEmpty) {
    Store.WriteConfigParam("C_a", TConfigParam{"", "h", "1", "bob", "pw", "S_x", ""});
    // With the key file gone, the stored value keeps its prefix but no longer opens, so the read
    // gives an empty password and the other fields stay usable.
    std::filesystem::remove(PasswordVault::DefaultKeyPath());
    TConfigParam p;
    Store.ReadConfigParam(p, "C_a");
    EXPECT_EQ(p.Password, "");
    // Saving again makes a new key; the new value opens with it.
    p.Password = "new";
    Store.WriteConfigParam("C_a", p);
    Store.ReadConfigParam(p, "C_a");
    EXPECT_EQ(p.Password, "new");
}

TEST_F(RecordsTest, StyleDefaults) {
    TStyleParam s;
    s.AwayColor = 0xC0C0C0;
    Store.ReadStyleParam(s, "S_None");
    EXPECT_EQ(s.Font, "Terminal");
    EXPECT_EQ(s.Background, 0xEEFFEEu);
    EXPECT_EQ(s.AwayColor, 0xC0C0C0u); // one colour leaves the away colour
    EXPECT_FALSE(s.Buttons);
    EXPECT_EQ(s.Count, 0);
    // The order is that of the keys in a written style: Default, Echo, Server, Me, Emote, Other,
    // AboutMe, MyTalk. Index 2, for example, is Server with 0xFF0000.
    const TColor colours[] = {0x0,      0x880000, 0xFF0000, 0x0000FF,
                              0xBB5500, 0x009900, 0x0000FF, 0x009900};
    for (int i = 0; i < kLookCount; ++i) {
        EXPECT_EQ(s.Looks[i], (TFontParam{8, colours[i], fsNone})) << i;
    }
}

TEST_F(RecordsTest, StyleRoundTripAndWriteOrder) {
    TStyleParam s;
    Store.ReadStyleParam(s, "S_x");
    s.Font = "Courier New";
    s.Background = 0xEEFFEE;
    s.AwayColor = 0xc0c0c0;
    // The tc constants count from one and Looks from zero, hence the minus one: this changes
    // Looks[1], the Echo line.
    s.Looks[tcEcho - 1] = {12, 0xFF, fsBold | fsItalic};
    Store.WriteStyleParam("S_Plain", s);
    // Background colours are written as six upper-case digits, look colours in lower case without
    // padding, so 0x009900 becomes 0x9900. No button keys appear, as WriteButtonStyles writes
    // those.
    EXPECT_EQ(Content(), "[S_Plain]\n"
                         "Font=Courier New\n"
                         "Background=0xEEFFEE,0xC0C0C0\n"
                         "Default=0x0,8,n\n"
                         "Echo=0xff,12,ib\n"
                         "Server=0xff0000,8,n\n"
                         "Me=0xff,8,n\n"
                         "Emote=0xbb5500,8,n\n"
                         "Other=0x9900,8,n\n"
                         "AboutMe=0xff,8,n\n"
                         "MyTalk=0x9900,8,n\n");
    TStyleParam back;
    Store.ReadStyleParam(back, "S_Plain");
    EXPECT_EQ(back, s);
}

TEST_F(RecordsTest, ButtonsReplaceTheOldOnesWithoutGaps) {
    WriteFile("[S_a]\nFont=Arial\nButton1=a,1\nButton2=b,2\nButton3=c,3\nButton4=d,4\n"
              "Button5=e,5\nOther=0x1,2,b\nButton32=z\n");
    TStyleParam s;
    Store.ReadStyleParam(s, "S_a");
    // Button1 to Button5 and Button32 make six; the unused numbers between them take no slot.
    EXPECT_EQ(s.Count, 6);
    s.Count = 2;
    s.Buttons = true;
    s.Button[1] = {"Hi", "say hello, all"};
    Store.WriteButtonStyles("S_a", s);
    // All old button lines go, including Button32, and the new block follows the last remaining
    // key. Font and Other keep their places and text.
    EXPECT_EQ(Content(), "[S_a]\nFont=Arial\nOther=0x1,2,b\nButtons=yes\nButton1=a,1\n"
                         "Button2=Hi,say hello, all\n");
    TStyleParam back;
    Store.ReadStyleParam(back, "S_a");
    EXPECT_EQ(back.Count, 2);
    EXPECT_TRUE(back.Buttons);
    EXPECT_EQ(back.Button[1], (TButtonStyle{"Hi", "say hello, all"}));
}

TEST_F(RecordsTest, HandEditedGapsAreClosed) {
    WriteFile("[S_a]\nButton1=a,1\nButton3=Ping,ping $LOGIN\nButton4=\nButton32=last\n");
    TStyleParam s;
    Store.ReadStyleParam(s, "S_a");
    // Button2 is missing and Button4 is empty, so both are skipped, and buttons 1, 3 and 32 fill
    // slots 0 to 2.
    ASSERT_EQ(s.Count, 3);
    EXPECT_EQ(s.Button[0], (TButtonStyle{"a", "1"}));
    EXPECT_EQ(s.Button[1], (TButtonStyle{"Ping", "ping $LOGIN"}));
    EXPECT_EQ(s.Button[2], (TButtonStyle{"", "last"}));
}

TEST_F(RecordsTest, EraseRemovesOnlyThatSection) {
    Store.WriteConfigParam("C_a", TConfigParam{});
    Store.WriteStyleParam("S_a", TStyleParam{});
    Store.EraseConfigParam("C_A");
    EXPECT_EQ(Content().find("[C_a]"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the style section now opens the file.
    EXPECT_EQ(Content().rfind("[S_a]\n", 0), 0u);
    Store.EraseStyleParam("s_a");
    EXPECT_EQ(Content(), "");
}

TEST_F(RecordsTest, LegacyWindowsFileLoads) {
    // As the old program wrote it: Windows-1252 text and CR LF line ends.
    WriteFile("[C_Caf\xE9]\r\nLogin=Ren\xE9\r\nPassword=mot\r\nStyle=S_Vert\r\n");
    TConfigParam c;
    Store.ReadConfigParam(c, "C_Caf\xE9");
    EXPECT_EQ(c.Login, "Ren\xE9");
    // The literal is split because a hex escape takes every hex digit after it, and the "e" would
    // otherwise become part of \xE9.
    c.Login = "Ren\xE9"
              "e";
    Store.WriteConfigParam("C_Caf\xE9", c);
    const std::string file = Content();
    // The changed line is written in UTF-8; the header, untouched, stays as it was.
    EXPECT_EQ(file.rfind("[C_Caf\xE9]\r\nLogin=Ren\xC3\xA9"
                         "e\r\n",
                         0),
              0u);
    // The file now holds both encodings, \xE9 in the header and \xC3\xA9 in the login, and both
    // must read back as the same single byte.
    Store.ReadConfigParam(c, "C_Caf\xE9");
    EXPECT_EQ(c.Login, "Ren\xE9"
                       "e");
    EXPECT_EQ(c.Password, "mot");
}

} // namespace
} // namespace ivok

namespace ivok {
namespace {

TEST_F(RecordsTest, OperationStoppedByAnErrorKeepsTheKeysBeforeIt) {
    // A plain file where the configuration folder should be makes it impossible to create the key
    // below it.
    Tmp.Write("not-a-folder", "x");
    ::setenv("XDG_CONFIG_HOME", Tmp.File("not-a-folder").c_str(), 1);
    TSettings store;
    store.OpenSettings(Tmp.Path());
    try {
        store.WriteConfigParam("C_a", TConfigParam{"", "host", "4000", "bob", "pw", "S_x", ""});
        FAIL() << "no error";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to write to " + Tmp.File("not-a-folder") + "/ivok/secret.key");
    }
    // Keys are saved one after another in the order Server, Port, Login, Password, so a failure
    // while sealing the password leaves the first three in the file and nothing after them.
    EXPECT_EQ(Content(), "[C_a]\nServer=host\nPort=4000\nLogin=bob\n");
}

} // namespace
} // namespace ivok
