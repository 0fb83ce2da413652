// velkrum-rsc: compiles resource set sources to set images ("EDIT.RSC"),
// dumps set images back to source text, and writes the C++ source that
// embeds a set in the program.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rsc/cpp_writer.h"
#include "rsc/set_image.h"
#include "rsc/source_parser.h"
#include "rsc/source_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: velkrum-rsc compile SOURCE IMAGE     source text to a set image (EDIT.RSC)\n"
    "       velkrum-rsc dump IMAGE [SOURCE]      set image to source text (default: stdout)\n"
    "       velkrum-rsc cpp SOURCE FUNCTION OUT  source text to C++ defining FUNCTION\n";

// Reads in binary mode so that image bytes and line ends arrive unchanged. False when the file
// cannot be opened or the stream breaks while reading.
bool ReadFile(const std::string& path, std::string* contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  contents->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const std::string& path, const void* bytes, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  // Closing flushes the buffered bytes, so a late write error shows up in fail(). A failed open
  // also sets that flag and turns the write into a no-op, which is why one test at the end covers
  // every step.
  out.close();
  return !out.fail();
}

// Returns the exit code 1, so that a command can print its message and end in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "velkrum-rsc: %s\n", message.c_str());
  return 1;
}

// Reads and compiles a source file; false after printing what is wrong.
bool Compile(const std::string& sourcePath, std::vector<uint8_t>* image) {
  std::string text;
  if (!ReadFile(sourcePath, &text)) {
    Fail("cannot read " + sourcePath);
    return false;
  }
  rsc::ResourceSetTree set;
  std::string error;
  // The image is built only from a tree that parsed. Either step leaves its message in error,
  // printed without the program name because it carries its own position.
  if (!rsc::ParseResourceSource(text, sourcePath, &set, &error) ||
      !rsc::BuildSetImage(set, sourcePath, image, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

int CompileCommand(const std::string& sourcePath, const std::string& imagePath) {
  std::vector<uint8_t> image;
  if (!Compile(sourcePath, &image)) return 1;
  // The output is opened only after the whole image was built, so a source with errors leaves an
  // existing file untouched.
  if (!WriteFile(imagePath, image.data(), image.size())) return Fail("cannot write " + imagePath);
  return 0;
}

int DumpCommand(const std::string& imagePath, const std::string& sourcePath) {
  std::string bytes;
  if (!ReadFile(imagePath, &bytes)) return Fail("cannot read " + imagePath);
  rsc::ResourceSetTree set;
  std::string error;
  // The span only views the string's bytes, so the string must outlive the reading of the set.
  std::span image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!rsc::ReadSetImage(image, imagePath, &set, &error)) return Fail(error);
  std::string text = rsc::WriteResourceSource(set, imagePath);
  // An empty path, which main passes when SOURCE is left out, selects standard output.
  if (sourcePath.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (!WriteFile(sourcePath, text.data(), text.size())) return Fail("cannot write " + sourcePath);
  return 0;
}

int CppCommand(const std::string& sourcePath, const std::string& function,
               const std::string& outPath) {
  std::vector<uint8_t> image;
  if (!Compile(sourcePath, &image)) return 1;
  std::string cpp = rsc::WriteCppImage(image, function, sourcePath);
  if (!WriteFile(outPath, cpp.data(), cpp.size())) return Fail("cannot write " + outPath);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "compile") return CompileCommand(args[1], args[2]);
  if ((args.size() == 2 || args.size() == 3) && args[0] == "dump") {
    return DumpCommand(args[1], args.size() == 3 ? args[2] : "");
  }
  if (args.size() == 4 && args[0] == "cpp") return CppCommand(args[1], args[2], args[3]);
  std::fputs(kUsage, stderr);
  // Exit code 2 marks a wrong command line, as opposed to 1 for a command that failed.
  return 2;
}
