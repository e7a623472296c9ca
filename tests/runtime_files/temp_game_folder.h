// A temporary game folder for the runtime file tests, removed after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class TempGameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and separate tests apart, and remove_all
    // clears anything an earlier run left behind.
    root_ = std::filesystem::temp_directory_path() /
            ("lu_runtime_files_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    game_ = root_ / "game";
    std::filesystem::create_directories(game_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Binary mode keeps "\r\n" and every other byte exactly as the tests spell them.
  void write(const std::filesystem::path& relative, std::string_view bytes) {
    std::filesystem::create_directories((game_ / relative).parent_path());
    std::ofstream(game_ / relative, std::ios::binary) << bytes;
  }
  // Produces UTF-16LE bytes behind an FF FE byte-order mark, with the low byte of each code unit
  // first.
  static std::string utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
  }
  // root_ also holds the folders that tests create beside game_, so TearDown removes those too.
  std::filesystem::path root_;
  std::filesystem::path game_;
};
