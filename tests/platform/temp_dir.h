/*
 * Gives tests a scratch directory and small whole-file helpers. A TempDir owns one directory from
 * construction to destruction, and the paths built by File go to WriteFile, ReadFile or FileExists
 * while it lives.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace liftload::testing {

// A fresh directory under the system's temp directory, removed with everything in it at the end
// of the scope.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "liftload-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so the pattern must be a
    // writable string. It returns null on failure, which leaves path_ empty and gives the
    // destructor nothing to remove.
    char* made = ::mkdtemp(pattern.data());
    path_ = made != nullptr ? made : "";
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, ignored);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

}  // namespace liftload::testing
