#include "game/framework/FrameworkContent.h"

namespace BrindleGames {

namespace {
constexpr FrameworkFieldInfo fields[] = {
    {"AppSettings", "qualityLevel", "enum", "High"},
    {"AppSettings", "saveFormat", "enum", "JSON"},
    {"AppSettings", "logFilterType", "enum", "Exception"},
    {"SaveSystem", "hibritSave", "bool", "true"},
};
} // namespace

const FrameworkFieldInfo* FrameworkFields(int& count) {
    count = static_cast<int>(sizeof fields / sizeof fields[0]);
    return fields;
}

bool ApplyAppSettingsField(AppSettings& settings, std::string_view field, std::string_view value,
                           std::string& error) {
    if (field == "qualityLevel") {
        for (auto q : {App::AppQuality::Low, App::AppQuality::Medium, App::AppQuality::High}) {
            if (App::AppQualityName(q) == value) {
                settings.qualityLevel = q;
                return true;
            }
        }
    } else if (field == "saveFormat") {
        if (value == "Binary" || value == "JSON") {
            settings.saveFormat = value == "Binary" ? Save::SaveFormat::Binary : Save::SaveFormat::JSON;
            return true;
        }
    } else if (field == "logFilterType") {
        Engine::LogLevel level;
        if (Engine::ParseLogLevel(value, level)) {
            settings.logFilterType = level;
            return true;
        }
    } else {
        error = "unknown field '" + std::string(field) + "' of AppSettings";
        return false;
    }
    error = "unknown value '" + std::string(value) + "' for AppSettings." + std::string(field);
    return false;
}

} // namespace BrindleGames
