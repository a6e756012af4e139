// Fixtures of the catalogue tests: temporary host directories mounted as
// drives, song files written into them, and byte builders for song heads.
#pragma once

#include "catalogue/song_table.h"
#include "platform/dos/dos.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace orventa::test {

// A DOS packed date and time, as the fixtures stamp their files.
struct DosStamp {
    std::uint16_t date;
    std::uint16_t time;
};

constexpr DosStamp stampOf(int year, int month, int day, int hours, int minutes, int seconds) {
    return {static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day),
            static_cast<std::uint16_t>(hours << 11 | minutes << 5 | seconds / 2)};
}

// Host directories that are drives for one test; all removed afterwards,
// together with the drive table and the song table's contents.
class FixtureDrives {
  public:
    FixtureDrives() {
        setenv("TZ", "UTC", 1);
        tzset();
        dos::resetDos();
        freeSongTable();
    }
    ~FixtureDrives() {
        dos::resetDos();
        freeSongTable();
        for (const auto& root : roots_) {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    }
    FixtureDrives(const FixtureDrives&) = delete;
    FixtureDrives& operator=(const FixtureDrives&) = delete;

    // A fresh empty directory mounted as the drive; its host path.
    std::filesystem::path mount(char letter) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orventa-catalogue-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr) {
            std::abort();
        }
        roots_.emplace_back(made);
        dos::mountDrive(letter, made);
        return roots_.back();
    }

    // Writes the file (creating its directories), stamped when asked.
    static void write(const std::filesystem::path& hostPath, std::string_view bytes,
                      DosStamp stamp = stampOf(1995, 6, 15, 12, 30, 0)) {
        std::filesystem::create_directories(hostPath.parent_path());
        std::ofstream(hostPath, std::ios::binary).write(bytes.data(), bytes.size());
        setStamp(hostPath, stamp);
    }

    static void setStamp(const std::filesystem::path& hostPath, DosStamp stamp) {
        std::tm local{};
        local.tm_year = (stamp.date >> 9) + 80;
        local.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
        local.tm_mday = stamp.date & 0x1F;
        local.tm_hour = stamp.time >> 11;
        local.tm_min = (stamp.time >> 5) & 0x3F;
        local.tm_sec = (stamp.time & 0x1F) * 2;
        const std::time_t when = timegm(&local);
        const auto fileTime =
            std::filesystem::file_time_type::clock::now() +
            (std::chrono::system_clock::from_time_t(when) - std::chrono::system_clock::now());
        std::filesystem::last_write_time(hostPath, fileTime);
    }

  private:
    std::vector<std::filesystem::path> roots_;
};

// Bytes of a head: text, then zero bytes up to `size`.
inline std::string padded(std::string text, std::size_t size) {
    text.resize(std::max(text.size(), size), '\0');
    return text;
}

inline std::string bytesAt(std::string head, std::size_t offset, std::string_view bytes) {
    if (head.size() < offset + bytes.size()) {
        head.resize(offset + bytes.size(), '\0');
    }
    head.replace(offset, bytes.size(), bytes);
    return head;
}

// A Standard MIDI file whose first track holds `events`, after `block`
// bytes of something else.
inline std::string smfFile(std::string_view events, std::size_t block = 0) {
    using namespace std::string_literals;
    std::string file(block, 'x');
    file += "MThd\0\0\0\x06\0\x01\0\x01\0\x60"s;
    file += "MTrk\0\0\0\x40"s;
    file += events;
    file += "\0\xFF\x2F\0"s;
    return file;
}

// A meta event at delta time zero.
inline std::string metaEvent(unsigned char type, std::string_view data) {
    std::string event("\0\xFF", 2);
    event += static_cast<char>(type);
    event += static_cast<char>(data.size());
    event += data;
    return event;
}

} // namespace orventa::test
