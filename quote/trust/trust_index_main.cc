// Build-time generator of the client's settings: the hosts, and the trusted roots of a CA
// bundle as a TrustIndex, written as C++ source.
//
// Usage: quorvane_trust_index_gen <bundle.pem> <rate-host> <site-host> <output.cc>
//
// Running the trust rules here rather than at start-up keeps OpenSSL's certificate parsing off
// the program's start; the program parses a root only when a handshake asks for it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "quote/trust/openssl_api.h"
#include "quote/trust/roots.h"

namespace {

using quorvane::quote::trust::IndexRoots;
using quorvane::quote::trust::SelectedRoot;
using quorvane::quote::trust::SelectRoots;
using quorvane::quote::trust::TrustRoot;

std::string CppString(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", c);  // octal: never swallows a following digit
      out += esc;
    }
  }
  return out + "\"";
}

// Printable bytes as octal too, so a DER literal is plain escapes and no digit merges with one.
std::string DerLiteral(std::string_view der) {
  std::string out = "\"";
  for (unsigned char c : der) {
    char esc[8];
    std::snprintf(esc, sizeof esc, "\\%o", c);
    out += esc;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: " << argv[0] << " <bundle.pem> <rate-host> <site-host> <output.cc>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[0] << ": cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream bundle;
  bundle << in.rdbuf();
  // Without OpenSSL every block would fail to parse, and the program would trust nothing.
  if (quorvane::quote::trust::OpenSsl() == nullptr) {
    std::cerr << argv[0] << ": cannot load OpenSSL\n";
    return 1;
  }
  std::vector<SelectedRoot> roots = SelectRoots(bundle.str());
  std::vector<TrustRoot> index = IndexRoots(roots);

  std::ostringstream src;
  src << "// Generated from " << argv[1] << " by quorvane_trust_index_gen. Do not edit.\n"
      << "// Certificates under the licence stated in that file's header.\n"
      << "#include <string_view>\n\n#include \"quote/settings.h\"\n\n"
      << "namespace quorvane::quote {\nnamespace {\n";
  if (!index.empty()) {
    src << "constexpr trust::TrustRoot kRoots[] = {\n";
    for (const TrustRoot& root : index) {
      src << "    {0x" << std::hex << root.subject_hash << std::dec << "ul, std::string_view("
          << DerLiteral(root.der) << ", " << root.der.size() << ")},\n";
    }
    src << "};\n";
  }
  src << "}  // namespace\n\n"
      << "std::string_view RateHost() { return " << CppString(argv[2]) << "; }\n"
      << "std::string_view SiteHost() { return " << CppString(argv[3]) << "; }\n"
      << "trust::TrustIndex EmbeddedTrustRoots() { return " << (index.empty() ? "{}" : "kRoots")
      << "; }\n\n"
      << "}  // namespace quorvane::quote\n";

  std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
  out << src.str();
  if (!out.flush()) {
    std::cerr << argv[0] << ": cannot write " << argv[4] << "\n";
    return 1;
  }
  return 0;
}
