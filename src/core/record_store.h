// SPDX-License-Identifier: GPL-2.0-or-later
// Where the core reads its records from. TSettingsStore reads the settings file; tests give
// records of their own.
#pragma once

#include "settings.h"

#include <string>

namespace ivok {

// Puts an interface between the code that needs parameter records and the place they are kept.
// Reads fill a record the caller passes in, and writes take one unchanged. TSettingsStore hands
// each call straight to the TSettings it holds and adds no checks or caching of its own.
class IRecordStore {
public:
    // Lets a store be deleted through an IRecordStore pointer with its own members destroyed too.
    virtual ~IRecordStore() = default;
    virtual void ReadMainParam(TMainParam& param) = 0;
    virtual void WriteMainParam(const TMainParam& param) = 0;
    virtual void ReadConfigParam(TConfigParam& param, const std::string& section) = 0;
    virtual void ReadStyleParam(TStyleParam& param, const std::string& section) = 0;
    virtual void ReadLinkParam(TLinkParam& param, const std::string& section) = 0;
    // The section comes first here but second in the reads.
    virtual void WriteLinkParam(const std::string& section, const TLinkParam& param) = 0;
};

class TSettingsStore : public IRecordStore {
public:
    // Taken by value and moved in, so the store holds its own TSettings object.
    explicit TSettingsStore(TSettings settings) : Settings(std::move(settings)) {}
    void ReadMainParam(TMainParam& param) override { Settings.ReadMainParam(param); }
    void WriteMainParam(const TMainParam& param) override { Settings.WriteMainParam(param); }
    void ReadConfigParam(TConfigParam& param, const std::string& section) override {
        Settings.ReadConfigParam(param, section);
    }
    void ReadStyleParam(TStyleParam& param, const std::string& section) override {
        Settings.ReadStyleParam(param, section);
    }
    void ReadLinkParam(TLinkParam& param, const std::string& section) override {
        Settings.ReadLinkParam(param, section);
    }
    void WriteLinkParam(const std::string& section, const TLinkParam& param) override {
        Settings.WriteLinkParam(section, param);
    }

private:
    TSettings Settings;
};

} // namespace ivok
