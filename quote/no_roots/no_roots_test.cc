// The client built from a bundle whose every block is damaged: it starts, and trusts nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "quote/client.h"
#include "quote/settings.h"
#include "quote/testing/fake_rate_service.h"

namespace quorvane::quote {
namespace {

TEST(NoRootsTest, EveryHandshakeFailsVerification) {
  EXPECT_TRUE(EmbeddedTrustRoots().empty());
  // Even with the usual ways of pointing OpenSSL and curl at the service's authority.
  const std::string ca_dir = QUORVANE_TEST_CA_DIR;
  setenv("SSL_CERT_FILE", (ca_dir + "/ca.pem").c_str(), 1);
  setenv("SSL_CERT_DIR", ca_dir.c_str(), 1);
  setenv("CURL_CA_BUNDLE", (ca_dir + "/ca.pem").c_str(), 1);
  SetUpClient();  // the program's own limits: nothing here reaches them
  testing::FakeRateService service;
  Result<HttpResponse> reply = Send({"POST", service.Url(), {}, ""});
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error().message(),
            "Post \"" + service.Url() +
                "\": SSL certificate problem: unable to get local issuer certificate");
}

}  // namespace
}  // namespace quorvane::quote
