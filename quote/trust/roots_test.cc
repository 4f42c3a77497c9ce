/*
 * Checks root selection and indexing against the committed bundle and against variants of it. The
 * helpers cut the bundle into single PEM blocks, which the tests rewrap, damage or repeat before
 * running SelectRoots again. Results are compared as lists of DER strings, so both content and
 * order count.
 */
#include "quote/trust/roots.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <regex>
#include <string>
#include <vector>

#include "base/testing/read_file.h"

namespace quorvane::quote::trust {
namespace {

const std::string& Bundle() {
  static const std::string bundle = ReadTestFile("../ca-bundle.pem");
  return bundle;
}

// The entries of the committed bundle: title, underline and PEM block.
std::vector<std::string> Entries() {
  std::vector<std::string> out;
  const std::string& text = Bundle();
  size_t pos = 0;
  while ((pos = text.find("-----BEGIN CERTIFICATE-----\n", pos)) != std::string::npos) {
    size_t end = text.find("-----END CERTIFICATE-----\n", pos);
    // 26 is the length of the end line with its line feed, so each entry is a complete block that
    // can be joined to others.
    out.push_back(text.substr(pos, end + 26 - pos));
    pos = end;
  }
  return out;
}

std::string Base64(const std::string& bytes) {
  // Four characters for every started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock appends: 11 bytes need 4 * 4 + 1 = 17. The returned length leaves the NUL out,
  // so the resize drops it.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(n);
  return out;
}

std::vector<std::string> Ders(const std::vector<SelectedRoot>& roots) {
  std::vector<std::string> out;
  for (const SelectedRoot& r : roots) out.push_back(r.der);
  return out;
}

TEST(SelectRootsTest, TheCommittedBundleYieldsEveryRootOnce) {
  std::vector<SelectedRoot> roots = SelectRoots(Bundle());
  EXPECT_EQ(roots.size(), 148u);
  // Entries counts raw begin lines, so equal counts mean that no block was rejected or dropped as
  // a duplicate.
  EXPECT_EQ(Entries().size(), 148u);
  std::vector<TrustRoot> index = IndexRoots(roots);
  ASSERT_EQ(index.size(), roots.size());
  for (size_t i = 1; i < index.size(); ++i) {
    // Not strictly less: different subjects may share a hash.
    EXPECT_LE(index[i - 1].subject_hash, index[i].subject_hash);
  }
}

TEST(SelectRootsTest, TextOutsideTheBlocksDoesNotMatter) {
  const std::vector<std::string> expected = Ders(SelectRoots(Bundle()));
  std::string rewritten = "# another header\r\n\n\n";
  for (const std::string& block : Entries()) {
    // The colon comes before the begin line, so it must not mark the block as having headers.
    rewritten += "Some other title: with a colon\n~~~~\n\n" + block + "\n\n";
  }
  rewritten += "trailing words without a line feed";
  EXPECT_EQ(Ders(SelectRoots(rewritten)), expected);

  // Nor do the line endings.
  std::string crlf = std::regex_replace(Bundle(), std::regex("\n"), "\r\n");
  EXPECT_EQ(Ders(SelectRoots(crlf)), expected);
}

TEST(SelectRootsTest, DamagedAndForeignBlocksAreSkipped) {
  const std::vector<std::string> entries = Entries();
  const std::string& a = entries[0];
  const std::string& b = entries[1];
  const std::string a_der = SelectRoots(a)[0].der;
  const std::string b_der = SelectRoots(b)[0].der;
  // Changes the begin and end lines together, so the block still scans and only its type rules it
  // out.
  auto retyped = [](std::string block, const std::string& type) {
    block = std::regex_replace(block, std::regex("BEGIN CERTIFICATE"), "BEGIN " + type);
    return std::regex_replace(block, std::regex("END CERTIFICATE"), "END " + type);
  };
  // The scan then runs on to the end line of the next block, and the begin line in between spoils
  // the Base64. The search must resume right after the first begin line to find that next block.
  auto without_end = [](std::string block) { return block.substr(0, block.find("-----END")); };
  auto with_body = [](const std::string& base64) {
    return "-----BEGIN CERTIFICATE-----\n" + base64 + "\n-----END CERTIFICATE-----\n";
  };
  std::string headers = a;
  headers.insert(headers.find('\n') + 1, "Proc-Type: 4,ENCRYPTED\n\n");
  std::string bad_char = a;
  // The begin line and its line feed take 28 characters, so index 40 falls inside the Base64 body.
  bad_char[40] = '*';
  std::string short_group = a;
  // Drops the last body character, leaving a final group of three.
  short_group.erase(short_group.find("\n-----END") - 1, 1);

  struct Case {
    std::string name;
    std::string bundle;
    std::vector<std::string> ders;
  };
  // Where b follows a bad block it must still come out, which shows that the damage stays confined
  // to its own block.
  const Case cases[] = {
      {"duplicate bytes", a + b + a, {a_der, b_der}},
      {"other types",
       retyped(a, "X509 CERTIFICATE") + retyped(a, "TRUSTED CERTIFICATE") + b,
       {b_der}},
      {"type in other case", retyped(a, "Certificate") + b, {b_der}},
      {"headers", headers + b, {b_der}},
      {"no end line, then a good block", without_end(a) + b, {b_der}},
      {"end line of another type",
       std::regex_replace(a, std::regex("END CERT"), "END X") + b,
       {b_der}},
      {"character outside Base64", bad_char + b, {b_der}},
      {"incomplete Base64 group", short_group + b, {b_der}},
      {"Base64 of something else", with_body("aGVsbG8gd29ybGQ=") + b, {b_der}},
      {"a certificate with bytes after it",
       with_body(Base64(a_der + std::string("\x05\x00", 2))) + b,
       {b_der}},
      {"every block damaged", ReadTestFile("../testdata/damaged-bundle.pem"), {}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ders(SelectRoots(c.bundle)), c.ders) << c.name;
  }
}

}  // namespace
}  // namespace quorvane::quote::trust
