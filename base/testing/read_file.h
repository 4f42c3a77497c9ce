// Test helper: the whole content of a small file, for the tests' fixture files.
#ifndef QUORVANE_BASE_TESTING_READ_FILE_H_
#define QUORVANE_BASE_TESTING_READ_FILE_H_

#include <fstream>
#include <sstream>
#include <string>

namespace quorvane {

// The bytes of the file at `path`; empty when it cannot be read (the test's own checks on the
// content then fail with a message that says more than an error here would).
inline std::string ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace quorvane

#endif  // QUORVANE_BASE_TESTING_READ_FILE_H_
