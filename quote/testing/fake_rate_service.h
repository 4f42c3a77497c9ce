// Test helper: runs tools/fake_rate_service.py as a child process and reads back what it
// recorded. Header only, for the test executables of quote/ and its users.
//
// The service issues its certificate from the test build's authority, which the loopback
// settings variant trusts. The test target defines where both are (see quote/CMakeLists.txt):
// QUORVANE_FAKE_RATE_SERVICE (the script) and QUORVANE_TEST_CA_DIR.
#ifndef QUORVANE_QUOTE_TESTING_FAKE_RATE_SERVICE_H_
#define QUORVANE_QUOTE_TESTING_FAKE_RATE_SERVICE_H_

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Handed to posix_spawnp, so the child inherits the test's environment.
extern char** environ;

namespace quorvane::quote::testing {

// One request as the service received it.
struct RecordedRequest {
  // Empty marks a line that is no request; Requests() drops such records.
  std::string request_line;
  std::vector<std::pair<std::string, std::string>> headers;  // as received, in order
  std::string body;
  bool alpn_offered = false;
  std::string sni;
};

namespace internal {

// Just enough JSON for the service's record lines (objects, arrays, strings, booleans, null).
struct JsonReader {
  // A view, so the parsed line must outlive the reader.
  std::string_view s;
  size_t i = 0;

  void Space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  }
  // Skips white space even when it returns false, but takes the character only on a match, so
  // callers can also use it for optional commas.
  bool Eat(char c) {
    Space();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Returns the decoded string and stops after its closing quote. Where no string starts, it
  // returns an empty one and moves past white space only.
  std::string String() {
    Space();
    std::string out;
    if (i >= s.size() || s[i] != '"') return out;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] != '\\') {
        out += s[i];
        continue;
      }
      char e = s[++i];
      if (e == 'u') {
        // i is on the 'u' and its four digits follow. Adding 4 leaves i on the last digit, and the
        // loop's own step moves past it.
        unsigned cp = std::stoul(std::string(s.substr(i + 1, 4)), nullptr, 16);
        i += 4;
        if (cp >= 0xd800 && cp < 0xdc00 && s.substr(i + 1, 2) == "\\u") {
          unsigned lo = std::stoul(std::string(s.substr(i + 3, 4)), nullptr, 16);
          // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
          cp = 0x10000 + ((cp - 0xd800) << 10) + (lo - 0xdc00);
          i += 6;
        }
        // Writes the code point as one to four bytes of UTF-8. U+00E9 takes two: 0xC0 | 3 = C3,
        // then 0x80 | 0x29 = A9.
        if (cp < 0x80) {
          out += static_cast<char>(cp);
        } else if (cp < 0x800) {
          out += static_cast<char>(0xc0 | cp >> 6);
          out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
          out += static_cast<char>(0xe0 | cp >> 12);
          out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
          out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
          out += static_cast<char>(0xf0 | cp >> 18);
          out += static_cast<char>(0x80 | (cp >> 12 & 0x3f));
          out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
          out += static_cast<char>(0x80 | (cp & 0x3f));
        }
      } else {
        // Escapes not listed, such as a quote, backslash or slash, stand for themselves.
        static const std::map<char, char> kEscapes = {
            {'n', '\n'}, {'r', '\r'}, {'t', '\t'}, {'b', '\b'}, {'f', '\f'}};
        auto it = kEscapes.find(e);
        out += it == kEscapes.end() ? e : it->second;
      }
    }
    ++i;
    return out;
  }
  // Skips a literal or number and says whether it was `true`.
  bool Literal() {
    Space();
    // Must be compared before the loop below moves i to the following comma or bracket, which is
    // left for the caller.
    bool is_true = s.substr(i, 4) == "true";
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']') ++i;
    return is_true;
  }
};

// Reads one record line, a flat object whose "headers" is an array of [name, value] pairs. Keys
// may come in any order, and unknown ones are skipped if their value is a string or a plain
// literal.
inline RecordedRequest ParseRecord(std::string_view line) {
  RecordedRequest r;
  JsonReader j{line};
  j.Eat('{');
  while (!j.Eat('}') && j.i < line.size()) {
    std::string key = j.String();
    j.Eat(':');
    if (key == "headers") {
      j.Eat('[');
      while (!j.Eat(']')) {
        j.Eat('[');
        std::string name = j.String();
        j.Eat(',');
        std::string value = j.String();
        j.Eat(']');
        r.headers.emplace_back(std::move(name), std::move(value));
        j.Eat(',');
      }
    } else if (key == "alpn_offered") {
      r.alpn_offered = j.Literal();
    } else {
      j.Space();
      // A value that is not a string, such as a null "sni", is skipped and read as empty text.
      std::string value = j.i < line.size() && line[j.i] == '"' ? j.String() : (j.Literal(), "");
      if (key == "request_line") r.request_line = value;
      if (key == "body") r.body = value;
      if (key == "sni") r.sni = value;
      // Other events give an empty record, whatever was read before this key.
      if (key == "event" && value != "request") return {};
    }
    j.Eat(',');
  }
  return r;
}

}  // namespace internal

struct FakeRateServiceOptions {
  std::string mode = "board";           // the service's --mode
  std::string cert = "good";            // the service's --cert
  int port = 0;                         // 0: any free port; a fixed one waits until it is free
  std::vector<std::string> extra_args;  // e.g. {"--body-file", path}
};

// Owns one child process and its temporary directory. The constructor blocks until the port is
// known or a failure is recorded; the destructor ends the child and deletes the directory.
class FakeRateService {
 public:
  explicit FakeRateService(const FakeRateServiceOptions& options)
      : FakeRateService(options.mode, options.extra_args, options.cert, options.port) {}

  explicit FakeRateService(std::string mode = "board", std::vector<std::string> extra_args = {},
                           std::string cert = "good", int port = 0) {
#if defined(QUORVANE_FAKE_RATE_SERVICE) && defined(QUORVANE_TEST_CA_DIR)
    const std::string script = QUORVANE_FAKE_RATE_SERVICE;
    const std::string ca_dir = QUORVANE_TEST_CA_DIR;
#else
    ADD_FAILURE() << "build with QUORVANE_FAKE_RATE_SERVICE and QUORVANE_TEST_CA_DIR defined";
    return;
#endif
    // A writable array, because mkdtemp replaces the X's in place. Each instance gets its own
    // directory, so port and record files never mix.
    char pattern[] = "/tmp/quorvane-fake-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::vector<std::string> args = {"python3",      script,     "--ca-dir",
                                     ca_dir,         "--port",   std::to_string(port),
                                     "--wait-port",  "60",       "--write-port-file",
                                     dir_ + "/port", "--record", dir_ + "/record.jsonl",
                                     "--lifetime",   "120",      "--mode",
                                     mode,           "--cert",   cert};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) {
      ADD_FAILURE() << "cannot start python3";
      pid_ = 0;
      return;
    }
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < give_up) {
      // Opened anew each round, since the file may not exist yet.
      std::ifstream in(dir_ + "/port");
      if (in >> port_) return;
      int status = 0;
      // WNOHANG returns 0 while the child runs. Once it has ended, this call reaps it, so pid_ is
      // cleared to keep the destructor from signalling a pid that may be reused.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        // In mode "closed" an early end is expected. The port is read again because the child may
        // have written it after the check above.
        if (mode != "closed") ADD_FAILURE() << "the fake rate service ended early";
        std::ifstream again(dir_ + "/port");
        again >> port_;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the fake rate service did not start";
  }

  ~FakeRateService() {
    // Also guards against kill(0, ...), which would signal the test's whole process group.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      // Waits for the child to be gone before its directory is removed.
      waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // A copy would end the same child and remove the same directory twice.
  FakeRateService(const FakeRateService&) = delete;
  FakeRateService& operator=(const FakeRateService&) = delete;

  int port() const { return port_; }

  std::string Url(std::string_view path = "/exchanges/ns/getLatest") const {
    return "https://localhost:" + std::to_string(port_) + std::string(path);
  }

  // The requests received so far, in order (failed handshakes are left out).
  std::vector<RecordedRequest> Requests() const {
    std::vector<RecordedRequest> out;
    // Read from the start on each call, so the result holds all requests so far; if the file does
    // not exist, it is empty.
    std::ifstream in(dir_ + "/record.jsonl");
    for (std::string line; std::getline(in, line);) {
      RecordedRequest r = internal::ParseRecord(line);
      if (!r.request_line.empty()) out.push_back(std::move(r));
    }
    return out;
  }

 private:
  // 0 when there is no child left to end.
  pid_t pid_ = 0;
  int port_ = 0;
  std::string dir_;
};

}  // namespace quorvane::quote::testing

#endif  // QUORVANE_QUOTE_TESTING_FAKE_RATE_SERVICE_H_
