#include "services/analytics/analytics.h"

#include <fstream>

#include "engine/base/log.h"

namespace services::analytics {

namespace {
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}
}  // namespace

void LocalAnalytics::logEvent(const std::string& name, const Parameters& parameters) {
    std::string line = "{\"event\":";
    line += jsonString(name);
    line += ",\"parameters\":{";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i) line += ',';
        line += jsonString(parameters[i].first);
        line += ':';
        line += std::to_string(parameters[i].second);
    }
    line += "}}\n";
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line;
    if (!out) engine::log().warning("analytics: could not append to " + file_.string());
}

}  // namespace services::analytics
