// A diskette drive for tests: a folder that shows one diskette at a time, each diskette kept
// on a shelf with its own files. A test port inserts the diskette a question asks for.
#pragma once

#include <filesystem>
#include <set>

namespace apptest {

class DisketteDrive {
public:
    DisketteDrive(std::filesystem::path drive, std::filesystem::path shelf) : drive_(std::move(drive)), shelf_(std::move(shelf)) {}

    // Puts the diskette in the drive back on the shelf and diskette `n` in the drive.
    void insert(int n) {
        namespace fs = std::filesystem;
        ++insertions;
        if (current_) store(current_);
        fs::remove_all(drive_);
        fs::create_directories(drive_);
        fs::path disc = shelf_ / std::to_string(n);
        if (fs::exists(disc) && !lost.count(n))
            for (const auto& e : fs::directory_iterator(disc)) fs::copy(e.path(), drive_ / e.path().filename());
        current_ = n;
    }

    std::set<int> lost;    // diskettes that come out empty
    int insertions = 0;

private:
    void store(int n) {
        namespace fs = std::filesystem;
        fs::path disc = shelf_ / std::to_string(n);
        fs::remove_all(disc);
        fs::create_directories(disc);
        for (const auto& e : fs::directory_iterator(drive_)) fs::copy(e.path(), disc / e.path().filename());
    }
    std::filesystem::path drive_, shelf_;
    int current_ = 0;
};

}  // namespace apptest
