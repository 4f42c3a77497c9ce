/*
 * Compares the whole screen, line feeds included, with one literal, using sample details passed in
 * directly.
 */
#include "cmd/author.h"

#include <gtest/gtest.h>

namespace quorvane::cmd {
namespace {

TEST(AuthorScreenTest, IsSixLinesBetweenTwoSeparators) {
  // The three values differ, so swapped fields would fail the comparison.
  EXPECT_EQ(AuthorScreen({"https://a.example.com", "12345", "me@example.com"}),
            "welcome to our website https://a.example.com\n"
            "----------------------------------------\n"
            "软件名称：Quorvane\n"
            "腾讯扣扣：12345\n"
            "电子邮箱：me@example.com\n"
            "----------------------------------------\n");
}

}  // namespace
}  // namespace quorvane::cmd
