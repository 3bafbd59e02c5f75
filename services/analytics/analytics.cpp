/*
 * Turns each event into one line of JSON and appends it to a file. logEvent() builds the whole
 * line, makes the directory and calls appendLine(), which leaves the reason for a failure in why_
 * for the warning.
 */
#include "services/analytics/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/log.h"

namespace services::analytics {

namespace {
std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and wrongly pass the
        // test for control characters below.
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

bool LocalAnalytics::appendLine(const std::string& line) {
    // Whatever sits at the path is opened without waiting (a FIFO would block a plain open
    // until a reader comes) and without following a link, and only a regular file is written.
    const int fd =
        ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why_ = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) why_ = "it is not a regular file";
    // write() may take fewer bytes than it was given, so the loop carries on from done; a call
    // interrupted by a signal is repeated.
    for (std::size_t done = 0; ok && done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why_ = std::strerror(errno);
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ok;
}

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
    // An error here is left to appendLine(), whose open fails if the directory is missing.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (!appendLine(line))
        engine::log().warning("analytics: could not append to " + file_.string() + ": " + why_);
}

}  // namespace services::analytics
