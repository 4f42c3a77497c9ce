#include "quote/trust/store.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/read_file.h"

namespace quorvane::quote::trust {
namespace {

struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
using CertPtr = std::unique_ptr<X509, X509Free>;

CertPtr Parse(const std::string& der) {
  const auto* p = reinterpret_cast<const unsigned char*>(der.data());
  return CertPtr(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
}

// Verifies `leaf` against `store` alone; returns OpenSSL's verdict (X509_V_OK on success).
int Verify(X509_STORE* store, X509* leaf, bool check_time = true) {
  X509_STORE_CTX* ctx = X509_STORE_CTX_new();
  X509_STORE_CTX_init(ctx, store, leaf, nullptr);
  if (!check_time) X509_STORE_CTX_set_flags(ctx, X509_V_FLAG_NO_CHECK_TIME);
  X509_verify_cert(ctx);
  int result = X509_STORE_CTX_get_error(ctx);
  X509_STORE_CTX_free(ctx);
  return result;
}

int HeldCertificates(X509_STORE* store) {
  return sk_X509_OBJECT_num(X509_STORE_get0_objects(store));
}

// Two authorities with the same name but different keys, and a leaf issued by the second:
// made with the openssl command in a fresh directory.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvane-store-XXXXXX";
    dir_ = mkdtemp(pattern);
    const std::string d = dir_;
    const std::string script =
        "set -e; cd " + d +
        "; ca() { openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes"
        " -keyout $1.key -out $1.pem -days 30 -subj '/CN=Twin Authority'"
        " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign; };"
        " ca first; ca second;"
        " openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout leaf.key"
        " -out leaf.csr -subj /CN=leaf;"
        " printf 'authorityKeyIdentifier=keyid\\n' > ext;"
        " openssl x509 -req -in leaf.csr -CA second.pem -CAkey second.key -set_serial 7"
        " -days 30 -extfile ext -out leaf.pem) >/dev/null 2>&1";
    ASSERT_EQ(std::system(("(" + script).c_str()), 0);
    for (const char* name : {"first", "second"}) {
      twins_.push_back(SelectRoots(ReadTestFile(d + "/" + name + ".pem"))[0]);
    }
    FILE* f = std::fopen((d + "/leaf.pem").c_str(), "r");
    ASSERT_NE(f, nullptr);
    leaf_.reset(PEM_read_X509(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    ASSERT_NE(leaf_, nullptr);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_;
  std::vector<SelectedRoot> twins_;
  CertPtr leaf_;
};

TEST_F(StoreTest, ParsesOnlyTheRootsThatVerificationAsksFor) {
  std::vector<SelectedRoot> roots = SelectRoots(ReadTestFile("../ca-bundle.pem"));
  const size_t mozilla = roots.size();
  roots.insert(roots.end(), twins_.begin(), twins_.end());
  std::vector<TrustRoot> index = IndexRoots(roots);

  StorePtr store = NewTrustStore(index);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(HeldCertificates(store.get()), 0);
  // Both twins share the name; the issuer is the second one, so both must be found.
  EXPECT_EQ(Verify(store.get(), leaf_.get()), X509_V_OK);
  EXPECT_EQ(HeldCertificates(store.get()), 2);
  EXPECT_EQ(Verify(store.get(), leaf_.get()), X509_V_OK);  // served from what was kept
  EXPECT_EQ(HeldCertificates(store.get()), 2);

  // Every embedded root is found by its own name (some have expired since they were bundled).
  for (size_t i = 0; i < mozilla; ++i) {
    CertPtr root = Parse(roots[i].der);
    EXPECT_EQ(Verify(store.get(), root.get(), /*check_time=*/false), X509_V_OK) << i;
  }
}

TEST_F(StoreTest, TrustsNothingOutsideTheIndex) {
  std::vector<SelectedRoot> mozilla = SelectRoots(ReadTestFile("../ca-bundle.pem"));
  std::vector<SelectedRoot> first_twin_only = {twins_[0]};
  for (const auto* roots : {&mozilla, &first_twin_only}) {
    std::vector<TrustRoot> index = IndexRoots(*roots);
    StorePtr store = NewTrustStore(index);
    EXPECT_NE(Verify(store.get(), leaf_.get()), X509_V_OK);
  }
  StorePtr empty = NewTrustStore({});
  EXPECT_EQ(Verify(empty.get(), leaf_.get()), X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY);
}

}  // namespace
}  // namespace quorvane::quote::trust
