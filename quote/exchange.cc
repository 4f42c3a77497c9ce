#include "quote/exchange.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/excerpt.h"
#include "quote/client.h"
#include "quote/settings.h"

namespace quorvane::quote {
namespace {

// The request as the bank's own web page sends it, so the service treats us like that page.
// Names are in canonical form (first letter and each letter after a hyphen in upper case).
// "Content-Length: 0" is listed here; the client writes no second one for the empty body.
HttpRequest NewLatestRequest() {
  const std::string origin = std::string("https://").append(SiteHost());
  HttpRequest request;
  request.method = "POST";
  request.url = std::string("https://").append(RateHost()).append("/exchanges/ns/getLatest");
  request.headers = {
      {"Accept", "*/*"},
      {"Accept-Language", "zh-CN,zh;q=0.9,en;q=0.8,en-GB;q=0.7,en-US;q=0.6"},
      {"Connection", "keep-alive"},
      {"Content-Length", "0"},
      {"Dnt", "1"},
      {"Origin", origin},
      {"Referer", origin + "/"},
      {"Sec-Fetch-Dest", "empty"},
      {"Sec-Fetch-Mode", "cors"},
      {"Sec-Fetch-Site", "same-site"},
      {"User-Agent",
       "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/116.0.0.0 Safari/537.36 Edg/116.0.1938.76"},
      {"Sec-Ch-Ua", R"("Chromium";v="116", "Not)A;Brand";v="24", "Microsoft Edge";v="116")"},
      {"Sec-Ch-Ua-Mobile", "?0"},
      {"Sec-Ch-Ua-Platform", R"("Windows")"},
      {"Content-Type", "application/json"},
  };
  return request;
}

}  // namespace

Result<std::vector<GetLatestData>> GetLatest(const DecodeBounds& bounds) {
  Result<HttpResponse> reply = Send(NewLatestRequest(), bounds.deadline);
  if (!reply.ok()) return reply.error();
  Result<GetLatestBody> body = DecodeLatestBody(reply->body, bounds);
  if (!body.ok()) return body.error();
  if (body->Code != 0) {
    return Error(ErrorKind::kService,
                 "resp code is " + std::to_string(body->Code) + ", body is " + Excerpt(reply->body));
  }
  return std::move(body->Data);
}

}  // namespace quorvane::quote
