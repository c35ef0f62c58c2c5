// SPDX-License-Identifier: GPL-2.0-or-later
// "VT100.FON" from the program directory, registered while the program runs so that styles
// can name the fonts it holds. A missing or unusable file is ignored.
#pragma once

#include <QStringList>
#include <string>

namespace ivok {

class TFontRegistration {
public:
    static constexpr const char* kFileName = "VT100.FON";

    TFontRegistration() = default;
    ~TFontRegistration() { Withdraw(); }
    TFontRegistration(const TFontRegistration&) = delete;
    TFontRegistration& operator=(const TFontRegistration&) = delete;

    // Registers <programDirectory>/VT100.FON (directory in Windows-1252). True when registered.
    bool Register(const std::string& programDirectory);
    // Withdraws the registration, if any.
    void Withdraw();

    bool IsRegistered() const { return Id >= 0; }
    QStringList Families() const; // the font families the file added

private:
    int Id = -1;
};

} // namespace ivok
