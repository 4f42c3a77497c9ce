// The client built from a bundle whose every block is damaged: it starts, and trusts nothing.
#include <gtest/gtest.h>

#include "quote/client.h"
#include "quote/settings.h"
#include "quote/testing/fake_rate_service.h"

namespace quorvane::quote {
namespace {

TEST(NoRootsTest, EveryHandshakeFailsVerification) {
  EXPECT_TRUE(EmbeddedTrustRoots().empty());
  SetUpClient();
  testing::FakeRateService service;
  Result<HttpResponse> reply = Send({"POST", service.Url(), {}, ""});
  ASSERT_FALSE(reply.ok());
  EXPECT_EQ(reply.error().message(),
            "Post \"" + service.Url() +
                "\": SSL certificate problem: unable to get local issuer certificate");
}

}  // namespace
}  // namespace quorvane::quote
