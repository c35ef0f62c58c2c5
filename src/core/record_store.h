// Where the core reads its records from. TSettingsStore reads the settings file; tests give
// records of their own.
#pragma once

#include "settings.h"

#include <string>

namespace ivok {

class IRecordStore {
public:
    virtual ~IRecordStore() = default;
    virtual void ReadMainParam(_MainParam& param) = 0;
    virtual void ReadConfigParam(_ConfigParam& param, const std::string& section) = 0;
    virtual void ReadStyleParam(_StyleParam& param, const std::string& section) = 0;
};

class TSettingsStore : public IRecordStore {
public:
    explicit TSettingsStore(TSettings settings) : Settings(std::move(settings)) {}
    void ReadMainParam(_MainParam& param) override { Settings.ReadMainParam(param); }
    void ReadConfigParam(_ConfigParam& param, const std::string& section) override {
        Settings.ReadConfigParam(param, section);
    }
    void ReadStyleParam(_StyleParam& param, const std::string& section) override {
        Settings.ReadStyleParam(param, section);
    }

private:
    TSettings Settings;
};

} // namespace ivok
