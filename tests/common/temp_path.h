#pragma once
// A temporary file for the tests of the data file reader.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace morvik::test {

// A temporary file on disk, removed at the end of the test.
class TempPath {
  public:
    explicit TempPath(std::string_view utf8Name)
        : path_(
              std::filesystem::temp_directory_path() /
              std::filesystem::path(AsUtf8("morvik_reader_" + RunTag() + "_") + AsUtf8(utf8Name))) {
        std::filesystem::remove_all(path_);
    }
    ~TempPath() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // The path in UTF-8, as paths cross the reader.
    const std::string& Get() const {
        const std::u8string utf8 = path_.u8string();
        return text_ = std::string(utf8.begin(), utf8.end());
    }
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }

  private:
    static std::u8string AsUtf8(std::string_view text) { return {text.begin(), text.end()}; }
    // Tells the files of test runs at the same time apart.
    static const std::string& RunTag() {
        static const std::string tag = std::to_string(std::random_device{}());
        return tag;
    }

    std::filesystem::path path_;
    mutable std::string text_;
};

}  // namespace morvik::test
