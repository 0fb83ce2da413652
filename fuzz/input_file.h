#pragma once
// The fuzz input as a file, for the targets that read files: a name of its
// own for every run, so that parallel fuzzing jobs never meet, and the file
// removed again with the object.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace fuzz {

class InputFile {
 public:
  // `extension` with its dot (".tex").
  InputFile(const uint8_t* data, size_t size, const char* extension)
      : stem_((std::filesystem::temp_directory_path() /
               ("velkrum-fuzz-" + std::to_string(std::random_device{}())))
                  .string()),
        path_(stem_ + extension) {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr) return;
    const bool all = size == 0 || std::fwrite(data, 1, size, file) == size;
    written_ = std::fclose(file) == 0 && all;
  }
  ~InputFile() { std::remove(path_.c_str()); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False when the file could not be written whole.
  bool written() const { return written_; }
  const std::string& path() const { return path_; }
  // A name beside the input with another extension, for what the target
  // writes (the target removes it).
  std::string Beside(const char* extension) const { return stem_ + extension; }

 private:
  std::string stem_;
  std::string path_;
  bool written_ = false;
};

}  // namespace fuzz
